// Seven-card evaluation speed: random hands, and the whole deck's
// 133,784,560 seven-card hands on one thread (target: under 3 seconds).
// The rank-key route is timed beside the bit-set route in the same run; the
// Ratio benchmarks report both rates and their ratio (target: 4 or more
// for the enumeration and bit sets; from card indices 1.6, for
// pokerHandValue against its former route 5). The routes from card indices
// and hand lists are measured against the frozen former evaluator
// (tests/formerseven.h), so that a change of the tables moves only the
// route under test; "before" is that copy's own summed route.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "games/poker/pokereval.h"
#include "games/poker/pokerseven.h"
#include "games/poker/tests/formerseven.h"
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

uint64_t sumAllByRankKeys(const TPokerSevenTables& t, long& hands) {
  uint64_t sum = 0;
  forEachSevenCardRankKeyValue(t, [&](uint64_t, uint32_t v) {
    sum += v;
    ++hands;
  });
  return sum;
}

// Every seven-card hand by the rank-key route.
void BM_AllSevenCardHandsByRankKeys(benchmark::State& state) {
  const TPokerSevenTables& t = pokerSevenTables();
  long hands = 0;
  for (auto _ : state) benchmark::DoNotOptimize(sumAllByRankKeys(t, hands));
  state.SetItemsProcessed(hands);
}
BENCHMARK(BM_AllSevenCardHandsByRankKeys)->Unit(benchmark::kMillisecond)->Iterations(1);

// Random seven-card hands as bit sets, few enough to stay in the cache, so
// that evaluation is timed rather than memory.
const std::vector<uint64_t>& randomMasks() {
  static const std::vector<uint64_t> masks = [] {
    std::vector<uint64_t> v;
    for (const THand64& h : randomHands()) {
      uint64_t m = 0;
      for (int i = 0; i < h.anz; ++i) m |= pokerCardBit(h.k[i]);
      v.push_back(m);
      if (v.size() == 4096) break;
    }
    return v;
  }();
  return masks;
}

void BM_RandomSevenCardMasksBitSet(benchmark::State& state) {
  const auto& masks = randomMasks();
  for (auto _ : state) {
    uint64_t sum = 0;
    for (uint64_t m : masks) sum += pokerMaskValue(m);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(masks.size()));
}
BENCHMARK(BM_RandomSevenCardMasksBitSet);

void BM_RandomSevenCardMasksRankKeys(benchmark::State& state) {
  const auto& masks = randomMasks();
  const TPokerSevenTables& t = pokerSevenTables();
  for (auto _ : state) {
    uint64_t sum = 0;
    for (uint64_t m : masks) sum += pokerSevenCardValue(t, m);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(masks.size()));
}
BENCHMARK(BM_RandomSevenCardMasksRankKeys);

// The thread's own CPU time: on a shared machine the wall clock also counts
// the time other processes held the core.
double threadSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Best of several alternating rounds of each route, so that a neighbour's
// load on a shared machine hits both alike.
template <class A, class B>
void reportRatio(benchmark::State& state, int rounds, double hands, A&& bitSet, B&& rankKeys,
                 const char* first = "bitset", const char* second = "rankkey") {
  double bestA = 1e30, bestB = 1e30;
  for (auto _ : state) {
    for (int r = 0; r < rounds; ++r) {
      const double t0 = threadSeconds();
      benchmark::DoNotOptimize(bitSet());
      const double t1 = threadSeconds();
      benchmark::DoNotOptimize(rankKeys());
      const double t2 = threadSeconds();
      bestA = std::min(bestA, t1 - t0);
      bestB = std::min(bestB, t2 - t1);
    }
  }
  state.counters[std::string(first) + "_Mhands_s"] = hands / bestA / 1e6;
  state.counters[std::string(second) + "_Mhands_s"] = hands / bestB / 1e6;
  state.counters["ratio"] = bestA / bestB;
}

// The same with a third route, the summed route of the frozen evaluator, so
// that one run shows the reference, the route before the current tables and
// the route now.
template <class A, class B, class C>
void reportThreeRates(benchmark::State& state, int rounds, double hands, A&& reference, B&& before, C&& now,
                      const char* second = "before", const char* third = "now") {
  double bestA = 1e30, bestB = 1e30, bestC = 1e30;
  for (auto _ : state) {
    for (int r = 0; r < rounds; ++r) {
      const double t0 = threadSeconds();
      benchmark::DoNotOptimize(reference());
      const double t1 = threadSeconds();
      benchmark::DoNotOptimize(before());
      const double t2 = threadSeconds();
      benchmark::DoNotOptimize(now());
      const double t3 = threadSeconds();
      bestA = std::min(bestA, t1 - t0);
      bestB = std::min(bestB, t2 - t1);
      bestC = std::min(bestC, t3 - t2);
    }
  }
  const std::string b = second, c = third;
  state.counters["reference_Mhands_s"] = hands / bestA / 1e6;
  state.counters[b + "_Mhands_s"] = hands / bestB / 1e6;
  state.counters[c + "_Mhands_s"] = hands / bestC / 1e6;
  state.counters["ratio_" + b] = bestA / bestB;
  // The route the figure is about keeps the plain name.
  state.counters[c == "now" ? std::string("ratio") : "ratio_" + c] = bestA / bestC;
}

void BM_RatioEnumeration(benchmark::State& state) {
  uint64_t bit[52];
  for (int i = 0; i < 52; ++i) bit[i] = pokerCardBit(cardOfIndex(i));
  const TPokerSevenTables& t = pokerSevenTables();
  auto bitSet = [&] {
    uint64_t sum = 0;
    for (int a = 0; a < 52; ++a)
      for (int b = a + 1; b < 52; ++b)
        for (int c = b + 1; c < 52; ++c)
          for (int d = c + 1; d < 52; ++d)
            for (int e = d + 1; e < 52; ++e) {
              const uint64_t me = bit[a] | bit[b] | bit[c] | bit[d] | bit[e];
              for (int f = e + 1; f < 52; ++f)
                for (int g = f + 1; g < 52; ++g) sum += pokerMaskValue(me | bit[f] | bit[g]);
            }
    return sum;
  };
  auto rankKeys = [&] {
    long hands = 0;
    return sumAllByRankKeys(t, hands);
  };
  reportRatio(state, 3, 133784560.0, bitSet, rankKeys);
}
BENCHMARK(BM_RatioEnumeration)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RatioRandomMasks(benchmark::State& state) {
  const auto& masks = randomMasks();
  const TPokerSevenTables& t = pokerSevenTables();
  constexpr int repeats = 2000;
  auto bitSet = [&] {
    uint64_t sum = 0;
    for (int r = 0; r < repeats; ++r)
      for (uint64_t m : masks) sum += pokerMaskValue(m);
    return sum;
  };
  auto rankKeys = [&] {
    uint64_t sum = 0;
    for (int r = 0; r < repeats; ++r)
      for (uint64_t m : masks) sum += pokerSevenCardValue(t, m);
    return sum;
  };
  reportRatio(state, 5, static_cast<double>(repeats) * static_cast<double>(masks.size()), bitSet, rankKeys);
}
BENCHMARK(BM_RatioRandomMasks)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same random hands as seven card indices each (0..51, rank index x 4 +
// suit), valued through a bit set built from them as before, and by summing
// the cards' keys.
const std::vector<std::array<uint8_t, 7>>& randomIndices() {
  static const std::vector<std::array<uint8_t, 7>> hands = [] {
    kt::RandomStream rng(99);
    std::vector<std::array<uint8_t, 7>> v(4096);
    uint8_t deck[52];
    for (int i = 0; i < 52; ++i) deck[i] = static_cast<uint8_t>(i);
    for (auto& h : v)
      for (int i = 0; i < 7; ++i) {
        std::swap(deck[i], deck[i + rng.below(52 - i)]);
        h[static_cast<size_t>(i)] = deck[i];
      }
    return v;
  }();
  return hands;
}

void BM_RatioRandomIndices(benchmark::State& state) {
  const auto& hands = randomIndices();
  const TPokerSevenTables& t = pokerSevenTables();
  const former::TSevenTables& f = former::sevenTables();
  uint64_t bit[52];
  for (int i = 0; i < 52; ++i) bit[i] = pokerCardBit(cardOfIndex(i));
  constexpr int repeats = 2000;
  auto viaBitSet = [&] {
    uint64_t sum = 0;
    for (int r = 0; r < repeats; ++r)
      for (const auto& h : hands)
        sum += former::sevenCardValue(f, bit[h[0]] | bit[h[1]] | bit[h[2]] | bit[h[3]] | bit[h[4]] | bit[h[5]] | bit[h[6]]);
    return sum;
  };
  auto before = [&] {
    uint64_t sum = 0;
    for (int r = 0; r < repeats; ++r)
      for (const auto& h : hands) sum += former::sevenIndexValue(f, h.data());
    return sum;
  };
  auto now = [&] {
    uint64_t sum = 0;
    for (int r = 0; r < repeats; ++r)
      for (const auto& h : hands) sum += pokerSevenIndexValue(t, h.data());
    return sum;
  };
  reportThreeRates(state, 5, static_cast<double>(repeats) * static_cast<double>(hands.size()), viaBitSet, before, now);
}
BENCHMARK(BM_RatioRandomIndices)->Unit(benchmark::kMillisecond)->Iterations(1);

// The game's call on the random hand lists: the former route (each card
// checked and put into a bit set), the summed route before the current
// tables, and pokerHandValue now.
void BM_RatioHandValue(benchmark::State& state) {
  // As many as the bit sets above. At 260 bytes a list they do not stay in
  // the cache as those do (about 1 MB against 32 KB), but this is not what
  // holds the quickest route back: 128 lists, which fit the first-level
  // cache, give the same ratio.
  const std::vector<THand64> hands(randomHands().begin(), randomHands().begin() + 4096);
  constexpr int repeats = 2000;
  auto reference = [&] {
    uint64_t sum = 0;
    for (int r = 0; r < repeats; ++r)
      for (const THand64& h : hands) sum += former::checkedHandValue(h);
    return sum;
  };
  auto before = [&] {
    uint64_t sum = 0;
    for (int r = 0; r < repeats; ++r)
      for (const THand64& h : hands) sum += former::summedHandValue(h);
    return sum;
  };
  auto now = [&] {
    uint64_t sum = 0;
    for (int r = 0; r < repeats; ++r)
      for (const THand64& h : hands) sum += pokerHandValue(h);
    return sum;
  };
  reportThreeRates(state, 3, static_cast<double>(repeats) * static_cast<double>(hands.size()), reference, before, now);
}
BENCHMARK(BM_RatioHandValue)->Unit(benchmark::kMillisecond)->Iterations(1);

// Where the time of pokerHandValue goes, on the same lists against the same
// former route: the cards' keys summed and nothing more (one read per card,
// the least any route that reads a key per card can do), and the sum also
// tested, hashed and its bucket's displacement read, all but the value.
// These two bound what a table behind the summed keys can reach.
uint64_t summedListKey(const THand64& cards) {
  using L = TPokerSevenListTables;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(cards.k);
  uint64_t sum = L::kBias;
  for (int i = 0; i < 7; ++i) {
    uint16_t word;
    std::memcpy(&word, bytes + sizeof(TCard) * static_cast<size_t>(i), sizeof word);
    sum += gPokerSevenList.cardKey[word];
  }
  return sum;
}

void BM_RatioHandValueParts(benchmark::State& state) {
  using L = TPokerSevenListTables;
  const std::vector<THand64> hands(randomHands().begin(), randomHands().begin() + 4096);
  pokerSevenTables();
  constexpr int repeats = 2000;
  auto reference = [&] {
    uint64_t sum = 0;
    for (int r = 0; r < repeats; ++r)
      for (const THand64& h : hands) sum += former::checkedHandValue(h);
    return sum;
  };
  auto keys = [&] {
    uint64_t sum = 0;
    for (int r = 0; r < repeats; ++r)
      for (const THand64& h : hands)
        if (h.anz == 7) sum += summedListKey(h) >> L::kRankShift;
    return sum;
  };
  auto displacement = [&] {
    uint64_t sum = 0;
    for (int r = 0; r < repeats; ++r)
      for (const THand64& h : hands) {
        if (h.anz != 7) continue;
        const uint64_t key = summedListKey(h);
        if (key & L::kOdd) [[unlikely]] {
          uint32_t v;
          sum += pokerSevenListOddValue(h, key, v) ? v : 0;
          continue;
        }
        const uint64_t hash = (key >> L::kRankShift) * TPokerSevenTables::kListMultiplier;
        sum += (hash >> 24) + gPokerSevenList.displacement[hash >> (64 - TPokerSevenTables::kBucketBits)];
      }
    return sum;
  };
  reportThreeRates(state, 3, static_cast<double>(repeats) * static_cast<double>(hands.size()), reference, keys, displacement,
                   "keys", "displacement");
}
BENCHMARK(BM_RatioHandValueParts)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
