#pragma once
// Seven-card hand values from rank keys: the quickest route for exactly seven
// cards of the 52-card deck, held as the bit set of pokerCardBit. It gives the
// same value as pokerMaskValue for every such hand.
//
// Without a flush the value depends only on how often each rank occurs. Each
// rank counts 5^(rank - 1), so the sum of a hand (its rank key) is a base-5
// number with one digit per rank, distinct for every rank multiset. The key is
// multiplied by an odd constant in 32 bits; the top bits of the product pick
// a bucket, its low bits plus the bucket's displacement pick the slot of a
// table that holds each of the 49,205 seven-card rank multisets exactly
// once. A flush depends only on the ranks of its suit, which index a table
// directly.
//
// Since the key is a plain sum and multiplying distributes over it, a walk
// that adds one card at a time can carry the product itself (cardHash) and
// skip the multiplication.
#include <cstdint>
#include <cstring>

#include "core/cardtypes.h"

struct TPokerSevenTables {
  static constexpr int kSlotBits = 16;
  static constexpr int kBucketBits = 14;
  static constexpr uint32_t kFlushFlag = 0x80000000u;
  // Rank keys fit 32 bits and are hashed in 32 bits: the product's top bits
  // pick the bucket, its low 16 bits plus the bucket's displacement the slot.
  static constexpr uint32_t kMultiplier = 0x9E3779B9u;
  // The hand lists' wider keys are hashed in 64 bits.
  static constexpr uint64_t kListMultiplier = 0x9E3779B97F4A7C15ull;

  // Sum of 5^(rank - 1) over the ranks of a suit; kFlushFlag when the suit
  // holds five or more of them (one suit at most in seven cards).
  uint32_t rankKey[1 << 13];
  // Value of a flush (or straight flush) in a suit holding these ranks.
  uint32_t flush[1 << 13];
  // Per pokerCardBit position: the card's rank key times kMultiplier.
  uint32_t cardHash[64];
  // A card's share of a hand summed card by card: its rank key in the low 32
  // bits, and 13 in a 7-bit counter of its suit (bits 32 + 7 x suit index).
  // Five to seven cards of a suit make 65 to 91, which sets the counter's
  // top bit (kSuitFlush); four make 52, which does not. So neither a bias
  // nor a shift stands between the sum and the flush test or the hash.
  static constexpr int kSuitShift = 32;
  static constexpr int kSuitWidth = 7;
  static constexpr uint64_t kSuitCount = 13;
  static constexpr uint64_t kSuitFlush = (1ull << 6 | 1ull << 13 | 1ull << 20 | 1ull << 27) << kSuitShift;
  // By card index 0..51 (poker rank index 0 Two .. 12 Ace, times 4, plus the
  // suit index).
  uint64_t indexKey[52];
  // The same cards' pokerCardBit, for the rare flush.
  uint64_t indexBit[52];
  uint16_t displacement[1 << kBucketBits];
  uint32_t value[1 << kSlotBits];
};

// Card indices two at a time: the summed indexKey of indices a and b at
// a + 256 b, so that one 16-bit read of two index bytes finds a pair's key
// (the same either way round, whatever the byte order). Rows 0..51 only,
// since no index exceeds 51: about 104 KB beside the tables above. Built with
// them.
constexpr int kPokerSevenIndexPairs = 52 * 256;
extern uint64_t gPokerSevenIndexPairKey[kPokerSevenIndexPairs];

// Hand lists have tables of their own, so that a card costs one read and
// one add. A card's key holds its suit in a 4-bit counter (bit 4 x suit
// index), its rank in a 3-bit counter (bit 16 + 3 x rank index) and a card
// count from bit 60 up. A list's sum starts at kBias: 3 in each suit counter,
// so that five cards of a suit set its top bit, and 9 in the card count, so
// that seven cards of the deck carry it out of the word. One test of kOdd
// then finds a flush, four or more cards of a rank (four of a kind is rare;
// more is a card listed twice) and a list that is not seven cards of the
// deck; all of them go the bit-set route. Otherwise the sum shifted down by
// kRankShift is the rank counters alone, at most three each, and is hashed
// as the rank keys are.
//
// Why a hash and not rank keys whose sum reads the value table directly:
// the least keys that keep the sums of all seven-card rank multisets apart
// (each rank's key the least that does, 0, 1, 5, 22, 98, 453, ..., 1,479,181)
// sum to as much as 7,825,759, and 3,700,118 without four of a rank. A table
// that wide takes 7 to 32 MB, and such a key leaves no room in the word for
// the rank counters that catch a card listed twice. Read directly it won only
// while the hands stayed few enough for the cache; over 65,536 different
// hands it was a quarter slower than the hash.
struct TPokerSevenListTables {
  static constexpr int kRankShift = 16;
  static constexpr uint64_t kCardCount = uint64_t{1} << 60;
  static constexpr uint64_t kBias = 9 * kCardCount | 0x3333;
  static constexpr uint64_t kFourOfARank = 04444444444444ull << kRankShift;
  static constexpr uint64_t kOdd = 15 * kCardCount | kFourOfARank | 0x8888;
  // By a card's first two bytes as one 16-bit word (rank code, then suit
  // code above it); zero for every word that is not a card of the 52-card
  // deck, and for all until the tables are built.
  uint64_t cardKey[1 << 16];
  // The same words' pokerCardBit, for the lists that go the bit-set route.
  uint64_t cardBit[1 << 16];
  uint16_t displacement[1 << TPokerSevenTables::kBucketBits];
  uint32_t value[1 << TPokerSevenTables::kSlotBits];
};
// Static, so that its address is known and no pointer is read per hand.
extern TPokerSevenListTables gPokerSevenList;
// A list that failed the test of kOdd: a flush or four of a rank valued from
// the bit set; false for a card listed twice and anything that is not seven
// cards of the deck.
bool pokerSevenListOddValue(const THand64& cards, uint64_t sum, uint32_t& value);

// Built on first use (a few milliseconds), then shared; about 360 KB, the
// index pairs' keys and the hand lists' tables (about 300 KB of them in use:
// of each table by card word only the four pages that hold the deck's 52
// entries).
const TPokerSevenTables& pokerSevenTablesBuilt();
// The tables once built, without a call per hand.
extern const TPokerSevenTables* gPokerSevenTables;
inline const TPokerSevenTables& pokerSevenTables() {
  if (gPokerSevenTables) [[likely]]
    return *gPokerSevenTables;
  return pokerSevenTablesBuilt();
}

// Value of a hand without a flush, from its rank key times kMultiplier.
inline uint32_t pokerSevenHashValue(const TPokerSevenTables& t, uint32_t hash) {
  const uint32_t bucket = hash >> (32 - TPokerSevenTables::kBucketBits);
  const uint32_t slot = (hash + t.displacement[bucket]) & ((1u << TPokerSevenTables::kSlotBits) - 1);
  return t.value[slot];
}

// Value of a flush in suit 0..3 of the card bit set.
inline uint32_t pokerSevenFlushValue(const TPokerSevenTables& t, uint64_t cards, int suit) {
  return t.flush[(cards >> (16 * suit)) & 0x1FFF];
}

// The suit index 0..3 whose counter shows a flush in a summed key.
inline int pokerSevenFlushSuit(uint64_t sum) {
  return (__builtin_ctzll(sum & TPokerSevenTables::kSuitFlush) - TPokerSevenTables::kSuitShift - 6) /
         TPokerSevenTables::kSuitWidth;
}
inline bool pokerSevenKeyFlush(uint64_t sum) { return (sum & TPokerSevenTables::kSuitFlush) != 0; }
// Value of a summed key without a flush.
inline uint32_t pokerSevenKeyValue(const TPokerSevenTables& t, uint64_t sum) {
  return pokerSevenHashValue(t, static_cast<uint32_t>(sum) * TPokerSevenTables::kMultiplier);
}

// The flush of seven cards by card index (rare, so kept out of line).
uint32_t pokerSevenIndexFlushValue(const TPokerSevenTables& t, const uint8_t index[7], uint64_t sum);

// Value of seven distinct cards given by card index (0..51): the keys are
// summed, three pairs and the last card, so no bit set is built unless the
// hand holds a flush.
inline uint32_t pokerSevenIndexValue(const TPokerSevenTables& t, const uint8_t index[7]) {
  uint16_t ab, cd, ef;
  std::memcpy(&ab, index, sizeof ab);
  std::memcpy(&cd, index + 2, sizeof cd);
  std::memcpy(&ef, index + 4, sizeof ef);
  const uint64_t* p = gPokerSevenIndexPairKey;
  const uint64_t sum = p[ab] + p[cd] + p[ef] + t.indexKey[index[6]];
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
  return pokerSevenHashValue(t, key * TPokerSevenTables::kMultiplier);
}

// Value of the first seven entries of a hand list when they are seven
// distinct cards of the 52-card deck without a flush or four of a kind;
// false for every other list. The cards' keys are summed; what is not a card
// of the deck adds nothing, so fewer than seven cards are counted. A card
// listed twice counts as one more card of its rank, as the shape walk counts
// it; without five of a suit or four of a rank that gives the shape walk's
// value. Inline, since the estimators call it by the million.
inline bool pokerSevenListValue(const THand64& cards, uint32_t& value) {
  using L = TPokerSevenListTables;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(cards.k);
  uint64_t sum = L::kBias;
  for (int i = 0; i < 7; ++i) {
    uint16_t word;
    std::memcpy(&word, bytes + sizeof(TCard) * static_cast<size_t>(i), sizeof word);
    sum += gPokerSevenList.cardKey[word];
  }
  if (sum & L::kOdd) [[unlikely]]
    return pokerSevenListOddValue(cards, sum, value);
  const uint64_t hash = (sum >> L::kRankShift) * TPokerSevenTables::kListMultiplier;
  const uint32_t bucket = static_cast<uint32_t>(hash >> (64 - TPokerSevenTables::kBucketBits));
  const uint32_t slot = (static_cast<uint32_t>(hash >> 24) + gPokerSevenList.displacement[bucket]) &
                        ((1u << TPokerSevenTables::kSlotBits) - 1);
  value = gPokerSevenList.value[slot];
  return true;
}
