#pragma once
// Direct-play objects of one test process on 127.0.0.1: a host on an
// ephemeral port and clients joining it, polled together until a condition
// holds or a deadline passes.
#include <gtest/gtest.h>

#include <asio.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/netz.h"
#include "net/tests/freeport.h"
#include "platform/clock.h"

namespace nettest {

struct Peer {
  explicit Peer(std::string name) {
    net.ownName = std::move(name);
    net.bindAddress = "127.0.0.1";
    net.port = 0;
    net.hooks.protocol = [this](const std::string& line) { log.push_back(line); };
    net.hooks.event = [this](int code, const std::string&) { events.push_back(code); };
    net.hooks.notice = [this](int code, const std::string&, bool) { notices.push_back(code); };
    net.hooks.seatOnTurn = [this] { return onTurn; };
    net.hooks.showChatLine = [this](const std::string& line) { chatWindow.push_back(line); };
    net.hooks.plainMessage = [this](const std::string& line) { messages.push_back(line); };
    net.hooks.messageBox = [this](const std::string& text, const std::string&) { messages.push_back(text); };
  }
  bool logged(const std::string& part) const {
    for (const auto& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  bool hadEvent(int code) const { return std::find(events.begin(), events.end(), code) != events.end(); }
  bool hadNotice(int code) const { return std::find(notices.begin(), notices.end(), code) != notices.end(); }

  TNetz net;
  int onTurn = 0;  // local seat on turn, as the game would answer
  std::vector<std::string> log, chatWindow, messages;
  std::vector<int> events, notices;
};

// Polls every peer (a frame each) until `done` holds; false after the deadline.
inline bool pollUntil(const std::vector<Peer*>& peers, const std::function<bool()>& done, int ms = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    for (Peer* p : peers)
      if (p) p->net.tick();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Polls for a while with no condition: nothing more is to arrive.
inline void settle(const std::vector<Peer*>& peers, int ms = 150) {
  pollUntil(peers, [] { return false; }, ms);
}

// A host on seat 1 of a three-seat table with `clients` joined on seats 2, 3, ...
class Table : public ::testing::Test {
 protected:
  void open(int clients, uint16_t port = 0) {
    host = std::make_unique<Peer>("Hanna");
    host->net.port = port;
    host->net.playerCount = 3;
    for (int s = 4; s <= 8; ++s) host->net.seats[s].status = ssBeyond;
    ASSERT_TRUE(host->net.host(1, false));
    const uint16_t p = host->net.listeningPort();
    ASSERT_NE(p, 0);
    for (int i = 0; i < clients; ++i) {
      auto c = std::make_unique<Peer>(i == 0 ? "Carl" : "Dora");
      c->net.port = port;
      ASSERT_TRUE(c->net.connect(p, "127.0.0.1", false));
      Peer* raw = c.get();
      clientPeers.push_back(std::move(c));
      ASSERT_TRUE(pollUntil(all(), [raw] { return raw->hadEvent(1); })) << "client " << i << " not seated";
      raw->net.pushPlayerInfo(false, 0);
    }
    settle(all());
  }
  std::vector<Peer*> all() const {
    std::vector<Peer*> v{host.get()};
    for (auto& c : clientPeers) v.push_back(c.get());
    return v;
  }
  Peer& client(int i) { return *clientPeers[size_t(i)]; }
  // Every machine starts the match.
  void startMatch() {
    host->net.pushGameStart(0);
    ASSERT_TRUE(pollUntil(all(), [this] {
      for (auto& c : clientPeers)
        if (c->net.role != nrPlaying) return false;
      return true;
    }));
  }

  std::unique_ptr<Peer> host;
  std::vector<std::unique_ptr<Peer>> clientPeers;
};

}  // namespace nettest
