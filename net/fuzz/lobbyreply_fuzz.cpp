// Lobby replies: the input is the text a lobby server answers with.
#include <cstddef>
#include <cstdint>

#include "net/tests/lobbyfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lobbyfuzz::feed(data, size);
  return 0;
}
