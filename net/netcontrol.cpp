// Network game control: joining, seats, versions, liveness, the start
// countdown and the substitute host that takes over when the host drops.
#include <algorithm>

#include "net/nettext.h"
#include "net/netz.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace {

uint32_t now() { return kt::getTickCount(); }
bool isSeat(int s) { return s >= 1 && s <= kNetzSeats; }

// Program version reported in player info: 15 at offset 11, then 17 marks
// offset 13 as the version divided by 10.
constexpr uint8_t kVersionBytes[3] = {15, 17, 16};

}  // namespace

// ---- Joining -----------------------------------------------------------------------

bool TNetz::sendJoinRequest(int wantedSeat, bool rejoin) {
  TNetzMsg m = initMsg();
  m.msgType = JOINREQ;
  m.route = rtToHost;
  // A wish outside 1..kNetzSeats travels as 0. assignSeat takes that as no wish: a first join then
  // gets the lowest open seat, a rejoin gets none.
  m.seatBytes[0] = static_cast<uint8_t>(isSeat(wantedSeat) ? wantedSeat : 0);
  m.seatBytes[3] = static_cast<uint8_t>(languageColumn);
  m.seatFlags[0] = rejoin ? 1 : 0;
  m.text.set(ownName.substr(0, kNetzTextCapacity));
  m.tag.set(gameCode.substr(0, kNetzTagCapacity));
  m.number1 = gameId;
  m.number2 = roomId;
  return send(m);
}

// The seat found is set to ssRemote at once, so the next request can't get it too; 0 means
// refused. With seat 3 dropped and seat 4 the lowest open one, a plain join asking for 3 gets 4,
// while a rejoin asking for 3 gets 3. A rejoin never falls back to another seat, since its player
// belongs to the old one.
int TNetz::assignSeat(int wanted, bool rejoin) {
  int seat = 0;
  if (isSeat(wanted) && (seats[wanted].status == ssOpen || (seats[wanted].status == ssDropped && rejoin))) {
    seat = wanted;
  } else if (!rejoin) {
    for (int s = 1; s <= std::min(playerCount, kNetzSeats) && !seat; ++s)
      if (seats[s].status == ssOpen) seat = s;
  }
  if (seat) seats[seat].status = ssRemote;
  return seat;
}

void TNetz::handleJoinRequest(const TNetzMsg& m, const TNetConnPtr& conn) {
  if (!conn) return;
  const bool rejoin = m.seatFlags[0] != 0;
  if (seatOfConnection(conn)) {
    log("JOINREQ of a seated connection ignored");
    return;
  }
  int seat = 0;
  // During a match seats are given only while a transfer lock is active, so players can come back
  // in a hand-over but nobody joins a running game otherwise.
  if (!(role == nrPlaying && !isTransferLocked())) seat = assignSeat(m.seatBytes[0], rejoin);
  TNetzMsg r = initMsg();
  r.msgType = JOINRESP;
  r.route = rtReply;
  r.sender = kSenderHost;
  if (!seat) {
    if (rejoin) {
      // The subtype selects the notice on the refused machine: handleJoinResponse turns 4 into
      // notice 5, 3 into notice 4 and 2 into notice 2.
      r.subtype = 4;
      r.text.set(kt::cp("Verbindung verloren."));
    } else if (role == nrPlaying) {
      r.subtype = 3;
      r.text.set(kt::cp("Teilnahme nicht möglich. Spiel läuft schon."));
    } else {
      r.subtype = 2;
      r.text.set(kt::cp("Teilnahme nicht möglich. Kein Spielerplatz frei."));
    }
    send(r, conn);
    return;
  }
  r.subtype = 1;
  r.seatBytes[0] = static_cast<uint8_t>(seat);
  r.text.set("Teilnahme erfolgreich, Spielernr.:" + std::to_string(seat));
  // The client compares this tag with its own game code and, unless it is in an internet game,
  // treats a different one as a refusal even with subtype 1.
  r.tag.set(gameCode.substr(0, kNetzTagCapacity));
  TNetzSeat& s = seats[seat];
  s.name = stripTag(m.text.str()).substr(0, 20);
  s.status = ssRemote;
  // The connection must be stored before the pushes below: pushPlayerInfo(true, seat) fails
  // without it, and liveness skips a seat that has none.
  s.conn = conn;
  s.lastActivity = now();
  if (rejoin && isTransferLocked()) {
    // Players come back after a hand-over in any order: the next substitute
    // is the lowest seat, as every client chooses it by itself.
    for (int o = 1; o <= kNetzSeats; ++o) seats[o].substitute = 0;
    ensureSubstitute();
  } else {
    // Outside a hand-over the first remote player becomes the substitute and later ones do not:
    // with seat 2 marked, a player joining on seat 3 gets 0.
    bool taken = false;
    for (int o = 1; o <= kNetzSeats; ++o)
      taken = taken || (o != seat && seats[o].status == ssRemote && seats[o].substitute);
    s.substitute = taken ? 0 : 1;
  }
  // The response goes first because the client learns its ownSeat from it, and applyGameInfo needs
  // that number when the table arrives next.
  send(r, conn);
  pushGameInfo();
  pushPlayerInfo(true, seat);
  if (rejoin && role == nrPlaying) resendMoves(conn);
  if (hooks.event) hooks.event(2, "");
}

void TNetz::handleJoinResponse(const TNetzMsg& m) {
  if (m.subtype == 1 && (m.tag.str() == gameCode || internetGame)) {
    ownSeat = m.seatBytes[0];
    if (ownName == kNetzDefaultName && isSeat(ownSeat)) ownName = "Spieler " + std::to_string(ownSeat);
    seats[ownSeat].name = stripTag(ownName).substr(0, 20);
    seats[ownSeat].status = ssRemote;
    joinPending_ = false;
    // This has to be read before reconnecting_ is cleared on the next line, or a returning player
    // would never resend moves.
    const bool rejoined = reconnecting_ && role == nrPlaying;
    reconnecting_ = false;
    if (hooks.event) hooks.event(1, "");
    flushQueue(cache);
    if (rejoined) resendMoves(nullptr);
    return;
  }
  // The notice's box runs frames; a server that closes the refused
  // connection meanwhile must not add a notice of a lost connection.
  expectedDisconnect = true;
  switch (m.subtype) {
    case 4: notice(5); break;
    case 3: notice(4); break;
    case 2: notice(2); break;
    default: notice(3); break;
  }
  expectedDisconnect = true;
  closeClient();
}

bool TNetz::sendGreeting(const TNetConnPtr& conn) {
  TNetzMsg m = initMsg();
  m.msgType = INFOPUSH;
  m.subtype = _UNIINFO;
  m.route = rtDirect;
  m.sender = kSenderHost;
  m.seatBytes[0] = static_cast<uint8_t>(role);
  m.number1 = countOpenSeats();
  uint8_t status[9], sub[9];
  // Both arrays have nine entries so that the index is the seat number; entry 0 is copied along
  // although no player sits there.
  for (int s = 0; s <= 8; ++s) status[s] = seats[s].status, sub[s] = seats[s].substitute;
  m.text.set(buildUniInfo(settings, status, sub));
  m.tag.set(seats[ownSeat].name.substr(0, kNetzTagCapacity));
  return send(m, conn);
}

bool TNetz::pushGameInfo() {
  TNetzMsg m = initMsg();
  m.msgType = INFOPUSH;
  m.subtype = _SPIELINFO;
  m.route = rtToAll;
  m.sender = kSenderHost;
  m.seatBytes[1] = static_cast<uint8_t>(ownSeat);
  uint8_t status[9], sub[9];
  for (int s = 0; s <= 8; ++s) status[s] = seats[s].status, sub[s] = seats[s].substitute;
  const std::string info = buildUniInfo(settings, status, sub);
  // The sender parses the very text it is about to send, so its settings.parsed comes from the
  // same input as on the machines that run applyGameInfo.
  parseUniInfo(settings.gameKind, info, settings.parsed);
  m.text.set(info);
  return send(m);
}

bool TNetz::pushPlayerInfo(bool toOne, int target) {
  TNetzMsg m = initMsg();
  m.msgType = INFOPUSH;
  m.subtype = _PLAYERINFO;
  m.seatBytes[1] = static_cast<uint8_t>(hooks.ownFigure ? hooks.ownFigure() : 0);
  m.seatBytes[3] = kVersionBytes[0];
  m.seatBytes[4] = kVersionBytes[1];
  m.seatBytes[5] = kVersionBytes[2];
  // With toOne the host introduces the other occupied seats to one newcomer, one message per seat.
  // Otherwise a machine announces only itself, the host to all and a client to the host, and
  // brings its own seat entry up to date on the way.
  if (toOne) {
    if (!isSeat(target) || !seats[target].conn) return false;
    m.route = rtReply;
    m.sender = kSenderHost;
    bool ok = true;
    for (int s = 1; s <= std::min(playerCount, kNetzSeats); ++s) {
      if (s == target || (seats[s].status != ssRemote && seats[s].status != ssHost)) continue;
      m.seatBytes[0] = static_cast<uint8_t>(s);
      m.seatFlags[0] = seats[s].ready;
      m.text.set(seats[s].name);
      m.tag.set(seats[s].address.substr(0, kNetzTagCapacity));
      // send stands before "&& ok" so that one failed message does not keep the remaining seats
      // from being sent.
      ok = send(m, seats[target].conn) && ok;
    }
    return ok;
  }
  TNetzSeat& own = seats[ownSeat];
  if (hostFlag) {
    m.route = rtToAll;
    m.sender = kSenderHost;
    own.status = ssHost;
    own.substitute = 0;
    m.tag.set(bindAddress.substr(0, kNetzTagCapacity));
  } else {
    m.route = rtToHost;
    // Receivers store this as the seat's address, and endTransferLock connects to it if this seat
    // has to take over as host.
    m.tag.set(clientConn_ ? clientConn_->localAddress().substr(0, kNetzTagCapacity) : "");
    own.status = ssRemote;
  }
  own.address = m.tag.str();
  // Every machine compares the same versions, the own one included.
  versions[ownSeat] = kVersionBytes[2] * 10;
  m.text.set(ownName.substr(0, kNetzTextCapacity));
  own.name = stripTag(ownName).substr(0, 20);
  own.ready = readyBox;
  m.seatFlags[0] = readyBox;
  m.seatBytes[0] = static_cast<uint8_t>(ownSeat);
  return send(m);
}

void TNetz::handlePlayerInfo(const TNetzMsg& m) {
  const int seat = m.seatBytes[0];
  TNetzSeat& s = seats[seat];
  s.name = stripTag(m.text.str()).substr(0, 20);
  s.ready = m.seatFlags[0];
  s.address = m.tag.str();
  // Byte 3 picks a version from the table, then a 17 in byte 4 overrides it with byte 5 times 10.
  // The bytes 15, 17, 16 from pushPlayerInfo first give 142 and then 160, the value the sender
  // also stores for itself. An unknown byte 3 without the 17 leaves the version as it was.
  switch (m.seatBytes[3]) {
    case 12: versions[seat] = 139; break;
    case 13: versions[seat] = 133; break;
    case 14: versions[seat] = 141; break;
    case 15: versions[seat] = 142; break;
    default: break;
  }
  if (m.seatBytes[4] == 17) versions[seat] = m.seatBytes[5] * 10;
  // A figure of 0 means none was reported. The player count is updated before globalToLocal
  // because the conversion depends on it.
  if (m.seatBytes[1] != 0) {
    playerCount = std::max(1, settings.parsed.players > 0 ? settings.parsed.players : playerCount);
    if (hooks.setFigure) hooks.setFigure(globalToLocal(seat), m.seatBytes[1]);
  }
  if (hooks.event) hooks.event(2, "");
}

// The text holds eight option rows at 0..7, then three characters per seat (kind, choice,
// substitute), then the game name from 32 on. Seat 3 starts at 8 + 3 * 2 = 14. Text that
// parseUniInfo rejects changes nothing.
bool TNetz::applyGameInfo(const std::string& text, int senderSeat) {
  tUniRegelStruktur parsed;
  if (!parseUniInfo(settings.gameKind, text, parsed)) return false;
  // Despite its name this is false just for a relayed client acting as host. That machine keeps
  // its own rows and seat choices, and takes a game name only from another seat while it has none.
  const bool inCharge = !isActingHost() || hostFlag;
  if (inCharge)
    for (int row = 1; row <= 8; ++row) settings.rows[row] = text[static_cast<size_t>(row - 1)] - '0';
  for (int seat = 1; seat <= 8; ++seat) {
    const size_t p = 8 + 3 * static_cast<size_t>(seat - 1);
    const int status = seatStatusOfKind(text[p] - '0');
    if (status < 0) continue;
    TNetzSeat& s = seats[seat];
    // The acting client takes over a status only where a remote player comes or goes, that is,
    // where the old or the new status is ssRemote. Its other seat settings stand against the
    // received table.
    const bool keepOwn = isActingHost() && !hostFlag && s.status != ssRemote && status != ssRemote;
    if (!keepOwn) s.status = static_cast<uint8_t>(status);
    if (inCharge) settings.seatChoice[seat] = text[p + 1] - '0';
    s.substitute = text[p + 2] == '1' ? 1 : 0;
  }
  // The own seat is held by this machine's player whatever the host's table says.
  if (clientFlag && isSeat(ownSeat) && seats[ownSeat].status != ssDropped) seats[ownSeat].status = ssRemote;
  // The seat table shows all eight seats; a running game keeps its count, or
  // every seat number would change meaning when a player rejoins.
  if (role != nrPlaying) playerCount = 8;
  if (inCharge || (senderSeat != ownSeat && settings.gameName.empty()))
    settings.gameName = text.size() > 32 ? text.substr(32, 32) : "";
  settings.parsed = parsed;
  if (hooks.event) hooks.event(2, "");
  return true;
}

bool TNetz::pushGameStart(int value) {
  TNetzMsg m = initMsg();
  m.msgType = STATUSPUSH;
  m.subtype = _GAMESTART;
  m.route = rtToAll;
  m.number1 = value;
  // The callers use three kinds of value: the countdown's length in milliseconds when it starts, 1
  // when it is cancelled and 0 when the match begins. For 0 this machine switches to playing
  // before it sends, and the player count shrinks from the table's eight to the seats in use.
  if (value == 0) {
    role = nrPlaying;
    applyPlayerCount();
    resetMoveSerials();
  }
  return send(m);
}

bool TNetz::pushDisconnect(int seat) {
  TNetzMsg m = initMsg();
  m.msgType = STATUSPUSH;
  m.subtype = _DISCONECT;
  m.route = rtToAll;
  m.number1 = seat;
  return send(m);
}

bool TNetz::pushBlock() {
  TNetzMsg m = initMsg();
  m.msgType = INFOPUSH;
  m.subtype = _BLOCKMSG;
  m.route = hostFlag ? rtToAll : rtToHost;
  m.text.set("BLOCKMSG");
  return send(m);
}

bool TNetz::kickSeat(int seat) {
  // Only the acting host may do this, and never to its own seat. The method just sends the
  // message; the seat's status and connection are left alone here.
  if (!isActingHost() || !isSeat(seat) || seat == ownSeat) return false;
  TNetzMsg m = initMsg();
  m.msgType = INFOPUSH;
  m.subtype = _KICK;
  m.number1 = seat;
  if (!hostFlag) {
    // A relayed table: the relay server passes it to that seat alone and ends its link.
    m.route = rtToHost;
    return send(m);
  }
  if (!seats[seat].conn) return false;
  m.route = rtReply;
  m.sender = kSenderHost;
  return send(m, seats[seat].conn);
}

bool TNetz::sendKeepAlive() {
  TNetzMsg m = initMsg();
  m.msgType = REFRESH;
  m.subtype = 1;
  m.route = rtToHost;
  m.sender = kSenderKeepAlive;
  m.text.set("REFRESHMSG");
  if (exchangesSpeed() && hooks.ownSpeed) {
    const std::array<uint8_t, 4> own = hooks.ownSpeed();
    for (size_t i = 0; i < own.size(); ++i) m.seatBytes[3 + i] = own[i];
  }
  const bool ok = send(m);
  // The time is set even when the send failed, so liveness tries again after five seconds and not
  // at its next check.
  if (isSeat(ownSeat)) seats[ownSeat].lastActivity = now();
  return ok;
}

// ---- Substitute host and transfer lock ----------------------------------------------

bool TNetz::ensureSubstitute() {
  // Keeps at most one substitute. The lowest marked seat that is remote and not the host's own
  // stays, and other marks are cleared; only when none is left does the lowest remote seat get the
  // mark. With 2 and 4 marked and 2 dropped, 4 stays. True is returned only for a new choice.
  int holder = 0;
  for (int s = 1; s <= kNetzSeats; ++s) {
    if (!seats[s].substitute) continue;
    if (seats[s].status == ssRemote && !holder && !(hostFlag && s == ownSeat))
      holder = s;
    else
      seats[s].substitute = 0;
  }
  if (holder) return false;
  for (int s = 1; s <= std::min(playerCount, kNetzSeats); ++s) {
    if (seats[s].status == ssRemote && !(hostFlag && s == ownSeat)) {
      seats[s].substitute = 1;
      return true;
    }
  }
  return false;
}

std::string TNetz::substituteSeat(bool asNumber) const {
  for (int s = 1; s <= kNetzSeats; ++s)
    if (seats[s].substitute && seats[s].status == ssRemote) return asNumber ? std::to_string(s) : seats[s].address;
  return asNumber ? "0" : "";
}

// The cache is kept: records made during the hand-over go out after it.
bool TNetz::startTransferLock(int kind, int ms) {
  // A second lock is refused, so the kind and start time of the first one stand.
  if (lock.active) return false;
  lock = {true, kind, now(), ms};
  // A meeting before a deal starts over with the new host: a ready the lost
  // host sent no longer counts.
  synced = 0;
  for (int s = 1; s <= kNetzSeats; ++s) seats[s].reportedPhase = -1;
  return true;
}

bool TNetz::endTransferLock(int kind) {
  lock.active = false;
  // Kind 2 is the client's side: it looks for the substitute and connects to it as the new host.
  // Kind 1 is the host's side: the wait for returning players is over and whoever is still missing
  // is given up. The lock is already released here, and the result is false either way.
  if (kind == 2) {
    int candidate = 0;
    for (int s = 1; s <= kNetzSeats && !candidate; ++s)
      if (seats[s].substitute && seats[s].status == ssRemote && s != ownSeat) candidate = s;
    clientFlag = false;
    // On success this stays set until handleJoinResponse clears it, which is how that method tells
    // a return from a first join.
    reconnecting_ = true;
    substituteTried_ = candidate;
    const std::string address = candidate ? seats[candidate].address : std::string();
    if (candidate && connect(0, address, true)) {
      // The new host can't be its own substitute, so its mark is removed before ensureSubstitute
      // picks the next one.
      seats[candidate].status = ssHost;
      seats[candidate].substitute = 0;
      ensureSubstitute();
      pushState(false);
    } else {
      reconnecting_ = false;
      clientFlag = false;
      substituteUnreachable();
    }
  } else if (kind == 1) {
    for (int s = 1; s <= kNetzSeats; ++s) {
      if (seats[s].status != ssDropped) continue;
      if (role == nrPlaying) pushDisconnect(s);
      markSeatDropped(s);
    }
    // The substitute is chosen after the drops are marked, and the table is pushed before the
    // cache, so the held records follow the final seats.
    ensureSubstitute();
    pushGameInfo();
    flushQueue(cache);
  }
  return false;
}

void TNetz::transferLockTick() {
  if (!lock.active) {
    return;
  }
  if (lock.kind == 1) {
    // The wait is shortened to one second at the seat table and to two seconds in a match with
    // exactly one player missing. It counts from lock.start: if 2500 ms have passed when the limit
    // falls to 2000, the lock ends in this same tick. std::min keeps a shorter limit from growing.
    if (role == nrSeatTable) lock.duration = std::min(lock.duration, 1000);
    int dropped = 0;
    for (int s = 1; s <= std::min(playerCount, kNetzSeats); ++s) dropped += seats[s].status == ssDropped ? 1 : 0;
    if (role == nrPlaying && dropped == 1) lock.duration = std::min(lock.duration, 2000);
  }
  const int32_t passed = kt::tickDiff(now(), lock.start);
  if (passed >= lock.duration) {
    endTransferLock(lock.kind);
    setStatus("x");
  } else {
    setStatus((lock.kind == 1 ? "Warten.. " : "Verbinden.. ") + std::to_string(lock.duration - passed) + ")");
  }
}

// Counts the seats before the first ssBeyond: if that is seat 5, four play. Without one all seats
// count, and the result is never below 1.
void TNetz::applyPlayerCount() {
  int n = kNetzSeats;
  for (int s = 1; s <= kNetzSeats; ++s)
    if (seats[s].status == ssBeyond) {
      n = s - 1;
      break;
    }
  playerCount = std::max(1, n);
}

// ---- Start countdown ------------------------------------------------------------------

bool TNetz::startCountdown(int value, int ms) {
  if (countdown.active) return false;
  countdown = {true, value, now(), ms, -1};
  return true;
}

// The same call starts and cancels: a running countdown is stopped and announced with 1, otherwise
// a new one begins and its length is announced. countdownTick relies on the cancelling half.
void TNetz::startAction() {
  if (!isActingHost() || role != nrSeatTable) return;
  if (countdown.active) {
    countdown.active = false;
    countdown.shownSeconds = -1;
    pushGameStart(1);
    return;
  }
  const int ms = internetGame ? 5000 : 3000;
  startCountdown(1, ms);
  pushGameStart(ms);
}

void TNetz::countdownTick() {
  if (!countdown.active) {
    countdown.shownSeconds = -1;
    return;
  }
  int occupied = 0;
  // Counting with <= depends on the order of the status values: whatever ranks up to ssHost is
  // taken as occupied.
  for (int s = 1; s <= kNetzSeats; ++s) occupied += seats[s].status <= ssHost ? 1 : 0;
  const int chosen = settings.parsed.players > 0 ? settings.parsed.players : playerCount;
  if (isActingHost() && occupied != chosen) {
    // A seat left or came: the countdown starts over only on a new start.
    startAction();
    return;
  }
  const int32_t passed = kt::tickDiff(now(), countdown.start);
  // The extra second rounds up. With 3000 ms, 1..1000 ms passed shows 3, 2001..3000 shows 1, and
  // from 3001 on it shows 0.
  countdown.shownSeconds = std::max(0, (countdown.duration + 1000 - passed) / 1000);
  // The additional 500 ms leave the 0 on show for a moment before the match begins.
  if (isActingHost() && passed >= countdown.duration + 500) {
    // liveness starts checking for silence once the match runs. Without a fresh time here, a
    // player who was quiet at the table for 30 seconds could be cut off at once.
    for (int s = 1; s <= kNetzSeats; ++s)
      if (seats[s].status == ssRemote) seats[s].lastActivity = now();
    countdown.active = false;
    // This sets the role to nrPlaying and fixes the player count, so it must come before
    // beginNetMatch.
    pushGameStart(0);
    if (hooks.beginNetMatch) hooks.beginNetMatch();
  } else if (!isActingHost() && passed >= countdown.duration + 3500) {
    countdown.active = false;
  }
}

// ---- Per frame ----------------------------------------------------------------------------

void TNetz::liveness() {
  const uint32_t t = now();
  // Five seconds without activity on the own seat trigger a sign of life, well inside the 30
  // seconds after which the host closes a silent connection.
  if (clientFlag && connected && isSeat(ownSeat) && kt::tickDiff(t, seats[ownSeat].lastActivity) >= 5000)
    sendKeepAlive();
  if (!hostFlag || role != nrPlaying) return;
  for (int s = 1; s <= kNetzSeats; ++s) {
    TNetzSeat& seat = seats[s];
    if (seat.status != ssRemote || !seat.conn) continue;
    const int32_t silent = kt::tickDiff(t, seat.lastActivity);
    if (silent < 30000) continue;
    log("Verbindung mit " + seat.name + " GEKICKT, seit " + std::to_string(silent / 1000) + " sec. keine Nachricht.");
    // A copy is held so that both calls below get the same connection, even if the seat's own
    // pointer changes in between.
    TNetConnPtr c = seat.conn;
    transport_->close(c);
    hostClientGone(c, 0);
  }
}

void TNetz::tick() {
  // Incoming messages are handled first, so the countdown, the lock and the silence check below
  // work on the current seats.
  poll();
  ++frame;
  if (role == nrSeatTable && frame % 5 == 0) countdownTick();
  if (role == nrSeatTable && frame % 20 == 0 && hooks.event) hooks.event(2, "");

  // Move timer announcements and display.
  if (hasTimeLimit() && localSeatOnTurn() != 1 && hooks.asksQuestion && hooks.asksQuestion()) {
    int seat = 0, tenths = 0;
    // The limit arrives in tenths of a second and the timer wants milliseconds, so 150 becomes
    // 15000. A limit for a seat not on turn is queued again until its turn comes.
    takeTimeLimit(seat, tenths);
    if (seat == localSeatOnTurn())
      startMoveTimer(tenths * 100);
    else
      queueTimeLimit(seat, tenths);
    if (hooks.event) hooks.event(25, "");
  }
  // The mover's own timer, in play and while a result waits to be continued.
  if (timer.running && timer.fromLevel && role == nrPlaying && !outOfMatch) {
    const int step = moveTimerStep(true);
    if (hooks.event) hooks.event(26, std::to_string(step));
  }
  ageChat(0);

  remoteSeats = 0;
  for (int s = 1; s <= kNetzSeats; ++s) remoteSeats += (seats[s].status == ssRemote && s != ownSeat) ? 1 : 0;

  transferLockTick();
  if (role >= nrSeatTable && frame % 3 == 0) liveness();
}

// ---- Seats ------------------------------------------------------------------------------

void TNetz::resetSeats() {
  const uint32_t t = now();
  // Only activity times, versions and flags start over; seat statuses and names stay, as
  // openAllSeats deals with those.
  for (int s = 1; s <= kNetzSeats; ++s) {
    seats[s].lastActivity = t;
    versions[s] = 0;
  }
  brokenOff = false;
  syncing = false;
  readyBox = 0;
}

void TNetz::notice(int code) {
  const bool relay = relayGame;
  std::string key;
  bool box = true;
  switch (code) {
    case 1: key = relay ? "f_1s" : "f_1"; break;
    case 2:
      // In a relayed game the lobby leaves the game after the box.
      key = relay ? "f_2s" : "f_2";
      box = relay;
      break;
    case 3: key = "f_3"; break;
    case 4:
      key = relay ? "f_4h" : "f_4";
      box = relay;
      break;
    case 5: key = "f_5"; break;
    case 6: key = "f_6"; break;
    case 7: key = "f_7"; break;
    case 10: key = "f_8"; break;
    case 11: key = "f_99"; break;
    case 101: key = "f_101", box = false; break;
    case 102: key = "f_102", box = false; break;
    case 103: key = "f_103", box = false; break;
    default: return;
  }
  // The codes and the numbers in the text keys differ, as 10 uses f_8 and 11 uses f_99. An unknown
  // code has already returned and reaches neither the log nor the hook.
  log("notice " + std::to_string(code));
  if (hooks.notice) hooks.notice(code, key, box);
}

bool TNetz::isActingHost() const {
  if (hostFlag) return true;
  if (!clientFlag || !relayGame) return false;
  return relayActingSeat() == ownSeat;
}

// The lowest remote seat acts as host in a relayed game, so machines with the same table agree
// without a message: with 1 dropped and 2 and 4 remote, it is 2. Seat 8 is the answer whenever
// 1..7 hold no remote player, whatever its own status.
int TNetz::relayActingSeat() const {
  for (int s = 1; s <= 7; ++s)
    if (seats[s].status == ssRemote) return s;
  return 8;
}

int TNetz::hostSeat() const {
  if (relayGame && !hostFlag) return relayActingSeat();
  for (int s = 1; s <= kNetzSeats; ++s)
    if (seats[s].status == ssHost) return s;
  return 0;
}

bool TNetz::isHumanSeat(int localSeat) const {
  if (localSeat < 1 || localSeat > kNetzSeats) return false;
  const int g = localToGlobal(localSeat);
  return seats[g].status == ssRemote || seats[g].status == ssHost;
}

bool TNetz::isSeatDropped(int localSeat, bool skipSelf, bool needSilence) const {
  if (!hostFlag && !clientFlag && !brokenOff) return false;
  // A seat past the table counts as dropped, but one below 1 does not. Both are settled before
  // localToGlobal sees the number.
  if (localSeat > kNetzSeats) return true;
  if (localSeat < 1) return false;
  const int g = localToGlobal(localSeat);
  if (seats[g].status != ssDropped) return false;
  if (skipSelf && localSeat == 1) return false;
  if (needSilence) return kt::tickDiff(now(), seats[g].lastActivity) > 5000;
  return true;
}

std::string TNetz::stripTag(const std::string& name) const {
  if (!privateGame) return name;
  const size_t p = name.find('<');
  if (p == std::string::npos) return name;
  const size_t close = name.find('>');
  // A tag is "<", ten characters and ">", twelve in all: "Anna<abcdefghij>:x" becomes "Anna:x".
  // Without a ">" at that place the cut runs up to the first colon after the "<", so "Anna<abc:5"
  // becomes "Anna:5". With neither, the name stays whole.
  if (close != std::string::npos && close == p + 11) return name.substr(0, p) + name.substr(p + 12);
  const size_t colon = name.find(':');
  if (colon != std::string::npos && colon > p) return name.substr(0, p) + name.substr(colon);
  return name;
}

// Open and dropped seats do not hold up the others, so a table without any player counts as ready.
bool TNetz::allReady() const {
  for (int s = 1; s <= std::min(playerCount, kNetzSeats); ++s)
    if ((seats[s].status == ssRemote || seats[s].status == ssHost) && !seats[s].ready) return false;
  return true;
}

void TNetz::openAllSeats() {
  for (int s = 1; s <= kNetzSeats; ++s) {
    seats[s].status = ssOpen;
    seats[s].name.clear();
  }
  playerCount = 8;
}

int TNetz::countOpenSeats() const {
  int n = 0;
  for (int s = 1; s <= std::min(playerCount, kNetzSeats); ++s) n += seats[s].status == ssOpen ? 1 : 0;
  return n;
}

int TNetz::globalToLocal(int seat) const {
  // The conversion also stays on after a broken-off game, so seat numbers keep their meaning;
  // otherwise local and global seats are the same.
  return busy() || brokenOff ? globalToLocalSeat(seat, ownSeat, playerCount) : seat;
}

int TNetz::localToGlobal(int seat) const {
  return busy() || brokenOff ? localToGlobalSeat(seat, ownSeat, playerCount) : seat;
}

// A bad number or the own seat changes nothing yet still returns true. The substitute mark is
// removed without a successor, so the caller has to run ensureSubstitute if one is needed.
bool TNetz::markSeatDropped(int seat) {
  if (!isSeat(seat) || seat == ownSeat) return true;
  log("DISCONNECTED: " + seats[seat].name + "(" + std::to_string(seat) + ")");
  seats[seat].status = ssDropped;
  seats[seat].substitute = 0;
  return true;
}

void TNetz::markAllDropped() {
  for (int s = 1; s <= std::min(playerCount, kNetzSeats); ++s) {
    if (s == ownSeat) continue;
    // Substitute marks stay here, but they have no effect: ensureSubstitute and substituteSeat
    // accept only a seat that is ssRemote.
    if (seats[s].status == ssRemote || seats[s].status == ssHost) seats[s].status = ssDropped;
  }
}
