#pragma once
// A game's step that flies a card and must not go on before it lands: the
// main step holds until the card leaving slot of pile lands (TCG::cardDone
// then clears the wait).
#include <cstdint>

#include "core/central.h"

inline void awaitCard(int pile, int slot) {
  cg.gs.awaitedPile = static_cast<int16_t>(pile);
  cg.gs.awaitedIndex = static_cast<int16_t>(slot);
  cg.gs.cardsMoving = kCardAwaited;
}
