#include "core/central.h"
#include "core/infopanel.h"
#include "games/romme/romme.h"
#include "games/romme/rommestate.h"

// In play only the seat on turn shows its marker. In Gin Rummy the knocker's
// plate says it knocked until the hand is over: its bubble goes after a
// moment, and the other player lays out and lays off against that hand. A
// bubble on show keeps its words.
void rommeUpdatePanel() {
  const TGameState& g = cg.gs;
  panelMarkOnly(playerCount, g.phase == phPlay ? g.akspieler : 0);
  const int knocker = rommeState().knocker;
  if (knocker >= 1 && knocker <= kPanelSeats && g.bubbleState[knocker] != kBubbleShown) {
    const std::string plate = ginKnockPlate(knocker);
    infoPanel().seatLabel(knocker, plate.empty() ? plate : "?" + plate, !plate.empty());
  }
}
