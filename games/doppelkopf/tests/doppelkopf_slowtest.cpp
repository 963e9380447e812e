// The long runs: a thousand matches at every skill with the referee watching
// (240 Augen in every deal, zero-sum settlements, every announcement within
// its deadline), and the skill ladder (a "Profi" against an "Anfänger" in
// seat 1, the same "Normal" opponents and the same deals).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/headless.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/doppelkopf/tests/doppelkopfreferee.h"
#include "testsupport/refereedmatches.h"

namespace {

constexpr int kMatches = 1000;

struct Skills {
  const char* name;
  int seats[5];
};

class DoppelkopfThousand : public ::testing::TestWithParam<Skills> {};

TEST_P(DoppelkopfThousand, EveryMatchEndsAndScoresByTheRules) {
  const Skills v = GetParam();
  resetCore();
  installBuiltGames();
  DoppelkopfReferee ref;
  const kt::TRefereeWatch watch{[&] { return ref.look(); }, [&](const TGameResult& r) { ref.gameOver(r); },
                                [&] { return ref.fault; }};
  const auto start = std::chrono::steady_clock::now();
  const std::string failure =
      kt::playRefereedMatches(gkDoppelkopf, 4, kMatches, watch, [&](int, int seat) { return v.seats[seat]; }, false);
  ASSERT_EQ(failure, "") << v.name;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  static const char* const kKinds[12] = {"Normalspiel", "Kreuzsolo", "Piksolo", "Herzsolo", "Karosolo", "Bubensolo",
                                         "Damensolo", "Fleischlos", "Buben-Damensolo", "Hochzeit",
                                         "Hochzeit allein", "stilles Solo"};
  std::string mix;
  for (int k = 0; k < 12; ++k) mix += std::string(" ") + kKinds[k] + "=" + std::to_string(ref.kinds[k]);
  std::printf("%s: %d matches, %d deals in %.1f s;%s; %d announcements, %d special points, %d without winner\n",
              v.name, kMatches, ref.scored, seconds, mix.c_str(), ref.announcements, ref.specialPoints, ref.nobodyWins);
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Skills, DoppelkopfThousand,
                         ::testing::Values(Skills{"beginners", {0, 1, 1, 1, 1}}, Skills{"normal", {0, 2, 2, 2, 2}},
                                           Skills{"pros", {0, 3, 3, 3, 3}}, Skills{"mixed", {0, 1, 2, 3, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DoppelkopfLadder, AProScoresMoreThanABeginnerAgainstTheSameOpponents) {
  resetCore();
  installBuiltGames();
  const kt::TSkillLadder ladder = kt::skillLadder(gkDoppelkopf, 4, kMatches);
  ASSERT_EQ(ladder.failure, "");
  std::printf("ladder: Profi minus Anfänger in seat 1 = %.2f +- %.2f points per match over %d matches\n", ladder.mean,
              ladder.standardError, ladder.matches);
  EXPECT_GT(ladder.mean, 2 * ladder.standardError);
  resetCore();
}

}  // namespace
