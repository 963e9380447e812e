// The table fills the window at every size the window takes, also where the
// window system's notice of the new size was passed over (it came while the
// window was being switched, as at the start or in a quick run of resizes):
// the next frames draw at the window's own size, not the one before. Kept as
// screenshots/windowsize_<w>x<h>.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "platform/clock.h"
#include "platform/screenshot.h"

namespace {

// The share of a row or column of the picture left black (the clear colour
// outside the viewport): the table, its wood and the dialogs have none.
double blackShare(const kt::Image& shot, bool column, int at) {
  const int n = column ? shot.height : shot.width;
  int black = 0;
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = column ? shot.pixel(at, i) : shot.pixel(i, at);
    black += p[0] + p[1] + p[2] < 12;
  }
  return double(black) / n;
}

TEST(WindowSize, TheTableFillsTheWindowAfterAResizeItWasNotToldOf) {
  ShellScreen s(640, 480, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  const InstantFlights instant;
  ASSERT_TRUE(s.playUntilAsked(gkJass, 3000)) << "the player was never asked";
  s.closeStartMenus();
  for (int i = 0; i < 30; ++i) s.tableFrame(true);
  struct TSize {
    int w, h;
  };
  // 4:3, 16:9, 5:4 (whose picture is drawn narrowed to the window) and back.
  for (const TSize size : {TSize{800, 600}, TSize{1024, 576}, TSize{720, 576}, TSize{640, 480}}) {
    const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(at);
    // The window takes its new size while being switched: its notice goes unheard.
    s.app->appState = kAppSwitching;
    s.platform->setWindowSize(size.w, size.h);
    int w = 0, h = 0;
    for (int i = 0; i < 400 && (w != size.w || h != size.h || i < 10); ++i) {
      s.app->processMessages();
      s.platform->windowSize(w, h);
      kt::sleepMs(10);
    }
    s.app->appState = kAppRunning;
    ASSERT_TRUE(w == size.w && h == size.h) << "the window is " << w << " x " << h;
    s.tableFrame(true);
    s.tableFrame(true);
    glReadBuffer(GL_BACK);
    const kt::Image shot = kt::readFramebuffer(w, h);
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("windowsize_" + at + ".png"), shot));
    // Every edge of the window shows the table, the right and upper ones
    // too (a viewport of the old size keeps to the lower left).
    EXPECT_LT(blackShare(shot, true, w - 1), 0.05) << "the right edge";
    EXPECT_LT(blackShare(shot, true, 0), 0.05) << "the left edge";
    EXPECT_LT(blackShare(shot, false, 0), 0.05) << "the upper edge";
    EXPECT_LT(blackShare(shot, false, h - 1), 0.05) << "the lower edge";
  }
}

}  // namespace
