// The long runs: a thousand matches at every skill with the referee watching
// (240 Augen in every deal, zero-sum settlements, every announcement within
// its deadline), and the skill ladder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/central.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/doppelkopf/tests/doppelkopfreferee.h"
#include "games/trickparty/tests/trickpartymatches.h"

namespace {

using trickmatches::Skills;

// Runs the match series once per skill mix and a separate comparison of strong against weak play.
// Both hand the playing to the shared trick-game helpers; the code here supplies the game kind,
// the referee and the summary line printed from the referee's counters.
class DoppelkopfThousand : public ::testing::TestWithParam<Skills> {};

TEST_P(DoppelkopfThousand, EveryMatchEndsAndScoresByTheRules) {
  const Skills v = GetParam();
  // A fresh referee for each skill mix, so the printed counts cover that mix alone.
  DoppelkopfReferee ref;
  trickmatches::playThousand(gkDoppelkopf, v, ref, [&](double seconds) {
    // The order must match the indices of ref.kinds: 1 to 8 are the TDoppelkopfGameType values, so
    // kinds[5] prints as Bubensolo (dgJackSolo).
    static const char* const kKinds[12] = {"Normalspiel", "Kreuzsolo", "Piksolo", "Herzsolo", "Karosolo", "Bubensolo",
                                           "Damensolo", "Fleischlos", "Buben-Damensolo", "Hochzeit",
                                           "Hochzeit allein", "stilles Solo"};
    std::string mix;
    // Each entry brings its own leading space, which is why the format below has none before the
    // list.
    for (int k = 0; k < 12; ++k) mix += std::string(" ") + kKinds[k] + "=" + std::to_string(ref.kinds[k]);
    std::printf("%s: %d matches, %d deals in %.1f s;%s; %d announcements, %d special points, %d without winner\n",
                v.name, trickmatches::kMatches, ref.scored, seconds, mix.c_str(), ref.announcements, ref.specialPoints,
                ref.nobodyWins);
  });
}

INSTANTIATE_TEST_SUITE_P(Skills, DoppelkopfThousand, trickmatches::skillMixes(), trickmatches::skillsName);

TEST(DoppelkopfLadder, AProScoresMoreThanABeginnerAgainstTheSameOpponents) {
  trickmatches::expectProAboveBeginner(gkDoppelkopf);
}

}  // namespace
