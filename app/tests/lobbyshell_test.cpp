// The lobby's and the LAN search's way into the dialogs: a lobby view fills
// the lobby dialog (lines with their column separators, the buttons, the
// reset selection), the list of found games, the wait panel, and the LAN
// search of an empty join address finding a table on 127.0.0.1 by UDP and,
// once UDP failed, by probing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/dialogdefaults.h"
#include "app/dialogids.h"
#include "app/dialogservices.h"
#include "app/lobbyshell.h"
#include "app/netdialogs.h"
#include "framework/dialogcalls.h"
#include "net/netsettings.h"
#include "net/tests/netpeers.h"

namespace {

// The element ids as the program builds them; the calls land in the
// stand-in services' plain state.
class LobbyView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ui = std::make_unique<TFXLDialogCalls>();
    buildDialogsWithoutWindow(*ui, std::filesystem::path(KT_SOURCE_DIR) / "data" / "local");
  }
  static void TearDownTestSuite() { ui.reset(); }
  static std::unique_ptr<TFXLDialogCalls> ui;
  TDialogServices s;
};
std::unique_ptr<TFXLDialogCalls> LobbyView::ui;

TEST_F(LobbyView, RoomsThenGamesFillListCaptionAndButtons) {
  s.el(lobbyDlg, lobbyBtn1).y = 408;
  s.el(lobbyDlg, lobbyBtn2).y = 708;
  TLobbyView rooms;
  rooms.caption = "Räume auf Testserver:";
  rooms.lines = {"Anfänger|Ruhig|Für neue Spieler|", "Profis|Schnell|Nur mit Erfahrung|"};
  rooms.button[1] = "Raum betreten";
  rooms.buttonEnabled[1] = true;
  rooms.buttonShown[2] = false;
  rooms.button[3] = "Aktualisieren";
  rooms.reset = true;
  showLobbyView(s, rooms);
  EXPECT_TRUE(s.isDialogShown(lobbyDlg));
  EXPECT_EQ(s.getCaption(lobbyDlg, lobbyTextLabel), "Räume auf Testserver:");
  // The lines keep their separators: the three-column list draws them as columns.
  EXPECT_EQ(s.el(lobbyDlg, lobbyList).entries, rooms.lines);
  EXPECT_EQ(s.getSelIndex(lobbyDlg, lobbyList), 1);
  EXPECT_EQ(s.el(lobbyDlg, lobbyList).topIndex, 0);
  EXPECT_EQ(s.getCaption(lobbyDlg, lobbyBtn1), "Raum betreten");
  EXPECT_TRUE(s.isVisible(lobbyDlg, lobbyBtn1));
  EXPECT_FALSE(s.isVisible(lobbyDlg, lobbyBtn2));
  EXPECT_EQ(s.el(lobbyDlg, lobbyBtn2).y, 708);
  EXPECT_TRUE(s.isVisible(lobbyDlg, lobbyBtn3));

  // A room's games, not reset: the selection stays; "open a game" comes up
  // into the row of the other buttons; joining waits for a chosen line.
  s.setSelIndex(lobbyDlg, lobbyList, 2);
  TLobbyView games;
  games.caption = "Spiele von Anfänger:";
  games.lines = {"Hannas Tisch|3 Spieler|Normal"};
  games.button[1] = "Teilnehmen";
  games.buttonEnabled[1] = false;
  games.button[2] = "Spiel eröffnen";
  games.button[3] = "Aktualisieren";
  showLobbyView(s, games);
  EXPECT_EQ(s.el(lobbyDlg, lobbyList).entries, games.lines);
  EXPECT_EQ(s.getSelIndex(lobbyDlg, lobbyList), 2);
  EXPECT_TRUE(s.isVisible(lobbyDlg, lobbyBtn2));
  EXPECT_EQ(s.el(lobbyDlg, lobbyBtn2).y, 408);
  EXPECT_EQ(s.getCaption(lobbyDlg, lobbyBtn2), "Spiel eröffnen");
  EXPECT_FALSE(s.el(lobbyDlg, lobbyBtn1).enabled);

  // An empty list selects nothing.
  TLobbyView none = games;
  none.lines.clear();
  none.reset = true;
  showLobbyView(s, none);
  EXPECT_EQ(s.getSelIndex(lobbyDlg, lobbyList), 0);
}

TEST_F(LobbyView, WaitPanelAndFoundGames) {
  showLobbyWait(s, "Verbinde mit Testserver..");
  EXPECT_TRUE(s.isDialogShown(lobbyWaitDlg));
  EXPECT_EQ(s.getCaption(lobbyWaitDlg, lobbyWaitInfoLabel), "Verbinde mit Testserver..");
  hideLobbyWait(s);
  EXPECT_FALSE(s.isDialogShown(lobbyWaitDlg));

  fillLanGames(s, {"Hannas Tisch (1/3 Spieler, 30 Sek., 12 Spiele)", "Carls Tisch (2/4 Spieler, -, 6 Spiele)"});
  EXPECT_EQ(s.el(lanGamesDlg, lanGamesList).entries.size(), 2u);
  EXPECT_EQ(s.getSelIndex(lanGamesDlg, lanGamesList), 1);
  EXPECT_EQ(s.el(lanGamesDlg, lanGamesList).topIndex, 0);
}

// A table hosted on 127.0.0.1 and a search of this process looking for it.
class LanSearchOnLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    host.net.settings.gameName = "Hannas Tisch";
    ASSERT_TRUE(host.net.host(1, false));
    hosting.listener.bindAddress = "127.0.0.1";
    hosting.listener.hostPort = 0;
    ASSERT_TRUE(hosting.startListening(host.net));
    search.searcher.bindAddress = "127.0.0.1";
    search.searcher.searchPort = 0;
    search.searcher.queryPort = hosting.listener.boundPort();
    search.target = "127.0.0.1";
    search.spielers = " Spieler";
    // The frames of the searching program run the host too.
    const auto frame = [this] {
      host.net.tick();
      hosting.poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    search.searcher.runFrame = frame;
    search.scan.runFrame = frame;
  }
  void TearDown() override { hosting.stopListening(); }

  nettest::Peer host{"Hanna"};
  TLanSearch hosting, search;
};

TEST_F(LanSearchOnLoopback, UdpFindsTheTableAndKeepsItsAddress) {
  const std::vector<std::string> lines = search.search();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Hannas Tisch (", 0), 0u) << lines[0];
  EXPECT_EQ(search.addresses, std::vector<std::string>{"127.0.0.1"});
  EXPECT_FALSE(search.udpFailed);

  // A table no longer open answers nothing.
  hosting.stopListening();
  search.udpMs = 300;
  EXPECT_TRUE(search.search().empty());
  EXPECT_TRUE(search.addresses.empty());
}

TEST_F(LanSearchOnLoopback, WithoutUdpTheMachinesAreProbed) {
  search.udpFailed = true;
  search.scan.port = host.net.listeningPort();
  std::vector<std::string> probed;
  // Only the loopback machine answers; leading slashes of names are dropped.
  search.scan.ping = [&probed](const std::string& h, int) {
    probed.push_back(h);
    return h == "127.0.0.1";
  };
  search.moreCandidates = [](std::vector<std::string>& c) { c.push_back("\\\\/127.0.0.1"); };
  const std::vector<std::string> lines = search.search();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Hannas Tisch"), std::string::npos) << lines[0];
  EXPECT_EQ(search.addresses, std::vector<std::string>{"127.0.0.1"});
  ASSERT_FALSE(probed.empty());
  EXPECT_EQ(probed.front(), "127.0.0.1");
}

}  // namespace
