// Where Poker's cards lie: two narrow hand cards, the seats further out, the
// community cards in a row and the deck beside them.
#include "games/poker/pokerlayout.h"

#include "core/gamekinds.h"
#include "games/poker/pokerpanel.h"
#include "platform/rng.h"
#include "table/kindcarddraw.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

int randomBelow(int n) { return kt::cosmeticRandom().below(n); }

float meldArc(float t, bool) { return 0.895f * t - 0.025f; }

// Seat 1's cards are seen from the front (the other views hold them as the
// meld games do).
bool frontView(const TPlacement& home) { return home.a1 == -20; }

float fanShape(const TSpieler& pile, float, float u, TCardPlacement& out) {
  out.pos.x = 80 * u;
  out.pos.a3 = -15 * u;
  out.pos.a2 = -17.4f * u;
  if (pile.role == 1 && frontView(pile.homePlacement)) {
    // The player's two cards lie side by side on the felt before him, flat
    // and unbent, so both corners read between the board and the answers.
    out.pos.x = 180 * u;
    out.pos.a3 = -6 * u;
    out.pos.a2 = 0;
    out.pos.a1 = -60;
    out.bend = 0;
  }
  return u;
}

// The community cards side by side, each a little above the one before:
// laid level, the cards met in the depth buffer and a left card's edge could
// hide its right neighbour's index. The step is wider than the board's card
// as the table draws it (turned a little either way), so no card lies on
// another, and the row keeps within the cloth between the deck and the
// player's chips on a 4:3 window.
void tablePile() {
  TSpieler& t = pileAt(12);
  t.homePlacement.x += 180, t.homePlacement.z -= 250;
  for (int i = 1; i <= kPileCapacity; ++i) {
    TPlacement& q = pileCardAt(t, i).place.pos;
    q.z = -97 + 1.5f * float(i), q.a1 = q.a2 = 0, q.a3 = float(randomBelow(4) - 2);
  }
  const float xs[5] = {-390, -200, -10, 180, 370};
  const float ys[5] = {float(randomBelow(6) - 5), float(-5 - randomBelow(6)), float(randomBelow(6) - 5),
                       float(-5 - randomBelow(12)), float(-5 - randomBelow(12))};
  for (int i = 1; i <= 5; ++i) pileCardAt(t, i).place.pos.x = xs[i - 1], pileCardAt(t, i).place.pos.y = ys[i - 1];
  for (int i = 1; i <= kPileCapacity; ++i) pileCardAt(t, i).place.pos.x += 20;
}

// The board's cards are drawn smaller than the hands' so that five of them
// fit side by side.
float sheetScale(int pile) { return pile == 12 ? 0.82f : 1.0f; }

// The player's two cards lie nearer the board than a meld game's hand: held
// up where the meld games hold theirs, they covered the board, and held
// lower they sank behind the table's rim and under the answer buttons.
void frontHome(TPlacement& home) {
  if (frontView(home)) home.y -= 80, home.z -= 300;
}

void centreLate(bool fresh) {
  const float V = 2.0f * float(tableLink().slider(2) - 50);
  TSpieler& d = pileAt(11);
  if (fresh) d.count = 0;
  d.homePlacement.x = 85, d.homePlacement.y = 274 + V, d.homePlacement.z = -350;
  for (int j = 1; j <= kPileCapacity; ++j) pileCardAt(d, j).place.pos.a3 = 12;
}

}  // namespace

void pokerRegisterLayout() {
  registerKindLayout(gkPoker, {.meldTable = true,
                               .seatTurn = 0.91f,
                               .seatTurnShift = 16.65f,
                               .fanShape = fanShape,
                               .meldArc = meldArc,
                               .frontHome = frontHome,
                               .tablePile = tablePile,
                               .centreLate = centreLate});
  registerKindCardDraw(gkPoker, {.pileSheetScale = sheetScale, .cardHighlight = pokerCardHighlight});
}
