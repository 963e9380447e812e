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
  explicit RandomStream(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t next64();
  // Uniform integer in 0..n-1 (n >= 1), without modulo bias.
  int below(int n);
  // Uniform integer in lo..hi inclusive.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  // Uniform double in [0, 1).
  double unit();
  uint64_t seed() const { return seed_; }

 private:
  uint64_t s_[4];
  uint64_t seed_ = 0;
};

RandomStream& gameRandom();
RandomStream& cosmeticRandom();

// Seeds both streams (the cosmetic one derived from the same seed).
void seedRandom(uint64_t seed);
// Seeds from the wall clock once per run (interactive play only; tests fix a seed).
void seedRandomFromClock();

}  // namespace kt
