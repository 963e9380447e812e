#pragma once
// Tolb's questions: the answers offered for each question code of bidding,
// declaring, Kontra and play.
#include "core/gamestate.h"

// Fills the question block for a Tolb question code; false for a code Tolb
// does not ask (the core then keeps or fills it as for any game).
bool tolbBuildQuestion(TQuestionBlock& q, int question);

// Which bid-step arrows the bid and hold questions show.
struct TBidArrows {
  bool down = false;
  bool up = false;
};
TBidArrows bidStepArrows(int question, bool bidStepOn, bool holdStepOn, int stepIndex, int tableNext, int tableCount);
