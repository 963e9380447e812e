// Whole Schnapsen and Sechsundsechzig matches on the headless driver, watched
// by a referee that follows every card, marriage and closing from the rules
// and scores each hand itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/builtgames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/schnapsen/schnapsen.h"
#include "table/headlesstable.h"
#include "testsupport/refereedmatches.h"

namespace {

// The pile numbers as this referee uses them: 1 and 2 are the hands, 7 and 8 the won cards of
// those seats, 11 the talon, 13 the turned-up trump card.
int countOf(int p) { return pileAt(p).count; }
TCard cardAt(int p, int i) { return pileCardAt(pileAt(p), i).code; }

// A Nine falls through to 0, so the larger deck is worth no more than the smaller: 30 a suit, 120
// in all, the bound look() checks.
int points(int rank) { return rank == rkAce ? 11 : rank == rkTen ? 10 : rank == rkKing ? 4 : rank == rkQueen ? 3 : rank == rkJack ? 2 : 0; }

int pilePoints(int p) {
  int sum = 0;
  for (int i = 1; i <= countOf(p); ++i) sum += points(cardAt(p, i).t);
  return sum;
}

// Keeps its own book of a hand and takes nothing from the game's scoring. deal() opens the book,
// decision() follows each accepted move, look() checks the table in between and gameOver()
// compares the result. The first fault found in decision() stops all later bookkeeping, so the
// text names the cause and not what followed from it.
struct Referee {
  bool deck24 = false;
  int trump = 0;
  // Indexed by seat, 1 and 2; slot 0 stays unused here and in the arrays below.
  int marriage[3] = {};
  int closer = 0, atClosing[3] = {};
  bool closedNow = false;  // talon closed or used up
  TCard trick[3] = {};
  int trickSeat[3] = {}, trickCount = 0, lastWinner = 0;
  bool endedByMarriage = false;
  int32_t startTotals[3] = {};
  // Counts for one match: the test clears it before each seed, because deal() leaves it alone. The
  // counters below run on over all matches of a test.
  int bummerl[3] = {};
  int hands = 0, closings = 0, marriages = 0, threes = 0, twos = 0, ones = 0;
  std::string fault;

  // A marriage counts once the won pile holds card points: with 40 announced and two Nines won the
  // score is 0, and an Ace more makes it 51.
  int score(int seat) const {
    const int cards = pilePoints(seat + 6);
    return cards + (cards > 0 ? marriage[seat] : 0);
  }

  // The trump suit stays 0 here and is read at the first decision. atClosing needs no reset, since
  // gameOver() reads it only when closer is set, and both are written together.
  void deal() {
    deck24 = schnapsenRegion().deck24 != 0;
    trump = 0;
    marriage[1] = marriage[2] = 0;
    closer = 0;
    closedNow = false;
    trickCount = 0;
    lastWinner = 0;
    endedByMarriage = false;
    for (int s = 1; s <= 2; ++s) startTotals[s] = cg.gs.totalAt(s);
  }

  // The hand must still hold c when this runs, since c itself may be the card that makes higher or
  // lower true. Comparing ranks with < and > relies on the rank constants rising in trick
  // strength.
  bool mayFollow(TCard c, TCard led, int seat) const {
    if (!closedNow) return true;
    bool higher = false, lower = false, trumps = false;
    for (int i = 1; i <= countOf(seat); ++i) {
      const TCard x = cardAt(seat, i);
      if (x.f == led.f && x.t > led.t) higher = true;
      if (x.f == led.f && x.t < led.t) lower = true;
      if (x.f == trump) trumps = true;
    }
    // With Jack and Ace of the led suit against its Ten, only the Ace passes. Holding just lower
    // cards, any card of the suit will do; without the suit a trump is due if one is held.
    if (higher) return c.f == led.f && c.t > led.t;
    if (lower) return c.f == led.f;
    return !trumps || c.f == trump;
  }

  // Runs before the move changes the piles: the played card is still read from the hand by its
  // slot b, counted from 1.
  void decision(int seat, int kind, int b) {
    if (!fault.empty()) return;
    // Read once and then kept for the hand, because the turned-up card later leaves pile 13 when
    // it is drawn.
    if (trump == 0 && countOf(13) > 0) trump = cardAt(13, 1).f;
    if (countOf(11) == 0 && countOf(13) == 0) closedNow = true;
    if (kind == dkAnswer && b == kSnpClose) {
      // Must be tested before closedNow is set below. A second closing in the same hand fails here
      // too, since the first one left closedNow true.
      if (closedNow || trickCount != 0) fault = "closed a closed talon or during a trick";
      closer = seat;
      closedNow = true;
      ++closings;
      // Both scores are frozen now, because the hand is later valued by what the opponent had at
      // this moment, not by what it won afterwards.
      for (int s = 1; s <= 2; ++s) atClosing[s] = score(s);
      return;
    }
    if (kind == dkAnswer && b == kSnpExchange) {
      // The trump card keeps its suit.
      return;
    }
    if (kind != dkPlayCard) return;
    // Guards the cardAt() below against a slot outside the hand.
    if (b < 1 || b > countOf(seat)) {
      fault = "seat " + std::to_string(seat) + " plays slot " + std::to_string(b);
      return;
    }
    const TCard c = cardAt(seat, b);
    // The leader may play anything, so only the second card of a trick is checked.
    if (trickCount == 1 && !mayFollow(c, trick[1], seat)) {
      fault = "seat " + std::to_string(seat) + " may not play that card";
      return;
    }
    // There is no separate announcement to wait for: leading a King or Queen with its partner in
    // hand is the marriage.
    if (trickCount == 0 && (c.t == rkQueen || c.t == rkKing)) {
      const int partner = c.t == rkQueen ? rkKing : rkQueen;
      for (int i = 1; i <= countOf(seat); ++i)
        if (cardAt(seat, i).t == partner && cardAt(seat, i).f == c.f) {
          marriage[seat] += c.f == trump ? 40 : 20;
          ++marriages;
          // The announcement alone can end the hand, as with 26 card points and a trump marriage:
          // 26 + 40 = 66. The led card then does not enter the trick, and gameOver() must not take
          // the hand for played out.
          if (score(seat) >= 66) {
            endedByMarriage = true;
            return;
          }
          break;
        }
    }
    ++trickCount;
    trick[trickCount] = c;
    trickSeat[trickCount] = seat;
    if (trickCount == 2) {
      const TCard l = trick[1], s = trick[2];
      // Two trumps are settled by the first half, by rank. A second card of another plain suit
      // satisfies neither half and loses, whatever its rank.
      const bool beats = (s.f == l.f && s.t > l.t) || (s.f == trump && l.f != trump);
      lastWinner = beats ? trickSeat[2] : trickSeat[1];
      trickCount = 0;
      // The draw after this trick empties the talon: strict from then on.
      if (countOf(11) <= 1) closedNow = true;
    }
  }

  // An empty string means no fault. The number of cards and the points are compared only during
  // play and with no card moving; the check for foreign cards runs every time.
  std::string look() const {
    if (!fault.empty()) return fault;
    const kt::TTableCards cards = kt::countTableCards({1, 2, 7, 8, 11, 12, 13}, [this](TCard c) {
      return c.t < (deck24 ? rkNine : rkJack) || c.t > rkAce ? std::string("not a card of this deck") : std::string();
    });
    if (!cards.fault.empty()) return cards.fault;
    if (cg.gs.cardsMoving != 0 || cg.gs.phase == phNotStarted) return {};
    if (cg.gs.phase == phPlay && cards.count != (deck24 ? 24 : 20)) return std::to_string(cards.count) + " cards on the table";
    if (cg.gs.phase == phPlay && pilePoints(7) + pilePoints(8) + pilePoints(12) > 120) return "more than 120 points won";
    return {};
  }

  // Works out winner and game points from the piles and the frozen scores, then compares them with
  // the result, the totals and the Bummerl count.
  void gameOver(const TGameResult& r) {
    ++hands;
    if (!fault.empty()) return;
    // An emptied pair of hands goes to the winner of the last trick, even if the other seat has
    // more points.
    const bool playedOut = !endedByMarriage && countOf(1) == 0 && countOf(2) == 0;
    int sc[3] = {0, score(1), score(2)};
    int winner = 0, n = 0;
    if (closer == 0) {
      if (playedOut && lastWinner > 0) {
        winner = lastWinner;
        if (deck24) sc[lastWinner] += 10;
      } else {
        winner = sc[1] > sc[2] ? 1 : 2;
      }
      const int loser = 3 - winner;
      // The loser's points set the price: 0 gives 3, 1 to 32 give 2, 33 or more give 1.
      n = sc[loser] <= 0 ? 3 : sc[loser] <= 32 ? 2 : 1;
    } else if (sc[closer] >= 66) {
      winner = closer;
      const int loser = 3 - winner;
      // Uses the loser's score at the closing: 20 then and 40 at the end still gives 2.
      n = atClosing[loser] <= 0 ? 3 : atClosing[loser] <= 32 ? 2 : 1;
    } else {
      winner = 3 - closer;
      // A failed closing costs at least 2, so the opponent's 33 or more at the closing does not
      // lower it to 1.
      n = atClosing[winner] <= 0 ? 3 : 2;
    }
    (n == 3 ? threes : n == 2 ? twos : ones)++;
    if (r.winner != winner) {
      fault = "hand " + std::to_string(hands) + ": winner " + std::to_string(r.winner) + ", expected " + std::to_string(winner);
      return;
    }
    // Totals count down and stop at zero: a seat at 2 that wins 3 ends at 0. The result carries
    // this remaining countdown, not the points won, and the loser's stays as it was at the deal.
    const int32_t left = std::max<int32_t>(0, startTotals[winner] - n);
    if (r.points[winner] != left || r.points[3 - winner] != startTotals[3 - winner])
      fault = "hand " + std::to_string(hands) + ": countdown " + std::to_string(r.points[winner]) + ", expected " + std::to_string(left);
    else if (cg.gs.totalAt(winner) != left || cg.gs.totalAt(3 - winner) != startTotals[3 - winner])
      fault = "the totals do not hold the countdowns";
    if (left == 0) ++bummerl[winner];
    if (bummerl[1] != schnapsenRegion().bummerlWon[0] || bummerl[2] != schnapsenRegion().bummerlWon[1])
      fault = "Bummerl count differs";
  }
};

// limit and points are the texts of the options page, so each variant also passes through their
// parsing.
struct Variant {
  const char* name;
  int kind;
  const char* limit;
  const char* points;
  bool closing, exchange;
  int matches;
};

class SchnapsenMatches : public ::testing::TestWithParam<Variant> {};

TEST_P(SchnapsenMatches, RefereeAgreesWithEveryHand) {
  const Variant v = GetParam();
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TSchnapsenOptionsPage& page = schnapsenOptionsPage(v.kind == gkSechsundsechzig);
  // The page is a reference to shared options, so its old contents are copied here and put back at
  // the end for later tests.
  const TSchnapsenOptionsPage saved = page;
  page.limitText = v.limit;
  page.pointsText = v.points;
  page.closing = v.closing;
  page.exchange = v.exchange;

  Referee ref;
  int matchesEnded = 0;
  TGameObserver watch;
  watch.dealStarted = [&](bool) { ref.deal(); };
  watch.decisionAccepted = [&](int seat, bool, int kind, int, int b) { ref.decision(seat, kind, b); };
  watch.gameOver = [&](const TGameResult& r, bool over) {
    // Must come first: it adds the Bummerl of this hand, which the limit check below needs.
    ref.gameOver(r);
    if (over) {
      ++matchesEnded;
      const int limit = schnapsenParseLimit(v.limit);
      if (std::max(ref.bummerl[1], ref.bummerl[2]) != limit) ref.fault = "the match ended before its Bummerl limit";
    }
  };
  const TGameObserverScope watching(std::move(watch));
  // The lambda holds ref by reference, so the invariant has to be cleared before this test
  // returns. Registering and clearing use the same key, gkSchnapsen, for each variant.
  kt::registerGameInvariant(gkSchnapsen, "referee", [&] { return ref.look(); });

  kt::DriverOptions o;
  o.kind = v.kind;
  for (int seed = 1; seed <= v.matches; ++seed) {
    o.seed = seed;
    // Any nine seeds in a row give all nine pairs of skills; seed 5, for example, gives 3 and 2.
    o.skills[1] = 1 + seed % 3;
    o.skills[2] = 1 + (seed / 3) % 3;
    ref.bummerl[1] = ref.bummerl[2] = 0;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << v.name << ": " << r.resultLine();
    ASSERT_TRUE(r.ended) << r.resultLine();
    // Asked directly, so that a fault set at the last hand is caught even if look() does not run
    // again.
    ASSERT_TRUE(ref.fault.empty()) << v.name << " seed " << seed << ": " << ref.fault;
  }
  EXPECT_EQ(matchesEnded, v.matches);
  // These counts show that the referee had something to judge; without marriages or closings its
  // agreement would prove little.
  EXPECT_GT(ref.marriages, 0);
  EXPECT_GT(ref.ones + ref.twos, 0);
  if (v.closing) {
    EXPECT_GT(ref.closings, 0);
  } else {
    EXPECT_EQ(ref.closings, 0);
  }
  kt::clearGameInvariants(gkSchnapsen);
  page = saved;
  resetCore();
}

// The name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Options, SchnapsenMatches,
                         ::testing::Values(Variant{"schnapsen", gkSchnapsen, "2 Bummerl", "7 Punkte", true, true, 30},
                                           Variant{"sechsundsechzig", gkSechsundsechzig, "1 Bummerl", "11 Punkte", true, true, 25},
                                           Variant{"noClosing", gkSchnapsen, "1 Bummerl", "7 Punkte", false, false, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Once a seat closes the talon its plate says so until the hand is over: the
// trump card turned across the talon is easily missed, and from then on the
// strict rule applies. After the hand the plate is gone.
TEST(SchnapsenClosing, CloserPlateStandsUntilTheHandIsOver) {
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  const std::string plate = std::string("?") + kSchnapsenClosedText;
  // closer outlives the hand on purpose: it tells the next deal whose plate to inspect.
  int closingsSeen = 0, platesSeen = 0, handsOverSeen = 0, closer = 0;
  std::string fault;
  kt::registerGameInvariant(gkSchnapsen, "closer plate", [&] {
    const TSchnapsenRegion& r = schnapsenRegion();
    // Tests closedByPlayer, as talonClosed is also set when the talon is merely used up and no
    // seat has closed it.
    if (!r.closedByPlayer || r.closer < 1 || r.closer > 2 || cg.gs.phase != phPlay || playState != 1) return std::string();
    closer = r.closer;
    const TInfoPanelView& v = infoPanelView();
    ++closingsSeen;
    if (v.seatLabelShown[size_t(closer)] && v.seatLabel[size_t(closer)] == plate) ++platesSeen;
    else if (fault.empty()) fault = "seat " + std::to_string(closer) + " closed, its plate reads \"" + v.seatLabel[size_t(closer)] + "\"";
    // A wrong plate is kept in fault and not returned, so the matches run on and the text is
    // compared at the end.
    return std::string();
  });
  // The next deal begins with the closer's plate gone.
  TGameObserver watch;
  watch.dealStarted = [&](bool) {
    if (closer == 0) return;
    ++handsOverSeen;
    const TInfoPanelView& v = infoPanelView();
    if (v.seatLabelShown[size_t(closer)] && v.seatLabel[size_t(closer)] == plate && fault.empty())
      fault = "the plate of seat " + std::to_string(closer) + " stays after the hand";
    // Clearing it lets deals after a hand without a closing pass unchecked. A closing in the last
    // hand of a match is checked at the first deal of the next one.
    closer = 0;
  };
  const TGameObserverScope watching(std::move(watch));
  kt::DriverOptions o;
  for (int kind : {gkSchnapsen, gkSechsundsechzig}) {
    o.kind = kind;
    for (int seed = 1; seed <= 3; ++seed) {
      o.seed = seed;
      const kt::GameReport r = driver.playMatch(o);
      ASSERT_TRUE(r.errors.empty()) << r.resultLine();
    }
  }
  kt::clearGameInvariants(gkSchnapsen);
  resetCore();
  EXPECT_EQ(fault, "");
  EXPECT_GT(closingsSeen, 0);
  // Equality means the plate stood at every look, not just once in each hand.
  EXPECT_EQ(platesSeen, closingsSeen);
  EXPECT_GT(handsOverSeen, 0);
}

}  // namespace
