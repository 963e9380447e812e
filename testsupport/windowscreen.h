#pragma once
// A real window of an application started in the test's own process under
// Xvfb, for the dialog drawing tests: started without the graphics test at a
// chosen size, fades settled, one frame of the dialogs drawn over a
// felt-green table and read back.
#include <cstdint>
#include <string>

#include "framework/fxlapp.h"
#include "platform/platform.h"
#include "platform/screenshot.h"

class WindowScreen {
 public:
  bool ok() const { return ok_; }

  // Lays out and draws one frame of the dialogs over the table colour; returns it.
  const kt::Image& draw();
  // Keeps the last frame as screenshots/<name>_<w>x<h>.png.
  void save(const std::string& name) const;

  // Window pixel of a point in screen units (807 x 607 over the whole window).
  double px(double x) const { return x * width / 807.0; }
  double py(double y) const { return y * height / 607.0; }
  // The last frame's pixel at a point in screen units.
  const uint8_t* pixelAt(double x, double y) const;

  int width, height;
  kt::Image frame;

 protected:
  WindowScreen(int w, int h) : width(w), height(h) {}
  // The start-up of a drawing test: no graphics test, windowed whatever the
  // options say, no benchmark choice, modal boxes answered by script.
  static void prepareStart(TFXLApplication& app);
  // After the start-up: brings the window to width x height and draws the
  // first frame (it sets the wide view's text size; later frames draw alike).
  void fit(TFXLApplication& app, kt::Platform& platform);

 private:
  TFXLApplication* app_ = nullptr;
  bool ok_ = false;
};

// Every frame drawn anew, so a frame read back is the one just drawn: a
// window without focus skips its frames five seconds after the start, and
// the program's own window leaves out frames that would show the last
// picture again.
void drawEveryFrame(TFXLApplication& app);

// Sets every fade of a dialog to its end (the dialog's own to `level`).
void settleDialog(TFXLDialogModel& model, int dialog, float level = 1.0f);
