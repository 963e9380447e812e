#pragma once
// Lost machines in whole network matches: seeded matches of netmatch
// machines (three for Tolb, four for Canasta), direct or through a relay,
// in which one or two machines die by SIGKILL at a chosen moment. Every
// survivor must end the match in time, and all survivors must print the same
// games and totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "net/tests/netmachine.h"
#include "net/tests/serverproc.h"

namespace killcampaign {

enum class Victims { host, client, hostAndSubstitute };
// When the first victim dies: at a random decision, as a deal starts, as a
// Canasta meld is accepted, or when a result is counted.
enum class Moment { decision, dealStart, meld, result };

struct Scenario {
  const char* name;
  const char* game;  // "tolb" or "canasta"
  bool relayed;
  Victims victims;
  Moment moment;
  // In the default run too: every Tolb scenario and two of Canasta's, the
  // others of Canasta's four-machine tables run in the slow campaign.
  bool shortRun = true;
};

struct Figures {
  int tries = 0, agree = 0, stalled = 0, split = 0;
  std::vector<std::string> faults;  // what went wrong, one text per faulty try
};

// What one try of a scenario ended with.
enum class Outcome { agree, stalled, split };

inline void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

inline int players(const Scenario& s) { return std::string(s.game) == "canasta" ? 4 : 3; }

inline std::string dieAt(const Scenario& s, std::mt19937& rng) {
  const bool canasta = std::string(s.game) == "canasta";
  auto pick = [&rng](int lo, int hi) { return std::to_string(std::uniform_int_distribution<int>(lo, hi)(rng)); };
  switch (s.moment) {
    case Moment::decision: return "decision:" + pick(3, canasta ? 120 : 70);
    case Moment::dealStart: return "deal:" + pick(2, 3);
    case Moment::meld: return "meld:" + pick(1, 4);
    case Moment::result: return "result:1";
  }
  return {};
}

// One seeded match with its deaths; `why` tells what went wrong.
inline Outcome playOnce(const Scenario& s, uint32_t seed, std::string& why) {
  using nettest::Machine;
  std::mt19937 rng(seed);
  const int n = players(s);
  const bool canasta = std::string(s.game) == "canasta";
  // Tolb: "3 Spiele"; Canasta: "2500 Punkte".
  const std::string games = canasta ? "1" : "2";
  const char* names[] = {"Hanna", "Carl", "Dora", "Emil"};
  std::vector<std::unique_ptr<Machine>> table;
  for (int i = 0; i < n; ++i) {
    table.push_back(std::make_unique<Machine>());
    table.back()->withErrors = true;
  }
  // The first victim: the host (seat 1), or the last client.
  const int first = s.victims == Victims::client ? n - 1 : 0;
  const std::string death = dieAt(s, rng);
  const std::string takeover = std::to_string(std::uniform_int_distribution<int>(1, 25)(rng));
  auto argsOf = [&](int i) {
    std::vector<std::string> a{"--game", s.game, "--name", names[i], "--seed", std::to_string(seed * 10 + i),
                               "--players", std::to_string(n), "--limit-seconds", "60"};
    if (i == first) a.insert(a.end(), {"--die-at", death});
    // Seat 2 is the one that takes over first.
    if (s.victims == Victims::hostAndSubstitute && i == 1) a.insert(a.end(), {"--die-after-takeover", takeover});
    return a;
  };

  auto withPort = [&](std::vector<std::string> a, const std::string& port, bool host) {
    a.insert(a.end(), {"--port", port});
    if (host) a.insert(a.end(), {"--host", "--games", games});
    else a.insert(a.end(), {"--join", port});
    return a;
  };

  std::unique_ptr<nettest::ServerProcess> relay, web;
  if (s.relayed) {
    relay = std::make_unique<nettest::ServerProcess>("relayserver", std::vector<std::string>{"--port", "0"});
    web = std::make_unique<nettest::ServerProcess>(
        "lobbyserver", std::vector<std::string>{"--port", "0", "--refuse", "--relay", relay->address()});
    const std::string list = web->address();
    if (relay->address().empty() || list.empty()) {
      why = "the relay or the lobby did not start";
      return Outcome::stalled;
    }
    for (int i = 0; i < n; ++i) {
      std::vector<std::string> a = argsOf(i);
      a.insert(a.end(), {"--lobby", list});
      if (i == 0) a.insert(a.end(), {"--host", "--games", games});
      else a.insert(a.end(), {"--join", "listed"});
      // The seats go in order of arrival: each machine waits for the one before.
      if (!table[size_t(i)]->start(a) || !table[size_t(i)]->waitFor("seat=" + std::to_string(i + 1), 30)) {
        why = std::string(names[i]) + " was not seated:\n" + table[size_t(i)]->text;
        return Outcome::stalled;
      }
    }
  } else {
    std::string port = std::to_string(nettest::freePort());
    // A port drawn free can still be taken by another program before the
    // host listens: that try starts again on another port, it tells nothing
    // about the table.
    for (int again = 0; again < 3; ++again) {
      if (!table[0]->start(withPort(argsOf(0), port, true)) || table[0]->waitFor("port=", 20)) break;
      if (table[0]->text.find("cannot listen") == std::string::npos) break;
      table[0] = std::make_unique<Machine>();
      table[0]->withErrors = true;
      port = std::to_string(nettest::freePort());
    }
    for (int i = 0; i < n; ++i) {
      if (i > 0 && !table[size_t(i)]->start(withPort(argsOf(i), port, false))) {
        why = std::string("cannot start ") + names[i];
        return Outcome::stalled;
      }
      // The seats go in order of arrival: each machine waits for the one before.
      if (!table[size_t(i)]->waitFor(i == 0 ? "port=" : "seat=" + std::to_string(i + 1), 20)) {
        why = std::string(names[i]) + " was not seated:\n" + table[size_t(i)]->text;
        return Outcome::stalled;
      }
    }
  }
  std::vector<Machine*> all;
  for (auto& m : table) all.push_back(m.get());
  const bool ended = nettest::waitAll(all, 75);

  std::vector<Machine*> survivors;
  for (Machine* m : all)
    if (m->text.find("dies ") == std::string::npos) survivors.push_back(m);
  std::string texts;
  for (int i = 0; i < n; ++i) texts += std::string("---- ") + names[i] + "\n" + all[size_t(i)]->text;
  if (survivors.empty()) {
    why = "no machine survived\n" + texts;
    return Outcome::stalled;
  }
  const std::vector<std::string> lines = survivors.front()->matchLines();
  for (Machine* m : survivors) {
    // Two survivors that printed different lines for the same game play two tables.
    const std::vector<std::string> own = m->matchLines();
    if (!std::equal(own.begin(), own.begin() + long(std::min(own.size(), lines.size())), lines.begin())) {
      why = "death " + death + ": the survivors ended differently\n" + texts;
      return Outcome::split;
    }
  }
  for (Machine* m : survivors) {
    if (!ended || m->status != 0 || m->matchLines() != lines || lines.empty() || lines.back().rfind("end ", 0) != 0) {
      why = "death " + death + ": a survivor did not end the match\n" + texts;
      return Outcome::stalled;
    }
  }
  return Outcome::agree;
}

// `tries` seeded tries of a scenario, `parallel` at a time.
inline Figures run(const Scenario& s, int tries, uint32_t firstSeed, int parallel) {
  Figures f;
  std::mutex guard;
  int next = 0;
  auto worker = [&] {
    for (;;) {
      int i;
      {
        std::lock_guard<std::mutex> lock(guard);
        if (next >= tries) return;
        i = next++;
      }
      std::string why;
      const Outcome o = playOnce(s, firstSeed + uint32_t(i), why);
      std::lock_guard<std::mutex> lock(guard);
      ++f.tries;
      if (o == Outcome::agree) ++f.agree;
      if (o == Outcome::stalled) ++f.stalled;
      if (o == Outcome::split) ++f.split;
      if (o != Outcome::agree) f.faults.push_back("seed " + std::to_string(firstSeed + uint32_t(i)) + ": " + why);
    }
  };
  std::vector<std::thread> workers;
  for (int w = 0; w < std::max(1, parallel); ++w) workers.emplace_back(worker);
  for (auto& w : workers) w.join();
  return f;
}

inline std::string row(const Scenario& s, const Figures& f) {
  return std::string("| ") + s.name + " | " + std::to_string(f.tries) + " | " + std::to_string(f.agree) + " | " +
         std::to_string(f.stalled) + " | " + std::to_string(f.split) + " |";
}

// Every scenario of the campaign.
inline const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = {
      {"TolbHostAtRandom", "tolb", false, Victims::host, Moment::decision},
      {"TolbHostAtDealStart", "tolb", false, Victims::host, Moment::dealStart},
      {"TolbHostAtResult", "tolb", false, Victims::host, Moment::result},
      {"TolbClientAtRandom", "tolb", false, Victims::client, Moment::decision},
      {"TolbHostAndSubstitute", "tolb", false, Victims::hostAndSubstitute, Moment::decision},
      {"CanastaHostAtRandom", "canasta", false, Victims::host, Moment::decision},
      {"CanastaHostAtDealStart", "canasta", false, Victims::host, Moment::dealStart, false},
      {"CanastaHostAtMeld", "canasta", false, Victims::host, Moment::meld, false},
      {"CanastaHostAtResult", "canasta", false, Victims::host, Moment::result, false},
      {"CanastaClientAtRandom", "canasta", false, Victims::client, Moment::decision, false},
      {"CanastaHostAndSubstitute", "canasta", false, Victims::hostAndSubstitute, Moment::decision, false},
      {"RelayedTolbHostAtRandom", "tolb", true, Victims::host, Moment::decision},
      {"RelayedTolbHostAtDealStart", "tolb", true, Victims::host, Moment::dealStart},
      {"RelayedTolbClientAtRandom", "tolb", true, Victims::client, Moment::decision},
      {"RelayedTolbHostAndSubstitute", "tolb", true, Victims::hostAndSubstitute, Moment::decision},
      {"RelayedCanastaHostAtRandom", "canasta", true, Victims::host, Moment::decision, false},
      {"RelayedCanastaHostAtDealStart", "canasta", true, Victims::host, Moment::dealStart, false},
      {"RelayedCanastaHostAtMeld", "canasta", true, Victims::host, Moment::meld, false},
      {"RelayedCanastaClientAtRandom", "canasta", true, Victims::client, Moment::decision},
      {"RelayedCanastaHostAndSubstitute", "canasta", true, Victims::hostAndSubstitute, Moment::decision, false},
  };
  return all;
}

// The scenarios of the default run.
inline std::vector<Scenario> shortScenarios() {
  std::vector<Scenario> some;
  for (const Scenario& s : scenarios())
    if (s.shortRun) some.push_back(s);
  return some;
}

inline int envNumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

// Runs a scenario, writes its row to `table` in the build folder and expects
// every try to end with agreeing survivors.
inline void check(const Scenario& s, int tries, int parallel, const std::string& table) {
  const Figures f = run(s, tries, 1000, parallel);
  const std::string line = row(s, f);
  std::cout << line << std::endl;
  std::ofstream(std::string(KT_BUILD_DIR) + "/" + table, std::ios::app) << line << "\n";
  EXPECT_EQ(f.agree, f.tries) << line;
  for (size_t i = 0; i < std::min<size_t>(f.faults.size(), 2); ++i) ADD_FAILURE() << f.faults[i];
}

}  // namespace killcampaign
