// The menus' and the in-game dialog's actions on the running program's
// dialogs: clicks go through the dialog model as the mouse raises them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/tests/ownhome.h"
#include "app/appentry.h"
#include "app/dialogbuild.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/ingameactions.h"
#include "app/gameoptionsdialogs.h"
#include "app/menuactions.h"
#include "app/scenelink.h"
#include "app/secondhalfoptions.h"
#include "app/shellhelpers.h"
#include "app/shellruntime.h"
#include "core/ai.h"
#include "core/bettingseat.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/piles.h"
#include "games/blackjack/blackjack.h"
#include "games/blackjack/bjstake.h"
#include "games/poker/pokerpanel.h"
#include "games/hearts/hearts.h"
#include "games/maumau/maumau.h"
#include "games/romme/romme.h"
#include "games/romme/rommestate.h"
#include "games/schnapsen/schnapsen.h"
#include "games/war/war.h"
#include "core/seatpanels.h"
#include "framework/builtindialogs.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "table/tablehooks.h"

namespace {

namespace fs = std::filesystem;

class Menus : public ::testing::Test, protected TOwnWindow<> {
 protected:
  void SetUp() override {
    enterHome("kt-menus");
    startWindow(std::ref(boxes), true);
  }
  void TearDown() override { leaveWindow(); }
  void click(int32_t d, int32_t e) { app->clickElement(d, e); }
  bool shown(int32_t d) { return app->dialog(d).shown != 0; }
  // A Tolb game started from its options, run until the local player is asked.
  void untilAsked() {
    click(optionsDlgIds[gkTolb], 2);
    for (int f = 0; f < 20000; ++f) {
      frame();
      if (cg.gs.akspieler == 1 && aStatus == asWaitCard && cg.gs.q.answerAllowed && shown(ingameDlg)) return;
    }
    FAIL() << "nobody asked the local player";
  }

  TFXLScriptedResponder boxes;
};

TEST_F(Menus, EachAnswerCountShowsItsOwnButtonsWithTheAnswersCaptions) {
  struct Case {
    int count;
    std::vector<int32_t> buttons;
  };
  const Case cases[] = {
      {1, {answerContinueId}},
      {2, {answerYesId, answerNoId}},
      {3, {answerThreeIds[0], answerThreeIds[1], answerThreeIds[2]}},
      {4, {answerSuitIds[0], answerSuitIds[1], answerSuitIds[2], answerSuitIds[3]}},
      {6, {answerSixIds[0], answerSixIds[1], answerSixIds[2], answerSixIds[3], answerSixIds[4], answerSixIds[5]}},
      {7, {answerGameTypeIds[0], answerGameTypeIds[1], answerGameTypeIds[2], answerGameTypeIds[3],
           answerGameTypeIds[4], answerGameTypeIds[5], answerGameTypeIds[6]}},
  };
  for (const Case& c : cases) {
    TQuestionBlock q{};
    q.question = 1;
    q.optionCount = c.count;
    for (int i = 1; i <= c.count; ++i) q.optionCaption[i].set("!Antwort " + std::to_string(i));
    showAnswerButtons(*app, q, false, false);
    EXPECT_TRUE(shown(ingameDlg));
    int visible = 0;
    for (int32_t e = 1; e <= app->dialog(ingameDlg).elementCount; ++e) visible += app->element(ingameDlg, e).visible;
    EXPECT_EQ(visible, c.count) << c.count << " answers";
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      EXPECT_TRUE(app->element(ingameDlg, c.buttons[i]).visible) << c.count << "/" << i;
      EXPECT_EQ(app->readCaption(ingameDlg, c.buttons[i]), "!Antwort " + std::to_string(i + 1));
      // The position each button stands for is the answer it shows.
      EXPECT_EQ(answerPosition(c.buttons[i]), int32_t(i + 1));
    }
  }
  EXPECT_TRUE(answerButtons(0).empty());
  EXPECT_TRUE(answerButtons(9).empty());
}

// The keyboard starts on the first answer, but never on one that throws the
// deal away: after "Fertig" one more Enter must not answer "Kein Spiel".
TEST_F(Menus, TheKeyboardStartsOnAnAnswerThatKeepsTheDeal) {
  const std::string noGame = app->getFragment("f_dialog_spielkein");
  ASSERT_FALSE(noGame.empty());
  const struct {
    std::vector<std::string> captions;
    size_t focused;
  } cases[] = {
      {{"! " + noGame, "! Kreuz", "! Pik"}, 1},
      {{"! Kreuz", "! " + noGame, "! Pik"}, 0},
      {{"! Fertig"}, 0},
  };
  for (const auto& c : cases) {
    TQuestionBlock q{};
    q.question = 55;
    q.optionCount = int(c.captions.size());
    for (size_t i = 0; i < c.captions.size(); ++i) q.optionCaption[i + 1].set(c.captions[i]);
    showAnswerButtons(*app, q, false, false);
    const std::vector<int32_t> buttons = answerButtons(q.optionCount);
    EXPECT_EQ(app->dialogs.model.focusDialog, ingameDlg);
    EXPECT_EQ(app->dialogs.model.focusElement, buttons[c.focused]) << c.captions.front();
  }
}

TEST_F(Menus, AnAnswerNotOnOfferIsRefusedAndTheQuestionStaysOpen) {
  untilAsked();
  ASSERT_FALSE(HasFatalFailure());
  const TQuestionBlock q = cg.gs.q;
  ASSERT_LT(q.optionCount, 6);
  // The sixth of six: hidden, but raised all the same.
  click(ingameDlg, answerSixIds[5]);
  EXPECT_TRUE(shown(ingameDlg));
  EXPECT_EQ(cg.gs.q.question, q.question);
  EXPECT_EQ(aStatus, asWaitCard);
  // A picture beside the buttons stands for no answer: the error box (the
  // bid stepper's pictures do nothing), nothing sent.
  const size_t asked = boxes.asked.size();
  click(ingameDlg, answerIconIds[1]);
  if (q.question == 48 || q.question == 49) {
    EXPECT_EQ(boxes.asked.size(), asked);
  } else {
    ASSERT_EQ(boxes.asked.size(), asked + 1);
    EXPECT_EQ(boxes.asked.back().text, "Error in di_dialog input: i=0");
  }
  EXPECT_TRUE(shown(ingameDlg));
  EXPECT_EQ(aStatus, asWaitCard);
  // The first answer is taken and hides the buttons.
  click(ingameDlg, answerButtons(q.optionCount).front());
  EXPECT_FALSE(shown(ingameDlg));
}

TEST_F(Menus, TheBidButtonSendsTheSteppedBid) {
  // A deal that asks the local player for a bid, whatever was dealt before.
  kt::seedRandom(1);
  click(optionsDlgIds[gkTolb], 2);
  for (int f = 0; f < 20000 && !(cg.gs.q.question == 48 && shown(ingameDlg) && cg.gs.akspieler == 1); ++f) {
    frame();
    // Other questions of seat 1 (holding first) are passed on.
    if (cg.gs.akspieler == 1 && shown(ingameDlg) && cg.gs.q.question == 49) click(ingameDlg, answerNoId);
  }
  if (cg.gs.q.question != 48) GTEST_SKIP() << "this deal asks no bid of the local player";
  const int32_t before = shownBid;
  ASSERT_TRUE(app->element(ingameDlg, bidUpId).visible);
  EXPECT_EQ(app->dialogs.model.getHintText(ingameDlg, bidUpId, false), kt::cp("Reizwert erhöhen"));
  EXPECT_EQ(app->dialogs.model.getHintText(ingameDlg, bidDownId, false), kt::cp("Reizwert verringern"));
  click(ingameDlg, bidUpId);
  click(ingameDlg, bidUpId);
  EXPECT_EQ(shownBid, before + 2);
  EXPECT_TRUE(app->element(ingameDlg, bidDownId).visible);
  const std::string caption = app->readCaption(ingameDlg, answerYesId);
  click(ingameDlg, answerYesId);
  EXPECT_EQ(cg.gs.getBlender.res_i, before + 2) << caption;
  EXPECT_EQ(cg.gs.getBlender.res_ii, 41);
}

// The poker raise buttons step the offered raise by two big blinds ("+",
// "-") or half of one (the pictures), never below the minimum raise nor above
// what the seat can pay beyond its call; the raise answer shows the amount
// and sends it.
TEST_F(Menus, ThePokerRaiseButtonsStepTheRaiseTheAnswerSends) {
  // Without a picture the chips land at once.
  struct Instant {
    Instant() { tableLink().instantFlights = true; }
    ~Instant() { tableLink().instantFlights = false; }
  } instant;
  selectGame(*app, gkPoker, 0, app->dialogBuildHooks());
  app->closeDialog(gameStartMenuDlg);
  app->closeDialog(mainMenuDlg);
  click(optionsDlgIds[gkPoker], 2);
  for (int f = 0; f < 20000 && !(cg.gs.q.question == 98 && shown(ingameDlg) && cg.gs.akspieler == 1); ++f) frame();
  ASSERT_EQ(cg.gs.q.question, 98) << "the local player was never asked to bet (game " << int(cg.gameKind())
                                  << ", play state " << int(playState) << ", seat " << cg.gs.akspieler << ")";
  const TPokerRaiseRange range = pokerRaiseRange();
  const int32_t first = pokerOfferedRaise(), bb = range.unit;
  EXPECT_EQ(first, range.least);
  ASSERT_GT(range.most, first + 3 * bb) << "too few chips to step";
  ASSERT_TRUE(app->element(ingameDlg, bidUpId).visible);
  EXPECT_TRUE(app->element(ingameDlg, bidUpId).enabled);
  // Their hints speak of the stake, not of Tolb's bid.
  EXPECT_EQ(app->dialogs.model.getHintText(ingameDlg, bidUpId, false), kt::cp("Einsatz erhöhen"));
  EXPECT_EQ(app->dialogs.model.getHintText(ingameDlg, bidDownId, false), kt::cp("Einsatz verringern"));
  EXPECT_FALSE(app->element(ingameDlg, bidDownId).enabled) << "the minimum is offered";
  click(ingameDlg, bidUpId);
  EXPECT_EQ(pokerOfferedRaise(), first + 2 * bb);
  EXPECT_TRUE(app->element(ingameDlg, bidDownId).enabled);
  click(ingameDlg, answerIconIds[1]);
  EXPECT_EQ(pokerOfferedRaise(), first + 2 * bb - bb / 2);
  click(ingameDlg, bidDownId);
  click(ingameDlg, bidDownId);
  EXPECT_EQ(pokerOfferedRaise(), first) << "never below the minimum";
  click(ingameDlg, answerIconIds[0]);
  const int32_t offered = pokerOfferedRaise();
  EXPECT_EQ(offered, first + bb / 2);
  EXPECT_EQ(app->readCaption(ingameDlg, answerSuitIds[2]), pokerRaiseCaption());
  EXPECT_NE(pokerRaiseCaption().find(moneyText(offered)), std::string::npos);
  for (int i = 0; i < 200; ++i) click(ingameDlg, bidUpId);
  EXPECT_EQ(pokerOfferedRaise(), range.most) << "never more than the seat can pay";
  EXPECT_FALSE(app->element(ingameDlg, bidUpId).enabled);
  click(ingameDlg, answerIconIds[1]);
  const int32_t sent = pokerOfferedRaise();
  click(ingameDlg, answerSuitIds[2]);
  EXPECT_EQ(cg.gs.getBlender.res_ii, 100);
  EXPECT_EQ(cg.gs.getBlender.res_i, sent);
}

// The stake panel of Blackjack and 17 und 4: "+" and "-" step the stake by
// 20 (17 und 4: 5), the pictures by 2 (one), never beyond the table's limits
// and the seat's money; the stake answer shows the stake, sends it and the
// game places it.
TEST_F(Menus, TheStakeButtonsStepTheStakeTheAnswerPlaces) {
  struct Instant {
    Instant() { tableLink().instantFlights = true; }
    ~Instant() { tableLink().instantFlights = false; }
  } instant;
  struct Case {
    int kind;
    int32_t big, small;
  } cases[] = {{gkBlackjack, 20, 2}, {gkSiebzehnUndVier, 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    selectGame(*app, c.kind, 0, app->dialogBuildHooks());
    app->closeDialog(gameStartMenuDlg);
    app->closeDialog(mainMenuDlg);
    click(optionsDlgIds[c.kind], 2);
    const auto asked = [&] { return cg.gs.q.question == kBjQuestionStake && shown(ingameDlg) && cg.gs.akspieler == 1; };
    for (int f = 0; f < 20000 && !asked(); ++f) frame();
    ASSERT_TRUE(asked()) << "the local player was never asked for a stake";
    TBlackjackState& b = bjState();
    const int32_t most = std::min(b.maxStake, chipTotal(1));
    ASSERT_GE(most, b.minStake + 2 * c.small) << "too little room to step";
    for (int32_t id : {bidUpId, bidDownId, answerIconIds[0], answerIconIds[1]})
      EXPECT_TRUE(app->element(ingameDlg, id).visible) << id;
    const int32_t first = b.stake;
    EXPECT_EQ(first, b.minStake);
    EXPECT_FALSE(app->element(ingameDlg, bidDownId).enabled) << "the minimum is offered";
    EXPECT_TRUE(app->element(ingameDlg, bidUpId).enabled);

    click(ingameDlg, answerIconIds[0]);
    EXPECT_EQ(b.stake, first + c.small);
    click(ingameDlg, bidUpId);
    EXPECT_EQ(b.stake, std::min(first + c.small + c.big, most));
    EXPECT_TRUE(app->element(ingameDlg, bidDownId).enabled);
    for (int i = 0; i < 100; ++i) click(ingameDlg, bidUpId);
    EXPECT_EQ(b.stake, most) << "never beyond the limit or the money";
    EXPECT_FALSE(app->element(ingameDlg, bidUpId).enabled);
    EXPECT_FALSE(app->element(ingameDlg, answerIconIds[0]).enabled);
    click(ingameDlg, answerIconIds[1]);
    EXPECT_EQ(b.stake, most - c.small);
    click(ingameDlg, bidDownId);
    EXPECT_EQ(b.stake, std::max(most - c.small - c.big, b.minStake));
    for (int i = 0; i < 100; ++i) click(ingameDlg, bidDownId);
    EXPECT_EQ(b.stake, b.minStake) << "never below the minimum";
    EXPECT_FALSE(app->element(ingameDlg, answerIconIds[1]).enabled);
    click(ingameDlg, answerIconIds[0]);
    click(ingameDlg, answerIconIds[0]);
    const int32_t chosen = b.minStake + 2 * c.small;
    EXPECT_EQ(b.stake, chosen);
    EXPECT_EQ(b.defaultStake, chosen) << "the next bet is offered the same";
    const std::string caption = app->readCaption(ingameDlg, answerContinueId);
    EXPECT_EQ(caption, blackjackStakeCaption());
    EXPECT_NE(caption.find(moneyText(chosen)), std::string::npos) << caption;
    // Shown again from the question (a new window size): still the chosen stake.
    cg.showDecisionButtons(false, true);
    EXPECT_EQ(app->readCaption(ingameDlg, answerContinueId), caption);
    // The panel stands beside the answer, nothing on anything else.
    const TFXLElement& answer = app->element(ingameDlg, answerContinueId);
    EXPECT_LE(app->element(ingameDlg, bidDownId).x + app->element(ingameDlg, bidDownId).width, answer.x);
    EXPECT_GE(app->element(ingameDlg, bidUpId).x, answer.x + answer.width);

    click(ingameDlg, answerContinueId);
    EXPECT_EQ(cg.gs.getBlender.res_i, chosen);
    EXPECT_FALSE(shown(ingameDlg));
    const int32_t money = chipTotal(1);
    for (int f = 0; f < 200 && bettingSeat(cg.gs, 1).setsum != chosen; ++f) frame();
    EXPECT_EQ(bettingSeat(cg.gs, 1).setsum, chosen);
    EXPECT_EQ(chipTotal(1), money - chosen);
    cg.setPlayState(0);
  }
}

TEST_F(Menus, TheScoreListClosesGoesOnOrEndsTheMatchByItsCaption) {
  // Opened from the in-game menu it only closes.
  app->setCaption(scoreListDlg, 2, app->getFragment(kt::cp("*Zurück")));
  app->openDialog(scoreListDlg);
  click(scoreListDlg, 2);
  EXPECT_FALSE(shown(scoreListDlg));

  // While a game runs and another dialog lies on top, a click does nothing.
  playState = 1;
  app->setCaption(scoreListDlg, 2, app->getFragment("f_dialog_ende"));
  app->showDialog(scoreListDlg);
  app->openDialog(optionsMenuDlg);
  click(scoreListDlg, 2);
  EXPECT_TRUE(shown(scoreListDlg));
  app->closeDialog(optionsMenuDlg);

  // At the end of the match: back to the game's own menu, no game running.
  playState = 2;
  app->closeDialog(gameStartMenuDlg);
  click(scoreListDlg, 2);
  EXPECT_FALSE(shown(scoreListDlg));
  EXPECT_EQ(playState, 0);
  EXPECT_EQ(app->topDialog(), gameStartMenuDlg);
}

TEST_F(Menus, TheInGameMenuPausesResumesAndEndsTheGame) {
  untilAsked();
  ASSERT_FALSE(HasFatalFailure());
  // The bar's first button opens the menu; no picking meanwhile.
  click(ingameBarDlg, 1);
  EXPECT_EQ(app->topDialog(), gameMenuDlg);
  EXPECT_EQ(playState, 2);
  EXPECT_EQ(app->readCaption(gameMenuDlg, 1), "Tolb");
  EXPECT_FALSE(app->element(gameMenuDlg, gameMenuScoreListId).enabled) << "no game played yet";
  click(gameMenuDlg, 2);
  EXPECT_FALSE(shown(gameMenuDlg));
  EXPECT_EQ(playState, 1);

  click(ingameBarDlg, 1);
  click(gameMenuDlg, gameMenuEndId);
  EXPECT_EQ(playState, 0);
  EXPECT_FALSE(shown(gameMenuDlg));
  EXPECT_FALSE(shown(ingameDlg));
  EXPECT_EQ(app->topDialog(), gameStartMenuDlg);

  // With no game the bar's first button ends the program.
  click(ingameBarDlg, 1);
  EXPECT_EQ(app->appState, kAppClosing);
}

TEST_F(Menus, TheNamesButtonSwitchesTheSeatLabels) {
  const struct {
    int before, after;
  } cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 0}};
  for (const auto& c : cases) {
    seatPanelHost.seatLabelMode = c.before;
    click(ingameBarDlg, barNameId);
    EXPECT_EQ(seatPanelHost.seatLabelMode, c.after) << c.before;
  }
  seatPanelHost.seatLabelMode = 0;
}

// The start button seats Tolb's three players, so their hands are dealt and drawn.
TEST_F(Menus, StartingFromTheOptionsSeatsTheGamesPlayers) {
  playerCount = 0;
  click(optionsDlgIds[gkTolb], 2);
  EXPECT_EQ(playerCount, 3);
  EXPECT_EQ(cg.header.savedPlayerCount, 3);
}

TEST_F(Menus, TheStartMenusBackButtonEndsTheSingleGameEdition) {
  ASSERT_EQ(app->topDialog(), gameStartMenuDlg);
  click(gameStartMenuDlg, startMenuBackId);
  EXPECT_EQ(app->appState, kAppClosing);
}

TEST_F(Menus, StandardRulesReloadTheRulesPageOnly) {
  const int32_t tolb = optionsDlgIds[gkTolb];
  ASSERT_GT(stdRulesButtonIds[gkTolb], 0);
  const bool rum = app->isChecked(tolb, 21);
  app->setChecked(tolb, 21, !rum);        // a house rule on the rules page
  app->setCaption(tolb, nameEditIds[gkTolb], "Hanne");  // the player's name, page 1
  click(tolb, stdRulesButtonIds[gkTolb]);
  EXPECT_EQ(app->isChecked(tolb, 21), rum);
  EXPECT_EQ(app->readCaption(tolb, nameEditIds[gkTolb]), "Hanne");
}

// The rules page stays on screen after "Standardregeln", whose file was
// written with the first page shown.
TEST_F(Menus, StandardRulesKeepTheRulesPageShown) {
  app->dialogBuildHooks().chooseGame(gkSchnapsen);
  ASSERT_EQ(svc.view().gameKind, gkSchnapsen);
  const int32_t d = optionsDlgIds[gkSchnapsen];
  click(d, tabRulesIds[gkSchnapsen]);
  ASSERT_TRUE(app->element(d, schnapsenOptCloseTalon).visible);
  app->setChecked(d, schnapsenOptCloseTalon, false);
  click(d, stdRulesButtonIds[gkSchnapsen]);
  EXPECT_TRUE(app->isChecked(d, schnapsenOptCloseTalon));
  for (int32_t e : {schnapsenOptCloseTalon, schnapsenOptTrumpSwap, stdRulesButtonIds[gkSchnapsen]})
    EXPECT_TRUE(app->element(d, e).visible) << e;
  EXPECT_FALSE(app->element(d, schnapsenOptTarget).visible);  // the general page stays hidden
}

// "Spiel Starten" hands the dialog's rules to the game.
TEST_F(Menus, StartingFromTheOptionsReadsTheDialogsRules) {
  struct Case {
    int kind;
    int32_t* element;
    std::function<int()> read;
  };
  const Case cases[] = {
      {gkHearts, &heartsOptShootSun, [] { return int(heartsRegion().sonneRule); }},
      {gkWar, &warOptJokerWar, [] { return int(warRegion().warJokers); }},
      {gkSiebzehnUndVier, &siebzehnOptTwoAces, [] { return int(bjState().twoAcesDouble); }},
  };
  for (const Case& c : cases) {
    for (bool on : {true, false}) {
      app->dialogBuildHooks().chooseGame(c.kind);
      app->setChecked(optionsDlgIds[c.kind], *c.element, on);
      click(optionsDlgIds[c.kind], 2);
      EXPECT_EQ(c.read(), on ? 1 : 0) << c.kind;
    }
  }
}

// A variant runs as its base game; once it is ended from the in-game menu,
// "Neues Spiel" -> "Einzelspiel" opens the variant's own options again (not
// the base game's, whose rules differ), and a start reads them.
TEST_F(Menus, AnEndedVariantOpensAndReadsItsOwnOptions) {
  struct Case {
    int kind;
    int32_t* element;
    std::function<int()> read;
  };
  const Case cases[] = {
      {gkSechsundsechzig, &schnapsenOptTrumpSwap, [] { return int(schnapsenRegion().exchangeAllowed); }},
      {gkSiebzehnUndVier, &siebzehnOptTwoAces, [] { return int(bjState().twoAcesDouble); }},
      {gkGinRummy, &ginOptOklahoma, [] { return int(rommeState().oklahoma); }},
  };
  for (const Case& c : cases) {
    const int32_t own = optionsDlgIds[c.kind];
    app->dialogBuildHooks().chooseGame(c.kind);
    app->setChecked(own, *c.element, true);
    click(own, 2);
    ASSERT_EQ(playState, 1) << c.kind;
    ASSERT_EQ(c.read(), 1) << c.kind;
    click(ingameBarDlg, 1);
    click(gameMenuDlg, gameMenuEndId);
    ASSERT_EQ(playState, 0) << c.kind;

    click(gameStartMenuDlg, startMenuNewGameId);
    click(gameModeDlg, gameModeSingleBtn);
    EXPECT_EQ(app->topDialog(), own) << c.kind << ": the base game's options opened";
    app->setChecked(own, *c.element, false);
    click(own, 2);
    EXPECT_EQ(c.read(), 0) << c.kind << ": the variant's own options were not read";
    click(ingameBarDlg, 1);
    click(gameMenuDlg, gameMenuEndId);
  }
}

TEST_F(Menus, TheSortMenuSortsTheHandInTheChosenOrder) {
  const struct {
    int32_t element;
    int32_t type;
  } cases[] = {{tolbSortButtonIds[1], 1}, {tolbSortButtonIds[4], 4}, {tolbSortNullId, 10}, {tolbSortGrandId, 11},
               {0, 0}, {99, 0}};
  for (const auto& c : cases) EXPECT_EQ(tolbSortType(c.element), c.type) << c.element;

  untilAsked();
  ASSERT_FALSE(HasFatalFailure());
  TSpieler& hand = pileAt(1);
  ASSERT_GE(hand.count, 2);
  click(tolbSortMenuDlg, tolbSortNullId);
  THand expected = hand.hand;
  handsort(expected, 10);
  for (int i = 1; i <= hand.count; ++i) {
    EXPECT_EQ(pileCardAt(hand, i).code.t, expected.k[i - 1].t) << i;
    EXPECT_EQ(pileCardAt(hand, i).code.f, expected.k[i - 1].f) << i;
  }
}

// Whether the cards of seat 1's hand lie grouped by `key`: no value comes
// back after another one took its place.
bool groupedBy(const TSpieler& hand, int (*key)(TCard)) {
  std::vector<int> seen;
  for (int i = 1; i <= hand.count; ++i) {
    const TCard c = pileCardAt(hand, i).code;
    if (c.t == rkJoker) continue;  // the jokers have no suit
    const int k = key(c);
    if (!seen.empty() && seen.back() == k) continue;
    if (std::find(seen.begin(), seen.end(), k) != seen.end()) return false;
    seen.push_back(k);
  }
  return true;
}

// The sort column of Rommé, Gin Rummy and Mau-Mau during a game: the second
// button lays the hand out by rank, the first by suit again, and the game's
// options page keeps the choice for the next deal.
TEST_F(Menus, TheRommeSortMenuSortsTheHandByRankOrSuit) {
  struct Instant {
    Instant() { tableLink().instantFlights = true; }
    ~Instant() { tableLink().instantFlights = false; }
  } instant;
  struct Case {
    int kind;
    uint8_t& (*sortByRank)();
    int32_t* list;
  } cases[] = {
      {gkRomme, []() -> uint8_t& { return rommeState().sortByRank; }, &rommeOptSortBy},
      {gkGinRummy, []() -> uint8_t& { return rommeState().sortByRank; }, &ginOptSortBy},
      {gkMauMau, []() -> uint8_t& { return maumauRegion().sortByRank; }, &maumauSortListId},
  };
  const auto rank = [](TCard c) { return int(c.t); };
  const auto suit = [](TCard c) { return int(c.f); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    selectGame(*app, c.kind, 0, app->dialogBuildHooks());
    app->closeDialog(gameStartMenuDlg);
    const int32_t options = optionsDlgIds[c.kind];
    app->setTopIndex(options, *c.list, 1);  // by suit
    click(options, 2);
    const auto dealt = [&] { return shown(rommeSortMenuDlg) && pileAt(1).count >= 5 && cardsAtRest(); };
    for (int f = 0; f < 2000 && !dealt(); ++f) frame();
    ASSERT_TRUE(dealt()) << "no hand to sort";
    ASSERT_EQ(c.sortByRank(), 0);
    ASSERT_TRUE(groupedBy(pileAt(1), suit));
    const int cards = pileAt(1).count;
    for (bool byRank : {true, false}) {
      clickAsMouse(*app, rommeSortMenuDlg, byRank ? rommeSortRankBtn : rommeSortSuitBtn);
      EXPECT_EQ(c.sortByRank(), byRank ? 1 : 0);
      EXPECT_EQ(app->getTopIndex(options, *c.list), byRank ? 2 : 1);
      EXPECT_EQ(pileAt(1).count, cards);
      EXPECT_TRUE(groupedBy(pileAt(1), byRank ? +rank : +suit)) << (byRank ? "by rank" : "by suit");
      // The hand list follows the cards.
      for (int i = 1; i <= pileAt(1).count; ++i) EXPECT_EQ(pileAt(1).hand.k[i - 1].t, pileCardAt(pileAt(1), i).code.t);
    }
    app->svc.setPlayState(0);
  }
}

// The sort column serves the hand on the table: under the score list, which
// covers the hand, a click on it lit the icon and nothing else happened (its
// bars were taken for statistics). It stands beside the next deal again.
TEST_F(Menus, TheSortColumnLeavesWhileTheScoreListCoversTheHand) {
  struct Instant {
    Instant() { tableLink().instantFlights = true; }
    ~Instant() { tableLink().instantFlights = false; }
  } instant;
  for (int kind : {gkMauMau, gkRomme}) {
    SCOPED_TRACE(kind);
    selectGame(*app, kind, 0, app->dialogBuildHooks());
    app->closeDialog(gameStartMenuDlg);
    click(optionsDlgIds[kind], 2);
    const auto listUp = [&] { return shown(scoreListDlg) && app->topDialog() == scoreListDlg; };
    bool besideTheHand = false;
    for (int f = 0; f < 60000 && !listUp(); ++f) {
      frame();
      besideTheHand = besideTheHand || (shown(rommeSortMenuDlg) && pileAt(1).count > 0);
      if (cg.gs.akspieler == 1 && aStatus == asWaitCard && cg.gs.decisionPending == kDecisionAwaited) randommove(true);
    }
    ASSERT_TRUE(listUp()) << "the deal did not end";
    EXPECT_TRUE(besideTheHand) << "no sort column in the deal";
    for (int f = 0; f < 5; ++f) frame();
    EXPECT_FALSE(shown(rommeSortMenuDlg)) << "the sort column stands beside the score list";
    click(scoreListDlg, 2);
    bool back = false;
    for (int f = 0; f < 5000 && !back; ++f) {
      frame();
      back = shown(rommeSortMenuDlg) && !shown(scoreListDlg);
    }
    EXPECT_TRUE(back) << "no sort column in the next deal";
    app->svc.setPlayState(0);
  }
}

TEST_F(Menus, AnAnswerIsGivenWithTheKeyboard) {
  untilAsked();
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<int32_t> answers = answerButtons(cg.gs.q.optionCount);
  const int32_t wanted = answers.back();
  // Tab walks the focus mark over the buttons; Return presses the marked one.
  const TFXLDialogModel& m = app->dialogs.model;
  for (int i = 0; i < 8 && !(m.focusActive && m.focusDialog == ingameDlg && m.focusElement == wanted); ++i) {
    app->appKeyDown(9, false);
    app->appKeyUp(9);
  }
  ASSERT_EQ(m.focusElement, wanted);
  app->appKeyDown(13, false);
  app->appKeyUp(13);
  EXPECT_FALSE(shown(ingameDlg)) << "the answer was not taken";
}

}  // namespace
