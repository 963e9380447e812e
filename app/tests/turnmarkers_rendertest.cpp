// The turn marker in the running window: the games' panel updates reach the
// info panel, and the table draws the marker of the seat on turn beside its
// name and no other. Played until a computer seat is on turn mid-deal; kept as
// screenshots/turnmarker_tolb.png and screenshots/turnmarker_hearts.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>
#include <string>

#include "app/tests/tableatrest.h"
#include "app/tests/windowtestenv.h"
#include "app/dialogbuild.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/panelservice.h"
#include "app/scenelink.h"
#include "app/shellruntime.h"
#include "app/tablelabels.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "platform/screenshot.h"
#include "table/movequeue.h"
#include "table/sceneenv.h"
#include "table/scenemath.h"
#include "table/seatlabels.h"

namespace {

class TurnMarkers : public ::testing::Test, protected TWindowTestEnv {
 protected:
  void SetUp() override {
    openWindow("kt-turnmarkers");
    if (!platform) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    tableLink().instantFlights = false;
    closeWindow();
  }


  // Runs `check` once, on the first frame of a window whose dialogs are
  // built, then closes the window; fails if no frame came.
  static void onFirstFrame(TMainWindow& app, const std::function<void()>& check) {
    app.parts.applyBenchmarkChoice = nullptr;
    app.dialogs.boxes.responder = TFXLScriptedResponder{};
    bool checked = false;
    const auto inner = app.eventHandler;
    app.eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
      inner(e, handled);
      if (e.x != evFrame || checked) return;
      checked = true;
      check();
      app.requestClose();
    };
    app.formPaint(50);
    app.eventHandler = inner;
    EXPECT_TRUE(checked);
  }

  struct Shot {
    kt::Image before, image;
    int onTurn = 0;
    int seats = 0;
    int spotX[5] = {}, spotY[5] = {};  // each seat's marker origin in the window, y from the top
    bool shown[5] = {};
  };

  // Starts the game as its options' start button does and lets the computer
  // answer for the human until `wanted` holds while another seat is on turn;
  // then the table is read back before and after the markers are drawn, with
  // where each seat's marker lies.
  Shot run(Tglapp& app, TShellRuntime& services, int kind, const std::function<bool()>& wanted, bool human = false) {
    app.parts.applyBenchmarkChoice = nullptr;
    app.dialogs.boxes.responder = TFXLScriptedResponder{};
    tableLink().instantFlights = true;
    int frames = 0, waited = 0;
    bool started = false;
    Shot shot;
    const auto inner = app.eventHandler;
    app.eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
      inner(e, handled);
      if (e.x != evFrame || shot.image.width > 0) return;
      if (!started && ++frames == 3) {
        started = true;
        selectGame(app, kind, 0, app.dialogBuildHooks());
        app.svc.closeDialog(gameStartMenuDlg);
        app.svc.closeDialog(mainMenuDlg);
        app.clickElement(optionsDlgIds[kind], 2);
        return;
      }
      if (!started || playState != 1 || !tableAtRest()) {
        waited = 0;
        return;
      }
      // The human's decisions are made for him; the table is taken while a
      // computer seat is on turn (the human's marker lies below the picture)
      // once its marker has faded in.
      // With `human`, the table is taken while the human is asked instead.
      const int seat = cg.gs.akspieler;
      if (seat == 1 && !(human && wanted())) {
        if (aStatus == asWaitCard && ++waited >= 5) {
          randommove(true);
          waited = 0;
        }
        return;
      }
      waited = 0;
      if (seat < 1 || seat > 4 || (seat == 1) != human || !wanted() ||
          app.element(ipanelDlg, turnMarkerIds[seat]).fade.level < 0.99f)
        return;
      const TSceneEnv& env = currentSceneEnv(app, services.view());
      shot.onTurn = cg.gs.akspieler;
      shot.seats = std::min(env.seatCount, 4);
      for (int seat = 1; seat <= shot.seats; ++seat) {
        shot.shown[seat] = app.isShown(ipanelDlg, turnMarkerIds[seat]);
        const TMat4 o = turnMarkerOrigin(env, seat, env.seatCount, 0,
                                         seatlabeltransform(env, seat, labelPlacement(pileAt(seat)), false));
        float wx = 0, wy = 0, depth = 0;
        if (projectToWindow(sceneProjection(env), o, 0, 0, 0, app.drawWidth, app.drawHeight, wx, wy, depth)) {
          shot.spotX[seat] = int(wx);
          shot.spotY[seat] = app.drawHeight - int(wy);
        }
      }
      // The table is drawn; the markers follow with the dialogs. They are
      // drawn here over the table as the scene pass draws them.
      glFinish();
      glReadBuffer(GL_BACK);
      shot.before = kt::readFramebuffer(app.drawWidth, app.drawHeight);
      glMatrixMode(GL_PROJECTION);
      glLoadMatrixf(sceneProjection(env).m.data());
      glDisable(GL_DEPTH_TEST);
      for (int seat = 1; seat <= env.seatCount; ++seat) turnmarker(env, seat, 0, false);
      glFinish();
      shot.image = kt::readFramebuffer(app.drawWidth, app.drawHeight);
      app.requestClose();
    };
    app.formPaint(4000);
    app.eventHandler = inner;
    return shot;
  }

  // Pixels around a spot that the markers changed, and of them the warm
  // ones of the turn picture's gold.
  static std::pair<int, int> changedAround(const kt::Image& a, const kt::Image& b, int cx, int cy, int r) {
    int changed = 0, gold = 0;
    for (int y = std::max(0, cy - r); y <= std::min(a.height - 1, cy + r); ++y)
      for (int x = std::max(0, cx - r); x <= std::min(a.width - 1, cx + r); ++x) {
        const uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 30) continue;
        ++changed;
        gold += q[0] > 150 && q[0] > q[2] + 60;
      }
    return {changed, gold};
  }

  static void expectOnlyOnTurnMarked(const Shot& s) {
    ASSERT_GT(s.image.width, 0) << "no computer seat was marked on turn";
    const int r = s.image.height / 10;
    for (int seat = 1; seat <= s.seats; ++seat) {
      EXPECT_EQ(s.shown[seat], seat == s.onTurn) << "seat " << seat;
      const auto [changed, gold] = changedAround(s.before, s.image, s.spotX[seat], s.spotY[seat], r);
      if (seat == s.onTurn) {
        EXPECT_GT(changed, 80) << "no marker beside seat " << seat;
        EXPECT_GT(gold, changed / 4) << "the marker beside seat " << seat << " is not the gold turn picture";
      } else {
        EXPECT_EQ(changed, 0) << "a marker beside seat " << seat;
      }
    }
  }
};

TEST_F(TurnMarkers, TolbMarksTheSeatOnTurnWhileBidding) {
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  // Bidding or the widow: the seat on turn's marker has the standard picture.
  const Shot s = run(app, services, gkTolb, [] { return cg.gs.phase == 6 || cg.gs.phase == 7; });
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "turnmarker_tolb.png", s.image));
  expectOnlyOnTurnMarked(s);
}

// The human's marker would lie below the cards, beyond the bottom of this
// small window: it is drawn inside it.
TEST_F(TurnMarkers, TolbMarksTheHumanOnTurnInsideTheWindow) {
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  const Shot s = run(app, services, gkTolb, [] { return cg.gs.phase == 6 || cg.gs.phase == 7; }, true);
  ASSERT_GT(s.image.width, 0) << "the human was never asked";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "turnmarker_tolb_human.png", s.image));
  EXPECT_TRUE(s.shown[1]);
  const auto [changed, gold] = changedAround(s.before, s.image, s.image.width / 2, s.image.height / 2,
                                             std::max(s.image.width, s.image.height));
  EXPECT_GT(changed, 80) << "no marker in the window";
  EXPECT_GT(gold, changed / 4) << "the marker drawn is not the gold turn picture";
}

TEST_F(TurnMarkers, HeartsMarksTheSeatOnTurnMidTrick) {
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  const Shot s = run(app, services, gkHearts, [] { return cg.gs.phase == phPlay && pileAt(12).count > 0; });
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "turnmarker_hearts.png", s.image));
  expectOnlyOnTurnMarked(s);
}

// Every mark a game's panel may ask for has its own picture once the
// dialogs are built; none falls back to the turn picture or to nothing.
TEST_F(TurnMarkers, EveryPanelMarkOfTheGamesHasItsOwnTexture) {
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  onFirstFrame(app, [&] {
    ASSERT_GT(turnMarkerTex, 0);
    // 15, 16, 18 and 19: Jass's games without a trump suit.
    const int codes[] = {15, 16, 18, 19, ppNull, ppGrand, ppRamsch, ppRe,   ppKontra, ppUnknown, ppSolo, ppWaiting,
                         ppWants, ppNo90, ppNo60, ppNo30, ppSchwarz, ppKnock, ppPass, ppDraw, ppSkip, ppLeft, ppRight};
    std::set<int32_t> seen;
    for (int code : codes) {
      const int32_t tex = panelPictureTexture(code);
      EXPECT_GT(tex, 0) << "picture " << code;
      EXPECT_NE(tex, turnMarkerTex) << "picture " << code;
      EXPECT_TRUE(seen.insert(tex).second) << "picture " << code << " shares its texture";
    }
  });
}

// A new deal puts the panel's text lines back where the panel was built:
// place, size and picture, whatever a game or a loaded panel left there.
TEST_F(TurnMarkers, ResetInfoPanelPutsTheTextLinesBack) {
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  onFirstFrame(app, [&] {
    ASSERT_GT(ipanelDlg, 0);
    const TFXLElement label = app.element(ipanelDlg, seatLabelIds[2]);
    const TFXLElement marker = app.element(ipanelDlg, turnMarkerIds[3]);
    TFXLElement& l = app.element(ipanelDlg, seatLabelIds[2]);
    l.x = 300;
    l.y = 410;
    l.width = 7;
    TFXLElement& m = app.element(ipanelDlg, turnMarkerIds[3]);
    m.picture = 99;
    m.height = 3;
    coreServices().shell.resetInfoPanel();
    EXPECT_EQ(l.x, label.x);
    EXPECT_EQ(l.y, label.y);
    EXPECT_EQ(l.width, label.width);
    EXPECT_EQ(m.picture, marker.picture);
    EXPECT_EQ(m.height, marker.height);
  });
}

}  // namespace
