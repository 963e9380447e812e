// Where Hearts' cards lie: four hands on a wide arc, the others leaning back
// in the top and side views, the won tricks before each seat.
#include "games/hearts/heartslayout.h"

#include "core/gamekinds.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

float seatArc(int, float t) { return t * 0.9f; }

void seatAdjust(int s, TPlacement& h) {
  if (tlCamTop()) {
    if (s == 2) h.x += 60;
    if (s == 3) h.z += 80;
    if (s == 4) h.x -= 110, h.z += 120;
  } else if (tlCamSide()) {
    if (s == 2) h.x += 20, h.z += 320;
    if (s == 4) h.x -= 80, h.z += 430;
  }
}

void nudge(TSpieler& pile) {
  // The hand a little higher, except in a wide window: there it stands as
  // the other trick games' hands, its cards well above the lower edge.
  if (pile.role == 1 && !tlWideWindow()) pile.homePlacement.y += 35;
  if (pile.role == 12) pile.homePlacement.z -= 95;
}

void cameraPiles() {
  if (tlCamTop())
    for (int p = 7; p <= 10; ++p) pileAt(p).homePlacement.z += 220;
}

}  // namespace

void heartsRegisterLayout() {
  registerKindLayout(gkHearts, {.fourHandArc = true,
                                .leanBack = true,
                                .seatTurn = 0.91f,
                                .seatTurnShift = 16.65f,
                                .wonPiles = true,
                                .seatArc = seatArc,
                                .seatAdjust = seatAdjust,
                                .nudge = nudge,
                                .wonPileHome = wonPileInFromRightRim,
                                .cameraPiles = cameraPiles});
}
