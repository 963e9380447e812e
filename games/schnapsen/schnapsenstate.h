#pragma once
// Schnapsen's region of the saved game state (Sechsundsechzig shares it).
// Part of the saved-game format: packed, little-endian, every offset asserted.
// Data only; the routines live in schnapsen*.cpp.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#pragma pack(push, 1)

// The region starts at byte 168,812 of the game object; offsets below are
// asserted against those addresses.
constexpr size_t kSchnapsenRegionBase = 168812;

struct TSchnapsenRegion {
  int32_t bummerlLimit;        // 0    Bummerl that end the match; 200 for "Keine Grenze"
  int32_t pointsPerBummerl;    // 4    starting countdown of a Bummerl: 7 or 11
  uint8_t closingAllowed;      // 8
  uint8_t exchangeAllowed;     // 9
  uint8_t reserved10[2];       // 10
  int32_t bummerlWon[2];       // 12   seats 1..2 (use bummerlOf)
  int32_t handScore[2];        // 20
  int32_t pointsAtClosing[2];  // 28
  int32_t closer;              // 36   seat that closed the talon, 0 none
  int32_t marriagePoints[2];   // 40
  int32_t seatDirection;       // 48
  int32_t reserved52;          // 52
  uint8_t deck24;              // 56   Sechsundsechzig
  uint8_t reserved57[3];       // 57
  int32_t trumpSuit;           // 60
  uint8_t talonClosed;         // 64   closed or used up: strict rule, no drawing
  uint8_t closedByPlayer;      // 65
  uint8_t marriageCheckBusy;   // 66
  uint8_t reserved67;          // 67
  int32_t marriagePartner;     // 68
  int32_t lastTrickSeat;       // 72
  int32_t shownCard1;          // 76
  int32_t shownCard2;          // 80
  int32_t ponderSeat;          // 84
  int32_t ponderCard;          // 88
};

#define SNP_AT(field, tcg) static_assert(offsetof(TSchnapsenRegion, field) == (tcg) - kSchnapsenRegionBase)
SNP_AT(pointsPerBummerl, 168816);
SNP_AT(closingAllowed, 168820);
SNP_AT(exchangeAllowed, 168821);
SNP_AT(bummerlWon, 168824);
SNP_AT(handScore, 168832);
SNP_AT(pointsAtClosing, 168840);
SNP_AT(closer, 168848);
SNP_AT(marriagePoints, 168852);
SNP_AT(seatDirection, 168860);
SNP_AT(deck24, 168868);
SNP_AT(trumpSuit, 168872);
SNP_AT(talonClosed, 168876);
SNP_AT(closedByPlayer, 168877);
SNP_AT(marriageCheckBusy, 168878);
SNP_AT(marriagePartner, 168880);
SNP_AT(lastTrickSeat, 168884);
SNP_AT(shownCard1, 168888);
SNP_AT(shownCard2, 168892);
SNP_AT(ponderSeat, 168896);
SNP_AT(ponderCard, 168900);
#undef SNP_AT
static_assert(sizeof(TSchnapsenRegion) == 92);

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<TSchnapsenRegion>);

inline int32_t& bummerlOf(TSchnapsenRegion& r, int seat) { assert(seat >= 1 && seat <= 2); return r.bummerlWon[seat - 1]; }
inline int32_t& handScoreOf(TSchnapsenRegion& r, int seat) { assert(seat >= 1 && seat <= 2); return r.handScore[seat - 1]; }
inline int32_t& closingPointsOf(TSchnapsenRegion& r, int seat) {
  assert(seat >= 1 && seat <= 2);
  return r.pointsAtClosing[seat - 1];
}
inline int32_t& marriageOf(TSchnapsenRegion& r, int seat) { assert(seat >= 1 && seat <= 2); return r.marriagePoints[seat - 1]; }
