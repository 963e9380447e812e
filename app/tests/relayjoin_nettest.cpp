// Relayed games from the lobby, in the program without a window: the relay
// server (build/relayserver) is the only lobby server. Joining a listed game
// connects to the relay's game port for that game, not to an address of its
// own; opening a game announces it and seats its player at the relay's table,
// where the player acts as host.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/glapp.h"
#include "app/lobbyshell.h"
#include "app/mainwindow.h"
#include "app/netdialogs.h"
#include "app/shellruntime.h"
#include "app/tests/ownhome.h"
#include "framework/builtindialogs.h"
#include "framework/msgbox.h"
#include "net/lobbyclient.h"
#include "net/netsession.h"
#include "net/tests/netpeers.h"
#include "net/tests/relaytable.h"
#include "net/tests/serverproc.h"
#include "platform/platform.h"

namespace {

class RelayJoin : public ::testing::Test, protected TOwnHome {
 protected:
  void SetUp() override {
    enterHome("kt-relayjoin");
    app = std::make_unique<TMainWindow>(&platform, svc);
    app->buildFramework();
    app->dialogs.boxes.responder = std::ref(boxes);
    app->FormMouseWheelDown(kEventShift, evInit, evInit);
    addMessageButtons(app->dialogs.model, app->dialogs.ids);
  }
  void TearDown() override {
    netSession().net.expectedDisconnect = true;
    svc.closeClient();
    app.reset();
    leaveHome();
  }
  void press(int32_t d, int32_t e) { app->FormMouseWheelDown(kEventShift, d, e); }
  // Frames of the program (its network included) and Anna's machine, until `done`.
  bool framesUntil(nettest::Peer& other, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      clock.advance(16);
      app->FormMouseWheelDown(kEventShift, evFrame, evFrame);
      other.net.tick();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  kt::NullPlatform platform{&clock, 16};
  TShellRuntime svc;
  TFXLScriptedResponder boxes;
  std::unique_ptr<Tglapp> app;
};

// Walks from the welcome of the relay at `address` into its first room.
void enterFirstRoom(Tglapp& app, TShellRuntime& svc, const std::string& address) {
  app.args = {"server:" + address};
  svc.setCaption(netGameDlg, netPlayerNameEdit, "Carl");
  THTTPServer& lobby = lobbyServer();
  app.FormMouseWheelDown(kEventShift, gameModeDlg, gameModeInternetBtn);
  ASSERT_EQ(lobby.state, lsWelcome);
  ASSERT_TRUE(lobby.isRelayServer());
  app.FormMouseWheelDown(kEventShift, netHostDlg, netHostOkBtn);
  ASSERT_EQ(lobby.state, lsConnected);
  svc.setSelIndex(lobbyDlg, lobbyList, 1);
  app.FormMouseWheelDown(kEventShift, lobbyDlg, lobbyBtn1);
  ASSERT_EQ(lobby.state, lsInRoom);
}

// Anna opens her table on the relay at `address`; the player walks into the
// lobby's first room and joins her game from the list.
void joinAnnasTable(Tglapp& app, TShellRuntime& svc, nettest::Peer& anna, const std::string& address) {
  ASSERT_TRUE(nettest::seatRelayTable(nettest::portOf(address), {&anna}));
  ASSERT_NO_FATAL_FAILURE(enterFirstRoom(app, svc, address));
  svc.setSelIndex(lobbyDlg, lobbyList, 1);
  app.FormMouseWheelDown(kEventShift, lobbyDlg, lobbyBtn1);
}

using nettest::portOf;

TEST_F(RelayJoin, TheListedGameIsJoinedThroughTheRelay) {
  nettest::ServerProcess relay("relayserver", {"--port", "0"});
  const std::string address = relay.address();
  ASSERT_NE(address, "") << relay.firstLine();
  const uint16_t port = portOf(address);

  // Anna announces her game in room 1 and takes her seat at the relay.
  nettest::Peer anna("Anna");
  ASSERT_TRUE(nettest::seatRelayTable(port, {&anna}));

  // The player: from the welcome to the rooms and into the first.
  enterFirstRoom(*app, svc, address);
  THTTPServer& lobby = lobbyServer();
  ASSERT_EQ(lobby.games.count(), 1);

  // Joining the listed game: the lobby link closes and the relay seats the
  // player at Anna's table, which Anna's machine learns.
  svc.setSelIndex(lobbyDlg, lobbyList, 1);
  press(lobbyDlg, lobbyBtn1);
  TNetz& own = netSession().net;
  ASSERT_TRUE(framesUntil(anna, [&] { return svc.isDialogShown(netGameDlg) && anna.net.seats[2].name == "Carl"; }))
      << "seat " << own.ownSeat;
  EXPECT_EQ(lobby.state, lsNotConnected);
  EXPECT_TRUE(own.clientFlag);
  EXPECT_TRUE(own.relayGame);
  EXPECT_EQ(own.gameId, 1);
  EXPECT_EQ(own.roomId, 1);
  EXPECT_EQ(own.ownSeat, 2);
  EXPECT_EQ(svc.getCaption(netJoinDlg, netJoinHostEdit), "");
  // Anna sat first: her machine acts as host, this one does not.
  EXPECT_TRUE(anna.net.isActingHost());
  EXPECT_FALSE(own.isActingHost());
  std::string relayLog;
  for (std::string line; !(line = relay.readLine(300)).empty();) relayLog += line + "\n";
  EXPECT_NE(relayLog.find("Carl joined game 1 at seat 2"), std::string::npos) << relayLog;
}

// Opening a game in the room announces it and takes the player to the relay's
// table, where the first seat makes this machine the acting host; Bert, who
// finds the game in the list, sits down beside.
TEST_F(RelayJoin, AnOpenedGameSeatsItsPlayerAtTheRelay) {
  nettest::ServerProcess relay("relayserver", {"--port", "0"});
  const std::string address = relay.address();
  ASSERT_NE(address, "") << relay.firstLine();
  enterFirstRoom(*app, svc, address);
  press(lobbyDlg, lobbyBtn2);
  TNetz& own = netSession().net;
  nettest::Peer bert("Bert");
  std::string relayLog;
  ASSERT_TRUE(framesUntil(bert, [&] {
    relayLog += relay.readLine(1) + "\n";
    return svc.isDialogShown(netGameDlg) && relayLog.find("Carl joined game 1 at seat 1") != std::string::npos;
  })) << relayLog;
  EXPECT_EQ(lobbyServer().state, lsNotConnected);
  EXPECT_FALSE(own.hostFlag);
  EXPECT_TRUE(own.relayGame);
  EXPECT_EQ(own.ownSeat, 1);
  EXPECT_TRUE(own.isActingHost());

  nettest::makeRelayed(bert, 1);
  ASSERT_TRUE(bert.net.connect(portOf(address), "127.0.0.1", false));
  ASSERT_TRUE(framesUntil(bert, [&] { return own.seats[2].name == "Bert" && bert.net.seats[1].name == "Carl"; }));
  EXPECT_EQ(own.seats[2].status, ssRemote);
  EXPECT_EQ(bert.net.hostSeat(), 1);
}

// Anna's table has room for two, and Bert has the other seat: the relay
// refuses the player, who is told the game is full and finds the room's game
// list again instead of an empty table.
TEST_F(RelayJoin, AFullGameSendsThePlayerBackToTheRoom) {
  nettest::ServerProcess relay("relayserver", {"--port", "0"});
  const std::string address = relay.address();
  ASSERT_NE(address, "") << relay.firstLine();
  const uint16_t port = portOf(address);
  nettest::Peer anna("Anna"), bert("Bert");
  ASSERT_TRUE(nettest::seatRelayTable(port, {&anna}));
  nettest::makeRelayed(bert, 1);
  for (int s = 3; s <= 8; ++s) anna.net.seats[s].status = ssBeyond;
  ASSERT_TRUE(anna.net.pushGameInfo());
  ASSERT_TRUE(bert.net.connect(port, "127.0.0.1", false));
  ASSERT_TRUE(nettest::pollUntil({&anna, &bert}, [&] { return bert.hadEvent(1) && anna.net.seats[2].name == "Bert"; }));

  enterFirstRoom(*app, svc, address);
  svc.setSelIndex(lobbyDlg, lobbyList, 1);
  press(lobbyDlg, lobbyBtn1);
  THTTPServer& lobby = lobbyServer();
  ASSERT_TRUE(framesUntil(anna, [&] {
    bert.net.tick();
    return lobby.state == lsInRoom;
  })) << lobby.stateName();
  // One box: the game is full, and no lost connection after it.
  ASSERT_EQ(boxes.asked.size(), 1u);
  EXPECT_EQ(boxes.asked.back().text, app->svc.getFragment("f_2s"));
  EXPECT_TRUE(svc.isDialogShown(lobbyDlg));
  EXPECT_FALSE(svc.isDialogShown(netGameDlg));
  EXPECT_EQ(lobby.games.count(), 1);
  EXPECT_FALSE(netSession().net.clientFlag);
}

// A relay server's speed settings hold at its table: taken as the player sits
// down, kept when the environment is loaded again (every deal loads it), and
// the player's own settings return once the table is left.
TEST_F(RelayJoin, TheRelaysSpeedSettingsHoldAtItsTable) {
  nettest::ServerProcess relay("relayserver", {"--port", "0", "--speed", "6,5,1,2,1"});
  const std::string address = relay.address();
  ASSERT_NE(address, "") << relay.firstLine();
  svc.setTopIndex(displayOptionsDlg, cardSpeedListId, 2);
  svc.setTopIndex(displayOptionsDlg, displayTimeListId, 3);
  svc.setTopIndex(displayOptionsDlg, dealModeListId, 2);
  app->loadenv(false, false);
  const TEnvParam own = envparam;
  ASSERT_EQ(own.speedLevel, 2);
  ASSERT_EQ(own.pace, 4);
  ASSERT_EQ(own.dealMode, 2);

  nettest::Peer anna("Anna");
  ASSERT_NO_FATAL_FAILURE(joinAnnasTable(*app, svc, anna, address));
  ASSERT_TRUE(framesUntil(anna, [&] { return svc.isDialogShown(netGameDlg) && envparam.speedLevel == 6; }));
  // The levels, and the values the relay derives from them (it asked for them).
  const auto settings = [] {
    return std::vector<int>{envparam.speedLevel, envparam.pace, envparam.dealMode, envparam.cardSpeed,
                            envparam.pause, envparam.delay};
  };
  const std::vector<int> relayed{6, 5, 1, 44, 140, 400};
  EXPECT_EQ(settings(), relayed);
  app->loadenv(false, false);
  EXPECT_EQ(settings(), relayed);

  press(netGameDlg, netGameAbortBtn);
  ASSERT_TRUE(framesUntil(anna, [&] { return !netSession().net.clientFlag; }));
  app->loadenv(false, false);
  EXPECT_EQ(settings(), (std::vector<int>{own.speedLevel, own.pace, own.dealMode, own.cardSpeed, own.pause, own.delay}));
}

// The relay goes away under its seat table: the player hears that the
// connection is lost, the other seats are dropped, and the window goes back
// to the start menu with the network game closed, not to a table without a
// link. The lobby, closed when the player sat down, stays closed.
TEST_F(RelayJoin, ALostRelayEndsItsSeatTable) {
  auto relay = std::make_unique<nettest::ServerProcess>("relayserver", std::vector<std::string>{"--port", "0"});
  const std::string address = relay->address();
  ASSERT_NE(address, "") << relay->firstLine();
  nettest::Peer anna("Anna");
  ASSERT_NO_FATAL_FAILURE(joinAnnasTable(*app, svc, anna, address));
  TNetz& own = netSession().net;
  ASSERT_TRUE(framesUntil(anna, [&] { return svc.isDialogShown(netGameDlg) && own.seats[1].name == "Anna"; }));
  const size_t boxesBefore = boxes.asked.size();

  relay.reset();
  ASSERT_TRUE(framesUntil(anna, [&] { return !own.clientFlag; }));
  // A few frames more: nothing else happens at the ended table.
  for (int i = 0; i < 30; ++i) press(evFrame, evFrame);
  ASSERT_EQ(boxes.asked.size(), boxesBefore + 1);
  EXPECT_EQ(boxes.asked.back().text, app->svc.getFragment("f_1s"));
  EXPECT_EQ(own.role, nrNone);
  EXPECT_EQ(own.seats[1].status, ssDropped);
  EXPECT_FALSE(svc.isDialogShown(netGameDlg));
  EXPECT_EQ(svc.topDialog(), gameStartMenuDlg);
  EXPECT_EQ(lobbyServer().state, lsNotConnected);
}

}  // namespace
