#include "app/testdialog.h"

#include <cstdio>
#include <utility>

#include "framework/fxlapp.h"

namespace {

// The sample dialog: a list with its arrows and scroll bar, and an edit field.
int buildSample(TFXLDialogModel& m) {
  const int d = m.addDialog(150, 60, 500, 470, 0, "Beispiel", 1, 1, "", 1.0f);
  m.selectDialog(d);
  const int list = m.addElement(ekList, 30, 60, "", 300, 250, 0, 1);
  for (int i = 1; i <= 40; ++i) m.addstring(list, "Zeile " + std::to_string(i), 0);
  m.addElement(ekEdit, 30, 340, "", 260, 0, 20, 1);  // any character, 20 at most
  return d;
}

}  // namespace

bool TTestDialogSwitch::knownName(const std::string& name) {
  return name == "graphics" || name == "options" || name == "sample";
}

TTestDialogSwitch::TTestDialogSwitch(TFXLApplication& app, std::string name) : app_(app), name_(std::move(name)) {}

void TTestDialogSwitch::install() {
  app_.eventHandler = [this, inner = app_.eventHandler](const TFXLEvent& e, uint8_t& handled) {
    if (inner) inner(e, handled);
    if (e.x == evInit) open();
    if (e.x == evFrame && dialog_ > 0) report();
  };
}

void TTestDialogSwitch::open() {
  TFXLDialogSystem& s = app_.dialogs;
  if (name_ == "graphics") {
    dialog_ = s.ids.graphicsDialog;
    s.files.showGraphicsPage();
  } else if (name_ == "options") {
    dialog_ = s.ids.optionsDialog;
    s.model.openDialog(dialog_);
  } else {
    dialog_ = buildSample(s.model);
    s.relayout(true, dialog_, false);
    s.model.openDialog(dialog_);
  }
}

// "window W H" when the drawing size changes, "element D E kind x y w h" for
// every shown element once, then "state D E ..." whenever an element's
// checked state, first row or caption changes.
void TTestDialogSwitch::report() {
  TFXLDialogModel& m = app_.dialogs.model;
  const TFXLDialog& dl = m.dialog(dialog_);
  bool first = last_.empty();
  if (app_.drawWidth != width_ || app_.drawHeight != height_) {
    width_ = app_.drawWidth;
    height_ = app_.drawHeight;
    std::printf("window %d %d\n", width_, height_);
    first = true;
  }
  last_.resize(size_t(kMaxElements) + 1);
  for (int e = 1; e <= dl.elementCount; ++e) {
    const TFXLElement& el = dl.el(e);
    if (first && el.visible)
      std::printf("element %d %d %d %d %d %d %d\n", dialog_, e, el.kind, dl.x + el.x, dl.y + el.y, el.width,
                  el.height);
    std::string state = "checked " + std::to_string(el.checked) + " top " + std::to_string(el.TopIndex);
    if (el.kind == ekEdit) state += " active " + std::to_string(el.activeFlag) + " caption " + m.readCaption(dialog_, e);
    if (state != last_[size_t(e)]) {
      std::printf("state %d %d %s\n", dialog_, e, state.c_str());
      last_[size_t(e)] = state;
    }
  }
  std::printf("frame\n");
  std::fflush(stdout);
}
