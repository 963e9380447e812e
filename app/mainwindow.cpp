/*
 * Passes the window its install, bind, release and start-deal callbacks as one table, so it can
 * run the actions without naming them.
 */
#include "app/mainwindow.h"

#include "app/fileactions.h"
#include "app/ingameactions.h"
#include "app/menuactions.h"
#include "app/netactions.h"
#include "app/tutorialshell.h"

namespace {

void installActions(Tglapp& app) {
  installMenuActions(app);
  installIngameActions(app);
  installTutorial(app);
  installFileActions(app);
  installNetActions(app);
}

// Installed menu, in-game and tutorial actions have no counterpart here; score list, file and
// network do.
void releaseActions(Tglapp& app) {
  unbindScoreList(app);
  unbindFileHooks(app);
  releaseNetActions(app);
}

TWindowParts actionParts() {
  TWindowParts parts;
  parts.install = installActions;
  parts.bindDialogs = bindScoreList;
  parts.release = releaseActions;
  parts.dealAtStart = dealAtStart;
  return parts;
}

}  // namespace

TMainWindow::TMainWindow(kt::Platform* platform, TShellServices& services) : Tglapp(platform, services, actionParts()) {}
