// The long runs: a thousand matches at every skill with the referee watching
// (240 Augen in every deal, zero-sum settlements, every announcement within
// its deadline), and the skill ladder (a "Profi" against an "Anfänger" in
// seat 1, the same "Normal" opponents and the same deals).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/headless.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/doppelkopf/tests/doppelkopfreferee.h"
#include "table/headlesstable.h"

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
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  DoppelkopfReferee ref;
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& r, bool) { ref.gameOver(r); };
  const TGameObserverScope watching(std::move(watch));
  kt::registerGameInvariant(gkDoppelkopf, "referee", [&] { return ref.look(); });
  kt::DriverOptions o;
  o.kind = gkDoppelkopf;
  o.players = 4;
  for (int s = 1; s <= 4; ++s) o.skills[s] = v.seats[s];
  const auto start = std::chrono::steady_clock::now();
  for (int seed = 1; seed <= kMatches; ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << v.name << ": " << r.resultLine();
    ASSERT_TRUE(ref.fault.empty()) << v.name << " seed " << seed << ": " << ref.fault;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  static const char* const kKinds[12] = {"Normalspiel", "Kreuzsolo", "Piksolo", "Herzsolo", "Karosolo", "Bubensolo",
                                         "Damensolo", "Fleischlos", "Buben-Damensolo", "Hochzeit",
                                         "Hochzeit allein", "stilles Solo"};
  std::string mix;
  for (int k = 0; k < 12; ++k) mix += std::string(" ") + kKinds[k] + "=" + std::to_string(ref.kinds[k]);
  std::printf("%s: %d matches, %d deals in %.1f s;%s; %d announcements, %d special points, %d without winner\n",
              v.name, kMatches, ref.scored, seconds, mix.c_str(), ref.announcements, ref.specialPoints, ref.nobodyWins);
  kt::clearGameInvariants(gkDoppelkopf);
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Skills, DoppelkopfThousand,
                         ::testing::Values(Skills{"beginners", {0, 1, 1, 1, 1}}, Skills{"normal", {0, 2, 2, 2, 2}},
                                           Skills{"pros", {0, 3, 3, 3, 3}}, Skills{"mixed", {0, 1, 2, 3, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DoppelkopfLadder, AProScoresMoreThanABeginnerAgainstTheSameOpponents) {
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  kt::DriverOptions o;
  o.kind = gkDoppelkopf;
  o.players = 4;
  std::vector<double> diffs;
  for (int seed = 1; seed <= kMatches; ++seed) {
    o.seed = seed;
    o.skills[2] = o.skills[3] = o.skills[4] = 2;
    o.skills[1] = 3;
    const kt::GameReport pro = driver.playMatch(o);
    o.skills[1] = 1;
    const kt::GameReport beginner = driver.playMatch(o);
    ASSERT_TRUE(pro.errors.empty() && beginner.errors.empty());
    diffs.push_back(double(pro.totals[1]) - double(beginner.totals[1]));
  }
  double mean = 0, var = 0;
  for (double d : diffs) mean += d;
  mean /= double(diffs.size());
  for (double d : diffs) var += (d - mean) * (d - mean);
  const double se = std::sqrt(var / double(diffs.size() - 1) / double(diffs.size()));
  std::printf("ladder: Profi minus Anfänger in seat 1 = %.2f +- %.2f points per match over %zu matches\n", mean, se,
              diffs.size());
  EXPECT_GT(mean, 2 * se);
  resetCore();
}

}  // namespace
