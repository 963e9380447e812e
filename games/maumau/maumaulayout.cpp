// Where Mau-Mau's cards lie: the hand a little higher (in a wide window as
// the trick games' hands, whose cards stand well above its lower edge), the
// table pile further back and the second centre pile far to the left.
#include "games/maumau/maumaulayout.h"

#include "core/gamekinds.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

void nudge(TSpieler& pile) {
  TPlacement& h = pile.homePlacement;
  if (pile.role == 1 && !tlWideWindow()) h.y += 35;
  if (pile.role == 12) h.z -= 95;
  if (pile.role == 13) h.z -= 400, h.x -= 330;
}

}  // namespace

void maumauRegisterLayout() {
  registerKindLayout(gkMauMau, {.seatTurn = 0.91f, .seatTurnShift = 16.65f, .nudge = nudge});
}
