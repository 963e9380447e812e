#pragma once
// The program's one lobby client and its LAN search, and how their results
// reach the dialogs: the lobby dialog's list and buttons, the wait panel, and
// the list of games found on the local network. Everything here speaks to the
// dialogs through the dialog services only, so it runs without a window.
#include <functional>
#include <string>
#include <vector>

#include "net/landiscovery.h"
#include "net/lobbyclient.h"

class TDialogServices;
class TNetz;

// The lobby client of this run; created on first use.
THTTPServer& lobbyServer();

// Fills the lobby dialog from a view of the lobby client: the caption line,
// the list (its "|" separate the three columns), the three buttons, and with
// `reset` the first line selected and the list at its top. Opens the dialog.
void showLobbyView(TDialogServices& s, const TLobbyView& v);

// The lobby wait panel with its status line, and its end.
void showLobbyWait(TDialogServices& s, const std::string& text);
void hideLobbyWait(TDialogServices& s);

// Fills the list of games found on the local network: the first line chosen,
// the list at its top.
void fillLanGames(TDialogServices& s, const std::vector<std::string>& lines);

// Finding games on the local network: a UDP query answered by hosting
// programs, or, once UDP failed on this machine, probes of the machines near
// the own address. A hosting program answers queries through `listener`.
class TLanSearch {
 public:
  TLanSearch();
  TLanSearch(const TLanSearch&) = delete;
  TLanSearch& operator=(const TLanSearch&) = delete;

  TLanDiscovery listener, searcher;
  // Where the query goes; empty: the broadcast address.
  std::string target;
  int udpMs = 3000, scanMs = 6000;
  // Set once UDP could not be used; later searches probe instead.
  bool udpFailed = false;
  // The probing search; clearing `scan.waiting` ends it.
  TLanScan scan;
  // The addresses of the games of the last search, in the order of its lines.
  std::vector<std::string> addresses;
  // The game whose tables are searched (the list line reads its rules).
  int gameKind = 1;
  std::string spielers = " Spieler";
  // Extra candidates of the probing search (the machines near the own
  // address are always added).
  std::function<void(std::vector<std::string>& candidates)> moreCandidates;

  // The search with an empty address field: the lines of the games found.
  std::vector<std::string> search();

  // While this machine hosts a table on the local network its settings
  // answer the queries; `poll` each frame.
  bool startListening(TNetz& n);
  void stopListening();
  void poll();
};

TLanSearch& lanSearch();
