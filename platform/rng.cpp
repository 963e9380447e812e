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
// 256 single-bit states after n steps is walked once per distinct n; from
// those, the images of all 16 values of each 4-bit window of the state are
// kept, so a jump takes 64 looked-up images instead of 256 masked ones.
void RandomStream::discard(uint64_t n) {
  constexpr uint64_t kWalkBelow = 2048;
  if (n < kWalkBelow) {
    for (uint64_t i = 0; i < n; ++i) next64();
    return;
  }
  using Image = std::array<uint64_t, 4>;
  using Windows = std::array<std::array<Image, 16>, 64>;
  static std::mutex guard;
  static std::map<uint64_t, std::unique_ptr<const Windows>> known;
  const Windows* windows = nullptr;
  {
    const std::lock_guard<std::mutex> lock(guard);
    std::unique_ptr<const Windows>& slot = known[n];
    if (!slot) {
      std::array<Image, 256> bits{};
      for (int bit = 0; bit < 256; ++bit) {
        RandomStream unit;
        std::memset(unit.s_, 0, sizeof unit.s_);
        unit.s_[bit / 64] = uint64_t{1} << (bit % 64);
        for (uint64_t i = 0; i < n; ++i) unit.next64();
        std::memcpy(bits[static_cast<size_t>(bit)].data(), unit.s_, sizeof unit.s_);
      }
      auto built = std::make_unique<Windows>();
      for (size_t w = 0; w < 64; ++w)
        for (size_t v = 0; v < 16; ++v) {
          Image image{};
          for (size_t b = 0; b < 4; ++b)
            if ((v >> b) & 1)
              for (size_t k = 0; k < 4; ++k) image[k] ^= bits[4 * w + b][k];
          (*built)[w][v] = image;
        }
      slot = std::move(built);
    }
    windows = slot.get();
  }
  uint64_t out[4] = {};
  for (size_t w = 0; w < 64; ++w) {
    const Image& image = (*windows)[w][(s_[w / 16] >> (4 * (w % 16))) & 15];
    for (size_t k = 0; k < 4; ++k) out[k] ^= image[k];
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
