// The lobby client against the test lobby server (build/lobbyserver) on
// loopback: choosing the server, rooms, games, announcing and joining, each
// error a lobby can give, expiry and late replies.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/lobbyclient.h"
#include "net/tests/serverproc.h"

namespace {

using nettest::ServerProcess;

// A lobby client with every dialog hook recorded.
struct Lobby {
  // The hooks capture this, so a Lobby must not be copied or moved once it is built. Each hook
  // stores its arguments in a field that the tests read after the call.
  explicit Lobby(const std::string& listUrl, std::string name = "Anna") {
    c.serverListAddress = listUrl;
    c.playerName = std::move(name);
    // Numbered messages and yes/no boxes both return answer. In the download test below, 6 lets
    // the address open and 7 does not. A plain box returns 1 whatever answer holds.
    c.hooks.message = [this](int n) {
      messages.push_back(n);
      return answer;
    };
    c.hooks.messageBox = [this](const std::string& text, const std::string& caption, bool yesNo) {
      boxes.push_back(text);
      captions.push_back(caption);
      asked = asked || yesNo;
      return yesNo ? answer : 1;
    };
    c.hooks.diagnostic = [this](const std::string& t) { diagnostics.push_back(t); };
    c.hooks.showLobby = [this](const TLobbyView& v) { view = v; };
    c.hooks.showWelcome = [this](const std::string& line, bool) { welcome = line; };
    c.hooks.hostGame = [this] { ++hostGames; };
    c.hooks.joinHost = [this](const std::string& h) { joined = h; };
    c.hooks.openUrl = [this](const std::string& u) { opened = u; };
    // Goes through probeAnswer at call time, so a test can swap the answer after construction. The
    // default empty answer stands for a host that does not reply.
    c.hooks.probe = [this](const std::string& host, int) { return probeAnswer(host); };
  }
  // Opens the lobby and the first room.
  void enterFirstRoom() {
    // No dialog closes the welcome here, so the state is moved to lsConnected by hand before the
    // rooms are fetched. A failed ASSERT leaves this helper but not the calling test, which then
    // carries on.
    c.openLobby(1);
    ASSERT_EQ(c.state, lsWelcome);
    c.state = lsConnected;
    c.getRoomList(false);
    c.showRooms(true);
    c.enterRoom(0);
    ASSERT_EQ(c.state, lsInRoom);
  }
  THTTPServer c;
  int answer = 6;
  std::vector<int> messages;
  std::vector<std::string> boxes, captions, diagnostics;
  bool asked = false;
  TLobbyView view;
  std::string welcome, joined, opened;
  int hostGames = 0;
  std::function<std::string(const std::string&)> probeAnswer = [](const std::string&) { return std::string(); };
};

TEST(LobbyServer, RoomsGamesCreateJoinAndWithdraw) {
  ServerProcess server("lobbyserver", {"--port", "0", "--welcome", "Hallo"});
  ASSERT_NE(server.address(), "");
  Lobby host(server.address()), guest(server.address(), "Bert");

  host.c.openLobby(1);
  EXPECT_EQ(host.c.state, lsWelcome);
  EXPECT_EQ(host.c.title, "Testlobby");
  EXPECT_EQ(host.c.address, server.address());
  // Text keys such as f_willkommen appear as they are, so the expected line is made of keys plus
  // what the server sent: its title and the welcome text from the command line.
  EXPECT_EQ(host.welcome, "f_willkommenTestlobby\". \rHallo\rf_spielernamen");
  host.c.state = lsConnected;
  host.c.getRoomList(false);
  host.c.showRooms(true);
  ASSERT_TRUE(host.c.rooms.valid);
  ASSERT_EQ(host.view.lines.size(), 2u);
  // \xFC is the single Latin-1 byte for ü; a UTF-8 literal would not match it.
  EXPECT_EQ(host.view.lines[0], "Offener Raum|alle|Spiele f\xFCr alle|");
  EXPECT_EQ(host.view.caption, "f_raeumeTestlobby:");
  host.c.selectLine(1);
  host.c.lobbyButton(1);  // enter the selected room
  EXPECT_EQ(host.c.state, lsInRoom);
  EXPECT_EQ(host.c.roomName, "Offener Raum");
  EXPECT_EQ(host.c.games.count(), 0);
  host.c.lobbyButton(2);  // open a game
  EXPECT_EQ(host.c.state, lsInGame);
  EXPECT_TRUE(host.c.hosting);
  EXPECT_EQ(host.hostGames, 1);
  EXPECT_NE(server.readLine(2000).find("in room 1"), std::string::npos);

  // Set before the guest enters the room, because entering already fetches the games and probes
  // their hosts. The probe's answer is what follows the address in the shown line.
  guest.probeAnswer = [](const std::string& h) { return h == "127.0.0.1" ? std::string("Tolb (1/3 Spieler)") : ""; };
  guest.enterFirstRoom();
  ASSERT_EQ(guest.c.games.count(), 1);
  ASSERT_EQ(guest.view.lines.size(), 1u);
  EXPECT_EQ(guest.view.lines[0], "127.0.0.1 Tolb (1/3 Spieler)");
  EXPECT_EQ(guest.view.caption, "f_spielevonOffener Raum:");
  guest.c.selectLine(1);
  guest.c.lobbyButton(1);
  EXPECT_EQ(guest.joined, "127.0.0.1");
  EXPECT_EQ(guest.c.state, lsDirectConnecting);
  // A failed connection reports message 27 and leads back to the room, not out of the lobby, so
  // the guest can try again from the list.
  guest.c.connectFailed();
  EXPECT_EQ(guest.messages, std::vector<int>{27});
  EXPECT_EQ(guest.c.state, lsInRoom);

  // A host that does not answer the probe is marked.
  guest.probeAnswer = [](const std::string&) { return std::string(); };
  // Button 3 fetches the games again and probes them anew, so the swapped probeAnswer takes effect
  // here.
  guest.c.lobbyButton(3);
  ASSERT_EQ(guest.view.lines.size(), 1u);
  EXPECT_EQ(guest.view.lines[0], "127.0.0.1 (SCHLECHTE/KEINE VERBINDUNG)");

  host.c.back();  // withdraws the game
  EXPECT_FALSE(host.c.hosting);
  EXPECT_EQ(host.c.state, lsInRoom);
  guest.c.lobbyButton(3);
  EXPECT_EQ(guest.c.games.count(), 0);
  // No diagnostic on either side means that no reply in the whole exchange failed its id check.
  EXPECT_TRUE(guest.diagnostics.empty());
  EXPECT_TRUE(host.diagnostics.empty());
}

TEST(LobbyServer, ErrorSwitchesGiveTheirMessages) {
  struct Case {
    // Switches for the server, the numbered messages expected from the client, and the text of a
    // plain box, empty when none may appear.
    std::vector<std::string> args;
    std::vector<int> messages;
    std::string box;
  };
  const Case cases[] = {
      {{"--banned"}, {39}, ""},
      {{"--refuse"}, {28}, ""},
      {{"--notice", "Wartung bis zwölf"}, {}, "Wartung bis zwölf"},
      {{"--message", "Der Server zieht um"}, {}, "Der Server zieht um"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--port", "0"});
    ServerProcess server("lobbyserver", args);
    Lobby l(server.address());
    bool helpOpened = false;
    // Lobby does not record this hook, so it is set here, before openLobby can call it. The last
    // check expects the "eula" text for a banned player and for no other case.
    l.c.hooks.helpText = [&](const std::string& name) { helpOpened = name == "eula"; };
    l.c.openLobby(1);
    // Each of the four replies ends the attempt: the client is back at lsNotConnected and no
    // welcome has been shown.
    EXPECT_EQ(l.c.state, lsNotConnected);
    EXPECT_EQ(l.messages, c.messages);
    EXPECT_EQ(l.boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    if (!c.box.empty()) {
      EXPECT_EQ(l.captions[0], "f_internetspiel");
    }
    EXPECT_EQ(helpOpened, c.args[0] == "--banned");
    EXPECT_EQ(l.welcome, "");
  }
}

TEST(LobbyServer, BrokenListsLeaveTablesEmptyOrReportTheId) {
  {
    ServerProcess server("lobbyserver", {"--port", "0", "--bad-id"});
    Lobby l(server.address());
    l.c.openLobby(1);
    l.c.state = lsConnected;
    l.c.getRoomList(false);
    ASSERT_EQ(l.diagnostics.size(), 1u);
    // Compared as a prefix, because the thread counts that follow may differ from run to run.
    EXPECT_EQ(l.diagnostics[0].rfind("HttpRequest-CheckID Error: wanted=2, received=3\rThreads (waiting,running,sum): ", 0),
              0u);
    // The uncut reply is parsed as it stands; its id field is no room number.
    EXPECT_FALSE(l.c.rooms.valid);
    EXPECT_EQ(l.c.rooms.count(), 0);
  }
  {
    // Unlike the wrong id above, this fault lies in the list itself. The room table must come out
    // invalid and empty, and the view must show no lines.
    ServerProcess server("lobbyserver", {"--port", "0", "--non-numeric"});
    Lobby l(server.address());
    l.c.openLobby(1);
    l.c.state = lsConnected;
    l.c.getRoomList(false);
    l.c.showRooms(true);
    EXPECT_FALSE(l.c.rooms.valid);
    EXPECT_EQ(l.c.rooms.count(), 0);
    EXPECT_TRUE(l.view.lines.empty());
    l.c.enterRoom(0);  // nothing to enter
    EXPECT_EQ(l.c.state, lsConnected);
  }
  {
    // An overlong list is dropped whole instead of being cut to the limit. enterFirstRoom still
    // reaches lsInRoom, so the room list is intact and just the games are affected.
    ServerProcess server("lobbyserver", {"--port", "0", "--too-many"});
    Lobby l(server.address());
    l.enterFirstRoom();
    EXPECT_FALSE(l.c.games.valid);
    EXPECT_EQ(l.c.games.count(), 0);
    EXPECT_TRUE(l.view.lines.empty());
  }
}

TEST(LobbyServer, DownloadEntryOpensOnlyHttpsAfterAskingAndKeepsRunning) {
  struct Case {
    std::string url;
    int answer;
    // Tells whether a yes/no question may appear. The http and file cases carry the answer 6 as
    // well, so a question put by mistake would open the address and fail the test.
    bool asked;
    std::string opened;
  };
  const Case cases[] = {
      {"https://example.org/neu", 6, true, "https://example.org/neu"},
      {"https://example.org/neu", 7, true, ""},
      {"http://example.org/neu", 6, false, ""},
      {"file:///etc/passwd", 6, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " " + std::to_string(c.answer));
    ServerProcess server("lobbyserver", {"--port", "0", "--download", c.url});
    Lobby l(server.address());
    l.answer = c.answer;
    l.c.openLobby(1);
    EXPECT_EQ(l.asked, c.asked);
    EXPECT_EQ(l.opened, c.opened);
    EXPECT_EQ(l.c.state, lsNotConnected);
    // One box in every case: the question for https, a plain box for the other addresses.
    EXPECT_EQ(l.boxes.size(), 1u);
  }
}

TEST(LobbyServer, GamesAreKeyedByHostAndExpireWithoutRefresh) {
  ServerProcess server("lobbyserver", {"--port", "0", "--expire", "1"});
  Lobby a(server.address()), b(server.address()), watcher(server.address());
  b.c.sourceAddress = "127.0.0.2";
  a.enterFirstRoom();
  a.c.createGame();
  a.c.createGame();  // the same host again: still one game
  b.enterFirstRoom();
  EXPECT_EQ(b.c.games.count(), 1);
  b.c.createGame();
  watcher.enterFirstRoom();
  EXPECT_EQ(watcher.c.games.count(), 2);

  // a refreshes its announcement, b does not. Short gaps between a's
  // refreshes keep it well inside its second even when a busy machine slows
  // the requests down; b is older than its second by then.
  for (int i = 0; i < 9; ++i) {
    // Nine pauses of 200 ms make at least 1800 ms, well past the one second after which b's game
    // expires, while a's own gaps stay near 200 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    a.c.refreshAddress(false);
  }
  watcher.c.lobbyButton(3);
  ASSERT_EQ(watcher.c.games.count(), 1);
  // The count alone could not tell which game survived; the name shows that it is a's.
  EXPECT_EQ(watcher.c.games.entries[0].name, "127.0.0.1");
}

TEST(LobbyServer, PrivateGamesAreListedOnlyWithTheirPassword) {
  ServerProcess server("lobbyserver", {"--port", "0"});
  Lobby host(server.address()), stranger(server.address()), friendly(server.address());
  // Both passwords are set before the clients enter, since the game list fetched on entry already
  // depends on them.
  host.c.password = "geheim";
  friendly.c.password = "geheim";
  host.enterFirstRoom();
  host.c.createGame();
  const std::string log = server.readLine(2000);
  EXPECT_NE(log.find("in room 1"), std::string::npos);
  // The server's log names the room but must not show the password of a private game.
  EXPECT_EQ(log.find("geheim"), std::string::npos);
  stranger.enterFirstRoom();
  EXPECT_EQ(stranger.c.games.count(), 0);
  friendly.enterFirstRoom();
  EXPECT_EQ(friendly.c.games.count(), 1);
  EXPECT_EQ(friendly.view.caption, "f_spieleprivatgeheim:");
  // Back from a private room leaves the lobby.
  friendly.c.back();
  EXPECT_EQ(friendly.c.state, lsNotConnected);
}

TEST(LobbyServer, LateReplyIsDiscarded) {
  ServerProcess server("lobbyserver", {"--port", "0", "--delay", "GET_ROOMLIST=1200"});
  Lobby l(server.address());
  l.c.openLobby(1);
  l.c.state = lsConnected;
  // Lowered after openLobby, so that opening keeps the normal limit and the room list, held back
  // for 1200 ms, runs into this one.
  l.c.httpLimitMs = 300;
  l.c.getRoomList(false);  // gives up before the reply
  // A timeout leaves a valid table without rooms, unlike the wrong id above, which leaves an
  // invalid one.
  EXPECT_TRUE(l.c.rooms.valid);
  EXPECT_EQ(l.c.rooms.count(), 0);
  l.c.httpLimitMs = 60000;
  // The next request on the same channel gets its own reply, before and after
  // the late one has arrived.
  EXPECT_EQ(l.c.getPublicAddress(""), "127.0.0.1");
  // About 300 ms have passed since the delayed request, so 1200 ms more carry the test beyond the
  // late reply's arrival. The second call then shows that it is not mistaken for a fresh answer.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_EQ(l.c.getPublicAddress(""), "127.0.0.1");
  EXPECT_TRUE(l.diagnostics.empty());
  EXPECT_EQ(l.c.rooms.count(), 0);
}

TEST(LobbyServer, RefreshWaitsAtLeastTwoSeconds) {
  ServerProcess server("lobbyserver", {"--port", "0", "--refresh", "-1"});
  Lobby l(server.address());
  l.c.openLobby(1);
  // The client keeps the server's -1 as received; the lower bound applies to the waiting, as the
  // ticks below show.
  EXPECT_EQ(l.c.refreshSeconds, -1);
  l.c.state = lsConnected;
  const int before = l.c.requestsFinished;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < end) l.c.tick();
  // After 1500 ms of constant ticking no request has gone out, so the -1 did not turn into a
  // request per tick.
  EXPECT_EQ(l.c.requestsFinished, before);
  // 1500 + 700 = 2200 ms, just past the two seconds. The single tick that follows sends the
  // request and has its reply when it returns.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  l.c.tick();
  EXPECT_EQ(l.c.requestsFinished, before + 1);
  EXPECT_TRUE(l.c.rooms.valid);
}

}  // namespace

namespace {

// The HTTP library is opened on the first request. A library that cannot be
// opened, or one that lacks the calls a request makes, fails every request
// with a line that names it, and the lobby stays closed; the system's library
// carries them.
TEST(LobbyHttpLibrary, AMissingLibraryFailsTheRequestsAndSaysWhy) {
  // Checks the premise first: without a usable system library the last part of this test could not
  // succeed.
  EXPECT_EQ(curlLibraryFailure(kCurlLibrary), "");
  ServerProcess server("lobbyserver", {"--port", "0"});
  ASSERT_NE(server.address(), "");
  struct Case {
    std::string library, named;
  };
  const Case cases[] = {
      {"libkt-no-such-http.so.4", "libkt-no-such-http.so.4 kann nicht geladen werden"},
      {"libm.so.6", "kennt curl_global_init nicht"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    EXPECT_NE(curlLibraryFailure(c.library).find(c.named), std::string::npos) << curlLibraryFailure(c.library);
    Lobby l(server.address());
    l.c.httpLibrary = c.library;
    l.c.openLobby(1);
    EXPECT_NE(l.c.state, lsWelcome);
    EXPECT_EQ(l.c.title, "");
    ASSERT_FALSE(l.diagnostics.empty());
    EXPECT_NE(l.diagnostics[0].find(c.named), std::string::npos) << l.diagnostics[0];
  }
  // A fresh client after both failures shows that a failed load does not spoil later ones in the
  // same process.
  Lobby working(server.address());
  working.c.openLobby(1);
  EXPECT_EQ(working.c.state, lsWelcome);
  EXPECT_TRUE(working.diagnostics.empty());
}

}  // namespace
