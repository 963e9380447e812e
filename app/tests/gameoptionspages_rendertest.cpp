// Every game's options dialog, page by page, on the smallest screen and a
// wide one, as the collection shows it and as the game's own edition shows
// it (where the player's voice row joins the first page). Kept as
// screenshots/optpages_<game>_<edition>_p<page>_<w>x<h>.png. Each page lies
// inside the screen with nothing outside its panel, on top of another
// element or across a frame's edge, no value list without a value or
// without a caption naming it (a bare glyph box stood right of the name), every
// button's caption inside the button and, as a value list's entry, clear of
// its box's sides, the fields of a column in line; on
// the wide screen also no row on a frame's outline. The title stands on the
// panel's face, clear of its rim and above the page buttons (it lay on the
// rim, pale and cut), and an enabled frame's heading as dark as the labels;
// the buttons on a tab page keep clear of its frame's rims; frames one
// above the other line up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/nametables.h"
#include "app/tests/kindname.h"
#include "app/tests/shellscreen.h"
#include "core/gamekinds.h"
#include "framework/fxlapp.h"
#include "platform/screenshot.h"

namespace {

class GameOptionsPages : public ::testing::TestWithParam<int> {};

// The highest page any element of the dialog's tab frame is on.
int pageCount(const TFXLDialogModel& m, int d, int tab) {
  int pages = 1;
  for (int e = 1; e <= m.dialog(d).elementCount; ++e)
    if (m.element(d, e).owner == tab && e != tab) pages = std::max<int>(pages, m.element(d, e).value);
  return std::min(pages, 5);
}

// Elements closer than this (dialog units) look stuck together.
constexpr double kMinGap = 4;

// The title's faults on the drawn page: its ink within `margin` screen units
// of the panel's outer edge, or on the page buttons below it.
std::vector<std::string> titleFaults(ShellScreen& s, int d, int kind, double margin) {
  TFXLDialogModel& m = s.model();
  const kt::Image whole = s.draw();
  const std::string caption = m.readCaption(d, 1);
  m.setCaption(d, 1, "");
  const InkBox title = inkBetween(whole, s.draw());
  m.setCaption(d, 1, caption);
  if (title.empty()) return {"no title drawn"};
  std::vector<std::string> faults;
  const InkBox panel = panelInk(s, d);
  if (title.y0 < panel.y0 + s.py(margin))
    faults.push_back("the title at " + title.str() + " less than " + std::to_string(int(margin)) +
                     " units below the top edge of the panel " + panel.str());
  for (int32_t e : {tabGeneralIds[kind], tabRulesIds[kind], tabThirdIds[kind]}) {
    if (e <= 0 || !m.element(d, e).visible) continue;
    const TFXLElement kept = m.element(d, e);
    m.setVisibleNow(d, e, false);
    const InkBox button = inkBetween(whole, s.draw());
    m.element(d, e) = kept;
    if (button.overlaps(title) || button.y0 <= title.y1)
      faults.push_back("the title at " + title.str() + " reaches down to the page button \"" + m.readCaption(d, e) +
                       "\" at " + button.str());
  }
  s.draw();
  return faults;
}

// The darkest ink (the sum of its colour channels) the caption of element
// `e` puts on the drawn page: the page drawn with and without the caption.
int darkestCaptionInk(ShellScreen& s, int d, int e, const kt::Image& whole) {
  TFXLDialogModel& m = s.model();
  const std::string caption = m.readCaption(d, e);
  m.setCaption(d, e, "");
  const kt::Image without = s.draw();
  m.setCaption(d, e, caption);
  int darkest = 3 * 255 + 1;
  for (int y = 0; y < whole.height; ++y)
    for (int x = 0; x < whole.width; ++x) {
      const uint8_t *p = whole.pixel(x, y), *q = without.pixel(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) >= 60)
        darkest = std::min(darkest, p[0] + p[1] + p[2]);
    }
  return darkest;
}

// The headings of the page's enabled frames whose letters are drawn paler
// than the page's labels, as a disabled element is: one line each. (Frames
// listed before the tab frame lay under its face, which veiled them.)
std::vector<std::string> paleHeadings(ShellScreen& s, int d) {
  TFXLDialogModel& m = s.model();
  const TFXLDialog& dl = m.dialog(d);
  const kt::Image whole = s.draw();
  int label = -1;
  for (int e = 2; e <= dl.elementCount && label < 0; ++e) {
    const TFXLElement& el = dl.el(e);
    if (el.kind == ekLabel && el.visible && el.enabled && el.scale == 1.0f && m.readCaption(d, e).size() > 2)
      label = darkestCaptionInk(s, d, e, whole);
  }
  std::vector<std::string> faults;
  if (label < 0) return faults;
  for (int e = 2; e <= dl.elementCount; ++e) {
    const TFXLElement& el = dl.el(e);
    if (el.kind != ekFrame || !el.visible || !el.enabled || m.readCaption(d, e).empty()) continue;
    const int heading = darkestCaptionInk(s, d, e, whole);
    if (heading > label + 45)
      faults.push_back("the heading \"" + m.readCaption(d, e) + "\" is drawn paler (darkest ink " +
                       std::to_string(heading) + ") than the labels (" + std::to_string(label) + ")");
  }
  s.draw();
  return faults;
}

// The buttons on the tab frame's face whose ink comes within `margin` screen
// units of the tab frame's drawn sides or bottom, or passes them, one line
// each ("Standardregeln" touched the right rim).
std::vector<std::string> buttonsOnTabFrameRims(ShellScreen& s, int d, int tab, double margin) {
  TFXLDialogModel& m = s.model();
  TFXLDialog& dl = m.dialog(d);
  const kt::Image whole = s.draw();
  const auto without = [&](int e) {
    const TFXLElement kept = dl.el(e);
    m.setVisibleNow(d, e, false);
    const InkBox ink = inkBetween(whole, s.draw());
    dl.el(e) = kept;
    return ink;
  };
  std::vector<std::string> faults;
  const InkBox face = without(tab);
  const TFXLElement& fr = dl.el(tab);
  for (int e = 1; e <= dl.elementCount; ++e) {
    const TFXLElement& el = dl.el(e);
    if (!el.visible || (el.kind != ekButton && el.kind != ekPicture)) continue;
    if (el.y < fr.y || el.y >= fr.y + fr.height) continue;  // the page buttons stand on its top rim
    const InkBox ink = without(e);
    if (ink.empty()) continue;
    if (ink.x0 < face.x0 + s.px(margin) || ink.x1 > face.x1 - s.px(margin) || ink.y1 > face.y1 - s.py(margin))
      faults.push_back("the button \"" + m.readCaption(d, e) + "\" drawn at " + ink.str() + ", less than " +
                       std::to_string(int(margin)) + " units inside the tab frame at " + face.str());
  }
  s.draw();
  return faults;
}

// The captions of the buttons and of the value lists' boxes whose ink comes
// within `margin` dialog units of the box's drawn left or right side, one
// line each: "4,6 usw. Karten ziehen" ran from edge to edge of its box and
// "Standardregeln" filled its button. The box is its own ink: the page drawn
// with its caption blank, with and without the box.
std::vector<std::string> captionsOnTheirBoxSides(ShellScreen& s, int d, double margin) {
  TFXLDialogModel& m = s.model();
  TFXLDialog& dl = m.dialog(d);
  const kt::Image whole = s.draw();
  std::vector<std::string> faults;
  for (int e = 2; e <= dl.elementCount; ++e) {
    const TFXLElement& el = dl.el(e);
    const bool valueBox = el.kind == ekPicture && el.owner > 0 && dl.el(el.owner).kind == ekChoiceList &&
                          dl.el(el.owner).visible;
    if (!el.visible || !(el.kind == ekButton || valueBox)) continue;
    const int source = valueBox ? el.owner : e;
    const int shown = dl.el(source).TopIndex;
    const std::string caption = valueBox ? m.getItem(d, source, shown) : m.readCaption(d, e);
    if (caption.size() < 3) continue;
    if (valueBox) m.setItem(d, source, shown, " ");
    else m.setCaption(d, e, "");
    const kt::Image blank = s.draw();
    const TFXLElement kept = dl.el(source);
    m.setVisibleNow(d, source, false);
    const InkBox box = inkBetween(blank, s.draw());
    dl.el(source) = kept;
    if (valueBox) m.setItem(d, source, shown, caption);
    else m.setCaption(d, e, caption);
    const InkBox ink = inkBetween(whole, blank);
    if (ink.empty() || box.empty()) continue;
    const int left = ink.x0 - box.x0, right = box.x1 - ink.x1;
    if (std::min(left, right) < s.px(margin))
      faults.push_back("the caption \"" + caption + "\" drawn at " + ink.str() + " lies " + std::to_string(left) +
                       " and " + std::to_string(right) + " pixels inside its box " + box.str());
  }
  s.draw();
  return faults;
}

void checkPages(ShellScreen& s, int kind, const std::string& edition) {
  const int d = optionsDlgIds[kind], tab = tabFrameIds[kind];
  ASSERT_GT(d, 0) << edition;
  const int pages = tab > 0 ? pageCount(s.model(), d, tab) : 1;
  for (int page = 1; page <= pages; ++page) {
    s.showOnly(d);
    if (tab > 0) s.model().selectPage(d, tab, page);
    s.showOnly(d);  // the page's elements without their fades
    // War keeps its skill row far above the dialog, out of sight.
    for (int e = 1; e <= s.model().dialog(d).elementCount; ++e)
      if (s.model().element(d, e).y < -500) s.model().setVisibleNow(d, e, false);
    s.draw();
    std::string name(gameInternalName(kind));
    s.save("optpages_" + name + "_" + edition + "_p" + std::to_string(page));
    const std::string at = name + " (" + edition + ") page " + std::to_string(page) + " " +
                           std::to_string(s.frame.width) + "x" + std::to_string(s.frame.height);
    for (const std::string& f : layoutFaults(s.model(), d, kMinGap)) ADD_FAILURE() << at << ": " << f;
    for (const std::string& f : unnamedValueLists(s.model(), d)) ADD_FAILURE() << at << ": " << f;
    // The outline finder reads the small screen's thin outlines unreliably.
    if (s.frame.width >= 1024)
      for (const std::string& f : rowsOutsideFrames(s, d, 7)) ADD_FAILURE() << at << ": " << f;
    for (const std::string& f : captionsOutsideButtons(s, d)) ADD_FAILURE() << at << ": " << f;
    for (const std::string& f : captionsOnTheirBoxSides(s, d, 2.5)) ADD_FAILURE() << at << ": " << f;
    for (const std::string& f : titleFaults(s, d, kind, 10)) ADD_FAILURE() << at << ": " << f;
    for (const std::string& f : paleHeadings(s, d)) ADD_FAILURE() << at << ": " << f;
    // The page buttons stand on the tab frame, clear of its rims; the other
    // buttons lie well inside it.
    if (tab > 0) {
      for (const std::string& f : buttonsOnTabFrameRims(s, d, tab, 8)) ADD_FAILURE() << at << ": " << f;
      const TFXLElement& frame = s.model().element(d, tab);
      for (int32_t e : {tabGeneralIds[kind], tabRulesIds[kind], tabThirdIds[kind], tabPlayersIds[kind]}) {
        if (e <= 0) continue;
        const TFXLElement& b = s.model().element(d, e);
        EXPECT_TRUE(b.x >= frame.x + 10 && b.x + b.width <= frame.x + frame.width - 10)
            << at << ": the page button \"" << s.model().readCaption(d, e) << "\" spans x " << b.x << " to "
            << b.x + b.width << ", the tab frame " << frame.x << " to " << frame.x + frame.width;
      }
    }
    // The fields of one column of labels line up: each label's edit field
    // follows it, and labels standing one above the other have their fields
    // one above the other.
    const TFXLDialog& dl = s.model().dialog(d);
    std::map<int, std::set<int>> fieldsByColumn;
    for (int e = 1; e < dl.elementCount; ++e) {
      const TFXLElement &label = dl.el(e), &field = dl.el(e + 1);
      if (label.kind == ekLabel && label.visible && field.kind == ekEdit && field.visible)
        fieldsByColumn[label.x].insert(field.x);
    }
    for (const auto& [x, fields] : fieldsByColumn)
      EXPECT_EQ(fields.size(), 1u) << at << ": the fields of the labels at x " << x << " stand at "
                                   << ::testing::PrintToString(fields);
    // Frames standing one above the other share their sides (Jass's
    // directions stood in a frame narrower than the one above it).
    std::vector<int> frames;
    for (int e = 1; e <= dl.elementCount; ++e)
      if (dl.el(e).kind == ekFrame && dl.el(e).visible) frames.push_back(e);
    for (size_t i = 0; i < frames.size(); ++i)
      for (size_t j = i + 1; j < frames.size(); ++j) {
        const TFXLElement &a = dl.el(frames[i]), &b = dl.el(frames[j]);
        if (a.x >= b.x + b.width || b.x >= a.x + a.width) continue;  // side by side
        EXPECT_TRUE(a.x == b.x && a.width == b.width)
            << at << ": the frame \"" << s.model().readCaption(d, frames[i]) << "\" spans x " << a.x << " to "
            << a.x + a.width << ", \"" << s.model().readCaption(d, frames[j]) << "\" under or over it " << b.x
            << " to " << b.x + b.width;
      }
  }
}

TEST_P(GameOptionsPages, EveryPageFitsInTheCollectionAndInItsOwnEdition) {
  const int kind = GetParam();
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    {
      ShellScreen s(w, h, *editionByName("collection"));
      if (!s.platform) GTEST_SKIP() << "no display";
      ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
      checkPages(s, kind, "collection");
    }
    ShellScreen s(w, h, *editionByName(gameInternalName(kind)));
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    checkPages(s, kind, "own");
  }
}

std::vector<int> everyKind() {
  std::vector<int> kinds;
  for (const TGameKindInfo& g : gameKinds()) kinds.push_back(g.kind);
  return kinds;
}

INSTANTIATE_TEST_SUITE_P(Games, GameOptionsPages, ::testing::ValuesIn(everyKind()), kindName);

// The pixels two frames of one window show differently (by more than
// `threshold` summed over the colour channels).
std::vector<bool> changedPixels(const kt::Image& a, const kt::Image& b, int threshold) {
  std::vector<bool> out(size_t(a.width) * size_t(a.height), false);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
      out[size_t(y) * size_t(a.width) + size_t(x)] =
          std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > threshold;
    }
  return out;
}

// The options dialog blurs the table behind its panel only where the panel
// lies: over the dealt table it changes no pixel outside what the panel and
// its shadow cover over the plain table colour (the blurred rectangle behind
// it showed beside its rounded corners, cutting through the cards there),
// and over the plain colour nothing stands apart above the panel (a faint
// line stood above its top rim at 1920 x 1080).
TEST(GameOptionsPanel, TheBlurBehindStaysUnderThePanel) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("jass"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(at);
    const int d = optionsDlgIds[gkJass];
    ASSERT_TRUE(s.deal(gkJass, 0, 9)) << "no deal";
    s.keepTablePanels(false);
    // Over the plain colour: where the panel and its shadow draw.
    s.showOnly(d, true);
    const kt::Image plainWith = s.draw();
    s.hideNow(d);
    const std::vector<bool> panel = changedPixels(plainWith, s.draw(), 3);
    // Nothing above the panel's body: the rows the panel changes run down
    // unbroken from the first.
    int first = -1, gap = -1;
    for (int y = 0; y < h && gap < 0; ++y) {
      bool row = false;
      for (int x = 0; x < w && !row; ++x) row = panel[size_t(y) * size_t(w) + size_t(x)];
      if (row && first < 0) first = y;
      else if (!row && first >= 0) gap = y;
    }
    ASSERT_GE(first, 0) << "no panel drawn";
    int below = 0;
    for (int y = gap < 0 ? h : gap; y < h; ++y)
      for (int x = 0; x < w; ++x) below += panel[size_t(y) * size_t(w) + size_t(x)];
    EXPECT_GT(gap - first, h / 4) << "rows " << first << " to " << gap - 1 << " stand apart above the panel, "
                                  << below << " pixels of it below them";
    // Over the dealt table, its plates left out (they keep off the panel).
    const NoTableLabels noLabels;
    s.showOnly(d, true);
    const kt::Image with = s.tableFrame(true);
    s.save("optpanel_table");
    s.hideNow(d);
    const std::vector<bool> table = changedPixels(with, s.tableFrame(true), 24);
    // Within the panel's box, where the blur goes: the plates and panels
    // the window shows elsewhere come and go with it.
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (panel[size_t(y) * size_t(w) + size_t(x)])
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    kt::Image marked = with;
    int outside = 0;
    for (size_t i = 0; i < table.size(); ++i)
      if (const int x = int(i % size_t(w)), y = int(i / size_t(w));
          table[i] && !panel[i] && x >= x0 && x <= x1 && y >= y0 && y <= y1) {
        ++outside;
        uint8_t* p = &marked.rgba[i * 4];
        p[0] = 255, p[1] = p[2] = 0;
      }
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("optpanel_outside_" + at + ".png"), marked));
    EXPECT_EQ(outside, 0) << "pixels of the table beside the panel changed (marked red)";
  }
}

// Each control drawn inside a frame of a shown dialog whose ink reaches
// within `margin` screen units of the frame's drawn outline at its left or
// right, or past it, one line each. A frame's outline is its own ink (the
// page drawn with and without it); a control's is found the same way.
std::vector<std::string> controlsOnFrameSides(ShellScreen& s, int d, double margin) {
  TFXLDialogModel& m = s.model();
  TFXLDialog& dl = m.dialog(d);
  std::vector<std::string> faults;
  const kt::Image whole = s.draw();
  const auto without = [&](int e) {
    const TFXLElement kept = dl.el(e);
    m.setVisibleNow(d, e, false);
    const InkBox ink = inkBetween(whole, s.draw());
    dl.el(e) = kept;
    return ink;
  };
  for (int f = 1; f <= dl.elementCount; ++f) {
    const TFXLElement fr = dl.el(f);
    if (fr.kind != ekFrame || !fr.visible) continue;
    const InkBox outline = without(f);
    if (outline.empty()) {
      faults.push_back("frame " + m.readCaption(d, f) + " draws nothing");
      continue;
    }
    const int gap = int(std::lround(s.px(margin)));
    for (int e = 1; e <= dl.elementCount; ++e) {
      const TFXLElement& el = dl.el(e);
      if (e == f || !el.visible || el.kind == ekFrame || el.kind == ekTabFrame) continue;
      // The controls whose place lies inside the frame's box.
      if (el.x < fr.x || el.x >= fr.x + fr.width || el.y < fr.y || el.y >= fr.y + fr.height) continue;
      const InkBox ink = without(e);
      if (ink.empty()) continue;
      if (ink.x0 < outline.x0 + gap || ink.x1 > outline.x1 - gap)
        faults.push_back(std::to_string(e) + " \"" + m.readCaption(d, e) + "\" drawn at " + ink.str() +
                         ", less than " + std::to_string(int(margin)) + " units inside frame \"" +
                         m.readCaption(d, f) + "\" at " + outline.str());
    }
  }
  s.draw();
  return faults;
}

// The display options every edition shows: at each window size every
// control of the "Karten" and "Spezial" frames, its value lists' arrows
// included, lies well inside its frame's sides (the right arrows touched or
// passed the rim at 720 x 576), and the lists of a column are of one size. Kept as
// screenshots/optdisplay_<edition>_<w>x<h>.png.
TEST(GameOptionsDisplayPage, EveryControlLiesInsideItsFrame) {
  // Every edition builds the same dialog: the collection and one edition.
  for (auto [w, h] : {std::pair{640, 480}, std::pair{720, 576}, std::pair{1920, 1080}})
    for (const std::string edition : {"collection", "66"}) {
      ShellScreen s(w, h, *editionByName(edition));
      if (!s.platform) GTEST_SKIP() << "no display";
      // A 5:4 window draws into a wider area (its picture at the left).
      ASSERT_TRUE(s.ok() || s.height == h) << "no window of " << w << " x " << h;
      s.showOnly(displayOptionsDlg);
      s.draw();
      s.save("optdisplay_" + edition);
      const std::string at = edition + " " + std::to_string(w) + "x" + std::to_string(h);
      for (const std::string& f : controlsOnFrameSides(s, displayOptionsDlg, 10)) ADD_FAILURE() << at << ": " << f;
      // The value lists of one column are boxes of one size: "Geschwindigkeit"
      // stood narrower and higher than the lists under it.
      const TFXLDialog& dl = s.model().dialog(displayOptionsDlg);
      std::map<int, std::pair<int, int>> sizeByColumn;
      for (int e = 1; e <= dl.elementCount; ++e) {
        const TFXLElement& el = dl.el(e);
        if (el.kind != ekChoiceList || !el.visible) continue;
        const auto [it, first] = sizeByColumn.try_emplace(el.x, el.width, el.height);
        if (first) continue;
        EXPECT_EQ(std::pair(int(el.width), int(el.height)), it->second)
            << at << ": the list \"" << s.model().readCaption(displayOptionsDlg, e) << "\" at x " << el.x << " is "
            << el.width << " x " << el.height << ", another of its column " << it->second.first
            << " x " << it->second.second;
      }
    }
}

}  // namespace
