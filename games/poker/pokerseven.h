#pragma once
// Seven-card hand values from rank keys: the quickest route for exactly seven
// cards of the 52-card deck, held as the bit set of pokerCardBit. It gives the
// same value as pokerMaskValue for every such hand.
//
// Without a flush the value depends only on how often each rank occurs. Each
// rank counts 5^(rank - 1), so the sum of a hand (its rank key) is a base-5
// number with one digit per rank, distinct for every rank multiset. The key is
// multiplied by an odd constant; the top bits of the product pick a bucket, a
// middle part plus the bucket's displacement picks the slot of a table that
// holds each of the 49,205 seven-card rank multisets exactly once. A flush
// depends only on the ranks of its suit, which index a table directly.
//
// Since the key is a plain sum and multiplying distributes over it, a walk
// that adds one card at a time can carry the product itself (cardHash) and
// skip the multiplication.
#include <cstdint>

struct TPokerSevenTables {
  static constexpr int kSlotBits = 16;
  static constexpr int kBucketBits = 14;
  static constexpr uint32_t kFlushFlag = 0x80000000u;
  static constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

  // Sum of 5^(rank - 1) over the ranks of a suit; kFlushFlag when the suit
  // holds five or more of them (one suit at most in seven cards).
  uint32_t rankKey[1 << 13];
  // Value of a flush (or straight flush) in a suit holding these ranks.
  uint32_t flush[1 << 13];
  // Per pokerCardBit position: the card's rank key times kMultiplier.
  uint64_t cardHash[64];
  // A card's share of a hand summed card by card: one in its suit's counter
  // (4 bits at 4 x suit index) and its rank key shifted up by 16. A suit
  // holds five cards when its counter plus 3 (kSuitBias) sets the top bit.
  // Keys of what is not a card count in the top byte (kNoCard).
  static constexpr uint64_t kSuitBias = 0x3333;
  static constexpr uint64_t kSuitFlush = 0x8888;
  static constexpr uint64_t kNoCard = 1ull << 56;
  // By card index 0..51 (poker rank index 0 Two .. 12 Ace, times 4, plus the
  // suit index).
  uint64_t indexKey[52];
  // By (suit << 4 | rank code) of a card: its key and pokerCardBit; kNoCard
  // and no bit for what is not a card of the 52-card deck.
  struct TCardEntry {
    uint64_t key;
    uint64_t bit;
  };
  TCardEntry cardEntry[256];
  uint16_t displacement[1 << kBucketBits];
  uint32_t value[1 << kSlotBits];
};

// Built on first use (a few milliseconds), then shared; about 360 KB.
const TPokerSevenTables& pokerSevenTablesBuilt();
// The tables once built, without a call per hand.
extern const TPokerSevenTables* gPokerSevenTables;
inline const TPokerSevenTables& pokerSevenTables() {
  if (gPokerSevenTables) [[likely]]
    return *gPokerSevenTables;
  return pokerSevenTablesBuilt();
}

// Value of a hand without a flush, from its rank key times kMultiplier.
inline uint32_t pokerSevenHashValue(const TPokerSevenTables& t, uint64_t hash) {
  const uint32_t bucket = static_cast<uint32_t>(hash >> (64 - TPokerSevenTables::kBucketBits));
  const uint32_t slot = (static_cast<uint32_t>(hash >> 24) + t.displacement[bucket]) & ((1u << TPokerSevenTables::kSlotBits) - 1);
  return t.value[slot];
}

// Value of a flush in suit 0..3 of the card bit set.
inline uint32_t pokerSevenFlushValue(const TPokerSevenTables& t, uint64_t cards, int suit) {
  return t.flush[(cards >> (16 * suit)) & 0x1FFF];
}

// The suit index 0..3 whose counter shows a flush in a summed key.
inline int pokerSevenFlushSuit(uint64_t sum) {
  return (__builtin_ctzll((sum + TPokerSevenTables::kSuitBias) & TPokerSevenTables::kSuitFlush) - 3) / 4;
}
inline bool pokerSevenKeyFlush(uint64_t sum) {
  return ((sum + TPokerSevenTables::kSuitBias) & TPokerSevenTables::kSuitFlush) != 0;
}
// Value of a summed key without a flush.
inline uint32_t pokerSevenKeyValue(const TPokerSevenTables& t, uint64_t sum) {
  return pokerSevenHashValue(t, (sum >> 16) * TPokerSevenTables::kMultiplier);
}

// The flush of seven cards by card index (rare, so kept out of line).
uint32_t pokerSevenIndexFlushValue(const TPokerSevenTables& t, const uint8_t index[7], uint64_t sum);

// Value of seven distinct cards given by card index (0..51): the keys are
// summed, so no bit set is built unless the hand holds a flush.
inline uint32_t pokerSevenIndexValue(const TPokerSevenTables& t, const uint8_t index[7]) {
  const uint64_t* k = t.indexKey;
  const uint64_t sum = k[index[0]] + k[index[1]] + k[index[2]] + k[index[3]] + k[index[4]] + k[index[5]] + k[index[6]];
  if (pokerSevenKeyFlush(sum)) [[unlikely]]
    return pokerSevenIndexFlushValue(t, index, sum);
  return pokerSevenKeyValue(t, sum);
}

// Value of exactly seven distinct cards of the 52-card deck (bits as
// pokerCardBit sets them).
inline uint32_t pokerSevenCardValue(const TPokerSevenTables& t, uint64_t cards) {
  // Bits 13 to 15 of each suit are clear in a valid set, so no masking.
  const uint32_t c = static_cast<uint16_t>(cards), d = static_cast<uint16_t>(cards >> 16),
                 h = static_cast<uint16_t>(cards >> 32), s = static_cast<uint16_t>(cards >> 48);
  const uint32_t kc = t.rankKey[c], kd = t.rankKey[d], kh = t.rankKey[h], ks = t.rankKey[s];
  const uint32_t key = kc + kd + kh + ks;
  if (key & TPokerSevenTables::kFlushFlag) [[unlikely]] {
    constexpr uint32_t f = TPokerSevenTables::kFlushFlag;
    return t.flush[(kc & f) ? c : (kd & f) ? d : (kh & f) ? h : s];
  }
  return pokerSevenHashValue(t, uint64_t{key} * TPokerSevenTables::kMultiplier);
}
