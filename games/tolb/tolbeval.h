#pragma once
// The computer player's judgement of a hand: one block of values that lives in
// the evaluation bytes of each seat's hand list, filled before the bidding and
// at the start of a Ramsch, and read by the bidding, the declaration, the
// doubling questions and the card play.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/cardtypes.h"

#pragma pack(push, 1)
struct TTolbEval {
  int16_t bestGame;            // 0   1..4, 11, or 10 after a successful Null analysis
  int16_t total;               // 2   6 x jackValue + 2 x cardValue + evalAugen
  int16_t jackValue;           // 4
  int16_t cardValue;           // 6
  int16_t gameValue[16];       // 8   by game type 1..16: 1..4 the suits, 11 Grand
  int16_t bidStrength;         // 40
  int16_t evalAugen;           // 42  card points of hand and widow
  int16_t multiplierEstimate;  // 44
  int16_t valueEstimate;       // 46
  int16_t bidLimit;            // 48  highest bid said or held; 0 passes at once
  int16_t nullKind;            // 50  0 none or plain, 1 Null Hand, 2 Null ouvert
  uint8_t handGame;            // 52
  uint8_t announceSchneider;   // 53
  uint8_t announceSchwarz;     // 54
  uint8_t announceOuvert;      // 55
  TCard nullCard1;             // 56
  TCard nullCard2;             // 60
  int16_t nullRisk;            // 64  unsafe Null cards; 10 when three or more
};
#pragma pack(pop)
static_assert(sizeof(TTolbEval) == 66 && sizeof(TTolbEval) <= sizeof(THand::eval));
static_assert(offsetof(TTolbEval, bidLimit) == 48 && offsetof(TTolbEval, nullCard1) == 56);

// The block kept with a hand list (copied, so hands stay trivially copyable).
inline TTolbEval tolbEvalOf(const THand& hand) {
  TTolbEval e;
  std::memcpy(&e, hand.eval, sizeof e);
  return e;
}
inline void tolbStoreEval(THand& hand, const TTolbEval& e) { std::memcpy(hand.eval, &e, sizeof e); }

// The game type noted in a hand list (the evaluation's best game; the main
// step overwrites it with the type declared or 100 when all passed).
inline int32_t tolbHandGameType(const THand& hand) { return tolbEvalOf(hand).bestGame; }
inline void tolbSetHandGameType(THand& hand, int32_t type) {
  TTolbEval e = tolbEvalOf(hand);
  e.bestGame = int16_t(type);
  tolbStoreEval(hand, e);
}

// Evaluates the hands of all three seats (piles 1..3) into their blocks.
// The evaluation sees more than a seat could: the widow and the other two
// real hands. It leaves the contract's orderType at Grand, or at Null when the
// last seat's Null analysis ran, and the game's gameType at seat 3's best game.
void tolbEvaluateAll();
// Evaluates one seat's pile (its seat is the pile's role).
void tolbEvaluateHand(int pile);
// The unsafe Null cards of `hand` against the hands `otherA` and `otherB`:
// their count, and the first two of them (empty cards when fewer).
int32_t nullAnalysis(const THand& hand, const THand& otherA, const THand& otherB, TCard& first, TCard& second);
