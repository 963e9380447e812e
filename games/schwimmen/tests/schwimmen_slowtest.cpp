// A thousand Schwimmen matches at every skill under the referee, and the skill
// ladder: a "Profi" seat against an "Anfänger" seat at one table of "Normal"
// opponents.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/headless.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "core/tests/slowmatches.h"
#include "games/schwimmen/schwimmen.h"
#include "games/schwimmen/tests/schwimmenreferee.h"

namespace {

constexpr int kMatches = 1000;

class SchwimmenSlow : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override {
    kt::clearGameInvariants(gkSchwimmen);
    resetCore();
  }
};

TEST_F(SchwimmenSlow, ThousandMatchesAtEverySkill) {
  schwimmenref::Referee ref;
  int games = 0;
  TGameObserver watch;
  watch.dealStarted = [&](bool newMatch) {
    ref.newDeal();
    if (newMatch && cg.gs.startSeat == 1) ref.fault = "seat 1 was drawn to deal first";
  };
  watch.gameOver = [&](const TGameResult& r, bool) {
    ref.gameOver(r);
    ++games;
    // Positive scoring: at least one seat scores, none loses.
    int sum = 0;
    for (int s = 1; s <= 4; ++s) sum += r.points[s];
    if (ref.fault.empty() && (sum < 1 || sum > 4)) ref.fault = "a game worth " + std::to_string(sum) + " points";
  };
  const TGameObserverScope watching(std::move(watch));
  kt::registerGameInvariant(gkSchwimmen, "referee", [&] { return ref.look(); });
  slowmatches::playAtEverySkill(gkSchwimmen, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {3, 1, 2, 3}}, kMatches,
                                "schwimmen");
  EXPECT_EQ(ref.fault, "");
  EXPECT_EQ(ref.games, games);
  EXPECT_GT(ref.knocks, kMatches);
}

// Seats 2 and 4 face each other; the two strengths change places every other match.
TEST_F(SchwimmenSlow, ProfiScoresMoreThanAnfaenger) {
  const slowmatches::Ladder l =
      slowmatches::skillLadder(gkSchwimmen, 4, 2, 4, kMatches, [](const kt::GameReport& r, int profi, int beginner) {
        return double(r.totals[profi] - r.totals[beginner]) / r.deals;
      });
  std::printf("schwimmen ladder: Profi minus Anfaenger %.3f points per game, standard error %.3f, %d matches\n",
              l.mean, l.standardError, kMatches);
  RecordProperty("margin", std::to_string(l.mean));
  RecordProperty("standardError", std::to_string(l.standardError));
  EXPECT_GT(l.mean, 2 * l.standardError);
}

}  // namespace
