// Saved games, help, hints, highscores and the opponents' voices: the plain
// rules first, then the main window headless with the running program's
// services, driven through the dialog model as a click would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "app/tests/ownhome.h"
#include "app/appentry.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/fileactions.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/nametables.h"
#include "app/opponentnames.h"
#include "app/shellruntime.h"
#include "core/bettingseat.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/helptexts.h"
#include "core/highscores.h"
#include "core/piles.h"
#include "core/savegame.h"
#include "games/poker/pokermodel.h"
#include "games/poker/pokerwin.h"
#include "framework/dialoglayout.h"
#include "framework/msgbox.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/rng.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder.
fs::path freshFolder(const std::string& stem) {
  std::string pattern = (fs::temp_directory_path() / (stem + "-XXXXXX")).string();
  return fs::path(mkdtemp(pattern.data()));
}

// ---------------------------------------------------------------------------
// Plain rules

TEST(SaveNames, OnlyNamesThatStayInTheSavedGamesFolder) {
  struct Row {
    const char* name;
    bool usable;
  };
  for (const Row& r : {Row{"Spiel", true}, Row{"  Spiel", true}, Row{"Runde 3", true}, Row{"", false},
                       Row{"   ", false}, Row{"../spiel", false}, Row{"a/b", false}, Row{"a\\b", false},
                       Row{"..", false}, Row{" .", false}, Row{"zeile\rzwei", false}})
    EXPECT_EQ(usableSaveName(r.name), r.usable) << '"' << r.name << '"';
}

class SavedGameFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = freshFolder("kt-savedfiles");
  }
  void TearDown() override { fs::remove_all(dir); }
  void touch(const std::string& file) { std::ofstream(dir / file) << "x"; }
  fs::path dir;
};

TEST_F(SavedGameFiles, TheThreeFilesAppearAndGoTogether) {
  for (const char* ext : {".tlz", "._tlz", ".xtlz"}) touch(std::string("Abend") + ext);
  touch("Morgen.tlz");
  touch("Fremd.mmz");   // another game's code
  touch("Nur._tlz");    // a companion without its game record is no saved game
  EXPECT_EQ(savedGameNames(dir, "tlz"), (std::vector<std::string>{"Abend", "Morgen"}));
  EXPECT_TRUE(savedGameExists(dir, "Abend", "tlz"));
  EXPECT_FALSE(savedGameExists(dir, "Fremd", "tlz"));

  ASSERT_TRUE(deleteSavedGame(dir, "Abend", "tlz"));
  for (const char* ext : {".tlz", "._tlz", ".xtlz"}) EXPECT_FALSE(fs::exists(dir / (std::string("Abend") + ext)));
  EXPECT_EQ(savedGameNames(dir, "tlz"), (std::vector<std::string>{"Morgen"}));
  EXPECT_FALSE(deleteSavedGame(dir, "Abend", "tlz"));  // nothing left to delete
}

TEST_F(SavedGameFiles, ALeftoverCompanionIsDeletedAndNothingOutsideTheFolder) {
  touch("Rest.xtlz");
  EXPECT_FALSE(savedGameExists(dir, "Rest", "tlz"));
  EXPECT_TRUE(deleteSavedGame(dir, "Rest", "tlz"));
  EXPECT_FALSE(fs::exists(dir / "Rest.xtlz"));
  // A name reaching out of the folder is never deleted.
  fs::create_directories(dir / "inner");
  touch("Draussen.tlz");
  EXPECT_FALSE(deleteSavedGame(dir / "inner", "../Draussen", "tlz"));
  EXPECT_TRUE(fs::exists(dir / "Draussen.tlz"));
}

TEST(HelpText, WrapsAtTheLimitAndMarksSearchMatches) {
  const auto chars = [](std::string_view s) { return double(s.size()); };
  const std::string cr(1, '\r');
  const std::vector<std::string> rows = wrapHelpText(cr + "eins zwei drei vier" + cr + cr + "fuenf", chars, 10);
  EXPECT_EQ(rows, (std::vector<std::string>{" eins zwei", " drei vier", " ", " fuenf", " "}));
  // A word longer than a row stays whole.
  EXPECT_EQ(wrapHelpText("Donaudampfschiff", chars, 5), (std::vector<std::string>{" Donaudampfschiff", " "}));

  EXPECT_EQ(searchMask(" Bube sticht, der bube", "BUBE"), " #### sticht, der ####");
  EXPECT_EQ(searchMask(" kein Treffer", "Bube"), "");
  EXPECT_EQ(searchMask(" irgendwas", ""), "");
}

TEST(Highscores, CategoriesAndRowsPerGame) {
  const TTextOf key = [](std::string_view k) { return "<" + std::string(k) + ">"; };
  struct Row {
    int kind;
    size_t categories;
  };
  for (const Row& r : {Row{0, 2}, Row{1, 3}, Row{2, 2}, Row{4, 3}, Row{6, 3}, Row{7, 3}, Row{8, 0}, Row{13, 0},
                       Row{15, 0}, Row{18, 0}})
    EXPECT_EQ(highscoreCategoryNames(r.kind, key).size(), r.categories) << r.kind;
  EXPECT_EQ(highscoreCategoryNames(1, key)[0], "<f_highscore_tolb_itbo>");

  resetHighscores(false);
  highscoreAt(gkTolb, 2, 1).score = 777;
  highscoreAt(gkTolb, 2, 1).name.set("Greta");
  highscoreAt(gkTolb, 2, 1).empty = 0;
  highscoreAt(gkTolb, 2, 2).empty = 1;
  highscoreAt(gkTolb, 2, 2).name.set("");
  const auto rows = highscoreRows(gkTolb, 2, key);
  ASSERT_EQ(rows.size(), 12u);  // header, ten places, an empty row
  EXPECT_EQ(rows[0][2], "<f_highscore_punkte>");
  EXPECT_EQ(rows[1][1], "1.");
  EXPECT_EQ(rows[1][2], "777");
  EXPECT_EQ(rows[1][4], "Greta");
  EXPECT_EQ(rows[2][4], "<f_highscore_leer>");
  EXPECT_EQ(rows[11][0], "");
  // Schnapsen and Jass list the difference first, Poker the name.
  EXPECT_EQ(highscoreRows(gkJass, 1, key)[0][2], "Differenz");
  EXPECT_EQ(highscoreRows(gkPoker, 1, key)[0][2], "Name");
  resetHighscores(false);
}

// ---------------------------------------------------------------------------
// Names and voices

TEST(ShippedNames, TheNameListTellsTheBuiltInNamesApart) {
  // The shipped list, read in place; nothing is copied into a missing user folder.
  const fs::path program = kt::dataDir().parent_path();
  ASSERT_TRUE(fs::exists(program / "data" / "help" / "namecheck.txt"));
  const fs::path user = freshFolder("kt-namecheck");
  Setnames();
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(checkmaedel(firstNames[i], user, program)) << firstNames[i];
  for (int i = 30; i < 60; ++i) EXPECT_FALSE(checkmaedel(firstNames[i], user, program)) << firstNames[i];
  fs::remove_all(user);
}

TEST(Voices, ADrawnVoiceIsFreeWhileOneFits) {
  kt::RandomStream r(3);
  struct Row {
    bool female;
    int voiceGame;
    std::vector<int> taken;
    std::set<int> allowed;
  };
  for (const Row& row : {Row{true, 1, {1, 2}, {3}}, Row{false, 1, {4, 6}, {5}}, Row{true, 1, {1, 2, 3}, {4, 5, 6}},
                         Row{false, 6, {4}, {5}}, Row{true, 6, {1, 2, 4}, {5}}})
    for (int i = 0; i < 20; ++i) {
      const int v = pickFreeVoice(1, row.female, row.voiceGame, row.taken, false, r);
      EXPECT_TRUE(row.allowed.count(v)) << v << " voicegame " << row.voiceGame;
    }
  // A chosen entry keeps its voice even when another seat has it.
  EXPECT_EQ(pickFreeVoice(4, true, 1, {3}, false, r), 3);
}

// ---------------------------------------------------------------------------
// The window

class FileActions : public ::testing::Test, protected TOwnWindow<> {
 protected:
  void SetUp() override {
    enterHome("kt-fileactions");
  }
  void TearDown() override { leaveWindow(); }
  Tglapp& start() {
    answers = std::make_shared<TFXLScriptedResponder>();
    startWindow([r = answers](const TFXLMessageRequest& q) { return (*r)(q); });
    // The message box's buttons come with the first frames of a real start.
    if (app->parts.addMessageButtons) app->parts.addMessageButtons();
    return *app;
  }
  void frame() { TOwnWindow::frame(20); }
  // A Tolb game dealt and waiting for the local player.
  void dealTolb() {
    ::playerCount = 3;
    svc.setPlayState(1);
    svc.newGame(gkTolb, false, false);
    const auto asked = [] { return cg.gs.akspieler == 1 && cg.gs.q.answerAllowed && cg.gs.q.question != 0; };
    for (int i = 0; i < 5000 && !asked(); ++i) frame();
    ASSERT_TRUE(asked());
  }
  // A click with the pointer on a list's row.
  void clickRow(int32_t d, int32_t list, int row) {
    TFXLElement& el = app->element(d, list);
    ASSERT_GT(el.rowHeight, 0);
    el.TopIndex = 0;
    el.pointerPos = int16_t(5 + (row - 1) * std::max<int>(el.rowHeight, 1) + 1);
    app->clickElement(d, list);
  }
  void pickRow(int32_t d, int32_t list, const std::string& name) {
    int row = 0;
    for (int i = 1; i <= app->element(d, list).Stringscount; ++i)
      if (app->getItem(d, list, i) == name) row = i;
    ASSERT_GT(row, 0) << name;
    clickRow(d, list, row);
    ASSERT_EQ(app->readCaption(d, list), name);
  }
  std::vector<std::string> rows(int32_t d, int32_t list) {
    std::vector<std::string> out;
    for (int i = 1; i <= app->element(d, list).Stringscount; ++i) out.push_back(app->getItem(d, list, i));
    return out;
  }
  std::vector<int> asked() const {
    std::vector<int> ids;
    for (const auto& q : answers->asked) ids.push_back(q.id);
    return ids;
  }
  bool enabled(int32_t d, int32_t e) { return app->isEnabled(d, e); }

  std::shared_ptr<TFXLScriptedResponder> answers;
};

TEST_F(FileActions, SaveQuitStartLoad) {
  start();
  dealTolb();
  const THand dealt = pileAt(1).hand;
  const int32_t question = cg.gs.q.question;

  // Save under a typed name, from the game menu.
  app->clickElement(gameMenuDlg, gameMenuSaveId);
  ASSERT_EQ(app->topDialog(), saveDlg);
  app->setCaption(saveDlg, saveNameEditId, "   ");
  svc.slrefresh();
  EXPECT_FALSE(enabled(saveDlg, saveOkId));  // blanks only
  app->setCaption(saveDlg, saveNameEditId, " Abendrunde");
  svc.slrefresh();
  EXPECT_TRUE(enabled(saveDlg, saveOkId));
  EXPECT_FALSE(enabled(saveDlg, saveDeleteId));
  app->clickElement(saveDlg, saveOkId);
  const fs::path saves = kt::savedGamesDir();
  EXPECT_TRUE(fs::exists(saves / "Abendrunde.tlz"));
  EXPECT_TRUE(fs::exists(saves / "Abendrunde._tlz"));
  EXPECT_EQ(rows(saveDlg, saveFileListId), (std::vector<std::string>{"Abendrunde"}));
  EXPECT_EQ(asked(), (std::vector<int>{8}));  // saved, no question before

  // Saving over it asks first; "no" keeps the file as it was.
  pickRow(saveDlg, saveFileListId, "Abendrunde");
  EXPECT_EQ(app->readCaption(saveDlg, saveNameEditId), "Abendrunde");
  EXPECT_TRUE(enabled(saveDlg, saveDeleteId));
  answers->byId[7] = 7;
  const auto before = fs::last_write_time(saves / "Abendrunde.tlz");
  app->clickElement(saveDlg, saveOkId);
  EXPECT_EQ(asked().back(), 7);
  EXPECT_EQ(fs::last_write_time(saves / "Abendrunde.tlz"), before);
  app->clickElement(saveDlg, 2);
  EXPECT_NE(app->topDialog(), saveDlg);

  // Quit, start again and load it from the start menu.
  app.reset();
  clearDialogIds();
  // The game object outlives the window here: what a new process would not
  // know of the deal is wiped.
  handclear(pileAt(1).hand);
  pileAt(1).count = 0;
  cg.gs.q.question = 0;
  start();
  ASSERT_EQ(playState, 0);
  app->clickElement(gameStartMenuDlg, startMenuLoadId);
  ASSERT_EQ(app->topDialog(), loadDlg);
  EXPECT_FALSE(enabled(loadDlg, loadOkId));  // nothing chosen yet
  pickRow(loadDlg, loadFileListId, "Abendrunde");
  EXPECT_TRUE(enabled(loadDlg, loadOkId));
  app->clickElement(loadDlg, loadOkId);
  EXPECT_EQ(playState, 1);
  EXPECT_FALSE(app->dialog(loadDlg).shown);
  EXPECT_EQ(cg.gs.q.question, question);
  ASSERT_EQ(pileAt(1).hand.anz, dealt.anz);
  for (int i = 1; i <= dealt.anz; ++i) EXPECT_TRUE(pileAt(1).hand.k[i] == dealt.k[i]) << i;
  // The loaded game goes on.
  for (int i = 0; i < 50; ++i) frame();
  EXPECT_EQ(playState, 1);
}

TEST_F(FileActions, DeletingFromTheLoadListAsksAndTakesAllThreeFiles) {
  start();
  dealTolb();
  for (const char* name : {"Eins", "Zwei"}) ASSERT_FALSE(saveGame(name, name, true));
  svc.showladen(false);
  EXPECT_EQ(rows(loadDlg, loadFileListId), (std::vector<std::string>{"Eins", "Zwei"}));
  pickRow(loadDlg, loadFileListId, "Eins");

  answers->byId[36] = 7;  // "no": nothing happens
  app->clickElement(loadDlg, loadDeleteId);
  EXPECT_TRUE(fs::exists(kt::savedGamesDir() / "Eins.tlz"));

  answers->byId[36] = 6;
  app->clickElement(loadDlg, loadDeleteId);
  for (const char* ext : {".tlz", "._tlz", ".xtlz"})
    EXPECT_FALSE(fs::exists(kt::savedGamesDir() / (std::string("Eins") + ext))) << ext;
  EXPECT_EQ(rows(loadDlg, loadFileListId), (std::vector<std::string>{"Zwei"}));
  EXPECT_EQ(asked(), (std::vector<int>{36, 36, 37}));
  EXPECT_TRUE(app->dialog(loadDlg).shown);  // the dialog stays open
  // The caption names no saved game any more: load and delete are off.
  EXPECT_FALSE(enabled(loadDlg, loadOkId));
  EXPECT_FALSE(enabled(loadDlg, loadDeleteId));
  // Loading a name that is gone changes nothing.
  app->clickElement(loadDlg, loadOkId);
  EXPECT_TRUE(app->dialog(loadDlg).shown);
}

TEST_F(FileActions, HelpShowsTheTolbChaptersAndFindsWords) {
  start();
  cg.header.gameKind = gkTolb;
  svc.buildhelp("");
  const std::vector<std::string> contents = rows(helpDlg, helpContentsListId);
  ASSERT_GE(contents.size(), 20u);
  EXPECT_EQ(contents[0], "Spielregeln");
  EXPECT_TRUE(std::count(contents.begin(), contents.end(), "      Das Reizen")) << contents[3];
  EXPECT_EQ(app->readCaption(helpDlg, 1), "Hilfe");
  // The first plain chapter shows at once, its heading's title in front.
  EXPECT_EQ(app->getItem(helpDlg, helpTextListId, 1), kt::cp("^  Spielregeln: Überblick"));

  // A heading shows the next plain chapter.
  const int wertung = int(std::find(contents.begin(), contents.end(), "Wertung") - contents.begin()) + 1;
  clickRow(helpDlg, helpContentsListId, wertung);
  EXPECT_EQ(app->getItem(helpDlg, helpTextListId, 1), "^  Wertung: Der Spielwert");
  EXPECT_GE(app->element(helpDlg, helpTextListId).Stringscount, 4);

  // Several hits: the result page opens and the best hit is shown, its matches marked.
  app->setCaption(helpDlg, helpSearchEditId, "Tolb");
  app->clickElement(helpDlg, helpSearchButtonId);
  EXPECT_GE(app->element(helpDlg, helpResultListId).Stringscount, 2);
  EXPECT_EQ(app->element(helpDlg, helpTabFrameIds[1]).value, 2);
  EXPECT_EQ(app->readSubCaption(helpDlg, helpTextListId), "Tolb");
  bool marked = false;
  for (int i = 2; i <= app->element(helpDlg, helpTextListId).Stringscount; ++i)
    marked = marked || app->getListString(helpDlg + 1000, helpTextListId, i).find("####") != std::string::npos;
  EXPECT_TRUE(marked);

  // One hit: shown at once, the search page stays.
  app->clickElement(helpDlg, helpNewSearchId);
  EXPECT_EQ(app->element(helpDlg, helpTabFrameIds[1]).value, 1);
  app->setCaption(helpDlg, helpSearchEditId, "Durchmarsch");
  app->clickElement(helpDlg, helpSearchButtonId);
  EXPECT_EQ(app->element(helpDlg, helpResultListId).Stringscount, 1);
  EXPECT_EQ(app->element(helpDlg, helpTabFrameIds[1]).value, 1);
  // No hit: the text says so.
  app->setCaption(helpDlg, helpSearchEditId, "Quasselstrippe");
  app->clickElement(helpDlg, helpSearchButtonId);
  EXPECT_EQ(app->getItem(helpDlg, helpTextListId, 2), " " + svc.getFragment("f_keinethemen"));

  // The licence text alone.
  svc.buildhelp("eula");
  EXPECT_EQ(app->readCaption(helpDlg, 1), "Nutzungsbedingungen");
  EXPECT_FALSE(app->element(helpDlg, helpTextListId).visible);
  EXPECT_TRUE(app->element(helpDlg, helpFullTextListId).visible);
  EXPECT_GT(app->element(helpDlg, helpFullTextListId).Stringscount, 5);
}

TEST_F(FileActions, HintWindowFollowsTheQuestion) {
  start();
  dealTolb();
  ASSERT_TRUE(cg.gs.q.question == 48 || cg.gs.q.question == 49) << cg.gs.q.question;
  svc.showinnerhelp();
  const std::string hint = app->readCaption(helpPanelDlg, helpPanelTextId);
  ASSERT_FALSE(hint.empty());
  // The chapter's text without the file's line breaks around it.
  EXPECT_NE(hintContainer().getChapter(cg.gs.q.question).text.find(hint), std::string::npos);
  EXPECT_NE(hint.front(), '\r');
  EXPECT_NE(hint.back(), '\n');
  EXPECT_TRUE(app->dialog(helpPanelDlg).shown);
  EXPECT_FALSE(app->element(ingameBarDlg, barHelpId).visible);
  // As high as its rows as the label wraps them, at the box's full width.
  EXPECT_EQ(app->dialog(helpPanelDlg).height,
            hintBoxHeight(labelLineCount(hint, fxlRound(app->element(helpPanelDlg, helpPanelTextId).baseWidth / 1.22))));
  // Closing it brings the help button back.
  app->clickElement(helpPanelDlg, helpPanelCloseId);
  EXPECT_FALSE(app->dialog(helpPanelDlg).shown);
  EXPECT_TRUE(app->element(ingameBarDlg, barHelpId).visible);

  // A question without a hint leaves the window closed.
  cg.gs.q.question = 9999;
  svc.showinnerhelp();
  EXPECT_FALSE(app->dialog(helpPanelDlg).shown);
}

// When the game moves on to another seat the hint goes: its words stay in
// the box until the box has faded out, never an empty box fading. The box
// shown again keeps its new words.
TEST_F(FileActions, TheHintKeepsItsWordsUntilItsBoxHasGone) {
  start();
  dealTolb();
  // The fades run with the drawing, which this window has not: a frame here
  // steps them as a drawn one does.
  const auto drawnFrame = [this] {
    frame();
    app->dialogs.model.updateFades();
  };
  svc.showinnerhelp();
  const std::string hint = app->readCaption(helpPanelDlg, helpPanelTextId);
  ASSERT_FALSE(hint.empty());
  for (int f = 0; f < 30; ++f) drawnFrame();  // fully faded in
  cg.gs.akspieler = 2;
  showContextHint();
  cg.gs.akspieler = 1;
  EXPECT_FALSE(app->dialog(helpPanelDlg).shown);
  int fading = 0;
  for (int f = 0; f < 100 && dialogVisibleForDrawing(app->dialogs.model, helpPanelDlg); ++f) {
    ++fading;
    EXPECT_EQ(app->readCaption(helpPanelDlg, helpPanelTextId), hint) << "frame " << f << " of the fade";
    drawnFrame();
  }
  EXPECT_GT(fading, 1) << "the box went without fading";
  drawnFrame();
  EXPECT_FALSE(dialogVisibleForDrawing(app->dialogs.model, helpPanelDlg));
  EXPECT_EQ(app->readCaption(helpPanelDlg, helpPanelTextId), "") << "the words stay once the box is gone";

  // Put away, then shown again before the fade ends: the new words stay.
  svc.showinnerhelp();
  for (int f = 0; f < 30; ++f) drawnFrame();
  cg.gs.akspieler = 2;
  showContextHint();
  cg.gs.akspieler = 1;
  drawnFrame();
  svc.showinnerhelp();
  for (int f = 0; f < 30; ++f) drawnFrame();
  EXPECT_TRUE(app->dialog(helpPanelDlg).shown);
  EXPECT_EQ(app->readCaption(helpPanelDlg, helpPanelTextId), hint);
}

// Mau-Mau adds the hint file's chapter 100 to the hint while "Mau sagen" is
// the last answer offered: inside the sentence, before its full stop.
TEST_F(FileActions, MauMauHintTakesItsAdditionBeforeTheFullStop) {
  start();
  cg.header.gameKind = gkMauMau;
  TQuestionBlock& q = cg.gs.q;
  q.question = 31;
  q.answerAllowed = 1;
  q.optionCount = 2;
  q.codeAt(1) = 55;
  q.codeAt(2) = 56;
  const std::string chapter = "Hinweise#31#Karten ziehen#\nZiehen Sie die Strafkarten.\n";
  struct Case {
    const char* file;
    const char* hint;
  } cases[] = {
      {"", "Ziehen Sie die Strafkarten."},  // no addition: no lone space before the stop
      {"#100#Mau#\n(oder sagen Sie erst \"Mau\")\n", "Ziehen Sie die Strafkarten (oder sagen Sie erst \"Mau\")."},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(hintContainer().loadText("crazyeightsi", chapter + c.file));
    svc.showinnerhelp();
    EXPECT_EQ(app->readCaption(helpPanelDlg, helpPanelTextId), c.hint);
  }
  cg.header.gameKind = gkNone;
}

TEST_F(FileActions, HighscoreListsAndReset) {
  start();
  cg.header.gameKind = gkTolb;
  cg.gs.menuGameKind = gkTolb;
  resetHighscores(false);
  highscoreAt(gkTolb, 3, 1).score = 4242;
  svc.buildhighscore(3);
  EXPECT_EQ(app->readCaption(highscoreDlg, 1), gameDisplayNames[gkTolb] + " " + svc.getFragment("f_highscore_name"));
  EXPECT_EQ(app->readCaption(highscoreDlg, highscoreCaptionId), "!" + svc.getFragment(kt::cp("f_highscore_tolb_über")));
  EXPECT_EQ(app->element(highscoreDlg, highscoreListId).Stringscount, 60);
  EXPECT_EQ(app->getItem(highscoreDlg, highscoreListId, 8), "4242");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(app->element(highscoreDlg, highscoreListButtonIds[i]).visible) << i;
  // The list buttons switch the table.
  app->clickElement(highscoreDlg, highscoreListButtonIds[0]);
  EXPECT_EQ(app->readCaption(highscoreDlg, highscoreCaptionId), "!" + svc.getFragment("f_highscore_tolb_itbo"));
  // Reset asks; "no" keeps the lists.
  answers->byId[1] = 7;
  app->clickElement(highscoreDlg, highscoreResetId);
  EXPECT_EQ(highscoreAt(gkTolb, 3, 1).score, 4242);
  answers->byId[1] = 6;
  app->openDialog(highscoreDlg);
  app->clickElement(highscoreDlg, highscoreResetId);
  EXPECT_EQ(highscoreAt(gkTolb, 3, 1).score, defaultHighscoreValue(gkTolb, 3, 1));
  EXPECT_EQ(asked(), (std::vector<int>{1, 1, 6}));
}

TEST_F(FileActions, NoTwoSeatsShareAVoiceInAHundredDeals) {
  start();
  ::playerCount = 3;
  const char* names[][2] = {{"Anna", "Birgit"}, {"Peter", "Klaus"}, {"Anna", "Otto"}};
  for (int seed = 1; seed <= 100; ++seed) {
    kt::cosmeticRandom() = kt::RandomStream(uint64_t(seed));
    nameOf(cg.gs.setupAt(1)).set(seed % 2 ? "Heike" : "Bernd");
    assignOwnSeatVoice();
    const auto& pair = names[seed % 3];
    for (int seat = 2; seat <= 3; ++seat) assignSeatVoice(pair[seat - 2], seat);
    const int a = cg.gs.setupAt(1).voice, b = cg.gs.setupAt(2).voice, c = cg.gs.setupAt(3).voice;
    EXPECT_TRUE(a != b && a != c && b != c) << "seed " << seed << ": " << a << " " << b << " " << c;
    EXPECT_TRUE(a >= 1 && a <= 6 && b >= 1 && b <= 6 && c >= 1 && c <= 6);
  }
}

TEST_F(FileActions, DeveloperPanelCountsCardsAndSavesTests) {
  start();
  dealTolb();
  // Tolb has one card of each of 7 to Ace and none of Two to Six: each card
  // in the stock and the hands counts once.
  const TCardCount count = countCards(3);
  EXPECT_EQ(count.expected, 52);
  EXPECT_EQ(count.actual, pileAt(11).count + pileAt(1).count + pileAt(2).count + pileAt(3).count);
  EXPECT_GE(count.actual, 30);
  app->clickElement(debugPanelDlg, 8);
  ASSERT_FALSE(answers->asked.empty());
  EXPECT_EQ(answers->asked.back().text.rfind("Summe soll:52, Summe ist: ", 0), 0u) << answers->asked.back().text;

  // Two test saves in the saved-games folder, numbered on.
  app->clickElement(debugPanelDlg, 11);
  app->clickElement(debugPanelDlg, 11);
  EXPECT_TRUE(fs::exists(kt::savedGamesDir() / "autosave1.tlz"));
  EXPECT_TRUE(fs::exists(kt::savedGamesDir() / "autosave2.tlz"));
}

// The opponent model's panel: "!on" steps through the learning modes, "!off"
// ends the learning, "!pon"/"!poff" switch forgetting, "!reset" empties the
// table and "!save" writes it at once to the user's "brain.txt".
TEST_F(FileActions, OpponentModelPanelSwitchesAndSavesTheModel) {
  start();
  TPokerModel& m = pokerModel();
  const auto kept = std::make_unique<TClusterTable>(m.table);
  m.enabled = 0;
  m.mode = 0;
  m.forgetAfterHand = 0;
  std::vector<int> modes;
  for (int i = 0; i < 5; ++i) {
    app->clickElement(clusterPanelDlg, clusterOnBtn);
    modes.push_back(m.mode);
  }
  EXPECT_EQ(modes, (std::vector<int>{2, 3, 4, 1, 2}));
  EXPECT_EQ(m.enabled, 1);
  app->clickElement(clusterPanelDlg, clusterPonBtn);
  EXPECT_EQ(m.forgetAfterHand, 1);
  app->clickElement(clusterPanelDlg, clusterPoffBtn);
  EXPECT_EQ(m.forgetAfterHand, 0);
  app->clickElement(clusterPanelDlg, clusterStateLabel);  // a line does nothing
  EXPECT_EQ(m.mode, 2);
  app->clickElement(clusterPanelDlg, clusterOffBtn);
  EXPECT_EQ(m.enabled, 0);
  EXPECT_EQ(m.mode, 0);

  // The table of three entries goes to the user folder at once.
  const fs::path brain = kt::userDataDir() / "brain.txt";
  m.table.count = 3;
  m.table.entries[2].outcome = 42;
  app->clickElement(clusterPanelDlg, clusterSaveBtn);
  const auto saved = [&] {
    std::ifstream in(brain, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  std::string bytes = saved();
  ASSERT_EQ(bytes.size(), sizeof(TClusterTable));
  TClusterTable back;
  std::memcpy(&back, bytes.data(), sizeof back);
  EXPECT_EQ(back.count, 3);
  EXPECT_EQ(back.entries[2].outcome, 42);
  app->clickElement(clusterPanelDlg, clusterResetBtn);
  EXPECT_EQ(m.table.count, 0);
  app->clickElement(clusterPanelDlg, clusterSaveBtn);
  bytes = saved();
  std::memcpy(&back, bytes.data(), sizeof back);
  EXPECT_EQ(back.count, 0);
  m.table = *kept;
}

// "Testfall1": the win-chance trace of seat 1 against one opponent and
// against three, worked out by hand: trip Aces on the river (As Ad / Ah Kc
// 7d 4s 2c) lose only to the wheel, 12/1980 per opponent.
TEST_F(FileActions, DeveloperPanelTracesTheWinChance) {
  start();
  const auto lay = [](int pile, std::initializer_list<TCard> cards) {
    TSpieler& p = pileAt(pile);
    handclear(p.hand);
    for (TCard c : cards) handaddk(p.hand, c);
    handtopile(p);
  };
  // Rank codes: Seven 1 .. Ace 8, Two 9 .. Six 13; suits clubs, spades, hearts, diamonds.
  lay(1, {makecard(8, 2), makecard(8, 4)});
  lay(12, {makecard(8, 3), makecard(7, 1), makecard(1, 4), makecard(11, 2), makecard(9, 1)});
  const auto trace = [](const std::string& win) {
    const std::string none = "\n\r-, win: -";
    std::string t;
    for (int c = 10; c >= 5; --c) t += none;
    t += "\n\r100.000%, win: " + win;
    for (int c = 3; c >= 1; --c) t += none;
    return t + "\n\rSUMME: 100.000%, WINWK: " + win;
  };
  winChanceDebugText = "alt";
  app->clickElement(debugPanelDlg, 18);
  ASSERT_FALSE(answers->asked.empty());
  EXPECT_EQ(answers->asked.back().text,
            "Testfall1: " + trace("99.390%") + "\n\r\n\r3-GEGENSPIELER:" + trace("98.190%"));

  // "Testfall2": both estimates for the seat on turn against the one
  // opponent in the hand and the two seated ones, (1 - 12/1980)^2 = 98.79 %.
  ::playerCount = 3;
  cg.gs.akspieler = 1;
  cg.gs.seatOptions[1].skill = 1;  // no pro: nobody's hole cards are weighted
  for (int s = 1; s <= 3; ++s) bettingSeat(cg.gs, s).status = s == 3 ? 2 : 1;  // seat 3 has folded
  app->clickElement(debugPanelDlg, 19);
  // Its lines, each timing as "<n> ms".
  std::vector<std::string> lines;
  const std::string text = answers->asked.back().text;
  for (size_t at = 0; at != std::string::npos;) {
    const size_t next = text.find("\n\r", at + 1);
    std::string line = text.substr(at, next == std::string::npos ? next : next - at);
    const size_t digits = line.find_first_not_of("0123456789", 2);
    if (digits > 2 && line.substr(digits) == " ms") line = "\n\r<n> ms";
    lines.push_back(line);
    at = next;
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"\n\rGETWKT2.1: 1: 99.39%", "\n\rGETWKT2.2: 2: 98.79%", "\n\r<n> ms",
                                             "\n\rGETWKT3.1: 1: 99.39%", "\n\rGETWKT3.2: 2: 98.79%", "\n\r<n> ms"}))
      << text;
}

}  // namespace

namespace {

TEST_F(FileActions, ANewGameWithoutTheOptionsDialog) {
  start();
  cg.header.gameKind = gkTolb;
  ::playerCount = 3;
  start_neuesspiel(*app, gkSchwimmen, true);  // not a kind started this way
  EXPECT_EQ(playState, 0);
  start_neuesspiel(*app, gkTolb, false);
  EXPECT_EQ(playState, 1);
  for (int i = 0; i < 5000 && cg.gs.phase == phNotStarted; ++i) frame();
  const auto phase = cg.gs.phase;
  ASSERT_NE(phase, phNotStarted);
  start_neuesspiel(*app, gkTolb, false);  // a game runs: nothing happens
  EXPECT_EQ(cg.gs.phase, phase);
  start_neuesspiel(*app, gkTolb, true);
  EXPECT_EQ(cg.gs.phase, phNotStarted);
}

}  // namespace

namespace {

TEST_F(FileActions, ThePlayersNameFromTheNameField) {
  start();
  const int32_t d = optionsDlgIds[gkTolb], e = nameEditIds[gkTolb];
  ASSERT_GT(e, 0);
  struct Row {
    const char* typed;
    std::string shown;
  };
  const std::string fallback = svc.getFragment("f_spieler") + " 1";
  for (const Row& r : {Row{"Greta", "Greta"}, Row{" Greta", "Greta"}, Row{"  Greta", " Greta"}, Row{" ", fallback},
                       Row{"", fallback}}) {
    app->setCaption(d, e, r.typed);
    EXPECT_EQ(setPlayerName(*app, d, e), r.shown) << '"' << r.typed << '"';
    EXPECT_EQ(app->readCaption(d, e), r.shown);
    EXPECT_EQ(cg.seatName(1).str(), r.shown);
    EXPECT_EQ(app->element(d, e).SelIndex, int(r.shown.size()));
  }
  EXPECT_EQ(fallback, "Spieler 1");
}

}  // namespace
