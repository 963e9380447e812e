// Saved games of every game: the game record, the info panel's dialog image
// and the computer player's memory, loaded through loadGame into a running
// game of the record's kind and played on for a few hundred frames with
// computer players at every seat, at a headless table.
//
// Input: a whole saved game (the record, then the dialog image, then the
// memory), when it is at least a record long; otherwise a base byte choosing
// one of the saved games made in-process at different moments of seeded
// matches (bases 0-4 Tolb, then two of every other game in kind order), and
// changes to it (see applyPatches; offsets run over record, image and memory
// as one block).
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamestate.h"
#include "core/savegame.h"
#include "tools/fuzz/fuzzsupport.h"
#include "tools/fuzz/gametable.h"

namespace {

constexpr int kFramesAfterLoad = 300;

struct Base {
  int kind = 0;
  std::vector<uint8_t> bytes;
};

const std::vector<Base>& bases() {
  static const std::vector<Base>* b = [] {
    auto* list = new std::vector<Base>;
    // Tolb from early in the bidding to the middle of the play, then every
    // other game early and later in its first deal.
    const auto add = [list](int kind, int frames) {
      ktfuzz::startGame(kind, 7);
      ktfuzz::playFrames(frames);
      list->push_back({kind, ktfuzz::saveRunningGame("basis")});
    };
    for (int frames : {3, 12, 40, 90, 160}) add(gkTolb, frames);
    for (const TGameKindInfo& g : gameKinds())
      if (g.kind != gkTolb)
        for (int frames : {6, 40}) add(g.kind, frames);
    return list;
  }();
  return *b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<Base>& allBases = bases();
  std::vector<uint8_t> all;
  int kind = gkTolb;
  if (size >= kSaveGameSize) {
    all.assign(data, data + size);
    // The record names its game; an unknown one is loaded into Tolb (and refused).
    if (gameKindInfo(data[0])) kind = data[0];
  } else {
    ktfuzz::Input in(data, size);
    const Base& base = allBases[in.byte() % allBases.size()];
    all = base.bytes;
    kind = base.kind;
    ktfuzz::applyPatches(all, in);
  }
  const size_t record = std::min(all.size(), kSaveGameSize);
  const size_t image = std::min(all.size() - record, kDialogImageSize);
  // A variant's files carry the name of the kind it runs as.
  ktfuzz::startGame(kind, 11);
  ktfuzz::playFrames(2);
  const TSaveGameFiles files = saveGameFiles(saveGamePath("spiel"), cg.gameKind());
  ktfuzz::writeFile(files.game, all.data(), record);
  ktfuzz::writeFile(files.dialog, all.data() + record, image);
  // A game saved without a memory has no memory file, and the record's check
  // of its companions says so: no bytes left means no file.
  std::error_code ec;
  std::filesystem::remove(files.ai, ec);
  if (all.size() > record + image) ktfuzz::writeFile(files.ai, all.data() + record + image, all.size() - record - image);

  if (loadGame("spiel")) ktfuzz::playFrames(kFramesAfterLoad);
  cg.setPlayState(0);
  return 0;
}
