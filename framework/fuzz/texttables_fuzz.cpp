// Text tables: the input is the user's "fragments.txt" and "messages.txt";
// both are loaded and then looked up as the program does.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "framework/fxllog.h"
#include "framework/texttables.h"
#include "tools/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int quiet = (setFxlLogSink([](std::string_view) {}), 0);
  (void)quiet;
  ktfuzz::Input in(data, size);
  // The first byte picks column 1 or 2 (a byte of 7 gives 7 % 2 + 1 = 2), and the rest is the text
  // of both files.
  const int column = in.byte() % 2 + 1;
  const std::string_view text = in.rest();
  const auto user = ktfuzz::userDir();
  ktfuzz::writeFile(user / "fragments.txt", text);
  ktfuzz::writeFile(user / "messages.txt", text);
  TFXLTextTables t;
  t.setFolders(user, ktfuzz::sandbox() / "keine");
  t.setLanguage("deutsch", column);
  // A std::runtime_error is an accepted answer to a bad table; any other exception escapes and
  // ends the run. Each load has its own try, so rejected fragments don't keep the messages from
  // being loaded.
  try {
    t.loadFragments();
  } catch (const std::runtime_error&) {
  }
  try {
    t.loadMessages();
  } catch (const std::runtime_error&) {
  }
  for (int i = 0; i < t.fragmentCount(); ++i) {
    const TFXLFragment& f = t.fragment(i);
    // The loader has to keep both length limits whatever the file holds.
    if (f.key.size() > TFXLTextTables::kKeyLen || f.text.size() > TFXLTextTables::kFragmentTextLen) __builtin_trap();
    (void)insertSuitSymbols(t.getFragment(f.key, "eins", "zwei", "%", "vier", i % 2 == 1));
  }
  for (int i = 0; i < t.messageCount(); ++i) (void)t.getMessage(t.message(i).id);
  (void)t.getMessage(-1);
  // Rejected tables count as a normal run too.
  return 0;
}
