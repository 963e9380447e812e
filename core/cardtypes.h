#pragma once
// Card codes and hand lists. These records are stored inside saved games, so
// their layout is a file format: packed, little-endian, sizes asserted.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#pragma pack(push, 1)

// A card: rank byte t, suit byte f, and the slot number nr that tells equal
// cards of several decks apart (0 in codes built from rank and suit alone).
struct TCard {
  uint8_t t = 0;    // rank: 1 Seven .. 8 Ace, 9..13 Two..Six, 14 Joker
  uint8_t f = 0;    // suit: 1 clubs, 2 spades, 3 hearts, 4 diamonds
  uint16_t nr = 0;  // slot 1..166 of the card's record in its pile
};
static_assert(sizeof(TCard) == 4 && offsetof(TCard, f) == 1 && offsetof(TCard, nr) == 2);

inline bool operator==(const TCard& a, const TCard& b) { return a.t == b.t && a.f == b.f && a.nr == b.nr; }

constexpr int kHandCapacity = 166;
constexpr int kHand64Capacity = 64;
constexpr int kHand25Capacity = 25;

// Hand list of up to 166 cards (794 bytes).
struct THand {
  TCard k[kHandCapacity];  // 0: cards 1..anz valid, entries above anz are stale
  int16_t anz = 0;         // 664
  uint8_t eval[88] = {};   // 666: the Tolb computer player's values kept with a hand
  uint8_t flag = 0;        // 754: inside that area; carried by conversions; a meld's owner seat
  uint8_t eval2[15] = {};  // 755: rest of the evaluation area, up to 769
  uint8_t marks[24] = {};  // 770: six bytes, then six groups of three bytes
};
static_assert(sizeof(THand) == 794);
static_assert(offsetof(THand, anz) == 664 && offsetof(THand, eval) == 666);
static_assert(offsetof(THand, flag) == 754 && offsetof(THand, marks) == 770);

// Hand list of up to 64 cards (260 bytes): poker evaluation and chip handling.
struct THand64 {
  TCard k[kHand64Capacity];  // 0
  int16_t anz = 0;           // 256
  uint8_t flag = 0;          // 258
  uint8_t spare = 0;         // 259
};
static_assert(sizeof(THand64) == 260 && offsetof(THand64, anz) == 256 && offsetof(THand64, flag) == 258);

// A card without slot number: rank byte then suit byte.
struct TCard16 {
  uint8_t t = 0;
  uint8_t f = 0;
};
static_assert(sizeof(TCard16) == 2);

// Compact hand list of up to 25 cards (52 bytes): the Schnapsen search.
struct THand25 {
  TCard16 k[kHand25Capacity];  // 0
  int8_t anz = 0;              // 50
  uint8_t flag = 0;            // 51
};
static_assert(sizeof(THand25) == 52 && offsetof(THand25, anz) == 50 && offsetof(THand25, flag) == 51);

#pragma pack(pop)

// Hands are copied by value and written raw into saved games.
static_assert(std::is_trivially_copyable_v<TCard> && std::is_trivially_copyable_v<THand>);
static_assert(std::is_trivially_copyable_v<THand64> && std::is_trivially_copyable_v<THand25>);

static_assert(offsetof(THand, eval2) == 755 && offsetof(THand, eval2) + sizeof(THand::eval2) == 770);

// Cards are counted from 1, as stored in saved games. Entries above the count
// are stale but addressable (conversions and resets touch them).
inline TCard& handAt(THand& h, int i) { assert(i >= 1 && i <= kHandCapacity); return h.k[i - 1]; }
inline const TCard& handAt(const THand& h, int i) { assert(i >= 1 && i <= kHandCapacity); return h.k[i - 1]; }
inline TCard& handAt(THand64& h, int i) { assert(i >= 1 && i <= kHand64Capacity); return h.k[i - 1]; }
inline const TCard& handAt(const THand64& h, int i) { assert(i >= 1 && i <= kHand64Capacity); return h.k[i - 1]; }
inline TCard16& handAt(THand25& h, int i) { assert(i >= 1 && i <= kHand25Capacity); return h.k[i - 1]; }
inline const TCard16& handAt(const THand25& h, int i) { assert(i >= 1 && i <= kHand25Capacity); return h.k[i - 1]; }
