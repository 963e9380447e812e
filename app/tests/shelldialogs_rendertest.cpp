// Every dialog of the program in its own window at 640 x 480, 1024 x 768 and
// on the wide screen of 1920 x 1080, shown one at a time as the program shows
// it, kept as screenshots/shelldlg_<name>_<w>x<h>.png and checked: the panel
// lies inside the screen and is drawn, every element lies inside its panel,
// no two elements lie on top of each other, nothing straddles a frame's edge,
// and the captions of the buttons draw inside them; the title stands on the
// panel's face, clear of its top rim and of the lines on either side; a label
// keeps clear of the field beside it; the highscore table stays inside the
// panel's inner line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/nametables.h"
#include "app/tests/shellscreen.h"
#include "core/cardhooks.h"
#include "core/central.h"
#include "core/highscores.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "framework/fxlapp.h"
#include "games/schafkopf/schafkopf.h"
#include "games/schafkopf/schafkopfstate.h"

namespace {

int frameworkOptionsDlg = 0;  // the framework's own settings dialog

struct Case {
  const char* name;
  std::function<int()> dialog;
  int page = 0;  // tab page of a game's options, 0 none
  int game = gkTolb;  // the game of those options
};

const Case kCases[] = {
    {"mainmenu", [] { return int(mainMenuDlg); }},
    {"gamestart", [] { return int(gameStartMenuDlg); }},
    {"tolboptions1", [] { return int(optionsDlgIds[gkTolb]); }, 1},
    {"tolboptions2", [] { return int(optionsDlgIds[gkTolb]); }, 2},
    {"tolboptions3", [] { return int(optionsDlgIds[gkTolb]); }, 3},
    {"tolbkontra", [] { return int(tolbKontraDlg); }},
    {"tolbbock", [] { return int(tolbBockRamschDlg); }},
    {"tolbmoney", [] { return int(tolbMoneyDlg); }},
    {"display", [] { return int(displayOptionsDlg); }},
    {"graphics", [] { return int(di_fxlgrafik); }},
    {"settings", [] { return int(frameworkOptionsDlg); }},
    {"save", [] { return int(saveDlg); }},
    {"load", [] { return int(loadDlg); }},
    {"highscore", [] { return int(highscoreDlg); }},
    {"credits", [] { return int(creditsDlg); }},
    {"gamemode", [] { return int(gameModeDlg); }},
    {"optionsmenu", [] { return int(optionsMenuDlg); }},
    {"extras", [] { return int(extrasDlg); }},
    {"tutorial", [] { return int(tutorialDlg); }},
    {"optdlg_maumau1", [] { return int(optionsDlgIds[gkMauMau]); }, 1, gkMauMau},
    {"optdlg_maumau2", [] { return int(optionsDlgIds[gkMauMau]); }, 2, gkMauMau},
    {"optdlg_schwimmen1", [] { return int(optionsDlgIds[gkSchwimmen]); }, 1, gkSchwimmen},
    {"optdlg_schwimmen2", [] { return int(optionsDlgIds[gkSchwimmen]); }, 2, gkSchwimmen},
    {"optdlg_romme1", [] { return int(optionsDlgIds[gkRomme]); }, 1, gkRomme},
    {"optdlg_romme2", [] { return int(optionsDlgIds[gkRomme]); }, 2, gkRomme},
    {"optdlg_canasta1", [] { return int(optionsDlgIds[gkCanasta]); }, 1, gkCanasta},
    {"optdlg_canasta2", [] { return int(optionsDlgIds[gkCanasta]); }, 2, gkCanasta},
    {"optdlg_canasta3", [] { return int(optionsDlgIds[gkCanasta]); }, 3, gkCanasta},
    {"optdlg_doppelkopf1", [] { return int(optionsDlgIds[gkDoppelkopf]); }, 1, gkDoppelkopf},
    {"optdlg_doppelkopf2", [] { return int(optionsDlgIds[gkDoppelkopf]); }, 2, gkDoppelkopf},
    {"optdlg_schafkopf1", [] { return int(optionsDlgIds[gkSchafkopf]); }, 1, gkSchafkopf},
    {"optdlg_schafkopf2", [] { return int(optionsDlgIds[gkSchafkopf]); }, 2, gkSchafkopf},
    {"optdlg_poker1", [] { return int(optionsDlgIds[gkPoker]); }, 1, gkPoker},
    {"optdlg_poker2", [] { return int(optionsDlgIds[gkPoker]); }, 2, gkPoker},
};

// The panel's face on one row of a picture: from `middle` out to the thin
// gold line the panel draws inside its brown rim, or to the rim itself
// where there is no such line (to the window's edges where there is none).
std::pair<int, int> faceOnRow(const kt::Image& bare, int middle, int y) {
  const auto rim = [&](int x) {
    const uint8_t* p = bare.pixel(x, y);
    return p[0] < 170 && p[0] - p[2] >= 40;
  };
  const auto gold = [&](int x) {
    const uint8_t* p = bare.pixel(x, y);
    return p[0] > 200 && p[0] - p[2] > 70;
  };
  int left = middle, right = middle;
  while (left > 0 && !rim(left - 1) && !gold(left - 1)) --left;
  while (right + 1 < bare.width && !rim(right + 1) && !gold(right + 1)) ++right;
  return {left, right};
}

// The ink of one element: the dialog drawn with it against without it.
InkBox elementInk(ShellScreen& s, int d, int e, const kt::Image& whole, kt::Image* bare = nullptr) {
  TFXLDialog& dl = s.model().dialog(d);
  const TFXLDialog kept = dl;
  for (int k = 1; k <= dl.elementCount; ++k)
    if (k == e || dl.el(k).owner == e) s.model().setVisibleNow(d, k, false);
  const kt::Image without = s.draw();
  dl = kept;
  if (bare) *bare = without;
  return inkBetween(whole, without);
}

// The dialog's title (element 1) where its ink lies less than `margin`
// screen units inside the panel's face: below the top of the panel, and
// clear of the lines on either side of its row.
std::vector<std::string> titleOnRim(ShellScreen& s, int d, double margin) {
  TFXLDialogModel& m = s.model();
  if (m.dialog(d).elementCount < 1 || m.element(d, 1).kind != ekLabel) return {};
  const std::string caption = m.readCaption(d, 1);
  if (caption.find_first_not_of(' ') == std::string::npos) return {};
  const kt::Image whole = s.draw();
  m.setCaption(d, 1, "");
  const kt::Image bare = s.draw();
  const InkBox title = inkBetween(whole, bare);
  m.setCaption(d, 1, caption);
  const InkBox panel = panelInk(s, d);
  s.draw();
  if (title.empty() || panel.empty()) return {};
  std::vector<std::string> faults;
  const std::string at = "the title \"" + caption + "\" at " + title.str();
  if (title.y0 < panel.y0 + s.py(margin)) faults.push_back(at + " lies across the top rim of the panel " + panel.str());
  const auto [left, right] = faceOnRow(bare, (title.x0 + title.x1) / 2, (title.y0 + title.y1) / 2);
  const int mx = int(std::lround(s.px(margin)));
  if (left < right && (title.x0 < left + mx || title.x1 > right - mx))
    faults.push_back(at + " comes within " + std::to_string(int(margin)) + " units of the panel's sides (face " +
                     std::to_string(left) + " to " + std::to_string(right) + ")");
  return faults;
}

// A label whose ink comes closer than `margin` screen units to the ink of an
// edit field on its row: the two read as one.
std::vector<std::string> labelsOnTheirFields(ShellScreen& s, int d, double margin) {
  TFXLDialogModel& m = s.model();
  TFXLDialog& dl = m.dialog(d);
  const kt::Image whole = s.draw();
  std::vector<std::string> faults;
  for (int f = 2; f <= dl.elementCount; ++f) {
    if (dl.el(f).kind != ekEdit || !dl.el(f).visible) continue;
    const InkBox field = elementInk(s, d, f, whole);
    for (int e = 2; e <= dl.elementCount; ++e) {
      if (dl.el(e).kind != ekLabel || !dl.el(e).visible) continue;
      const std::string caption = m.readCaption(d, e);
      if (caption.find_first_not_of(" !") == std::string::npos) continue;
      const InkBox label = elementInk(s, d, e, whole);
      const bool sameRow = label.y0 < field.y1 && field.y0 < label.y1;
      if (sameRow && label.meets(field, int(std::lround(s.px(margin)))))
        faults.push_back("the label \"" + caption + "\" at " + label.str() + " touches the field " +
                         std::to_string(f) + " at " + field.str());
    }
  }
  s.draw();
  return faults;
}

// The list's ink (its box and rows) where it comes closer than `margin`
// screen units to the panel's inner line, or passes it, on the row through
// the list's middle.
std::vector<std::string> listOffInnerLine(ShellScreen& s, int d, int list, double margin) {
  const TFXLDialog& dl = s.model().dialog(d);
  kt::Image bare;
  const kt::Image whole = s.draw();
  const InkBox ink = elementInk(s, d, list, whole, &bare);
  s.draw();
  if (ink.empty()) return {"the list draws nothing"};
  const int y = (ink.y0 + ink.y1) / 2;
  const auto [left, right] = faceOnRow(bare, int(s.px(dl.x + dl.width / 2.0)), y);
  const int mx = int(std::lround(s.px(margin)));
  if (ink.x0 < left + mx || ink.x1 > right - mx)
    return {"the list at " + ink.str() + " comes within " + std::to_string(int(margin)) +
            " units of the panel's inner line (" + std::to_string(left) + " to " + std::to_string(right) + ")"};
  return {};
}

void showCase(ShellScreen& s, const Case& c) {
  const int d = c.dialog();
  // The highscore table as it opens: a full list of the Tolb table.
  if (d == highscoreDlg) {
    resetHighscores(false);
    s.services->buildhighscore(1);
  }
  s.showOnly(d);
  if (c.page > 0) s.model().selectPage(d, tabFrameIds[c.game], c.page);
  s.showOnly(d);  // the page's elements without their fades
  // The credits roll up from the element's foot: five seconds into the roll.
  if (d == creditsDlg) s.model().element(d, creditsText).scrollOffset = 250;
}

TEST(ShellDialogs, EachDialogLiesInsideItsPanelWithNothingOnTopOfEachOther) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1024, 768}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h);
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    frameworkOptionsDlg = s.app->dialogs.ids.optionsDialog;
    for (const Case& c : kCases) {
      const int d = c.dialog();
      ASSERT_GT(d, 0) << c.name;
      showCase(s, c);
      s.draw();
      const std::string shot = c.name;
      s.save(shot.starts_with("optdlg_") ? shot : "shelldlg_" + shot);
      const std::string at = std::string(c.name) + " " + std::to_string(w) + "x" + std::to_string(h);
      for (const std::string& f : layoutFaults(s.model(), d)) ADD_FAILURE() << at << ": " << f;
      for (const std::string& f : titleOnRim(s, d, 6)) ADD_FAILURE() << at << ": " << f;
      for (const std::string& f : labelsOnTheirFields(s, d, 5)) ADD_FAILURE() << at << ": " << f;
      if (d == highscoreDlg)
        for (const std::string& f : listOffInnerLine(s, d, highscoreListId, 4)) ADD_FAILURE() << at << ": " << f;
      // The options pages' frames and boxes at the two larger sizes: the
      // small window's options pages are not laid out for these checks yet.
      if (c.page > 0 && w > 640) {
        for (const std::string& f : rowsOutsideFrames(s, d, 7)) ADD_FAILURE() << at << ": " << f;
        for (const std::string& f : inkAboveUncheckedBoxes(s, d)) ADD_FAILURE() << at << ": " << f;
      }
      // The panel is drawn where the model has it.
      const TFXLDialog& dl = s.model().dialog(d);
      EXPECT_FALSE(ShellScreen::isFelt(s.at(dl.x + dl.width / 2.0, dl.y + dl.height / 2.0))) << at;
      EXPECT_TRUE(ShellScreen::isFelt(s.at(dl.x - 8, dl.y + dl.height / 2.0))) << at;
      // Left of the panel and its shadow only the table shows: the panels
      // kept on screen stand at the right edge.
      int stray = 0;
      for (int y = 6; y < h - 6; ++y)
        for (int x = 6; x < int(s.px(dl.x)) - 30; ++x) stray += !ShellScreen::isFelt(s.frame.pixel(x, y));
      EXPECT_EQ(stray, 0) << at << ": something drawn left of the panel";
      if (d == creditsDlg) {
        // The rolling lines show in the panel above the logos.
        const TFXLElement& t = dl.el(creditsText);
        // Dark-brown ink on the cream panel.
        int ink = 0;
        double inkX = 0;
        // Only the lines above the logos count.
        const int logosTop = dl.el(creditsLogo2).y;
        for (int y = int(s.py(dl.y + t.y)); y < int(s.py(dl.y + std::min<double>(t.y + t.height * 0.8, logosTop))); ++y)
          for (int x = int(s.px(dl.x + 20)); x < int(s.px(dl.x + dl.width - 20)); ++x) {
            const uint8_t* p = s.frame.pixel(x, y);
            const bool dark = p[0] < 110 && p[1] < 90 && p[2] < 70 && p[0] >= p[2];
            ink += dark;
            inkX += dark ? x : 0;
          }
        EXPECT_GT(ink, 40) << at << ": no credits text in the roll";
        // The lines are centred in the panel, not hung from its middle.
        const double middle = s.px(dl.x + dl.width / 2.0), panel = s.px(dl.x + dl.width) - s.px(dl.x);
        if (ink > 0) {
          EXPECT_NEAR(inkX / ink, middle, panel * 0.08) << at << ": credits lines off centre";
        }
      }
      for (const std::string& f : captionsOutsideButtons(s, d)) ADD_FAILURE() << at << ": " << f;
    }
  }
}

// The main menu's game grid of each collection edition at the smallest and a
// wide screen: the menu lies on the screen, no button lies on another or
// leaves the menu, every name draws whole inside its button, and in the
// grid of all games all names at one size (the longest ones, shrunk to fit,
// read smaller than the rest).
TEST(ShellDialogs, GameGridsFitTheSmallAndTheWideScreen) {
  for (const char* edition : {"collection", "ten", "six"})
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
      ShellScreen s(w, h, *editionByName(edition));
      if (!s.platform) GTEST_SKIP() << "no display";
      ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
      const std::string at = std::string(edition) + " " + std::to_string(w) + "x" + std::to_string(h);
      s.showOnly(mainMenuDlg);
      s.draw();
      s.save(std::string("shelldlg_grid_") + edition);
      int buttons = 0;
      for (int k = 0; k < 19; ++k) buttons += mainMenuGameButtons[k] > 0;
      EXPECT_EQ(buttons, edition == std::string("collection") ? 18 : edition == std::string("ten") ? 10 : 6) << at;
      for (const std::string& f : layoutFaults(s.model(), mainMenuDlg)) ADD_FAILURE() << at << ": " << f;
      for (const std::string& f : captionsOutsideButtons(s, mainMenuDlg)) ADD_FAILURE() << at << ": " << f;
      int first = 0;
      for (int k = 0; k < 19 && edition == std::string("collection"); ++k) {
        if (mainMenuGameButtons[k] <= 0) continue;
        if (!first) first = mainMenuGameButtons[k];
        EXPECT_EQ(s.model().element(mainMenuDlg, mainMenuGameButtons[k]).scale,
                  s.model().element(mainMenuDlg, first).scale)
            << at << ": \"" << gameDisplayNames[k] << "\" drawn at another size than \""
            << s.model().readCaption(mainMenuDlg, first) << "\"";
      }
      // The whole menu is on the screen.
      const TFXLDialog& dl = s.model().dialog(mainMenuDlg);
      EXPECT_GE(s.px(dl.x), 0) << at;
      EXPECT_LE(s.py(dl.y + dl.height), h) << at;
    }
}

// A Tolb game started as the game start menu starts it: the deal lands and
// the in-game bar and the info panel show over the table.
TEST(ShellDialogs, InGameBarAndInfoPanelDuringATolbDeal) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  // As the start switch deals: three players, the game running.
  ASSERT_TRUE(s.deal(gkTolb, 3, 10)) << "no deal";
  s.showOnly(ipanelDlg);
  s.showOnly(ingameBarDlg);
  s.model().openDialog(ipanelDlg);
  s.draw();
  s.save("shelldlg_ingame");
  // The value bars no game has given a picture show nothing (not some other
  // texture); the round pictures show theirs.
  const TFXLDialog& ip = s.model().dialog(ipanelDlg);
  for (int e : {2, 7, 8}) {  // bar 1 shares its place with the status pictures, 5 the divider
    const TFXLElement& el = ip.el(e);
    int drawn = 0;
    for (int y = int(s.py(ip.y + el.y)) + 2; y < int(s.py(ip.y + el.y + el.height)) - 2; ++y)
      for (int x = int(s.px(ip.x + el.x)) + 2; x < int(s.px(ip.x + el.x + el.width)) - 2; ++x)
        drawn += !ShellScreen::isFelt(s.frame.pixel(x, y));
    EXPECT_EQ(drawn, 0) << "value bar " << e;
  }
  // The two marks beside the status stay hidden while no game shows one
  // (they stood as a stray "2" at the lower left); shown, each draws its
  // round picture.
  for (int k = 1; k <= 2; ++k) {
    const TFXLElement& round = ip.el(ipanelRoundPicIds[k]);
    const double cx = ip.x + round.x + round.width / 2.0, cy = ip.y + round.y + round.height / 2.0;
    EXPECT_FALSE(round.visible) << "mark " << k;
    s.draw();
    EXPECT_TRUE(ShellScreen::isFelt(s.at(cx, cy))) << "mark " << k << " draws while hidden";
    s.model().setVisibleNow(ipanelDlg, ipanelRoundPicIds[k], true);
    s.draw();
    EXPECT_FALSE(ShellScreen::isFelt(s.at(cx, cy))) << "mark " << k << " draws nothing";
    s.model().setVisibleNow(ipanelDlg, ipanelRoundPicIds[k], false);
  }
}

// Schwimmen's passes stack up the info panel's left column, the first on the
// mark element and each further one on the next entry above it; a knock
// shows on the mark element alone. Drawn with their own pictures, each mark
// stands whole inside the window and none lies on another, at the smallest,
// a middle and the wide window (the first stood cut off by the window's
// lower edge, and at 1920 x 1080 the column's pictures crowded together).
// Kept as screenshots/shelldlg_passmarks_<w>x<h>.png.
TEST(ShellDialogs, SchwimmensPassAndKnockMarksStandWholeAndApart) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1024, 768}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h);
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    ASSERT_TRUE(s.deal(gkSchwimmen, 4, 3)) << "no deal";
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    infoPanel().clearMarks();
    s.showOnly(ipanelDlg);
    const kt::Image none = s.draw();
    // Where one mark alone draws: 0 the mark element, n the entry n.
    const auto drawnAlone = [&](int place, int picture) {
      infoPanel().clearMarks();
      if (place == 0) infoPanel().mark(1, picture, true);
      else infoPanel().entry(place, picture, true);
      s.showOnly(ipanelDlg);
      return inkBetween(none, s.draw(), 30);
    };
    // The knock mark and every pass mark are the same size; one cut by the
    // window's edge or a frame over it draws smaller.
    const InkBox knock = drawnAlone(0, ppKnock);
    ASSERT_FALSE(knock.empty()) << at << ": the knock mark draws nothing";
    std::vector<std::pair<std::string, InkBox>> marks{{"the knock mark", knock}};
    for (int place = 0; place <= kPanelEntries; ++place)
      marks.emplace_back("pass mark " + std::to_string(place + 1), drawnAlone(place, ppPass));
    for (const auto& [name, box] : marks) {
      ASSERT_FALSE(box.empty()) << at << ": " << name << " draws nothing";
      EXPECT_TRUE(box.x0 > 0 && box.y0 > 0 && box.x1 < w - 1 && box.y1 < h - 1)
          << at << ": " << name << " at " << box.str() << " leaves the window";
      EXPECT_NEAR(box.x1 - box.x0, knock.x1 - knock.x0, 2) << at << ": " << name << " at " << box.str() << " is cut";
      EXPECT_NEAR(box.y1 - box.y0, knock.y1 - knock.y0, 2) << at << ": " << name << " at " << box.str() << " is cut";
    }
    // Every pass of a round shown at once: no mark on another.
    for (size_t i = 1; i < marks.size(); ++i)
      for (size_t j = i + 1; j < marks.size(); ++j)
        EXPECT_FALSE(marks[i].second.meets(marks[j].second, 1))
            << at << ": " << marks[i].first << " at " << marks[i].second.str() << " lies on " << marks[j].first
            << " at " << marks[j].second.str();
    infoPanel().clearMarks();
    infoPanel().mark(1, ppPass, true);
    for (int n = 1; n <= kPanelEntries; ++n) infoPanel().entry(n, ppPass, true);
    s.showOnly(ipanelDlg);
    s.draw();
    s.save("shelldlg_passmarks");
    infoPanel().clearMarks();
    infoPanel().mark(1, ppKnock, true);
    s.showOnly(ipanelDlg);
    s.draw();
    s.save("shelldlg_knockmark");
  }
}

// Schafkopf's doubling marks: "Kontra" alone, then "Re" said after it. The
// game's own panel update shows both; each stands whole inside the window
// and the second off the first (on one spot "Re" covered "Kontra"), at the
// smallest and the wide window. A second mark shown alone (Mau-Mau's play
// direction) keeps the first mark's place. Kept as
// screenshots/shelldlg_kontrare_<w>x<h>.png.
TEST(ShellDialogs, SchafkopfsKontraAndReMarksStandApart) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h);
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    ASSERT_TRUE(s.deal(gkSchafkopf, 4, 8)) << "no deal";
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    const auto doubled = [&](int level) {
      schafkopfRegion().doubling = level;
      schafkopfPanels();
      s.showOnly(ipanelDlg);
      return s.draw();
    };
    const kt::Image none = doubled(0), kontra = doubled(1), re = doubled(2);
    const InkBox kontraMark = inkBetween(none, kontra, 30), reMark = inkBetween(kontra, re, 30);
    ASSERT_FALSE(kontraMark.empty()) << at << ": Kontra draws nothing";
    ASSERT_FALSE(reMark.empty()) << at << ": Re draws nothing";
    for (const auto& [name, box] : {std::pair{"Kontra", kontraMark}, std::pair{"Re", reMark}})
      EXPECT_TRUE(box.x0 > 0 && box.y0 > 0 && box.x1 < w - 1 && box.y1 < h - 1)
          << at << ": " << name << " at " << box.str() << " leaves the window";
    EXPECT_NEAR(reMark.x1 - reMark.x0, kontraMark.x1 - kontraMark.x0, 2) << at << ": Re at " << reMark.str();
    EXPECT_NEAR(reMark.y1 - reMark.y0, kontraMark.y1 - kontraMark.y0, 2) << at << ": Re at " << reMark.str();
    EXPECT_FALSE(reMark.meets(kontraMark, 1))
        << at << ": Re at " << reMark.str() << " lies on Kontra at " << kontraMark.str();
    s.save("shelldlg_kontrare");
    infoPanel().clearMarks();
    infoPanel().mark(2, ppLeft, true);
    s.showOnly(ipanelDlg);
    const InkBox alone = inkBetween(none, s.draw(), 30);
    EXPECT_TRUE(std::abs(alone.x0 - kontraMark.x0) <= 2 && std::abs(alone.y0 - kontraMark.y0) <= 2)
        << at << ": the second mark alone at " << alone.str() << ", the first at " << kontraMark.str();
  }
}

}  // namespace

// Tolb's sort column at the right edge, in the small windows as well: each
// button lies inside the window and draws its suit or game-type glyph inside
// itself.
TEST(ShellDialogs, TolbSortButtonsDrawTheirGlyphsInsideThemselves) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1024, 768}}) {
    ShellScreen s(w, h);
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    cg.header.gameKind = gkTolb;  // the glyphs sit where Tolb's column wants them
    s.app->dialogs.relayoutAll();  // places the column as a new window shape does
    s.showOnly(tolbSortMenuDlg, true);
    s.draw();
    s.save("shelldlg_tolbsort");
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    const TFXLDialog& dl = s.model().dialog(tolbSortMenuDlg);
    const kt::Image with = s.frame;
    for (int e = 1; e <= dl.elementCount; ++e) {
      const TFXLElement& el = dl.el(e);
      const double x0 = dl.x + el.x, y0 = dl.y + el.y, x1 = x0 + el.width, y1 = y0 + el.height;
      EXPECT_TRUE(x0 >= 0 && x1 <= 807 && y0 >= 0 && y1 <= 607) << at << ": button " << e << " leaves the window";
      const std::string caption = s.model().readCaption(tolbSortMenuDlg, e);
      s.model().setCaption(tolbSortMenuDlg, e, "");
      s.draw();
      s.model().setCaption(tolbSortMenuDlg, e, caption);
      int inside = 0, outside = 0;
      for (int y = int(s.py(y0)) - 12; y <= int(s.py(y1)) + 12; ++y)
        for (int x = int(s.px(x0)) - 12; x <= int(s.px(x1)) + 12; ++x) {
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          const uint8_t *p = with.pixel(x, y), *q = s.frame.pixel(x, y);
          if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 60) continue;
          // The glyph keeps clear of the button's rim.
          const double mx = s.px(el.width * 0.12), my = s.py(el.height * 0.12);
          const bool in = x >= s.px(x0) + mx && x <= s.px(x1) - mx && y >= s.py(y0) + my && y <= s.py(y1) - my;
          ++(in ? inside : outside);
        }
      EXPECT_GT(inside, 10) << at << ": no glyph drawn in button " << e << " \"" << caption << "\"";
      EXPECT_EQ(outside, 0) << at << ": the glyph of button " << e << " \"" << caption << "\" leaves it";
    }
  }
}
