#include "core/central.h"
#include "core/infopanel.h"
#include "games/blackjack/blackjack.h"

// In play the seat on turn is marked; the table draws no marker in
// Blackjack, but the panel keeps it as the other games do.
void blackjackUpdatePanel() {
  const TGameState& g = cg.gs;
  infoPanel().show(true);
  panelMarkOnly(playerCount, g.phase == phPlay ? g.akspieler : 0);
}
