// Poker's pre-flop table "pfp.txt": the input is the file; the chances of a
// few hole-card pairs are then read from the table.
#include <cstdint>

#include "core/cards.h"
#include "framework/messagebox.h"
#include "games/poker/preflop.h"
#include "tools/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto folder = ktfuzz::userDir() / "poker";
  static const bool made = (std::filesystem::create_directories(folder),
                            setMessageBoxHandler([](std::string_view, int) { return 1; }), true);
  (void)made;
  ktfuzz::writeFile(folder / "pfp.txt", data, size);
  if (!loadPreflopTable(folder)) return 0;
  for (int a = 1; a <= 13; ++a)
    for (int b = 1; b <= 14; b += 3)
      for (int players = 1; players <= 8; ++players) {
        const float c = preflopChance(makecard(a, 1), makecard(b, 1 + (a + b) % 4), players);
        if (!(c >= 0.0f && c <= 1.0f)) __builtin_trap();
      }
  return 0;
}
