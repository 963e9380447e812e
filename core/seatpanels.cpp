/*
 * Shows and hides the seats' info panels and works out how the name label at a seat looks.
 * updateseatpanels sets visibility from the pointer, the tutorial and the Canasta teams;
 * seatpanelfade reads the fade back, and seatlabel turns it into the emphasis of the name. A game
 * adds its own part through registerKindSeatLabel, and drawseatlabel hands the finished view to
 * the scene. An unset hook gives a neutral value or skips its step.
 */
#include "core/seatpanels.h"

#include <algorithm>
#include <array>

#include "core/gamekinds.h"
#include "core/soundhost.h"

TSeatPanelHost seatPanelHost;

namespace {
constexpr int kGameCanasta = 4;
constexpr int kGamePoker = 8;

std::array<TKindSeatLabel, kGameKindCount> g_kindLabels{};
}  // namespace

// Stored under runningKind(kind), the same mapping seatlabel uses for its lookup. A second
// registration for that index replaces the first; a kind out of range is ignored.
void registerKindSeatLabel(int kind, TKindSeatLabel label) {
  if (kind >= 0 && kind < kGameKindCount) g_kindLabels[size_t(runningKind(kind))] = label;
}

void updateseatpanels() {
  const TSeatPanelHost& h = seatPanelHost;
  const int under = h.seatUnderMouse ? h.seatUnderMouse() : 0;
  const int marked = soundHost.tutorialRunning && h.tutorialMarkedSeat ? h.tutorialMarkedSeat() : 0;
  for (int i = 1; i <= std::min(soundHost.playerCount, 6); ++i) {
    const bool show = i == under || (marked != 0 && i == marked) ||
                      (soundHost.gameKind == kGameCanasta && h.canastaTeamPanel && h.canastaTeamPanel(i));
    if (soundHost.setVisible) soundHost.setVisible(soundHost.ipanelDlg, soundHost.seatPanelIds[i], show);
  }
}

float seatpanelfade(int seat) {
  if (seat < 1 || seat > 6) return 1.0f;
  const int dlg = soundHost.ipanelDlg, el = soundHost.seatPanelIds[seat];
  if (!seatPanelHost.isShown || !seatPanelHost.isShown(dlg, el)) return 0.0f;
  return soundHost.elementFade ? soundHost.elementFade(dlg, el) : 1.0f;
}

void hideTurnMarkers() {
  for (int seat = 1; seat <= std::min(soundHost.playerCount, 11); ++seat)
    if (soundHost.setVisible) soundHost.setVisible(soundHost.ipanelDlg, soundHost.turnMarkerIds[seat], false);
}

TSeatLabelView seatlabel(int seat) {
  const TSeatPanelHost& h = seatPanelHost;
  TSeatLabelView v;
  v.seat = seat;
  if (soundHost.gameKind == kGamePoker) return v;

  // 1. The name, or for a player who left a network game his other name form.
  const bool dropped = soundHost.networkGame && soundHost.isSeatDropped && soundHost.isSeatDropped(seat);
  if (dropped) v.name = std::string("!") + '\x01' + " " + (h.alternativeName ? h.alternativeName(seat) : "");
  else v.name = "!" + (h.playerName ? h.playerName(seat) : std::string());

  // 2. Seats 2..playerCount, while asked for or while their panel or the scores show.
  if (seat >= 2 && seat <= soundHost.playerCount) {
    const float result = h.resultDialogFade ? h.resultDialogFade() : 0.0f;
    const float scores = h.scoreListFade ? h.scoreListFade() : 0.0f;
    const float panel = seatpanelfade(seat);
    // seatLabelMode takes part in the maximum itself, so mode 1 gives full emphasis even while
    // every fade is 0.
    if (h.seatLabelMode == 1 || result > 0) {
      v.nameShown = true;
      v.emphasis = std::max({result, panel, scores, static_cast<float>(h.seatLabelMode)});
    } else if (panel > 0 || scores > 0) {
      v.nameShown = true;
      v.emphasis = std::max(panel, scores);
      v.nameWithPanel = scores <= 0;
    }
    v.emphasis = std::min(v.emphasis, 1.0f);
    // The size includes the leading mark: a name of nine letters counts 10 and shifts by -5 * 5 /
    // 639, about -0.039.
    if (seat == 3) v.shift = -5.0f * (static_cast<float>(v.name.size()) - 5) / 639.0f;
    if (soundHost.gameKind == kGameCanasta && h.canastaSideView) v.scale = 1.1f;
  }

  // 3. The game's own part of the label.
  const int kind = soundHost.gameKind;
  // Runs last, so the game's function receives the finished name part and may still change it.
  if (kind >= 0 && kind < kGameKindCount)
    if (const TKindSeatLabel own = g_kindLabels[size_t(runningKind(kind))]) own(seat, v);
  return v;
}

void drawseatlabel(int seat) {
  const TSeatLabelView v = seatlabel(seat);
  if ((v.nameShown || v.bubbleShown) && seatPanelHost.drawLabel) seatPanelHost.drawLabel(v);
}
