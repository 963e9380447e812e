// The lobby dialog and the LAN search in the program's window: a room list
// drawn in its three columns (kept as screenshots/lobby_rooms_1024x768.png),
// a join with an empty address that finds a table hosted on 127.0.0.1, lists
// it and joins it from the list, an internet game through the test lobby
// server from the welcome to an announced table and back, and the chat panel,
// the remove icons and the start countdown of a hosted table.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/lobbyshell.h"
#include "app/netactions.h"
#include "app/netdialogs.h"
#include "app/tests/hostedtable.h"
#include "app/tests/shellscreen.h"
#include "framework/fxlapp.h"
#include "net/netsession.h"
#include "net/netsettings.h"
#include "net/tests/serverproc.h"
#include "platform/text.h"

namespace {

// Dark ink of the cream panel's text within a box of screen pixels.
int inkIn(const ShellScreen& s, double x0, double y0, double x1, double y1) {
  int ink = 0;
  for (int y = int(y0); y < int(y1); ++y)
    for (int x = int(x0); x < int(x1); ++x) {
      const uint8_t* p = s.frame.pixel(x, y);
      ink += p[0] < 110 && p[1] < 100 && p[2] < 90;
    }
  return ink;
}

TEST(LobbyDialog, RoomsAreDrawnInThreeColumns) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  TLobbyView v;
  v.caption = kt::cp("Räume auf Testserver:");
  // Short first fields: a separator drawn as text would put the second field
  // right after them, a column puts it 195 units further right.
  v.lines = {kt::cp("Aa|Ruhig|Für neue Spieler|"), "Bb|Schnell|Nur mit Erfahrung|", "Cc|Turnier|Jeden Abend|"};
  v.button[1] = "Raum betreten";
  v.buttonShown[2] = false;
  v.button[3] = "Aktualisieren";
  v.reset = true;
  showLobbyView(*s.services, v);
  s.showOnly(lobbyDlg);
  s.draw();
  s.save("lobby_rooms");

  const TFXLDialog& dl = s.model().dialog(lobbyDlg);
  const TFXLElement& list = dl.el(lobbyList);
  EXPECT_FALSE(ShellScreen::isFelt(s.at(dl.x + dl.width / 2.0, dl.y + dl.height / 2.0)));
  // Row 2 ("Bb", not the selected row): a gap after the first field, the
  // second field in its column.
  const double rowTop = dl.y + list.y + list.rowHeight + 2, rowBottom = rowTop + list.rowHeight - 4;
  const double left = dl.x + list.x + 4;
  const double asp = screenAspect * 0.75;
  EXPECT_GT(inkIn(s, s.px(left), s.py(rowTop), s.px(left + 40 / asp), s.py(rowBottom)), 10) << "first field";
  EXPECT_EQ(inkIn(s, s.px(left + 60 / asp), s.py(rowTop), s.px(left + 180 / asp), s.py(rowBottom)), 0)
      << "the separator and the next field drawn as text";
  EXPECT_GT(inkIn(s, s.px(left + 195 / asp), s.py(rowTop), s.px(left + 300 / asp), s.py(rowBottom)), 10)
      << "second column";
  EXPECT_TRUE(s.model().element(lobbyDlg, lobbyBtn1).visible);
  EXPECT_FALSE(s.model().element(lobbyDlg, lobbyBtn2).visible);
}

// A table opened by another program on 127.0.0.1, run on a thread of its own.
struct RemoteTable {
  RemoteTable() {
    net.ownName = "Hanna";
    net.bindAddress = "127.0.0.1";
    net.port = 0;
    net.settings.gameName = "Hannas Tisch";
    ok = net.host(1, false);
    lan.listener.bindAddress = "127.0.0.1";
    lan.listener.hostPort = 0;
    ok = ok && lan.startListening(net);
    port = net.listeningPort();
    udpPort = lan.listener.boundPort();
    worker = std::thread([this] {
      while (!stop) {
        {
          std::lock_guard<std::mutex> hold(lock);
          net.tick();
          lan.poll();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~RemoteTable() {
    stop = true;
    worker.join();
    lan.stopListening();
    net.closeHost();
  }
  std::string seatName(int seat) {
    std::lock_guard<std::mutex> hold(lock);
    return net.seats[seat].name;
  }
  TNetz net;
  TLanSearch lan;
  bool ok = false;
  uint16_t port = 0, udpPort = 0;
  std::mutex lock;
  std::atomic<bool> stop{false};
  std::thread worker;
};

TEST(LobbyDialog, AnEmptyAddressFindsTheTableAndTheListJoinsIt) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  RemoteTable table;
  ASSERT_TRUE(table.ok);
  TLanSearch& search = lanSearch();
  search.searcher.bindAddress = "127.0.0.1";
  search.searcher.searchPort = 0;
  search.searcher.queryPort = table.udpPort;
  search.target = "127.0.0.1";
  TNetz& own = netSession().net;
  own.port = table.port;  // where a listed address is joined
  s.services->setCaption(netGameDlg, netPlayerNameEdit, "Carl");

  const auto press = [&](int32_t d, int32_t e) { s.app->FormMouseWheelDown(kEventShift, d, e); };
  press(gameModeDlg, gameModeNetBtn);
  press(netMenuDlg, netMenuJoinBtn);
  ASSERT_TRUE(s.services->isDialogShown(netJoinDlg));
  s.services->setCaption(netJoinDlg, netJoinHostEdit, "");
  press(netJoinDlg, netJoinConnectBtn);
  ASSERT_TRUE(s.services->isDialogShown(lanGamesDlg));
  ASSERT_EQ(s.services->listRowCount(lanGamesDlg, lanGamesList), 1);
  const std::string line = s.app->getListString(lanGamesDlg, lanGamesList, 1);
  EXPECT_EQ(line.rfind("Hannas Tisch (", 0), 0u) << line;

  s.showOnly(lanGamesDlg);
  s.draw();
  s.save("lan_games");

  press(lanGamesDlg, lanGamesJoinBtn);
  EXPECT_FALSE(s.services->isDialogShown(lanGamesDlg));
  // The address went to the connection, not into the field.
  // A guard against a hang only: on a busy machine the frames come slowly.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end && !s.services->isDialogShown(netGameDlg)) {
    s.app->runFrame(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(s.services->isDialogShown(netGameDlg));
  EXPECT_EQ(s.services->getCaption(netJoinDlg, netJoinHostEdit), "");
  EXPECT_TRUE(own.clientFlag);
  EXPECT_GE(own.ownSeat, 2);
  s.services->closeClient();
}

TEST(LobbyDialog, AnInternetGameFromTheWelcomeToAnAnnouncedTableAndBack) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  nettest::ServerProcess server("lobbyserver", {"--port", "0", "--welcome", "Hallo"});
  ASSERT_NE(server.address(), "");
  s.app->args = {"serverlist:" + server.address()};
  TNetz& own = netSession().net;
  own.bindAddress = "127.0.0.1";
  own.port = 0;
  THTTPServer& lobby = lobbyServer();
  s.services->setCaption(netGameDlg, netPlayerNameEdit, "Carl");
  const auto press = [&](int32_t d, int32_t e) { s.app->FormMouseWheelDown(kEventShift, d, e); };

  // The welcome asks for the name in the host dialog.
  press(gameModeDlg, gameModeInternetBtn);
  ASSERT_EQ(lobby.state, lsWelcome);
  ASSERT_TRUE(s.services->isDialogShown(netHostDlg));
  EXPECT_EQ(s.services->getCaption(netHostDlg, netHostNameEdit), "Carl");
  EXPECT_NE(s.services->getCaption(netHostDlg, netHostNameEdit - 1).find("Hallo"), std::string::npos);
  EXPECT_TRUE(s.services->isVisible(netHostDlg, netHostPrivateCheck));
  // The password is typed only while the private area is ticked.
  s.services->lobbyTick();
  EXPECT_FALSE(s.model().element(netHostDlg, netHostPasswordEdit).enabled);
  s.services->setChecked(netHostDlg, netHostPrivateCheck, true);
  s.services->lobbyTick();
  EXPECT_TRUE(s.model().element(netHostDlg, netHostPasswordEdit).enabled);
  s.services->setChecked(netHostDlg, netHostPrivateCheck, false);

  // OK: the rooms of the lobby, in columns.
  press(netHostDlg, netHostOkBtn);
  EXPECT_FALSE(s.services->isDialogShown(netHostDlg));
  ASSERT_TRUE(s.services->isDialogShown(lobbyDlg));
  EXPECT_EQ(lobby.state, lsConnected);
  ASSERT_EQ(s.services->listRowCount(lobbyDlg, lobbyList), 2);
  EXPECT_EQ(s.app->getListString(lobbyDlg, lobbyList, 1).rfind("Offener Raum|", 0), 0u);
  EXPECT_TRUE(s.services->isVisible(lobbyDlg, lobbyBtn1));
  EXPECT_FALSE(s.services->isVisible(lobbyDlg, lobbyBtn2));
  s.showOnly(lobbyDlg);
  s.draw();
  s.save("lobby_server_rooms");

  // The first room: its games (none yet), and a game can be opened from the
  // row of the buttons.
  s.services->setSelIndex(lobbyDlg, lobbyList, 1);  // the user's choice
  press(lobbyDlg, lobbyBtn1);
  ASSERT_EQ(lobby.state, lsInRoom);
  EXPECT_EQ(lobby.roomName, "Offener Raum");
  EXPECT_TRUE(s.services->isVisible(lobbyDlg, lobbyBtn2));
  EXPECT_EQ(s.services->elementY(lobbyDlg, lobbyBtn2), s.services->elementY(lobbyDlg, lobbyBtn1));

  // Opening one announces it and opens the own table.
  press(lobbyDlg, lobbyBtn2);
  EXPECT_EQ(lobby.state, lsInGame);
  EXPECT_TRUE(lobby.hosting);
  EXPECT_TRUE(own.hostFlag);
  EXPECT_TRUE(s.services->isDialogShown(netGameDlg));
  EXPECT_NE(server.readLine(3000).find("in room 1"), std::string::npos);

  // Abort: the table closes and the announcement is withdrawn.
  press(netGameDlg, netGameAbortBtn);
  EXPECT_FALSE(own.hostFlag);
  EXPECT_FALSE(s.services->isDialogShown(netGameDlg));
  EXPECT_EQ(lobby.state, lsInRoom);
  EXPECT_FALSE(lobby.hosting);
  EXPECT_TRUE(s.services->isDialogShown(lobbyDlg));

  // Back to the rooms; a double click on a room enters it too.
  press(lobbyDlg, lobbyBackBtn);
  EXPECT_EQ(lobby.state, lsConnected);
  s.services->setSelIndex(lobbyDlg, lobbyList, 2);
  press(lobbyDlg, lobbyList);
  press(lobbyDlg, lobbyList);
  EXPECT_EQ(lobby.state, lsInRoom);
  EXPECT_EQ(lobby.roomName, "Turnier");
  // Out of the room and out of the lobby.
  press(lobbyDlg, lobbyBackBtn);
  EXPECT_EQ(lobby.state, lsConnected);
  press(lobbyDlg, lobbyBackBtn);
  EXPECT_EQ(lobby.state, lsNotConnected);
  EXPECT_FALSE(s.services->isDialogShown(lobbyDlg));

  // From the menu again the same (only) server welcomes the player; the
  // host dialog's back leaves it.
  press(gameModeDlg, gameModeInternetBtn);
  EXPECT_EQ(lobby.state, lsWelcome);
  press(netHostDlg, netHostBackBtn);
  EXPECT_EQ(lobby.state, lsNotConnected);
  EXPECT_FALSE(s.services->isDialogShown(netHostDlg));

  // A private area: its games are listed at once; the password goes to the
  // lobby apart from the name, which everybody sees.
  press(gameModeDlg, gameModeInternetBtn);
  ASSERT_EQ(lobby.state, lsWelcome);
  s.services->setChecked(netHostDlg, netHostPrivateCheck, true);
  s.services->setCaption(netHostDlg, netHostPasswordEdit, "geheim");
  press(netHostDlg, netHostOkBtn);
  EXPECT_EQ(lobby.state, lsInRoom);
  EXPECT_EQ(own.ownName, "Carl");
  EXPECT_EQ(lobby.password, "geheim");
  EXPECT_NE(s.services->getCaption(lobbyDlg, lobbyTextLabel).find("geheim"), std::string::npos);
  press(lobbyDlg, lobbyBackBtn);  // a private area has no room list to go back to
  EXPECT_EQ(lobby.state, lsNotConnected);
}

TEST(LobbyDialog, ChatPanelRemoveIconAndCountdownOfAHostedTable) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  TNetz& host = hostAsHanna(s);
  ASSERT_TRUE(startNetGame(*s.app));
  // Two players join; what they see is kept.
  struct Guest : TableGuest {
    using TableGuest::TableGuest;
    std::vector<std::string> chat;
    std::vector<int> events;
    bool kicked = false;
  } carl("Carl"), dora("Dora");
  for (Guest* g : {&carl, &dora}) {
    g->net.hooks.showChatLine = [g](const std::string& line) { g->chat.push_back(line); };
    g->net.hooks.event = [g](int code, const std::string& text) {
      g->events.push_back(code == 5 ? std::atoi(text.c_str()) : -code);
    };
    g->net.hooks.kicked = [g](const std::string&, bool, bool) { g->kicked = true; };
  }
  const auto pump = [&](const std::function<bool()>& done) { return pumpTable(s, {&carl, &dora}, done); };
  ASSERT_NO_FATAL_FAILURE(joinTable(s, host, {&carl, &dora}));
  updateSeatTable(*s.app, false, false);
  const auto press = [&](int32_t d, int32_t e) { s.app->FormMouseWheelDown(kEventShift, d, e); };

  // The chat panel's "Senden" (the field's id + 1) sends the line and empties the field.
  s.services->openDialog(chatPanelDlg);
  s.services->setCaption(chatPanelDlg, chatPanelEdit, "Hallo Tisch");
  press(chatPanelDlg, chatPanelEdit + 1);
  EXPECT_EQ(s.services->getCaption(chatPanelDlg, chatPanelEdit), "");
  const auto heard = [](const Guest& g) {
    for (const std::string& l : g.chat)
      if (l.find("Hallo Tisch") != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(pump([&] { return heard(carl) && heard(dora); }));
  press(chatPanelDlg, chatPanelCloseIcon);
  EXPECT_FALSE(s.services->isDialogShown(chatPanelDlg));

  // The remove icon of seat 3 removes Dora and hides that icon only.
  ASSERT_TRUE(s.services->isVisible(netGameDlg, netSeatRemoveIds[3]));
  press(netGameDlg, netSeatRemoveIds[3]);
  EXPECT_FALSE(s.services->isVisible(netGameDlg, netSeatRemoveIds[3]));
  EXPECT_TRUE(s.services->isVisible(netGameDlg, netSeatRemoveIds[2]));
  EXPECT_TRUE(pump([&] { return dora.kicked; }));
  EXPECT_FALSE(carl.kicked);

  // Start: a countdown of 3 seconds on the local network; "Abbruch" first
  // stops the countdown only, then leaves the table.
  press(netGameDlg, netGameStartBtn);
  EXPECT_TRUE(host.countdown.active);
  EXPECT_TRUE(pump([&] { return std::count(carl.events.begin(), carl.events.end(), 3000) == 1; }));
  press(netGameDlg, netGameAbortBtn);
  EXPECT_FALSE(host.countdown.active);
  EXPECT_TRUE(host.hostFlag);
  EXPECT_TRUE(s.services->isDialogShown(netGameDlg));
  EXPECT_TRUE(pump([&] { return std::count(carl.events.begin(), carl.events.end(), 1) == 1; }));
  press(netGameDlg, netGameAbortBtn);
  EXPECT_FALSE(host.hostFlag);
  EXPECT_FALSE(s.services->isDialogShown(netGameDlg));
  carl.net.closeClient();
  dora.net.closeClient();
}

}  // namespace
