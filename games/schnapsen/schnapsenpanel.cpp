#include <string>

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
  // The closer's plate says so until the hand is over: the trump card turned
  // across the talon is easily missed, and from now on nobody draws and the
  // strict rule applies. A bubble on show keeps its words.
  const TSchnapsenRegion& r = schnapsenRegion();
  if (r.closedByPlayer && r.closer >= 1 && r.closer <= 2 && g.bubbleState[r.closer] != kBubbleShown) {
    const bool on = play && playState == 1;
    infoPanel().seatLabel(r.closer, on ? std::string("?") + kSchnapsenClosedText : std::string(), on);
  }
}
