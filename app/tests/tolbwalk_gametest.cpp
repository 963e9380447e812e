// A person's walk through the program, headless: every step is a click on a
// dialog element (the dialog model's clickElement, as the mouse raises it),
// message boxes are answered by the scripted responder, and the local
// player's cards are played through the window's table click. The walk
// opens the Tolb options from the menus, changes a rule, starts a match,
// answers every question with the answer buttons, plays every card of the
// human seat, reads the result and the score list and starts the next game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/tests/ownhome.h"
#include "app/appentry.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/ingameactions.h"
#include "app/shellhelpers.h"
#include "app/shellruntime.h"
#include "core/central.h"
#include "framework/builtindialogs.h"
#include "core/piles.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolboptions.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;

// The running program's services with the card under the mouse chosen by
// the test: the walk points at a card as a person would.
class WalkServices : public TShellRuntime {
 public:
  TPickResult pickcards(int, int) override { return pointed; }
  TPickResult pointed;
};

class TolbWalk : public ::testing::Test, protected TOwnWindow<WalkServices> {
 protected:
  void SetUp() override {
    enterHome("kt-walk");
  }
  void TearDown() override { leaveWindow(); }
  // With the message boxes' buttons, so that they can be answered.
  Tglapp& start() { return startWindow(std::ref(boxes), true); }
  void click(int32_t d, int32_t e) { clickAsMouse(*app, d, e); }
  // The answer buttons the in-game dialog shows now.
  std::vector<int32_t> shownAnswers() {
    std::vector<int32_t> out;
    if (!app->dialog(ingameDlg).shown) return out;
    for (int32_t n = 1; n <= 8; ++n)
      for (int32_t e : answerButtons(n))
        if (app->element(ingameDlg, e).visible && std::find(out.begin(), out.end(), e) == out.end())
          out.push_back(e);
    return out;
  }

  // Plays frames until the game is over and the score list is shown,
  // answering every question and playing every card of seat 1.
  void playOneGame() {
    bool stepped = false;
    for (int f = 0; f < 200000; ++f) {
      frame();
      if (HasFatalFailure()) return;
      if (app->dialog(scoreListDlg).shown && app->topDialog() == scoreListDlg) return;
      const TQuestionBlock& q = cg.gs.q;
      if (cg.gs.akspieler != 1 || aStatus != asWaitCard) continue;
      const std::vector<int32_t> answers = shownAnswers();
      if (q.answerAllowed && !answers.empty()) {
        ASSERT_EQ(int(answers.size()), q.optionCount) << "question " << q.question;
        ++questions;
        if ((q.question == 48 || q.question == 49) && !stepped && app->element(ingameDlg, bidUpId).visible) {
          // One step up shows a higher bid on the bid button; then we pass.
          const std::string before = app->readCaption(ingameDlg, answerYesId);
          click(ingameDlg, bidUpId);
          EXPECT_NE(app->readCaption(ingameDlg, answerYesId), before);
          stepped = true;
          ++bidSteps;
        }
        if (q.question == 48 || q.question == 49) {
          ++passes;
          click(ingameDlg, answerNoId);
        } else {
          click(ingameDlg, answers.front());
        }
        EXPECT_FALSE(app->dialog(ingameDlg).shown) << "an answer hides the buttons";
        continue;
      }
      if (q.playAllowed) {
        const int before = pileAt(1).count;
        int slot = 0;
        for (int i = 1; i <= before && !slot; ++i)
          if (svc.isplayable(i)) slot = i;
        ASSERT_GT(slot, 0) << "no card to play";
        svc.pointed = {slot, 0, 0};
        // The pointer comes to rest on the card, in a cell of its own.
        platform.setCursor(10 + 4 * cardsPlayed, 300);
        app->mouseX = 10 + 4 * cardsPlayed;
        app->mouseY = 300;
        app->startShell.standIn.mouseActivity = 1;
        app->clickElement(ipanelDlg, cardButtonIds[slot]);
        ++cardsPlayed;
      }
    }
    FAIL() << "the game did not end";
  }

  TFXLScriptedResponder boxes;
  int questions = 0, passes = 0, cardsPlayed = 0, bidSteps = 0;
};

TEST_F(TolbWalk, FromTheMenusThroughAWholeGameToTheNextOne) {
  Tglapp& a = start();
  // A first start opens the game's own menu.
  ASSERT_EQ(a.topDialog(), gameStartMenuDlg);

  // The options menu and "Anzeige" open and close again.
  click(gameStartMenuDlg, startMenuOptionsId);
  ASSERT_EQ(a.topDialog(), optionsMenuDlg);
  click(optionsMenuDlg, optionsMenuDisplayId);
  ASSERT_EQ(a.topDialog(), displayOptionsDlg);
  click(displayOptionsDlg, 2);
  click(optionsMenuDlg, 2);
  ASSERT_EQ(a.topDialog(), gameStartMenuDlg);

  // "Neues Spiel", "Einzelspiel": the Tolb options on their first page.
  click(gameStartMenuDlg, startMenuNewGameId);
  ASSERT_EQ(a.topDialog(), gameModeDlg);
  click(gameModeDlg, gameModeSingleBtn);
  const int32_t tolb = optionsDlgIds[gkTolb];
  ASSERT_EQ(a.topDialog(), tolb);
  EXPECT_EQ(a.element(tolb, tabFrameIds[gkTolb]).value, 1);

  // A rule: a list of 72 games instead of 36.
  ASSERT_TRUE(a.isChecked(tolb, 9));
  click(tolb, 10);
  EXPECT_TRUE(a.isChecked(tolb, 10));
  EXPECT_FALSE(a.isChecked(tolb, 9));
  // The rules page; with Kontra on, its sub-dialog opens over the options and closes.
  click(tolb, tabRulesIds[gkTolb]);
  EXPECT_EQ(a.element(tolb, tabFrameIds[gkTolb]).value, 2);
  if (!a.isChecked(tolb, 24)) click(tolb, 24);
  click(tolb, tolbKontraOptId);
  ASSERT_EQ(a.topDialog(), tolbKontraDlg);
  click(tolbKontraDlg, 2);
  ASSERT_EQ(a.topDialog(), tolb);

  // "Spiel Starten".
  click(tolb, 2);
  EXPECT_FALSE(a.dialog(tolb).shown);
  EXPECT_EQ(playState, 1);
  EXPECT_EQ(cg.gameKind(), gkTolb);
  EXPECT_EQ(tolbOptions().listLength, 72);

  playOneGame();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(questions, 0);
  EXPECT_GT(passes, 0);
  EXPECT_EQ(bidSteps, 1);
  EXPECT_EQ(cardsPlayed, 10) << "every card of the human seat";
  EXPECT_EQ(pileAt(1).count, 0);
  EXPECT_EQ(cg.gs.gamesPlayed, 1);
  // The result came in a box before the score list.
  ASSERT_FALSE(boxes.asked.empty());
  EXPECT_EQ(boxes.asked.back().caption, "Spielergebnis");
  // The score list's first row holds the game.
  const std::string weiter = a.getFragment("f_dialog_weiter");
  EXPECT_EQ(a.readCaption(scoreListDlg, 2), weiter);
  bool firstGameListed = false;
  for (int i = 1; i <= a.element(scoreListDlg, scoreSheetListId).Stringscount; ++i)
    firstGameListed = firstGameListed || a.getItem(scoreListDlg, scoreSheetListId, i) == "!1.";
  EXPECT_TRUE(firstGameListed) << "the score list numbers the game played";

  // "Weiter": the next game of the match is dealt.
  click(scoreListDlg, 2);
  EXPECT_FALSE(a.dialog(scoreListDlg).shown);
  EXPECT_EQ(playState, 1);
  EXPECT_EQ(cg.gs.gamesPlayed, 1) << "the match goes on";
  for (int f = 0; f < 400 && cg.gs.phase != phPlay && !(cg.gs.akspieler == 1 && aStatus == asWaitCard); ++f) frame();
  EXPECT_EQ(aStatus, asWaitCard) << "the second game waits for someone";
}

// A finished trick rests on the table for a bubble's time before it flies to
// its taker, so the player reads who took it: it flew off as soon as its
// last card had landed. The computer plays seat 1 too.
TEST_F(TolbWalk, AFinishedTrickRestsBeforeItIsTaken) {
  start();
  ::playerCount = 3;
  svc.setPlayState(1);
  svc.newGame(gkTolb, false, false);
  cg.setSeatKind(1, skComputer);
  const uint32_t pace = uint32_t(envparam.delay);
  ASSERT_GT(pace, 200u);
  std::vector<uint32_t> rests;
  uint32_t since = 0;
  bool resting = false;
  for (int f = 0; f < 40000 && rests.size() < 4; ++f) {
    frame();
    // A deal passed in: the next one.
    if (app->dialog(scoreListDlg).shown && app->topDialog() == scoreListDlg) click(scoreListDlg, 2);
    ASSERT_FALSE(HasFatalFailure());
    const bool full = cg.gs.phase == phPlay && pileAt(12).count == 3 && cg.gs.cardsMoving == 0 && svc.moveCount() <= 0;
    if (full && !resting) since = clock.ticks();
    if (!full && resting) rests.push_back(clock.ticks() - since);
    resting = full;
  }
  ASSERT_GE(rests.size(), 2u) << "too few tricks seen";
  for (uint32_t ms : rests) {
    EXPECT_GE(ms, pace) << "a trick rested " << ms << " ms";
    EXPECT_LE(ms, pace + 600) << "a trick rested " << ms << " ms";
  }
}

// Through the bidding every seat's plate shows what it said last, its bid,
// "Ja" or "Passe", until the bidding is over: a computer seat's answer went
// with its bubble, often before the next seat had answered.
TEST_F(TolbWalk, EveryAnswerStaysOnItsPlateThroughTheBidding) {
  start();
  ::playerCount = 3;
  svc.setPlayState(1);
  svc.newGame(gkTolb, false, false);
  cg.setSeatKind(1, skComputer);
  std::string said[4];
  int answers = 0, framesAfter = 0;
  bool bidding = false;
  for (int f = 0; f < 40000; ++f) {
    frame();
    if (app->dialog(scoreListDlg).shown && app->topDialog() == scoreListDlg) click(scoreListDlg, 2);
    ASSERT_FALSE(HasFatalFailure());
    if (cg.gs.phase != 6) {
      // Once the bidding is over a plate stays only while its seat speaks.
      for (int seat = 1; bidding && seat <= 3; ++seat)
        EXPECT_TRUE(cg.gs.bubbleState[seat] != 0 || !app->element(ipanelDlg, seatLabelIds[seat]).visible)
            << "seat " << seat << " still shows \"" << app->readCaption(ipanelDlg, seatLabelIds[seat]) << "\"";
      if (bidding && answers >= 3) break;
      bidding = false;
      continue;
    }
    bidding = true;
    for (int seat = 1; seat <= 3; ++seat) {
      const std::string text = app->readCaption(ipanelDlg, seatLabelIds[seat]);
      if (text.empty() || text == "?") continue;
      if (text != said[seat]) said[seat] = text, ++answers;
      else ++framesAfter;
      EXPECT_TRUE(app->isShown(ipanelDlg, seatLabelIds[seat]))
          << "seat " << seat << " said \"" << text << "\" and its plate went while the bidding goes on";
      if (HasFailure()) return;
    }
  }
  EXPECT_GE(answers, 3) << "no bidding of three answers seen";
  EXPECT_GT(framesAfter, 60) << "the answers were never looked at for long";
}

// A match of one round: three games, then "Ende" leads back to the game's menu.
TEST_F(TolbWalk, AShortMatchEndsInTheGamesMenu) {
  Tglapp& a = start();
  click(gameStartMenuDlg, startMenuNewGameId);
  click(gameModeDlg, gameModeSingleBtn);
  const int32_t tolb = optionsDlgIds[gkTolb];
  click(tolb, 8);  // "1 Runde (3 Spiele)"
  click(tolb, 2);
  ASSERT_EQ(tolbOptions().listLength, 3);
  const std::string ende = a.getFragment("f_dialog_ende");
  for (int game = 1; game <= 3; ++game) {
    playOneGame();
    ASSERT_FALSE(HasFatalFailure());
    if (cg.gs.gamesPlayed < 3) {
      EXPECT_NE(a.readCaption(scoreListDlg, 2), ende);
      click(scoreListDlg, 2);
    }
  }
  ASSERT_EQ(cg.gs.gamesPlayed, 3);
  ASSERT_EQ(a.readCaption(scoreListDlg, 2), ende);
  click(scoreListDlg, 2);
  EXPECT_FALSE(a.dialog(scoreListDlg).shown);
  EXPECT_EQ(playState, 0);
  EXPECT_EQ(a.topDialog(), gameStartMenuDlg);
  // A game may end before the last trick (a lost Null game, a game given up).
  EXPECT_GE(cardsPlayed, 3) << "the human seat played in every game";
}

}  // namespace
