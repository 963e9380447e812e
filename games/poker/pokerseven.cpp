#include "games/poker/pokerseven.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "games/poker/pokereval.h"

namespace {

using T = TPokerSevenTables;

struct FreeBlock {
  void operator()(void* p) const { std::free(p); }
};

constexpr uint32_t power5(int r) {
  uint32_t p = 1;
  for (int i = 0; i < r; ++i) p *= 5;
  return p;
}

struct Entry {
  uint64_t hash;
  uint32_t value;
};

// Every rank multiset of seven cards with at most four of a rank, valued by
// the bit-set route on cards spread over the suits so that none has a flush.
void collect(int rank, int left, uint32_t key, uint64_t cards, int dealt, std::vector<Entry>& out) {
  if (left == 0) {
    out.push_back({uint64_t{key} * T::kMultiplier, pokerMaskValue(cards)});
    return;
  }
  if (rank == 13) return;
  for (int n = 0; n <= std::min(4, left); ++n) {
    uint64_t more = cards;
    // The i-th card dealt goes to suit i mod 4: no suit gets more than two.
    for (int i = 0; i < n; ++i) more |= uint64_t{1} << (16 * ((dealt + i) % 4) + rank);
    collect(rank + 1, left - n, key + static_cast<uint32_t>(n) * power5(rank), more, dealt + n, out);
  }
}

// Hash and displace: buckets are placed largest first, each at the first
// displacement that puts all its keys into free slots.
bool place(const std::vector<Entry>& entries, T& t) {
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
    if (m.empty()) break;
    bool placed = false;
    for (uint32_t d = 0; d <= slotMask && !placed; ++d) {
      placed = true;
      for (size_t i = 0; i < m.size() && placed; ++i) {
        const uint32_t s = (static_cast<uint32_t>(entries[m[i]].hash >> 24) + d) & slotMask;
        if (used[s]) placed = false;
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

std::unique_ptr<T> build() {
  auto t = std::make_unique<T>();
  for (uint32_t m = 0; m < (1u << 13); ++m) {
    uint32_t key = 0;
    for (int r = 0; r < 13; ++r)
      if (m & (1u << r)) key += power5(r);
    const bool flush = std::popcount(m) >= 5;
    t->rankKey[m] = key | (flush ? T::kFlushFlag : 0);
    t->flush[m] = flush ? pokerMaskValue(m) : 0;
  }
  for (int bit = 0; bit < 64; ++bit) {
    const int rank = bit % 16;
    t->cardHash[bit] = rank < 13 ? uint64_t{power5(rank)} * T::kMultiplier : 0;
  }
  for (int i = 0; i < 52; ++i) {
    const int rank = i / 4, suit = i % 4;
    t->indexKey[i] = power5(rank) | T::kSuitCount << (T::kSuitShift + T::kSuitWidth * suit);
  }
  // calloc hands out zero pages that stay untouched where no card lies. One
  // entry more leaves room to start the entries on a 16-byte boundary.
  static const std::unique_ptr<char, FreeBlock> block(
      static_cast<char*>(std::calloc((size_t{1} << 16) + 1, sizeof(T::TCardEntry))));
  if (!block) throw std::bad_alloc();
  T::TCardEntry* const words = reinterpret_cast<T::TCardEntry*>(
      block.get() + (-reinterpret_cast<uintptr_t>(block.get()) & (alignof(T::TCardEntry) - 1)));
  for (int code = 1; code <= 15; ++code)
    for (int suit = 1; suit <= 4; ++suit) {
      const int rank = pokerRank(code);
      if (rank < 1) continue;
      // The rank byte and the suit byte as they lie in memory, read as one word.
      const unsigned char bytes[2] = {static_cast<unsigned char>(code), static_cast<unsigned char>(suit)};
      uint16_t word;
      std::memcpy(&word, bytes, sizeof word);
      T::TCardEntry& e = words[word];
      e.key = power5(rank - 1) | T::kSuitCount << (T::kSuitShift + T::kSuitWidth * (suit - 1)) | T::kCardCount;
      e.bit = uint64_t{1} << (16 * (suit - 1) + rank - 1);
    }
  t->cardEntry = words;
  std::vector<Entry> entries;
  entries.reserve(49205);
  collect(0, 7, 0, 0, 0, entries);
  if (!place(entries, *t)) {
    // The multiplier is fixed and the tests build the tables, so this cannot
    // happen in a shipped program.
    std::fputs("poker: seven-card tables could not be built\n", stderr);
    std::abort();
  }
  return t;
}

}  // namespace

const TPokerSevenTables* gPokerSevenTables = nullptr;

const TPokerSevenTables& pokerSevenTablesBuilt() {
  static const std::unique_ptr<T> tables = build();
  gPokerSevenTables = tables.get();
  return *tables;
}

__attribute__((noinline, cold)) uint32_t pokerSevenIndexFlushValue(const TPokerSevenTables& t, const uint8_t index[7],
                                                                 uint64_t sum) {
  const unsigned suit = static_cast<unsigned>(pokerSevenFlushSuit(sum));
  uint32_t ranks = 0;
  for (int i = 0; i < 7; ++i)
    if ((index[i] & 3u) == suit) ranks |= 1u << (index[i] >> 2);
  return t.flush[ranks];
}

// A flush, or a list that is not seven distinct cards of the deck.
__attribute__((noinline, cold)) bool pokerSevenListOddValue(const TPokerSevenTables& t, uint64_t keys, uint64_t bitSum,
                                                            uint64_t bits, uint32_t& value) {
  if ((keys >> 60) != 0 || bitSum != bits) return false;
  value = pokerSevenFlushValue(t, bits, pokerSevenFlushSuit(keys));
  return true;
}
