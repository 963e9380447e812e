// Direct-play records: the input is a stream of 244-byte records that a host
// and a client in a running game receive.
#include <cstddef>
#include <cstdint>

#include "net/tests/recordfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  netfuzz::Machines machines;
  netfuzz::feed(machines, data, size);
  return 0;
}
