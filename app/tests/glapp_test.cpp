// The main window over the stand-in services: creation and close sequences,
// the dialog numbering, the controller's branches and the per-frame step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "app/appentry.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/nametables.h"
#include "app/shellcore.h"
#include "core/coreservices.h"
#include "core/sound.h"
#include "platform/audio.h"
#include "app/shellhelpers.h"
#include "core/cardnames.h"
#include "core/cardhooks.h"
#include "core/central.h"
#include "core/piles.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kt-shell-XXXXXX";
    root = mkdtemp(tmpl);
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg = old;
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    fs::create_directories(root / "kartentisch");
    kt::setClock(&clock);
    clearDialogIds();
    setUserFoldersUsable(true);
    envparam = TEnvParam{};
    platform.setDesktop({1280, 1024, 32});
    productEdition = TEdition{gkTolb, TGameGrid::none};  // the start-up traced here is Tolb's
  }
  void TearDown() override {
    app.reset();
    kt::setClock(nullptr);
    clearDialogIds();
    envparam = TEnvParam{};
    productEdition = TEdition{};
    if (oldXdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    fs::remove_all(root);
  }
  Tglapp& make() {
    app = std::make_unique<TMainWindow>(&platform, svc);
    return *app;
  }
  // make() and the init event, with the log cleared after.
  Tglapp& started() {
    make();
    app->FormMouseWheelDown(kEventShift, evInit, evInit);
    svc.log.clear();
    return *app;
  }
  void event(int32_t x, int32_t y, int32_t marker = kEventShift) { app->FormMouseWheelDown(marker, x, y); }
  int count(const std::string& line) const { return int(std::count(svc.log.begin(), svc.log.end(), line)); }
  // The log lines that begin with one of the prefixes, in order.
  Lines only(std::initializer_list<std::string> prefixes) const {
    Lines out;
    for (const auto& l : svc.log)
      for (const auto& p : prefixes)
        if (l.rfind(p, 0) == 0) {
          out.push_back(l);
          break;
        }
    return out;
  }

  fs::path root;
  std::string oldXdg;
  kt::VirtualClock clock{100000};
  kt::NullPlatform platform{&clock, 16};
  TShellServices svc;
  std::unique_ptr<Tglapp> app;
};

TEST_F(Shell, CreationBuildsTheSharedObjectsInOrder) {
  make();
  EXPECT_EQ(svc.log, (Lines{"create cg", "create aiThread", "create musicThread", "create helpContainer",
                            "create hintContainer", "create k12", "create speechCodes", "create soundContainer",
                            "create chipAnimation", "create pokerCounter", "resetPokerCounter", "create netPlay",
                            "create opponentModel", "setnames", "tolbAiInit"}));
  EXPECT_EQ(app->display.developerMode, 0);
  EXPECT_EQ(app->fx.devSwitch, 1);
  EXPECT_EQ(app->fx.keyboardNavigation, 1);
  EXPECT_TRUE(app->onCloseQuery);
  // A second run creates nothing new, the opponent model included.
  svc.log.clear();
  app->FormCreate();
  EXPECT_EQ(svc.log, (Lines{"resetPokerCounter", "setnames", "tolbAiInit"}));
}

TEST_F(Shell, InitBuildsTheDialogsInTheirNumberedOrder) {
  svc.fragments = {{"f_tolb_name", "Tolb"}, {"f_maumau_name", "Mau-Mau"}, {"f_tutorialtitel", "Tutorial"}};
  make();
  svc.log.clear();
  event(evInit, evInit);
  // The state files are named by these numbers: they must not move.
  EXPECT_EQ(spareOptionsDlg, 8);
  EXPECT_EQ(highscoreDlg, 13);
  EXPECT_EQ(optionsDlgIds[gkTolb], 19);
  EXPECT_EQ(optionsDlgIds[gkMauMau], 20);
  EXPECT_EQ(displayOptionsDlg, 21);
  EXPECT_EQ(mainMenuDlg, 24);
  EXPECT_EQ(debugPanelDlg, 29);
  EXPECT_EQ(scoreListDlg, 32);
  EXPECT_EQ(optionsDlgIds[gkSchwimmen], 33);
  EXPECT_EQ(optionsDlgIds[gkPoker], 38);
  EXPECT_EQ(gameModeDlg, 39);
  EXPECT_EQ(creditsDlg, 49);
  EXPECT_EQ(optionsDlgIds[gkSchnapsen], 53);
  EXPECT_EQ(optionsDlgIds[gkGinRummy], 62);
  EXPECT_EQ(tutorialPanelDlg, 64);
  EXPECT_EQ(lastTrickDlg, 66);
  EXPECT_EQ(svc.nextDialogId, 67);  // 59 application dialogs after the framework's 7
  EXPECT_EQ(svc.dialogs[19].title, "Tolb");
  EXPECT_EQ(svc.dialogs[65].title, "Tutorial");
  EXPECT_EQ(di_fxlgrafik, svc.graphicsDialog());
  EXPECT_EQ(gameCodes[1], "tlz");
  EXPECT_EQ(voicegame, 1);

  EXPECT_EQ(only({"startupLog", "setLanguage", "load", "saveDialog", "selectmusic", "makeAmerican", "resetflying",
                  "setPlayState"}),
            (Lines{"startupLog Init Unit1", "setLanguage deutsch 1", "loadFragments", "loadMessages",
                   "loadingText Objekte erstellen..", "loadingScreen 20 1", "startupLog Diagcreate proc..",
                   "setPlayState 0", "startupLog OK", "loadHighscores", "loadingText Einstellungen laden..",
                   "loadingScreen 22 1", "startupLog Loadall proc..", "loadDialogStates", "startupLog OK",
                   "startupLog Loadenv proc..", "loadCardTextures", "loadingScreen 70 0",
                   "loadingText Umgebungstexturen laden..", "loadTableTextures", "startupLog OK",
                   "startupLog Initk proc..", "resetflyingcards", "startupLog OK..All Load Procs Done!",
                   "selectmusic 0", "startupLog ...", "startupLog ...GAMEPLAY...", "startupLog ...",
                   "setLanguage deutsch 1", "makeAmericanSettings"}));
  EXPECT_TRUE(app->aiListCreated);
  EXPECT_EQ(envparam.tablePath, "\\2\\env1");
  EXPECT_EQ(envparam.paramsLoaded, 1);
}

// The window's first textures arrive before the settings are read: the card
// and table pictures are loaded once, by the start-up, with the saved
// settings; a later texture reload (a new display mode) loads them again.
TEST_F(Shell, CardTexturesLoadOnceAtStartAndAgainOnAReload) {
  make();
  svc.log.clear();
  event(evTexturesLoaded, evTexturesLoaded);
  EXPECT_EQ(count("loadCardTextures"), 0);
  EXPECT_EQ(count("loadTableTextures"), 0);
  event(evInit, evInit);
  EXPECT_EQ(count("loadCardTextures"), 1);
  EXPECT_EQ(count("loadTableTextures"), 1);
  event(evTexturesLoaded, evTexturesLoaded);
  EXPECT_EQ(count("loadCardTextures"), 2);
  EXPECT_EQ(count("loadTableTextures"), 2);
}

TEST_F(Shell, HeadlessRunReachesTheFrameStepAndClosesInOrder) {
  make();
  app->folderCaption = "second";  // no start-up graphics test
  svc.log.clear();
  app->formPaint(3);
  EXPECT_EQ(count("drawflyingcards"), 3);  // no game yet: the step ends with the flying cards
  EXPECT_EQ(count("step"), 0);
  svc.log.clear();
  svc.musicOpen = true;
  app.reset();
  EXPECT_EQ(svc.log,
            (Lines{"keepGameOnClose", "closeMusicPlayer", "stopAiThread", "stopMusicThread", "trace unit1.onclose(-5).SAVEALL",
                   "saveDialogStates", "trace OK", "trace unit1.onclose(-5).SAVESETTZ", "saveHighscores",
                   "trace OK", "trace unit1.onclose(-5).K12_FREE", "free k12", "trace OK",
                   "trace unit1.onclose(-5).HC_FREE,IHC_FREE", "free helpContainer", "free hintContainer",
                   "trace OK", "trace unit1.onclose(-5).CG_FREE", "free cg", "trace OK",
                   "trace unit1.onclose(-5).SNDFREE", "free soundContainer", "trace OK",
                   "trace unit1.onclose(-5).SCODEFREE", "free speechCodes", "trace OK",
                   "trace unit1.onclose(-5).POKC_FREE", "free pokerCounter", "free netPlay", "trace OK",
                   "free opponentModel", "trace OK"}));
}

class ThrowingMusic : public TShellServices {
 public:
  void closeMusicPlayer() override { throw std::runtime_error("player gone"); }
};

TEST_F(Shell, CloseSurvivesTheMusicPlayerAndSkipsSavingWithoutAUserFolder) {
  ThrowingMusic music;
  music.musicOpen = true;
  setUserFoldersUsable(false);
  auto a = std::make_unique<TMainWindow>(&platform, music);
  a->aiList.clear();
  struct AI : TShellCardAI {
    int* cleaned;
    explicit AI(int* c) : cleaned(c) {}
    void cleanup() override { ++*cleaned; }
    bool isGameType(uint8_t k) const override { return k == gkHearts; }
  };
  int cleaned = 0;
  a->aiList.push_back(std::make_unique<AI>(&cleaned));
  EXPECT_NE(a->getCardAIByType(gkHearts), nullptr);
  EXPECT_EQ(a->getCardAIByType(gkTolb), nullptr);
  music.log.clear();
  a->shutdown();
  EXPECT_EQ(cleaned, 1);
  EXPECT_TRUE(a->aiList.empty());
  EXPECT_EQ(std::count(music.log.begin(), music.log.end(), "saveDialogStates"), 0);
  EXPECT_EQ(std::count(music.log.begin(), music.log.end(), "saveHighscores"), 0);
  EXPECT_EQ(std::count(music.log.begin(), music.log.end(), "free opponentModel"), 1);
  // After the close nothing reaches the controller.
  music.log.clear();
  a->FormMouseWheelDown(kEventShift, evFrame, evFrame);
  EXPECT_TRUE(music.log.empty());
  a.reset();
  setUserFoldersUsable(true);
}

// The frame loop asks the shell whether a game is on the table (its soft
// shadows are drawn only then): the answer is the game's own state.
TEST(GlappShell, PlayStateIsTheGamesOwn) {
  TGlappShell shell;
  const uint8_t before = ::playState;
  for (uint8_t state : {uint8_t{1}, uint8_t{2}, uint8_t{0}}) {
    ::playState = state;
    EXPECT_EQ(shell.playState(), state);
    EXPECT_EQ(shell.startScreenShown(), state == 0);
  }
  ::playState = before;
}

TEST_F(Shell, CloseQueryAsksOnlyInANetworkGame) {
  make();
  EXPECT_TRUE(app->ccapp());
  EXPECT_EQ(count("showMessage 35"), 0);
  svc.hosting = true;
  svc.messageAnswers[35] = 7;
  EXPECT_FALSE(app->ccapp());
  EXPECT_TRUE(svc.hosting);  // the connection stays open
  svc.messageAnswers[35] = 6;
  EXPECT_TRUE(app->ccapp());
  // A second request while the question is open goes through.
  app->quitQuestionOpen = true;
  svc.log.clear();
  EXPECT_TRUE(app->wirklichbeenden());
  EXPECT_TRUE(svc.log.empty());
  app->quitQuestionOpen = false;
  app->closeConfirmed = 1;
  EXPECT_TRUE(app->wirklichbeenden());
  EXPECT_TRUE(svc.log.empty());
}

TEST_F(Shell, StartupPanelAndBenchmarkPasses) {
  make();
  for (int i = 0; i < 3; ++i) event(evStartup, evStartup, 0);
  EXPECT_EQ(app->panini.caption, "Initializing...");
  EXPECT_EQ(app->panini.left, 590);
  EXPECT_EQ(app->panini.top, 924);
  EXPECT_TRUE(app->panini.visible);
  event(evStartupDone, evStartupDone);
  EXPECT_FALSE(app->panini.visible);
  svc.log.clear();
  event(evBenchmarkPass, 3);
  EXPECT_EQ(count("renderscene 5 1"), 5);
  EXPECT_EQ(count("renderscene 0 1"), 5);
  EXPECT_EQ(svc.log.size(), 10u);
  event(evSound1, evSound1);
  event(evElementPressed, 4);
  EXPECT_EQ(count("playeffect 1 0 0"), 1);
  EXPECT_EQ(count("playeffect 2 0 0"), 1);
}

TEST_F(Shell, OnlyMarkedEventsPassTheMarkerCheck) {
  started();
  event(evFrame, evFrame, 0);
  EXPECT_TRUE(svc.log.empty());
  event(evFrame, evFrame);
  EXPECT_EQ(count("drawflyingcards"), 1);
  // Blackjack sees every event first, marked or not.
  svc.game.gameKind = gkBlackjack;
  svc.log.clear();
  event(evTexturesLoaded, 7, 0);
  EXPECT_EQ(svc.log, Lines{"blackjackEvent -4 7"});
}

TEST_F(Shell, WheelStepsTheTolbBid) {
  started();
  svc.game.gameKind = gkTolb;
  svc.game.question = 48;
  ingameDlg = 27;
  answerYesId = 5;
  bidUpId = 6;
  bidDownId = 7;
  for (int i = 1; i <= 20; ++i) svc.bids.values[i] = 16 + 2 * i;
  svc.bids.length = 21;
  svc.bids.lowest = 1;
  svc.setVisible(27, 5, true);
  app->fx.wheelDialog = 27;
  app->fx.wheelElement = 6;
  shownBid = 4;
  event(evWheel, 1, 0);
  EXPECT_EQ(shownBid, 5);
  event(evWheel, 0, 0);
  EXPECT_EQ(shownBid, 5);
  event(evWheel, -3, 0);
  EXPECT_EQ(shownBid, 4);
  // Not over the bid buttons, or no bid question: nothing.
  app->fx.wheelElement = 9;
  event(evWheel, 1, 0);
  EXPECT_EQ(shownBid, 4);
  app->fx.wheelElement = 5;
  svc.game.question = 50;
  event(evWheel, 1, 0);
  EXPECT_EQ(shownBid, 4);
}

TEST_F(Shell, DoubleClickOnTheGameList) {
  started();
  lanGamesDlg = 45;
  lanGamesListId = 4;
  lanJoinButtonId = 9;
  int joins = 0;
  app->setDialogAction("lanGames", [&](int32_t, int32_t e) { joins += e == 9; });
  event(45, 4);
  EXPECT_EQ(joins, 0);  // the first click
  clock.advance(300);
  event(45, 4);
  EXPECT_EQ(joins, 1);
  clock.advance(301);
  event(45, 4);
  EXPECT_EQ(joins, 1);  // too slow: an ordinary click
}

class ShellTableClick : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    started();
    buttonPanelDlg = 28;
    svc.setDialogShown(28, true);
    svc.status = asWaitCard;
    svc.game.playState = 1;
    svc.game.playAllowed = true;
    app->fx.keyboardNavigation = 0;
    app->startShell.standIn.mouseActivity = 1;
    app->fpsInfo.current = 60;  // every click picks anew
  }
};

TEST_F(ShellTableClick, NotWaitingTakesNothingButChipsStillCount) {
  svc.status = kStatusNone;
  svc.pick = {3, 11, 2};
  event(evTableClick, evTableClick);
  EXPECT_EQ(only({"applyDecision", "clickChipStack"}), Lines{"clickChipStack"});
}

TEST_F(ShellTableClick, TakesFromACentrePileThenPlays) {
  svc.pick = {0, 11, 2};
  event(evTableClick, evTableClick);
  EXPECT_EQ(only({"applyDecision"}), Lines{"applyDecision 3 11 2"});
  EXPECT_EQ(app->pickCentrePile, 0);
  svc.log.clear();
  svc.pick = {3, 0, 0};
  event(evTableClick, evTableClick);
  EXPECT_EQ(only({"applyDecision"}), Lines{"applyDecision 0 0 3"});
  EXPECT_EQ(svc.status, kStatusAnimation);
  EXPECT_FALSE(svc.isDialogShown(28));
}

// Rommé asks for a card from the stock or the discard pile: a click on a
// hand card is no move but is handed to the game to say why, and the table
// goes on waiting instead of freezing.
TEST_F(ShellTableClick, AHandCardWhileNoneIsTakenLeavesTheTableWaiting) {
  svc.game.gameKind = gkRomme;
  svc.game.playAllowed = false;
  svc.pick = {3, 0, 0};
  event(evTableClick, evTableClick);
  EXPECT_EQ(only({"applyDecision", "refuseClick"}), Lines{"refuseClick 0 1 3"});
  EXPECT_EQ(svc.status, asWaitCard);
  EXPECT_TRUE(svc.isDialogShown(28));
  // The stock is taken from as before.
  svc.pick = {0, 11, 2};
  event(evTableClick, evTableClick);
  EXPECT_EQ(only({"applyDecision"}), Lines{"applyDecision 3 11 2"});
}

// Go Fish awaits "Geh angeln!", Old Maid the pair laid down: the hand card
// under the pointer is no card to play and is not lifted, but a click on it
// is handed to the game to say why.
TEST_F(ShellTableClick, AHandCardThatIsNotLiftedIsStillToldWhy) {
  svc.game.gameKind = gkGoFish;
  svc.game.playAllowed = false;
  svc.playable = false;
  svc.handCount = 5;
  svc.pick = {3, 0, 0};
  event(evTableClick, evTableClick);
  EXPECT_EQ(app->pickHover, 0);
  EXPECT_EQ(only({"applyDecision", "refuseClick", "startflip"}), Lines{"refuseClick 0 1 3"});
  EXPECT_EQ(svc.status, asWaitCard);
  // While a card may be played, a card the rules refuse is not handed on here.
  svc.log.clear();
  svc.game.playAllowed = true;
  event(evTableClick, evTableClick);
  EXPECT_EQ(only({"applyDecision", "refuseClick"}), Lines{});
  // War's other pile, picked past 100, while the player's own card may be
  // turned: no play is made of it, the game says why.
  svc.log.clear();
  svc.game.gameKind = gkWar;
  svc.playable = true;
  svc.pick = {126, 0, 0};
  event(evTableClick, evTableClick);
  EXPECT_EQ(app->pickHover, 0);
  EXPECT_EQ(only({"applyDecision", "refuseClick", "startflip"}), Lines{"refuseClick 0 1 126"});
}

TEST_F(ShellTableClick, KeyboardNavigationAddsTheInGamePanelToTheMouse) {
  app->fx.keyboardNavigation = 1;
  ipanelDlg = 10;
  svc.pick = {2, 0, 0};
  event(10, 5);
  EXPECT_EQ(only({"applyDecision"}), Lines{"applyDecision 0 0 2"});
  svc.log.clear();
  svc.status = asWaitCard;
  event(evTableClick, evTableClick);
  EXPECT_EQ(only({"applyDecision"}), Lines{"applyDecision 0 0 2"});
}

TEST_F(ShellTableClick, SeveralCardsAreToggled) {
  svc.game.multiSelect = true;
  svc.game.gameKind = gkGoFish;
  svc.pick = {4, 0, 0};
  event(evTableClick, evTableClick);
  EXPECT_TRUE(svc.cardLifted(1, 4));
  // Go Fish: with one card chosen another one is not lifted.
  svc.selectedGoFish = 1;
  svc.pick = {5, 0, 0};
  event(evTableClick, evTableClick);
  EXPECT_FALSE(svc.cardLifted(1, 5));
  EXPECT_EQ(only({"startflip", "playeffect", "afterSelection", "applyDecision"}),
            (Lines{"startflip 1 4 0", "playeffect 15 1 4", "startflip 1 5 1", "playeffect 15 1 5"}));
  svc.log.clear();
  svc.game.gameKind = gkHearts;
  svc.pick = {4, 0, 0};
  event(evTableClick, evTableClick);
  EXPECT_EQ(only({"startflip", "afterSelection"}), (Lines{"startflip 1 4 1", "afterSelectionToggle 13"}));
}

// A slow window picks only when the pointer moved. A frame that looked at the
// resting pointer before it counted as touched (a question has just reset the
// flag) found nothing there; the click at that place must still find its card.
TEST_F(ShellTableClick, AClickWithoutAMoveBeforeItPicksAtItsPlace) {
  app->fpsInfo.current = 25;
  app->mouseX = 300;
  app->mouseY = 400;
  svc.pick = {3, 0, 0};
  app->startShell.standIn.mouseActivity = 0;
  event(evFrame, evFrame);
  ASSERT_EQ(count("pickcards"), 0);
  EXPECT_EQ(app->pickHover, 0);
  app->startShell.standIn.mouseActivity = 1;  // the click notes it
  event(evTableClick, evTableClick);
  EXPECT_EQ(only({"applyDecision"}), Lines{"applyDecision 0 0 3"});
}

TEST_F(ShellTableClick, TolbRefusedCard) {
  svc.game.gameKind = gkTolb;
  svc.game.akspieler = 1;
  svc.playable = false;
  envparam.operatingAid = 1;
  envparam.namingSet = 1;
  gameTypeNames[1][3] = "Herz";
  svc.suit = 3;
  svc.pick = {2, 0, 0};
  // Offline the refused card goes to the game marked with 19.
  event(evTableClick, evTableClick);
  EXPECT_EQ(only({"applyDecision", "messageBox"}), Lines{"applyDecision 0 19 2"});
  // Against peers older than 141 the rule is explained and nothing is sent.
  svc.log.clear();
  svc.client = true;
  svc.peersOk = false;
  svc.status = asWaitCard;
  event(evTableClick, evTableClick);
  EXPECT_EQ(only({"applyDecision", "messageBox"}),
            Lines{"messageBox " + kt::cp("Ungültige Karte") + " " +
                  kt::cp("Sie dürfen diese Karte nicht spielen, sondern müssen Herz bedienen.")});
  svc.log.clear();
  svc.trump = true;
  event(evTableClick, evTableClick);
  EXPECT_EQ(only({"messageBox"}),
            Lines{"messageBox " + kt::cp("Ungültige Karte") + " " +
                  kt::cp("Sie dürfen diese Karte nicht spielen, sondern müssen Trumpf bedienen.")});
  gameTypeNames[1][3].clear();
}

TEST_F(Shell, TypedWords) {
  started();
  const auto type = [&](const std::string& word) {
    for (char c : word) event(evKey, c);
  };
  type("ZOLQ");
  EXPECT_EQ(app->dialogsDrawn, 1);  // needs the developer mode
  type("DRUMQ");
  EXPECT_EQ(app->display.developerMode, 1);
  type("ZOLQ");
  EXPECT_EQ(app->dialogsDrawn, 0);
  type("PLIMBERQ");
  EXPECT_EQ(app->fx.devSwitch, 0);
  type("DRUMQ");
  EXPECT_EQ(app->display.developerMode, 0);
  type("FENKZ");
  EXPECT_EQ(app->fx.autoPlay, 1);
  EXPECT_EQ(app->display.developerMode, 1);
  type("FENKZ");
  EXPECT_EQ(app->fx.autoPlay, 0);
  EXPECT_EQ(app->display.developerMode, 0);
  EXPECT_EQ(count("playeffect 2 0 0"), 6);
  for (int i = 0; i < 40; ++i) event(evKey, 'A' + i % 26);
  EXPECT_EQ(app->typedKeys.size(), 33u);
  EXPECT_EQ(app->typedKeys.back(), 'A' + 39 % 26);
}

TEST_F(Shell, EscapeOpensTheGameMenuOrEndsTheProgram) {
  started();
  int barClicks = 0;
  app->setDialogAction("ingameBar", [&](int32_t, int32_t e) { barClicks += e == 1; });
  svc.game.playState = 1;
  event(evKey, 27);
  EXPECT_EQ(barClicks, 1);
  EXPECT_EQ(app->appState, kAppStarting);
  svc.game.playState = 0;
  svc.setTopDialog(mainMenuDlg);
  event(evKey, 27);
  EXPECT_EQ(app->appState, kAppClosing);
  EXPECT_EQ(app->closeConfirmed, 1);
}

TEST_F(Shell, DeveloperKeys) {
  started();
  svc.game.gameKind = gkTolb;
  event(evKey, 187);
  event(evKey, 191);
  EXPECT_TRUE(only({"newGame", "dotestsave"}).empty());
  app->display.developerMode = 1;
  svc.game.tutorialRunning = true;
  event(evKey, 187);
  EXPECT_EQ(only({"setPlayState", "tutEnd", "resetflying", "newGame"}),
            (Lines{"setPlayState 0", "tutEnd", "resetflyingcards", "setPlayState 1", "newGame 1 0 0"}));
  event(evKey, 191);
  EXPECT_EQ(count("dotestsave 1"), 1);
  // F1 opens the hints only while the bar's help button shows.
  barHelpId = 3;
  event(evKey, 112);
  EXPECT_EQ(count("showinnerhelp"), 0);
  svc.setVisible(ingameBarDlg, 3, true);
  event(evKey, 112);
  EXPECT_EQ(count("showinnerhelp"), 1);
}

TEST_F(Shell, ChatKeysInANetworkGame) {
  started();
  svc.client = true;
  svc.state = 2;
  svc.game.playState = 1;
  event(evKey, 'A');
  EXPECT_TRUE(svc.isDialogShown(chatPanelDlg));
  EXPECT_EQ(count("chatInput 1"), 1);
  event(evKey, 13);
  EXPECT_EQ(count("chatInput 0"), 1);  // Enter sends
  // Not yet seated (state below 2): no chat.
  svc.closeDialog(chatPanelDlg);
  svc.state = 1;
  event(evKey, 'B');
  EXPECT_FALSE(svc.isDialogShown(chatPanelDlg));
}

// The framework's screen shape, put back when a test that reshapes it ends.
struct TScreenAspectKept {
  double kept = screenAspect;
  ~TScreenAspectKept() { screenAspect = kept; }
};

TEST_F(Shell, RelayoutOnlyOnAClearAspectChange) {
  started();
  const TScreenAspectKept kept;
  screenAspect = 4.0 / 3.0 + 0.05;
  event(evRelayout, evRelayout);
  EXPECT_EQ(count("layouttable 0"), 0);
  screenAspect = 16.0 / 9.0;
  svc.game.answerAllowed = true;
  svc.game.playState = 1;
  svc.game.gameKind = gkHearts;
  event(evRelayout, evRelayout);
  EXPECT_EQ(only({"layouttable", "reseat", "showDecision", "helpShow", "heartsShow"}),
            (Lines{"helpShowContents", "layouttable 0", "reseatOpenHands", "showDecisionButtons 0 1",
                   "helpShowContents", "heartsShowPanel"}));
  EXPECT_FLOAT_EQ(app->lastAspect, 16.0f / 9.0f);
}

// A window reshaped while cards fly keeps its table laid out for the old
// shape only until they land (Blackjack's side seats, resized from 1920 x
// 1080 to 640 x 480 as a deal began, lay off the window's edges).
TEST_F(Shell, ARelayoutPutOffWhileCardsFlyFollowsWhenTheyLand) {
  started();
  svc.game.playState = 1;
  svc.game.gameKind = gkBlackjack;
  const TScreenAspectKept kept;
  screenAspect = 4.0 / 3.0;
  app->lastAspect = 16.0f / 9.0f;
  svc.game.cardsMoving = 3;
  event(evRelayout, evRelayout);
  event(evFrame, evFrame);
  EXPECT_EQ(count("layouttable 0"), 0);
  svc.game.cardsMoving = 0;
  event(evFrame, evFrame);
  EXPECT_EQ(count("layouttable 0"), 1);
  EXPECT_EQ(count("reseatOpenHands"), 1);
  EXPECT_FLOAT_EQ(app->lastAspect, 4.0f / 3.0f);
  // Once done, later frames leave the table alone.
  event(evFrame, evFrame);
  EXPECT_EQ(count("layouttable 0"), 1);
}

class ShellFrame : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    started();
    svc.game.playState = 1;
    svc.game.gameKind = gkTolb;
    app->startShell.standIn.mouseActivity = 1;
  }
  void frame(bool modal = false) { event(evFrame, modal ? 0 : evFrame); }
};

TEST_F(ShellFrame, ModalFramesDoNotStepTheGame) {
  frame(true);
  EXPECT_EQ(count("step"), 0);
  EXPECT_EQ(count("animtick"), 1);
  EXPECT_EQ(count("checkupdownmoves 1"), 1);
  frame();
  EXPECT_EQ(count("step"), 1);
  EXPECT_EQ(count("renderscene 0 0"), 2);
}

TEST_F(ShellFrame, LandedMovesWaitForAnEmptyQueueThenNewestFirst) {
  svc.landed = {{1, 12, 3, 1, 0}, {2, 12, 4, 2, 0}};
  svc.queuedMoves = 1;
  frame(true);
  EXPECT_EQ(only({"cardDone"}), Lines{});
  EXPECT_EQ(svc.landed.size(), 2u);  // a modal frame loses none
  svc.log.clear();
  svc.queuedMoves = 0;
  frame(true);
  EXPECT_EQ(only({"cardDone"}), (Lines{"cardDone 2 12 4 2", "cardDone 1 12 3 1"}));
  // The hand-off comes before the game step.
  const auto done = std::find(svc.log.begin(), svc.log.end(), "cardDone 1 12 3 1");
  EXPECT_EQ(std::find(svc.log.begin(), done, "animtick"), done);
}

TEST_F(ShellFrame, FastSimulationRunsAHundredSteps) {
  app->fx.fastSimulation = 1;
  svc.game.gameKind = gkPoker;
  frame();
  EXPECT_EQ(count("step"), 100);
  EXPECT_EQ(count("animtick"), 2);
  EXPECT_EQ(count("drawChips 7"), 1);
  EXPECT_EQ(only({"renderscene"}), Lines{});
  svc.log.clear();
  frame(true);
  EXPECT_EQ(count("step"), 0);
}

TEST_F(ShellFrame, CadencesOfTheUpkeep) {
  svc.hosting = true;
  svc.lobby = true;
  for (int i = 0; i < 60; ++i) {
    app->frameCounter = i;
    frame();
  }
  EXPECT_EQ(count("netTick"), 60);  // the network is polled every frame, so no record waits a frame
  EXPECT_EQ(count("lobbyTick"), 3);
  EXPECT_EQ(count("step"), 60);
}

TEST_F(ShellFrame, PickingFollowsTheFrameRate) {
  for (auto [rate, picks] : {std::pair{120.0f, 3}, {80.0f, 4}, {50.0f, 6}, {40.0f, 12}}) {
    svc.log.clear();
    svc.frames = 0;
    app->fpsInfo.current = rate;
    for (int i = 0; i < 12; ++i) frame();
    EXPECT_EQ(count("pickcards"), picks) << rate;
    EXPECT_EQ(svc.frames, 12);
  }
}

TEST_F(ShellFrame, BarButtonsFollowTheGame) {
  ingameBarDlg = 6;
  barChatId = 4;
  barNameId = 5;
  barHelpId = 3;
  barAutoFinishId = 8;
  barLastTrickId = 9;
  svc.client = true;
  svc.game.phase = 4;
  pileAt(17).count = 6;
  frame();
  EXPECT_TRUE(svc.isVisible(6, 4));
  EXPECT_TRUE(svc.isVisible(6, 8));
  EXPECT_TRUE(svc.isVisible(6, 9));
  EXPECT_EQ(svc.el(6, 4).y, 39 * 5 + 23);
  EXPECT_EQ(svc.el(6, 3).y, 120);
  EXPECT_EQ(svc.el(6, 8).y, 513);
  // Closing the last trick when its button goes.
  pileAt(17).count = 5;
  svc.setDialogShown(lastTrickDlg, true);
  app->windowed = 0;
  frame();
  EXPECT_FALSE(svc.isVisible(6, 9));
  EXPECT_FALSE(svc.isDialogShown(lastTrickDlg));
  EXPECT_EQ(svc.el(6, 4).y, 39 * 3 + 23);
  pileAt(17).count = 0;
}

// The hint panel steps back behind a file dialog or a message box and
// returns once it closes, unless the game put its hint away meanwhile.
TEST_F(ShellFrame, TheHintStepsBackBehindFileDialogsAndMessageBoxes) {
  helpPanelDlg = 4;
  helpPanelTextId = 1;
  ingameBarDlg = 6;
  barHelpId = 3;
  saveDlg = 23;
  loadDlg = 24;
  app->dialogs.ids.messageDialog = 2;  // the framework builds it in the running program
  struct Case {
    const char* what;
    int cover;
    std::function<void()> meanwhile;
    bool returns;
  };
  const Case cases[] = {
      {"save", saveDlg, [] {}, true},
      {"load", loadDlg, [] {}, true},
      {"message box", app->dialogs.ids.messageDialog, [] {}, true},
      {"help button back", saveDlg, [&] { svc.setVisible(6, 3, true); }, false},
      {"hint emptied", saveDlg, [&] { svc.setCaption(4, 1, ""); }, false},
      {"game ended", loadDlg, [&] { svc.game.playState = 0; }, false},
  };
  for (const Case& c : cases) {
    svc.game.playState = 1;
    svc.setCaption(4, 1, "Reizen oder passen?");
    svc.setVisible(6, 3, false);
    svc.setDialogShown(4, true);
    svc.top = c.cover;
    svc.setDialogShown(c.cover, true);
    frame();
    EXPECT_FALSE(svc.isDialogShown(4)) << c.what;
    frame();
    EXPECT_FALSE(svc.isDialogShown(4)) << c.what;
    c.meanwhile();
    svc.setDialogShown(c.cover, false);
    svc.top = 0;
    frame();
    EXPECT_EQ(svc.isDialogShown(4), c.returns) << c.what;
    frame();
    EXPECT_EQ(svc.isDialogShown(4), c.returns) << c.what << ": the next frame keeps it";
  }
  // A hint closed before the dialog opened stays closed after it.
  svc.game.playState = 1;
  svc.setCaption(4, 1, "Reizen oder passen?");
  svc.setDialogShown(4, false);
  svc.top = saveDlg;
  svc.setDialogShown(saveDlg, true);
  frame();
  svc.setDialogShown(saveDlg, false);
  svc.top = 0;
  frame();
  EXPECT_FALSE(svc.isDialogShown(4));
  // Other dialogs over the table leave it where it is.
  svc.setDialogShown(4, true);
  svc.top = 31;
  frame();
  EXPECT_TRUE(svc.isDialogShown(4));
  // A game loaded hides the load list, which stays the top dialog: the hint
  // the loaded game shows is not behind anything.
  svc.top = loadDlg;
  frame();
  EXPECT_TRUE(svc.isDialogShown(4));
}

TEST_F(ShellFrame, CanastaTeamsNeedFourOrSixPlayers) {
  svc.game.playState = 0;
  svc.game.gameKind = gkCanasta;
  const int32_t can = optionsDlgIds[gkCanasta];
  canastaOptTeams = 40;
  opponentCountLists[gkCanasta] = 30;
  svc.setTopDialog(can);
  svc.setChecked(can, 40, true);
  svc.setTopIndex(can, 30, 1);
  app->frameCounter = 3;
  frame();
  EXPECT_FALSE(svc.el(can, 40).enabled);
  EXPECT_FALSE(svc.isChecked(can, 40));
  svc.setTopIndex(can, 30, 3);
  frame();
  EXPECT_TRUE(svc.el(can, 40).enabled);
}

// A tiny game over the stand-in services: each step, unless it waits, queues
// one card; the animation lands it; the game waits for cardDone.
class TestGame : public TShellServices {
 public:
  void step() override {
    ++steps;
    if (waiting) return;
    queuedMoves = 1;
    waiting = true;
  }
  void animtick() override {
    if (queuedMoves > 0) {
      queuedMoves = 0;
      landed.push_back({11, 1, ++dealt, dealt, 1});
    }
  }
  void cardDone(int, int toPile, int, int) override {
    if (toPile == 1) waiting = false;
    ++done;
  }
  int steps = 0, dealt = 0, done = 0;
  bool waiting = false;
};

TEST_F(Shell, TestGameHandOffAndStepCadence) {
  TestGame game;
  game.game.playState = 1;
  game.game.gameKind = gkWar;
  TMainWindow a(&platform, game);
  // ShellFrame 1: step queues a card, animtick lands it. ShellFrame 2: the landing is
  // handed over first, then the game steps again and queues the next card.
  for (int i = 0; i < 6; ++i) a.FormMouseWheelDown(kEventShift, evFrame, evFrame);
  EXPECT_EQ(game.steps, 6);
  EXPECT_EQ(game.dealt, 6);
  EXPECT_EQ(game.done, 5);
  // Modal frames neither step nor lose the landing.
  a.FormMouseWheelDown(kEventShift, evFrame, 0);
  EXPECT_EQ(game.steps, 6);
  EXPECT_EQ(game.done, 6);
  EXPECT_FALSE(game.waiting);
  a.FormMouseWheelDown(kEventShift, evFrame, evFrame);
  EXPECT_EQ(game.steps, 7);
  EXPECT_TRUE(game.waiting);
}

}  // namespace

namespace {

TEST_F(Shell, SoundAndSpeechAreTheCoreObjects) {
  kt::setAudioBackend(&kt::nullAudio());
  {
    TShellCore core;
    TMainWindow a(&platform, core);
    ASSERT_NE(soundContainer, nullptr);
    ASSERT_NE(scReader, nullptr);
    EXPECT_TRUE(core.exists(TSharedObject::soundContainer));
    a.shutdown();
    EXPECT_EQ(soundContainer, nullptr);
    EXPECT_EQ(scReader, nullptr);
    EXPECT_EQ(std::count(core.log.begin(), core.log.end(), "free soundContainer"), 1);
  }
  // The services last: they point the card layer back at the game object.
  resetCardHooks();
  resetCoreServices();
  kt::setAudioBackend(nullptr);
}

}  // namespace

namespace {

TEST_F(Shell, DisplayOptionsFeedTheSettings) {
  started();
  const int32_t d = displayOptionsDlg;
  cardSizeListId = 10;
  cardBackListId = 20;
  cardSpeedListId = 30;
  displayTimeListId = 40;
  dealModeListId = 50;
  viewListId = 60;
  svc.game.gameKind = gkJass;
  svc.setTopIndex(d, 10, 2);
  svc.setTopIndex(d, 20, 7);
  svc.setTopIndex(d, 30, 1);
  svc.setTopIndex(d, 40, 6);  // "Sehr lange": pace 1
  svc.setTopIndex(d, 50, 1);
  svc.setTopIndex(d, 60, 1);
  app->loadenv(false, false);
  EXPECT_EQ(envparam.cardBack, 7);
  EXPECT_EQ(envparam.pace, 1);
  EXPECT_EQ(envparam.cardSpeed, 6);
  EXPECT_EQ(envparam.pause, 1350);
  EXPECT_EQ(envparam.delay, 5600);
  EXPECT_EQ(envparam.cameraMode, cmTop);
  EXPECT_NEAR(svc.cardScale, 0.85f * 0.92f * 0.95f * 1.18f, 1e-5);
  EXPECT_EQ(count("loadCardTextures"), 0);  // the card pictures did not change
  EXPECT_EQ(count("cardBack 7"), 1);
  // The card size list changing re-scales; a tutorial forces the side view.
  svc.setTopIndex(d, 10, 3);
  svc.game.tutorialRunning = true;
  svc.log.clear();
  app->anzactualize(11);
  EXPECT_NEAR(svc.cardScale, 0.92f * 0.95f * 1.18f, 1e-5);
  EXPECT_EQ(envparam.cameraMode, cmSide);
  EXPECT_FALSE(svc.el(d, 60).enabled);
  EXPECT_EQ(count("layouttable 0"), 1);
  // Fast forward: Blitzschnell is capped at 50.
  svc.game.tutorialRunning = false;
  svc.setTopIndex(d, 30, 6);
  svc.setTopIndex(d, 40, 4);
  app->setFastForward(true);
  EXPECT_EQ(fastForwardOn, 1);
  EXPECT_EQ(envparam.cardSpeed, 50);
  EXPECT_EQ(envparam.pause, 10);
  app->setFastForward(false);
  EXPECT_EQ(fastForwardOn, 0);
}

}  // namespace

namespace {

TEST_F(Shell, GameObjectBehindTheCoreServices) {
  kt::setAudioBackend(&kt::nullAudio());
  cg.clear();
  {
    TShellCore core;
    TMainWindow a(&platform, core);
    envparam.namingSet = 4;
    EXPECT_EQ(cardHooks().namingSet(), 4);
    envparam.pause = 420;
    EXPECT_EQ(coreServices().shell.pauseBeforeDecision(), 420);

    cg.gs.phase = 4;
    cg.gs.akspieler = 2;
    cg.gs.q.question = 58;
    playState = 1;
    const TGameView v = core.view();
    EXPECT_EQ(v.phase, 4);
    EXPECT_EQ(v.akspieler, 2);
    EXPECT_EQ(v.question, 58);
    EXPECT_EQ(v.playState, 1);

    // A landed move is handed to the game object, which ends its wait on it.
    TSpieler& pile = pileAt(1);
    pile.count = 3;
    for (int i = 1; i <= 3; ++i) pileCardAt(pile, i).code = TCard{};
    pileCardAt(pile, 1).code.t = 2;
    pileCardAt(pile, 3).code.t = 5;
    cg.gs.awaitedPile = 1;
    cg.gs.awaitedIndex = 2;
    cg.gs.cardsMoving = kCardAwaited;
    core.landed.push_back({1, 12, 2, 1, 0});
    a.FormMouseWheelDown(kEventShift, evFrame, 0);
    EXPECT_EQ(cg.gs.cardsMoving, 0);
    EXPECT_EQ(pile.count, 2);  // the empty slot was compacted
    EXPECT_EQ(pileCardAt(pile, 2).code.t, 5);
    pile.count = 0;
    playState = 0;
  }
  cg.clear();
  resetCardHooks();
  resetCoreServices();
  kt::setAudioBackend(nullptr);
}

}  // namespace
