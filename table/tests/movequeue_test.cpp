/*
 * Drives the card-move queue through whole flights and checks what each stage leaves behind. A
 * move queued by movecard lives in two places at once, an entry in the queue and the anim record
 * of the card at its source slot, and the two must keep pointing at each other. Frames then carry
 * the card until it lands, when it leaves the queue and is noted in landedMoves. The game gets the
 * landed moves through handedOff, on a later frame and only once the queue is empty.
 */
#include "table/tests/tablefixture.h"

#include "table/cardops.h"

namespace tabletest {
namespace {


// Each test starts with ten cards on pile 11, so slot 10 is its top card, and with a base speed of
// 12 that the expected speeds are multiples of.
class MoveQueueTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    game(gkMauMau, 3);
    fill(11, deck(10));
    d().cardSpeed = 12;
  }
  // Returns a reference, so a test can change the speed or delay of a move already queued.
  TCardAnim& anim(int pile, int slot) { return pileCardAt(pileAt(pile), slot).anim; }
};

// The cases step just outside each limit: slots 0, -3 and 167, and piles 0, 21 and -21, on the
// source side or the target side.
TEST_F(MoveQueueTest, RefusedMovesLeaveEverythingAlone) {
  const struct {
    int fp, fi, tp, ti;
  } bad[] = {{11, 0, 1, 1}, {11, -3, 1, 1}, {0, 1, 1, 1}, {21, 1, 1, 1}, {11, 167, 1, 1},
             {11, 1, 0, 1}, {11, 1, -21, 1}, {11, 1, 1, 0},  {11, 1, 1, 167}};
  // A copy of the whole pile, so that a refusal which had already written to any card's anim would
  // show in the byte comparison.
  const TSpieler before = pileAt(11);
  for (const auto& b : bad) {
    EXPECT_FALSE(movecard(b.fp, b.fi, b.tp, b.ti, true, 2, mkDeal, 0, 0, 0));
  }
  EXPECT_EQ(moveCount, 0);
  EXPECT_EQ(d().aStatus, asNone);
  EXPECT_EQ(pileAt(14).count, 0);
  EXPECT_EQ(std::memcmp(&before, &pileAt(11), sizeof(TSpieler)), 0);
  EXPECT_EQ(log.size(), std::size(bad));
  EXPECT_EQ(log[0], "Fehler 0: movecard from zero index at spi11.0:spi1.1");
  EXPECT_TRUE(boxes.empty()) << "no modal box mid-deal";
}

// The 166 moves go from pile 2 to its shadow, slot for slot. The extra one would start from pile
// 11 and end on pile 12, so a late refusal would leave traces in that card's anim or on pile 14.
TEST_F(MoveQueueTest, TheQueueHolds166MovesAndRefusesThe167th) {
  fill(2, deck(166));
  for (int i = 1; i <= 166; ++i) ASSERT_TRUE(movecard(2, i, -2, i, false, 2, mkShift, 0, 0, 0));
  EXPECT_EQ(moveCount, 166);
  const TCardAnim before = anim(11, 1);
  EXPECT_FALSE(movecard(11, 1, 12, 1, true, 2, mkDeal, 0, 0, 0));
  EXPECT_EQ(moveCount, 166);
  EXPECT_EQ(std::memcmp(&before, &anim(11, 1), sizeof(TCardAnim)), 0);
  EXPECT_EQ(pileAt(14).count, 0);
  // The full queue still drains.
  instant();
  // Fast enough for a single frame to land all 166.
  for (int i = 1; i <= 166; ++i) anim(2, i).speed = 1e7f;
  frame();
  EXPECT_EQ(moveCount, 0);
}

// Cards 10, 9 and 8 take entries 1, 2 and 3. Removing entry 2 moves the last one down, and card
// 8's queueEntry must change from 3 to 2 with it, or it would point past the end of the queue.
TEST_F(MoveQueueTest, EntriesStayDenseWhenTheMiddleOneFinishes) {
  movecard(11, 10, 1, 1, true, 2, mkDeal, 0, 0, 0);
  movecard(11, 9, 2, 1, true, 2, mkDeal, 0, 0, 0);
  movecard(11, 8, 3, 1, true, 2, mkDeal, 0, 0, 0);
  EXPECT_EQ(anim(11, 8).queueEntry, 3);
  finishmove(2);
  EXPECT_EQ(moveCount, 2);
  EXPECT_EQ(queueAt(1).fromIndex, 10);
  EXPECT_EQ(queueAt(2).fromIndex, 8);
  EXPECT_EQ(anim(11, 8).queueEntry, 2);
  EXPECT_EQ(anim(11, 9).moving, 0);
  // The game object learns the finished move.
  EXPECT_EQ(d().lastMove[1], 2);
  EXPECT_EQ(d().lastMove[3], 11);
  EXPECT_EQ(d().lastMove[4], 9);
}

// Sending card 10 off again drops its entry 1, moves card 9 down from 2 to 1 and appends the new
// flight as 2. Pile 1, the abandoned target, must stay empty.
TEST_F(MoveQueueTest, ACardSentOffAgainInFlightKeepsOneEntry) {
  movecard(11, 10, 1, 1, true, 2, mkDeal, 0, 0, 0);
  movecard(11, 9, 2, 1, true, 2, mkDeal, 0, 0, 0);
  movecard(11, 10, 3, 1, true, 2, mkDeal, 0, 0, 0);
  ASSERT_EQ(moveCount, 2);
  EXPECT_EQ(queueAt(1).fromIndex, 9);
  EXPECT_EQ(queueAt(2).toPile, 3);
  EXPECT_EQ(anim(11, 10).queueEntry, 2);
  EXPECT_EQ(anim(11, 9).queueEntry, 1);
  instant();
  anim(11, 10).speed = anim(11, 9).speed = 1e7f;
  runToRest();
  EXPECT_EQ(pileAt(3).count, 1);
  EXPECT_EQ(pileAt(1).count, 0);
  EXPECT_EQ(pileAt(2).count, 1);
}

TEST_F(MoveQueueTest, SoundsOfDrawingAndLaying) {
  instant();
  // The deck's top card into a hand: "_zieh" when queued, no "_leg" (pile below 7).
  gethand(1, 1, 0, 0, 11, 0);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].effect, 12);
  EXPECT_EQ(sounds[0].pile, 11);
  EXPECT_EQ(sounds[0].slot, 10);
  runToRest();
  EXPECT_EQ(sounds.size(), 1u);
  // A card played to the table pile: "_leg" at its slot.
  playcard(1, 1, -1, 0);
  runToRest();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[1].effect, 10);
  EXPECT_EQ(sounds[1].pile, 12);
  EXPECT_EQ(sounds[1].slot, 1);
}

// Pile 14 holds one card that is overwritten, not added to: first 4 of suit 2, then 6 of suit 3.
// No frame runs here, so it changes when the move is queued, not when it lands.
TEST_F(MoveQueueTest, EveryMoveToTheTablePileSetsTheCardToMatch) {
  fill(1, {card(6, 3), card(4, 2)});
  movecard(1, 2, 12, 1, true, 2, mkDeal, 0, 0, 0);
  EXPECT_EQ(pileAt(14).count, 1);
  EXPECT_EQ(pileCardAt(pileAt(14), 1).code.t, 4);
  EXPECT_EQ(pileCardAt(pileAt(14), 1).code.f, 2);
  movecard(1, 1, 12, 2, true, 2, mkDeal, 0, 0, 0);
  EXPECT_EQ(pileAt(14).count, 1);
  EXPECT_EQ(pileCardAt(pileAt(14), 1).code.t, 6);
  EXPECT_EQ(d().aStatus, asAnimation);
}

TEST_F(MoveQueueTest, MarkedMoveEndsTheWaitOnlyAfterEverythingLanded) {
  instant();
  fill(1, {card(6, 3), card(4, 2), card(2, 1)});
  // The marked card and a slower one still flying.
  movecardmark(11, 10, 12, 1, false, 3, mkReveal, 0, 1);
  EXPECT_EQ(anim(11, 10).holdAtTarget, 0);
  EXPECT_EQ(d().waitPile, 11);
  EXPECT_EQ(d().waitIndex, 10);
  // Set by hand so that a reset to 0 before the second card lands would be noticed.
  d().cardsMoving = 3;
  movecard(11, 9, 12, 2, false, 3, mkReveal, 0, 1, 0);
  anim(11, 9).startDelay = 1e9f;  // lands many frames later
  frame();
  frame();
  EXPECT_EQ(moveCount, 1);
  EXPECT_EQ(landedMoves.count, 1);
  EXPECT_TRUE(handedOff.empty()) << "nothing is handed over while a move is queued";
  EXPECT_EQ(d().cardsMoving, 3);
  anim(11, 9).startDelay = 0;
  runToRest();
  EXPECT_EQ(d().cardsMoving, 0);
  EXPECT_EQ(pileAt(12).count, 2);
  EXPECT_EQ(pileAt(11).count, 8);
}

TEST_F(MoveQueueTest, LandedMovesReachTheGameNewestFirstOneFrameLater) {
  instant();
  movecard(11, 10, 12, 1, true, 2, mkDeal, 0, 0, 0);
  movecard(11, 9, 12, 2, true, 2, mkDeal, 0.5f, 0, 0);
  pileCardAt(pileAt(11), 9).anim.speed = 10;  // lands later than the first
  frame();
  EXPECT_EQ(landedMoves.count, 1);
  EXPECT_TRUE(handedOff.empty());
  // Stops on the very frame that empties the queue, which is why nothing may have been handed over
  // yet.
  for (int f = 0; f < 200 && moveCount; ++f) frame();
  EXPECT_EQ(landedMoves.count, 2);
  EXPECT_TRUE(handedOff.empty()) << "the hand-off waits for the next frame";
  frame();
  ASSERT_EQ(handedOff.size(), 2u);
  EXPECT_EQ(handedOff[0].fromIndex, 9);
  EXPECT_EQ(handedOff[1].fromIndex, 10);
  EXPECT_EQ(handedOff[0].kind, mkDeal);
}

// Two cards of pile 5 swap places by way of its shadow: slot 1 flies to -5.2 and slot 2 to -5.1.
// The hand-off must name pile 5, not -5.
TEST_F(MoveQueueTest, LandedMovesRecordAbsolutePileNumbers) {
  instant();
  fill(5, {card(1, 1), card(2, 1)});
  movecard(5, 1, -5, 2, false, 2, mkShift, 0, 0, 0);
  movecard(5, 2, -5, 1, false, 2, mkShift, 0, 0, 0);
  pileCardAt(pileAt(-5), 2).code = card(1, 1);
  pileCardAt(pileAt(-5), 1).code = card(2, 1);
  frame();
  frame();
  ASSERT_EQ(handedOff.size(), 2u);
  EXPECT_EQ(handedOff[0].toPile, 5);
  // Moves between a pile and its shadow are not the computer players' business.
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(pileCardAt(pileAt(5), 1).code.t, 2);
  EXPECT_EQ(pileCardAt(pileAt(5), 2).code.t, 1);
}

TEST_F(MoveQueueTest, RaisedCardStartsFromItsRaisedPosition) {
  fill(1, {card(6, 3), card(4, 2)});
  pileCardAt(pileAt(1), 2).place.pos.y = 100;
  startflip(0, 1, 2);
  for (int f = 0; f < 20; ++f) frame();
  EXPECT_EQ(anim(1, 2).animKind, 2);
  EXPECT_FLOAT_EQ(anim(1, 2).pose.y, -40);
  movecard(1, 2, 12, 1, true, 2, mkDeal, 0, 0, 0);
  // The raise is folded into the resting place: 100 plus the pose's -40 gives 60, so the flight
  // begins where the card was seen.
  EXPECT_FLOAT_EQ(pileCardAt(pileAt(1), 2).place.pos.y, 60);
  EXPECT_EQ(anim(1, 2).flightMode, 2);
}

TEST_F(MoveQueueTest, SpeedFactors) {
  game(gkCanasta, 4);
  d().phase = 4;
  d().stepState = 1;
  fill(1, {card(6, 3), card(4, 2)});
  movecard(1, 1, -1, 2, false, 2, mkShift, 0, 0, 0);
  EXPECT_FLOAT_EQ(anim(1, 1).speed, 12 * 0.7f);
  movecard(11, 10, 7, 1, true, 2, mkCollect, 0, 0, 0);
  EXPECT_FLOAT_EQ(anim(11, 10).speed, 12 * 0.8f);
  tableLink().pokerFast = [] { return true; };
  tableLink().pokerFastFactor = [] { return 2.0f; };
  movecard(11, 9, 12, 1, true, 2, mkDeal, 0, 0, 0);
  EXPECT_FLOAT_EQ(anim(11, 9).speed, 24);
  // The doubling hooks are still installed, yet this kind gets speed 1: neither the base speed nor
  // the factor applies.
  movecard(11, 8, 12, 2, true, 2, mkInstant, 0, 0, 0);
  EXPECT_FLOAT_EQ(anim(11, 8).speed, 1);
}

TEST_F(MoveQueueTest, PathStylesOfTheKinds) {
  game(gkTolb, 3);
  fill(1, {card(6, 3), card(4, 2)});
  struct {
    int fp, fi, tp, ti;
    TMoveKind kind;
    bool styled;
    int variant;
    int style;  // -1: only the random bits 0x80 and 1 may vary
  } cases[] = {
      {11, 10, 12, 1, mkKind16, true, 0, 0x12241},
      {11, 9, 12, 2, mkStockTurn, true, 0, 0x2020},
      {11, 8, 7, 1, mkCollect, true, 0, 0x2020},
      {1, 1, 11, 11, mkPlain, true, 0, 0x161},
      {11, 7, 2, 1, mkPlain, false, 0, 0},
      {11, 6, -1, 1, mkDraw, true, 3, 0xd09 + 1},
  };
  // No frame runs between the cases, so nothing has landed on pile 12 when the last check below
  // needs it empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
    ASSERT_TRUE(movecard(c.fp, c.fi, c.tp, c.ti, c.styled, 2, c.kind, 0, c.variant, 0));
    EXPECT_EQ(anim(c.fp, c.fi).pathStyle, c.style);
  }
  EXPECT_FLOAT_EQ(anim(11, 6).jitter, 0.8f);
  EXPECT_EQ(anim(11, 6).variant, 3);
  // Tolb from another seat: 0x1471 on an empty table pile, random bits added.
  fill(2, {card(1, 1)});
  movecard(2, 1, 12, 3, true, 2, mkDeal, 0, 0, 0);
  // The random bits are added, not or-ed: with both, 0x1471 becomes 0x14f2.
  const int extra = anim(2, 1).pathStyle - 0x1471;
  EXPECT_TRUE(extra == 0 || extra == 1 || extra == 0x80 || extra == 0x81) << extra;
  EXPECT_EQ(anim(2, 1).drawStyle, 1);
}

}  // namespace
}  // namespace tabletest
