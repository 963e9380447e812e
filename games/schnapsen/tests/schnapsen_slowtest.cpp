// A thousand matches of Schnapsen and Sechsundsechzig at every skill, and the
// skill ladder: a "Profi" seat and an "Anfänger" seat each against a "Normal"
// seat on the same seeds, in hands won.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/headless.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/schnapsen/schnapsen.h"
#include "table/headlesstable.h"

namespace {

constexpr int kMatches = 1000;

// The parameter is the game kind, so each test below runs once for either game.
class SchnapsenSlow : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override { resetCore(); }
};

TEST_P(SchnapsenSlow, ThousandMatchesAtEverySkill) {
  // Equal seats at each skill, then the weakest against the strongest. Each pair plays the same
  // seeds, which makes the printed numbers of hands comparable.
  const int sets[4][2] = {{1, 1}, {2, 2}, {3, 3}, {1, 3}};
  for (const auto& skills : sets) {
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    kt::DriverOptions o;
    o.kind = GetParam();
    o.skills[1] = skills[0];
    o.skills[2] = skills[1];
    int deals = 0;
    for (uint64_t seed = 1; seed <= kMatches; ++seed) {
      o.seed = seed;
      const kt::GameReport r = driver.playMatch(o);
      ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
      deals += r.deals;
    }
    // For the reader only: the number of hands is not checked.
    std::printf("kind %d skills %d,%d: %d matches, %d hands\n", GetParam(), skills[0], skills[1], kMatches, deals);
  }
}

// The share of hands the tested seat wins against a "Normal" seat.
double handShare(kt::HeadlessDriver& driver, int kind, uint64_t seed, int seat, int skill) {
  int won = 0, hands = 0;
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& r, bool) {
    ++hands;
    won += r.winner == seat;
  };
  const TGameObserverScope watching(std::move(watch));
  kt::DriverOptions o;
  o.kind = kind;
  o.seed = seed;
  o.skills[seat] = skill;
  o.skills[3 - seat] = skillNormal;
  const kt::GameReport r = driver.playMatch(o);
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not compile
  // in a function that returns double.
  EXPECT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
  // A match without a finished hand counts as even, which also avoids dividing by zero.
  return hands > 0 ? double(won) / hands : 0.5;
}

// Measures the skills as paired differences: one seed is played twice from the same seat against
// the same opponent skill, so much of the luck of the cards cancels out.
TEST_P(SchnapsenSlow, ProfiWinsMoreHandsThanAnfaenger) {
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  double sum = 0, sumSq = 0;
  int n = 0;
  for (uint64_t seed = 1; seed <= kMatches; ++seed) {
    // The tested seat changes sides every other match.
    const int seat = seed % 2 == 0 ? 1 : 2;
    // Lies between -1 and 1: winning 0.6 of the hands as "Profi" and 0.4 as "Anfänger" gives 0.2.
    const double d = handShare(driver, GetParam(), seed, seat, skillPro) - handShare(driver, GetParam(), seed, seat, skillBeginner);
    sum += d;
    sumSq += d * d;
    ++n;
  }
  const double mean = sum / n;
  // Standard error of the mean; dividing by n - 1 here equals the sample variance over n, and
  // needs at least two matches. Differences of 0.1 and 0.3 give (0.05 - 0.04) / 1, whose root is
  // 0.1.
  const double se = std::sqrt((sumSq / n - mean * mean) / (n - 1));
  std::printf("kind %d ladder: Profi minus Anfaenger %.3f of the hands won, standard error %.3f, %d matches\n", GetParam(),
              mean, se, n);
  RecordProperty("margin", std::to_string(mean));
  RecordProperty("standardError", std::to_string(se));
  // A lead above zero is not enough, since it could be chance: with a standard error of 0.01 the
  // mean must exceed 0.03.
  EXPECT_GT(mean, 3 * se);
}

// The casts give the values the fixture's parameter type, int.
INSTANTIATE_TEST_SUITE_P(Games, SchnapsenSlow, ::testing::Values(int(gkSchnapsen), int(gkSechsundsechzig)),
                         [](const auto& info) { return info.param == gkSchnapsen ? std::string("Schnapsen") : std::string("Sechsundsechzig"); });

}  // namespace
