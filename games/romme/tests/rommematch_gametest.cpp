// Whole Rommé and Gin Rummy matches on the headless driver, watched by the
// referee written from the rules after every landing and at every game's end.
#include <gtest/gtest.h>

#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/headless.h"
#include "core/tests/corefixture.h"
#include "games/romme/romme.h"
#include "games/romme/tests/rommereferee.h"
#include "table/headlesstable.h"

namespace {

struct MatchCase {
  const char* name;
  int players;
  int matches;
};

class RommeMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RommeMatch, CardsAndMeldsStaySoundAndEveryGameScoresByTheRules) {
  const MatchCase& c = GetParam();
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  rommetest::Referee ref;
  kt::registerGameInvariant(gkRomme, "referee", [&] { return ref.look(); });
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& result, bool) { ref.gameOver(result); };
  TGameObserverScope watching(watch);
  for (int m = 1; m <= c.matches; ++m) {
    kt::DriverOptions o;
    o.kind = gameKindByName(c.name);
    o.players = c.players;
    o.seed = uint64_t(m);
    for (int s = 1; s <= 6; ++s) o.skills[s] = 1 + (m + s) % 3;
    const kt::GameReport report = driver.playMatch(o);
    ASSERT_TRUE(report.ended) << c.name << " " << report.resultLine() << "\n"
                              << (report.errors.empty() ? "" : report.errors.front());
    ref.matchEnded(report.totals);
    ASSERT_EQ(ref.fault, "") << c.name << " seed " << m;
  }
  EXPECT_GT(ref.games, c.matches);
  kt::clearGameInvariants(gkRomme);
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Both, RommeMatch,
                         ::testing::Values(MatchCase{"rummy", 4, 40}, MatchCase{"rummy", 2, 30},
                                           MatchCase{"rummy", 6, 20}, MatchCase{"ginrummy", 2, 80}),
                         [](const auto& info) {
                           return std::string(info.param.name) + std::to_string(info.param.players);
                         });

}  // namespace
