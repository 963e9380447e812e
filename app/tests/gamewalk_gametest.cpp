// Every game but Tolb walked through as a person plays it, headless: the
// game is chosen in the collection's game grid, started
// from its options with "Spiel Starten", and one deal is played to its
// result. Every answer of the local player is a click on an answer button
// of the in-game dialog; every card is pointed at where the table draws it,
// found by the picker and clicked as the mouse clicks the table; the
// computer seats decide as in the window. The walk ends at the score list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/tests/kindname.h"
#include "app/tests/tableatrest.h"
#include "app/tests/ownhome.h"
#include "app/appentry.h"
#include "app/mainwindow.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/handspots.h"
#include "app/ingameactions.h"
#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/shellhelpers.h"
#include "app/shellruntime.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "framework/builtindialogs.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "table/carddraw.h"
#include "table/movequeue.h"

namespace {

namespace fs = std::filesystem;

// The kinds the program plays, but Tolb (its own walk goes further).
std::vector<int> walkedKinds() {
  std::vector<int> kinds;
  for (const TGameKindInfo& g : gameKinds())
    if (g.kind != gkTolb) kinds.push_back(g.kind);
  return kinds;
}


class GameWalk : public ::testing::TestWithParam<int>, protected TOwnWindow<> {
 protected:
  void SetUp() override {
    enterHome("kt-gamewalk");
    tableLink().instantFlights = true;
  }
  void TearDown() override {
    app.reset();
    productEdition = TEdition{};
    leaveWindow();
  }

  // The collection, whose game grid holds every game.
  Tglapp& start() {
    productEdition = TEdition{};
    startWindow(std::ref(boxes), true);
    return *app;
  }
  void click(int32_t d, int32_t e) { clickAsMouse(*app, d, e); }
  // The answer buttons the in-game dialog shows now, in answer order.
  std::vector<int32_t> shownAnswers() {
    std::vector<int32_t> out;
    if (!app->dialog(ingameDlg).shown) return out;
    for (int32_t e : answerButtons(cg.gs.q.optionCount))
      if (app->element(ingameDlg, e).visible) out.push_back(e);
    return out;
  }

  // Points at the card with pick name `name` where the table draws it and
  // clicks the table there. False when no part of it can be picked.
  bool clickCard(int32_t name) {
    const THandSpot spot = pickSpot(currentSceneEnv(*app, svc.view()), app->drawWidth, app->drawHeight, name);
    if (spot.x < 0) return false;
    app->mouseX = spot.x;
    app->mouseY = spot.y;
    platform.setCursor(spot.x, spot.y);
    app->startShell.standIn.mouseActivity = 1;
    frame();
    app->FormMouseWheelDown(kEventShift, evTableClick, evTableClick);
    if (!trace.empty())
      trace.back() += " -> card " + std::to_string(name) + " at " + std::to_string(spot.x) + "," +
                      std::to_string(spot.y) + " hover " + std::to_string(app->pickHover) + " centre " +
                      std::to_string(app->pickCentrePile) + "/" + std::to_string(app->pickCentreSlot);
    ++cardClicks;
    return true;
  }
  // The first of the seat's hand cards that the picker finds and `want` accepts.
  bool clickHandCard(int seat, const std::function<bool(int)>& want) {
    for (int slot = 1; slot <= pileAt(seat).count; ++slot)
      if (want(slot) && clickCard(cardPickName(seat, slot))) return true;
    return false;
  }
  // The top card of a centre pile, else any of its cards the picker finds.
  bool clickPile(int pile) {
    const int n = pileAt(pile).count;
    for (int slot = n; slot >= 1; --slot)
      if (clickCard(cardPickName(pile, slot))) return true;
    return false;
  }

  void answer(int32_t e) {
    trace.back() += " -> answer " + app->readCaption(ingameDlg, e);
    click(ingameDlg, e);
    ++answers;
  }

  // One decision of the local player, when one is asked and the table is at
  // rest; false while there is nothing yet to click (the buttons still to come).
  bool decide() {
    const TQuestionBlock& q = cg.gs.q;
    const int kind = cg.gameKind();
    const std::vector<int32_t> shown = shownAnswers();
    EXPECT_TRUE(shown.empty() || int(shown.size()) == q.optionCount)
        << "question " << q.question << ": " << shown.size() << " buttons for " << q.optionCount << " answers";
    trace.push_back("q" + std::to_string(q.question) + " take" + std::to_string(q.takeAllowed) + "/" +
                    std::to_string(q.takeFrom) + "," + std::to_string(q.takeFrom2) + " play" +
                    std::to_string(q.playAllowed) + " multi" + std::to_string(q.multiSelect) + " answers" +
                    std::to_string(q.answerAllowed) + "/" + std::to_string(q.optionCount) + " shown" +
                    std::to_string(shown.size()) + " hand" + std::to_string(pileAt(1).count));
    // A selection first: cards toggled on the table, then the answer that confirms it.
    if (q.multiSelect) {
      const int wanted = kind == gkHearts ? 3 : kind == gkGoFish ? 1 : 0;
      int lifted = 0;
      for (int s = 1; s <= pileAt(1).count; ++s) lifted += svc.cardLifted(1, s);
      if (lifted < wanted) {
        EXPECT_TRUE(clickHandCard(1, [&](int s) { return !svc.cardLifted(1, s); })) << "no card to select";
        return true;
      }
      // Rommé and Canasta: nothing laid out, the turn goes on to the discard
      // (a button the held-up cards leave closed cannot be clicked).
      std::vector<int32_t> open;
      for (int32_t e : shown)
        if (app->element(ingameDlg, e).enabled) open.push_back(e);
      if (open.empty()) {
        trace.pop_back();
        return false;
      }
      const int32_t e = kind == gkRomme || kind == gkCanasta ? open.back() : open.front();
      answer(e);
      return true;
    }
    int playable = 0;
    if (q.playAllowed)
      for (int s = 1; s <= pileAt(1).count; ++s) playable += svc.isplayable(s) ? 1 : 0;
    if (kind == gkOldMaid && q.playAllowed) {
      const TGameModule* m = gameModule(gkOldMaid);
      int from = m && m->oldmaidDrawFrom ? m->oldmaidDrawFrom() : 0;
      for (int s = 2; s <= playerCount && (from < 2 || pileAt(from).count == 0); ++s) from = s;
      if (from >= 2 && pileAt(from).count > 0) {
        EXPECT_TRUE(clickHandCard(from, [](int) { return true; })) << "no card of seat " << from << " to draw";
        return true;
      }
    }
    if (q.playAllowed && playable > 0 && !(q.answerAllowed && !shown.empty() && rng() % 4 == 0)) {
      EXPECT_TRUE(clickHandCard(1, [&](int s) { return svc.isplayable(s); })) << "no playable card can be picked";
      return true;
    }
    if (q.takeAllowed && !(q.answerAllowed && !shown.empty() && rng() % 2 == 0)) {
      for (int pile : {q.takeFrom, q.takeFrom2})
        if (pile >= 1 && pile <= kPileCount && pileAt(pile).count > 0) {
          EXPECT_TRUE(clickPile(pile)) << "no card of pile " << pile << " can be picked";
          return true;
        }
    }
    if (q.answerAllowed && !shown.empty()) {
      answer(shown[rng() % shown.size()]);
      return true;
    }
    trace.pop_back();
    return false;
  }

  // Frames until the score list is on top, the local player deciding
  // whenever the table waits for it.
  void playToScoreList() {
    int idle = 0;
    for (int f = 0; f < 60000; ++f) {
      frame();
      if (HasFailure()) return;
      if (app->dialog(scoreListDlg).shown && app->topDialog() == scoreListDlg) return;
      if (cg.gs.akspieler != 1 || aStatus != asWaitCard || !tableAtRest()) {
        idle = 0;
        continue;
      }
      if (!decide()) {
        ASSERT_LT(++idle, 300) << "question " << cg.gs.q.question << " waits for nothing the player can click"
                               << lastSteps();
        continue;
      }
      idle = 0;
      ASSERT_LT(++decisions, 1000) << "the local player decides without end" << lastSteps();
    }
    FAIL() << "the deal did not end; question " << cg.gs.q.question << ", seat " << cg.gs.akspieler << " on turn, table "
           << int(aStatus) << (tableAtRest() ? " at rest" : " moving") << ", phase " << int(cg.gs.phase) << lastSteps() << debugState();
  }
  std::string debugState() const {
    std::string out = "\nstep " + std::to_string(cg.gs.stepState) + " sub " + std::to_string(cg.gs.subPhase) +
                      " pending " + std::to_string(cg.gs.decisionPending) + " moving " + std::to_string(cg.gs.cardsMoving) +
                      " awaited " + std::to_string(cg.gs.awaitedPile) + "/" + std::to_string(cg.gs.awaitedIndex) +
                      " queue " + std::to_string(moveCount) + " bubble " + std::to_string(cg.gs.bubblePending) + " top " +
                      std::to_string(app->topDialog()) + " playState " + std::to_string(playState);
    for (int p = 1; p <= kPileCount; ++p)
      for (int i = 1; i <= pileAt(p).count && i <= kPileCapacity; ++i)
        if (pileCardAt(pileAt(p), i).anim.moving)
          out += "\n moving " + std::to_string(p) + "/" + std::to_string(i) + " mode " +
                 std::to_string(pileCardAt(pileAt(p), i).anim.flightMode);
    return out;
  }
  std::string lastSteps() const {
    std::string out = "\nthe last steps:";
    for (size_t i = trace.size() > 12 ? trace.size() - 12 : 0; i < trace.size(); ++i) out += "\n  " + trace[i];
    return out;
  }

  TFXLScriptedResponder boxes;
  std::mt19937 rng{7};
  int answers = 0, cardClicks = 0, decisions = 0;
  std::vector<std::string> trace;
};

TEST_P(GameWalk, FromTheMenusThroughOneDealToTheScoreList) {
  const int kind = GetParam();
  Tglapp& a = start();
  if (!gameModule(kind)) GTEST_SKIP() << "not built yet";
  ASSERT_EQ(a.topDialog(), mainMenuDlg);
  ASSERT_GT(mainMenuGameButtons[kind], 0);
  click(mainMenuDlg, mainMenuGameButtons[kind]);
  ASSERT_EQ(a.topDialog(), gameStartMenuDlg);
  click(gameStartMenuDlg, startMenuNewGameId);
  ASSERT_EQ(a.topDialog(), gameModeDlg);
  click(gameModeDlg, gameModeSingleBtn);
  const int32_t options = optionsDlgIds[kind];
  ASSERT_GT(options, 0);
  ASSERT_EQ(a.topDialog(), options);
  // "Spiel Starten"; a game whose options page is still to come is started
  // by the same action its button raises.
  if (a.dialog(options).elementCount >= 2 && a.element(options, 2).visible) click(options, 2);
  else a.clickElement(options, 2);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(a.dialog(options).shown);
  ASSERT_EQ(playState, 1);
  ASSERT_EQ(cg.gameKind(), runningKind(kind));
  ASSERT_EQ(cg.gs.menuGameKind, kind);

  playToScoreList();
  ASSERT_FALSE(HasFatalFailure());
  // A deal may end before the local player is asked (a computer seat holds
  // 31 at once in Schwimmen): "Weiter" deals the next one.
  for (int deal = 2; deal <= 4 && answers + cardClicks == 0; ++deal) {
    ASSERT_EQ(a.readCaption(scoreListDlg, 2), a.getFragment("f_dialog_weiter"));
    click(scoreListDlg, 2);
    EXPECT_FALSE(a.dialog(scoreListDlg).shown);
    playToScoreList();
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_GT(answers + cardClicks, 0) << "the local player was never asked";
  // Betting games are answered with buttons only; every other game plays cards from the table.
  if (runningKind(kind) != gkBlackjack && runningKind(kind) != gkPoker) {
    EXPECT_GT(cardClicks, 0);
  }
  EXPECT_GE(cg.gs.gamesPlayed, 1);
  // Blackjack settles on the table; every other game shows its result in a box first.
  bool result = false;
  for (const TFXLMessageRequest& r : boxes.asked) result = result || r.caption == "Spielergebnis";
  EXPECT_EQ(result, runningKind(kind) != gkBlackjack) << "the result box before the score list";
  EXPECT_GT(a.element(scoreListDlg, scoreSheetListId).Stringscount, 0) << "the score list is empty";
}

INSTANTIATE_TEST_SUITE_P(Games, GameWalk, ::testing::ValuesIn(walkedKinds()), kindName);

}  // namespace
