/*
 * Fixes the byte layout in which a Schafkopf match is kept: bids, declared game, trick, per-seat
 * records and options share one 17236-byte region. TSchafkopfGame is the common unit, used for a
 * seat's wishes, the highest bid and the game being played. Resizing a field shifts what follows
 * it, so new data has to come out of the unused and pad bytes. The seats array has five entries so
 * that seat numbers 1..4 index it directly.
 */
#pragma once
// Schafkopf's region of the saved game state. Part of the saved-game format:
// packed, little-endian, every offset asserted. Data only.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/cardtypes.h"
#include "core/pstring.h"
#include "games/trickparty/trickpartystate.h"

// The numbers are stored and also select rows in the level tables, so they must not change. They
// are no bidding order: the tests rank sgSie, number 1, at 13 and sgRufspiel, number 8, at 1.
enum TSchafkopfGameType : uint8_t {
  sgNone = 0, sgSie = 1, sgSolo = 2, sgWenz = 3, sgGeier = 4, sgFarbwenz = 5, sgFarbgeier = 6, sgBettel = 7,
  sgRufspiel = 8, sgRamsch = 9,
};

#pragma pack(push, 1)

// A declaration.
struct TSchafkopfGame {
  uint8_t type;          // 0  TSchafkopfGameType
  uint8_t suit;          // 1  trump suit, or the called ace's suit
  uint8_t reserved;      // 2
  uint8_t tout;          // 3
  TPString<20> caption;  // 4  the answer by which a human chose the type
};
// The caption takes the last 21 bytes, 25 - 4.
static_assert(sizeof(TSchafkopfGame) == 25 && offsetof(TSchafkopfGame, caption) == 4);

struct TSchafkopfSeat {
  int32_t cleared[3];          // 0    cleared at every deal
  TSchafkopfGame wish;         // 12
  // Bridges the gap between the wish, which ends at 12 + 25 = 37, and the tables at 44.
  uint8_t unused37[7];         // 37
  // Nine rows of five bytes make 45, so the Kontra table begins at 89. Column 0 serves games
  // without a suit.
  uint8_t reLevels[9][5];      // 44   [type 1..9][suit 0..4] (use reLevel)
  uint8_t kontraLevels[9][5];  // 89
  TSchafkopfGame aiWish;       // 134
  uint8_t unused159;           // 159
  int32_t eval[9];             // 160  read by nothing here
  uint8_t clearedBytes[2];     // 196
  uint8_t hasSpoken;           // 198
  uint8_t pad199;              // 199
  int32_t laufende;            // 200
};
static_assert(sizeof(TSchafkopfSeat) == 204 && offsetof(TSchafkopfSeat, wish) == 12 &&
              offsetof(TSchafkopfSeat, reLevels) == 44 && offsetof(TSchafkopfSeat, kontraLevels) == 89 &&
              offsetof(TSchafkopfSeat, aiWish) == 134 && offsetof(TSchafkopfSeat, eval) == 160 &&
              offsetof(TSchafkopfSeat, hasSpoken) == 198 && offsetof(TSchafkopfSeat, laufende) == 200);

struct TSchafkopfOptions {
  // Each limit has its own marker for "no limit", so a check written for one does not fit the
  // other.
  int32_t roundsLimit;     // 0   99999: no limit
  int32_t pointsLimit;     // 4   0: no limit
  // Shifted by one to leave 1 for random: 2 means seat 1 and 5 means seat 4.
  int32_t firstDealer;     // 8   1 random, 2..5 seat 1..4
  int32_t tariff;          // 12  cents per point
  int32_t tariffChoice;    // 16  1..7
  uint8_t allowTout;       // 20
  uint8_t allowFarbgeier;  // 21
  uint8_t allowFarbwenz;   // 22
  uint8_t allowBettel;     // 23
  uint8_t allowSie;        // 24
  uint8_t allowKontra;     // 25
  uint8_t allowRe;         // 26
  uint8_t ramschIfAllPass; // 27
  uint8_t countLaufende;   // 28
  uint8_t allowOwnAce;     // 29
  uint8_t pad30[2];        // 30
  int32_t soloValue;       // 32
};
static_assert(sizeof(TSchafkopfOptions) == 36 && offsetof(TSchafkopfOptions, allowTout) == 20 &&
              offsetof(TSchafkopfOptions, countLaufende) == 28 && offsetof(TSchafkopfOptions, soloValue) == 32);

struct TSchafkopfRegion {
  int32_t declarer;            // 0
  int32_t soloist;             // 4
  uint8_t silentSolo;          // 8
  uint8_t calledAcePlayed;     // 9
  uint8_t pad10[2];            // 10
  int32_t bidCount;            // 12
  // A THand takes 794 bytes, 810 - 16, so a change to that core type moves this layout and trips
  // the asserts.
  THand trickBySeat;           // 16   cards by seat 1..4
  THand trickList;             // 810  cards in play order, nr = seat
  uint8_t aiBlock[160];        // 1604 the computer player's, untouched here
  int32_t trickPos;            // 1764
  THand playable;              // 1768
  THand trumps;                // 2562
  TAiMemory ai;                // 3356
  TSchafkopfOptions options;   // 15436
  TSchafkopfSeat seats[5];     // 15472 index = seat, 0 unused
  TPartyView partyView[5];     // 16492
  int32_t matchCleared[3];     // 17152
  int32_t topSeat;             // 17164
  int32_t firstBidder;         // 17168
  int32_t secondBidder;        // 17172
  TSchafkopfGame currentGame;  // 17176
  TSchafkopfGame topGame;      // 17201
  uint8_t pad17226[2];         // 17226
  int32_t bidders;             // 17228
  // Number of doublings, 1 for Kontra and 2 once Re follows: a value of 4 becomes 8, then 16.
  int32_t doubling;            // 17232
};
static_assert(offsetof(TSchafkopfRegion, trickBySeat) == 16 && offsetof(TSchafkopfRegion, trickList) == 810);
static_assert(offsetof(TSchafkopfRegion, trickPos) == 1764 && offsetof(TSchafkopfRegion, playable) == 1768);
static_assert(offsetof(TSchafkopfRegion, trumps) == 2562 && offsetof(TSchafkopfRegion, ai) == 3356);
static_assert(offsetof(TSchafkopfRegion, options) == 15436 && offsetof(TSchafkopfRegion, seats) == 15472);
static_assert(offsetof(TSchafkopfRegion, partyView) == 16492 && offsetof(TSchafkopfRegion, topSeat) == 17164);
static_assert(offsetof(TSchafkopfRegion, currentGame) == 17176 && offsetof(TSchafkopfRegion, topGame) == 17201);
static_assert(offsetof(TSchafkopfRegion, bidders) == 17228 && offsetof(TSchafkopfRegion, doubling) == 17232);
static_assert(sizeof(TSchafkopfRegion) == 17236);

#pragma pack(pop)

// Raw byte copies of the region are valid only while this holds; a std::string member, for
// example, would break it.
static_assert(std::is_trivially_copyable_v<TSchafkopfRegion>);

// Returns a reference, so callers both read and set the level. The row is type - 1: type 8 with
// suit 2 is row 7, column 2, byte 44 + 37 = 81 of the seat. sgNone has no row and must not be
// passed.
inline uint8_t& reLevel(TSchafkopfSeat& s, int type, int suit) {
  assert(type >= 1 && type <= 9 && suit >= 0 && suit <= 4);
  return s.reLevels[type - 1][suit];
}
inline uint8_t& kontraLevel(TSchafkopfSeat& s, int type, int suit) {
  assert(type >= 1 && type <= 9 && suit >= 0 && suit <= 4);
  return s.kontraLevels[type - 1][suit];
}
