// The GL-free layout pass: the values the hit test reads are there without
// drawing, and a headless frame computes them.
#include "inputfixture.h"

namespace {

TEST_F(InputTest, ListArrowsAndBarFollowTheRowCount) {
  const int d = dialogAt(0, 0);
  const int list = m.addElement(ekList, 0, 0, "", 200, 128, 0, 1.0f);
  TFXLElement& l = el(d, list);
  for (int i = 0; i < l.rows; ++i) m.addstring(list, "x", 0);
  layout();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(el(d, l.members[k]).enabled, 0) << k;
  m.addstring(list, "one more", 0);
  layout();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(el(d, l.members[k]).enabled, 1) << k;
  EXPECT_EQ(el(d, l.members[2]).knobSize, fxlRound(double(l.height - 58) * l.rows / l.rowCount));
  // A disabled list leaves its scrollers as they are.
  m.setEnabled(d, list, false);
  m.clearList(d, list, true);
  layout();
  EXPECT_EQ(el(d, l.members[0]).enabled, 1);
}

TEST_F(InputTest, ElementSizesAndTextsWrittenByTheLayout) {
  const int d = dialogAt(0, 0);
  const int box = m.addElement(ekCheckBox, 0, 0, "Musik", 200, 26, 0, 1.0f);
  const int frame = m.addElement(ekFrame, 0, 0, "Rahmen", 100, 1, 0, 1.0f);
  const int edit = m.addElement(ekEdit, 0, 0, "abc", 200, 0, 20, 1.0f);
  el(d, edit).TopIndex = 9;
  const int pic = m.addElement(ekChoiceList, 0, 0, "", 200, 20, 0, 1.0f);
  m.addstring(pic, "a", 0);
  el(d, pic).picture = -50;
  layout();
  EXPECT_EQ(el(d, box).width, fxlRound(m.measure("Musik") * 12.5 + 21 + 9 / app.aspectFactor()));
  EXPECT_EQ(el(d, frame).height, 150);
  EXPECT_EQ(el(d, edit).TopIndex, 3);
  EXPECT_EQ(m.readCaption(d, pic), "#HL_Image");
}

TEST(LabelLines, BreaksAtBlanksReturnsAndHardCuts) {
  struct Case {
    const char* text;
    int n, lines;
  };
  const Case cases[] = {
      {"", 10, 0},
      {"kurz", 10, 1},
      {"!eine sehr lange Ueberschrift ohne Umbruch", 10, 1},
      {"eins zwei drei vier", 10, 2},
      {"abcdefghijklmnopqrstuvwxyz", 10, 3},
      {"ab\rcd\ref", 10, 3},  // a return breaks even a short text
      {"ab\r", 10, 1},
      {"ab\rcd\ref", 4, 3},
      {"preis $5 und noch mehr", 8, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(labelLineCount(c.text, c.n), c.lines) << c.text;
}

// The first rows of a label that give way to a button break earlier; the
// rows after them break at the label's own count again.
TEST(LabelLines, OnlyTheNarrowRowsBreakEarlier) {
  struct Case {
    int narrowRows, narrowChars, lines;
    const char* firstRow;
  };
  const std::string text = "eins zwei drei vier fuenf sechs";
  const Case cases[] = {
      {0, 10, 3, "eins zwei drei "},  // no narrow rows
      {1, 0, 3, "eins zwei drei "},   // no narrow count
      {1, 10, 3, "eins zwei "},       // "drei vier " "fuenf sechs" at 15 again
      {1, 8, 3, "eins "},             // "zwei drei vier " "fuenf sechs"
      {2, 8, 4, "eins "},             // "zwei " at 8, then "drei vier " "fuenf sechs"
      {1, 40, 3, "eins zwei drei "},  // never wider than the label
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.narrowRows) + " rows at " + std::to_string(c.narrowChars));
    EXPECT_EQ(labelLineCount(text, 15, c.narrowRows, c.narrowChars), c.lines);
    EXPECT_EQ(nextLabelLine(text, labelRowChars(0, 15, c.narrowRows, c.narrowChars)).line, c.firstRow);
    EXPECT_EQ(labelRowChars(c.narrowRows, 15, c.narrowRows, c.narrowChars), 15);
  }
}

TEST_F(InputTest, HeadlessFramesRunTheLayout) {
  h.startWithoutTest();
  const int d = dialogAt(0, 0);
  const int cl = m.addElement(ekChoiceList, 0, 0, "", 200, 20, 0, 1.0f);
  m.addstring(cl, "erste", 0);
  m.addstring(cl, "zweite", 0);
  el(d, cl).TopIndex = 2;
  app.runFrame(false);
  EXPECT_EQ(m.readCaption(d, cl), "zweite");
  EXPECT_EQ(el(d, el(d, cl).members[2]).knobSize, fxlRound(el(d, el(d, cl).members[2]).width / 2.0));
}

}  // namespace
