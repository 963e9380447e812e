// Long Canasta runs: a thousand matches at every skill without an error, and
// the skill ladder — over a thousand seeded three-player matches a "Profi"
// seat ends clearly further ahead of the same two "Normal" opponents than an
// "Anfänger" seat does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/headless.h"
#include "core/tests/corefixture.h"
#include "games/canasta/canasta.h"
#include "table/headlesstable.h"

namespace {

constexpr int kMatches = 1000;

struct SkillCase {
  const char* name;
  int players;
  int skills[3];
};

class CanastaSkills : public ::testing::TestWithParam<SkillCase> {};

TEST_P(CanastaSkills, AThousandMatchesWithoutAnError) {
  const SkillCase& c = GetParam();
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  kt::DriverOptions o;
  o.kind = gkCanasta;
  o.players = c.players;
  for (int s = 1; s <= 3; ++s) o.skills[s] = c.skills[s - 1];
  for (int m = 1; m <= kMatches; ++m) {
    o.seed = static_cast<uint64_t>(m);
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty() && r.ended) << c.name << ": " << r.resultLine();
  }
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Skills, CanastaSkills,
                         ::testing::Values(SkillCase{"beginners", 4, {1, 1, 1}}, SkillCase{"normal", 4, {2, 2, 2}},
                                           SkillCase{"profis", 4, {3, 3, 3}}, SkillCase{"mixed", 4, {1, 2, 3}},
                                           SkillCase{"twoPlayers", 2, {3, 1, 2}}, SkillCase{"sixPlayers", 6, {2, 3, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Seat 1's final lead over the mean of the two Normal seats, match by match.
std::vector<double> leads(int seat1Skill) {
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  kt::DriverOptions o;
  o.kind = gkCanasta;
  o.players = 3;
  o.skills[1] = seat1Skill;
  o.skills[2] = o.skills[3] = 2;
  std::vector<double> out;
  for (int m = 1; m <= kMatches; ++m) {
    o.seed = static_cast<uint64_t>(m);
    const kt::GameReport r = driver.playMatch(o);
    EXPECT_TRUE(r.errors.empty()) << r.resultLine();
    out.push_back(r.totals[1] - (r.totals[2] + r.totals[3]) / 2.0);
  }
  resetCore();
  return out;
}

TEST(CanastaLadder, ProfiEndsFurtherAheadOfNormalSeatsThanAnfaenger) {
  const std::vector<double> profi = leads(3), beginner = leads(1);
  double sum = 0, sq = 0;
  for (int i = 0; i < kMatches; ++i) {
    const double d = profi[i] - beginner[i];  // the same seeds: paired
    sum += d;
    sq += d * d;
  }
  const double mean = sum / kMatches;
  const double se = std::sqrt((sq / kMatches - mean * mean) / (kMatches - 1));
  std::printf("Canasta ladder: Profi minus Anfaenger %.1f points a match, standard error %.1f\n", mean, se);
  EXPECT_GT(mean, 3 * se);
}

}  // namespace
