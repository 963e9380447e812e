#include "core/central.h"
#include "core/infopanel.h"
#include "games/war/war.h"

// Both seats play at once: no seat is marked; every card button stands.
void warUpdatePanel() {
  panelShowCleared();
  for (int slot = 1; slot <= kPanelCardButtons; ++slot) infoPanel().cardButton(slot, true);
  panelMarkOnly(playerCount, 0);
}
