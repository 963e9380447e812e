// Where Old Maid's cards lie: the other hands fanned wide at a small table so
// the human can draw from them, the pairs in a row on the table.
#include "games/oldmaid/oldmaidlayout.h"

#include "core/gamekinds.h"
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
  if (pile.role == 1) pile.homePlacement.y += 30;
}

}  // namespace

void oldmaidRegisterLayout() {
  registerKindLayout(gkOldMaid, {.wonPiles = true,
                                 .wonPileOffset = 8,
                                 .fanShape = fanShape,
                                 .handCards = [](TSpieler& pile, bool alternate,
                                                 float n) { tableLink().oldmaidHandLayout(pile, alternate, n); },
                                 .nudge = nudge,
                                 .tablePile = tablePileRow,
                                 .ownPiles = [] { tableLink().oldmaidLayoutTable(); }});
}
