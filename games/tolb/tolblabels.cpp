#include "games/tolb/tolblabels.h"

#include "core/gamekinds.h"
#include "core/seatpanels.h"
#include "core/soundhost.h"
#include "games/tolb/tolbstate.h"

namespace {

void positionBubble(int seat, TSeatLabelView& v) {
  const TSeatPanelHost& h = seatPanelHost;
  const int phase = h.tolbPhase;
  if (!(phase == 1 || (phase >= 6 && phase <= 9) || (phase == 4 && seat == 1 && !h.giveUpText.empty()))) return;
  v.bubbleText = bidbubbletext(seat);
  v.bubbleShown = !v.bubbleText.empty();
  float offset = seat == 1 ? -1.0f : (h.topView ? -3.0f : -2.0f);
  if (seat == 1 && v.bubbleText == "!Vorhand") offset += 0.5f;  // the short text sits further right
  v.bubbleOffset = offset * 65.0f / 639.0f;
  v.bubbleScale = seat == 1 ? (h.topView ? 2.0f / 3.0f : 10.0f / 19.0f) : 1.0f;
  v.bubbleEmphasis = v.bubbleShown ? 0.9f : 0.0f;
}

}  // namespace

std::string bidbubbletext(int seat) {
  const TSeatPanelHost& h = seatPanelHost;
  if (soundHost.tutorialRunning) return "";
  std::string text = seat == h.vorhandSeat ? "!Vorhand" : "";
  if (seat == 1) {
    const int q = h.openQuestion;
    if (soundHost.akspieler == 1 && h.tolbPhase == 7 && (q == 50 || (q >= 53 && q <= 57))) {
      text = h.gameType == tgGrand && (h.markText == "R" || h.counter >= 1000)
                 ? "!Sie sind "
                 : "!Sie haben " + std::to_string(h.bidReached) + " gereizt und sind ";
      text += h.seat1Position == 1 ? "Vorhand" : h.seat1Position == 3 ? "Hinterhand" : "Mittelhand";
      text += ".";
    }
    if (!h.giveUpText.empty()) text = h.giveUpText;
  }
  return text;
}

void tolbRegisterSeatLabels() { registerKindSeatLabel(gkTolb, positionBubble); }
