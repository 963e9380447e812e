// The meeting of all machines before a deal: each reports its phase and
// settings checksum; the acting host waits for every live human seat, then
// prepares the deck, sends it and declares itself ready; the clients wait for that.
#include <algorithm>
#include <cmath>

#include "net/netz.h"
#include "platform/clock.h"

namespace {
uint32_t now() { return kt::getTickCount(); }
}  // namespace

bool TNetz::pushState(bool ready) {
  if (isTransferLocked()) return false;
  TNetzMsg m = initMsg();
  m.msgType = SYNCHRONIZE;
  m.subtype = _STATE;
  for (int s = 1; s <= kNetzSeats; ++s) m.seatBytes[s] = 9;
  m.seatBytes[ownSeat] = static_cast<uint8_t>(std::clamp(phase, 0, 20));
  m.seatFlags[ownSeat] = ready ? 1 : 0;
  // While waiting: the deal to come; else the deal dealt last.
  m.seatBytes[0] = dealMark(syncing && !ready ? dealsSynced + 1 : dealsSynced);
  m.number1 = ownSeat;
  m.text.set(ownChecksum.substr(0, kNetzTextCapacity));
  if (timer.running) {
    const double left = kt::tickDiff(static_cast<int64_t>(timer.start) + timer.limit, now()) / 1000.0;
    m.number2 = std::min(0, static_cast<int>(std::lround(left)));
  }
  m.route = clientFlag ? rtToHost : rtToAll;
  return send(m);
}

bool TNetz::pushStack(int pile) {
  const std::string text = hooks.pileText ? hooks.pileText(pile) : std::string();
  // A pile that does not fit one record would arrive cut off: it is not sent.
  if (text.size() > kNetzTextCapacity) {
    log("_STAPEL refused: pile text of " + std::to_string(text.size()) + " characters");
    return false;
  }
  TNetzMsg m = initMsg();
  m.msgType = INFOPUSH;
  m.subtype = _STAPEL;
  m.route = rtRelay;
  m.number1 = pile;
  if (pile == 11) m.seatBytes[0] = dealMark(dealsSynced);
  m.text.set(text);
  return send(m);
}

void TNetz::resetSyncPhases() {
  for (int s = 1; s <= kNetzSeats; ++s) seats[s].reportedPhase = -1;
}

void TNetz::storeSyncState(const TNetzMsg& m) {
  const int s = m.number1;
  TNetzSeat& seat = seats[s];
  seat.reportedPhase = m.seatBytes[s];
  seat.reportedReady = m.seatFlags[s];
  seat.checksum = m.text.str().substr(0, 32);
  const int deal = m.seatBytes[0];
  if (syncing) {
    // A deck for the awaited deal came from a machine that already deals it:
    // its ready state ends the wait as the host's would.
    if (deckOffered_ && seat.reportedPhase == 1 && seat.reportedReady && deal == dealMark(dealsSynced + 1)) synced = 1;
  } else if (role == nrPlaying && dealsSynced > 0 && !dealDeck.empty() && seat.reportedPhase == 1 &&
             !seat.reportedReady && deal == dealMark(dealsSynced) && (isActingHost() || s == hostSeat())) {
    // The seat waits before the deal this machine plays (the lost host dealt
    // it to some machines only): it gets the same deal.
    offerDeal(s);
    return;
  }
  if (isActingHost()) {
    checkSyncState();
  } else if (s == hostSeat() && phase == 1 && seat.reportedPhase == 1 && seat.reportedReady) {
    synced = 1;
  }
}

void TNetz::checkSyncState() {
  if (!isActingHost()) return;
  seats[ownSeat].reportedPhase = phase;
  const int host = hostSeat() ? hostSeat() : ownSeat;
  const std::string& ref = host == ownSeat ? ownChecksum : seats[host].checksum;
  // Games played: the first two characters, or three when the second is no "_".
  const size_t n = ref.size() >= 2 && ref[1] != '_' ? 3 : 2;
  const std::string prefix = ref.substr(0, n);
  bool agree = phase == 1;
  for (int s = 1; s <= kNetzSeats && agree; ++s) {
    if (s == ownSeat) continue;
    const TNetzSeat& seat = seats[s];
    if (seat.status != ssRemote && seat.status != ssHost) continue;
    agree = seat.reportedPhase == 1 && seat.checksum.compare(0, n, prefix) == 0;
  }
  if (agree && !isTransferLocked()) synced = 1;
}

void TNetz::syncRound(int mode) {
  log(">in - TRANSFER.");
  if (mode != 1) return;
  const int32_t slice = internetGame ? 450 : 280;
  auto closing = [this] { return hooks.closing && hooks.closing(); };
  synced = 0;
  resetSyncPhases();
  syncing = true;
  for (int pass = 1;; ++pass) {
    if (outOfMatch || (hooks.seatOut && hooks.seatOut(1))) phase = 1;
    if (pass == 1 || pass % 5 == 0) pushState(false);
    checkSyncState();
    const uint32_t start = now();
    // A host hand-over is only carried on by ticking: the wait goes on through it.
    while (kt::tickDiff(now(), start) < slice && (synced != 1 || isTransferLocked()) && !closing() && active()) {
      tick();
      if (hooks.runFrame)
        hooks.runFrame();
      else
        kt::sleepMs(2);
    }
    if ((synced == 1 && !isTransferLocked()) || closing() || !active()) break;
  }
  syncing = false;
  std::string phases;
  for (int s = 1; s <= kNetzSeats; ++s) phases += std::to_string(seats[s].reportedPhase) + ".";
  log(">out - TRANSFER syncs:" + std::to_string(synced) + ", recon:" + (isTransferLocked() ? "T" : "F") +
      ", clos:" + (closing() ? "T" : "F") + ", pknet:" + (active() ? "T" : "F") + ", syncs:" + phases);
  if (active()) {
    ++dealsSynced;
    if (isActingHost()) {
      if (deckOffered_ && hooks.applyPile)
        hooks.applyPile(11, offeredDeck_);
      else if (hooks.prepareDeck)
        hooks.prepareDeck();
      dealDeck = hooks.pileText ? hooks.pileText(11) : std::string();
      pushStack(11);
      pushState(true);
    } else {
      phase = 0;
      synced = 0;
      pushState(false);
    }
  } else if (brokenOff && hooks.prepareDeck) {
    // Alone after the table broke off: this machine deals for itself.
    hooks.prepareDeck();
  }
  deckOffered_ = false;
  offeredDeck_.clear();
  phase = 0;
  synced = 0;
}

void TNetz::offerDeal(int seat) {
  log("deal " + std::to_string(dealsSynced) + " handed to seat " + std::to_string(seat));
  TNetzMsg m = initMsg();
  m.msgType = INFOPUSH;
  m.subtype = _STAPEL;
  m.number1 = 11;
  m.seatBytes[0] = dealMark(dealsSynced);
  m.text.set(dealDeck.substr(0, kNetzTextCapacity));
  TNetzMsg ready = initMsg();
  ready.msgType = SYNCHRONIZE;
  ready.subtype = _STATE;
  for (int s = 1; s <= kNetzSeats; ++s) ready.seatBytes[s] = 9;
  ready.seatBytes[ownSeat] = 1;
  ready.seatFlags[ownSeat] = 1;
  ready.seatBytes[0] = dealMark(dealsSynced);
  ready.number1 = ownSeat;
  ready.text.set(ownChecksum.substr(0, kNetzTextCapacity));
  if (hostFlag) {
    // Only the waiting seat: the others deal already.
    if (!seats[seat].conn) return;
    m.route = ready.route = rtReply;
    m.sender = ready.sender = kSenderHost;
    send(m, seats[seat].conn);
    send(ready, seats[seat].conn);
  } else {
    m.route = ready.route = rtToHost;
    send(m);
    send(ready);
  }
}

void TNetz::netNextDeal(bool force) {
  if (!busy() && !brokenOff) {
    if (hooks.prepareDeck) hooks.prepareDeck();
    return;
  }
  if (force || outOfMatch || (hooks.seatOut && hooks.seatOut(1))) phase = 1;
  if (active()) {
    ownChecksum = hooks.checksum ? hooks.checksum() : std::string();
    seats[ownSeat].checksum = ownChecksum.substr(0, 32);
  }
  syncRound(1);
  phase = 0;
  compareChecksums();
  if (!brokenOff && hooks.resetTable) hooks.resetTable();
}

int TNetz::compareChecksums() {
  const int played = hooks.gamesPlayed ? hooks.gamesPlayed() : 0;
  if (!isActingHost() || (hostFlag && seats[ownSeat].status != ssHost) || played < 1) return 0;
  std::string text = "Eigene: " + ownChecksum + "\r";
  int differences = 0;
  for (int s = 1; s <= kNetzSeats; ++s) {
    if (s == ownSeat || seats[s].status != ssRemote) continue;
    text += seats[s].name + ": " + seats[s].checksum + "\r";
    if (seats[s].checksum != ownChecksum.substr(0, 32)) ++differences;
  }
  const bool closing = hooks.closing && hooks.closing();
  if (differences > 0 && !closing) {
    pushBlock();
    if (hooks.message) hooks.message(30, differences, text);
  }
  return differences;
}
