#include "platform/rng.h"

#include <chrono>

namespace kt {

namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomStream::reseed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  for (auto& s : s_) s = splitmix(x);
}

// xoshiro256**: fast, and identical on every platform (unlike std distributions).
uint64_t RandomStream::next64() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int RandomStream::below(int n) {
  if (n <= 1) return 0;
  const uint64_t bound = static_cast<uint64_t>(n);
  const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  uint64_t r;
  do r = next64(); while (r >= limit);
  return static_cast<int>(r % bound);
}

double RandomStream::unit() { return static_cast<double>(next64() >> 11) * 0x1.0p-53; }

RandomStream& gameRandom() {
  static RandomStream stream(1);
  return stream;
}

RandomStream& cosmeticRandom() {
  static RandomStream stream(0x5EED0F5EEDull);
  return stream;
}

void seedRandom(uint64_t seed) {
  gameRandom().reseed(seed);
  cosmeticRandom().reseed(seed ^ 0xC05E71C5C05E71C5ull);
}

void seedRandomFromClock() {
  seedRandom(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

}  // namespace kt
