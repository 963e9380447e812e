// Whole Schafkopf matches on the headless driver, watched by a referee that
// scores every game again from the rules (the hands as dealt, the tricks as
// won) and checks the cards and the parties as the play goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/schafkopf/schafkopf.h"
#include "games/schafkopf/tests/schafkopfreferee.h"
#include "testsupport/refereedmatches.h"

namespace {

struct Variant {
  const char* name;
  bool ramsch, kontra, laufende, tout, variants;
  int matches;
};

class SchafkopfMatches : public ::testing::TestWithParam<Variant> {};

TEST_P(SchafkopfMatches, RefereeAgreesWithEveryGame) {
  const Variant v = GetParam();
  resetCore();
  installBuiltGames();
  TSchafkopfOptionsPage& page = schafkopfOptionsPage();
  const TSchafkopfOptionsPage saved = page;
  page.ramsch = v.ramsch;
  page.kontra = page.re = v.kontra;
  page.laufende = v.laufende;
  page.tout = v.tout;
  page.farbwenz = page.farbgeier = v.variants;
  page.roundsText = "6 Runden";

  SchafkopfReferee ref;
  const kt::TRefereeWatch watch{[&] { return ref.look(); }, [&](const TGameResult& r) { ref.gameOver(r); },
                                [&] { return ref.fault; }};
  const std::string failure = kt::playRefereedMatches(
      gkSchafkopf, 4, v.matches, watch, [](int seed, int seat) { return 1 + (seed + seat) % 3; }, true);
  ASSERT_EQ(failure, "") << v.name;
  EXPECT_GT(ref.scored, v.matches * 5);
  std::string mix;
  for (int t = 0; t <= 9; ++t)
    mix += " " + (t == 0 ? std::string("Kein Spiel") : schafkopfTypeWord(t, false)) + "=" + std::to_string(ref.types[t]);
  std::printf("%s: %d games;%s\n", v.name, ref.scored, mix.c_str());
  // Rufspiele are the common game; the Ramsch comes only when all pass.
  EXPECT_GT(ref.types[sgRufspiel], ref.types[sgSolo]);
  if (!v.ramsch) {
    EXPECT_EQ(ref.types[sgRamsch], 0);
  }
  page = saved;
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Options, SchafkopfMatches,
                         ::testing::Values(Variant{"standard", true, true, true, true, false, 40},
                                           Variant{"noRamschNoKontra", false, false, false, false, false, 30},
                                           Variant{"allVariants", true, true, true, true, true, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
