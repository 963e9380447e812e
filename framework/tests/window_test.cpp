/*
 * Checks the arithmetic behind window shapes, user resizing, size captions, display modes and the
 * settings picked from benchmark scores, mostly through plain functions with expected numbers.
 * Mode lists and mode switching run on a null platform, so no real display is touched. The final
 * test drives a headless application instead and reads the drawing size, viewport and aspect after
 * a resize. That aspect and the viewport live outside the application object, so they carry over
 * from one case to the next.
 */
#include <gtest/gtest.h>

#include "framework/fxlapp.h"
#include "framework/fxlwindow.h"
#include "framework/tests/apptest_support.h"
#include "platform/platform.h"

namespace {

// One window size with the classification expected for it. The ratio is the shape's own, which for
// a free shape is limited and so may differ from w / h.
struct ShapeCase {
  int w, h;
  TWindowShape shape;
  float ratio;
  int a, b, c;
};

TEST(WindowShape, ClassifiesTheCommonSizes) {
  // Free shapes take their layout numbers from the aspect before the
  // resize; 4:3 (1.3333) gives round(1.3333*189-140)=112, 110 and -24.
  const double before = 4.0 / 3.0;
  // A free shape's ratio is width / height held between 1.25 and 2: 2560 x 1080 is 2.37 and
  // becomes 2, 800 x 800 is 1 and becomes 1.25, while 1024 x 600 keeps its 1.707.
  const ShapeCase cases[] = {
      {1280, 720, TWindowShape::R16to9, 1.7777778f, 140, 110, -30},
      {1920, 1080, TWindowShape::R16to9, 1.7777778f, 140, 110, -30},
      {1280, 800, TWindowShape::R16to10, 1.6f, 90, 68, -20},
      {1280, 1024, TWindowShape::R5to4, 1.25f, 2, 1, 0},
      {640, 480, TWindowShape::R4to3, 1.3333334f, 2, 1, 0},
      {1024, 768, TWindowShape::R4to3, 1.3333334f, 2, 1, 0},
      {1024, 600, TWindowShape::Free, 1024.0f / 600.0f, 112, 88, -24},
      {2560, 1080, TWindowShape::Free, 2.0f, 112, 88, -24},
      {800, 800, TWindowShape::Free, 1.25f, 112, 88, -24},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const TShapeClass s = classifyShape(c.w, c.h, before);
    EXPECT_EQ(s.shape, c.shape);
    EXPECT_FLOAT_EQ(s.shapeRatio, c.ratio);
    EXPECT_EQ(s.wideLayoutA, c.a);
    EXPECT_EQ(s.wideLayoutB, c.b);
    EXPECT_EQ(s.wideLayoutC, c.c);
  }
}

TEST(WindowShape, ProjectionAspectPerShape) {
  // A 5:4 window projects at 4:3 although 1280 / 1024 is 1.25, so the projection aspect must not
  // be mistaken for the shape ratio, which stays 1.25.
  EXPECT_DOUBLE_EQ(screenAspectFor(TWindowShape::R5to4, 1280, 1024), 4.0 / 3.0);
  EXPECT_DOUBLE_EQ(screenAspectFor(TWindowShape::R16to9, 1280, 720), 16.0 / 9.0);
  EXPECT_DOUBLE_EQ(screenAspectFor(TWindowShape::R16to10, 1280, 800), 1.6);
  // Free shapes obey the same limits here: 3.0 comes down to 2.0 and 1.0 goes up to 1.25.
  EXPECT_FLOAT_EQ(static_cast<float>(screenAspectFor(TWindowShape::Free, 3000, 1000)), 2.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(screenAspectFor(TWindowShape::Free, 1000, 1000)), 1.25f);
}

TEST(WindowShape, UserResizeKeepsTheShape) {
  // 1000 x 760 is 4:3: height round((750 + 760) / 2) = 755, width 1007.
  const TShapeClass s = classifyShape(1000, 760, 4.0 / 3.0);
  // The ratio of this classification feeds the snap below, so a wrong shape would make the
  // following sizes meaningless.
  ASSERT_EQ(s.shape, TWindowShape::R4to3);
  // The 750 in the average is 1000 / 1.3333, the height that the dragged width calls for. The new
  // width then follows from the averaged height: 755 * 1.3333 = 1006.7, rounded to 1007.
  TWindowRect r = snapUserResize({10, 10, 1000, 760}, s.shapeRatio, 2560, 1600);
  EXPECT_EQ(r.width, 1007);
  EXPECT_EQ(r.height, 755);
  // Near the screen's size a window past the right edge is fitted to it,
  // in shape: 1576 x 1182 at x 350 becomes 1569 x 1177.
  r = snapUserResize({350, 0, 1580, 1180}, 1.3333334f, 1920, 1200);
  // Unfitted, the window would end at 350 + 1576 = 1926, six pixels past the screen; at 1569 wide
  // it ends at 1919.
  EXPECT_EQ(r.width, 1569);
  EXPECT_EQ(r.height, 1177);
  EXPECT_LE(r.left + r.width, 1920);
}

TEST(WindowShape, BankersRounding) {
  // Halves go to the even neighbour, whereas std::round would give 3 and -3 for the first and last
  // values.
  EXPECT_EQ(roundEven(2.5), 2);
  EXPECT_EQ(roundEven(3.5), 4);
  EXPECT_EQ(roundEven(-2.5), -2);
}

TEST(WindowSizes, TableAndCaptions) {
  EXPECT_EQ(windowSizeEntry(1), (tScreenMode{640, 480, 0}));
  EXPECT_EQ(windowSizeEntry(14), (tScreenMode{1280, 720, 0}));
  EXPECT_EQ(windowSizeEntry(19), (tScreenMode{1366, 768, 0}));
  EXPECT_EQ(windowSizeEntry(27), (tScreenMode{1920, 1200, 0}));
  // Entries count from 1 to 27, and an index on either side throws rather than being clamped.
  EXPECT_THROW(windowSizeEntry(0), std::out_of_range);
  EXPECT_THROW(windowSizeEntry(28), std::out_of_range);
  int tenths = 0, nines = 0;
  for (int i = 1; i <= kWindowSizeCount; ++i) {
    const std::string c = windowSizeCaption(windowSizeEntry(i));
    // The comparison yields 0 or 1, so each matching caption adds one to its counter.
    tenths += c.find(" (16:10)") != std::string::npos;
    nines += c.find(" (16:9)") != std::string::npos;
  }
  // 960x600 1152x720 1280x800 1440x900 1600x1000 1680x1050 1920x1200
  EXPECT_EQ(tenths, 7);
  EXPECT_EQ(nines, 5);   // 1024x576 1280x720 1366x768 1600x900 1920x1080
  // 1366 / 768 is 1.7786, not exactly 16:9, yet it gets the suffix; 1024 x 600 at 1.707 is too far
  // off and gets none.
  EXPECT_EQ(windowSizeCaption({1366, 768, 0}), "1366 x 768 (16:9)");
  EXPECT_EQ(windowSizeCaption({1152, 720, 0}), "1152 x 720 (16:10)");
  EXPECT_EQ(windowSizeCaption({1024, 600, 0}), "1024 x 600");
}

TEST(DisplayModes, FilterKeepsOnlyUsableDistinctModes) {
  const std::vector<tScreenMode> raw = {
      {640, 480, 8},   {320, 200, 16},  {640, 480, 16},  {640, 480, 16}, {800, 600, 32},
      {7000, 4000, 32}, {1024, 768, 24}, {800, 600, 16},  {800, 600, 32},
  };
  const auto kept = tFullScreen::filterModes(raw);
  // The second 640 x 480 x 16 directly follows its twin and is dropped. The last 800 x 600 x 32
  // comes after a 16 bit entry and stays, so equal modes can still occur further apart. Order is
  // kept.
  const std::vector<tScreenMode> want = {{640, 480, 16}, {800, 600, 32}, {800, 600, 16}, {800, 600, 32}};
  EXPECT_EQ(kept, want);
}

TEST(DisplayModes, ListFindAndSwitch) {
  kt::NullPlatform p;
  p.setModes({{1920, 1080, 32}, {1280, 720, 32}, {1280, 720, 32}, {640, 480, 8}});
  tFullScreen fs(&p);
  ASSERT_EQ(fs.resolutionscount(), 2);
  // Positions from findMode start at 1, leaving 0 to mean that the mode is not listed.
  EXPECT_EQ(fs.findMode(1280, 720, 32), 2);
  EXPECT_EQ(fs.findMode(640, 480, 8), 0);
  EXPECT_FALSE(fs.switchMode({800, 600, 32}, true));  // not listed: no switch
  EXPECT_FALSE(p.isFullscreen());
  p.createWindow("t", 640, 480);
  ASSERT_TRUE(fs.switchMode({1280, 720, 32}, true));
  EXPECT_TRUE(p.isFullscreen());
  EXPECT_FALSE(p.cursorShown());
  fs.restore();
  EXPECT_FALSE(p.isFullscreen());
  EXPECT_TRUE(p.cursorShown());
  int w = 0, h = 0;
  p.windowSize(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

TEST(Benchmark, VideoMemoryClasses) {
  struct C { int mb; bool c64, c128, c256; };
  // The classes are cumulative but not plain thresholds: 100 and 700 fall into none, although 128,
  // 512 and 2048 are accepted.
  const C cases[] = {{0, false, false, false},   {64, true, false, false}, {100, false, false, false},
                     {128, true, true, false},   {256, true, true, true},  {512, true, true, true},
                     {700, false, false, false}, {2048, true, true, true}};
  for (const C& c : cases) {
    EXPECT_EQ(TFXLApplication::hasVideoMem64(c.mb), c.c64) << c.mb;
    EXPECT_EQ(TFXLApplication::hasVideoMem128(c.mb), c.c128) << c.mb;
    EXPECT_EQ(TFXLApplication::hasVideoMem256(c.mb), c.c256) << c.mb;
  }
}

TEST(Benchmark, SettingsFromScores) {
  kt::NullPlatform p;
  // The order matters because the expected mode numbers below are positions in this list, counted
  // from 0. No entry repeats its predecessor, so filtering keeps all five.
  p.setModes({{1280, 1024, 32}, {1024, 768, 32}, {800, 600, 32}, {800, 600, 16}, {640, 480, 16}});
  tFullScreen modes(&p);
  struct C {
    TBenchmarkScores s;
    bool aux;
    bool color32, shadows, soft;
    int w, h, d3, eff;
    int mode;
  };
  // The first two rows differ only in aux, which alone turns soft shadows on. Colour depth
  // separates modes of equal size: 800 x 600 is mode 2 with 32 bit colour and mode 3 without.
  const C cases[] = {
      // The 512 MB shortcut: shadow score 200 -> desktop size, detail 5/2.
      {{0, 200, 0, 0, 0}, true, true, true, true, 1280, 1024, 5, 2, 0},
      {{0, 200, 0, 0, 0}, false, true, true, false, 1280, 1024, 5, 2, 0},
      {{0, 140, 0, 0, 0}, false, true, true, false, 1024, 768, 4, 2, 1},
      {{0, 60, 0, 0, 0}, false, true, true, false, 800, 600, 2, 1, 2},
      {{0, 45, 0, 0, 8}, false, true, true, false, 800, 600, 2, 1, 2},  // handicap
      {{0, 0, 90, 0, 0}, false, true, false, false, 800, 600, 3, 1, 2},
      {{95, 0, 0, 0, 0}, false, false, false, false, 800, 600, 4, 1, 3},
      {{35, 0, 0, 0, 0}, false, false, false, false, 640, 480, 2, 1, 4},
      {{5, 0, 0, 0, 0}, false, false, false, false, 640, 480, 1, 1, 4},
  };
  for (const C& c : cases) {
    const TBenchmarkChoice ch = TFXLApplication::chooseSettings(c.s, c.aux, modes, 1280, 1024);
    SCOPED_TRACE(std::to_string(c.s.shadow) + "/" + std::to_string(c.s.plain) + "/" +
                 std::to_string(c.s.score640));
    EXPECT_EQ(ch.color32, c.color32);
    EXPECT_EQ(ch.shadows, c.shadows);
    EXPECT_EQ(ch.softShadows, c.soft);
    EXPECT_EQ(ch.modeWidth, c.w);
    EXPECT_EQ(ch.modeHeight, c.h);
    EXPECT_EQ(ch.detail3D, c.d3);
    EXPECT_EQ(ch.effectsDetail, c.eff);
    EXPECT_EQ(ch.foundMode, c.mode);
  }
  // A desktop size that is not offered falls back to 1024 x 768.
  const TBenchmarkChoice wide =
      TFXLApplication::chooseSettings({0, 200, 0, 0, 0}, false, modes, 2560, 1440);
  EXPECT_EQ(wide.foundMode, 1);
  // No mode at all.
  kt::NullPlatform none;
  tFullScreen empty(&none);
  // With an empty list the result is -1, since 0 is a valid position here, unlike in findMode.
  EXPECT_EQ(TFXLApplication::chooseSettings({0, 200, 0, 0, 0}, false, empty, 1280, 1024).foundMode, -1);
}

}  // namespace

namespace {

// The drawing follows the size the window really has, even when the shape was
// last classified from a size seen in passing (a window between two sizes,
// its new width with its old height): the picture fills the window, no
// stripe stays black beside it.
TEST(WindowShape, DrawingFollowsTheRealSizeAfterAPassingShape) {
  struct Passing {
    int w, h;  // the size the shape was classified from
  };
  const Passing passing[] = {{1280, 1024}, {1280, 1080}, {640, 720}, {1920, 1080}, {640, 480}};
  for (const int size : {0, 1}) {
    const int w = size ? 1920 : 640, h = size ? 1080 : 480;
    for (const Passing& p : passing) {
      SCOPED_TRACE(std::to_string(p.w) + "x" + std::to_string(p.h) + " then " + std::to_string(w) + "x" +
                   std::to_string(h));
      HeadlessApp a;
      a.platform.setDesktop({1920, 1080, 32});
      // The shape is set directly, without resizing, to leave the application with a
      // classification that need not match the size that follows.
      a.app.shape = classifyShape(p.w, p.h, screenAspect);
      // The platform gets the real size first, so that it and the application agree when the
      // resize is handled.
      a.platform.setWindowSize(w, h);
      a.app.setWindowSize(w, h);
      EXPECT_EQ(a.app.drawWidth, w);
      EXPECT_EQ(a.app.drawHeight, h);
      EXPECT_EQ(viewportRect.width, w);
      EXPECT_EQ(viewportRect.height, h);
      // The aspect has to come from the real size: 1280 x 1080 classifies as a free shape limited
      // to 1.25, which would miss the 1.333 of a 640 x 480 window by far more than the tolerance.
      EXPECT_NEAR(screenAspect, double(w) / h, 0.01);
    }
  }
}

}  // namespace
