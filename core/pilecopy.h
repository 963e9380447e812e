#pragma once
// Copying a pile with only the cards in use: a whole pile record is 32 KB,
// and the records past its count are never read.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/piles.h"

inline void copyPileInUse(TSpieler& to, const TSpieler& from) {
  if (&to == &from) return;
  const int used = std::clamp<int>(from.count, 0, kPileCapacity);
  std::memcpy(static_cast<void*>(to.k), from.k, sizeof(TPileCard) * static_cast<size_t>(used));
  constexpr size_t rest = offsetof(TSpieler, count);
  std::memcpy(reinterpret_cast<char*>(&to) + rest, reinterpret_cast<const char*>(&from) + rest, sizeof(TSpieler) - rest);
  // The records copied may be in flight.
  if (used > 0) notePileMotion(pileNumberOf(to), used);
}
