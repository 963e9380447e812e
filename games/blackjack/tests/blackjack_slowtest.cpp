// A thousand matches at every skill for both games, every hand checked by the
// scorer; and the skill ladder: a "Profi" seat against an "Anfänger" seat at
// the same table of "Normal" players, in money won per hand against the bank.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "app/builtgames.h"
#include "core/headless.h"
#include "core/tests/corefixture.h"
#include "games/blackjack/blackjack.h"
#include "games/blackjack/tests/bjscorer.h"
#include "table/headlesstable.h"

namespace {

constexpr int kMatches = 1000;

struct Ladder {
  int kind;
  const char* name;
};

class BlackjackSlow : public ::testing::TestWithParam<Ladder> {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override { resetCore(); }
};

TEST_P(BlackjackSlow, ThousandMatchesAtEverySkill) {
  const int sets[4][3] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {1, 2, 3}};
  for (const auto& skills : sets) {
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    bjtest::MatchWatcher watch;
    kt::DriverOptions o;
    o.kind = GetParam().kind;
    for (int s = 2; s <= 4; ++s) o.skills[s] = skills[s - 2];
    for (uint64_t seed = 1; seed <= kMatches; ++seed) {
      o.seed = seed;
      const kt::GameReport r = driver.playMatch(o);
      ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
    }
    EXPECT_TRUE(watch.faults.empty()) << watch.faults.front();
    std::printf("%s skills %d,%d,%d: %d games, %d hands scored\n", GetParam().name, skills[0], skills[1], skills[2],
                watch.games, watch.hands);
  }
}

// Seat 2 and seat 4 sit on either side of the dealer (seat 3); the two
// strengths change places every other match so neither keeps a side.
TEST_P(BlackjackSlow, ProfiWinsMorePerHandThanAnfaenger) {
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  double sum = 0, sumSq = 0;
  int n = 0;
  for (uint64_t seed = 1; seed <= kMatches; ++seed) {
    const bool swap = seed % 2 == 0;
    const int profi = swap ? 4 : 2, beginner = swap ? 2 : 4;
    bjtest::MatchWatcher watch;
    kt::DriverOptions o;
    o.kind = GetParam().kind;
    o.seed = seed;
    o.skills[1] = skillNormal;
    o.skills[3] = skillNormal;
    o.skills[profi] = skillPro;
    o.skills[beginner] = skillBeginner;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
    if (watch.played[size_t(profi)] == 0 || watch.played[size_t(beginner)] == 0) continue;
    const double d = double(watch.won[size_t(profi)]) / double(watch.played[size_t(profi)]) -
                     double(watch.won[size_t(beginner)]) / double(watch.played[size_t(beginner)]);
    sum += d;
    sumSq += d * d;
    ++n;
  }
  ASSERT_GT(n, kMatches / 2);
  const double mean = sum / n;
  const double se = std::sqrt((sumSq / n - mean * mean) / (n - 1));
  std::printf("%s ladder: Profi minus Anfaenger %.3f units per hand, standard error %.3f, %d matches\n",
              GetParam().name, mean, se, n);
  RecordProperty("margin", std::to_string(mean));
  RecordProperty("standardError", std::to_string(se));
  EXPECT_GT(mean, 2 * se);
}

INSTANTIATE_TEST_SUITE_P(Games, BlackjackSlow,
                         ::testing::Values(Ladder{gkBlackjack, "blackjack"}, Ladder{gkSiebzehnUndVier, "17und4"}),
                         [](const auto& info) { return info.param.kind == gkBlackjack ? std::string("Blackjack")
                                                                                        : std::string("SiebzehnUndVier"); });

}  // namespace
