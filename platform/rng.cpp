#include "platform/rng.h"

#include <chrono>

namespace kt {

int RandomStream::below(int n) {
  if (n <= 1) return 0;
  const uint64_t bound = static_cast<uint64_t>(n);
  const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  uint64_t r;
  do r = next64(); while (r >= limit);
  return static_cast<int>(r % bound);
}

namespace detail {
constinit RandomStream gameStream(1);
constinit RandomStream cosmeticStream(0x5EED0F5EEDull);
}  // namespace detail

void seedRandom(uint64_t seed) {
  gameRandom().reseed(seed);
  cosmeticRandom().reseed(seed ^ 0xC05E71C5C05E71C5ull);
}

void seedRandomFromClock() {
  seedRandom(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

}  // namespace kt
