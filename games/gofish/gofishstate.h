#pragma once
// Go Fish's region of the saved game state. Part of the saved-game format:
// packed, little-endian, every offset asserted. Data only.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/cardtypes.h"

#pragma pack(push, 1)

struct TGoFishRegion {
  int32_t gfDirection;     // 0     1: the next seat counts up
  uint8_t reserved4[4];    // 4
  int32_t gfRoundsLimit;   // 8     games per match, 99999 = none
  int32_t gfPointsLimit;   // 12    match points, 0 = none
  int32_t gfHandSize;      // 16    cards dealt to each seat
  uint8_t gfPairs;         // 20    books are pairs
  uint8_t gfSpreadDraw;    // 21    kept from the page; no rule reads it
  uint8_t pad22[2];        // 22
  int32_t gfBookSize;      // 24    4, or 2 with pairs
  uint8_t gfEmptyEnds;     // 28    a seat without cards ends the game
  uint8_t pad29[3];        // 29
  int32_t gfRefill;        // 32    cards an empty hand draws: 0, 1 or the hand size
  THand gfSelection;       // 36    the human's selected cards when it asks
  uint8_t pad830[2];       // 830
  int32_t gfAskedSeat;     // 832   0 none yet
  int32_t gfAskedRank;     // 836   0 none yet
  int32_t gfAsker;         // 840
  int32_t gfBookRank;      // 844   0 none
  THand gfBookCards;       // 848   the book just found, nr = its slot in the hand
};
static_assert(sizeof(TGoFishRegion) == 1642);
static_assert(offsetof(TGoFishRegion, gfRoundsLimit) == 73036 - 73028);
static_assert(offsetof(TGoFishRegion, gfPointsLimit) == 73040 - 73028);
static_assert(offsetof(TGoFishRegion, gfHandSize) == 73044 - 73028);
static_assert(offsetof(TGoFishRegion, gfPairs) == 73048 - 73028);
static_assert(offsetof(TGoFishRegion, gfSpreadDraw) == 73049 - 73028);
static_assert(offsetof(TGoFishRegion, gfBookSize) == 73052 - 73028);
static_assert(offsetof(TGoFishRegion, gfEmptyEnds) == 73056 - 73028);
static_assert(offsetof(TGoFishRegion, gfRefill) == 73060 - 73028);
static_assert(offsetof(TGoFishRegion, gfSelection) == 73064 - 73028);
static_assert(offsetof(TGoFishRegion, gfAskedSeat) == 73860 - 73028);
static_assert(offsetof(TGoFishRegion, gfAskedRank) == 73864 - 73028);
static_assert(offsetof(TGoFishRegion, gfAsker) == 73868 - 73028);
static_assert(offsetof(TGoFishRegion, gfBookRank) == 73872 - 73028);
static_assert(offsetof(TGoFishRegion, gfBookCards) == 73876 - 73028);

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<TGoFishRegion>);
