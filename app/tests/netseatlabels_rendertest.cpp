// A network game's seats on a dealt Tolb table under Xvfb: the status marks on
// the name plates (waiting for this player, a seat that confirmed the next
// game and one still to confirm; a dropped seat) and a remote player's chat
// line, received as a chat record, in a balloon above that seat. Kept as
// screenshots/net_seats_between_games.png and screenshots/net_seats_playing.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/netlabels.h"
#include "app/shellruntime.h"
#include "app/tests/tableatrest.h"
#include "app/tests/windowtestenv.h"
#include "core/central.h"
#include "net/netmsg.h"
#include "net/netsession.h"
#include "platform/screenshot.h"
#include "table/labeltext.h"
#include "table/sceneenv.h"
#include "table/scenegl.h"
#include "testsupport/windowscreen.h"

namespace {

class NetSeats : public ::testing::Test, protected TWindowTestEnv {
 protected:
  void SetUp() override {
    openWindow("kt-netseats");
    if (!platform) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    unsetenv("KARTENTISCH_START");
    TNetz& n = netSession().net;
    n.role = nrNone;
    n.hostFlag = false;
    n.syncing = false;
    for (int s = 1; s <= kNetzSeats; ++s) n.seats[s] = TNetzSeat{};
    updateNetSeatLabels();
    closeWindow();
  }

  // A Tolb table a few hundred frames in, once the human is asked to play
  // with the table at rest and the frame really drawn (a still frame keeps
  // the last picture, and a busy machine may be anywhere in the deal at a
  // fixed frame); in that frame `table` sets the network seats, the labels
  // are drawn once more over the scene and the picture is read before and after.
  struct Shots {
    kt::Image before, after;
  };
  Shots shoot(const std::function<void(TNetz&)>& table) {
    setenv("KARTENTISCH_START", "tolb-play", 1);
    TShellRuntime services;
    TMainWindow app(platform.get(), services);
    app.parts.applyBenchmarkChoice = nullptr;
    app.dialogs.boxes.responder = TFXLScriptedResponder{};
    Shots shots;
    int n = 0, settled = 0;
    const auto inner = app.eventHandler;
    app.eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
      inner(e, handled);
      if (e.x != evFrame || shots.after.width > 0) return;
      const bool asked = playState == 1 && cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest();
      settled = asked ? settled + 1 : 0;
      if (++n < 300 || settled < 20 || app.frameStill) return;
      glFinish();
      glReadBuffer(GL_BACK);
      shots.before = kt::readFramebuffer(app.drawWidth, app.drawHeight);
      TNetz& net = netSession().net;
      net.role = nrPlaying;
      net.hostFlag = true;
      net.ownSeat = 1;
      net.playerCount = 3;
      net.seats[1].status = ssHost;
      net.seats[2].status = ssRemote;
      net.seats[3].status = ssRemote;
      for (int s = 4; s <= kNetzSeats; ++s) net.seats[s].status = ssBeyond;
      table(net);
      updateNetSeatLabels();
      const TSceneEnv& env = sceneEnv();
      glMatrixMode(GL_PROJECTION);
      glLoadMatrixf(sceneProjection(env).m.data());
      sceneRenderer().drawLabels(0);
      glFinish();
      shots.after = kt::readFramebuffer(app.drawWidth, app.drawHeight);
      net.role = nrNone;
      net.hostFlag = false;
      std::printf("[net seats] shot at frame %d\n", n);
      app.requestClose();
    };
    // An unfocused window skips its frames five seconds after the start; a
    // slow deal on a busy machine must still reach the 300th frame (the
    // human is asked long before it).
    drawEveryFrame(app);
    app.formPaint(3000);
    app.eventHandler = inner;
    if (shots.after.width == 0)
      std::printf("[net seats] no shot in %d frames: play %d, seat on turn %d, status %d, at rest %d, still %d\n", n,
                  int(playState), int(cg.gs.akspieler), int(aStatus), int(tableAtRest()), int(app.frameStill));
    return shots;
  }
  // What the labels changed in the window's upper-left quarter (seat 2's),
  // or only the light pixels of letters there.
  struct Box {
    bool found = false;
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  };
  static Box changedBox(const kt::Image& a, const kt::Image& b, bool lightOnly) {
    Box box;
    for (int y = 0; y < b.height / 2; ++y)
      for (int x = 0; x < b.width / 2; ++x) {
        const uint8_t* p = a.pixel(x, y);
        const uint8_t* q = b.pixel(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 60) continue;
        if (lightOnly && (q[0] < 190 || q[1] < 190 || q[2] < 170)) continue;
        box.found = true;
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x);
        box.y1 = std::max(box.y1, y);
      }
    return box;
  }
  // Pixels that changed by more than a trace, in the window's upper or lower half.
  static int changed(const kt::Image& a, const kt::Image& b, bool upper) {
    int n = 0;
    // Rows run from the top of the window.
    const int y0 = upper ? 0 : b.height / 2, y1 = upper ? b.height / 2 : b.height;
    for (int y = y0; y < y1; y += 2)
      for (int x = 0; x < b.width; x += 2) {
        const uint8_t* p = a.pixel(x, y);
        const uint8_t* q = b.pixel(x, y);
        n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
      }
    return n;
  }
};

// Between two games: this machine waits for the others, seat 2 has
// confirmed the next game, seat 3 not yet.
TEST_F(NetSeats, PlatesShowWhoConfirmedTheNextGame) {
  const Shots s = shoot([](TNetz& n) {
    n.syncing = true;
    n.seats[2].reportedPhase = 1;
    n.seats[3].reportedPhase = -1;
  });
  ASSERT_GT(s.after.width, 0);
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "net_seats_between_games.png", s.after));
  const TNetSeatLabels& l = netSeatLabels();
  EXPECT_EQ(l.status[1], "Warte auf Spieler");
  EXPECT_EQ(l.status[2], std::string(1, kGlyphConfirmed));
  EXPECT_EQ(l.status[3], std::string(1, kGlyphWaiting));
  // The plates were drawn: the picture changed where the seats sit.
  EXPECT_GT(changed(s.before, s.after, false) + changed(s.before, s.after, true), 300);
}

// During play: seat 3's player is gone, and seat 2 says something.
TEST_F(NetSeats, ADroppedSeatIsMarkedAndAChatLineGetsABalloon) {
  const Shots s = shoot([](TNetz& n) {
    n.seats[3].status = ssDropped;
    TNetzMsg chat = initNetzMsg(2, "Carl");
    chat.msgType = CHATMSG;
    chat.subtype = nrPlaying;
    chat.route = rtToAll;
    chat.seatBytes[0] = 2;
    chat.text.set("Guter Stich, weiter so!");
    n.receive(chat, nullptr);
  });
  ASSERT_GT(s.after.width, 0);
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "net_seats_playing.png", s.after));
  const TNetSeatLabels& l = netSeatLabels();
  EXPECT_EQ(l.status[3], std::string(1, kGlyphDropped));
  EXPECT_EQ(l.chat[2], "Guter Stich, weiter so!");
  EXPECT_TRUE(l.chat[3].empty());
  // The balloon stands above the table, in the window's upper half.
  EXPECT_GT(changed(s.before, s.after, true), 400);
  // It holds its line whole: in seat 2's quarter the light letters end well
  // inside what the balloon changed; letters beyond its edge ended with it.
  const Box all = changedBox(s.before, s.after, false), letters = changedBox(s.before, s.after, true);
  ASSERT_TRUE(letters.found) << "no letters in the balloon";
  SCOPED_TRACE("balloon " + std::to_string(all.x0) + "," + std::to_string(all.y0) + "-" + std::to_string(all.x1) +
               "," + std::to_string(all.y1) + ", letters " + std::to_string(letters.x0) + "," +
               std::to_string(letters.y0) + "-" + std::to_string(letters.x1) + "," + std::to_string(letters.y1));
  EXPECT_GE(letters.x0 - all.x0, 3) << "the line starts at the balloon's left edge";
  EXPECT_GE(all.x1 - letters.x1, 3) << "the line runs out of the balloon";
  EXPECT_GE(letters.y0 - all.y0, 2) << "the line stands above the balloon";
  EXPECT_GE(all.y1 - letters.y1, 2) << "the line hangs below the balloon";
  // The letters are of a size to read: at least 6 pixels from the top of
  // the capitals to the foot of the line.
  EXPECT_GE(letters.y1 - letters.y0, 6);
}

}  // namespace
