#pragma once
// A table the program hosts on 127.0.0.1 as "Hanna", and players joining it
// from nets of the test's own: what the window tests of the net dialogs set
// up alike.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

#include "app/dialogids.h"
#include "app/tests/shellscreen.h"
#include "net/netsession.h"

struct TableGuest {
  explicit TableGuest(const std::string& name) {
    net.ownName = name;
    net.bindAddress = "127.0.0.1";
    net.port = 0;
  }
  TNetz net;
};

// The program's net on 127.0.0.1 at a free port, its player named "Hanna".
inline TNetz& hostAsHanna(ShellScreen& s) {
  TNetz& host = netSession().net;
  host.bindAddress = "127.0.0.1";
  host.port = 0;
  s.services->setCaption(netGameDlg, netPlayerNameEdit, "Hanna");
  return host;
}

// Runs the program's frames and the guests' nets until done() holds. The
// minute is only a guard against a hang: a frame of a big window takes long
// on a busy machine, and the handshakes need a number of them.
inline bool pumpTable(ShellScreen& s, std::initializer_list<TableGuest*> guests, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    s.app->runFrame(false);
    for (TableGuest* g : guests) g->net.tick();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// Seats the guests at the host's table one after the other, each telling its
// player; then waits until the host has them all in seats 2 on.
inline void joinTable(ShellScreen& s, const TNetz& host, std::initializer_list<TableGuest*> guests) {
  for (TableGuest* g : guests) {
    ASSERT_TRUE(g->net.connect(host.listeningPort(), "127.0.0.1", false));
    ASSERT_TRUE(pumpTable(s, guests, [g] { return g->net.role >= nrSeatTable && g->net.ownSeat >= 2; }))
        << g->net.ownName;
    g->net.pushPlayerInfo(false, 0);
  }
  ASSERT_TRUE(pumpTable(s, guests, [&] {
    int seat = 2;
    for (const TableGuest* g : guests)
      if (host.seats[seat++].name != g->net.ownName) return false;
    return true;
  }));
}
