// The dialog renderer in a real window under Xvfb, at the smallest and the
// largest window size: panels with their edges, buttons with their captions,
// check boxes, lists with scroll bars, edit fields with the caret, hints and
// fades, each checked by pixels and kept as a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <GL/gl.h>

#include "framework/builtindialogs.h"
#include "framework/panels.h"
#include "framework/tests/dialogscreen.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace {

const std::pair<int, int> kSizes[] = {{640, 480}, {1920, 1080}};

bool notFelt(const Rgb& c) { return !DialogScreen::isFelt(c); }

// An element's rectangle in screen units.
struct Box {
  double x0, y0, x1, y1;
};
Box elementBox(DialogScreen& s, int d, int e) {
  const TFXLDialog& dl = s.model().dialog(d);
  const TFXLElement& el = dl.el(e);
  return {double(dl.x + el.x), double(dl.y + el.y), double(dl.x + el.x + el.width), double(dl.y + el.y + el.height)};
}

// Pixels inside a box (screen units) that differ between two frames.
int changed(const DialogScreen& s, const kt::Image& a, const kt::Image& b, const Box& box) {
  int n = 0;
  for (int y = int(s.py(box.y0)); y <= int(s.py(box.y1)); ++y)
    for (int x = int(s.px(box.x0)); x <= int(s.px(box.x1)); ++x) {
      if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
      const uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++n;
    }
  return n;
}

bool cream(const Rgb& c) { return c.r > 200 && c.g > 190 && c.b > 160 && c.r > c.b + 15; }

// The panel of a dialog lies over the table as a cream surface that reaches
// its left, right and lower edges, and the table shows just outside.
void expectPanel(DialogScreen& s, int d, const std::string& what) {
  const TFXLDialog& dl = s.model().dialog(d);
  const double cx = dl.x + dl.width / 2.0, cy = dl.y + dl.height / 2.0;
  EXPECT_GT(s.count(cx - 10, cy - 10, cx + 10, cy + 10, cream), 20) << what << ": no cream at the centre";
  // The wooden rim within a few units of each edge, the cream face just inside it.
  EXPECT_GT(s.count(dl.x, cy - 4, dl.x + 14, cy + 4, notFelt), 4) << what << ": left edge";
  EXPECT_GT(s.count(dl.x + dl.width - 14, cy - 4, dl.x + dl.width, cy + 4, notFelt), 4) << what << ": right edge";
  EXPECT_GT(s.count(cx - 4, dl.y + dl.height - 14, cx + 4, dl.y + dl.height, notFelt), 4) << what << ": lower edge";
  EXPECT_GT(s.count(dl.x + 14, cy - 4, dl.x + 45, cy + 4, cream), 4) << what << ": left face";
  EXPECT_GT(s.count(dl.x + dl.width - 45, cy - 4, dl.x + dl.width - 14, cy + 4, cream), 4) << what << ": right face";
  EXPECT_TRUE(DialogScreen::isFelt(s.at(dl.x - 12, dl.y - 12))) << what;
}

// Draws with the caption and without it: the caption's pixels lie inside the element.
void expectCaptionInside(DialogScreen& s, int d, int e, const std::string& what) {
  const kt::Image with = s.draw();
  const std::string caption = s.model().readCaption(d, e);
  s.model().setCaption(d, e, "");
  const kt::Image without = s.draw();
  s.model().setCaption(d, e, caption);
  s.draw();
  const Box b = elementBox(s, d, e);
  EXPECT_GT(changed(s, with, without, b), 20) << what << ": no caption pixels inside";
  // Nothing of the caption spills far outside the element.
  const Box wide{b.x0 - 40, b.y0 - 40, b.x1 + 40, b.y1 + 40};
  EXPECT_EQ(changed(s, with, without, wide), changed(s, with, without, b) +
                                                 changed(s, with, without, {b.x0 - 40, b.y0 - 40, b.x0 - 1, b.y1 + 40}) +
                                                 changed(s, with, without, {b.x1 + 1, b.y0 - 40, b.x1 + 40, b.y1 + 40}) +
                                                 changed(s, with, without, {b.x0, b.y0 - 40, b.x1, b.y0 - 1}) +
                                                 changed(s, with, without, {b.x0, b.y1 + 1, b.x1, b.y1 + 40}))
      << what;
}

std::string sizeName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Runs the body in a window of each size, stopping at a fatal failure; the
// test is skipped without a display.
template <class Body>
void atEachSize(Body body) {
  for (const auto& [w, h] : kSizes) {
    DialogScreen s(w, h);
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h << " (" << s.width << " x " << s.height << ") desk "
                        << s.platform->desktopMode().width << " x " << s.platform->desktopMode().height << " fs "
                        << int(s.app->fullscreenActive);
    body(s, w, h);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(DialogRender, GraphicsDialog) {
  atEachSize([](DialogScreen& s, int w, int h) {
    const int gd = s.ids().graphicsDialog;
    s.app->dialogs.files.showGraphicsPage();
    s.settle(gd);
    s.draw();
    s.save("dialog_graphics");
    const std::string at = "graphics dialog " + sizeName(w, h);
    expectPanel(s, gd, at);
    expectCaptionInside(s, gd, fxlopt::gBack, at + ", \"Zurück\"");
    // The check mark of "Fenster" appears when it is checked.
    s.model().setChecked(gd, fxlopt::gWindowed, false);
    const kt::Image off = s.draw();
    s.model().setChecked(gd, fxlopt::gWindowed, true);
    const kt::Image on = s.draw();
    const Box box = elementBox(s, gd, fxlopt::gWindowed);
    EXPECT_GT(changed(s, off, on, {box.x0, box.y0, box.x0 + 40, box.y1}), 10) << at;

    // The full-screen modes' strip shows its knob only when there is another
    // mode to move to: one mode fits, and a strip all knob is no scroll bar.
    TFXLDialogModel& m = s.model();
    const int modes = s.ids().i_g_lbfull;
    int strip = 0;
    for (int k = 0; k < m.element(gd, modes).memberCount; ++k)
      if (const int e = m.element(gd, modes).members[k]; e > 0 && m.element(gd, e).kind == ekScrollStrip) strip = e;
    ASSERT_GT(strip, 0) << at;
    for (int count : {1, 3}) {
      m.clearList(gd, modes, true);
      m.selectDialog(gd);
      for (int i = 0; i < count; ++i) m.addstring(modes, std::to_string(640 + i * 160) + " x 480, 32", 0);
      s.draw();
      if (count == 1) s.save("dialog_graphics_one_mode");
      const kt::Image with = s.frame;
      m.setVisibleNow(gd, strip, false);
      const kt::Image without = s.draw();
      m.setVisibleNow(gd, strip, true);
      const int knob = changed(s, with, without, elementBox(s, gd, strip));
      if (count == 1) EXPECT_EQ(knob, 0) << at << ": a knob over the strip of one mode";
      else EXPECT_GT(knob, 10) << at << ": no knob over the strip of three modes";
    }
  });
}

TEST(DialogRender, OptionsDialog) {
  atEachSize([](DialogScreen& s, int w, int h) {
    const int od = s.ids().optionsDialog;
    s.show(od);
    s.model().selectPage(od, fxlopt::tabFrame, 1);
    s.settle(od);
    s.draw();
    s.save("dialog_options");
    const std::string at = "options dialog " + sizeName(w, h);
    expectPanel(s, od, at);
    expectCaptionInside(s, od, fxlopt::pageFont, at + ", \"Schrift\"");
    // Edit fields show their text: the font name.
    const Box edit = elementBox(s, od, fxlopt::fontName);
    const kt::Image with = s.draw();
    s.model().setCaption(od, fxlopt::fontName, "");
    const kt::Image without = s.draw();
    EXPECT_GT(changed(s, with, without, edit), 15) << at;
  });
}

}  // namespace

namespace {

// A dialog of our own: a list of 40 rows with its arrows and scroll bar, an
// edit field and a button with a timed hint.
struct SampleDialog {
  int d = 0, list = 0, edit = 0, button = 0;
  explicit SampleDialog(DialogScreen& s) {
    TFXLDialogModel& m = s.model();
    d = m.addDialog(150, 60, 500, 470, 0, "Beispiel", 1, 1, "", 1.0f);
    m.selectDialog(d);
    list = m.addElement(ekList, 30, 60, "", 300, 250, 0, 1);
    for (int i = 1; i <= 40; ++i) m.addstring(list, "Zeile " + std::to_string(i), 0);
    edit = m.addElement(ekEdit, 30, 340, "Spielername", 260, 0, 20, 1);
    button = m.addElement(ekButton, 330, 380, "Weiter", 140, 36, 0, 1);
    m.setHint(d, button, "Weiter zur Runde", 5);
    s.app->dialogs.relayout(true, d, false);
  }
};

int bar(DialogScreen& s, int d, int list) { return s.model().dialog(d).el(list).members[2]; }

}  // namespace

TEST(DialogRender, ListScrolledHalfWay) {
  atEachSize([](DialogScreen& s, int w, int h) {
    SampleDialog t(s);
    s.show(t.d);
    TFXLDialog& dl = s.model().dialog(t.d);
    TFXLElement& list = dl.el(t.list);
    TFXLElement& sb = dl.el(bar(s, t.d, t.list));
    const std::string at = "list " + sizeName(w, h);
    ASSERT_LT(list.rows, list.rowCount) << at;
    auto knobRows = [&] {
      // Rows of the scroll bar's track that show the amber knob.
      std::vector<int> rows;
      const double x = dl.x + sb.x + sb.width / 2.0;
      for (int y = dl.y + sb.y - 5; y <= dl.y + sb.y + sb.height + 5; ++y) {
        const Rgb c = s.at(x, y);
        if (c.r > 150 && c.g > 90 && c.b < 110 && c.r > c.b + 80) rows.push_back(y);
      }
      return rows;
    };
    s.draw();
    const int knob = sb.knobSize;
    ASSERT_GT(knob, 5) << at;
    const std::vector<int> top = knobRows();
    ASSERT_FALSE(top.empty()) << at;
    // Half way: the list's first row and the knob in the middle of the track.
    list.TopIndex = int16_t((list.rowCount - list.rows) / 2);
    sb.TopIndex = int16_t(fxlRound((sb.height - knob) * double(list.TopIndex) / (list.rowCount - list.rows)));
    s.draw();
    s.save("dialog_list_half");
    const std::vector<int> half = knobRows();
    ASSERT_FALSE(half.empty()) << at;
    const double centre = (half.front() + half.back()) / 2.0;
    const double want = dl.y + sb.y + sb.TopIndex + knob / 2.0;
    EXPECT_NEAR(centre, want, 6) << at;
    EXPECT_NEAR(half.front() - top.front(), sb.TopIndex, 6) << at;
    // The rows shown start at the new first row: "Zeile 1" is gone from the top.
    const kt::Image scrolled = s.frame;
    list.TopIndex = 0;
    const kt::Image unscrolled = s.draw();
    EXPECT_GT(changed(s, scrolled, unscrolled, {double(dl.x + list.x), double(dl.y + list.y),
                                                double(dl.x + list.x + list.width - 30), double(dl.y + list.y + 20)}),
              10)
        << at;
  });
}

TEST(DialogRender, EditFieldCaretInsideItsText) {
  atEachSize([](DialogScreen& s, int w, int h) {
    SampleDialog t(s);
    s.show(t.d);
    TFXLElement& edit = s.model().dialog(t.d).el(t.edit);
    const std::string at = "edit " + sizeName(w, h);
    const Box box = elementBox(s, t.d, t.edit);
    // Columns (window pixels) that change between two frames inside the field.
    auto columns = [&](const kt::Image& a, const kt::Image& b) {
      std::vector<int> cols;
      for (int x = int(s.px(box.x0)); x <= int(s.px(box.x1)); ++x)
        if (changed(s, a, b, {x * 807.0 / w, box.y0, (x + 0.99) * 807.0 / w, box.y1}) > 0) cols.push_back(x);
      return cols;
    };
    s.model().setCaption(t.d, t.edit, "");
    const kt::Image empty = s.draw();
    s.model().setCaption(t.d, t.edit, "Spielername");
    const kt::Image text = s.draw();
    const std::vector<int> textCols = columns(empty, text);
    ASSERT_GT(textCols.size(), 10u) << at;
    edit.activeFlag = 1;
    edit.SelIndex = 5;  // after "Spiel"
    // The blink phase starts now, so the layout pass keeps what is set here.
    auto caretShown = [&](bool on) {
      TFXLDialogClock& c = s.renderer().clock;
      c.caretOn = on;
      c.caretPhaseTime = 0;
      c.caretLastTick = kt::getTickCount();
    };
    caretShown(false);
    const kt::Image noCaret = s.draw();
    caretShown(true);
    const kt::Image caret = s.draw();
    s.save("dialog_edit_caret");
    const std::vector<int> caretCols = columns(noCaret, caret);
    ASSERT_FALSE(caretCols.empty()) << at;
    EXPECT_LE(int(caretCols.size()), std::max(4, w / 160)) << at << ": the caret is a narrow bar";
    EXPECT_GT(caretCols.front(), textCols.front() + (textCols.back() - textCols.front()) / 5) << at;
    EXPECT_LT(caretCols.back(), textCols.back() - (textCols.back() - textCols.front()) / 5) << at;
  });
}

TEST(DialogRender, HintBalloonAfterTheDelay) {
  atEachSize([](DialogScreen& s, int w, int h) {
    SampleDialog t(s);
    s.show(t.d);
    const kt::Image plain = s.draw();
    s.model().dialog(t.d).el(t.button).hoverState = 1;
    TFXLFade& f = s.model().hintFades[5];
    f.current = f.target = 1;
    f.level = 1;
    s.model().hintDue[5] = 1;
    const kt::Image hinted = s.draw();
    s.save("dialog_hint");
    const std::string at = "hint " + sizeName(w, h);
    const Box b = elementBox(s, t.d, t.button);
    // The balloon lies below the button, left of its right edge, and holds text.
    const Box balloon{b.x0 - 200, b.y0 + 5, b.x1, b.y1 + 40};
    EXPECT_GT(changed(s, plain, hinted, balloon), 200) << at;
    EXPECT_EQ(changed(s, plain, hinted, {0, 0, 807, 100}), 0) << at;
  });
}

// The hover hint's box stands over every other dialog: a dialog shown after
// it across its place leaves the box's inside as the box alone draws it.
TEST(DialogRender, HintBoxAboveOtherDialogs) {
  atEachSize([](DialogScreen& s, int w, int h) {
    TFXLDialogModel& m = s.model();
    const int hd = s.ids().hintDialog;
    ASSERT_GT(hd, 0);
    SampleDialog t(s);
    m.setCaption(hd, s.ids().hintText, "Spielmen\xfc");
    m.setDialogShown(hd, 1);
    s.settle(hd);
    const TFXLDialog& hint = m.dialog(hd);
    const kt::Image alone = s.draw();
    s.show(t.d);
    TFXLDialog& over = m.dialog(t.d);
    over.x = int16_t(hint.x + 40), over.y = int16_t(hint.y + 20);
    const kt::Image both = s.draw();
    s.save("dialog_hint_box_on_top");
    const std::string at = "hint box " + sizeName(w, h);
    // The box's inside, clear of its rounded rim and shadow.
    const Box inside{hint.x + 20.0, hint.y + 20.0, hint.x + hint.width - 20.0, hint.y + hint.height - 20.0};
    const int area = int(s.px(hint.width - 40) * s.py(hint.height - 40));
    EXPECT_LT(changed(s, alone, both, inside), area / 50) << at << ": the dialog covers the hint box";
    m.setDialogShown(hd, 0);
  });
}

TEST(DialogRender, DialogFadingInAtHalf) {
  atEachSize([](DialogScreen& s, int w, int h) {
    SampleDialog t(s);
    s.show(t.d, 1.0f);
    const TFXLDialog& dl = s.model().dialog(t.d);
    const double cx = dl.x + dl.width - 40, cy = dl.y + 200;  // plain panel, no element
    s.draw();
    const Rgb full = s.at(cx, cy);
    s.settle(t.d, 0.5f);
    s.draw();
    s.save("dialog_fade_half");
    const Rgb half = s.at(cx, cy);
    const std::string at = "fade " + sizeName(w, h);
    // Halfway between the table and the settled panel, channel by channel.
    const int felt[3] = {31, 106, 60};
    const int f[3] = {full.r, full.g, full.b}, hv[3] = {half.r, half.g, half.b};
    for (int i = 0; i < 3; ++i) {
      if (std::abs(f[i] - felt[i]) < 20) continue;
      const double share = double(hv[i] - felt[i]) / (f[i] - felt[i]);
      EXPECT_GT(share, 0.3) << at << " channel " << i;
      EXPECT_LT(share, 0.75) << at << " channel " << i;
    }
  });
}

TEST(DialogRender, MessageBoxWithThreeAnswers) {
  atEachSize([](DialogScreen& s, int w, int h) {
    TFXLFrameworkIds& ids = s.ids();
    s.app->messageBox("Wollen Sie das Spiel speichern, bevor Sie es beenden?", "Spiel beenden", 4, "", 0, true);
    const int d = ids.messageDialog;
    s.model().setCaption(d, ids.msgButtonLeft, "!Ja");
    s.model().setCaption(d, ids.msgButtonRight, "!Nein");
    s.model().setVisible(d, ids.msgButtonCenter, true);
    s.model().setCaption(d, ids.msgButtonCenter, "!Abbrechen");
    // Three answers side by side across the box.
    TFXLDialog& box = s.model().dialog(d);
    const int bw = box.el(ids.msgButtonCenter).width;
    box.el(ids.msgButtonLeft).x = int16_t(box.width / 2 - bw / 2 - bw - 15);
    box.el(ids.msgButtonCenter).x = int16_t(box.width / 2 - bw / 2);
    box.el(ids.msgButtonRight).x = int16_t(box.width / 2 + bw / 2 + 15);
    s.model().topDialog = d;
    s.settle(d);
    s.draw();
    s.save("dialog_message_three");
    const std::string at = "message box " + sizeName(w, h);
    expectPanel(s, d, at);
    for (int e : {ids.msgButtonLeft, ids.msgButtonCenter, ids.msgButtonRight})
      expectCaptionInside(s, d, e, at + " button " + std::to_string(e));
  });
}

// The scene's capability switch follows the framework's switches; setgrey
// picks the clear colour.
TEST(DialogRender, CapabilitySwitchesAndGreyClear) {
  DialogScreen s(640, 480);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  capabilitySwitches = {};
  for (GLenum cap : {GLenum(GL_LIGHTING), GLenum(GL_BLEND), GLenum(GL_TEXTURE_2D), GLenum(GL_CULL_FACE)}) {
    glDisable(cap);
    glswitch(cap);
    EXPECT_TRUE(glIsEnabled(cap)) << cap;
  }
  capabilitySwitches.lightingOff = capabilitySwitches.blendingOff = capabilitySwitches.texturingOff = true;
  for (GLenum cap : {GLenum(GL_LIGHTING), GLenum(GL_BLEND), GLenum(GL_TEXTURE_2D)}) {
    glswitch(cap);
    EXPECT_FALSE(glIsEnabled(cap)) << cap;
  }
  glswitch(GL_CULL_FACE);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  capabilitySwitches = {};
  GLfloat c[4];
  setgrey(99);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
  EXPECT_FLOAT_EQ(c[0], 1.0f);
  EXPECT_FLOAT_EQ(c[3], 0.0f);
  setgrey(33);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
  EXPECT_NEAR(c[1], 1 / 3.0, 1e-6);
}
