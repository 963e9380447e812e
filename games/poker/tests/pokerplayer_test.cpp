// The computer player's pieces: the learned table and its file, the
// nearest-neighbour lookup, the win chances, and the decisions at the edges.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "games/poker/pokerai.h"
#include "games/poker/pokermodel.h"
#include "games/poker/pokerwin.h"
#include "games/poker/preflop.h"
#include "games/poker/tests/pokerfixture.h"
#include "platform/paths.h"
#include "platform/rng.h"

namespace {

using pokertest::PokerTable;

TPokerSituation situation(uint8_t chance, int16_t toCall) {
  TPokerSituation s{};
  s.blendChance = s.winChanceInHand = s.winChanceSeated = chance;
  s.potBB = 10;
  s.toCallBB = toCall;
  s.stageCode = 13;
  s.comfort = 128;
  return s;
}

TEST(PokerModel, EqualSituationsAreNearestAndCallsWinTies) {
  const TPokerSituation a = situation(150, 2);
  EXPECT_EQ(pokerSituationDistance(a, a), -1000);
  EXPECT_GT(pokerSituationDistance(a, situation(40, 2)), -1000);
  auto model = std::make_unique<TPokerModel>();
  cg.gs.seatOptions[2].skill = 2;
  EXPECT_EQ(model->nearest(a, 2), kModelNoEntry);
  // Equal situations: a call entry (x3) beats a raise (x2) beats a fold (x1).
  const int16_t outcomes[] = {-2, 5, -1};
  for (int i = 0; i < 3; ++i) model->table.entries[i] = {a, 2, 0, outcomes[i]};
  model->table.count = 3;
  EXPECT_EQ(model->nearest(a, 2), -1);
  model->table.entries[2].outcome = -2;
  EXPECT_EQ(model->nearest(a, 2), 5);
}

// The distance and the lookup as first written: every field clamped per
// pair, the library's rounding, every entry measured in full.
int32_t referenceDistance(const TPokerSituation& a0, const TPokerSituation& b0) {
  TPokerSituation a = a0, b = b0;
  for (TPokerSituation* s : {&a, &b}) {
    s->potBB = static_cast<int16_t>(std::clamp<int>(s->potBB, 0, 200));
    s->ownBetBB = static_cast<int16_t>(std::clamp<int>(s->ownBetBB, 0, 200));
    s->toCallBB = static_cast<int16_t>(std::clamp<int>(s->toCallBB, 0, 200));
    s->callValue = static_cast<int16_t>(std::clamp<int>(s->callValue, -200, 200));
    s->betValue = static_cast<int16_t>(std::clamp<int>(s->betValue, -200, 200));
  }
  const float C = 3 * pokerDistanceTerm(255, a.blendChance, b.blendChance) +
                  pokerDistanceTerm(255, a.winChanceInHand, b.winChanceInHand) +
                  pokerDistanceTerm(255, a.winChanceSeated, b.winChanceSeated);
  const float M = pokerDistanceTerm(200, a.potBB, b.potBB) + pokerDistanceTerm(200, a.ownBetBB, b.ownBetBB) +
                  pokerDistanceTerm(500, a.toCallBB, b.toCallBB);
  const float G = pokerDistanceTerm(15, a.stageCode, b.stageCode);
  const float K = pokerDistanceTerm(255, a.comfort, b.comfort);
  const float E = pokerDistanceTerm(100, a.betValue, b.betValue) / 2 + pokerDistanceTerm(100, a.callValue, b.callValue);
  return static_cast<int32_t>(std::lround(1000.0f * C * M * G * K - 15000.0f) + std::lround(2000.0f * E - 4000.0f) +
                              std::lround(2000.0f * G - 2000.0f));
}

int referenceNearest(const TClusterTable& t, const TPokerSituation& s) {
  int best = -1;
  int64_t bestD = 0;
  for (int i = 0; i < t.count; ++i) {
    const int64_t d = referenceDistance(s, t.entries[i].situation);
    const int16_t o = t.entries[i].outcome;
    const int64_t w = o == -2 ? d : o == -1 ? 3 * d : 2 * d;
    if (best < 0 || w < bestD) {
      best = i;
      bestD = w;
    }
  }
  return best;
}

TPokerSituation randomSituation(kt::RandomStream& r, bool near) {
  TPokerSituation s{};
  // Near situations crowd a few values, so that ties and close calls occur.
  auto pick = [&](int lo, int hi) { return near ? lo + r.below(3) * (hi - lo) / 2 : lo + r.below(hi - lo + 1); };
  s.blendChance = static_cast<uint8_t>(pick(0, 255));
  s.winChanceInHand = static_cast<uint8_t>(pick(0, 255));
  s.winChanceSeated = static_cast<uint8_t>(pick(0, 255));
  s.potBB = static_cast<int16_t>(pick(-50, 400));
  s.ownBetBB = static_cast<int16_t>(pick(-50, 300));
  s.toCallBB = static_cast<int16_t>(pick(-50, 300));
  const uint8_t stages[] = {0, 3, 4, 6, 10, 13, 14, 16};
  s.stageCode = stages[r.below(8)];
  s.comfort = static_cast<uint8_t>(pick(0, 255));
  s.callValue = static_cast<int16_t>(pick(-400, 400));
  s.betValue = static_cast<int16_t>(pick(-400, 400));
  return s;
}

// The lookup skips entries that cannot come closer than the best so far and
// rounds without the library: on random and on crowded tables it picks the
// very entry a full scan with the library's rounding picks.
TEST(PokerModel, LookupPicksWhatAFullScanPicks) {
  kt::RandomStream r(55);
  for (int n = 0; n < 200'000; ++n) {
    const TPokerSituation a = randomSituation(r, n % 2 == 0), b = randomSituation(r, n % 2 == 0);
    ASSERT_EQ(pokerSituationDistance(a, b), referenceDistance(a, b)) << n;
  }
  auto model = std::make_unique<TPokerModel>();
  cg.gs.seatOptions[2].skill = 2;
  for (const bool near : {false, true}) {
    // Outcomes -2 .. 97, each once, name the entry picked.
    model->table.count = 100;
    for (int i = 0; i < 100; ++i) model->table.entries[i] = {randomSituation(r, near), 2, 0, int16_t(i - 2)};
    for (int q = 0; q < 2000; ++q) {
      const TPokerSituation s = randomSituation(r, near);
      ASSERT_EQ(model->nearest(s, 2), referenceNearest(model->table, s) - 2) << near << " " << q;
    }
  }
}

// Skills 1 and 3 add noise drawn per entry: the lookup passes over hopeless
// entries all the same, so it must still pick what a full scan with the same
// draws picks and leave the game's random stream where that scan leaves it.
TEST(PokerModel, NoisyLookupPicksWhatAFullScanPicks) {
  kt::RandomStream r(56);
  auto model = std::make_unique<TPokerModel>();
  for (const int skill : {1, 3}) {
    cg.gs.seatOptions[2].skill = skill;
    for (const bool near : {false, true}) {
      model->table.count = 100;
      for (int i = 0; i < 100; ++i) model->table.entries[i] = {randomSituation(r, near), 2, 0, int16_t(i - 2)};
      for (int q = 0; q < 500; ++q) {
        const TPokerSituation s = randomSituation(r, near);
        kt::seedRandom(1000 + q);
        int best = -1;
        int64_t bestD = 0;
        for (int i = 0; i < model->table.count; ++i) {
          int64_t d = referenceDistance(s, model->table.entries[i].situation);
          if (skill == 1) {
            for (const auto& [p, add] : {std::pair{0.25, 15}, {0.25, 40}, {0.21, 100}, {0.21, 140}, {0.16, 300}, {0.16, 800}})
              if (kt::gameRandom().unit() < p) d += add;
          } else {
            d = std::llround(double(d) * (0.8 + 0.6 * kt::gameRandom().unit()));
          }
          const int16_t o = model->table.entries[i].outcome;
          const int64_t w = o == -2 ? d : o == -1 ? 3 * d : 2 * d;
          if (best < 0 || w < bestD) {
            best = i;
            bestD = w;
          }
        }
        const uint64_t after = kt::gameRandom().next64();
        kt::seedRandom(1000 + q);
        ASSERT_EQ(model->nearest(s, 2), best - 2) << skill << " " << near << " " << q;
        ASSERT_EQ(kt::gameRandom().next64(), after) << skill << " " << near << " " << q;
      }
    }
  }
  cg.gs.seatOptions[2].skill = 2;
}

// A table as full as the game keeps it, changed in place between lookups
// (same count, one entry's judged chance moved next to the question's): the
// lookup follows every change, whichever order it visits the entries in.
TEST(PokerModel, FullTableLookupFollowsEntriesChangedInPlace) {
  kt::RandomStream r(57);
  auto model = std::make_unique<TPokerModel>();
  cg.gs.seatOptions[2].skill = 2;
  const int n = kClusterCapacity - 1;
  // Folds and raises only: no call's triple weight can outdo an equal situation.
  for (int i = 0; i < n; ++i)
    model->table.entries[i] = {randomSituation(r, false), 2, 0, int16_t(r.below(2) == 0 ? -2 : r.below(6))};
  model->table.count = n;
  for (int q = 0; q < 40; ++q) {
    const TPokerSituation s = randomSituation(r, q % 2 == 0);
    ASSERT_EQ(model->nearest(s, 2), model->table.entries[referenceNearest(model->table, s)].outcome) << q;
    // The question itself, with an outcome no other entry has, written over
    // a random entry: it is nearest now.
    const int at = r.below(n);
    model->table.entries[at] = {s, 2, 0, int16_t(200 + q)};
    ASSERT_EQ(referenceNearest(model->table, s), at) << q;
    ASSERT_EQ(model->nearest(s, 2), 200 + q) << q;
  }
}

TEST(PokerModel, ForgetUsedDeletesEachValidEntryOnce) {
  auto model = std::make_unique<TPokerModel>();
  model->enabled = 1;
  model->mode = 4;
  for (int i = 0; i < 6; ++i) model->table.entries[i] = {situation(uint8_t(10 * i), 0), 2, 0, int16_t(i)};
  model->table.count = 6;
  model->rememberUse(0, 3);  // slot 0 is never recorded
  model->rememberUse(2, 3);
  model->rememberUse(2, 3);  // used twice in one hand
  model->rememberUse(4, 3);
  model->rememberUse(5, 4);  // another seat
  EXPECT_EQ(model->recallCount, 4);
  model->recall[model->recallCount++] = {77, 3};  // no such entry
  model->forgetUsed(3);
  ASSERT_EQ(model->table.count, 4);
  std::vector<int16_t> left;
  for (int i = 0; i < model->table.count; ++i) left.push_back(model->table.entries[i].outcome);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<int16_t>{0, 1, 3, 5}));
  // The recall list never overflows.
  for (int i = 0; i < 100; ++i) model->rememberUse(1, 2);
  EXPECT_LE(model->recallCount, 51);
}

TEST(PokerModel, CommitsByLearningMode) {
  auto model = std::make_unique<TPokerModel>();
  model->enabled = 1;
  model->mode = 1;
  for (uint8_t seat : {1, 2, 2, 3}) model->addSample({situation(100, 0), seat, 0, -1});
  model->commitSamples(2, false);
  EXPECT_EQ(model->table.count, 2);
  model->commitSamples(0, true);
  EXPECT_EQ(model->sampleCount, 0);
  model->mode = 2;
  model->addSample({situation(100, 0), 1, 0, -1});
  model->addSample({situation(100, 0), 3, 0, -1});  // only the human's samples are taken in mode 2
  EXPECT_EQ(model->sampleCount, 1);
  model->commitSamples(1, false);
  EXPECT_EQ(model->table.count, 2);
  model->commitSamples(0, true);
  EXPECT_EQ(model->table.count, 3);
}

TEST(PokerModel, BrainFileRoundTripsAndDamagedFilesAreRefused) {
  const auto dir = std::filesystem::temp_directory_path() / ("pokerbrain" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto model = std::make_unique<TPokerModel>();
  for (int i = 0; i < 5; ++i) model->table.entries[i] = {situation(uint8_t(40 * i), int16_t(i)), 3, 0, int16_t(i - 2)};
  model->table.count = 5;
  ASSERT_TRUE(model->saveToFile(dir / "brain.txt"));
  EXPECT_EQ(std::filesystem::file_size(dir / "brain.txt"), 200024u);
  auto back = std::make_unique<TPokerModel>();
  ASSERT_TRUE(back->loadFromFile(dir / "brain.txt"));
  EXPECT_EQ(std::memcmp(&back->table, &model->table, sizeof model->table), 0);

  std::string bytes(reinterpret_cast<const char*>(&model->table), sizeof model->table);
  EXPECT_NE(back->readTable(bytes.substr(0, 200000)), "");
  std::string badCount = bytes;
  const int32_t huge = 10002;
  std::memcpy(badCount.data() + 200020, &huge, 4);
  EXPECT_NE(back->readTable(badCount), "");
  EXPECT_EQ(back->table.count, 5) << "a refused file leaves the table";
  {
    std::ofstream(dir / "short.txt", std::ios::binary) << "too short";
  }
  EXPECT_FALSE(back->loadFromFile(dir / "short.txt"));
  EXPECT_EQ(back->table.count, 0) << "a damaged file leaves the model empty";
  std::filesystem::remove_all(dir);
}

// The shipped table: exactly the file's size, a count within the capacity,
// and entries a self-play run can have made.
TEST(PokerModel, ShippedBrainIsPlausible) {
  auto model = std::make_unique<TPokerModel>();
  ASSERT_TRUE(model->loadFromFile(kt::dataDir() / "brain.txt"));
  EXPECT_EQ(std::filesystem::file_size(kt::dataDir() / "brain.txt"), sizeof(TClusterTable));
  ASSERT_GE(model->table.count, 1000);
  ASSERT_LT(model->table.count, kClusterCapacity);
  int folds = 0, calls = 0, raises = 0, allIns = 0, postflop = 0;
  for (int i = 0; i < model->table.count; ++i) {
    const TClusterEntry& e = model->table.entries[i];
    ASSERT_TRUE(e.seat >= 1 && e.seat <= 6) << i;
    ASSERT_TRUE(e.outcome >= -2 && e.outcome <= 100) << i;
    const uint8_t st = e.situation.stageCode;
    ASSERT_TRUE(st == 10 || st == 13 || st == 14 || st == 16) << i << " stage " << int(st);
    ASSERT_TRUE(e.situation.potBB >= 0 && e.situation.potBB <= 200) << i;
    folds += e.outcome == -2;
    calls += e.outcome == -1;
    raises += e.outcome >= 0 && e.outcome < 100;
    allIns += e.outcome == 100;
    postflop += st != 10;
  }
  EXPECT_GT(folds, 0);
  EXPECT_GT(calls, 0);
  EXPECT_GT(raises, 0);
  EXPECT_GT(allIns, 0);
  EXPECT_GT(postflop, model->table.count / 4);
  // Entries beyond the count are zero.
  EXPECT_EQ(model->table.entries[kClusterCapacity - 1].outcome, 0);
}

class PokerChances : public PokerTable {
 protected:
  void SetUp() override {
    PokerTable::SetUp();
    ASSERT_TRUE(loadPreflopTable(kt::dataDir()));
  }
  static float chance(const char* hole, const char* board, int players) {
    const THand64 h = cardtest::handOf<THand64>(hole);
    const TCard cards[2] = {handAt(h, 1), handAt(h, 2)};
    return pokerWinChance(cards, cardtest::handOf<THand64>(board), players);
  }
};

TEST_F(PokerChances, EstimatesAreSaneAtTheEdges) {
  // The nuts on the river cannot lose; a made royal flush on the river wins outright.
  EXPECT_FLOAT_EQ(chance("SA SK", "SQ SJ S10 C2 D3", 6), 1.0f);
  // A board that plays for everyone splits.
  EXPECT_NEAR(chance("C2 D3", "SA SK SQ SJ S10", 2), 0.5f, 0.02f);
  // A made flush on the river is a strong favourite against one hand.
  EXPECT_GT(chance("HA H7", "H2 H9 HK C4 D5", 2), 0.9f);
  // Seven-high without a draw on the river is a clear underdog.
  EXPECT_LT(chance("C7 D2", "SA HK DQ C9 S4", 2), 0.2f);
  // More opponents never help.
  EXPECT_GE(chance("SA HA", "C2 D7 H9", 2), chance("SA HA", "C2 D7 H9", 6));
  // Before the flop the table answers; the estimate is a pure function of the cards.
  EXPECT_GT(chance("SA HA", "", 2), 0.8f);
  EXPECT_EQ(chance("SQ HJ", "C2 D7 H9 S4", 3), chance("SQ HJ", "C2 D7 H9 S4", 3));
  for (int players = 2; players <= 7; ++players) {
    const float c = chance("S9 H8", "C7 D6 H2", players);
    EXPECT_GE(c, 0.0f);
    EXPECT_LE(c, 1.0f);
  }
}

TEST_F(PokerChances, LevelsTurnIntoDecisions) {
  TPokerState& p = pokerState();
  players(3);
  p.bet.bigBlind = 4;
  p.bet.rminimum = 4;
  p.bet.poteinsatz = 8;
  p.seat(2).setsum = 4;
  moveChips(kChipBank, 2, 100, cmLargest);
  EXPECT_EQ(pokerLevelDecision(2, 6, true).action, pdAllIn);
  TPokerDecision d = pokerLevelDecision(2, 4, true);
  EXPECT_EQ(d.action, pdRaise);
  EXPECT_EQ(d.amount, 4);
  EXPECT_EQ(d.unit, 1);
  EXPECT_EQ(pokerLevelDecision(2, 1, true).action, pdCall);
  EXPECT_EQ(pokerLevelDecision(2, 0, true).action, pdFold);
  p.seat(2).setsum = 8;
  EXPECT_EQ(pokerLevelDecision(2, 0, true).action, pdCall) << "nothing to call: check";
  // With the minimum raise above 20 big blinds the rules never raise.
  p.bet.rminimum = 84;
  p.seat(2).setsum = 4;
  moveChips(kChipBank, 2, 1000, cmLargest);
  EXPECT_EQ(pokerLevelDecision(2, 5, true).action, pdCall);
  EXPECT_EQ(pokerLevelDecision(2, 5, false).action, pdRaise);

  int entry = 0;
  int32_t amount = 0;
  pokerDecisionAnswer({pdAllIn, 0, 0}, 4, entry, amount);
  EXPECT_EQ(entry, 4);
  EXPECT_EQ(amount, 1);
  pokerDecisionAnswer({pdRaise, 1, 3}, 4, entry, amount);
  EXPECT_EQ(entry, 3);
  EXPECT_EQ(amount, 12);
  pokerDecisionAnswer({pdRaise, 2, 3}, 4, entry, amount);
  EXPECT_EQ(amount, 0);
}

}  // namespace
