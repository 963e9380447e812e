// Turning up the first discard card on a table whose cards fly for several
// frames: play begins only once the card has landed on the discard pile, so
// the first seat never draws from (or is offered) a pile still empty.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "games/romme/tests/rommefixture.h"
#include "table/animation.h"
#include "table/movequeue.h"
#include "table/tablehooks.h"
#include "table/tablewiring.h"

namespace {

using rommetest::RommeTest;

class RommeTurnUp : public RommeTest {
 protected:
  void SetUp() override {
    RommeTest::SetUp();
    resetTableLink();
    wireTableToGameObject();
    tableLink().instantFlights = false;
  }
  // A table with nothing in flight and the stock as given; the step turns up next.
  void lay(bool gin, const char* stock) {
    start(gin);
    registerRommeModule();
    moveCount = 0;
    landedMoves.count = 0;
    for (int p : {kRommeStock, kRommeDiscard})
      for (int side : {p, -p}) std::memset(static_cast<void*>(&pileAt(side)), 0, sizeof(TSpieler));
    TSpieler& s = pileAt(kRommeStock);
    s.hand = rommetest::hand(stock);
    handtopile(s);
    piletohand(s);
    cg.gs.phase = 3;  // turning up
    cg.gs.stepState = 0;
    cg.gs.shufflePasses = 0;
  }
  void TearDown() override {
    moveCount = 0;
    landedMoves.count = 0;
    resetTableLink();
    RommeTest::TearDown();
  }
  // One frame as the window runs it: landings reach the game once the table
  // is at rest, then the game's step, then the flights move on.
  static void frame() {
    handOffLandedMoves();
    cg.step();
    animtick();
  }
};

TEST_F(RommeTurnUp, PlayBeginsOnceTheTurnedUpCardHasLanded) {
  for (const bool gin : {false, true}) {
    SCOPED_TRACE(gin ? "Gin Rummy" : "Rommé");
    lay(gin, "C7 D5 HK");
    cg.step();
    EXPECT_EQ(moveCount, 1);
    EXPECT_EQ(cg.gs.cardsMoving, kCardAwaited);
    EXPECT_EQ(cg.gs.awaitedPile, kRommeStock);
    int frames = 0;
    while (cg.gs.phase != phPlay && frames < 600) {
      frame();
      ++frames;
    }
    ASSERT_EQ(cg.gs.phase, phPlay) << "after " << frames << " frames";
    // The card lies on the discard pile when the first seat is asked.
    EXPECT_EQ(moveCount, 0) << "play began " << frames << " frames after the turn-up, the card still flying";
    const TSpieler& d = pileAt(kRommeDiscard);
    ASSERT_EQ(d.count, 1);
    EXPECT_EQ(cardtest::text(pileCardAt(d, 1).code), "HK");
    EXPECT_EQ(pileAt(kRommeStock).count, 2);
  }
}

}  // namespace
