#pragma once
// Old Maid's region of the saved game state. Part of the saved-game format:
// packed, little-endian, every offset asserted. Data only.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/cardtypes.h"

#pragma pack(push, 1)

struct TOldMaidRegion {
  int32_t omDirection;       // 0    1: the next seat counts up
  uint8_t reserved4[4];      // 4
  int32_t omRoundsLimit;     // 8    games per match, 99999 = none
  int32_t omPointsLimit;     // 12   penalty points that end the match, 0 = none
  uint8_t omColourPairs;     // 16   a pair must be of one colour
  uint8_t pad17[3];          // 17
  int32_t omOldMaidCard;     // 20   1: queen of spades (three queens out), else a joker
  uint8_t omChooseSource;    // 24   the seat on turn chooses whom to draw from
  uint8_t pad25[3];          // 25
  THand omPairSelection;     // 28   the pair found in the hand of the seat on turn
  uint8_t pad822[2];         // 822
  int32_t omPairRank;        // 824
  int32_t omDeckSize;        // 828  49 or 53
  uint8_t omFirstRound;      // 832  1 while every seat lays down its dealt pairs
  uint8_t pad833[3];         // 833
  int32_t omKeepTurn;        // 836  the seat completed a pair by drawing and keeps the turn
};
static_assert(sizeof(TOldMaidRegion) == 840);
static_assert(offsetof(TOldMaidRegion, omRoundsLimit) == 74680 - 74672);
static_assert(offsetof(TOldMaidRegion, omPointsLimit) == 74684 - 74672);
static_assert(offsetof(TOldMaidRegion, omColourPairs) == 74688 - 74672);
static_assert(offsetof(TOldMaidRegion, omOldMaidCard) == 74692 - 74672);
static_assert(offsetof(TOldMaidRegion, omChooseSource) == 74696 - 74672);
static_assert(offsetof(TOldMaidRegion, omPairSelection) == 74700 - 74672);
static_assert(offsetof(TOldMaidRegion, omPairSelection) + offsetof(THand, anz) == 75364 - 74672);
static_assert(offsetof(TOldMaidRegion, omPairRank) == 75496 - 74672);
static_assert(offsetof(TOldMaidRegion, omDeckSize) == 75500 - 74672);
static_assert(offsetof(TOldMaidRegion, omFirstRound) == 75504 - 74672);
static_assert(offsetof(TOldMaidRegion, omKeepTurn) == 75508 - 74672);

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<TOldMaidRegion>);
