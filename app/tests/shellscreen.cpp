#include "app/tests/shellscreen.h"

#include <stdlib.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <utility>

#include "app/appentry.h"
#include "app/dialogids.h"
#include "app/mainwindow.h"
#include "app/tests/tableatrest.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "framework/fxlapp.h"
#include "platform/screenshot.h"

namespace fs = std::filesystem;

ShellScreen::ShellScreen(int w, int h, TEdition edition) : WindowScreen(w, h) {
  productEdition = edition;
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
  if (stepped_) kt::setClock(nullptr);
  app.reset();
  services.reset();
  platform.reset();
  clearDialogIds();
  productEdition = TEdition{};
  if (hadXdg_) setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void ShellScreen::stepClock(uint32_t frameMs) {
  stepped_ = std::make_unique<kt::VirtualClock>(kt::getTickCount());
  frameMs_ = frameMs;
  kt::setClock(stepped_.get());
}

void ShellScreen::runFrame(bool modal) {
  if (stepped_) stepped_->advance(frameMs_);
  app->runFrame(modal);
}

bool ShellScreen::play(int kind, int players, const std::function<bool()>& until, int maxFrames) {
  // The program's start seats the players before the deal (from the options
  // page, or the game's own count); a fresh process has none seated, and a
  // table of no seats deals the player a hand and draws no card.
  if (players > 0) playerCount = players;
  else if (playerCount < 2) playerCount = kind == gkTolb ? 3 : defaultPlayers(kind);
  services->setPlayState(1);
  services->newGame(kind, false, false);
  int frames = 0;
  while (frames < maxFrames && !until()) {
    runFrame(false);
    ++frames;
  }
  // How much of its frame bound a run took: a bound that is only just
  // enough fails on a machine whose frames fall differently.
  const std::string_view name = gameInternalName(kind);
  std::printf("[frames] %.*s: %d of %d\n", int(name.size()), name.data(), frames, maxFrames);
  return until();
}

bool ShellScreen::playUntilAsked(int kind, int maxFrames, const std::function<bool()>& question) {
  int settled = 0;
  return play(kind, 0,
              [&] {
                if (scoreListDlg && app->topDialog() == scoreListDlg) app->clickElement(scoreListDlg, 2);
                const bool asked = playState == 1 && cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest() &&
                                   (!question || question());
                settled = asked ? settled + 1 : 0;
                return settled > 20;
              },
              maxFrames);
}

bool ShellScreen::playUntilAskedAnswering(int kind, int maxFrames, const std::function<bool()>& question) {
  int settled = 0;
  return play(kind, 0,
              [&] {
                if (scoreListDlg && app->topDialog() == scoreListDlg) app->clickElement(scoreListDlg, 2);
                const bool asked = playState == 1 && cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest();
                settled = asked ? settled + 1 : 0;
                if (settled <= 20) return false;
                if (question()) return true;
                randommove(true);
                settled = 0;
                return false;
              },
              maxFrames);
}

bool ShellScreen::deal(int kind, int players, int cards) {
  play(kind, players, [cards] { return playState == 1 && pileAt(1).count == cards; }, 600);
  return pileAt(1).count == cards;
}

kt::Image ShellScreen::tableFrame(bool modal) {
  drawEveryFrame();
  runFrame(modal);
  glFinish();
  glReadBuffer(GL_BACK);
  return kt::readFramebuffer(app->drawWidth, app->drawHeight);
}

bool dialogFading(const TFXLDialog& dl) {
  for (int e = 1; e <= dl.elementCount; ++e)
    if (dl.el(e).fade.mode != 0) return true;
  return dl.fade.mode != 0;
}

kt::Image ShellScreen::settledFrame() {
  const TFXLDialogModel& m = model();
  const auto fading = [&] {
    for (int d = 1; d <= m.count(); ++d)
      if ((m.dialog(d).shown || m.dialog(d).fade.mode != 0) && dialogFading(m.dialog(d))) return true;
    return false;
  };
  kt::Image last;
  for (int i = 0; i < 600; ++i) {
    kt::Image now = tableFrame();
    const bool resting = tableAtRest() && !fading();
    if (resting && last.width > 0 && inkBetween(last, now, 1).empty()) return now;
    last = resting ? std::move(now) : kt::Image{};
  }
  return {};
}

void ShellScreen::closeStartMenus() {
  for (int d : {mainMenuDlg, gameStartMenuDlg})
    if (d && model().dialog(d).shown) app->svc.closeDialog(d);
}

void ShellScreen::showOnly(int d, bool alone) {
  TFXLDialogModel& m = model();
  for (int k = 1; k <= m.count(); ++k) {
    if (k == d || !m.dialog(k).shown) continue;
    // The in-game bar and the window's buttons stay at the screen's edge.
    if (!alone && (k == ingameBarDlg || k == app->dialogs.ids.windowPanel)) continue;
    hideNow(k);
  }
  m.openDialog(d);
  settleDialog(m, d);
}

void ShellScreen::hideNow(int d) {
  TFXLDialogModel& m = model();
  m.hideDialog(d);
  TFXLFade& f = m.dialog(d).fade;  // gone at once, not fading out
  f.current = f.target = 0;
  f.mode = 0;
  f.level = 0.0f;
}

void ShellScreen::keepTablePanels(bool keepHint) {
  TFXLDialogModel& m = model();
  for (int d = 1; d <= m.count(); ++d)
    if (m.dialog(d).shown && d != ipanelDlg && d != ingameDlg && d != ingameBarDlg &&
        d != app->dialogs.ids.windowPanel && (d != helpPanelDlg || !keepHint))
      hideNow(d);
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
  // A caption broken by line breaks is as wide as its widest line.
  double measured = 0;
  int lines = 0;
  for (size_t from = 0; from <= caption.size(); ++lines) {
    const size_t to = std::min(caption.find('\r', from), caption.size());
    measured = std::max(measured, double(m.measure(caption.substr(from, to - from))));
    from = to + 1;
  }
  const double textWidth = measured * 11.4 * el.scale / asp;
  switch (el.kind) {
    case ekOptionGroup: case ekTabFrame: case ekFrame: case ekText: return false;
    case ekLabel: {
      if (caption.find_first_not_of(" !") == std::string::npos) return false;
      const double h = 17.0 * el.scale * std::max({1, int(el.height), lines});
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

bool sameGroup(const TFXLDialog& dl, int a, int b) {
  const int o = dl.el(a).owner;
  return o == dl.el(b).owner && o >= 1 && o <= dl.elementCount && dl.el(o).kind == ekOptionGroup;
}

}  // namespace

// The least room between a frame's outline and its page's, screen units.
constexpr double kFrameGap = 7;

std::vector<std::string> layoutFaults(const TFXLDialogModel& m, int d, double minGap) {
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
    for (const Ink& b : inks) {
      if (a.e >= b.e || related(dl, a.e, b.e)) continue;
      const double w = overlap(a.x0, a.x1, b.x0, b.x1), h = overlap(a.y0, a.y1, b.y0, b.y1);
      if (w > 2 && h > 2) faults.push_back(name(a.e) + " lies on " + name(b.e));
      // Two rows one above the other with less than the gap between them
      // read as one; the choices of one option group stand as one block.
      else if (minGap > 0 && w > 2 && h > -minGap && !sameGroup(dl, a.e, b.e))
        faults.push_back(name(a.e) + " touches " + name(b.e) + " (rows " + std::to_string(int(a.y0)) + "-" +
                         std::to_string(int(a.y1)) + " and " + std::to_string(int(b.y0)) + "-" +
                         std::to_string(int(b.y1)) + ")");
    }
  }
  // A frame draws its surface from 20 units below its top and its caption
  // in the band above that.
  const double asp = screenAspect * 0.75;
  for (int f = 1; f <= dl.elementCount; ++f) {
    const TFXLElement& fr = dl.el(f);
    if (fr.kind != ekFrame || !fr.visible) continue;
    const double x0 = fr.x, y0 = fr.y + 20.0, x1 = fr.x + fr.width, y1 = fr.y + std::max(fr.height, 2) + 7.0;
    if (x0 < 0 || fr.y < 0 || x1 > dl.width || y1 > dl.height) faults.push_back("frame " + name(f) + " outside the panel");
    // A frame on a page keeps its outline clear of the page's: a few units
    // apart, the two outlines run together into one thick line on a small screen.
    for (int t = 1; t <= dl.elementCount; ++t) {
      const TFXLElement& tab = dl.el(t);
      if (tab.kind != ekTabFrame || !tab.visible) continue;
      // The page's surface runs from 20 units above its top to 12 below its foot.
      const double tx0 = tab.x, ty0 = tab.y - 20.0, tx1 = tab.x + tab.width, ty1 = tab.y + tab.height + 12.0;
      if (x0 < tx0 || y0 < ty0 || x1 > tx1 || y1 > ty1) continue;
      const double gap = std::min({x0 - tx0, tx1 - x1, ty1 - y1});
      if (gap < kFrameGap)
        faults.push_back("frame " + name(f) + " " + std::to_string(int(gap)) + " units from the page's outline");
    }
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

std::vector<std::string> unnamedValueLists(const TFXLDialogModel& m, int d) {
  const TFXLDialog& dl = m.dialog(d);
  std::vector<std::string> faults;
  for (int e = 1; e <= dl.elementCount; ++e) {
    const TFXLElement& list = dl.el(e);
    if (list.kind != ekChoiceList || !list.visible || list.width <= 0) continue;
    const double x0 = list.x, y0 = list.y, y1 = list.y + list.height;
    bool named = false;
    for (int c = 2; c <= dl.elementCount && !named; ++c) {
      const TFXLElement& el = dl.el(c);
      // A frame's heading names the row right under it.
      if (el.kind == ekFrame && el.visible && !m.readCaption(d, c).empty() && x0 >= el.x &&
          list.x + list.width <= el.x + el.width && y0 >= el.y + 20 && y0 < el.y + 50) {
        named = true;
        break;
      }
      if (c == e || el.owner == e || (el.kind != ekLabel && el.kind != ekCheckBox)) continue;
      if (m.readCaption(d, c).find_first_not_of(" !") == std::string::npos) continue;
      Ink ink;
      if (!inkOf(m, d, c, ink)) continue;
      // A caption on the list's row left of it (its middle within the
      // list's height: the row below only touches it), or right above it.
      const double middle = (ink.y0 + ink.y1) / 2;
      const bool before = middle >= y0 - 3 && middle <= y1 + 3 && ink.x0 < x0;
      const bool above = ink.y1 <= y0 + 2 && y0 - ink.y1 < 30 && overlap(ink.x0, ink.x1, x0, list.x + list.width) > 0;
      named = before || above;
    }
    if (!named)
      faults.push_back("the value list " + std::to_string(e) + " at (" + std::to_string(list.x) + ", " +
                       std::to_string(list.y) + "), showing \"" + m.readCaption(d, e) + "\", has no caption beside or above it");
  }
  return faults;
}

namespace {

// A frame's outline, dark or light brown; the frame's face, the shadow, the
// text and the orange arrows are not.
bool outlineBrown(const uint8_t* p) { return p[0] < 205 && p[0] - p[2] >= 60; }

// The first outline pixel from (x, y) on in steps of (dx, dy), at most `n` pixels; -1 none.
int outline(const kt::Image& img, int x, int y, int dx, int dy, int n) {
  for (int i = 0; i < n; ++i, x += dx, y += dy)
    if (x >= 0 && y >= 0 && x < img.width && y < img.height && outlineBrown(img.pixel(x, y))) return dx ? x : y;
  return -1;
}

}  // namespace

std::vector<std::string> rowsOutsideFrames(ShellScreen& s, int d, double margin) {
  std::vector<std::string> faults;
  TFXLDialogModel& m = s.model();
  TFXLDialog& dl = m.dialog(d);
  const auto name = [&](int e) { return std::to_string(e) + " \"" + m.readCaption(d, e) + "\""; };
  // The page drawn with its rows and with only its frames: what differs is
  // the rows' ink.
  const kt::Image rows = s.draw();
  std::vector<std::pair<int, TFXLElement>> hidden;
  for (int e = 1; e <= dl.elementCount; ++e) {
    const TFXLElement& el = dl.el(e);
    if (!el.visible || el.kind == ekFrame || el.kind == ekTabFrame) continue;
    hidden.emplace_back(e, el);
    m.setVisibleNow(d, e, false);
  }
  const kt::Image frames = s.draw();
  for (const auto& [e, el] : hidden) dl.el(e) = el;
  s.draw();  // the frame read back is the page again
  const auto ink = [&](int x, int y) {
    const uint8_t *p = rows.pixel(x, y), *q = frames.pixel(x, y);
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) >= 60;
  };
  for (int f = 1; f <= dl.elementCount; ++f) {
    const TFXLElement& fr = dl.el(f);
    if (fr.kind != ekFrame || !fr.visible) continue;
    // The layout's box of the frame, from 20 below its y to 7 below its
    // height; the outline is drawn a little inside it. Found from just
    // outside that box inwards, through its middle.
    const double x0 = dl.x + fr.x, y0 = dl.y + fr.y + 20.0, x1 = x0 + fr.width;
    const double y1 = dl.y + fr.y + std::max<int>(fr.height, 2) + 7.0;
    const int reach = int(s.py(30)), cx = int(s.px((x0 + x1) / 2)), cy = int(s.py((y0 + y1) / 2));
    const int top = outline(frames, cx, int(s.py(y0)) - 4, 0, 1, reach);
    const int bottom = outline(frames, cx, int(s.py(y1)) + 4, 0, -1, reach);
    const int left = outline(frames, int(s.px(x0)) - 4, cy, 1, 0, reach);
    const int right = outline(frames, int(s.px(x1)) + 4, cy, -1, 0, reach);
    if (top < 0 || bottom < 0 || left < 0 || right < 0) {
      faults.push_back("no outline drawn around frame " + name(f));
      continue;
    }
    // Rows' ink in the band from the outline's outer edge `margin` units inwards.
    const int mx = int(std::lround(s.px(margin))), my = int(std::lround(s.py(margin)));
    int band = 0, bx = 0, by = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) {
        const bool inner = x >= left + mx && x <= right - mx && y >= top + my && y <= bottom - my;
        if (inner || !ink(x, y)) continue;
        if (band++ == 0) bx = x, by = y;
      }
    if (band == 0) continue;
    std::string what;
    for (int e = 1; e <= dl.elementCount; ++e) {
      const TFXLElement& el = dl.el(e);
      if (!el.visible || el.kind == ekFrame || el.kind == ekTabFrame) continue;
      const double ex = (bx / s.px(1)) - dl.x, ey = (by / s.py(1)) - dl.y;
      if (ex >= el.x - 4 && ex <= el.x + std::max<int>(el.width, 30) + 4 && ey >= el.y - 4 && ey <= el.y + 30)
        what += " " + name(e);
    }
    faults.push_back(std::to_string(band) + " pixels of rows within " + std::to_string(int(margin)) +
                     " units of the outline of frame " + name(f) + ", first at " + std::to_string(bx) + "," +
                     std::to_string(by) + (what.empty() ? "" : " near" + what));
  }
  return faults;
}

std::vector<std::string> inkAboveUncheckedBoxes(ShellScreen& s, int d) {
  std::vector<std::string> faults;
  TFXLDialogModel& m = s.model();
  TFXLDialog& dl = m.dialog(d);
  // The page with its unchecked boxes and without them: above a box, where
  // its picture is blank, the two agree.
  const kt::Image with = s.draw();
  std::vector<std::pair<int, TFXLElement>> hidden;
  for (int e = 1; e <= dl.elementCount; ++e) {
    const TFXLElement& el = dl.el(e);
    if (!el.visible || el.kind != ekCheckBox || el.checked) continue;
    hidden.emplace_back(e, el);
    m.setVisibleNow(d, e, false);
  }
  const kt::Image without = s.draw();
  for (const auto& [e, el] : hidden) dl.el(e) = el;
  s.draw();
  for (const auto& [e, el] : hidden) {
    // The box's top edge lies a few pixels below its element's y.
    const double top = s.py(dl.y + el.y), left = s.px(dl.x + el.x);
    int ink = 0;
    for (int y = int(top) - 4; y <= int(top) + 1; ++y)
      for (int x = int(left); x <= int(left + s.px(25)); ++x) {
        if (x < 0 || y < 0 || x >= with.width || y >= with.height) continue;
        const uint8_t *p = with.pixel(x, y), *q = without.pixel(x, y);
        ink += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) >= 40;
      }
    if (ink > 0)
      faults.push_back("a line above the unchecked box " + std::to_string(e) + " \"" + m.readCaption(d, e) + "\"");
  }
  return faults;
}

std::vector<std::string> captionsOutsideButtons(ShellScreen& s, int d) {
  std::vector<std::string> faults;
  const TFXLDialog& dl = s.model().dialog(d);
  const int w = s.frame.width, h = s.frame.height;
  const kt::Image with = s.frame;
  for (int e = 2; e <= dl.elementCount; ++e) {
    const TFXLElement& el = dl.el(e);
    const bool button = el.kind == ekButton || (el.kind == ekPicture && el.pictureStyle == 8);
    const std::string caption = s.model().readCaption(d, e);
    if (!button || !el.visible || caption.empty()) continue;
    // The caption's ink: what changes when it is drawn without it.
    s.model().setCaption(d, e, "");
    s.draw();
    s.model().setCaption(d, e, caption);
    const double x0 = dl.x + el.x, y0 = dl.y + el.y, x1 = x0 + el.width, y1 = y0 + el.height;
    int inside = 0, outside = 0;
    for (int y = int(s.py(y0)) - 20; y <= int(s.py(y1)) + 20; ++y)
      for (int x = int(s.px(x0)) - 20; x <= int(s.px(x1)) + 20; ++x) {
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const uint8_t *p = with.pixel(x, y), *q = s.frame.pixel(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 60) continue;
        const bool in = x >= s.px(x0) && x <= s.px(x1) && y >= s.py(y0) && y <= s.py(y1);
        ++(in ? inside : outside);
      }
    const std::string name = std::to_string(e) + " \"" + caption + "\"";
    if (inside <= 20) faults.push_back("no caption drawn in " + name);
    if (outside != 0) faults.push_back("the caption of " + name + " is cut off (" + std::to_string(outside) + " pixels)");
  }
  s.draw();
  return faults;
}

std::string InkBox::str() const {
  return "(" + std::to_string(x0) + "," + std::to_string(y0) + ")-(" + std::to_string(x1) + "," + std::to_string(y1) +
         ")";
}

InkBox inkBetween(const kt::Image& a, const kt::Image& b, int threshold) {
  InkBox box;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < threshold) continue;
      box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
    }
  return box;
}

std::vector<InkBox> answerButtonBoxes(const TFXLDialogModel& m, int w, int h) {
  std::vector<InkBox> out;
  if (ingameDlg < 1 || ingameDlg > m.count() || !m.dialog(ingameDlg).shown) return out;
  const TFXLDialog& dl = m.dialog(ingameDlg);
  const auto x = [w](int u) { return int(std::lround(double(u) * w / 807.0)); };
  const auto y = [h](int u) { return int(std::lround(double(u) * h / 607.0)); };
  for (int e = 1; e <= dl.elementCount; ++e) {
    const TFXLElement& el = dl.el(e);
    if (!el.visible || el.kind != ekButton || el.width <= 0 || el.height <= 0) continue;
    out.push_back({x(dl.x + el.x), y(dl.y + el.y), x(dl.x + el.x + el.width), y(dl.y + el.y + el.height)});
  }
  return out;
}

InkBox panelInk(ShellScreen& s, int d) {
  TFXLDialog& dl = s.model().dialog(d);
  if (dl.width <= 0 || dl.height <= 0) return {};
  const TFXLDialog kept = dl;
  // The panel alone: every element hidden; then not even the panel.
  for (int e = 1; e <= dl.elementCount; ++e) {
    TFXLElement& el = dl.el(e);
    el.visible = 0;
    el.fade.current = el.fade.target = 0;
    el.fade.mode = 0;
    el.fade.level = 0.0f;
  }
  const kt::Image surface = s.draw();
  dl.shown = 0;
  dl.fade.current = 0;
  dl.fade.mode = 0;
  const InkBox panel = inkBetween(surface, s.draw());
  dl = kept;
  return panel;
}

std::vector<std::string> textsOffTheirPanel(ShellScreen& s, int d, double margin) {
  std::vector<std::string> faults;
  TFXLDialogModel& m = s.model();
  TFXLDialog& dl = m.dialog(d);
  const TFXLDialog kept = dl;
  std::vector<std::pair<int, std::string>> texts;
  for (int e = 1; e <= dl.elementCount; ++e) {
    const TFXLElement& el = dl.el(e);
    const std::string caption = m.readCaption(d, e);
    if (el.kind != ekLabel || !el.visible || caption.find_first_not_of(" !^") == std::string::npos) continue;
    texts.emplace_back(e, caption);
  }
  for (const auto& [e, caption] : texts) m.setCaption(d, e, "");
  const kt::Image bare = s.draw();
  const InkBox panel = panelInk(s, d);
  dl = kept;
  for (const auto& [e, caption] : texts) m.setCaption(d, e, "");
  const int mx = int(std::lround(s.px(margin))), my = int(std::lround(s.py(margin)));
  for (const auto& [e, caption] : texts) {
    m.setCaption(d, e, caption);
    const InkBox ink = inkBetween(s.draw(), bare);
    m.setCaption(d, e, "");
    if (ink.empty()) continue;
    std::string shown = caption.substr(0, 40);
    for (char& c : shown)
      if (c == '\r' || c == '\n') c = ' ';
    const std::string at = std::to_string(e) + " \"" + shown + "\" at " + ink.str();
    if (panel.empty()) {
      if (ink.x0 < 0 || ink.y0 < 0 || ink.x1 >= s.frame.width || ink.y1 >= s.frame.height)
        faults.push_back(at + " leaves the window");
      continue;
    }
    if (ink.x0 < panel.x0 + mx || ink.y0 < panel.y0 + my || ink.x1 > panel.x1 - mx || ink.y1 > panel.y1 - my)
      faults.push_back(at + " lies less than " + std::to_string(int(margin)) + " units inside its panel " +
                       panel.str());
  }
  for (const auto& [e, caption] : texts) m.setCaption(d, e, caption);
  s.draw();
  return faults;
}
