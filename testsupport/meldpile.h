#pragma once
// Melds laid straight onto a meld pile, for the tests and benchmarks that set
// up positions of their own: no rules asked, nothing flies. Header only: the
// benchmarks link the library alone.
#include <cstdint>

#include "core/melds.h"
#include "core/piles.h"

// The cards as a new meld of the seat, appended to the meld pile; returns the
// meld's number.
inline int layMeldOnPile(int meldPile, int seat, const THand& cards) {
  TSpieler& p = pileAt(meldPile);
  const int m = k12.newMeld(seat, cards.anz);
  for (int i = 1; i <= cards.anz; ++i) {
    const int idx = ++p.count;
    pileCardAt(p, idx).code = handAt(cards, i);
    pileCardAt(p, idx).place.hi = m;
    pileCardAt(p, idx).place.slot = i;
    k12.entry(m, i) = static_cast<int16_t>(idx);
  }
  return m;
}
