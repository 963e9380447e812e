// Where RommÃ©'s cards lie: the seats further out around the melds, the other
// hands leaning back in the top and side views, the deck and the discard pile
// beside the melds.
#include "games/romme/rommelayout.h"

#include "core/gamekinds.h"
#include "core/piles.h"
#include "games/romme/romme.h"
#include "table/kindcarddraw.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

constexpr float kGinPilesBack = 150;
// Rommé's discard pile stands back only so far that the player's first row
// of melds, laid out behind it, stays clear of it, and far enough that the
// tops of the hand's first cards stay off its near edge.
constexpr float kRommeDiscardBack = 85;
// Thirteen or fourteen cards fan so wide that the stock's near corner lay on
// the hand's first card, in a 4:3 window on its first three: it stands a
// little back and out to the left, still off the first row of melds.
constexpr float kRommeStockLeft = 25;
constexpr float kRommeStockBack = 30;

float meldArc(float t, bool alternate) {
  t = 0.85f * t - 0.06f;
  if (alternate) t += 0.1f;
  return t;
}

void nudge(TSpieler& pile) {
  if (pile.role == 1) pile.homePlacement.y += 38;
}

void centreLate(bool fresh) {
  meldDeckAndDiscard(fresh, 0);
  // Gin Rummy lays no melds out in the middle during the deal, and two hands
  // of ten or eleven cards fan wide: the deck and the discard pile lay so close
  // above the player's hand that his cards hid the discard's face but its
  // index. They stand further back, where the table is free.
  if (rommeGin()) pileAt(11).homePlacement.z -= kGinPilesBack, pileAt(13).homePlacement.z -= kGinPilesBack;
  // Rommé's hand of thirteen hid a fifth of the discard's face; its melds
  // take the middle, so the discard goes back a little (the deck beside the
  // hand only a step, off the player's first meld). The top view lays its melds
  // out elsewhere and keeps its piles.
  else if (!tlCamTop()) {
    pileAt(13).homePlacement.z -= kRommeDiscardBack;
    pileAt(11).homePlacement.x -= kRommeStockLeft, pileAt(11).homePlacement.z -= kRommeStockBack;
  }
}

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
