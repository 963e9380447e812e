// The real window under Xvfb: start-up order, a drawn frame read back, the
// switch to full screen and back, and a resize from outside.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "apptest_support.h"
#include "platform/screenshot.h"
#include "testsupport/xsession.h"

namespace {

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = kt::makeSdlPlatform();
    if (!platform) GTEST_SKIP() << "no display";
  }
  TempUserData user;
  std::unique_ptr<kt::Platform> platform;
};

TEST_F(RealWindow, StartupEventsArriveInOrderAndAFrameIsDrawn) {
  std::vector<RecordedEvent> events;  // outlives the window, which raises evClose
  TFXLApplication app(platform.get());
  // This test draws into the 640 x 480 window: the graphics test's choice
  // (full screen when it finds a mode) is not taken, and no box waits.
  app.parts.applyBenchmarkChoice = nullptr;
  app.dialogs.boxes.responder = TFXLScriptedResponder{};
  app.eventHandler = [&](const TFXLEvent& e, uint8_t&) {
    // The pointer poll's over and out notices come with every frame.
    const bool pointerNotice = e.x == evElementOver || e.x == evElementOut;
    if (!pointerNotice && (events.empty() || !(events.back() == RecordedEvent{e.x, e.y})))
      events.push_back({e.x, e.y});
    if (e.x == evFrame) {
      glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      app.holdFrame = 1;  // keep it in the back buffer to read it
    }
  };
  app.formPaint(2);
  const std::vector<RecordedEvent> want = {
      {evStartup, evStartup},       {evBenchmarkPass, 1}, {evStartup, evStartup},
      {evBenchmarkPass, 2},         {evStartup, evStartup}, {evBenchmarkPass, 1},
      {evStartup, evStartup},       {evBenchmarkPass, 3}, {evStartupDone, evStartupDone},
      {evBeforeInit, evBeforeInit}, {evInit, evInit},     {evRelayout, 0},
      {evFrame, evFrame},
  };
  EXPECT_EQ(events, want);
  EXPECT_TRUE(platform->hasGL());
  EXPECT_EQ(platform->colorBits(), 32);
  EXPECT_GT(app.benchmark.plain, 1);
  EXPECT_GE(app.glVersion, 10);

  int w = 0, h = 0;
  platform->windowSize(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  glReadBuffer(GL_BACK);
  const kt::Image img = kt::readFramebuffer(w, h);
  ASSERT_TRUE(kt::writePng(kt::screenshotDir() / "window_frame.png", img));
  const uint8_t* px = img.pixel(w / 2, h / 2);
  EXPECT_EQ(px[0], 0);
  EXPECT_NEAR(px[1], 128, 1);
  EXPECT_EQ(px[2], 255);
  EXPECT_EQ(viewportRect.width, 640);
  EXPECT_EQ(viewportRect.height, 480);
}

TEST_F(RealWindow, FullScreenAndBackToTheWindow) {
  TFXLApplication app(platform.get());
  app.folderCaption = "second";
  ASSERT_TRUE(app.startup());
  ASSERT_GT(app.fullscr->resolutionscount(), 0);
  const tScreenMode mode = app.fullscr->mode(0);
  ASSERT_TRUE(app.enterFullscreen(0, true));
  for (int i = 0; i < 5; ++i) app.runFrame(false);
  EXPECT_EQ(app.fullscreenActive, 1);
  EXPECT_EQ(app.fullscr->switched, 1);
  EXPECT_TRUE(platform->isFullscreen());
  EXPECT_EQ(app.drawHeight, mode.height);
  EXPECT_EQ(app.appState, kAppRunning);

  app.enterWindowMode();
  for (int i = 0; i < 5; ++i) app.runFrame(false);
  EXPECT_EQ(app.fullscreenActive, 0);
  EXPECT_EQ(app.fullscr->switched, 0);
  EXPECT_FALSE(platform->isFullscreen());
  int w = 0, h = 0;
  platform->windowSize(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(app.shape.shape, TWindowShape::R4to3);
  EXPECT_EQ(app.appState, kAppRunning);

  // A mode that is not listed is refused and nothing switches.
  EXPECT_FALSE(app.enterFullscreen(app.fullscr->resolutionscount(), false));
  EXPECT_EQ(app.fullscreenActive, 0);
}

// A virtual display ignores the swap interval: the cap holds the window to
// the display's rate, and frames come at full speed again with the option off.
TEST_F(RealWindow, FramesAreCappedAtTheRefreshRateWhileTheOptionAsks) {
  TFXLApplication app(platform.get());
  app.folderCaption = "second";
  ASSERT_TRUE(app.startup());
  const int hz = platform->refreshRate() >= 20 && platform->refreshRate() <= 500 ? platform->refreshRate() : 60;
  auto secondsFor = [&](int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) app.runFrame(false);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  app.display.vsync = 1;
  app.runFrame(false);
  const int frames = hz / 2;
  // Never faster than the display; a slow machine only adds time.
  EXPECT_GE(secondsFor(frames), 0.9 * frames / hz);
  app.display.vsync = 0;
  app.runFrame(false);
  EXPECT_EQ(app.frameDeadlineUs, 0);
}

// Moved to the screen's corner and grown to the screen from outside, as a
// player drags it, the window keeps that size; grown past the screen it is
// fitted to it. A window that opened at the size it asked for had heard
// nothing of its place from the X server, whose move to the corner then went
// unseen: the window, taken to be still in the middle and so reaching past
// the screen, was cut to 1280 x 720.
TEST(RealWindowResize, AWindowGrownFromOutsideKeepsTheScreensSizeOrIsFittedToIt) {
  if (const std::string missing = e2e::missingTools(); !missing.empty()) GTEST_SKIP() << missing;
  e2e::OwnDisplay screen(1920, 1080);
  TempUserData user;
  std::unique_ptr<kt::Platform> platform = kt::makeSdlPlatform();
  if (!platform) GTEST_SKIP() << "no display";
  TFXLApplication app(platform.get());
  app.folderCaption = "second";
  ASSERT_TRUE(app.startup());
  app.runFrame(false);
  int left = 0, top = 0;
  platform->windowPosition(left, top);
  ASSERT_GT(left + top, 0) << "the window opens in the corner: nothing to see";
  std::string window = e2e::run("xdotool search --onlyvisible --pid " + std::to_string(getpid()) + " 2>/dev/null");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty());
  struct Case {
    int width, height;  // as the player drags it
    int keptW, keptH;   // as the window keeps it
  };
  const Case cases[] = {{1920, 1080, 1920, 1080}, {2400, 1350, 1920, 1080}, {1600, 900, 1600, 900}};
  for (const Case& c : cases) {
    const std::string size = std::to_string(c.width) + " " + std::to_string(c.height);
    // xdotool ends once the server has done it: the notices wait for the next frame.
    e2e::run("xdotool windowmove " + window + " 0 0 windowsize " + window + " " + size);
    for (int i = 0; i < 50 && !(app.sizedWidth == c.keptW && app.sizedHeight == c.keptH); ++i) app.runFrame(false);
    int w = 0, h = 0;
    platform->windowSize(w, h);
    EXPECT_EQ(w, c.keptW) << size;
    EXPECT_EQ(h, c.keptH) << size;
    EXPECT_EQ(app.drawWidth, c.keptW) << size;
    platform->windowPosition(left, top);
    EXPECT_EQ(left, 0) << size;
    EXPECT_EQ(top, 0) << size;
  }
}

}  // namespace
