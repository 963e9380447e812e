#include "testsupport/windowscreen.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>

#include "framework/fxlwindow.h"
#include "framework/msgbox.h"
#include "platform/clock.h"

void drawEveryFrame(TFXLApplication& app) {
  app.display.throttleOff = 1;
  app.drawOnlyChanges = 0;
}

void WindowScreen::prepareStart(TFXLApplication& app) {
  app.folderCaption = "second";  // no start-up graphics test
  app.args = {"/2"};             // a windowed start, whatever the options say
  app.parts.applyBenchmarkChoice = nullptr;
  app.dialogs.boxes.responder = TFXLScriptedResponder{};
}

void WindowScreen::fit(TFXLApplication& app, kt::Platform& platform) {
  app_ = &app;
  const int w = width, h = height;
  // The window's own resize notices are taken while switching, so they are
  // not snapped to the desktop's work area like a user's drag; the size is
  // set again until the window and the drawing agree. A loaded X server may
  // take seconds to answer, so each try waits up to four.
  for (int attempt = 0; attempt < 5; ++attempt) {
    platform.setWindowSize(w, h);
    app.appState = kAppSwitching;
    for (int i = 0; i < 400; ++i) {
      app.processMessages();
      int ww = 0, wh = 0;
      platform.windowSize(ww, wh);
      if (ww == w && wh == h && i >= 10) break;
      kt::sleepMs(10);
    }
    app.appState = kAppRunning;
    app.shape = classifyShape(w, h, screenAspect);
    app.setWindowSize(w, h);
    int ww = 0, wh = 0;
    platform.windowSize(ww, wh);
    if (app.drawWidth == w && app.drawHeight == h && ww == w && wh == h) break;
  }
  width = app.drawWidth;
  height = app.drawHeight;
  ok_ = width == w && height == h;
  if (ok_) draw();
}

const kt::Image& WindowScreen::draw() {
  glClearColor(31 / 255.0f, 106 / 255.0f, 60 / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  app_->parts.layoutDialogs();
  app_->parts.drawDialogs();
  glFinish();
  glReadBuffer(GL_BACK);
  frame = kt::readFramebuffer(width, height);
  return frame;
}

void WindowScreen::save(const std::string& name) const {
  // A 5:4 window is narrower than its drawing area: the picture keeps only
  // what the window shows, not the columns read past its edge.
  kt::Image shown = frame;
  int windowWidth = 0, windowHeight = 0;
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  if (windowWidth > 0 && windowWidth < shown.width && windowHeight == shown.height) {
    kt::Image cut;
    cut.width = windowWidth;
    cut.height = shown.height;
    cut.rgba.resize(size_t(cut.width) * cut.height * 4);
    for (int y = 0; y < cut.height; ++y)
      std::copy_n(shown.rgba.begin() + ptrdiff_t(y) * shown.width * 4, size_t(cut.width) * 4,
                  cut.rgba.begin() + ptrdiff_t(y) * cut.width * 4);
    shown = std::move(cut);
  }
  kt::writePng(kt::screenshotDir() / (name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png"),
               shown);
}

const uint8_t* WindowScreen::pixelAt(double x, double y) const {
  const int ix = std::clamp(int(px(x)), 0, frame.width - 1), iy = std::clamp(int(py(y)), 0, frame.height - 1);
  return frame.pixel(ix, iy);
}

void settleDialog(TFXLDialogModel& model, int d, float level) {
  TFXLDialog& dl = model.dialog(d);
  dl.fade.current = 1;
  dl.fade.target = 1;
  dl.fade.mode = level < 1 ? 1 : 0;
  dl.fade.level = level;
  for (int e = 1; e <= dl.elementCount; ++e) {
    TFXLFade& f = dl.el(e).fade;
    const bool on = dl.el(e).visible != 0;
    f.current = f.target = on;
    f.mode = 0;
    f.level = on ? 1.0f : 0.0f;
  }
}
