// A thousand matches at every skill for both games, every hand checked by the
// scorer; and the skill ladder: a "Profi" seat against an "Anfänger" seat at
// the same table of "Normal" players, in money won per hand against the bank.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "app/builtgames.h"
#include "core/headless.h"
#include "core/tests/corefixture.h"
#include "core/tests/slowmatches.h"
#include "games/blackjack/blackjack.h"
#include "games/blackjack/tests/bjscorer.h"

namespace {

constexpr int kMatches = 1000;

struct Game {
  int kind;
  const char* name;
};

class BlackjackSlow : public ::testing::TestWithParam<Game> {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override { resetCore(); }
};

TEST_P(BlackjackSlow, ThousandMatchesAtEverySkill) {
  bjtest::MatchWatcher watch;
  slowmatches::playAtEverySkill(GetParam().kind, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {3, 1, 2, 3}}, kMatches,
                                GetParam().name);
  EXPECT_TRUE(watch.faults.empty()) << watch.faults.front();
  std::printf("%s: %d games, %d hands scored\n", GetParam().name, watch.games, watch.hands);
}

// Seat 2 and seat 4 sit on either side of the dealer (seat 3); the two
// strengths change places every other match so neither keeps a side.
TEST_P(BlackjackSlow, ProfiWinsMorePerHandThanAnfaenger) {
  bjtest::MatchWatcher watch;
  std::array<int64_t, 7> won{}, played{};
  const auto perHand = [&](int seat) {
    const int64_t w = watch.won[size_t(seat)] - won[size_t(seat)], n = watch.played[size_t(seat)] - played[size_t(seat)];
    return n > 0 ? double(w) / double(n) : 0.0;
  };
  const slowmatches::Ladder l =
      slowmatches::skillLadder(GetParam().kind, 4, 2, 4, kMatches, [&](const kt::GameReport&, int profi, int beginner) {
        const double d = perHand(profi) - perHand(beginner);
        won = watch.won;
        played = watch.played;
        return d;
      });
  EXPECT_TRUE(watch.faults.empty()) << watch.faults.front();
  std::printf("%s ladder: Profi minus Anfaenger %.3f units per hand, standard error %.3f, %d matches\n",
              GetParam().name, l.mean, l.standardError, kMatches);
  RecordProperty("margin", std::to_string(l.mean));
  RecordProperty("standardError", std::to_string(l.standardError));
  EXPECT_GT(l.mean, 2 * l.standardError);
}

INSTANTIATE_TEST_SUITE_P(Games, BlackjackSlow,
                         ::testing::Values(Game{gkBlackjack, "blackjack"}, Game{gkSiebzehnUndVier, "17und4"}),
                         [](const auto& info) { return info.param.kind == gkBlackjack ? std::string("Blackjack")
                                                                                        : std::string("SiebzehnUndVier"); });

}  // namespace
