/*
 * Moves a fixed set of cards frame by frame and throws each one again once it has left the screen.
 * reset comes first, since it gives the cards the numbers that throwCard turns into depth; step
 * then applies speed, gravity and spin, and allResting reads the flags that step sets.
 */
#include "table/flyingcards.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TFlyingCardDeck::TFlyingCardDeck(uint32_t seed) : rng_(seed) {}

float TFlyingCardDeck::uniform() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }

void TFlyingCardDeck::throwCard(TFlyingCard& c) {
  c.x = 380;
  c.y = 1800;
  c.z = 175.0f * static_cast<float>(c.number) - 2000;
  // Leans slightly to the left.
  c.vx = (uniform() - 0.56f) * 600;
  c.vy = -1500;
  c.vz = 0;
  c.spin1 = (uniform() - 0.5f) * 300;
  c.spin2 = (uniform() - 0.5f) * 300;
  c.spin3 = (uniform() - 0.5f) * 300;
  c.suit = std::uniform_int_distribution<int32_t>(1, 3)(rng_);
  // Rounding makes the end values 1 and 6 half as likely as the four between them.
  c.rank = static_cast<int32_t>(std::lround(5 * uniform())) + 1;
  c.sideways = uniform() > 0.5f ? 1 : 0;
  c.taper = uniform();
  c.bendFactor = static_cast<int32_t>(std::lround(10 * uniform()));
  c.rising = 0;
}

void TFlyingCardDeck::reset() {
  resting_.fill(false);
  for (int n = 1; n <= kFlyingCardCount; ++n) {
    TFlyingCard& c = cards[static_cast<size_t>(n - 1)];
    c.number = n;
    throwCard(c);
    // Replaces the start height and speed that throwCard has just set, so it must follow that
    // call. Card 1 starts near 833 and card 4 near 1833, the lower one rising faster.
    c.y = 1000.0f * static_cast<float>(n) / 3 + 500;
    c.vy = -250 - c.y / 5;
    c.rising = 1;
  }
}

void TFlyingCardDeck::step(float frameRate, bool paused, bool throwAgain) {
  if (paused) return;
  // A frame rate near zero stops the motion instead of dividing by it; 60 frames a second give
  // about 0.0133.
  const float f = frameRate <= 0.1f ? 0.0f : 0.8f / frameRate;
  for (size_t i = 0; i < cards.size(); ++i) {
    TFlyingCard& c = cards[i];
    if (resting_[i]) {
      if (!throwAgain) continue;
      resting_[i] = false;
      throwCard(c);
    }
    if (f != 0) {
      // The number sets a pace of 1, 1.1 or 1.2, so the cards drift out of step.
      const float g = f * (1 + 0.1f * static_cast<float>(c.number % 3));
      c.wavePhase += 100 * g;
      if (c.wavePhase > 360) c.wavePhase -= 360;
      c.x += c.vx * g;
      c.y += c.vy * g;
      c.z += c.vz * g;
      c.a1 += c.spin1 * g;
      c.a2 += c.spin2 * g;
      c.a3 += c.spin3 * g;
      if (c.rising == 0) c.vy += 600 * g;
    }
    for (float* a : {&c.a1, &c.a2, &c.a3}) {
      if (*a > 10000 || *a < -10000) *a = 0;
    }
    if (c.y < 600) c.rising = 0;
    if (c.y > 2600 || c.y < -800) {
      if (throwAgain)
        throwCard(c);
      else
        resting_[i] = true;
    }
  }
}

bool TFlyingCardDeck::allResting() const {
  return std::all_of(resting_.begin(), resting_.end(), [](bool r) { return r; });
}

float TFlyingCardDeck::bend(const TFlyingCard& c) {
  return std::sin(c.wavePhase * std::numbers::pi_v<float> / 180) * static_cast<float>(c.bendFactor) * 2.5f;
}
