#include <algorithm>

#include "core/central.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "games/oldmaid/oldmaid.h"

// The human's hand as card buttons (one more than it holds) and the marker
// of the seat on turn; once the game is over no seat is marked.
void oldmaidUpdatePanel() {
  const TGameState& g = cg.gs;
  panelShowCleared();
  const int buttons = std::min(pileAt(1).count + 1, kPanelCardButtons);
  for (int slot = 1; slot <= buttons; ++slot) infoPanel().cardButton(slot, true);
  const bool over = g.stepState == 99 || g.phase == phGameOver;
  panelMarkOnly(playerCount, over ? 0 : g.akspieler);
}
