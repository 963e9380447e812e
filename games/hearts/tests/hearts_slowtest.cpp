// A thousand Hearts matches at every skill, and the skill ladder: a "Profi"
// seat against an "Anfänger" seat at the same table of "Normal" opponents.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/tests/corefixture.h"
#include "core/tests/slowmatches.h"
#include "games/hearts/hearts.h"

namespace {

constexpr int kMatches = 1000;

class HeartsSlow : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override { resetCore(); }
};

TEST_F(HeartsSlow, ThousandMatchesAtEverySkill) {
  slowmatches::playAtEverySkill(gkHearts, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {3, 1, 2, 3}}, kMatches, "hearts");
}

// Seats 2 and 4 face each other; the two strengths change places every other match.
TEST_F(HeartsSlow, ProfiTakesFewerPointsThanAnfaenger) {
  // Fewer points are better: the margin is what the beginner took more, per hand.
  const slowmatches::Ladder l =
      slowmatches::skillLadder(gkHearts, 4, 2, 4, kMatches, [](const kt::GameReport& r, int profi, int beginner) {
        return double(r.totals[beginner] - r.totals[profi]) / r.deals;
      });
  std::printf("hearts ladder: Anfaenger minus Profi %.3f points per hand, standard error %.3f, %d matches\n", l.mean,
              l.standardError, kMatches);
  RecordProperty("margin", std::to_string(l.mean));
  RecordProperty("standardError", std::to_string(l.standardError));
  EXPECT_GT(l.mean, 2 * l.standardError);
}

}  // namespace
