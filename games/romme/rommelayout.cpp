// Where Rommé's cards lie: the seats further out around the melds, the other
// hands leaning back in the top and side views, the deck and the discard pile
// beside the melds.
#include "games/romme/rommelayout.h"

#include "core/gamekinds.h"
#include "table/kindcarddraw.h"
#include "table/layout.h"

namespace {

float meldArc(float t, bool alternate) {
  t = 0.85f * t - 0.06f;
  if (alternate) t += 0.1f;
  return t;
}

void nudge(TSpieler& pile) {
  if (pile.role == 1) pile.homePlacement.y += 38;
}

void centreLate(bool fresh) { meldDeckAndDiscard(fresh, 0); }

// A laid-off card climbs once a twentieth of its way is behind it.
float layoffLift(const TLayoffFlight& f, float& from) {
  from = 0.05f;
  return layoffPlaceLift(f);
}

}  // namespace

void rommeRegisterLayout() {
  registerKindCardDraw(gkRomme, {.layoffLift = layoffLift});
  registerKindLayout(gkRomme, {.meldTable = true,
                               .leanBack = true,
                               .seatTurn = 0.91f,
                               .seatTurnShift = 16.65f,
                               .meldArc = meldArc,
                               .nudge = nudge,
                               .centreLate = centreLate});
}
