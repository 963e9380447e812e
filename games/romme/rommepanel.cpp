#include "core/central.h"
#include "core/infopanel.h"
#include "games/romme/romme.h"

// In play only the seat on turn shows its marker.
void rommeUpdatePanel() {
  const TGameState& g = cg.gs;
  panelMarkOnly(playerCount, g.phase == phPlay ? g.akspieler : 0);
}
