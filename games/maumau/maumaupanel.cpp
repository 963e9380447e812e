#include <algorithm>

#include "core/cardnames.h"
#include "core/central.h"
#include "core/infopanel.h"
#include "games/maumau/maumau.h"

// A pending penalty shows one mark per card count (draw or skip); without
// one the wished suit shows. The arrow of the play direction, and in play the
// marker of the seat on turn.
std::string maumauWishPlate(int suit) { return "Wunsch: " + gameTypeNames[1][std::clamp(suit, 1, 4)]; }

// The wished suit also stands on the plate of the seat that wished it until
// a card serves it: its spoken suit is gone after a moment, and the seat on
// turn must see what to lay. A bubble on show keeps its words.
void maumauUpdatePanel() {
  const TGameState& g = cg.gs;
  const TMauMauRegion& r = maumauRegion();
  panelShowCleared();
  if (r.wisher >= 1 && r.wisher <= kPanelSeats && g.bubbleState[r.wisher] != kBubbleShown) {
    const bool wished = r.wishedSuit >= 1 && r.wishedSuit <= 4 && g.phase == phPlay;
    infoPanel().seatLabel(r.wisher, wished ? "?" + maumauWishPlate(r.wishedSuit) : std::string(), wished);
  }
  const int penalties = std::clamp<int>(r.penaltyCount, 0, kPanelEntries);
  const bool penalty = penalties > 0 && (r.penaltyRole == 31 || r.penaltyRole == 32);
  if (penalty)
    for (int n = 1; n <= penalties; ++n) infoPanel().entry(n, r.penaltyRole == 31 ? ppDraw : ppSkip, true);
  else if (r.wishedSuit >= 1 && r.wishedSuit <= 4)
    infoPanel().typeMarker(r.wishedSuit);
  infoPanel().mark(1, ppRight, r.direction == 1);
  infoPanel().mark(2, ppLeft, r.direction == 2);
  const bool play = g.phase == phPlay && g.stepState != 99;
  panelMarkOnly(playerCount, play ? g.akspieler : 0);
}
