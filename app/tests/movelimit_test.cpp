// The framework's message box during a Tolb deal, headless: the network game
// and the card under the pointer are the test's, the move timer is the
// network object's on the test's clock. While a box waits the test runs its
// frames, as the waiting box does in a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/ownhome.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/glapp.h"
#include "app/shellruntime.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/piles.h"
#include "framework/messagebox.h"
#include "net/netsession.h"
#include "platform/clock.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "table/tablehooks.h"

namespace {

class NetTolbServices : public TShellRuntime {
 public:
  bool netClient() override { return client; }
  void netTick() override {}
  TPickResult pickcards(int, int) override { return pointed; }
  bool client = false;
  TPickResult pointed;
};

class MessageBoxInPlay : public ::testing::Test, protected TOwnWindow<NetTolbServices> {
 protected:
  void SetUp() override {
    enterHome("kt-msgbox");
    startWindow(nullptr, true);
    tableLink().instantFlights = true;
    // Tolb by three, played on until the local player is asked for a card.
    playerCount = 3;
    kt::seedRandom(3);
    svc.setPlayState(1);
    svc.newGame(gkTolb, false, false);
    for (int i = 0; i < 20000 && !askedForCard(); ++i) {
      const TQuestionBlock& q = cg.gs.q;
      if (cg.gs.akspieler == 1 && aStatus == asWaitCard && moveCount == 0 &&
          (q.answerAllowed || q.multiSelect || q.takeAllowed))
        randommove(true);
      frame();
    }
    ASSERT_TRUE(askedForCard());
  }
  void TearDown() override {
    netSession().net.timer = {};
    leaveWindow();
  }
  static bool askedForCard() {
    const TQuestionBlock& q = cg.gs.q;
    return cg.gs.phase == 4 && cg.gs.akspieler == 1 && q.playAllowed && !q.multiSelect && !q.answerAllowed &&
           aStatus == asWaitCard && moveCount == 0;
  }
  int32_t box() const { return app->dialogs.ids.messageDialog; }
  int32_t okButton() const { return app->dialogs.ids.msgButtonCenter; }

  // Opens a box (through the route the game logic uses when `fromGame`) and
  // runs up to `frames` of its frames, 50 ms apart, calling `each` after
  // every one; when the box still waits then, the player answers `answer`.
  struct Asked {
    int result = 0;
    bool closedByFrames = false;
    std::vector<std::string> okCaptions;  // each change of the OK button's caption ("" hidden)
  };
  Asked ask(const std::string& caption, int kind, int frames, int answer, const std::function<void()>& each = {},
            bool fromGame = false) {
    Asked out;
    app->dialogs.boxes.responder = [&](const TFXLMessageRequest&) {
      for (int f = 0; f < frames && app->dialog(box()).shown; ++f) {
        clock.advance(50);
        app->runFrame(true);
        const std::string ok =
            app->element(box(), okButton()).visible ? app->readCaption(box(), okButton()) : std::string();
        if (out.okCaptions.empty() || out.okCaptions.back() != ok) out.okCaptions.push_back(ok);
        if (each) each();
      }
      out.closedByFrames = !app->dialog(box()).shown;
      return out.closedByFrames ? 0 : answer;
    };
    out.result = fromGame ? ::messageBox("Text", kind, caption) : app->messageBox("Text", caption, kind);
    app->dialogs.boxes.responder = nullptr;
    return out;
  }
};

// The countdown on the OK button: "OK  ", character 24 and the bar character
// 100 + the time left in hundredths.
bool countdown(const std::string& caption, int& left) {
  if (caption.size() != 6 || caption.rfind(std::string("OK  ") + char(24), 0) != 0) return false;
  left = static_cast<unsigned char>(caption[5]) - 100;
  return true;
}

// With the local player's move time running in a network game, the invalid-
// card notice counts the time down on its OK button and is closed when it
// runs out, also when the game logic shows it; the give-away question is
// answered no. Other boxes (one without a title after one of these too), a
// game without the network or without a running timer leave the box to the
// player.
TEST_F(MessageBoxInPlay, TheMoveTimeLimitAnswersTheTolbBoxes) {
  const std::string invalid = kt::cp("Ungültige Karte");
  const struct {
    const char* name;
    bool net;
    int timerMs;
    std::string caption;
    int kind;
    bool byTimer;
    int result;
    bool fromGame = false;
  } cases[] = {
      {"invalid card", true, 1000, invalid, 0, true, 1},
      {"give away", true, 1000, "Schenken", 4, true, 7},
      {"another box", true, 1000, "Hinweis", 0, false, 1},
      {"no timer", true, 0, invalid, 0, false, 1},
      {"offline", false, 1000, "Schenken", 4, false, 6},
      {"untitled after a question", true, 1000, "", 4, false, 6},
      {"wrong suit notice of the game", true, 1000, invalid, 0, true, 1, true},
      {"untitled after a notice", true, 1000, "", 0, false, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    svc.client = c.net;
    TNetz& n = netSession().net;
    n.timer = {};
    n.timer.running = c.timerMs > 0;
    n.timer.start = kt::getTickCount();
    n.timer.limit = c.timerMs;
    const Asked a = ask(c.caption, c.kind, 60, c.kind == 4 ? 6 : 1, {}, c.fromGame);
    EXPECT_EQ(a.closedByFrames, c.byTimer);
    EXPECT_EQ(a.result, c.result);
    std::vector<int> shown;
    for (const std::string& s : a.okCaptions)
      if (int left = 0; countdown(s, left)) shown.push_back(left);
    if (c.byTimer && c.kind == 0) {
      // Every eleventh frame a shorter bar, down to none when the box closes.
      ASSERT_GE(shown.size(), 2u);
      EXPECT_GT(shown.front(), 0);
      EXPECT_LE(shown.front(), 100);
      EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
      EXPECT_EQ(shown.back(), 0);
    } else {
      EXPECT_TRUE(shown.empty()) << "a hidden or untimed OK button shows no countdown";
    }
  }
}

// When the Tolb game ends under the box, the invalid-card notice is confirmed
// and the give-away question answered no; other boxes keep waiting.
TEST_F(MessageBoxInPlay, TheEndOfTheGameAnswersTheTolbBoxes) {
  const struct {
    std::string caption;
    int kind;
    bool byEnd;
    int result;
  } cases[] = {
      {kt::cp("Ungültige Karte"), 0, true, 1},
      {"Schenken", 4, true, 7},
      {"Automatisch fertigspielen", 4, false, 6},
      {"Hinweis", 0, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    int frames = 0;
    const Asked a = ask(c.caption, c.kind, 6, c.kind == 4 ? 6 : 1, [&] {
      if (++frames == 2) svc.setPlayState(2);
    });
    EXPECT_EQ(a.closedByFrames, c.byEnd);
    EXPECT_EQ(a.result, c.result);
    svc.setPlayState(1);
  }
}

// The give-away and auto-finish questions stop the picking of hand cards
// while they ask; the invalid-card notice does not.
TEST_F(MessageBoxInPlay, TheTolbQuestionsStopThePicking) {
  int slot = 1;
  while (slot < pileAt(1).count && !svc.isplayable(slot)) ++slot;
  ASSERT_TRUE(svc.isplayable(slot));
  const struct {
    std::string caption;
    int kind;
    bool picks;
  } cases[] = {
      {"Schenken", 4, false},
      {"Automatisch fertigspielen", 4, false},
      {kt::cp("Ungültige Karte"), 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    svc.pointed = {};
    frame();
    ASSERT_EQ(app->pickHover, 0);
    svc.pointed = {slot, 0, 0};
    int frames = 0;
    std::vector<int32_t> hovered;
    ask(c.caption, c.kind, 6, c.kind == 4 ? 7 : 1, [&] {
      // A pointer that moves, so that every frame picks anew.
      app->mouseX = 100 + 10 * (++frames % 2);
      app->mouseY = 500;
      app->startShell.standIn.mouseActivity = 1;
      hovered.push_back(app->pickHover);
    });
    ASSERT_FALSE(hovered.empty());
    EXPECT_EQ(hovered.back(), c.picks ? slot : 0);
  }
}

// Giving the game away and finishing it automatically are yes/no questions:
// no leaves the game as it is, yes acts.
TEST_F(MessageBoxInPlay, GiveAwayAndAutoFinishAskYesOrNo) {
  TFXLScriptedResponder boxes;
  app->dialogs.boxes.responder = std::ref(boxes);
  for (int answer : {7, 6}) {
    SCOPED_TRACE(answer);
    boxes.defaultAnswer = answer;
    boxes.asked.clear();
    cg.gs.getBlender = {};
    app->clickElement(ingameBarDlg, barConcedeId);
    ASSERT_FALSE(boxes.asked.empty());
    for (const TFXLMessageRequest& r : boxes.asked) {
      EXPECT_EQ(r.kind, 4);
      EXPECT_EQ(r.caption, "Schenken");
    }
    EXPECT_EQ(cg.gs.getBlender.res_i == 17, answer == 6);

    boxes.asked.clear();
    fastForwardOn = 0;
    app->clickElement(ingameBarDlg, barAutoFinishId);
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].kind, 4);
    EXPECT_EQ(fastForwardOn, answer == 6 ? 1 : 0);
    // The game's own step reads its switch: the pace quickened, but the
    // player's moves were never made and the deal stood still at his turn.
    EXPECT_EQ(fastForward, answer == 6 ? 1 : 0) << "the game never moves for the player";
  }
  // The next deal starts at the normal pace, the player moving for himself.
  coreServices().shell.prepareGameBar();
  EXPECT_EQ(fastForwardOn, 0);
  EXPECT_EQ(fastForward, 0) << "the next deal is played for the player too";
  app->setFastForward(false);
  app->dialogs.boxes.responder = nullptr;
}

}  // namespace

// A change of play state tells the game bar's first button what it does now:
// outside a game it leaves the program, during one it opens the game menu.
// The core's request to put the in-game bar away reaches the window.
TEST_F(MessageBoxInPlay, ThePlayStateReachesTheGameBar) {
  ASSERT_GT(ingameBarDlg, 0);
  const auto hint = [&] { return app->element(ingameBarDlg, 1).hint.str(); };
  const std::string leave = svc.getFragment("f_label_exitbtn"), menu = svc.getFragment("f_label_menubtn");
  ASSERT_NE(leave.substr(0, 26), menu.substr(0, 26));
  svc.setPlayState(0);
  EXPECT_EQ(hint(), leave.substr(0, 26));
  svc.setPlayState(2);
  EXPECT_EQ(hint(), menu.substr(0, 26));
  svc.setPlayState(1);
  EXPECT_EQ(hint(), menu.substr(0, 26));

  app->setDialogShown(lastTrickDlg, true);
  coreServices().shell.showIngameBar(false);
  EXPECT_FALSE(app->dialog(lastTrickDlg).shown);
}
