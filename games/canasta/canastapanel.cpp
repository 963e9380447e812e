#include "core/central.h"
#include "core/infopanel.h"
#include "games/canasta/canasta.h"

// In play only the seat on turn shows its marker.
void canastaUpdatePanel() {
  const TGameState& g = cg.gs;
  panelMarkOnly(playerCount, g.phase == phPlay ? g.akspieler : 0);
}
