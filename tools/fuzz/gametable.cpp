/*
 * Plays whole games in code for the fuzz targets, on one table built at first use and kept for the
 * life of the process. The game itself lives in globals, so startGame has to reset them before
 * each run; playFrames then steps the game with computer players in the seats, and saveRunningGame
 * returns its saved bytes.
 */
#include "tools/fuzz/gametable.h"

#include <filesystem>
#include <string_view>

#include "app/builtgames.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamestate.h"
#include "core/headless.h"
#include "core/piles.h"
#include "core/savegame.h"
#include "framework/dialogmodel.h"
#include "framework/fxllog.h"
#include "games/tolb/tolbenv.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/rng.h"
#include "table/animation.h"
#include "table/headlesstable.h"
#include "table/movequeue.h"
#include "tools/fuzz/fuzzsupport.h"

namespace ktfuzz {

namespace {

constexpr int kTolbPlayers = 3;

struct Table {
  kt::HeadlessDriver driver;
  TFXLDialogModel panel;
  bool scoreDialog = false;
};

Table& table() {
  static Table* t = [] {
    // Has to come first: it points XDG_DATA_HOME into the sandbox before the saved games folder is
    // looked up.
    userDir();
    std::filesystem::create_directories(kt::savedGamesDir());
    setFxlLogSink([](std::string_view) {});
    installBuiltGames();
    auto* tt = new Table;
    useInstantTable(tt->driver);
    tolbEnv().seatSkillChoice = [](int seat) { return 1 + seat % 3; };
    TShellHooks& sh = coreServices().shell;
    // The earlier hook still runs. The flag lets playFrames answer the dialog after the step that
    // opened it, not from inside it.
    sh.openScoreDialog = [tt, previous = sh.openScoreDialog] {
      if (previous) previous();
      tt->scoreDialog = true;
    };
    // The info panel whose image travels with the game.
    TFXLDialogModel& m = tt->panel;
    m.addDialog(0, 0, 10, 10, 0, "#frei", 0, 0, "", 1.0f);
    const int panel = m.addDialog(10, 10, 300, 200, 1, "Info", 1, 0, "", 1.0f);
    m.addDefaultElement(ekCheckBox, 0, 0, "Ton");
    m.addElement(ekLabel, 0, 0, "Spielstand", -1, -1, 1.0f, 1.0f);
    useDialogModelImage(m, panel);
    return tt;
  }();
  return *t;
}

void fixSeats() {
  for (int seat = 1; seat <= playerCount && seat <= kMaxSeats; ++seat) {
    cg.setSeatKind(seat, skComputer);
    // Spreads the skills over the seats: 1, 2 and 3 get 2, 3 and 1.
    cg.gs.seatOptions[seat].skill = 1 + seat % 3;
  }
}

std::vector<uint8_t> readOr(const std::filesystem::path& p) {
  std::vector<uint8_t> bytes;
  kt::readWholeFile(p, bytes);
  return bytes;
}

}  // namespace

kt::HeadlessDriver& gameTable() { return table().driver; }

void startGame(int kind, uint64_t seed) {
  Table& t = table();
  t.driver.clock().set(0);
  t.scoreDialog = false;
  kt::seedRandom(seed);
  freeCardAIs();
  cg.clear();
  for (TSpieler* piles : {pileTable, shadowTable})
    for (int n = 0; n < kPileCount; ++n) {
      piles[n].count = 0;
      piles[n].hand.anz = 0;
    }
  playerCount = kind == gkTolb ? kTolbPlayers : defaultPlayers(kind);
  playState = 0;
  fastForward = 0;
  aStatus = 0;
  fixSeats();
  cg.setPlayState(1);
  cg.newGame(kind, 0, false);
}

void playFrames(int frames) {
  Table& t = table();
  for (int f = 0; f < frames; ++f) {
    t.driver.clock().advance(100);
    // Repeated before each step, so a seat changed meanwhile is a computer player again.
    fixSeats();
    cg.step();
    handOffLandedMoves();
    animtick();
    handOffLandedMoves();
    if (t.scoreDialog) {
      // Cleared before the press, so a dialog that the press itself opens is kept for the next
      // frame.
      t.scoreDialog = false;
      // Read before the press, which may change it.
      const bool over = cg.gs.matchEnded != 0;
      cg.scoreDialogPressed();
      if (over) break;
    }
  }
}

std::vector<uint8_t> saveRunningGame(const char* name) {
  const TSaveGameFiles files = saveGameFiles(saveGamePath(name), cg.gameKind());
  // A true result counts as failure, and the trap makes the fuzzer report it as a crash.
  if (saveGame(name, name, true)) __builtin_trap();
  std::vector<uint8_t> all = readOr(files.game);
  const std::vector<uint8_t> image = readOr(files.dialog), memory = readOr(files.ai);
  all.insert(all.end(), image.begin(), image.end());
  all.insert(all.end(), memory.begin(), memory.end());
  return all;
}

}  // namespace ktfuzz
