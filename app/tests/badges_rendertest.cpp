// The badges beside the turn markers on a dealt Doppelkopf and Schafkopf
// table under Xvfb: each badge is drawn where its row puts it, beside its
// seat's label, and nothing is drawn for a seat without badges. Kept as
// screenshots/badges_doppelkopf.png and screenshots/badges_schafkopf.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/tableatrest.h"
#include "app/tests/windowtestenv.h"
#include "app/appentry.h"
#include "app/dialogbuild.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/scenelink.h"
#include "app/shellruntime.h"
#include "app/tablelabels.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/doppelkopf/doppelkopfstate.h"
#include "games/schafkopf/schafkopf.h"
#include "platform/platform.h"
#include "platform/screenshot.h"
#include "table/movequeue.h"
#include "table/sceneenv.h"
#include "table/scenemath.h"
#include "table/seatlabels.h"

namespace {

namespace fs = std::filesystem;

class Badges : public ::testing::Test, protected TWindowTestEnv {
 protected:
  void SetUp() override {
    openWindow("kt-badges");
    if (!platform) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    tableLink().instantFlights = false;
    closeWindow();
  }


  // Where the middle of badge i (0-based) of a seat's row lies in the window
  // (y from the top), given the row the game reports.
  static bool badgeSpot(const TSceneEnv& env, int seat, int i, int w, int h, int& x, int& y) {
    const TGameModule* m = gameModule(env.gameKind);
    const TBadgeRow row = badgeRow(env.gameKind, seat, m->seatBadges(seat));
    TMat4 o = turnMarkerOrigin(env, seat, env.seatCount, 0, seatlabeltransform(env, seat, labelPlacement(pileAt(seat)), false));
    o.translate((row.x + row.step * float(i + 1) + row.size / 2.0f) / 639, (row.y - row.size / 2.0f) / 639, 0);
    float wx = 0, wy = 0, depth = 0;
    if (!projectToWindow(sceneProjection(env), o, 0, 0, 0, w, h, wx, wy, depth)) return false;
    x = int(wx);
    y = h - int(wy);
    return true;
  }

  // Pixels of a square patch that the drawing changed.
  static int changed(const kt::Image& a, const kt::Image& b, int cx, int cy, int r) {
    int n = 0;
    for (int y = std::max(0, cy - r); y <= std::min(a.height - 1, cy + r); ++y)
      for (int x = std::max(0, cx - r); x <= std::min(a.width - 1, cx + r); ++x) {
        const uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
        n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
      }
    return n;
  }
  static int redPixels(const kt::Image& img, int cx, int cy, int r) {
    int n = 0;
    for (int y = std::max(0, cy - r); y <= std::min(img.height - 1, cy + r); ++y)
      for (int x = std::max(0, cx - r); x <= std::min(img.width - 1, cx + r); ++x) {
        const uint8_t* p = img.pixel(x, y);
        n += p[0] > 140 && p[1] < 90 && p[2] < 90;
      }
    return n;
  }

  // Starts the game as its options' start button does and lets the computer
  // play for the human until he is asked for a card mid-trick; then `mark`
  // sets the badges, every seat's marker row is drawn over the table, and the
  // window is read back before (first) and after (second) the rows.
  std::pair<kt::Image, kt::Image> run(Tglapp& app, TShellRuntime& services, int kind, const std::function<void()>& mark) {
    app.parts.applyBenchmarkChoice = nullptr;
    app.dialogs.boxes.responder = TFXLScriptedResponder{};
    tableLink().instantFlights = true;
    int frames = 0, waited = 0;
    bool started = false;
    kt::Image before, after;
    const auto inner = app.eventHandler;
    app.eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
      inner(e, handled);
      if (e.x != evFrame || after.width > 0) return;
      if (!started && ++frames == 3) {
        started = true;
        selectGame(app, kind, 0, app.dialogBuildHooks());
        app.svc.closeDialog(gameStartMenuDlg);
        app.svc.closeDialog(mainMenuDlg);
        app.clickElement(optionsDlgIds[kind], 2);
        return;
      }
      if (!started || playState != 1) return;
      if (cg.gs.akspieler != 1 || aStatus != asWaitCard || !tableAtRest()) {
        waited = 0;
        return;
      }
      if (++waited < 10) return;
      // The human's answers before the play are made for him.
      if (cg.gs.phase != phPlay || pileAt(1).count < 1) {
        randommove(true);
        waited = 0;
        return;
      }
      const TSceneEnv& env = currentSceneEnv(app, services.view());
      mark();
      glFinish();
      glReadBuffer(GL_BACK);
      before = kt::readFramebuffer(app.drawWidth, app.drawHeight);
      glMatrixMode(GL_PROJECTION);
      glLoadMatrixf(sceneProjection(env).m.data());
      glDisable(GL_DEPTH_TEST);
      for (int seat = 1; seat <= env.seatCount; ++seat) turnmarker(env, seat, 0, false);
      glFinish();
      after = kt::readFramebuffer(app.drawWidth, app.drawHeight);
      app.requestClose();
    };
    app.formPaint(4000);
    app.eventHandler = inner;
    return {before, after};
  }

};

TEST_F(Badges, DoppelkopfSpecialPointsBesideTheirSeats) {
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  ASSERT_NE(gameModule(gkDoppelkopf), nullptr);
  const auto [before, after] = run(app, services, gkDoppelkopf, [] {
    TDoppelkopfRegion& r = doppelkopfRegion();
    for (int s = 1; s <= 4; ++s) {
      r.seats[s].doppelkopfMark = r.seats[s].karlchenMark = 0;
      r.seats[s].foxCaught[0] = r.seats[s].foxCaught[1] = 0;
    }
    // Seat 3 has all three, seat 2 a Doppelkopf; seats 1 and 4 none.
    r.seats[3].doppelkopfMark = r.seats[3].karlchenMark = 1;
    r.seats[3].foxCaught[0] = 1;
    r.seats[3].foxVictim[0] = 2;
    r.seats[2].doppelkopfMark = 1;
  });
  ASSERT_GT(after.width, 0) << "the human was never asked for a card";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "badges_doppelkopf.png", after));
  const TSceneEnv& env = sceneEnv();
  const int w = after.width, h = after.height;
  EXPECT_EQ(gameModule(gkDoppelkopf)->seatBadges(3).count, 3);
  for (const auto& [seat, count] : {std::pair{3, 3}, {2, 1}}) {
    for (int i = 0; i < count; ++i) {
      int x = 0, y = 0;
      ASSERT_TRUE(badgeSpot(env, seat, i, w, h, x, y));
      ASSERT_TRUE(x > 0 && x < w && y > 0 && y < h) << "seat " << seat << " badge " << i << " off the window";
      EXPECT_GT(changed(before, after, x, y, 4), 60) << "seat " << seat << " badge " << i << " at " << x << "," << y;
    }
    // Nothing one step beyond the row.
    int x = 0, y = 0;
    ASSERT_TRUE(badgeSpot(env, seat, count + 1, w, h, x, y));
    EXPECT_LT(changed(before, after, x, y, 3), 5) << "seat " << seat;
  }
}

TEST_F(Badges, SchafkopfDeclarationBesideTheDeclarer) {
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  ASSERT_NE(gameModule(gkSchafkopf), nullptr);
  const auto [before, after] = run(app, services, gkSchafkopf, [] {
    TSchafkopfRegion& r = schafkopfRegion();
    // A Herz solo Tout declared by seat 3.
    r.currentGame.type = sgSolo;
    r.currentGame.suit = 3;
    r.currentGame.tout = 1;
    r.declarer = 3;
  });
  ASSERT_GT(after.width, 0) << "the human was never asked for a card";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "badges_schafkopf.png", after));
  const TSceneEnv& env = sceneEnv();
  const int w = after.width, h = after.height;
  int x = 0, y = 0;
  ASSERT_TRUE(badgeSpot(env, 3, 0, w, h, x, y));
  EXPECT_GT(changed(before, after, x, y, 4), 60) << "suit badge at " << x << "," << y;
  EXPECT_GT(redPixels(after, x, y, 4), 20) << "the Herz badge shows its red heart";
  ASSERT_TRUE(badgeSpot(env, 3, 1, w, h, x, y));
  EXPECT_GT(changed(before, after, x, y, 4), 60) << "Tout badge at " << x << "," << y;
  EXPECT_EQ(redPixels(after, x, y, 4), 0);
  // The other seats show no row.
  for (int seat : {1, 2, 4}) {
    ASSERT_TRUE(badgeSpot(env, seat, 0, w, h, x, y));
    EXPECT_LT(changed(before, after, x, y, 3), 5) << "seat " << seat;
  }
}

}  // namespace
