#pragma once
// The per-seat betting record of the chip games and the one array of them in
// gs that the chip drawing, the standings and the speech bubbles read. Poker
// owns the array's place (inside its region); Blackjack works on a copy of
// its own and writes it back every step.
#include <cstddef>
#include <cstdint>

#include "core/pstring.h"

#pragma pack(push, 1)
struct TBettingSeat {
  uint8_t status;              // 0    0 out of the match; the games' own meanings above
  uint8_t lastAction;          // 1
  uint8_t spare2[2];           // 2
  int32_t setsum;              // 4    the seat's stake of this hand
  int32_t lastAmount;          // 8
  uint8_t isSmallBlind;        // 12
  uint8_t isBigBlind;          // 13
  TPString<150> bubbleText;    // 14
  TPString<150> label;         // 165
  TPString<150> previousLabel; // 316
  uint8_t spare467;            // 467
  float bubbleAge;             // 468
  int32_t reach;               // 472  the seat's money at the last count
  uint8_t mayRaise;            // 476
  uint8_t mayCall;             // 477
  uint8_t mayAllIn;            // 478
  uint8_t spare479;            // 479
  int32_t raisesByHand;        // 480
  uint8_t allIn;               // 484
  uint8_t wins;                // 485
  uint8_t spare486[2];         // 486
  int32_t potRank;             // 488
  int32_t won;                 // 492
  int32_t finalPlace;          // 496
  uint8_t bestCards[7];        // 500
  uint8_t spare507;            // 507
  float callValue;             // 508
  float modelChance;           // 512
  int32_t eliminatedAt;        // 516
};
#pragma pack(pop)
static_assert(sizeof(TBettingSeat) == 520);
static_assert(offsetof(TBettingSeat, setsum) == 4 && offsetof(TBettingSeat, bubbleText) == 14);
static_assert(offsetof(TBettingSeat, label) == 165 && offsetof(TBettingSeat, bubbleAge) == 468);
static_assert(offsetof(TBettingSeat, reach) == 472 && offsetof(TBettingSeat, raisesByHand) == 480);
static_assert(offsetof(TBettingSeat, allIn) == 484 && offsetof(TBettingSeat, potRank) == 488);
static_assert(offsetof(TBettingSeat, won) == 492 && offsetof(TBettingSeat, finalPlace) == 496);
static_assert(offsetof(TBettingSeat, bestCards) == 500 && offsetof(TBettingSeat, eliminatedAt) == 516);

// The shared array lies 68 bytes into the poker region of gs.
struct TGameState;
constexpr size_t kBettingSeatsOffset = 68;
// Seat 1..6 of the shared array.
TBettingSeat& bettingSeat(TGameState& gs, int seat);
