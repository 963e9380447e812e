// The long Rommé and Gin Rummy runs: a thousand seeded matches at every skill
// and table size with the referee watching every step and every result, the
// skill ladder, and the meld search's best remainder against the smallest
// deadwood on ten thousand hands.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/headless.h"
#include "core/tests/corefixture.h"
#include "games/romme/romme.h"
#include "games/romme/tests/rommefixture.h"
#include "games/romme/tests/rommereferee.h"
#include "table/headlesstable.h"
#include "testsupport/refereedmatches.h"

namespace {

constexpr int kMatches = 1000;

// `skills` counts from 0 while seats count from 1, so skills[0] belongs to seat 1. Entries past
// `players` stay zero and are not read.
struct RunCase {
  const char* name;
  const char* game;
  int players;
  int skills[6];
};

class RommeThousand : public ::testing::TestWithParam<RunCase> {};

TEST_P(RommeThousand, EveryMatchEndsSoundAndScoresByTheRules) {
  const RunCase& c = GetParam();
  resetCore();
  installBuiltGames();
  // The referee is declared outside the inner block because the invariant and the observer both
  // hold a reference to it. It has to outlive the driver and every callback that can still reach
  // it.
  rommetest::Referee ref;
  {
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    kt::registerGameInvariant(gkRomme, "referee", [&] { return ref.look(); });
    TGameObserver watch;
    watch.gameOver = [&](const TGameResult& r, bool) { ref.gameOver(r); };
    // The observer is attached for this block only and is gone before the invariants are cleared
    // below.
    const TGameObserverScope watching(std::move(watch));
    kt::DriverOptions o;
    o.kind = gameKindByName(c.game);
    o.players = c.players;
    // For rummy2mixed, {3, 1} becomes o.skills[1] = 3 and o.skills[2] = 1.
    for (int s = 1; s <= c.players; ++s) o.skills[s] = c.skills[s - 1];
    const auto start = std::chrono::steady_clock::now();
    int deals = 0;
    // The seed is the match number, so a failing match can be played again on its own. Driver and
    // referee are kept across all seeds, and the referee's counters therefore cover the whole run.
    for (int seed = 1; seed <= kMatches; ++seed) {
      o.seed = uint64_t(seed);
      const kt::GameReport r = driver.playMatch(o);
      ASSERT_TRUE(r.ended && r.errors.empty()) << c.name << " " << r.resultLine();
      // This compares the reported totals with the points the referee added up game by game, then
      // resets those sums. It must run once after each match, or the next match would start with
      // the old points.
      ref.matchEnded(r.totals);
      // The referee keeps only the first fault it notes, so stopping here ties the message to the
      // seed that caused it.
      ASSERT_EQ(ref.fault, "") << c.name << " seed " << seed;
      deals += r.deals;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %d matches, %d deals, %d games scored, errors=0, %.1f s", c.name, kMatches, deals, ref.games,
                seconds);
    if (std::string(c.game) == "ginrummy")
      std::printf("; knocks %d (gin %d, undercut %d), no game %d\n", ref.knocks, ref.gins, ref.undercuts, ref.noGames);
    else
      std::printf("; Hand-Rommé %d\n", ref.handRommes);
    // The referee counts a game at each result and the driver counts deals on its own. A deal that
    // ended without a result, or one scored twice, would make the two numbers differ.
    EXPECT_EQ(ref.games, deals);
  }
  kt::clearGameInvariants(gkRomme);
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(
    Skills, RommeThousand,
    ::testing::Values(RunCase{"rummy4beginners", "rummy", 4, {1, 1, 1, 1}},
                      RunCase{"rummy4normal", "rummy", 4, {2, 2, 2, 2}},
                      RunCase{"rummy4pros", "rummy", 4, {3, 3, 3, 3}},
                      RunCase{"rummy4mixed", "rummy", 4, {1, 2, 3, 2}},
                      RunCase{"rummy2mixed", "rummy", 2, {3, 1}},
                      RunCase{"rummy3mixed", "rummy", 3, {2, 3, 1}},
                      RunCase{"rummy5mixed", "rummy", 5, {3, 1, 2, 2, 1}},
                      RunCase{"rummy6mixed", "rummy", 6, {1, 2, 3, 3, 2, 1}},
                      RunCase{"gin2beginners", "ginrummy", 2, {1, 1}},
                      RunCase{"gin2normal", "ginrummy", 2, {2, 2}},
                      RunCase{"gin2pros", "ginrummy", 2, {3, 3}},
                      RunCase{"gin2mixed", "ginrummy", 2, {1, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LadderCase {
  const char* game;
  int players;
};

class RommeLadder : public ::testing::TestWithParam<LadderCase> {};

TEST_P(RommeLadder, AProScoresMoreThanABeginnerAgainstTheSameOpponents) {
  const LadderCase& c = GetParam();
  resetCore();
  installBuiltGames();
  // The games must be installed before this call, since the ladder looks the game up by name and
  // plays its matches.
  const kt::TSkillLadder ladder = kt::skillLadder(gameKindByName(c.game), c.players, kMatches);
  ASSERT_EQ(ladder.failure, "");
  std::printf("%s, %d players: Profi minus Anfänger in seat 1 = %.2f +- %.2f points per match over %d matches\n",
              c.game, c.players, ladder.mean, ladder.standardError, ladder.matches);
  RecordProperty("margin", std::to_string(ladder.mean));
  RecordProperty("standardError", std::to_string(ladder.standardError));
  // The lead must be more than three standard errors, so that luck in the cards hardly explains
  // it. With a standard error of 0.5, a mean of 1.6 passes and 1.5 does not.
  EXPECT_GT(ladder.mean, 3 * ladder.standardError);
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Tables, RommeLadder,
                         ::testing::Values(LadderCase{"rummy", 4}, LadderCase{"rummy", 2}, LadderCase{"ginrummy", 2}),
                         [](const auto& info) {
                           // The player count is part of the name because rummy appears twice,
                           // giving rummy4 and rummy2; test names must be unique.
                           return std::string(info.param.game) + std::to_string(info.param.players);
                         });

using rommetest::RommeTest;

// The exact minimiser must agree with the brute force; the meld search (which
// follows only the longest runs and keeps 200 combinations) may only miss.
TEST_F(RommeTest, TheMeldSearchAndTheExactDeadwoodOnTenThousandHands) {
  // SetUp has already prepared a Rommé table, so the fixture is started again with Gin's options
  // and two players.
  start(true);
  cg.gs.akspieler = 1;
  std::mt19937 rng(3410);
  int differ = 0;
  long long excess = 0;
  constexpr int kHands = 10000;
  for (int round = 0; round < kHands; ++round) {
    const THand h = rommetest::randomHand(rng, round % 2 ? 10 : 11);
    const int exact = ginExactDeadwood(h);
    ASSERT_EQ(exact, rommetest::bruteDeadwood(h)) << cardtest::text(h);
    // The search works on the table and not on a hand passed to it, so the hand is first laid on
    // seat 1's pile, the current player's. Its result is then read from bestRemainder in the game
    // state.
    TSpieler& p = pileAt(1);
    p.hand = h;
    handtopile(p);
    ginBestRemainder(0);
    const int search = rommeHandPoints(rommeState().bestRemainder);
    ASSERT_GE(search, exact) << cardtest::text(h);
    differ += search != exact;
    // Only hands the search misses add to this sum. The average below is taken over those hands
    // alone: 12 points over 4 misses print as 3.00, and no misses print as 0.
    excess += search - exact;
  }
  std::printf("meld search's best remainder above the smallest deadwood in %d of %d hands (%.2f%%), %.2f points "
              "too many on average where it is\n",
              differ, kHands, 100.0 * differ / kHands, differ ? double(excess) / differ : 0.0);
  RecordProperty("searchMisses", differ);
}

}  // namespace
