// A thousand Jass matches at every skill, and the skill ladder: the team of
// seats 2 and 4 as "Profi" and as "Anfänger" against the same "Normal" team
// on the same seeds, in points per game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/headless.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/jass/jass.h"
#include "table/headlesstable.h"

namespace {

// Plays complete matches through the headless driver, with an instant table in place of a visible
// one. One test sweeps four skill combinations and demands a clean finish with a team at 1000
// points or more. The other compares two skill levels for seats 2 and 4 by replaying the same
// seeds, and collects per-game scores through an observer while the driver runs.
constexpr int kMatches = 1000;

class JassSlow : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override { resetCore(); }
};

TEST_F(JassSlow, ThousandMatchesAtEverySkill) {
  const int sets[4][3] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {1, 2, 3}};
  for (const auto& skills : sets) {
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    kt::DriverOptions o;
    o.kind = gkJass;
    // Only seats 2 to 4 get a skill here, so {1, 2, 3} gives seat 4 skill 3; seat 1 keeps the
    // driver's default.
    for (int s = 2; s <= 4; ++s) o.skills[s] = skills[s - 2];
    int deals = 0;
    for (uint64_t seed = 1; seed <= kMatches; ++seed) {
      o.seed = seed;
      const kt::GameReport r = driver.playMatch(o);
      ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
      ASSERT_TRUE(r.totals[1] >= 1000 || r.totals[2] >= 1000) << r.resultLine();
      deals += r.deals;
    }
    std::printf("skills %d,%d,%d: %d matches, %d games\n", skills[0], skills[1], skills[2], kMatches, deals);
  }
}

// Team 2's points per game minus team 1's.
double teamMargin(kt::HeadlessDriver& driver, uint64_t seed, int skill) {
  double margin = 0;
  int games = 0;
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& r, bool) {
    ++games;
    margin += r.points[2] - r.points[1];
  };
  // The observer must be in place before playMatch, since the margin is summed from its gameOver
  // calls during the match.
  const TGameObserverScope watching(std::move(watch));
  kt::DriverOptions o;
  o.kind = gkJass;
  o.seed = seed;
  o.skills[1] = o.skills[3] = skillNormal;
  o.skills[2] = o.skills[4] = skill;
  const kt::GameReport r = driver.playMatch(o);
  EXPECT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
  return games > 0 ? margin / games : 0;
}

TEST_F(JassSlow, ProfiTeamScoresMoreThanAnfaengerTeam) {
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  double sum = 0, sumSq = 0;
  int n = 0;
  for (uint64_t seed = 1; seed <= kMatches; ++seed) {
    const double d = teamMargin(driver, seed, skillPro) - teamMargin(driver, seed, skillBeginner);
    sum += d;
    sumSq += d * d;
    ++n;
  }
  const double mean = sum / n;
  // Dividing the population variance by n - 1 gives the squared standard error of the mean.
  // Differences 1, 2, 3 give (14/3 - 4) / 2 = 1/3, so about 0.58.
  const double se = std::sqrt((sumSq / n - mean * mean) / (n - 1));
  std::printf("jass ladder: Profi minus Anfaenger %.2f points per game, standard error %.2f, %d matches\n", mean, se, n);
  RecordProperty("margin", std::to_string(mean));
  RecordProperty("standardError", std::to_string(se));
  EXPECT_GT(mean, 3 * se);
}

}  // namespace
