// Where Hearts' cards lie: four hands on a wide arc, the others leaning back
// in the top and side views, the won tricks before each seat.
#include "games/hearts/heartslayout.h"

#include "core/gamekinds.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

constexpr float kRightPileNearer = 60, kRightPileIn = 80;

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

// The right seat's won tricks in from the table's rim as in the other trick
// games, and in a window no wider than 4:3 a little nearer the player too:
// Hearts' right hand stands further out on its wide arc, and the pile below
// it ran under the person button at the window's right edge.
void wonPileHome(int p, TPlacement& home) {
  wonPileInFromRightRim(p, home);
  if (p == 10 && !tlWideWindow()) home.z += kRightPileNearer, home.x -= kRightPileIn;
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
                                .wonPileHome = wonPileHome,
                                .cameraPiles = cameraPiles});
}
