// The partner notice at the first deal of a team match, and the network move
// timer around a turn: a fresh timer when the player's turn starts, one timer
// through the melding, a fresh one for the discard question.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/coreservices.h"
#include "core/soundhost.h"
#include "games/canasta/tests/canastafixture.h"

namespace {

using canastatest::CanastaTest;

class CanastaNotice : public CanastaTest {
 protected:
  void SetUp() override {
    CanastaTest::SetUp();
    saved_ = soundHost.showMessage;
    soundHost.showMessage = [this](int id, const std::string& value) {
      shown += std::to_string(id) + ":" + value + " ";
    };
  }
  void TearDown() override {
    soundHost.showMessage = saved_;
    CanastaTest::TearDown();
  }
  std::string shown;

 private:
  std::function<void(int, const std::string&)> saved_;
};

TEST_F(CanastaNotice, TheFirstDealOfATeamMatchNamesThePartnerOnce) {
  struct Case {
    int players;
    bool teams;
    const char* shown;
  };
  for (const Case& c : {Case{4, true, "41:P3 "}, {6, true, "41:P4 "}, {4, false, ""}, {3, false, ""}}) {
    start(c.players, c.teams);
    for (int s = 1; s <= 6; ++s) cg.seatName(s).set("P" + std::to_string(s));
    shown.clear();
    cg.gs.phase = phDeal;
    cg.gs.matchNoticeCount = 0;
    cg.gs.stepState = 2 * c.players - 2;  // the deal is done; red threes are looked for
    // The notice takes a step of its own; the deal then goes on without it.
    for (int step = 0; step < 2; ++step) canastaMainStep();
    EXPECT_EQ(shown, c.shown) << c.players << (c.teams ? " in teams" : "");
    EXPECT_EQ(cg.gs.stepState, 2 * c.players - (c.teams ? 1 : 0)) << c.players;
    // The next deal of the match says nothing.
    cg.gs.stepState = 2 * c.players - 2;
    shown.clear();
    canastaMainStep();
    EXPECT_EQ(shown, "") << c.players;
  }
}

// A network stand-in that keeps the local move timer and notes its calls.
struct TimerNet : INetPlay {
  bool network = true;
  bool running = false;
  std::string calls;
  bool active() const override { return network; }
  bool moveTimerRunning() const override { return running; }
  void startMoveTimer(int ms) override {
    calls += "start" + std::to_string(ms) + " ";
    running = true;
  }
  void stopMoveTimer() override {
    calls += "stop ";
    running = false;
  }
};

class CanastaTimer : public CanastaTest {
 protected:
  void SetUp() override {
    CanastaTest::SetUp();
    coreServices().net = net;
    for (int s = 1; s <= 4; ++s) cg.setSeatKind(s, s == 1 ? skLocal : skComputer);
    put(1, "CK SK HK D7 D8");
    put(2, "CK SK HK D7 D8");
    put(kCanastaStock, "C9 S9 H9");
    put(kCanastaDiscard, "C5");
  }
  // The seat answers "fertig" with the first `selected` cards of its hand held up.
  void done(int seat, int selected) {
    cg.gs.akspieler = seat;
    cg.gs.stepState = 3;
    THand sel;
    sel.anz = 0;
    for (int i = 1; i <= selected; ++i) {
      TCard c = handAt(pileAt(seat).hand, i);
      c.nr = static_cast<uint16_t>(i);
      handaddk(sel, c);
    }
    cg.gs.q.bl.selhand = sel;
    cg.gs.getBlender = TGetBlender{0, kCanastaAnswerDone, dkAnswer, 0};
    canastaMainStep();
  }
  std::shared_ptr<TimerNet> net = std::make_shared<TimerNet>();
};

TEST_F(CanastaTimer, DoneRestartsTheTimerForTheDiscardOrEndsItWithTheDiscard) {
  struct Case {
    int seat, selected;
    bool network;
    const char* calls;
    bool runningAfter;
  };
  for (const Case& c : {Case{1, 0, true, "stop start-1 ", true},  // the discard question gets its own time
                        {1, 1, true, "stop ", false},            // the card goes at once: the turn ends
                        {1, 2, true, "", true},                  // back to melding, on the same timer
                        {2, 0, true, "stop ", false},            // another seat: this machine's timer stops
                        {1, 0, false, "", true}}) {              // no network game
    net->network = c.network;
    net->running = true;
    net->calls.clear();
    done(c.seat, c.selected);
    EXPECT_EQ(net->calls, c.calls) << "seat " << c.seat << ", " << c.selected << " selected";
    EXPECT_EQ(net->running, c.runningAfter) << "seat " << c.seat << ", " << c.selected << " selected";
  }
}

TEST_F(CanastaTimer, ThePlayersTurnStartsWithoutALeftOverTimer) {
  for (int seat : {1, 2}) {
    net->running = true;
    net->calls.clear();
    cg.gs.akspieler = seat;
    cg.gs.stepState = 0;
    cg.gs.playCounter = 0;
    canastaMainStep();
    EXPECT_EQ(cg.gs.q.question, kCanastaDrawQuestion);
    EXPECT_EQ(net->calls, seat == 1 ? "stop " : "") << seat;
  }
}

}  // namespace
