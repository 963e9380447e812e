/*
 * Values seven-card poker hands by table lookup. Ranks are added up as base-5 digits, so the sum
 * alone tells how many cards of each rank there are, and a perfect hash turns that sum into a
 * value. A suit with five or more cards is noticed while summing and answered from a second table
 * by its ranks. The entry functions differ in the form of their input but share one set of tables,
 * built on first use with the library's evaluator; the two that take hand lists pass whatever the
 * tables cannot answer to the library.
 */
#pragma once
// The seven-card evaluator as it stood before the current tables: its rank
// keys, its hash and its routes from bit sets, card indices and hand lists,
// kept unchanged so that the benchmark measures today's routes against a
// fixed yardstick and the tests hold every new table to the old answers.
// Header only: the benchmark and the tests include it, the game never does.
// Do not change it to follow the library; it is meant to stay as it is.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/cardtypes.h"
#include "games/poker/pokereval.h"

namespace former {

struct TSevenTables {
  static constexpr int kSlotBits = 16;
  static constexpr int kBucketBits = 14;
  // The largest rank sum of seven cards is four aces and three kings, 4 x 5^12 + 3 x 5^11 =
  // 1123046875. That is below 2^31, so bit 31 is free for this mark.
  static constexpr uint32_t kFlushFlag = 0x80000000u;
  static constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  // Each suit has a four-bit counter in the key. Adding 3 lifts a count of 5 to 8 and sets the
  // counter's top bit, while 4 only reaches 7. Even 7 gives 10, so no counter spills into its
  // neighbour.
  static constexpr uint64_t kSuitBias = 0x3333;
  static constexpr uint64_t kSuitFlush = 0x8888;
  // Seven real card keys add up to less than 2^47, so a single bad card shows in the total.
  static constexpr uint64_t kNoCard = 1ull << 56;
  uint32_t rankKey[1 << 13];
  uint32_t flush[1 << 13];
  uint64_t indexKey[52];
  // One 16-byte vector load fetches both fields, and the key is then taken from the low half, so
  // their order and size must stay.
  struct TCardEntry {
    uint64_t key;
    uint64_t bit;
  };
  TCardEntry cardEntry[256];
  uint16_t displacement[1 << kBucketBits];
  uint32_t value[1 << kSlotBits];
};

namespace detail {

using T = TSevenTables;

// A rank occurs at most four times, so with these weights two different sets of rank counts cannot
// give the same sum.
constexpr uint32_t power5(int r) {
  uint32_t p = 1;
  for (int i = 0; i < r; ++i) p *= 5;
  return p;
}

struct Entry {
  uint64_t hash;
  uint32_t value;
};

// Walks the ranks upward, taking 0 to 4 cards of each until seven are dealt, and records one entry
// per rank combination. Suits are dealt in turn over the whole hand, so none gets more than two
// cards: the recorded value is free of flushes, and equal ranks still get different suits.
inline void collect(int rank, int left, uint32_t key, uint64_t cards, int dealt, std::vector<Entry>& out) {
  if (left == 0) {
    out.push_back({uint64_t{key} * T::kMultiplier, pokerMaskValue(cards)});
    return;
  }
  if (rank == 13) return;
  for (int n = 0; n <= std::min(4, left); ++n) {
    uint64_t more = cards;
    for (int i = 0; i < n; ++i) more |= uint64_t{1} << (16 * ((dealt + i) % 4) + rank);
    collect(rank + 1, left - n, key + static_cast<uint32_t>(n) * power5(rank), more, dealt + n, out);
  }
}

// Gives each bucket, chosen by the top hash bits, a displacement that moves all its entries to
// free slots. The fullest buckets go first, while there is still room for them. Returns false if
// some bucket fits at no displacement.
inline bool place(const std::vector<Entry>& entries, T& t) {
  constexpr uint32_t slotMask = (1u << T::kSlotBits) - 1;
  constexpr int buckets = 1 << T::kBucketBits;
  std::vector<std::vector<uint32_t>> members(buckets);
  for (uint32_t i = 0; i < entries.size(); ++i) members[entries[i].hash >> (64 - T::kBucketBits)].push_back(i);
  std::vector<int> order(buckets);
  for (int b = 0; b < buckets; ++b) order[static_cast<size_t>(b)] = b;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return members[a].size() > members[b].size(); });
  std::vector<bool> used(slotMask + 1);
  std::fill(std::begin(t.displacement), std::end(t.displacement), uint16_t{0});
  std::fill(std::begin(t.value), std::end(t.value), 0u);
  for (int b : order) {
    const auto& m = members[b];
    // The order is by falling size, so only empty buckets follow.
    if (m.empty()) break;
    bool placed = false;
    for (uint32_t d = 0; d <= slotMask && !placed; ++d) {
      placed = true;
      for (size_t i = 0; i < m.size() && placed; ++i) {
        const uint32_t s = (static_cast<uint32_t>(entries[m[i]].hash >> 24) + d) & slotMask;
        if (used[s]) placed = false;
        // Two entries of the same bucket may also land on one slot, which the used marks do not
        // show yet.
        for (size_t j = 0; j < i && placed; ++j)
          placed = ((static_cast<uint32_t>(entries[m[j]].hash >> 24) + d) & slotMask) != s;
      }
      if (placed) {
        t.displacement[b] = static_cast<uint16_t>(d);
        for (uint32_t i : m) {
          const uint32_t s = (static_cast<uint32_t>(entries[i].hash >> 24) + d) & slotMask;
          used[s] = true;
          t.value[s] = entries[i].value;
        }
      }
    }
    if (!placed) return false;
  }
  return true;
}

inline std::unique_ptr<T> build() {
  auto t = std::make_unique<T>();
  for (uint32_t m = 0; m < (1u << 13); ++m) {
    uint32_t key = 0;
    for (int r = 0; r < 13; ++r)
      if (m & (1u << r)) key += power5(r);
    // Five cards of one suit have five different ranks, and the two others cannot then make four
    // of a kind or a full house. The suited ranks alone therefore decide the value.
    const bool flush = std::popcount(m) >= 5;
    t->rankKey[m] = key | (flush ? T::kFlushFlag : 0);
    t->flush[m] = flush ? pokerMaskValue(m) : 0;
  }
  for (int i = 0; i < 52; ++i) {
    const int rank = i / 4, suit = i % 4;
    t->indexKey[i] = uint64_t{power5(rank)} << 16 | uint64_t{1} << (4 * suit);
  }
  for (int code = 0; code < 256; ++code) {
    // The code holds the card's t in the low four bits and its suit 1..4 in the high four. Codes
    // that are no card get the marker key and no bit.
    const int rank = pokerRank(code & 15), suit = code >> 4;
    if (rank >= 1 && suit >= 1 && suit <= 4) {
      t->cardEntry[code].key = uint64_t{power5(rank - 1)} << 16 | uint64_t{1} << (4 * (suit - 1));
      t->cardEntry[code].bit = uint64_t{1} << (16 * (suit - 1) + rank - 1);
    } else {
      t->cardEntry[code] = {T::kNoCard, 0};
    }
  }
  std::vector<Entry> entries;
  entries.reserve(49205);
  collect(0, 7, 0, 0, 0, entries);
  if (!place(entries, *t)) {
    std::fputs("former seven-card tables could not be built\n", stderr);
    std::abort();
  }
  return t;
}

// Nothing checks that the key is a known one: a sum that does not come from seven cards of the
// deck still yields some slot's value.
inline uint32_t hashValue(const T& t, uint64_t hash) {
  const uint32_t bucket = static_cast<uint32_t>(hash >> (64 - T::kBucketBits));
  const uint32_t slot = (static_cast<uint32_t>(hash >> 24) + t.displacement[bucket]) & ((1u << T::kSlotBits) - 1);
  return t.value[slot];
}

inline bool keyFlush(uint64_t sum) { return ((sum + T::kSuitBias) & T::kSuitFlush) != 0; }
// Call only when keyFlush holds, since counting trailing zeros of 0 is undefined. Five cards of
// suit 2 set bit 11, and (11 - 3) / 4 = 2.
inline int flushSuit(uint64_t sum) { return (__builtin_ctzll((sum + T::kSuitBias) & T::kSuitFlush) - 3) / 4; }
inline uint32_t keyValue(const T& t, uint64_t sum) { return hashValue(t, (sum >> 16) * T::kMultiplier); }

__attribute__((noinline, cold)) inline uint32_t indexFlushValue(const T& t, const uint8_t index[7], uint64_t sum) {
  const unsigned suit = static_cast<unsigned>(flushSuit(sum));
  uint32_t ranks = 0;
  for (int i = 0; i < 7; ++i)
    if ((index[i] & 3u) == suit) ranks |= 1u << (index[i] >> 2);
  return t.flush[ranks];
}

}  // namespace detail

inline const TSevenTables& sevenTables() {
  // The first call pays for the whole build, so a benchmark should make it before timing.
  static const std::unique_ptr<TSevenTables> tables = detail::build();
  return *tables;
}

// Seven distinct cards of the deck as a pokerCardBit set.
inline uint32_t sevenCardValue(const TSevenTables& t, uint64_t cards) {
  const uint32_t c = static_cast<uint16_t>(cards), d = static_cast<uint16_t>(cards >> 16),
                 h = static_cast<uint16_t>(cards >> 32), s = static_cast<uint16_t>(cards >> 48);
  const uint32_t kc = t.rankKey[c], kd = t.rankKey[d], kh = t.rankKey[h], ks = t.rankKey[s];
  // Seven cards hold at most one flush suit, so the mark is added at most once and the sum cannot
  // overflow.
  const uint32_t key = kc + kd + kh + ks;
  if (key & TSevenTables::kFlushFlag) [[unlikely]] {
    constexpr uint32_t f = TSevenTables::kFlushFlag;
    return t.flush[(kc & f) ? c : (kd & f) ? d : (kh & f) ? h : s];
  }
  return detail::hashValue(t, uint64_t{key} * TSevenTables::kMultiplier);
}

// Seven distinct cards by index 0..51 (poker rank index x 4 + suit index).
inline uint32_t sevenIndexValue(const TSevenTables& t, const uint8_t index[7]) {
  const uint64_t* k = t.indexKey;
  const uint64_t sum = k[index[0]] + k[index[1]] + k[index[2]] + k[index[3]] + k[index[4]] + k[index[5]] + k[index[6]];
  if (detail::keyFlush(sum)) [[unlikely]]
    return detail::indexFlushValue(t, index, sum);
  return detail::keyValue(t, sum);
}

// pokerHandValue as the game called it before these tables: every card
// checked and put into a bit set, then the bit set valued.
inline uint32_t checkedHandValue(const THand64& cards) {
  if (cards.anz < 0 || cards.anz > 7) return pokerHandValue(cards);
  uint64_t mask = 0;
  for (int i = 0; i < cards.anz; ++i) {
    const TCard& c = cards.k[i];
    if (c.t < 1 || c.t > 13 || c.f < 1 || c.f > 4) return pokerHandValue(cards);
    mask |= pokerCardBit(c);
  }
  // A card given twice sets its bit only once, so the count falls short.
  if (std::popcount(mask) != cards.anz) return pokerHandValue(cards);
  return cards.anz == 7 ? sevenCardValue(sevenTables(), mask) : pokerMaskValue(mask);
}

// pokerHandValue as it stood beside these tables: seven plain cards summed
// card by card; every other hand goes the library's own route.
inline uint32_t summedHandValue(const THand64& cards) {
  if (cards.anz == 7) {
    const TSevenTables& t = sevenTables();
    uint32_t wide = 0;
#ifdef __SSE2__
    const __m128i* k = reinterpret_cast<const __m128i*>(cards.k);
    // The second load covers four places but only three belong to the hand; the mask clears the
    // last so that its content cannot count.
    const __m128i lo = _mm_loadu_si128(k), hi = _mm_and_si128(_mm_loadu_si128(k + 1), _mm_set_epi32(0, -1, -1, -1));
    const __m128i rank = _mm_set1_epi32(0x0F), suit = _mm_set1_epi32(0x0F00);
    alignas(16) uint32_t at[8];
    // Turns each card into the byte offset of its 16-byte entry. A card with t 3 and f 2 reads as
    // 0x203 and becomes 0x230 = 560, which is 35 x 16 for code 0x23.
    _mm_store_si128(reinterpret_cast<__m128i*>(at),
                    _mm_or_si128(_mm_slli_epi32(_mm_and_si128(lo, rank), 4), _mm_and_si128(lo, suit)));
    _mm_store_si128(reinterpret_cast<__m128i*>(at + 4),
                    _mm_or_si128(_mm_slli_epi32(_mm_and_si128(hi, rank), 4), _mm_and_si128(hi, suit)));
    __m128i u = _mm_or_si128(lo, hi);
    // Folds the four lanes into one, so the lowest holds every bit set in any of the seven cards.
    u = _mm_or_si128(u, _mm_shuffle_epi32(u, 0x4E));
    u = _mm_or_si128(u, _mm_shuffle_epi32(u, 0xB1));
    wide = static_cast<uint32_t>(_mm_cvtsi128_si32(u));
    const char* entries = reinterpret_cast<const char*>(t.cardEntry);
    __m128i sum = _mm_setzero_si128(), joined = _mm_setzero_si128();
    for (int i = 0; i < 7; ++i) {
      const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries + at[i]));
      sum = _mm_add_epi64(sum, e);
      joined = _mm_or_si128(joined, e);
    }
    const uint64_t keys = static_cast<uint64_t>(_mm_cvtsi128_si64(sum));
    const uint64_t bitSum = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sum, sum)));
    const uint64_t bits = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(joined, joined)));
#else
    uint64_t keys = 0, bitSum = 0, bits = 0;
    for (int i = 0; i < 7; ++i) {
      uint32_t w;
      std::memcpy(&w, &cards.k[i], sizeof w);
      wide |= w;
      // The same code as in the vector route: t from the lowest byte, f from the next.
      const TSevenTables::TCardEntry& e = t.cardEntry[(w & 0x0F) | ((w >> 4) & 0xF0)];
      keys += e.key;
      bitSum += e.bit;
      bits |= e.bit;
    }
#endif
    // The first test catches t or f above 15, whose high bits the lookup dropped; the second
    // catches codes that are no card. The third finds duplicates, because a bit added twice makes
    // the sum larger than the joined bits.
    if ((wide & 0xF0F0) == 0 && keys < TSevenTables::kNoCard && bitSum == bits) [[likely]] {
      if (detail::keyFlush(keys)) [[unlikely]]
        return t.flush[(bits >> (16 * detail::flushSuit(keys))) & 0x1FFF];
      return detail::keyValue(t, keys);
    }
  }
  return pokerHandValue(cards);
}

}  // namespace former
