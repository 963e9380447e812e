// The info panel and the window's own buttons over a dealt Tolb table: the
// divider and the mark that no game uses stay off the table, the divider,
// once shown, is one line, and the minimise button shows its bar rather than
// an empty plate. Kept as screenshots/infopanel_tolb_<w>x<h>.png; Doppelkopf's
// announcement marks as screenshots/infopanel_doppelkopf_<w>x<h>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/scenelink.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "framework/fxlapp.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/doppelkopf/doppelkopfstate.h"

namespace {

TEST(InfoPanel, NoStrayDividerOrMarkAndTheMinimiseButtonDrawn) {
  for (const auto& [w, h] : {std::pair{1024, 768}, {1920, 1080}}) {
    ShellScreen s(w, h);
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(s.deal(gkTolb, 3, 10)) << "no deal";
    s.showOnly(ipanelDlg);
    s.model().openDialog(ipanelDlg);
    const int wp = s.app->dialogs.ids.windowPanel;
    s.model().setDialogShown(wp, 1);
    settleDialog(s.model(), wp);
    s.draw();
    s.save("infopanel_tolb");

    const TFXLDialog& ip = s.model().dialog(ipanelDlg);
    const TFXLElement& d = ip.el(ipanelDividerId);
    const TFXLElement& mark = ip.el(ipanelMarkId);
    const double y = ip.y + d.y;
    const auto inkAt = [&](int row, double x0, double x1) {
      int n = 0;
      for (int x = int(s.px(x0)); x < int(s.px(x1)); ++x) n += !ShellScreen::isFelt(s.frame.pixel(x, row));
      return n;
    };
    const auto mostInk = [&](double y0, double y1, double x0, double x1) {
      int most = 0;
      for (int row = int(s.py(y0)); row < int(s.py(y1)); ++row) most = std::max(most, inkAt(row, x0, x1));
      return most;
    };
    // Nothing fills them: the divider's row shows no ink (beyond the window's
    // edge), and showing the mark changes its corner (it was not drawn before).
    EXPECT_EQ(mostInk(y - 10, y + 60, 8, 320), 0) << w << "x" << h << ": a stray divider";
    const auto before = s.frame;
    s.model().setVisibleNow(ipanelDlg, ipanelMarkId, true);
    s.draw();
    int changed = 0;
    for (int py = int(s.py(ip.y + mark.y - 30)); py < int(s.py(ip.y + mark.y + 30)); ++py)
      for (int px = 0; px < int(s.px(ip.x + mark.x + 40)); ++px)
        changed += std::memcmp(before.pixel(px, py), s.frame.pixel(px, py), 3) != 0;
    EXPECT_GT(changed, 0) << w << "x" << h << ": a stray mark";
    s.model().setVisibleNow(ipanelDlg, ipanelMarkId, false);

    // Shown, the divider's 61 hyphens lie on one line (a broken line stops short).
    s.model().setVisibleNow(ipanelDlg, ipanelDividerId, true);
    s.draw();
    EXPECT_GT(mostInk(y - 10, y + 60, 0, 320), int(s.px(175))) << w << "x" << h << ": the divider is not one whole line";
    s.model().setVisibleNow(ipanelDlg, ipanelDividerId, false);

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

// Re has said "Keine 90": the panel's second entry shows the struck-through
// 90 on its wooden plate, the first Re's gold seal.
TEST(InfoPanel, DoppelkopfShowsAnAnnouncedLevel) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  ASSERT_TRUE(s.deal(gkDoppelkopf, 4, 12)) << "no deal";
  TDoppelkopfSeat& game = doppelkopfRegion().seats[0];
  game.reLevel = 2;
  game.kontraLevel = 0;
  doppelkopfPanels();
  s.showOnly(ipanelDlg);
  s.draw();
  s.save("infopanel_doppelkopf");

  const TFXLDialog& ip = s.model().dialog(ipanelDlg);
  const auto count = [&](int n, auto&& wanted) {
    const TFXLElement& e = ip.el(n);
    int hits = 0;
    for (int py = int(s.py(ip.y + e.y)); py < int(s.py(ip.y + e.y + e.height)); ++py)
      for (int px = int(s.px(ip.x + e.x)); px < int(s.px(ip.x + e.x + e.width)); ++px)
        hits += wanted(s.frame.pixel(px, py));
    return hits;
  };
  const auto red = [](const uint8_t* p) { return p[0] > 150 && p[1] < 80 && p[2] < 80; };
  const auto wood = [](const uint8_t* p) { return p[0] > 85 && p[0] < 150 && p[1] > 45 && p[1] < 95 && p[2] < 60; };
  const auto gold = [](const uint8_t* p) { return p[0] > 180 && p[1] > 130 && p[1] < 200 && p[2] < 100; };
  EXPECT_TRUE(ip.el(2).visible);
  EXPECT_FALSE(ip.el(3).visible);
  EXPECT_GT(count(2, red), 20) << "no red stroke on the second entry";
  EXPECT_GT(count(2, wood), 100) << "no wooden plate on the second entry";
  EXPECT_GT(count(1, gold), 100) << "no gold Re seal on the first entry";
  EXPECT_LT(count(1, red), 10) << "the first entry shows a level, not the party";
}

// The in-game bar's last-trick button shows what it does: cream cards on its
// amber disc, not a bare disc. Kept as screenshots/ingamebar_lasttrick_<w>x<h>.png.
TEST(InfoPanel, TheLastTrickButtonShowsCards) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  ASSERT_TRUE(s.deal(gkTolb, 3, 10)) << "no deal";
  s.showOnly(ingameBarDlg);
  s.model().setVisibleNow(ingameBarDlg, barLastTrickId, true);
  s.draw();
  s.save("ingamebar_lasttrick");
  const TFXLDialog& bar = s.model().dialog(ingameBarDlg);
  const TFXLElement& b = bar.el(barLastTrickId);
  int cream = 0, amber = 0;
  for (int py = int(s.py(bar.y + b.y + b.height * 0.2)); py < int(s.py(bar.y + b.y + b.height * 0.8)); ++py)
    for (int px = int(s.px(bar.x + b.x + b.width * 0.2)); px < int(s.px(bar.x + b.x + b.width * 0.8)); ++px) {
      const uint8_t* p = s.frame.pixel(px, py);
      cream += p[0] > 215 && p[1] > 200 && p[2] > 160;
      amber += p[0] > 180 && p[1] > 120 && p[1] < 190 && p[2] < 90;
    }
  EXPECT_GT(amber, 10) << "no button drawn";
  EXPECT_GT(cream, amber / 4) << "the button is a bare disc";
}

// Every button of the in-game bar shows a picture of its own that says what
// it does: the auto-finish drew the sound icon and the concede button the
// "i" of an info button. The auto-finish shows two arrow heads running
// forward, each at its fullest on the left; the concede button a light flag
// beside its dark pole. Kept as screenshots/ingamebar_buttons_<w>x<h>.png.
TEST(InfoPanel, EveryBarButtonHasAPictureOfItsOwn) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  ASSERT_TRUE(s.deal(gkTolb, 3, 10)) << "no deal";
  s.showOnly(ingameBarDlg);
  const int32_t buttons[] = {1, barHelpId, barLastTrickId, barChatId, barNameId, barAutoFinishId, barConcedeId};
  // One below the other, below the window's own buttons, so that none covers another.
  int y = 150;
  for (const int32_t e : buttons) {
    s.model().element(ingameBarDlg, e).y = y;
    y += s.model().element(ingameBarDlg, e).height + 20;
    s.model().setVisibleNow(ingameBarDlg, e, true);
  }
  s.draw();
  s.save("ingamebar_buttons");
  const TFXLDialog& bar = s.model().dialog(ingameBarDlg);
  struct TBox {
    int x0, y0, x1, y1;
  };
  const auto box = [&](int32_t e, double l, double t, double r, double b) {
    const TFXLElement& el = bar.el(e);
    return TBox{int(s.px(bar.x + el.x + el.width * l)), int(s.py(bar.y + el.y + el.height * t)),
                int(s.px(bar.x + el.x + el.width * r)), int(s.py(bar.y + el.y + el.height * b))};
  };
  // A button's picture on a 6 x 6 grid of mean colours.
  const auto look = [&](int32_t e) {
    const TBox b = box(e, 0.1, 0.1, 0.9, 0.9);
    std::vector<double> cells(6 * 6 * 3, 0.0);
    std::vector<int> n(6 * 6, 0);
    for (int py = b.y0; py < b.y1; ++py)
      for (int px = b.x0; px < b.x1; ++px) {
        const int c = (py - b.y0) * 6 / (b.y1 - b.y0) * 6 + (px - b.x0) * 6 / (b.x1 - b.x0);
        const uint8_t* p = s.frame.pixel(px, py);
        for (int k = 0; k < 3; ++k) cells[size_t(c * 3 + k)] += p[k];
        ++n[size_t(c)];
      }
    for (size_t c = 0; c < n.size(); ++c)
      for (int k = 0; k < 3; ++k) cells[c * 3 + size_t(k)] /= std::max(1, n[c]);
    return cells;
  };
  for (size_t i = 0; i < std::size(buttons); ++i)
    for (size_t j = i + 1; j < std::size(buttons); ++j) {
      const std::vector<double> a = look(buttons[i]), b = look(buttons[j]);
      double d = 0;
      for (size_t k = 0; k < a.size(); ++k) d += std::abs(a[k] - b[k]);
      EXPECT_GT(d / double(a.size()), 12) << "bar buttons " << buttons[i] << " and " << buttons[j]
                                          << " show the same picture";
    }
  const auto dark = [](const uint8_t* p) { return p[0] < 110 && p[1] < 80 && p[2] < 60; };
  const auto cream = [](const uint8_t* p) { return p[0] > 215 && p[1] > 200 && p[2] > 160; };
  {
    // Ink height column by column, inside the disc's rim; a rise by a third
    // of the tallest starts a new head.
    const TBox b = box(barAutoFinishId, 0.15, 0.2, 0.85, 0.8);
    std::vector<int> height;
    for (int px = b.x0; px < b.x1; ++px) {
      int h = 0;
      for (int py = b.y0; py < b.y1; ++py) h += dark(s.frame.pixel(px, py));
      if (h > 1) height.push_back(h);
    }
    ASSERT_FALSE(height.empty()) << "the auto-finish button shows no mark";
    const int tallest = *std::max_element(height.begin(), height.end());
    std::vector<std::pair<int, int>> heads;  // first and last column's height
    for (size_t i = 0; i < height.size(); ++i)
      if (i == 0 || height[i] - height[i - 1] > tallest / 3)
        heads.push_back({height[i], height[i]});
      else
        heads.back().second = height[i];
    EXPECT_EQ(heads.size(), 2u) << "the auto-finish shows no two arrow heads";
    for (const auto& [first, last] : heads) {
      EXPECT_GE(first, tallest * 7 / 10) << "an arrow head not at its fullest on the left";
      EXPECT_LE(last, tallest * 4 / 10) << "an arrow head not pointing forward";
    }
  }
  {
    const TBox flag = box(barConcedeId, 0.45, 0.28, 0.7, 0.48), pole = box(barConcedeId, 0.2, 0.1, 0.5, 0.9);
    int light = 0, all = 0;
    for (int py = flag.y0; py < flag.y1; ++py)
      for (int px = flag.x0; px < flag.x1; ++px) light += cream(s.frame.pixel(px, py)), ++all;
    EXPECT_GT(light, all / 2) << "the concede button shows no white flag";
    int longest = 0;
    for (int px = pole.x0; px < pole.x1; ++px) {
      int h = 0;
      for (int py = pole.y0; py < pole.y1; ++py) h += dark(s.frame.pixel(px, py));
      longest = std::max(longest, h);
    }
    EXPECT_GT(longest, (pole.y1 - pole.y0) * 7 / 10) << "the concede button's flag has no pole";
  }
  {
    // The chat button: a speech balloon, light across the button's middle
    // with three dark dots of talk in a row (it showed a list's up arrow).
    const TBox area = box(barChatId, 0.28, 0.3, 0.72, 0.56);
    int dots = 0, light = 0, all = 0;
    for (int py = area.y0; py < area.y1; ++py) {
      int runs = 0;
      for (int px = area.x0; px < area.x1; ++px) {
        const bool ink = dark(s.frame.pixel(px, py));
        runs += ink && (px == area.x0 || !dark(s.frame.pixel(px - 1, py)));
        light += cream(s.frame.pixel(px, py)), ++all;
      }
      dots = std::max(dots, runs);
    }
    EXPECT_EQ(dots, 3) << "the chat button shows no three dots of talk";
    EXPECT_GT(light, all / 2) << "the chat button shows no light balloon";
  }
}

// Rommé's two sort buttons say what they sort by: by suit the four suits,
// black and red; by rank three cards in a row, each taller than the last.
// They showed "!" and "?". Kept as screenshots/romme_sortbuttons_<w>x<h>.png.
TEST(InfoPanel, RommeSortButtonsShowWhatTheySortBy) {
  for (const auto& [w, h] : {std::pair{640, 480}, {1920, 1080}}) {
    ShellScreen s(w, h);
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.showOnly(rommeSortMenuDlg);
    TFXLDialog& menu = s.model().dialog(rommeSortMenuDlg);
    // Side by side in the open, apart from the window's own buttons.
    for (const int32_t e : {rommeSortSuitBtn, rommeSortRankBtn}) {
      menu.el(e).x = int16_t(300 - menu.x + (e == rommeSortSuitBtn ? 0 : 80));
      menu.el(e).y = int16_t(250 - menu.y);
      s.model().setVisibleNow(rommeSortMenuDlg, e, true);
    }
    s.draw();
    s.save("romme_sortbuttons");
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    // The pixels of a button inside its rim, a fraction of its size in.
    const auto inside = [&](int32_t e, double in, const auto& each) {
      const TFXLElement& el = menu.el(e);
      const int x0 = int(s.px(menu.x + el.x + el.width * in)), x1 = int(s.px(menu.x + el.x + el.width * (1 - in)));
      const int y0 = int(s.py(menu.y + el.y + el.height * in)), y1 = int(s.py(menu.y + el.y + el.height * (1 - in)));
      for (int px = x0; px < x1; ++px)
        for (int py = y0; py < y1; ++py) each(px, py, s.frame.pixel(px, py));
    };
    const auto dark = [](const uint8_t* p) { return p[0] < 90 && p[1] < 80 && p[2] < 70; };
    const auto red = [](const uint8_t* p) { return p[0] > 150 && p[1] < 80 && p[2] < 80; };
    int reds = 0, darks = 0, all = 0;
    inside(rommeSortSuitBtn, 0.15, [&](int, int, const uint8_t* p) { reds += red(p), darks += dark(p), ++all; });
    EXPECT_GT(reds, all / 20) << at << ": the suit button shows no red suits";
    EXPECT_GT(darks, all / 20) << at << ": the suit button shows no black suits";
    // Ink height column by column: runs of columns inked more than a
    // quarter of the tallest are the cards (the rim's arc inks a few pixels).
    std::vector<int> height;
    const TFXLElement& rank = menu.el(rommeSortRankBtn);
    const int x0 = int(s.px(menu.x + rank.x + rank.width * 0.2));
    inside(rommeSortRankBtn, 0.2, [&](int px, int, const uint8_t* p) {
      if (size_t(px - x0) >= height.size()) height.resize(size_t(px - x0) + 1, 0);
      height[size_t(px - x0)] += dark(p);
    });
    const int tallest = height.empty() ? 0 : *std::max_element(height.begin(), height.end());
    std::vector<int> cards;  // the tallest column of each run
    for (size_t i = 0; i < height.size(); ++i) {
      if (height[i] <= tallest / 4) continue;
      if (i == 0 || height[i - 1] <= tallest / 4) cards.push_back(0);
      cards.back() = std::max(cards.back(), height[i]);
    }
    ASSERT_EQ(cards.size(), 3u) << at << ": the rank button shows no three cards";
    EXPECT_LT(cards[0], cards[1]) << at << ": the rank button's cards do not rise";
    EXPECT_LT(cards[1], cards[2]) << at << ": the rank button's cards do not rise";
  }
}

// The last-trick button lays the trick just taken on the dimmed table while
// its dialog shows: the dialog showed its title over the table, the trick
// never came. The trick lies on its dialog's panel (its cards stood bare on
// the dimmed cloth). Kept as screenshots/tolb_lasttrick_<w>x<h>.png.
TEST(InfoPanel, TheLastTrickButtonShowsTheLastTrick) {
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h);
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // Each frame moves the clock on by the same time, so that where the deal
    // stands when the player is asked does not hang on how fast frames come.
    s.stepClock();
    ASSERT_TRUE(s.playUntilAskedAnswering(gkTolb, 40000, [] { return cg.gs.phase == 4 && pileAt(17).count == 6; }))
        << "no trick taken";
    const kt::Image before = s.tableFrame();
    s.app->clickElement(ingameBarDlg, barLastTrickId);
    ASSERT_TRUE(s.model().dialog(lastTrickDlg).shown) << "the button opens no display";
    for (int i = 0; i < 300 && s.model().dialog(lastTrickDlg).fade.level < 1.0f; ++i) s.tableFrame();
    EXPECT_GT(s.services->tolbLastTrickFade(), 0.99f) << "the table does not show the last trick";
    s.frame = s.tableFrame();
    s.save("tolb_lasttrick");
    // The trick's three faces stand out of the dimmed table.
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    EXPECT_GT(env.lastTrickFade, 0.99f);
    int brighter = 0;
    for (int y = 0; y < s.frame.height; ++y)
      for (int x = 0; x < s.frame.width; ++x) {
        const uint8_t *p = s.frame.pixel(x, y), *q = before.pixel(x, y);
        brighter += p[0] > 200 && p[1] > 200 && p[2] > 200 && (q[0] < 150 || q[1] < 150);
      }
    EXPECT_GT(brighter, s.frame.width * s.frame.height / 100) << "no card of the last trick drawn";
    // Down the panel's left and right parts, beside the cards: the panel's
    // light face, not the dimmed cloth or the hands' backs.
    const TFXLDialog& shown = s.model().dialog(lastTrickDlg);
    int face = 0, looked = 0;
    for (const double across : {0.12, 0.88})
      for (double down = 0.3; down < 0.8; down += 0.01) {
        const uint8_t* p = s.frame.pixel(int(s.px(shown.x + shown.width * across)),
                                           int(s.py(shown.y + shown.height * down)));
        face += p[0] > 170 && p[1] > 170 && p[2] > 140 && std::abs(p[0] - p[1]) < 40;
        ++looked;
      }
    EXPECT_GT(face, looked * 3 / 5) << "the last trick lies on no panel: " << face << " of " << looked << " light";
  }
}

}  // namespace
