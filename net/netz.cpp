// The transport and the dispatcher of direct play.
#include "net/netz.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "net/nettext.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace {

uint32_t now() { return kt::getTickCount(); }

bool isSeat(int s) { return s >= 1 && s <= kNetzSeats; }

}  // namespace

TNetz::TNetz() : transport_(std::make_unique<TNetTransport>()) {
  chatMark = now();
  transport_->onAccept = [this](const TNetConnPtr& c) { onAccept(c); };
  transport_->onConnect = [this](const TNetConnPtr& c, bool ok) { onConnect(c, ok); };
  transport_->onData = [this](const TNetConnPtr& c) { onData(c); };
  transport_->onClosed = [this](const TNetConnPtr& c, int error) { onClosed(c, error); };
  moves.limit = 40;
  cache.limit = 200;
}

TNetz::~TNetz() {
  // The handlers must not reach a half-destroyed object.
  transport_->onAccept = nullptr;
  transport_->onConnect = nullptr;
  transport_->onData = nullptr;
  transport_->onClosed = nullptr;
}

void TNetz::poll() {
  transport_->poll();
  resumeWaiting();
}

void TNetz::log(const std::string& text) {
  if (hooks.protocol) hooks.protocol(text);
  statusText();
}

// ---- Opening and closing -----------------------------------------------------------

bool TNetz::connect(uint16_t p, const std::string& hostName, bool keepCache) {
  if (clientFlag) {
    if (!keepCache) role = nrSeatTable;
    return false;
  }
  // A hand-over inside the wait before a deal goes on waiting.
  const bool wasSyncing = syncing;
  resetSeats();
  if (keepCache) syncing = wasSyncing;
  connected = false;
  hostFlag = false;
  clientFlag = true;
  // Until the seat is granted everything else waits (a state sent at once
  // would reach the host before the join request).
  joinPending_ = true;
  // A hand-over keeps the moves already received but not yet taken.
  if (!keepCache) moves.items.clear(), cache.items.clear();
  // A new table: the speed settings of the last relay hold no more.
  if (!keepCache) relaySpeedSet = false;
  clientConn_ = transport_->connect(hostName.empty() ? "localhost" : hostName, p == 0 ? port : p);
  log("c_create.");
  if (!keepCache) role = nrSeatTable;
  return clientConn_ != nullptr;
}

bool TNetz::host(int own, bool keepCache) {
  if (hostFlag) return false;
  const bool wasSyncing = syncing;
  resetSeats();
  if (keepCache) syncing = wasSyncing;
  hostFlag = true;
  clientFlag = false;
  if (!keepCache) moves.items.clear(), cache.items.clear();
  std::string error;
  if (!transport_->listen(bindAddress, port, error)) {
    hostFlag = false;
    log("h_create failed: " + error);
    return false;
  }
  log("h_create.");
  if (!keepCache) role = nrSeatTable;
  ownSeat = std::clamp(own, 1, kNetzSeats);
  TNetzSeat& s = seats[ownSeat];
  s.name = stripTag(ownName).substr(0, 20);
  s.status = ssHost;
  s.substitute = 0;
  return true;
}

void TNetz::closeClient() {
  role = nrNone;
  countdown.active = false;
  transport_->close(clientConn_);
  clientConn_.reset();
  clientFlag = false;
  connected = false;
  joinPending_ = reconnecting_ = false;
  if (hooks.event) hooks.event(3, "");
}

void TNetz::closeHost() {
  role = nrNone;
  transport_->stopListening();
  for (int s = 1; s <= kNetzSeats; ++s) {
    transport_->close(seats[s].conn);
    seats[s].conn.reset();
  }
  hostFlag = false;
  if (hooks.event) hooks.event(3, "");
}

// ---- Sending -------------------------------------------------------------------------

bool TNetz::sendOn(const TNetConnPtr& c, const TNetzMsg& m) {
  if (!transport_->send(c, encodeNetzMsg(m))) return false;
  log("send_msg " + describeMsg(m));
  return true;
}

bool TNetz::send(TNetzMsg m, const TNetConnPtr& conn) {
  if (!(hostFlag || clientFlag) || brokenOff) return false;
  if (m.route == rtDirect && conn) return sendOn(conn, m);
  const bool joinRecord = m.msgType == JOINREQ || m.msgType == JOINRESP;
  // During a hand-over, and on a client until its seat is granted, records
  // wait in the cache and go out afterwards.
  const bool hold = (lock.active && (lock.kind == 1 || lock.kind == 2)) || (clientFlag && joinPending_);
  if (hold && !joinRecord) {
    log("cache_msg " + describeMsg(m));
    return queuePut(cache, m, conn);
  }
  return sendNow(m, conn);
}

bool TNetz::sendNow(const TNetzMsg& m, const TNetConnPtr& conn) {
  bool sent = false;
  if (hostFlag) {
    if (m.route == rtToAll || m.route == rtRelay) {
      for (int s = 1; s <= kNetzSeats; ++s) {
        if (seats[s].status != ssRemote || !seats[s].conn) continue;
        if (m.route == rtRelay && conn && seats[s].conn == conn) continue;
        sent = sendOn(seats[s].conn, m) || sent;
      }
      // Nobody to send to is not a failure of the host.
      return true;
    }
    return conn ? sendOn(conn, m) : false;
  }
  if (!clientConn_) return false;
  sent = sendOn(clientConn_, m);
  if (isSeat(ownSeat)) seats[ownSeat].lastActivity = now();
  return sent;
}

bool TNetz::sendDecision(int kind, int value, int cardIndex, const std::string& handText) {
  TNetzMsg m = initMsg();
  m.msgType = CGINPUT;
  m.subtype = static_cast<uint8_t>(kind == 7 ? 0 : kind + 1);
  m.number1 = value;
  m.number2 = cardIndex;
  // The mover's seat travels with the move; the host puts in the sender's own.
  const int mover = localSeatOnTurn();
  m.seatBytes[0] = static_cast<uint8_t>(mover >= 1 ? localToGlobal(mover) : 0);
  m.route = hostFlag ? rtRelay : rtToHost;
  if (kind == 1) {
    if (handText.size() > kNetzTextCapacity) {
      log("CGINPUT refused: hand text of " + std::to_string(handText.size()) + " characters");
      return false;
    }
    m.text.set(handText);
  }
  setNetzMoveSerial(m, ++moveSerial);
  remember(m);
  dropDoneMoves();
  return send(m);
}

// ---- Queues --------------------------------------------------------------------------

bool TNetz::queuePut(TNetzMsgQueue& q, const TNetzMsg& m, const TNetConnPtr& conn) {
  if (q.items.size() >= q.limit) {
    notice(10);
    return false;
  }
  q.items.push_back({m, conn});
  return true;
}

TNetzMsg TNetz::queueTake(TNetzMsgQueue& q) {
  if (q.items.empty()) return initMsg();
  TNetzMsg m = q.items.front().msg;
  q.items.pop_front();
  return m;
}

bool TNetz::hasMove() const {
  if (moves.items.empty()) return false;
  const uint32_t serial = netzMoveSerial(moves.items.front().msg);
  // A gap waits for the decision that fills it.
  return serial == 0 || serial == moveSerial + 1;
}

bool TNetz::knownMove(const TNetzMsg& m) const {
  const uint32_t serial = netzMoveSerial(m);
  if (serial == 0) return false;
  if (serial <= moveSerial) return true;
  for (const auto& e : moves.items)
    if (netzMoveSerial(e.msg) == serial) return true;
  return false;
}

bool TNetz::queueMove(const TNetzMsg& m, const TNetConnPtr& conn) {
  if (knownMove(m)) {
    log("CGINPUT " + std::to_string(netzMoveSerial(m)) + " known");
    return true;
  }
  if (moves.items.size() >= moves.limit) {
    notice(10);
    return false;
  }
  const uint32_t serial = netzMoveSerial(m);
  auto at = moves.items.end();
  if (serial != 0) {
    while (at != moves.items.begin()) {
      const uint32_t before = netzMoveSerial(std::prev(at)->msg);
      if (before == 0 || before < serial) break;
      --at;
    }
  }
  moves.items.insert(at, {m, conn});
  remember(m);
  return true;
}

void TNetz::remember(const TNetzMsg& m) {
  if (netzMoveSerial(m) == 0) return;
  moveLog.push_back(m);
  while (moveLog.size() > kRememberedMoves) moveLog.pop_front();
}

void TNetz::resendMoves(const TNetConnPtr& conn) {
  // A client sends every decision it has, not only its own: the lost host
  // may have passed one on to this machine alone before it went.
  for (TNetzMsg m : moveLog) {
    m.route = hostFlag ? rtReply : rtToHost;
    send(m, hostFlag ? conn : nullptr);
  }
}

void TNetz::resetMoveSerials() {
  moveSerial = 0;
  moveLog.clear();
  dealsSynced = 0;
  dealDeck.clear();
  deckOffered_ = false;
}

// A move for a turn this machine has already played (a dropped player's last
// move that came while the acting host played the seat itself) would stop the
// queue for good: it goes.
void TNetz::dropDoneMoves() {
  while (!moves.items.empty()) {
    const uint32_t serial = netzMoveSerial(moves.items.front().msg);
    if (serial == 0 || serial > moveSerial) break;
    log("CGINPUT " + std::to_string(serial) + " dropped: its turn is played");
    moves.items.pop_front();
  }
}

bool TNetz::takeMove(TNetzMsg& out) {
  if (!hasMove()) return false;
  out = queueTake(moves);
  if (const uint32_t serial = netzMoveSerial(out)) moveSerial = serial;
  dropDoneMoves();
  const int stamp = out.seatBytes[0];
  const int mover = localSeatOnTurn();
  if (stamp != 0 && mover >= 1 && stamp != localToGlobal(mover)) {
    log("CGINPUT dropped: seat " + std::to_string(stamp) + " is not on turn");
    return false;
  }
  return true;
}

bool TNetz::flushQueue(TNetzMsgQueue& q) {
  std::deque<TNetzMsgQueue::Entry> items;
  items.swap(q.items);
  bool ok = true;
  for (auto& e : items) ok = sendNow(e.msg, hostFlag ? e.conn : nullptr) && ok;
  return ok;
}

// ---- Receiving -----------------------------------------------------------------------

int TNetz::seatOfConnection(const TNetConnPtr& c) const {
  if (!c) return 0;
  for (int s = 1; s <= kNetzSeats; ++s)
    if (seats[s].conn == c && seats[s].status == ssRemote) return s;
  return 0;
}

int TNetz::collectRecord(TNetzMsg& out, const TNetConnPtr& conn) {
  TNetzBytes bytes;
  if (!conn || !conn->takeRecord(bytes)) return -static_cast<int>(conn ? conn->held() : 0);
  out = decodeNetzMsg(bytes.data());
  if (hostFlag) {
    if (int s = seatOfConnection(conn)) seats[s].lastActivity = now();
  }
  return 1;
}

void TNetz::onData(const TNetConnPtr& c) {
  // Each connection keeps its own bytes; every whole record is dispatched on
  // its own, in order.
  const char* prefix = hostFlag ? "h_c_read " : "c_read ";
  TNetzMsg m;
  bool waits = false;
  while (c->isOpen()) {
    if (moveMustWait(c)) {
      waits = true;
      break;
    }
    if (collectRecord(m, c) != 1) break;
    log(prefix + describeMsg(m));
    receive(m, c);
  }
  if (!c->isOpen()) return;
  if (waits) {
    if (c->held() > kHeldBytesLimit) {
      log("over " + std::to_string(kHeldBytesLimit) + " bytes unread behind a full move queue: connection closed");
      dropConnection(c);
      return;
    }
    if (std::none_of(waiting_.begin(), waiting_.end(), [&](const auto& w) { return w.lock() == c; }))
      waiting_.push_back(c);
    return;
  }
  if (c->held() > 0)
    log(kt::cp("h_c_read: UNVOLLSTÄNDIGE NACHRICHT! ") + std::to_string(c->held()) + " Byte");
}

bool TNetz::moveMustWait(const TNetConnPtr& c) const {
  if (moves.items.size() < moves.limit) return false;
  TNetzBytes bytes;
  if (!c->peekRecord(bytes)) return false;
  return decodeNetzMsg(bytes.data()).msgType == CGINPUT;
}

// Every frame: the connections whose moves waited go on once the game has taken some.
void TNetz::resumeWaiting() {
  if (waiting_.empty() || moves.items.size() >= moves.limit) return;
  std::vector<std::weak_ptr<TNetConn>> waiting;
  waiting.swap(waiting_);
  for (const auto& w : waiting)
    if (TNetConnPtr c = w.lock(); c && c->isOpen()) onData(c);
}

void TNetz::dropConnection(const TNetConnPtr& c) {
  if (hostFlag) {
    const int s = seatOfConnection(c);
    transport_->close(c);
    if (s) hostClientGone(c, 0);
  } else if (c == clientConn_) {
    transport_->close(clientConn_);
    clientLostHost(0);
  } else {
    transport_->close(c);
  }
}

void TNetz::receive(const TNetzMsg& m, const TNetConnPtr& conn) {
  const TNetzMarks marks = netzMarks(m);
  if (marks != TNetzMarks::normal) {
    serverNotice(m, marks);
    // A damaged record is only reported; a client's notice is not taken at all.
    if (marks == TNetzMarks::faulty || hostFlag) return;
  }
  dispatch(m, conn);
}

void TNetz::serverNotice(const TNetzMsg& m, TNetzMarks marks) {
  if (marks == TNetzMarks::faulty) {
    const std::string text = "Fehlerhafte Msg empfangen: " + describeMsg(m);
    log(text);
    if (hooks.plainMessage) hooks.plainMessage(text);
    return;
  }
  // Notices open boxes on this machine: only the host may send them, at most one a second.
  if (hostFlag) {
    log("notice from a client dropped");
    return;
  }
  const uint32_t t = now();
  if (anyServerNotice_ && kt::tickDiff(t, lastServerNotice_) < 1000) return;
  anyServerNotice_ = true;
  lastServerNotice_ = t;
  if (marks == TNetzMarks::messageBox && hooks.messageBox) hooks.messageBox(m.text.str(), m.tag.str());
  if (marks == TNetzMarks::plainTextTag && hooks.plainMessage) hooks.plainMessage(m.text.str() + m.tag.str());
  if (marks == TNetzMarks::plainLog && hooks.plainMessage) hooks.plainMessage(describeMsg(m));
}

// A client's record on the host: only what a client may say passes, with the
// sender's seat put in; it is relayed by its type.
bool TNetz::relayFromClient(TNetzMsg& m, const TNetConnPtr& conn) {
  if (m.msgType == JOINREQ || m.msgType == REFRESH) return true;
  const int s = seatOfConnection(conn);
  if (s == 0) {
    log("record of a connection without seat dropped: " + describeMsg(m));
    return false;
  }
  uint8_t relayRoute = rtToAll;
  switch (m.msgType) {
    case CHATMSG:
      if (m.subtype == 2) m.seatBytes[0] = static_cast<uint8_t>(s);
      break;
    case CGINPUT:
      // During a hand-over a rejoined player passes on the lost seats'
      // decisions it holds; otherwise a player moves for its own seat only.
      if (!(isTransferLocked() && isSeat(m.seatBytes[0]) && seats[m.seatBytes[0]].status == ssDropped))
        m.seatBytes[0] = static_cast<uint8_t>(s);
      relayRoute = rtRelay;
      // A decision sent again after a hand-over goes no further when known here.
      if (knownMove(m)) {
        log("CGINPUT " + std::to_string(netzMoveSerial(m)) + " known");
        return false;
      }
      break;
    case SYNCHRONIZE:
      if (m.subtype != _STATE || m.number1 != s) {
        log("SYNCHRONIZE of seat " + std::to_string(s) + " for another seat dropped");
        return false;
      }
      relayRoute = rtRelay;
      break;
    case INFOPUSH:
      if (m.subtype == _PLAYERINFO || m.subtype == _CHECKSUM) {
        m.seatBytes[0] = static_cast<uint8_t>(s);
      } else if (m.subtype == _TL) {
        m.seatBytes[0] = static_cast<uint8_t>(s);
        relayRoute = rtRelay;
      } else if (m.subtype == _STAPEL && m.number1 == 11 && role == nrPlaying) {
        // The deck of a deal a player already plays, for a machine that waits before it.
        relayRoute = rtRelay;
      } else if (m.subtype != _BLOCKMSG) {
        log("client's " + describeMsg(m) + " dropped");
        return false;
      }
      break;
    default:
      log("client's " + describeMsg(m) + " dropped");
      return false;
  }
  if (m.route == rtToHost) {
    TNetzMsg relayed = m;
    relayed.route = relayRoute;
    send(relayed, conn);
  }
  return true;
}

void TNetz::dispatch(const TNetzMsg& received, const TNetConnPtr& conn) {
  TNetzMsg m = received;
  if (const std::string why = checkNetzMsg(m); !why.empty()) {
    log("record dropped (" + why + "): " + describeMsg(m));
    return;
  }
  if (hostFlag && conn && !relayFromClient(m, conn)) return;
  // A client listens to its host only.
  if (clientFlag && conn && conn != clientConn_) return;
  // At a relayed table each player's records tell that the player is still
  // there, as the host learns it from the player's connection: a player who
  // drops is played by the computer only after a silence, so that the moves
  // the player sent before are taken first.
  if (relayGame && clientFlag) {
    int from = 0;
    if (m.msgType == CGINPUT || (m.msgType == CHATMSG && m.subtype == 2) ||
        (m.msgType == INFOPUSH && (m.subtype == _PLAYERINFO || m.subtype == _CHECKSUM)))
      from = m.seatBytes[0];
    else if (m.msgType == SYNCHRONIZE && m.subtype == _STATE)
      from = m.number1;
    if (isSeat(from) && seats[from].status == ssRemote) seats[from].lastActivity = now();
  }

  if (m.route == rtToAll || m.route == rtRelay || m.route == rtReply || m.route == rtToHost) {
    switch (m.msgType) {
      case INFOPUSH:
        switch (m.subtype) {
          case _BLOCKMSG:
            if (hooks.message) hooks.message(29, 0, "");
            break;
          case _CHECKSUM:
            seats[m.seatBytes[0]].checksum = m.text.str().substr(0, 32);
            break;
          case _KICK:
            if (m.number1 == ownSeat && !hostFlag) {
              // The table ends this link (a relay closes it at once): no notice of a lost connection.
              expectedDisconnect = true;
              const bool banned = m.text.str() == "You have been kicked from the server.";
              if (hooks.kicked) hooks.kicked(m.text.str(), m.seatFlags[0] != 0, banned);
              if (!banned) notice(7);
            }
            break;
          case _TL:
            queueTimeLimit(globalToLocal(m.seatBytes[0]), m.number1);
            if (hooks.event) hooks.event(27, "");
            break;
          case _PLAYERINFO:
            handlePlayerInfo(m);
            break;
          case _STAPEL:
            if (m.number1 == 11 && role == nrPlaying) {
              // A deck counts only while waiting for the deal it names; one
              // handed to a machine behind is no business of the others.
              if (!syncing || (m.seatBytes[0] != 0 && m.seatBytes[0] != dealMark(dealsSynced + 1))) {
                log("_STAPEL of another deal ignored");
                break;
              }
              // Kept: should this machine act for the table before the wait
              // ends (its host lost), it deals this deck, as the others do.
              offeredDeck_ = m.text.str();
              deckOffered_ = true;
              // The acting host deals it when the wait ends and passes it on then.
              if (isActingHost()) break;
              dealDeck = m.text.str();
            }
            if (!hostFlag) {
              if (hooks.applyPile) hooks.applyPile(m.number1, m.text.str());
              if (hooks.event) hooks.event(11, m.text.str());
            }
            break;
          default:
            break;
        }
        break;
      case SYNCHRONIZE:
        if (m.subtype == _STATE) storeSyncState(m);
        break;
      case CGINPUT: {
        ageChat(10);
        const bool kick131 = m.tag.str() == "kick131" && hooks.kick131Applies && hooks.kick131Applies();
        if (kick131) break;
        if (!queueMove(m, conn)) {
          // A lost move would split the table for good: the connection goes instead.
          log("move queue full: connection closed");
          dropConnection(conn ? conn : clientConn_);
        }
        break;
      }
      case REFRESH:
        // Only the relay server speaks to a client of a relayed game.
        if (clientFlag && exchangesSpeed() && m.seatFlags[0]) {
          std::copy(std::begin(m.seatBytes), std::end(m.seatBytes), relaySpeed);
          relaySpeedSet = true;
          if (hooks.adoptSpeed) hooks.adoptSpeed(relaySpeed);
        }
        break;
      case CHATMSG:
        if (m.subtype == 2) {
          addChatLine(m.text.str(), m.seatBytes[0]);
        } else if (hooks.showChatLine) {
          hooks.showChatLine((m.tag.str() + ": " + m.text.str()).substr(0, 204));
        }
        break;
      default:
        break;
    }
  }

  if (hostFlag && m.msgType == JOINREQ) handleJoinRequest(m, conn);

  if (clientFlag) {
    if (m.msgType == STATUSPUSH && m.subtype == _DISCONECT) {
      markSeatDropped(m.number1);
      ensureSubstitute();
    } else if (m.msgType == STATUSPUSH && m.subtype == _GAMESTART) {
      if (m.number1 == 0) {
        role = nrPlaying;
        resetMoveSerials();
        applyPlayerCount();
        countdown.active = false;
        if (hooks.event) hooks.event(4, "");
      } else {
        if (m.number1 == 1)
          countdown.active = false;
        else
          startCountdown(1, m.number1);
        if (hooks.event) hooks.event(5, std::to_string(m.number1));
      }
    } else if (m.msgType == INFOPUSH && m.subtype == _SPIELINFO) {
      if (!applyGameInfo(m.text.str(), m.seatBytes[1])) {
        log("settings text refused: " + m.text.str());
      } else if (relayGame && m.seatBytes[0] == 7) {
        // The relay server asks for fresh game and player info (a seat came or went).
        if (isActingHost()) pushGameInfo();
        pushPlayerInfo(false, 0);
      }
    } else if (m.msgType == JOINRESP) {
      handleJoinResponse(m);
    }
  }
}

// ---- Connection events ---------------------------------------------------------------

void TNetz::onAccept(const TNetConnPtr& c) {
  if (!hostFlag) {
    transport_->close(c);
    return;
  }
  log("h_c_connect.");
  sendGreeting(c);
}

void TNetz::onConnect(const TNetConnPtr& c, bool ok) {
  if (c != clientConn_ || !clientFlag) return;
  if (!ok) {
    clientConn_.reset();
    clientFlag = false;
    if (reconnecting_) {
      reconnecting_ = false;
      substituteUnreachable();
      return;
    }
    const bool wasTable = role == nrSeatTable;
    role = nrNone;
    if (wasTable && hooks.event) hooks.event(3, "");
    notice(101);
    if (hooks.event) hooks.event(14, "");
    return;
  }
  connected = true;
  expectedDisconnect = false;
  joinPending_ = true;
  log("c_connect.");
  if (reconnecting_) log("client to ERSATZ connecten erfolgreich");
  if (!sendJoinRequest(ownSeat, role == nrPlaying || reconnecting_)) notice(101);
}

void TNetz::onClosed(const TNetConnPtr& c, int error) {
  if (hostFlag) {
    hostClientGone(c, error);
    return;
  }
  if (clientFlag && c == clientConn_) clientLostHost(error);
}

void TNetz::hostClientGone(const TNetConnPtr& c, int error) {
  const int s = seatOfConnection(c);
  if (error != 0 && error != 10053 && hooks.event) hooks.event(14, "");
  if (s == 0) {
    log("h_c_disconnect.");
    if (hooks.event) hooks.event(2, "");
    return;
  }
  seats[s].conn.reset();
  if (role == nrPlaying) {
    pushDisconnect(s);
    markSeatDropped(s);
    ensureSubstitute();
  } else {
    seats[s].status = ssOpen;
    seats[s].name.clear();
    seats[s].substitute = 0;
    ensureSubstitute();
    pushGameInfo();
  }
  log("h_c_disconnect.");
  if (hooks.event) hooks.event(2, "");
}

namespace {

// On one machine the lost host's process may still be closing its sockets
// when the substitute sees the connection end, and its listener holds the
// port a moment longer: the substitute tries again for a while before it
// gives up. Real time, as the wait is for another process.
bool listenAsSubstitute(TNetz& n) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!n.host(n.ownSeat, true)) {
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace

void TNetz::handOver() {
  ensureSubstitute();
  bool any = false;
  for (int s = 1; s <= kNetzSeats; ++s) any = any || (seats[s].substitute && seats[s].status == ssRemote);
  if (!any || seats[ownSeat].substitute) {
    clientFlag = false;
    seats[ownSeat].substitute = 0;
    for (int s = 1; s <= kNetzSeats; ++s) {
      seats[s].reportedPhase = -1;
      if (seats[s].status == ssRemote && s != ownSeat) {
        seats[s].status = ssDropped;
        seats[s].substitute = 0;
      }
    }
    if (listenAsSubstitute(*this)) {
      log("create ERSATZHOST erfolgreich");
      if (hooks.event) hooks.event(2, "");
      startTransferLock(1, 12000);
      return;
    }
    // Nobody can take over: the game goes on here with the computer.
    log("create ERSATZHOST fehlgeschlagen");
    notice(6);
    markAllDropped();
    if (role == nrPlaying) brokenOff = true;
    return;
  }
  startTransferLock(2, 3000);
}

void TNetz::substituteUnreachable() {
  log("client to ERSATZ connecten fehlgeschlagen");
  // Every machine that lost the substitute too comes to the same next one.
  if (isSeat(substituteTried_) && substituteTried_ != ownSeat) markSeatDropped(substituteTried_);
  substituteTried_ = 0;
  if (role == nrPlaying || role == nrSeatTable) handOver();
  notice(6);
}

void TNetz::clientLostHost(int error) {
  countdown.active = false;
  const bool established = connected;
  clientConn_.reset();
  connected = false;
  joinPending_ = false;
  // A relayed game has no host of its own to replace: the relay server is gone.
  if (established && (role == nrSeatTable || role == nrPlaying) && !expectedDisconnect && !relayGame) {
    log("c_disconnect:try reconnect to ersatz.");
    const int old = hostSeat();
    if (old) {
      if (role == nrPlaying) {
        markSeatDropped(old);
      } else {
        seats[old].status = ssOpen;
        seats[old].name.clear();
      }
    }
    handOver();
    return;
  }
  clientFlag = false;
  // A relay that fails under its seat table leaves nothing to wait at: the
  // table ends as after a socket error, whether the link broke or was shut
  // (a relay that dies shuts its links), not as a seat table without a link.
  if (established && relayGame && role == nrSeatTable && !expectedDisconnect) {
    notice(1);
    markAllDropped();
    if (hooks.event) hooks.event(7, "");
    if (hooks.lobbyConnectFailed) hooks.lobbyConnectFailed();
    role = nrNone;
    if (hooks.event) hooks.event(3, "");
    if (error != 0 && hooks.event) hooks.event(14, "");
    log("c_disconnect.");
    return;
  }
  if (hooks.event) hooks.event(3, "");
  if (!expectedDisconnect) {
    if (role == nrNone) {
      notice(102);
    } else {
      notice(1);
      markAllDropped();
      // The seat tests keep answering from the seat table.
      if (role == nrPlaying) brokenOff = true;
      if (role == nrPlaying && hooks.event) hooks.event(7, "");
    }
  }
  if (!established) role = nrNone;
  expectedDisconnect = false;
  log("c_disconnect.");
}
