// Tolb's computer characters ("ch.txt"): the input is the user's file; the
// characters of every skill are read from it, and single fields looked up.
#include <cstdint>
#include <string>

#include "games/tolb/tolbenv.h"
#include "games/tolb/tolboptions.h"
#include "tools/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = ktfuzz::userDir() / "ch.txt";
  ktfuzz::writeFile(file, data, size);
  for (int skill = 0; skill <= 4; ++skill) (void)tolbCharacterFor(skill);
  std::string field;
  for (int record = 0; record <= 4; ++record)
    for (int f = -1; f <= 8; ++f) (void)readCharacterValue(file.string(), record, f, field);
  return 0;
}
