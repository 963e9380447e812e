#pragma once
// Whether the table has come to rest: no move waits in the queue, no card is
// in flight and no pile slides to a new place (a hand sliding open moves its
// cards and its name plate, wherever a slow machine's frames fall). A card
// that only rises or sinks in its own pile counts as at rest.
#include "core/piles.h"
#include "table/movequeue.h"

inline bool tableAtRest() {
  if (moveCount != 0) return false;
  for (int p = 1; p <= kPileCount; ++p) {
    const TSpieler& s = pileAt(p);
    if (s.slide.active) return false;
    for (int i = 1; i <= s.count && i <= kPileCapacity; ++i)
      if (pileCardAt(s, i).anim.moving && pileCardAt(s, i).anim.flightMode != 1) return false;
  }
  return true;
}
