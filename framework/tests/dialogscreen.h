#pragma once
// A real window with the application's graphics and dialog renderer, for the
// dialog drawing tests: start-up without the graphics test, a chosen window
// size, fades settled, one frame drawn over a felt-green table and read back.
#include <memory>
#include <string>

#include "framework/fxlapp.h"
#include "framework/graphicsglue.h"
#include "framework/tests/apptest_support.h"
#include "testsupport/windowscreen.h"

struct Rgb {
  int r, g, b;
};

class DialogScreen : public WindowScreen {
 public:
  // Opens the window at width x height; ok() is false without a display.
  DialogScreen(int width, int height);
  ~DialogScreen();

  TFXLDialogModel& model() { return app->dialogs.model; }
  TFXLFrameworkIds& ids() { return app->dialogs.ids; }
  TFXLDialogRenderer& renderer() { return *gfx->renderer; }

  // Shows a dialog on top with its fades finished (or at `level`).
  void show(int dialog, float level = 1.0f);
  // Sets every fade of a shown dialog to its end (or to level for the dialog's own fade).
  void settle(int dialog, float level = 1.0f) { settleDialog(model(), dialog, level); }

  Rgb at(double x, double y) const;  // pixel at screen units
  // Pixels inside a rectangle of screen units that pass a test.
  template <class Test>
  int count(double x0, double y0, double x1, double y1, Test test) const {
    int n = 0;
    for (int y = int(py(y0)); y <= int(py(y1)); ++y)
      for (int x = int(px(x0)); x <= int(px(x1)); ++x) {
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
        const uint8_t* p = frame.pixel(x, y);
        if (test(Rgb{p[0], p[1], p[2]})) ++n;
      }
    return n;
  }
  // The table colour the frames are drawn over.
  static bool isFelt(const Rgb& c) { return c.r == 31 && c.g == 106 && c.b == 60; }

  TempUserData user;
  std::unique_ptr<kt::Platform> platform;
  std::unique_ptr<TFXLApplication> app;
  std::unique_ptr<TFXLAppGraphics> gfx;
};
