// Tglapp.performSelTests: the window's side of the card selection. The
// decisions are the pure ones of app/cardselection; the picking goes through
// the services (the GL picker in the window).
#include <algorithm>
#include <array>

#include "app/cardselection.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/shellhelpers.h"
#include "framework/builtindialogs.h"

namespace {

// The "Stenciltest:" value list of the framework's options dialog.
constexpr int32_t kStencilTestList = 44;

}  // namespace

void Tglapp::performSelTests() {
  const TGameView g = svc.view();
  TSelInput in;
  in.cursorX = mouseX;
  in.cursorY = mouseY;
  in.frameRate = fpsInfo.current;
  in.playState = g.playState;
  const int32_t options = dialogs.ids.optionsDialog;
  in.stencilTestEnabled = !(options && svc.getTopIndex(options, kStencilTestList) == 2);
  const int32_t top = svc.topDialog();
  in.scoreListOnTop = scoreListDlg && top == scoreListDlg && svc.isDialogShown(scoreListDlg);
  in.netActive = netActive(svc);
  in.gameMenuShown = gameMenuDlg && svc.isDialogShown(gameMenuDlg);
  in.tolbLastTrickFade = svc.tolbLastTrickFade();
  in.tolb = g.gameKind == gkTolb;
  // The two questions stop the picking while they ask, i.e. show their no button.
  const int32_t no = dialogs.ids.msgButtonRight;
  if (no && svc.isVisible(dialogs.ids.messageDialog, no)) in.topMessage = topMessage();
  in.phase = g.phase;
  in.tutorialRunning = g.tutorialRunning;
  in.mouseTouched = startShell.standIn.mouseActivity != 0;
  in.meldGame = g.gameKind == gkRomme || g.gameKind == gkCanasta;
  in.operatingAid = envparam.operatingAid;
  // The keyboard's targets count while its focus mark is shown on the info
  // panel: the framework's own focus, which the keys move.
  const TFXLDialogModel& m = dialogs.model;
  in.focusOnInfoPanel = m.focusActive && ipanelDlg && m.focusDialog == ipanelDlg;
  in.focusedElement = m.focusElement;
  std::array<int32_t, 55> buttons{};
  std::copy(std::begin(cardButtonIds), std::end(cardButtonIds), buttons.begin());
  in.cardButtonIds = &buttons;
  svc.selectionInput(in);

  selState.hover = pickHover;
  selState.centrePile = pickCentrePile;
  selState.centreSlot = pickCentreSlot;
  const TPickFunction pick = [this](int x, int y, int32_t& centrePile, int32_t& centreSlot) {
    const TPickResult r = svc.pickcards(x, y);
    centrePile = r.centrePile;
    centreSlot = r.centreSlot;
    return r.hover;
  };
  if (!::performSelTests(in, pick, selState)) return;
  pickHover = selState.hover;
  pickCentrePile = selState.centrePile;
  pickCentreSlot = selState.centreSlot;
}
