// Where Schwimmen's cards lie: the four open cards in a row on the table, the
// deck and the stock moved back. A wide window shows no more height than a
// 4:3 one, so there the open cards lie further back and the hand stands
// higher, the answer row between them, and the deck moves left out of the
// row's way.
#include "games/schwimmen/schwimmenlayout.h"

#include "core/gamekinds.h"
#include "platform/rng.h"
#include "table/kindcarddraw.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

// The player's hand stands higher, nearer the eye, than the other games'
// hands: it shows lower in the picture, leaving room for the answer row
// between it and the open cards, with the upper half of each card in sight.
constexpr float kHandRaised = 55;
// In a wide window the hand stands 100 units higher in the picture (y runs
// downward): there the narrow windows' place would leave half of each card
// below the window's edge.
constexpr float kHandRaisedWide = kHandRaised - 100;
// How far the open cards lie further back, and the deck further left, in a
// wide window.
constexpr float kOpenCardsBackWide = 260, kDeckLeftWide = 200;

int randomBelow(int n) { return kt::cosmeticRandom().below(n); }

void deck(TPlacement& h) {
  h.z += 80;
  if (tlWideWindow()) h.x -= kDeckLeftWide;
}

void stock(TPlacement& h) { h.a1 = -80, h.a2 = -6, h.a3 = 0, h.z = -640 + 90, h.x = 80 - 240; }

// The four open cards.
void tablePile() {
  TSpieler& t = pileAt(12);
  for (int i = 1; i <= kPileCapacity; ++i) {
    TPlacement& q = pileCardAt(t, i).place.pos;
    q.z = -97, q.a1 = q.a2 = 0, q.a3 = float(randomBelow(20) - 10);
  }
  const float xs[4] = {-310, -80, 150, 370};
  const float ys[4] = {float(randomBelow(20) - 10), float(-10 - randomBelow(20)), float(randomBelow(20) - 10),
                       float(-10 - randomBelow(20))};
  for (int i = 1; i <= 4; ++i) pileCardAt(t, i).place.pos.x = xs[i - 1], pileCardAt(t, i).place.pos.y = ys[i - 1];
  if (tlWideWindow()) t.homePlacement.z -= kOpenCardsBackWide;
}

void frontHome(TPlacement& h) { h.y += tlWideWindow() ? kHandRaisedWide : kHandRaised; }

}  // namespace

void schwimmenRegisterLayout() {
  registerKindLayout(gkSchwimmen, {.seatTurn = 0.91f, .seatTurnShift = 16.65f, .frontHome = frontHome, .deck = deck,
                                   .stock = stock, .tablePile = tablePile});
  // The middle is picked while the player's own card is still to be chosen,
  // so that a click there is told what to do first.
  registerKindCardDraw(gkSchwimmen, {.everyCentrePilePicked = true});
}
