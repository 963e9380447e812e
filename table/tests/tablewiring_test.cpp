// The table model wired to the game object: the wait, the hand-off to
// TCG.cardDone and the table reset go through cg.
#include "table/tests/tablefixture.h"

#include "core/central.h"
#include "core/coreservices.h"
#include "table/cardactions.h"
#include "table/tablewiring.h"

namespace tabletest {
namespace {


// Each test starts from reset core services and a cleared cg for three seats, then wires the table
// to it and switches flights to instant. Set-up runs the base fixture first and tear-down runs it
// last, so the globals are cleared while the base table still stands.
class TableWiringTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    resetCoreServices();
    cg.clear();
    cg.header.gameKind = gkMauMau;
    playerCount = 3;
    wireTableToGameObject();
    tableLink().instantFlights = true;
  }
  void TearDown() override {
    resetCoreServices();
    cg.clear();
    playerCount = 0;
    aStatus = 0;
    TableTest::TearDown();
  }
};

TEST_F(TableWiringTest, APlayedCardEndsTheGameObjectsWait) {
  layouttable(true);
  fill(1, {card(8, 1), card(6, 2), card(4, 3)});
  cg.gs.phase = 4;
  amove(1, 2, 12, 0, 1, caPlay);
  EXPECT_EQ(cg.gs.cardsMoving, 3);
  EXPECT_EQ(cg.gs.awaitedPile, 1);
  EXPECT_EQ(cg.gs.awaitedIndex, 2);
  EXPECT_EQ(aStatus, asAnimation);
  // The first frame lands the card while the wait still holds; the second ends it.
  frame();
  EXPECT_EQ(cg.gs.cardsMoving, 3) << "handed over one frame after the landing";
  frame();
  EXPECT_EQ(cg.gs.cardsMoving, 0);
  EXPECT_EQ(pileAt(1).count, 2);
  // Rank 6 was the middle card, so the move took index 2 and not the top of the pile.
  EXPECT_EQ(pileCardAt(pileAt(12), 1).code.t, 6);
}

TEST_F(TableWiringTest, TheTableResetDropsQueuedMovesAndLaysTheTableOut) {
  fill(11, deck(10));
  movecard(11, 10, 12, 1, true, 2, mkDeal, 0, 0, 0);
  pileCardAt(pileAt(11), 10).anim.speed = 1;
  ASSERT_EQ(moveCount, 1);
  fill(2, {card(1, 1), card(2, 1), card(3, 1)});
  startflip(0, 2, 3);
  // Lowering the count leaves the lifted card at index 3 above it, where a clearing loop that
  // stops at count would miss it.
  pileAt(2).count = 2;
  coreServices().piles.clearMotion();
  EXPECT_EQ(moveCount, 0);
  // The cards in motion stop, the lift hidden above its pile's count too.
  EXPECT_EQ(pileCardAt(pileAt(11), 10).anim.moving, 0);
  EXPECT_EQ(pileCardAt(pileAt(2), 3).anim.moving, 0);
  coreServices().table.layoutTable(1);
  EXPECT_EQ(pileAt(11).count, 0);
  EXPECT_FLOAT_EQ(pileAt(11).homePlacement.z, -310);
}

TEST_F(TableWiringTest, TheSelectionIsTheQuestionsSelection) {
  cg.gs.q.bl.selhand.anz = 2;
  // Equal addresses show that both sides share one object, so neither can go stale.
  EXPECT_EQ(&tableLink().selhand(), &cg.gs.q.bl.selhand);
  cg.gs.q.playAllowed = 1;
  EXPECT_TRUE(tableLink().playAllowed());
}

}  // namespace
}  // namespace tabletest
