// LAN discovery on loopback: the UDP query reaches a hosting program and its
// answer lists the game; the TCP probe reads the host's greeting; datagrams
// are read by their real length.
#include <gtest/gtest.h>

#include "net/landiscovery.h"
#include "net/netsettings.h"
#include "net/tests/netpeers.h"

namespace {

using nettest::Peer;
using nettest::pollUntil;

// Calls readDatagram on raw bytes and compares kind and text with a table, then checks the two
// packet builders that produce such bytes.
TEST(LanDatagram, KindAndTextByFirstByteAndRealLength) {
  struct Case {
    const char* what;
    std::string bytes;
    TUdpDatagram::Kind kind;
    std::string text;
  };
  // Some literals are split because the text starts with a hex digit: written as one, "\x05canas"
  // would take c and a into the escape. A first byte of 5 before just three letters does not match
  // the name, so "tol" counts as an answer.
  const Case cases[] = {
      {"own query", "\x05tolba", TUdpDatagram::query, "tolba"},
      {"other game's query is an answer", "\x05" "canas", TUdpDatagram::answer, "canas"},
      {"answer", std::string(1, char(21)) + std::string(21, 'x'), TUdpDatagram::answer, std::string(21, 'x')},
      {"length beyond the datagram", std::string(1, char(200)) + "kurz", TUdpDatagram::answer, "kurz"},
      {"short query", "\x05tol", TUdpDatagram::answer, "tol"},
      {"first byte 6 to 20 is ignored", "\x0c" "abcdefghijkl", TUdpDatagram::ignored, ""},
      {"empty", "", TUdpDatagram::ignored, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The string's real size is passed on, so a first byte of 200 before four letters still yields
    // those four letters.
    const TUdpDatagram d = readDatagram(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), "tolba");
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.text, c.text);
  }
  EXPECT_EQ(udpQueryPacket("tolba"), (std::vector<uint8_t>{5, 't', 'o', 'l', 'b', 'a'}));
  // One length byte can state at most 255, so a text of 400 letters is cut and the packet stops at
  // kUdpBuffer bytes.
  const auto big = udpAnswerPacket(std::string(400, 'u'));
  EXPECT_EQ(big.size(), kUdpBuffer);
  EXPECT_EQ(big[0], 255);
}

// A host at its seat table, with UDP answering and TCP greeting on loopback.
struct HostingTable {
  HostingTable() : host("Hanna") {
    host.net.settings.gameName = "Hannas Tisch";
    EXPECT_TRUE(host.net.host(1, false));
    lan.bindAddress = "127.0.0.1";
    // Port 0 lets the system pick a free port, so a search has to ask boundPort() for the number.
    lan.hostPort = 0;
    // The seats are read when the lambda is called, so an answer shows the table as it is then.
    // The lambda holds this, so a HostingTable must stay where it was built.
    lan.hostAnswer = [this] {
      if (!host.net.isActingHost()) return std::string();
      uint8_t status[9], sub[9];
      for (int s = 0; s <= 8; ++s) status[s] = host.net.seats[s].status, sub[s] = host.net.seats[s].substitute;
      return buildUniInfo(host.net.settings, status, sub);
    };
    EXPECT_TRUE(lan.udpStart(true, true));
  }
  Peer host;
  // Declared after host and so destroyed first, while the host that its lambda reads still exists.
  TLanDiscovery lan;
};

TEST(LanDiscovery, UdpQueryToLoopbackListsTheHostingProgram) {
  HostingTable table;
  TLanDiscovery search;
  search.bindAddress = "127.0.0.1";
  search.searchPort = 0;
  search.queryPort = table.lan.boundPort();
  search.lineOf = [](const std::string& info) {
    tUniRegelStruktur r;
    return parseUniInfo(1, info, r) ? uniInfoLine(1, r, " Spieler") : std::string();
  };
  // The host answers from its own frames.
  search.runFrame = [&] {
    // Search and host share this thread. The host has to be polled from inside the search's wait,
    // or the query would stay unread.
    table.lan.poll();
    table.host.net.tick();
  };
  std::vector<std::string> lines, addresses;
  ASSERT_TRUE(search.udpDiscover(lines, addresses, "127.0.0.1", 2000));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Hannas Tisch"), std::string::npos);
  EXPECT_EQ(addresses, std::vector<std::string>{"127.0.0.1"});
  EXPECT_FALSE(search.started());

  // A machine that hosts nothing stays silent.
  table.host.net.closeHost();
  // The vector lines still holds the first search's entry, so an empty list also shows that the
  // call clears its output. Silence is no failure: the result stays true.
  ASSERT_TRUE(search.udpDiscover(lines, addresses, "127.0.0.1", 300));
  EXPECT_TRUE(lines.empty());
}

TEST(LanDiscovery, TcpProbeReadsTheGreetingOfAnOpenTable) {
  HostingTable table;
  tSimpleConnector probe;
  probe.runFrame = [&] { table.host.net.tick(); };
  const std::string line = probe.probe("127.0.0.1", table.host.net.listeningPort(), 2000);
  EXPECT_EQ(line.rfind("Hannas Tisch (", 0), 0u) << line;
  EXPECT_NE(line.find(" Spieler, "), std::string::npos) << line;

  // A table whose game runs gives no line.
  table.host.net.role = nrPlaying;
  EXPECT_EQ(probe.probe("127.0.0.1", table.host.net.listeningPort(), 1000), "");
  // Nobody listening: no line, and no wait beyond the limit.
  const uint16_t port = table.host.net.listeningPort();
  table.host.net.closeHost();
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(probe.probe("127.0.0.1", port, 500), "");
  // The probe may take 500 ms; the bound leaves a second of slack for a busy machine.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1500));
}

TEST(LanDiscovery, ScanProbesCandidatesUntilItsLimits) {
  HostingTable table;
  TLanScan scan;
  scan.port = table.host.net.listeningPort();
  scan.ping = [](const std::string& h, int) { return h != "127.0.0.9"; };
  std::vector<std::string> probed;
  scan.probe = [&](const std::string& h, uint16_t port, int ms) {
    probed.push_back(h);
    tSimpleConnector c;
    c.runFrame = [&] { table.host.net.tick(); };
    return c.probe(h, port, ms);
  };
  scan.ownName = "ich";
  std::vector<std::string> lines, addresses;
  // Of four candidates one is probed: the empty name, the own name "ich" and the address that ping
  // turns down drop out first.
  ASSERT_TRUE(scan.scan(lines, addresses, {"", "ich", "127.0.0.9", "127.0.0.1"}, 1000));
  EXPECT_EQ(probed, std::vector<std::string>{"127.0.0.1"});
  EXPECT_EQ(addresses, std::vector<std::string>{"127.0.0.1"});
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_TRUE(scan.scan(lines, addresses, {}, 1000));
  EXPECT_TRUE(lines.empty());
}

TEST(LanAddresses, NearbyAddressesWrapAndSkipKnownOnes) {
  std::vector<std::string> list = {"10.0.0.2"};
  addNearbyAddresses(list, "10.0.0.1");
  // 63 new addresses join the one already there, and the own address is not among them.
  ASSERT_EQ(list.size(), 64u);  // 64 neighbours, one of them already listed
  EXPECT_EQ(list[1], "10.0.0.255");  // 1 - 1 + 255
  EXPECT_EQ(list.back(), "10.0.0.33");
  EXPECT_EQ(std::count(list.begin(), list.end(), "10.0.0.1"), 0);
  EXPECT_EQ(std::count(list.begin(), list.end(), "10.0.0.2"), 1);

  // The own address is removed, the machine name becomes its address, and a plain address stays.
  std::vector<std::string> machines = {"\\\\localhost", "10.0.0.1", "10.0.0.7"};
  machinesToAddresses(machines, "10.0.0.1");
  EXPECT_EQ(machines, (std::vector<std::string>{"127.0.0.1", "10.0.0.7"}));
}

}  // namespace
