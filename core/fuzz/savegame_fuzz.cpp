// Saved games: the game record, the info panel's dialog image and the
// computer player's memory, loaded through loadGame into a running Tolb
// game and played on for a few hundred frames with computer players at
// every seat, at a headless table.
//
// Input: a whole saved game (the record, then the dialog image, then the
// memory), when it is at least a record long; otherwise a base byte choosing
// one of a few saved games made in-process at different moments of a seeded
// match, and changes to it (see applyPatches; offsets run over record, image
// and memory as one block).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

namespace {

constexpr int kPlayers = 3;
constexpr int kFramesAfterLoad = 300;

struct Table {
  kt::HeadlessDriver* driver = nullptr;
  TFXLDialogModel panel;
  int panelDialog = 0;
  bool scoreDialog = false;
  std::vector<std::vector<uint8_t>> bases;
};

void fixSeats() {
  for (int seat = 1; seat <= kPlayers; ++seat) {
    cg.setSeatKind(seat, skComputer);
    cg.gs.seatOptions[seat].skill = 1 + seat % 3;
  }
}

// A fresh Tolb match from the seed, as the headless driver starts one.
void startTolb(Table& t, uint64_t seed) {
  t.driver->clock().set(0);
  kt::seedRandom(seed);
  freeCardAIs();
  cg.clear();
  for (TSpieler* table : {pileTable, shadowTable})
    for (int n = 0; n < kPileCount; ++n) {
      table[n].count = 0;
      table[n].hand.anz = 0;
    }
  playerCount = kPlayers;
  playState = 0;
  fastForward = 0;
  aStatus = 0;
  fixSeats();
  cg.setPlayState(1);
  cg.newGame(gkTolb, 0, false);
}

// Frames of the running game: the computer players decide, cards land at
// once, the score dialog is closed when it opens.
void playFrames(Table& t, int frames) {
  for (int f = 0; f < frames; ++f) {
    t.driver->clock().advance(100);
    fixSeats();
    cg.step();
    handOffLandedMoves();
    animtick();
    handOffLandedMoves();
    if (t.scoreDialog) {
      t.scoreDialog = false;
      const bool over = cg.gs.matchEnded != 0;
      cg.scoreDialogPressed();
      if (over) break;
    }
  }
}

std::vector<uint8_t> readOr(const std::filesystem::path& p) {
  std::vector<uint8_t> bytes;
  kt::readWholeFile(p, bytes);
  return bytes;
}

Table& table() {
  static Table* t = [] {
    ktfuzz::userDir();
    std::filesystem::create_directories(kt::savedGamesDir());
    setFxlLogSink([](std::string_view) {});
    installBuiltGames();
    auto* tt = new Table;
    tt->driver = new kt::HeadlessDriver;
    useInstantTable(*tt->driver);
    tolbEnv().seatSkillChoice = [](int seat) { return 1 + seat % 3; };
    TShellHooks& sh = coreServices().shell;
    sh.openScoreDialog = [tt, previous = sh.openScoreDialog] {
      if (previous) previous();
      tt->scoreDialog = true;
    };
    // The info panel whose image travels with the game.
    TFXLDialogModel& m = tt->panel;
    m.addDialog(0, 0, 10, 10, 0, "#frei", 0, 0, "", 1.0f);
    tt->panelDialog = m.addDialog(10, 10, 300, 200, 1, "Info", 1, 0, "", 1.0f);
    m.addDefaultElement(ekCheckBox, 0, 0, "Ton");
    m.addElement(ekLabel, 0, 0, "Spielstand", -1, -1, 1.0f, 1.0f);
    useDialogModelImage(m, tt->panelDialog);

    // Saved games from early in the bidding to the middle of the play.
    const TSaveGameFiles files = saveGameFiles(saveGamePath("basis"), gkTolb);
    for (int frames : {3, 12, 40, 90, 160}) {
      startTolb(*tt, 7);
      playFrames(*tt, frames);
      if (saveGame("basis", "basis", true)) continue;
      std::vector<uint8_t> all = readOr(files.game);
      const std::vector<uint8_t> image = readOr(files.dialog), memory = readOr(files.ai);
      all.insert(all.end(), image.begin(), image.end());
      all.insert(all.end(), memory.begin(), memory.end());
      tt->bases.push_back(std::move(all));
    }
    if (tt->bases.empty()) __builtin_trap();
    return tt;
  }();
  return *t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Table& t = table();
  std::vector<uint8_t> all;
  if (size >= kSaveGameSize) {
    all.assign(data, data + size);
  } else {
    ktfuzz::Input in(data, size);
    all = t.bases[in.byte() % t.bases.size()];
    ktfuzz::applyPatches(all, in);
  }
  const size_t record = std::min(all.size(), kSaveGameSize);
  const size_t image = std::min(all.size() - record, kDialogImageSize);
  const TSaveGameFiles files = saveGameFiles(saveGamePath("spiel"), gkTolb);
  ktfuzz::writeFile(files.game, all.data(), record);
  ktfuzz::writeFile(files.dialog, all.data() + record, image);
  ktfuzz::writeFile(files.ai, all.data() + record + image, all.size() - record - image);

  startTolb(t, 11);
  playFrames(t, 2);
  if (loadGame("spiel")) playFrames(t, kFramesAfterLoad);
  cg.setPlayState(0);
  return 0;
}
