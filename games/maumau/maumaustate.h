#pragma once
// Mau-Mau's region of the saved game state. Part of the saved-game format:
// packed, little-endian, every offset asserted. Data only.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#pragma pack(push, 1)

struct TMauMauRegion {
  int32_t wishedSuit;      // 0   0 none, 1..4 the suit wished with the last wild card
  int32_t direction;       // 4   1 or 2
  int32_t penaltyCount;    // 8   pending draw-two or skip count
  int32_t reask;           // 12  < 0: minus the question to ask again after "Mau"; > 0: a penalty put aside
  int32_t penaltyRole;     // 16  31 or 32 while a penalty is pending (set by the question builder)
  int32_t roleRanks[5];    // 20  rank codes of roles 31..35, -1 inactive
  int32_t packs;           // 40  1 or 2
  int32_t dealerChoice;    // 44  1 random, 2..7 seat 1..6
  int32_t handSize;        // 48  3..7
  uint8_t positiveScoring; // 52
  uint8_t pad53[3];        // 53
  int32_t roundsLimit;     // 56  99999 none
  int32_t pointsLimit;     // 60  0 none
  uint8_t wildOnWild;      // 64
  uint8_t stackedDraws;    // 65
  uint8_t stackedSkips;    // 66
  uint8_t sortByRank;      // 67
  uint8_t reshuffle;       // 68
  uint8_t mauRule;         // 69
  uint8_t wisher;          // 70  the seat that wished the suit, 0 none
  uint8_t mauSaid[6];      // 71  seats 1..6 at [seat - 1]
  uint8_t pad77[3];        // 77
};

#pragma pack(pop)

static_assert(offsetof(TMauMauRegion, direction) == 4 && offsetof(TMauMauRegion, penaltyCount) == 8);
static_assert(offsetof(TMauMauRegion, reask) == 12 && offsetof(TMauMauRegion, penaltyRole) == 16);
static_assert(offsetof(TMauMauRegion, roleRanks) == 20 && offsetof(TMauMauRegion, packs) == 40);
static_assert(offsetof(TMauMauRegion, dealerChoice) == 44 && offsetof(TMauMauRegion, handSize) == 48);
static_assert(offsetof(TMauMauRegion, positiveScoring) == 52 && offsetof(TMauMauRegion, roundsLimit) == 56);
static_assert(offsetof(TMauMauRegion, pointsLimit) == 60 && offsetof(TMauMauRegion, wildOnWild) == 64);
static_assert(offsetof(TMauMauRegion, stackedDraws) == 65 && offsetof(TMauMauRegion, stackedSkips) == 66);
static_assert(offsetof(TMauMauRegion, sortByRank) == 67 && offsetof(TMauMauRegion, reshuffle) == 68);
static_assert(offsetof(TMauMauRegion, mauRule) == 69 && offsetof(TMauMauRegion, mauSaid) == 71);
static_assert(sizeof(TMauMauRegion) == 80);
static_assert(std::is_trivially_copyable_v<TMauMauRegion>);
