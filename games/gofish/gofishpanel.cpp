#include <string>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/infopanel.h"
#include "games/gofish/gofish.h"
#include "games/gofish/gofishstate.h"

// The seat on turn shows its marker; once the game is over none does. While
// an ask stands, the asker's words on its plate say whom it asks for which
// rank: the rank it says alone stood on a small plate, and between two
// computer seats nothing told who was asked.
void gofishUpdatePanel() {
  const TGameState& g = cg.gs;
  panelShowCleared();
  const bool over = g.stepState == 99 || g.phase == phGameOver;
  panelMarkOnly(playerCount, over ? 0 : g.akspieler);
  const int asker = gofishRegion().gfAsker;
  const int q = g.q.question;
  const bool asking = g.phase == phPlay && ((g.subPhase == 8 && g.stepState == 10) ||
                                            (g.subPhase == 3 && (q == kGoFishGoFish || q == kGoFishHandOver ||
                                                                 q == kGoFishHandOverMany)));
  if (!over && asking && asker >= 1 && asker <= kPanelSeats && g.bubbleState[asker] == kBubbleShown) {
    const std::string plate = gofishAskPlate();
    if (!plate.empty()) infoPanel().seatLabel(asker, "?" + plate, true);
  }
}

// The seat the player asked in vain keeps its "Geh angeln!" on its plate
// until he has drawn: he acts on that answer, and its bubble runs out long
// before he may click "Karte ziehen".
std::string gofishPlateText(int seat) {
  const TGameState& g = cg.gs;
  const TGoFishRegion& r = gofishRegion();
  const int q = g.q.question;
  const bool toDraw = g.phase == phPlay && g.subPhase == 3 && (q == kGoFishDraw || q == kGoFishDrawNothing);
  if (!toDraw || r.gfAsker != 1 || g.akspieler != 1 || seat != r.gfAskedSeat || seat == 1) return {};
  return "?" + coreServices().shell.fragment("f_say_gofish");
}
