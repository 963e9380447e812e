// The move time limit, chat bubbles, the synchronisation before a deal and the
// substitute host.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "net/tests/netpeers.h"

using namespace nettest;

namespace {

class VirtualTime : public ::testing::Test {
 protected:
  void SetUp() override { kt::setClock(&clock); }
  void TearDown() override { kt::setClock(nullptr); }
  kt::VirtualClock clock{5000};
};

using MoveTimer = VirtualTime;

// Each step: move the clock to `at` ms after the start, then the warning expected.
struct Step {
  int at, expected;
};

void runTimer(kt::VirtualClock& clock, int level, std::initializer_list<Step> steps) {
  TNetz n;
  n.timeLimitLevel = level;
  const uint32_t start = clock.ticks();
  n.startMoveTimer(0);
  ASSERT_TRUE(n.timer.running);
  for (const Step& s : steps) {
    clock.set(start + uint32_t(s.at));
    EXPECT_EQ(n.moveTimerStep(true), s.expected) << "level " << level << " at " << s.at;
  }
}

TEST_F(MoveTimer, WarningStepsOfEachLevel) {
  runTimer(clock, 4, {{0, 20}, {0, 17}, {4999, 17}, {5000, 10}, {5500, 9}, {10000, 5}, {11000, 4}, {12000, 3},
                      {13000, 2}, {14000, 1}, {14900, 0}, {15050, 0}, {15100, 100}, {15200, 100}, {99000, 100}});
  runTimer(clock, 7, {{0, 60}, {2999, 60}, {3000, 57}, {3001, -1}, {40000, 20}, {43000, 17}, {50000, 10},
                      {55000, 5}, {57000, 3}, {58000, 2}, {59000, 1}, {59900, 0}, {60100, 100}});
  runTimer(clock, 6, {{0, 57}});
  runTimer(clock, 2, {{0, 10}, {0, 5}, {1000, 4}, {2000, 3}, {3000, 2}, {4000, 1}, {4900, 0}, {5100, 100}});
}

TEST_F(MoveTimer, NoLimitAndARunningTimerAndTheShareLeft) {
  TNetz n;
  n.timeLimitLevel = 1;
  n.startMoveTimer(0);
  EXPECT_FALSE(n.timer.running);
  EXPECT_EQ(n.moveTimerStep(true), -1);
  n.timeLimitLevel = 3;
  n.startMoveTimer(0);
  clock.advance(2500);
  n.startMoveTimer(4000);  // ignored: one runs
  EXPECT_EQ(n.timer.limit, 10000);
  EXPECT_FLOAT_EQ(n.moveTimeLeft(), 0.75f);
  clock.advance(20000);
  EXPECT_FLOAT_EQ(n.moveTimeLeft(), 0.0f);
  n.outOfMatch = true;
  EXPECT_EQ(n.moveTimerStep(false), -1);
}

TEST(TimeLimits, AtMostTenAnnouncementsWait) {
  TNetz n;
  for (int i = 1; i <= 12; ++i) n.queueTimeLimit(i % 3 + 1, i * 10);
  int seat = 0, tenths = 0;
  int count = 0;
  while (n.takeTimeLimit(seat, tenths)) ++count;
  EXPECT_EQ(count, 10);
  EXPECT_EQ(tenths, 100);
}

using ChatBubbles = VirtualTime;

TEST_F(ChatBubbles, FiveLinesStayAndGameActivityAgesThemOut) {
  TNetz n;
  n.playerCount = 3;
  for (int i = 1; i <= 6; ++i) n.addChatLine("Zeile " + std::to_string(i), 2);
  EXPECT_EQ(n.seats[2].chatCount, 5);
  EXPECT_EQ(n.chatText(2).substr(0, 7), "Zeile 6");
  EXPECT_EQ(n.chatText(2).find("Zeile 1"), std::string::npos);
  n.addChatLine(std::string(80, 'x'), 3);
  EXPECT_EQ(n.chatText(3), std::string(64, 'x'));

  // Time alone brings a line down to 30 only.
  clock.advance(200000);
  n.ageChat(0);
  EXPECT_EQ(n.seats[3].chatTimer[0], 30);
  EXPECT_EQ(n.seats[3].chatCount, 1);
  // Weight 10 (a received move): 30 - 15 - 15 = 0 stays, the third removes it.
  n.ageChat(10);
  n.ageChat(10);
  EXPECT_EQ(n.seats[3].chatCount, 1);
  n.ageChat(10);
  EXPECT_EQ(n.seats[3].chatCount, 0);
}

TEST(ProtocolPanel, ShowsRoleSeatsAndSubstitute) {
  TNetz n;
  n.playerCount = 3;
  n.seats[1].status = ssHost;
  n.seats[2].status = ssRemote;
  n.seats[2].substitute = 1;
  n.seats[3].status = ssDropped;
  EXPECT_EQ(n.statusText(),
            "[Client .1] syncs:0\r\r.1(1) host\r.2(2) client (E)\r.3(3) disconnect\r"
            "CHECKER:\rNO-Error\r..\r");
}

// ---- Synchronisation before a deal: every machine waits in its own thread --------

class DealSync : public Table {
 protected:
  // Runs the wait on every machine at once; false when one has not left it in time.
  // With `nextDeal` each machine goes through the whole step before a deal,
  // its checksum coming from its game.
  bool syncAll(std::vector<std::string> checksums, int seconds = 8, bool nextDeal = false) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    std::vector<Peer*> peers = all();
    std::atomic<int> left{0};
    for (size_t i = 0; i < peers.size(); ++i) {
      Peer* p = peers[i];
      p->net.phase = 1;
      p->net.ownChecksum = checksums[i];
      p->net.hooks.closing = [&stop] { return stop.load(); };
      if (nextDeal) p->net.hooks.checksum = [text = checksums[i]] { return text; };
      threads.emplace_back([p, &left, nextDeal] {
        if (nextDeal)
          p->net.netNextDeal(true);
        else
          p->net.syncRound(1);
        ++left;
      });
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (left < int(peers.size()) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool allLeft = left == int(peers.size());
    stop = true;
    for (auto& t : threads) t.join();
    return allLeft;
  }
};

TEST_F(DealSync, EveryMachineLeavesWithTheHostsDeck) {
  open(2);
  startMatch();
  int prepared = 0;
  host->net.hooks.prepareDeck = [&] { ++prepared; };
  host->net.hooks.pileText = [](int pile) { return pile == 11 ? std::string("003") + char(20) + char(21) + char(22) : ""; };
  std::string got[2];
  for (int i = 0; i < 2; ++i)
    client(i).net.hooks.applyPile = [&got, i](int pile, const std::string& text) {
      if (pile == 11) got[i] = text;
    };
  ASSERT_TRUE(syncAll({"1_1_000", "1_1_000", "1_1_000"}));
  EXPECT_EQ(prepared, 1);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(got[i], std::string("003") + char(20) + char(21) + char(22));
  for (Peer* p : all()) {
    EXPECT_EQ(p->net.phase, 0);
    EXPECT_FALSE(p->net.syncing);
  }
}

TEST_F(DealSync, DifferingChecksumsBlockTheGameFromTheSecondGameOn) {
  open(2);
  startMatch();
  std::vector<int> hostMessages, clientMessages;
  std::string list;
  host->net.hooks.gamesPlayed = [] { return 1; };
  host->net.hooks.message = [&](int number, int count, const std::string& text) {
    hostMessages.push_back(number * 100 + count);
    list = text;
  };
  client(1).net.hooks.message = [&](int number, int, const std::string&) { clientMessages.push_back(number); };
  ASSERT_TRUE(syncAll({"1_1_000", "1_1_000", "1_1_0-50"}, 8, true));
  ASSERT_TRUE(pollUntil(all(), [&] { return !clientMessages.empty(); }));
  EXPECT_EQ(hostMessages, std::vector<int>{3001});
  EXPECT_EQ(list, "Eigene: 1_1_000\rCarl: 1_1_000\rDora: 1_1_0-50\r");
  EXPECT_EQ(clientMessages, std::vector<int>{29});
  for (Peer* p : all()) EXPECT_EQ(p->net.phase, 0);
}

TEST_F(DealSync, AClientWithAnotherGameCountNeverAgrees) {
  open(1);
  startMatch();
  EXPECT_FALSE(syncAll({"2_1_00", "1_1_00"}, 2));
  EXPECT_TRUE(host->logged(">out - TRANSFER syncs:0"));
}

TEST_F(DealSync, AHostAloneLeavesInItsFirstSlice) {
  open(0);
  startMatch();
  host->net.seats[2].status = ssComputer;
  host->net.seats[3].status = ssComputer;
  ASSERT_TRUE(syncAll({"0_1_000"}));
  EXPECT_TRUE(host->logged(">out - TRANSFER syncs:1"));
}

// ---- The substitute host ------------------------------------------------------------

class Substitute : public Table {
 protected:
  void SetUp() override { kt::setClock(&clock); }
  void TearDown() override {
    clientPeers.clear();
    host.reset();
    kt::setClock(nullptr);
  }
  // Polls with the virtual clock running 20 ms per frame.
  bool runUntil(const std::function<bool()>& done, int frames = 2000) {
    for (int i = 0; i < frames; ++i) {
      for (Peer* p : all())
        if (p) p->net.tick();
      clock.advance(20);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return false;
  }
  std::vector<Peer*> all() const {
    std::vector<Peer*> v;
    if (host) v.push_back(host.get());
    for (auto& c : clientPeers) v.push_back(c.get());
    return v;
  }
  kt::VirtualClock clock{1000};
};

TEST_F(Substitute, TheFirstClientHostsAndTheOtherRejoinsWithNoMoveLost) {
  const uint16_t port = freePort();
  open(2, port);
  startMatch();
  Peer& sub = client(0);
  Peer& other = client(1);
  ASSERT_EQ(sub.net.seats[2].substitute, 1);

  host.reset();  // the host's machine is gone
  other.log.clear();
  ASSERT_TRUE(runUntil([&] { return sub.net.hostFlag; }, 200));
  EXPECT_TRUE(sub.logged("create ERSATZHOST erfolgreich"));
  EXPECT_EQ(sub.net.transferLockKind(), 1);
  EXPECT_EQ(other.net.transferLockKind(), 2);

  // Seat 3 moves while it has no host; seat 2 chats meanwhile.
  sub.onTurn = 2;
  other.onTurn = 1;
  other.net.sendDecision(0, 9, 4);
  sub.net.sendChat("wieder da?");

  ASSERT_TRUE(runUntil([&] { return sub.net.seats[3].status == ssRemote && other.net.connected; }));
  EXPECT_TRUE(other.logged("client to ERSATZ connecten erfolgreich"));
  EXPECT_EQ(other.net.seats[2].status, ssHost);
  EXPECT_EQ(other.net.ownSeat, 3);
  ASSERT_TRUE(runUntil([&] { return sub.net.transferLockKind() == 0 && sub.net.hasMove(); }));
  TNetzMsg m;
  sub.onTurn = 2;  // global seat 3 on seat 2's machine
  ASSERT_TRUE(sub.net.takeMove(m));
  EXPECT_EQ(m.number1, 9);
  EXPECT_EQ(m.number2, 4);
  ASSERT_TRUE(runUntil([&] { return other.net.seats[2].chatCount == 1; }));
  EXPECT_EQ(other.net.chatText(2), "wieder da?");
  EXPECT_EQ(sub.net.seats[1].status, ssDropped);
  EXPECT_EQ(other.net.seats[1].status, ssDropped);
  // The new host's settings reach the rejoined seat without changing the seat count.
  ASSERT_TRUE(runUntil([&] { return other.logged("c_read _SPIELINFO"); }));
  EXPECT_EQ(other.net.playerCount, 3);
  EXPECT_EQ(other.net.globalToLocal(2), 3);
}

// The host dies with a decision it never passed on: after the hand-over the
// machine that made it sends it again, and a decision a machine has already is
// dropped there. Case 1 loses the substitute's own move, case 2 the other client's.
TEST_F(Substitute, ADecisionTheLostHostNeverPassedOnReachesEveryMachine) {
  for (const bool otherLoses : {false, true}) {
    SCOPED_TRACE(otherLoses ? "the other client's move" : "the substitute's move");
    clientPeers.clear();
    host.reset();
    open(2, freePort());
    startMatch();
    Peer& sub = client(0);
    Peer& other = client(1);
    // Global seat 2 on turn: local 2 on the host, 1 on seat 2, 3 on seat 3.
    host->onTurn = 2, sub.onTurn = 1, other.onTurn = 3;
    ASSERT_TRUE(sub.net.sendDecision(2, 11, 0));
    auto tickOnly = [](Peer& p) {
      for (int i = 0; i < 20; ++i) {
        p.net.tick();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
    };
    int lostBy = 2;
    if (otherLoses) {
      TNetzMsg m;
      ASSERT_TRUE(runUntil([&] { return other.net.hasMove(); }));
      ASSERT_TRUE(other.net.takeMove(m));
      // Global seat 3 on turn: local 2 on seat 2, 1 on seat 3.
      sub.onTurn = 2, other.onTurn = 1;
      ASSERT_TRUE(other.net.sendDecision(2, 22, 0));
      tickOnly(other);
      lostBy = 3;
    } else {
      tickOnly(sub);
    }
    host.reset();  // it read nothing more
    Peer& receiver = otherLoses ? sub : other;
    ASSERT_TRUE(runUntil([&] { return sub.net.hostFlag && sub.net.transferLockKind() == 0 && receiver.net.hasMove(); }));
    TNetzMsg m;
    ASSERT_TRUE(receiver.net.takeMove(m));
    EXPECT_EQ(m.number1, otherLoses ? 22 : 11);
    EXPECT_EQ(m.seatBytes[0], lostBy);
    EXPECT_EQ(receiver.net.moveSerial, otherLoses ? 2u : 1u);
    // Each decision arrives once.
    runUntil([] { return false; }, 50);
    EXPECT_FALSE(sub.net.hasMove());
    EXPECT_FALSE(other.net.hasMove());
    if (otherLoses) {
      EXPECT_TRUE(other.logged("CGINPUT 1 known"));
    }
  }
}

TEST(MoveOrder, DecisionsWaitForTheirPlaceAndComeOnce) {
  TNetz n;
  n.clientFlag = true;
  n.role = nrPlaying;
  auto move = [](uint32_t serial, int value) {
    TNetzMsg m = initNetzMsg(1, "Hanna");
    m.msgType = CGINPUT;
    m.subtype = 3;
    m.route = rtRelay;
    m.number1 = value;
    setNetzMoveSerial(m, serial);
    return m;
  };
  n.moveSerial = 4;
  for (auto [serial, value] : {std::pair{7, 70}, {6, 60}, {4, 40}, {6, 61}, {5, 50}}) n.dispatch(move(serial, value), nullptr);
  std::vector<int> taken;
  for (TNetzMsg m; n.hasMove() && n.takeMove(m);) taken.push_back(m.number1);
  EXPECT_EQ(taken, (std::vector<int>{50, 60, 70}));
  EXPECT_EQ(n.moveSerial, 7u);
  // A gap holds everything behind it.
  n.dispatch(move(9, 90), nullptr);
  EXPECT_FALSE(n.hasMove());
  n.dispatch(move(8, 80), nullptr);
  EXPECT_TRUE(n.hasMove());
}

// The host dies in the meeting before a deal right after declaring itself
// ready, so its ready and the end of its connection arrive together. The
// substitute neither deals on the lost host's word nor stops ticking: the
// meeting goes on through the hand-over until the other machine is back.
TEST_F(Substitute, AHostLostRightAfterItsReadyLeavesTheMeetingToTheSubstitute) {
  open(2, freePort());
  startMatch();
  Peer& sub = client(0);
  Peer& other = client(1);
  ASSERT_EQ(sub.net.seats[2].substitute, 1);
  int checks = 0;
  bool handedOver = false;
  sub.net.hooks.runFrame = [&] {
    if (host) {
      host->net.phase = 1;
      ASSERT_TRUE(host->net.pushState(true));
      for (int i = 0; i < 5; ++i) host->net.tick();
      host.reset();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    other.net.tick();
    clock.advance(20);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  };
  sub.net.hooks.closing = [&] {
    handedOver = handedOver || (sub.net.hostFlag && sub.net.transferLockKind() == 0);
    return handedOver || ++checks > 5000;
  };
  sub.net.phase = 1;
  sub.net.syncRound(1);
  EXPECT_TRUE(sub.logged("create ERSATZHOST erfolgreich"));
  EXPECT_TRUE(handedOver) << "the meeting ended before the hand-over, or stopped ticking";
  EXPECT_LE(checks, 5000);
  EXPECT_EQ(sub.net.seats[3].status, ssRemote);
}

TEST_F(Substitute, AHostHandOverThatCannotListenRaisesItsNotice) {
  const uint16_t port = freePort();
  open(1, port);
  startMatch();
  // Something else holds the port the substitute must take.
  host.reset();
  asio::io_context io;
  asio::ip::tcp::acceptor blocker(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  ASSERT_TRUE(runUntil([&] { return client(0).hadNotice(6); }, 200));
  EXPECT_TRUE(client(0).logged("create ERSATZHOST fehlgeschlagen"));
  EXPECT_FALSE(client(0).net.hostFlag);
}

}  // namespace

// ---- Liveness -------------------------------------------------------------------------

// A match of a host and two clients on the virtual clock, 100 ms a frame. Carl's
// machine runs, Dora's stands still (no frame, so nothing is sent, though her
// connection stays open).
class Liveness : public Substitute {
 protected:
  int frames = 0;
  void frame(bool doraRuns) {
    host->net.tick();
    client(0).net.tick();
    if (doraRuns) client(1).net.tick();
    clock.advance(100);
    ++frames;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  int refreshesSentBy(const Peer& p) const {
    int n = 0;
    for (const auto& l : p.log) n += l.rfind("send_msg REFRESH", 0) == 0 ? 1 : 0;
    return n;
  }
};

TEST_F(Liveness, ASilentSeatIsDroppedAfterThirtySecondsAndALiveOneNever) {
  open(2);
  startMatch();
  const uint32_t start = clock.ticks();
  // As when the start countdown ends: every player counts as heard from now.
  for (int s = 2; s <= 3; ++s) host->net.seats[s].lastActivity = start;
  const int carlRefreshes = refreshesSentBy(client(0));

  // 29.5 s of silence: Dora still holds her seat.
  while (clock.ticks() - start < 29500) frame(false);
  EXPECT_EQ(host->net.seats[3].status, ssRemote);
  // Within the next three frames past 30 s she is dropped and the computer plays for her.
  while (clock.ticks() - start < 30400) frame(false);
  EXPECT_EQ(host->net.seats[3].status, ssDropped);
  EXPECT_TRUE(host->logged("Verbindung mit Dora GEKICKT, seit 30 sec. keine Nachricht."));

  // Carl, who has nothing to say, keeps his seat by a REFRESH every 5 s, for two minutes.
  while (clock.ticks() - start < 120000) frame(false);
  EXPECT_EQ(host->net.seats[2].status, ssRemote);
  EXPECT_FALSE(host->logged("Verbindung mit Carl GEKICKT"));
  const int sent = refreshesSentBy(client(0)) - carlRefreshes;
  EXPECT_GE(sent, 20);
  EXPECT_LE(sent, 24);
}

// At the seat table nobody is dropped for silence: people may take their time.
TEST_F(Liveness, NobodyIsDroppedBeforeTheMatch) {
  open(2);
  while (frames < 1000) frame(false);
  EXPECT_EQ(host->net.seats[3].status, ssRemote);
}
