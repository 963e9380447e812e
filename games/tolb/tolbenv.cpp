#include "games/tolb/tolbenv.h"

#include <cassert>
#include <cstring>

#include "framework/messagebox.h"
#include "platform/paths.h"

namespace {

// Until the game object holds Tolb's region, the region and the shared fields
// live here.
TTolbRegion g_region{};
TTolbImage g_state{};
TTolbTransient g_transient{};
TTolbGame* g_game = &g_region.game;
TTolbContract* g_contract = &g_region.contract;

struct TSharedFields {
  uint8_t phase = 0;
  int32_t gamesPlayed = 0;
  int32_t akspieler = 1;
  int32_t playerCount = 3;
  int32_t stepCounter = 0;
  int32_t seatValues[4][10] = {};  // seats 1..3 (index 0 unused), values 0..9
  TTolbOpponentChoice opponents[2];
};
TSharedFields g_shared{};

TTolbEnv defaultEnv() {
  TTolbEnv e;
  e.fragment = [](std::string_view) { return std::string(); };
  e.showError = [](const std::string& text) { messageBox(text, 0); };
  e.logLine = [](const std::string&) {};
  e.tutorialRunning = [] { return false; };
  e.playState = [] { return int32_t(0); };
  e.userDataDir = [] { return kt::userDataDir().string(); };
  e.shippedCharacters = [] { return kt::dataPath("\\data\\oldtb\\ch.txt").string(); };
  e.netActive = [] { return false; };
  e.isRelayGame = [] { return false; };
  e.netSeatStatus = [](int) { return 0; };
  e.netSeatVersion = [](int) { return int32_t(0); };
  e.netOptionRow = [](int) { return 1; };
  e.netRow4Shown = [] { return false; };
  e.globalToLocalSeat = [](int seat) { return seat; };
  e.ageChat = [](int) {};
  e.resetTable = [] {};
  e.prepareTable = [] {};
  e.netNextDeal = [](bool) {};
  e.clearPickState = [] {};
  e.askingForCard = [] { return false; };
  e.comment = [](int, int, int, int, int) {};
  e.trickspot = [](int, int) { return TPlacement{}; };
  e.lastTrickDialogFade = [] { return 0.0f; };
  return e;
}

TTolbEnv g_env = defaultEnv();

}  // namespace

TTolbRegion& tolbRegion() { return g_region; }
TTolbImage& tolbState() { return g_state; }
TTolbGame& tolbGame() { return *g_game; }
TTolbContract& tolbContract() { return *g_contract; }

void tolbBindRecords() {
  g_game = &tolbRegion().game;
  g_contract = &tolbRegion().contract;
}

TTolbTransient& tolbTransient() { return g_transient; }

uint8_t& tolbPhase() { return g_shared.phase; }
int32_t& tolbGamesPlayed() { return g_shared.gamesPlayed; }
int32_t& tolbAkspieler() { return g_shared.akspieler; }
int32_t& tolbPlayerCount() { return g_shared.playerCount; }
int32_t& tolbStepCounter() { return g_shared.stepCounter; }

int32_t& tolbSeatValue(int seat, int value) {
  assert(seat >= 1 && seat <= 3 && value >= 0 && value <= 9);
  return g_shared.seatValues[seat][value];
}

TTolbOpponentChoice& tolbOpponent(int seat) {
  assert(seat == 2 || seat == 3);
  return g_shared.opponents[seat - 2];
}

void tolbClearState() {
  g_region = TTolbRegion{};
  g_state = TTolbImage{};
  g_transient = {};
  g_shared = {};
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
