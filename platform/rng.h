#pragma once
// The program's one source of randomness. Every random draw goes through a
// seeded stream so any game can be replayed from its seed:
//  - the game stream: shuffles, deals, computer players' choices;
//  - the cosmetic stream: remarks, comments, speech variants, visual jitter.
// Keeping them apart means switching sound or speech off never changes a game.
#include <cstdint>

namespace kt {

class RandomStream {
 public:
  constexpr explicit RandomStream(uint64_t seed = 1) { reseed(seed); }
  constexpr void reseed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    for (auto& s : s_) s = splitmix(x);
  }
  uint64_t next64() {
    // xoshiro256**: fast, and identical on every platform (unlike std
    // distributions). Inline: the table draws thousands per deal.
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
  // Uniform integer in 0..n-1 (n >= 1), without modulo bias.
  int below(int n);
  // Uniform integer in lo..hi inclusive.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  // Uniform double in [0, 1).
  double unit() { return static_cast<double>(next64() >> 11) * 0x1.0p-53; }
  uint64_t seed() const { return seed_; }
  // Moves on as n draws of next64 would, without making them: for callers
  // that skip work whose draws must still be used up, so that every later
  // draw stays the same. Long runs jump in a few thousand steps.
  void discard(uint64_t n);

 private:
  static constexpr uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  static constexpr uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t s_[4] = {};
  uint64_t seed_ = 0;
};

// The two streams are constant-initialized globals, so a draw is a few
// inline instructions with no initialization guard.
namespace detail {
extern RandomStream gameStream;
extern RandomStream cosmeticStream;
}  // namespace detail
inline RandomStream& gameRandom() { return detail::gameStream; }
inline RandomStream& cosmeticRandom() { return detail::cosmeticStream; }

// Seeds both streams (the cosmetic one derived from the same seed).
void seedRandom(uint64_t seed);
// Seeds from the wall clock once per run (interactive play only; tests fix a seed).
void seedRandomFromClock();

}  // namespace kt
