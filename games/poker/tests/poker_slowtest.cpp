// At each limit and with three to six seats: a thousand matches at every
// skill, every hand checked by the scorer and the money invariants checked
// after every frame; and the skill ladder over three thousand matches, a
// "Profi" seat against an "Anfänger" seat at a table of "Normal" players, in
// chips won per hand.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

#include "app/builtgames.h"
#include "core/headless.h"
#include "core/tests/corefixture.h"
#include "games/poker/poker.h"
#include "games/poker/pokeroptions.h"
#include "games/poker/tests/pokerscorer.h"
#include "table/headlesstable.h"

namespace {

constexpr int kMatches = 1000;
// The ladder's margins are small against the luck of the cards, so it plays
// three times as many matches.
constexpr int kLadderMatches = 3000;

const char* const kLimitNames[4] = {"", "SplitLimit", "PotLimit", "NoLimit"};

// (betting variant: 1 split, 2 pot, 3 no limit; players)
class PokerSlow : public ::testing::TestWithParam<std::tuple<int, int>> {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
    pokerStandInPage().tops[poeVariant] = variant();
  }
  void TearDown() override {
    pokerStandInPage() = TPokerStandInPage();
    resetCore();
  }
  static int variant() { return std::get<0>(GetParam()); }
  static int players() { return std::get<1>(GetParam()); }
  static double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  }
};

TEST_P(PokerSlow, ThousandMatchesAtEverySkill) {
  const int sets[4][5] = {{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {3, 3, 3, 3, 3}, {1, 2, 3, 1, 2}};
  for (const auto& skills : sets) {
    const auto start = std::chrono::steady_clock::now();
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    pokertest::MatchWatcher watch;
    kt::DriverOptions o;
    o.kind = gkPoker;
    o.players = players();
    for (int s = 2; s <= 6; ++s) o.skills[s] = skills[s - 2];
    for (uint64_t seed = 1; seed <= kMatches; ++seed) {
      o.seed = seed;
      const kt::GameReport r = driver.playMatch(o);
      ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
    }
    EXPECT_TRUE(watch.faults.empty()) << watch.faults.front();
    std::printf("%s, %d seats, skills %d,%d,%d,%d,%d: %d hands, %d showdowns, %.1f s\n", kLimitNames[variant()],
                players(), skills[0], skills[1], skills[2], skills[3], skills[4], watch.hands, watch.showdowns,
                secondsSince(start));
  }
}

// Two seats carry the two strengths and change places every other match.
TEST_P(PokerSlow, ProfiWinsMorePerHandThanAnfaenger) {
  const auto start = std::chrono::steady_clock::now();
  const int n = players();
  const int first = n == 6 ? 3 : 2, second = n == 3 ? 3 : n == 6 ? 5 : 4;
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  double sum = 0, sumSq = 0;
  int counted = 0;
  double chips[7] = {};
  int hands = 0;
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& r, bool) {
    ++hands;
    for (int s = 1; s <= 6; ++s) chips[s] += r.points[s];
  };
  const TGameObserverScope scope(std::move(watch));
  for (uint64_t seed = 1; seed <= kLadderMatches; ++seed) {
    const int profi = seed % 2 ? first : second;
    const int anfaenger = first + second - profi;
    kt::DriverOptions o;
    o.kind = gkPoker;
    o.players = n;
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
    ++counted;
  }
  const double mean = sum / counted;
  const double se = std::sqrt((sumSq / counted - mean * mean) / (counted - 1));
  std::printf("ladder %s, %d seats: Profi - Anfaenger = %.3f chips per hand, standard error %.3f, %d matches, %.1f s\n",
              kLimitNames[variant()], n, mean, se, counted, secondsSince(start));
  // The Profi seat comes out clearly ahead at every table.
  EXPECT_GT(mean, 2 * se);
}

INSTANTIATE_TEST_SUITE_P(Tables, PokerSlow, ::testing::Combine(::testing::Values(1, 2, 3), ::testing::Values(3, 4, 5, 6)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
                           return std::string(kLimitNames[std::get<0>(i.param)]) +
                                  std::to_string(std::get<1>(i.param)) + "Seats";
                         });

}  // namespace
