// Tolb's rule files ("buben.txt", "karten.txt", "kartenf.txt"): the input is
// parsed as a rule file, then stands as the user's copy of all three, whose
// weights are summed over a few hands as the computer player evaluates them.
#include <cstdint>
#include <string>

#include "core/cards.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbrulefiles.h"
#include "tools/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto user = ktfuzz::userDir();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TRuleFileSlot slot;
  std::string error;
  if (parseRuleFile(text, slot, error)) {
    if (slot.count < 0 || slot.count > kRuleFileEntries || !slot.loaded) __builtin_trap();
  } else if (slot.count != 0 || error.empty()) {
    __builtin_trap();
  }

  const char* files[] = {"buben.txt", "karten.txt", "kartenf.txt"};
  for (const char* f : files) ktfuzz::writeFile(user / f, text);
  tolbClearRuleFileCache();
  THand hands[3];
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 1; rank <= 8; ++rank) handaddk(hands[(suit + rank) % 3], makecard(rank, suit));
  for (const THand& h : hands)
    for (int trump = 0; trump <= 4; ++trump)
      for (int s = 1; s <= 3; ++s) (void)ruleFileValue(files[s - 1], h, trump, s);
  return 0;
}
