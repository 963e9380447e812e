// A thousand six-seat matches at every skill and at each limit, every hand
// checked by the scorer and the money invariants checked after every frame;
// and the skill ladder: a "Profi" seat against an "Anfänger" seat at a table
// of "Normal" players, in chips won per hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "app/builtgames.h"
#include "core/headless.h"
#include "core/tests/corefixture.h"
#include "games/poker/poker.h"
#include "games/poker/pokeroptions.h"
#include "games/poker/tests/pokerscorer.h"
#include "table/headlesstable.h"

namespace {

constexpr int kMatches = 1000;

class PokerSlow : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override {
    pokerStandInPage() = TPokerStandInPage();
    resetCore();
  }
};

TEST_F(PokerSlow, ThousandMatchesAtEverySkillAndLimit) {
  const int sets[4][5] = {{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {3, 3, 3, 3, 3}, {1, 2, 3, 1, 2}};
  for (int variant = 1; variant <= 3; ++variant) {
    pokerStandInPage().tops[poeVariant] = variant;
    for (const auto& skills : sets) {
      kt::HeadlessDriver driver;
      useInstantTable(driver);
      pokertest::MatchWatcher watch;
      kt::DriverOptions o;
      o.kind = gkPoker;
      o.players = 6;
      for (int s = 2; s <= 6; ++s) o.skills[s] = skills[s - 2];
      for (uint64_t seed = 1; seed <= kMatches; ++seed) {
        o.seed = seed;
        const kt::GameReport r = driver.playMatch(o);
        ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
      }
      EXPECT_TRUE(watch.faults.empty()) << watch.faults.front();
      std::printf("variant %d skills %d,%d,%d,%d,%d: %d hands, %d showdowns\n", variant, skills[0], skills[1], skills[2],
                  skills[3], skills[4], watch.hands, watch.showdowns);
    }
  }
}

// Seats 3 and 5 carry the two strengths and change places every other match.
TEST_F(PokerSlow, ProfiWinsMorePerHandThanAnfaenger) {
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  double sum = 0, sumSq = 0;
  int n = 0;
  int profi = 3, anfaenger = 5;
  double chips[7] = {};
  int hands = 0;
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& r, bool) {
    ++hands;
    for (int s = 1; s <= 6; ++s) chips[s] += r.points[s];
  };
  const TGameObserverScope scope(std::move(watch));
  for (uint64_t seed = 1; seed <= kMatches; ++seed) {
    profi = seed % 2 ? 3 : 5;
    anfaenger = 8 - profi;
    kt::DriverOptions o;
    o.kind = gkPoker;
    o.players = 6;
    o.seed = seed;
    for (int s = 2; s <= 6; ++s) o.skills[s] = 2;
    o.skills[profi] = 3;
    o.skills[anfaenger] = 1;
    hands = 0;
    for (double& c : chips) c = 0;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
    if (hands == 0) continue;
    const double d = (chips[profi] - chips[anfaenger]) / hands;
    sum += d;
    sumSq += d * d;
    ++n;
  }
  const double mean = sum / n;
  const double se = std::sqrt((sumSq / n - mean * mean) / (n - 1));
  std::printf("ladder: Profi - Anfaenger = %.3f chips per hand, standard error %.3f, %d matches\n", mean, se, n);
  EXPECT_GT(mean, 2 * se);
}

}  // namespace
