// The long runs: a thousand matches at every skill with the referee watching,
// and the skill ladder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/central.h"
#include "games/schafkopf/schafkopf.h"
#include "games/schafkopf/tests/schafkopfreferee.h"
#include "games/trickparty/tests/trickpartymatches.h"

namespace {

using trickmatches::Skills;

class SchafkopfThousand : public ::testing::TestWithParam<Skills> {};

// The callback captures ref by reference, so the counts it prints come from the same object that
// is handed to playThousand.
TEST_P(SchafkopfThousand, EveryMatchEndsAndScoresByTheRules) {
  const Skills v = GetParam();
  SchafkopfReferee ref;
  trickmatches::playThousand(gkSchafkopf, v, ref, [&](double seconds) {
    std::string mix;
    // The types 0..9 index ref.types directly; 0 stands for a deal without a game and gets its
    // label here instead of from schafkopfTypeWord.
    for (int t = 0; t <= 9; ++t)
      mix += " " + (t == 0 ? std::string("Kein Spiel") : schafkopfTypeWord(t, false)) + "=" + std::to_string(ref.types[t]);
    std::printf("%s: %d matches, %d games in %.1f s;%s\n", v.name, trickmatches::kMatches, ref.scored, seconds,
                mix.c_str());
  });
}

// Each skill mix becomes a test instance of its own, named by skillsName.
INSTANTIATE_TEST_SUITE_P(Skills, SchafkopfThousand, trickmatches::skillMixes(), trickmatches::skillsName);

TEST(SchafkopfLadder, AProScoresMoreThanABeginnerAgainstTheSameOpponents) {
  trickmatches::expectProAboveBeginner(gkSchafkopf);
}

}  // namespace
