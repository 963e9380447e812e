// Whole poker matches on the headless driver at every betting limit and
// table size, every hand checked against the scorer written from the rules;
// the money invariants of the module are checked by the driver after every
// frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "app/builtgames.h"
#include "core/chips.h"
#include "core/gamekinds.h"
#include "core/headless.h"
#include "core/infopanel.h"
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

// The poker panel's labels: whenever a seat is asked, they show the pot and
// the stake to match as the betting ledger has them.
TEST_F(PokerGame, PanelShowsThePotAndTheStake) {
  resetInfoPanelService();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  int checks = 0;
  std::set<std::string> pots, stakes;
  std::string fault;
  kt::registerGameInvariant(runningKind(gkPoker), "pokerpanel", [&]() -> std::string {
    if (!fault.empty() || cg.gs.decisionPending != kDecisionAwaited) return {};
    ++checks;
    const TPokerState& p = pokerState();
    const TInfoPanelView& v = infoPanelView();
    const std::string pot = "Pot: " + moneyText(p.bet.pot), stake = "Einsatz: " + moneyText(p.bet.poteinsatz);
    if (v.pokerLabel[1] != pot || v.pokerLabel[2] != stake)
      fault = "labels \"" + v.pokerLabel[1] + "\" / \"" + v.pokerLabel[2] + "\", ledger \"" + pot + "\" / \"" +
              stake + "\"";
    pots.insert(v.pokerLabel[1]);
    stakes.insert(v.pokerLabel[2]);
    return fault;
  });
  kt::DriverOptions o;
  o.kind = gkPoker;
  o.players = 4;
  for (uint64_t seed = 1; seed <= 2; ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << r.resultLine();
  }
  kt::clearGameInvariants(runningKind(gkPoker));
  resetInfoPanelService();
  EXPECT_GT(checks, 20);
  // The labels moved with the betting, not just once.
  EXPECT_GT(pots.size(), 3u);
  EXPECT_GT(stakes.size(), 2u);
}

}  // namespace
