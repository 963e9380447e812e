#include "app/netactions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/gameoptionsdialogs.h"
#include "app/glapp.h"
#include "app/lobbyshell.h"
#include "app/netdialogs.h"
#include "app/shellhelpers.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "net/netgame.h"
#include "net/netplay.h"
#include "net/netsession.h"
#include "net/netsettings.h"
#include "net/relayjoin.h"
#include "platform/rng.h"
#include "platform/text.h"

namespace {

// The lines of the chat list; the list shows them all and scrolls to the last.
std::vector<std::string> chatLines;

TNetz& netz() { return netSession().net; }

bool shown(Tglapp& app, int32_t d) { return d != 0 && app.svc.isDialogShown(d); }

std::string F(Tglapp& app, std::string_view key) { return app.svc.getFragment(kt::cp(key)); }

void setStatus(Tglapp& app, const std::string& text) {
  if (netInfoLabel) app.svc.setCaption(netGameDlg, netInfoLabel, text);
}

// The own figure: from the first figure entry a voice of 1..3, else 4..6.
void pickOwnFigure(Tglapp& app) {
  const int entry = netFigureList ? app.svc.getTopIndex(netGameDlg, netFigureList) : 1;
  const int base = entry == 2 ? 4 : 1;
  cg.gs.setupAt(1).voice = base + kt::gameRandom().below(3);
}

int chosenPlayers(const TNetz& n) {
  return std::max(1, leadingNumber(netOptionText(n.settings.gameKind, 1, std::max(1, n.settings.rows[1]))));
}

// The rule rows and seat skills of the dialog as the acting host chose them.
void readRows(Tglapp& app, TNetz& n) {
  for (int r = 1; r <= 8; ++r) {
    const int count = netOptionCount(n.settings.gameKind, r);
    if (count <= 0) continue;
    n.settings.rows[r] = std::clamp(app.svc.getTopIndex(netGameDlg, netRuleIds[r]), 1, count);
  }
  for (int s = 1; s <= 8; ++s) n.settings.seatChoice[s] = std::clamp(app.svc.getTopIndex(netGameDlg, netSeatSkillIds[s]), 1, 3);
}

// A choice list is drawn by the elements made with it (its arrows and its value
// box): they show, grey out and move with it.
void showList(Tglapp& app, int32_t list, bool visible) {
  if (list <= 0) return;
  app.svc.setVisible(netGameDlg, list, visible);
  app.showMembers(netGameDlg, list, visible);
}

void enableList(Tglapp& app, int32_t list, bool enabled) {
  if (list <= 0) return;
  app.svc.setEnabled(netGameDlg, list, enabled);
  app.svc.enableMembers(netGameDlg, list, enabled);
}

void placeList(Tglapp& app, int32_t list, int y) {
  if (list <= 0) return;
  for (int32_t e = list; e <= list + 3; ++e) app.svc.setElementY(netGameDlg, e, y);
}

void showCountdown(Tglapp& app, int seconds) {
  TShellServices& s = app.svc;
  TNetz& n = netz();
  if (seconds < 0) setStatus(app, "");
  else setStatus(app, F(app, "f_gamestarts") + std::to_string(seconds) + F(app, "f_sek"));
  const bool running = seconds >= 0;
  s.setEnabled(netGameDlg, netReadyCheck, !running);
  for (int u = 1; u <= 8; ++u) {
    enableList(app, netSeatKindIds[u], !running && n.isActingHost());
    enableList(app, netSeatSkillIds[u], !running && n.isActingHost());
  }
  s.setVisible(netGameDlg, netGameStartBtn, !running && n.isActingHost());
  s.setEnabled(netGameDlg, netGameAbortBtn, !running || n.isActingHost());
}

// A result waiting for "Weiter" ends with the network game. Its box goes
// before anything else opens: closed later, it would put the dialog it
// covered back on top of the menus that follow.
void endResultWait(Tglapp& app) {
  if (!netSession().play().resultWaiting()) return;
  app.svc.closeDialog(app.dialogs.ids.messageDialog);
  app.modalActive() = 0;
}

void addressBox(Tglapp& app) {
  const std::string own = getOwnAddress();
  std::string text = F(app, "f_lochost") + ": " + addressToHostName(own) + "\r";
  text += F(app, "f_locip") + ": " + own;
  // The address the internet sees, from a lobby server when one is named.
  THTTPServer& l = lobbyServer();
  if (!l.serverListAddress.empty()) {
    const std::string outside = l.getPublicAddress(F(app, "f_ipauslesen"));
    if (!outside.empty()) text += "\r" + F(app, "f_internetip") + ": " + outside;
  }
  app.svc.messageBox(text, "IP");
}

THTTPServer& lobby() { return lobbyServer(); }

bool lobbyWelcome() { return lobby().state == lsWelcome; }

// The join dialog while a search or a connection runs: fields locked and the
// status line telling what happens.
void lanScanStart(Tglapp& app, bool connecting) {
  TShellServices& s = app.svc;
  const std::string host = s.getCaption(netJoinDlg, netJoinHostEdit);
  s.setEnabled(netJoinDlg, netJoinHostEdit, false);
  s.setEnabled(netJoinDlg, netJoinConnectBtn, false);
  const std::string trimmed = host.empty() || host.front() != ' ' ? host : host.substr(1);
  s.setCaption(netJoinDlg, netJoinStatusLabel,
               connecting || !trimmed.empty() ? F(app, "f_verbindunghs") + trimmed + ".." : F(app, "f_netzscan"));
}

void lanScanDone(Tglapp& app, const std::string& text) {
  TShellServices& s = app.svc;
  s.setEnabled(netJoinDlg, netJoinHostEdit, true);
  s.setEnabled(netJoinDlg, netJoinConnectBtn, true);
  if (lobby().isActive()) {
    lobby().connectFailed();
    return;
  }
  s.setCaption(netJoinDlg, netJoinStatusLabel, text.empty() ? F(app, "f_feldleer") : text);
}

// kind 1 leaves the lobby, 2 goes back one step, 3 hides it for the match.
void leaveLobby(Tglapp&, int kind) {
  TNetz& n = netz();
  THTTPServer& l = lobby();
  n.countdown.active = false;
  if (l.isActive()) {
    if (kind == 1) l.disconnect(false);
    else if (kind == 2) l.back();
    else if (kind == 3) l.disconnect(true, "Internetspiel starten..");
  } else if (kind == 2 && isRelayGame()) {
    l.state = lsNotConnected;
    l.back();
  }
}

// Abort: stops a running countdown; otherwise the table is left.
void abortNetGame(Tglapp& app) {
  TNetz& n = netz();
  if (n.countdown.active) {
    n.countdown.active = false;
    n.countdown.shownSeconds = -1;
    n.pushGameStart(1);
    showCountdown(app, -1);
    return;
  }
  const bool relayed = isRelayGame();
  if (!relayed) leaveLobby(app, 2);
  if (n.hostFlag) {
    lanSearch().stopListening();
    app.svc.closeHost();
  } else {
    n.expectedDisconnect = true;
    app.svc.closeClient();
  }
  if (relayed) {
    app.svc.closeDialog(netGameDlg);
    leaveLobby(app, 2);
    lanScanDone(app, "");
  } else {
    lanScanDone(app, "");
    app.svc.closeDialog(netGameDlg);
  }
}

void prepareHostDialog(Tglapp& app) {
  TShellServices& s = app.svc;
  const std::string player = s.getCaption(netGameDlg, netPlayerNameEdit);
  s.setCaption(netHostDlg, netHostNameEdit, player.substr(0, 21) + F(app, "f_sspiel"));
  s.setCaption(netHostDlg, 1, F(app, "f_einl1") + netCaption(app) + F(app, "f_einl2"));
  s.setCaption(netHostDlg, netHostNameEdit - 1, F(app, "f_bittespielname"));
  s.setCaption(netHostDlg, netHostNameEdit - 2, "Name:");
  for (int32_t e : {netHostFigureList, netHostFigureList + 1, netHostPrivateCheck, netHostHelpBtn, netHostPasswordEdit,
                    netHostPasswordLabel, netHostServerBtn})
    s.setVisible(netHostDlg, e, false);
  s.openDialog(netHostDlg);
}

// The host dialog as the lobby's welcome: the player's name for the lobby,
// the private area and the choice of another server.
void showWelcome(Tglapp& app, const std::string& line, bool nextServer) {
  TShellServices& s = app.svc;
  s.setCaption(netHostDlg, 1, F(app, "f_internetspiel"));
  s.setCaption(netHostDlg, netHostNameEdit - 1, line);
  s.setCaption(netHostDlg, netHostNameEdit - 2, "Name:");
  s.setCaption(netHostDlg, netHostNameEdit, s.getCaption(netGameDlg, netPlayerNameEdit));
  for (int32_t e : {netHostFigureList, netHostFigureList + 1, netHostPrivateCheck, netHostHelpBtn, netHostPasswordEdit,
                    netHostPasswordLabel})
    s.setVisible(netHostDlg, e, true);
  s.setVisible(netHostDlg, netHostServerBtn, nextServer);
  s.openDialog(netHostDlg);
}

// The own game leaves the lobby's view: a welcome is dropped, an
// announcement ends.
void releaseLobby() {
  THTTPServer& l = lobby();
  if (l.state == lsWelcome) {
    l.disconnect(false);
  } else if (l.isActive()) {
    l.state = lsInRoom;
    l.hosting = false;
  }
}

// The welcome's OK: the player enters the lobby under the chosen name; a
// private area is the room of the name's password.
void announceInternetGame(Tglapp& app) {
  TShellServices& s = app.svc;
  TNetz& n = netz();
  THTTPServer& l = lobby();
  s.closeDialog(netHostDlg);
  netEvent(app, 8, "");
  std::string name = s.getCaption(netHostDlg, netHostNameEdit);
  s.setCaption(netGameDlg, netPlayerNameEdit, name);
  s.setTopIndex(netGameDlg, netFigureList, s.getTopIndex(netHostDlg, netHostFigureList));
  pickOwnFigure(app);
  const bool isPrivate = s.isChecked(netHostDlg, netHostPrivateCheck);
  // The password travels apart from the name the lobby shows everybody.
  l.password = isPrivate ? s.getCaption(netHostDlg, netHostPasswordEdit) : std::string();
  n.ownName = name.substr(0, 32);
  l.playerName = n.ownName;
  if (l.isPrivateGame()) {
    l.getRoomList(false);
    l.enterRoom(0);
  } else {
    l.lobbyButton(3);
  }
}

void connectAction(Tglapp& app) {
  TShellServices& s = app.svc;
  TNetz& n = netz();
  lanScanStart(app, false);
  s.setChecked(netGameDlg, netReadyCheck, false);
  std::string text = s.getCaption(netJoinDlg, netJoinHostEdit);
  const bool listed = !text.empty() && text.front() == ' ';
  if (listed) {
    // An address taken from the list of found games: connected, not kept in the field.
    s.setCaption(netJoinDlg, netJoinHostEdit, "");
    text.erase(0, 1);
  }
  n.ownSeat = 0;
  // The host's settings are read with this game's option rows, and a host of
  // another game does not seat this machine.
  useNetGame(n, cg.gameKind());
  if (!text.empty()) {
    n.ownName = s.getCaption(netGameDlg, netPlayerNameEdit).substr(0, 32);
    // A game a relay server listed is joined at the relay by its number.
    if (listed && isRelayGame()) {
      if (!connectRelayed(n, lobby(), text)) n.notice(101);
      return;
    }
    n.relayGame = false;
    if (!n.connect(0, text, false)) n.notice(101);
    return;
  }
  TLanSearch& search = lanSearch();
  search.gameKind = cg.gameKind() == gkCanasta ? gkCanasta : gkTolb;
  search.spielers = F(app, "f_spielers");
  const std::vector<std::string> lines = search.search();
  if (lines.empty()) {
    n.notice(103);
    return;
  }
  lanScanDone(app, "");
  fillLanGames(s, lines);
  s.openDialog(lanGamesDlg);
}

void netMenuAction(Tglapp& app, int32_t, int32_t e) {
  if (e == 2) app.svc.closeDialog(netMenuDlg);
  else if (e == netMenuJoinBtn) {
    lanScanDone(app, "");
    app.svc.openDialog(netJoinDlg);
  } else if (e == netMenuHostBtn) {
    prepareHostDialog(app);
  }
}

void netHostAction(Tglapp& app, int32_t, int32_t e) {
  TShellServices& s = app.svc;
  if (isRelayGame()) s.setVisible(lobbyDlg, lobbyBtn2, true);
  if (e == netHostServerBtn) {
    s.closeDialog(netHostDlg);
    releaseLobby();
    lobby().connect();
  } else if (e == netHostHelpBtn) {
    s.showMessage(33);
  } else if (e == netHostBackBtn) {
    s.closeDialog(netHostDlg);
    releaseLobby();
  } else if (e == netHostOkBtn) {
    if (lobbyWelcome()) {
      announceInternetGame(app);
    } else {
      s.closeDialog(netHostDlg);
      startNetGame(app);
    }
  }
}

void netJoinAction(Tglapp& app, int32_t, int32_t e) {
  if (e == 2) {
    lanSearch().scan.waiting = false;
    app.svc.closeDialog(netJoinDlg);
  } else if (e == netJoinConnectBtn) {
    connectAction(app);
  }
}

void lanGamesAction(Tglapp& app, int32_t, int32_t e) {
  TShellServices& s = app.svc;
  if (e == lanGamesJoinBtn) {
    s.closeDialog(lanGamesDlg);
    const int r = s.getSelIndex(lanGamesDlg, lanGamesList);
    const std::vector<std::string>& found = lanSearch().addresses;
    if (r < 1 || r > int(found.size())) return;
    // The leading blank marks an address from the list: it is not kept in the field.
    s.setCaption(netJoinDlg, netJoinHostEdit, " " + found[size_t(r - 1)]);
    s.clickElement(netJoinDlg, netJoinConnectBtn);
  } else if (e == lanGamesAbortBtn) {
    s.closeDialog(lanGamesDlg);
    lanScanDone(app, "");
  }
}

void lobbyAction(Tglapp& app, int32_t, int32_t e) {
  THTTPServer& l = lobby();
  l.selectLine(app.svc.getSelIndex(lobbyDlg, lobbyList));
  if (e == lobbyBackBtn) l.back();
  else if (e == lobbyBtn1) l.lobbyButton(1);
  else if (e == lobbyBtn2) l.lobbyButton(2);
  else if (e == lobbyBtn3) l.lobbyButton(3);
}

void chatPanelAction(Tglapp& app, int32_t, int32_t e) {
  if (e == chatPanelCloseIcon) app.svc.chatInput(2);
  else if (e == chatPanelEdit + 1) app.svc.chatInput(0);
}

void netGameAction(Tglapp& app, int32_t, int32_t e) {
  TShellServices& s = app.svc;
  TNetz& n = netz();
  if (e == netFigureList + 1 || e == netFigureList) {
    pickOwnFigure(app);
    n.pushPlayerInfo(false, 0);
    return;
  }
  if (e == netChatSendBtn) {
    const std::string text = s.getCaption(netGameDlg, netChatEditId);
    if (!text.empty()) n.sendChat(text);
    s.setCaption(netGameDlg, netChatEditId, "");
    return;
  }
  if (e == netIpBtn) {
    addressBox(app);
    return;
  }
  for (int u = 1; u <= 8; ++u)
    if (e == netSeatRemoveIds[u]) {
      n.kickSeat(u);
      s.setVisible(netGameDlg, netSeatRemoveIds[u], false);
      s.setEnabled(netGameDlg, netSeatNameIds[u], false);
      return;
    }
  if (e == netGameAbortBtn) {
    abortNetGame(app);
    return;
  }
  if (e == netGameStartBtn) {
    if (!shown(app, netGameDlg)) return;
    const int ms = lobbyServer().isActive() || isRelayGame() ? 5000 : 3000;
    n.startCountdown(1, ms);
    n.pushGameStart(ms);
    return;
  }
  // Rules, seat kinds, skills, the name and the ready box.
  updateSeatTable(app, false, false);
  if (n.isActingHost()) n.pushGameInfo();
  n.pushPlayerInfo(false, 0);
}

void installNetHooks(Tglapp& app) {
  TNetSession& session = netSession();
  TNetz& n = session.net;
  session.onEvent = [&app](int code, const std::string& text) { netEvent(app, code, text); };
  n.hooks.notice = [&app](int code, const std::string& key, bool box) {
    const std::string text = F(app, key);
    if (box) app.svc.messageBox(text, netCaption(app));
    else if (shown(app, netGameDlg)) setStatus(app, text);
    else lanScanDone(app, text);
    // A relayed game that is full or running: back to the room's game list.
    if ((code == 2 || code == 4) && isRelayGame()) leaveLobby(app, 2);
  };
  n.hooks.messageBox = [&app](const std::string& text, const std::string& caption) { app.svc.messageBox(text, caption); };
  n.hooks.plainMessage = [&app](const std::string& text) { app.svc.messageBox(text, netCaption(app)); };
  n.hooks.showChatLine = [&app](const std::string& line) { showChatLine(app, line); };
  n.hooks.message = [&app](int number, int, const std::string&) { app.svc.showMessage(number); };
  n.hooks.runFrame = [&app] { app.runFrame(true); };
  // The result of a network game waits in the message box until the player
  // continues it; the game goes on when the box is closed. The box is opened
  // on top: one merely marked shown is neither drawn nor clickable, yet its
  // wait runs on.
  TNetPlay::ResultHooks& result = session.play().resultHooks;
  result.show = [&app](const std::string& text) {
    app.messageBox(text, F(app, "f_dialog_spielergebnis"), 0, "!" + F(app, "f_weiter2"), 0, false);
  };
  result.shown = [&app] { return shown(app, app.dialogs.ids.messageDialog); };
  result.close = [&app] {
    const TFXLFrameworkIds& box = app.dialogs.ids;
    if (shown(app, box.messageDialog)) app.svc.clickElement(box.messageDialog, box.msgButtonCenter);
  };
  n.hooks.closing = [&app] { return app.isClosing(); };
  // The own speed levels go out with every keep-alive of a relayed game; a
  // relay server's settings are taken at once and again whenever the
  // environment is loaded (every deal reads the display options anew).
  n.hooks.ownSpeed = [&app] {
    const int32_t poker = optionsDlgIds[gkPoker] && pokerOptFoldSpeed
                              ? app.svc.getTopIndex(optionsDlgIds[gkPoker], pokerOptFoldSpeed)
                              : 1;
    const auto level = [](int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 127)); };
    return std::array<uint8_t, 4>{level(envparam.speedLevel), level(envparam.pace), level(envparam.dealMode),
                                  level(std::clamp(poker, 1, 3))};
  };
  n.hooks.adoptSpeed = [](const uint8_t*) { relaySpeedOver(envparam, cg.gameKind(), true, true); };
  n.hooks.lobbyConnectFailed = [] { lobby().connectFailed(); };
  n.hooks.ownFigure = [] { return int(cg.gs.setupAt(1).voice); };
  n.hooks.kicked = [&app](const std::string& text, bool close, bool) {
    if (!text.empty()) app.svc.messageBox(text, netCaption(app));
    if (close && shown(app, netGameDlg)) abortNetGame(app);
  };
  lanSearch().searcher.runFrame = [&app] { app.runFrame(true); };
  lanSearch().scan.runFrame = [&app] { app.runFrame(true); };
}

void installLobbyHooks(Tglapp& app) {
  TLobbyHooks& h = lobby().hooks;
  h.runFrame = [&app] { app.runFrame(true); };
  h.fragment = [&app](const std::string& key) { return F(app, key); };
  h.showStatus = [&app](const std::string& text) { showLobbyWait(app.svc, text); };
  h.hideStatus = [&app] { hideLobbyWait(app.svc); };
  h.message = [&app](int number) { return app.svc.showMessage(number); };
  h.messageBox = [&app](const std::string& text, const std::string& caption, bool yesNo) {
    return yesNo ? app.svc.askYesNo(text, caption) : app.svc.messageBox(text, caption);
  };
  h.showLobby = [&app](const TLobbyView& v) { showLobbyView(app.svc, v); };
  h.closeLobby = [&app](bool hideOnly) {
    if (hideOnly) app.svc.hideDialog(lobbyDlg);
    else app.svc.closeDialog(lobbyDlg);
  };
  h.showWelcome = [&app](const std::string& line, bool nextServer) { showWelcome(app, line, nextServer); };
  h.hostGame = [&app] {
    prepareHostDialog(app);
    app.svc.closeDialog(netHostDlg);
    startNetGame(app);
  };
  h.joinHost = [&app](const std::string& host) {
    app.svc.setCaption(netJoinDlg, netJoinHostEdit, " " + host);
    connectAction(app);
  };
  h.probe = [&app](const std::string& host, int ms) {
    tSimpleConnector c;
    c.runFrame = [&app] { app.runFrame(true); };
    c.gameKind = cg.gameKind() == gkCanasta ? gkCanasta : gkTolb;
    c.spielers = F(app, "f_spielers");
    return c.probe(host, netz().port, ms);
  };
  h.notice = [](int code) { netz().notice(code); };
  h.closeNetDialog = [&app] {
    if (shown(app, netGameDlg)) app.svc.closeDialog(netGameDlg);
  };
}

}  // namespace

bool isRelayGame() { return netz().internetGame && lobby().isRelayServer(); }

bool relaySpeedOver(TEnvParam& env, int32_t gameKind, bool levels, bool derived) {
  const TNetz& n = netz();
  if (!n.relaySpeedSet || !n.exchangesSpeed() || !n.clientFlag) return false;
  TSpeedSettings s;
  s.speed = env.speedLevel;
  s.displayTime = env.pace;
  s.dealing = env.dealMode;
  s.step = env.cardSpeed;
  s.delay1 = env.pause;
  s.delay2 = env.delay;
  applyRefreshSettings(n.relaySpeed, gameKind == gkPoker, s);
  // A level no list offers is no setting: the own one stays.
  if (levels) {
    if (s.speed >= 1 && s.speed <= 6) env.speedLevel = s.speed;
    if (s.displayTime >= 1 && s.displayTime <= 6) env.pace = s.displayTime;
    if (s.dealing >= 1 && s.dealing <= 2) env.dealMode = s.dealing;
  }
  if (derived && n.relaySpeed[7] == 1) {
    env.cardSpeed = s.step;
    env.pause = s.delay1;
    env.delay = s.delay2;
  }
  return true;
}

std::string netCaption(Tglapp& app) { return F(app, netz().internetGame ? "f_internetspiel" : "f_netzwerkspiel"); }

void openNetMenu(Tglapp& app) {
  netz().internetGame = false;
  netz().relayGame = false;
  app.svc.openDialog(netMenuDlg);
}

void openInternetGame(Tglapp& app) {
  TNetz& n = netz();
  n.internetGame = true;
  n.ownName = app.svc.getCaption(netGameDlg, netPlayerNameEdit).substr(0, 32);
  THTTPServer& l = lobby();
  // "serverlist:<address>" or "server:<relay>" on the command line.
  if (!app.args.empty()) l.useArgument(app.args.front());
  l.playerName = n.ownName;
  l.gameKind = cg.gameKind() == gkCanasta ? gkCanasta : gkTolb;
  l.gameCode = n.gameCode;
  // From the menu the servers are tried from the first; only "Anderer
  // Server" goes on after the one taken last.
  l.nextServer = 0;
  l.connect();
}

void showChatLine(Tglapp& app, const std::string& line) {
  chatLines.push_back(netz().stripTag(line));
  if (!netChatList) return;
  app.svc.setListEntries(netGameDlg, netChatList, chatLines);
  // The list's top index counts the rows scrolled past: the last five show.
  const int rows = 5;
  app.svc.setTopIndex(netGameDlg, netChatList, std::max(0, int(chatLines.size()) - rows));
}

void updateSeatTable(Tglapp& app, bool init, bool asHost) {
  TShellServices& s = app.svc;
  TNetz& n = netz();
  const int kind = n.settings.gameKind;
  const bool acting = n.isActingHost();
  if (init) {
    setStatus(app, "");
    n.outOfMatch = false;
    if (asHost) {
      for (int u = 1; u <= 8; ++u) {
        if (u == n.ownSeat) continue;
        n.seats[u].status = ssOpen;
        n.seats[u].name.clear();
        s.setTopIndex(netGameDlg, netSeatKindIds[u], 1);
        s.setTopIndex(netGameDlg, netSeatSkillIds[u], 2);
      }
    }
    chatLines.clear();
    s.setListEntries(netGameDlg, netChatList, chatLines);
  }
  const auto fillRuleRows = [&] {
    for (int r = 1; r <= 8; ++r) {
      const int count = netOptionCount(kind, r);
      std::vector<std::string> entries;
      for (int c = 1; c <= count; ++c) entries.push_back(netOptionText(kind, r, c));
      s.setListEntries(netGameDlg, netRuleIds[r], entries);
    }
  };
  if (init) {
    // Fresh rule rows: the first choice, Tolb's number of games at "12 Spiele".
    fillRuleRows();
    for (int r = 1; r <= 8; ++r) s.setTopIndex(netGameDlg, netRuleIds[r], kind == gkTolb && r == 3 ? 4 : 1);
  }
  if (acting) {
    readRows(app, n);
  } else {
    // A joiner's rows show the host's choices: its lists are filled for the
    // host's game (a joiner never lays the table out from the start).
    fillRuleRows();
    for (int r = 1; r <= 8; ++r)
      if (n.settings.parsed.rows[r] >= 1) s.setTopIndex(netGameDlg, netRuleIds[r], n.settings.parsed.rows[r]);
    // The host's game name is the table's title.
    if (!n.settings.gameName.empty()) s.setCaption(netGameDlg, 1, n.settings.gameName);
  }

  if (n.role <= nrSeatTable) {
    const int m = acting ? chosenPlayers(n) : std::max(1, n.settings.parsed.players);
    n.readyBox = s.isChecked(netGameDlg, netReadyCheck) ? 1 : 0;
    if (n.ownSeat >= 1) n.seats[n.ownSeat].ready = n.readyBox;
    if (acting) {
      for (int u = 1; u <= 8; ++u) {
        TNetzSeat& seat = n.seats[u];
        if (u == n.ownSeat) {
          seat.status = n.hostFlag ? ssHost : ssRemote;
          seat.substitute = 0;
        } else if (u > m) {
          if (seat.status == ssRemote) n.kickSeat(u);
          seat.status = ssBeyond;
        } else if (seat.status != ssRemote) {
          seat.status = s.getTopIndex(netGameDlg, netSeatKindIds[u]) == 2 ? ssComputer : ssOpen;
          seat.substitute = 0;
        }
      }
    }
  }

  int occupied = 0;
  for (int u = 1; u <= 8; ++u) {
    const TNetzSeat& seat = n.seats[u];
    std::string label;
    if (seat.status == ssHost || seat.status == ssRemote) {
      label = (seat.status == ssHost ? "Host: " : "Client: ") + seat.name + " " + std::string(1, char(seat.ready ? 17 : 18));
      ++occupied;
    } else if (seat.status == ssComputer) {
      ++occupied;
    }
    const bool open = seat.status == ssOpen || seat.status == ssComputer;
    showList(app, netSeatKindIds[u], open);
    enableList(app, netSeatKindIds[u], acting && !n.countdown.active);
    if (!acting && open) s.setTopIndex(netGameDlg, netSeatKindIds[u], seat.status == ssComputer ? 2 : 1);
    showList(app, netSeatSkillIds[u], seat.status == ssComputer);
    // A joiner shows the strength the host chose for a computer seat.
    if (!acting && seat.status == ssComputer && n.settings.seatChoice[u] >= 1 && n.settings.seatChoice[u] <= 3)
      s.setTopIndex(netGameDlg, netSeatSkillIds[u], n.settings.seatChoice[u]);
    s.setVisible(netGameDlg, netSeatRemoveIds[u], acting && u != n.ownSeat && !label.empty() && !n.countdown.active);
    s.setCaption(netGameDlg, netSeatNameIds[u], label);
    s.setVisible(netGameDlg, netSeatNameIds[u], !label.empty());
    s.setEnabled(netGameDlg, netSeatNameIds[u], !label.empty());
  }
  const int chosen = acting ? chosenPlayers(n) : std::max(1, n.settings.parsed.players);
  s.setVisible(netGameDlg, netGameStartBtn, acting && !n.countdown.active);
  s.setEnabled(netGameDlg, netGameStartBtn, n.allReady() && occupied == chosen);

  for (int r = 1; r <= 8; ++r) {
    const int count = netOptionCount(kind, r);
    const int hidden = countHiddenRows("", r, kind == gkTolb);
    const int k = r - hidden;
    // Tolb's rows move up one place: its first row, a player count with
    // nothing to choose, would lie on the frame's title, so it is not shown.
    const bool visible = count > 0 && k >= 1;
    s.setCaption(netGameDlg, netRuleIds[r] - 1, netOptionText(kind, r, 0));
    s.setVisible(netGameDlg, netRuleIds[r] - 1, visible);
    showList(app, netRuleIds[r], visible);
    enableList(app, netRuleIds[r], count >= 2 && acting);
    s.setElementY(netGameDlg, netRuleIds[r] - 1, int(std::lround(k * 33 * 0.92 + 70)) - 10);
    placeList(app, netRuleIds[r], int(std::lround(k * 33 * 0.92 + 74)) - 10);
  }
  if (init && asHost) n.pushGameInfo();
}

bool startNetGame(Tglapp& app) {
  TShellServices& s = app.svc;
  TNetz& n = netz();
  n.settings.gameName = s.getCaption(netHostDlg, netHostNameEdit).substr(0, 32);
  useNetGame(n, cg.gameKind());
  n.ownName = s.getCaption(netGameDlg, netPlayerNameEdit).substr(0, 32);
  s.setChecked(netGameDlg, netReadyCheck, false);
  if (isRelayGame()) {
    // Nobody hosts a relayed game: the player who announced it joins the
    // relay's table like everybody else and acts as host from the lowest seat.
    if (!connectRelayed(n, lobby(), "")) {
      s.showMessage(27);
      return false;
    }
    lobby().disconnect(true, F(app, "f_einleiten"));
    updateSeatTable(app, true, true);
    n.timer.running = false;
    n.countdown.active = false;
    s.setCaption(netGameDlg, 1, n.settings.gameName);
    pickOwnFigure(app);
    if (n.clientFlag) s.openDialog(netGameDlg);
    return true;
  }
  n.relayGame = false;
  if (!n.host(1, false)) {
    s.showMessage(38);
    return false;
  }
  updateSeatTable(app, true, true);
  // Searching machines on the local network find the table by UDP.
  if (!n.internetGame) lanSearch().startListening(n);
  n.timer.running = false;
  n.countdown.active = false;
  pickOwnFigure(app);
  s.setCaption(netGameDlg, 1, n.settings.gameName);
  s.openDialog(netGameDlg);
  return true;
}

void netEvent(Tglapp& app, int code, const std::string& text) {
  TShellServices& s = app.svc;
  TNetz& n = netz();
  switch (code) {
    case 1:
      if (n.role > nrSeatTable) break;
      n.timer.running = false;
      n.countdown.active = false;
      pickOwnFigure(app);
      s.closeDialog(netJoinDlg);
      s.closeDialog(netMenuDlg);
      s.setCaption(netGameDlg, 1, netCaption(app));
      // The name the seat gave this player (a kept default name is numbered by seat).
      s.setCaption(netGameDlg, netPlayerNameEdit, n.ownName.substr(0, 20));
      updateSeatTable(app, false, false);
      s.openDialog(netGameDlg);
      n.pushPlayerInfo(false, 0);
      break;
    case 2:
      if (n.role <= nrSeatTable && shown(app, netGameDlg)) {
        updateSeatTable(app, false, false);
        showCountdown(app, n.countdown.active ? n.countdown.shownSeconds : -1);
      }
      break;
    case 3:
      if (shown(app, netGameDlg)) s.closeDialog(netGameDlg);
      break;
    case 4:
      // The session has started the match: the table shows, the dialogs go.
      if (!isRelayGame()) lanSearch().stopListening();
      n.countdown.active = false;
      leaveLobby(app, 3);
      s.hideDialog(netGameDlg);
      s.closeDialog(gameModeDlg);
      s.closeDialog(gameStartMenuDlg);
      break;
    case 5:
      if (text == "1") n.countdown.active = false;
      showCountdown(app, n.countdown.active ? std::max(0, std::stoi(text.empty() ? "0" : text) / 1000) : -1);
      break;
    case 7: {
      // The network game is over for this machine: back to the game menu.
      endResultWait(app);
      if (shown(app, netGameDlg)) s.closeDialog(netGameDlg);
      s.setPlayState(0);
      leaveNetGame(s, app.modalActive());
      s.setDialogShown(helpPanelDlg, false);
      s.setDialogShown(tutorialPanelDlg, false);
      s.openDialog(gameStartMenuDlg);
      break;
    }
    case 14:
      // A socket error during a game ends the match: every other seat is
      // gone, the player is told, and the score list ends the match as its
      // last button would.
      if (s.view().playState == 0) break;
      endResultWait(app);
      n.brokenOff = true;
      n.markAllDropped();
      s.showMessage(32);
      if (n.active()) n.outOfMatch = true;
      s.setCaption(scoreListDlg, 2, F(app, "f_ende").substr(0, 26));
      s.openDialog(scoreListDlg);
      s.clickElement(scoreListDlg, 2);
      break;
    case 8: {
      THTTPServer& l = lobby();
      l.state = l.previousState;
      if (l.state != lsNotConnected && l.state != lsClosing && l.state != lsError) {
        l.rooms = {};
        l.showRooms(true);
      }
      break;
    }
    default: break;
  }
}

void installNetActions(Tglapp& app) {
  installNetHooks(app);
  installLobbyHooks(app);
  const auto on = [&app](const char* family, void (*action)(Tglapp&, int32_t, int32_t)) {
    app.setDialogAction(family, [&app, action](int32_t d, int32_t e) { action(app, d, e); });
  };
  on("netMenu", netMenuAction);
  on("netHost", netHostAction);
  on("netJoin", netJoinAction);
  on("netGame", netGameAction);
  on("lanGames", lanGamesAction);
  on("lobby", lobbyAction);
  on("chatPanel", chatPanelAction);
}

void releaseNetActions(Tglapp&) {
  TNetSession& session = netSession();
  session.onEvent = nullptr;
  session.play().resultHooks = {};
  session.net.hooks.notice = nullptr;
  session.net.hooks.messageBox = nullptr;
  session.net.hooks.plainMessage = nullptr;
  session.net.hooks.showChatLine = nullptr;
  session.net.hooks.message = nullptr;
  session.net.hooks.runFrame = nullptr;
  session.net.hooks.closing = nullptr;
  session.net.hooks.kicked = nullptr;
  session.net.hooks.ownSpeed = nullptr;
  session.net.hooks.adoptSpeed = nullptr;
  session.net.hooks.lobbyConnectFailed = nullptr;
  lobby().hooks = TLobbyHooks{};
  lanSearch().stopListening();
  lanSearch().searcher.runFrame = nullptr;
  lanSearch().scan.runFrame = nullptr;
  chatLines.clear();
}
