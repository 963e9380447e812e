#include "games/tolb/tolbai.h"

#include "core/ai.h"
#include "core/central.h"

// Placeholders until the computer player lands: the generic move.
void tolbComputerMove() { tolbAiStep(); }
void tolbAiStep() { randommove(false); }
bool tolbDoubleDecision(int) { return false; }
void tolbChooseLayAway(int, bool, THand& cards) { cards.anz = 0; }
void tolbAiInit() {}
int32_t seatSkill(int seat) { return seat == 1 ? 3 : 2; }
