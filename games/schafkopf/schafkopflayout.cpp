// Where Schafkopf's cards lie: four hands on a wide arc, turned toward the
// middle, the won tricks before each seat.
#include "games/schafkopf/schafkopflayout.h"

#include "core/gamekinds.h"
#include "table/layout.h"

namespace {

float seatArc(int, float t) { return t * 0.94f; }

}  // namespace

void schafkopfRegisterLayout() {
  registerKindLayout(gkSchafkopf, {.fourHandArc = true,
                             .seatTurn = 0.82f,
                             .seatTurnShift = 33.3f,
                             .wonPiles = true,
                             .seatArc = seatArc,
                             .wonPileHome = wonPileInFromRightRim});
}
