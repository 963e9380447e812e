#pragma once
// War's region of the saved game state. Part of the saved-game format:
// packed, little-endian, every offset asserted. Data only; the routines live
// in war*.cpp.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#pragma pack(push, 1)

constexpr int kWarFaceRows = 20;   // piles 1..20 (the war piles 15, 16 read rows 1, 2)
constexpr int kWarFaceSlots = 60;

struct TWarRegion {
  int32_t warDirection;        // 0    1: the next seat counts up
  int32_t roundsLimit;         // 4    games per match, 99999 = none
  int32_t pointsLimit;         // 8    match points, 0 = none
  uint8_t warJokers;           // 12   54 cards with two jokers
  uint8_t pad13[3];            // 13
  int32_t warsLimit;           // 16   wars won that end a game: 0, 3, 6 or 9
  int32_t roundWinner;         // 20   seat that won the current round
  int32_t savedSeat;           // 24   seat on turn while seat 1 confirms a fought war
  int32_t wars[6];             // 28   wars won this game, seats 1..6 (use warsOf)
  int32_t shuffleCountdown[2]; // 52   shuffle animation steps left, seats 1..2
  uint8_t spare60[48];         // 60
  int32_t warLastHaul;         // 108  cards the last round winner collected
  uint8_t warFaceUp[kWarFaceRows][kWarFaceSlots];  // 112  1: slot lies face up
};
static_assert(sizeof(TWarRegion) == 1312);
static_assert(offsetof(TWarRegion, roundsLimit) == 4 && offsetof(TWarRegion, pointsLimit) == 8);
static_assert(offsetof(TWarRegion, warJokers) == 12 && offsetof(TWarRegion, warsLimit) == 16);
static_assert(offsetof(TWarRegion, roundWinner) == 20 && offsetof(TWarRegion, savedSeat) == 24);
static_assert(offsetof(TWarRegion, wars) == 28 && offsetof(TWarRegion, shuffleCountdown) == 52);
static_assert(offsetof(TWarRegion, warLastHaul) == 108 && offsetof(TWarRegion, warFaceUp) == 112);

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<TWarRegion>);

// Seats, rows and slots are counted from 1.
inline int32_t& warsOf(TWarRegion& r, int seat) { assert(seat >= 1 && seat <= 6); return r.wars[seat - 1]; }
inline int32_t warsOf(const TWarRegion& r, int seat) { assert(seat >= 1 && seat <= 6); return r.wars[seat - 1]; }
inline int32_t& shuffleCountdownOf(TWarRegion& r, int seat) {
  assert(seat >= 1 && seat <= 2);
  return r.shuffleCountdown[seat - 1];
}
inline uint8_t& faceUpAt(TWarRegion& r, int row, int slot) {
  assert(row >= 1 && row <= kWarFaceRows && slot >= 1 && slot <= kWarFaceSlots);
  return r.warFaceUp[row - 1][slot - 1];
}
