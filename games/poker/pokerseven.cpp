#include "games/poker/pokerseven.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "games/poker/pokereval.h"

namespace {

using T = TPokerSevenTables;

constexpr uint32_t power5(int r) {
  uint32_t p = 1;
  for (int i = 0; i < r; ++i) p *= 5;
  return p;
}

// A key's bucket and the slot it takes before its bucket's displacement.
struct Entry {
  uint32_t bucket, slot;
  uint32_t value;
};

// A rank multiset of seven cards: its key of base-5 digits, its key of the
// hand lists' 3-bit counters and its value.
struct Multiset {
  uint32_t key;
  uint64_t listKey;
  uint32_t value;
};

// Every rank multiset of seven cards with at most four of a rank, valued by
// the bit-set route on cards spread over the suits so that none has a flush.
void collect(int rank, int left, uint32_t key, uint64_t listKey, uint64_t cards, int dealt, std::vector<Multiset>& out) {
  if (left == 0) {
    out.push_back({key, listKey, pokerMaskValue(cards)});
    return;
  }
  if (rank == 13) return;
  for (int n = 0; n <= std::min(4, left); ++n) {
    uint64_t more = cards;
    // The i-th card dealt goes to suit i mod 4: no suit gets more than two.
    for (int i = 0; i < n; ++i) more |= uint64_t{1} << (16 * ((dealt + i) % 4) + rank);
    collect(rank + 1, left - n, key + static_cast<uint32_t>(n) * power5(rank), listKey + (uint64_t{static_cast<unsigned>(n)} << (3 * rank)),
            more, dealt + n, out);
  }
}

// Hash and displace: buckets are placed largest first, each at the first
// displacement that puts all its keys into free slots.
bool place(const std::vector<Entry>& entries, uint16_t (&displacement)[1 << T::kBucketBits], uint32_t (&value)[1 << T::kSlotBits]) {
  constexpr uint32_t slotMask = (1u << T::kSlotBits) - 1;
  constexpr int buckets = 1 << T::kBucketBits;
  std::vector<std::vector<uint32_t>> members(buckets);
  for (uint32_t i = 0; i < entries.size(); ++i) members[entries[i].bucket].push_back(i);
  std::vector<int> order(buckets);
  for (int b = 0; b < buckets; ++b) order[static_cast<size_t>(b)] = b;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return members[a].size() > members[b].size(); });
  std::vector<bool> used(slotMask + 1);
  std::fill(std::begin(displacement), std::end(displacement), uint16_t{0});
  std::fill(std::begin(value), std::end(value), 0u);
  for (int b : order) {
    const auto& m = members[b];
    if (m.empty()) break;
    bool placed = false;
    for (uint32_t d = 0; d <= slotMask && !placed; ++d) {
      placed = true;
      for (size_t i = 0; i < m.size() && placed; ++i) {
        const uint32_t s = (entries[m[i]].slot + d) & slotMask;
        if (used[s]) placed = false;
        for (size_t j = 0; j < i && placed; ++j)
          placed = ((entries[m[j]].slot + d) & slotMask) != s;
      }
      if (placed) {
        displacement[b] = static_cast<uint16_t>(d);
        for (uint32_t i : m) {
          const uint32_t s = (entries[i].slot + d) & slotMask;
          used[s] = true;
          value[s] = entries[i].value;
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
    t->cardHash[bit] = rank < 13 ? power5(rank) * T::kMultiplier : 0;
  }
  for (int i = 0; i < 52; ++i) {
    const int rank = i / 4, suit = i % 4;
    t->indexKey[i] = power5(rank) | T::kSuitCount << (T::kSuitShift + T::kSuitWidth * suit);
    t->indexBit[i] = uint64_t{1} << (16 * suit + rank);
  }
  for (int a = 0; a < 52; ++a)
    for (int b = 0; b < 52; ++b) gPokerSevenIndexPairKey[a + 256 * b] = t->indexKey[a] + t->indexKey[b];
  std::vector<Multiset> sets;
  sets.reserve(49205);
  collect(0, 7, 0, 0, 0, 0, sets);
  std::vector<Entry> entries;
  entries.reserve(sets.size());
  for (const Multiset& m : sets) {
    const uint32_t hash = m.key * T::kMultiplier;
    entries.push_back({hash >> (32 - T::kBucketBits), hash, m.value});
  }
  // Four of a rank never reaches the hand lists' table.
  std::vector<Entry> listEntries;
  for (const Multiset& m : sets)
    if ((m.listKey << TPokerSevenListTables::kRankShift & TPokerSevenListTables::kFourOfARank) == 0)
      listEntries.push_back({static_cast<uint32_t>(m.listKey * T::kListMultiplier >> (64 - T::kBucketBits)),
                             static_cast<uint32_t>(m.listKey * T::kListMultiplier >> 24), m.value});
  TPokerSevenListTables& l = gPokerSevenList;
  if (!place(entries, t->displacement, t->value) || !place(listEntries, l.displacement, l.value)) {
    // The multiplier is fixed and the tests build the tables, so this cannot
    // happen in a shipped program.
    std::fputs("poker: seven-card tables could not be built\n", stderr);
    std::abort();
  }
  // The card keys last: until they are set no hand list counts seven cards,
  // and the route it goes instead builds the tables.
  for (int code = 1; code <= 15; ++code)
    for (int suit = 1; suit <= 4; ++suit) {
      const int rank = pokerRank(code);
      if (rank < 1) continue;
      // The rank byte and the suit byte as they lie in memory, read as one word.
      const unsigned char bytes[2] = {static_cast<unsigned char>(code), static_cast<unsigned char>(suit)};
      uint16_t word;
      std::memcpy(&word, bytes, sizeof word);
      l.cardBit[word] = uint64_t{1} << (16 * (suit - 1) + rank - 1);
      l.cardKey[word] = uint64_t{1} << (TPokerSevenListTables::kRankShift + 3 * (rank - 1)) |
                        uint64_t{1} << (4 * (suit - 1)) | TPokerSevenListTables::kCardCount;
    }
  return t;
}

}  // namespace

const TPokerSevenTables* gPokerSevenTables = nullptr;
TPokerSevenListTables gPokerSevenList;
uint64_t gPokerSevenIndexPairKey[kPokerSevenIndexPairs];

const TPokerSevenTables& pokerSevenTablesBuilt() {
  static const std::unique_ptr<T> tables = build();
  gPokerSevenTables = tables.get();
  return *tables;
}

__attribute__((noinline, cold)) uint32_t pokerSevenIndexFlushValue(const TPokerSevenTables& t, const uint8_t index[7],
                                                                 uint64_t sum) {
  const uint64_t* b = t.indexBit;
  const uint64_t cards = b[index[0]] | b[index[1]] | b[index[2]] | b[index[3]] | b[index[4]] | b[index[5]] | b[index[6]];
  return pokerSevenFlushValue(t, cards, pokerSevenFlushSuit(sum));
}

__attribute__((noinline, cold)) bool pokerSevenListOddValue(const THand64& cards, uint64_t sum, uint32_t& value) {
  if (sum >> 60) return false;  // not seven cards of the deck
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(cards.k);
  uint64_t bits = 0, bitSum = 0;
  for (int i = 0; i < 7; ++i) {
    uint16_t word;
    std::memcpy(&word, bytes + sizeof(TCard) * static_cast<size_t>(i), sizeof word);
    bits |= gPokerSevenList.cardBit[word];
    bitSum += gPokerSevenList.cardBit[word];
  }
  if (bits != bitSum) return false;  // a card listed twice
  // Seven cards of the deck counted: the tables are built.
  value = pokerSevenCardValue(*gPokerSevenTables, bits);
  return true;
}
