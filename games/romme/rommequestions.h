#pragma once
#include "core/gamestate.h"

// The answers offered for a question code of Rommé or Gin Rummy (gin: the
// Gin Rummy rules; ginTurn: the up-card passes so far); false for a code the
// game does not ask.
bool rommeBuildQuestion(TQuestionBlock& q, int question, bool gin, int ginTurn);
