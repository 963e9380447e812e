/*
 * Wraps the table's cardDone callback in a counter and gives the driver a hook that runs one
 * animation frame and reports how many cards were handed over in it.
 */
#include "table/headlesstable.h"

#include "core/headless.h"
#include "table/animation.h"
#include "table/movequeue.h"
#include "table/tablehooks.h"
#include "table/tablewiring.h"

namespace {
int handedOver = 0;
}  // namespace

void useInstantTable(kt::HeadlessDriver& driver) {
  wireTableToGameObject();
  TTableLink& L = tableLink();
  L.instantFlights = true;
  // The callback found here is copied into the capture because this assignment replaces it, so the
  // wiring has to come first.
  L.cardDone = [done = L.cardDone](int fromPile, int toPile, int fromIndex, int toIndex, int kind) {
    ++handedOver;
    if (done) done(fromPile, toPile, fromIndex, toIndex, kind);
  };
  driver.setLandingHook([] {
    const int before = handedOver;
    // Landings of the last frame first, then this frame's flights, which land at once.
    handOffLandedMoves();
    animtick();
    handOffLandedMoves();
    return handedOver - before;
  });
}

void useUnseenTable(kt::HeadlessDriver& driver) {
  useInstantTable(driver);
  tableLink().placementsUnseen = true;
}
