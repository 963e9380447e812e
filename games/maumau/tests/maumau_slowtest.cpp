// A thousand Mau-Mau matches at every skill, and the skill ladder: a "Profi"
// seat against an "Anfänger" seat at the same table of "Normal" opponents.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/tests/corefixture.h"
#include "core/tests/slowmatches.h"
#include "games/maumau/maumau.h"

namespace {

constexpr int kMatches = 1000;

class MauMauSlow : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override { resetCore(); }
};

TEST_F(MauMauSlow, ThousandMatchesAtEverySkill) {
  slowmatches::playAtEverySkill(gkMauMau, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {3, 1, 2, 3}}, kMatches, "maumau");
}

// Seats 2 and 4 face each other; the two strengths change places every other match.
TEST_F(MauMauSlow, ProfiScoresMoreThanAnfaenger) {
  const slowmatches::Ladder l =
      slowmatches::skillLadder(gkMauMau, 4, 2, 4, kMatches, [](const kt::GameReport& r, int profi, int beginner) {
        return double(r.totals[profi] - r.totals[beginner]) / r.deals;
      });
  std::printf("maumau ladder: Profi minus Anfaenger %.3f points per deal, standard error %.3f, %d matches\n", l.mean,
              l.standardError, kMatches);
  RecordProperty("margin", std::to_string(l.mean));
  RecordProperty("standardError", std::to_string(l.standardError));
  // The player differs by skill only in announcing its last card.
  EXPECT_GT(l.mean, 2 * l.standardError);
}

}  // namespace
