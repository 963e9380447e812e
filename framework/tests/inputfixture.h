#pragma once
// A headless application with dialogs of the test's own, driven by synthetic
// pointer and key input through the window's handlers. The drawing size is
// the dialog unit grid (807 x 607), so pixels and units coincide.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "apptest_support.h"
#include "framework/dialoglayout.h"

class InputTest : public ::testing::Test {
 protected:
  HeadlessApp h;
  TFXLApplication& app = h.app;
  TFXLDialogModel& m = app.dialogs.model;
  std::vector<std::pair<int, int>> clicks;

  InputTest() {
    app.drawWidth = 807;
    app.drawHeight = 607;
    app.onElementClick = [this](int32_t d, int32_t e) { clicks.emplace_back(d, e); };
  }

  // A plain dialog without title element at (x, y), selected for building.
  int dialogAt(int x, int y, int w = 400, int hgt = 300, int returnTarget = 0) {
    const int d = m.addDialog(x, y, w, hgt, returnTarget, "h", 0, 0, "", 1.0f);
    m.showDialog(d);
    return d;
  }
  void layout() { layoutDialogs(m, app.aspectFactor()); }
  void hover(int x, int y) { app.input.dispatchMouse(x, y, 1, false, false); }
  void press(int x, int y) {
    hover(x, y);
    app.formMouseDown(1, x, y);
  }
  void release(int x, int y) {
    hover(x, y);
    app.formMouseUp(1, x, y);
  }
  void click(int x, int y) {
    press(x, y);
    release(x, y);
  }
  void wheel(int delta, int x, int y) {
    hover(x, y);
    app.formMouseWheel(delta, x, y);
  }
  // Activation events (X > 0) in the order raised.
  std::vector<std::pair<int, int>> activations() const {
    std::vector<std::pair<int, int>> r;
    for (const RecordedEvent& e : h.events)
      if (e.x > 0) r.emplace_back(e.x, e.y);
    return r;
  }
  TFXLElement& el(int d, int e) { return m.element(d, e); }
};
