// Go Fish's computer player memory (the ".xgof" companion of a saved game):
// a Go Fish match at a headless table is played to some moment, the input
// is read as the memory file, and the match plays on with it.
//
// Input: one byte choosing the seed and the moment, then the file's bytes.
#include <cstdint>
#include <filesystem>

#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "tools/fuzz/fuzzsupport.h"
#include "tools/fuzz/gametable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ktfuzz::gameTable();
  ktfuzz::Input in(data, size);
  const uint8_t choice = in.byte();
  const int moments[4] = {1, 15, 60, 150};
  ktfuzz::startGame(gkGoFish, 3 + choice / 4 % 4);
  ktfuzz::playFrames(moments[choice % 4]);
  TAbstractCardAIImpl* ai = getCardAIByType(gkGoFish);
  if (!ai) __builtin_trap();
  const std::filesystem::path file = ktfuzz::userDir() / "spiel.xgof";
  ktfuzz::writeFile(file, in.rest());
  ai->loadFromFile(file.string());
  ktfuzz::playFrames(400);
  cg.setPlayState(0);
  return 0;
}
