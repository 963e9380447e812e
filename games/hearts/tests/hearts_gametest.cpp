// Whole Hearts matches on the headless driver, watched by a referee that
// knows the rules on its own: every card played must be legal, the passed
// cards must reach the right neighbour, and every hand's points are counted
// again from the tricks as they fell.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/hearts/hearts.h"
#include "table/headlesstable.h"
#include "testsupport/refereedmatches.h"

namespace {

int countOf(int p) { return pileAt(p).count; }
TCard cardAt(int p, int i) { return pileCardAt(pileAt(p), i).code; }

// Two 2 .. Ace 14.
int rankOf(TCard c) {
  // The rank codes in c.t do not run in Hearts order, so they cannot be compared directly: the ten
  // has code 7 and the king code 6, yet they must count 10 and 13.
  static const int v[] = {0, 7, 8, 9, 11, 12, 13, 10, 14, 2, 3, 4, 5, 6};
  return v[c.t];
}
bool heart(TCard c) { return c.f == sfHearts; }
bool queen(TCard c) { return c.f == sfSpades && c.t == rkQueen; }
int penalty(TCard c) { return heart(c) ? 1 : queen(c) ? 13 : 0; }
bool twoOfClubs(TCard c) { return c.f == sfClubs && c.t == rkTwo; }

// Pile slots count from 1 and the vector from 0, so slot n of the pile is element n - 1 here.
std::vector<TCard> handOf(int seat) {
  std::vector<TCard> h;
  for (int i = 1; i <= countOf(seat); ++i) h.push_back(cardAt(seat, i));
  return h;
}
bool holds(const std::vector<TCard>& h, TCard c) {
  return std::any_of(h.begin(), h.end(), [&](TCard x) { return sameCard(x, c); });
}

// Fed by the observer in the order newHand, passed cards, one play per card, gameOver. It keeps
// its own leader, points and broken flag instead of reading them from THeartsRegion.
struct Referee {
  bool sonne = false;
  std::string fault;
  int hands = 0, passHands = 0, durchmarsch = 0, sonnen = 0, forcedFirstTrickPenalties = 0, heartLeadsUnbroken = 0;
  // This hand.
  std::vector<std::pair<int, TCard>> trick;
  bool broken = false;
  int tricksDone = 0, nextLeader = 0;
  std::array<int, 5> points{}, cards{};
  std::array<std::vector<TCard>, 5> passed;
  bool passChecked = false;

  // Resets one hand's state; the fault and the counters run on over all matches of a variant.
  void newHand() {
    trick.clear();
    broken = false;
    tricksDone = 0;
    nextLeader = 0;
    points = {};
    cards = {};
    for (auto& p : passed) p.clear();
    passChecked = false;
  }

  void setFault(const std::string& f) {
    // The first fault is kept, because a wrong leader or trick can set off others that are only
    // its consequences.
    if (fault.empty()) fault = f + " (hand " + std::to_string(hands + 1) + ", trick " + std::to_string(tricksDone + 1) + ")";
  }

  // Runs at the first card of a hand, when the exchange is done and no card has been played; later
  // a passed card could be gone from its new hand already.
  void checkPassing() {
    passChecked = true;
    const int g = cg.gs.gamesPlayed % 4;
    // The signs are the reverse of heartsPassOffsetFor: for game 0 that gives -1, while here seat
    // i gives to i + 1.
    const int offset = g == 0 ? 1 : g == 1 ? -1 : g == 2 ? 2 : 0;  // seat i gives to i + offset
    for (int s = 1; s <= 4; ++s) {
      if (offset == 0) {
        if (!passed[s].empty()) setFault("cards passed in a hand without passing");
        continue;
      }
      if (passed[s].size() != 3) return setFault("seat " + std::to_string(s) + " passed " + std::to_string(passed[s].size()));
      // The + 4 keeps the dividend from going negative: with offset -1, seat 1 gives to (0 - 1 +
      // 4) % 4 + 1 = 4.
      const int to = (s - 1 + offset + 4) % 4 + 1;
      // Counted at the last seat, so a hand counts once, and only if all four seats passed three
      // cards.
      if (s == 4) ++passHands;
      for (TCard c : passed[s]) {
        if (!holds(handOf(to), c)) setFault("a passed card did not reach seat " + std::to_string(to));
        if (holds(handOf(s), c)) setFault("seat " + std::to_string(s) + " kept a passed card");
      }
    }
  }

  void play(int seat, int slot) {
    if (!passChecked) checkPassing();
    if (slot < 1 || slot > countOf(seat)) return setFault("slot out of range");
    // The hand must still contain the card being played, so this has to run before the card leaves
    // the pile.
    const std::vector<TCard> hand = handOf(seat);
    const TCard c = hand[slot - 1];
    if (trick.empty()) {
      // Zero means no leader is known yet. The holder is looked up after the exchange, because the
      // two of clubs may itself have been passed.
      if (nextLeader == 0) {
        for (int s = 1; s <= 4; ++s)
          if (holds(handOf(s), TCard{rkTwo, sfClubs, 0})) nextLeader = s;
      }
      if (seat != nextLeader) setFault("seat " + std::to_string(seat) + " led out of turn");
      const bool hasTwo = holds(hand, TCard{rkTwo, sfClubs, 0});
      if (hasTwo && !twoOfClubs(c)) setFault("the two of clubs did not lead");
      const bool onlyHearts = std::all_of(hand.begin(), hand.end(), heart);
      if (heart(c) && !broken) {
        if (!onlyHearts) setFault("a heart was led before hearts were broken");
        else ++heartLeadsUnbroken;
      }
    } else {
      const TCard led = trick.front().second;
      const bool canFollow = std::any_of(hand.begin(), hand.end(), [&](TCard x) { return x.f == led.f; });
      if (canFollow && c.f != led.f) setFault("suit not followed");
      // On the first trick a void seat may throw a heart or the queen of spades only if it holds
      // nothing else.
      if (tricksDone == 0 && !canFollow && penalty(c) > 0) {
        const bool onlyPenalty = std::all_of(hand.begin(), hand.end(), [](TCard x) { return penalty(x) > 0; });
        if (!onlyPenalty) setFault("a penalty card on the first trick");
        else ++forcedFirstTrickPenalties;
      }
    }
    // Set after the checks above; set earlier, a heart that was led would excuse itself.
    if (heart(c)) broken = true;
    trick.push_back({seat, c});
    if (trick.size() == 4) {
      const TCard led = trick.front().second;
      int winner = trick.front().first, best = rankOf(led), pts = 0;
      for (auto& [s, x] : trick) {
        pts += penalty(x);
        // Off-suit cards cannot win: if the ten of diamonds is led, an ace of spades loses to the
        // jack of diamonds.
        if (x.f == led.f && rankOf(x) > best) best = rankOf(x), winner = s;
      }
      points[winner] += pts;
      cards[winner] += 4;
      nextLeader = winner;
      ++tricksDone;
      trick.clear();
    }
  }

  void gameOver(const TGameResult& r) {
    ++hands;
    if (!fault.empty()) return;
    if (tricksDone != 13) return setFault("the hand ended after " + std::to_string(tricksDone) + " tricks");
    int sun = 0, run = 0;
    for (int s = 1; s <= 4; ++s) {
      // A sun needs all thirteen tricks, 13 * 4 = 52 cards, while a run needs just the 26 penalty
      // points. A sun therefore meets both tests, and run is cleared below.
      if (sonne && cards[s] == 52 && sun == 0) sun = s;
      if (points[s] == 26 && run == 0) run = s;
    }
    if (sun) run = 0, ++sonnen;
    else if (run) ++durchmarsch;
    int sum = 0;
    for (int s = 1; s <= 4; ++s) {
      // A sun gives the other three seats 52 each, 156 in all; a run gives them 26 each, 78 in
      // all; otherwise the 26 points are split as the tricks fell.
      const int expected = sun ? (s == sun ? 0 : 52) : run ? (s == run ? 0 : 26) : points[s];
      sum += r.points[s];
      if (r.points[s] != expected)
        setFault("seat " + std::to_string(s) + " scores " + std::to_string(r.points[s]) + ", the rules say " + std::to_string(expected));
    }
    if (sum != 26 && sum != 78 && sum != 156) setFault("a hand's points add up to " + std::to_string(sum));
    // The strict comparison leaves a tie with the lowest seat number.
    int lowest = 1;
    for (int s = 2; s <= 4; ++s)
      if (r.points[s] < r.points[lowest]) lowest = s;
    if (r.winner != lowest) setFault("the winner is not the first seat with the fewest points");
  }

  std::string look() const {
    if (!fault.empty()) return fault;
    const kt::TTableCards cards = kt::countTableCards({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    if (!cards.fault.empty()) return cards.fault;
    // The full deck is demanded only while no card is moving. An empty string means no fault.
    if (cg.gs.cardsMoving == 0 && cg.gs.phase == phPlay && cards.count != 52) return std::to_string(cards.count) + " cards on the table";
    return {};
  }
};

struct Variant {
  const char* name;
  bool sonne;
  bool rounds;
  const char* limit;
  int matches;
};

class HeartsMatches : public ::testing::TestWithParam<Variant> {};

TEST_P(HeartsMatches, RefereeAgreesWithEveryHand) {
  const Variant v = GetParam();
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  THeartsOptionsPage& page = heartsOptionsPage();
  const THeartsOptionsPage saved = page;
  page.sonne = v.sonne;
  page.roundsChecked = v.rounds;
  (v.rounds ? page.roundsText : page.pointsText) = v.limit;

  Referee ref;
  ref.sonne = v.sonne;
  int matchesEnded = 0;
  TGameObserver watch;
  watch.dealStarted = [&](bool) { ref.newHand(); };
  watch.decisionAccepted = [&](int seat, bool, int kind, int, int b) {
    if (cg.gs.phase != phPlay) return;
    // The chosen cards are read from the question as the answer is accepted, and checkPassing
    // looks for them later in the new hands.
    if (kind == dkAnswer && b == kHeartsPassAnswer) {
      const THand& sel = cg.gs.q.bl.selhand;
      for (int i = 1; i <= sel.anz; ++i) ref.passed[seat].push_back(handAt(sel, i));
    } else if (kind == dkPlayCard) {
      ref.play(seat, b);
    }
  };
  watch.gameOver = [&](const TGameResult& r, bool over) {
    ref.gameOver(r);
    matchesEnded += over;
  };
  // Declared after ref, so it is destroyed first and the callbacks do not outlive the referee they
  // refer to.
  const TGameObserverScope watching(std::move(watch));
  kt::registerGameInvariant(gkHearts, "referee", [&] { return ref.look(); });

  kt::DriverOptions o;
  o.kind = gkHearts;
  o.players = 4;
  for (int seed = 1; seed <= v.matches; ++seed) {
    o.seed = seed;
    // Rotates the strengths: seed 1 gives seats 1 to 4 the skills 3, 1, 2, 3, and seed 2 gives 1,
    // 2, 3, 1.
    for (int s = 1; s <= 4; ++s) o.skills[s] = 1 + (seed + s) % 3;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << v.name << ": " << r.resultLine();
    ASSERT_TRUE(r.ended) << r.resultLine();
    // The match ends at the limit and not before.
    const THeartsRegion& h = heartsRegion();
    // Rounds end on the exact count, but one hand can carry a total past the points limit, hence
    // the looser check there.
    if (v.rounds) EXPECT_EQ(cg.gs.gamesPlayed, h.roundsLimit);
    else EXPECT_GE(*std::max_element(r.totals + 1, r.totals + 5), h.pointsLimit);
  }
  EXPECT_EQ(matchesEnded, v.matches);
  EXPECT_GT(ref.hands, v.matches);
  // Without a single passing hand the checks on passed cards would have shown nothing.
  EXPECT_GT(ref.passHands, 0);
  // The registered check refers to the local ref and must go before ref does.
  kt::clearGameInvariants(gkHearts);
  page = saved;
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Options, HeartsMatches,
                         ::testing::Values(Variant{"points100", false, false, "100 Punkte", 200},
                                           Variant{"sonne6rounds", true, true, "6 Runden", 150},
                                           Variant{"nineRounds", false, true, "9 Runden", 100}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
