#pragma once
// Hearts' region of the saved game state. Part of the saved-game format:
// packed, little-endian, every offset asserted. Data only.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/cardtypes.h"

#pragma pack(push, 1)

struct THeartsRegion {
  int32_t heartsDirection;  // 0     1 after every new match: the next seat counts up
  int32_t passOffset;       // 4     -1 left, 1 right, 2 across
  THand passCards;          // 8     the three cards chosen for passing (nr = hand slot)
  THand legalCards;         // 802   legal cards of the seat on turn
  THand seatHand;           // 1596  hand of the seat on turn
  THand trickCards;         // 2390  the trick; nr = the seat that played the card
  THand playedCards;        // 3184  cards played in this hand
  uint8_t reserved3978[6];  // 3978
  int32_t cardsInTrick;     // 3984  position 1..4 of the card being played
  int32_t trickWinner;      // 3988  winner of the last trick
  int32_t trickNo;          // 3992  tricks completed
  uint8_t reserved3996[4];  // 3996
  int32_t roundsLimit;      // 4000  games per match, 99999 = none
  int32_t pointsLimit;      // 4004  0 = none
  uint8_t sonneRule;        // 4008  "Die Sonne abschießen"
  uint8_t pad4009[3];       // 4009
  uint8_t heartsBroken;     // 4012  a heart has fallen in this hand
  uint8_t pad4013[3];       // 4013
  int32_t sonneSeat;        // 4016  set at the end of the hand
  int32_t durchmarschSeat;  // 4020  set at the end of the hand
};

#pragma pack(pop)

// The region starts at byte 69,004 of the game object.
#define HEARTS_AT(field, tcg) static_assert(offsetof(THeartsRegion, field) == (tcg) - 69004)
HEARTS_AT(heartsDirection, 69004);
HEARTS_AT(passOffset, 69008);
HEARTS_AT(passCards, 69012);
HEARTS_AT(legalCards, 69806);
HEARTS_AT(seatHand, 70600);
HEARTS_AT(trickCards, 71394);
HEARTS_AT(playedCards, 72188);
HEARTS_AT(cardsInTrick, 72988);
HEARTS_AT(trickWinner, 72992);
HEARTS_AT(trickNo, 72996);
HEARTS_AT(roundsLimit, 73004);
HEARTS_AT(pointsLimit, 73008);
HEARTS_AT(sonneRule, 73012);
HEARTS_AT(heartsBroken, 73016);
HEARTS_AT(sonneSeat, 73020);
HEARTS_AT(durchmarschSeat, 73024);
#undef HEARTS_AT
static_assert(sizeof(THeartsRegion) == 73028 - 69004);
static_assert(std::is_trivially_copyable_v<THeartsRegion>);
