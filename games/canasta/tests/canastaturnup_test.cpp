// Turning up the first discard card on a table whose cards fly for several
// frames: the step waits for the card to land, so a wild card or a red three
// is covered by the card below it instead of being sent off again on every
// frame (and never landing).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "games/canasta/tests/canastafixture.h"
#include "table/animation.h"
#include "table/movequeue.h"
#include "table/tablehooks.h"
#include "table/tablewiring.h"

namespace {

using canastatest::CanastaTest;

class CanastaTurnUp : public CanastaTest {
 protected:
  void SetUp() override {
    CanastaTest::SetUp();
    resetTableLink();
    wireTableToGameObject();
    tableLink().instantFlights = false;
  }
  // A table with nothing in flight and the stock as given; the step turns up next.
  void lay(const char* stock) {
    start(4);
    moveCount = 0;
    landedMoves.count = 0;
    for (int p : {kCanastaStock, kCanastaDiscard})
      for (int side : {p, -p}) std::memset(static_cast<void*>(&pileAt(side)), 0, sizeof(TSpieler));
    put(kCanastaStock, stock);
    cg.gs.phase = 3;  // turning up
    cg.gs.stepState = 0;
  }
  void TearDown() override {
    moveCount = 0;
    landedMoves.count = 0;
    resetTableLink();
    CanastaTest::TearDown();
  }
  // One frame as the window runs it: landings reach the game once the table
  // is at rest, then the game's step, then the flights move on.
  static void frame() {
    handOffLandedMoves();
    cg.step();
    animtick();
  }
};

TEST_F(CanastaTurnUp, TheStepWaitsForTheTurnedUpCard) {
  struct Case {
    const char* stock;    // from the bottom; the last card is turned up first
    const char* discard;  // the discard pile once play begins, from the bottom
  };
  for (const Case& c : {Case{"C7 D5 CX", "CX D5"}, {"C7 D5 H2", "H2 D5"}, {"C7 D5 H3", "H3 D5"},
                        {"C7 D9 H3 SX", "SX H3 D9"}, {"C7 D5", "D5"}}) {
    SCOPED_TRACE(c.stock);
    lay(c.stock);
    cg.step();
    // The card flies; the game goes on only after it landed.
    EXPECT_EQ(moveCount, 1);
    EXPECT_EQ(cg.gs.cardsMoving, kCardAwaited);
    EXPECT_EQ(cg.gs.awaitedPile, kCanastaStock);
    int frames = 0;
    while (cg.gs.phase != phPlay && frames < 600) {
      frame();
      ++frames;
    }
    // A flight takes a few dozen frames at 60 a second; a card sent off
    // again every frame never arrives.
    EXPECT_EQ(cg.gs.phase, phPlay) << "after " << frames << " frames, the card flying from slot "
                                   << (moveCount > 0 ? queueAt(1).fromIndex : 0);
    std::string discard;
    const TSpieler& d = pileAt(kCanastaDiscard);
    for (int i = 1; i <= d.count; ++i) discard += (i > 1 ? " " : "") + cardtest::text(pileCardAt(d, i).code);
    EXPECT_EQ(discard, c.discard);
  }
}

}  // namespace
