// Where Go Fish's cards lie: the asked cards in a row on the table, the books
// on the per-seat piles.
#include "games/gofish/gofishlayout.h"

#include "core/gamekinds.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

void nudge(TSpieler& pile) {
  if (pile.role == 1) pile.homePlacement.y += 30;
  if (pile.role == 11) pile.homePlacement.z -= 15;
}

}  // namespace

void gofishRegisterLayout() {
  registerKindLayout(gkGoFish, {.wonPiles = true,
                                .wonPileOffset = 8,
                                .nudge = nudge,
                                .tablePile = tablePileRow,
                                .ownPiles = [] { tableLink().gofishLayoutTable(); }});
}
