// "hs.dat": the input is the user's highscore file. A file of the wrong size
// is set aside; to reach the lists themselves the input is also loaded
// padded to the right size. The lists are then shown and extended.
#include <cstdint>
#include <string>
#include <vector>

#include "core/central.h"
#include "core/gamestate.h"
#include "core/highscores.h"
#include "tools/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ktfuzz::userDir();
  const auto file = highscoreFile();
  ktfuzz::writeFile(file, data, size);
  if (!loadHighscores()) __builtin_trap();
  std::vector<uint8_t> padded(data, data + size);
  padded.resize(kHighscoreTablesSize, 0);
  ktfuzz::writeFile(file, padded.data(), padded.size());
  if (!loadHighscores()) __builtin_trap();

  for (int kind = 0; kind < kGameKindCount; ++kind) {
    for (int cat = 1; cat <= kHighscoreCategories; ++cat) {
      for (int place = 1; place <= kHighscoreShown; ++place) {
        const THighscoreEntry& e = highscoreAt(kind, cat, place);
        if (e.name.str().size() > 100) __builtin_trap();
      }
      const int place = insertHighscore(kind, cat, 1000 + kind, kind == gkHearts, "Fuzz");
      if (place < 0 || place > kHighscoreShown) __builtin_trap();
      if (place > 0) (void)highscorePlaceText(kind, place);
    }
  }
  return 0;
}
