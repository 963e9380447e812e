// The main window over the running program's services: the framework's real
// dialog model numbers the dialogs, closing writes their state files into the
// user folder and the next start reads them back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "app/tests/ownhome.h"
#include "app/appentry.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/fileactions.h"
#include "app/gameoptionsdialogs.h"
#include "app/menuactions.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/nametables.h"
#include "core/cardhooks.h"
#include "app/shellruntime.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/helptexts.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/statistics.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolboptions.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "testsupport/xsession.h"

namespace {

namespace fs = std::filesystem;

using e2e::readFile;

class Runtime : public ::testing::Test, protected TOwnWindow<> {
 protected:
  void SetUp() override {
    enterHome("kt-runtime");
  }
  void TearDown() override { leaveWindow(); }
  Tglapp& start() { return startWindow(); }
  void close() { app.reset(); }
};

TEST_F(Runtime, DialogsFollowTheFrameworksInCreationOrder) {
  Tglapp& a = start();
  const TFXLFrameworkIds& ids = a.dialogs.ids;
  EXPECT_EQ(di_fxlgrafik, ids.graphicsDialog);
  EXPECT_EQ(ingameBarDlg, ids.firstPanel);
  // The first half is numbered without a gap, the spare options dialog first.
  const int32_t firstHalf[] = {spareOptionsDlg, fpsPanelDlg, ipanelDlg, helpPanelDlg, gameStartMenuDlg,
                               highscoreDlg, helpDlg, tolbSortMenuDlg, tolbKontraDlg, tolbBockRamschDlg,
                               tolbMoneyDlg, optionsDlgIds[1], optionsDlgIds[0], displayOptionsDlg,
                               optionsMenuDlg, gameMenuDlg, mainMenuDlg, suitPanelDlg, ingameDlg, textPanelDlg,
                               buttonPanelDlg, debugPanelDlg, saveDlg, loadDlg, scoreListDlg};
  EXPECT_GT(spareOptionsDlg, ids.graphicsDialog);
  for (size_t i = 0; i < std::size(firstHalf); ++i) EXPECT_EQ(firstHalf[i], spareOptionsDlg + int32_t(i)) << i;
  EXPECT_EQ(a.dialog(mainMenuDlg).title.str(), "Tolb");
  EXPECT_EQ(a.dialog(displayOptionsDlg).title.str(), "Anzeige");
  EXPECT_EQ(a.dialog(ingameDlg).title.str(), "#ingamedialog");
  // The menu look of the options dialogs.
  EXPECT_EQ(a.dialog(displayOptionsDlg).style, 10);
  EXPECT_FLOAT_EQ(a.element(displayOptionsDlg, 1).scale, 1.8f);
  // The last dialog of the second half closes the numbering.
  EXPECT_EQ(lastTrickDlg, a.dialogs.model.count());
}

TEST_F(Runtime, ClosingWritesTheDialogStatesAndTheNextStartReadsThem) {
  start();
  const int32_t d = displayOptionsDlg;
  const int32_t checkBox = autoHintsCheckId;
  ASSERT_GT(checkBox, 0);
  app->setChecked(d, checkBox, !app->isChecked(d, checkBox));
  const bool chosen = app->isChecked(d, checkBox);
  close();
  const fs::path file = user / ("di_" + std::to_string(d) + ".dco");
  ASSERT_TRUE(fs::exists(file));
  const std::string text = readFile(file);
  EXPECT_EQ(text.rfind("*|" + std::to_string(d) + "|", 0), 0u) << text;
  // The element's fields: number, enabled, visible, caption, checked.
  const size_t at = text.find(">|" + std::to_string(checkBox) + "|");
  ASSERT_NE(at, std::string::npos) << text;
  size_t field = at + 2;
  for (int i = 0; i < 4; ++i) field = text.find('|', field) + 1;
  EXPECT_EQ(text[field], chosen ? '1' : '0') << text.substr(at, 60);
  // Every application dialog has its file.
  EXPECT_TRUE(fs::exists(user / ("di_" + std::to_string(spareOptionsDlg) + ".dco")));
  EXPECT_TRUE(fs::exists(user / ("di_" + std::to_string(mainMenuDlg) + ".dco")));

  clearDialogIds();
  start();
  EXPECT_EQ(displayOptionsDlg, d);
  EXPECT_EQ(app->isChecked(d, checkBox), chosen);
}

// A first start with an empty user folder: the shipped defaults fill every
// dialog and the configured game's menu is the first screen; every choice
// made in the options survives closing and starting again.
TEST_F(Runtime, AFirstStartIsFilledInAndKeepsEveryChoiceOfTheOptions) {
  Tglapp& a = start();
  const int32_t tolb = optionsDlgIds[gkTolb];
  EXPECT_EQ(a.topDialog(), gameStartMenuDlg);
  EXPECT_TRUE(a.dialog(gameStartMenuDlg).shown);
  EXPECT_EQ(a.readCaption(gameStartMenuDlg, startMenuBackId), "Programm beenden");
  EXPECT_TRUE(a.isChecked(tolb, 37));
  EXPECT_TRUE(a.isChecked(tolb, 9));
  EXPECT_TRUE(a.isChecked(tolbKontraDlg, 5));
  EXPECT_EQ(a.getTopIndex(tolb, tolbSkillListIds[0]), 2);
  EXPECT_EQ(a.getTopIndex(displayOptionsDlg, cardSizeListId), 3);

  // One choice of every kind in every options dialog.
  a.setChecked(tolb, 9, false);
  a.setChecked(tolb, 10, true);                       // 72 games
  a.setChecked(tolb, 21, true);                       // "Mit Rum"
  a.setChecked(tolb, 17, false);
  a.setChecked(tolb, 15, true);                       // the left opponent deals first
  a.setCaption(tolb, 19, "24");
  a.setCaption(tolb, nameEditIds[gkTolb], "Hanne");
  a.setChecked(tolb, tolbRandomNameIds[1], false);
  a.setCaption(tolb, tolbNameEditIds[1], "Wilma");
  a.setTopIndex(tolb, tolbSkillListIds[1], 3);
  a.setTopIndex(tolb, tolbRiskListIds[0], 6);
  a.setChecked(tolbKontraDlg, 5, false);
  a.setChecked(tolbKontraDlg, 6, true);
  a.setChecked(tolbBockRamschDlg, 10, true);
  a.setTopIndex(tolbBockRamschDlg, ramschRoundsListId, 5);
  a.setChecked(tolbMoneyDlg, 7, false);
  a.setChecked(tolbMoneyDlg, 4, true);
  a.setTopIndex(displayOptionsDlg, cardBackListId, 7);
  a.setTopIndex(displayOptionsDlg, speechListId, 1);
  a.setChecked(displayOptionsDlg, autoHintsCheckId, false);
  close();

  clearDialogIds();
  Tglapp& b = start();
  EXPECT_FALSE(b.isChecked(tolb, 9));
  EXPECT_TRUE(b.isChecked(tolb, 10));
  EXPECT_TRUE(b.isChecked(tolb, 21));
  EXPECT_TRUE(b.isChecked(tolb, 15));
  EXPECT_FALSE(b.isChecked(tolb, 17));
  EXPECT_EQ(b.readCaption(tolb, 19), "24");
  EXPECT_EQ(b.readCaption(tolb, nameEditIds[gkTolb]), "Hanne");
  EXPECT_FALSE(b.isChecked(tolb, tolbRandomNameIds[1]));
  EXPECT_EQ(b.readCaption(tolb, tolbNameEditIds[1]), "Wilma");
  EXPECT_EQ(b.getTopIndex(tolb, tolbSkillListIds[1]), 3);
  EXPECT_EQ(b.getTopIndex(tolb, tolbRiskListIds[0]), 6);
  EXPECT_TRUE(b.isChecked(tolbKontraDlg, 6));
  EXPECT_FALSE(b.isChecked(tolbKontraDlg, 5));
  EXPECT_TRUE(b.isChecked(tolbBockRamschDlg, 10));
  EXPECT_EQ(b.getTopIndex(tolbBockRamschDlg, ramschRoundsListId), 5);
  EXPECT_TRUE(b.isChecked(tolbMoneyDlg, 4));
  EXPECT_EQ(b.getTopIndex(displayOptionsDlg, cardBackListId), 7);
  EXPECT_EQ(b.getTopIndex(displayOptionsDlg, speechListId), 1);
  EXPECT_FALSE(b.isChecked(displayOptionsDlg, autoHintsCheckId));
}

// Tolb's options routines read and write the window's own dialogs.
TEST_F(Runtime, TolbsOptionsRoutinesWorkOnTheWindowsDialogs) {
  Tglapp& a = start();
  const int32_t tolb = optionsDlgIds[gkTolb];
  tolbReadOptions();
  const TTolbOptions& o = tolbOptions();
  EXPECT_EQ(o.listLength, 36);
  EXPECT_EQ(o.kontraRe, 1);
  EXPECT_EQ(o.moneyRate, 4);
  a.setChecked(tolb, 9, false);
  a.setChecked(tolb, 10, true);
  a.setChecked(tolbMoneyDlg, 7, false);
  a.setChecked(tolbMoneyDlg, 5, true);
  a.setChecked(tolbKontraDlg, 5, false);
  a.setChecked(tolbKontraDlg, 6, true);
  a.setTopIndex(tolbBockRamschDlg, bockRoundsListId, 4);
  a.setChecked(tolbBockRamschDlg, 11, true);
  a.setChecked(tolb, tolbRandomNameIds[0], false);
  a.setCaption(tolb, tolbNameEditIds[0], "Wilma");
  a.setTopIndex(tolb, tolbRiskListIds[0], 6);
  tolbReadOptions();
  EXPECT_EQ(o.listLength, 72);
  EXPECT_EQ(o.moneyRate, 2);
  EXPECT_EQ(o.kontraAll, 1);
  EXPECT_EQ(o.kontraRe, 0);
  EXPECT_EQ(o.bockRounds, 4);
  EXPECT_EQ(o.bockAtListEnd, 1);
  EXPECT_EQ(tolbOpponent(2).name.str(), "Wilma");
  EXPECT_EQ(tolbOpponent(2).fixedCharacter, 1);
  EXPECT_EQ(tolbOpponent(2).risk, 6);
  // Writing back: the defaults clear the house rules on the page, and the
  // "Optionen" buttons follow their switches.
  a.setChecked(tolb, 21, true);
  a.setChecked(tolb, 24, true);
  tolbOptionsDialog();
  EXPECT_TRUE(a.isEnabled(tolb, tolbKontraOptId));
  tolbDefaultOptions();
  EXPECT_FALSE(a.isChecked(tolb, 21));
  EXPECT_FALSE(a.isEnabled(tolb, tolbKontraOptId));
  EXPECT_TRUE(a.isChecked(tolb, 37));
}

TEST_F(Runtime, TheCollectionStartsWithTheMainMenusGameGrid) {
  productEdition = TEdition{};
  Tglapp& a = start();
  EXPECT_EQ(a.topDialog(), mainMenuDlg);
  int buttons = 0;
  for (int k = 0; k < 19; ++k) buttons += mainMenuGameButtons[k] > 0;
  EXPECT_EQ(buttons, 18);
  EXPECT_EQ(a.readCaption(mainMenuDlg, mainMenuGameButtons[gkTolb]), "Tolb");
}

// KARTENTISCH_START names any game: the collection deals it right after the
// start, the variants as the game they run as with their own menu kind, and
// no menu stays over the table. A name it does not know leaves the main menu.
TEST_F(Runtime, TheStartSwitchDealsEveryGameByItsName) {
  struct Unset {
    ~Unset() { unsetenv("KARTENTISCH_START"); }
  } unset;
  for (const TGameKindInfo& g : gameKinds()) {
    SCOPED_TRACE(std::string(g.internalName));
    setenv("KARTENTISCH_START", std::string(g.internalName).c_str(), 1);
    productEdition = TEdition{};
    Tglapp& a = start();
    EXPECT_EQ(playState, 1);
    EXPECT_EQ(cg.gs.menuGameKind, g.kind);
    EXPECT_EQ(cg.gameKind(), runningKind(g.kind));
    EXPECT_FALSE(a.dialog(mainMenuDlg).shown);
    EXPECT_FALSE(a.dialog(gameStartMenuDlg).shown);
    close();
    playState = 0;
    clearDialogIds();
  }
  setenv("KARTENTISCH_START", "skat", 1);
  productEdition = TEdition{};
  Tglapp& a = start();
  EXPECT_EQ(a.topDialog(), mainMenuDlg);
  EXPECT_NE(playState, 1);
}

TEST_F(Runtime, NoStatesAreWrittenWithoutAUsableUserFolder) {
  start();
  const int32_t d = displayOptionsDlg;
  // The start copied the shipped defaults in; closing must not write.
  fs::remove(user / ("di_" + std::to_string(d) + ".dco"));
  setUserFoldersUsable(false);
  close();
  EXPECT_FALSE(fs::exists(user / ("di_" + std::to_string(d) + ".dco")));
}

TEST_F(Runtime, HoverOverAnAnswerButtonAsksForThePreview) {
  start();
  answerNoId = 3;
  svc.log.clear();
  ASSERT_TRUE(app->onElementOver);
  app->onElementOver(ingameDlg, answerNoId);
  app->onElementOver(ingameDlg, answerTextId);  // the question text, no answer button
  app->onElementOver(mainMenuDlg, answerNoId);  // another dialog
  EXPECT_EQ(svc.log, std::vector<std::string>{"previewAnswer 2"});
}

TEST_F(Runtime, TheGameObjectsVoicesFollowTheNamesWithoutClashing) {
  start();
  const int oldCount = playerCount;
  playerCount = 3;
  nameOf(cg.gs.setupAt(1)).set("Peter");
  const int own = coreServices().shell.assignOwnVoice();
  EXPECT_TRUE(own >= 4 && own <= 6) << own;
  EXPECT_EQ(cg.seatVoices[1], own);
  const int anna = coreServices().shell.assignVoice("Anna", 2);
  const int otto = coreServices().shell.assignVoice("Otto", 3);
  EXPECT_TRUE(anna >= 1 && anna <= 3) << anna;
  EXPECT_TRUE(otto >= 4 && otto <= 6 && otto != own) << otto;
  EXPECT_EQ(cg.gs.setupAt(3).voice, otto);
  playerCount = oldCount;
}

TEST_F(Runtime, TestSavesAreWrittenAndCountedInTheSavesFolder) {
  fs::create_directories(kt::savedGamesDir());
  start();
  cg.header.gameKind = 18;
  svc.dotestsave(false);  // no game, no code: nothing to save
  EXPECT_TRUE(fs::is_empty(kt::savedGamesDir()));
  cg.header.gameKind = 1;
  svc.dotestsave(false);
  svc.dotestsave(false);
  EXPECT_TRUE(fs::exists(kt::savedGamesDir() / "autosave1.tlz"));
  EXPECT_TRUE(fs::exists(kt::savedGamesDir() / "autosave2.tlz"));
  EXPECT_TRUE(fs::exists(kt::savedGamesDir() / "autosave2._tlz"));  // with its dialog snapshot
  cg.header.gameKind = 0;
}

}  // namespace

// Games fill a fragment's "%" themselves, so the core's text hook must hand
// the stored text over with its placeholders; the shell's own lookups drop
// the unfilled ones.
TEST_F(Runtime, TheCoresFragmentHookKeepsThePlaceholders) {
  start();
  ASSERT_TRUE(coreServices().shell.fragment);
  EXPECT_EQ(coreServices().shell.fragment("f_tolb_spielegespielt"), " Spiele von % gespielt.");
  EXPECT_EQ(svc.getFragment("f_tolb_spielegespielt"), " Spiele von  gespielt.");
  EXPECT_EQ(coreServices().shell.fragment("f_no_such_key"), "");
}

namespace {

// The settings name every seat after its set-up; a new match draws the voices
// the player's voice wishes for, and no two seats get the same one.
TEST_F(Runtime, SettingsNameTheSeatsAndANewMatchGivesEverySeatItsOwnVoice) {
  Tglapp& a = start();
  const int kind = cg.gameKind();
  ASSERT_GT(nameEditIds[kind], 0);
  a.setCaption(optionsDlgIds[kind], nameEditIds[kind], " Erika");
  struct Row {
    int ownVoice;
    bool female;
  };
  for (const Row& row : {Row{1, true}, Row{5, false}}) {
    for (int seed = 1; seed <= 10; ++seed) {
      kt::cosmeticRandom() = kt::RandomStream(uint64_t(seed));
      for (int seat = 1; seat <= 6; ++seat) {
        nameOf(cg.gs.setupAt(seat)).set("Gast " + std::to_string(seat));
        cg.gs.setupAt(seat).voice = uint8_t(seat == 1 ? row.ownVoice : 9);
      }
      cg.gs.gamesPlayed = 0;
      a.loadenv(false, true);
      std::set<int> voices;
      for (int seat = 1; seat <= 6; ++seat) {
        const int v = cg.gs.setupAt(seat).voice;
        voices.insert(v);
        EXPECT_EQ(cg.seatVoices[seat], v);
        // The first three seats get voices of the wished kind while there are free ones.
        if (seat <= 3) {
          EXPECT_EQ(v <= 3, row.female) << "seat " << seat << " voice " << v;
        }
        if (seat >= 2) {
          EXPECT_EQ(cg.seatName(seat).str(), "Gast " + std::to_string(seat));
        }
      }
      EXPECT_EQ(voices, (std::set<int>{1, 2, 3, 4, 5, 6})) << "seed " << seed;
    }
  }
  // Only one leading blank of the typed name goes.
  EXPECT_EQ(cg.seatName(1).str(), "Erika");

  // Within a match, and when the settings are only read again, the voices stay.
  uint8_t before[7];
  for (int seat = 1; seat <= 6; ++seat) before[seat] = cg.gs.setupAt(seat).voice;
  cg.gs.gamesPlayed = 2;
  a.loadenv(false, true);
  cg.gs.gamesPlayed = 0;
  a.loadenv(false, false);
  for (int seat = 1; seat <= 6; ++seat) EXPECT_EQ(cg.gs.setupAt(seat).voice, before[seat]) << seat;
}

TEST_F(Runtime, TheCardScaleFollowsTheMeldsAndStaysWithTheGameObject) {
  Tglapp& a = start();
  cg.header.gameKind = gkCanasta;
  envparam.cameraMode = cmTop;
  a.setTopIndex(displayOptionsDlg, cardSizeListId, 3);
  pileAt(12).count = 120;
  struct Row {
    int other, own, size;
  };
  for (const Row& row : {Row{27, 9, 3}, Row{0, 10, 2}, Row{28, 0, 2}}) {
    k12.otherCount = row.other;
    k12.ownCount = row.own;
    a.setksize();
    EXPECT_EQ(envparam.cardSize, row.size) << row.other << " " << row.own;
    float chips = 0;
    EXPECT_FLOAT_EQ(cg.gs.cardScale, cardScaleFor(gkCanasta, row.size, cmTop, chips));
  }
  k12.otherCount = k12.ownCount = 0;
  pileAt(12).count = 0;
  cg.header.gameKind = gkTolb;
}

// The shared objects of the window's creation: the poker counter starts a
// fresh count whether it was there before or not.
TEST_F(Runtime, CreationResetsThePokerCounter) {
  pokerCounter().rounds = 17;
  pokerCounter().matches = 4;
  start();
  EXPECT_EQ(pokerCounter().rounds, 1);
  EXPECT_EQ(pokerCounter().matches, 1);
}

// What the controller asks single games goes to the game of that kind.
TEST_F(Runtime, TheGamesAnswerTheirOwnQuestions) {
  Tglapp& a = start();
  // Go Fish: the cards the seat on turn holds up.
  const int oldCount = playerCount;
  playerCount = 3;
  cg.gs.akspieler = 2;
  TSpieler& hand = pileAt(2);
  hand.count = 5;
  for (int s = 1; s <= 5; ++s) pileCardAt(hand, s).anim.moving = uint8_t(s == 2 || s == 4);
  EXPECT_EQ(svc.gofishSelectedCount(), 2);
  cg.gs.akspieler = 1;
  EXPECT_EQ(svc.gofishSelectedCount(), 0);
  for (int s = 1; s <= 5; ++s) pileCardAt(hand, s).anim.moving = 0;
  hand.count = 0;
  playerCount = oldCount;

  // Tolb: a give-up proposal, which needs no vote outside network games; fast
  // forward clears it together with the menu's vote.
  tolbTransient().giveUpSeat = -2;
  giveUpVote = 1;
  EXPECT_EQ(svc.tolbGiveUpSeat(), -2);
  EXPECT_FALSE(svc.tolbGiveUpVote());
  a.setFastForward(true);
  EXPECT_EQ(svc.tolbGiveUpSeat(), 0);
  EXPECT_EQ(giveUpVote, 0);
  a.setFastForward(false);
}

// The concede button of a Tolb trick is offered while no proposal stands; a
// proposal the player made himself, with nobody to agree, takes it away.
TEST_F(Runtime, TheConcedeButtonFollowsTheGiveUpProposal) {
  Tglapp& a = start();
  ASSERT_GT(barConcedeId, 0);
  cg.header.gameKind = gkTolb;
  svc.setPlayState(1);
  cg.gs.phase = 4;
  cg.gs.q.question = 58;
  cg.gs.akspieler = 1;
  tolbGame().gameType = tgGrand;
  struct Row {
    int giveUpSeat;
    bool offered;
  };
  for (const Row& row : {Row{0, true}, Row{1, false}, Row{-3, false}, Row{0, true}}) {
    tolbTransient().giveUpSeat = row.giveUpSeat;
    a.main(true);
    EXPECT_EQ(a.element(ingameBarDlg, barConcedeId).visible != 0, row.offered) << row.giveUpSeat;
  }
  svc.setPlayState(0);
  cg.gs.q.question = 0;
}

// A relayout during a Hearts hand shows the marker of the seat on turn again.
TEST_F(Runtime, ARelayoutInHeartsRefreshesItsPanel) {
  Tglapp& a = start();
  const int oldCount = playerCount;
  playerCount = 4;
  cg.header.gameKind = gkHearts;
  svc.setPlayState(1);
  cg.gs.phase = 4;
  cg.gs.stepState = 1;
  cg.gs.akspieler = 3;
  for (int seat = 1; seat <= 4; ++seat) a.setVisibleNow(ipanelDlg, turnMarkerIds[seat], seat == 1);
  a.FormMouseWheelDown(kEventShift, evRelayout, evRelayout);
  for (int seat = 1; seat <= 4; ++seat)
    EXPECT_EQ(a.element(ipanelDlg, turnMarkerIds[seat]).visible != 0, seat == 3) << seat;
  svc.setPlayState(0);
  cg.header.gameKind = gkTolb;
  playerCount = oldCount;
}

// The texts that follow the deck: the open hint, the seat labels and the
// Doppelkopf solo rule are written in the German deck's words.
TEST_F(Runtime, ADeckChangeRewritesTheTextsThatNameCards) {
  Tglapp& a = start();
  ASSERT_TRUE(hintContainer().loadText("nohintfile", "Hinweise#55#Spiel#Kreuz ist Trumpf#56#Null#0#"));
  cg.header.gameKind = gkTolb;
  const int oldCount = playerCount;
  playerCount = 3;
  a.setCaption(ipanelDlg, seatLabelIds[2], "Kreuz Bube");
  a.setDialogShown(helpPanelDlg, 1);
  cg.gs.q.question = 55;
  a.setTopIndex(displayOptionsDlg, cardPictureListId, 2);
  a.loadenv(false, false);
  EXPECT_EQ(a.readCaption(helpPanelDlg, helpPanelTextId), "Kreuz ist Trumpf");
  EXPECT_TRUE(a.dialog(helpPanelDlg).shown);
  EXPECT_EQ(a.readCaption(ipanelDlg, seatLabelIds[2]), "Eichel Unter");
  EXPECT_EQ(a.readCaption(optionsDlgIds[gkDoppelkopf], doppelkopfOptJackQueenSolo), "Unter-Obersolo erlaubt");
  // A question whose hint is "0" closes the hint window.
  cg.gs.q.question = 56;
  a.loadenv(false, false);
  EXPECT_FALSE(a.dialog(helpPanelDlg).shown);
  cg.gs.q.question = 0;
  playerCount = oldCount;
}

TEST_F(Runtime, ARelayoutListsTheHelpChaptersAgainAndKeepsTheDialogBeingBuilt) {
  Tglapp& a = start();
  ASSERT_TRUE(helpContainer().loadText("nohelpfile", "Hilfe#1#Regeln#Text#2#Karten#Mehr Text#"));
  svc.setListEntries(helpDlg, helpContentsListId, {"alt"});
  a.selectDialog(ipanelDlg);
  svc.helpShowContents();
  EXPECT_EQ(svc.listRowCount(helpDlg, helpContentsListId), int(helpContainer().contentsLines().size()));
  EXPECT_EQ(a.dialogs.model.buildDialog, ipanelDlg);
}

TEST_F(Runtime, TheLastTrickWaitsForTheInGameDialogsFade) {
  Tglapp& a = start();
  EXPECT_FALSE(svc.dialogFadeStarted(ingameDlg));
  a.openDialog(ingameDlg);
  a.dialogs.model.updateFades();
  EXPECT_TRUE(svc.dialogFadeStarted(ingameDlg));
  clock.advance(400);
  a.dialogs.model.updateFades();
  EXPECT_FALSE(svc.dialogFadeStarted(ingameDlg));
  EXPECT_FALSE(svc.dialogFadeStarted(0));
}

}  // namespace
