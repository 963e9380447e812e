// The relay server (build/relayserver) on loopback: lobby requests travel as
// records to its lobby port, and its game port joins players to a table,
// carries their records, reports a player who drops and kicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/lobbyclient.h"
#include "net/relay.h"
#include "net/tests/netpeers.h"
#include "net/tests/relaytable.h"
#include "net/tests/serverproc.h"
#include "platform/clock.h"

namespace {

using nettest::announceGame;
using nettest::joinRelay;
using nettest::makeRelayed;
using nettest::Peer;
using nettest::seatRelayTable;
using nettest::pollUntil;
using nettest::portOf;
using nettest::settle;
using nettest::ServerProcess;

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
  Peer anna("Anna"), bert("Bert"), mallory("Mallory");
  ASSERT_TRUE(seatRelayTable(port, {&anna, &bert}));
  makeRelayed(mallory, 1);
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

// Three players at one relayed table: the lowest seat acts as host. The
// seat table comes from the relay's settings texts; only the acting player's
// settings, deck, start and removals pass, and its table of three takes no
// fourth; nobody else moves for a seat not its own; a started game takes no
// newcomer; and when the acting player leaves, the next seat acts.
TEST(RelayServer, LowestSeatActsAsHostAndOnlyItSpeaksForTheTable) {
  ServerProcess relay("relayserver", {"--port", "0"});
  const uint16_t port = portOf(relay.address());
  ASSERT_TRUE(announceGame(port, "Anna"));

  Peer anna("Anna"), bert("Bert"), carl("Carl"), dave("Dave"), erik("Erik");
  for (Peer* p : {&anna, &bert, &carl, &dave, &erik}) makeRelayed(*p, p == &anna ? 0 : 1);
  erik.net.roomId = 2;  // the game is not in that room
  const std::vector<Peer*> table{&anna, &bert, &carl};
  for (Peer* p : table) ASSERT_TRUE(joinRelay(*p, port, table));
  ASSERT_TRUE(erik.net.connect(port, "127.0.0.1", false));
  ASSERT_TRUE(pollUntil({&erik}, [&] { return erik.hadNotice(2); }));

  // Who sits where, and who acts, every machine knows from the relay.
  ASSERT_TRUE(pollUntil(table, [&] {
    return anna.net.seats[3].status == ssRemote && carl.net.seats[1].status == ssRemote && bert.net.seats[3].name == "Carl";
  }));
  EXPECT_TRUE(anna.net.isActingHost());
  EXPECT_FALSE(bert.net.isActingHost());
  EXPECT_EQ(carl.net.hostSeat(), 1);

  // Anna's table of three goes to everybody; Bert's own settings pass nowhere.
  for (int s = 4; s <= 8; ++s) anna.net.seats[s].status = ssBeyond;
  anna.net.settings.rows[3] = 2;
  ASSERT_TRUE(anna.net.pushGameInfo());
  ASSERT_TRUE(pollUntil(table, [&] { return carl.net.settings.rows[3] == 2 && carl.net.seats[5].status == ssBeyond; }));
  // The table is full: seats beyond the three take nobody.
  Peer fritz("Fritz");
  makeRelayed(fritz, 1);
  ASSERT_TRUE(fritz.net.connect(port, "127.0.0.1", false));
  ASSERT_TRUE(pollUntil({&fritz}, [&] { return fritz.hadNotice(2); }));
  bert.net.settings.rows[3] = 4;
  ASSERT_TRUE(bert.net.pushGameInfo());
  settle(table);
  EXPECT_EQ(carl.net.settings.rows[3], 2);
  EXPECT_EQ(anna.net.settings.rows[3], 2);

  // The acting player moves for a seat nobody holds but not for Carl; Bert
  // moves only for himself.
  auto move = [](Peer& p, int seat, uint32_t serial) {
    TNetzMsg m = p.net.initMsg();
    m.msgType = CGINPUT;
    m.subtype = 1;
    m.seatBytes[0] = static_cast<uint8_t>(seat);
    m.route = rtToHost;
    setNetzMoveSerial(m, serial);
    return p.net.send(m);
  };
  ASSERT_TRUE(move(anna, 4, 1));
  ASSERT_TRUE(move(anna, 3, 2));
  ASSERT_TRUE(move(bert, 4, 3));
  ASSERT_TRUE(pollUntil(table, [&] { return carl.net.moves.items.size() == 3; }));
  std::vector<int> movers;
  for (const auto& e : carl.net.moves.items) movers.push_back(e.msg.seatBytes[0]);
  EXPECT_EQ(movers, (std::vector<int>{4, 1, 2}));

  // Once the acting player has started, a newcomer hears that the game runs.
  anna.net.pushGameStart(0);
  ASSERT_TRUE(pollUntil(table, [&] { return bert.net.role == nrPlaying && carl.net.role == nrPlaying; }));
  ASSERT_TRUE(dave.net.connect(port, "127.0.0.1", false));
  ASSERT_TRUE(pollUntil({&dave}, [&] { return dave.hadNotice(4); }));
  EXPECT_EQ(dave.net.role, nrNone);

  // Only the acting player removes somebody, and the removed one hears it
  // from the table, not as a ban of the server.
  std::vector<std::string> kicks;
  carl.net.hooks.kicked = [&](const std::string& text, bool, bool banned) { kicks.push_back(banned ? "banned" : text); };
  EXPECT_FALSE(bert.net.kickSeat(3));
  TNetzMsg kick = bert.net.initMsg();
  kick.msgType = INFOPUSH;
  kick.subtype = _KICK;
  kick.number1 = 3;
  kick.route = rtToHost;
  ASSERT_TRUE(bert.net.send(kick));
  settle(table);
  EXPECT_TRUE(kicks.empty());
  ASSERT_TRUE(anna.net.kickSeat(3));
  ASSERT_TRUE(pollUntil(table, [&] { return bert.net.seats[3].status == ssDropped && !carl.net.active(); }));
  EXPECT_EQ(kicks, std::vector<std::string>{""});
  EXPECT_TRUE(carl.hadNotice(7));
  EXPECT_FALSE(carl.hadNotice(1));

  // Anna goes: Bert acts from now on, and nobody tries to host in her place.
  anna.net.expectedDisconnect = true;
  anna.net.closeClient();
  ASSERT_TRUE(pollUntil({&bert}, [&] { return bert.net.seats[1].status == ssDropped; }));
  EXPECT_TRUE(bert.net.isActingHost());
  EXPECT_EQ(bert.net.hostSeat(), 2);
  EXPECT_FALSE(bert.net.hostFlag);
}

// A player who falls silent at a running table is dropped by the relay after
// the silence limit, as a host drops one, and the others hear of it; at the
// seat table nobody is dropped for silence, and a player who keeps sending
// stays.
TEST(RelayServer, DropsAPlayerSilentInARunningGame) {
  ServerProcess relay("relayserver", {"--port", "0", "--silence", "0.6"});
  const uint16_t port = portOf(relay.address());
  Peer anna("Anna"), bert("Bert");
  ASSERT_TRUE(seatRelayTable(port, {&anna, &bert}));
  // Anna's machine keeps talking; a client's own keep-alive comes only after 5 s.
  auto annaAlone = [&](const std::function<bool()>& done, int ms) {
    uint32_t last = 0;
    return pollUntil({&anna}, [&] {
      if (kt::tickDiff(kt::getTickCount(), last) >= 150) {
        last = kt::getTickCount();
        anna.net.sendKeepAlive();
      }
      return done();
    }, ms);
  };

  EXPECT_FALSE(annaAlone([&] { return anna.net.seats[2].status != ssRemote; }, 1500));

  anna.net.pushGameStart(0);
  ASSERT_TRUE(pollUntil({&anna, &bert}, [&] { return bert.net.role == nrPlaying; }));
  ASSERT_TRUE(annaAlone([&] { return anna.net.seats[2].status == ssDropped; }, 3000));
  EXPECT_TRUE(anna.net.active());
  std::string out;
  for (std::string line; !(line = relay.readLine(300)).empty();) out += line + "\n";
  EXPECT_NE(out.find("Verbindung mit Bert GEKICKT"), std::string::npos) << out;
  EXPECT_EQ(out.find("Verbindung mit Anna"), std::string::npos) << out;
  // Bert's link is gone: his machine hears that the table ended.
  ASSERT_TRUE(pollUntil({&bert}, [&] { return !bert.net.active(); }));
}

// The speed settings of a relayed game: each keep-alive carries the own
// levels, and the relay's keep-alive (a newcomer gets one at once) carries
// the settings to adopt; a relay of mode 3 exchanges none.
TEST(RelayServer, KeepAlivesCarrySpeedSettingsBothWays) {
  ServerProcess relay("relayserver", {"--port", "0", "--speed", "6,5,1,2,1"});
  const uint16_t port = portOf(relay.address());
  Peer anna("Anna"), bert("Bert");
  bert.net.relayServerMode = 3;
  for (Peer* p : {&anna, &bert}) p->net.hooks.ownSpeed = [] { return std::array<uint8_t, 4>{2, 3, 2, 1}; };
  ASSERT_TRUE(seatRelayTable(port, {&anna, &bert}));
  ASSERT_TRUE(pollUntil({&anna, &bert}, [&] { return anna.net.relaySpeedSet; }));
  EXPECT_EQ(std::vector<int>(anna.net.relaySpeed + 3, anna.net.relaySpeed + 8), (std::vector<int>{6, 5, 1, 2, 1}));

  anna.net.sendKeepAlive();
  bert.net.sendKeepAlive();
  std::string out;
  for (std::string line; !(line = relay.readLine(300)).empty();) out += line + "\n";
  EXPECT_NE(out.find("Anna speed 2,3,2,1"), std::string::npos) << out;
  EXPECT_EQ(out.find("Bert speed"), std::string::npos) << out;
  EXPECT_FALSE(bert.net.relaySpeedSet);
}

// The relay dies under its seat table: each player hears that the link is
// lost, the others' seats are dropped and the table view is left (event 7),
// and nothing is left of the table: no role, no client.
TEST(RelayServer, ALostRelayEndsItsSeatTable) {
  auto relay = std::make_unique<ServerProcess>("relayserver", std::vector<std::string>{"--port", "0"});
  const uint16_t port = portOf(relay->address());
  Peer anna("Anna"), bert("Bert");
  ASSERT_TRUE(seatRelayTable(port, {&anna, &bert}));
  ASSERT_TRUE(pollUntil({&anna, &bert}, [&] { return anna.net.seats[2].status == ssRemote; }));

  relay.reset();
  ASSERT_TRUE(pollUntil({&anna, &bert}, [&] { return !anna.net.active() && !bert.net.active(); }));
  EXPECT_TRUE(anna.hadNotice(1));
  EXPECT_TRUE(anna.hadEvent(7));
  EXPECT_EQ(anna.net.role, nrNone);
  EXPECT_EQ(anna.net.seats[2].status, ssDropped);
  EXPECT_EQ(bert.net.role, nrNone);
  EXPECT_EQ(bert.net.seats[1].status, ssDropped);
}

}  // namespace

// A room of 2,000 announced games: the list answers what a client keeps of
// one answer, ends with END, and the lobby link survives it. Without a
// raised limit one address announces no more than 16 live games.
TEST(RelayServer, AHugeRoomAnswersAWellFormedList) {
  auto listOf = [](uint16_t port) {
    TSimpleCS cs;
    TNetzMsg req = urlToLobbyRecord("127.0.0.1?ACTION=GET_GAMELIST&PARAM1=1", false);
    req.msgType = LOBBYREQ;
    req.text.set("tolba" + req.text.str());
    req.tag.set("Bert");
    const bool ended = cs.exchange(req, "127.0.0.1", 5000, port + 1);
    std::string reply = ended ? cs.reply : std::string();
    return std::make_pair(ended, reply);
  };
  auto entries = [](const std::string& reply) {
    return reply.empty() ? 0 : 1 + static_cast<int>(std::count(reply.begin(), reply.end(), '#'));
  };

  ServerProcess relay("relayserver", {"--port", "0", "--announce-limit", "5000"});
  ASSERT_NE(relay.address(), "");
  const uint16_t port = portOf(relay.address());
  for (int i = 1; i <= 2000; ++i) {
    ASSERT_TRUE(announceGame(port, "G" + std::to_string(i))) << i;
    relay.readLine(200);  // its line about the game, or its output would fill up
  }
  const auto [ended, reply] = listOf(port);
  ASSERT_TRUE(ended) << "no END record";
  EXPECT_EQ(entries(reply), 100);
  EXPECT_EQ(reply.rfind("3|1||||G1~Tolb~0 am Tisch|#", 0), 0u) << reply.substr(0, 80);
  // The relay still answers the next exchange.
  EXPECT_TRUE(listOf(port).first);

  ServerProcess strict("relayserver", {"--port", "0"});
  const uint16_t strictPort = portOf(strict.address());
  for (int i = 1; i <= 20; ++i) announceGame(strictPort, "N" + std::to_string(i));
  EXPECT_EQ(entries(listOf(strictPort).second.substr(2)), 16);
}
