// Pointer input over headless dialogs: hover, press and release rules, the
// activation of every element kind, wheel, knob dragging and window handles.
#include "inputfixture.h"

namespace {

using Pair = std::pair<int, int>;

TEST_F(InputTest, ReleaseOverThePressedElementClicksIt) {
  const int d = dialogAt(100, 100);
  const int b = m.addElement(ekButton, 10, 10, "OK", 140, 36, 0, 1.0f);  // (110..250, 110..146)
  const int other = m.addElement(ekButton, 10, 100, "Other", 140, 36, 0, 1.0f);

  hover(120, 120);
  EXPECT_EQ(el(d, b).hoverState, 1);
  app.formMouseDown(1, 120, 120);
  EXPECT_EQ(el(d, b).hoverState, 2);
  EXPECT_EQ(h.count(evElementPressed), 1);
  EXPECT_EQ(h.count(evTableClick), 0);  // an element took the press
  release(121, 121);
  EXPECT_EQ(el(d, b).hoverState, 1);
  EXPECT_EQ(activations(), (std::vector<Pair>{{d, b}}));
  EXPECT_EQ(clicks, (std::vector<Pair>{{d, b}}));

  // Pressed on one, released over another: nothing is clicked, and the
  // pressed one is idle once the pointer left it.
  h.events.clear();
  press(120, 120);
  release(120, 210);
  EXPECT_TRUE(activations().empty());
  EXPECT_EQ(el(d, b).hoverState, 0);
  EXPECT_EQ(el(d, other).hoverState, 1);

  // A press outside every element is the table's, and its release over a
  // button clicks nothing.
  h.events.clear();
  press(600, 500);
  EXPECT_EQ(h.count(evTableClick), 1);
  release(120, 120);
  EXPECT_TRUE(activations().empty());
}

TEST_F(InputTest, DisabledHiddenAndPlainElementsTakeNoPointer) {
  const int d = dialogAt(0, 0);
  const int off = m.addElement(ekButton, 0, 0, "a", 100, 30, 0, 1.0f);
  m.setEnabled(d, off, false);
  const int hidden = m.addElement(ekButton, 0, 40, "b", 100, 30, 0, 1.0f);
  m.setVisibleNow(d, hidden, false);
  m.addPicture(ekPicture, 0, 80, 100, 30, kStylePlain, "pic");
  const int label = m.addElement(ekLabel, 0, 120, "text", 100, 30, 0, 1.0f);
  for (int y : {10, 50, 90}) {
    click(10, y);
  }
  EXPECT_TRUE(activations().empty());
  // The hidden button and the plain picture let the press through to the
  // table; the dimmed button keeps it from the card beneath it.
  EXPECT_EQ(h.count(evTableClick), 2);
  EXPECT_EQ(el(d, off).hoverState, 0);
  // A label takes the pointer but its click does nothing at all.
  click(10, 125);
  EXPECT_EQ(el(d, label).hoverState, 1);
  EXPECT_TRUE(activations().empty());
}

TEST_F(InputTest, CheckBoxesAndOptionBoxes) {
  const int d = dialogAt(0, 0);
  const int box = m.addElement(ekCheckBox, 0, 0, "Schatten", 200, 26, 0, 1.0f);
  const int dep = m.addElement(ekButton, 0, 300, "dep", 100, 30, 0, 1.0f);
  m.addMember(box, dep);
  m.setEnabled(d, dep, false);
  el(d, box).width = 200;
  click(10, 10);
  EXPECT_EQ(el(d, box).checked, 1);
  EXPECT_EQ(el(d, dep).enabled, 1);  // members follow the box
  click(10, 10);
  EXPECT_EQ(el(d, box).checked, 0);
  EXPECT_EQ(el(d, dep).enabled, 0);

  // Option boxes in a group: exactly the clicked one is checked.
  const int group = m.addElement(ekOptionGroup, 0, 100, "", 300, 100, 0, 1.0f);
  int opts[3];
  for (int i = 0; i < 3; ++i) {
    opts[i] = m.addElement(ekCheckBox, 0, 100 + 30 * i, "opt", 200, 26, 0, 1.0f);
    el(d, opts[i]).width = 200;
    m.addToGroup(group, opts[i]);
  }
  click(10, 135);
  click(10, 165);
  EXPECT_EQ(el(d, opts[0]).checked, 0);
  EXPECT_EQ(el(d, opts[1]).checked, 0);
  EXPECT_EQ(el(d, opts[2]).checked, 1);
  EXPECT_EQ(clicks.back(), (Pair{d, opts[2]}));
}

TEST_F(InputTest, ListRowsArrowsAndWheel) {
  const int d = dialogAt(0, 0);
  const int list = m.addElement(ekList, 0, 0, "", 200, 128, 0, 1.0f);
  for (int i = 1; i <= 20; ++i) m.addstring(list, "row " + std::to_string(i), 0);
  TFXLElement& l = el(d, list);
  const int up = l.members[0], down = l.members[1], bar = l.members[2];
  layout();
  ASSERT_GT(l.rowCount, l.rows);
  EXPECT_EQ(el(d, bar).enabled, 1);
  EXPECT_EQ(el(d, bar).knobSize, fxlRound(double(l.height - 58) * l.rows / l.rowCount));

  // A click on a row selects it: (pointerPos - 5) div rowHeight + TopIndex + 1.
  click(20, 5 + 2 * l.rowHeight + 1);
  EXPECT_EQ(l.SelIndex, 3);
  EXPECT_EQ(m.readCaption(d, list), "row 3");

  // The down arrow scrolls one row and moves the bar's knob.
  const TFXLElement& dn = el(d, down);
  click(dn.x + 5, dn.y + 5);
  EXPECT_EQ(l.TopIndex, 1);
  EXPECT_GT(el(d, bar).TopIndex, 0);
  const TFXLElement& u = el(d, up);
  click(u.x + 5, u.y + 5);
  click(u.x + 5, u.y + 5);  // stays at the first row
  EXPECT_EQ(l.TopIndex, 0);
  EXPECT_EQ(el(d, bar).TopIndex, 0);

  // A wheel step over the down arrow moves the bar by delta div 12 units.
  wheel(-120, dn.x + 5, dn.y + 5);
  EXPECT_EQ(el(d, bar).TopIndex, 10);
  EXPECT_EQ(h.count(evWheel), 1);
  EXPECT_EQ(app.input.wheelDialog, d);
  EXPECT_EQ(app.input.wheelElement, down);
  // Over the list itself the wheel works on its bar too, and the list follows.
  wheel(-240, 20, 20);
  EXPECT_EQ(el(d, bar).TopIndex, 30);
  const int track = el(d, bar).height - el(d, bar).knobSize;
  EXPECT_EQ(l.TopIndex, fxlRound(30.0 / track * (l.rowCount - l.rows)));
  wheel(1200, 20, 20);
  EXPECT_EQ(el(d, bar).TopIndex, 0);
}

TEST_F(InputTest, DraggingAKnobWorksWithinItsMargin) {
  const int d = dialogAt(0, 0);
  const int list = m.addElement(ekList, 0, 0, "", 200, 300, 0, 1.0f);
  for (int i = 1; i <= 60; ++i) m.addstring(list, "x", 0);
  const int bar = el(d, list).members[2];
  layout();
  TFXLElement& b = el(d, bar);
  const int bx = b.x + 10, knobY = b.y + b.knobSize / 2;
  press(bx, knobY);
  EXPECT_EQ(b.hoverState, 2);
  hover(bx, knobY + 40);
  EXPECT_EQ(b.TopIndex, 40);
  // 20 units beside the bar is still inside the drag margin of 26.
  hover(bx + b.width + 10, knobY + 50);
  EXPECT_EQ(b.TopIndex, 50);
  EXPECT_GT(el(d, list).TopIndex, 0);
  // The knob never leaves its track.
  hover(bx, knobY + 1000 < 600 ? knobY + 1000 : b.y + b.height + 20);
  EXPECT_LE(b.TopIndex, b.height - b.knobSize);
  // Far outside the margin the bar lets go.
  const int before = b.TopIndex;
  hover(bx + 200, knobY);
  EXPECT_EQ(b.hoverState, 0);
  EXPECT_EQ(b.TopIndex, before);
}

TEST_F(InputTest, ChoiceListSteppedByArrowsStripAndValueBox) {
  const int d = dialogAt(0, 0);
  const int cl = m.addElement(ekChoiceList, 50, 50, "", 200, 20, 0, 1.0f);
  for (const char* s : {"eins", "zwei", "drei", "vier"}) m.addstring(cl, s, 0);
  TFXLElement& c = el(d, cl);
  c.TopIndex = 1;
  const int left = c.members[0], right = c.members[1], strip = c.members[2], box = c.members[3];
  layout();
  EXPECT_EQ(m.readCaption(d, cl), "eins");
  EXPECT_EQ(el(d, strip).knobSize, fxlRound(el(d, strip).width / 4.0));

  const TFXLElement& r = el(d, right);
  for (int i = 0; i < 5; ++i) click(r.x + 5, r.y + 5);  // no wrapping at the end
  EXPECT_EQ(c.TopIndex, 4);
  EXPECT_EQ(m.readCaption(d, cl), "vier");
  const TFXLElement& s = el(d, strip);
  EXPECT_EQ(s.TopIndex, fxlRound(4.0 / 3 * (s.width - s.knobSize)));
  const TFXLElement& l = el(d, left);
  click(l.x + 5, l.y + 5);
  EXPECT_EQ(c.TopIndex, 3);

  // The value box steps on and wraps after the last entry.
  const TFXLElement& v = el(d, box);
  click(v.x + 5, v.y + 5);
  click(v.x + 5, v.y + 5);
  EXPECT_EQ(c.TopIndex, 1);
  EXPECT_EQ(m.readCaption(d, cl), "eins");

  // The wheel over an arrow steps the list.
  wheel(120, r.x + 5, r.y + 5);
  EXPECT_EQ(c.TopIndex, 2);

  // Dragging the strip chooses by the knob's place.
  press(s.x + s.knobSize + 40, s.y + 5);
  hover(s.x + s.width - 2, s.y + 5);
  EXPECT_EQ(c.TopIndex, 4);
  EXPECT_EQ(m.readCaption(d, cl), "vier");
}

TEST_F(InputTest, SingleEntryChoiceListKeepsItsEntry) {
  const int d = dialogAt(0, 0);
  const int cl = m.addElement(ekChoiceList, 50, 50, "", 200, 20, 0, 1.0f);
  m.addstring(cl, "allein", 0);
  TFXLElement& c = el(d, cl);
  c.TopIndex = 1;
  layout();
  const TFXLElement& r = el(d, c.members[1]);
  click(r.x + 5, r.y + 5);
  EXPECT_EQ(c.TopIndex, 1);
  EXPECT_EQ(el(d, c.members[2]).TopIndex, 0);
  // Its strip is as wide as its knob: dragging it keeps the one entry.
  const TFXLElement& s = el(d, c.members[2]);
  press(s.x + 10, s.y + 5);
  hover(s.x + 30, s.y + 5);
  EXPECT_EQ(c.TopIndex, 1);
}

TEST_F(InputTest, OnlyTheTopmostDialogTakesAPress) {
  const int below = dialogAt(0, 0);
  const int b1 = m.addElement(ekButton, 100, 100, "below", 140, 36, 0, 1.0f);
  const int above = dialogAt(50, 50);
  const int b2 = m.addElement(ekButton, 50, 50, "above", 140, 36, 0, 1.0f);
  click(120, 120);  // over both buttons
  EXPECT_EQ(activations(), (std::vector<Pair>{{above, b2}}));
  EXPECT_NE(el(below, b1).hoverState, 2);

  // An open dialog with a return target lies above dialogs without one, and
  // a dialog with a return target below the top one ignores the pointer.
  h.events.clear();
  const int modal = m.addDialog(0, 0, 400, 300, 1, "h", 0, 0, "", 1.0f);
  const int b3 = m.addElement(ekButton, 100, 100, "modal", 140, 36, 0, 1.0f);
  m.openDialog(modal);
  click(120, 120);
  EXPECT_EQ(activations(), (std::vector<Pair>{{modal, b3}}));
  const int top = m.addDialog(500, 400, 200, 100, 1, "h", 0, 0, "", 1.0f);
  m.openDialog(top);
  h.events.clear();
  click(120, 120);
  EXPECT_EQ(activations(), (std::vector<Pair>{{above, b2}}));
}

TEST_F(InputTest, IconButtonIgnoresItsOuterEdges) {
  const int d = dialogAt(0, 0);
  const int icon = m.addPicture(ekPicture, 100, 100, 39, 39, kStyleIconButton, "!Menu");
  el(d, icon).width = 120;
  click(110, 110);  // 10 units in from the left: inside the ignored 24
  EXPECT_TRUE(activations().empty());
  click(130, 110);
  click(210, 110);  // 10 units in from the right
  EXPECT_EQ(activations(), (std::vector<Pair>{{d, icon}}));
}

TEST_F(InputTest, WindowHandlesMoveAndResizeTheWindow) {
  const int d = dialogAt(0, 0, 807, 607);
  const int mover = m.addPicture(ekPicture, 0, 0, 300, 30, kStyleMoveHandle, "move");
  el(d, mover).width = 300;
  el(d, mover).height = 30;
  const int sizer = m.addPicture(ekPicture, 700, 500, 39, 39, kStyleResizeHandle, "size");
  h.platform.setWindowPosition(100, 100);
  h.platform.setWindowSize(640, 480);

  press(10, 10);
  hover(40, 25);
  int left = 0, top = 0;
  h.platform.windowPosition(left, top);
  EXPECT_EQ(left, 130);
  EXPECT_EQ(top, 115);
  // Released near the screen's corner the window snaps to it. The window
  // followed the pointer, so the pointer is back at the drag point.
  h.platform.setWindowPosition(8, 5);
  app.formMouseUp(1, 10, 10);
  h.platform.windowPosition(left, top);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(top, 0);

  press(710, 510);
  hover(750, 540);
  int w = 0, hh = 0;
  h.platform.windowSize(w, hh);
  EXPECT_EQ(w, 680);
  EXPECT_EQ(hh, 510);
  // The drag point followed the pointer: a further step grows by the step only.
  hover(760, 540);
  h.platform.windowSize(w, hh);
  EXPECT_EQ(w, 690);
  EXPECT_EQ(hh, 510);
  (void)sizer;
}

TEST_F(InputTest, ClickElementFromCodeReachesTheHandler) {
  const int d = dialogAt(0, 0);
  const int b = m.addElement(ekButton, 0, 0, "x", 100, 30, 0, 1.0f);
  std::vector<RecordedEvent> seen;
  app.clickElement(d, b);
  EXPECT_EQ(activations(), (std::vector<Pair>{{d, b}}));
  EXPECT_EQ(clicks, (std::vector<Pair>{{d, b}}));
  EXPECT_THROW(app.clickElement(d, 181), std::out_of_range);
}

TEST_F(InputTest, PressingAnEditFieldGivesItTheCaret) {
  const int d = dialogAt(0, 0);
  const int num = m.addElement(ekEdit, 0, 0, "", 200, 1, 3, 1.0f);  // class 1, 3 characters
  const int other = m.addElement(ekEdit, 0, 100, "abcdef", 200, 0, 20, 1.0f);
  click(10, 10);
  EXPECT_EQ(m.dialog(d).caretElement, num);
  EXPECT_EQ(el(d, num).activeFlag, 1);
  EXPECT_EQ(m.keyboardDialog, d);
  // Pressing elsewhere takes the caret; an empty numeric field becomes "1".
  click(150, 110);
  EXPECT_EQ(el(d, num).activeFlag, 0);
  EXPECT_EQ(m.readCaption(d, num), "1");
  EXPECT_EQ(m.dialog(d).caretElement, other);
  EXPECT_EQ(el(d, other).SelIndex, 6);  // pressed right of the text: caret at its end
}

}  // namespace
