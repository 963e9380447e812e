// The computer seats: the card count, stakes, and the draw and double tables.
#include <gtest/gtest.h>

#include "games/blackjack/tests/bjfixture.h"

namespace {

using bjtest::BlackjackTest;
using cardtest::card;

class BjAiTest : public BlackjackTest {
 protected:
  void SetUp() override {
    BlackjackTest::SetUp();
    bjKIInitDeck(52);
    for (int s = 1; s <= 4; ++s) cg.gs.seatOptions[s].skill = skillNormal;
  }
};

TEST_F(BjAiTest, EachPhysicalCardIsCountedOnce) {
  // Dealt face up, then hopping while the hand is turned up: counted once.
  bjKICountCard(bjEventFromShoe, true, card("S5"));
  bjKICountCard(bjEventHop, true, card("S5"));
  // Dealt face down: not seen until turned up.
  bjKICountCard(bjEventFromShoe, false, card("HK"));
  bjKICountCard(bjEventTurned, true, card("HK"));
  // Going back under the shoe is never seen.
  bjKICountCard(bjEventUnderShoe, true, card("D4"));
  const TBjKIState& s = bjKIState();
  EXPECT_EQ(s.counted, 2);
  EXPECT_EQ(s.runningCount, 0);  // +1 for the five, -1 for the king
  ASSERT_EQ(s.seen.size(), 2u);
}

TEST_F(BjAiTest, BustChanceCountsSeenCardsAsAMultiset) {
  // Best 13: nines, tens and pictures bust, 20 of each 52 cards. One copy of
  // every card worth 1..8 has been seen, the seat's own six and seven among them.
  cg.gs.akspieler = 1;
  cg.gs.seatOptions[1].skill = skillPro;
  deal(1, "S6 H7");
  for (int rank : {1, 2, 8, 9, 10, 11, 12, 13})
    for (int suit = 1; suit <= 4; ++suit) bjKICountCard(bjEventFromShoe, true, TCard{uint8_t(rank), uint8_t(suit), 0});
  ASSERT_EQ(bjKIState().seen.size(), 32u);
  // One deck: only busting cards are left.
  bjState().deckCount = 1;
  EXPECT_FALSE(bjKIBustChance(13, 13));
  // Two decks: the second copies are still unseen, 40 of 72 bust (0.56).
  bjState().deckCount = 2;
  EXPECT_TRUE(bjKIBustChance(13, 13));
  // Seeing the second copies too leaves only busting cards again.
  for (int rank : {1, 2, 8, 9, 10, 11, 12, 13})
    for (int suit = 1; suit <= 4; ++suit) bjKICountCard(bjEventFromShoe, true, TCard{uint8_t(rank), uint8_t(suit), 0});
  EXPECT_FALSE(bjKIBustChance(13, 13));
}

TEST_F(BjAiTest, HardStandTableIsBasicStrategy) {
  const int expected[12] = {0, 0, 13, 13, 12, 12, 12, 17, 17, 17, 17, 17};
  for (int up = 2; up <= 11; ++up) EXPECT_EQ(bjHardStand(up), expected[up]) << up;
}

TEST_F(BjAiTest, SoftHandsUseTheSoftTables) {
  cg.gs.akspieler = 1;
  deal(3, "S9 H5");  // up card 9
  deal(1, "SA H7");  // soft 18: a hard 18 would stand, the soft table draws against a nine
  EXPECT_TRUE(blackjackSoftHand(1));
  EXPECT_TRUE(bjKIDraw());
  deal(3, "S7 H5");
  EXPECT_FALSE(bjKIDraw());
  // Soft doubling: ace and six against a three doubles, a hard 17 never does.
  deal(3, "S3 H5");
  deal(1, "SA H6");
  EXPECT_TRUE(bjKIDouble());
  deal(1, "S10 H7");
  EXPECT_FALSE(bjKIDouble());
  deal(1, "S5 H6");  // hard 11 doubles against anything
  EXPECT_TRUE(bjKIDouble());
}

TEST_F(BjAiTest, TwentyOneNeverDraws) {
  cg.gs.akspieler = 1;
  deal(3, "S10 H5");
  for (int skill : {1, 2, 3}) {
    cg.gs.seatOptions[1].skill = skill;
    deal(1, "SA HK");
    EXPECT_FALSE(bjKIDraw()) << skill;
    deal(1, "S7 H7 C7");
    EXPECT_FALSE(bjKIDraw()) << skill;
  }
}

TEST_F(BjAiTest, StrictBetterFollowsTheCount) {
  cg.gs.akspieler = 1;
  bjKIState().style[1] = bjStyleStrictly;
  moveChips(kBjBankOwner, 1, 100, cmLargest);
  bjKIState().runningCount = -2;
  EXPECT_EQ(bjKIBet(), 2);
  bjKIState().runningCount = 3;
  EXPECT_EQ(bjKIBet(), 6);
  bjKIState().runningCount = 50;
  EXPECT_EQ(bjKIBet(), 20);  // the maximum stake
}

TEST_F(BjAiTest, ZeroStakeFallbackStaysWithinTheSeatsMoney) {
  cg.gs.akspieler = 1;
  bjState().minStake = 0;
  bjKIState().style[1] = bjStyleStrictly;
  bjKIState().runningCount = 0;
  moveChips(kBjBankOwner, 1, 1, cmLargest);
  bjKIState().allowance[1] = 1;
  EXPECT_EQ(bjKIBet(), 1);  // the fallback 2, but the seat holds 1
  moveChips(kBjBankOwner, 1, 9, cmLargest);
  bjKIState().allowance[1] = 2;
  EXPECT_EQ(bjKIBet(), 0);  // still allowed a zero stake
  bjKIState().allowance[1] = 1;
  EXPECT_EQ(bjKIBet(), 2);
}

}  // namespace
