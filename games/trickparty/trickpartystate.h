#pragma once
// The records the two four-seat party games (a called partner, or partners by
// a card) keep in their regions of the saved game state: what each seat
// believes about the parties, and the computer players' memory of the cards.
// Part of the saved-game format: packed, little-endian, every offset asserted.
// Data only.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/cardtypes.h"

// Party values of a belief or a guess.
constexpr int32_t kPartyUnknown = 9;
constexpr int32_t kPartyDeclarer = 10;  // the declarer's party
constexpr int32_t kPartyOther = 11;     // the other party
constexpr int32_t kPartyNone = 0;       // everybody for himself
constexpr int32_t kPartyMarriageSolo = 4;

#pragma pack(push, 1)

// What one view (0: known to all, 1..4: known to that seat) holds about the parties.
struct TPartyView {
  int32_t belief[4];          // 0    seats 1..4 (use beliefOf)
  int32_t guess[4];           // 16
  int32_t partyScore[4];      // 32
  int32_t partyEvidence[4][4];  // 48  [giver][receiver]
  int32_t gameType;           // 112
  int32_t reserved[3];        // 116
  uint8_t revealed;           // 128
  uint8_t pad129[3];          // 129
};
static_assert(sizeof(TPartyView) == 132 && offsetof(TPartyView, guess) == 16 &&
              offsetof(TPartyView, partyScore) == 32 && offsetof(TPartyView, partyEvidence) == 48 &&
              offsetof(TPartyView, gameType) == 112 && offsetof(TPartyView, reserved) == 116 &&
              offsetof(TPartyView, revealed) == 128);

// The computer players' memory of one seat.
struct TAiSeatMemory {
  uint8_t voidIn[6];       // 0    classes 1..6 (use voidOf); 5 unused
  uint8_t pad6[2];         // 6
  float reservedF[6];      // 8
  int32_t reservedI[2];    // 32
  THand possible;          // 40
  THand possibleUncertain; // 834
  THand known;             // 1628
  uint8_t pad2422[2];      // 2422
};
static_assert(sizeof(TAiSeatMemory) == 2424 && offsetof(TAiSeatMemory, possible) == 40 &&
              offsetof(TAiSeatMemory, possibleUncertain) == 834 && offsetof(TAiSeatMemory, known) == 1628);

struct TAiMemory {
  TAiSeatMemory seats[4];  // 0     seats 1..4 (use seatMemory)
  THand playedCards;       // 9696
  THand unknownCards;      // 10490
  THand uncertainCards;    // 11284
  uint8_t pad12078[2];     // 12078
};
static_assert(sizeof(TAiMemory) == 12080 && offsetof(TAiMemory, playedCards) == 9696 &&
              offsetof(TAiMemory, unknownCards) == 10490 && offsetof(TAiMemory, uncertainCards) == 11284);

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<TPartyView> && std::is_trivially_copyable_v<TAiMemory>);

inline int32_t& beliefOf(TPartyView& v, int seat) { assert(seat >= 1 && seat <= 4); return v.belief[seat - 1]; }
inline int32_t beliefOf(const TPartyView& v, int seat) { assert(seat >= 1 && seat <= 4); return v.belief[seat - 1]; }
inline int32_t& guessOf(TPartyView& v, int seat) { assert(seat >= 1 && seat <= 4); return v.guess[seat - 1]; }
inline int32_t guessOf(const TPartyView& v, int seat) { assert(seat >= 1 && seat <= 4); return v.guess[seat - 1]; }
inline int32_t& scoreOf(TPartyView& v, int seat) { assert(seat >= 1 && seat <= 4); return v.partyScore[seat - 1]; }
inline int32_t& evidenceOf(TPartyView& v, int giver, int receiver) {
  assert(giver >= 1 && giver <= 4 && receiver >= 1 && receiver <= 4);
  return v.partyEvidence[giver - 1][receiver - 1];
}
inline TAiSeatMemory& seatMemory(TAiMemory& m, int seat) { assert(seat >= 1 && seat <= 4); return m.seats[seat - 1]; }
inline const TAiSeatMemory& seatMemory(const TAiMemory& m, int seat) { assert(seat >= 1 && seat <= 4); return m.seats[seat - 1]; }
inline uint8_t& voidOf(TAiSeatMemory& m, int cls) { assert(cls >= 1 && cls <= 6); return m.voidIn[cls - 1]; }
inline uint8_t voidOf(const TAiSeatMemory& m, int cls) { assert(cls >= 1 && cls <= 6); return m.voidIn[cls - 1]; }
