#pragma once
// Schwimmen's region of the saved game state. Part of the saved-game format:
// packed, little-endian, every offset asserted. Data only.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/cardtypes.h"

#pragma pack(push, 1)

// One move of a seat: what it gives, what it takes, and how it was valued.
struct TSchwimmenMove {
  int32_t ownSlot;    // 0   hand slot 1..3 to give; 0 all three; -1 the hand is kept
  int32_t tableSlot;  // 4   table slot 1..3 to take
  TCard ownCard;      // 8
  TCard tableCard;    // 12
  int32_t moveKind;   // 16  0 keep (pass or knock), 1 one card, 2 all three
  int32_t moveKey;    // 20  repetition key
  int32_t moveValue;  // 24  adjusted value in tenths
};
static_assert(sizeof(TSchwimmenMove) == 28 && offsetof(TSchwimmenMove, moveKind) == 16);

// A computer seat's plan: its last move and the keys of its last three moves.
struct TSchwimmenSeatPlan {
  TSchwimmenMove move;    // 0
  int32_t reserved[2];    // 28  cleared at every deal
  int32_t keyHistory[3];  // 36  newest first (use keyAt)
};
static_assert(sizeof(TSchwimmenSeatPlan) == 48 && offsetof(TSchwimmenSeatPlan, reserved) == 28 &&
              offsetof(TSchwimmenSeatPlan, keyHistory) == 36);

struct TSchwimmenRegion {
  int32_t firstDealerChoice;      // 0    1 "Zufall", 2..7 "Spieler 1".."Spieler 6"
  uint8_t threeOfAKind;           // 4    "Mit 3er Pasch"
  uint8_t swapAllAllowed;         // 5    "Alle Karten tauschen erlaubt"
  uint8_t positiveScoring;        // 6    1 "Positiv", 0 "Negativ"
  uint8_t reserved7;              // 7
  int32_t roundsLimit;            // 8    99999 = none
  int32_t pointsLimit;            // 12   0 = none
  int32_t turnsSinceKnock;        // 16
  int32_t passesInRow;            // 20
  uint8_t knocked;                // 24
  uint8_t knocker;                // 25   the seat that knocked, 0 none
  uint8_t reserved26[2];          // 26
  int32_t lastDiscardPos;         // 28   table slot of the card last laid down, 0 none
  TSchwimmenSeatPlan seatPlans[7];  // 32  index = seat, 0 unused
};
static_assert(sizeof(TSchwimmenRegion) == 368);
static_assert(offsetof(TSchwimmenRegion, threeOfAKind) == 88944 - 88940);
static_assert(offsetof(TSchwimmenRegion, swapAllAllowed) == 88945 - 88940);
static_assert(offsetof(TSchwimmenRegion, positiveScoring) == 88946 - 88940);
static_assert(offsetof(TSchwimmenRegion, roundsLimit) == 88948 - 88940);
static_assert(offsetof(TSchwimmenRegion, pointsLimit) == 88952 - 88940);
static_assert(offsetof(TSchwimmenRegion, turnsSinceKnock) == 88956 - 88940);
static_assert(offsetof(TSchwimmenRegion, passesInRow) == 88960 - 88940);
static_assert(offsetof(TSchwimmenRegion, knocked) == 88964 - 88940);
static_assert(offsetof(TSchwimmenRegion, lastDiscardPos) == 88968 - 88940);
static_assert(offsetof(TSchwimmenRegion, seatPlans) == 88972 - 88940);

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<TSchwimmenRegion>);

inline int32_t& keyAt(TSchwimmenSeatPlan& p, int i) { assert(i >= 1 && i <= 3); return p.keyHistory[i - 1]; }
