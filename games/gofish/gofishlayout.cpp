// Where Go Fish's cards lie: the asked cards in a row on the table, the stock
// off to the side, and each seat's books between its hand and the stock.
#include "games/gofish/gofishlayout.h"

#include <cstring>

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
  TSpieler& stock = pileAt(kGoFishStock);
  TPlacement& st = stock.homePlacement;
  st.x += 570;
  st.z -= 440;
  st.a3 = 60;
  const int n = tlPlayerCount();
  for (int s = 1; s <= n; ++s) {
    TSpieler& books = pileAt(gofishBookPile(s));
    TPlacement h = pileAt(s).homePlacement;
    if (s == 1) {
      h.x -= 420;
      h.z -= 200;
    } else {
      // A little way from the hand towards the stock.
      h.x = 0.94f * h.x + 0.06f * st.x;
      h.z = 0.9f * h.z + 0.1f * st.z;
    }
    h.a3 = h.a2 + 70;
    h.y = st.y;
    h.a1 = st.a1;
    h.a2 = st.a2;
    books.homePlacement = h;
    // Stacked like the stock, each seat's stack at its own height.
    for (int j = 1; j <= 52; ++j) {
      TCardPlacement& c = pileCardAt(books, j).place;
      std::memcpy(static_cast<void*>(&c), &pileCardAt(stock, j).place, kPlacementBlockSize);
      c.pos.y = 130 - 70 * float(s - 1) / float(n);
    }
  }
}

void gofishRegisterTableHooks() { tableLink().gofishLayoutTable = [] { gofishLayoutTable(); }; }

void gofishRegisterLayout() {
  registerKindLayout(gkGoFish, {.wonPiles = true,
                                .wonPileOffset = 8,
                                .nudge = nudge,
                                .tablePile = tablePileRow,
                                .ownPiles = [] { tableLink().gofishLayoutTable(); }});
}
