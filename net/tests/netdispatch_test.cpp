// What a client does with single records from its host, without sockets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/netz.h"
#include "platform/clock.h"

namespace {

// Sets up a client in global seat 2 of three, with the host in seat 1, and passes records straight
// to receive. Records name global seats, while local numbers count from the own seat as 1, so
// global 3 is local 2 and the host is local 3.
class ClientDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    kt::setClock(&clock);
    n.clientFlag = true;
    n.role = nrPlaying;
    n.ownSeat = 2;
    n.playerCount = 3;
    n.seats[1].status = ssHost;
    n.seats[2].status = ssRemote;
    n.seats[3].status = ssRemote;
    n.hooks.messageBox = [this](const std::string& text, const std::string& caption) { boxes.push_back(caption + ":" + text); };
  }
  // The clock is a member of the fixture, so its address must be withdrawn before the fixture is
  // destroyed.
  void TearDown() override { kt::setClock(nullptr); }
  TNetzMsg rec(uint8_t type, uint8_t subtype) {
    TNetzMsg m = initNetzMsg(1, "Host");
    m.msgType = type;
    m.subtype = subtype;
    m.route = rtToAll;
    return m;
  }
  kt::VirtualClock clock{10000};
  TNetz n;
  std::vector<std::string> boxes;
};

// The three bytes travel in seatBytes[3] to [5]. In both rows with 17 in b12 the version is ten
// times b13: 15, 17, 16 gives 160, although 15 with two zeros gives 142.
TEST_F(ClientDispatch, PlayerInfoVersionBytes) {
  struct Case {
    uint8_t b11, b12, b13;
    int version;
  } cases[] = {{12, 0, 0, 139}, {13, 0, 0, 133}, {13, 5, 0, 133}, {14, 0, 0, 141},
               {15, 0, 0, 142}, {15, 17, 16, 160}, {99, 0, 0, 0},   {0, 17, 14, 140}};
  for (const Case& c : cases) {
    // Without this reset, the row for 99 could find the 160 of the row before it if an unknown
    // byte leaves the version untouched.
    n.versions[3] = 0;
    TNetzMsg m = rec(INFOPUSH, _PLAYERINFO);
    m.seatBytes[0] = 3;
    m.seatBytes[3] = c.b11;
    m.seatBytes[4] = c.b12;
    m.seatBytes[5] = c.b13;
    m.text.set("Dora");
    n.receive(m, nullptr);
    EXPECT_EQ(n.versions[3], c.version) << int(c.b11) << "/" << int(c.b12) << "/" << int(c.b13);
    EXPECT_EQ(n.seats[3].name, "Dora");
  }
}

TEST_F(ClientDispatch, Kick131MovesAreDroppedOnlyWhenTolbSaysSo) {
  bool applies = false;
  // Captures by reference, so changing applies below alters the answer without installing the hook
  // again.
  n.hooks.kick131Applies = [&] { return applies; };
  TNetzMsg m = rec(CGINPUT, 1);
  m.tag.set("kick131");
  n.receive(m, nullptr);
  EXPECT_EQ(n.moves.items.size(), 1u);
  applies = true;
  n.receive(m, nullptr);
  // Still one: the second move is dropped, while the one queued earlier stays.
  EXPECT_EQ(n.moves.items.size(), 1u);
}

TEST_F(ClientDispatch, TimeLimitIsQueuedForTheLocalSeat) {
  TNetzMsg m = rec(INFOPUSH, _TL);
  m.seatBytes[0] = 3;  // global 3 is local 2 on seat 2's machine
  m.number1 = 150;
  n.receive(m, nullptr);
  int seat = 0, tenths = 0;
  ASSERT_TRUE(n.takeTimeLimit(seat, tenths));
  EXPECT_EQ(seat, 2);
  EXPECT_EQ(tenths, 150);
}

TEST_F(ClientDispatch, ServerNoticesAreShownAtMostOnceASecondAndTheRecordStillCounts) {
  TNetzMsg m = rec(CHATMSG, 2);
  m.magic1 = 12342;
  m.seatBytes[0] = 1;
  m.text.set("Wartung");
  m.tag.set("Server");
  n.receive(m, nullptr);
  // The clock has not moved since the first notice, so no second box appears, yet the chat line is
  // counted.
  n.receive(m, nullptr);
  EXPECT_EQ(boxes, std::vector<std::string>{"Server:Wartung"});
  EXPECT_EQ(n.seats[1].chatCount, 2);
  // Exactly one second is already enough for the next box.
  clock.advance(1000);
  n.receive(m, nullptr);
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(ClientDispatch, DisconnectAndGameStart) {
  // Seat 3 holds the substitute role before it drops out, so the record must both clear it there
  // and pass it on.
  n.seats[3].substitute = 1;
  TNetzMsg m = rec(STATUSPUSH, _DISCONECT);
  m.number1 = 3;
  n.receive(m, nullptr);
  EXPECT_EQ(n.seats[3].status, ssDropped);
  EXPECT_EQ(n.seats[3].substitute, 0);
  // Seat 2 is the only one left to take over.
  EXPECT_EQ(n.seats[2].substitute, 1);
  n.role = nrSeatTable;
  m = rec(STATUSPUSH, _GAMESTART);
  m.number1 = 5000;
  n.receive(m, nullptr);
  EXPECT_TRUE(n.countdown.active);
  // In a _GAMESTART record 5000 starts the countdown, 1 stops it and 0 begins play.
  m.number1 = 1;
  n.receive(m, nullptr);
  EXPECT_FALSE(n.countdown.active);
  m.number1 = 0;
  n.receive(m, nullptr);
  EXPECT_EQ(n.role, nrPlaying);
}

// A relay server's REFRESH with its flag set hands its speed bytes to be
// adopted, and they stay for the table; relays of modes 3 and 7, a REFRESH
// without the flag and a table of no relay adopt nothing.
TEST_F(ClientDispatch, RelaySpeedSettingsAreAdoptedOnlyWhereTheRelayExchangesThem) {
  // Modes 61 and 63 share their tens digit but differ in outcome, and 63 behaves like 3: the last
  // digit decides.
  struct Case {
    bool relayGame;
    int mode;
    uint8_t flag;
    bool adopted;
  } cases[] = {{true, 0, 1, true},  {true, 61, 1, true},  {true, 3, 1, false}, {true, 7, 1, false},
               {true, 63, 1, false}, {true, 0, 0, false}, {false, 0, 1, false}};
  for (const Case& c : cases) {
    // One TNetz serves all rows, so what an earlier row adopted has to be cleared first.
    n.relayGame = c.relayGame;
    n.relayServerMode = c.mode;
    n.relaySpeedSet = false;
    std::fill(std::begin(n.relaySpeed), std::end(n.relaySpeed), uint8_t(0));
    std::vector<int> seen;
    n.hooks.adoptSpeed = [&](const uint8_t b[9]) { seen.assign(b + 3, b + 8); };
    TNetzMsg m = rec(REFRESH, 1);
    m.seatFlags[0] = c.flag;
    const uint8_t bytes[5] = {6, 5, 1, 2, 1};
    // The five bytes land at indexes 3 to 7, the same range the hook copies out; the 5 is
    // therefore expected at relaySpeed[4].
    std::copy(bytes, bytes + 5, m.seatBytes + 3);
    n.receive(m, nullptr);
    const std::string where = std::to_string(c.relayGame) + "/" + std::to_string(c.mode) + "/" + std::to_string(c.flag);
    EXPECT_EQ(n.relaySpeedSet, c.adopted) << where;
    // An empty list also proves that the hook was not called with these bytes.
    const std::vector<int> expected = c.adopted ? std::vector<int>{6, 5, 1, 2, 1} : std::vector<int>();
    EXPECT_EQ(seen, expected) << where;
    EXPECT_EQ(n.relaySpeed[4], c.adopted ? 5 : 0) << where;
  }
}

}  // namespace
