// The rules of Blackjack and "17 und 4": card and hand values, naturals,
// stakes, the face-down rule, the seat stepping and the bank.
#include <gtest/gtest.h>

#include <string>

#include "games/blackjack/bjoptions.h"
#include "games/blackjack/bjstake.h"
#include "table/movequeue.h"
#include "table/tablehooks.h"
#include "games/blackjack/tests/bjfixture.h"

namespace {

using bjtest::BlackjackTest;

struct HandCase {
  bool variant;
  const char* cards;
  int best, greedy;
  bool natural, twoAces, soft;
};

TEST_F(BlackjackTest, HandValuesCountAcesAsTheRulesSay) {
  const HandCase cases[] = {
      {false, "SA H6", 17, 17, false, false, true},
      {false, "SA H6 D10", 17, 17, false, false, false},
      {false, "SA HA D9", 21, 21, false, false, true},
      {false, "SA HK", 21, 21, true, false, true},
      {false, "S10 HJ", 20, 20, false, false, false},
      {false, "S10 H6 D9", 25, 25, false, false, false},  // bust stays bust
      {false, "SA HA CA DA S7", 21, 21, false, false, true},
      {false, "S7 H7 C7", 21, 21, false, false, false},
      {false, "S2 H3 C4 D5 S6 HA", 21, 21, false, false, false},
      {true, "SA HA", 21, 21, false, true, false},  // 17 und 4: two aces are 21
      {true, "SA H10", 21, 21, false, false, false},
      {true, "SJ HQ CK", 9, 9, false, false, false},
      {true, "SA H7 C8", 26, 26, false, false, false},  // aces stay 11
  };
  for (const HandCase& c : cases) {
    SCOPED_TRACE(c.cards);
    variant(c.variant);
    deal(1, c.cards);
    EXPECT_EQ(blackjackHandValue(1, -1), c.best);
    EXPECT_EQ(blackjackHandValue(1, 1), c.greedy);
    EXPECT_EQ(blackjackNatural(1), c.natural);
    EXPECT_EQ(blackjackTwoAces(1), c.twoAces);
    EXPECT_EQ(blackjackSoftHand(1), c.soft);
  }
}

TEST_F(BlackjackTest, AceAndSixIsTheTwoCardHandOnly) {
  deal(3, "SA H6");
  EXPECT_TRUE(blackjackAceSix(3));
  deal(3, "SA H3 C3");
  EXPECT_FALSE(blackjackAceSix(3));
  deal(3, "S6 HA");
  EXPECT_TRUE(blackjackAceSix(3));
}

TEST_F(BlackjackTest, HiLoOverWholeDecks) {
  for (bool v : {false, true}) {
    variant(v);
    int sum = 0;
    for (int rank = 1; rank <= (v ? 8 : 13); ++rank)
      for (int suit = 1; suit <= 4; ++suit) sum += bjKIHiLo(TCard{uint8_t(rank), uint8_t(suit), 0});
    EXPECT_EQ(sum, v ? 4 : 0) << (v ? "17 und 4" : "Blackjack");
  }
  variant(true);
  EXPECT_EQ(bjKIHiLo(cardtest::card("SJ")), 1);  // worth 2 in 17 und 4
  EXPECT_EQ(bjKIHiLo(cardtest::card("SK")), 1);
  EXPECT_EQ(bjKIHiLo(cardtest::card("S10")), -1);
}

TEST_F(BlackjackTest, StakeListsAndClamping) {
  EXPECT_EQ(blackjackMinBet(1, false, -5), 0);
  EXPECT_EQ(blackjackMinBet(6, false, -5), 10);
  EXPECT_EQ(blackjackMinBet(7, false, -5), -5);
  EXPECT_EQ(blackjackMaxBet(6, false, -5), kBjUnlimitedStake);
  EXPECT_EQ(blackjackMinBet(5, true, -5), 10);
  EXPECT_EQ(blackjackMinBet(6, true, -5), -5);
  EXPECT_EQ(blackjackMaxBet(3, true, -5), 25);

  cg.gs.akspieler = 1;
  moveChips(kBjBankOwner, 1, 15, cmLargest);
  struct { int32_t asked, placed; } cases[] = {{0, 2}, {5, 5}, {30, 15}, {-4, 2}};
  for (auto c : cases) EXPECT_EQ(blackjackClampBet(c.asked), c.placed) << c.asked;
  moveChips(1, kBjBankOwner, 14, cmLargest);  // one unit left: below the minimum
  EXPECT_EQ(blackjackClampBet(5), -1);
}

// The stake panel's four controls step the offered stake (Blackjack 2 and
// 20, 17 und 4 one and 5 units) and keep it within the table's limits and
// the seat's money; the stake stays the proposal for the next bet.
TEST_F(BlackjackTest, TheStakePanelStepsTheStakeWithinTheLimits) {
  struct Case {
    const char* name;
    bool variant;
    int32_t money, minStake, from;
    TBjStakeButton button;
    int32_t to;
  } cases[] = {
      {"small up", false, 100, 2, 10, bsbSmallUp, 12},
      {"small down", false, 100, 2, 10, bsbSmallDown, 8},
      {"up to the maximum", false, 100, 2, 10, bsbUp, 20},
      {"down to the minimum", false, 100, 2, 10, bsbDown, 2},
      {"down to nothing", false, 100, 0, 2, bsbSmallDown, 0},
      {"up to the money", false, 15, 2, 10, bsbUp, 15},
      {"17 und 4 small up", true, 100, 2, 10, bsbSmallUp, 11},
      {"17 und 4 small down", true, 100, 2, 10, bsbSmallDown, 9},
      {"17 und 4 up", true, 100, 2, 10, bsbUp, 15},
      {"17 und 4 down", true, 100, 2, 10, bsbDown, 5},
      {"17 und 4 at the maximum", true, 100, 2, 20, bsbUp, 20},
      {"17 und 4 at the minimum", true, 100, 2, 2, bsbSmallDown, 2},
      {"17 und 4 up to the money", true, 13, 2, 10, bsbUp, 13},
      // A seat that cannot pay the minimum keeps what it was offered.
      {"below the minimum", false, 1, 2, 2, bsbUp, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetAllChips();
    moveChips(kBjBankOwner, 1, c.money, cmLargest);
    variant(c.variant);
    cg.gs.akspieler = 1;
    TBlackjackState& b = bjState();
    b.minStake = c.minStake;
    b.stake = b.defaultStake = c.from;
    EXPECT_EQ(blackjackStepStake(c.button), c.to);
    EXPECT_EQ(b.stake, c.to);
    EXPECT_EQ(b.defaultStake, c.to);
  }
}

// The controls show only while seat 1 is asked for its stake; each may be
// pressed while it can still change the stake.
TEST_F(BlackjackTest, TheStakeControlsShowForTheHumansStakeQuestionOnly) {
  moveChips(kBjBankOwner, 1, 15, cmLargest);
  TGameState& g = cg.gs;
  g.akspieler = 1;
  g.phase = kBjPhaseStakes;
  g.q.question = kBjQuestionStake;
  g.q.answerAllowed = 1;
  struct Case {
    int32_t stake;
    bool up, down;
  } cases[] = {{2, true, false}, {10, true, true}, {15, false, true}};
  for (const Case& c : cases) {
    bjState().stake = c.stake;
    const TBjStakeButtons b = blackjackStakeButtons();
    EXPECT_TRUE(b.visible);
    EXPECT_EQ(b.upEnabled, c.up) << c.stake;
    EXPECT_EQ(b.downEnabled, c.down) << c.stake;
  }
  g.akspieler = 2;
  EXPECT_FALSE(blackjackStakeButtons().visible);
  g.akspieler = 1;
  g.q.question = kBjQuestionPlay;
  EXPECT_FALSE(blackjackStakeButtons().visible);
}

// The answer carries the stake; no amount means the proposed stake, and a
// stake of nothing still arrives as nothing.
TEST_F(BlackjackTest, TheStakeAnswerCarriesTheStake) {
  for (int32_t stake : {0, 1, 15, 20000})
    EXPECT_EQ(blackjackStakeOfAmount(blackjackStakeAmount(stake), 7), stake) << stake;
  EXPECT_EQ(blackjackStakeOfAmount(0, 7), 7);
  EXPECT_NE(blackjackStakeAmount(0), 0);
}

TEST_F(BlackjackTest, OnlyTheSecondCardLiesFaceDown) {
  TBlackjackState& b = bjState();
  b.dealerCardOpen = 0;
  b.playerCardOpen = 1;
  EXPECT_TRUE(blackjackCardFaceUp(3, 1));
  EXPECT_FALSE(blackjackCardFaceUp(3, 2));
  EXPECT_TRUE(blackjackCardFaceUp(-3, 3));
  EXPECT_TRUE(blackjackCardFaceUp(1, 2));
  EXPECT_FALSE(blackjackCardFaceUp(5, 1));   // beyond the table
  EXPECT_FALSE(blackjackCardFaceUp(1, 16));
  deal(3, "SA H6 C2");
  EXPECT_EQ(blackjackLastOpenCard(3), 2);
  b.revealedAt(3, 2) = 1;
  EXPECT_TRUE(blackjackCardFaceUp(3, 2));
  EXPECT_EQ(blackjackLastOpenCard(3), 0);
}

TEST_F(BlackjackTest, DoublingOnlyOnTwoCardsWithMoneyAndTheOption) {
  TBlackjackState& b = bjState();
  cg.gs.akspieler = 1;
  b.seat(1).setsum = 10;
  moveChips(kBjBankOwner, 1, 10, cmLargest);
  deal(1, "S5 H6");
  EXPECT_FALSE(blackjackCanDouble());  // option off
  b.doubleAllowed = 1;
  EXPECT_TRUE(blackjackCanDouble());
  deal(1, "S5 H2 C4");
  EXPECT_FALSE(blackjackCanDouble());
  deal(1, "S5 H6");
  moveChips(1, kBjBankOwner, 1, cmLargest);
  EXPECT_FALSE(blackjackCanDouble());  // no second stake
  moveChips(kBjBankOwner, 1, 1, cmLargest);
  variant(true);
  EXPECT_FALSE(blackjackCanDouble());
}

TEST_F(BlackjackTest, SeatSteppingSkipsSeatsOutOfTheMatchWhilePlaying) {
  cg.gs.phase = kBjPhasePlay;
  bjState().seat(4).status = 0;
  cg.gs.akspieler = 3;
  EXPECT_EQ(blackjackNextSeat(1), 1);
  EXPECT_EQ(blackjackPrevSeat(1), 2);
  cg.gs.phase = kBjPhaseMoney;  // handing out money counts every seat
  EXPECT_EQ(blackjackNextSeat(1), 4);
}

TEST_F(BlackjackTest, AskingWhetherTheBankIsBrokeChangesNothing) {
  moveChips(kBjBankOwner, 2, 20000, cmLargest);
  moveChips(2, kBjBankOwner, 300, cmLargest);
  const int32_t bank = chipTotal(kBjBankOwner);
  EXPECT_FALSE(blackjackBankBroke());
  moveChips(kBjBankOwner, 2, 300, cmLargest);
  EXPECT_TRUE(blackjackBankBroke());
  EXPECT_TRUE(blackjackBankBroke());
  EXPECT_EQ(chipTotal(kBjBankOwner), bank - 300);
  EXPECT_EQ(chipTotal(2), 20000);
}

TEST_F(BlackjackTest, RoundsLimitOfAnEntry) {
  EXPECT_EQ(blackjackParseLimit("10 Runden"), 10);
  EXPECT_EQ(blackjackParseLimit("1 Runde"), 1);
  EXPECT_EQ(blackjackParseLimit("Keine Grenze"), kBjNoLimit);
  EXPECT_EQ(blackjackParseLimit(""), kBjNoLimit);
}

TEST_F(BlackjackTest, OptionsOfEachPage) {
  TBlackjackStandInPage page(false);
  page.tops[boeSecondCard] = 3;
  page.tops[boeMinStake] = 6;
  page.tops[boeMaxStake] = 6;
  page.tops[boeStartMoney] = 4;
  page.tops[boeRoundsBlackjack] = 16;
  page.checks[boeSoft17] = false;
  setBlackjackOptionsPage(false, &page);
  blackjackReadOptions();
  const TBlackjackState& b = bjState();
  EXPECT_EQ(b.dealerCardOpen, 0);
  EXPECT_EQ(b.playerCardOpen, 0);
  EXPECT_EQ(b.dealerHitsAceSix, 1);
  EXPECT_EQ(b.minStake, 10);
  EXPECT_EQ(b.maxStake, kBjUnlimitedStake);
  EXPECT_EQ(b.startMoney, 800);
  EXPECT_EQ(b.roundsLimit, kBjNoLimit);
  setBlackjackOptionsPage(false, nullptr);

  variant(true);
  TBlackjackStandInPage v(true);
  v.tops[boeMinStake] = 4;
  v.tops[boeDealerChange] = 3;
  v.tops[boeRounds17und4] = 1;
  v.checks[boeTwoAces] = true;
  setBlackjackOptionsPage(true, &v);
  blackjackReadOptions();
  EXPECT_EQ(b.minStake, 5);
  EXPECT_EQ(b.dealerChange, 5);
  EXPECT_EQ(b.twoAcesDouble, 1);
  EXPECT_EQ(b.doubleAllowed, 0);
  EXPECT_EQ(b.roundsLimit, 1);

  // The players choice counts the seats besides the human's; without one a
  // table of two to six seats stays, and no table gets the usual four (with
  // a single seat the human would deal and never be asked).
  struct { int choice, before, after; } counts[] = {{1, 4, 2}, {5, 2, 6}, {0, 3, 3}, {0, 0, 4}, {0, 9, 4}};
  for (const auto& c : counts) {
    v.players = c.choice;
    playerCount = c.before;
    blackjackReadOptions();
    EXPECT_EQ(playerCount, c.after) << c.choice << " " << c.before;
  }
  setBlackjackOptionsPage(true, nullptr);
}

TEST_F(BlackjackTest, MoneyTextsByCurrency) {
  struct { int currency; int32_t amount; bool sign; std::string text; } cases[] = {
      {2, 100, false, "2500 \x80"}, {3, 100, false, "$\x1a" "2500"}, {1, 100, false, "2,00 \x80"},
      {1, 1, false, "2 ct"},        {2, -3, false, "- 75 \x80"},     {2, 4, true, "+100 \x80"},
  };
  for (const auto& c : cases) {
    bjState().currency = c.currency;
    EXPECT_EQ(moneyText(c.amount, c.sign), c.text) << c.currency << " " << c.amount;
  }
}

}  // namespace

namespace {

TEST_F(BlackjackTest, SeatAnglesAroundTheDealer) {
  playerCount = 3;  // seat 2 deals; the divisor counts four seats
  tableLink().windowAspect = [] { return 1.3333f; };
  EXPECT_FLOAT_EQ(blackjackSeatAngle(2), 95);
  EXPECT_FLOAT_EQ(blackjackSeatAngle(kBjShoePile), 95);
  EXPECT_FLOAT_EQ(blackjackSeatAngle(3), 95 + 115 * 0.9f / 3);  // a 4:3 window keeps the side seats in
  EXPECT_FLOAT_EQ(blackjackSeatAngle(1), 95);  // the human sits facing the dealer
  EXPECT_EQ(blackjackSeatOffset(1), 0);
  EXPECT_EQ(blackjackSeatOffset(3), 1);
  tableLink().windowAspect = [] { return 1.7777f; };
  EXPECT_FLOAT_EQ(blackjackSeatAngle(3), 95 + 115 * 1.1f / 3);
  playerCount = 6;  // seat 4 deals; seats 2 and 6 sit two places from the human
  EXPECT_EQ(blackjackSeatOffset(2), -1);
  EXPECT_EQ(blackjackSeatOffset(3), -2);
  EXPECT_EQ(blackjackSeatOffset(5), 2);
  EXPECT_FLOAT_EQ(blackjackSeatAngle(5), 95 + 115 * 2.0f / 5);
  resetTableLink();
}

}  // namespace

// A hand settled against the bank's total lies on the table with its outcome
// a rest before its cards fly under the shoe, whatever the card speed (the
// start delay counts in flights: 2 of them passed in 0.4 s at the fastest
// speed, 1 s at the usual one); a hand that went bust during the players'
// turns lies in sight at least as long: it goes only once the round is
// decided, after the bank's hand (here at once, as no other seat plays).
TEST_F(BlackjackTest, ASettledHandRestsBeforeItIsCollected) {
  TTableLink& link = tableLink();
  const auto keptSpeed = link.cardSpeed;
  const bool keptInstant = link.instantFlights;
  link.instantFlights = false;
  struct Case {
    float speed;
    int32_t stepState;
    float leastSeconds, mostSeconds;
  } cases[] = {{12, 21, 2.5f, 2.8f}, {19, 21, 2.5f, 2.8f}, {50, 21, 2.5f, 2.8f}, {19, 1, 2.5f, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + ", step " + std::to_string(c.stepState));
    link.cardSpeed = [speed = c.speed] { return speed; };
    deal(1, "S10 H7");
    cg.gs.phase = kBjPhasePlay;
    cg.gs.subPhase = 6;
    cg.gs.stepState = c.stepState;
    cg.gs.akspieler = 1;
    bjState().pendingSeat = 0;
    bjState().collectPending = 0;
    TBettingSeat& seat = bettingSeat(cg.gs, 1);
    seat.status = 1, seat.setsum = 2, seat.potRank = -1;
    blackjackMainStep();
    // The first card to go is the last one dealt.
    const TCardAnim& first = pileCardAt(pileAt(1), 2).anim;
    ASSERT_TRUE(first.moving);
    const float seconds = first.startDelay * 10 / c.speed;
    EXPECT_GE(seconds, c.leastSeconds);
    EXPECT_LE(seconds, c.mostSeconds);
    clearMoveQueue();
  }
  link.cardSpeed = keptSpeed;
  link.instantFlights = keptInstant;
}
