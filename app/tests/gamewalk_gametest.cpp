// Every game but Tolb walked through as a person plays it, headless: the
// game is chosen in the collection's game grid, started
// from its options with "Spiel Starten", and one deal is played to its
// result. Every answer of the local player is a click on an answer button
// of the in-game dialog; every card is pointed at where the table draws it,
// found by the picker and clicked as the mouse clicks the table; the
// computer seats decide as in the window. The walk ends at the score list.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/kindname.h"
#include "app/tests/tableatrest.h"
#include "app/tests/ownhome.h"
#include "app/appentry.h"
#include "app/mainwindow.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/fileactions.h"
#include "app/glapp.h"
#include "app/handspots.h"
#include "app/ingameactions.h"
#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/shellhelpers.h"
#include "app/shellfiles.h"
#include "app/shellruntime.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/savegame.h"
#include "framework/builtindialogs.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "table/carddraw.h"
#include "table/movequeue.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The kinds the program plays, but Tolb (its own walk goes further).
std::vector<int> walkedKinds() {
  std::vector<int> kinds;
  for (const TGameKindInfo& g : gameKinds())
    if (g.kind != gkTolb) kinds.push_back(g.kind);
  return kinds;
}

// Every game's saved deal loads into a program that has just started as it
// was: the variants from their own start menus.
std::vector<int> freshLoadKinds() {
  std::vector<int> kinds;
  for (const TGameKindInfo& g : gameKinds()) kinds.push_back(g.kind);
  return kinds;
}

// Every pile's cards and where they lie, one line a pile and one a card,
// behind the code the next save of this game is written under.
std::string tableText() {
  std::ostringstream out;
  out << "code " << currentGameCode() << "\n";
  out << "turn " << cg.gs.akspieler << " " << int(aStatus) << " " << cg.gs.q.question << " chips";
  for (int owner = 1; owner <= 16; ++owner) out << " " << chipTotal(owner);
  out << "\n";
  for (int p = 1; p <= kPileCount; ++p) {
    const TSpieler& s = pileAt(p);
    const TPlacement& h = s.homePlacement;
    out << "pile " << p << " " << s.count << " " << h.x << " " << h.y << " " << h.z << "\n";
    for (int i = 1; i <= s.count && i <= kPileCapacity; ++i) {
      const TPileCard& c = pileCardAt(s, i);
      out << int(c.code.f) << " " << int(c.code.t) << " " << c.place.pos.x << " " << c.place.pos.y << " "
          << c.place.pos.z << "\n";
    }
  }
  return out.str();
}

// Each meld on the table: its owner and its cards, each card with the meld
// and place its record on the meld pile names, by which the table draws it
// and the rules count it.
std::string meldText() {
  std::ostringstream out;
  const TSpieler& melds = pileAt(kMeldPile);
  for (int m = 1; m <= kMeldCount; ++m) {
    if (!k12.inUse(m)) continue;
    const TMeldSlot& s = k12.slot(m);
    out << "meld " << m << " of seat " << int(s.owner) << ":";
    for (int place = 1; place <= std::min<int>(s.count, 64); ++place) {
      const int idx = k12.entry(m, place);
      if (idx < 1 || idx > melds.count) {
        out << " (none)";
        continue;
      }
      const TPileCard& c = pileCardAt(melds, idx);
      out << " " << int(c.code.f) << "/" << int(c.code.t) << " in " << c.place.hi << "." << c.place.slot;
    }
    out << "\n";
  }
  return out.str();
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
  // The game's start menu, through the collection's game grid.
  void toStartMenu(int kind) {
    start();
    ASSERT_EQ(app->topDialog(), mainMenuDlg);
    ASSERT_GT(mainMenuGameButtons[kind], 0);
    click(mainMenuDlg, mainMenuGameButtons[kind]);
    ASSERT_EQ(app->topDialog(), gameStartMenuDlg);
  }
  // A new single game from its options page.
  void startDeal(int kind) {
    toStartMenu(kind);
    ASSERT_FALSE(HasFatalFailure());
    click(gameStartMenuDlg, startMenuNewGameId);
    ASSERT_EQ(app->topDialog(), gameModeDlg);
    click(gameModeDlg, gameModeSingleBtn);
    const int32_t options = optionsDlgIds[kind];
    ASSERT_GT(options, 0);
    ASSERT_EQ(app->topDialog(), options);
    // "Spiel Starten"; a game whose options page is still to come is started
    // by the same action its button raises.
    if (app->dialog(options).elementCount >= 2 && app->element(options, 2).visible) click(options, 2);
    else app->clickElement(options, 2);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(app->dialog(options).shown);
    ASSERT_EQ(playState, 1);
  }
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
      // RommÃ© and Canasta: nothing laid out, the turn goes on to the discard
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
    // Only an answer the player can click: Gin Rummy keeps "Klopfen" closed
    // while the deadwood is over the limit.
    std::vector<int32_t> open;
    for (int32_t e : shown)
      if (app->element(ingameDlg, e).enabled) open.push_back(e);
    if (q.answerAllowed && !open.empty()) {
      answer(open[rng() % open.size()]);
      return true;
    }
    trace.pop_back();
    return false;
  }

  // Frames until the score list is on top, the local player deciding
  // whenever the table waits for it; `eachFrame` looks at every frame.
  void playToScoreList(const std::function<void()>& eachFrame = nullptr) {
    int idle = 0;
    for (int f = 0; f < 60000; ++f) {
      frame();
      if (eachFrame) eachFrame();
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
  installBuiltGames();
  if (!gameModule(kind)) GTEST_SKIP() << "not built yet";
  startDeal(kind);
  ASSERT_FALSE(HasFatalFailure());
  Tglapp& a = *app;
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

// A game saved in the middle of a deal and loaded by a program that has just
// started: every pile holds the same cards, and every card lies where it lay
// (within the small random turn and shift a card gets where it lands). The
// load runs in a program of its own, as the whole-game round trip in one
// process keeps the places of the deal it saved.
class FreshLoad : public GameWalk {
 protected:
  // Plays until the local player is asked with the table at rest and cards
  // in the middle: two on the table pile, else any centre pile after a few turns.
  void playToMidDeal() {
    int turns = 0, idle = 0;
    for (int f = 0; f < 60000; ++f) {
      frame();
      if (HasFailure()) return;
      if (app->dialog(scoreListDlg).shown) {
        click(scoreListDlg, 2);  // a deal that ended before the middle: the next one
        continue;
      }
      if (cg.gs.akspieler != 1 || aStatus != asWaitCard || !tableAtRest()) continue;
      int centre = 0;
      for (int p = 11; p <= kPileCount; ++p) centre += pileAt(p).count > 0 ? 1 : 0;
      if (pileAt(12).count >= 2 || (turns >= 3 && centre > 0)) return;
      // The betting games: the hands dealt and the stakes on the table.
      if (bettingGame() && pileAt(1).count >= 2 && turns >= 2) return;
      // Poker calls or checks, so the deal goes on to the cards in the middle.
      const std::vector<int32_t> shown = shownAnswers();
      if (runningKind(cg.gameKind()) == gkPoker && shown.size() >= 2) {
        trace.push_back("call");
        answer(shown[1]);
        ++turns;
        continue;
      }
      if (decide()) {
        ++turns;
        idle = 0;
      } else {
        ASSERT_LT(++idle, 300) << "nothing to click" << lastSteps();
      }
    }
    FAIL() << "no middle of a deal was reached" << lastSteps();
  }
  static bool bettingGame() { return runningKind(cg.gameKind()) == gkPoker || runningKind(cg.gameKind()) == gkBlackjack; }
  // The test's own program run again for `test`, with `env` added.
  static int runSelf(const std::string& test, const std::vector<std::string>& env) {
    std::vector<std::string> vars(env);
    for (char** e = environ; *e; ++e) vars.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string(), filter = "--gtest_filter=" + test,
                also = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), also.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_P(FreshLoad, EveryPileComesBackWhereItLay) {
  const int kind = GetParam();
  installBuiltGames();
  if (!gameModule(kind)) GTEST_SKIP() << "not built yet";
  startDeal(kind);
  ASSERT_FALSE(HasFatalFailure());
  playToMidDeal();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(saveGame("mitten", "mitten", true)) << "the game was not saved";
  const int players = playerCount;
  const std::string saved = tableText();

  const fs::path dump = root / "loaded.txt";
  const ::testing::TestInfo* me = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = me->name();
  const std::string child = std::string(me->test_suite_name()) + ".DISABLED_LoadOnly" + name.substr(name.find('/'));
  ASSERT_EQ(runSelf(child, {"KT_FRESH_SAVES=" + kt::savedGamesDir().string(), "KT_FRESH_DUMP=" + dump.string()}), 0)
      << child;
  std::ifstream in(dump);
  const std::string loaded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(loaded.empty()) << "the loading program wrote nothing";

  // Compared pile by pile: the same cards, every pile resting where it did,
  // and the cards off the hands at the same places give or take what a
  // landing card is shifted at random (a hand is fanned anew for the cards
  // it holds). Seats beyond the game's players are not drawn.
  std::istringstream a(saved), b(loaded);
  std::string la, lb;
  int pile = 0, misplaced = 0, cards = 0, slot = 0;
  std::string first;
  // Blackjack draws the computer seats' face-down cards anew from the shoe at
  // every load and shuffles the shoe, so a save does not tell them: those
  // cards are compared as one set. The player's own cards stay.
  const bool redrawn = runningKind(kind) == gkBlackjack;
  std::vector<std::pair<int, int>> hiddenSaved, hiddenLoaded;
  const auto closePile = [&] {
    if (misplaced > 0) ADD_FAILURE() << "pile " << pile << ": " << misplaced << " of " << cards << " cards elsewhere, " << first;
    misplaced = cards = 0;
    first.clear();
  };
  // A variant loaded from its own menu saves again under its own name.
  std::getline(a, la);
  std::getline(b, lb);
  EXPECT_EQ(lb, la);
  // Whose turn, the question and every owner's chips.
  std::getline(a, la);
  std::getline(b, lb);
  EXPECT_EQ(lb, la);
  while (std::getline(a, la)) {
    if (!std::getline(b, lb)) {
      ADD_FAILURE() << "the loaded table ends early at " << la;
      return;
    }
    std::istringstream sa(la), sb(lb);
    if (la.rfind("pile", 0) == 0) {
      closePile();
      std::string w;
      int na = 0, nb = 0;
      float ha[3], hb[3];
      sa >> w >> pile >> na >> ha[0] >> ha[1] >> ha[2];
      slot = 0;
      sb >> w >> w >> nb >> hb[0] >> hb[1] >> hb[2];
      if (na != nb) {
        ADD_FAILURE() << "pile " << pile << " holds " << nb << " cards, saved with " << na;
        return;
      }
      if (na > 0 && !(pile > players && pile <= 6))
        for (int k = 0; k < 3; ++k)
          if (std::fabs(ha[k] - hb[k]) > 1) {
            ADD_FAILURE() << "pile " << pile << " rests elsewhere: " << lb << ", saved " << la;
            break;
          }
      continue;
    }
    int fa = 0, ta = 0, fb = 0, tb = 0;
    float pa[3], pb[3];
    sa >> fa >> ta >> pa[0] >> pa[1] >> pa[2];
    sb >> fb >> tb >> pb[0] >> pb[1] >> pb[2];
    if (pile > players && pile <= 6) continue;
    ++cards;
    ++slot;
    if (redrawn && (pile == 11 || (pile >= 2 && pile <= players && slot == 2))) {
      hiddenSaved.emplace_back(fa, ta);
      hiddenLoaded.emplace_back(fb, tb);
    } else if (fa != fb || ta != tb) {
      ADD_FAILURE() << "pile " << pile << ": card " << fb << "/" << tb << " where " << fa << "/" << ta << " lay";
    } else if (pile > players &&
               (std::fabs(pa[0] - pb[0]) > 45 || std::fabs(pa[1] - pb[1]) > 45 || std::fabs(pa[2] - pb[2]) > 8)) {
      if (++misplaced == 1)
        first = "card " + std::to_string(fa) + "/" + std::to_string(ta) + " at " + std::to_string(pb[0]) + "," +
                std::to_string(pb[1]) + "," + std::to_string(pb[2]) + ", saved at " + std::to_string(pa[0]) + "," +
                std::to_string(pa[1]) + "," + std::to_string(pa[2]);
    }
  }
  closePile();
  std::sort(hiddenSaved.begin(), hiddenSaved.end());
  std::sort(hiddenLoaded.begin(), hiddenLoaded.end());
  EXPECT_EQ(hiddenLoaded, hiddenSaved) << "the shoe and the hidden card are not the cards saved";
}

// A window closed in the middle of a deal (nothing asks before it closes)
// leaves the deal behind as the saved game "Autosave", which loads again.
TEST_P(FreshLoad, AWindowClosedInADealKeepsIt) {
  const int kind = GetParam();
  installBuiltGames();
  if (!gameModule(kind)) GTEST_SKIP() << "not built yet";
  startDeal(kind);
  ASSERT_FALSE(HasFatalFailure());
  playToMidDeal();
  ASSERT_FALSE(HasFatalFailure());
  // The hand list as the pile holds it (a drawn card is in the pile first).
  piletohand(pileAt(1));
  const THand hand = pileAt(1).hand;
  const int games = cg.gs.gamesPlayed;
  const fs::path kept = saveGameFiles(kt::savedGamesDir() / kClosedGameName, cg.gameKind()).game;
  app.reset();
  clearDialogIds();
  ASSERT_TRUE(fs::exists(kept)) << kept;

  toStartMenu(kind);
  ASSERT_FALSE(HasFatalFailure());
  click(gameStartMenuDlg, startMenuLoadId);
  ASSERT_EQ(app->topDialog(), loadDlg);
  app->setCaption(loadDlg, loadFileListId, kClosedGameName);
  app->clickElement(loadDlg, loadOkId);
  ASSERT_EQ(playState, 1) << "not loaded";
  EXPECT_EQ(cg.gs.gamesPlayed, games);
  ASSERT_EQ(pileAt(1).hand.anz, hand.anz);
  for (int i = 1; i <= hand.anz; ++i) {
    EXPECT_EQ(handAt(pileAt(1).hand, i).f, handAt(hand, i).f) << i;
    EXPECT_EQ(handAt(pileAt(1).hand, i).t, handAt(hand, i).t) << i;
  }
}

// The second half, run by the test above in a program of its own: the saved
// game is loaded from the game's start menu and the table written out.
TEST_P(FreshLoad, DISABLED_LoadOnly) {
  const char* saves = std::getenv("KT_FRESH_SAVES");
  const char* dump = std::getenv("KT_FRESH_DUMP");
  if (!saves || !dump) GTEST_SKIP() << "run by EveryPileComesBackWhereItLay";
  const int kind = GetParam();
  toStartMenu(kind);
  ASSERT_FALSE(HasFatalFailure());
  fs::create_directories(kt::savedGamesDir());
  for (const fs::directory_entry& f : fs::directory_iterator(saves))
    fs::copy_file(f.path(), kt::savedGamesDir() / f.path().filename(), fs::copy_options::overwrite_existing);
  click(gameStartMenuDlg, startMenuLoadId);
  ASSERT_EQ(app->topDialog(), loadDlg);
  app->setCaption(loadDlg, loadFileListId, "mitten");
  app->clickElement(loadDlg, loadOkId);
  std::string said;
  for (const TFXLMessageRequest& r : boxes.asked) said += "\n" + r.caption + ": " + r.text;
  ASSERT_EQ(playState, 1) << "not loaded" << said;
  // One frame: the table as the load left it, before the game takes its next step.
  frame();
  std::ofstream(dump) << tableText();
}

INSTANTIATE_TEST_SUITE_P(Games, FreshLoad, ::testing::ValuesIn(freshLoadKinds()), kindName);

// The games that keep cards on the table through a deal: Rommé's and
// Canasta's melds, Gin Rummy's discard pile, a trick begun in Doppelkopf and
// Hearts. Saved from the in-game menu once they lie there, and loaded by a
// program that has just started, the table holds them as the rules and the
// picture read them, and the deal plays on to its end with them.
class TableLoad : public FreshLoad {
 protected:
  // The hint box beside the table: shown, and what it says.
  std::string hintText() {
    return "hint " + std::to_string(app->dialog(helpPanelDlg).shown) + " " +
           app->readCaption(helpPanelDlg, helpPanelTextId) + "\n";
  }
  // Plays until the local player is asked with the table at rest and the
  // game's cards of interest on the table.
  void playToTable(int kind) {
    int idle = 0;
    for (int f = 0; f < 60000; ++f) {
      frame();
      if (HasFailure()) return;
      if (app->dialog(scoreListDlg).shown) {
        click(scoreListDlg, 2);
        continue;
      }
      if (cg.gs.akspieler != 1 || aStatus != asWaitCard || !tableAtRest()) continue;
      const int trick = pileAt(12).count;
      if (kind == gkRomme || kind == gkCanasta ? k12.ownCount + k12.otherCount >= 2 && pileAt(13).count >= 2
          : kind == gkGinRummy                 ? pileAt(13).count >= 3
                                               : trick >= 1 && trick < playerCount)
        return;
      if (decide()) {
        idle = 0;
      } else {
        ASSERT_LT(++idle, 300) << "nothing to click" << lastSteps();
      }
    }
    FAIL() << "the cards never came to the table" << lastSteps();
  }
};

TEST_P(TableLoad, MeldsPilesAndTricksPlayOnAfterAFreshStart) {
  const int kind = GetParam();
  installBuiltGames();
  if (!gameModule(runningKind(kind))) GTEST_SKIP() << "not built yet";
  startDeal(kind);
  ASSERT_FALSE(HasFatalFailure());
  playToTable(kind);
  ASSERT_FALSE(HasFatalFailure());
  const std::string hint = hintText();
  // Saved as the player saves: the in-game menu's "Speichern".
  app->clickElement(gameMenuDlg, gameMenuSaveId);
  ASSERT_EQ(app->topDialog(), saveDlg);
  app->setCaption(saveDlg, saveNameEditId, "mitten");
  app->clickElement(saveDlg, saveOkId);
  ASSERT_TRUE(fs::exists(saveGameFiles(kt::savedGamesDir() / "mitten", cg.gameKind()).game));
  const std::string saved = tableText() + meldText() + hint;

  const fs::path dump = root / "loaded.txt";
  const ::testing::TestInfo* me = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = me->name();
  const std::string child = std::string(me->test_suite_name()) + ".DISABLED_LoadAndPlayOn" + name.substr(name.find('/'));
  EXPECT_EQ(runSelf(child, {"KT_FRESH_SAVES=" + kt::savedGamesDir().string(), "KT_FRESH_DUMP=" + dump.string()}), 0)
      << child << " failed (its output above)";
  std::ifstream in(dump);
  const std::string loaded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(loaded.empty()) << "the loading program wrote nothing";
  // Card for card: the same cards in every pile and meld, each meld card
  // named by its meld and place; whose turn and the question.
  std::istringstream a(saved), b(loaded);
  std::string la, lb;
  int differ = 0;
  while (std::getline(a, la)) {
    std::getline(b, lb);
    if (la.rfind("pile", 0) == 0 || la.rfind("meld", 0) == 0 || la.rfind("turn", 0) == 0 || la.rfind("hint", 0) == 0) {
      // A pile's number and count; where it rests is FreshLoad's to check.
      const auto words = [](const std::string& l) {
        if (l.rfind("pile", 0) != 0) return l;
        std::istringstream in(l);
        std::string w, pile, count;
        in >> w >> pile >> count;
        return w + " " + pile + " " + count;
      };
      if (words(la) != words(lb) && ++differ <= 5) ADD_FAILURE() << "loaded: " << lb << "\nsaved:  " << la;
      continue;
    }
    std::istringstream sa(la), sb(lb);
    int fa = 0, ta = 0, fb = 0, tb = 0;
    sa >> fa >> ta;
    sb >> fb >> tb;
    if ((fa != fb || ta != tb) && ++differ <= 5) ADD_FAILURE() << "card " << fb << "/" << tb << " where " << fa << "/" << ta << " lay";
  }
  EXPECT_FALSE(std::getline(b, lb)) << "the loaded table has more: " << lb;
}

// The second half, run by the test above in a program of its own: the saved
// game is loaded from the start menu, the table written out, and the deal
// played on to its score list; no meld loses a card on the way.
TEST_P(TableLoad, DISABLED_LoadAndPlayOn) {
  const char* saves = std::getenv("KT_FRESH_SAVES");
  const char* dump = std::getenv("KT_FRESH_DUMP");
  if (!saves || !dump) GTEST_SKIP() << "run by MeldsPilesAndTricksPlayOnAfterAFreshStart";
  toStartMenu(GetParam());
  ASSERT_FALSE(HasFatalFailure());
  fs::create_directories(kt::savedGamesDir());
  for (const fs::directory_entry& f : fs::directory_iterator(saves))
    fs::copy_file(f.path(), kt::savedGamesDir() / f.path().filename(), fs::copy_options::overwrite_existing);
  click(gameStartMenuDlg, startMenuLoadId);
  ASSERT_EQ(app->topDialog(), loadDlg);
  app->setCaption(loadDlg, loadFileListId, "mitten");
  app->clickElement(loadDlg, loadOkId);
  ASSERT_EQ(playState, 1) << "not loaded";
  frame();
  std::ofstream(dump) << tableText() << meldText() << hintText();

  int held[kMeldCount + 1] = {};
  for (int m = 1; m <= kMeldCount; ++m) held[m] = k12.inUse(m) ? k12.slot(m).count : 0;
  bool lost = false;
  playToScoreList([&] {
    if (lost || cg.gs.phase == phGameOver) return;
    for (int m = 1; m <= kMeldCount && !lost; ++m)
      if (held[m] > 0 && (!k12.inUse(m) || k12.slot(m).count < held[m])) {
        lost = true;
        ADD_FAILURE() << "meld " << m << " of " << held[m] << " cards lost them in the play after the load\n" << meldText();
      }
  });
  ASSERT_FALSE(HasFatalFailure());
  if (!lost) {
    EXPECT_TRUE(app->dialog(scoreListDlg).shown) << "the deal did not end";
  }
}

INSTANTIATE_TEST_SUITE_P(Games, TableLoad,
                         ::testing::Values(gkRomme, gkCanasta, gkGinRummy, gkDoppelkopf, gkHearts), kindName);

}  // namespace
