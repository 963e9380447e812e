// Whole War matches on the headless driver, watched by a referee written from
// the rules: every card stays on the table, each collected haul goes to the
// seat whose turned card ranks higher, the wars counted from the hauls agree
// with the result, and a game ends as the rules say.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/builtgames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/war/tests/warreferee.h"
#include "games/war/war.h"
#include "table/headlesstable.h"

namespace {

using warref::Referee;
using warref::countOf;

struct Variant {
  const char* name;
  bool jokers;
  int warsLimit;
  int matches;
};

class WarMatches : public ::testing::TestWithParam<Variant> {};

TEST_P(WarMatches, RefereeAgreesWithEveryGame) {
  const Variant v = GetParam();
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TWarOptionsPage& page = warOptionsPage();
  const TWarOptionsPage saved = page;
  page.jokers = v.jokers;
  page.win3 = v.warsLimit == 3;
  page.win6 = v.warsLimit == 6;
  page.win9 = false;

  Referee ref;
  ref.deckSize = v.jokers ? 54 : 52;
  ref.warsLimit = v.warsLimit;
  TGameObserver watch;
  watch.dealStarted = [&](bool) {
    ref.newDeal();
    // Each seat is dealt half the deck.
    if (countOf(kWarDeck) != ref.deckSize) ref.fault = "deck of " + std::to_string(countOf(kWarDeck));
  };
  watch.gameOver = [&](const TGameResult& r, bool) { ref.gameOver(r); };
  const TGameObserverScope watching(std::move(watch));
  kt::registerGameInvariant(gkWar, "referee", [&] { return ref.look(); });

  kt::DriverOptions o;
  o.kind = gkWar;
  o.players = 2;
  for (int seed = 1; seed <= v.matches; ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << v.name << ": " << r.resultLine();
    ASSERT_TRUE(r.ended) << r.resultLine();
  }
  kt::clearGameInvariants(gkWar);
  page = saved;
  EXPECT_GT(ref.warsFought, v.matches);
  if (v.warsLimit == 0) {
    EXPECT_GT(ref.doubleWars, 0);
  }
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Options, WarMatches,
                         ::testing::Values(Variant{"plain", false, 3, 60}, Variant{"jokers", true, 6, 40},
                                           Variant{"toTheEnd", false, 0, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// The deal gives each seat half the deck: 26 cards, 27 with the jokers.
TEST(WarDeal, EachSeatGetsHalfTheDeck) {
  for (bool jokers : {false, true}) {
    resetCore();
    installBuiltGames();
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    const TWarOptionsPage saved = warOptionsPage();
    warOptionsPage().jokers = jokers;
    int hands[3] = {};
    bool seen = false;
    kt::registerGameInvariant(gkWar, "deal", [&]() -> std::string {
      if (!seen && cg.gs.phase == phPlay) {
        seen = true;
        hands[1] = countOf(1), hands[2] = countOf(2);
      }
      return {};
    });
    kt::DriverOptions o;
    o.kind = gkWar;
    o.players = 2;
    o.seed = 7;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << r.resultLine();
    EXPECT_EQ(hands[1], jokers ? 27 : 26);
    EXPECT_EQ(hands[2], jokers ? 27 : 26);
    kt::clearGameInvariants(gkWar);
    warOptionsPage() = saved;
    resetCore();
  }
}

}  // namespace
