/*
 * Passes lobby views and found games on to the dialog services, and finds or announces LAN games.
 * A search asks by UDP and turns to probing once that has failed. Hosting runs from startListening
 * through repeated poll calls to stopListening. The lobby client and the search are function-local
 * statics, so all callers share one of each.
 */
#include "app/lobbyshell.h"

#include <algorithm>

#include "app/dialogids.h"
#include "app/dialogservices.h"
#include "app/netdialogs.h"
#include "net/netsettings.h"
#include "net/netz.h"

THTTPServer& lobbyServer() {
  static THTTPServer server;
  return server;
}

void showLobbyView(TDialogServices& s, const TLobbyView& v) {
  if (!lobbyDlg) return;
  s.openDialog(lobbyDlg);
  s.setCaption(lobbyDlg, lobbyTextLabel, v.caption);
  s.setEnabled(lobbyDlg, lobbyList, v.listEnabled);
  s.setListEntries(lobbyDlg, lobbyList, v.lines);
  // List rows count from 1 here, with 0 for an empty list; without reset, this function sets
  // neither scroll position nor selection.
  if (v.reset) {
    s.setTopIndex(lobbyDlg, lobbyList, 0);
    s.setSelIndex(lobbyDlg, lobbyList, v.lines.empty() ? 0 : 1);
  }
  // Slot 0 is a filler so that b indexes the view's arrays directly. An empty caption leaves the
  // button's text as it was.
  const int32_t buttons[4] = {0, lobbyBtn1, lobbyBtn2, lobbyBtn3};
  for (int b = 1; b <= 3; ++b) {
    if (!v.button[b].empty()) s.setCaption(lobbyDlg, buttons[b], v.button[b]);
    s.setVisible(lobbyDlg, buttons[b], v.buttonShown[b]);
    s.setEnabled(lobbyDlg, buttons[b], v.buttonEnabled[b]);
  }
  // Button 2 waits below the dialog; shown, it joins the row of the others,
  // where it can be reached.
  if (v.buttonShown[2]) s.setElementY(lobbyDlg, lobbyBtn2, s.elementY(lobbyDlg, lobbyBtn1));
}

void showLobbyWait(TDialogServices& s, const std::string& text) {
  if (!lobbyWaitDlg) return;
  s.setCaption(lobbyWaitDlg, lobbyWaitInfoLabel, text);
  s.setDialogShown(lobbyWaitDlg, true);
}

void hideLobbyWait(TDialogServices& s) {
  if (lobbyWaitDlg) s.setDialogShown(lobbyWaitDlg, false);
}

void fillLanGames(TDialogServices& s, const std::vector<std::string>& lines) {
  s.setListEntries(lanGamesDlg, lanGamesList, lines);
  s.setTopIndex(lanGamesDlg, lanGamesList, 0);
  s.setSelIndex(lanGamesDlg, lanGamesList, 1);
}

// ---- The LAN search -----------------------------------------------------------------

TLanSearch::TLanSearch() {
  // Reads gameKind and spielers at call time, so later changes count. The captured this ties the
  // hook to this object, which therefore must not be copied.
  searcher.lineOf = [this](const std::string& uniInfo) {
    tUniRegelStruktur r;
    return parseUniInfo(gameKind, uniInfo, r) ? uniInfoLine(gameKind, r, spielers) : std::string();
  };
  scan.probe = [this](const std::string& host, uint16_t port, int ms) {
    tSimpleConnector c;
    c.runFrame = scan.runFrame;
    c.gameKind = gameKind;
    c.spielers = spielers;
    return c.probe(host, port, ms);
  };
}

std::vector<std::string> TLanSearch::search() {
  std::vector<std::string> lines;
  addresses.clear();
  // A UDP search that works but finds nothing returns here without probing; a failure goes on to
  // probing in this same call.
  if (!udpFailed && !searcher.udpDiscover(lines, addresses, target, udpMs)) udpFailed = true;
  if (!udpFailed) return lines;
  // No UDP on this machine: the machines near the own address are probed.
  std::vector<std::string> candidates;
  listNetworkServers(candidates);
  std::vector<std::string> neighbours;
  listNeighbourMachines(neighbours);
  candidates.insert(candidates.end(), neighbours.begin(), neighbours.end());
  if (moreCandidates) moreCandidates(candidates);
  const std::string own = getOwnAddress();
  machinesToAddresses(candidates, own);
  if (!own.empty()) addNearbyAddresses(candidates, own);
  // Strips leading slashes: "\\PC7" becomes "PC7". For slashes alone the search gives npos, which
  // min cuts to the length, leaving an empty string.
  for (std::string& c : candidates) c.erase(0, std::min(c.size(), c.find_first_not_of("/\\")));
  lines.clear();
  addresses.clear();
  scan.ownName = addressToHostName(own);
  scan.scan(lines, addresses, candidates, scanMs);
  return lines;
}

bool TLanSearch::startListening(TNetz& n) {
  listener.gameCode = n.gameCode;
  searcher.gameCode = n.gameCode;
  // Builds the answer from the table's present state at each call. It holds n by reference, so n
  // must outlive the listening.
  listener.hostAnswer = [&n]() -> std::string {
    if (!n.active() || !n.isActingHost()) return {};
    uint8_t status[9], sub[9];
    for (int s = 0; s <= 8; ++s) status[s] = n.seats[s].status, sub[s] = n.seats[s].substitute;
    return buildUniInfo(n.settings, status, sub);
  };
  return listener.udpStart(true, true);
}

void TLanSearch::stopListening() {
  listener.udpStop();
  listener.hostAnswer = nullptr;
}

void TLanSearch::poll() {
  if (listener.started()) listener.poll();
}

TLanSearch& lanSearch() {
  static TLanSearch search;
  return search;
}
