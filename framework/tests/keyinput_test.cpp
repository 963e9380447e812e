// Keyboard input: edit fields and their character classes, the focus mark in
// reading order, Enter with its guard, the hidden word and developer keys.
#include <string>

#include "inputfixture.h"

namespace {

using Pair = std::pair<int, int>;

class KeyTest : public InputTest {
 protected:
  void type(const std::string& text) {
    for (char c : text) app.appChar(std::string(1, c));
  }
  void key(int k, bool shift = false) {
    app.appKeyDown(k, shift);
    app.appKeyUp(k);
  }
  // An edit field of class cls and maximum length len with the caret.
  int editField(int d, int cls, int len, const std::string& text) {
    const int e = m.addElement(ekEdit, 0, 0, text, 200, cls, float(len), 1.0f);
    app.input.elementPressed(d, e);
    m.element(d, e).SelIndex = int16_t(text.size());
    return e;
  }
};

TEST_F(KeyTest, CharacterClassesAndLengths) {
  struct Case {
    int cls, len;
    std::string start, typed, result;
  };
  const Case cases[] = {
      {1, 3, "12", "a34", "123"},
      {2, 5, "", "7x8 9", "789"},
      {0, 20, "ab", "c d\r", "abc d"},
      {3, 20, "", "a*b?c/d:e<f>g|h\\i\"j", "abcdefghij"},
      {0, 4, "", "abcdef", "abcd"},
      {7, 20, "", "abc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const int d = dialogAt(0, 0);
    const int e = editField(d, c.cls, c.len, c.start);
    type(c.typed);
    EXPECT_EQ(m.readCaption(d, e), c.result);
    EXPECT_EQ(el(d, e).SelIndex, int(c.result.size()));
  }
}

TEST_F(KeyTest, EditingKeysMoveTheCaretAndDelete) {
  const int d = dialogAt(0, 0);
  const int e = editField(d, 0, 20, "abcd");
  key(vk::Home);
  EXPECT_EQ(el(d, e).SelIndex, 0);
  h.events.clear();
  type("\b");  // Backspace at the start changes nothing but is reported
  EXPECT_EQ(m.readCaption(d, e), "abcd");
  EXPECT_EQ(h.events, (std::vector<RecordedEvent>{{evEditKey, 8}}));
  key(vk::Right);
  key(vk::Right);
  key(vk::Delete);
  EXPECT_EQ(m.readCaption(d, e), "abd");
  type("\b");
  EXPECT_EQ(m.readCaption(d, e), "ad");
  EXPECT_EQ(el(d, e).SelIndex, 1);
  key(vk::End);
  EXPECT_EQ(el(d, e).SelIndex, 2);
  key(vk::Left);
  type("X");
  EXPECT_EQ(m.readCaption(d, e), "aXd");
  // The caret's own keys stay with the field: no focus mark comes on.
  EXPECT_EQ(m.focusActive, 0);
  // Upper case on request.
  app.input.editKey(d, e, uint8_t('q'), true);
  EXPECT_EQ(m.readCaption(d, e), "aXQd");
}

TEST_F(KeyTest, LongTextScrollsToKeepTheCaretInView) {
  // Every character half a unit wide, whatever fonts are loaded.
  m.textWidth = [](std::string_view t) { return 0.5f * float(t.size()); };
  const int d = dialogAt(0, 0);
  const int e = m.addElement(ekEdit, 0, 0, "", 65, 0, 40.0f, 1.0f);  // 5 characters wide
  app.input.elementPressed(d, e);
  type("abcdefghijklmnop");
  const TFXLElement& f = el(d, e);
  EXPECT_GT(f.TopIndex, 0);
  // The part from the first shown character to the caret fits the room.
  const double room = (f.scrollMark - 0.6347826) * 0.92;
  const std::string text = m.readCaption(d, e);
  EXPECT_LT(m.measure(text.substr(size_t(f.TopIndex), size_t(f.SelIndex - f.TopIndex))), room);
  EXPECT_LE(m.measure(text.substr(size_t(f.TopIndex), size_t(f.shownChars))), room);
  key(vk::Home);
  EXPECT_EQ(f.TopIndex, 0);
}

TEST_F(KeyTest, FocusMovesInReadingOrderAndWraps) {
  const int d1 = dialogAt(0, 0);
  const int c = m.addElement(ekButton, 200, 50, "c", 100, 30, 0, 1.0f);
  const int a = m.addElement(ekButton, 10, 10, "a", 100, 30, 0, 1.0f);
  m.addElement(ekLabel, 10, 30, "label", 100, 17, 0, 1.0f);  // never focused
  const int b = m.addElement(ekButton, 100, 50, "b", 100, 30, 0, 1.0f);
  const int off = m.addElement(ekButton, 300, 50, "off", 100, 30, 0, 1.0f);
  m.setEnabled(d1, off, false);
  const int d2 = dialogAt(400, 300);
  const int z = m.addElement(ekButton, 0, 0, "z", 100, 30, 0, 1.0f);

  key(vk::Tab);  // the mark comes on at the first element of the top dialog
  EXPECT_EQ(m.focusActive, 1);
  EXPECT_EQ(Pair(m.focusDialog, m.focusElement), Pair(d2, z));
  std::vector<Pair> seen;
  for (int i = 0; i < 4; ++i) {
    key(vk::Tab);
    seen.emplace_back(m.focusDialog, m.focusElement);
  }
  EXPECT_EQ(seen, (std::vector<Pair>{{d1, a}, {d1, b}, {d1, c}, {d2, z}}));
  key(vk::Up);
  EXPECT_EQ(Pair(m.focusDialog, m.focusElement), Pair(d1, c));
  key(vk::Left);
  EXPECT_EQ(Pair(m.focusDialog, m.focusElement), Pair(d1, b));
  EXPECT_EQ(h.events.back(), (RecordedEvent{evElementOver, d1 * 100 + b}));
  // setFocus on an element that cannot hold it steps back to one that can.
  app.setFocus(d1, off);
  EXPECT_EQ(Pair(m.focusDialog, m.focusElement), Pair(d1, c));
}

TEST_F(KeyTest, FocusSearchEndsWithoutFocusableElements) {
  const int d = dialogAt(0, 0);
  m.addElement(ekLabel, 0, 0, "nur Text", 100, 17, 0, 1.0f);
  dialogAt(100, 100);
  key(vk::Tab);
  EXPECT_EQ(m.focusActive, 0);
  app.setFocus(d, 1);
  EXPECT_EQ(m.focusActive, 0);
}

TEST_F(KeyTest, EnterClicksTheFocusedElementOnceUntilReleased) {
  const int d = dialogAt(0, 0);
  const int b = m.addElement(ekButton, 0, 0, "ok", 100, 30, 0, 1.0f);
  key(vk::Tab);
  ASSERT_EQ(Pair(m.focusDialog, m.focusElement), Pair(d, b));
  app.appKeyDown(vk::Return, false);
  app.appKeyDown(vk::Return, false);  // held: the key repeats
  EXPECT_EQ(activations(), (std::vector<Pair>{{d, b}}));
  app.appKeyUp(vk::Return);
  app.appKeyDown(vk::Return, false);
  EXPECT_EQ(activations().size(), 2u);
  // The application may take the key before the dialogs see it.
  app.appKeyUp(vk::Return);
  app.eventHandler = [this](const TFXLEvent& e, uint8_t&) {
    h.events.push_back({e.x, e.y});
    if (e.x == evKey) app.keyHandled = 1;
  };
  app.appKeyDown(vk::Return, false);
  EXPECT_EQ(activations().size(), 2u);
}

TEST_F(KeyTest, EnterOnAListCallsTheSpecialKeyHandler) {
  const int d = dialogAt(0, 0);
  const int list = m.addElement(ekList, 0, 0, "", 200, 128, 0, 1.0f);
  m.addstring(list, "eins", 0);
  std::vector<Pair> special;
  app.setSpecialKeyHandler([&](int32_t dd, int32_t ee) { special.emplace_back(dd, ee); });
  app.setFocus(d, list);
  m.focusActive = 1;
  key(vk::Return);
  EXPECT_EQ(special, (std::vector<Pair>{{d, list}}));
  EXPECT_TRUE(activations().empty());
}

TEST_F(KeyTest, HiddenWordTogglesTheFrameRate) {
  for (int k : {'A', 'Q', 'X', 'J'}) key(k);
  EXPECT_EQ(app.display.frameRateShown, 1);
  for (int k : {'Q', 'X', 'J'}) key(k);
  EXPECT_EQ(app.display.frameRateShown, 0);
  for (int k : {'Q', 'X', 'X', 'J'}) key(k);
  EXPECT_EQ(app.display.frameRateShown, 0);
}

TEST_F(KeyTest, DeveloperKeysNeedDeveloperModeAndShift) {
  TFXLDisplayOptions& o = app.display;
  key('2', true);
  EXPECT_EQ(o.devSwitch2, 0);
  o.developerMode = 1;
  key('2');
  EXPECT_EQ(o.devSwitch2, 0);
  key('3', true);
  EXPECT_EQ(o.devSwitch3, 1);
  EXPECT_EQ(o.devSwitch2, 1);
  key('3', true);
  EXPECT_EQ(o.devSwitch2, 0);
  key('D', true);
  EXPECT_EQ(o.simulationMode, 1);
  EXPECT_EQ(o.keepRunning, 1);
  EXPECT_EQ(app.input.devSwitch7, 1);
  for (int i = 0; i < 5; ++i) key('6', true);
  EXPECT_EQ(app.input.imageMotionMode, 1);
  key(vk::Space);
  EXPECT_EQ(app.input.imageMotionFrozen, 1);
}

}  // namespace
