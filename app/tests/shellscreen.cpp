#include "app/tests/shellscreen.h"

#include <stdlib.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>

#include "app/appentry.h"
#include "app/dialogids.h"
#include "app/mainwindow.h"
#include "core/central.h"
#include "core/piles.h"
#include "framework/fxlapp.h"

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
  app = std::make_unique<TMainWindow>(platform.get(), *services);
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

bool ShellScreen::play(int kind, int players, const std::function<bool()>& until, int maxFrames) {
  if (players > 0) playerCount = players;
  services->setPlayState(1);
  services->newGame(kind, false, false);
  for (int i = 0; i < maxFrames && !until(); ++i) app->runFrame(false);
  return until();
}

bool ShellScreen::deal(int kind, int players, int cards) {
  play(kind, players, [cards] { return playState == 1 && pileAt(1).count == cards; }, 600);
  return pileAt(1).count == cards;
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

namespace {

// What an element covers in dialog units once laid out: the box of a
// control, or the text of a label.
struct Ink {
  int e;
  double x0, y0, x1, y1;
};

bool inkOf(const TFXLDialogModel& m, int d, int e, Ink& ink) {
  const TFXLDialog& dl = m.dialog(d);
  const TFXLElement& el = dl.el(e);
  if (!el.visible || e == 1) return false;  // element 1 is the title
  // Text runs 11.4 units a measured unit at 4:3, narrower on wider screens.
  const double asp = screenAspect * 0.75;
  const std::string caption = m.readCaption(d, e);
  const double textWidth = m.measure(caption) * 11.4 * el.scale / asp;
  switch (el.kind) {
    case ekOptionGroup: case ekTabFrame: case ekFrame: case ekText: return false;
    case ekLabel: {
      if (caption.find_first_not_of(" !") == std::string::npos) return false;
      const double h = 17.0 * el.scale * std::max(1, el.height);
      double x = el.x;
      if (el.TopIndex == 1) x = dl.width / 2.0 - 20 - textWidth / 2;  // centred in the dialog
      else if (caption[0] == '!') x -= textWidth / 2;
      ink = {e, x, el.y + 3.0, x + textWidth, el.y + 3.0 + h};
      return true;
    }
    case ekCheckBox:
      ink = {e, double(el.x), double(el.y), el.x + std::min(double(el.width), 26 / asp + textWidth),
             double(el.y + el.height)};
      return true;
    default:
      if (el.width <= 0 || el.height <= 0) return false;
      ink = {e, double(el.x), double(el.y), double(el.x + el.width), double(el.y + el.height)};
      return true;
  }
}

double overlap(double a0, double a1, double b0, double b1) { return std::min(a1, b1) - std::max(a0, b0); }

// True when one element belongs to the other (a list's arrows, a choice
// list's text) or both belong to the same control.
bool related(const TFXLDialog& dl, int a, int b) {
  const int oa = dl.el(a).owner, ob = dl.el(b).owner;
  const auto control = [&](int o) {
    return o >= 1 && o <= dl.elementCount && dl.el(o).kind != ekTabFrame && dl.el(o).kind != ekOptionGroup &&
           dl.el(o).kind != ekLabel && dl.el(o).kind != ekCheckBox && dl.el(o).kind != ekFrame;
  };
  return (oa == b && control(b)) || (ob == a && control(a)) || (oa == ob && control(oa));
}

}  // namespace

std::vector<std::string> layoutFaults(const TFXLDialogModel& m, int d) {
  std::vector<std::string> faults;
  const TFXLDialog& dl = m.dialog(d);
  const auto name = [&](int e) { return std::to_string(e) + " \"" + m.readCaption(d, e) + "\""; };
  if (dl.x < 0 || dl.y < 0 || dl.x + dl.width > 807 || dl.y + dl.height > 607)
    faults.push_back("the panel leaves the screen");
  std::vector<Ink> inks;
  for (int e = 1; e <= dl.elementCount; ++e) {
    if (Ink ink; inkOf(m, d, e, ink)) inks.push_back(ink);
    // A value list with entries shows one of them.
    const TFXLElement& el = dl.el(e);
    if (el.kind == ekChoiceList && el.visible && el.picture >= 0 && el.Stringscount > 0 && m.readCaption(d, e).empty())
      faults.push_back(std::to_string(e) + ": a value list showing no entry");
  }
  for (const Ink& a : inks) {
    if (a.x0 < -2 || a.y0 < -2 || a.x1 > dl.width + 2 || a.y1 > dl.height + 2) faults.push_back(name(a.e) + " outside the panel");
    for (const Ink& b : inks)
      if (a.e < b.e && !related(dl, a.e, b.e) && overlap(a.x0, a.x1, b.x0, b.x1) > 2 && overlap(a.y0, a.y1, b.y0, b.y1) > 2)
        faults.push_back(name(a.e) + " lies on " + name(b.e));
  }
  // A frame draws its surface from 20 units below its top and its caption
  // in the band above that.
  const double asp = screenAspect * 0.75;
  for (int f = 1; f <= dl.elementCount; ++f) {
    const TFXLElement& fr = dl.el(f);
    if (fr.kind != ekFrame || !fr.visible) continue;
    const double x0 = fr.x, y0 = fr.y + 20.0, x1 = fr.x + fr.width, y1 = fr.y + std::max(fr.height, 2) + 7.0;
    if (x0 < 0 || fr.y < 0 || x1 > dl.width || y1 > dl.height) faults.push_back("frame " + name(f) + " outside the panel");
    const double captionWidth = m.measure(m.readCaption(d, f)) * 12 * fr.scale / asp;
    const Ink caption{f, fr.x + fr.width / 2.0 - 20 - captionWidth / 2, fr.y - 5.0,
                      fr.x + fr.width / 2.0 - 20 + captionWidth / 2, y0};
    for (const Ink& a : inks) {
      const double w = overlap(a.x0, a.x1, x0, x1), h = overlap(a.y0, a.y1, y0, y1);
      const bool inside = a.x0 >= x0 - 3 && a.x1 <= x1 + 3 && a.y0 >= y0 - 3 && a.y1 <= y1 + 3;
      if (w > 3 && h > 3 && !inside) faults.push_back(name(a.e) + " across the edge of frame " + name(f));
      if (captionWidth > 0 && overlap(a.x0, a.x1, caption.x0, caption.x1) > 2 &&
          overlap(a.y0, a.y1, caption.y0, caption.y1) > 2)
        faults.push_back(name(a.e) + " lies on the caption of frame " + name(f));
    }
  }
  return faults;
}

