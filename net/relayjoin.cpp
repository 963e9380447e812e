/*
 * Points a `TNetz` at the lobby's relay server: the listed name becomes a game number, the relay
 * fields are set, and only then is the connection opened.
 */
#include "net/relayjoin.h"

#include "net/lobbyclient.h"
#include "net/netz.h"

int relayGameNumber(const std::string& listed) {
  // Nine digits reach at most 999999999, which fits an int; a tenth could overflow it.
  if (listed.empty() || listed.size() > 9) return 0;
  int number = 0;
  for (char c : listed) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

bool connectRelayed(TNetz& n, const THTTPServer& lobby, const std::string& listed) {
  const int game = relayGameNumber(listed);
  // An empty `listed` passes with game 0, while "0" or "12a" is refused. The port check keeps the
  // cast to 16 bits below from wrapping.
  if (!lobby.isRelayServer() || lobby.port <= 0 || lobby.port > 65535 || (!listed.empty() && game == 0)) return false;
  const bool wasInternet = n.internetGame, wasRelay = n.relayGame;
  const int32_t oldGame = n.gameId, oldRoom = n.roomId;
  n.internetGame = true;
  n.relayGame = true;
  n.gameId = game;
  n.roomId = lobby.roomId;
  n.relayServerMode = lobby.serverMode;
  // A new table: the seat of an earlier one is not asked for again.
  const int32_t oldSeat = n.ownSeat;
  n.ownSeat = 0;
  if (n.connect(static_cast<uint16_t>(lobby.port), lobby.address, false)) return true;
  n.internetGame = wasInternet;
  n.relayGame = wasRelay;
  n.gameId = oldGame;
  n.roomId = oldRoom;
  n.ownSeat = oldSeat;
  return false;
}
