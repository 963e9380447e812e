// Where Jass's cards lie: four hands on a wide arc, turned toward the
// middle, the won tricks before each seat.
#include "games/jass/jasslayout.h"

#include "core/gamekinds.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

float seatArc(int, float t) { return t * 0.9f; }

// The right seat's won tricks lie near the table's right rim: a window no
// wider than 4:3 would cut them, so they move in toward the middle there.
void wonPileHome(int p, TPlacement& home) {
  if (p == 10 && !tlWideWindow()) home.x -= 90;
}

}  // namespace

void jassRegisterLayout() {
  registerKindLayout(gkJass, {.fourHandArc = true,
                             .seatTurn = 0.82f,
                             .seatTurnShift = 33.3f,
                             .wonPiles = true,
                             .seatArc = seatArc,
                             .wonPileHome = wonPileHome});
}
