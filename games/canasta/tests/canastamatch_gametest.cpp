// Whole Canasta matches on the headless driver, for two players, four in
// teams and six with three packs. After every landing every card lies on a
// hand, the stock, the melds or the discard pile, and every meld is one the
// rules allow; while a seat is asked to discard, its forced card is laid and
// its side's first meld reaches the minimum; a seat that goes out holds a
// canasta; and every game's points agree with a scorer written here from the
// rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/headless.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/canasta/canasta.h"
#include "table/headlesstable.h"
#include "table/movequeue.h"

namespace {

// ---- The rules, written out again --------------------------------------------------------

bool wild(TCard c) { return c.t == rkTwo || c.t == rkJoker; }
// Suits 3 and 4 are the red ones, hearts being 3, so a black three falls through to the ordinary
// meld rules.
bool redThree(TCard c) { return c.t == rkThree && c.f >= 3; }

// The joker's value is passed in because it is an option of the game. Black threes get their 5
// from the default; so does a red three still in hand, while laid red threes are scored by bonus
// instead.
int points(TCard c, int joker) {
  switch (c.t) {
    case rkJoker: return joker;
    case rkAce: case rkTwo: return 20;
    case rkKing: case rkQueen: case rkJack: case rkTen: case rkNine: case rkEight: return 10;
    default: return 5;  // Seven, Three to Six
  }
}

// One meld rebuilt from the table; owner 0 marks a slot that belongs to nobody.
struct Meld {
  int owner = 0;
  std::vector<TCard> cards;
  int wilds() const {
    int w = 0;
    for (TCard c : cards) w += wild(c);
    return w;
  }
  // Judges by the first card alone; meldFault then checks that the rest are red threes too.
  bool redThrees() const { return !cards.empty() && redThree(cards.front()); }
};

// The melds as the meld pile's records group them.
std::vector<Meld> melds() {
  // Melds are numbered from 1, so entry 0 stays empty.
  std::vector<Meld> out(kMeldCount + 1);
  const TSpieler& p = pileAt(kCanastaMeldPile);
  for (int i = 1; i <= p.count; ++i) {
    const TPileCard& r = pileCardAt(p, i);
    // The range test guards the index: a record with no valid meld number joins no meld, though
    // checkTable still counts its card.
    if (r.place.hi >= 1 && r.place.hi <= kMeldCount) out[r.place.hi].cards.push_back(r.code);
  }
  // The cards come from the pile's records but the owner from k12, matched by meld number.
  for (int m = 1; m <= kMeldCount; ++m) out[m].owner = k12.slot(m).owner;
  return out;
}

// Returns the first broken rule as text, or an empty string for a sound or empty meld. Red threes
// must be settled first, since a single one is allowed and would fail the three-card rule below.
std::string meldFault(const Meld& m, bool wildCanastas) {
  const int n = static_cast<int>(m.cards.size()), w = m.wilds();
  if (n == 0) return {};
  if (m.redThrees()) {
    for (TCard c : m.cards)
      if (!redThree(c)) return "a red-three meld holds another card";
    return {};
  }
  int rank = 0;
  for (TCard c : m.cards)
    if (!wild(c)) {
      if (rank && c.t != rank) return "a meld of two ranks";
      rank = c.t;
    }
  // Has to precede the count of naturals, which a meld of wild cards could not pass.
  if (w == n) return wildCanastas && n >= 3 ? std::string() : "a meld of wild cards only";
  if (n < 3) return "a meld of fewer than three cards";
  if (rank == rkThree && w > 0) return "black threes with wild cards";
  if (n - w < 2) return "a meld with fewer than two naturals";
  if (w > 3) return "a meld with more than three wild cards";
  // Two Kings with three wild cards pass without the option; with it 2 * 3 < 5 fails, and a third
  // King is needed with only two wild cards or fewer to spare.
  if (wildCanastas && !(2 * w < n)) return "wild cards not outnumbered";
  return {};
}

// Partners sit half the table apart: with four players seats 1 and 3 both give 0, with six seats 2
// and 5 both give 1. Without teams each seat is its own side.
bool sameSide(int a, int b) {
  const TCanastaState& s = canastaState();
  if (!s.teamPlay) return a == b;
  const int half = playerCount / 2;
  return (a - 1) % half == (b - 1) % half;
}

bool sideHasCanasta(int seat) {
  for (const Meld& m : melds())
    if (m.owner && sameSide(m.owner, seat) && !m.redThrees() && m.cards.size() >= 7) return true;
  return false;
}

// Scores the whole side, so partners get the same figure. Seven natural Kings, two red threes,
// going out and empty hands make 70 + 500 + 200 + 100 = 870, at 500 a natural canasta and 100 for
// each three and for going out.
int32_t expectedPoints(int seat) {
  const TCanastaState& s = canastaState();
  const std::vector<Meld> all = melds();
  const bool canasta = sideHasCanasta(seat);
  int32_t laid = 0, threes = 0, bonus = 0, hand = 0, out = 0;
  int reds = 0;
  for (const Meld& m : all) {
    if (!m.owner || !sameSide(m.owner, seat) || m.cards.empty()) continue;
    if (m.redThrees()) {
      const int n = static_cast<int>(m.cards.size());
      reds += n;
      threes += n >= 4 ? s.fourRedThreesBonus : n * s.redThreeBonus;
      continue;
    }
    for (TCard c : m.cards) laid += points(c, s.jokerPoints);
    if (m.cards.size() >= 7) {
      const int w = m.wilds();
      bonus += w == 0 ? s.naturalCanastaBonus : w == static_cast<int>(m.cards.size()) ? s.wildCanastaBonus : s.mixedCanastaBonus;
    }
  }
  // Only the card points change sign: three Kings and one red three without a canasta give -30 +
  // 100 = 70.
  if (s.negativeWithoutCanasta && !canasta) laid = -laid;
  // Catches four red threes spread over several melds: two and two at 100 each make 400, raised by
  // 800 - 400 to 800. A single meld of four has already got 800, so the comparison leaves it
  // alone.
  if (reds >= 4 && threes == reds * s.redThreeBonus) threes += s.fourRedThreesBonus - 4 * s.redThreeBonus;
  // No card points means nothing but red threes was laid, and their bonus then counts against the
  // side unless the option forbids it.
  if (laid == 0 && !s.redThreesAlwaysPositive) threes = -threes;
  // A partner's remaining cards cost the side as well, whoever went out.
  for (int other = 1; other <= playerCount; ++other) {
    if (!sameSide(other, seat)) continue;
    const TSpieler& p = pileAt(other);
    for (int i = 1; i <= p.count; ++i) hand += points(pileCardAt(p, i).code, s.jokerPoints);
  }
  if (s.wentOutSeat && sameSide(s.wentOutSeat, seat)) out = s.concealedOut ? s.concealedGoOutBonus : s.goOutBonus;
  return laid + threes + bonus - hand + out;
}

// ---- Checks while the match runs ----------------------------------------------------------

std::string checkTable() {
  if (cg.gs.phase < phDeal || cg.gs.phase > phPlay) return {};
  const TCanastaState& s = canastaState();
  // Cards are counted and melds judged only when nothing is moving or queued, as a move under way
  // may leave either incomplete.
  if (cg.gs.cardsMoving == 0 && moveCount == 0) {
    int cards = 0;
    for (int seat = 1; seat <= playerCount; ++seat) cards += pileAt(seat).count;
    for (int pile : {kCanastaStock, kCanastaMeldPile, kCanastaDiscard}) cards += pileAt(pile).count;
    // A pack is 52 cards and two jokers, so two packs make 108 and three make 162.
    if (cards != 54 * s.packs) return std::to_string(cards) + " cards on the table of " + std::to_string(54 * s.packs);
    for (const Meld& m : melds())
      if (const std::string why = meldFault(m, s.wildCanastas != 0); !why.empty()) return why;
  }
  // While a seat is asked to discard, its turn has kept the rules.
  if (cg.gs.decisionPending == kDecisionAwaited && cg.gs.q.question == kCanastaDiscardQuestion) {
    // Rank 0 stands for no card.
    if (s.forcedCard.t != 0) return "seat " + std::to_string(cg.gs.akspieler) + " discards with its forced card unlaid";
    if (s.spielmit2zwang.t != 0) return "the frozen pile's top is still unlaid";
    // Going out after drawing from the stock needs no minimum.
    const bool goingOut = s.drawSource == kCanastaStock && pileAt(cg.gs.akspieler).count <= 1;
    // Zero points pass, since a seat need not meld; 30 points against a minimum of 50 do not.
    if (s.pointsThisTurn > 0 && s.pointsThisTurn < s.firstMeldMinimum && !goingOut)
      return "a first meld of " + std::to_string(s.pointsThisTurn) + " points below " + std::to_string(s.firstMeldMinimum);
  }
  return {};
}

struct MatchCase {
  const char* name;
  int players;
  int packs;
  bool teams;
  int matches;
};

class CanastaMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(CanastaMatch, CardsMeldsAndForcedCardsStaySoundAndEveryGameScoresByTheRules) {
  const MatchCase& c = GetParam();
  resetCore();
  installBuiltGames();
  TCanastaOptionsPage& page = canastaOptionsPage();
  // The page is handed out by reference and outlives the match, so its old values are kept to be
  // put back at the end.
  const TCanastaOptionsPage saved = page;
  page.packsChoice = c.packs;
  page.teamPlay = c.teams;
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  kt::registerGameInvariant(gkCanasta, "table", checkTable);
  int games = 0, mismatches = 0, wentOut = 0, turnFaults = 0;
  std::string firstMismatch;
  TGameObserver watch;
  watch.decisionAccepted = [&](int seat, bool awaited, int kind, int, int) {
    // Picking up cards as a selection is exempt; other awaited decisions must come from the seat
    // on turn.
    if (awaited && kind != dkSelection && seat != cg.gs.akspieler) ++turnFaults;
  };
  // The scorer reads melds, hands and the seat that went out as they stand during this call.
  watch.gameOver = [&](const TGameResult& result, bool) {
    ++games;
    const TCanastaState& s = canastaState();
    if (s.wentOutSeat) {
      ++wentOut;
      if (!sideHasCanasta(s.wentOutSeat) && firstMismatch.empty()) firstMismatch = "went out without a canasta";
      if (pileAt(s.wentOutSeat).count != 0 && firstMismatch.empty()) firstMismatch = "went out holding cards";
    }
    for (int seat = 1; seat <= playerCount; ++seat) {
      const int32_t want = expectedPoints(seat);
      if (result.points[seat] != want) {
        ++mismatches;
        if (firstMismatch.empty())
          firstMismatch = "game " + std::to_string(games) + " seat " + std::to_string(seat) + ": " +
                          std::to_string(result.points[seat]) + " instead of " + std::to_string(want) + "\n" +
                          result.resultText;
      }
    }
  };
  // Declared after the counters that the callbacks capture by reference, so the watching ends
  // before they are destroyed.
  const TGameObserverScope watching(std::move(watch));
  kt::DriverOptions o;
  o.kind = gkCanasta;
  o.players = c.players;
  for (int m = 1; m <= c.matches; ++m) {
    o.seed = 1000 + m;
    // Seat 1's skill changes every match and seat 2's every third, so nine matches in a row meet
    // all nine pairings.
    o.skills[1] = 1 + m % 3;
    o.skills[2] = 1 + (m / 3) % 3;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << c.name << ": " << r.resultLine();
    ASSERT_TRUE(r.ended) << c.name << ": " << r.resultLine();
    EXPECT_EQ(canastaState().packs, c.packs);
  }
  kt::clearGameInvariants(gkCanasta);
  page = saved;
  EXPECT_EQ(mismatches, 0) << firstMismatch;
  // Faults in going out raise no counter and show only in this text.
  EXPECT_TRUE(firstMismatch.empty()) << firstMismatch;
  EXPECT_EQ(turnFaults, 0);
  // At least one match must have run to more than one game.
  EXPECT_GT(games, c.matches);
  EXPECT_GT(wentOut, games / 4);  // most games end by going out, not by an empty stock
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Tables, CanastaMatch,
                         ::testing::Values(MatchCase{"two", 2, 2, false, 120}, MatchCase{"fourInTeams", 4, 2, true, 100},
                                           MatchCase{"sixThreePacks", 6, 3, true, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
