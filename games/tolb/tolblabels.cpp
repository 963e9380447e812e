/*
 * Works out the bubble shown at each seat. A callback registered for the game kind checks the
 * phase, asks bidbubbletext for the words, and derives visibility, offset and scale from them. No
 * text is kept between calls; it is rebuilt from the game state.
 */
#include "games/tolb/tolblabels.h"

#include "core/central.h"
#include "core/gamekinds.h"
#include "core/seatpanels.h"
#include "core/soundhost.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbmain.h"
#include "games/tolb/tolbrules.h"
#include "games/tolb/tolbstate.h"

namespace {

// The questions that open seat 1's game after the bidding: the widow, the
// declaration and the announcements.
bool declaring(int question) { return question == 50 || (question >= 53 && question <= 57); }

void positionBubble(int seat, TSeatLabelView& v) {
  const TSeatPanelHost& h = seatPanelHost;
  const int phase = tolbPhase();
  std::string giveUp;
  tolbGiveUpText(giveUp);
  // In other phases the view keeps whatever the caller put in it.
  if (!(phase == 1 || (phase >= 6 && phase <= 9) || (phase == 4 && seat == 1 && !giveUp.empty()))) return;
  v.bubbleText = bidbubbletext(seat);
  v.bubbleShown = !v.bubbleText.empty();
  float offset = seat == 1 ? -1.0f : (h.topView ? -3.0f : -2.0f);
  // Must match the literal in bidbubbletext exactly; the offset then becomes -0.5 * 65 / 639,
  // about -0.051.
  if (seat == 1 && v.bubbleText == "!Vorhand") offset += 0.5f;  // the short text sits further right
  v.bubbleOffset = offset * 65.0f / 639.0f;
  v.bubbleScale = seat == 1 ? (h.topView ? 2.0f / 3.0f : 10.0f / 19.0f) : 1.0f;
  v.bubbleEmphasis = v.bubbleShown ? 0.9f : 0.0f;
}

}  // namespace

std::string bidbubbletext(int seat) {
  if (soundHost.tutorialRunning) return "";
  std::string text = seat == vorhandSeat() ? "!Vorhand" : "";
  if (seat == 1) {
    const TTolbGame& g = tolbGame();
    if (tolbAkspieler() == 1 && tolbPhase() == 7 && declaring(cg.gs.q.question)) {
      // A Grand of a Ramsch round was not bid for.
      const bool ramschGrand = g.gameType == tgGrand && (tolbRegion().specialGame.str() == "R" ||
                                                         tolbOptions().ramschRounds >= 1000);
      // With bidReached 18 and seat 1 leading: "!Sie haben 18 gereizt und sind Vorhand."
      text = ramschGrand ? "!Sie sind " : "!Sie haben " + std::to_string(g.bidReached) + " gereizt und sind ";
      text += vorhandSeat() == 1 ? "Vorhand" : hinterhandSeat() == 1 ? "Hinterhand" : "Mittelhand";
      text += ".";
    }
    std::string giveUp;
    tolbGiveUpText(giveUp);
    // Checked last, so a give-up text replaces either text built above.
    if (!giveUp.empty()) text = giveUp;
  }
  return text;
}

void tolbRegisterSeatLabels() { registerKindSeatLabel(gkTolb, positionBubble); }
