// The construction of the application's dialogs: a snapshot of every dialog
// in creation order (id, kind, element count, each element's id, kind and
// page) against the committed one, the numbers other code relies on, the
// layout (nothing overlaps on a page), and the shipped default state files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "app/dialogbuild.h"
#include "app/dialogdefaults.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/nametables.h"
#include "core/cardhooks.h"
#include "framework/dialogcalls.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;
using kt::cp;

const fs::path kTexts = fs::path(KT_SOURCE_DIR) / "data" / "local";
const fs::path kSnapshot = fs::path(KT_SOURCE_DIR) / "app" / "tests" / "dialogs.snapshot";

const char* kindName(int k) {
  switch (k) {
    case ekButton: return "button";
    case ekLabel: return "label";
    case ekText: return "text";
    case ekCheckBox: return "check";
    case ekOptionGroup: return "group";
    case ekArrow: return "arrow";
    case ekScrollBar: return "scrollbar";
    case ekScrollStrip: return "strip";
    case ekPicture: return "picture";
    case ekEdit: return "edit";
    case ekList: return "list";
    case ekScrollText: return "scrolltext";
    case ekScrollList: return "scrolllist";
    case ekBigList: return "biglist";
    case ekChoiceList: return "choice";
    case ekFrame: return "frame";
    case ekTabFrame: return "tabframe";
    default: return "?";
  }
}

class Dialogs : public ::testing::Test {
 protected:
  // The Tolb edition, as the shipped state files are written for it.
  static void SetUpTestSuite() {
    productEdition = TEdition{gkTolb, TGameGrid::none};
    ui = std::make_unique<TFXLDialogCalls>();
    buildDialogsWithoutWindow(*ui, kTexts);
  }
  static void TearDownTestSuite() {
    productEdition = TEdition{};
    setProductConfiguration();
    ui.reset();
    clearDialogIds();
  }
  static TFXLElement& at(int32_t d, int32_t e) { return ui->element(d, e); }
  static int count(int32_t d) { return ui->dialog(d).elementCount; }
  static std::string caption(int32_t d, int32_t e) { return ui->readCaption(d, e); }

  static std::string snapshot() {
    std::ostringstream out;
    const int first = ui->dialogs.ids.graphicsDialog + 1;
    listDialogs(*ui, first, ui->dialogs.model.count(), out);
    // A single-game edition adds its computer opponents' rows to its own
    // options dialog, read by their numbers too.
    const TEdition kept = productEdition;
    productEdition = *editionByName("schwimmen");
    TFXLDialogCalls own;
    buildDialogsWithoutWindow(own, kTexts);
    out << "edition schwimmen\n";
    listDialogs(own, optionsDlgIds[gkSchwimmen], optionsDlgIds[gkSchwimmen], out);
    productEdition = kept;
    // The ids of the Tolb edition back for the other tests.
    ui = std::make_unique<TFXLDialogCalls>();
    buildDialogsWithoutWindow(*ui, kTexts);
    return out.str();
  }
  static void listDialogs(TFXLDialogCalls& ui, int first, int last, std::ostringstream& out) {
    for (int d = first; d <= last; ++d) {
      const TFXLDialog& dl = ui.dialog(d);
      const std::string title = dl.title.str();
      const bool panel = title.empty() || title.front() == '#';
      out << "dialog " << d << " " << (panel ? "panel" : "titled") << " \"" << kt::cp1252ToUtf8(title) << "\" "
          << dl.width << "x" << dl.height << " elements " << dl.elementCount << "\n";
      for (int e = 1; e <= dl.elementCount; ++e)
        out << "  " << e << " " << kindName(dl.el(e).kind) << " page " << dl.el(e).value << "\n";
    }
  }

  static std::unique_ptr<TFXLDialogCalls> ui;
};
std::unique_ptr<TFXLDialogCalls> Dialogs::ui;

TEST_F(Dialogs, SnapshotOfEveryDialogInCreationOrder) {
  const std::string now = snapshot();
  if (std::getenv("KT_UPDATE_SNAPSHOTS")) {
    std::ofstream(kSnapshot, std::ios::binary | std::ios::trunc) << now;
    GTEST_SKIP() << "snapshot written";
  }
  std::ifstream in(kSnapshot, std::ios::binary);
  std::stringstream was;
  was << in.rdbuf();
  // Dialog and element numbers name state files and are read by number: a
  // change here must be deliberate (KT_UPDATE_SNAPSHOTS=1 rewrites the file).
  EXPECT_EQ(now, was.str());
}

TEST_F(Dialogs, DialogNumbersNameTheStateFiles) {
  EXPECT_EQ(spareOptionsDlg, ui->dialogs.ids.graphicsDialog + 1);
  const int32_t order[] = {spareOptionsDlg, fpsPanelDlg, ipanelDlg, helpPanelDlg, gameStartMenuDlg, highscoreDlg,
                           helpDlg, tolbSortMenuDlg, tolbKontraDlg, tolbBockRamschDlg, tolbMoneyDlg,
                           optionsDlgIds[gkTolb], optionsDlgIds[gkMauMau], displayOptionsDlg,
                           optionsMenuDlg, gameMenuDlg, mainMenuDlg, suitPanelDlg, ingameDlg, textPanelDlg,
                           buttonPanelDlg, debugPanelDlg, saveDlg, loadDlg, scoreListDlg,
                           optionsDlgIds[gkSchwimmen], optionsDlgIds[gkRomme],
                           optionsDlgIds[gkCanasta], optionsDlgIds[gkDoppelkopf],
                           optionsDlgIds[gkSchafkopf], optionsDlgIds[gkPoker], gameModeDlg,
                           netGameDlg, netMenuDlg, netJoinDlg, chatPanelDlg, noticeDlg, lanGamesDlg, lobbyWaitDlg,
                           lobbyDlg, netHostDlg, creditsDlg, pokerPanelDlg, rommeSortMenuDlg, clusterPanelDlg,
                           optionsDlgIds[gkSchnapsen], optionsDlgIds[gkBlackjack],
                           optionsDlgIds[gkSiebzehnUndVier], optionsDlgIds[gkSechsundsechzig],
                           optionsDlgIds[gkJass], optionsDlgIds[gkHearts],
                           optionsDlgIds[gkGoFish], optionsDlgIds[gkOldMaid],
                           optionsDlgIds[gkWar], optionsDlgIds[gkGinRummy], extrasDlg,
                           tutorialPanelDlg, tutorialDlg, lastTrickDlg};
  ASSERT_EQ(std::size(order), 59u);
  for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(order[i], spareOptionsDlg + int32_t(i)) << i;
  EXPECT_EQ(lastTrickDlg, ui->dialogs.model.count());
  EXPECT_EQ(optionsDlgIds[gkTolb], 19);
  EXPECT_EQ(displayOptionsDlg, 21);
}

TEST_F(Dialogs, ScreenEdgePanels) {
  // The in-game bar: seven buttons, all hidden at first, the bar shown.
  EXPECT_EQ(count(ingameBarDlg), 8);  // and the picture of the second half
  for (int32_t e = 1; e <= 7; ++e) EXPECT_FALSE(at(ingameBarDlg, e).visible && e != barHelpId) << e;
  EXPECT_EQ(at(ingameBarDlg, barConcedeId).width, 45);
  EXPECT_TRUE(ui->dialog(ingameBarDlg).shown);
  // The info panel: eight value bars first, the card buttons at 52..106.
  EXPECT_EQ(count(ipanelDlg), 116);
  for (int32_t e = 1; e <= 8; ++e) EXPECT_EQ(at(ipanelDlg, e).pictureStyle, 9) << e;
  EXPECT_EQ(at(ipanelDlg, 1).y, 470);
  EXPECT_EQ(at(ipanelDlg, 8).y, 50);
  EXPECT_EQ(at(ipanelDlg, 1).x, 16);
  EXPECT_EQ(at(ipanelDlg, 1).width, 60);
  EXPECT_EQ(cardButtonIds[0], 52);
  EXPECT_EQ(cardButtonIds[54], 106);
  EXPECT_EQ(seatLabelIds[1], 19);
  EXPECT_EQ(turnMarkerIds[11], 51);
  EXPECT_FALSE(at(ipanelDlg, seatLabelIds[5]).visible);
  EXPECT_TRUE(at(ipanelDlg, cardButtonIds[10]).visible);
  EXPECT_EQ(extraCardButtonId, 107);
  EXPECT_EQ(seatPanelButtonIds[1], 108);
  EXPECT_FALSE(at(ipanelDlg, seatPanelButtonIds[6]).visible);
  EXPECT_EQ(caption(ipanelDlg, ipanelDividerId), std::string(61, '-'));
  EXPECT_EQ(ipanelMarkId, 116);
  EXPECT_EQ(caption(ipanelDlg, 116), std::string(1, char(19)));
  EXPECT_EQ(count(fpsPanelDlg), 1);
  EXPECT_EQ(count(helpPanelDlg), 2);
  // The poker panel's two labels read nothing owed before any poker game.
  ASSERT_EQ(count(pokerPanelDlg), 2);
  EXPECT_EQ(caption(pokerPanelDlg, 1), cp("Pot: 0 €"));
  EXPECT_EQ(caption(pokerPanelDlg, 2), cp("Einsatz: 0 €"));
  EXPECT_EQ(at(pokerPanelDlg, 2).y - at(pokerPanelDlg, 1).y, 20);

  // The opponent model's panel: three lines and six switches.
  const TFXLDialog& cl = ui->dialog(clusterPanelDlg);
  EXPECT_EQ(cl.title.str(), "#clusterpanel");
  EXPECT_EQ(std::vector<int>({cl.x, cl.y, cl.width, cl.height, cl.style}), std::vector<int>({5, 500, 155, 100, 10}));
  ASSERT_EQ(count(clusterPanelDlg), 9);
  const struct {
    const int32_t& id;
    int kind;
    const char* caption;
    int x, y, w, h;
  } rows[] = {{clusterStateLabel, ekLabel, "-", 0, 4, 0, 0},   {clusterInLabel, ekLabel, ".in:", 0, 24, 0, 0},
              {clusterBrainLabel, ekLabel, ".brain:", 50, 24, 0, 0}, {clusterOnBtn, ekButton, "!on", 10, 52, 35, 22},
              {clusterOffBtn, ekButton, "!off", 45, 52, 35, 22},     {clusterResetBtn, ekButton, "!reset", 100, 52, 47, 22},
              {clusterPonBtn, ekButton, "!pon", 10, 80, 35, 22},     {clusterPoffBtn, ekButton, "!poff", 45, 80, 35, 22},
              {clusterSaveBtn, ekButton, "!save", 100, 80, 47, 22}};
  int32_t want = 1;
  for (const auto& r : rows) {
    EXPECT_EQ(r.id, want++) << r.caption;
    const TFXLElement& el = at(clusterPanelDlg, r.id);
    EXPECT_EQ(el.kind, r.kind) << r.caption;
    EXPECT_EQ(caption(clusterPanelDlg, r.id), r.caption);
    // Labels stand where their first line stands, buttons where they are put.
    const TFXLElement& first = at(clusterPanelDlg, clusterStateLabel);
    if (r.kind != ekButton) {
      EXPECT_EQ(el.x - first.x, r.x) << r.caption;
      EXPECT_EQ(el.y - first.y, r.y - 4) << r.caption;
      continue;
    }
    EXPECT_EQ(el.x, r.x) << r.caption;
    EXPECT_EQ(el.y, r.y) << r.caption;
    EXPECT_EQ(el.width, r.w) << r.caption;
    EXPECT_EQ(el.height, r.h) << r.caption;
    EXPECT_FLOAT_EQ(el.imageParam, 0.02f) << r.caption;
    EXPECT_FLOAT_EQ(el.scale, 1.0f) << r.caption;
  }
}

TEST_F(Dialogs, StartMenuHelpAndSortMenu) {
  // Created back, new game, load, options, extras; the back button lowest.
  EXPECT_EQ(startMenuBackId, 2);
  EXPECT_EQ(startMenuExtrasId, 6);
  EXPECT_GT(at(gameStartMenuDlg, startMenuBackId).y, at(gameStartMenuDlg, startMenuExtrasId).y);
  // Single-game configuration: the back button quits.
  EXPECT_EQ(caption(gameStartMenuDlg, startMenuBackId), "Programm beenden");
  EXPECT_EQ(count(helpDlg), 27);
  EXPECT_EQ(helpTabFrameIds[1], 19);
  const TFXLElement& tab = at(helpDlg, 19);
  ASSERT_EQ(tab.memberCount, 6);
  const int16_t owned[6] = {14, 9, 10, 11, 12, 13};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(tab.members[i], owned[i]);
  // Switching the page shows exactly that page's elements.
  for (int page : {2, 1}) {
    ui->selectPage(helpDlg, 19, page);
    for (int32_t e : {9, 10, 11, 12, 13, 14}) EXPECT_EQ(bool(at(helpDlg, e).visible), at(helpDlg, e).value == page) << e;
  }
  EXPECT_EQ(count(tolbSortMenuDlg), 6);
  EXPECT_EQ(caption(tolbSortMenuDlg, tolbSortGrandId), "G");
  EXPECT_EQ(at(tolbSortMenuDlg, 6).y, 523);
}

TEST_F(Dialogs, TolbOptionsAndSubDialogs) {
  const int32_t d = optionsDlgIds[gkTolb];
  const struct {
    int32_t e;
    int kind;
    const char* caption;
  } fixed[] = {{3, ekLabel, "REGELWERK"}, {6, ekOptionGroup, "Regelwerk"}, {7, ekFrame, "Spieldauer"},
               {9, ekCheckBox, "12 Runden (36 Spiele)"}, {13, ekOptionGroup, "xGeber 1. Spiel"},
               {17, ekCheckBox, "Zufällig"}, {18, ekOptionGroup, "xGeber"}, {19, ekEdit, "10"},
               {23, ekCheckBox, "Grand zählt nur 20"}, {29, ekButton, "Optionen"}, {34, ekCheckBox, "Nur Pluspunkte"},
               {35, ekOptionGroup, "Wertung"}, {36, ekLabel, "#SONSTIGES"},
               {37, ekCheckBox, "Internationale Tolbordnung (ITbO)"}, {38, ekCheckBox, "Schenken erlauben"},
               {40, ekButton, "Zurücksetzen"}};
  for (const auto& f : fixed) {
    EXPECT_EQ(at(d, f.e).kind, f.kind) << f.e;
    EXPECT_EQ(caption(d, f.e), cp(f.caption)) << f.e;
  }
  EXPECT_EQ(tolbKontraOptId, 27);
  EXPECT_EQ(stdRulesButtonIds[gkTolb], 39);
  EXPECT_EQ(resetButtonIds[gkTolb], 40);
  // Group 18 holds the dealer group 13 besides the four dealers.
  EXPECT_EQ(at(d, 13).owner, 18);
  for (int32_t e : {3, 4, 5}) EXPECT_FALSE(at(d, e).visible) << e;
  // Pages: general 1, rules 2, opponents and the second reset 3.
  const int32_t tab = tabFrameIds[gkTolb];
  EXPECT_EQ(at(d, tab).kind, ekTabFrame);
  EXPECT_EQ(at(d, 12).value, 1);
  EXPECT_EQ(at(d, 18).value, 2);
  EXPECT_EQ(at(d, 35).value, 2);
  EXPECT_EQ(at(d, 39).value, 2);
  EXPECT_EQ(at(d, 40).value, 3);
  // The layout's skill row stays off every page; the opponents have their own.
  EXPECT_EQ(at(d, skillListIds[gkTolb]).value, -1);
  EXPECT_EQ(at(d, skillListIds[gkTolb] - 1).value, -1);
  // The opponent block, on page 3: its check boxes follow the left frame.
  ASSERT_GT(tolbPlayerBlockFirstId, 40);
  EXPECT_EQ(tolbPlayerBlockLastId, count(d));
  EXPECT_EQ(caption(d, tolbPlayerBlockFirstId), "Linker Spieler");
  for (int32_t e = tolbPlayerBlockFirstId; e <= tolbPlayerBlockLastId; ++e) {
    const TFXLElement& x = at(d, e);
    if (x.kind == ekCheckBox) {
      EXPECT_EQ(x.value, 3) << e;
      EXPECT_EQ(x.owner, tolbPlayerBlockFirstId) << e;
    } else if (x.kind == ekLabel || x.kind == ekEdit || x.kind == ekChoiceList || x.kind == ekFrame) {
      EXPECT_EQ(x.value, 3) << e;
      EXPECT_EQ(x.owner, tab) << e;
    }
  }
  EXPECT_EQ(ui->dialog(d).el(tolbSkillListIds[1]).Stringscount, 4);
  EXPECT_EQ(ui->getItem(d, tolbRiskListIds[0], 6), "Sehr risikobereit");

  EXPECT_EQ(count(tolbKontraDlg), 11);
  EXPECT_EQ(at(tolbKontraDlg, 5).owner, 7);
  EXPECT_EQ(count(tolbBockRamschDlg), 34);
  EXPECT_EQ(bockRoundsListId, 15);
  EXPECT_EQ(ramschRoundsListId, 19);
  EXPECT_EQ(ramschOnlyId, 33);
  EXPECT_EQ(caption(tolbBockRamschDlg, 34), "Beim Ramsch geht der Tolb an");
  // The Bock triggers stay independent: the group lists them without owning them.
  EXPECT_EQ(at(tolbBockRamschDlg, 12).memberCount, 7);
  EXPECT_EQ(at(tolbBockRamschDlg, 4).owner, 0);
  EXPECT_EQ(count(tolbMoneyDlg), 8);
}

TEST_F(Dialogs, DisplayOptionsIds) {
  const int32_t d = displayOptionsDlg;
  EXPECT_EQ(count(d), 67);
  const std::pair<int32_t, int32_t> ids[] = {{tableListId, 5},       {cardBackListId, 11},   {cardPictureListId, 16},
                                             {operatingAidCheckId, 20}, {operatingAidListId, 21}, {cardSizeListId, 26},
                                             {viewListId, 31},          {cardSpeedListId, 37},  {displayTimeListId, 42},
                                             {dealModeListId, 48},      {directionListId, 53},  {speechListId, 59},
                                             {autoHintsCheckId, 63},    {roomListId, 64}};
  for (auto [got, want] : ids) EXPECT_EQ(got, want);
  EXPECT_EQ(at(d, 9).kind, ekFrame);
  EXPECT_EQ(at(d, 35).kind, ekFrame);
  EXPECT_EQ(ui->getItem(d, cardPictureListId, 5), cp("Preußisch"));
  EXPECT_EQ(ui->getItem(d, roomListId, 10), "Raum 10");
  EXPECT_FLOAT_EQ(at(d, 24).scale, 0.84f);
}

TEST_F(Dialogs, MenusAndPanels) {
  // Single-game configuration: no grid; note, "Ende" and the title picture.
  for (int k = 0; k < 19; ++k) EXPECT_EQ(mainMenuGameButtons[k], 0) << k;
  EXPECT_EQ(mainMenuNoteId, 2);
  EXPECT_EQ(mainMenuEndId, 3);
  EXPECT_EQ(mainMenuPictureId, 4);
  EXPECT_EQ(ui->dialog(mainMenuDlg).title.str(), "Tolb");
  EXPECT_EQ(ui->dialog(mainMenuDlg).width, 500);
  EXPECT_EQ(count(ingameDlg), 34);
  EXPECT_EQ(caption(ingameDlg, 1), "!Weiter");
  EXPECT_EQ(answerTextId, 34);
  EXPECT_EQ(bidUpId, 33);
  EXPECT_EQ(answerGameTypeIds[6], 18);
  EXPECT_EQ(count(suitPanelDlg), 4);
  EXPECT_EQ(count(debugPanelDlg), 20);
  EXPECT_EQ(debugOutputId, 20);
  EXPECT_EQ(count(optionsMenuDlg), 5);
  EXPECT_EQ(count(gameMenuDlg), 9);
  EXPECT_EQ(caption(gameMenuDlg, 2), cp("Zurück zum Spiel"));
}

TEST_F(Dialogs, SaveLoadAndScoreList) {
  EXPECT_EQ(saveNameEditId, 8);
  EXPECT_EQ(caption(saveDlg, saveNameEditId), "Spiel");
  EXPECT_EQ(at(saveDlg, saveNameEditId).rows, 24);  // at most 24 characters
  EXPECT_EQ(count(saveDlg), 10);
  EXPECT_EQ(count(loadDlg), 8);
  EXPECT_EQ(count(scoreListDlg), 11);
  EXPECT_EQ(ui->dialog(scoreListDlg).closeStop, 1);
  ASSERT_EQ(at(scoreListDlg, scoreSheetListId).Stringscount, 80);
  for (int n : {1, 42, 80}) EXPECT_EQ(ui->getItem(scoreListDlg, scoreSheetListId, n), "Nr. " + std::to_string(n));
}

TEST_F(Dialogs, SecondHalfAndCredits) {
  EXPECT_EQ(count(creditsDlg), 6);
  EXPECT_EQ(at(creditsDlg, creditsText).Stringscount, kCreditsLineCount);
  EXPECT_EQ(ui->getItem(creditsDlg, creditsText, 2), "!CREDITS");
  EXPECT_EQ(ui->getItem(creditsDlg, creditsText, 24), "!- Betatest -");
  EXPECT_EQ(ui->getItem(creditsDlg, creditsText, 41), "!- Kartenverlag -");
  EXPECT_EQ(ui->getItem(creditsDlg, creditsText, 74), "");
  EXPECT_EQ(at(creditsDlg, creditsLogo1).picture, at(creditsDlg, creditsLogo3).picture);
  EXPECT_EQ(count(extrasDlg), 6);
  EXPECT_EQ(extrasHighscoreBtn, 5);
  EXPECT_EQ(count(tutorialDlg), 7);
  EXPECT_EQ(count(tutorialPanelDlg), 3);
  EXPECT_EQ(count(lastTrickDlg), 2);
  EXPECT_EQ(count(rommeSortMenuDlg), 2);
  EXPECT_EQ(windowPanelLabel, ui->dialog(windowPanelDlg).elementCount);
  EXPECT_EQ(ui->dialog(helpDlg).color[0], 77.0f);
  EXPECT_EQ(buildFixedDialog(*ui, "nothing", {}), 0);
}

// Element rectangles of what a page shows, in dialog units.
struct TRect {
  int x0, y0, x1, y1;
};
bool overlaps(const TRect& a, const TRect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// Interactive elements shown on a page must not cover one another.
std::vector<std::string> overlapsOnPage(TFXLDialogCalls& ui, int32_t d, int page) {
  const TFXLDialog& dl = ui.dialog(d);
  struct Item {
    int32_t e;
    TRect r;
  };
  std::vector<Item> items;
  for (int32_t e = 1; e <= dl.elementCount; ++e) {
    const TFXLElement& x = dl.el(e);
    // An element on another page, or a child of one.
    const int own = x.owner > 0 && dl.el(x.owner).kind != ekTabFrame && dl.el(x.owner).kind != ekOptionGroup &&
                            dl.el(x.owner).kind != ekFrame
                        ? dl.el(x.owner).value
                        : x.value;
    if (own != 0 && own != page) continue;
    if (!x.visible && own == 0) continue;
    const int k = x.kind;
    if (k != ekButton && k != ekCheckBox && k != ekEdit && k != ekChoiceList && k != ekList && k != ekArrow) continue;
    if (x.x < -100) continue;  // placed off the dialog on purpose
    int w = x.width, h = x.height;
    if (k == ekChoiceList) h = 20;
    items.push_back({e, {x.x, x.y, x.x + w, x.y + h}});
  }
  std::vector<std::string> found;
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j) {
      const TFXLElement& a = dl.el(items[i].e);
      const TFXLElement& b = dl.el(items[j].e);
      // A list and its own arrows, and the two reset buttons that share a place by design on different pages.
      if (b.owner == items[i].e || a.owner == items[j].e || (a.owner && a.owner == b.owner && a.kind == ekArrow))
        continue;
      if (overlaps(items[i].r, items[j].r))
        found.push_back(std::to_string(items[i].e) + "/" + std::to_string(items[j].e));
    }
  return found;
}

TEST_F(Dialogs, NothingOverlapsOnAPage) {
  const int32_t tolb = optionsDlgIds[gkTolb];
  for (int page : {1, 2, 3}) EXPECT_EQ(overlapsOnPage(*ui, tolb, page), std::vector<std::string>{}) << "page " << page;
  for (int32_t d : {tolbKontraDlg, tolbBockRamschDlg, tolbMoneyDlg, displayOptionsDlg, gameStartMenuDlg,
                    optionsMenuDlg, gameMenuDlg, saveDlg, loadDlg, extrasDlg, tutorialDlg, creditsDlg})
    EXPECT_EQ(overlapsOnPage(*ui, d, 0), std::vector<std::string>{}) << "dialog " << d;
}

TEST_F(Dialogs, DefaultStateFilesReloadToTheFirstStartSettings) {
  applyDialogDefaults(*ui);
  const std::vector<TDefaultStateFile> files = defaultStateFiles(*ui);
  // One per application dialog, the standard rules of each options dialog and
  // the second reset of Tolb and Canasta.
  EXPECT_EQ(files.size(), 59u + 18u + 2u);
  // A freshly built set reads them back.
  auto fresh = std::make_unique<TFXLDialogCalls>();
  buildDialogsWithoutWindow(*fresh, kTexts);
  for (const TDefaultStateFile& f : files)
    if (f.name.find("_def") == std::string::npos) fresh->dialogs.files.readStateText(f.dialog, f.text, 0);
  for (const TDialogDefault& row : dialogDefaults()) {
    const int32_t d = *row.dialog, e = (row.element ? *row.element : 0) + row.number;
    ASSERT_GT(e, 0);
    switch (row.kind) {
      case TDefaultKind::check: EXPECT_EQ(fresh->isChecked(d, e), row.value != 0) << d << "." << e; break;
      case TDefaultKind::entry: EXPECT_EQ(fresh->getTopIndex(d, e), row.value) << d << "." << e; break;
      case TDefaultKind::text: EXPECT_EQ(fresh->readCaption(d, e), cp(row.text)) << d << "." << e; break;
    }
  }
  const int32_t tolb = optionsDlgIds[gkTolb];
  EXPECT_TRUE(fresh->isChecked(tolb, 37));
  EXPECT_FALSE(fresh->isChecked(tolb, 21));  // no house rules
  EXPECT_EQ(fresh->getTopIndex(displayOptionsDlg, cardSizeListId), 3);
  // The shipped files match what the build wrote into the data folder.
  const fs::path settings = fs::path(KT_BUILD_DIR) / "data" / "settings";
  for (const TDefaultStateFile& f : files) {
    std::ifstream in(settings / f.name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_TRUE(s.str() == f.text) << f.name << " differs from the built data folder";
  }
}

// The dialogs as an edition builds them; the edition goes back to the
// default afterwards.
std::unique_ptr<TFXLDialogCalls> buildEdition(const char* name) {
  productEdition = *editionByName(name);
  auto ui = std::make_unique<TFXLDialogCalls>();
  buildDialogsWithoutWindow(*ui, kTexts);
  productEdition = TEdition{};
  return ui;
}

int gridButtons() {
  int buttons = 0;
  for (int k = 0; k < 19; ++k) buttons += mainMenuGameButtons[k] > 0;
  return buttons;
}

TEST(DialogConfiguration, TheSingleGameEditionStartsInItsGamesMenu) {
  // Tolb's own menu is the first screen (the Dialogs tests look closer);
  // another game alone names its menus the same way.
  auto ui = buildEdition("tolb");
  EXPECT_EQ(voicegame, gkTolb);
  EXPECT_FALSE(ui->dialog(mainMenuDlg).shown);
  EXPECT_TRUE(ui->dialog(gameStartMenuDlg).shown);
  ui = buildEdition("hearts");
  EXPECT_EQ(voicegame, gkHearts);
  EXPECT_EQ(gridButtons(), 0);
  EXPECT_TRUE(ui->dialog(gameStartMenuDlg).shown);
  EXPECT_EQ(ui->readCaption(gameStartMenuDlg, startMenuBackId), "Programm beenden");
  EXPECT_EQ(ui->dialog(mainMenuDlg).title.str(), gameDisplayNames[gkHearts]);
  EXPECT_EQ(ui->dialog(gameStartMenuDlg).title.str(), gameDisplayNames[gkHearts]);
  setProductConfiguration();
  clearDialogIds();
}

TEST(DialogConfiguration, TheTenGameGridKeepsItsCells) {
  auto ui = buildEdition("ten");
  EXPECT_EQ(voicegame, 18);
  EXPECT_TRUE(ui->dialog(mainMenuDlg).shown);
  EXPECT_EQ(gridButtons(), 10);
  EXPECT_EQ(mainMenuGameButtons[gkMauMau], 2);  // from element 2 in game-kind order
  // Two columns 200 apart, rows 50 apart; Blackjack lowest in column 2.
  const TFXLElement& hearts = ui->element(mainMenuDlg, mainMenuGameButtons[gkHearts]);
  const TFXLElement& war = ui->element(mainMenuDlg, mainMenuGameButtons[gkWar]);
  const TFXLElement& blackjack = ui->element(mainMenuDlg, mainMenuGameButtons[gkBlackjack]);
  EXPECT_EQ(ui->dialog(mainMenuDlg).width, 500);
  EXPECT_EQ(hearts.x, 98);
  EXPECT_EQ(war.x - hearts.x, 200);
  EXPECT_EQ(war.y, hearts.y);
  EXPECT_EQ(blackjack.y - war.y, 200);
  EXPECT_EQ(ui->readCaption(mainMenuDlg, mainMenuGameButtons[gkTolb]), "Tolb");
  EXPECT_EQ(ui->readCaption(gameStartMenuDlg, startMenuBackId), cp("Zurück"));
  // Layout A: the same cells a row lower; the six-game grid its own six,
  // 60 lower than the ten-game rows.
  const int tenTop = hearts.y;
  ui = buildEdition("ten-a");
  EXPECT_EQ(ui->element(mainMenuDlg, mainMenuGameButtons[gkHearts]).y, tenTop + 50);
  ui = buildEdition("six");
  EXPECT_EQ(gridButtons(), 6);
  EXPECT_EQ(ui->element(mainMenuDlg, mainMenuGameButtons[gkGoFish]).x, 298);
  EXPECT_EQ(ui->element(mainMenuDlg, mainMenuGameButtons[gkGoFish]).y, tenTop + 60 + 50);
  EXPECT_EQ(mainMenuGameButtons[gkTolb], 0);
  setProductConfiguration();
  clearDialogIds();
}

// The default: every game in three columns, each button 200 wide with its
// whole name, none on another or on "Ende", all inside the menu.
TEST(DialogConfiguration, TheCollectionGridHoldsEveryGame) {
  auto ui = buildEdition("collection");
  EXPECT_EQ(voicegame, 18);
  EXPECT_TRUE(ui->dialog(mainMenuDlg).shown);
  const TFXLDialog& dl = ui->dialog(mainMenuDlg);
  EXPECT_EQ(dl.width, 720);  // three columns need more room than the smaller grids' 500
  for (int k = 0; k < 18; ++k) EXPECT_EQ(mainMenuGameButtons[k], k + 2) << k;  // game-kind order
  EXPECT_EQ(mainMenuGameButtons[gkNone], 0);
  EXPECT_EQ(mainMenuEndId, 21);
  const TFXLElement& end = dl.el(mainMenuEndId);
  std::set<int> columns;
  for (int k = 0; k < 18; ++k) {
    const TFXLElement& a = dl.el(mainMenuGameButtons[k]);
    EXPECT_EQ(ui->readCaption(mainMenuDlg, mainMenuGameButtons[k]), gameDisplayNames[k]) << k;
    EXPECT_EQ(a.width, 200) << k;
    EXPECT_GE(a.x, 0) << k;
    EXPECT_LE(a.x + a.width, dl.width) << k;
    EXPECT_LT(a.y + a.height, end.y) << k;
    columns.insert(a.x);
    for (int j = k + 1; j < 18; ++j) {
      const TFXLElement& b = dl.el(mainMenuGameButtons[j]);
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << gameDisplayNames[k] << " on " << gameDisplayNames[j];
    }
  }
  EXPECT_EQ(columns.size(), 3u);
  // The middle column stands above "Ende".
  EXPECT_EQ(columns.count(end.x), 1u);
  setProductConfiguration();
  clearDialogIds();
}

}  // namespace

namespace {

// Title fitting after the first fit to the screen: the narrow menu shape gets
// scale 2.1 shrunk until its title fits, the large shape a fixed title place.
TEST(StartTexts, TitlesOfTheTwoStandardShapesAreFitted) {
  TFXLDialogCalls ui;
  ui.dialogs.model.textWidth = [](std::string_view s) { return 0.5f * float(s.size()); };
  const auto make = [&](int x, int y, int w, int h, std::string_view title, float scale) {
    const int d = ui.addDialog(x, y, w, h, 1, title, 0, 10, "", scale);
    ui.dialog(d).baseX = x;
    ui.dialog(d).baseWidth = w;
    return d;
  };
  const int shortTitle = make(255, 95, 300, 370, "Optionen", 2.0f);
  const int longTitle = make(255, 95, 300, 370, "Netzwerkspiel teilnehmen", 2.0f);
  const int small = make(255, 95, 300, 370, "Klein", 1.2f);  // title scale 1.14
  const int large = make(85, 52, 640, 435, "Anzeige", 1.8f);
  const int panel = make(255, 95, 300, 370, "#panel", 2.0f);
  fitStartTexts(ui);
  EXPECT_FLOAT_EQ(ui.element(shortTitle, 1).scale, 2.1f);  // 4 x 2.1 fits 16
  EXPECT_EQ(ui.element(shortTitle, 1).y, 12);
  // 12 units of text: the largest 2.1 - k x 0.01 with 12 x s <= 16; shrunk
  // below a title's usual scale, it is still drawn as the title.
  EXPECT_NEAR(ui.element(longTitle, 1).scale, 1.33f, 0.001f);
  EXPECT_TRUE(ui.element(longTitle, 1).titleFace);
  EXPECT_FLOAT_EQ(ui.element(small, 1).scale, 1.2f * 0.95f);
  EXPECT_EQ(ui.element(large, 1).y, 15);
  EXPECT_EQ(ui.dialog(panel).elementCount, 0);
}

}  // namespace
