// A thousand Go Fish matches at every skill under the referee, and the skill
// ladder: a "Profi" seat against an "Anfänger" seat at one table of "Normal"
// opponents, in books per game.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/headless.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "core/tests/slowmatches.h"
#include "games/gofish/gofish.h"
#include "games/gofish/tests/gofishreferee.h"

namespace {

constexpr int kMatches = 1000;

class GoFishSlow : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override {
    kt::clearGameInvariants(gkGoFish);
    resetCore();
  }
};

TEST_F(GoFishSlow, ThousandMatchesAtEverySkill) {
  gofishref::Referee ref;
  const TGoFishOptionsPage& page = gofishOptionsPage();
  ref.bookSize = page.pairs ? 2 : 4;
  ref.emptyEnds = page.emptyHand == 4;
  ref.refill = page.emptyHand == 2 ? 1 : page.emptyHand == 3 ? std::stoi(page.handSizeText) : 0;
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& r, bool) { ref.gameOver(r); };
  const TGameObserverScope watching(std::move(watch));
  kt::registerGameInvariant(gkGoFish, "referee", [&] { return ref.look(); });
  slowmatches::playAtEverySkill(gkGoFish, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {3, 1, 2, 3}}, kMatches, "gofish");
  EXPECT_EQ(ref.fault, "");
  EXPECT_GE(ref.games, 4 * kMatches);
  EXPECT_GT(ref.refills, 0);
}

// Seats 2 and 4 face each other; the two strengths change places every other match.
TEST_F(GoFishSlow, ProfiCollectsMoreBooksThanAnfaenger) {
  const slowmatches::Ladder l =
      slowmatches::skillLadder(gkGoFish, 4, 2, 4, kMatches, [](const kt::GameReport& r, int profi, int beginner) {
        return double(r.totals[profi] - r.totals[beginner]) / r.deals;
      });
  std::printf("gofish ladder: Profi minus Anfaenger %.3f books per game, standard error %.3f, %d matches\n", l.mean,
              l.standardError, kMatches);
  RecordProperty("margin", std::to_string(l.mean));
  RecordProperty("standardError", std::to_string(l.standardError));
  EXPECT_GT(l.mean, 2 * l.standardError);
}

}  // namespace
