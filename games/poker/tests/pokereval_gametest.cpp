#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "games/poker/pokereval.h"
#include "platform/rng.h"
#include "pokerhands.h"

namespace {
bool sameCards(const THand64& a, const THand64& b) {
  return a.anz == b.anz && std::memcmp(a.k, b.k, sizeof(TCard) * static_cast<size_t>(a.anz)) == 0;
}
}  // namespace

// Ten million random seven-card hands in eight shards that run side by side:
// the fast route gives what the shape walk gives, card for card, and orders
// hands as the brute-force ranker does.
class PokerEvalRandom : public ::testing::TestWithParam<int> {};

TEST_P(PokerEvalRandom, SevenCardHandsAgreeWithShapeWalkAndBruteForce) {
  kt::RandomStream rng(20261212 + static_cast<uint64_t>(GetParam()));
  std::unordered_map<uint32_t, uint64_t> scoreOf;
  int deck[52];
  for (int i = 0; i < 52; ++i) deck[i] = i;
  THand64 h;
  h.anz = 7;
  for (long n = 0; n < 10'000'000 / 8; ++n) {
    for (int i = 0; i < 7; ++i) {
      std::swap(deck[i], deck[i + rng.below(52 - i)]);
      h.k[i] = cardOfIndex(deck[i]);
    }
    pokerEvalResult fast, ref;
    pokerEvaluate(h, true, fast);
    pokerEvaluateByShapes(h, true, ref);
    ASSERT_EQ(std::memcmp(fast.tb, ref.tb, sizeof fast.tb), 0) << n;
    ASSERT_TRUE(sameCards(fast.matched, ref.matched) && sameCards(fast.remaining, ref.remaining) &&
                sameCards(fast.used, ref.used))
        << n;
    const uint64_t score = bruteForceBest(h);
    auto [it, fresh] = scoreOf.emplace(pokerHandValue(h), score);
    ASSERT_EQ(it->second, score) << n;
  }
  // One value per textbook class, ordered alike (4,824 classes occur in seven cards).
  std::vector<std::pair<uint64_t, uint32_t>> seen;
  for (const auto& [v, s] : scoreOf) seen.emplace_back(s, v);
  std::sort(seen.begin(), seen.end());
  for (size_t i = 1; i < seen.size(); ++i) ASSERT_LT(seen[i - 1].second, seen[i].second);
  EXPECT_GT(seen.size(), 4700u);
}

INSTANTIATE_TEST_SUITE_P(TenMillion, PokerEvalRandom, ::testing::Range(0, 8));

// Every five-card hand, card for card through both routes.
TEST(PokerEvalFiveCards, AllHandsAgreeWithShapeWalk) {
  forEachFiveCardHand([](const THand64& h) {
    pokerEvalResult fast, ref;
    pokerEvaluate(h, true, fast);
    pokerEvaluateByShapes(h, true, ref);
    ASSERT_EQ(std::memcmp(fast.tb, ref.tb, sizeof fast.tb), 0);
    ASSERT_TRUE(sameCards(fast.matched, ref.matched) && sameCards(fast.remaining, ref.remaining) &&
                sameCards(fast.used, ref.used));
  });
}
