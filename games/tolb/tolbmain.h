#pragma once
// Tolb's main step: one call advances the game by one step (deal, Ramsch
// pushing round, bidding, widow and declaration, Kontra, the ten tricks) and
// returns; questions and card moves are awaited through the game object.
//
// Phases (gs.phase): 0 not started, 1 deal, 6 bidding, 9 Ramsch pushing
// round, 7 widow and declaration, 8 Kontra levels, 4 play. Every decision,
// whoever makes it, arrives through TCG::applyDecision and is read from
// getBlender on the next call; a handled decision is marked with kind 7.
#include <cstdint>
#include <string>

// The MainStep hook.
void tolbMainStep();
// Checks the early ends before a seat leads (or while a give-up or a wrong
// card is pending); true when the game is over.
bool tolbEarlyEnd(int32_t seat);
// A give-up proposal needs the other defender's agreement.
bool tolbGiveUpVote();
// The proposal as the seat labels show it; empty when there is none.
void tolbGiveUpText(std::string& text);

// Piles the main step uses besides the hands 1..3, the widow 11, the trick 12
// and the last trick 17 (tolbhooks.h).
constexpr int kTolbSavedHandPile = 4;   // 4..6: the hands saved at the bidding and the play
constexpr int kTolbTrickWonPile = 7;    // 7..9: the tricks won by seats 1..3
constexpr int kTolbDealWidowPile = 15;  // the widow while the deal runs

// Decision markers in getBlender.res_i of a card decision.
constexpr int kTolbGiveUpSignal = 17;
constexpr int kTolbWrongCardSignal = 19;
// The decision kind the step writes once it has handled a decision.
constexpr uint8_t kTolbHandled = 7;
