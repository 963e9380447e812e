#include "games/tolb/tolbeval.h"

#include "core/piles.h"

// Placeholder until the evaluation lands: every block starts empty.
void tolbEvaluateAll() {
  for (int seat = 1; seat <= 3; ++seat) tolbStoreEval(pileAt(seat).hand, TTolbEval{});
}
