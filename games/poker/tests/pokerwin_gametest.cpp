// The win-chance estimate against an exact enumeration with our evaluator:
// 200 random heads-up positions on the flop, the turn and the river. The
// estimate plays out a fixed number of deals, so the figures printed here
// are its sampling error; a difference far beyond it shows a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/poker/pokereval.h"
#include "games/poker/pokerseven.h"
#include "games/poker/pokerwin.h"
#include "games/poker/tests/pokerhands.h"
#include "platform/rng.h"

namespace {

// Exact share of the pot against one random hand over every board completion.
double exactHeadsUp(const TCard hole[2], const TCard* board, int boardCount) {
  const TPokerSevenTables& t = pokerSevenTables();
  uint64_t known = pokerCardBit(hole[0]) | pokerCardBit(hole[1]), b = 0;
  for (int i = 0; i < boardCount; ++i) b |= pokerCardBit(board[i]);
  known |= b;
  int unseen[52], u = 0;
  for (int s = 0; s < 4; ++s)
    for (int r = 0; r < 13; ++r)
      if (!(known >> (16 * s + r) & 1)) unseen[u++] = 16 * s + r;
  double sum = 0, count = 0;
  auto score = [&](uint64_t full) {
    const uint32_t own = pokerSevenCardValue(t, full | pokerCardBit(hole[0]) | pokerCardBit(hole[1]));
    for (int i = 0; i < u; ++i) {
      if (full >> unseen[i] & 1) continue;
      for (int j = i + 1; j < u; ++j) {
        if (full >> unseen[j] & 1) continue;
        const uint32_t v = pokerSevenCardValue(t, full | uint64_t{1} << unseen[i] | uint64_t{1} << unseen[j]);
        sum += v < own ? 1.0 : v == own ? 0.5 : 0.0;
        count += 1;
      }
    }
  };
  if (boardCount == 5) score(b);
  else if (boardCount == 4)
    for (int i = 0; i < u; ++i) score(b | uint64_t{1} << unseen[i]);
  else
    for (int i = 0; i < u; ++i)
      for (int j = i + 1; j < u; ++j) score(b | uint64_t{1} << unseen[i] | uint64_t{1} << unseen[j]);
  return sum / count;
}

// A random heads-up position: two hole cards and boardCount board cards.
struct Position {
  TCard hole[2];
  TCard board[5];
  THand64 b;
  double exact;  // exactHeadsUp of it

  Position(kt::RandomStream& rng, int boardCount) {
    int deck[52];
    for (int i = 0; i < 52; ++i) deck[i] = i;
    for (int i = 0; i < 7; ++i) std::swap(deck[i], deck[i + rng.below(52 - i)]);
    hole[0] = cardOfIndex(deck[0]);
    hole[1] = cardOfIndex(deck[1]);
    for (int i = 0; i < boardCount; ++i) {
      board[i] = cardOfIndex(deck[2 + i]);
      handAt(b, i + 1) = board[i];
    }
    b.anz = static_cast<int16_t>(boardCount);
    exact = exactHeadsUp(hole, board, boardCount);
  }
};

// How far the estimates lie from the exact shares.
struct Differences {
  double sum = 0, largest = 0;
  int n = 0;
  void add(double est, double exact) {
    const double d = std::fabs(est - exact);
    sum += d;
    largest = std::max(largest, d);
    ++n;
  }
  double mean() const { return sum / n; }
};

TEST(PokerWinChance, AgreesWithExactEnumeration) {
  kt::RandomStream rng(11);
  Differences diff;
  for (int boardCount : {5, 4, 3}) {
    const int positions = boardCount == 3 ? 20 : 90;
    for (int k = 0; k < positions; ++k) {
      const Position p(rng, boardCount);
      const double est = pokerWinChance(p.hole, p.b, 2);
      ASSERT_GE(est, 0.0);
      ASSERT_LE(est, 1.0);
      diff.add(est, p.exact);
      // A made winner is never judged a loser, nor the other way round.
      if (p.exact >= 0.99) {
        EXPECT_GT(est, 0.9);
      }
      if (p.exact <= 0.01) {
        EXPECT_LT(est, 0.1);
      }
    }
  }
  std::printf("win chance against exact enumeration: %d positions, mean difference %.4f, largest %.4f\n", diff.n,
              diff.mean(), diff.largest);
  EXPECT_LT(diff.largest, 0.1);
}

}  // namespace

// The analytic estimate on the same kind of positions: a heuristic by hand
// categories, so the differences are a figure to watch, not a bar. It stays a
// chance, and a hand that cannot lose is never judged to lose.
TEST(PokerAnalyticWinChance, ComparedWithExactEnumeration) {
  kt::RandomStream rng(12);
  for (int boardCount : {3, 4, 5}) {
    Differences diff;
    for (int k = 0; k < 200; ++k) {
      const Position p(rng, boardCount);
      const double est = pokerAnalyticWinChance(p.hole, p.b, 2);
      ASSERT_GE(est, 0.0);
      ASSERT_LE(est, 1.0);
      if (p.exact >= 1.0) {
        EXPECT_GT(est, 0.5) << "a hand that cannot lose";
      }
      diff.add(est, p.exact);
    }
    std::printf("analytic win chance, %d board cards: %d positions, mean difference %.4f, largest %.4f\n", boardCount,
                diff.n, diff.mean(), diff.largest);
  }
}
