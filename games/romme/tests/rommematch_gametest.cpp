// Whole Rommé and Gin Rummy matches on the headless driver, watched by the
// referee written from the rules after every landing and at every game's end.
#include <gtest/gtest.h>

#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "core/headless.h"
#include "core/tests/corefixture.h"
#include "games/romme/romme.h"
#include "games/romme/tests/rommereferee.h"
#include "table/headlesstable.h"
#include "table/layout.h"

namespace {

// `name` serves twice, as the name the game is looked up by and as the first part of the test's
// name.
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
    // The skills rotate through 1 to 3 by match and seat. Match 1 gives seats 1, 2 and 3 the
    // skills 3, 1 and 2, and over three matches in a row each seat plays at each skill. Seats
    // beyond the table size are filled too.
    for (int s = 1; s <= 6; ++s) o.skills[s] = 1 + (m + s) % 3;
    const kt::GameReport report = driver.playMatch(o);
    ASSERT_TRUE(report.ended) << c.name << " " << report.resultLine() << "\n"
                              << (report.errors.empty() ? "" : report.errors.front());
    // The totals must be handed over before the next match starts, because this call also clears
    // the referee's sums.
    ref.matchEnded(report.totals);
    ASSERT_EQ(ref.fault, "") << c.name << " seed " << m;
  }
  // More results than matches shows that some matches ran over several games, so adding up the
  // totals was really put to the test.
  EXPECT_GT(ref.games, c.matches);
  kt::clearGameInvariants(gkRomme);
  resetCore();
}

// The other seats' cards lie open under the result box, where their points
// are named, and are closed again while a deal is played.
TEST(RommeResult, TheOtherHandsLieOpenUnderTheResult) {
  for (const char* name : {"rummy", "ginrummy"}) {
    SCOPED_TRACE(name);
    resetCore();
    installBuiltGames();
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    const TGameModule& module = *gameModule(gkRomme);
    // Returns the open seats as digits, "23" when seats 2 and 3 lie open, so a fault message can
    // name them. Seat 1 is left out, as the rule concerns the other players' cards.
    const auto openSeats = [&] {
      std::string open;
      for (int s = 2; s <= playerCount; ++s)
        if (module.handOpen(s, false)) open += std::to_string(s);
      return open;
    };
    int results = 0;
    std::string fault;
    kt::registerGameInvariant(gkRomme, "closed in play", [&]() -> std::string {
      // An empty string means the rule holds. Step state 10 is exempt, so open hands are not
      // reported there even though the phase is still play.
      if (cg.gs.phase == phPlay && cg.gs.stepState != 10 && !openSeats().empty()) return "open in play: " + openSeats();
      return "";
    });
    TGameObserver watch;
    watch.gameOver = [&](const TGameResult&, bool) {
      ++results;
      std::string all;
      for (int s = 2; s <= playerCount; ++s) all += std::to_string(s);
      // Faults are collected here and checked after the match. The first one is kept, with the
      // number of the result it belongs to.
      if (openSeats() != all && fault.empty()) fault = "result " + std::to_string(results) + " shows " + openSeats();
      // Where they lie open their faces look at the player: they slid there.
      for (int s = 2; s <= playerCount; ++s) {
        TPlacement open{};
        getseatpos(0, s, open);
        const TPlacement& to = pileAt(s).slide.target;
        // All six placement values must match exactly, without tolerance, since the slide's target
        // should be the very placement getseatpos gives for an open hand.
        const bool slid = to.x == open.x && to.y == open.y && to.z == open.z && to.a1 == open.a1 && to.a2 == open.a2 &&
                          to.a3 == open.a3;
        if (!slid && fault.empty()) fault = "result " + std::to_string(results) + ": seat " + std::to_string(s) + " not turned to the player";
      }
    };
    TGameObserverScope watching(watch);
    kt::DriverOptions o;
    o.kind = gameKindByName(name);
    o.players = std::string(name) == "rummy" ? 3 : 2;
    o.seed = 1;
    const kt::GameReport report = driver.playMatch(o);
    ASSERT_TRUE(report.ended) << (report.errors.empty() ? "" : report.errors.front());
    // With a second result, at least one deal was played after hands had been laid open, which is
    // what tests that they close again.
    EXPECT_GT(results, 1);
    EXPECT_EQ(fault, "");
    // The invariant refers to variables of this loop pass, so it must be removed before they go
    // out of scope and the next game registers its own.
    kt::clearGameInvariants(gkRomme);
  }
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Both, RommeMatch,
                         ::testing::Values(MatchCase{"rummy", 4, 40}, MatchCase{"rummy", 2, 30},
                                           MatchCase{"rummy", 6, 20}, MatchCase{"ginrummy", 2, 80}),
                         [](const auto& info) {
                           return std::string(info.param.name) + std::to_string(info.param.players);
                         });

}  // namespace
