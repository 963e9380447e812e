#pragma once
// A chip game's table cleared for the tests and benchmarks that set up
// positions of their own. Header only: the benchmarks link the library alone.
#include <cstring>

#include "core/cardhooks.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/piles.h"

// The kind current, the game state zeroed, every pile and shadow pile empty
// and no chips on the table.
inline void clearChipTable(uint8_t kind) {
  setCurrentGameKind(kind);
  std::memset(static_cast<void*>(&cg.gs), 0, sizeof cg.gs);
  for (int p = 1; p <= kPileCount; ++p) pileAt(p) = pileAt(-p) = TSpieler{};
  resetAllChips();
}

// What a test's table leaves behind: no kind, no hooks, no chips, no seats.
inline void leaveChipTable() {
  resetCardHooks();
  setCurrentGameKind(gkNone);
  clearChipCurrencies();
  resetAllChips();
  playerCount = 0;
}
