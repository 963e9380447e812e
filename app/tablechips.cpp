#include "app/tablechips.h"

#include <GL/gl.h>

#include <algorithm>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/glapp.h"
#include "app/tablelabels.h"
#include "app/tutorial.h"
#include "core/bettingseat.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/resulttexts.h"
#include "core/sound.h"
#include "framework/fxlapp.h"
#include "games/poker/pokerpanel.h"
#include "table/chipdraw.h"
#include "table/chipgl.h"
#include "table/chipview.h"
#include "table/scenegl.h"
#include "table/tablehooks.h"

namespace {

// A seat's highlight element: its seat panel on the info panel, which poker
// shows while the mouse is over the seat's hand and the framework fades.
int32_t highlightElement(int seat) { return seat >= 1 && seat <= 6 ? seatPanelButtonIds[seat] : 0; }
// A seat's fade element: its second text line, empty in poker, shown while
// the mouse is over the seat's chip area.
int32_t fadeElement(int seat) { return seat >= 1 && seat <= 6 ? seatSubLabelIds[seat] : 0; }

// The element's value while it is shown, 0 while hidden.
float shownValue(int32_t el) {
  if (!glapp || !ipanelDlg || el <= 0 || !glapp->isShown(ipanelDlg, el)) return 0.0f;
  return glapp->dialogs.model.element(ipanelDlg, el).fade.level;
}

// The seat whose hand lies under the mouse gets its highlight element shown,
// every other seat has it hidden; the element's fade drives the card
// highlighting of its best hand.
void pokerSeatHighlights() {
  if (!glapp || !ipanelDlg || cg.gameKind() != gkPoker) return;
  int gx = 0, gy = 0;
  pokerGridOfMouse(glapp->mouseX, glapp->mouseY, 0, 0, std::max(1, glapp->drawWidth), std::max(1, glapp->drawHeight),
                   screenAspect, gx, gy);
  const int under = pokerSeatUnderMouse(false, gx, gy);
  const int chips = pokerSeatAtChips(gx, gy, ::playerCount);
  for (int seat = 1; seat <= std::min<int>(::playerCount, 6); ++seat) {
    if (const int32_t el = highlightElement(seat); el > 0) glapp->setVisible(ipanelDlg, el, seat == under);
    if (const int32_t el = fadeElement(seat); el > 0) glapp->setVisible(ipanelDlg, el, seat == chips);
  }
}

}  // namespace

void installTableChips() {
  TChipViewLink& v = chipViewLink();
  v.gameKind = [] { return int(cg.gameKind()); };
  v.playerCount = [] { return int(::playerCount); };
  v.phase = [] { return int(cg.gs.phase); };
  v.chipSize = [] { return envparam.chipScale > 0 ? envparam.chipScale : 1.0f; };
  v.lowQuality = [] { return glapp && glapp->display.detailLevel <= 1; };
  v.windowAspect = [] { return tableLink().windowAspect(); };
  v.animationSpeed = [] { return tableLink().cardSpeed(); };
  v.playEffect = [](int effect, int owner) {
    if (soundContainer) soundContainer->playeffect(effect, owner, 1);
  };
  v.instant = [] { return tableLink().instantFlights; };
  // A seat the tutorial's text names shows its money at full brightness; in
  // poker another seat's money fades in while the mouse is over its chips.
  v.seatFade = [](int seat) {
    if (tutorial().tutIsMarked(seat)) return 1.0f;
    return cg.gameKind() == gkPoker && seat >= 2 ? shownValue(fadeElement(seat)) : 0.0f;
  };
  v.seated = [](int seat) { return seat >= 1 && seat <= 6 && bettingSeat(cg.gs, seat).status != 0; };
  v.seatName = [](int seat) { return playerShortName(seat); };
  installChipView();

  TShellHooks& shell = coreServices().shell;
  shell.chipAnimationReset = [] { chipAnimation().reset(); };
  shell.chipAnimationIdle = [] { return chipAnimation().startMoves(); };
  tableLink().chipTick = [] { chipAnimation().tick(); };

  TPokerViewHooks& poker = pokerViewHooks();
  poker.highlight = [](int seat) { return shownValue(highlightElement(seat)); };
  // A menu, the options or the result list in front of the table.
  poker.dialogOpen = [] {
    if (!glapp) return false;
    const int top = glapp->topDialog();
    return top > 0 && glapp->dialog(top).shown && glapp->dialog(top).returnTarget != 0;
  };

  sceneRenderer().drawChips = [](uint8_t pass) {
    pokerSeatHighlights();
    removeLandedChips();
    static TChipDrawList list;
    buildChipDrawList(sceneEnv(), pass, list);
    submitChips(list);
    if (pass != dpNormal) return;
    chipValueLabels(list.labels);
  };
}
