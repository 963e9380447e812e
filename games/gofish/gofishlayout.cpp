// Where Go Fish's cards lie: the asked cards in a row on the table, the stock
// off to the side, and each seat's books between its hand and the stock.
#include "games/gofish/gofishlayout.h"

#include "core/gamekinds.h"
#include "games/gofish/gofish.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

void nudge(TSpieler& pile) {
  if (pile.role == 1) pile.homePlacement.y += 30;
  if (pile.role == 11) pile.homePlacement.z -= 15;
}

}  // namespace

void gofishLayoutTable() {
  TPlacement& st = pileAt(kGoFishStock).homePlacement;
  st.x += 570;
  st.z -= 440;
  st.a3 = 60;
  seatPilesByStock(kGoFishStock, gofishBookPile);
}

void gofishRegisterTableHooks() { tableLink().gofishLayoutTable = [] { gofishLayoutTable(); }; }

void gofishRegisterLayout() {
  registerKindLayout(gkGoFish, {.wonPiles = true,
                                .wonPileOffset = 8,
                                .nudge = nudge,
                                .tablePile = tablePileRow,
                                .ownPiles = [] { tableLink().gofishLayoutTable(); }});
}
