// Where Old Maid's cards lie: the other hands fanned wide at a small table so
// the human can draw from them, the pairs in a row on the table, and each
// seat's pairs between its hand and the deck.
#include "games/oldmaid/oldmaidlayout.h"

#include "core/gamekinds.h"
#include "games/oldmaid/oldmaid.h"
#include "table/kindcarddraw.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

float fanShape(const TSpieler& pile, float, float u, TCardPlacement& out) {
  if (tlPlayerCount() <= 3 && pile.role > 1) {
    out.bend = 4;
    out.pos.x = 144 * u;
    out.pos.a3 = -20 * u;
    out.pos.a2 = -23.2f * u;
  }
  return u;
}

void nudge(TSpieler& pile) {
  // The player's hand a little higher than the other games' (their hands
  // are shorter): the right end of a full fan stays half in the window.
  if (pile.role == 1) pile.homePlacement.y += 5;
}

}  // namespace

void oldmaidLayoutTable() {
  seatPilesByStock(kOldMaidDeck, oldmaidPairPile);
  // The player's pairs lie further in and back than the common place left of
  // his hand: there the pile reached over the table's rim.
  TPlacement& own = pileAt(oldmaidPairPile(1)).homePlacement;
  own.x += 150;
  own.z -= 120;
}

void oldmaidHandLayout(TSpieler& pile) {
  const int n = tlPlayerCount();
  const bool computer = pile.role > 1;
  // The fewer the hands, the wider the computer's fans, so the human can pick a card.
  const float f = n == 2 ? 2.0f : n == 3 ? 1.5f : n == 4 ? 0.8f : 0;
  if (computer && pile.count > 1)
    for (int i = 1; i <= pile.count && i <= kPileCapacity; ++i) {
      TPlacement& p = pileCardAt(pile, i).place.pos;
      p.x *= 1 + 0.7f * f;
      p.z *= 1 + 0.5f * f;
      p.a2 *= 1 + 0.5f * f;
      p.a3 *= 1 + 0.5f * f;
    }
  TPlacement& h = pile.homePlacement;
  if (computer) h.x -= 50;
  if (computer && (n == 3 || n == 4)) h.a2 = 0.8f * h.a2 + 46;
  else if (computer && n >= 5) h.a2 = 0.9f * h.a2 + 23;
}

void oldmaidRegisterTableHooks() {
  TTableLink& L = tableLink();
  L.oldmaidLayoutTable = [] { oldmaidLayoutTable(); };
  L.oldmaidHandLayout = [](TSpieler& pile, bool, float) { oldmaidHandLayout(pile); };
}

void oldmaidRegisterLayout() {
  registerKindLayout(gkOldMaid, {.wonPiles = true,
                                 .wonPileOffset = 8,
                                 .fanShape = fanShape,
                                 .handCards = [](TSpieler& pile, bool alternate,
                                                 float n) { tableLink().oldmaidHandLayout(pile, alternate, n); },
                                 .nudge = nudge,
                                 .tablePile = tablePileRow,
                                 .ownPiles = [] { tableLink().oldmaidLayoutTable(); }});
  // A click on the player's own hand or on a hand he may not draw from is
  // told whom to draw from.
  registerKindCardDraw(gkOldMaid, {.everyHandPicked = true});
}
