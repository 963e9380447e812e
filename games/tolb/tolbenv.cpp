#include "games/tolb/tolbenv.h"

#include <cassert>
#include <cstring>

#include "core/central.h"
#include "core/coreservices.h"
#include "framework/fxllog.h"
#include "framework/messagebox.h"
#include "games/tolb/tolbhooks.h"
#include "platform/paths.h"
#include "table/cardops.h"

namespace {

// Tolb's region and module state live in the game object's game state, so
// that they are saved with every game; the module pointers start there too.
TTolbTransient g_transient{};
TTolbGame* g_game = nullptr;
TTolbContract* g_contract = nullptr;

TTolbEnv defaultEnv() {
  TTolbEnv e;
  e.fragment = [](std::string_view key) {
    const auto& f = coreServices().shell.fragment;
    return f ? f(key) : std::string();
  };
  e.showError = [](const std::string& text) { messageBox(text, 0); };
  e.logLine = [](const std::string& line) { fxlLog(line); };
  e.tutorialRunning = [] { return cg.gs.tutorialRunning != 0; };
  e.playState = [] { return int32_t(playState); };
  e.userDataDir = [] { return kt::userDataDir().string(); };
  e.shippedCharacters = [] { return kt::dataPath("\\data\\oldtb\\ch.txt").string(); };
  e.netActive = [] { return coreServices().net && coreServices().net->active(); };
  e.isRelayGame = [] { return false; };
  e.netSeatStatus = [](int) { return 0; };
  e.netSeatVersion = [](int) { return int32_t(0); };
  e.netOptionRow = [](int) { return 1; };
  e.netRow4Shown = [] { return false; };
  e.globalToLocalSeat = [](int seat) { return seat; };
  e.ageChat = [](int) {};
  e.resetTable = [] { cg.resetTable(); };
  e.prepareTable = [] { cg.prepareTable(); };
  // Alone the deal is prepared at once (a fresh shuffled deck); a network game
  // meets the other machines first and deals the acting host's deck.
  e.netNextDeal = [](bool newMatch) { netPlay().nextDeal(newMatch, tolbBuildDeck); };
  e.clearPickState = [] {
    if (coreServices().table.clearPick) coreServices().table.clearPick();
  };
  e.askingForCard = [] { return false; };
  e.comment = [](int, int, int, int, int) {};
  // The table's own spot, so a loaded trick is laid out as it was played.
  e.trickspot = [](int seat, int count) {
    TCardPlacement cp;
    trickspot(seat, count, cp);
    return cp.pos;
  };
  e.lastTrickDialogFade = [] { return 0.0f; };
  return e;
}

TTolbEnv g_env = defaultEnv();

}  // namespace

TTolbRegion& tolbRegion() { return cg.gs.tolb; }
TTolbImage& tolbState() { return cg.gs.tolbImage; }
TTolbGame& tolbGame() { return g_game ? *g_game : cg.gs.tolb.game; }
TTolbContract& tolbContract() { return g_contract ? *g_contract : cg.gs.tolb.contract; }

void tolbBindRecords() {
  g_game = &tolbRegion().game;
  g_contract = &tolbRegion().contract;
}

TTolbTransient& tolbTransient() { return g_transient; }

uint8_t& tolbPhase() { return cg.gs.phase; }
int32_t& tolbGamesPlayed() { return cg.gs.gamesPlayed; }
int32_t& tolbAkspieler() { return cg.gs.akspieler; }
int32_t& tolbPlayerCount() { return playerCount; }
int32_t& tolbStepCounter() { return cg.gs.stepMode; }

int32_t& tolbSeatValue(int seat, int value) {
  assert(seat >= 1 && seat <= 3 && value >= 0 && value <= 14);
  TSeatOptions& o = cg.gs.seatOptions[seat];
  if (value == 0) return o.skill;
  if (value == 1) return o.randomLevel;
  return o.values[value - 2];
}

// The opponent's choices take the first three values of its slot.
TTolbOpponentChoice tolbOpponent(int seat) {
  assert(seat == 2 || seat == 3);
  TSeatOptions& o = cg.gs.seatOptions[seat + 3];
  return TTolbOpponentChoice{o.values[0], o.values[1], o.values[2], o.name};
}

void tolbClearState() {
  cg.gs.tolb = TTolbRegion{};
  cg.gs.tolbImage = TTolbImage{};
  g_transient = {};
  cg.gs.phase = 0;
  cg.gs.gamesPlayed = 0;
  cg.gs.akspieler = 1;
  cg.gs.stepMode = 0;
  playerCount = 3;
  for (TSeatOptions& o : cg.gs.seatOptions) o = TSeatOptions{};
  tolbBindRecords();
}

TTolbEnv& tolbEnv() { return g_env; }
void resetTolbEnv() { g_env = defaultEnv(); }

std::string tolbText(std::string_view key, std::string_view s1, std::string_view s2) {
  const std::string text = tolbEnv().fragment(key);
  std::string out;
  const std::string_view args[] = {s1, s2, {}, {}};
  size_t next = 0;
  for (char c : text) {
    if (c == '%' && next < 4) {
      out += args[next++];
      continue;
    }
    out += c;
  }
  return out;
}
