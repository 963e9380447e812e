// The hint box's text stands in the middle of its box, at the smallest
// window and a wide one: as much room above its first row as below its last.
// A text the box was measured for with a row fewer (or more) than it draws
// sinks onto the bottom edge. Kept as screenshots/hinttext_<game>_<w>x<h>.png
// with the box's and the text's top and bottom edges drawn in white.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/fileactions.h"
#include "app/tests/kindname.h"
#include "app/tests/marks.h"
#include "app/tests/shellscreen.h"
#include "framework/dialoglayout.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "platform/screenshot.h"

namespace {

// Dark ink of the text on the box's light face.
bool textInk(const uint8_t* p) { return p[0] + p[1] + p[2] < 3 * 110; }
// The box's light face.
bool face(const uint8_t* p) { return p[0] > 215 && p[1] > 200 && p[2] > 160; }

TEST(HintText, StandsInTheMiddleOfItsBox) {
  for (const int kind : {gkBlackjack, gkMauMau, gkHearts, gkRomme})
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
      const std::string name = std::string(gameInternalName(kind)) + "_" + std::to_string(w) + "x" + std::to_string(h);
      SCOPED_TRACE(name);
      ShellScreen s(w, h, *editionByName("collection"));
      if (!s.platform) GTEST_SKIP() << "no display";
      ASSERT_TRUE(s.ok());
      const InstantFlights instant;
      ASSERT_TRUE(s.playUntilAsked(kind, 6000)) << "the player is never asked";
      TFXLDialogModel& m = s.model();
      // Only the table's own panels stay: no menu lies over the box.
      s.keepTablePanels(false);
      settleDialog(m, helpPanelDlg, 0.0f);
      const kt::Image bare = s.tableFrame();
      showinnerhelp(*s.app);
      m.openDialog(helpPanelDlg);
      settleDialog(m, helpPanelDlg);
      kt::Image shot = s.tableFrame();
      // The box as the window places it (dialog units). Looked at in a band
      // clear of its rounded corners and of the close button in the top
      // right one: its face is the rows mostly light there, its text the dark
      // ink on them.
      const TFXLDialog& dl = m.dialog(helpPanelDlg);
      const int px0 = dl.x * w / 807, px1 = (dl.x + dl.width) * w / 807;
      const int py0 = dl.y * h / 607, py1 = (dl.y + dl.height) * h / 607;
      const int side = (px1 - px0) / 8, bx0 = px0 + side, bx1 = px1 - std::max(side, std::max(30, w / 14));
      ASSERT_GT(bx1 - bx0, 20) << "a box too narrow to look at";
      const auto count = [&](int y, bool (*what)(const uint8_t*)) {
        int n = 0;
        for (int x = bx0; x < bx1; ++x) n += what(shot.pixel(x, y));
        return n;
      };
      InkBox box, text;
      // The face reaches a little above the box, and a plate may stand
      // just below it.
      for (int y = std::max(0, py0 - 12 * h / 607); y < std::min(h, py1 + 3 * h / 607); ++y)
        if (count(y, face) * 2 >= bx1 - bx0) {
          box.x0 = bx0, box.x1 = bx1;
          box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
        }
      // A row of text, not a stray dark pixel of the rim; from the label's
      // left edge, where a short last row stands, clear of the rounded
      // corner: on a narrow box the corner's dark curve beside the face's top
      // rows passed for a row of text.
      const int tx0 = px0 + std::max(6, dl.el(helpPanelTextId).x * w / 807);
      const auto textCount = [&](int y) {
        int n = 0;
        for (int x = tx0; x < bx1; ++x) n += textInk(shot.pixel(x, y));
        return n;
      };
      for (int y = box.y0; y <= box.y1; ++y)
        if (textCount(y) * 30 >= bx1 - tx0) {
          text.x0 = tx0, text.x1 = bx1;
          text.y0 = std::min(text.y0, y), text.y1 = std::max(text.y1, y);
        }
      ASSERT_FALSE(box.empty()) << "no hint box drawn";
      ASSERT_FALSE(text.empty()) << "no text in the hint box " << box.str();
      const int above = text.y0 - box.y0, below = box.y1 - text.y1;
      markTopAndBottom(shot, box);
      markTopAndBottom(shot, text);
      EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("hinttext_" + name + ".png"), shot));
      // Within a pixel or two of the middle at 640 x 480 (a Blackjack hint
      // stood a whole empty row low, every other a third of a row).
      EXPECT_LE(std::abs(above - below), std::max(3, h / 120))
          << "the text " << text.str() << " in the box " << box.str() << ": " << above << " px above, " << below
          << " px below";
    }
}

// The dialogs are fitted to the window again while the game goes on (a score
// sheet laid out does it): the box set full width by it comes back to the
// place it had, narrowed and moved off the cards, with its text's height;
// it stayed full width over the cards until they next moved.
TEST(HintText, KeepsItsPlaceThroughADialogRelayout) {
  bool refitted = false;
  for (const int kind : {gkRomme, gkMauMau, gkHearts})
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
      SCOPED_TRACE(std::string(gameInternalName(kind)) + "_" + std::to_string(w) + "x" + std::to_string(h));
      ShellScreen s(w, h, *editionByName("collection"));
      if (!s.platform) GTEST_SKIP() << "no display";
      ASSERT_TRUE(s.ok());
      s.stepClock();
      const InstantFlights instant;
      ASSERT_TRUE(s.playUntilAsked(kind, 6000)) << "the player is never asked";
      TFXLDialogModel& m = s.model();
      showinnerhelp(*s.app);
      m.openDialog(helpPanelDlg);
      settleDialog(m, helpPanelDlg);
      const TFXLDialog& dl = m.dialog(helpPanelDlg);
      const auto place = [&] { return std::array<int, 4>{dl.x, dl.y, dl.width, dl.height}; };
      const std::array<int, 4> before = place();
      s.app->dialogs.relayoutAll();
      refitted = refitted || place() != before;
      for (int i = 0; i < 5; ++i) s.runFrame(false);
      EXPECT_EQ(place(), before) << "x, y, width, height";
      const TFXLElement& label = dl.el(helpPanelTextId);
      const int rows = label.maxRows > 0 ? label.maxRows
                                         : labelLineCount(s.app->readCaption(helpPanelDlg, helpPanelTextId),
                                                          fxlRound(label.baseWidth / 1.22), label.narrowRows,
                                                          label.narrowChars);
      EXPECT_EQ(dl.height, hintBoxHeight(rows, label.scale)) << "the box is not as high as its " << rows << " rows";
    }
  // Else no box here stood narrowed or aside, and the relayout moved none.
  EXPECT_TRUE(refitted) << "no relayout changed a box";
}

}  // namespace
