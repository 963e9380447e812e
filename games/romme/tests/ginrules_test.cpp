// Gin Rummy's exact deadwood against a brute force over every set of melds,
// the legal knocking discards, and how often the meld search's best remainder
// misses the smallest deadwood.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "games/romme/romme.h"
#include "games/romme/tests/rommefixture.h"
#include "games/romme/tests/rommereferee.h"

namespace {

using rommetest::RommeTest;
using rommetest::hand;

using rommetest::bruteDeadwood;
using rommetest::randomHand;

TEST_F(RommeTest, ExactDeadwoodAgreesWithBruteForceOnRandomHands) {
  start(true);
  std::mt19937 rng(34);
  for (int round = 0; round < 10000; ++round) {
    // Even rounds use eleven cards and odd rounds ten, so both the size after a draw and the size
    // after the discard get 5000 hands.
    const THand h = randomHand(rng, round % 2 ? 10 : 11);
    ASSERT_EQ(ginExactDeadwood(h), bruteDeadwood(h)) << cardtest::text(h);
  }
}

TEST_F(RommeTest, ExactDeadwoodOfKnownHands) {
  start(true);
  struct Case {
    const char* cards;
    int deadwood;
  } cases[] = {
      {"HA H2 H3 C7 S7 D7 CK SK", 20},
      {"H4 H5 H6 H7 C7 D8", 15},
      {"H4 H5 H6 H7 C7 S7 D7", 0},
      {"CQ CK CA SA HA", 20},           // no Q-K-A in Gin
      {"C2 C3 C4 C5 S5 H5 D5", 0},
  };
  // In the second case the run H4 to H7 leaves 7 + 8 = 15. In the third, the run and three sevens
  // use up the hand. The brute force also checks the expected numbers themselves.
  for (const Case& c : cases) {
    EXPECT_EQ(ginExactDeadwood(hand(c.cards)), c.deadwood) << c.cards;
    EXPECT_EQ(ginExactDeadwood(hand(c.cards)), bruteDeadwood(hand(c.cards))) << c.cards;
  }
  THand melds[8];
  const THand h = hand("H4 H5 H6 H7 C7 S7 D7 SK");
  const int n = ginBestPartition(h, melds, 8);
  int cards = 0;
  for (int i = 0; i < n; ++i) {
    cards += melds[i].anz;
    EXPECT_TRUE(isset(melds[i], 1, false, true)) << cardtest::text(melds[i]);
  }
  // The spade King fits no meld, so the melds must share the other seven cards without using one
  // twice.
  EXPECT_EQ(cards, 7);
}

TEST_F(RommeTest, AfterAKnockOnlyDiscardsWithinTheLimitAreLegal) {
  start(true);
  cg.gs.akspieler = 1;
  deal(1, "HA H2 H3 C7 S7 D7 CK SK HQ D4 C5");  // deadwood after a discard: KK Q 4 5 less one card
  TRommeState& r = rommeState();
  r.knocked = 1;
  r.knocker = 1;
  r.knockLimit = 10;
  // The unmelded cards come to 10 + 10 + 10 + 4 + 5 = 39. Even the best discard leaves 29, so each
  // position is over the limit of 10.
  for (int i = 1; i <= 11; ++i) {
    const int left = ginExactDeadwoodWithout(pileAt(1).hand, i);
    EXPECT_EQ(ginLegalDiscard(1, i), left <= 10) << i;
  }
  EXPECT_FALSE(ginLegalDiscard(1, 9)) << "throwing the Queen keeps K K 4 5 = 29";
  // With the knocking discard marked as made, the limit no longer binds and the same Queen may go.
  r.knockerDiscarded = 1;
  EXPECT_TRUE(ginLegalDiscard(1, 9));
}

TEST_F(RommeTest, TheSearchsBestRemainderAgainstTheExactDeadwood) {
  start(true);
  std::mt19937 rng(7);
  int differ = 0, total = 0;
  cg.gs.akspieler = 1;
  for (int round = 0; round < 2000; ++round) {
    const THand h = randomHand(rng, 10);
    TSpieler& p = pileAt(1);
    p.hand = h;
    handtopile(p);
    ginBestRemainder(0);
    const int search = rommeHandPoints(rommeState().bestRemainder);
    const int exact = ginExactDeadwood(h);
    // The remainder comes from one real choice of melds, so it can equal the minimum or exceed it,
    // but never fall below it.
    ASSERT_GE(search, exact) << cardtest::text(h);
    ++total;
    differ += search != exact;
  }
  std::printf("meld search's best remainder above the exact deadwood in %d of %d hands\n", differ, total);
}

}  // namespace
