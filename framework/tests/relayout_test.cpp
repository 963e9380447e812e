/*
 * Checks how relayout fits dialogs and their elements to a screen shape, and how aspectValue picks
 * a number for that shape. The relayout tests fill a Layout, run a remembering pass and compare
 * the resulting coordinates with worked-out numbers. That first pass stores the base positions and
 * compresses vertically; later calls pass false and start from the stored bases, so they depend on
 * it having run. The aspectValue test needs no model, only a shape.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/relayout.h"

namespace {

// One of the six dialogs Layout creates first; relayout is told this id so that it can dock the
// message dialog in its own way.
constexpr int kMessageDialog = 2;

// Holds a model whose events are recorded. The callback captures this, so a Layout must stay where
// it was constructed: a copy's callback would still write to the first object.
struct Layout {
  TFXLDialogModel m;
  std::vector<std::pair<int, int>> events;
  Layout() {
    m.raiseEvent = [this](int x, int y) { events.emplace_back(x, y); };
    // dialogs 1..6 are the framework's; 7 on belong to the application
    for (int i = 1; i <= 6; ++i) m.addDialog(0, 0, 10, 10, 0, "#", 0, 0, "", 1.0f);
  }
  int dialog(int x, int y, int w, int h) { return m.addDialog(x, y, w, h, 0, "", 0, 0, "", 1.0f); }
};

// The aspect and the mode flags are set independently. The relayout tests give only an aspect,
// while the aspectValue test also needs the flags.
TFXLScreenShape shape(float aspect, bool s169 = false, bool s1610 = false) {
  TFXLScreenShape s;
  s.screenAspect = aspect;
  s.mode169 = s169;
  s.mode1610 = s1610;
  return s;
}

}  // namespace

TEST(Relayout, RememberingPassCompressesVertically) {
  Layout l;
  const int bottom = l.dialog(100, 500, 400, 100);
  const int middle = l.dialog(100, 255, 400, 100);
  const int top = l.dialog(100, 100, 400, 100);
  const int marked = l.dialog(100, 500, 400, 100);
  // This colour value is the only difference from the dialog called bottom, yet it takes away the
  // bottom alignment: 500 * 0.92 = 460 instead of 468.
  l.m.dialog(marked).color[0] = 77.0f;
  // Elements go into the selected dialog, and adding a dialog selects it, so top has to be chosen
  // again here.
  l.m.selectDialog(top);
  const int low = l.m.addElement(ekButton, 10, 560, "b", 100, 40, 0.0f, 1.0f);
  const int thin = l.m.addElement(ekButton, 10, 590, "t", 100, 2, 0.0f, 1.0f);
  const int high = l.m.addElement(ekButton, 10, 100, "h", 100, 40, 0.0f, 1.0f);
  // The arguments after the shape are: remember the bases, which dialog (-1 for all), whether to
  // centre it, and the message dialog's id.
  relayout(l.m, shape(4.0f / 3.0f), true, -1, false, kMessageDialog);
  EXPECT_EQ(l.m.dialog(bottom).y, 468);  // the bottom edge stays: 500*0.92 + 100 - 92
  EXPECT_EQ(l.m.dialog(bottom).height, 92);
  EXPECT_EQ(l.m.dialog(middle).y, 244);  // 290 - 100*0.92*0.55*0.9
  EXPECT_EQ(l.m.dialog(top).y, 92);
  EXPECT_EQ(l.m.dialog(marked).y, 460);  // only scaled
  // Plain scaling would lift the two low buttons to 515 and 543; they are kept near the bottom
  // instead. The button at 100 is simply scaled to 92.
  EXPECT_EQ(l.m.element(top, low).y, 568);
  EXPECT_EQ(l.m.element(top, low).height, 37);
  EXPECT_EQ(l.m.element(top, thin).y, 589);
  EXPECT_EQ(l.m.element(top, high).y, 92);
  // The bases hold the width from before the horizontal pass, which makes this dialog 368 wide.
  EXPECT_EQ(l.m.dialog(top).baseX, 100);
  EXPECT_EQ(l.m.dialog(top).baseWidth, 400);
  EXPECT_TRUE(l.m.basesRemembered);
  ASSERT_EQ(l.events.size(), 1u);
  EXPECT_EQ(l.events[0], std::make_pair(-22, 0));
}

TEST(Relayout, HorizontalPassPerShape) {
  struct Case {
    const char* name;
    float aspect;
    // For a centred dialog the width is bw * k * 0.92, with k = 1 at 4:3, and x is 400 - 0.505 *
    // width. At 16:9, 640 gives 441.6, so 442, and x = 176.79, so 177.
    int bx, bw;
    int wantX, wantWidth;
  } cases[] = {
      // 4:3: a centred dialog of base width 640 becomes 589 wide at 103
      {"centred 4:3", 4.0f / 3.0f, 85, 640, 103, 589},
      // centre exactly 500 is not right-docked
      {"centre 500", 4.0f / 3.0f, 300, 400, 214, 368},
      // 16:9: k = 0.75
      {"centred 16:9", 16.0f / 9.0f, 85, 640, 177, 442},
      {"left 16:9", 16.0f / 9.0f, 10, 200, 9, 152},
      {"right 16:9", 16.0f / 9.0f, 600, 200, 648, 200},
      // 16:10: k = 0.8333
      {"centred 16:10", 1.6f, 85, 640, 152, 491},
  };
  for (const Case& c : cases) {
    // relayout overwrites positions and bases in the model, so each case needs its own.
    Layout l;
    const int d = l.dialog(c.bx, 100, c.bw, 100);
    relayout(l.m, shape(c.aspect), true, -1, false, kMessageDialog);
    EXPECT_EQ(l.m.dialog(d).x, c.wantX) << c.name;
    EXPECT_EQ(l.m.dialog(d).width, c.wantWidth) << c.name;
    // a second relayout from the same bases gives the same place
    relayout(l.m, shape(c.aspect), false, -1, false, kMessageDialog);
    // Starting from the current width instead of the base would shrink the dialog again on every
    // call.
    EXPECT_EQ(l.m.dialog(d).x, c.wantX) << c.name << " again";
    EXPECT_EQ(l.m.dialog(d).width, c.wantWidth) << c.name << " again";
  }
}

TEST(Relayout, ElementsAndTheMessageDialog) {
  Layout l;
  const int d = l.dialog(10, 100, 200, 100);  // left-docked application dialog
  const int b = l.m.addElement(ekButton, 100, 10, "b", 80, 30, 0.0f, 1.0f);
  const int lab = l.m.addElement(ekLabel, 100, 10, "l", 50, 17, 0.0f, 1.0f);
  const int pic = l.m.addPicture(ekPicture, 100, 10, 80, 80, 2, "p");
  l.m.selectDialog(1);  // a framework dialog: right edges keep their place
  const int fb = l.m.addElement(ekButton, 100, 10, "f", 80, 30, 0.0f, 1.0f);
  // A centred framework dialog with a panel (the settings dialog) scales its
  // elements with the panel: on a wide screen they stay inside it.
  l.m.dialog(3).x = 50;
  l.m.dialog(3).width = 700;
  l.m.selectDialog(3);
  const int right = l.m.addElement(ekButton, 540, 10, "r", 140, 30, 0.0f, 1.0f);
  l.m.selectDialog(kMessageDialog);
  l.m.dialog(kMessageDialog).x = 370;
  l.m.dialog(kMessageDialog).width = 420;
  // Read back before the pass, so the check holds whatever width addElement gave the label.
  const int labelWidth = l.m.element(d, lab).width;
  relayout(l.m, shape(16.0f / 9.0f), true, -1, false, kMessageDialog);
  EXPECT_EQ(l.m.element(d, b).x, 72);       // 100 * 0.75 * 1.05 * 0.92
  EXPECT_EQ(l.m.element(d, b).width, 58);   // 80 * 0.75 * 1.05 * 0.92
  EXPECT_EQ(l.m.element(d, pic).width, 55); // pictures without the 1.05
  EXPECT_EQ(l.m.element(d, lab).width, labelWidth);
  EXPECT_EQ(l.m.element(1, fb).x, 100 + 25);  // 100 + round(80 - 55.2)
  EXPECT_EQ(l.m.dialog(3).width, 483);          // 700 * 0.75 * 0.92
  EXPECT_EQ(l.m.element(3, right).x, 373);      // 540 * 0.75 * 0.92
  EXPECT_LE(l.m.element(3, right).x + l.m.element(3, right).width, l.m.dialog(3).width);
  // the message dialog docks against the right edge at its own width
  EXPECT_EQ(l.m.dialog(kMessageDialog).width, 290);  // 420 * 0.75 * 0.92
  EXPECT_EQ(l.m.dialog(kMessageDialog).x, 807 - 290);
  // one dialog alone raises no event; centre overrides docking
  l.events.clear();
  // Works from the bases remembered above: 200 wide at x 10 would dock left, but centring puts it
  // at 330.
  relayout(l.m, shape(16.0f / 9.0f), false, d, true, kMessageDialog);
  EXPECT_TRUE(l.events.empty());
  EXPECT_EQ(l.m.dialog(d).width, 138);  // 200 * 0.75 * 0.92
  EXPECT_EQ(l.m.dialog(d).x, fxlRound(400 - 138 * 0.505));
}

// The three values stand for 16:9, 16:10 and the remaining shapes, in that order. The mode flags
// choose between them, and with both set 16:9 wins.
TEST(Relayout, AspectValuePerShape) {
  EXPECT_FLOAT_EQ(aspectValue(shape(4.0f / 3.0f), 0.78f, 0.85f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(aspectValue(shape(1.6f, false, true), 0.78f, 0.85f, 1.0f), 0.85f);
  EXPECT_FLOAT_EQ(aspectValue(shape(16.0f / 9.0f, true, false), 0.78f, 0.85f, 1.0f), 0.78f);
  EXPECT_FLOAT_EQ(aspectValue(shape(1.7f, true, true), 0.78f, 0.85f, 1.0f), 0.78f);
  TFXLScreenShape free = shape(1.7067f);
  free.freeWide = true;
  free.freeWideFixed = true;
  // A fixed free wide shape takes the mean of the two wide values, 0.815, whatever its aspect.
  EXPECT_FLOAT_EQ(aspectValue(free, 0.78f, 0.85f, 1.0f), (0.78f + 0.85f) * 0.5f);
  free.freeWideFixed = false;
  free.screenAspect = 2.0f;
  // Without the fixed flag the aspect counts: 0.78 / 1.7778 * 2.0 is about 0.8775, doubled less
  // 0.78 is 0.975, and half of that 0.4875.
  EXPECT_NEAR(aspectValue(free, 0.78f, 0.85f, 1.0f), (0.78 / 1.7778 * 2.0 * 2 - 0.78) * 0.5, 1e-5);
}
