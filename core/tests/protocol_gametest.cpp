// Whole matches of the test game, headless: the protocol from TCG.newGame to
// the end of the match, with the local player, computer seats and every kind
// of decision.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/tests/testgame.h"
#include "platform/rng.h"

namespace {

// Compares two independent accounts of a finished match, the log gathered while it ran and the
// game state at its end. A failed ASSERT leaves only this helper, and the caller carries on.
void expectConsistentMatch(const testgame::TLog& log) {
  const TGameState& gs = cg.gs;
  ASSERT_EQ(log.results.size(), size_t(testgame::kGamesPerMatch));
  EXPECT_EQ(gs.gamesPlayed, testgame::kGamesPerMatch);
  EXPECT_EQ(gs.matchEnded, 1);
  int32_t totals[7] = {};
  for (int p = 1; p <= testgame::kPlayers; ++p) {
    // One sum comes from the logged results, the other from the score sheet; both must equal the
    // stored total.
    int32_t sum = 0, sheet = 0;
    for (size_t g = 0; g < log.results.size(); ++g) {
      sum += log.results[g].points[p];
      sheet += scorePoints(gs, int(g) + 1, p);
    }
    EXPECT_EQ(gs.totalAt(p), sum) << "player " << p;
    EXPECT_EQ(gs.totalAt(p), sheet) << "player " << p;
    totals[p] = gs.totalAt(p);
  }
  int32_t balanceSum = 0;
  for (int p = 1; p <= testgame::kPlayers; ++p) {
    // A balance adds up a player's lead over each player: totals 10, 4 and 1 give 15, -3 and -12,
    // which cancel to 0.
    int32_t expected = 0;
    for (int q = 1; q <= testgame::kPlayers; ++q) expected += totals[p] - totals[q];
    EXPECT_EQ(gs.balanceAt(p), expected);
    balanceSum += gs.balanceAt(p);
  }
  EXPECT_EQ(balanceSum, 0);
  for (size_t g = 0; g < log.results.size(); ++g)
    EXPECT_EQ(scoreDescription(gs, int(g) + 1), log.results[g].sheetText);
}

TEST(Protocol, HundredSeededGamesEndWithConsistentTotals) {
  kt::VirtualClock clock;
  testgame::install(clock);
  testgame::TLog total;
  for (int match = 0; match < 20; ++match) {
    // Each match has its own fixed seed, so a failing one can be repeated alone.
    kt::seedRandom(1000 + match);
    // Every fourth match the local player's moves are made automatically.
    ASSERT_TRUE(testgame::playMatch(clock, match % 4 == 3)) << "match " << match << " did not end";
    const testgame::TLog& log = testgame::log();
    expectConsistentMatch(log);
    ASSERT_TRUE(log.errors.empty()) << log.errors.front();
  }
  // The results hold just the latest match, but these counters run on over all twenty.
  const testgame::TLog& log = testgame::log();
  EXPECT_EQ(log.matchesEnded, 20);
  EXPECT_EQ(log.scoreDialogs, 100);
  EXPECT_EQ(log.resultMessages, 100);
  EXPECT_GT(log.highscoreTexts, 0);
  EXPECT_GT(log.humanQuestions, 0);
  EXPECT_GT(log.computerQuestions, 0);
  EXPECT_EQ(log.computerCopyMismatches, 0);
  EXPECT_EQ(log.stalls, 0);
  for (int kind : {dkPlayCard, dkAnswer, dkTakeCard, dkGameEvent, dkChipBet})
    EXPECT_GT(log.accepted[kind], 0) << "kind " << kind;
  EXPECT_EQ(log.accepted[dkSelection], 0);  // a selection never ends the wait
  for (int kind : {0, 2, 3, 5, 7}) EXPECT_GT(log.refused[kind], 0) << "kind " << kind;
  // Kinds 5 and 7 are offered and refused, but never accepted.
  EXPECT_EQ(log.accepted[5] + log.accepted[7], 0);
  kt::setClock(nullptr);
}

TEST(Protocol, AMatchReplaysFromItsSeed) {
  // The state comes back through a parameter because ASSERT_TRUE needs a function returning void;
  // if the match does not end, the pointer stays null and the check after both runs catches it.
  auto play = [](std::unique_ptr<TGameState>& out) {
    kt::VirtualClock clock;
    testgame::install(clock);
    kt::seedRandom(77);
    ASSERT_TRUE(testgame::playMatch(clock, false));
    out = std::make_unique<TGameState>(cg.gs);
    kt::setClock(nullptr);
  };
  std::unique_ptr<TGameState> first, second;
  play(first);
  play(second);
  ASSERT_TRUE(first && second);
  // This is a bytewise comparison, so anything in the state that varies between runs, such as an
  // address, would break it.
  EXPECT_EQ(std::memcmp(first.get(), second.get(), sizeof(TGameState)), 0);
}

}  // namespace
