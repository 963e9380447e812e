// The computer seats: the card count, stakes, and the draw and double tables.
#include <gtest/gtest.h>

#include <string>

#include "core/sound.h"
#include "core/soundhost.h"
#include "framework/messagebox.h"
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

// After its comparison a seat is glad or sorry through the emotion phrases
// 27 to 33: which one follows from its outcome, its hand and the dealer's.
TEST_F(BjAiTest, HandCommentSpeaksTheEmotionOfItsOutcome) {
  // The sound host is shared by every test of the binary: what is set here is put back.
  const int savedGame = soundHost.gameKind, savedVoice = soundHost.seatVoices[2];
  const int savedDlg = soundHost.ipanelDlg, savedLabel = soundHost.seatLabelIds[2];
  const auto noBox = setMessageBoxHandler([](std::string_view, int) { return 1; });
  TSCReader reader;
  setMessageBoxHandler(noBox);
  std::string codes;  // every emotion phrase reads as its own level
  for (int code = kFirstSpeechCode; code <= kLastSpeechCode; ++code)
    codes += code >= 27 && code <= 33 ? "L#E" + std::to_string(code - 30) + "##" : std::string("L##");
  reader.parseVoice(2, codes);
  scReader = &reader;
  soundHost.gameKind = 9;
  soundHost.seatVoices[2] = 2;
  soundHost.ipanelDlg = 40;
  soundHost.seatLabelIds[2] = 102;
  std::string caption;
  soundHost.setCaption = [&](int, int, const std::string& t) { caption = t; };
  struct Case {
    const char* hand;
    int dealer, potRank;
    const char* said;
  };
  const Case cases[] = {
      {"SA HK", 19, 1, "?E3"},  {"S10 HK", 17, 1, "?E1"},  {"S10 HK", 19, 1, "?E2"}, {"S10 HA", 21, -1, "?E-3"},
      {"S10 H5", 20, -1, "?E-1"}, {"S10 H9", 20, -1, "?E-2"}, {"S10 H9", 19, 0, "?E-2"},
  };
  for (const Case& c : cases) {
    deal(2, c.hand);
    bjState().dealerValue = c.dealer;
    bjState().seat(2).potRank = c.potRank;
    caption.clear();
    for (int tries = 0; tries < 400 && caption.empty(); ++tries) bjKIHandComment(2);
    EXPECT_EQ(caption, c.said) << c.hand << " against " << c.dealer;
  }
  scReader = nullptr;
  soundHost.setCaption = nullptr;
  soundHost.bubbleState[2] = 0;
  soundHost.gameKind = savedGame;
  soundHost.seatVoices[2] = savedVoice;
  soundHost.ipanelDlg = savedDlg;
  soundHost.seatLabelIds[2] = savedLabel;
}

}  // namespace
