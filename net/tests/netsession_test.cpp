// The network session joined to the game object: a host alone at a Canasta
// table with two computer seats, its match started and its deals run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/tests/corefixture.h"
#include "games/canasta/canasta.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolboptions.h"
#include "net/netgame.h"
#include "net/netplay.h"
#include "net/netsession.h"
#include "platform/clock.h"

namespace {

class SessionTable : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
    kt::setClock(&clock);
    // The single game's level choice, which the table's seats must not take.
    coreServices().shell.skillChoice = [](int, int) { return int(skillNormal); };
    TNetz& n = session.net;
    n.ownName = "Hanna";
    n.bindAddress = "127.0.0.1";
    n.port = 0;
    useNetGame(n, gkCanasta);
    n.playerCount = 3;
    for (int s = 4; s <= 8; ++s) n.seats[s].status = ssBeyond;
    ASSERT_TRUE(n.host(1, false));
    n.role = nrSeatTable;
    n.seats[2].status = ssComputer;
    n.seats[3].status = ssComputer;
    n.settings.rows[1] = 2;  // "3 Spieler"
    n.settings.rows[3] = 1;  // "2500 Punkte"
    n.settings.seatChoice[2] = skillBeginner;
    n.settings.seatChoice[3] = skillPro;
    n.pushGameInfo();
    n.role = nrPlaying;
  }
  void TearDown() override {
    session.endMatch();
    session.net.closeHost();
    kt::setClock(nullptr);
    resetCore();
  }
  kt::VirtualClock clock{1000};
  TNetSession session;
};

TEST_F(SessionTable, ComputerSeatsKeepTheTablesSkillInEveryDeal) {
  session.beginMatch();
  ASSERT_TRUE(session.matchRunning());
  EXPECT_EQ(canastaState().pointsLimit, 2500);
  for (int deal = 1; deal <= 2; ++deal) {
    EXPECT_EQ(cg.gs.seatOptions[2].skill, skillBeginner) << "deal " << deal;
    EXPECT_EQ(cg.gs.seatOptions[3].skill, skillPro) << "deal " << deal;
    cg.resetTable();
  }
  // Back alone, the single game's choice counts again.
  session.endMatch();
  EXPECT_EQ(coreServices().shell.skillChoice(gkCanasta, 2), skillNormal);
}

// After a game the result waits for this machine's player: the frames run
// until the player continues it, or until the time limit runs out; only then
// does the machine report the phase that lets the next deal begin.
// The host's start countdown runs out: its dialogs hear that the match
// begins, as a client's do from the host's record, and the match runs. Told
// nothing, the host's seat table stayed over the game with "Das Spiel beginnt
// in 3 Sekunden.." while the others played.
TEST_F(SessionTable, TheHostsDialogsHearThatTheMatchBegins) {
  session.net.role = nrSeatTable;
  std::vector<int> events;
  session.onEvent = [&](int code, const std::string&) { events.push_back(code); };
  session.net.startAction();
  ASSERT_TRUE(session.net.countdown.active);
  for (int i = 0; i < 100 && !session.matchRunning(); ++i) {
    clock.advance(100);
    session.tick();
  }
  EXPECT_TRUE(session.matchRunning());
  EXPECT_FALSE(session.net.countdown.active);
  EXPECT_EQ(std::count(events.begin(), events.end(), 4), 1);
  session.onEvent = nullptr;
}

TEST_F(SessionTable, AResultWaitsForItsPlayerOrTheTimeLimit) {
  session.beginMatch();
  TNetz& n = session.net;
  TNetPlay& play = session.play();
  std::string shown;
  play.resultHooks.show = [&shown](const std::string& text) { shown = text; };
  int frames = 0;
  std::function<bool(int)> continueAt;
  n.hooks.runFrame = [&] {
    ++frames;
    clock.advance(100);
    if (continueAt && continueAt(frames)) play.continueResultDialog();
  };

  // The player clicks after 30 frames.
  n.phase = 3;
  play.showResultDialog("Gewonnen");
  EXPECT_EQ(shown, "Gewonnen");
  continueAt = [](int f) { return f == 30; };
  play.runModalUntilClosed();
  EXPECT_EQ(frames, 30);
  EXPECT_FALSE(play.resultWaiting());
  EXPECT_EQ(n.phase, 1);

  // Nobody clicks: with 5 seconds per move the result goes on by itself
  // once the time is over.
  continueAt = nullptr;
  frames = 0;
  n.timeLimitLevel = 2;
  n.phase = 3;
  n.startMoveTimer(0);
  play.showResultDialog("Verloren");
  play.runModalUntilClosed();
  EXPECT_GE(frames, 50);
  EXPECT_LE(frames, 53);
  EXPECT_FALSE(play.resultWaiting());
  EXPECT_EQ(n.phase, 1);

  // A machine whose player has dropped out continues at once.
  play.setAutoContinue();
  EXPECT_TRUE(play.autoContinue());
  session.beginMatch();
  EXPECT_FALSE(play.autoContinue());
}

TEST_F(SessionTable, AResultStopsWaitingWhenTheConnectionEnds) {
  session.beginMatch();
  TNetz& n = session.net;
  TNetPlay& play = session.play();
  int frames = 0;
  n.hooks.runFrame = [&] {
    if (++frames == 5) n.closeHost();
  };
  play.showResultDialog("Gewonnen");
  play.runModalUntilClosed();
  EXPECT_EQ(frames, 5);
  EXPECT_FALSE(play.resultWaiting());
}

// Tolb's rules of later versions hold at a relayed table only when every
// player has them: the session tells Tolb the table is relayed, and the own
// seat's version counts as well as the others'.
TEST_F(SessionTable, TolbLearnsOfARelayedTableAndItsVersions) {
  TNetz& n = session.net;
  n.relayGame = true;
  n.versions[1] = 0;
  session.beginMatch();
  EXPECT_TRUE(tolbEnv().isRelayGame());
  EXPECT_FALSE(netPeersAtLeast133());
  n.pushPlayerInfo(false, 0);
  EXPECT_TRUE(netPeersAtLeast133());
  session.endMatch();
  EXPECT_FALSE(tolbEnv().isRelayGame());
}

}  // namespace
