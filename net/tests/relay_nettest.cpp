// The relay server (build/relayserver) on loopback: lobby requests travel as
// records to its lobby port, and its game port joins players to a table,
// carries their records, reports a player who drops and kicks.
#include <gtest/gtest.h>

#include "net/lobbyclient.h"
#include "net/relay.h"
#include "net/tests/netpeers.h"
#include "net/tests/serverproc.h"

namespace {

using nettest::Peer;
using nettest::pollUntil;
using nettest::ServerProcess;

uint16_t portOf(const std::string& address) {
  return static_cast<uint16_t>(std::stoi(address.substr(address.rfind(':') + 1)));
}

struct RelayLobby {
  RelayLobby(const std::string& listUrl, const std::string& name) {
    c.serverListAddress = listUrl;
    c.playerName = name;
    c.hooks.showLobby = [this](const TLobbyView& v) { view = v; };
    c.hooks.showWelcome = [this](const std::string& line, bool) { welcome = line; };
    c.hooks.joinHost = [this](const std::string& h) { joined = h; };
    c.hooks.message = [this](int n) {
      messages.push_back(n);
      return 1;
    };
  }
  void enterFirstRoom() {
    c.openLobby(1);
    ASSERT_EQ(c.state, lsWelcome);
    c.state = lsConnected;
    c.getRoomList(false);
    c.enterRoom(0);
  }
  THTTPServer c;
  TLobbyView view;
  std::string welcome, joined;
  std::vector<int> messages;
};

TEST(RelayServer, LobbyRequestsTravelAsRecords) {
  ServerProcess relay("relayserver", {"--port", "0", "--welcome", "Hallo Relay", "--banned", "Mallory"});
  ASSERT_NE(relay.address(), "");
  const uint16_t port = portOf(relay.address());

  // One exchange by hand: three rooms' worth of entries end in END with the action's id.
  TSimpleCS cs;
  TNetzMsg req = urlToLobbyRecord("127.0.0.1?ACTION=GET_ROOMLIST&LOCAL=1", false);
  req.msgType = LOBBYREQ;
  req.text.set("tolba" + req.text.str());
  ASSERT_TRUE(cs.exchange(req, "127.0.0.1", 3000, port + 1));
  EXPECT_EQ(cs.reply, "2|Offener Raum|1|||Spiele f\xFCr alle|alle#Turnier|2|||Mit Zeitlimit|");
  // Nobody at the port: the exchange fails at once.
  EXPECT_FALSE(cs.exchange(req, "127.0.0.1", 3000, port + 2));
  EXPECT_TRUE(cs.errorFlag);

  // The lobby takes the relay when the web lobby before it refuses.
  ServerProcess web("lobbyserver", {"--port", "0", "--refuse", "--relay", relay.address()});
  RelayLobby host(web.address(), "Anna"), guest(web.address(), "Bert"), banned(web.address(), "Mallory");
  host.enterFirstRoom();
  EXPECT_TRUE(host.c.isRelayServer());
  EXPECT_EQ(host.c.port, port);
  EXPECT_EQ(host.welcome, "f_willkommenRelay\". \rHallo Relay\rf_spielernamen");
  EXPECT_EQ(host.c.rooms.count(), 2);
  host.c.createGame();
  EXPECT_NE(relay.readLine(2000).find("of Anna in room 1"), std::string::npos);

  guest.enterFirstRoom();
  ASSERT_EQ(guest.c.games.count(), 1);
  EXPECT_EQ(guest.view.lines, std::vector<std::string>{"Anna|Tolb|0 am Tisch"});
  guest.c.selectLine(1);
  guest.c.lobbyButton(1);
  EXPECT_EQ(guest.joined, guest.c.games.entries[0].name);  // the relay's game number
  EXPECT_EQ(guest.c.state, lsNotConnected);                // the lobby link closes for the game

  banned.c.openLobby(1);
  EXPECT_EQ(banned.messages, std::vector<int>{39});
}

TEST(RelayServer, TableCarriesRecordsReportsDropsAndKicks) {
  ServerProcess relay("relayserver", {"--port", "0", "--kick", "Mallory"});
  const uint16_t port = portOf(relay.address());
  // Anna announces a game through the lobby port, then everybody joins it on the game port.
  TSimpleCS cs;
  TNetzMsg create = urlToLobbyRecord("127.0.0.1?ACTION=CREATE&PARAM1=1", false);
  create.msgType = LOBBYREQ;
  create.text.set("tolba" + create.text.str());
  create.tag.set("Anna");
  ASSERT_TRUE(cs.exchange(create, "127.0.0.1", 3000, port + 1));
  EXPECT_EQ(cs.reply, "6|");

  Peer anna("Anna"), bert("Bert"), mallory("Mallory");
  for (Peer* p : {&anna, &bert, &mallory}) p->net.internetGame = true;
  bert.net.gameId = 1;
  mallory.net.gameId = 1;
  ASSERT_TRUE(anna.net.connect(port, "127.0.0.1", false));
  ASSERT_TRUE(pollUntil({&anna}, [&] { return anna.hadEvent(1); }));
  ASSERT_TRUE(bert.net.connect(port, "127.0.0.1", false));
  ASSERT_TRUE(pollUntil({&anna, &bert}, [&] { return bert.hadEvent(1); }));
  EXPECT_EQ(anna.net.ownSeat, 1);
  EXPECT_EQ(bert.net.ownSeat, 2);

  bert.net.sendChat("Servus");
  ASSERT_TRUE(pollUntil({&anna, &bert}, [&] { return !anna.chatWindow.empty(); }));
  EXPECT_EQ(anna.chatWindow[0], "Bert: Servus");

  bool kickedBanned = false;
  mallory.net.hooks.kicked = [&](const std::string&, bool, bool banned) { kickedBanned = banned; };
  ASSERT_TRUE(mallory.net.connect(port, "127.0.0.1", false));
  ASSERT_TRUE(pollUntil({&anna, &bert, &mallory}, [&] { return kickedBanned; }));

  bert.net.closeClient();
  ASSERT_TRUE(pollUntil({&anna, &bert}, [&] { return anna.net.seats[2].status == ssDropped; }));
}

}  // namespace
