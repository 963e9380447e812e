#pragma once
// Piles: everything on the table lies in one. A pile (TSpieler) holds up to 166
// card records, each a card code with where and how the card lies and moves,
// plus the pile's own hand list of the codes. Games reason on the hand list;
// the table scene places and animates the card records. piletohand and
// handtopile keep the two in step; everything but the codes stays by position.
//
// The records are memory only, but they are copied whole (pile images around
// computer moves, the shadow piles), so they stay plain and trivially
// copyable: no pointers, no heap strings. Layouts follow natural 32-bit
// alignment with the padding written out.
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/cardtypes.h"

constexpr int kPileCount = 20;         // piles 1..20, shadows -1..-20
constexpr int kPileCapacity = kHandCapacity;

#pragma pack(push, 1)

// A place on the table: position in table units and three angles in degrees.
struct TPlacement {
  float x = 0, y = 0, z = 0;
  float a1 = 0, a2 = 0, a3 = 0;
};
static_assert(sizeof(TPlacement) == 24);

// Where one card lies within its pile. The first 60 bytes (pos up to the six
// movement values) are the placement block the table scene moves as one; the
// card id and the meld fields follow the card through sorting and adding.
struct TCardPlacement {
  TPlacement pos;           // 0: offset and turn relative to the pile
  uint8_t sideways = 0;     // 24: 1 when bent across its other axis (hand cards)
  uint8_t pad0[3] = {};     // 25
  float taper = 0;          // 28: bend shape 0..1
  float bend = 0;           // 32: bend amount
  float moveValues[6] = {}; // 36: owned by the card movement
  int32_t cardId = 0;       // 60: pile * 50 + position when dealt
  int32_t hi = 0;           // 64: meld number 1..60 on the meld pile
  int32_t slot = 0;         // 68: place 1..64 of the card in its meld
};
static_assert(sizeof(TCardPlacement) == 72);
static_assert(offsetof(TCardPlacement, sideways) == 24 && offsetof(TCardPlacement, taper) == 28);
static_assert(offsetof(TCardPlacement, bend) == 32 && offsetof(TCardPlacement, moveValues) == 36);
static_assert(offsetof(TCardPlacement, cardId) == 60 && offsetof(TCardPlacement, hi) == 64);
static_assert(offsetof(TCardPlacement, slot) == 68);
constexpr size_t kPlacementBlockSize = offsetof(TCardPlacement, cardId);  // 60

// A card's pose while it is animated.
struct TCardPose {
  float x = 0, y = 0, z = 0;  // 0
  float off1 = 0, off2 = 0;   // 12: two further offsets
  float a1 = 0, a2 = 0, a3 = 0;  // 20: three angles
  uint8_t sideways = 0;       // 32
  uint8_t pad0[3] = {};       // 33
  float bend = 0;             // 36
  float sway = 0;             // 40: sway phase
  float taper = 0;            // 44
};
static_assert(sizeof(TCardPose) == 48 && offsetof(TCardPose, sideways) == 32 && offsetof(TCardPose, taper) == 44);

// Flight and lift state of one card, owned by the table scene.
struct TCardAnim {
  uint8_t moving = 0;        // 0: 1 while animated
  uint8_t flightMode = 0;    // 1
  uint8_t pad0[2] = {};      // 2
  float progress = 0;        // 4: 0 at the start, 1 at the target
  float speed = 0;           // 8
  uint8_t animKind = 0;      // 12
  uint8_t pad1[3] = {};      // 13
  TCardPose pose;            // 16
  int32_t toPile = 0;        // 64
  int32_t toIndex = 0;       // 68
  int32_t fromPile = 0;      // 72
  int32_t fromIndex = 0;     // 76
  int32_t pathStyle = 0;     // 80
  float jitter = 0;          // 84
  int32_t queueEntry = 0;    // 88
  float startDelay = 0;      // 92
  float holdAtTarget = 0;    // 96
  int32_t drawStyle = 0;     // 100
  uint8_t landed = 0;        // 104
  uint8_t started = 0;       // 105
  uint8_t pad2[2] = {};      // 106
  int32_t variant = 0;       // 108
};
static_assert(sizeof(TCardAnim) == 112);
static_assert(offsetof(TCardAnim, progress) == 4 && offsetof(TCardAnim, speed) == 8);
static_assert(offsetof(TCardAnim, animKind) == 12 && offsetof(TCardAnim, pose) == 16);
static_assert(offsetof(TCardAnim, pose) + offsetof(TCardPose, sideways) == 48);
static_assert(offsetof(TCardAnim, pose) + offsetof(TCardPose, bend) == 52);
static_assert(offsetof(TCardAnim, pose) + offsetof(TCardPose, sway) == 56);
static_assert(offsetof(TCardAnim, pose) + offsetof(TCardPose, taper) == 60);
static_assert(offsetof(TCardAnim, toPile) == 64 && offsetof(TCardAnim, toIndex) == 68);
static_assert(offsetof(TCardAnim, fromPile) == 72 && offsetof(TCardAnim, fromIndex) == 76);
static_assert(offsetof(TCardAnim, pathStyle) == 80 && offsetof(TCardAnim, jitter) == 84);
static_assert(offsetof(TCardAnim, queueEntry) == 88 && offsetof(TCardAnim, startDelay) == 92);
static_assert(offsetof(TCardAnim, holdAtTarget) == 96 && offsetof(TCardAnim, drawStyle) == 100);
static_assert(offsetof(TCardAnim, landed) == 104 && offsetof(TCardAnim, started) == 105);
static_assert(offsetof(TCardAnim, variant) == 108);

// One card on the table.
struct TPileCard {
  TCard code;           // 0: nr = position when the hand list was last refreshed
  TCardPlacement place; // 4: placement block (60), card id 64, hi 68, meld place 72
  TCardAnim anim;       // 76
};
static_assert(sizeof(TPileCard) == 188);
static_assert(offsetof(TPileCard, place) == 4 && offsetof(TPileCard, anim) == 76);
static_assert(offsetof(TPileCard, place) + offsetof(TCardPlacement, cardId) == 64);
static_assert(offsetof(TPileCard, place) + offsetof(TCardPlacement, hi) == 68);
static_assert(offsetof(TPileCard, place) + offsetof(TCardPlacement, slot) == 72);

// Slide of a whole pile to a new placement.
struct TPileSlide {
  uint8_t active = 0;   // 0
  uint8_t pad0[3] = {}; // 1
  float progress = 0;   // 4
  uint8_t state = 0;    // 8: 2 while sliding
  uint8_t pad1[3] = {}; // 9
  TPlacement target;    // 12
  float value = 0;      // 36
  float speed = 0;      // 40
  int32_t startTick = 0;  // 44
};
static_assert(sizeof(TPileSlide) == 48 && offsetof(TPileSlide, state) == 8 && offsetof(TPileSlide, target) == 12);
static_assert(offsetof(TPileSlide, value) == 36 && offsetof(TPileSlide, speed) == 40);
static_assert(offsetof(TPileSlide, startTick) == 44);

// The Tolb computer player's 24 bytes per pile: four bytes, two text
// references and four bytes of its own, then the role copied by piletohand.
// Kept as plain bytes so a pile never owns heap memory.
struct TTolbPileRec {
  uint8_t data[20] = {};  // 0
  int32_t role = 0;       // 20
};
static_assert(sizeof(TTolbPileRec) == 24 && offsetof(TTolbPileRec, role) == 20);

// One pile.
struct TSpieler {
  TPileCard k[kPileCapacity];  // 0: cards 1..count are valid
  int32_t count = 0;           // 31,208
  int32_t role = 0;            // 31,212: the seat, or the pile's role
  TPlacement homePlacement;    // 31,216: where the pile rests
  TPlacement shownPlacement;   // 31,240: where it is drawn now
  THand hand;                  // 31,264: the codes of k, nr = position
  uint8_t pad0[2] = {};        // 32,058
  TPileSlide slide;            // 32,060
  TTolbPileRec tolb;           // 32,108
};
static_assert(offsetof(TSpieler, count) == 31208 && offsetof(TSpieler, role) == 31212);
static_assert(offsetof(TSpieler, homePlacement) == 31216 && offsetof(TSpieler, shownPlacement) == 31240);
static_assert(offsetof(TSpieler, hand) == 31264 && offsetof(TSpieler, slide) == 32060);
static_assert(offsetof(TSpieler, tolb) == 32108 && sizeof(TSpieler) == 32132);

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<TPileCard> && std::is_trivially_copyable_v<TSpieler>);

// Card records are counted from 1.
inline TPileCard& pileCardAt(TSpieler& pile, int i) { assert(i >= 1 && i <= kPileCapacity); return pile.k[i - 1]; }
inline const TPileCard& pileCardAt(const TSpieler& pile, int i) {
  assert(i >= 1 && i <= kPileCapacity);
  return pile.k[i - 1];
}

// The two pile arrays: real piles 1..20 (1..10 seats, 11 deck, 12 table pile,
// 13 stock, 14 card to match, 15..20 game piles) and their shadows.
extern TSpieler pileTable[kPileCount];
extern TSpieler shadowTable[kPileCount];

// Pile by number: 1..20 the real piles, -1..-20 the shadow piles. Inline:
// the table and the computer players look piles up in their inner loops.
[[noreturn]] void pileNumberError();
inline TSpieler& pileAt(int number) {
  if (number >= 1 && number <= kPileCount) [[likely]] return pileTable[number - 1];
  if (number <= -1 && number >= -kPileCount) return shadowTable[-number - 1];
  pileNumberError();
}

// The piles whose records may hold a card in motion, each with the highest
// slot that may: a table that lands every flight at once visits only these,
// not every record of every pile each frame. Whatever starts a card moving,
// or copies moving records into a pile, notes the pile; the animation drops
// it once it finds the pile at rest. Shadow piles count with their real pile.
struct TPileMotion {
  uint32_t noted = 0;  // bit n: pile n or -n
  int16_t top[kPileCount + 1] = {};
};
extern TPileMotion pileMotion;
inline void notePileMotion(int pile, int slot) {
  const int n = pile < 0 ? -pile : pile;
  if (n < 1 || n > kPileCount) return;
  pileMotion.noted |= 1u << n;
  if (slot > pileMotion.top[n]) pileMotion.top[n] = static_cast<int16_t>(slot < kPileCapacity ? slot : kPileCapacity);
}
// The number of a pile record (-20..20), 0 for a record outside the tables.
inline int pileNumberOf(const TSpieler& pile) {
  if (&pile >= pileTable && &pile < pileTable + kPileCount) return static_cast<int>(&pile - pileTable) + 1;
  if (&pile >= shadowTable && &pile < shadowTable + kPileCount) return -(static_cast<int>(&pile - shadowTable) + 1);
  return 0;
}

// The code of a card record as one 32-bit word, and that word written with
// a slot number as the hand list keeps it: field by field the packed records
// were copied byte by byte, and the hand lists are refreshed every frame.
inline uint32_t codeWord(const TPileCard& rec) {
  uint32_t v;
  std::memcpy(&v, &rec.code, sizeof v);
  return v;
}
inline void putSlotted(TCard& out, uint32_t word, int slot) {
  const uint32_t v = (word & 0xffffu) | (static_cast<uint32_t>(slot) << 16);
  std::memcpy(static_cast<void*>(&out), &v, sizeof v);
}
static_assert(sizeof(TCard) == sizeof(uint32_t) && std::endian::native == std::endian::little);

// Refreshes the pile's hand list from its card records (nr := position) and
// copies the role into the Tolb record.
void piletohand(TSpieler& pile);
// Writes the hand list's codes back into card records 1..anz and sets count.
void handtopile(TSpieler& pile);
// A copy of card record 1 of pile 14, the card to match.
void topcard(TPileCard& out);
// Position of the first card with the record's rank, suit and card id. When
// nothing matches the result is the pile's count: callers compare the card at
// that position to tell a last-position match from none. pileFind says 0.
int32_t pilefindrec(const TPileCard& rec, const TSpieler& pile);
int32_t pileFind(const TPileCard& rec, const TSpieler& pile);
// Adds a card's rank, suit and card id at the end or the front; everything else
// of the target records stays by position.
void pileaddrec(TSpieler& pile, const TPileCard& rec, bool atFront);
