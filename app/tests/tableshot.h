#pragma once
// A game's table in a test window: the game is started as its options' start
// button starts it, score lists between deals are closed with "Weiter", and
// the test is asked on every frame of the running game whether this is the
// frame to keep; that frame is read back with its depth. Also where the
// table's cards lie in the window, and whether a spot of a card is what the
// eye sees there (nothing drawn in front of it).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/dialogbuild.h"
#include "app/dialogids.h"
#include "app/mainwindow.h"
#include "app/shellruntime.h"
#include "app/tests/windowtestenv.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "platform/screenshot.h"
#include "table/carddraw.h"
#include "table/scenemath.h"
#include "table/tablehooks.h"

// A window test of one game's table (the parameter is the game kind): the
// window, the running program's services and the main window, with every
// card and chip flight landing at once.
class TTableWindowTest : public ::testing::TestWithParam<int>, protected TWindowTestEnv {
 protected:
  void SetUp() override {
    openWindow("kt-table");
    if (!platform) GTEST_SKIP() << "no display";
    runtime = std::make_unique<TShellRuntime>();
    window = std::make_unique<TMainWindow>(platform.get(), *runtime);
    if (!gameModule(GetParam())) GTEST_SKIP() << "not built yet";
    window->parts.applyBenchmarkChoice = nullptr;
    window->dialogs.boxes.responder = TFXLScriptedResponder{};
    tableLink().instantFlights = true;
  }
  void TearDown() override {
    window.reset();
    runtime.reset();
    tableLink().instantFlights = false;
    closeWindow();
  }
  std::unique_ptr<TShellRuntime> runtime;
  std::unique_ptr<TMainWindow> window;
};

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
  bool started = false;
  const auto inner = app.eventHandler;
  app.eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
    inner(e, handled);
    if (e.x != evFrame || shot.taken()) return;
    ++shot.frames;
    if (!started && shot.frames == 3) {
      started = true;
      selectGame(app, kind, 0, app.dialogBuildHooks());
      app.svc.closeDialog(gameStartMenuDlg);
      app.svc.closeDialog(mainMenuDlg);
      app.clickElement(optionsDlgIds[kind], 2);
      return;
    }
    if (!started) return;
    if (scoreListDlg && app.dialog(scoreListDlg).shown && app.topDialog() == scoreListDlg) {
      app.clickElement(scoreListDlg, 2);
      return;
    }
    if (playState != 1 || !keep()) return;
    const int w = app.drawWidth, h = app.drawHeight;
    glFinish();
    glReadBuffer(GL_BACK);
    shot.image = kt::readFramebuffer(w, h);
    std::vector<float> rows(size_t(w) * size_t(h));
    glReadPixels(0, 0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, rows.data());
    shot.depth.resize(rows.size());
    for (int y = 0; y < h; ++y)
      std::copy_n(rows.begin() + ptrdiff_t(h - 1 - y) * w, w, shot.depth.begin() + ptrdiff_t(y) * w);
    app.requestClose();
  };
  app.formPaint(runMs);
  app.eventHandler = inner;
  return shot;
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
  TPassState ps;
  ps.drawPass = dpNormal;
  TDrawList list;
  drawpiles(env, ps, -1, list);
  const TMat4 projection = sceneProjection(env);
  for (const TCardDraw& d : list.cards) {
    const float cw = d.state.width / 497, ch = d.state.height / 497;
    TSeenCard c;
    c.pickName = d.pickName;
    c.faceShown = !d.backside && sheetFacesEye(d);
    c.x0 = c.y0 = 1 << 20;
    c.x1 = c.y1 = -(1 << 20);
    bool ok = true;
    float px[3], py[3], pz[3];
    int k = 0;
    for (const auto& [u, v] : {std::pair{0.0f, 0.0f}, {cw, 0.0f}, {0.0f, ch}, {cw, ch}, {cw / 2, ch / 2}}) {
      float wx = 0, wy = 0, depth = 0;
      ok = ok && projectToWindow(projection, d.model, u, v, 0, w, h, wx, wy, depth);
      c.x = int(wx);
      c.y = h - int(wy);
      if (k < 3) px[k] = wx, py[k] = float(h) - wy, pz[k] = depth;
      if (++k == 5) break;
      c.x0 = std::min(c.x0, c.x);
      c.x1 = std::max(c.x1, c.x);
      c.y0 = std::min(c.y0, c.y);
      c.y1 = std::max(c.y1, c.y);
    }
    const float ux = px[1] - px[0], uy = py[1] - py[0], uz = pz[1] - pz[0];
    const float vx = px[2] - px[0], vy = py[2] - py[0], vz = pz[2] - pz[0];
    const float det = ux * vy - uy * vx;
    if (std::fabs(det) > 1e-3f) {
      c.a = (uz * vy - vz * uy) / det;
      c.b = (vz * ux - uz * vx) / det;
      c.c = pz[0] - c.a * px[0] - c.b * py[0];
    }
    if (ok) out.push_back(c);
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
