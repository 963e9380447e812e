// The window draws only when its picture changes: while the table waits for
// the local player with nothing in motion, frames run the game's step but
// leave the picture of the last drawn frame on the screen; a change of the
// table, of a dialog or of the pointer is drawn on the next frame, and a
// picture is drawn anew once a second whatever happens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/dialogelements.h"
#include "framework/graphicsglue.h"
#include "framework/panels.h"
#include "framework/offscreenframe.h"
#include "app/dialogids.h"
#include "app/tests/tableatrest.h"
#include "app/tests/tableshot.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "platform/clock.h"
#include "platform/screenshot.h"
#include "testsupport/xsession.h"

namespace {

class StillFrames : public ::testing::Test, protected TTableWindow {
 protected:
  void SetUp() override {
    if (!openTable("kt-still")) GTEST_SKIP() << "no display";
    window->drawOnlyChanges = 1;
  }
  void TearDown() override { closeTable(); }
  // The frames are told apart by the pointer's movement.
  e2e::OwnDisplay display;
};

TEST_F(StillFrames, AWaitingTableIsDrawnOnlyWhenSomethingChanges) {
  TMainWindow& app = *window;
  enum class Stage { waiting, idle, tableChanged, dialogChanged, pointerMoved, done } stage = Stage::waiting;
  std::vector<bool> idle;
  bool tableDrawn = false, dialogDrawn = false, pointerDrawn = false, quietInGame = false;
  int settle = 0, steps = 0, pointerSeenAt = -1, pointerX = 0, pointerY = 0;
  uint32_t idleStart = 0, longestStill = 0, stillSince = 0, lastFrame = 0, longestGap = 0;
  playGame(app, gkTolb, 20000, [&] {
    const bool still = app.frameStill != 0;
    switch (stage) {
      case Stage::waiting:
        // The pointer rests at the window's left edge, on nothing that would
        // fade in under it.
        if (settle == 0) {
          int w = 0, h = 0;
          SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
          SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), 4, h / 2);
        }
        // The local player is asked, the table at rest.
        if (playState == 1 && cg.gs.akspieler == 1 && aStatus == asWaitCard && tableAtRest() && ++settle > 5) {
          stage = Stage::idle;
          idleStart = kt::getTickCount();
          steps = app.svc.stepFrames();
        }
        return false;
      case Stage::idle:
        idle.push_back(still);
        if (lastFrame != 0) longestGap = std::max(longestGap, kt::getTickCount() - lastFrame);
        lastFrame = kt::getTickCount();
        quietInGame = quietInGame || app.quietMenu;
        if (still && stillSince == 0) stillSince = kt::getTickCount();
        if (!still && stillSince != 0) {
          longestStill = std::max(longestStill, kt::getTickCount() - stillSince);
          stillSince = 0;
        }
        // Long enough to hold a forced redraw, and frames enough on a busy machine.
        if (kt::getTickCount() - idleStart < 1500 || idle.size() < 40) return false;
        // The game's step ran on every frame all the same.
        EXPECT_EQ(app.svc.stepFrames() - steps, int(idle.size()));
        // A card of the local hand moves a little.
        pileCardAt(pileAt(1), 1).place.pos.y += 3;
        stage = Stage::tableChanged;
        settle = 0;
        return false;
      case Stage::tableChanged:
        tableDrawn = tableDrawn || (!still && settle < 3);
        if (++settle < 20) return false;
        // A caption the player sees: hidden elements may change unseen.
        for (int e = 1; e <= app.dialog(ipanelDlg).elementCount; ++e)
          if (app.dialog(ipanelDlg).el(e).visible) {
            app.setCaption(ipanelDlg, e, "x");
            break;
          }
        stage = Stage::dialogChanged;
        settle = 0;
        return false;
      case Stage::dialogChanged:
        dialogDrawn = dialogDrawn || (!still && settle < 3);
        if (++settle < 20) return false;
        pointerX = app.mouseX + 7;
        pointerY = app.mouseY + 5;
        SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), pointerX, pointerY);
        stage = Stage::pointerMoved;
        settle = 0;
        return false;
      case Stage::pointerMoved:
        // The X server reports the move when it gets to it; the frame that
        // takes it in is drawn.
        if (pointerSeenAt < 0 && app.mouseX == pointerX && app.mouseY == pointerY) pointerSeenAt = settle;
        pointerDrawn = pointerDrawn || (pointerSeenAt >= 0 && !still && settle <= pointerSeenAt + 2);
        ++settle;
        return pointerSeenAt >= 0 ? settle >= pointerSeenAt + 20 : settle >= 600;
      default:
        return true;
    }
  });
  ASSERT_GT(idle.size(), 20u) << "the local player was never asked with the table at rest";
  const long stillCount = std::count(idle.begin(), idle.end(), true);
  // Most frames of the wait keep the last picture; one is drawn anew at
  // least once a second.
  EXPECT_GT(stillCount * 10, long(idle.size()) * 6) << stillCount << " of " << idle.size();
  EXPECT_LT(stillCount, long(idle.size()));
  // A second, and the frame that notices it: on a busy machine a frame may
  // take long.
  EXPECT_LE(longestStill, 1100u + longestGap) << "longest frame " << longestGap << " ms";
  EXPECT_TRUE(tableDrawn) << "a moved card was not drawn";
  EXPECT_TRUE(dialogDrawn) << "a changed dialog was not drawn";
  EXPECT_GE(pointerSeenAt, 0) << "the pointer never arrived";
  EXPECT_TRUE(pointerDrawn) << "a moved pointer was not drawn";
  // Only the start screen slows down when left alone; a table keeps its rate.
  EXPECT_FALSE(quietInGame);
}

// The start screen left alone (no input, no pointer movement, no dialog
// change for a second) shows nothing but its flying cards: its frames come at
// half the display's rate, the measured frame rate the cards fly by follows,
// and a moved pointer brings the full rate back on the next frame.
TEST_F(StillFrames, AQuietStartScreenDrawsAtHalfTheDisplaysRate) {
  TMainWindow& app = *window;
  const int reported = app.platform().refreshRate();
  const double periodMs = 1000.0 / (reported >= 20 && reported <= 500 ? reported : 60);
  const auto nowMs = [] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  std::vector<double> quietTimes;
  float measuredRate = 0;
  int afterMove = -1, loudAfterMove = 0;
  runFrames(app, 20000, [&](int) {
    if (playState != 0) return true;
    if (afterMove >= 0) {
      loudAfterMove += app.quietMenu == 0 && afterMove > 0;
      return ++afterMove > 10;
    }
    if (!app.quietMenu) {
      EXPECT_TRUE(quietTimes.empty()) << "the quiet ended with nothing done";
      return false;
    }
    quietTimes.push_back(nowMs());
    // A second at the lower rate: the rate measurement has caught up.
    if (quietTimes.back() - quietTimes.front() < 1000 || quietTimes.size() < 20) return false;
    measuredRate = app.fpsInfo.current;
    SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), app.mouseX + 7, app.mouseY + 5);
    afterMove = 0;
    return false;
  });
  ASSERT_GE(quietTimes.size(), 20u) << "the start screen never became quiet";
  const double meanMs = (quietTimes.back() - quietTimes.front()) / double(quietTimes.size() - 1);
  // Each frame waits for its deadline, a period of two refreshes after the
  // last one: on a busy machine frames come later, never sooner.
  EXPECT_GE(meanMs, 2 * periodMs * 0.95) << "display period " << periodMs << " ms";
  // The cards' step divides by the measured rate: it must be the real one.
  const double realRate = 1000.0 / meanMs;
  EXPECT_NEAR(measuredRate, realRate, realRate * 0.35);
  // The frame after the move sees it (the pointer is polled at a frame's end).
  EXPECT_EQ(loudAfterMove, 10) << "the moved pointer did not end the quiet";
}

// The start screen left alone for a while lets its flying cards come down and
// throws none again: once none is in sight its frames hold still (drawn anew
// once a second) and the loop rests between them; a moved pointer throws the
// cards again on the next frame.
TEST_F(StillFrames, AStartScreenLeftAloneComesToRest) {
  TMainWindow& app = *window;
  app.settleMenuMs = 1500;
  const TFlyingCardDeck& deck = runtime->flyingCards();
  const auto drawDialogs = app.parts.drawDialogs;
  ASSERT_TRUE(drawDialogs);
  kt::Image restPicture;
  app.parts.drawDialogs = [&] {
    drawDialogs();
    if (playState == 0 && deck.allResting()) restPicture = readBack(app);
  };
  std::vector<bool> rest;  // per frame after every card came to rest: still
  int afterMove = -1, drawnAfterMove = 0;
  uint32_t restStart = 0, restMs = 0, waitingSince = 0;
  int waitingFrames = 0;
  bool thrownAgain = false;
  runFrames(app, 40000, [&](int) {
    if (playState != 0) return true;
    if (afterMove >= 0) {
      thrownAgain = thrownAgain || !deck.allResting();
      drawnAfterMove += afterMove < 3 && !app.frameStill;
      return ++afterMove >= 10;
    }
    // Another window on the screen may move the shared pointer: that ends
    // the rest, and the watch starts again once the cards are down.
    if (!deck.allResting()) {
      rest.clear();
      restStart = waitingSince = 0;
      waitingFrames = 0;
      return false;
    }
    if (restStart == 0) restStart = kt::getTickCount();
    for (const TFlyingCard& c : deck.cards) EXPECT_TRUE(c.y > 2600 || c.y < -800) << "card " << c.number << " in sight";
    rest.push_back(app.frameStill != 0);
    // Once the picture held for a second the loop waits for input between frames.
    if (app.frameResting && waitingSince == 0) waitingSince = kt::getTickCount();
    waitingFrames += waitingSince != 0;
    // Long enough to hold a redraw and the wait between frames.
    restMs = kt::getTickCount() - restStart;
    if (restMs < 3000 || rest.size() < 10) return false;
    SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), app.mouseX + 7, app.mouseY + 5);
    afterMove = 0;
    return false;
  });
  app.parts.drawDialogs = drawDialogs;
  ASSERT_GE(rest.size(), 10u) << "the cards never came to rest";
  if (restPicture.width > 0) kt::writePng(kt::screenshotDir() / "menu_at_rest.png", restPicture);
  EXPECT_GT(restPicture.width, 0) << "no picture was drawn at rest";
  const long stillCount = std::count(rest.begin(), rest.end(), true);
  EXPECT_GT(stillCount * 10, long(rest.size()) * 6) << stillCount << " of " << rest.size();
  EXPECT_LT(stillCount, long(rest.size())) << "not drawn once a second";
  ASSERT_NE(waitingSince, 0u) << "the loop never waited for input";
  // At most a frame per resting wait (a tenth of a second), not the display's rate.
  EXPECT_LT(double(waitingFrames) * 1000 / double(restStart + restMs - waitingSince), 15.0);
  EXPECT_GE(afterMove, 10) << "the window closed after the move";
  EXPECT_TRUE(thrownAgain) << "the moved pointer threw no card";
  EXPECT_GE(drawnAfterMove, 1) << "the moved pointer was not drawn";
}

// The start screen copies its background from a picture kept of it instead
// of drawing it anew on every frame: the frame must look the same either way,
// also after the background's picture was loaded again.
TEST_F(StillFrames, TheStartScreenLooksTheSameWithItsBackgroundKept) {
  TMainWindow& app = *window;
  app.drawOnlyChanges = 0;
  app.fx.animationPaused = 1;  // the cards hold still: frames can be compared
  struct Shot {
    kt::Image image;
    bool copied = false;
  };
  std::vector<Shot> shots;
  // Read inside the frame, after the background and the cards, before the dialogs.
  const auto shoot = [&] { shots.push_back({readBack(app), runtime->menuBackgroundCopied()}); };
  runFrames(app, 20000, [&](int frame) {
    if (playState != 0) return true;
    switch (frame) {
      case 4: shoot(); runtime->keepMenuBackground = false; break;
      case 6: shoot(); runtime->keepMenuBackground = true;
        // Another picture in the background's texture: what was kept is stale.
        app.graphics->loadTextureFile(flyBackTex, "\\data\\flexel\\titel.bmp", flyBackTex, false, false);
        break;
      case 8: shoot(); runtime->keepMenuBackground = false; break;
      case 10: shoot(); return true;
      default: break;
    }
    return false;
  });
  ASSERT_EQ(shots.size(), 4u) << "the start screen was left";
  EXPECT_TRUE(shots[0].copied) << "the background was not kept";
  EXPECT_FALSE(shots[1].copied);
  EXPECT_TRUE(shots[2].copied);
  const auto differing = [](const kt::Image& a, const kt::Image& b) {
    long n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) n += !std::equal(&a.rgba[i], &a.rgba[i] + 3, &b.rgba[i]);
    return n;
  };
  for (size_t i = 0; i < shots.size(); ++i)
    kt::writePng(kt::screenshotDir() / ("menu_background_" + std::to_string(i) + ".png"), shots[i].image);
  ASSERT_EQ(shots[0].image.rgba.size(), shots[1].image.rgba.size());
  EXPECT_EQ(differing(shots[0].image, shots[1].image), 0);
  EXPECT_EQ(differing(shots[2].image, shots[3].image), 0);
  // The new picture shows: the two backgrounds differ over most of the window.
  EXPECT_GT(differing(shots[0].image, shots[2].image), long(shots[0].image.rgba.size() / 4 / 2));
}

// The start screen's frames are drawn through a picture of their own and
// copied to the window at their end; the whole frame, the panels' blur of
// what lies behind them included, looks as one drawn into the window.
TEST_F(StillFrames, TheStartScreenLooksTheSameDrawnThroughItsOwnPicture) {
  TMainWindow& app = *window;
  app.drawOnlyChanges = 0;
  app.fx.animationPaused = 1;  // the cards hold still: frames can be compared
  TOffscreenFrame& offscreen = offscreenFrame();
  // The blur at full size either way (the small one is compared below).
  TFXLPanels& panels = app.graphics->renderer->panels;
  panels.smallBlur = false;
  std::vector<kt::Image> shots;
  std::vector<bool> through;
  int frame = 0;
  const auto drawDialogs = app.parts.drawDialogs;
  ASSERT_TRUE(drawDialogs);
  // Read when the frame is whole: after the dialogs, before the copy to the
  // window. The menu has faded in by frame 30.
  app.parts.drawDialogs = [&] {
    drawDialogs();
    if (playState != 0) return;
    ++frame;
    if (frame == 30 || frame == 40 || frame == 50 || frame == 60) {
      shots.push_back(readBack(app));
      through.push_back(offscreen.active());
    }
    if (frame == 30) offscreen.forStartScreen = false;
    if (frame == 50) offscreen.forStartScreen = true;
  };
  runFrames(app, 30000, [&](int) { return frame >= 60 || playState != 0; });
  app.parts.drawDialogs = drawDialogs;
  offscreen.forStartScreen = true;
  panels.smallBlur = true;
  ASSERT_EQ(shots.size(), 4u) << "the start screen was left";
  EXPECT_EQ(through, (std::vector<bool>{true, false, false, true}));
  for (size_t i = 0; i < shots.size(); ++i)
    kt::writePng(kt::screenshotDir() / ("menu_offscreen_" + std::to_string(i) + ".png"), shots[i]);
  // Pixels that differ, and by how much at most in one colour.
  struct Difference {
    long pixels = 0;
    int most = 0;
  };
  const auto compare = [](const kt::Image& a, const kt::Image& b) {
    Difference d;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
      int most = 0;
      for (size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
      d.pixels += most != 0;
      d.most = std::max(d.most, most);
    }
    return d;
  };
  ASSERT_EQ(shots[0].rgba.size(), shots[1].rgba.size());
  // Each way alone draws the same picture again.
  EXPECT_EQ(compare(shots[0], shots[3]).pixels, 0);
  EXPECT_EQ(compare(shots[1], shots[2]).pixels, 0);
  // Between the two ways the blur's rounding may differ by one step in a few
  // pixels (10 of 307,200 at 640 x 480); nothing a person can see.
  const long limit = long(shots[0].rgba.size() / 4 / 10000);
  for (const Difference d : {compare(shots[0], shots[1]), compare(shots[3], shots[2])}) {
    EXPECT_LE(d.most, 1);
    EXPECT_LE(d.pixels, limit);
  }
}

// The panels' blur on the start screen is made small: the picture stays that
// of the full-size blur, softer where the panel lets the cards show through,
// and the same everywhere else.
TEST_F(StillFrames, TheStartScreenBlursSmallAsAtFull) {
  TMainWindow& app = *window;
  app.drawOnlyChanges = 0;
  app.fx.animationPaused = 1;  // the cards hold still: frames can be compared
  TFXLPanels& panels = app.graphics->renderer->panels;
  std::vector<kt::Image> shots;
  int frame = 0;
  const auto drawDialogs = app.parts.drawDialogs;
  ASSERT_TRUE(drawDialogs);
  app.parts.drawDialogs = [&] {
    drawDialogs();
    if (playState != 0) return;
    ++frame;
    // Small, full, small: the first and last show that each way draws alike again.
    if (frame == 30 || frame == 40 || frame == 50) {
      shots.push_back(readBack(app));
      panels.smallBlur = frame != 30;
    }
  };
  runFrames(app, 30000, [&](int) { return frame >= 50 || playState != 0; });
  app.parts.drawDialogs = drawDialogs;
  panels.smallBlur = true;
  ASSERT_EQ(shots.size(), 3u) << "the start screen was left";
  kt::writePng(kt::screenshotDir() / "menu_blur_small.png", shots[0]);
  kt::writePng(kt::screenshotDir() / "menu_blur_full.png", shots[1]);
  const kt::Image &small = shots[0], &full = shots[1];
  ASSERT_EQ(small.rgba.size(), full.rgba.size());
  EXPECT_EQ(small.rgba, shots[2].rgba);
  // Per pixel the largest difference in one colour.
  long differing = 0, over8 = 0, over24 = 0;
  double sum = 0;
  for (size_t i = 0; i < small.rgba.size(); i += 4) {
    int most = 0;
    for (size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(int(small.rgba[i + k]) - int(full.rgba[i + k])));
    differing += most != 0;
    over8 += most > 8;
    over24 += most > 24;
    sum += most;
  }
  const long pixels = long(small.rgba.size() / 4);
  std::printf("blur made small: %ld of %ld pixels differ, %ld by more than 8, %ld by more than 24, mean %.3f\n",
              differing, pixels, over8, over24, sum / double(pixels));
  // The blur changed something (the switch works) but stayed within the panel.
  EXPECT_GT(differing, 0);
  EXPECT_LT(differing, pixels / 3);
  // A softer blur of the same picture: few pixels differ by more than a few steps.
  EXPECT_LT(over8, pixels / 100);
  EXPECT_LT(over24, pixels / 2000);
  EXPECT_LT(sum / double(pixels), 0.5);
}

}  // namespace
