// The chips on the table: flights that follow the money ledger, landing and
// the removal from the old stack, the queue's order, the bank topping itself
// up, and where stacks stand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/chips.h"
#include "core/gamekinds.h"
#include "framework/messagebox.h"
#include "platform/clock.h"
#include "platform/rng.h"
#include "table/chipdraw.h"
#include "table/chipview.h"
#include "table/sceneenv.h"

namespace {

class ChipViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kt::setClock(&clock);
    previous = setMessageBoxHandler([this](std::string_view text, int) {
      messages.emplace_back(text);
      return 1;
    });
    resetChipViewLink();
    TChipViewLink& l = chipViewLink();
    l.gameKind = [this] { return kind; };
    l.playerCount = [this] { return players; };
    l.phase = [this] { return phase; };
    l.instant = [this] { return instant; };
    l.playEffect = [this](int effect, int owner) { sounds.push_back({effect, owner}); };
    l.pileHome = [this](int pile) -> const TPlacement& { return homes[pile < 0 || pile > 20 ? 0 : pile]; };
    for (int p = 1; p <= 6; ++p) homes[p] = TPlacement{float(300 * p), 273, float(-300 - 100 * p), -80, float(30 * p), 0};
    installChipView();
    resetAllChips();
    chipAnimation().lastTick = kt::getTickCount();
  }
  void TearDown() override {
    setChipLedgerListener(nullptr);
    resetAllChips();
    chipAnimation().reset();
    resetChipViewLink();
    setMessageBoxHandler(previous);
    kt::setClock(nullptr);
  }

  // Frames as the window runs them: the step's idle test, the tick, a drawing pass.
  bool frame(uint32_t ms = 16) {
    const bool idle = chipAnimation().startMoves();
    clock.advance(ms);
    chipAnimation().tick();
    removeLandedChips();
    return idle;
  }
  int settle(int limit = 2000) {
    for (int i = 0; i < limit; ++i)
      if (frame()) return i;
    ADD_FAILURE() << "the chips never came to rest";
    return limit;
  }
  static int onTable(int owner, int type) {
    int n = 0;
    const TChipStack& s = chipOwner(owner).stacks[type];
    for (int i = 0; i < s.count; ++i) n += s.chips[i].state == csResting;
    return n;
  }
  void expectViewIsLedger() {
    for (int o = 1; o <= kChipOwners; ++o) {
      if (o == kChipBank) continue;
      for (int t = 0; t < kChipMoneyTypes; ++t) {
        EXPECT_EQ(onTable(o, t), chipCount(o, t)) << "owner " << o << " type " << t;
        EXPECT_EQ(chipOwner(o).stacks[t].count, chipCount(o, t)) << "owner " << o << " type " << t;
      }
    }
  }

  kt::VirtualClock clock{1000};
  MessageBoxHandler previous;
  std::vector<std::string> messages;
  std::vector<std::pair<int, int>> sounds;
  TPlacement homes[21];
  int kind = gkPoker, players = 4, phase = 4;
  bool instant = false;
};

TEST_F(ChipViewTest, LedgerMovesFlyAndLandWhereTheLedgerSays) {
  ASSERT_TRUE(moveChips(kChipBank, 1, 250, cmLargest));
  settle();
  expectViewIsLedger();
  EXPECT_EQ(chipsOnStack(1, 5), 250);

  // The seat bets 24: a 20 and a 4 fly into the pot; the step waits meanwhile.
  ASSERT_TRUE(moveChips(1, kChipPot, 24, cmLargest));
  EXPECT_FALSE(chipAnimation().startMoves());
  EXPECT_GT(chipAnimation().animationCount, 0);
  EXPECT_GT(settle(), 3);
  expectViewIsLedger();
  EXPECT_EQ(chipsOnStack(kChipPot, 5), 24);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ChipViewTest, ChangeMadeByTheLedgerGoesThroughTheBankAndAddsUp) {
  // A seat holding one 200 pays 1: the ledger breaks the 200 into smaller chips.
  ASSERT_TRUE(moveChips(kChipBank, 2, 200, cmLargest));
  settle();
  ASSERT_TRUE(moveChips(2, kChipPot, 1, cmLargest));
  settle();
  expectViewIsLedger();
  EXPECT_EQ(chipsOnStack(2, 5), 199);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ChipViewTest, RandomMovesDuringFlightsEndWithTheLedgersChips) {
  auto& rng = kt::cosmeticRandom();
  for (int o = 1; o <= players; ++o) ASSERT_TRUE(moveChips(kChipBank, o, 400, cmSpread));
  for (int round = 0; round < 60; ++round) {
    phase = round % 3 == 0 ? 2 : 4;
    const int from = 1 + rng.below(players + 1);
    const int f = from > players ? kChipPot : from;
    const int to = f == kChipPot ? 1 + rng.below(players) : kChipPot;
    const int32_t amount = std::min(chipTotal(f), 1 + rng.below(120));
    if (amount > 0) {
      ASSERT_TRUE(moveChips(f, to, amount, cmLargest));
    }
    // Some frames, not always enough for the chips to land.
    for (int i = rng.below(30); i > 0; --i) frame(rng.below(40));
  }
  settle();
  expectViewIsLedger();
  for (int o = 1; o <= kChipOwners; ++o) EXPECT_EQ(chipOwner(o).pendingRemovals, 0);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ChipViewTest, TheMoveQueuedLastFliesFirst) {
  addChips(3, 2, 2, -1, 0);
  tAnimationHandler& h = chipAnimation();
  ASSERT_TRUE(h.moveChips(3, kChipPot, 20, true, 4));
  ASSERT_TRUE(h.moveChips(3, 4, 20, true, 4));
  EXPECT_FALSE(h.moveChips(3, 4, 0, true, 4));
  EXPECT_FALSE(h.moveChips(3, 4, 7, true, 4));  // no chip is worth 7
  EXPECT_FALSE(h.startMoves());
  ASSERT_EQ(h.animationCount, 2);
  EXPECT_EQ(h.animations[0].targetOwner, 4);
  EXPECT_EQ(h.animations[0].sourceIndex, 1);  // the top chip
  EXPECT_EQ(h.animations[1].targetOwner, kChipPot);
}

TEST_F(ChipViewTest, OutsideTheBettingNewMovesWaitForTheLastChip) {
  addChips(1, 0, 3, -1, 0);
  tAnimationHandler& h = chipAnimation();
  h.moveChips(1, kChipPot, 1, true, 4);
  h.startMoves();
  h.moveChips(1, kChipPot, 1, true, 4);
  for (int p : {4, 2}) {
    phase = p;
    h.startMoves();
    EXPECT_EQ(h.animationCount, p == 2 ? 2 : 1) << "phase " << p;
  }
}

TEST_F(ChipViewTest, ALandedChipLeavesItsOldStackExactlyOnce) {
  addChips(1, 1, 5, -1, 0);
  for (int i = 0; i < 5; ++i) chipOwner(1).stacks[1].chips[i].face = i;  // tell the chips apart
  tAnimationHandler& h = chipAnimation();
  h.moveChips(1, kChipPot, 4, true, 4);
  h.startMoves();
  ASSERT_EQ(h.animationCount, 1);
  // The flying chip leaves the middle of the stack: make it slot 2.
  TChipStack& s = chipOwner(1).stacks[1];
  std::swap(s.chips[2], s.chips[4]);
  s.chips[2].slot = 2;
  s.chips[4].slot = 4;
  h.animations[0].sourceIndex = 2;
  for (int i = 0; i < 500 && h.animationCount > 0; ++i) {
    clock.advance(16);
    h.tick();
  }
  ASSERT_EQ(h.animationCount, 0);
  EXPECT_EQ(chipOwner(1).pendingRemovals, 1);
  EXPECT_EQ(s.chips[2].state, csLanded);
  EXPECT_FALSE(h.startMoves());  // idle only once the old slot is gone
  removeLandedChips();
  removeLandedChips();
  ASSERT_EQ(s.count, 4);
  EXPECT_EQ(chipOwner(1).pendingRemovals, 0);
  const int faces[4] = {0, 1, 3, 2};  // the chips above dropped by one slot
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.chips[i].face, faces[i]);
    EXPECT_EQ(s.chips[i].slot, i);
    EXPECT_EQ(s.chips[i].state, csResting);
  }
  EXPECT_EQ(chipOwner(kChipPot).stacks[1].count, 1);
  EXPECT_EQ(chipOwner(kChipPot).stacks[1].chips[0].face, 4);  // the chip carried its face
  EXPECT_TRUE(h.startMoves());
}

TEST_F(ChipViewTest, ChipsLeavingBelowAFlyingChipKeepItsSlot) {
  addChips(1, 0, 4, -1, 0);
  tAnimationHandler& h = chipAnimation();
  h.moveChips(1, kChipPot, 1, true, 4);
  h.moveChips(1, 2, 1, true, 4);
  phase = 2;
  h.startMoves();
  ASSERT_EQ(h.animationCount, 2);
  // The first (to seat 2, from slot 3) lands; the other (slot 2) still flies.
  h.animations[0].progress = 0.999f;
  h.animations[1].progress = 0;
  clock.advance(100);
  h.tick();
  ASSERT_EQ(h.animationCount, 1);
  TChipStack& s = chipOwner(1).stacks[0];
  h.moveChips(1, kChipPot, 1, true, 4);  // and another leaves from below
  h.startMoves();
  removeLandedChips();
  for (int a = 0; a < h.animationCount; ++a) {
    const TChipAnimation& an = h.animations[a];
    EXPECT_EQ(s.chips[an.sourceIndex].animation, a);
    EXPECT_EQ(s.chips[an.sourceIndex].state, csMoving);
  }
  settle();
  EXPECT_EQ(chipOwner(1).stacks[0].count, 1);
  EXPECT_EQ(chipOwner(kChipPot).stacks[0].count, 2);
  EXPECT_EQ(chipOwner(2).stacks[0].count, 1);
}

TEST_F(ChipViewTest, TheBankAddsChipsAtTheBottomWhenItRunsShort) {
  resetChipView(kChipBank, true);
  addChips(kChipBank, 1, 3, -1, 0);
  tAnimationHandler& h = chipAnimation();
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(h.moveChips(kChipBank, 1, 4, true, 4));
  EXPECT_EQ(chipOwner(kChipBank).stacks[1].count, 7);  // the fourth to seventh each added one
  settle();
  EXPECT_EQ(onTable(1, 1), 7);
  EXPECT_EQ(onTable(kChipBank, 1), 0);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ChipViewTest, TheLandingSoundPlaysOncePerStackAndNeverAtTheBank) {
  addChips(1, 0, 6, -1, 0);
  tAnimationHandler& h = chipAnimation();
  for (int i = 0; i < 3; ++i) h.moveChips(1, kChipPot, 1, true, 4);
  for (int i = 0; i < 2; ++i) h.moveChips(1, kChipBank, 1, true, 4);
  settle();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0], std::make_pair(20, int(kChipPot)));
}

TEST_F(ChipViewTest, ANewGameEmptiesTheQueueAndTheFlights) {
  ASSERT_TRUE(moveChips(kChipBank, 1, 100, cmSpread));
  ASSERT_TRUE(moveChips(1, kChipPot, 50, cmLargest));
  frame();
  ASSERT_GT(chipAnimation().animationCount + chipAnimation().chipQueueCount, 0);
  resetAllChips();  // a new match
  EXPECT_EQ(chipAnimation().animationCount, 0);
  EXPECT_EQ(chipAnimation().chipQueueCount, 0);
  EXPECT_TRUE(chipAnimation().startMoves());
  expectViewIsLedger();
  EXPECT_GT(onTable(kChipBank, 0), 0);  // the bank is filled again
}

// The game core resets the handler at every new hand, and a hand may end
// while its last chips still fly or while a bet waits for them: the table must
// then show the ledger's money, not the chips as they were before the bet.
TEST_F(ChipViewTest, ANewHandMidFlightShowsTheLedgersMoney) {
  for (const bool betWaits : {false, true}) {
    SCOPED_TRACE(betWaits ? "a bet waits for flying chips" : "chips fly");
    resetAllChips();
    ASSERT_TRUE(moveChips(kChipBank, 1, 200, cmSpread));
    ASSERT_TRUE(moveChips(kChipBank, 2, 200, cmSpread));
    settle();
    phase = 4;
    ASSERT_TRUE(moveChips(betWaits ? 2 : 1, kChipPot, 30, cmLargest));
    frame();
    frame();
    ASSERT_GT(chipAnimation().animationCount, 0);
    if (betWaits) {
      ASSERT_TRUE(moveChips(1, kChipPot, 42, cmLargest));
    }
    chipAnimation().reset();
    settle();
    expectViewIsLedger();
    EXPECT_EQ(chipsOnStack(1, 5), chipTotal(1));
    EXPECT_EQ(chipsOnStack(kChipPot, 5), chipTotal(kChipPot));
    // Later moves still find their chips.
    ASSERT_TRUE(moveChips(kChipPot, 2, chipTotal(kChipPot), cmLargest));
    settle();
    expectViewIsLedger();
    EXPECT_EQ(chipsOnStack(2, 5), chipTotal(2));
  }
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ChipViewTest, HeadlessNothingFliesAndTheViewIsBuiltWhenShown) {
  instant = true;
  ASSERT_TRUE(moveChips(kChipBank, 1, 300, cmSpread));
  ASSERT_TRUE(moveChips(1, kChipPot, 120, cmLargest));
  EXPECT_EQ(chipAnimation().chipQueueCount, 0);
  EXPECT_TRUE(chipAnimation().startMoves());
  removeLandedChips();  // what every drawing pass, pass 7 too, does first
  expectViewIsLedger();
}

TEST_F(ChipViewTest, OtherGamesNeverWait) {
  kind = gkHearts;
  addChips(1, 0, 2, -1, 0);
  chipAnimation().moveChips(1, kChipPot, 1, true, 4);
  EXPECT_TRUE(chipAnimation().startMoves());
}

// ---- Layout -------------------------------------------------------------------------------

TEST_F(ChipViewTest, JitterIsRepeatableAndWithinRange) {
  EXPECT_EQ(chipJitter(0, 0, 0), 0.0f);
  for (int a = -40; a < 40; a += 7)
    for (int b = 0; b < 17; ++b) {
      const float j = chipJitter(a, b, 3);
      EXPECT_EQ(j, chipJitter(a, b, 3));
      EXPECT_GT(j, -1.0f);
      EXPECT_LT(j, 1.0f);
    }
}

TEST_F(ChipViewTest, ColumnsHold33ChipsAtTheBankAndPotAnd66Elsewhere) {
  struct Case {
    int owner, index, column, position;
  } cases[] = {{kChipPot, 32, 0, 32}, {kChipPot, 33, 1, 0},  {kChipBank, 66, 2, 0}, {kChipBank, 100, 2, 34},
               {1, 33, 0, 33},        {1, 66, 1, 0},         {3, 132, 2, 0},        {12, 140, 2, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(chipColumn(c.owner, 0, c.index), c.column) << c.owner << " " << c.index;
    EXPECT_EQ(indexInColumn(c.index, c.owner), c.position) << c.owner << " " << c.index;
  }
  addChips(kChipPot, 2, 34, -1, 0);
  EXPECT_EQ(chipOwner(kChipPot).stacks[2].chips[33].offset.z, 0.0f);  // the second column starts at the table
  EXPECT_GT(chipOwner(kChipPot).stacks[2].chips[32].offset.z, 0.0f);
}

TEST_F(ChipViewTest, TheBankIsFilledByPlayersAndStartingChips) {
  struct Case {
    int game, players, start, fill[5];
  } cases[] = {{gkPoker, 4, 200, {88, 81, 63, 13, 6}},
               {gkPoker, 6, 100, {117, 116, 29, 20, 5}},
               {gkPoker, 3, 150, {33, 38, 50, 23, 4}},
               {gkBlackjack, 5, 0, {137, 82, 95, 74, 58}}};
  for (const Case& c : cases) {
    kind = c.game;
    players = c.players;
    chipViewLink().startingChips = [&c] { return c.start; };
    resetChipView(kChipBank, false);
    for (int t = 0; t < 5; ++t) EXPECT_EQ(chipOwner(kChipBank).stacks[t].count, c.fill[t]) << c.game << " " << t;
  }
}

TEST_F(ChipViewTest, AnchorsFollowTheSeatAndTheWindowShape) {
  homes[1] = TPlacement{582, 273, -400, 0, 0, 0};  // x0 = y0 = 0: x1 = 60, y1 = -200
  homes[2] = homes[1];
  struct Case {
    int game, owner;
    float aspect, x, y;
  } cases[] = {{gkPoker, 1, 4.0f / 3, 580, -255},       {gkPoker, 2, 4.0f / 3, 40, -780},
               {gkPoker, 2, 16.0f / 9, 52, -780},       {gkPoker, kChipPot, 4.0f / 3, 40, 520},
               {gkPoker, kChipBank, 4.0f / 3, -570, -50}, {gkBlackjack, kChipBank, 4.0f / 3, -210, 1250}};
  for (const Case& c : cases) {
    kind = c.game;
    chipViewLink().windowAspect = [&c] { return c.aspect; };
    resetChipView(c.owner, true);
    EXPECT_NEAR(chipOwner(c.owner).anchor.x, c.x, 0.01f) << c.owner << " " << c.aspect;
    EXPECT_NEAR(chipOwner(c.owner).anchor.y, c.y, 0.01f) << c.owner << " " << c.aspect;
  }
}

TEST_F(ChipViewTest, AnOwnersStacksStandApartAtEveryTableSize) {
  // A chip is 0.084 GL units wide in radius: two stacks need 2 x 0.084 x 502 units.
  const float minGap = 2 * 0.084f * 502 - 1;
  for (int game : {int(gkPoker), int(gkBlackjack)})
    for (int p = 2; p <= 6; ++p) {
      kind = game;
      players = p;
      layoutChipStacks();
      for (int o = 1; o <= p + 8; ++o) {
        if (o == kChipBank || (game == gkPoker && o > kChipPot)) continue;
        for (int a = 0; a < 5; ++a)
          for (int b = a + 1; b < 5; ++b) {
            const TPlacement pa = chipStackBase(o, a, 0), pb = chipStackBase(o, b, 0);
            EXPECT_GE(std::hypot(pa.x - pb.x, pa.y - pb.y), minGap)
                << "game " << game << " players " << p << " owner " << o << " types " << a << "," << b;
          }
      }
    }
}

TEST_F(ChipViewTest, LowQualityStacksStandStraight) {
  chipViewLink().lowQuality = [] { return true; };
  addChips(1, 3, 10, -1, 0);
  const TChipStack& s = chipOwner(1).stacks[3];
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(s.chips[i].offset.x, 0.0f);
    EXPECT_EQ(s.chips[i].offset.y, 0.0f);
    EXPECT_EQ(s.chips[i].offset.a3, 0.0f);
    EXPECT_EQ(s.chips[i].shade, 0.95f);
    if (i > 0) {
      EXPECT_GT(s.chips[i].offset.z, s.chips[i - 1].offset.z);
    }
  }
}

// Where the detail level leaves out the chips a column covers, the column's
// top chip reaches down to the table; it never hangs at the column's height.
TEST_F(ChipViewTest, ThinnedColumnsStandOnTheTable) {
  kind = gkPoker;
  resetChipView(kChipBank, true);
  addChips(kChipBank, 0, 40, -1, 0);  // one full column of 33 and one of 7
  addChips(1, 1, 10, -1, 0);
  TSceneEnv env;
  struct Case {
    int quality;
    size_t bankChips;  // drawn of the bank's 40
    bool thinnedSeat;
  } cases[] = {{5, 40, false}, {3, 2, false}, {2, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    env.quality = c.quality;
    TChipDrawList list;
    buildChipDrawList(env, dpNormal, list);
    std::vector<TChipDraw> bank, seat;
    for (const TChipDraw& d : list.chips) {
      if (d.owner == kChipBank && d.type == 0) bank.push_back(d);
      if (d.owner == 1 && d.type == 1) seat.push_back(d);
    }
    ASSERT_EQ(bank.size(), c.bankChips);
    for (const TChipDraw& d : bank) {
      // The column below the chip: its place in the column times a chip's thickness.
      const int below = c.bankChips == 40 ? 0 : d.slot % 33;
      EXPECT_NEAR(d.rimBelow, below * d.thickness, 0.2f * d.thickness) << "slot " << d.slot;
    }
    ASSERT_EQ(seat.size(), c.thinnedSeat ? 1u : 10u);
    EXPECT_NEAR(seat.back().rimBelow, c.thinnedSeat ? 9 * seat.back().thickness : 0, 0.2f * seat.back().thickness);
  }
}

// The other seats' chips are never drawn: their money shows as a label while
// their panel shows (a seat the tutorial names is shown at full brightness),
// as long as the seat plays; Blackjack's dealer shows his name alone.
TEST_F(ChipViewTest, AShownSeatsMoneyIsItsLabel) {
  struct Case {
    int kind;
    float fade;
    bool seated;
    int dealer;
    const char* text;  // empty: no label
  } cases[] = {{gkPoker, 1.0f, true, 0, "!Rita: 100 \x80"},
               {gkPoker, 0.5f, true, 0, "!Rita: 100 \x80"},
               {gkPoker, 0.0f, true, 0, ""},
               {gkPoker, 1.0f, false, 0, ""},
               {gkBlackjack, 1.0f, true, 3, "!Rita"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    kind = c.kind;
    resetAllChips();
    moveChips(kChipBank, 3, 4, cmLargest);
    settle();
    TChipViewLink& l = chipViewLink();
    l.seatFade = [&](int seat) { return seat == 3 ? c.fade : 0.0f; };
    l.seated = [&](int seat) { return seat != 3 || c.seated; };
    l.seatName = [](int seat) { return seat == 3 ? std::string("Rita") : std::string("?"); };
    l.blackjackDealer = [&] { return c.dealer; };
    TChipDrawList list;
    buildChipDrawList(TSceneEnv{}, dpNormal, list);
    std::vector<TChipLabel> seats;
    for (const TChipLabel& label : list.labels)
      if (label.owner >= 2 && label.owner <= players) seats.push_back(label);
    for (const TChipDraw& d : list.chips) EXPECT_FALSE(d.owner == 3) << "a chip of seat 3 is drawn";
    if (std::string(c.text).empty()) {
      EXPECT_TRUE(seats.empty());
      continue;
    }
    ASSERT_EQ(seats.size(), 1u);
    EXPECT_EQ(seats[0].owner, 3);
    EXPECT_EQ(seats[0].text, c.text);
    EXPECT_FLOAT_EQ(seats[0].size, c.fade);
  }
}

TEST_F(ChipViewTest, AStackNeverTakesMoreThan319Chips) {
  addChips(1, 0, 300, -1, 0);
  addChips(1, 0, 20, -1, 0);
  EXPECT_EQ(chipOwner(1).stacks[0].count, 300);
  addChips(1, 0, 19, -1, 0);
  EXPECT_EQ(chipOwner(1).stacks[0].count, 319);
  addChips(1, 0, 1, -1, 0);
  EXPECT_EQ(chipOwner(1).stacks[0].count, 319);
}

}  // namespace
