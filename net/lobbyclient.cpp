/*
 * Drives a game lobby from the client side: it picks a server from a list, shows rooms and games,
 * and creates, joins or leaves a game. Every exchange with a server goes through request(), which
 * hands the transfer to a worker thread and runs program frames until a reply, an error or the
 * time limit. Because frames run inside a request, other calls can arrive in the middle of one;
 * counters, channels and the state variable keep them apart. Replies are parsed into the server,
 * room and game tables, from which the views are built. Button presses and back() then move the
 * state, and tick() refreshes what is shown.
 */
#include "net/lobbyclient.h"

#include <chrono>

#include "net/netsettings.h"

namespace {

// Network waits run on real time, whatever clock the game uses.
uint32_t nowMs() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
// Unsigned subtraction keeps the result right when the 32-bit tick wraps, as long as the gap stays
// below 2^31 ms.
int32_t since(uint32_t then) { return static_cast<int32_t>(nowMs() - then); }

}  // namespace

THTTPServer::THTTPServer() = default;

// Worker threads must be joined before their std::thread objects are destroyed, otherwise the
// program terminates.
THTTPServer::~THTTPServer() { reapWorkers(true); }

// With all set, each worker is told to cancel and then waited for. Otherwise only workers that
// have set finished are joined, so the call hardly waits; a request given up earlier stays in the
// list until then.
void THTTPServer::reapWorkers(bool all) {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (all) it->req->cancel = true;
    if (all || it->req->finished) {
      if (it->thread.joinable()) it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

// Accepts "serverlist:" and "server:" anywhere in the argument and takes the rest of it as the
// address; 11 and 7 are the lengths of the two keys. "server:abc" sets the address "abc" and
// singleServer, after which openLobby builds its list without asking a list server. The early
// return keeps a "server:" inside a list address from being taken as the second key.
void THTTPServer::useArgument(const std::string& arg) {
  size_t at = arg.find("serverlist:");
  if (at != std::string::npos) {
    serverListAddress = arg.substr(at + 11);
    return;
  }
  at = arg.find("server:");
  if (at != std::string::npos) {
    serverListAddress = arg.substr(at + 7);
    singleServer = true;
  }
}

std::string THTTPServer::fragment(const std::string& key) const {
  return hooks.fragment ? hooks.fragment(key) : key;
}

void THTTPServer::frame() {
  if (hooks.runFrame)
    hooks.runFrame();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void THTTPServer::status(const std::string& text) {
  if (hooks.showStatus) hooks.showStatus(text);
}

void THTTPServer::unstatus() {
  if (hooks.hideStatus) hooks.hideStatus();
}

// request() raises nested on entry and lowers it at the end, so this is false during the whole of
// a request, including the frames it runs. Periodic refreshes rely on that to stay out of a
// running exchange.
bool THTTPServer::isIdle() const { return busy_[2] == 0 && waiting + running + nested == 0; }

THTTPServer::Reply THTTPServer::request(const std::string& url, int expectedId, const std::string& statusText,
                                        int channel) {
  ++nested;
  if (channel < 1 || channel > 3) channel = 1;
  reapWorkers(false);
  // The worker gets its own copy of everything it needs, so later changes to address, port or kind
  // don't affect a transfer under way.
  auto req = std::make_shared<TLobbyRequest>();
  req->id = ++nextId_;
  req->url = url;
  req->relay = kind == 3;
  req->relayHost = address;
  req->relayPort = port + 1;
  req->playerName = playerName;
  req->gameCode = gameCode;
  req->sourceAddress = sourceAddress;
  req->httpLibrary = httpLibrary;
  const int limit = req->relay ? relayLimitMs : httpLimitMs;
  req->limitMs = limit;
  const uint32_t start = nowMs();

  Reply out;
  // Channels 1 and 2 carry one request at a time; a request started inside
  // another one's frames waits for its channel.
  bool abandoned = false;
  if (channel != 3) {
    ++waiting;
    // The wait ends after channelWaitMs even if the channel is still in use, and the request then
    // goes ahead. busy_ is therefore a count that can exceed 1.
    while (busy_[channel] > 0 && since(start) < channelWaitMs) {
      if (state == lsClosing) {
        abandoned = true;
        break;
      }
      frame();
    }
    --waiting;
  }
  // No worker was started yet, so only nested has to be balanced before leaving.
  if (abandoned) {
    --nested;
    ++requestsFinished;
    out.error = true;
    return out;
  }
  ++busy_[channel];
  ++running;
  // The thread holds its own shared_ptr, so the request state outlives this call when it gives up
  // early. finished is set last, which lets reapWorkers join without a long wait.
  workers_.push_back({req, std::thread([req] {
                        fetchLobbyRequest(*req);
                        req->finished = true;
                      })});
  if (!statusText.empty()) status(statusText);
  bool done = false, error = false;
  for (;;) {
    frame();
    // lsClosing ends requests on channels 1 and 2. Channel 3 is exempt because disconnect() sends
    // its CLOSE while in exactly that state.
    if (channel != 3 && state == lsClosing) error = true;
    done = req->done.load(std::memory_order_acquire);
    error = error || req->error.load(std::memory_order_acquire);
    const int32_t elapsed = since(start);
    // Each request lasts at least 50 ms, even when the reply is there at once. elapsed also
    // includes the time spent waiting for the channel.
    if (elapsed >= 50 && (done || error || elapsed > limit)) break;
  }
  if (!statusText.empty()) unstatus();
  // A request that could not be made says why (the HTTP library is missing).
  if (req->error.load(std::memory_order_acquire) && !req->failure.empty() && hooks.diagnostic) hooks.diagnostic(req->failure);
  --running;
  --busy_[channel];
  if (done && !error) {
    // The worker writes the reply, so it is read only after the acquire load has seen done.
    out.text = req->reply;
  } else {
    // Whatever this worker still receives stays in its own state.
    req->cancel = true;
    done = false;
  }
  out.done = done;
  out.error = error;

  // An expectedId of 0 skips the check, as refreshAddress does. Otherwise the text is replaced by
  // what checkReplyId returns, and a failed check counts as no reply.
  if (out.done && expectedId != 0) {
    const TReplyCheck c = checkReplyId(out.text, expectedId, state, kind == 0 && servers.count() == 0 && !singleServer,
                                       {waiting, running, nested});
    if (c.failed) out.done = false;
    if (!c.message.empty() && hooks.diagnostic) hooks.diagnostic(c.message);
    out.text = c.reply;
  }
  // Callers use the text without looking at done, so it must be empty whenever the request did not
  // succeed.
  if (!out.done) out.text.clear();
  --nested;
  ++requestsFinished;
  return out;
}

// ---- Choosing a server ---------------------------------------------------------------

bool THTTPServer::tryServer(const std::string& addr, int serverKind) {
  kind = serverKind;
  const std::string saved = address;
  // request() copies address into relayHost, so it has to name the tried server for both calls;
  // the old value is restored before the return.
  address = addr;  // a relay request goes to this entry
  const Reply st = request(addr + "?ACTION=GET_STATE", laGetState, "", 1);
  bool accepted = st.text == "OK";
  if (st.text == "BANNED") banned = true;
  const Reply w = request(addr + "?ACTION=GET_STATE2" + urlSuffix(), laGetState2, "", 1);
  welcome = w.text;
  // A leading '*' refuses the server even if its state was OK: "*Full" gives false and leaves
  // "Full" as the welcome text.
  if (!welcome.empty() && welcome[0] == '*') {
    accepted = false;
    welcome.erase(0, 1);
  }
  address = saved;
  return accepted;
}

// Walks the server list from nextServer to the first usable entry. Entries of kind 0 to 3 are
// contacted, while kinds 10 and 20 are taken unasked if their number2 is above 10. The position
// after the taken entry is remembered, so opening again goes on with the next one; a walk without
// success starts over at 0.
void THTTPServer::openLobby(int mode) {
  if (mode != 1) return;
  banned = false;
  hosting = false;
  state = lsConnecting;
  kind = 0;
  servers = {};
  welcome.clear();
  std::string list;
  if (singleServer) {
    list = singleServerList(serverListAddress);
  } else {
    list = request(serverListAddress + "?ACTION=GET_SERVERLIST", laGetServerList, fragment("f_verbindenhaupt"), 1).text;
  }
  parseLobbyTable(list, servers, nowMs());
  splitServerAddresses(servers);

  int taken = -1, lastKind = -1;
  for (int i = nextServer; i < servers.count(); ++i) {
    const TLobbyEntry& e = servers.entries[i];
    lastKind = e.number1;
    refreshSeconds = e.number2;
    std::string t, l;
    splitServerTitle(e.text, t, l);
    if (e.number1 >= 0 && e.number1 <= 3) status(fragment("f_verbindenmit") + t + "..");
    // Set before tryServer because request() derives the relay port from it.
    port = e.number3;
    if ((e.number1 == 10 || e.number1 == 20) && e.number2 > 10) {
      taken = i;
      break;
    }
    if (e.number1 >= 0 && e.number1 <= 3) {
      if (tryServer(e.name, e.number1)) {
        taken = i;
        break;
      }
    }
  }
  if (taken >= 0) {
    const TLobbyEntry& e = servers.entries[taken];
    address = e.name;
    splitServerTitle(e.text, title, letters);
    kind = e.number1;
    refreshSeconds = e.number2;
    port = e.number3;
    nextServerShown = taken + 1 < servers.count();
    // Keeps the last decimal digit only: 123 gives 3.
    serverMode = e.number3Received % 10;
    refreshTick = nowMs();
    state = lsConnected;
    nextServer = taken + 1;
  }
  if (lastKind >= 0 && lastKind <= 3) unstatus();

  const std::string caption = fragment("f_internetspiel");
  // After a walk without success a ban is reported first, then a welcome text starting with '!',
  // shown without that mark, and only then the general message.
  if (taken < 0) {
    state = lsNotConnected;
    nextServer = 0;
    if (lastKind < 0 || lastKind <= 3) {
      if (banned) {
        if (hooks.message && hooks.message(39) == 6 && hooks.helpText) hooks.helpText("eula");
      } else if (!welcome.empty() && welcome[0] == '!') {
        if (hooks.messageBox) hooks.messageBox(welcome.substr(1), caption, false);
      } else if (hooks.message) {
        hooks.message(28);
      }
    }
    return;
  }
  const TLobbyEntry& e = servers.entries[taken];
  // An entry of kind 10 is just a text to show. The state was set to lsConnected above and has to
  // be taken back, as there is no server behind the entry.
  if (kind == 10) {
    state = lsNotConnected;
    if (hooks.messageBox) hooks.messageBox(e.text, caption, false);
    return;
  }
  if (kind == 20) {
    // An address from the list is opened only over https, only when the user
    // agrees, and the program keeps running.
    state = lsNotConnected;
    const bool https = e.name.rfind("https://", 0) == 0;
    if (!https) {
      if (hooks.messageBox) hooks.messageBox(e.text, caption, false);
      return;
    }
    if (hooks.messageBox && hooks.messageBox(e.text + "\r" + e.name, caption, true) == 6 && hooks.openUrl)
      hooks.openUrl(e.name);
    return;
  }
  previousState = lsConnected;
  // tick() ignores lsWelcome, so no periodic refresh starts while the welcome is up.
  state = lsWelcome;
  std::string line = fragment("f_willkommen") + title + "\".";
  if (welcome.empty())
    line += "\r" + fragment("f_spielernamen");
  else
    line += " \r" + welcome + "\r" + fragment("f_spielernamen");
  if (hooks.showWelcome) hooks.showWelcome(line, nextServerShown);
}

std::string THTTPServer::getPublicAddress(const std::string& statusText) {
  // Goes to the list address and not to a chosen server's, so no lobby has to be opened first.
  const Reply r = request(serverListAddress + "?ACTION=GET_IP", laGetIp, statusText, 1);
  return validPublicAddress(r.text);
}

// ---- Rooms, games, navigation -----------------------------------------------------------

void THTTPServer::tick() {
  if (!isIdle()) return;
  if (state != lsConnected && state != lsInRoom && state != lsInGame) return;
  if (since(refreshTick) <= refreshIntervalMs(refreshSeconds)) return;
  refreshTick = nowMs();
  if (state == lsConnected) {
    getRoomList(true);
    showRooms(false);
  } else if (state == lsInRoom) {
    if (isRelayServer())
      getGameList(true);
    else
      refreshAddress(true);
  } else {
    refreshAddress(true);
  }
}

// A periodic call shows no status text, uses channel 2 and is dropped if a request is running. The
// refresh button passes true as well. The table is only filled here; callers show it with
// showRooms().
void THTTPServer::getRoomList(bool periodic) {
  refreshTick = nowMs();
  if (periodic && !isIdle()) return;
  previousState = state;
  // tick() does nothing in lsListing, so the frames run by the request can't start another
  // refresh. The former state is put back before the reply is used.
  state = lsListing;
  const Reply r = request(lobbyUrl(address, "GET_ROOMLIST", "", urlSuffix()), laGetRoomList,
                          periodic ? std::string() : fragment("f_raumlesen"), periodic ? 2 : 1);
  state = previousState;
  parseLobbyTable(r.text, rooms, nowMs());
}

// The same parameter serves for listing and for creating games, so a new game is announced for the
// room, and with the password, whose list is on screen.
std::string THTTPServer::gameListParam() const {
  return std::to_string(roomId) + (isPrivateGame() ? privatePart(password) : std::string());
}

// Works like getRoomList, but also shows the result. The state must be restored before showList(),
// which tests it.
void THTTPServer::getGameList(bool periodic) {
  refreshTick = nowMs();
  if (periodic && !isIdle()) return;
  previousState = state;
  state = lsListing;
  const Reply r = request(lobbyUrl(address, "GET_GAMELIST", gameListParam(), urlSuffix()), laGetGameList,
                          periodic ? std::string() : fragment("f_spiellist"), periodic ? 2 : 1);
  state = previousState;
  parseLobbyTable(r.text, games, nowMs());
  showList(false);
}

void THTTPServer::showRooms(bool reset) {
  // Depends on the order of the state constants: nothing is drawn in lsClosing or a state below
  // it.
  if (state <= lsClosing) return;
  TLobbyView v;
  v.reset = reset;
  if (rooms.valid)
    for (const TLobbyEntry& room : rooms.entries) v.lines.push_back(roomListLine(room));
  v.caption = fragment("f_raeume") + title + ":";
  v.button[1] = fragment("f_raumbetreten");
  v.buttonEnabled[1] = true;
  v.buttonShown[2] = false;
  v.button[3] = fragment("f_aktualisieren");
  // selected_ counts from 1, and 0 means no selection. Lines are in the order of rooms.entries, so
  // selected_ - 1 is the index of the room.
  if (reset) selected_ = v.lines.empty() ? 0 : 1;
  if (hooks.showLobby) hooks.showLobby(v);
}

void THTTPServer::showList(bool reset) {
  if (state <= lsClosing) return;
  TLobbyView v;
  v.reset = reset;
  // Without a valid table the lines of the last good list stay on view.
  if (games.valid) {
    gameLines.clear();
    if (!isRelayServer()) {
      const int ms = probeMsForGames(games.count());
      const int before = state;
      state = lsListing;
      status(fragment("f_spiellist"));
      for (const TLobbyEntry& g : games.entries) {
        const std::string line = hooks.probe ? hooks.probe(g.name, ms) : std::string();
        // A game that doesn't answer still gets a line, because lobbyButton uses one index for
        // both gameLines and games.entries.
        gameLines.push_back(line.empty() ? g.name + " (SCHLECHTE/KEINE VERBINDUNG)" : g.name + " " + line);
      }
      unstatus();
      state = before;
    } else {
      for (const TLobbyEntry& g : games.entries) gameLines.push_back(relayGameLine(g));
    }
  }
  v.lines = gameLines;
  v.caption = isPrivateGame() ? fragment("f_spieleprivat") + password + ":" : fragment("f_spielevon") + roomName + ":";
  if (reset) selected_ = v.lines.empty() ? 0 : 1;
  v.button[1] = fragment("f_teilnehmen");
  // Has to follow the reset of selected_ above, since joining is enabled only when a listed line
  // is selected.
  v.buttonEnabled[1] = selected_ > 0 && selected_ <= static_cast<int>(v.lines.size());
  v.button[2] = fragment("f_open");
  v.button[3] = fragment("f_aktualisieren");
  if (hooks.showLobby) hooks.showLobby(v);
}

void THTTPServer::lobbyButton(int b) {
  if (state == lsConnected) {
    if (b == 1) enterRoom(selected_ - 1);
    if (b == 3) {
      getRoomList(true);
      showRooms(false);
    }
    return;
  }
  if (state != lsInRoom) return;
  if (b == 1) {
    const int i = selected_ - 1;
    if (i < 0 || i >= games.count() || i >= static_cast<int>(gameLines.size())) return;
    // On a server whose letters contain 'Z', the game's line must show the option text the server
    // prescribes. The first row with a positive value decides: if row 1 gives 0 and row 2 gives 3,
    // only the text for row 2, value 3 is looked for.
    if (letters.find('Z') != std::string::npos) {
      for (int row = 1; row <= 8; ++row) {
        const int v = serverRowValue(letters, row);
        if (v <= 0) continue;
        if (gameLines[i].find(netOptionText(gameKind, row, v)) == std::string::npos) {
          const int saved = state;
          // Keeps tick() from refreshing while the notice is open; the state is put back
          // afterwards and the join is dropped.
          state = lsNotConnected;
          if (hooks.notice) hooks.notice(11);
          state = saved;
          return;
        }
        break;
      }
    }
    joinGame(games.entries[i].name);
  } else if (b == 2) {
    createGame();
  } else if (b == 3) {
    getGameList(true);
  }
}

void THTTPServer::enterRoom(int index) {
  if (!rooms.valid || index < 0 || index >= rooms.count()) return;
  roomId = rooms.entries[index].number1;
  roomName = rooms.entries[index].name;
  // getGameList(false) shows the list without a reset, so the join button stays disabled until a
  // line is selected.
  selected_ = 0;
  getGameList(false);
  state = lsInRoom;
}

// The reply is not looked at: the game is opened whatever the server says. hosting makes
// refreshAddress repeat the announcement and back() close the game at the server.
void THTTPServer::createGame() {
  request(lobbyUrl(address, "CREATE", gameListParam()), laCreate, fragment("f_einl3"), 1);
  state = lsInGame;
  hosting = true;
  if (hooks.hostGame) hooks.hostGame();
}

void THTTPServer::announce(bool periodic) {
  request(lobbyUrl(address, "CREATE", gameListParam()), laCreate, "", periodic ? 2 : 1);
}

// While hosting a running game, the announcement takes the place of the plain address refresh.
void THTTPServer::refreshAddress(bool periodic) {
  refreshTick = nowMs();
  if (hosting && state == lsInGame)
    announce(periodic);
  else
    request(lobbyUrl(address, "IPREFRESH"), 0, "", periodic ? 2 : 1);
}

void THTTPServer::joinGame(const std::string& host) {
  // connectFailed() returns to this state when the connection doesn't come about.
  previousState = state;
  state = lsDirectConnecting;
  if (isRelayServer()) {
    const int i = selected_ - 1;
    // Takes at most 32 characters of the game's text and cuts them at a '~' that has more than
    // three characters before it: "Table~x" becomes "Table", while "ab~x" stays whole.
    std::string t = i >= 0 && i < games.count() ? games.entries[i].text.substr(0, 32) : std::string();
    const size_t tilde = t.find('~');
    if (tilde != std::string::npos && tilde > 3) t.resize(tilde);
    const std::string text = fragment("f_teilnehmenan") + t + "..";
    disconnect(true, text);
    // The request inside disconnect() removes its status text when it ends, so the text is shown
    // again for the connection that follows.
    status(text);
  } else {
    status(fragment("f_verbindenmit") + host + "..");
  }
  if (hooks.joinHost) hooks.joinHost(host);
}

// Goes back one level: from a game to the room, from the room to the room list, from there out of
// the lobby. A private game has no room list above it, so leaving its room disconnects. From
// lsNotConnected the room is entered again and its games are fetched anew.
void THTTPServer::back() {
  if (state == lsInGame || state == lsDirectConnecting) {
    if (hosting) {
      request(lobbyUrl(address, "CLOSE", "1"), laClose, fragment("f_verlassen"), 1);
      hosting = false;
    }
    state = lsInRoom;
    showList(true);
  } else if (state == lsInRoom) {
    if (isPrivateGame()) {
      state = lsNotConnected;
      disconnect(false);
    } else {
      state = lsConnected;
      showRooms(true);
    }
  } else if (state == lsNotConnected) {
    state = lsInRoom;
    if (hooks.closeNetDialog) hooks.closeNetDialog();
    getGameList(false);
    // The list is already on view from getGameList; this second call resets the selection to the
    // first line.
    showList(true);
  } else {
    disconnect(false);
  }
}

void THTTPServer::disconnect(bool hideOnly, const std::string& text) {
  state = lsClosing;
  // Channel 3 neither waits for a busy channel nor fails in lsClosing, so the CLOSE goes out even
  // when this is called from a frame of another request.
  request(lobbyUrl(address, "CLOSE"), laClose, text.empty() ? fragment("f_trennen") : text, 3);
  state = lsNotConnected;
  hosting = false;
  if (hooks.closeLobby) hooks.closeLobby(hideOnly);
}

void THTTPServer::connectFailed() {
  // A failure reported after the user has already gone back must not change the state, so it
  // counts only while still connecting.
  if (!isActive() || state != lsDirectConnecting) return;
  if (hooks.message) hooks.message(27);
  state = previousState;
  unstatus();
}
