#pragma once
// Feeds arbitrary bytes, cut into 244-byte records, to a host and to a client
// that play a running game. Any crash or sanitizer report is a finding; so is
// a record that the checks refuse but that still changes what the table knows.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/cardtypes.h"
#include "net/nettext.h"
#include "net/netz.h"

namespace netfuzz {

// What a record could change: seats, queues, the settings, synchronisation.
inline std::string snapshot(const TNetz& n) {
  std::string s = std::to_string(n.role) + "|" + std::to_string(n.playerCount) + "|" + std::to_string(n.ownSeat) + "|" +
                  std::to_string(n.moves.items.size()) + "|" + std::to_string(n.timeLimits.size()) + "|" +
                  std::to_string(n.synced) + "|" + n.settings.gameName + "|" +
                  std::to_string(n.countdown.active);
  for (int i = 1; i <= 8; ++i) {
    const TNetzSeat& seat = n.seats[i];
    s += "|" + std::to_string(seat.status) + seat.name + seat.address + std::to_string(seat.reportedPhase) +
         seat.checksum + std::to_string(seat.chatCount) + std::to_string(seat.substitute) + std::to_string(n.versions[i]);
  }
  return s;
}

struct Machines {
  Machines() {
    for (TNetz* n : {&host, &client}) {
      n->playerCount = 3;
      n->role = nrPlaying;
      n->hooks.seatOnTurn = [] { return 2; };
      for (int s = 4; s <= 8; ++s) n->seats[s].status = ssBeyond;
    }
    host.hostFlag = true;
    host.ownSeat = 1;
    host.seats[1].status = ssHost;
    for (int s = 2; s <= 3; ++s) {
      host.seats[s].status = ssRemote;
      // Connections without a socket: what the host sends them only queues.
      host.seats[s].conn = std::make_shared<TNetConn>();
    }
    client.clientFlag = true;
    client.ownSeat = 2;
    client.seats[1].status = ssHost;
    client.seats[2].status = ssRemote;
    client.seats[3].status = ssRemote;
  }
  TNetz host, client;
};

// One input: every whole record goes to the host (from seat 2's connection)
// and to the client (from its host).
inline void feed(Machines& m, const uint8_t* data, size_t size) {
  for (size_t at = 0; at + kNetzMsgSize <= size; at += kNetzMsgSize) {
    const TNetzMsg rec = decodeNetzMsg(data + at);
    const bool refused = !checkNetzMsg(rec).empty() || netzMarks(rec) == TNetzMarks::faulty;
    const bool clientNotice = netzMarks(rec) != TNetzMarks::normal;
    describeMsg(rec);
    for (TNetz* n : {&m.host, &m.client}) {
      const std::string before = snapshot(*n);
      n->receive(rec, n == &m.host ? n->seats[2].conn : nullptr);
      if ((refused || (clientNotice && n == &m.host)) && snapshot(*n) != before) std::abort();
    }
    THand h{};
    if (decodeHand(rec.text.str(), h) && (h.anz < 0 || h.anz > kHandCapacity)) std::abort();
    TNetzMsg taken;
    while (m.host.hasMove()) m.host.takeMove(taken);
    while (m.client.hasMove()) m.client.takeMove(taken);
  }
}

}  // namespace netfuzz
