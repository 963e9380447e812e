// Whole Mau-Mau matches on the headless driver, watched by a referee that
// knows the rules on its own: every card laid must match, every card stays
// in the game, and every deal's points are counted again from the hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/builtgames.h"
#include "core/cardnames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/maumau/maumau.h"
#include "table/headlesstable.h"

namespace {

// Plays seeded matches under several option sets and checks them through callbacks into one
// Referee. Accepted card plays go to lay and finished deals to gameOver, and both only note a
// fault. The look method, registered as a game invariant, returns that fault or its own card count
// error to the driver, and the test asserts on the driver's report. Points are worked out here,
// but options, roles and the wish are read from the live TMauMauRegion. A second test uses the
// same invariant hook to compare a seat's plate with the wish.
int countOf(int p) { return pileAt(p).count; }
TCard cardAt(int p, int i) { return pileCardAt(pileAt(p), i).code; }

// Kept apart from maumauHandPoints so that the two can disagree. King, Eight and Two make 10 + 50
// + 2 = 62.
int points(TCard c) {
  switch (c.t) {
    case rkKing: case rkQueen: case rkJack: case rkTen: return 10;
    case rkNine: return 9;
    case rkEight: return 50;
    case rkSeven: return 7;
    case rkAce: return 1;
    default: return c.t >= rkTwo && c.t <= rkSix ? c.t - rkTwo + 2 : 0;
  }
}

struct Referee {
  int players = 4, packs = 1;
  bool positive = true;
  std::string fault;
  int deals = 0, noWinner = 0, laid = 0, wildLaid = 0, penaltyLaid = 0;

  // Turns the index in roleRanks into a question code, so index 2 gives 33, the wish. A rank
  // without a role gives 0.
  int roleOf(TCard c) const {
    const TMauMauRegion& r = maumauRegion();
    int role = 0;
    for (int i = 0; i < 5; ++i)
      if (r.roleRanks[i] == c.t) role = 31 + i;
    return role;
  }

  // Must run while the card is still in the hand and the discard pile still shows the card it has
  // to match.
  void lay(int seat, int slot) {
    if (slot < 1 || slot > countOf(seat)) {
      fault = "a card laid from an empty slot";
      return;
    }
    const TMauMauRegion& r = maumauRegion();
    const TCard c = cardAt(seat, slot);
    const TCard top = cardAt(kMauMauDiscard, countOf(kMauMauDiscard));
    const bool wild = roleOf(c) == 33, wildTop = roleOf(top) == 33;
    bool ok;
    // On a wild top the rank no longer counts, and without a wish nothing fits. A wild card needs
    // wildOnWild even when it has the wished suit itself.
    if (wildTop) ok = r.wishedSuit != 0 && ((c.f == r.wishedSuit && !wild) || (wild && r.wildOnWild));
    else ok = wild || c.t == top.t || c.f == top.f;
    const int q = cg.gs.q.question;
    // A pending penalty narrows the choice further: only a card of the same role may answer it,
    // and it must still match the top.
    if (q == 31 && roleOf(c) != 31) ok = false;
    if (q == 32 && roleOf(c) != 32) ok = false;
    // The card being laid is still counted, so a count of 1 means it is the seat's last one.
    if (r.mauRule && countOf(seat) == 1 && !r.mauSaid[seat - 1]) ok = false;
    if (!ok) fault = "seat " + std::to_string(seat) + " laid a card that does not match";
    ++laid;
    wildLaid += wild;
    penaltyLaid += q == 31 || q == 32;
  }

  // Needs the hands as they lay at the end of the deal. An earlier fault is kept and not
  // overwritten by a scoring fault.
  void gameOver(const TGameResult& res) {
    ++deals;
    if (!fault.empty()) return;
    int winner = 0;
    for (int s = 1; s <= players; ++s)
      if (countOf(s) == 0) winner = s;
    if (winner == 0) {
      ++noWinner;
      for (int s = 1; s <= players; ++s)
        if (res.points[s] != 0) fault = "a deal without a winner scores";
      return;
    }
    if (res.winner != winner) fault = "the winner is not the seat without cards";
    int sum = 0;
    for (int s = 1; s <= players; ++s)
      for (int i = 1; i <= countOf(s); ++i) sum += points(cardAt(s, i));
    for (int s = 1; s <= players; ++s) {
      int own = 0;
      for (int i = 1; i <= countOf(s); ++i) own += points(cardAt(s, i));
      // With 62 points left in one hand and 7 in the others, positive scoring gives the winner 69
      // and the rest 0. Negative scoring gives the first hand -62 and the winner 0.
      const int expected = positive ? (s == winner ? sum : 0) : -own;
      if (res.points[s] != expected) fault = "seat " + std::to_string(s) + " scores " + std::to_string(res.points[s]) + ", the rules say " + std::to_string(expected);
    }
  }

  std::string look() const {
    if (!fault.empty()) return fault;
    // Cards in flight or a deal in progress would upset the count, so only a settled table in play
    // is counted.
    if (cg.gs.cardsMoving != 0 || cg.gs.phase != phPlay) return {};
    std::map<int, int> seen;
    int n = 0;
    for (int p = 1; p <= 20; ++p) {
      // This pile is left out of the count; its cards would be counted on top of the deck's own.
      if (p == kMauMauTopCopy) continue;
      for (int i = 1; i <= countOf(p); ++i) {
        const TCard c = cardAt(p, i);
        if (c.t == 0) continue;
        ++n;
        // Ranks coded up to rkAce come once per pack, the others once in the whole deck.
        if (++seen[c.t * 10 + c.f] > (c.t <= rkAce ? packs : 1)) return "a card lies too often";
      }
    }
    // One pack gives 52 cards, two give 84, because the 20 low cards are not doubled.
    const int deck = 32 * packs + 20;
    if (n != deck) return std::to_string(n) + " cards on the table, the deck has " + std::to_string(deck);
    return {};
  }
};

// The roles are option page choices for roles 31 to 35, not rank codes. 13 means no card, except
// in the third place, where it means the Eight.
struct Variant {
  const char* name;
  int players, packs;
  bool positive, stackedDraws, stackedSkips, wildOnWild, reshuffle, mauRule;
  int roles[5];
  int matches;
};

class MauMauMatches : public ::testing::TestWithParam<Variant> {};

TEST_P(MauMauMatches, RefereeAgreesWithEveryDeal) {
  const Variant v = GetParam();
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TMauMauOptionsPage& page = maumauOptionsPage();
  // The options page is shared by reference, so its old values are put back after the matches.
  const TMauMauOptionsPage saved = page;
  page.packs = v.packs;
  page.positive = v.positive;
  page.stackedDraws = v.stackedDraws;
  page.stackedSkips = v.stackedSkips;
  page.wildOnWild = v.wildOnWild;
  page.reshuffle = v.reshuffle;
  page.mauRule = v.mauRule;
  std::copy(std::begin(v.roles), std::end(v.roles), std::begin(page.roleChoice));
  page.roundsChecked = true;
  page.roundsText = "6 Runden";

  Referee ref;
  ref.players = v.players;
  ref.packs = v.packs;
  ref.positive = v.positive;
  TGameObserver watch;
  // For a played card the last argument is the slot in the hand, counted from 1.
  watch.decisionAccepted = [&](int seat, bool, int kind, int, int b) {
    if (kind == dkPlayCard && cg.gs.phase == phPlay) ref.lay(seat, b);
  };
  watch.gameOver = [&](const TGameResult& r, bool) { ref.gameOver(r); };
  const TGameObserverScope watching(std::move(watch));
  kt::registerGameInvariant(gkMauMau, "referee", [&] { return ref.look(); });

  kt::DriverOptions o;
  o.kind = gkMauMau;
  o.players = v.players;
  for (int seed = 1; seed <= v.matches; ++seed) {
    o.seed = seed;
    // Mixes skills 1 to 3 and shifts them with each seed: with seed 1, seats 1, 2 and 3 get 3, 1
    // and 2.
    for (int s = 1; s <= v.players; ++s) o.skills[s] = 1 + (seed + s) % 3;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << v.name << ": " << r.resultLine();
    ASSERT_TRUE(r.ended) << r.resultLine();
  }
  // A referee that saw no cards would find no faults, so ordinary, wild and penalty plays must
  // each have occurred.
  EXPECT_GT(ref.laid, 0);
  EXPECT_GT(ref.wildLaid, 0);
  EXPECT_GT(ref.penaltyLaid, 0);
  // The invariant refers to the local ref and must not outlive it.
  kt::clearGameInvariants(gkMauMau);
  page = saved;
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Options, MauMauMatches,
                         ::testing::Values(Variant{"standard4", 4, 1, true, true, false, false, true, true, {7, 1, 13, 8, 13}, 200},
                                           Variant{"allRoles6", 6, 2, false, false, true, true, true, true, {7, 1, 10, 8, 12}, 150},
                                           Variant{"noReshuffle2", 2, 1, true, true, true, false, false, true, {2, 3, 13, 4, 5}, 200},
                                           Variant{"noMauRule3", 3, 1, false, true, false, true, true, false, {7, 1, 13, 13, 13}, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A wished suit stands on the plate of the seat that wished it as long as the
// wish holds: the spoken suit is gone after a moment.
TEST(MauMauWish, WisherPlateNamesTheSuitUntilServed) {
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  int lastOnTurn = 0, wisher = 0, wishes = 0, platesSeen = 0;
  std::string fault;
  kt::registerGameInvariant(gkMauMau, "wish plate", [&] {
    const TMauMauRegion& r = maumauRegion();
    if (r.wishedSuit == 0) wisher = 0;
    else if (wisher == 0) {
      // The turn may already have moved on when the wish shows up, so the seat comes from the
      // previous call.
      wisher = lastOnTurn;  // the seat whose answer was the wish
      ++wishes;
    }
    if (wisher > 0 && cg.gs.phase == phPlay) {
      const TInfoPanelView& v = infoPanelView();
      const std::string want = "?Wunsch: " + gameTypeNames[1][r.wishedSuit];
      // Counts checks that found the right plate, not wishes; one wish can be counted many times.
      // Only the first mismatch is kept.
      if (v.seatLabelShown[size_t(wisher)] && v.seatLabel[size_t(wisher)] == want) ++platesSeen;
      else if (fault.empty()) fault = "seat " + std::to_string(wisher) + " wished, its plate reads \"" + v.seatLabel[size_t(wisher)] + "\"";
    }
    // Stored last, so that the code above still sees the seat of the call before.
    lastOnTurn = cg.gs.akspieler;
    // Never reports to the driver: the matches run on, and the fault is checked at the end.
    return std::string();
  });
  kt::DriverOptions o;
  o.kind = gkMauMau;
  o.players = 4;
  for (int seed = 1; seed <= 3; ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << r.resultLine();
  }
  kt::clearGameInvariants(gkMauMau);
  resetCore();
  EXPECT_EQ(fault, "");
  EXPECT_GT(wishes, 0);
  EXPECT_GT(platesSeen, 0);
}

}  // namespace
