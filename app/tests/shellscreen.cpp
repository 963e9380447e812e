#include "app/tests/shellscreen.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "app/appentry.h"
#include "app/dialogids.h"

namespace fs = std::filesystem;

ShellScreen::ShellScreen(int w, int h) : WindowScreen(w, h) {
  std::string tmpl = (fs::temp_directory_path() / "kt-shellscreen-XXXXXX").string();
  root_ = mkdtemp(tmpl.data());
  if (const char* old = std::getenv("XDG_DATA_HOME")) hadXdg_ = true, oldXdg_ = old;
  setenv("XDG_DATA_HOME", root_.c_str(), 1);
  fs::create_directories(fs::path(root_) / "kartentisch");
  clearDialogIds();
  setUserFoldersUsable(true);
  platform = kt::makeSdlPlatform();
  if (!platform) return;
  services = std::make_unique<TShellRuntime>();
  app = std::make_unique<Tglapp>(platform.get(), *services);
  prepareStart(*app);
  if (!app->startup()) return;
  fit(*app, *platform);
}

ShellScreen::~ShellScreen() {
  app.reset();
  services.reset();
  platform.reset();
  clearDialogIds();
  if (hadXdg_) setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void ShellScreen::showOnly(int d, bool alone) {
  TFXLDialogModel& m = model();
  for (int k = 1; k <= m.count(); ++k) {
    if (k == d || !m.dialog(k).shown) continue;
    // The in-game bar and the window's buttons stay at the screen's edge.
    if (!alone && (k == ingameBarDlg || k == app->dialogs.ids.windowPanel)) continue;
    m.hideDialog(k);
    TFXLFade& f = m.dialog(k).fade;  // gone at once, not fading out
    f.current = f.target = 0;
    f.mode = 0;
    f.level = 0.0f;
  }
  m.openDialog(d);
  settleDialog(m, d);
}
