// The self-play front end at a table model with instant flights: a small
// module that deals with real flights plays whole matches, every card landing
// through the hand-off to TCG.cardDone.
#include "table/tests/tablefixture.h"

#include <sstream>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "table/headlesstable.h"

namespace tabletest {
namespace {

int dealt = 0;

// Deals three cards to each of three seats, one flight at a time, then ends.
TGameModule dealingModule() {
  TGameModule m;
  m.name = "Austeilen";
  m.newGame = [](bool) {
    cg.resetTable();
    cg.build52Deck();
    dealt = 0;
  };
  m.mainStep = [](TGameState& gs) {
    if (dealt < 9) {
      const int seat = dealt % 3 + 1;
      if (movecardmark(11, pileAt(11).count, seat, pileAt(seat).count + 1, true, 2, mkDeal, 0, 0))
        gs.cardsMoving = kCardAwaited;
      ++dealt;
      return;
    }
    cg.setPlayState(2);
    TGameResult r;
    r.winner = 1;
    for (int seat = 1; seat <= 3; ++seat) r.points[seat] = pileAt(seat).count;
    cg.gameOver(r, 0);
  };
  m.matchOver = [](const TGameResult&) { return cg.gs.gamesPlayed >= 2; };
  return m;
}

class HeadlessTableTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    resetCoreServices();
    cg.clear();
  }
  void TearDown() override {
    unregisterGameModule(gkMauMau);
    resetCoreServices();
    cg.clear();
    playerCount = 0;
    aStatus = 0;
    TableTest::TearDown();
  }
  int run(std::string& out) {
    std::ostringstream o, e;
    const int code = kt::runSelfplay({"--game", "crazyeights", "--players", "3", "--games", "2", "--verbose"}, o, e,
                                     [] { registerGameModule(gkMauMau, dealingModule()); }, useInstantTable);
    out = o.str() + e.str();
    return code;
  }
};

TEST_F(HeadlessTableTest, FlightsLandAtOnceAndReachTheGameObject) {
  std::string out;
  EXPECT_EQ(run(out), 0) << out;
  EXPECT_NE(out.find("game 1: seed=1 deals=2 decisions=0 landings=18 totals=6,6,6,"), std::string::npos) << out;
  EXPECT_NE(out.find("selfplay: crazyeights games=2 deals=4 errors=0 "), std::string::npos) << out;
  EXPECT_EQ(moveCount, 0);
}

TEST_F(HeadlessTableTest, AWaitNoFlightEndsIsCaughtByTheWatchdog) {
  std::ostringstream out, err;
  const auto install = [] {
    TGameModule m = dealingModule();
    // The game waits for a slot no flight leaves from.
    m.mainStep = [](TGameState& gs) {
      gs.cardsMoving = kCardAwaited;
      gs.awaitedPile = 11;
      gs.awaitedIndex = 99;
    };
    registerGameModule(gkMauMau, m);
  };
  EXPECT_EQ(kt::runSelfplay({"--game", "crazyeights", "--players", "3"}, out, err, install, useInstantTable), 1);
  EXPECT_NE(out.str().find("error: watchdog"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("cardsMoving 3 awaited 11/99"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace tabletest
