// Seven-card evaluation speed: random hands, and the whole deck's
// 133,784,560 seven-card hands on one thread (target: under 3 seconds).
#include <benchmark/benchmark.h>

#include <vector>

#include "games/poker/pokereval.h"
#include "games/poker/tests/sevencardhands.h"
#include "platform/rng.h"

namespace {

constexpr uint8_t kCodeOfPokerRank[13] = {9, 10, 11, 12, 13, 1, 2, 3, 7, 4, 5, 6, 8};

TCard cardOfIndex(int i) {
  TCard c;
  c.t = kCodeOfPokerRank[i / 4];
  c.f = static_cast<uint8_t>(i % 4 + 1);
  return c;
}

const std::vector<THand64>& randomHands() {
  static const std::vector<THand64> hands = [] {
    kt::RandomStream rng(99);
    std::vector<THand64> v(1 << 16);
    int deck[52];
    for (int i = 0; i < 52; ++i) deck[i] = i;
    for (THand64& h : v) {
      for (int i = 0; i < 7; ++i) {
        std::swap(deck[i], deck[i + rng.below(52 - i)]);
        h.k[i] = cardOfIndex(deck[i]);
      }
      h.anz = 7;
    }
    return v;
  }();
  return hands;
}

// The value alone, as the estimators and the pot split need it.
void BM_RandomSevenCardValue(benchmark::State& state) {
  const auto& hands = randomHands();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pokerHandValue(hands[i]));
    i = (i + 1) & (hands.size() - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomSevenCardValue);

// The full result with the cards laid out and the five used cards.
void BM_RandomSevenCardEvaluate(benchmark::State& state) {
  const auto& hands = randomHands();
  size_t i = 0;
  pokerEvalResult r;
  for (auto _ : state) {
    pokerEvaluate(hands[i], true, r);
    benchmark::DoNotOptimize(r.tb[1]);
    i = (i + 1) & (hands.size() - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomSevenCardEvaluate);

// The shape walk, for comparison.
void BM_RandomSevenCardShapeWalk(benchmark::State& state) {
  const auto& hands = randomHands();
  size_t i = 0;
  pokerEvalResult r;
  for (auto _ : state) {
    pokerEvaluateByShapes(hands[i], true, r);
    benchmark::DoNotOptimize(r.tb[1]);
    i = (i + 1) & (hands.size() - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomSevenCardShapeWalk);

// Every seven-card hand, each built as a hand list and evaluated from it.
void BM_AllSevenCardHands(benchmark::State& state) {
  TCard deck[52];
  for (int i = 0; i < 52; ++i) deck[i] = cardOfIndex(i);
  long hands = 0;
  for (auto _ : state) {
    uint64_t sum = 0;
    forEachSevenCardHand(deck, [&](const THand64& h) {
      sum += pokerHandValue(h);
      ++hands;
    });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(hands);
}
BENCHMARK(BM_AllSevenCardHands)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same with the cards kept as a bit set, added one card per loop level.
void BM_AllSevenCardHandsAsBitSets(benchmark::State& state) {
  uint64_t bit[52];
  for (int i = 0; i < 52; ++i) bit[i] = pokerCardBit(cardOfIndex(i));
  long hands = 0;
  for (auto _ : state) {
    uint64_t sum = 0;
    for (int a = 0; a < 52; ++a)
      for (int b = a + 1; b < 52; ++b) {
        const uint64_t mb = bit[a] | bit[b];
        for (int c = b + 1; c < 52; ++c) {
          const uint64_t mc = mb | bit[c];
          for (int d = c + 1; d < 52; ++d) {
            const uint64_t md = mc | bit[d];
            for (int e = d + 1; e < 52; ++e) {
              const uint64_t me = md | bit[e];
              for (int f = e + 1; f < 52; ++f) {
                const uint64_t mf = me | bit[f];
                for (int g = f + 1; g < 52; ++g) {
                  sum += pokerMaskValue(mf | bit[g]);
                  ++hands;
                }
              }
            }
          }
        }
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(hands);
}
BENCHMARK(BM_AllSevenCardHandsAsBitSets)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
