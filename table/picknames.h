#pragma once
// Names the drawn cards carry for picking, and the choice among the cards
// found under the pointer. Shared by the GL selection picker and the CPU picker,
// so both decode a hit the same way.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Names below this carry nothing pickable (chip stacks use 11..15 and 21..25).
inline constexpr int32_t kFirstCardPickName = 100;

// The names are given by the card drawing (cardPickName): hand cards pile x 100
// + slot, centre-pile cards pile x 200 + slot.

// One hit of a pick: the card's name and its depth range.
struct TPickHit {
  int32_t name = 0;
  uint32_t minDepth = 0;
  uint32_t maxDepth = 0;
  uint32_t nameCount = 1;
};

// Reads the records of an OpenGL selection buffer. A negative hit count means
// the buffer overflowed: every record that fits completely is still read.
// Malformed records (name counts running past the end) end the reading.
std::vector<TPickHit> readSelectionBuffer(const uint32_t* buffer, size_t size, int hitCount);

// "<count> s<name>(<names>|<min>|<max>),..." for the debug panel.
std::string pickHitText(const std::vector<TPickHit>& hits);

struct TPickChoice {
  bool highestWins = true;   // the human's own hand (pick seat 1, not Old Maid)
  bool handFirst = false;    // a hand card beats a meld, pile or trick card behind it
  bool skipLowNames = false; // debug switch: ignore names below the first hand card
  // Whether a centre name of 2400 or more may replace the current best (the
  // meld order of the melded cards); unset means always.
  std::function<bool(int32_t best, int32_t name)> meldOrderAllows;
  // Whether the card named `front` lies over the one named `back` (the
  // talon over the trump card crosswise under it): the card on top wins
  // where both are under the pointer, whatever their names; unset means none.
  std::function<bool(int32_t front, int32_t back)> liesOver;
};

// The best name among the hits; 0 when no hit qualifies.
int32_t choosePickName(const std::vector<TPickHit>& hits, const TPickChoice& rules);

struct TPickDecoded {
  int hover = 0;       // slot of the pick seat's hand, 0 for none
  int centrePile = 0;  // 11, 12, 13 (Old Maid: the seat), 0 for none
  int centreSlot = 0;
};

TPickDecoded decodePickName(int32_t name, bool oldMaid);

// The pointer cell of a pick: two by two pixels. Compared as a pair, so no two
// cells of a screen share a key.
struct TPickKey {
  int cellX = -1;
  int cellY = -1;
  bool operator==(const TPickKey&) const = default;
};
TPickKey pickKeyAt(int x, int y);
