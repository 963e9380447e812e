// A thousand Mau-Mau matches at every skill, and the skill ladder: a "Profi"
// seat against an "Anfänger" seat at the same table of "Normal" opponents.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/headless.h"
#include "core/tests/corefixture.h"
#include "games/maumau/maumau.h"
#include "table/headlesstable.h"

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
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  const int sets[][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {3, 1, 2, 3}};
  for (const auto& skills : sets) {
    const auto start = std::chrono::steady_clock::now();
    int deals = 0;
    for (uint64_t seed = 1; seed <= kMatches; ++seed) {
      kt::DriverOptions o;
      o.kind = gkMauMau;
      o.seed = seed;
      for (int s = 1; s <= 4; ++s) o.skills[s] = skills[s - 1];
      const kt::GameReport r = driver.playMatch(o);
      ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
      deals += r.deals;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("maumau skills %d,%d,%d,%d: %d matches, %d deals, errors=0, %.1f s\n", skills[0], skills[1], skills[2],
                skills[3], kMatches, deals, seconds);
  }
}

// Seats 2 and 4 face each other; the two strengths change places every other match.
TEST_F(MauMauSlow, ProfiScoresMoreThanAnfaenger) {
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  double sum = 0, sumSq = 0;
  int n = 0;
  for (uint64_t seed = 1; seed <= kMatches; ++seed) {
    const bool swap = seed % 2 == 0;
    const int profi = swap ? 4 : 2, beginner = swap ? 2 : 4;
    kt::DriverOptions o;
    o.kind = gkMauMau;
    o.seed = seed;
    o.skills[1] = skillNormal;
    o.skills[3] = skillNormal;
    o.skills[profi] = skillPro;
    o.skills[beginner] = skillBeginner;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
    const double d = double(r.totals[profi] - r.totals[beginner]) / r.deals;
    sum += d;
    sumSq += d * d;
    ++n;
  }
  const double mean = sum / n;
  const double se = std::sqrt((sumSq / n - mean * mean) / (n - 1));
  std::printf("maumau ladder: Profi minus Anfaenger %.3f points per deal, standard error %.3f, %d matches\n", mean, se, n);
  RecordProperty("margin", std::to_string(mean));
  RecordProperty("standardError", std::to_string(se));
  // The player differs by skill only in announcing its last card.
  EXPECT_GT(mean, 2 * se);
}

}  // namespace
