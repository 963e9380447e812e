// The female first-name list "namecheck.txt": the input is the user's list;
// names with and without a dash are then looked up in it.
#include <cstdint>

#include "app/opponentnames.h"
#include "tools/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto user = ktfuzz::userDir();
  ktfuzz::writeFile(user / "namecheck.txt", data, size);
  const auto program = ktfuzz::sandbox() / "programm";
  for (const char* name : {"Gertrud", "Hans-Peter", "Ursel-Marie", "", "-", "Dagmar"})
    (void)checkmaedel(name, user, program);
  return 0;
}
