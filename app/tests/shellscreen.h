#pragma once
// The program's own window (Tglapp with the running program's services) at a
// chosen size under Xvfb, started up to its dialogs: the tests show one
// application dialog at a time, draw one frame of the dialogs over a plain
// table colour and read it back.
#include <memory>
#include <string>

#include "app/glapp.h"
#include "app/shellruntime.h"
#include "platform/platform.h"
#include "platform/screenshot.h"

class ShellScreen {
 public:
  // Opens the window at width x height; ok() is false without a display.
  ShellScreen(int width, int height);
  ~ShellScreen();
  bool ok() const { return ok_; }

  TFXLDialogModel& model() { return app->dialogs.model; }

  // Hides every shown dialog except the screen-edge panels the program keeps
  // (none of them when `alone`), then shows `dialog` with its fades finished.
  void showOnly(int dialog, bool alone = false);
  // Lays out and draws one frame of the dialogs; returns it.
  const kt::Image& draw();
  void save(const std::string& name) const;

  // Window pixel of a point in screen units (807 x 607 over the whole window).
  double px(double x) const { return x * width / 807.0; }
  double py(double y) const { return y * height / 607.0; }
  const uint8_t* at(double x, double y) const;

  static bool isFelt(const uint8_t* p) { return p[0] == 31 && p[1] == 106 && p[2] == 60; }

  int width, height;
  std::unique_ptr<kt::Platform> platform;
  std::unique_ptr<TShellRuntime> services;
  std::unique_ptr<Tglapp> app;
  kt::Image frame;

 private:
  std::string root_, oldXdg_;
  bool hadXdg_ = false, ok_ = false;
};
