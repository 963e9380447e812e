#pragma once
// The long runs of the two four-seat party games alike: a thousand seeded
// matches at every mix of skills with the game's referee watching, and the
// skill ladder (a "Profi" against an "Anfänger" in seat 1, the same "Normal"
// opponents and the same deals).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/builtgames.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "testsupport/refereedmatches.h"

namespace trickmatches {

constexpr int kMatches = 1000;

struct Skills {
  const char* name;
  int seats[5];
};

inline auto skillMixes() {
  return ::testing::Values(Skills{"beginners", {0, 1, 1, 1, 1}}, Skills{"normal", {0, 2, 2, 2, 2}},
                           Skills{"pros", {0, 3, 3, 3, 3}}, Skills{"mixed", {0, 1, 2, 3, 2}});
}

inline std::string skillsName(const ::testing::TestParamInfo<Skills>& info) { return info.param.name; }

// Plays the matches with the referee watching every step and result; when all
// went by the rules, report(seconds taken) prints the referee's figures.
template <class Referee, class Report>
void playThousand(int kind, const Skills& v, Referee& ref, Report report) {
  resetCore();
  installBuiltGames();
  const kt::TRefereeWatch watch{[&] { return ref.look(); }, [&](const TGameResult& r) { ref.gameOver(r); },
                                [&] { return ref.fault; }};
  const auto start = std::chrono::steady_clock::now();
  const std::string failure =
      kt::playRefereedMatches(kind, 4, kMatches, watch, [&](int, int seat) { return v.seats[seat]; }, false);
  ASSERT_EQ(failure, "") << v.name;
  report(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  resetCore();
}

inline void expectProAboveBeginner(int kind) {
  resetCore();
  installBuiltGames();
  const kt::TSkillLadder ladder = kt::skillLadder(kind, 4, kMatches);
  ASSERT_EQ(ladder.failure, "");
  std::printf("ladder: Profi minus Anfänger in seat 1 = %.2f +- %.2f points per match over %d matches\n", ladder.mean,
              ladder.standardError, ladder.matches);
  EXPECT_GT(ladder.mean, 2 * ladder.standardError);
  resetCore();
}

}  // namespace trickmatches
