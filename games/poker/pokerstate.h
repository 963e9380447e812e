#pragma once
// Poker's region of the saved game state: the table block, the six betting
// seats and the betting block, laid over gs's poker bytes. Part of the
// saved-game format: packed, little-endian, every offset asserted. Offsets in
// the comments are region offsets. Data only.
#include <cstddef>
#include <cstdint>

#include "core/bettingseat.h"

constexpr int kPokerMaxSeats = 6;

#pragma pack(push, 1)
struct TPokerTable {
  int32_t walkDirection;     // 0   1: the seat walk counts upwards
  int32_t cleared4;          // 4   cleared by a new game, read by nothing
  int32_t currency;          // 8   1 euro coins, 2 euro chips, 3 dollar chips
  int32_t firstDealer;       // 12  1 a random computer seat, k >= 2 seat k - 1
  int32_t startingChips;     // 16  100, 200 or 500 units
  int32_t startingBigBlind;  // 20  2, 4 or 10 units
  int32_t blindInterval;     // 24  games between blind rises; 100,000 never
  uint8_t potLimitFlag;      // 28
  uint8_t splitLimitFlag;    // 29
  uint8_t spare30[2];        // 30
  int32_t spare32;           // 32
  int32_t fastSpeed;         // 36  1 normal, 2 double, 3 triple
  int32_t abbreviations;     // 40  2 short rank names, 3 full names
  uint8_t byte44;            // 44  cleared by the option reader
  uint8_t germanTerms;       // 45
  uint8_t spare46[2];        // 46
  uint8_t handStage;         // 48  1 pre-flop .. 7 river betting
  uint8_t roundOpen;         // 49
  uint8_t betMade;           // 50
  uint8_t spare51;           // 51
  int32_t firstToAct;        // 52
  int32_t smallBlindSeat;    // 56
  int32_t bigBlindSeat;      // 60
  int32_t dealerSeat;        // 64
};

struct TPokerBetting {
  int32_t roundLimit;        // 0
  int32_t maxRaise;          // 4
  int32_t smallLimit;        // 8
  int32_t bigLimit;          // 12
  int32_t rminimum;          // 16
  int32_t raiseAmount;       // 20
  int32_t pot;               // 24
  int32_t poteinsatz;        // 28
  int32_t bigBlind;          // 32
  int32_t raisesInHand;      // 36
  int32_t raisesInRound;     // 40
  uint8_t allInInHand;       // 44
  uint8_t spare45[3];        // 45
  float showdownTime;        // 48
  uint8_t boastSaid;         // 52
  uint8_t endRemarkSaid;     // 53
  uint8_t spare54[2];        // 54
  int32_t aggressionLevel;   // 56
  int32_t aggressionHistory[31];  // 60  newest first
};

struct TPokerState {
  TPokerTable table;                       // 0
  TBettingSeat seats[kPokerMaxSeats];      // 68
  TPokerBetting bet;                       // 3188

  TBettingSeat& seat(int s) { return seats[s - 1]; }
  const TBettingSeat& seat(int s) const { return seats[s - 1]; }
};
#pragma pack(pop)

static_assert(sizeof(TPokerTable) == 68 && sizeof(TPokerBetting) == 184 && sizeof(TPokerState) == 3372);
static_assert(offsetof(TPokerTable, currency) == 8 && offsetof(TPokerTable, blindInterval) == 24);
static_assert(offsetof(TPokerTable, potLimitFlag) == 28 && offsetof(TPokerTable, fastSpeed) == 36);
static_assert(offsetof(TPokerTable, germanTerms) == 45 && offsetof(TPokerTable, handStage) == 48);
static_assert(offsetof(TPokerTable, firstToAct) == 52 && offsetof(TPokerTable, dealerSeat) == 64);
static_assert(offsetof(TPokerState, seats) == kBettingSeatsOffset && offsetof(TPokerState, bet) == 3188);
static_assert(offsetof(TPokerBetting, pot) == 24 && offsetof(TPokerBetting, bigBlind) == 32);
static_assert(offsetof(TPokerBetting, allInInHand) == 44 && offsetof(TPokerBetting, showdownTime) == 48);
static_assert(offsetof(TPokerBetting, boastSaid) == 52 && offsetof(TPokerBetting, aggressionLevel) == 56);
static_assert(offsetof(TPokerBetting, aggressionHistory) == 60);
