#include "core/central.h"
#include "core/infopanel.h"
#include "games/gofish/gofish.h"

// The seat on turn shows its marker; once the game is over none does.
void gofishUpdatePanel() {
  const TGameState& g = cg.gs;
  panelShowCleared();
  const bool over = g.stepState == 99 || g.phase == phGameOver;
  panelMarkOnly(playerCount, over ? 0 : g.akspieler);
}
