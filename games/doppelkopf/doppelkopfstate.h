#pragma once
// Doppelkopf's region of the saved game state. Part of the saved-game format:
// packed, little-endian, every offset asserted. Data only.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/cardtypes.h"
#include "games/trickparty/trickpartystate.h"

enum TDoppelkopfGameType : int32_t {
  dgNormal = 0, dgClubsSolo = 1, dgSpadesSolo = 2, dgHeartsSolo = 3, dgDiamondsSolo = 4, dgJackSolo = 5,
  dgQueenSolo = 6, dgFleischlos = 7, dgJackQueenSolo = 8,
  dgAnswer85 = 85,      // a reservation no question offers
  dgSoloPending = 86,   // a solo reservation waits for its choice
};

// Levels of an announcement; a party's highest is kontraLevel or reLevel.
enum TDoppelkopfAnnouncement : int32_t {
  daNone = 0, daReKontra = 1, daKeine90 = 2, daKeine60 = 3, daKeine30 = 4, daSchwarz = 5,
};

#pragma pack(push, 1)

struct TDoppelkopfSeat {
  uint8_t asking;              // 0    set and cleared while a reservation is asked
  uint8_t hochzeitOffered;     // 1    entry 0: the seat asked holds both queens of clubs
  uint8_t wantsSolo;           // 2
  uint8_t answer85;            // 3
  uint8_t wantsHochzeit;       // 4
  uint8_t pad5[3];             // 5
  int32_t hochzeitSeat;        // 8    entry 0
  int32_t hochzeitPartner;     // 12   entry 0
  uint8_t hochzeitFound;       // 16
  uint8_t pad17[3];            // 17
  int32_t hochzeitShift;       // 20   entry 0
  int32_t kontraLevel;         // 24   entry 0
  int32_t reLevel;             // 28   entry 0
  int32_t unused32;            // 32
  uint8_t vorbehalt;           // 36
  uint8_t doppelkopfMark;      // 37
  uint8_t karlchenMark;        // 38
  uint8_t foxCaught[2];        // 39
  uint8_t pad41[3];            // 41
  int32_t foxVictim[2];        // 44
  int32_t doppelkopfCount;     // 52
  int32_t unused56;            // 56
  int32_t queensPlayed;        // 60   entry 0: queens of clubs played in all
  // The computer player's fields; a new deal leaves them alone.
  int32_t reserved64;          // 64
  int32_t announceAim;         // 68
  uint8_t defenderRating[8];   // 72   game types 1..8 (use defenderRatingOf)
  uint8_t soloistRating[8];    // 80   game types 1..8 (use soloistRatingOf)
  int32_t soloWish;            // 88
  int32_t evalReserved;        // 92
  int32_t evalHighTrumps;      // 96
  int32_t evalAces;            // 100
  int32_t evalVoids;           // 104
  int32_t evalSideSuits;       // 108
  int32_t evalTrumps;          // 112
  int32_t evalHandValue;       // 116
  int32_t evalTrumpTotal;      // 120
  int32_t evalSideTotal;       // 124
  int32_t evalWeakness;        // 128
};
static_assert(sizeof(TDoppelkopfSeat) == 132 && offsetof(TDoppelkopfSeat, hochzeitSeat) == 8 &&
              offsetof(TDoppelkopfSeat, hochzeitFound) == 16 && offsetof(TDoppelkopfSeat, hochzeitShift) == 20 &&
              offsetof(TDoppelkopfSeat, kontraLevel) == 24 && offsetof(TDoppelkopfSeat, reLevel) == 28 &&
              offsetof(TDoppelkopfSeat, vorbehalt) == 36 && offsetof(TDoppelkopfSeat, foxCaught) == 39 &&
              offsetof(TDoppelkopfSeat, foxVictim) == 44 && offsetof(TDoppelkopfSeat, doppelkopfCount) == 52 &&
              offsetof(TDoppelkopfSeat, queensPlayed) == 60 && offsetof(TDoppelkopfSeat, announceAim) == 68 &&
              offsetof(TDoppelkopfSeat, defenderRating) == 72 && offsetof(TDoppelkopfSeat, soloistRating) == 80 &&
              offsetof(TDoppelkopfSeat, soloWish) == 88 && offsetof(TDoppelkopfSeat, evalHighTrumps) == 96 &&
              offsetof(TDoppelkopfSeat, evalHandValue) == 116 && offsetof(TDoppelkopfSeat, evalWeakness) == 128);

struct TDoppelkopfOptions {
  int32_t roundsLimit;            // 0   99999: no limit
  int32_t pointsLimit;            // 4   0: no limit
  int32_t firstDealer;            // 8   1 random, 2..5 seat 1..4
  uint8_t allowFox;               // 12
  uint8_t allowDoppelkopf;        // 13
  uint8_t allowKarlchen;          // 14
  uint8_t pad15;                  // 15
  int32_t leadInSolo;             // 16  1 the soloist, 2 after the dealer, 3 after the soloist
  uint8_t allowJackQueenSolo;     // 20
  uint8_t secondDulleHigher;      // 21
  uint8_t allowAnnouncement[5];   // 22  levels 1..5 (use announcementAllowedAt)
  uint8_t pad27;                  // 27
};
static_assert(sizeof(TDoppelkopfOptions) == 28 && offsetof(TDoppelkopfOptions, allowFox) == 12 &&
              offsetof(TDoppelkopfOptions, leadInSolo) == 16 && offsetof(TDoppelkopfOptions, allowJackQueenSolo) == 20 &&
              offsetof(TDoppelkopfOptions, secondDulleHigher) == 21 &&
              offsetof(TDoppelkopfOptions, allowAnnouncement) == 22);

struct TDoppelkopfRegion {
  int32_t gameType;              // 0     TDoppelkopfGameType
  int32_t soloist;               // 4     also the seat of a declared Hochzeit
  THand trickBySeat;             // 8     cards by seat 1..4
  THand trickList;               // 802   cards in play order, nr = seat
  uint8_t aiBlock[160];          // 1596  the computer player's, untouched here
  int32_t trickPos;              // 1756
  THand playable;                // 1760
  THand trumps;                  // 2554  highest first
  TAiMemory ai;                  // 3348
  TDoppelkopfOptions options;    // 15428
  TDoppelkopfSeat seats[5];      // 15456 index = seat, 0 the whole game
  TPartyView partyView[5];       // 16116
  int32_t stats[3];              // 16776 right, wrong, unknown party guesses of the match
};
static_assert(offsetof(TDoppelkopfRegion, trickBySeat) == 8 && offsetof(TDoppelkopfRegion, trickList) == 802);
static_assert(offsetof(TDoppelkopfRegion, aiBlock) == 1596 && offsetof(TDoppelkopfRegion, trickPos) == 1756);
static_assert(offsetof(TDoppelkopfRegion, playable) == 1760 && offsetof(TDoppelkopfRegion, trumps) == 2554);
static_assert(offsetof(TDoppelkopfRegion, ai) == 3348 && offsetof(TDoppelkopfRegion, options) == 15428);
static_assert(offsetof(TDoppelkopfRegion, seats) == 15456 && offsetof(TDoppelkopfRegion, partyView) == 16116);
static_assert(offsetof(TDoppelkopfRegion, stats) == 16776 && sizeof(TDoppelkopfRegion) == 16788);

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<TDoppelkopfRegion>);

inline uint8_t& defenderRatingOf(TDoppelkopfSeat& s, int type) {
  assert(type >= 1 && type <= 8);
  return s.defenderRating[type - 1];
}
inline uint8_t& soloistRatingOf(TDoppelkopfSeat& s, int type) {
  assert(type >= 1 && type <= 8);
  return s.soloistRating[type - 1];
}
inline uint8_t announcementAllowedAt(const TDoppelkopfOptions& o, int level) {
  assert(level >= 1 && level <= 5);
  return o.allowAnnouncement[level - 1];
}
