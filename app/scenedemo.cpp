#include "app/scenedemo.h"

#include <vector>

#include "core/cardhooks.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/headless.h"
#include "core/piles.h"
#include "games/tolb/tolb.h"
#include "table/headlesstable.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/tablehooks.h"

namespace {

bool atRest() {
  if (moveCount != 0) return false;
  for (int p = 1; p <= kPileCount; ++p) {
    const TSpieler& s = pileAt(p);
    for (int i = 1; i <= s.count && i <= kPileCapacity; ++i)
      if (pileCardAt(s, i).anim.moving) return false;
  }
  return true;
}

}  // namespace

bool dealTolbSceneTable(uint64_t seed) {
  std::vector<TSpieler> real(kPileCount), shadow(kPileCount);
  bool captured = false;
  {
    resetCoreServices();
    cg.clear();
    registerTolbModule();
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    kt::registerGameInvariant(gkTolb, "scene table", [&] {
      if (!captured && cg.gs.phase == 6 && atRest() && pileAt(1).count == 10 && pileAt(11).count == 2) {
        for (int p = 1; p <= kPileCount; ++p) {
          real[static_cast<size_t>(p - 1)] = pileAt(p);
          shadow[static_cast<size_t>(p - 1)] = pileAt(-p);
        }
        captured = true;
      }
      return std::string();
    });
    kt::DriverOptions o;
    o.kind = gkTolb;
    o.players = 3;
    o.seed = seed;
    o.maxDeals = 1;
    driver.playMatch(o);
    kt::clearGameInvariants(gkTolb);
  }
  cg.clear();
  resetCoreServices();
  resetCardHooks();
  setCurrentGameKind(gamekind::tolb);
  resetTableLink();
  tableDefaults().playerCount = 3;
  tableDefaults().phase = 6;
  playerCount = 3;
  moveCount = 0;
  landedMoves.count = 0;
  if (!captured) return false;
  for (int p = 1; p <= kPileCount; ++p) {
    pileAt(p) = real[static_cast<size_t>(p - 1)];
    pileAt(-p) = shadow[static_cast<size_t>(p - 1)];
  }
  return true;
}

void relayTolbSceneTable(int cameraMode) {
  tableDefaults().cameraMode = cameraMode;
  // The deck's stack keeps its two cards; the seats fan out for the view.
  const int deck = pileAt(11).count;
  std::vector<TPileCard> widow;
  for (int i = 1; i <= deck; ++i) widow.push_back(pileCardAt(pileAt(11), i));
  layouttable(false);
  pileAt(11).count = deck;
  for (int i = 1; i <= deck; ++i) pileCardAt(pileAt(11), i).code = widow[static_cast<size_t>(i - 1)].code;
}
