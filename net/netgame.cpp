/*
 * Connects the network object to the running game. installGameHooks hands it small functions that
 * read the turn, phase and piles from the global game state or lay a received pile, so the network
 * code needs no access of its own. The seat tests combine the game's player count with the
 * network's dropped seats, and the checksum is built in global seat order so that machines can
 * compare it.
 */
#include "net/netgame.h"

#include <vector>

#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "net/nettext.h"
#include "net/netz.h"

std::string netChecksum(const TNetz& n) {
  const TGameState& g = cg.gs;
  const int count = std::min(n.playerCount, kNetzSeats);
  // Each machine numbers seats from its own view, so turn and dealer are converted to global
  // seats; 0 stands for none.
  const int onTurn = g.akspieler >= 1 ? n.localToGlobal(g.akspieler) : 0;
  const int dealer = cg.gameKind() == gkTolb && g.tolb.dealer >= 1 ? n.localToGlobal(g.tolb.dealer) : 0;
  std::vector<int> totals;
  for (int seat = 1; seat <= count; ++seat) {
    const int local = n.globalToLocal(seat);
    totals.push_back(local >= 1 && local <= kMaxPlayers ? g.totalAt(local) : 0);
  }
  return netChecksumText(g.gamesPlayed, onTurn, dealer, totals);
}

std::string netGameCode(int gameKind) {
  std::string code(gameInternalName(gameKind).substr(0, 5));
  code.resize(5, 'a');
  return code;
}

void useNetGame(TNetz& n, int gameKind) {
  const int kind = gameKind == gkCanasta ? gkCanasta : gkTolb;
  n.settings.gameKind = kind;
  n.gameKind = kind;
  n.gameCode = netGameCode(kind);
}

bool isLiveSeat(const TNetz& n, int seat) {
  // This is the game's own global player count, not the network object's.
  if (seat < 1 || seat > playerCount) return false;
  return !n.busy() || !n.isSeatDropped(seat, false, false);
}

bool isSeatOut(const TNetz& n, int seat) {
  if (!n.busy() || !n.isSeatDropped(seat, false, false)) return false;
  // Before the first step of the first game a dropped seat does not yet count as out.
  return cg.gs.phaseStepCount > 1 || cg.gs.gamesPlayed > 0;
}

int countLiveSeats(const TNetz& n, bool notDropped) {
  int count = 0;
  for (int seat = 1; seat <= playerCount; ++seat) {
    if (!isLiveSeat(n, seat)) continue;
    if (notDropped && n.busy() && n.isSeatDropped(seat, false, false)) continue;
    ++count;
  }
  return count;
}

void installGameHooks(TNetz& n) {
  n.hooks.seatOnTurn = [] { return int(cg.gs.akspieler); };
  n.hooks.gamePhase = [] { return int(cg.gs.phase); };
  n.hooks.tutorial = [] { return cg.gs.tutorialRunning != 0; };
  n.hooks.asksQuestion = [] { return cg.gs.subPhase == 3; };
  // The reference stays valid because the hook is stored in n itself; copying n would leave the
  // copy's hooks pointing at the original.
  n.hooks.seatOut = [&n](int seat) { return isSeatOut(n, seat); };
  n.hooks.checksum = [&n] { return netChecksum(n); };
  n.hooks.gamesPlayed = [] { return int(cg.gs.gamesPlayed); };
  n.hooks.pileText = [](int pile) { return pile >= 1 && pile <= 20 ? encodeStack(pileAt(pile)) : std::string(); };
  n.hooks.applyPile = [&n](int pile, const std::string& text) {
    // The pile is laid only when its text is a whole pile; otherwise it stays as dealt here.
    if (!decodeStack(pileAt(pile), text)) n.log("_STAPEL refused: " + text.substr(0, 12));
  };
}
