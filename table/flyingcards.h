#pragma once
// The start screen's decoration: ten cards thrown up from the bottom of the
// screen that turn, ripple, fall back and are thrown again. Motion only; the
// drawing hands each card to the card drawing.
#include <array>
#include <cstdint>
#include <random>

struct TFlyingCard {
  float x = 0, y = 0, z = 0;        // table units; y grows downwards on the screen
  float a1 = 0, a2 = 0, a3 = 0;     // turn angles, degrees
  uint8_t sideways = 0;             // the card bends across its width
  float taper = 0;                  // fall-off of the bend, 0..1
  float wavePhase = 0;              // degrees, 0..360
  float vx = 0, vy = 0, vz = 0;     // table units per time unit
  float spin1 = 0, spin2 = 0, spin3 = 0;
  int32_t suit = 1;                 // 1 clubs, 2 spades, 3 hearts
  int32_t rank = 1;                 // 1..6: Seven, Eight, Nine, Jack, Queen, King
  uint8_t rising = 0;               // first rise, without gravity
  int32_t number = 1;               // 1..10, fixes the depth
  int32_t bendFactor = 0;           // 0..10
};

inline constexpr int kFlyingCardCount = 10;
using TFlyingCards = std::array<TFlyingCard, kFlyingCardCount>;

class TFlyingCardDeck {
 public:
  explicit TFlyingCardDeck(uint32_t seed);

  // Sets all ten cards up for their first rise.
  void reset();
  // Gives one card a new throw; its angles and ripple phase carry over.
  void throwCard(TFlyingCard& card);
  // Moves every card by one frame at the measured frame rate. Without
  // `throwAgain` a card that leaves the screen is not thrown again: it rests
  // out of sight, unmoved, until a step with `throwAgain` throws it.
  void step(float frameRate, bool paused, bool throwAgain = true);
  // Every card rests out of sight.
  bool allResting() const;

  // The ripple of a card: at most +-25.
  static float bend(const TFlyingCard& card);

  TFlyingCards cards;

 private:
  float uniform();
  std::mt19937 rng_;
  std::array<bool, kFlyingCardCount> resting_{};
};
