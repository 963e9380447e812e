// The poker opponent model's table ("brain.txt" in the user's folder): read
// at start as the program does, then a poker match at a headless table with
// computer players that look their decisions up in it (learning or
// forgetting as the mode byte says), and the table written back at exit.
//
// Input: a mode byte, then with its high bit the whole file; without it,
// changes to the shipped table (see applyPatches), whose size is fixed.
#include <cstdint>
#include <string>
#include <vector>

#include "core/central.h"
#include "core/gamekinds.h"
#include "games/poker/pokermodel.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "tools/fuzz/fuzzsupport.h"
#include "tools/fuzz/gametable.h"

namespace {

const std::vector<uint8_t>& shippedTable() {
  static const std::vector<uint8_t>* t = [] {
    auto* bytes = new std::vector<uint8_t>;
    if (!kt::readWholeFile(kt::dataDir() / "brain.txt", *bytes) || bytes->size() != sizeof(TClusterTable))
      __builtin_trap();
    return bytes;
  }();
  return *t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ktfuzz::gameTable();
  ktfuzz::Input in(data, size);
  const uint8_t mode = in.byte();
  const auto file = ktfuzz::userDir() / "brain.txt";
  if (mode & 0x80) {
    ktfuzz::writeFile(file, in.rest());
  } else {
    std::vector<uint8_t> bytes = shippedTable();
    ktfuzz::applyPatches(bytes, in);
    ktfuzz::writeFile(file, bytes.data(), bytes.size());
  }
  TPokerModel& model = pokerModel();
  pokerModelOpen(ktfuzz::userDir());
  if (model.table.count < 0 || model.table.count > kClusterCapacity) __builtin_trap();
  model.mode = mode % 5;
  model.enabled = (mode >> 3) & 1;
  model.forgetAfterHand = (mode >> 4) & 1;
  // A hand's worth of frames: the computer players judge their chances by
  // simulation, which makes a longer match too slow to fuzz.
  ktfuzz::startGame(gkPoker, 5 + (mode >> 5 & 3));
  ktfuzz::playFrames(120);
  cg.setPlayState(0);
  pokerModelClose();
  model.enabled = model.forgetAfterHand = 0;
  model.mode = 0;
  model.clearSamples();
  return 0;
}
