#pragma once
// The chip draw list on the screen: each chip a short cylinder in its
// denomination's colour with the edge spots of a casino chip (coins plain
// metal), drawn in immediate mode. Needs a current GL context.
#include "table/chipdraw.h"

void submitChips(const TChipDrawList& list);

// The colour of a chip's middle (before its shade): the body of a chip of that
// ordinal, or the metal of a coin.
struct TChipColour {
  float r, g, b;
};
TChipColour chipTopColour(int ordinal, bool coin);
