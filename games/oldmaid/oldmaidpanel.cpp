#include <algorithm>
#include <string>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "games/oldmaid/oldmaid.h"

// The human's hand as card buttons (one more than it holds) and the marker
// of the seat on turn; once the game is over no seat is marked. A seat's
// plate names the pair it laid down last until its next draw: the rank it
// said is gone after a moment. A bubble on show keeps its words.
void oldmaidUpdatePanel() {
  const TGameState& g = cg.gs;
  panelShowCleared();
  const int buttons = std::min(pileAt(1).count + 1, kPanelCardButtons);
  for (int slot = 1; slot <= buttons; ++slot) infoPanel().cardButton(slot, true);
  const bool over = g.stepState == 99 || g.phase == phGameOver;
  panelMarkOnly(playerCount, over ? 0 : g.akspieler);
  for (int seat = 1; seat <= std::min(playerCount, 6); ++seat) {
    if (g.bubbleState[seat] == kBubbleShown) continue;
    const int rank = over ? 0 : oldmaidLastPair(seat);
    infoPanel().seatLabel(seat, rank > 0 ? "?" + oldmaidPairPlate(rank) : std::string(), rank > 0);
  }
}
