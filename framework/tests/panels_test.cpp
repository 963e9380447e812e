// The geometry choices of frames and surface panels, the slide of fading
// dialogs, and the dialog clock (caret blink, hint delay, rolling texts):
// everything the drawing decides before it calls OpenGL.
#include <gtest/gtest.h>

#include "framework/dialoglayout.h"
#include "framework/dialogsystem.h"
#include "framework/effects.h"
#include "framework/panels.h"

namespace {

// GoogleTest builds a fresh fixture for each test, so ids start over and look settings don't leak.
// panels is constructed from gfx and sys, so both must stay declared above it.
struct PanelsFixture : ::testing::Test {
  TFXLEffects gfx;
  TFXLDialogSystem sys;
  TFXLPanels panels{gfx, sys};

  // Sets the base position and width by hand, because no relayout runs in these tests to remember
  // them.
  int dialogAt(int x, int y, int w, int h) {
    const int d = sys.model.addDialog(x, y, w, h, 0, "Test", 1, 0, "", 1.0f);
    TFXLDialog& dl = sys.model.dialog(d);
    dl.baseX = x;
    dl.baseWidth = w;
    return d;
  }
};

TEST_F(PanelsFixture, FramesAreFullOrSmallByHeightAndFlag) {
  // The height rule is not a plain limit: 53 and 77 get the full frame although 60 and 99 get the
  // small one. At 100 the frame is full unless the flag asks for the small one. Fewer segments go
  // with lower detail, 17 down to 7 for full frames and 10 down to 4 for small ones.
  struct Case {
    int height;
    bool small;
    int detail;
    bool full;
    int segments;
  } cases[] = {
      {77, false, 5, true, 17}, {53, false, 5, true, 17}, {99, false, 5, false, 10}, {100, true, 5, false, 10},
      {100, false, 3, true, 13}, {100, false, 2, true, 11},  {100, false, 1, true, 7},   {60, false, 3, false, 6},
      {60, false, 1, false, 4},
  };
  for (const Case& c : cases) {
    panels.look.detailLevel = c.detail;
    const TFXLPanels::FrameShape s = panels.frameShape(c.height, c.small);
    EXPECT_EQ(s.full, c.full) << c.height << " small " << c.small;
    EXPECT_EQ(s.segments, c.segments) << c.height << " detail " << c.detail;
  }
}

TEST_F(PanelsFixture, CurvedPanelsAreFlatUpTo360) {
  // The call writes its result into this variable: it turns false at height 300, and a true first
  // argument keeps a height of 400 both flat and unchanged.
  bool curved = true;
  EXPECT_EQ(TFXLPanels::curvedPanelHeight(false, 400, curved), 602);
  EXPECT_TRUE(curved);
  EXPECT_EQ(TFXLPanels::curvedPanelHeight(false, 300, curved), 310);
  EXPECT_FALSE(curved);
  EXPECT_EQ(TFXLPanels::curvedPanelHeight(true, 400, curved), 400);
  EXPECT_FALSE(curved);
}

TEST_F(PanelsFixture, OnlyRightHandPanelsSlide) {
  for (int i = 0; i < 3; ++i) dialogAt(0, 0, 10, 10);  // ids 1..3 never slide
  // The centres lie at 650 and 300, one on each side of the screen. These dialogs come after the
  // three fillers because the low ids are exempt from sliding.
  const int right = dialogAt(450, 50, 400, 300);
  const int left = dialogAt(100, 50, 400, 300);
  // Half faded, the offset is 0.55 * 639 = 351.45, rounded to 351; the second argument only flips
  // its sign. At fade 1 the dialog rests in its place.
  EXPECT_EQ(panels.slideOffset(right, false, 0.5f), fxlRound(0.55 * 639));
  EXPECT_EQ(panels.slideOffset(right, true, 0.5f), -fxlRound(0.55 * 639));
  EXPECT_EQ(panels.slideOffset(right, false, 1.0f), 0);
  EXPECT_EQ(panels.slideOffset(left, false, 0.5f), 0);
  EXPECT_EQ(panels.slideOffset(2, false, 0.0f), 0);
  TFXLFade f{};
  EXPECT_FALSE(TFXLPanels::isFadeVisible(f));
  f.mode = 2;
  EXPECT_TRUE(TFXLPanels::isFadeVisible(f));
}

TEST_F(PanelsFixture, AutomaticSurfaceLooks) {
  // After the style come tile width, tile height, x, y, width and height. Style 0 lets planSurface
  // choose the look and replace the tile size: a strip 30 high at y 0 gets style 9, a small area
  // further down style 1.
  const TFXLPanels::SurfacePlan top = panels.planSurface(0, 160, 110, 300, 0, 200, 30, 0);
  EXPECT_EQ(top.style, 9);
  EXPECT_EQ(top.tileWidth, 38);
  EXPECT_EQ(top.tileHeight, 18);
  const TFXLPanels::SurfacePlan small = panels.planSurface(0, 160, 110, 300, 300, 100, 20, 0);
  EXPECT_EQ(small.style, 1);
  EXPECT_EQ(small.tileWidth, 5);
  // The bottom edge must not move when the panel shrinks: 100 + 200 before and 145 + 155 after
  // both end at 300.
  const TFXLPanels::SurfacePlan panel = panels.planSurface(0, 160, 110, 100, 100, 300, 200, 0);
  EXPECT_EQ(panel.style, 10);
  EXPECT_FLOAT_EQ(panel.y, 145);  // higher than 160: shrunk from the top by 45
  EXPECT_FLOAT_EQ(panel.height, 155);
  // A style other than 0 is kept, together with the tile width passed in.
  const TFXLPanels::SurfacePlan given = panels.planSurface(7, 12, 12, 10, 10, 50, 50, 0);
  EXPECT_EQ(given.style, 7);
  EXPECT_EQ(given.tileWidth, 12);
}

TEST(DialogClock, CaretBlinksFiveHundredOnThreeHundredOff) {
  TFXLDialogModel m;
  TFXLDialogClock c;
  stepDialogClock(m, c, 1000, 60);
  ASSERT_TRUE(c.caretOn);
  stepDialogClock(m, c, 1500, 60);
  EXPECT_TRUE(c.caretOn);  // exactly 500 ms: still on
  stepDialogClock(m, c, 1501, 60);
  EXPECT_FALSE(c.caretOn);
  // The off phase counts from the frame at 1501 that switched the caret, so 1801 is exactly 300 ms
  // later and still off. Both limits have to be exceeded, not just reached.
  stepDialogClock(m, c, 1801, 60);
  EXPECT_FALSE(c.caretOn);
  stepDialogClock(m, c, 1802, 60);
  EXPECT_TRUE(c.caretOn);
}

TEST(DialogClock, HintIsDueAfterOneAndAHalfSecondsOfHover) {
  TFXLDialogModel m;
  const int d = m.addDialog(10, 10, 300, 200, 0, "Hints", 1, 0, "", 1.0f);
  m.selectDialog(d);
  const int b = m.addElement(ekButton, 20, 20, "Knopf", 100, 30, 0, 1);
  m.setHint(d, b, "Hilfe", 3);
  // The button keeps its hint number in rowHeight, and that number is the index into hintDue read
  // below.
  ASSERT_EQ(m.dialog(d).el(b).rowHeight, 3);
  m.showDialog(d);
  m.dialog(d).el(b).hoverState = 1;
  TFXLDialogClock c;
  // The pointer arrives in the frame at 10000; the delay counts from the next one.
  for (uint32_t t = 10000; t <= 11500; t += 100) {
    stepDialogClock(m, c, t, 60);
    EXPECT_EQ(m.hintDue[3], 0) << t;
  }
  // 11600 is 1500 ms after the frame at 10100 where counting began; the last frame of the loop had
  // reached only 1400 ms.
  stepDialogClock(m, c, 11600, 60);
  EXPECT_EQ(m.hintDue[3], 1);
  // Off the element for one frame: the delay starts again.
  m.dialog(d).el(b).hoverState = 0;
  stepDialogClock(m, c, 11700, 60);
  EXPECT_EQ(m.hintDue[3], 0);
  m.dialog(d).el(b).hoverState = 1;
  // The same delay runs again: the pointer is back at 11800, counting starts at 11900, and the
  // hint is due at 13400.
  for (uint32_t t = 11800; t <= 13300; t += 100) {
    stepDialogClock(m, c, t, 60);
    EXPECT_EQ(m.hintDue[3], 0) << t;
  }
  stepDialogClock(m, c, 13400, 60);
  EXPECT_EQ(m.hintDue[3], 1);
}

TEST(DialogClock, RollingTextAdvancesUnlessPressedAndWraps) {
  TFXLDialogModel m;
  const int d = m.addDialog(10, 10, 300, 200, 0, "Credits", 1, 0, "", 1.0f);
  m.selectDialog(d);
  const int e = m.addElement(ekScrollText, 20, 20, "", 200, 150, 0, 1);
  TFXLElement& el = m.dialog(d).el(e);
  el.rowCount = 2;  // 48 units in all
  el.scrollOffset = 0;
  m.showDialog(d);
  TFXLDialogClock c;
  stepDialogClock(m, c, 1000, 50);
  EXPECT_FLOAT_EQ(el.scrollOffset, 1);
  // State 2 is the pressed element: time passes, but the text stands still.
  el.hoverState = 2;
  stepDialogClock(m, c, 1020, 50);
  EXPECT_FLOAT_EQ(el.scrollOffset, 1);
  el.hoverState = 0;
  // One step of 1 would lead to 48.5, past the 48 units of the text. The offset then restarts at 0
  // and does not carry over the half unit.
  el.scrollOffset = 47.5f;
  stepDialogClock(m, c, 1040, 50);
  EXPECT_FLOAT_EQ(el.scrollOffset, 0);
}

}  // namespace
