#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/dialogmodel.h"
#include "platform/clock.h"

namespace {

// A model whose text measure is 1 font unit per character.
struct Model : TFXLDialogModel {
  Model() { textWidth = [](std::string_view s) { return float(s.size()); }; }
  int plainDialog(int returnTarget = 1) { return addDialog(100, 100, 400, 300, returnTarget, "", 1, 0, "", 1.0f); }
};

struct ClockScope {
  kt::VirtualClock clock{1000};
  ClockScope() { kt::setClock(&clock); }
  ~ClockScope() { kt::setClock(nullptr); }
};

}  // namespace

TEST(DialogModel, TitleBecomesElementOneOnlyForRealTitles) {
  Model m;
  struct Case {
    const char* title;
    int elements;
  } cases[] = {{"Optionen", 1}, {"h", 0}, {"", 0}, {"#panel", 0}, {"#", 0}};
  for (const Case& c : cases) {
    const int d = m.addDialog(10, 20, 300, 200, 0, c.title, 1, 0, "", 1.5f);
    EXPECT_EQ(m.dialog(d).elementCount, c.elements) << c.title;
    EXPECT_EQ(m.dialog(d).returnDialog, -1);
    EXPECT_EQ(m.dialog(d).title.str(), c.title);
  }
  // The title label: centred across the dialog, lowered by the title scale.
  const TFXLElement& t = m.element(1, 1);
  EXPECT_EQ(t.kind, ekLabel);
  EXPECT_EQ(t.x, 2);
  EXPECT_EQ(t.y, 10 - 5);
  EXPECT_EQ(t.TopIndex, 1);
  EXPECT_FLOAT_EQ(t.scale, 1.5f * 0.95f);
  EXPECT_EQ(m.readCaption(1, 1), "Optionen");
  // only a title of exactly "#" keeps a shown dialog from ever being visible
  for (int d = 1; d <= 5; ++d) m.showDialog(d);
  m.updateFades();
  EXPECT_EQ(m.dialog(4).fade.target, 1);  // "#panel"
  EXPECT_EQ(m.dialog(5).fade.target, 0);  // "#"
}

TEST(DialogModel, KindDefaultsAndChildren) {
  Model m;
  const int d = m.plainDialog();
  // label: moved, width through 0.88 and the text size factor
  const int l = m.addElement(ekLabel, 10, 20, "Text", 47, 2, 0.0f, 1.0f);
  EXPECT_EQ(m.element(d, l).x, 12);
  EXPECT_EQ(m.element(d, l).y, 15);
  EXPECT_EQ(m.element(d, l).width, 57);  // 47 / 0.88 = 53.4 -> 53; 53 / 1.14 * 1.22 = 56.7
  EXPECT_EQ(m.element(d, l).poolCapacity, 2);
  // edit: class from the height argument, length from the parameter
  const int e = m.addElement(ekEdit, 0, 0, "99999999", 89, 1, 8.0f, 1.0f);
  EXPECT_EQ(m.element(d, e).picture, 1);
  EXPECT_EQ(m.element(d, e).rows, 8);
  EXPECT_EQ(m.element(d, e).shownChars, 8);
  EXPECT_EQ(m.element(d, e).scrollMark, 89 / 13);
  EXPECT_EQ(m.element(d, e).height, 26);
  // check box: width from its caption
  const int c = m.addDefaultElement(ekCheckBox, 0, 0, "Ton");
  EXPECT_EQ(m.element(d, c).width, fxlRound(3 * 11.5 + 42));
  // a list: up arrow, down arrow and a 25-wide scroll bar as members 1..3
  const int list = m.addElement(ekList, 50, 60, "", 200, 128, 0.0f, 1.0f);
  const TFXLElement& le = m.element(d, list);
  ASSERT_EQ(le.memberCount, 3);
  EXPECT_EQ(m.readCaption(d, le.members[0]), "Up");
  EXPECT_EQ(m.readCaption(d, le.members[1]), "Down");
  EXPECT_EQ(m.element(d, le.members[1]).checked, 1);
  EXPECT_EQ(m.element(d, le.members[2]).kind, ekScrollBar);
  EXPECT_EQ(m.element(d, le.members[2]).width, 25);
  EXPECT_EQ(m.element(d, le.members[2]).x, 50 + 200 + 2);
  EXPECT_EQ(m.element(d, le.members[2]).owner, list);
  EXPECT_EQ(le.rowHeight, fxlRound(24 * 0.88));
  // a choice list: Left, Right, strip, picture
  const int choice = m.addElement(ekChoiceList, 100, 100, "", 195, 146, 0.0f, 1.0f);
  const TFXLElement& ce = m.element(d, choice);
  ASSERT_EQ(ce.memberCount, 4);
  EXPECT_EQ(m.element(d, ce.members[2]).kind, ekScrollStrip);
  EXPECT_EQ(m.element(d, ce.members[3]).picture, -1);
  EXPECT_EQ(m.readCaption(d, ce.members[3]), "ListText");
  EXPECT_EQ(ce.rows, 1);
  // "HorList3" no wider than 60 moves right by 35 and shrinks by 29
  const int h3 = m.addElement(ekChoiceList, 100, 10, "HorList3", 60, 20, 0.0f, 1.0f);
  EXPECT_EQ(m.element(d, h3).x, 135);
  EXPECT_EQ(m.element(d, h3).width, 31);
  EXPECT_EQ(m.element(d, h3).memberCount, 1);
  const int h2 = m.addElement(ekChoiceList, 100, 10, "HorList2", 150, 20, 0.0f, 1.0f);
  EXPECT_EQ(m.element(d, h2).memberCount, 3);
}

TEST(DialogModel, RangeErrorsForIdsAndCapacities) {
  Model m;
  const int d = m.plainDialog();
  EXPECT_THROW(m.element(d, 0), std::out_of_range);
  EXPECT_THROW(m.element(d, 181), std::out_of_range);
  EXPECT_THROW(m.setChecked(d + 1, 1, true), std::out_of_range);
  EXPECT_NO_THROW(m.setChecked(d, 180, true));  // an empty slot inside 1..180
  for (int i = 0; i < 180; ++i) m.addDefaultElement(ekButton, 0, 0, "b");
  EXPECT_THROW(m.addDefaultElement(ekButton, 0, 0, "b"), std::out_of_range);
  Model n;
  n.plainDialog();
  n.addDefaultElement(ekFrame, 0, 0, "f");
  for (int i = 0; i < 80; ++i) n.addMember(1, 1);
  EXPECT_THROW(n.addMember(1, 1), std::out_of_range);
  EXPECT_FALSE(n.setItem(1, 181, 1, "x"));
}

TEST(DialogModel, PicturesFadeInElementsAppearAtOnce) {
  ClockScope clock;
  Model m;
  const int d = m.plainDialog(0);
  m.showDialog(d);
  m.updateFades();
  const int b = m.addDefaultElement(ekButton, 0, 0, "Knopf");
  const int p = m.addPicture(ekPicture, 0, 0, 39, 39, 3, "");
  m.updateFades();
  EXPECT_FLOAT_EQ(m.element(d, b).fade.level, 1.0f);
  EXPECT_EQ(m.element(d, p).fade.mode, 1);
  clock.clock.advance(175);
  m.updateFades();
  EXPECT_NEAR(m.element(d, p).fade.level, 0.5f, 1e-4);
  clock.clock.advance(175);
  m.updateFades();
  EXPECT_FLOAT_EQ(m.element(d, p).fade.level, 1.0f);
  EXPECT_EQ(m.element(d, p).fade.mode, 0);
  // hiding fades out; the element counts as shown until the fade ends
  m.setVisible(d, b, false);
  m.updateFades();
  clock.clock.advance(100);
  m.updateFades();
  EXPECT_TRUE(m.isShown(d, b));
  clock.clock.advance(300);
  m.updateFades();
  EXPECT_FALSE(m.isShown(d, b));
  // shown "now": no fade, full level
  m.setVisibleNow(d, b, true);
  m.updateFades();
  EXPECT_FLOAT_EQ(m.element(d, b).fade.level, 1.0f);
  EXPECT_EQ(m.element(d, b).fade.mode, 0);
}

TEST(DialogModel, OpenChainClosesAboveAndFallsBack) {
  Model m;
  const int base = m.plainDialog(0);
  const int a = m.plainDialog(), b = m.plainDialog(), c = m.plainDialog();
  m.baseDialog = base;
  m.showDialog(base);
  m.openDialog(a);
  m.openDialog(b);
  m.openDialog(c);
  EXPECT_EQ(m.topDialog, c);
  EXPECT_EQ(m.dialog(c).returnDialog, b);
  // opening a dialog below the top closes everything above it
  m.openDialog(a);
  EXPECT_EQ(m.topDialog, a);
  EXPECT_FALSE(m.dialog(b).shown);
  EXPECT_FALSE(m.dialog(c).shown);
  // a dialog that stops closing: the wanted one is opened again on top
  m.openDialog(b);
  m.dialog(b).closeStop = 1;
  m.openDialog(c);
  m.openDialog(a);
  EXPECT_EQ(m.topDialog, a);
  EXPECT_TRUE(m.dialog(b).shown);
  EXPECT_EQ(m.dialog(a).returnDialog, b);
  // closing back to a dialog without a return target ends at the base dialog
  Model n;
  const int nb = n.plainDialog(0), plain = n.plainDialog(0), modal = n.plainDialog(1);
  n.baseDialog = nb;
  n.showDialog(plain);
  n.openDialog(modal);
  n.closeDialog(modal);
  EXPECT_EQ(n.topDialog, nb);
  EXPECT_EQ(n.keyboardDialog, nb);
  EXPECT_EQ(n.dialog(modal).returnDialog, -1);
}

TEST(DialogModel, KeyboardFocusFollowsTheChain) {
  Model m;
  const int d = m.plainDialog();
  m.addDefaultElement(ekLabel, 0, 0, "l");
  const int icon = m.addPicture(ekPicture, 0, 0, 39, 39, 8, "Los");
  m.keyboardNavigation = 1;
  m.openDialog(d);
  EXPECT_EQ(m.focusActive, 1);
  EXPECT_EQ(m.focusElement, icon);
  EXPECT_EQ(m.dialog(d).focusedElement, icon);
  const int e = m.plainDialog();
  m.addDefaultElement(ekButton, 0, 0, "b");
  m.focusActive = 0;
  m.openDialog(e);
  EXPECT_EQ(m.focusActive, 0);  // a plain button takes the mark only while it is active
  m.closeDialog(e);
  EXPECT_EQ(m.focusDialog, d);
  EXPECT_EQ(m.focusElement, icon);
}

TEST(DialogModel, CaptionsSpillIntoThePoolAndComeBackWhole) {
  Model m;
  const int d = m.plainDialog();
  const int b = m.addDefaultElement(ekButton, 0, 0, "");
  const std::string t26(26, 'a'), t27(27, 'b'), huge(3000, 'c');
  m.setCaption(d, b, t26);
  EXPECT_EQ(m.element(d, b).caption.str(), t26);
  m.setCaption(d, b, t27);
  EXPECT_EQ(m.element(d, b).caption.str(), "@scon");
  EXPECT_EQ(m.readCaption(d, b), t27);
  // longer than any block: kept whole
  std::string mixed;
  for (int i = 0; i < 3000; ++i) mixed += char('a' + i % 26);
  m.setCaption(d, b, mixed);
  EXPECT_EQ(m.readCaption(d, b), mixed);
  m.setCaption(d, b, "kurz");
  EXPECT_EQ(m.readCaption(d, b), "kurz");
  EXPECT_EQ(m.getCaption(d, b, true), "kurz");
  const int ed = m.addDefaultElement(ekEdit, 0, 0, "");
  EXPECT_EQ(m.getCaption(d, ed, true), "0");
  EXPECT_EQ(m.getCaption(d, ed, false), "");
  // a long hint keeps the list entries and the caption
  const int list = m.addElement(ekList, 0, 0, "Liste", 200, 128, 0.0f, 1.0f);
  m.addstring(list, "eins", 0);
  m.addstring(list, "zwei", 0);
  m.setHintText(d, list, huge);
  m.setSubCaption(d, list, t27);
  EXPECT_EQ(m.readHintText(d, list), huge);
  EXPECT_EQ(m.readSubCaption(d, list), t27);
  EXPECT_EQ(m.getItem(d, list, 1), "eins");
  EXPECT_EQ(m.getItem(d, list, 2), "zwei");
  EXPECT_EQ(m.getHintText(d, b, true), "0");
  // pictures made without a block still take long captions and list entries
  const int p = m.addPicture(ekPicture, 0, 0, 10, 10, 2, "");
  m.setCaption(d, p, t27);
  EXPECT_EQ(m.readCaption(d, p), t27);
  EXPECT_TRUE(m.setItem(d, p, 3, "drei"));
  EXPECT_EQ(m.getItem(d, p, 3), "drei");
  EXPECT_EQ(m.readCaption(d, p), t27);
  // an icon button's width follows its caption
  const int icon = m.addPicture(ekPicture, 0, 0, 39, 39, 8, "x");
  m.setCaption(d, icon, std::string(10, 'w'));
  EXPECT_EQ(m.element(d, icon).width, fxlRound(10 * 11.5 + 83));
  m.setCaption(d, icon, "w");
  EXPECT_EQ(m.element(d, icon).width, 140);
}

TEST(DialogModel, ListEntriesAndIndexes) {
  Model m;
  const int d = m.plainDialog();
  const int list = m.addElement(ekList, 0, 0, "", 200, 128, 0.0f, 1.0f);
  for (const char* s : {"a", "b", "c"}) m.addstring(list, s, 0);
  m.addstring(list, "neu", -1);
  EXPECT_EQ(m.element(d, list).Stringscount, 4);
  EXPECT_EQ(m.element(d, list).rowCount, 4);
  EXPECT_EQ(m.getItem(d, list, 1), "neu");
  EXPECT_EQ(m.getItem(d, list, 4), "c");
  m.addstring(list, "ersetzt", -2);
  EXPECT_EQ(m.getItem(d, list, 4), "ersetzt");
  EXPECT_EQ(m.getItem(d, list, 0), "");  // caption piece slot, empty
  EXPECT_EQ(m.getItem(d, list, 999), "");  // beyond the block
  // two columns: the second column by dialog id + 1000
  const int two = m.addElement(ekList, 0, 0, "highlight", 400, 300, 0.0f, 1.0f);
  m.addstring(two, "Name", 0);
  m.addstring(two, "12", 1);
  EXPECT_EQ(m.getItem(d, two, 1), "Name");
  EXPECT_EQ(m.getItem(d + 1000, two, 1), "12");
  // a choice list's value is clamped to its entries
  const int choice = m.addElement(ekChoiceList, 0, 0, "HorList2", 150, 20, 0.0f, 1.0f);
  for (const char* s : {"1", "2", "3", "4", "5"}) m.addstring(choice, s, 0);
  m.setTopIndex(d, choice, 9);
  EXPECT_EQ(m.getTopIndex(d, choice), 5);
  EXPECT_EQ(m.element(d, choice).TopIndex, 5);
  EXPECT_EQ(m.getItemText(d, choice), "5");
  m.setTopIndex(d, choice, 0);
  EXPECT_EQ(m.getItemTextOrZero(d, choice, true), "0");
  // clearing with indexes resets the list's arrows and bar too
  m.setTopIndex(d, list, 2);
  m.element(d, m.element(d, list).members[2]).TopIndex = 30;
  m.clearList(d, list, true);
  EXPECT_EQ(m.element(d, list).Stringscount, 0);
  EXPECT_EQ(m.element(d, list).TopIndex, 0);
  EXPECT_EQ(m.element(d, m.element(d, list).members[2]).TopIndex, 0);
  // a scroll list counts rows by entries per row
  const int sl = m.addElement(ekScrollList, 0, 0, "", 400, 200, 4.0f, 1.0f);
  for (int i = 0; i < 12; ++i) m.addstring(sl, "x", 0);
  EXPECT_EQ(m.element(d, sl).rowCount, 12 / 4 - 2);
}

TEST(DialogModel, MemberRulesAndPages) {
  Model m;
  const int d = m.plainDialog();
  const int frame = m.addDefaultElement(ekFrame, 0, 0, "Rahmen");
  const int box = m.addDefaultElement(ekCheckBox, 0, 0, "Ton");
  const int inner = m.addDefaultElement(ekEdit, 0, 0, "1");
  const int plain = m.addDefaultElement(ekButton, 0, 0, "b");
  m.addToGroup(frame, box);
  m.addToGroup(frame, plain);
  m.addToGroup(box, inner);
  // members of an unchecked box are disabled even when the frame's are enabled
  m.enableMembers(d, frame, true);
  EXPECT_TRUE(m.isEnabled(d, box));
  EXPECT_TRUE(m.isEnabled(d, plain));
  EXPECT_FALSE(m.isEnabled(d, inner));
  m.setChecked(d, box, true);
  m.enableMembers(d, frame, true);
  EXPECT_TRUE(m.isEnabled(d, inner));
  m.enableMembers(d, frame, false);
  EXPECT_FALSE(m.isEnabled(d, inner));
  // a member's own members are hidden whatever the member shows
  m.showMembers(d, frame, true);
  EXPECT_TRUE(m.element(d, box).visible);
  EXPECT_FALSE(m.element(d, inner).visible);

  // tab frame with two pages
  const int tab = m.addElement(ekTabFrame, 0, 0, "Seiten", 200, 200, 220.0f, 1.0f);
  const int p1 = m.addDefaultElement(ekLabel, 0, 0, "eins");
  const int p2 = m.addDefaultElement(ekCheckBox, 0, 0, "zwei");
  const int p2inner = m.addDefaultElement(ekFrame, 0, 0, "innen");
  const int p2deep = m.addDefaultElement(ekLabel, 0, 0, "tief");
  const int always = m.addDefaultElement(ekLabel, 0, 0, "immer");
  m.addToGroup(p2, p2inner);
  m.addToGroup(p2inner, p2deep);
  m.selectDialog(d);
  for (auto [e, page] : {std::pair{p1, 1}, {p2, 2}, {always, 0}}) {
    m.addToGroup(tab, e);
    m.element(d, e).value = int16_t(page);
  }
  m.selectPage(d, tab, 1);
  EXPECT_EQ(m.element(d, tab).value, 1);
  EXPECT_TRUE(m.element(d, p1).visible);
  EXPECT_FALSE(m.element(d, p2).visible);
  EXPECT_FALSE(m.element(d, p2inner).visible);
  EXPECT_TRUE(m.element(d, always).visible);
  m.selectPage(d, tab, 2);
  EXPECT_FALSE(m.element(d, p1).visible);
  EXPECT_TRUE(m.element(d, p2).visible);
  EXPECT_TRUE(m.element(d, p2inner).visible);
  EXPECT_FALSE(m.element(d, p2deep).visible);  // stays hidden with its page shown
}

TEST(DialogModel, FitCaptionShrinksInStepsAndRestoresTheFont) {
  Model m;
  int font = 4;
  std::vector<int> fontsMeasured;
  m.getFont = [&] { return font; };
  m.setFont = [&](int f) { font = f; };
  m.textWidth = [&](std::string_view s) {
    fontsMeasured.push_back(font);
    return float(s.size());
  };
  const int d = m.plainDialog();
  const int e = m.addDefaultElement(ekLabel, 0, 0, std::string(200, 'x'));
  m.element(d, e).baseWidth = 100;
  fontsMeasured.clear();
  m.fitCaption(d, e, 0, 1.35f, 0.5f);
  EXPECT_NEAR(m.element(d, e).scale, 0.48f, 1e-4);  // 29 steps: the first value not above 0.5
  EXPECT_EQ(font, 4);
  ASSERT_FALSE(fontsMeasured.empty());
  EXPECT_EQ(fontsMeasured[0], 2);
  // a caption that fits keeps the start scale; an unknown mode changes nothing
  m.setCaption(d, e, "ab");
  m.fitCaption(d, e, 1, 1.35f, 0.5f);
  EXPECT_FLOAT_EQ(m.element(d, e).scale, 1.35f);
  m.element(d, e).scale = 0.9f;
  m.fitCaption(d, e, 2, 1.35f, 0.5f);
  EXPECT_FLOAT_EQ(m.element(d, e).scale, 0.9f);
}

TEST(DialogModel, RunModalEndsByTheResponderOrWhenNoFrameCanRun) {
  Model m;
  const int base = m.plainDialog(0);
  m.baseDialog = base;
  const int d = m.plainDialog();
  const int ok = m.addDefaultElement(ekButton, 0, 0, "OK");
  int frames = 0;
  m.runFrame = [&] { return ++frames < 1000; };
  m.modalResponder = [&](int dlg) {
    if (frames >= 3 && dlg == d) m.closeDialog(d);  // as a click on ok would
  };
  m.openDialog(d);
  m.runModal();
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(m.modalActive, 0);
  EXPECT_FALSE(m.dialog(d).shown);
  (void)ok;
  // headless without frames or responder: the wait cannot block
  m.modalResponder = nullptr;
  m.runFrame = nullptr;
  m.openDialog(d);
  m.runModal();
  EXPECT_TRUE(m.dialog(d).shown);
  // clearing modalActive from a frame ends the wait
  frames = 0;
  m.runFrame = [&] {
    if (++frames == 5) m.modalActive = 0;
    return true;
  };
  m.runModal();
  EXPECT_EQ(frames, 5);
}

TEST(DialogModel, TextFields) {
  EXPECT_EQ(textField("a|b|c", 1), "a");
  EXPECT_EQ(textField("a|b|c", 2), "b");
  EXPECT_EQ(textField("a|b|c", 7), "c");
  EXPECT_EQ(textField("a|b|c", 0), "a|b|c");
  EXPECT_EQ(textField("ohne", 2), "ohne");
}
