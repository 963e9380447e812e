// Whole Old Maid matches on the headless driver, watched by a referee written
// from the rules: the deal's counts, every card once on the table, only true
// pairs laid down, the old maid card never paired, and the result naming the
// seat that holds the last card with one penalty point.
#include <gtest/gtest.h>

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
#include "games/oldmaid/tests/oldmaidreferee.h"
#include "games/oldmaid/oldmaid.h"
#include "table/headlesstable.h"

namespace {

using oldmaidref::Referee;

struct Variant {
  const char* name;
  int players;
  bool joker, colourPairs, choose;
  int matches;
};

class OldMaidMatches : public ::testing::TestWithParam<Variant> {};

TEST_P(OldMaidMatches, RefereeAgreesWithEveryGame) {
  const Variant v = GetParam();
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TOldMaidOptionsPage& page = oldmaidOptionsPage();
  const TOldMaidOptionsPage saved = page;
  page.oldMaidCard = v.joker ? 2 : 1;
  page.colourPairs = v.colourPairs;
  page.drawFrom = v.choose ? 2 : 1;

  Referee ref;
  ref.players = v.players;
  ref.joker = v.joker;
  ref.colourPairs = v.colourPairs;
  ref.choose = v.choose;
  ref.deckSize = v.joker ? 53 : 49;
  TGameObserver watch;
  watch.dealStarted = [&](bool) { ref.newDeal(); };
  watch.gameOver = [&](const TGameResult& r, bool) { ref.gameOver(r); };
  const TGameObserverScope watching(std::move(watch));
  kt::registerGameInvariant(gkOldMaid, "referee", [&] { return ref.look(); });

  kt::DriverOptions o;
  o.kind = gkOldMaid;
  o.players = v.players;
  for (int seed = 1; seed <= v.matches; ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << v.name << ": " << r.resultLine();
    ASSERT_TRUE(r.ended) << r.resultLine();
  }
  EXPECT_GE(ref.games, v.matches);
  EXPECT_GT(ref.draws, v.matches);
  kt::clearGameInvariants(gkOldMaid);
  page = saved;
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Options, OldMaidMatches,
                         ::testing::Values(Variant{"queen4", 4, false, false, false, 40},
                                           Variant{"joker3", 3, true, false, false, 30},
                                           Variant{"colourPairs5", 5, false, true, false, 30},
                                           Variant{"choose2", 2, true, true, true, 30},
                                           Variant{"choose6", 6, false, false, true, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
