/*
 * Lays out the Jass state as one packed block whose byte positions are the saved format, with
 * compile-time checks on size and offsets. Announcements and tricks first fill the pending fields
 * and are then moved to the counted ones, so both sets belong to one scoring path. A field cannot
 * be moved, resized or inserted without breaking the asserts below. The small accessors at the end
 * turn 1-based seats, teams and suits into 0-based array slots, and check the range in builds with
 * assertions.
 */
#pragma once
// Jass's region of the saved game state. Part of the saved-game format:
// packed, little-endian, every offset asserted. Data only; the routines live
// in jass*.cpp.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/cardtypes.h"
#include "core/pstring.h"

#pragma pack(push, 1)

// The region starts at byte 172,380 of the game object.
constexpr size_t kJassRegionBase = 172380;

struct TJassState {
  int32_t roundsLimit;          // 0      games per match; 99999 = none
  int32_t targetPoints;         // 4      0 = none
  int32_t reserved8;            // 8
  uint8_t withWeis;             // 12
  uint8_t withStoeck;           // 13
  uint8_t obenabeAllowed;       // 14
  uint8_t undenufeAllowed;      // 15
  uint8_t slalomAllowed;        // 16
  // With packing at 1 nothing is aligned automatically; these three bytes bring countingOrder from
  // 17 to 20.
  uint8_t pad17[3];             // 17
  int32_t countingOrder;        // 20     1..3
  THand legalCards;             // 24
  THand seatHand;               // 818
  THand trickCards;             // 1612   nr = seat that played the card
  THand playedCards;            // 2406
  int32_t gameKind;             // 3200   -1 unset, 1..4 trump, 15, 16, 18, 19
  int32_t trumpChooser;         // 3204
  int32_t cardsInTrick;         // 3208
  int32_t trickNo;              // 3212
  int32_t trickWinner;          // 3216
  int32_t lastTrickWinner;      // 3220
  int32_t weisCounted[4];       // 3224   seats 1..4 (use seatAt)
  int32_t trickPoints[4];       // 3240
  int32_t stoeckCounted[4];     // 3256
  // Holds announced points until jassCountWeis moves them to weisCounted and sets them to 0.
  int32_t weisPending[4];       // 3272
  int32_t stoeckPending[4];     // 3288
  int32_t lastTrickBonus[4];    // 3304
  TCard playedCard;             // 3320
  int32_t weisOptionCount;      // 3324
  TPString<32> weisOptionCaptions[8];  // 3328
  int32_t weisOptionCodes[8];   // 3592
  int32_t weisAnnounced[4];     // 3624
  // Searched for Weis; cards already shown are taken out, so they cannot be announced twice.
  THand dealtHands[4];          // 3640
  THand weisHands[4];           // 6816
  int32_t weisRank[4];          // 9992
  // 0 nothing yet, 1 one of King and Queen played while the other was held, 2 both played.
  int32_t stoeckSeen[4][4];     // 10008  seat, suit
  int32_t highestWeis;          // 10072
  int32_t tiedCount;            // 10076
  int32_t weisWinnerSeat;       // 10080
  // While seats are tied, the number of criteria already used up; afterwards 10, 20, 30, 98 or 99
  // for the showing steps.
  int32_t weisStep;             // 10084
  TPString<32> teamNotes[2][3]; // 10088  team, entry
  // Six strings of 33 bytes end at 10088 + 198 = 10286; two more bytes put teamNoteCount at 10288.
  uint8_t pad10286[2];          // 10286
  int32_t teamNoteCount[2];     // 10288
};

// Takes positions within the whole game object and subtracts the region's base, so 172384 stands
// for offset 4.
#define JASS_AT(field, tcg) static_assert(offsetof(TJassState, field) == (tcg) - kJassRegionBase)
JASS_AT(targetPoints, 172384);
JASS_AT(withWeis, 172392);
JASS_AT(slalomAllowed, 172396);
JASS_AT(countingOrder, 172400);
JASS_AT(legalCards, 172404);
JASS_AT(seatHand, 173198);
JASS_AT(trickCards, 173992);
JASS_AT(playedCards, 174786);
JASS_AT(gameKind, 175580);
JASS_AT(trumpChooser, 175584);
JASS_AT(cardsInTrick, 175588);
JASS_AT(trickNo, 175592);
JASS_AT(trickWinner, 175596);
JASS_AT(lastTrickWinner, 175600);
JASS_AT(weisCounted, 175604);
JASS_AT(trickPoints, 175620);
JASS_AT(stoeckCounted, 175636);
JASS_AT(weisPending, 175652);
JASS_AT(stoeckPending, 175668);
JASS_AT(lastTrickBonus, 175684);
JASS_AT(playedCard, 175700);
JASS_AT(weisOptionCount, 175704);
JASS_AT(weisOptionCaptions, 175708);
JASS_AT(weisOptionCodes, 175972);
JASS_AT(weisAnnounced, 176004);
JASS_AT(dealtHands, 176020);
JASS_AT(weisHands, 179196);
JASS_AT(weisRank, 182372);
JASS_AT(stoeckSeen, 182388);
JASS_AT(highestWeis, 182452);
JASS_AT(tiedCount, 182456);
JASS_AT(weisWinnerSeat, 182460);
JASS_AT(weisStep, 182464);
JASS_AT(teamNotes, 182468);
JASS_AT(teamNoteCount, 182668);
#undef JASS_AT
static_assert(sizeof(TJassState) == 10296);

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<TJassState>);

// Per-seat arrays are indexed by seat 1..4, teams by 1..2.
inline int32_t& seatAt(int32_t (&a)[4], int seat) { assert(seat >= 1 && seat <= 4); return a[seat - 1]; }
inline THand& seatAt(THand (&a)[4], int seat) { assert(seat >= 1 && seat <= 4); return a[seat - 1]; }
inline int32_t& teamAt(int32_t (&a)[2], int team) { assert(team >= 1 && team <= 2); return a[team - 1]; }
inline int32_t& stoeckAt(TJassState& s, int seat, int suit) {
  assert(seat >= 1 && seat <= 4 && suit >= 1 && suit <= 4);
  return s.stoeckSeen[seat - 1][suit - 1];
}
