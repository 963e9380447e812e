#include "net/netsession.h"

#include <algorithm>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/gamestate.h"
#include "core/piles.h"
#include "games/canasta/canasta.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbstate.h"
#include "net/netgame.h"
#include "net/netoptions.h"
#include "net/netplay.h"

namespace {

// Every human at the table other than this machine runs version 142 or later.
bool peersAtLeast142(const TNetz& n) {
  for (int s = 1; s <= std::min(n.playerCount, kNetzSeats); ++s) {
    if (s == n.ownSeat) continue;
    const uint8_t st = n.seats[s].status;
    if ((st == ssRemote || st == ssHost) && n.versions[s] < 142) return false;
  }
  return true;
}

}  // namespace

void applyNetOptions(TNetz& n) {
  const tUniRegelStruktur& r = n.settings.parsed;
  n.timeLimitLevel = std::max(1, r.timeLimit);
  const int kind = n.settings.gameKind == gkCanasta ? gkCanasta : gkTolb;
  if (kind == gkCanasta) netOptionsToCanasta(r, canastaOptionsPage());
  else netOptionsToTolb(r, true, peersAtLeast142(n), tolbOptions());

  n.applyPlayerCount();
  playerCount = std::min(n.playerCount, kMaxPlayers);
  cg.header.savedPlayerCount = playerCount;
  cg.header.gameKind = static_cast<uint8_t>(kind);
  cg.gs.menuGameKind = static_cast<uint8_t>(kind);

  int computers = 0;
  for (int g = 1; g <= playerCount; ++g) {
    const int local = n.globalToLocal(g);
    if (local < 1 || local > kMaxPlayers) continue;
    TNetzSeat& seat = n.seats[g];
    switch (seat.status) {
      case ssRemote:
      case ssHost: cg.setSeatKind(local, local == 1 ? skLocal : skRemote); break;
      case ssComputer: {
        seat.name = ("Computer " + std::to_string(++computers)).substr(0, 20);
        seat.skill = std::clamp(n.settings.seatChoice[g], int32_t(skillBeginner), int32_t(skillPro));
        cg.gs.seatOptions[local].skill = seat.skill;
        cg.setSeatKind(local, skComputer);
        break;
      }
      case ssDropped: break;
      default: cg.setSeatKind(local, skComputer); break;
    }
    nameOf(cg.gs.setupAt(local)).set(seat.name.substr(0, 100));
    cg.seatName(local).set(seat.name.substr(0, 100));
  }
  cg.gs.playDirection = 1;
}

struct TNetSession::Saved {
  std::shared_ptr<INetPlay> net;
  TTolbEnv tolb;
  std::function<int(int kind, int seat)> skillChoice;
};

TNetSession::TNetSession() : play_(std::make_shared<TNetPlay>(net)) {
  installGameHooks(net);
  // A received deck lies over a deck built here, so every card record is whole.
  net.hooks.applyPile = [this, decode = net.hooks.applyPile](int pile, const std::string& text) {
    if (pile == 11 && net.hooks.prepareDeck) net.hooks.prepareDeck();
    decode(pile, text);
  };
  // The acting host begins the match itself; its dialogs hear it as a
  // client's do from the host's record (they close the seat table).
  net.hooks.beginNetMatch = [this] {
    beginPending_ = true;
    if (onEvent) onEvent(4, "");
  };
  net.hooks.event = [this](int code, const std::string& text) {
    if (code == 4) beginPending_ = true;
    if (code == 7) endMatch();
    // The time to look at a result ran out: it is continued as if clicked.
    if (code == 26 && text == "100" && play_->resultWaiting()) play_->continueResultDialog();
    if (onEvent) onEvent(code, text);
  };
}

TNetSession::~TNetSession() { endMatch(); }

void TNetSession::tick() {
  net.tick();
  if (!beginPending_) return;
  beginPending_ = false;
  beginMatch();
}

void TNetSession::beginMatch() {
  if (running_) endMatch();
  net.countdown.active = false;
  applyNetOptions(net);
  net.outOfMatch = false;
  net.phase = 0;
  net.synced = 0;
  net.clearTimeLimits();
  net.resetSyncPhases();
  play_->resetResult();

  saved_ = std::make_unique<Saved>();
  saved_->net = coreServices().net;
  saved_->tolb = tolbEnv();
  saved_->skillChoice = coreServices().shell.skillChoice;
  coreServices().net = play_;
  // Every deal reads the seats' skills: a computer seat of the table plays at
  // the level the table gave it, not at the single game's choice.
  coreServices().shell.skillChoice = [this, own = saved_->skillChoice](int kind, int seat) {
    const int g = net.localToGlobal(seat);
    if (g >= 1 && g <= kNetzSeats && net.seats[g].status == ssComputer && net.seats[g].skill >= skillBeginner)
      return int(std::min<int32_t>(net.seats[g].skill, skillPro));
    return own ? own(kind, seat) : int(skillNormal);
  };
  TTolbEnv& e = tolbEnv();
  TNetz& n = net;
  e.netSeatStatus = [&n](int seat) { return int(n.seats[n.localToGlobal(seat)].status); };
  e.netSeatVersion = [&n](int seat) { return n.versions[n.localToGlobal(seat)]; };
  e.netOptionRow = [&n](int row) { return row >= 1 && row <= 8 ? int(n.settings.parsed.rows[row]) : 1; };
  e.netRow4Shown = [] { return true; };
  // Through a relay the rules of later versions hold only when every player has them.
  e.isRelayGame = [&n] { return n.relayGame; };
  e.globalToLocalSeat = [&n](int seat) { return n.globalToLocal(seat); };
  e.ageChat = [&n](int weight) { n.ageChat(weight); };
  running_ = true;

  cg.gs.gamesPlayed = 0;
  cg.setPlayState(1);
  cg.newGame(cg.gameKind(), 0, false);
}

void TNetSession::endMatch() {
  if (!running_) return;
  running_ = false;
  coreServices().net = saved_->net ? saved_->net : std::make_shared<INetPlay>();
  coreServices().shell.skillChoice = saved_->skillChoice;
  tolbEnv() = saved_->tolb;
  saved_.reset();
}

TNetSession& netSession() {
  static TNetSession session;
  return session;
}
