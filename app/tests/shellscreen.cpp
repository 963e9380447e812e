#include "app/tests/shellscreen.h"

#include <GL/gl.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/appentry.h"
#include "app/dialogids.h"
#include "framework/fxlwindow.h"
#include "framework/msgbox.h"
#include "platform/clock.h"

namespace fs = std::filesystem;

ShellScreen::ShellScreen(int w, int h) : width(w), height(h) {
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
  app->folderCaption = "second";  // no start-up graphics test
  app->args = {"/2"};             // a windowed start, whatever the options say
  app->parts.applyBenchmarkChoice = nullptr;
  app->dialogs.boxes.responder = TFXLScriptedResponder{};
  if (!app->startup()) return;
  // As the framework's dialog tests do: the window's own resize notices are
  // taken while switching, and the size is set again until both agree.
  for (int attempt = 0; attempt < 5; ++attempt) {
    platform->setWindowSize(w, h);
    app->appState = kAppSwitching;
    for (int i = 0; i < 100; ++i) {
      app->processMessages();
      int ww = 0, wh = 0;
      platform->windowSize(ww, wh);
      if (ww == w && wh == h && i >= 10) break;
      kt::sleepMs(10);
    }
    app->appState = kAppRunning;
    app->shape = classifyShape(w, h, screenAspect);
    app->setWindowSize(w, h);
    int ww = 0, wh = 0;
    platform->windowSize(ww, wh);
    if (app->drawWidth == w && app->drawHeight == h && ww == w && wh == h) break;
  }
  width = app->drawWidth;
  height = app->drawHeight;
  ok_ = width == w && height == h;
  if (ok_) draw();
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
  TFXLDialog& dl = m.dialog(d);
  dl.fade.current = dl.fade.target = 1;
  dl.fade.mode = 0;
  dl.fade.level = 1.0f;
  for (int e = 1; e <= dl.elementCount; ++e) {
    TFXLFade& f = dl.el(e).fade;
    const bool on = dl.el(e).visible != 0;
    f.current = f.target = on;
    f.mode = 0;
    f.level = on ? 1.0f : 0.0f;
  }
}

const kt::Image& ShellScreen::draw() {
  glClearColor(31 / 255.0f, 106 / 255.0f, 60 / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  app->parts.layoutDialogs();
  app->parts.drawDialogs();
  glFinish();
  glReadBuffer(GL_BACK);
  frame = kt::readFramebuffer(width, height);
  return frame;
}

void ShellScreen::save(const std::string& name) const {
  kt::writePng(kt::screenshotDir() / (name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png"),
               frame);
}

const uint8_t* ShellScreen::at(double x, double y) const {
  const int ix = std::clamp(int(px(x)), 0, frame.width - 1), iy = std::clamp(int(py(y)), 0, frame.height - 1);
  return frame.pixel(ix, iy);
}
