// The help window as the program fills it for the game in play, on the
// smallest window and a wide one: its title, its two headings and its two
// tab frames each stand clear of the others (the title lay across both
// frames' top edges, squeezed between the headings). Kept as
// screenshots/helpdlg_<w>x<h>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "framework/fxlapp.h"

namespace {

TEST(HelpDialog, TitleHeadingsAndFramesStandClearOfEachOther) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h);
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    cg.header.gameKind = gkTolb;
    cg.gs.menuGameKind = gkTolb;
    s.services->buildhelp("");
    s.showOnly(helpDlg);
    TFXLDialogModel& m = s.model();
    const kt::Image whole = s.draw();
    s.save("helpdlg");

    // Each text's ink: the window drawn without it.
    const auto textInk = [&](int e) {
      const std::string caption = m.readCaption(helpDlg, e);
      m.setCaption(helpDlg, e, "");
      const InkBox ink = inkBetween(whole, s.draw());
      m.setCaption(helpDlg, e, caption);
      return ink;
    };
    const auto frameInk = [&](int e) {
      const TFXLElement kept = m.element(helpDlg, e);
      m.setVisibleNow(helpDlg, e, false);
      const InkBox ink = inkBetween(whole, s.draw());
      m.element(helpDlg, e) = kept;
      return ink;
    };
    // The headings stand just before the contents list.
    struct Part {
      std::string name;
      InkBox ink;
    };
    const std::vector<Part> parts = {
        {"the title", textInk(1)},
        {"\"Hilfethemen\"", textInk(helpContentsListId - 2)},
        {"\"Suchen\"", textInk(helpContentsListId - 1)},
        {"the left frame", frameInk(helpTabFrameIds[0])},
        {"the right frame", frameInk(helpTabFrameIds[1])},
    };
    EXPECT_EQ(m.readCaption(helpDlg, helpContentsListId - 2), "Hilfethemen");
    for (const Part& p : parts) EXPECT_FALSE(p.ink.empty()) << at << ": " << p.name << " not drawn";
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(parts[i].ink.overlaps(parts[j].ink))
            << at << ": " << parts[i].name << " at " << parts[i].ink.str() << " lies on " << parts[j].name << " at "
            << parts[j].ink.str();
    // The title stands on the panel clear of its rim: below the rim's outer
    // edge, found down the column through the left heading from the top.
    const int column = (parts[1].ink.x0 + parts[1].ink.x1) / 2;
    int panelTop = 0;
    while (panelTop < whole.height && ShellScreen::isFelt(whole.pixel(column, panelTop))) ++panelTop;
    EXPECT_GT(parts[0].ink.y0, panelTop + s.py(10)) << at << ": the title at " << parts[0].ink.str() << " leaves the panel";
    // The title stands above everything else, the headings above their frames.
    EXPECT_LT(parts[0].ink.y1, std::min(parts[1].ink.y0, parts[2].ink.y0)) << at;
    EXPECT_LT(parts[1].ink.y1, parts[3].ink.y0) << at;
    EXPECT_LT(parts[2].ink.y1, parts[4].ink.y0) << at;
  }
}

}  // namespace
