// Where Jass's cards lie: four hands on a wide arc, turned toward the
// middle, the won tricks before each seat.
#include "games/jass/jasslayout.h"

#include "core/gamekinds.h"
#include "games/jass/jass.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

float seatArc(int, float t) { return t * 0.9f; }

}  // namespace

void jassRegisterLayout() {
  registerKindLayout(gkJass, {.fourHandArc = true,
                             .seatTurn = 0.82f,
                             .seatTurnShift = 33.3f,
                             .wonPiles = true,
                             .seatArc = seatArc,
                             .wonPileHome = wonPileInFromRightRim});
  tableLink().jassPilePointsText = [](int pile, std::string& text) { jassPilePointsText(pile, text); };
}
