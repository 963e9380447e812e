// Direct play on loopback: joining, relaying, what the host lets through,
// records cut and joined by TCP, damaged input, and bursts of moves.
#include <gtest/gtest.h>

#include <asio.hpp>

#include <thread>

#include "net/tests/netpeers.h"
#include "platform/text.h"

using namespace nettest;

namespace {

class DirectPlay : public Table {};

TEST_F(DirectPlay, JoiningGivesSeatsNamesVersionsAndTheSubstitute) {
  open(2);
  EXPECT_EQ(client(0).net.ownSeat, 2);
  EXPECT_EQ(client(1).net.ownSeat, 3);
  EXPECT_EQ(host->net.seats[2].status, ssRemote);
  EXPECT_EQ(host->net.seats[2].name, "Carl");
  EXPECT_EQ(host->net.seats[3].name, "Dora");
  // The first client to join takes over when the host goes.
  EXPECT_EQ(host->net.seats[2].substitute, 1);
  EXPECT_EQ(host->net.seats[3].substitute, 0);
  for (Peer* c : {&client(0), &client(1)}) {
    EXPECT_EQ(c->net.seats[1].status, ssHost);
    EXPECT_EQ(c->net.seats[1].name, "Hanna");
    EXPECT_EQ(c->net.seats[2].substitute, 1);
    EXPECT_EQ(c->net.seats[5].status, ssBeyond);
  }
  // Names and versions of the other clients come through the host.
  EXPECT_EQ(client(0).net.seats[3].name, "Dora");
  EXPECT_EQ(client(1).net.seats[2].name, "Carl");
  EXPECT_EQ(client(0).net.versions[3], 160);
  EXPECT_EQ(host->net.versions[2], 160);
  EXPECT_EQ(client(1).net.seats[2].address, "127.0.0.1");
}

// Everybody who kept the dialog's name would be "Spieler 1": the seat numbers
// it, so the seat list and the results tell the players apart. A name of
// one's own stays.
TEST_F(DirectPlay, KeptDefaultNamesAreNumberedBySeat) {
  host = std::make_unique<Peer>(kNetzDefaultName);
  host->net.playerCount = 3;
  for (int s = 4; s <= 8; ++s) host->net.seats[s].status = ssBeyond;
  ASSERT_TRUE(host->net.host(1, false));
  for (const char* name : {kNetzDefaultName, "Spieler 1x"}) {
    clientPeers.push_back(std::make_unique<Peer>(name));
    Peer* c = clientPeers.back().get();
    ASSERT_TRUE(c->net.connect(host->net.listeningPort(), "127.0.0.1", false));
    ASSERT_TRUE(pollUntil(all(), [c] { return c->hadEvent(1); }));
    c->net.pushPlayerInfo(false, 0);
  }
  settle(all());
  EXPECT_EQ(client(0).net.ownName, "Spieler 2");
  EXPECT_EQ(client(1).net.ownName, "Spieler 1x");
  for (Peer* p : all()) {
    EXPECT_EQ(p->net.seats[1].name, "Spieler 1");
    EXPECT_EQ(p->net.seats[2].name, "Spieler 2");
    EXPECT_EQ(p->net.seats[3].name, "Spieler 1x");
  }
}

TEST_F(DirectPlay, JoinRefusals) {
  open(2);
  // No free seat.
  Peer late("Emil");
  ASSERT_TRUE(late.net.connect(host->net.listeningPort(), "127.0.0.1", false));
  ASSERT_TRUE(pollUntil({host.get(), &client(0), &client(1), &late}, [&] { return late.hadNotice(2); }));
  EXPECT_FALSE(late.net.active());
  EXPECT_EQ(host->net.seats[3].name, "Dora");

  // A running game takes nobody; a rejoin without a hand-over finds no seat.
  startMatch();
  host->net.seats[3].status = ssDropped;
  Peer again("Dora");
  again.net.ownSeat = 3;
  again.net.role = nrPlaying;  // rejoins a running game
  ASSERT_TRUE(again.net.connect(host->net.listeningPort(), "127.0.0.1", true));
  ASSERT_TRUE(pollUntil({host.get(), &client(0), &client(1), &again}, [&] { return again.hadNotice(5); }));
  EXPECT_EQ(host->net.seats[3].status, ssDropped);
  Peer fresh("Fritz");
  ASSERT_TRUE(fresh.net.connect(host->net.listeningPort(), "127.0.0.1", false));
  ASSERT_TRUE(pollUntil({host.get(), &client(0), &client(1), &fresh}, [&] { return fresh.hadNotice(4); }));
}

TEST_F(DirectPlay, MovesGoToEveryOtherMachineAndNotBack) {
  open(2);
  startMatch();
  // Global seat 2 is on turn: local 2 on the host, 1 on its own machine, 3 on seat 3's.
  host->onTurn = 2;
  client(0).onTurn = 1;
  client(1).onTurn = 3;
  ASSERT_TRUE(client(0).net.sendDecision(0, 5, 7));
  ASSERT_TRUE(pollUntil(all(), [&] { return host->net.hasMove() && client(1).net.hasMove(); }));
  settle(all());
  EXPECT_FALSE(client(0).net.hasMove());
  TNetzMsg m;
  ASSERT_TRUE(host->net.takeMove(m));
  EXPECT_EQ(m.subtype, 1);
  EXPECT_EQ(m.number1, 5);
  EXPECT_EQ(m.number2, 7);
  EXPECT_EQ(m.seatBytes[0], 2);
  ASSERT_TRUE(client(1).net.takeMove(m));
  EXPECT_EQ(m.number2, 7);
}

TEST_F(DirectPlay, NobodyMovesForAnotherSeat) {
  open(2);
  startMatch();
  host->onTurn = 2;
  client(0).onTurn = 1;
  client(1).onTurn = 3;
  // Seat 3 claims to move for seat 2; the host puts in the real sender.
  TNetzMsg m = client(1).net.initMsg();
  m.msgType = CGINPUT;
  m.subtype = 1;
  m.seatBytes[0] = 2;
  m.route = rtToHost;
  ASSERT_TRUE(client(1).net.send(m));
  ASSERT_TRUE(pollUntil(all(), [&] { return host->net.hasMove() && client(0).net.hasMove(); }));
  TNetzMsg out;
  EXPECT_FALSE(host->net.takeMove(out));
  EXPECT_FALSE(client(0).net.takeMove(out));
  EXPECT_FALSE(host->net.hasMove());
  EXPECT_TRUE(host->logged("seat 3 is not on turn"));
}

TEST_F(DirectPlay, ChatComesBackToItsSenderAndIntoBubblesDuringAGame) {
  open(2);
  ASSERT_TRUE(client(0).net.sendChat("Hallo"));
  ASSERT_TRUE(pollUntil(all(), [&] {
    return client(0).chatWindow.size() == 1 && client(1).chatWindow.size() == 1 && host->chatWindow.size() == 1;
  }));
  EXPECT_EQ(client(0).chatWindow[0], "Carl: Hallo");
  startMatch();
  // A line longer than a record goes out in two records, nothing cut.
  const std::string longLine(200, 'a');
  ASSERT_TRUE(client(1).net.sendChat(longLine));
  ASSERT_TRUE(pollUntil(all(), [&] { return host->net.seats[3].chatCount == 2; }));
  EXPECT_EQ(host->net.chatText(3), std::string(16, 'a') + "\r\x05\r" + std::string(64, 'a'));
  EXPECT_FALSE(client(0).net.sendChat("/1"));
}

// Only the host kicks, deals, changes the settings or starts the game; a client's
// attempt is dropped on the host and reaches nobody.
TEST_F(DirectPlay, HostRefusesWhatOnlyAHostMaySay) {
  open(2);
  bool kicked = false, pile = false;
  client(1).net.hooks.kicked = [&](const std::string&, bool, bool) { kicked = true; };
  client(1).net.hooks.applyPile = [&](int, const std::string&) { pile = true; };
  struct Fake {
    uint8_t type, subtype;
    int n1;
    const char* text;
  } fakes[] = {{INFOPUSH, _KICK, 3, ""},
               {INFOPUSH, _STAPEL, 11, "001A"},
               {INFOPUSH, _SPIELINFO, 0, "11111111300200200500500500500500Fake"},
               {STATUSPUSH, _GAMESTART, 0, ""},
               {STATUSPUSH, _DISCONECT, 3, ""}};
  for (const Fake& f : fakes) {
    TNetzMsg m = client(0).net.initMsg();
    m.msgType = f.type;
    m.subtype = f.subtype;
    m.number1 = f.n1;
    m.seatBytes[1] = 2;
    m.text.set(f.text);
    m.route = rtToHost;
    ASSERT_TRUE(client(0).net.send(m));
  }
  settle(all(), 300);
  EXPECT_FALSE(kicked);
  EXPECT_FALSE(pile);
  EXPECT_EQ(client(1).net.role, nrSeatTable);
  EXPECT_EQ(client(1).net.seats[3].status, ssRemote);
  EXPECT_EQ(client(1).net.settings.gameName, "");
  EXPECT_EQ(host->net.role, nrSeatTable);
}

// A peer that writes raw bytes: records cut over several writes, two in one
// write, and damaged records.
class RawPeer {
 public:
  explicit RawPeer(uint16_t port) : sock_(io_) {
    sock_.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  }
  void write(const uint8_t* p, size_t n) { asio::write(sock_, asio::buffer(p, n)); }
  void write(const TNetzMsg& m) {
    const TNetzBytes b = encodeNetzMsg(m);
    write(b.data(), b.size());
  }
  // Reads whole records until one of `type` arrives (the greeting comes first).
  bool readType(uint8_t type, TNetzMsg& out, const std::vector<Peer*>& peers) {
    std::vector<uint8_t> bytes;
    sock_.non_blocking(true);
    return pollUntil(peers, [&] {
      uint8_t buf[512];
      asio::error_code ec;
      const size_t n = sock_.read_some(asio::buffer(buf), ec);
      if (!ec) bytes.insert(bytes.end(), buf, buf + n);
      while (bytes.size() >= kNetzMsgSize) {
        out = decodeNetzMsg(bytes.data());
        bytes.erase(bytes.begin(), bytes.begin() + kNetzMsgSize);
        if (out.msgType == type) return true;
      }
      return false;
    });
  }
  void close() { sock_.close(); }

 private:
  asio::io_context io_;
  asio::ip::tcp::socket sock_;
};

TNetzMsg rawRecord(uint8_t type, uint8_t subtype, const char* text = "") {
  TNetzMsg m = initNetzMsg(2, "Raw");
  m.msgType = type;
  m.subtype = subtype;
  m.route = rtToHost;
  m.text.set(text);
  return m;
}

TEST_F(DirectPlay, RecordsCutAndJoinedByTcpArriveWhole) {
  open(0);
  RawPeer raw(host->net.listeningPort());
  TNetzMsg join = rawRecord(JOINREQ, 0, "Raw");
  join.tag.set("tolba");
  const TNetzBytes b = encodeNetzMsg(join);
  for (auto [from, to] : {std::pair{0, 100}, {100, 200}, {200, 244}}) {
    raw.write(b.data() + from, size_t(to - from));
    settle({host.get()}, 60);
  }
  EXPECT_TRUE(host->logged(kt::cp("UNVOLLSTÄNDIGE NACHRICHT! 100 Byte")));
  EXPECT_TRUE(host->logged(kt::cp("UNVOLLSTÄNDIGE NACHRICHT! 200 Byte")));
  TNetzMsg resp;
  ASSERT_TRUE(raw.readType(JOINRESP, resp, {host.get()}));
  EXPECT_EQ(resp.subtype, 1);
  EXPECT_EQ(resp.seatBytes[0], 2);
  EXPECT_EQ(resp.text.str(), "Teilnahme erfolgreich, Spielernr.:2");

  std::vector<uint8_t> two;
  for (const char* line : {"eins", "zwei"}) {
    const TNetzBytes r = encodeNetzMsg(rawRecord(CHATMSG, 1, line));
    two.insert(two.end(), r.begin(), r.end());
  }
  raw.write(two.data(), two.size());
  ASSERT_TRUE(pollUntil({host.get()}, [&] { return host->chatWindow.size() == 2; }));
  EXPECT_EQ(host->chatWindow[0], "<Raw>: eins");
  EXPECT_EQ(host->chatWindow[1], "<Raw>: zwei");
}

TEST_F(DirectPlay, DamagedInputIsDroppedAndAVanishingPeerOnlyFreesItsSeat) {
  open(1);
  startMatch();
  host->onTurn = 2;
  RawPeer raw(host->net.listeningPort());
  // Before a seat is granted nothing but a join request counts.
  raw.write(rawRecord(CGINPUT, 1));
  raw.write(rawRecord(CHATMSG, 1, "x"));
  settle({host.get(), &client(0)});
  EXPECT_FALSE(host->net.hasMove());
  EXPECT_TRUE(host->chatWindow.empty());

  // Records from a seated client with damaged fields.
  std::vector<TNetzBytes> bad;
  TNetzMsg m = rawRecord(CHATMSG, 1, "lang");
  TNetzBytes b = encodeNetzMsg(m);
  b[36] = 250;  // text length beyond the record
  bad.push_back(b);
  m = rawRecord(SYNCHRONIZE, _STATE);
  m.number1 = 9;
  bad.push_back(encodeNetzMsg(m));
  m = rawRecord(CGINPUT, 9);
  bad.push_back(encodeNetzMsg(m));
  m = rawRecord(CGINPUT, 1);
  m.magic1 = 4711;  // not a record of ours
  bad.push_back(encodeNetzMsg(m));
  m = rawRecord(CGINPUT, 1);
  m.magic1 = 12342;  // a client may not open message boxes
  bad.push_back(encodeNetzMsg(m));
  m = rawRecord(INFOPUSH, _TL);
  m.seatBytes[0] = 200;
  bad.push_back(encodeNetzMsg(m));
  // A raw peer takes seat 3 by a rejoin during a hand-over, then sends them.
  RawPeer seated(host->net.listeningPort());
  TNetzMsg join = rawRecord(JOINREQ, 0, "Raw2");
  join.seatFlags[0] = 1;
  join.seatBytes[0] = 3;
  host->net.seats[3].status = ssDropped;
  host->net.startTransferLock(1, 60000);
  seated.write(join);
  TNetzMsg resp;
  ASSERT_TRUE(seated.readType(JOINRESP, resp, {host.get(), &client(0)}));
  ASSERT_EQ(resp.subtype, 1);
  host->net.lock.active = false;
  const auto movesBefore = host->net.moves.items.size();
  const auto timeLimitsBefore = host->net.timeLimits.size();
  for (const TNetzBytes& r : bad) seated.write(r.data(), r.size());
  settle({host.get(), &client(0)}, 300);
  EXPECT_EQ(host->net.moves.items.size(), movesBefore);
  EXPECT_EQ(host->net.timeLimits.size(), timeLimitsBefore);
  EXPECT_TRUE(host->chatWindow.empty());
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].substr(0, 27), "Fehlerhafte Msg empfangen: ");
  EXPECT_EQ(host->net.seats[3].reportedPhase, -1);

  // Half a record, then gone: the seat is handed to the computer, nothing else changes.
  const TNetzBytes half = encodeNetzMsg(rawRecord(CGINPUT, 1));
  seated.write(half.data(), 100);
  settle({host.get(), &client(0)}, 100);
  seated.close();
  ASSERT_TRUE(pollUntil({host.get(), &client(0)}, [&] { return host->net.seats[3].status == ssDropped; }));
  EXPECT_EQ(host->net.moves.items.size(), movesBefore);
  EXPECT_EQ(host->net.seats[2].status, ssRemote);
}

// A burst of moves larger than the move queue waits in the connection until
// the game takes moves: nothing is lost, the order holds, the seat stays, and
// a chat line sent behind the burst still arrives.
TEST_F(DirectPlay, ABurstOfMovesWaitsForTheFullMoveQueue) {
  open(1);
  startMatch();
  client(0).onTurn = 1;
  host->onTurn = 2;
  for (int i = 1; i <= 100; ++i) ASSERT_TRUE(client(0).net.sendDecision(2, i, 0));
  ASSERT_TRUE(client(0).net.sendChat("weiter"));
  ASSERT_TRUE(pollUntil(all(), [&] { return host->net.moves.items.size() == 40; }));
  settle(all());
  EXPECT_EQ(host->net.moves.items.size(), 40u);
  EXPECT_EQ(host->net.seats[2].chatCount, 0);

  std::vector<int> taken;
  ASSERT_TRUE(pollUntil(all(), [&] {
    for (TNetzMsg m; host->net.hasMove() && host->net.takeMove(m);) taken.push_back(m.number1);
    return taken.size() >= 100 && host->net.seats[2].chatCount == 1;
  })) << taken.size() << " moves taken";
  std::vector<int> expected(100);
  for (int i = 0; i < 100; ++i) expected[size_t(i)] = i + 1;
  EXPECT_EQ(taken, expected);
  EXPECT_EQ(host->net.chatText(2), "weiter");
  EXPECT_EQ(host->net.seats[2].status, ssRemote);
  ASSERT_TRUE(host->net.seats[2].conn);
  EXPECT_TRUE(host->net.seats[2].conn->isOpen());
  EXPECT_FALSE(host->hadNotice(10));
}

// A peer that keeps sending moves while the queue stays full is cut off
// before its unread bytes grow without bound; the moves queued stay.
TEST_F(DirectPlay, AFloodBehindAFullMoveQueueDropsThatPeerOnly) {
  open(1);
  startMatch();
  client(0).onTurn = 1;
  for (int i = 1; i <= 40; ++i) ASSERT_TRUE(client(0).net.sendDecision(2, i, 0));
  ASSERT_TRUE(pollUntil(all(), [&] { return host->net.moves.items.size() == 40; }));
  RawPeer raw(host->net.listeningPort());
  const TNetzBytes move = encodeNetzMsg(rawRecord(CGINPUT, 1));
  std::vector<uint8_t> chunk;
  for (int i = 0; i < 100; ++i) chunk.insert(chunk.end(), move.begin(), move.end());
  const auto dropped = [&] { return host->logged("unread behind a full move queue: connection closed"); };
  for (int i = 0; i < 12 && !dropped(); ++i) {
    raw.write(chunk.data(), chunk.size());
    settle(all(), 100);
  }
  EXPECT_TRUE(dropped());
  EXPECT_EQ(host->net.moves.items.size(), 40u);
  EXPECT_EQ(host->net.seats[2].status, ssRemote);
}

TEST_F(DirectPlay, DuringATransferLockRecordsWaitButJoinRecordsGo) {
  open(1);
  ASSERT_TRUE(host->net.startTransferLock(1, 60000));
  EXPECT_FALSE(host->net.startTransferLock(2, 100));
  host->net.sendChat("später");
  settle(all());
  EXPECT_TRUE(client(0).chatWindow.empty());
  EXPECT_EQ(host->net.cache.items.size(), 1u);
  // A newcomer is answered at once.
  Peer late("Emil");
  ASSERT_TRUE(late.net.connect(host->net.listeningPort(), "127.0.0.1", false));
  ASSERT_TRUE(pollUntil({host.get(), &client(0), &late}, [&] { return late.hadEvent(1); }));
  host->net.endTransferLock(1);
  ASSERT_TRUE(pollUntil(all(), [&] { return client(0).chatWindow.size() == 1; }));
  EXPECT_TRUE(host->net.cache.items.empty());
}

// Liveness on a virtual clock: a quiet client says it is there after 5 s; the host
// lets a silent client go after 30 s, only while a game runs.
TEST_F(DirectPlay, KeepAliveAndSilentClients) {
  kt::VirtualClock clock(1000);
  kt::setClock(&clock);
  open(1);
  client(0).log.clear();
  clock.advance(5000);
  for (int i = 0; i < 3; ++i) client(0).net.tick();
  EXPECT_TRUE(client(0).logged("send_msg REFRESH"));
  settle(all());

  clock.advance(31000);
  for (int i = 0; i < 6; ++i) host->net.tick();
  EXPECT_EQ(host->net.seats[2].status, ssRemote);
  startMatch();
  settle(all());
  clock.advance(31000);
  for (int i = 0; i < 6; ++i) host->net.tick();
  EXPECT_EQ(host->net.seats[2].status, ssDropped);
  EXPECT_TRUE(host->logged("Verbindung mit Carl GEKICKT, seit "));
  kt::setClock(nullptr);
}

TEST_F(DirectPlay, KickedSeatHearsIt) {
  open(2);
  std::string text = "unset";
  client(1).net.hooks.kicked = [&](const std::string& t, bool, bool) { text = t; };
  ASSERT_TRUE(host->net.kickSeat(3));
  ASSERT_TRUE(pollUntil(all(), [&] { return client(1).hadNotice(7); }));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(client(0).hadNotice(7));
}

TEST_F(DirectPlay, StartCountdownBeginsTheMatchEverywhere) {
  kt::VirtualClock clock(1000);
  kt::setClock(&clock);
  open(2);
  host->net.settings.parsed.players = 3;
  int begun = 0;
  host->net.hooks.beginNetMatch = [&] { ++begun; };
  host->net.startAction();
  ASSERT_TRUE(pollUntil(all(), [&] { return client(0).hadEvent(5) && client(1).net.countdown.active; }));
  clock.advance(3600);
  ASSERT_TRUE(pollUntil(all(), [&] { return client(0).net.role == nrPlaying && client(1).net.role == nrPlaying; }));
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(host->net.role, nrPlaying);
  EXPECT_EQ(client(1).net.playerCount, 3);
  kt::setClock(nullptr);
}

TEST_F(DirectPlay, ASeatLeavingDuringTheCountdownCancelsIt) {
  open(2);
  host->net.settings.parsed.players = 3;
  host->net.startAction();
  ASSERT_TRUE(pollUntil(all(), [&] { return client(0).net.countdown.active; }));
  client(1).net.expectedDisconnect = true;
  client(1).net.closeClient();
  ASSERT_TRUE(pollUntil({host.get(), &client(0)}, [&] { return !client(0).net.countdown.active; }));
  EXPECT_FALSE(host->net.countdown.active);
  EXPECT_EQ(host->net.seats[3].status, ssOpen);
  EXPECT_EQ(host->net.role, nrSeatTable);
}

// In a relayed game nobody hosts: the lowest seat 1..7 held by a player acts,
// computer seats do not count, and without players seat 8 is named.
TEST(RelayedTable, LowestPlayerSeatActsAsHost) {
  TNetz n;
  n.clientFlag = true;
  n.relayGame = true;
  n.ownSeat = 3;
  n.seats[1].status = ssComputer;
  n.seats[2].status = ssComputer;
  n.seats[3].status = ssRemote;
  EXPECT_TRUE(n.isActingHost());
  EXPECT_EQ(n.hostSeat(), 3);
  n.seats[2].status = ssRemote;
  EXPECT_FALSE(n.isActingHost());
  EXPECT_EQ(n.hostSeat(), 2);
  n.relayGame = false;
  EXPECT_FALSE(n.isActingHost());
  for (int s = 1; s <= 8; ++s) n.seats[s].status = ssOpen;
  n.relayGame = true;
  EXPECT_EQ(n.hostSeat(), 8);
}

}  // namespace
