// Whole Jass matches on the headless driver, watched by a referee that checks
// every card against the follow rule, follows the tricks and Stöck itself and
// counts each game's points from the won piles.
#include <gtest/gtest.h>

#include <string>

#include "app/builtgames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/jass/jass.h"
#include "table/headlesstable.h"
#include "testsupport/refereedmatches.h"

namespace {

int countOf(int p) { return pileAt(p).count; }
TCard cardAt(int p, int i) { return pileCardAt(pileAt(p), i).code; }

// Points and order written out from the rules.
int points(TCard c, int kind) {
  const bool trump = kind >= 1 && kind <= 4 && c.f == kind;
  // Card values hold for the whole game: kind 18 counts high and kind 19 counts low in each trick,
  // though the direction of play alternates.
  const bool unten = kind == 16 || kind == 19, noTrump = kind >= 15;
  switch (c.t) {
    case rkAce: return unten ? 0 : 11;
    case rkTen: return 10;
    case rkKing: return 4;
    case rkQueen: return 3;
    case rkJack: return trump ? 20 : 2;
    case rkNine: return trump ? 14 : 0;
    case rkEight: return noTrump ? 8 : 0;
    case kJassRankSix: return unten ? 11 : 0;
    default: return 0;
  }
}

// Closes the gap in the rank codes: the Six becomes 0, codes up to 3 stay, the Ten takes 4 and the
// others move up by one.
int natural(int rank) { return rank == kJassRankSix ? 0 : rank == rkTen ? 4 : rank <= 3 ? rank : rank + 1; }

// Higher is better within the trick's direction; trumps far above.
int strength(TCard c, bool unten, int trump) {
  // Playing low mirrors the scale, so the Six gets 10. A trump gains 100, the trump Nine 140 and
  // the trump Jack 150, which puts the Nine above the Ace and the Jack above both.
  int v = unten ? 10 - natural(c.t) : natural(c.t);
  if (trump && c.f == trump) v += 100 + (c.t == rkJack ? 50 : c.t == rkNine ? 40 : 0);
  return v;
}

// Keeps its own record of each game from the accepted decisions and compares it with the module's
// state at the end. Arrays have five slots so that seats, suits and trick positions count from 1.
// The first fault found stops further checks of cards.
struct Referee {
  int kind = -1, trickNo = 0, target = 0;
  TCard trick[5] = {};
  int seats[5] = {}, inTrick = 0, lastWinner = 0;
  int playedKQ[5][5] = {};  // seat, suit: bit 1 King, bit 2 Queen
  int stoeck[5] = {};
  int games = 0, fullGames = 0, targetGames = 0, weisGames = 0, stoeckSeen = 0, pushes = 0;
  std::string fault;

  // Clears only what belongs to one game; the counters and the fault run on across matches.
  void deal() {
    kind = -1;
    trickNo = inTrick = lastWinner = 0;
    for (auto& row : playedKQ)
      for (int& x : row) x = 0;
    for (int& s : stoeck) s = 0;
  }

  // trickNo counts finished tricks, so the first trick is 0: kind 19 begins low and kind 18 begins
  // high.
  bool unten() const { return kind == 16 || (kind == 19 && trickNo % 2 == 0) || (kind == 18 && trickNo % 2 == 1); }
  // Kinds above 4 have no trump suit, which 0 expresses.
  int trump() const { return unten() || kind > 4 ? 0 : kind; }

  // Gives a position in the trick, not a seat, and needs at least one card played. Cards neither
  // of the led suit nor trump cannot win, however high.
  int winnerAt() const {
    int best = 1;
    for (int i = 2; i <= inTrick; ++i) {
      const bool can = trick[i].f == trick[1].f || (trump() && trick[i].f == trump());
      if (can && strength(trick[i], unten(), trump()) > strength(trick[best], unten(), trump())) best = i;
    }
    return best;
  }

  // Rebuilds the follow rule from the hand as it lies before the card leaves it. The tests run in
  // order: trump led, following suit, then trumping too low.
  bool legal(int seat, TCard c) const {
    if (inTrick == 0) return true;
    const TCard led = trick[1];
    const int tr = trump();
    bool holdsLed = false, anyLegal = false;
    int trumps = 0, trumpJack = 0;
    for (int i = 1; i <= countOf(seat); ++i) {
      const TCard x = cardAt(seat, i);
      holdsLed = holdsLed || x.f == led.f;
      if (tr && x.f == tr) ++trumps, trumpJack += x.t == rkJack;
    }
    auto ok = [&](TCard x) {
      // When trump is led it must be followed, except that a seat whose only trump is the Jack may
      // keep it back.
      if (tr && led.f == tr) return trumps == 0 || (trumps == 1 && trumpJack == 1) || x.f == tr;
      // Holding the led suit forbids a third suit, but trumping in remains allowed.
      if (holdsLed && x.f != led.f && !(tr && x.f == tr)) return false;
      const TCard w = trick[winnerAt()];
      // A trump below the one now winning is refused.
      if (tr && x.f == tr && w.f == tr && strength(x, false, tr) < strength(w, false, tr)) return false;
      return true;
    };
    for (int i = 1; i <= countOf(seat); ++i) anyLegal = anyLegal || ok(cardAt(seat, i));
    // If no card passes, the whole hand is free; this covers a hand left with only trumps that are
    // too low.
    return !anyLegal || ok(c);
  }

  void decision(int seat, int kindOfDecision, int b) {
    if (!fault.empty()) return;
    if (cg.gs.phase == 7 && kindOfDecision == dkAnswer && b == kJassPush) ++pushes;
    // Only real card plays in the play phase are followed; step mode 77 is passed over.
    if (kindOfDecision != dkPlayCard || cg.gs.phase != phPlay || cg.gs.stepMode == 77) return;
    // The kind is known only after the deal, so it is read at the first card and kept until the
    // next deal.
    if (kind < 0) kind = jassRegion().gameKind;
    if (b < 1 || b > countOf(seat)) {
      fault = "a slot outside the hand";
      return;
    }
    const TCard c = cardAt(seat, b);
    // Checked before the card joins the trick, because the rule looks at what is already on the
    // table.
    if (!legal(seat, c)) {
      fault = "seat " + std::to_string(seat) + " plays a card the follow rule forbids";
      return;
    }
    if (inTrick > 0 && seat != jassNextSeat(seats[inTrick], 1)) fault = "out of play order";
    if (c.t == rkKing || c.t == rkQueen) {
      int& bits = playedKQ[seat][c.f];
      // The second of King and Queen in one suit from the same seat completes a Stöck. Playing the
      // Queen leaves 2; the King then finds a nonzero mark and counts it.
      if (bits != 0) ++stoeck[seat], ++stoeckSeen;
      bits |= c.t == rkKing ? 1 : 2;
    }
    ++inTrick;
    trick[inTrick] = c;
    seats[inTrick] = seat;
    if (inTrick == 4) {
      // The winner is worked out before inTrick and trickNo change, since both the number of cards
      // and the direction depend on them.
      lastWinner = seats[winnerAt()];
      inTrick = 0;
      ++trickNo;
    }
  }

  // An empty string means no fault. The 36 cards are counted only while none is moving.
  std::string look() const {
    if (!fault.empty()) return fault;
    const kt::TTableCards cards = kt::countTableCards({1, 2, 3, 4, 7, 8, 9, 10, 11, 12});
    if (!cards.fault.empty()) return cards.fault;
    if (cg.gs.cardsMoving == 0 && cg.gs.phase >= 1 && cg.gs.phase != 5 && cards.count != 36)
      return std::to_string(cards.count) + " cards on the table";
    return {};
  }

  void gameOver(const TGameResult& r) {
    ++games;
    if (!fault.empty()) return;
    const TJassState& s = jassRegion();
    if (r.points[1] != r.points[3] || r.points[2] != r.points[4]) fault = "partners score differently";
    int weis[3] = {}, st[3] = {};
    for (int seat = 1; seat <= 4; ++seat) {
      const int team = seat % 2 == 1 ? 1 : 2;
      weis[team] += s.weisCounted[seat - 1];
      st[team] += s.stoeckCounted[seat - 1];
      // Pending points are included because a game may finish before they are moved to the counted
      // ones.
      if (s.stoeckCounted[seat - 1] + s.stoeckPending[seat - 1] != (s.withStoeck ? 20 * stoeck[seat] : 0)) fault = "Stöck of seat " + std::to_string(seat);
    }
    if (weis[1] > 0 && weis[2] > 0) fault = "both teams scored Weis";
    if (weis[1] + weis[2] > 0) ++weisGames;
    // A game that reaches the target ends before its trick is collected.
    if (trickNo == 9 && countOf(kJassTrick) == 0) {
      ++fullGames;
      // The won cards of seats 1 to 4 lie in piles 7 to 10, hence seat + 6.
      int team[3] = {};
      for (int seat = 1; seat <= 4; ++seat)
        for (int i = 1; i <= countOf(seat + 6); ++i) team[seat % 2 == 1 ? 1 : 2] += points(cardAt(seat + 6, i), kind);
      // Whoever takes the last trick gets five extra points.
      team[lastWinner % 2 == 1 ? 1 : 2] += 5;
      // In trump games the trump suit holds 62 points and the other three 30 each; in the other
      // kinds each suit holds 38. Both make 152, and the last trick brings 157.
      if (team[1] + team[2] != 157) fault = "the cards count " + std::to_string(team[1] + team[2]);
      for (int t = 1; t <= 2; ++t)
        if (r.points[t] != team[t] + weis[t] + st[t])
          fault = "team " + std::to_string(t) + " scores " + std::to_string(r.points[t]) + ", the cards and declarations give " +
                  std::to_string(team[t] + weis[t] + st[t]);
    } else {
      ++targetGames;
      // Stopping early is accepted only if a target exists and at least one team has reached it.
      if (target <= 0 || (cg.gs.totalAt(1) < target && cg.gs.totalAt(2) < target)) fault = "a game ended early without the target";
    }
  }
};

struct Variant {
  const char* name;
  const char* target;
  int countingOrder;
  bool weis, stoeck;
  int matches;
};

class JassMatches : public ::testing::TestWithParam<Variant> {};

TEST_P(JassMatches, RefereeAgreesWithEveryGame) {
  const Variant v = GetParam();
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TJassOptionsPage& page = jassOptionsPage();
  // The page is a reference to shared options, so the settings below change it directly; this copy
  // keeps the former values.
  const TJassOptionsPage saved = page;
  page.targetText = v.target;
  page.roundsText = "Keine Grenze";
  page.countingOrder = v.countingOrder;
  page.weis = v.weis;
  page.stoeck = v.stoeck;

  Referee ref;
  // The referee gets its target from the same text as the page, so both work with one number.
  ref.target = jassParseLimit(v.target);
  int ended = 0;
  TGameObserver watch;
  watch.dealStarted = [&](bool) { ref.deal(); };
  watch.decisionAccepted = [&](int seat, bool, int kind, int, int b) { ref.decision(seat, kind, b); };
  watch.gameOver = [&](const TGameResult& r, bool over) {
    ref.gameOver(r);
    if (over) {
      ++ended;
      // Runs after the per-game check and only for the game that closes the match.
      if (cg.gs.totalAt(1) < ref.target && cg.gs.totalAt(2) < ref.target) ref.fault = "the match ended below its target";
    }
  };
  const TGameObserverScope watching(std::move(watch));
  kt::registerGameInvariant(gkJass, "referee", [&] { return ref.look(); });

  kt::DriverOptions o;
  o.kind = gkJass;
  for (int seed = 1; seed <= v.matches; ++seed) {
    o.seed = seed;
    // Mixes skill levels 1 to 3 over the seats and shifts them with the seed: seed 1 gives 3, 1,
    // 2, 3.
    for (int s = 1; s <= 4; ++s) o.skills[s] = 1 + (seed + s) % 3;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << v.name << ": " << r.resultLine();
    ASSERT_TRUE(r.ended) << r.resultLine();
    ASSERT_TRUE(ref.fault.empty()) << v.name << " seed " << seed << ": " << ref.fault;
  }
  EXPECT_EQ(ended, v.matches);
  // These counts show that the matches really reached the cases being checked; without them a
  // branch that never ran would pass unnoticed.
  EXPECT_GT(ref.fullGames, 0);
  EXPECT_GT(ref.targetGames, 0);
  EXPECT_GT(ref.pushes, 0);
  if (v.weis) {
    EXPECT_GT(ref.weisGames, 0);
  }
  if (v.stoeck) {
    EXPECT_GT(ref.stoeckSeen, 0);
  }
  kt::clearGameInvariants(gkJass);
  page = saved;
  resetCore();
}

// Seat 1's hand lies in the order of the game kind from the first card to the
// last: trumps first, then clubs, spades, hearts, diamonds, each highest
// first. Checked at every step while no card moves, over games whose trump
// changes from one to the next and in which seat 1 leads now and then.
TEST(JassHand, TheFirstSeatsHandKeepsTheOrderOfTheGameKind) {
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TJassOptionsPage& page = jassOptionsPage();
  const TJassOptionsPage saved = page;
  page.targetText = "1500 Punkte";
  page.roundsText = "Keine Grenze";

  // Trumps start at 1000, suit 1 at 400 and suit 4 at 100. Strength within a plain suit stays far
  // below 100, so suits cannot mix.
  auto sortKey = [](TCard c, int trump) {
    return c.f == trump ? 1000 + strength(c, false, trump) : (5 - c.f) * 100 + strength(c, false, trump);
  };
  auto lying = [] {
    std::string s;
    for (int i = 1; i <= countOf(1); ++i) s += std::to_string(cardAt(1, i).t) + "/" + std::to_string(cardAt(1, i).f) + " ";
    return s;
  };
  std::string fault;
  int checkedKinds[5] = {};
  kt::registerGameInvariant(gkJass, "hand order", [&]() -> std::string {
    const int kind = jassRegion().gameKind;
    // Once a fault is stored the check goes quiet, which keeps the first hand found as the one
    // reported. Kinds without trump are not checked here.
    if (!fault.empty() || cg.gs.phase != phPlay || cg.gs.cardsMoving != 0 || kind < 1 || kind > 4) return {};
    ++checkedKinds[kind];
    for (int i = 2; i <= countOf(1); ++i)
      if (sortKey(cardAt(1, i), kind) > sortKey(cardAt(1, i - 1), kind))
        fault = "trump " + std::to_string(kind) + ", trick " + std::to_string(jassRegion().trickNo + 1) + ": " + lying();
    return fault;
  });

  kt::DriverOptions o;
  o.kind = gkJass;
  for (int seed = 1; seed <= 6; ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(fault.empty()) << "seed " << seed << ": seat 1's hand lies " << fault;
    ASSERT_TRUE(r.errors.empty()) << r.resultLine();
  }
  // Each trump must have come up at least once, or its ordering would have gone untested.
  for (int trump = 1; trump <= 4; ++trump) EXPECT_GT(checkedKinds[trump], 0) << "no game with trump " << trump;
  kt::clearGameInvariants(gkJass);
  page = saved;
  resetCore();
}

// The three sets differ in target, counting order and declarations; the last has both Weis and
// Stöck off. The names become part of the test names, so they must be unique and use only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Options, JassMatches,
                         ::testing::Values(Variant{"stoeckWeisStich", "1000 Punkte", 1, true, true, 100},
                                           Variant{"stichFirst", "500 Punkte", 3, true, true, 100},
                                           Variant{"plain", "1500 Punkte", 2, false, false, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
