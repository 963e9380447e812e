// The score list of the chip games as the window draws it, at 640 x 480 and
// 1920 x 1080: every column of the standings shows its text whole (the money
// column was cut to ".." in its header and its rows). Kept as
// screenshots/scorelist_standings_<w>x<h>.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/results.h"
#include "core/scoresheet.h"
#include "framework/fonts.h"

namespace {

struct Size {
  int w, h;
};

class ScoreListScreen : public ::testing::TestWithParam<Size> {};

// A game of Blackjack at four seats has just ended; seat 4 is out of money.
void showStandings(ShellScreen& screen) {
  cg.header.gameKind = gkBlackjack;
  playerCount = 4;
  const char* names[] = {"", "Spieler", "Sabine", "Bank", "Waltraud"};
  for (int s = 1; s <= 4; ++s) cg.seatName(s).set(names[s]);
  TGameResult r;
  r.points[1] = -2, r.points[2] = 400;
  clearScoreDialogLists(scoreDialog(), playerCount + 2, playerCount + 3);
  fillScoreDialogAfterGame(r, false, "");
  screen.showOnly(scoreListDlg);
}

TEST_P(ScoreListScreen, TheStandingsShowEveryColumnWhole) {
  ShellScreen screen(GetParam().w, GetParam().h);
  if (!screen.ok()) GTEST_SKIP() << "no display";
  showStandings(screen);

  struct Drawn {
    std::string text, shown;
  };
  std::vector<Drawn> drawn;
  screen.app->graphics->textDrawn = [&](std::string_view text, const TTextLayout& layout) {
    drawn.push_back({std::string(text), layout.shownText});
  };
  screen.draw();
  screen.app->graphics->textDrawn = nullptr;
  screen.save("scorelist_standings");
  cg.header.gameKind = gkNone;

  const std::string cash = screen.app->svc.getFragment("f_cash");
  bool cashShown = false;
  for (const Drawn& d : drawn) {
    cashShown = cashShown || d.shown == cash;
    const bool cut = d.shown.size() >= 2 && d.shown.compare(d.shown.size() - 2, 2, "..") == 0 &&
                     (d.text.size() < 2 || d.text.compare(d.text.size() - 2, 2, "..") != 0);
    EXPECT_FALSE(cut) << "\"" << d.text << "\" drawn as \"" << d.shown << "\"";
  }
  EXPECT_TRUE(cashShown) << "the money column's header";
}

// The button under the standings ("Weiter", "Ende") stands whole inside the
// panel, clear of its rim, in the middle of it.
TEST_P(ScoreListScreen, TheStandingsButtonStandsInTheMiddleInsideThePanel) {
  ShellScreen screen(GetParam().w, GetParam().h);
  if (!screen.ok()) GTEST_SKIP() << "no display";
  showStandings(screen);
  TFXLDialogModel& m = screen.model();
  const kt::Image with = screen.draw();
  m.setVisibleNow(scoreListDlg, 2, false);
  const kt::Image without = screen.draw();
  m.setVisibleNow(scoreListDlg, 2, true);
  const InkBox button = inkBetween(with, without);
  const InkBox panel = panelInk(screen, scoreListDlg);
  screen.draw();
  screen.save("scorelist_standings_button");
  cg.header.gameKind = gkNone;
  ASSERT_FALSE(button.empty()) << "no button drawn";
  ASSERT_FALSE(panel.empty()) << "no panel drawn";
  // The panel's rim is about 10 units wide: the button keeps 5 more.
  const int mx = int(std::lround(screen.px(15))), my = int(std::lround(screen.py(15)));
  EXPECT_TRUE(button.x0 >= panel.x0 + mx && button.x1 <= panel.x1 - mx && button.y0 >= panel.y0 + my &&
              button.y1 <= panel.y1 - my)
      << "the button " << button.str() << " is not 15 units inside the panel " << panel.str();
  const int off = (button.x0 + button.x1) - (panel.x0 + panel.x1);  // twice the centres' distance
  EXPECT_LE(std::abs(off), 2 * std::lround(screen.px(4))) << "the button " << button.str() << " stands off the middle of "
                                                          << panel.str();
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ScoreListScreen, ::testing::Values(Size{640, 480}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
