#include "platform/rng.h"

#include <array>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace kt {

int RandomStream::below(int n) {
  if (n <= 1) return 0;
  const uint64_t bound = static_cast<uint64_t>(n);
  const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  uint64_t r;
  do r = next64(); while (r >= limit);
  return static_cast<int>(r % bound);
}

// The state moves linearly over the two-element field: n steps turn the
// state into the XOR of the images of its set bits. The image of each of the
// 256 single-bit states after n steps is walked once per distinct n and kept.
void RandomStream::discard(uint64_t n) {
  constexpr uint64_t kWalkBelow = 2048;
  if (n < kWalkBelow) {
    for (uint64_t i = 0; i < n; ++i) next64();
    return;
  }
  using Images = std::array<std::array<uint64_t, 4>, 256>;
  static std::mutex guard;
  static std::map<uint64_t, std::unique_ptr<const Images>> known;
  const Images* images = nullptr;
  {
    const std::lock_guard<std::mutex> lock(guard);
    std::unique_ptr<const Images>& slot = known[n];
    if (!slot) {
      auto built = std::make_unique<Images>();
      for (int bit = 0; bit < 256; ++bit) {
        RandomStream unit;
        std::memset(unit.s_, 0, sizeof unit.s_);
        unit.s_[bit / 64] = uint64_t{1} << (bit % 64);
        for (uint64_t i = 0; i < n; ++i) unit.next64();
        std::memcpy((*built)[static_cast<size_t>(bit)].data(), unit.s_, sizeof unit.s_);
      }
      slot = std::move(built);
    }
    images = slot.get();
  }
  uint64_t out[4] = {};
  for (int bit = 0; bit < 256; ++bit) {
    // Without a branch: a set bit takes the image whole, a clear one nothing.
    const uint64_t take = 0 - ((s_[bit / 64] >> (bit % 64)) & 1);
    const auto& image = (*images)[static_cast<size_t>(bit)];
    for (int w = 0; w < 4; ++w) out[w] ^= image[static_cast<size_t>(w)] & take;
  }
  std::memcpy(s_, out, sizeof s_);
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
