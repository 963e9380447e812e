// Whole poker matches on the headless driver at every betting limit and
// table size, every hand checked against the scorer written from the rules;
// the money invariants of the module are checked by the driver after every
// frame.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/builtgames.h"
#include "core/headless.h"
#include "core/tests/corefixture.h"
#include "games/poker/poker.h"
#include "games/poker/pokeroptions.h"
#include "games/poker/tests/pokerscorer.h"
#include "table/headlesstable.h"

namespace {

class PokerGame : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override {
    pokerStandInPage() = TPokerStandInPage();
    resetCore();
  }
};

struct MatchCase {
  const char* name;
  int variant;  // option entry: 1 split limit, 2 pot limit, 3 no limit
  int players;
  int skills[5];
  int seeds;
};

TEST_F(PokerGame, WholeMatchesAgreeWithTheRules) {
  const MatchCase cases[] = {
      {"no limit, six seats", 3, 6, {2, 2, 2, 2, 2}, 12},
      {"pot limit, six seats, mixed", 2, 6, {1, 3, 2, 1, 3}, 12},
      {"split limit, six seats", 1, 6, {3, 3, 3, 3, 3}, 8},
      {"no limit, heads-up", 3, 2, {1, 1, 1, 1, 1}, 20},
      {"pot limit, three seats", 2, 3, {3, 2, 1, 2, 2}, 15},
      {"split limit, four seats", 1, 4, {2, 1, 3, 2, 2}, 10},
      {"no limit, five seats", 3, 5, {3, 1, 2, 3, 1}, 10},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    pokerStandInPage().tops[poeVariant] = c.variant;
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    pokertest::MatchWatcher watch;
    kt::DriverOptions o;
    o.kind = gkPoker;
    o.players = c.players;
    for (int s = 2; s <= 6; ++s) o.skills[s] = c.skills[s - 2];
    for (int seed = 1; seed <= c.seeds; ++seed) {
      o.seed = uint64_t(seed);
      const kt::GameReport r = driver.playMatch(o);
      ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
    }
    EXPECT_TRUE(watch.faults.empty()) << watch.faults.front();
    EXPECT_GT(watch.showdowns, 0);
    std::printf("%s: %d hands, %d showdowns\n", c.name, watch.hands, watch.showdowns);
  }
}

}  // namespace
