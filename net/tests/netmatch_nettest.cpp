// Whole network matches between separate processes on 127.0.0.1: a host and
// two clients (build/netmatch) play over TCP, or three clients of a relay
// server (build/relayserver, found through build/lobbyserver), and every
// machine must end with the same score sheet, totals and settings checksum,
// in the table's seat order.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/tests/netmachine.h"
#include "net/tests/serverproc.h"

namespace {

using nettest::Machine;
using nettest::freePort;
using nettest::portOf;
using nettest::waitAll;

// The time a machine printed with "<what> at T", -1 when it did not.
long long timeOf(const Machine& m, const std::string& what) {
  const size_t p = m.text.find(what + " at ");
  return p == std::string::npos ? -1 : std::stoll(m.text.substr(p + what.size() + 4));
}

std::vector<long> numbersAfter(const std::string& line, const std::string& key) {
  std::vector<long> v;
  const size_t p = line.find(key);
  if (p == std::string::npos) return v;
  std::string list = line.substr(p + key.size());
  list = list.substr(0, list.find(' '));
  for (size_t at = 0; at <= list.size();) {
    const size_t comma = list.find(',', at);
    v.push_back(std::stol(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return v;
}

// The match ends with the first game after which a seat has `limit` points:
// no seat had them before, one has them now, and the totals are the games' sum.
void expectEndsAtLimit(const std::vector<std::string>& lines, long limit) {
  ASSERT_GE(lines.size(), 2u);
  std::vector<long> totals(3, 0);
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::vector<long> points = numbersAfter(lines[i], "points=");
    ASSERT_EQ(points.size(), 3u) << lines[i];
    for (size_t s = 0; s < 3; ++s) EXPECT_LT(totals[s], limit) << "the match went on to " << lines[i];
    for (size_t s = 0; s < 3; ++s) totals[s] += points[s];
  }
  EXPECT_GE(*std::max_element(totals.begin(), totals.end()), limit) << lines.back();
  EXPECT_EQ(numbersAfter(lines.back(), "totals="), totals) << lines.back();
}

// A host and its clients play one match of `game` (the host's computer plays
// `computers` of the three seats); every machine must end it with the same lines.
std::vector<std::string> playMatch(const std::string& game, const std::string& games, int computers = 0,
                                   const std::string& doraWaits = "0") {
  Machine host, carl, dora;
  std::vector<Machine*> table{&host};
  EXPECT_TRUE(host.start({"--game", game, "--host", "--name", "Hanna", "--games", games, "--seed", "11", "--computers",
                          std::to_string(computers)}));
  EXPECT_TRUE(host.waitFor("port=", 20)) << host.text;
  const std::string port = portOf(host);
  if (computers < 2) {
    EXPECT_TRUE(carl.start({"--game", game, "--join", port, "--name", "Carl", "--seed", "12"}));
    table.push_back(&carl);
  }
  if (computers < 1) {
    EXPECT_TRUE(dora.start({"--game", game, "--join", port, "--name", "Dora", "--seed", "13", "--result-wait", doraWaits}));
    table.push_back(&dora);
  }
  EXPECT_TRUE(waitAll(table, 100)) << "the match did not end in time";
  const std::vector<std::string> lines = host.matchLines();
  EXPECT_GE(lines.size(), 2u) << host.text;
  EXPECT_TRUE(!lines.empty() && lines.back().rfind("end ", 0) == 0);
  for (Machine* m : table) {
    EXPECT_EQ(m->status, 0) << m->text;
    EXPECT_EQ(m->matchLines(), lines);
  }
  if (doraWaits != "0") {
    // Nobody deals the next game before Dora has continued the last result.
    for (int g = 1; g + 1 < int(lines.size()); ++g) {
      const long long continued = timeOf(dora, "result " + std::to_string(g) + " continued");
      EXPECT_GT(continued, 0) << dora.text;
      for (Machine* m : table)
        EXPECT_GE(timeOf(*m, "deal " + std::to_string(g + 1)), continued) << "game " << g << "\n" << m->text;
    }
  }
  return lines;
}

}  // namespace

// Dora looks at every result a while: the others wait for her before the next deal.
TEST(NetMatch, ThreeMachinesPlayATolbMatchToTheSameEnd) {
  const std::vector<std::string> lines = playMatch("tolb", "2", 0, "3000");  // "3 Spiele"
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("end games=3 ", 0), 0u);
}

TEST(NetMatch, ThreeMachinesPlayACanastaMatchToTheSameEnd) {
  expectEndsAtLimit(playMatch("canasta", "1"), 2500);  // "2500 Punkte"
}

// The host's computer plays the seat nobody took: its decisions reach the
// other machine, and the two agree on every hand to the end of the match.
TEST(NetMatch, ComputerSeatsPlayTheirPartOfTheMatch) {
  expectEndsAtLimit(playMatch("canasta", "1", 1), 2500);
  const std::vector<std::string> tolb = playMatch("tolb", "1", 1);  // "1 Spiel"
  ASSERT_FALSE(tolb.empty());
  EXPECT_EQ(tolb.back().rfind("end games=1 ", 0), 0u);
}

// Carl's computer takes a large discard pile and then sends more decisions
// at once than the move queue holds: they wait, the connection stays, and
// both machines end the match alike.
TEST(NetMatch, ABurstOfMovesLargerThanTheQueueKeepsTheMachinesTogether) {
  Machine host, carl;
  ASSERT_TRUE(host.start({"--game", "canasta", "--host", "--name", "Hanna", "--games", "1", "--seed", "41",
                          "--computers", "1"}));
  ASSERT_TRUE(host.waitFor("port=", 20)) << host.text;
  ASSERT_TRUE(carl.start({"--game", "canasta", "--join", portOf(host), "--name", "Carl", "--seed", "42"}));
  ASSERT_TRUE(waitAll({&host, &carl}, 100)) << "the match did not end in time";
  EXPECT_EQ(host.status, 0) << host.text;
  EXPECT_EQ(carl.status, 0) << carl.text;
  const std::vector<std::string> lines = host.matchLines();
  expectEndsAtLimit(lines, 2500);
  EXPECT_EQ(carl.matchLines(), lines);
}

// The host dies in the middle of the second deal: one client takes over as
// host on the same port, the other rejoins it, and both play the match to the
// same end, which holds every game the host saw finished.
TEST(NetMatch, AKilledHostIsReplacedAndTheMatchGoesOn) {
  const std::string port = std::to_string(freePort());
  Machine host, carl, dora;
  ASSERT_TRUE(host.start({"--game", "tolb", "--host", "--port", port, "--name", "Hanna", "--games", "2", "--seed", "21"}));
  ASSERT_TRUE(host.waitFor("port=", 20)) << host.text;
  ASSERT_TRUE(carl.start({"--game", "tolb", "--join", port, "--port", port, "--name", "Carl", "--seed", "22"}));
  ASSERT_TRUE(dora.start({"--game", "tolb", "--join", port, "--port", port, "--name", "Dora", "--seed", "23"}));
  ASSERT_TRUE(host.waitFor("deal 2", 60)) << host.text;
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  host.kill(SIGKILL);
  ASSERT_TRUE(waitAll({&host, &carl, &dora}, 100)) << "the match did not end in time";
  EXPECT_EQ(carl.status, 0) << carl.text;
  EXPECT_EQ(dora.status, 0) << dora.text;
  const bool carlTookOver = carl.text.find("substitute host") != std::string::npos;
  const bool doraTookOver = dora.text.find("substitute host") != std::string::npos;
  EXPECT_NE(carlTookOver, doraTookOver) << "exactly one client takes over";
  const std::vector<std::string> lines = carl.matchLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("end games=3 ", 0), 0u) << carl.text;
  EXPECT_EQ(dora.matchLines(), lines);
  // Nothing the host counted is lost or counted otherwise.
  const std::vector<std::string> before = host.matchLines();
  ASSERT_LE(before.size(), lines.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], lines[i]);
}

// A relayed game: the web lobby's list names the relay server. Everybody lists
// the relay's rooms; Hanna announces a game in the first and joins it through
// the relay, so her machine acts as host (and plays the computer's seats);
// Carl and, unless the computer plays seat 3, Dora find the game in the list
// and join it. Nobody hosts, the relay carries every record, and the match
// must still end the same on every machine.
std::vector<std::string> playRelayedMatch(const std::string& games, int computers) {
  nettest::ServerProcess relay("relayserver", {"--port", "0"});
  EXPECT_NE(relay.address(), "") << relay.firstLine();
  nettest::ServerProcess web("lobbyserver", {"--port", "0", "--refuse", "--relay", relay.address()});
  EXPECT_NE(web.address(), "") << web.firstLine();
  const std::string list = web.address();
  Machine hanna, carl, dora;
  std::vector<Machine*> table{&hanna, &carl};
  EXPECT_TRUE(hanna.start({"--game", "tolb", "--host", "--lobby", list, "--name", "Hanna", "--games", games, "--seed",
                           "31", "--computers", std::to_string(computers)}));
  EXPECT_TRUE(hanna.waitFor("seat=1", 30)) << hanna.text;
  EXPECT_TRUE(carl.start({"--game", "tolb", "--join", "listed", "--lobby", list, "--name", "Carl", "--seed", "32"}));
  EXPECT_TRUE(carl.waitFor("seat=2", 30)) << carl.text;
  if (computers == 0) {
    EXPECT_TRUE(dora.start({"--game", "tolb", "--join", "listed", "--lobby", list, "--name", "Dora", "--seed", "33"}));
    table.push_back(&dora);
  }
  EXPECT_TRUE(waitAll(table, 100)) << "the match did not end in time";
  EXPECT_NE(carl.text.find("games=1\n"), std::string::npos) << carl.text;
  const std::vector<std::string> lines = hanna.matchLines();
  EXPECT_FALSE(lines.empty()) << hanna.text;
  for (Machine* m : table) {
    EXPECT_EQ(m->status, 0) << m->text;
    EXPECT_NE(m->text.find("rooms=2\n"), std::string::npos) << m->text;
    EXPECT_EQ(m->matchLines(), lines);
  }
  // The relay seated everybody at the one game Hanna announced.
  std::string joins;
  for (std::string line; !(line = relay.readLine(200)).empty();) joins += line + "\n";
  for (Machine* m : table) {
    const std::string name = m == &hanna ? "Hanna" : m == &carl ? "Carl" : "Dora";
    const std::string seat = std::to_string(m == &hanna ? 1 : m == &carl ? 2 : 3);
    EXPECT_NE(joins.find(name + " joined game 1 at seat " + seat), std::string::npos) << joins;
  }
  return lines;
}

TEST(NetMatch, ThreeMachinesPlayATolbMatchThroughTheRelay) {
  const std::vector<std::string> lines = playRelayedMatch("2", 0);  // "3 Spiele"
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("end games=3 ", 0), 0u);
}

// The acting player's machine plays the computer's seat; its moves reach Carl
// through the relay, which lets only the acting player move for that seat.
TEST(NetMatch, TheActingPlayerPlaysTheComputerSeatThroughTheRelay) {
  const std::vector<std::string> lines = playRelayedMatch("1", 1);  // "1 Spiel"
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("end games=1 ", 0), 0u);
}

// The burst of Carl's computer through the relay: it reaches the acting
// player's machine whole and the two end the match alike.
TEST(NetMatch, ABurstOfMovesLargerThanTheQueuePassesTheRelay) {
  nettest::ServerProcess relay("relayserver", {"--port", "0"});
  ASSERT_NE(relay.address(), "") << relay.firstLine();
  nettest::ServerProcess web("lobbyserver", {"--port", "0", "--refuse", "--relay", relay.address()});
  const std::string list = web.address();
  Machine hanna, carl;
  ASSERT_TRUE(hanna.start({"--game", "canasta", "--host", "--lobby", list, "--name", "Hanna", "--games", "1", "--seed",
                           "41", "--computers", "1"}));
  ASSERT_TRUE(hanna.waitFor("seat=1", 30)) << hanna.text;
  ASSERT_TRUE(carl.start({"--game", "canasta", "--join", "listed", "--lobby", list, "--name", "Carl", "--seed", "42"}));
  ASSERT_TRUE(waitAll({&hanna, &carl}, 100)) << "the match did not end in time";
  EXPECT_EQ(hanna.status, 0) << hanna.text;
  EXPECT_EQ(carl.status, 0) << carl.text;
  const std::vector<std::string> lines = hanna.matchLines();
  expectEndsAtLimit(lines, 2500);
  EXPECT_EQ(carl.matchLines(), lines);
}

// The acting player's machine dies in the middle of the second deal: the
// relay reports it, the next seat acts from then on (the computer takes the
// lost seat once it has been silent, after the moves it sent are played),
// and the other two play the match to the same end, which holds every game
// the lost machine saw finished.
TEST(NetMatch, ALostActingPlayerIsFollowedByTheNextSeatThroughTheRelay) {
  nettest::ServerProcess relay("relayserver", {"--port", "0"});
  ASSERT_NE(relay.address(), "") << relay.firstLine();
  nettest::ServerProcess web("lobbyserver", {"--port", "0", "--refuse", "--relay", relay.address()});
  const std::string list = web.address();
  Machine hanna, carl, dora;
  ASSERT_TRUE(hanna.start({"--game", "tolb", "--host", "--lobby", list, "--name", "Hanna", "--games", "2", "--seed", "61"}));
  ASSERT_TRUE(hanna.waitFor("seat=1", 30)) << hanna.text;
  ASSERT_TRUE(carl.start({"--game", "tolb", "--join", "listed", "--lobby", list, "--name", "Carl", "--seed", "62"}));
  ASSERT_TRUE(carl.waitFor("seat=2", 30)) << carl.text;
  ASSERT_TRUE(dora.start({"--game", "tolb", "--join", "listed", "--lobby", list, "--name", "Dora", "--seed", "63"}));
  ASSERT_TRUE(hanna.waitFor("deal 2", 60)) << hanna.text;
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  hanna.kill(SIGKILL);
  ASSERT_TRUE(waitAll({&hanna, &carl, &dora}, 100)) << "the match did not end in time";
  EXPECT_EQ(carl.status, 0) << carl.text;
  EXPECT_EQ(dora.status, 0) << dora.text;
  const std::vector<std::string> lines = carl.matchLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("end games=3 ", 0), 0u) << carl.text;
  EXPECT_EQ(dora.matchLines(), lines);
  const std::vector<std::string> before = hanna.matchLines();
  ASSERT_LE(before.size(), lines.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], lines[i]);
}

