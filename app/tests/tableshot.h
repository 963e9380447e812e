#pragma once
// A game's table in a test window: the game is started as its options' start
// button starts it, and the test is asked on every frame of the running game
// whether it is done; a shot closes score lists between deals with "Weiter"
// and reads the frame to keep back with its depth. Also the seats' turn
// markers drawn over the table and where their rows lie, where the table's
// cards lie in the window, and whether a spot of a card is what the eye sees
// there (nothing drawn in front of it).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogbuild.h"
#include "app/dialogids.h"
#include "app/handspots.h"
#include "app/mainwindow.h"
#include "app/shellruntime.h"
#include "app/tablelabels.h"
#include "app/tests/windowtestenv.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "framework/offscreenframe.h"
#include "platform/screenshot.h"
#include "table/carddraw.h"
#include "table/sceneenv.h"
#include "table/scenemath.h"
#include "table/seatlabels.h"
#include "table/tablehooks.h"

// The window, the running program's services and the main window, with the
// program's questions answered by script; with instant flights every card
// and chip flight lands at once.
class TTableWindow : protected TWindowTestEnv {
 protected:
  // `prefix` names the test's user folder; false without a display.
  bool openTable(const std::string& prefix, bool instantFlights = true) {
    openWindow(prefix);
    if (!platform) return false;
    runtime = std::make_unique<TShellRuntime>();
    window = std::make_unique<TMainWindow>(platform.get(), *runtime);
    window->parts.applyBenchmarkChoice = nullptr;
    window->dialogs.boxes.responder = TFXLScriptedResponder{};
    tableLink().instantFlights = instantFlights;
    return true;
  }
  void closeTable() {
    window.reset();
    runtime.reset();
    tableLink().instantFlights = false;
    closeWindow();
  }
  std::unique_ptr<TShellRuntime> runtime;
  std::unique_ptr<TMainWindow> window;
};

// A window test of one game's table (the parameter is the game kind).
class TTableWindowTest : public ::testing::TestWithParam<int>, protected TTableWindow {
 protected:
  void SetUp() override {
    if (!openTable("kt-table")) GTEST_SKIP() << "no display";
    if (!gameModule(GetParam())) GTEST_SKIP() << "not built yet";
  }
  void TearDown() override { closeTable(); }
};

// Asks `frame` after every frame the window draws (counted from 1) until it
// answers true; then the window closes. Returns the frames drawn until then.
inline int runFrames(TMainWindow& app, int runMs, const std::function<bool(int frame)>& frame) {
  int frames = 0;
  bool done = false;
  const auto inner = app.eventHandler;
  app.eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
    inner(e, handled);
    if (e.x != evFrame || done) return;
    if (!frame(++frames)) return;
    done = true;
    app.requestClose();
  };
  app.formPaint(runMs);
  app.eventHandler = inner;
  return frames;
}

// Starts the game on the third frame as its options' start button starts it,
// then asks `frame` on every frame whether the run is done.
inline int playGame(TMainWindow& app, int kind, int runMs, const std::function<bool()>& frame) {
  return runFrames(app, runMs, [&](int n) {
    if (n < 3) return false;
    if (n > 3) return frame();
    selectGame(app, kind, 0, app.dialogBuildHooks());
    app.svc.closeDialog(gameStartMenuDlg);
    app.svc.closeDialog(mainMenuDlg);
    app.clickElement(optionsDlgIds[kind], 2);
    return false;
  });
}

// Closes the score list between deals with "Weiter" when it is on top.
inline bool closeScoreList(TMainWindow& app) {
  if (!scoreListDlg || !app.dialog(scoreListDlg).shown || app.topDialog() != scoreListDlg) return false;
  app.clickElement(scoreListDlg, 2);
  return true;
}

// The frame just drawn, as the window shows it.
inline kt::Image readBack(const TMainWindow& app) {
  glFinish();
  glReadBuffer(TOffscreenFrame::screenReadBuffer());
  return kt::readFramebuffer(app.drawWidth, app.drawHeight);
}

struct TTableShot {
  kt::Image image;
  std::vector<float> depth;  // window depth per pixel, rows from the top
  int frames = 0;            // frames drawn until the shot
  bool taken() const { return image.width > 0; }
  float depthAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return -1;
    return depth[size_t(y) * size_t(image.width) + size_t(x)];
  }
};

// keep() runs on every frame while a deal is played (play state 1) and
// answers true for the frame to read back; the window then closes.
inline TTableShot playUntilShot(TMainWindow& app, int kind, int runMs, const std::function<bool()>& keep) {
  TTableShot shot;
  shot.frames = playGame(app, kind, runMs, [&] {
    if (closeScoreList(app)) return false;
    if (playState != 1 || !keep()) return false;
    const int w = app.drawWidth, h = app.drawHeight;
    shot.image = readBack(app);
    std::vector<float> rows(size_t(w) * size_t(h));
    glReadPixels(0, 0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, rows.data());
    shot.depth.resize(rows.size());
    for (int y = 0; y < h; ++y)
      std::copy_n(rows.begin() + ptrdiff_t(h - 1 - y) * w, w, shot.depth.begin() + ptrdiff_t(y) * w);
    return true;
  });
  return shot;
}

// The turn markers of every seat drawn over the table just drawn, as the
// scene pass draws them with the dialogs, and read back.
inline kt::Image withTurnMarkers(const TMainWindow& app, const TSceneEnv& env) {
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(sceneProjection(env).m.data());
  glDisable(GL_DEPTH_TEST);
  for (int seat = 1; seat <= env.seatCount; ++seat) turnmarker(env, seat, 0, false);
  return readBack(app);
}

// Where a point of a seat's turn marker row lies in the window (y from the
// top); dx and dy are in the row's units, from the marker's origin.
inline bool markerSpot(const TSceneEnv& env, int seat, float dx, float dy, int w, int h, int& x, int& y) {
  TMat4 o = turnMarkerOrigin(env, seat, env.seatCount, 0,
                             seatlabeltransform(env, seat, labelPlacement(pileAt(seat)), false));
  if (dx != 0 || dy != 0) o.translate(dx / 639, dy / 639, 0);
  float wx = 0, wy = 0, depth = 0;
  if (!projectToWindow(sceneProjection(env), o, 0, 0, 0, w, h, wx, wy, depth)) return false;
  x = int(wx);
  y = h - int(wy);
  return true;
}

// The pixels of a square patch (2r + 1 across, clipped to the image) that
// differ between two images of the same size, counted where `also` holds
// for b's pixel too, if given.
inline int changedPixels(const kt::Image& a, const kt::Image& b, int cx, int cy, int r,
                         bool (*also)(const uint8_t* rgb) = nullptr) {
  int n = 0;
  for (int y = std::max(0, cy - r); y <= std::min(a.height - 1, cy + r); ++y)
    for (int x = std::max(0, cx - r); x <= std::min(a.width - 1, cx + r); ++x) {
      const uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
      n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30 && (!also || also(q));
    }
  return n;
}

// A card the table draws (the normal pass): its pick name, whether its face
// sheet is turned to the eye, its middle and the box around its corners in
// the window (y from the top).
struct TSeenCard {
  int32_t pickName = 0;
  bool faceShown = false;
  int x = 0, y = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The sheet's plane in the window: depth = a x + b y + c (a plane's window
  // depth is affine in the window's x and y).
  float a = 0, b = 0, c = 0;
  float depthAt(int x, int y) const { return a * (float(x) + 0.5f) + b * (float(y) + 0.5f) + c; }
};

inline std::vector<TSeenCard> seenCards(const TSceneEnv& env, int w, int h) {
  std::vector<TSeenCard> out;
  for (const TProjectedCard& d : projectedCards(env, w, h)) {
    if (!d.whole()) continue;
    TSeenCard c;
    c.pickName = d.pickName;
    c.faceShown = d.faceShown;
    c.x = int(d.middle.x);
    c.y = h - int(d.middle.y);
    c.x0 = c.y0 = 1 << 20;
    c.x1 = c.y1 = -(1 << 20);
    for (const TWindowPoint& p : d.corner) {
      c.x0 = std::min(c.x0, int(p.x));
      c.x1 = std::max(c.x1, int(p.x));
      c.y0 = std::min(c.y0, h - int(p.y));
      c.y1 = std::max(c.y1, h - int(p.y));
    }
    // The plane through the corners (0,0), (w,0) and (0,h).
    const TWindowPoint &o = d.corner[0], &u = d.corner[1], &v = d.corner[3];
    const float ux = u.x - o.x, uy = (float(h) - u.y) - (float(h) - o.y), uz = u.depth - o.depth;
    const float vx = v.x - o.x, vy = (float(h) - v.y) - (float(h) - o.y), vz = v.depth - o.depth;
    const float det = ux * vy - uy * vx;
    if (std::fabs(det) > 1e-3f) {
      c.a = (uz * vy - vz * uy) / det;
      c.b = (vz * ux - uz * vx) / det;
      c.c = o.depth - c.a * o.x - c.b * (float(h) - o.y);
    }
    out.push_back(c);
  }
  return out;
}

// How many of the pixels around a card's middle (a square of 2r + 1) show
// the card itself: nothing nearer to the eye was drawn there. The sheet is
// bent a little, so its plane's depth is met within a small margin.
inline int cardPixelsSeen(const TTableShot& shot, const TSeenCard& c, int r) {
  int seen = 0;
  for (int y = c.y - r; y <= c.y + r; ++y)
    for (int x = c.x - r; x <= c.x + r; ++x) {
      const float d = shot.depthAt(x, y);
      seen += d >= 0 && d >= c.depthAt(x, y) - 2e-4f;
    }
  return seen;
}
