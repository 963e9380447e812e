#pragma once
// The stake the human chooses in the stake question's panel, and how the
// answer to that question carries a stake to the game on every machine.
#include <cstdint>
#include <string>

// The panel's four controls: the two pictures step by a small amount
// (Blackjack 2, 17 und 4 one unit), "+" and "-" by a large one (20, 5).
enum TBjStakeButton : int { bsbSmallUp, bsbSmallDown, bsbUp, bsbDown };

// Steps the stake offered to the seat on turn and keeps it legal for that
// seat; the stake stays the proposal for the next bet. A seat that cannot
// pay the minimum keeps the stake it was offered. Returns the stake now offered.
int32_t blackjackStepStake(TBjStakeButton button);
// The caption of the stake answer for the stake now offered.
std::string blackjackStakeCaption();

// Which controls the panel shows and which of them may step further.
struct TBjStakeButtons {
  bool visible = false;  // the human is asked for a stake
  bool upEnabled = false;
  bool downEnabled = false;
};
TBjStakeButtons blackjackStakeButtons();

// The stake question's answer carries the stake as its amount, so that
// replays, saved games and peers place the stake that was chosen. An amount
// of 0 carries none (the game places the stake it proposed); a stake of 0
// travels as -1.
int blackjackStakeAmount(int32_t stake);
int32_t blackjackStakeOfAmount(int amount, int32_t proposed);
