#pragma once
// Blackjack's region of the saved game state (also "17 und 4"). Part of the
// saved-game format: packed, little-endian, every offset asserted. Offsets in
// the comments are region offsets; the region starts at gs offset 150,468.
// Data only; the routines live in the other files of this folder.
#include <cstddef>
#include <cstdint>

#include "core/bettingseat.h"
#include "core/pstring.h"

constexpr int kBjMaxSeats = 6;
constexpr int kBjMaxCards = 20;  // face-down marks per seat

#pragma pack(push, 1)
struct TBlackjackState {
  int32_t roundsLimit;          // 0     games per match; 99999 no limit
  int32_t startMoney;           // 4     units: 100, 200, 400 or 800
  int32_t minStake;             // 8
  int32_t maxStake;             // 12    2147483647 unlimited
  uint8_t reserved16;           // 16    written 0 by the option reader
  uint8_t dealerCardOpen;       // 17    the dealer's second card lies face up
  uint8_t playerCardOpen;       // 18    the players' second cards lie face up
  uint8_t dealerHitsAceSix;     // 19    the dealer draws on a two-card ace and six
  int32_t dealerChange;         // 20    17 und 4: -1, 3, 5 or 10 (no rule reads it)
  uint8_t twoAcesDouble;        // 24    17 und 4: two aces win double
  uint8_t doubleAllowed;        // 25
  uint8_t shuffleEveryGame;     // 26
  uint8_t reserved27;           // 27
  int32_t deckCount;            // 28    1..3
  TBettingSeat seats[kBjMaxSeats];  // 32  working copy of the shared betting records
  int32_t currency;             // 3152  1 euro coins, 2 euro chips, 3 dollar chips
  int32_t stake;                // 3156  stake proposed to or placed by the seat on turn
  int32_t direction;            // 3160  1 counts down; nothing sets it
  int32_t dealer;               // 3164  dealer seat
  uint8_t revealed[kBjMaxSeats][kBjMaxCards];  // 3168  a face-down card was turned up
  int32_t dealerValue;          // 3288
  uint8_t collectPending;       // 3292  set-aside shoe cards wait on pile 13
  uint8_t bustGathered;         // 3293  seat of the busted hand going under the shoe; its plate goes with it
  uint8_t pad3294[2];           // 3294
  int32_t defaultStake;         // 3296  stake proposed at the next bet
  int32_t naturalSeat;          // 3300  last seat that won with a natural this game
  int32_t roundsSinceNatural;   // 3304  no rule reads it
  int32_t pendingSeat;          // 3308  seat whose result sentence is still to be spoken
  TPString<150> pendingText;    // 3312
  uint8_t siebzehnUndVier;      // 3463  the game is 17 und 4
  uint8_t keepShoe;             // 3464  this game keeps the shoe
  uint8_t stacksUneven;         // 3465  chips were still flying at this step
  uint8_t pad3466[2];           // 3466
  int32_t cardsReturned;        // 3468  used cards under the shoe since the last shuffle

  // Seats and card indexes are counted from 1.
  TBettingSeat& seat(int s) { return seats[s - 1]; }
  const TBettingSeat& seat(int s) const { return seats[s - 1]; }
  uint8_t& revealedAt(int s, int index) { return revealed[s - 1][index - 1]; }
  uint8_t revealedAt(int s, int index) const { return revealed[s - 1][index - 1]; }
};
#pragma pack(pop)

static_assert(sizeof(TBlackjackState) == 3472);
static_assert(offsetof(TBlackjackState, reserved16) == 16 && offsetof(TBlackjackState, dealerChange) == 20);
static_assert(offsetof(TBlackjackState, twoAcesDouble) == 24 && offsetof(TBlackjackState, deckCount) == 28);
static_assert(offsetof(TBlackjackState, seats) == 32 && offsetof(TBlackjackState, currency) == 3152);
static_assert(offsetof(TBlackjackState, dealer) == 3164 && offsetof(TBlackjackState, revealed) == 3168);
static_assert(offsetof(TBlackjackState, dealerValue) == 3288 && offsetof(TBlackjackState, collectPending) == 3292);
static_assert(offsetof(TBlackjackState, defaultStake) == 3296 && offsetof(TBlackjackState, pendingSeat) == 3308);
static_assert(offsetof(TBlackjackState, pendingText) == 3312 && offsetof(TBlackjackState, siebzehnUndVier) == 3463);
static_assert(offsetof(TBlackjackState, keepShoe) == 3464 && offsetof(TBlackjackState, stacksUneven) == 3465);
static_assert(offsetof(TBlackjackState, cardsReturned) == 3468);
