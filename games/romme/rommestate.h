#pragma once
// Rommé's and Gin Rummy's region of the saved game state. Part of the
// saved-game format: packed, little-endian, every offset asserted. Data only;
// the routines live in romme*.cpp.
#include <cstddef>
#include <cstdint>

#include "core/cardtypes.h"

#pragma pack(push, 1)

// One cached deadwood value per hand position: the low half holds the value
// (-1 unknown); the high half of the last slot holds the hand count the cache
// was made for.
struct TRommeDeadwoodSlot {
  int16_t value;
  int16_t high;
};
static_assert(sizeof(TRommeDeadwoodSlot) == 4);

constexpr int kRommeDeadwoodSlots = 166;

struct TRommeState {
  // Options (read at a new match).
  int32_t firstDealer;          // 0     1 random, 2..7 players 1..6
  int32_t nextDealer;           // 4     1..7
  uint8_t positiveScoring;      // 8     melds count plus points
  uint8_t pad9[3];              // 9
  int32_t listLength;           // 12    99999 none
  int32_t targetPoints;         // 16    0 or 99999 none
  int32_t firstMeldMinimum;     // 20
  int32_t deckCount;            // 24    1..3
  int32_t jokerPoints;          // 28
  uint8_t roundTheCorner;       // 32    runs may go King, Ace, Two
  uint8_t duplicatesInSets;     // 33    sets may hold equal cards and more than four
  uint8_t layOffOnOthers;       // 34
  uint8_t sortByRank;           // 35
  int32_t handSize;             // 36
  uint8_t oklahoma;             // 40    Gin: the first upcard sets the knock limit
  uint8_t layOffOnKnocker;      // 41
  uint8_t layOffOnGinHand;      // 42
  uint8_t pad43;                // 43
  THand arrangedSelection;      // 44    the selection in meld order
  uint8_t reserved838[36];      // 838
  THand keepMarks[7];           // 874   seats 0..6: nr 1 at cards held back for later
  uint8_t reserved6432[36];     // 6432
  int32_t turnActions;          // 6468  action steps since the last turn question
  uint8_t knocked;              // 6472
  uint8_t knockerDiscarded;     // 6473
  uint8_t ginFlag;              // 6474
  uint8_t noGame;               // 6475  Gin: the stock ran down without a knock
  THand bestRemainder;          // 6476
  uint8_t reserved7270[38];     // 7270
  TRommeDeadwoodSlot discardDeadwood[kRommeDeadwoodSlots];  // 7308  hand positions 1..166
  uint8_t reserved7972[36];     // 7972
  uint8_t opponentLaysOff;      // 8008
  uint8_t pad8009[3];           // 8009
  int32_t knockLimit;           // 8012
  int32_t knocker;              // 8016
  int32_t upcardPasses;         // 8020  2 or more: the upcard phase is over
  THand layoffsOnOpponent;      // 8024  nr: the meld each card went onto
  TCard cfdiscard;              // 8818  taken from the discard pile this turn; t 0 none
  uint8_t pad8822[2];           // 8822

  TRommeDeadwoodSlot& deadwoodAt(int position) { return discardDeadwood[position - 1]; }
  int16_t& cachedHandCount() { return discardDeadwood[kRommeDeadwoodSlots - 1].high; }
  THand& keepMarksOf(int seat) { return keepMarks[seat]; }
};

static_assert(sizeof(TRommeState) == 8824);
static_assert(offsetof(TRommeState, nextDealer) == 4 && offsetof(TRommeState, positiveScoring) == 8);
static_assert(offsetof(TRommeState, listLength) == 12 && offsetof(TRommeState, targetPoints) == 16);
static_assert(offsetof(TRommeState, firstMeldMinimum) == 20 && offsetof(TRommeState, deckCount) == 24);
static_assert(offsetof(TRommeState, jokerPoints) == 28 && offsetof(TRommeState, roundTheCorner) == 32);
static_assert(offsetof(TRommeState, duplicatesInSets) == 33 && offsetof(TRommeState, layOffOnOthers) == 34);
static_assert(offsetof(TRommeState, sortByRank) == 35 && offsetof(TRommeState, handSize) == 36);
static_assert(offsetof(TRommeState, oklahoma) == 40 && offsetof(TRommeState, layOffOnKnocker) == 41);
static_assert(offsetof(TRommeState, layOffOnGinHand) == 42 && offsetof(TRommeState, arrangedSelection) == 44);
static_assert(offsetof(TRommeState, keepMarks) == 874 && offsetof(TRommeState, turnActions) == 6468);
static_assert(offsetof(TRommeState, knocked) == 6472 && offsetof(TRommeState, knockerDiscarded) == 6473);
static_assert(offsetof(TRommeState, ginFlag) == 6474 && offsetof(TRommeState, noGame) == 6475);
static_assert(offsetof(TRommeState, bestRemainder) == 6476 && offsetof(TRommeState, discardDeadwood) == 7308);
static_assert(offsetof(TRommeState, discardDeadwood) + 4 * (kRommeDeadwoodSlots - 1) + 2 == 7970);  // cachedHandCount
static_assert(offsetof(TRommeState, opponentLaysOff) == 8008 && offsetof(TRommeState, knockLimit) == 8012);
static_assert(offsetof(TRommeState, knocker) == 8016 && offsetof(TRommeState, upcardPasses) == 8020);
static_assert(offsetof(TRommeState, layoffsOnOpponent) == 8024 && offsetof(TRommeState, cfdiscard) == 8818);

#pragma pack(pop)
