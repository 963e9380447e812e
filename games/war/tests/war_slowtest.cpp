// A thousand War matches at every skill under the referee. War has no skill
// ladder: there is nothing to choose, so every skill plays alike.
#include <gtest/gtest.h>

#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/headless.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "core/tests/slowmatches.h"
#include "games/war/tests/warreferee.h"
#include "games/war/war.h"

namespace {

// Played for each of the four skill pairs below, so 4000 matches in all.
constexpr int kMatches = 1000;

class WarSlow : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override {
    // The registered check holds a reference to the test's local referee, which is gone once the
    // test body ends, so it must not outlive the test.
    kt::clearGameInvariants(gkWar);
    resetCore();
  }
};

TEST_F(WarSlow, ThousandMatchesAtEverySkill) {
  warref::Referee ref;
  ref.deckSize = warOptionsPage().jokers ? 54 : 52;
  // The limits come from the options page as it stands; 0 means no box is ticked and wars do not
  // end the game.
  ref.warsLimit = warOptionsPage().win3 ? 3 : warOptionsPage().win6 ? 6 : warOptionsPage().win9 ? 9 : 0;
  TGameObserver watch;
  watch.dealStarted = [&](bool) {
    ref.newDeal();
    if (warref::countOf(kWarDeck) != ref.deckSize) ref.fault = "deck of " + std::to_string(warref::countOf(kWarDeck));
  };
  watch.gameOver = [&](const TGameResult& r, bool) { ref.gameOver(r); };
  const TGameObserverScope watching(std::move(watch));
  kt::registerGameInvariant(gkWar, "referee", [&] { return ref.look(); });
  slowmatches::playAtEverySkill(gkWar, {{1, 1}, {2, 2}, {3, 3}, {1, 3}}, kMatches, "war");
  EXPECT_EQ(ref.fault, "");
  // A match has at least one game, hence at least 4000 games. The bound on wars shows that the
  // referee really saw wars fought, more than one per match on average.
  EXPECT_GE(ref.games, 4 * kMatches);
  EXPECT_GT(ref.warsFought, 4 * kMatches);
}

}  // namespace
