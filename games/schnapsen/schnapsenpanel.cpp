#include "core/central.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "games/schnapsen/schnapsen.h"

// The trump's suit mark (the turned-up card's while it lies), and in play
// the marker of the seat on turn.
void schnapsenUpdatePanel() {
  const TGameState& g = cg.gs;
  panelShowCleared();
  const bool play = g.phase == phPlay;
  const TSpieler& turned = pileAt(13);
  if (play || turned.count > 0) {
    const int suit = turned.count > 0 ? int(pileCardAt(turned, 1).code.f) : 0;
    const int trump = schnapsenRegion().trumpSuit;
    if (suit >= 1 && suit <= 4) infoPanel().typeMarker(suit);
    else if (trump >= 1 && trump <= 4) infoPanel().typeMarker(trump);
  }
  panelMarkOnly(playerCount, play ? g.akspieler : 0);
}
