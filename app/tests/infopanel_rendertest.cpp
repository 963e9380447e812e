// The info panel and the window's own buttons over a dealt Tolb table: the
// divider line is drawn, and the minimise button shows its bar rather than an
// empty plate. Kept as screenshots/infopanel_tolb_<w>x<h>.png.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/piles.h"
#include "framework/fxlapp.h"

namespace {

TEST(InfoPanel, DividerOnOneLineAndTheMinimiseButtonDrawn) {
  for (const auto& [w, h] : {std::pair{1024, 768}, {1920, 1080}}) {
    ShellScreen s(w, h);
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    playerCount = 3;
    s.services->setPlayState(1);
    s.services->newGame(gkTolb, false, false);
    for (int i = 0; i < 600 && !(playState == 1 && pileAt(1).count == 10); ++i) s.app->runFrame(false);
    ASSERT_EQ(pileAt(1).count, 10) << "no deal";
    s.showOnly(ipanelDlg);
    s.model().openDialog(ipanelDlg);
    const int wp = s.app->dialogs.ids.windowPanel;
    s.model().setDialogShown(wp, 1);
    settleDialog(s.model(), wp);
    s.draw();
    s.save("infopanel_tolb");

    // The divider: hyphens drawn along its row, nothing on a second line below.
    const TFXLDialog& ip = s.model().dialog(ipanelDlg);
    const TFXLElement& d = ip.el(ipanelDividerId);
    const double y = ip.y + d.y;
    // Its row of hyphens: all 61 on one line (a broken line stops short).
    const auto inkAt = [&](int row) {
      int n = 0;
      for (int x = 0; x < int(s.px(320)); ++x) n += !ShellScreen::isFelt(s.frame.pixel(x, row));
      return n;
    };
    int most = 0;
    for (int row = int(s.py(y - 10)); row < int(s.py(y + 60)); ++row)
      most = std::max(most, inkAt(row));
    EXPECT_GT(most, int(s.px(175))) << w << "x" << h << ": the divider is not one whole line";

    // The minimise button: its bar is dark ink in the lower half of the plate.
    const TFXLDialog& win = s.model().dialog(wp);
    const TFXLElement& m = win.el(2);
    int ink = 0;
    for (int py = int(s.py(win.y + m.y + m.height * 0.55)); py < int(s.py(win.y + m.y + m.height * 0.75)); ++py)
      for (int px = int(s.px(win.x + m.x + m.width * 0.35)); px < int(s.px(win.x + m.x + m.width * 0.65)); ++px) {
        const uint8_t* p = s.frame.pixel(px, py);
        ink += p[0] < 110 && p[1] < 80 && p[2] < 60;
      }
    EXPECT_GT(ink, 4) << w << "x" << h << ": the minimise button shows an empty plate";
  }
}

}  // namespace
