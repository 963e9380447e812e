#pragma once
// A relay server's table in tests: a game announced through the relay's lobby
// port as the lobby would announce it, and direct-play objects made players
// of a relayed game that join the table on the relay's game port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/relay.h"
#include "net/tests/netpeers.h"

namespace nettest {

// The port of a tool's "<host>:<port>" address.
inline uint16_t portOf(const std::string& address) {
  return static_cast<uint16_t>(std::stoi(address.substr(address.rfind(':') + 1)));
}

// `owner` announces a game in `room` on the relay whose game port is `port`
// (the relay numbers its games 1, 2, ... in the order they come).
inline bool announceGame(uint16_t port, const std::string& owner, int room = 1) {
  TSimpleCS cs;
  TNetzMsg create = urlToLobbyRecord("127.0.0.1?ACTION=CREATE&PARAM1=" + std::to_string(room), false);
  create.msgType = LOBBYREQ;
  create.text.set("tolba" + create.text.str());
  create.tag.set(owner);
  return cs.exchange(create, "127.0.0.1", 3000, port + 1) && cs.reply == "6|";
}

// A player of a relayed game: `game` is the listed game's number, 0 for the
// game the player announced.
inline void makeRelayed(Peer& p, int game, int room = 1) {
  p.net.internetGame = true;
  p.net.relayGame = true;
  p.net.gameId = game;
  p.net.roomId = room;
}

// Joins the relay's table and polls `table` (the newcomer included) until seated.
inline bool joinRelay(Peer& p, uint16_t port, const std::vector<Peer*>& table) {
  if (!p.net.connect(port, "127.0.0.1", false)) return false;
  return pollUntil(table, [&p] { return p.hadEvent(1); });
}

// The table's first player announces a game on the relay and sits down at it;
// the others join it one after another.
inline bool seatRelayTable(uint16_t port, const std::vector<Peer*>& table) {
  if (table.empty() || !announceGame(port, table.front()->net.ownName)) return false;
  std::vector<Peer*> seated;
  for (Peer* p : table) {
    makeRelayed(*p, p == table.front() ? 0 : 1);
    seated.push_back(p);
    if (!joinRelay(*p, port, seated)) return false;
  }
  return true;
}

}  // namespace nettest
