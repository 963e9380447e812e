#pragma once
// A clean start for the game-core tests: stand-in services, a zeroed game
// object, no game modules and empty piles.
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/piles.h"

inline void resetCore() {
  resetCoreServices();
  cg.clear();
  for (int k = 0; k < kGameKindCount; ++k) unregisterGameModule(k);
  for (TSpieler* table : {pileTable, shadowTable})
    for (int n = 0; n < kPileCount; ++n) {
      table[n].count = 0;
      table[n].role = 0;
      table[n].hand.anz = 0;
    }
}
