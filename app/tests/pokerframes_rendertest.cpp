// A computer poker seat's win-chance estimate in the window under Xvfb: while
// it works the window runs frames of its own, so the table keeps moving.
// Those frames leave the game as it was (a card that lands meanwhile waits
// for the game's next step), the estimate comes out as it does without them,
// and both the frames inside the estimate and the frame that started it show
// the whole table (screenshots/poker_estimateframe.png and
// poker_afterestimate.png).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/shellruntime.h"
#include "app/tests/windowtestenv.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "games/poker/pokerwin.h"
#include "platform/screenshot.h"
#include "table/movequeue.h"
#include "testsupport/windowscreen.h"

namespace {

// What a game is: the game state and the cards of every pile.
struct GameImage {
  std::vector<uint8_t> state;
  std::vector<std::pair<int, int>> cards;
  static GameImage take() {
    GameImage g;
    g.state.resize(sizeof(TGameState));
    std::memcpy(g.state.data(), &cg.gs, sizeof(TGameState));
    for (int p = 1; p <= 20; ++p) {
      const TSpieler& s = pileAt(p);
      g.cards.push_back({p, s.count});
      for (int i = 1; i <= s.count; ++i) g.cards.push_back({pileCardAt(s, i).code.t, pileCardAt(s, i).code.f});
    }
    return g;
  }
  // The first byte of the game state that differs, -1 when none does.
  int differsFrom(const GameImage& o) const {
    for (size_t i = 0; i < state.size(); ++i)
      if (state[i] != o.state[i]) return int(i);
    return cards == o.cards ? -1 : int(state.size());
  }
};

kt::Image shot(const TMainWindow& app) {
  glFinish();
  glReadBuffer(GL_BACK);
  return kt::readFramebuffer(app.drawWidth, app.drawHeight);
}

// Mean difference per colour channel of two pictures of one size.
double meanDifference(const kt::Image& a, const kt::Image& b) {
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i)
    if (i % 4 != 3) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
  return sum / double(a.rgba.size() / 4 * 3);
}

// The share of pixels that differ from the top left one: a cleared or
// one-coloured picture has none.
double drawnShare(const kt::Image& a) {
  size_t n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    n += std::memcmp(&a.rgba[i], a.rgba.data(), 3) != 0;
  return double(n) / double(a.rgba.size() / 4);
}

class PokerEstimateWindow : public ::testing::Test, protected TWindowTestEnv {
 protected:
  void SetUp() override {
    openWindow("kt-pokerframes");
    if (!platform) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    winChanceFrames() = saved;
    closeWindow();
  }
  TWinChanceFrames saved = winChanceFrames();
};

TEST_F(PokerEstimateWindow, FramesRunWhileAComputerSeatThinksAndChangeNothing) {
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  if (!gameModule(gkPoker)) GTEST_SKIP() << "not built yet";
  TWinChanceFrames& f = winChanceFrames();
  const auto real = f.runFrame;
  ASSERT_TRUE(real) << "the window installs no frames for the estimate";
  ASSERT_TRUE(f.frameRate);

  // A slow clock at a fixed frame rate: every category of an estimate takes
  // 0.3 frames, so that a frame is due after every second one, whatever the
  // machine draws. The window's measured rate swings tenfold on a loaded
  // machine between an estimate's start (which sets its half-frame budget)
  // and its categories: with the clock stepping by it, an estimate ran three
  // frames after every category, each slow, or none at all.
  f.frameRate = [] { return 60.0; };
  double now = 0;
  f.nowMs = [&now] { return now += 0.3 * 1000 / 60; };
  int nested = 0, changed = 0, firstChange = -1;
  bool inNested = false;
  f.runFrame = [&] {
    const GameImage before = GameImage::take();
    inNested = true;
    real();
    inNested = false;
    const int at = GameImage::take().differsFrom(before);
    if (at >= 0 && changed++ == 0) firstChange = at;
  };

  kt::Image during, after, plain;
  int outerWithFrames = 0, frames = 0, waited = 0;
  bool started = false, done = false, compared = false;
  TWinChances with, without;
  int comparedFrames = 0;
  app.parts.applyBenchmarkChoice = nullptr;
  app.dialogs.boxes.responder = TFXLScriptedResponder{};
  drawEveryFrame(app);
  const auto inner = app.eventHandler;
  app.eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
    const int nestedBefore = nested;
    inner(e, handled);
    if (e.x != evFrame || done) return;
    if (inNested) {
      ++nested;
      // A frame inside an estimate: the scene is drawn, the dialogs follow.
      if (during.width == 0 && frames > 100) during = shot(app);
      return;
    }
    if (++frames == 3) {
      started = true;
      selectGame(app, gkPoker, 0, app.dialogBuildHooks());
      app.svc.closeDialog(gameStartMenuDlg);
      app.svc.closeDialog(mainMenuDlg);
      app.clickElement(optionsDlgIds[gkPoker], 2);
      return;
    }
    if (!started || playState != 1) return;
    if (nested > nestedBefore) {
      // This frame's step ran an estimate with frames; its own scene came after.
      ++outerWithFrames;
      if (after.width == 0 && during.width > 0) after = shot(app);
    } else if (plain.width == 0 && during.width > 0 && moveCount == 0) {
      plain = shot(app);
    }
    // Once from the flop on: the estimate of seat 2 with frames and without.
    if (!compared && pileAt(12).count >= 3 && pileAt(2).count == 2) {
      compared = true;
      const int before = nested;
      f.framesDrawn = false;
      getwkt3(2, 2, playerCount, with);
      comparedFrames = nested - before;
      EXPECT_TRUE(f.framesDrawn);
      const auto keep = f.runFrame;
      f.runFrame = nullptr;
      getwkt3(2, 2, playerCount, without);
      f.runFrame = keep;
    }
    if (compared && outerWithFrames >= 3 && after.width > 0 && plain.width > 0) {
      done = true;
      app.requestClose();
      return;
    }
    if (scoreListDlg && app.dialog(scoreListDlg).shown && app.topDialog() == scoreListDlg) {
      app.clickElement(scoreListDlg, 2);
      return;
    }
    if (cg.gs.akspieler == 1 && aStatus == asWaitCard && moveCount == 0) {
      if (++waited < 10) return;
      // Calls and checks keep the human in the hand.
      if (cg.gs.q.answerAllowed && cg.gs.q.optionCount >= 2) cg.answerEntry(2);
      else randommove(true);
      waited = 0;
    }
  };
  app.formPaint(6000);
  app.eventHandler = inner;

  EXPECT_TRUE(done) << "estimates with frames in " << outerWithFrames << " frames";
  EXPECT_EQ(changed, 0) << "a frame inside an estimate changed the game, first at byte " << firstChange;
  ASSERT_TRUE(compared) << "no flop was dealt";
  EXPECT_GT(comparedFrames, 0);
  EXPECT_EQ(with.inHand, without.inHand);
  EXPECT_EQ(with.seated, without.seated);
  EXPECT_GT(with.inHand, 0.0f);

  ASSERT_GT(during.width, 0) << "no frame ran inside an estimate";
  ASSERT_GT(after.width, 0);
  ASSERT_GT(plain.width, 0);
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "poker_estimateframe.png", during));
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "poker_afterestimate.png", after));
  // Both show the table as an ordinary frame does.
  EXPECT_GT(drawnShare(plain), 0.5);
  EXPECT_LT(meanDifference(during, plain), 12.0);
  EXPECT_LT(meanDifference(after, plain), 12.0);
}

}  // namespace
