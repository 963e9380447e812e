/*
 * Finds the seat under the pointer and installs the callbacks through which the seat panels and
 * the sound code read window and game. The pointer becomes a place on a grid, the seats of the
 * running game get points on the same grid, and a seat is hit when its squared distance is within
 * reach. The callbacks capture nothing and test glapp when they run, where they need it. The
 * camera view flags are copies, so refreshSeatPanelView must run again after the view changes.
 */
#include "app/seatpanelhost.h"

#include <algorithm>
#include <cmath>

#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/glapp.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/resulttexts.h"
#include "core/seatpanels.h"
#include "core/soundhost.h"
#include "framework/dialoglayout.h"
#include "table/layout.h"

namespace {

struct TGridPoint {
  int x, y;
};

// Where the other seats' hands lie on the grid, by the number of players.
constexpr TGridPoint kSeatPoints[7][5] = {
    {}, {},
    {{34, 5}},
    {{14, 8}, {53, 9}},
    {{11, 10}, {34, 5}, {56, 10}},
    {{9, 10}, {26, 5}, {42, 5}, {58, 11}},
    {{9, 10}, {21, 6}, {34, 4}, {46, 6}, {58, 11}},
};

bool chipGame(int kind) { return kind == gkPoker || kind == gkBlackjack; }

// Needs players from 2 to 6 and a seat from 1 to players, since both index the table directly.
// With three players in Tolb, seat 3 starts at (53, 9) and ends at (51, 7); in the top view the
// two x shifts cancel and it ends at (53, 7).
TGridPoint seatPoint(int seat, int players, int kind) {
  TGridPoint p = seat == 1 ? TGridPoint{30, 32} : kSeatPoints[players][seat - 2];
  if (chipGame(kind)) return p;
  if (kind == gkRomme || kind == gkCanasta) {
    p.y -= 1;
  } else if (kind == gkTolb) {
    p.y -= 2;
    if (seat == 3) p.x -= 2;
    // The top view spreads the two opponents wider.
    if (isViewMode1() && seat == 2) p.x -= 2;
    if (isViewMode1() && seat == 3) p.x += 2;
  } else {
    p.y += 3;
  }
  // Replaces the point worked out so far. The clamp to 2..6 keeps the lookup off the two empty
  // entries at the front.
  if (kind == gkCanasta && isViewMode1() && seat >= 2) {
    static constexpr TGridPoint byClass[7] = {{}, {}, {3, 15}, {12, 3}, {31, 3}, {51, 3}, {61, 15}};
    p = byClass[std::clamp<int>(seatclass(seat), 2, 6)];
  }
  return p;
}

// How near the pointer must come to a seat's point (squared grid steps).
int reach(int kind, int players) {
  if (chipGame(kind)) return 40;
  if ((kind == gkMauMau || kind == gkSchwimmen) && players > 4) return 45;
  return players < 6 ? 75 : 60;
}

float dialogFade(int dialog) {
  if (!glapp || dialog <= 0) return 0.0f;
  const TFXLDialogModel& m = glapp->dialogs.model;
  return dialogVisibleForDrawing(m, dialog) ? m.dialog(dialog).fade.level : 0.0f;
}

}  // namespace

// Stretches x about the window's centre by aspect * 3 / 4, which is 1 at 4:3. There the right edge
// gives 64 and the bottom edge 45; at 16:9 x runs from -11 to 75. Width and height must not be
// zero.
void seatGridOfMouse(double mx, double my, double width, double height, double aspect, int& gx, int& gy) {
  gx = static_cast<int>(std::lround(((mx - width / 2) * (aspect * 3 / 4) + width / 2) / width / 1.25 * 80));
  gy = static_cast<int>(std::lround(my / height / 1.33 * 60));
}

int seatAtGrid(int gx, int gy) {
  const int kind = runningKind(cg.gameKind());
  // The clamp keeps the table lookup in seatPoint within its rows.
  const int players = std::clamp<int>(::playerCount, 2, 6);
  // The corner of the in-game bar picks no seat.
  if (!chipGame(kind) && gx >= 62 && gy <= 8) return 0;
  const int most = reach(kind, players);
  int found = 0;
  for (int seat = 1; seat <= players; ++seat) {
    const TGridPoint p = seatPoint(seat, players, kind);
    // Reaches can overlap. With six players in a game whose points move down by 3, (40, 8) is 37
    // from both seat 4 at (34, 7) and seat 5 at (46, 9), so seat 5 is returned.
    if ((gx - p.x) * (gx - p.x) + (gy - p.y) * (gy - p.y) <= most) found = seat;
  }
  return found;
}

void refreshSeatPanelView() {
  seatPanelHost.topView = isViewMode1();
  seatPanelHost.canastaSideView = isViewMode2();
}

void installSeatPanelHost() {
  TSeatPanelHost& h = seatPanelHost;
  h.seatUnderMouse = [] {
    if (!glapp || glapp->drawWidth <= 0 || glapp->drawHeight <= 0) return 0;
    int gx = 0, gy = 0;
    seatGridOfMouse(glapp->mouseX, glapp->mouseY, glapp->drawWidth, glapp->drawHeight, screenAspect, gx, gy);
    return seatAtGrid(gx, gy);
  };
  h.isShown = [](int dlg, int el) { return glapp && dlg > 0 && el > 0 && glapp->isShown(dlg, el); };
  soundHost.elementFade = [](int dlg, int el) {
    return glapp && dlg > 0 && el > 0 ? glapp->dialogs.model.element(dlg, el).fade.level : 0.0f;
  };
  soundHost.isSeatDropped = [](int seat) { return netPlay().isSeatDropped(seat, false, false); };
  h.playerName = [](int seat) { return playerName(seat, false); };
  // A player who left a network game: the computer that took his seat.
  h.alternativeName = [](int seat) { return seat >= 1 && seat <= 6 ? cg.seatName(seat).str() : std::string(); };
  h.resultDialogFade = [] {
    if (!glapp) return 0.0f;
    // A message box carries its title in its first element.
    const int top = glapp->topDialog();
    // The result dialog is recognised by comparing its title with the text fragment, so both must
    // come from the same wording.
    if (top <= 0 || glapp->svc.getCaption(top, 1) != glapp->svc.getFragment("f_dialog_spielergebnis")) return 0.0f;
    return dialogFade(top);
  };
  h.scoreListFade = [] { return dialogFade(scoreListDlg); };
  refreshSeatPanelView();
}
