#include "core/central.h"
#include "core/infopanel.h"
#include "games/hearts/hearts.h"

// The seat on turn shows its marker; once the hand is over none does.
void heartsUpdatePanel() {
  const TGameState& g = cg.gs;
  panelShowCleared();
  const bool over = g.stepState == 99 || g.phase == phGameOver;
  panelMarkOnly(4, over ? 0 : g.akspieler);
}
