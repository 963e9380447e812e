// The window's decorations under Xvfb: the flying cards of the start screen,
// and on a dealt Tolb table the name plates, seat labels, turn markers and a
// chat balloon. Kept as screenshots/flying_cards.png and
// screenshots/table_labels.png; a seat's Kontra mark from the info panel as
// screenshots/panel_kontra_mark.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/tests/windowtestenv.h"
#include "app/appentry.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/panelservice.h"
#include "app/scenelink.h"
#include "app/shellruntime.h"
#include "app/tablelabels.h"
#include "core/central.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "platform/platform.h"
#include "platform/screenshot.h"
#include "table/labeltext.h"
#include "table/sceneenv.h"
#include "table/seatlabels.h"

namespace {

namespace fs = std::filesystem;

class Decorations : public ::testing::Test, protected TWindowTestEnv {
 protected:
  void SetUp() override {
    openWindow("kt-decor");
    if (!platform) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    unsetenv("KARTENTISCH_START");
    closeWindow();
  }
  // Runs the window for at most `frames` frames. In the first frame in which
  // `ready` holds (or the last one), `last` runs after the table or the
  // decoration was drawn and the picture is read back (before the dialogs).
  kt::Image run(Tglapp& app, int frames, const std::function<bool()>& ready,
                const std::function<void()>& last = {}) {
    // Every frame counted draws: a window without focus skips its frames
    // after five seconds, and a busy machine ended the run before the
    // frame that reads the picture back.
    app.display.throttleOff = 1;
    app.parts.applyBenchmarkChoice = nullptr;
    app.dialogs.boxes.responder = TFXLScriptedResponder{};
    int n = 0;
    kt::Image shot;
    const auto inner = app.eventHandler;
    app.eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
      inner(e, handled);
      if (e.x != evFrame || shot.width > 0) return;
      if (++n == frames || (ready && ready())) {
        if (last) last();
        glFinish();
        glReadBuffer(GL_BACK);
        shot = kt::readFramebuffer(app.drawWidth, app.drawHeight);
        app.requestClose();
      }
    };
    app.formPaint(frames);
    app.eventHandler = inner;
    return shot;
  }
  // Pixels of a region that look like a card face (cream or white).
  static int light(const kt::Image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; y += 2)
      for (int x = x0; x < x1; x += 2) {
        const uint8_t* p = img.pixel(x, y);
        n += p[0] > 200 && p[1] > 190 && p[2] > 160;
      }
    return n;
  }

};

TEST_F(Decorations, FlyingCardsRiseOnTheStartScreen) {
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  const kt::Image shot = run(app, 90, {});
  ASSERT_GT(shot.width, 0);
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "flying_cards.png", shot));
  EXPECT_EQ(services.view().playState, 0);
  // Cards have come into view: light faces somewhere in the window.
  EXPECT_GT(light(shot, 0, 0, shot.width, shot.height), 200);
}

TEST_F(Decorations, PlatesMarkersAndABalloonOnTheTolbTable) {
  setenv("KARTENTISCH_START", "tolb-play", 1);
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "Wort" + std::to_string(i) + " ";
  TChatWrap wrap;
  // A seat's plate shows fully (the seats announce their bids).
  int plated = 0;
  const auto platesShown = [&] {
    for (int seat = 2; seat <= 3; ++seat)
      if (app.isShown(ipanelDlg, seatLabelIds[seat]) && app.dialogs.model.element(ipanelDlg, seatLabelIds[seat]).fade.level >= 1 &&
          !app.readCaption(ipanelDlg, seatLabelIds[seat]).empty())
        plated = seat;
    return plated != 0;
  };
  const kt::Image shot = run(app, 1500, platesShown, [&] {
    const TSceneEnv& env = sceneEnv();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(sceneProjection(env).m.data());
    glDisable(GL_DEPTH_TEST);
    // Seat 3 on turn, as the games mark it.
    app.dialogs.model.element(ipanelDlg, turnMarkerIds[3]).picture = static_cast<int16_t>(turnMarkerTex);
    app.setVisibleNow(ipanelDlg, turnMarkerIds[3], true);
    turnmarker(env, 3, 0, false);
    // A long chat line of seat 2, as a network game shows it.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(chatBalloonOrigin(env, 2, seatlabeltransform(env, 2, labelPlacement(pileAt(2)), false)).m.data());
    chatballoon(env, text, 2, 1);
    wrap = wrapChatText(text, chatLineLimit(env.seatCount), [](std::string_view t) { return float(t.size()); });
  });
  ASSERT_GT(shot.width, 0);
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "table_labels.png", shot));
  EXPECT_TRUE(wrap.cut);
  EXPECT_NE(plated, 0) << "no seat announced anything";
  EXPECT_EQ(services.view().gameKind, gkTolb);
}

// A game's party mark put on a seat's marker through the info panel is drawn
// with its own picture: Kontra's red seal, not the gold turn picture.
TEST_F(Decorations, APanelPartyMarkDrawsItsPicture) {
  setenv("KARTENTISCH_START", "tolb-play", 1);
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  kt::Image before;
  int32_t picture = 0;
  const kt::Image shot = run(app, 400, [] { return playState == 1 && cg.gs.phase >= 6; }, [&] {
    const TSceneEnv& env = sceneEnv();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(sceneProjection(env).m.data());
    glDisable(GL_DEPTH_TEST);
    glFinish();
    glReadBuffer(GL_BACK);
    before = kt::readFramebuffer(app.drawWidth, app.drawHeight);
    infoPanel().seatMarker(3, ppKontra, true);
    app.setVisibleNow(ipanelDlg, turnMarkerIds[3], true);
    picture = app.dialogs.model.element(ipanelDlg, turnMarkerIds[3]).picture;
    turnmarker(env, 3, 0, false);
  });
  ASSERT_GT(shot.width, 0);
  ASSERT_EQ(before.width, shot.width);
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "panel_kontra_mark.png", shot));
  EXPECT_GT(picture, 0);
  EXPECT_EQ(picture, panelPictureTexture(ppKontra));
  int changed = 0, red = 0, gold = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const uint8_t *p = before.pixel(x, y), *q = shot.pixel(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 30) continue;
      ++changed;
      red += q[0] > 150 && q[1] < 90 && q[2] < 90;
      gold += q[0] > 180 && q[1] > 130 && q[2] < 100;
    }
  EXPECT_GT(changed, 80) << "no mark beside seat 3";
  EXPECT_GT(red, changed / 40) << "the mark is not Kontra's red seal";
  EXPECT_LT(gold, red) << "the mark looks like the gold turn picture";
}

}  // namespace
