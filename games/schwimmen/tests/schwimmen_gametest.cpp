// Whole Schwimmen matches on the headless driver, watched by a referee that
// values the hands from the rules and checks every result against them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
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
#include "games/schwimmen/tests/schwimmenreferee.h"
#include "games/schwimmen/schwimmen.h"
#include "table/headlesstable.h"

namespace {

using schwimmenref::Referee;

// Plays whole Schwimmen matches on the headless driver and checks them from outside the rules. In
// the first test, run once for each rule variant, a Referee follows deals and results through an
// observer and looks at the game as a registered invariant. The second test registers an invariant
// of its own to check that the knocker's seat label shows the knock. Both begin and end with
// resetCore, and the invariants have to be cleared because their lambdas hold references to locals
// of the test.
struct Variant {
  const char* name;
  int players;
  bool positive, triple, swapAll;
  int matches;
};

class SchwimmenMatches : public ::testing::TestWithParam<Variant> {};

TEST_P(SchwimmenMatches, RefereeAgreesWithEveryGame) {
  const Variant v = GetParam();
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TSchwimmenOptionsPage& page = schwimmenOptionsPage();
  const TSchwimmenOptionsPage saved = page;
  page.positive = v.positive;
  page.threeOfAKind = v.triple;
  page.swapAll = v.swapAll;
  // 1 leaves the first dealer to the draw, which the observer below checks against seat 1.
  page.firstDealer = 1;

  Referee ref;
  ref.players = v.players;
  ref.positive = v.positive;
  ref.triple = v.triple;
  int firstDealers = 0;
  TGameObserver watch;
  watch.dealStarted = [&](bool newMatch) {
    ref.newDeal();
    if (!newMatch) return;
    ++firstDealers;
    if (cg.gs.startSeat == 1) ref.fault = "seat 1 was drawn to deal first";
  };
  watch.gameOver = [&](const TGameResult& r, bool) { ref.gameOver(r); };
  const TGameObserverScope watching(std::move(watch));
  kt::registerGameInvariant(gkSchwimmen, "referee", [&] { return ref.look(); });

  kt::DriverOptions o;
  o.kind = gkSchwimmen;
  o.players = v.players;
  for (int seed = 1; seed <= v.matches; ++seed) {
    o.seed = seed;
    // Spreads skills 1 to 3 over seats and seeds: with seed 1, seats 2, 3 and 4 get 1, 2 and 3.
    for (int s = 2; s <= v.players; ++s) o.skills[s] = 1 + (seed + s) % 3;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << v.name << ": " << r.resultLine();
    ASSERT_TRUE(r.ended) << r.resultLine();
  }
  // One new match seen for each one played; a silent observer would let the seat check pass
  // without running.
  EXPECT_EQ(firstDealers, v.matches);
  EXPECT_GT(ref.knocks, 0);
  kt::clearGameInvariants(gkSchwimmen);
  page = saved;
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Options, SchwimmenMatches,
                         ::testing::Values(Variant{"positive4", 4, true, true, true, 12},
                                           Variant{"negative3", 3, false, false, false, 12},
                                           Variant{"positive2", 2, true, false, true, 12},
                                           Variant{"negative6", 6, false, true, true, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// After a knock the knocker's plate tells every seat still to play that the
// last round runs and who ended it: the knock's bubble is gone after a moment.
TEST(SchwimmenKnock, KnockerPlateStandsThroughTheLastRound) {
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  const std::string plate = std::string("?") + kSchwimmenKnockedText;
  int lastOnTurn = 0, knocker = 0, knocks = 0, platesSeen = 0;
  std::string fault;
  kt::registerGameInvariant(gkSchwimmen, "knock plate", [&] {
    const TSchwimmenRegion& r = schwimmenRegion();
    if (!r.knocked) knocker = 0;
    else if (knocker == 0) {
      // The knock step has already passed the turn on, so akspieler names the next seat: when seat
      // 3 of four knocks it reads 4, while the value from the previous look is still 3.
      knocker = lastOnTurn;  // the seat whose decision was the knock
      ++knocks;
    }
    if (knocker > 0 && cg.gs.phase == phPlay) {
      const TInfoPanelView& v = infoPanelView();
      if (v.seatLabelShown[size_t(knocker)] && v.seatLabel[size_t(knocker)] == plate) ++platesSeen;
      else if (fault.empty()) fault = "seat " + std::to_string(knocker) + " knocked, its plate reads \"" + v.seatLabel[size_t(knocker)] + "\"";
    }
    // Stored last, so that the code above still sees the seat of the previous look.
    lastOnTurn = cg.gs.akspieler;
    // Reports nothing to the driver; the first wrong plate is kept in fault and checked after the
    // matches.
    return std::string();
  });
  kt::DriverOptions o;
  o.kind = gkSchwimmen;
  o.players = 4;
  for (int seed = 1; seed <= 3; ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << r.resultLine();
  }
  kt::clearGameInvariants(gkSchwimmen);
  resetCore();
  EXPECT_EQ(fault, "");
  // Without a knock and a plate seen, an empty fault would prove nothing.
  EXPECT_GT(knocks, 0);
  EXPECT_GT(platesSeen, 0);
}

}  // namespace
