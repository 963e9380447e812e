#pragma once
// The Tolb computer player: every decision of a computer seat except the
// choice of the card, which it takes from the card play (tolbaiplay.h).
#include <cstdint>

#include "core/cardtypes.h"

// The ComputerMove hook: decides for the seat on turn.
void tolbComputerMove();
// Decides for the seat on turn and applies at most one decision.
void tolbAiStep();
// True when the seat of `pile` doubles (Kontra, Re, Sup or Hirsch).
bool tolbDoubleDecision(int pile);
// The two cards the seat of `pile` lays away or pushes (entries 1 and 2).
void tolbChooseLayAway(int pile, bool flag, THand& cards);
// Start-up note of the computer player.
void tolbAiInit();
// The computer skill 1..3 of a seat (seat 1 counts as 3).
int32_t seatSkill(int seat);
