// Schwimmen's hand values, the computer player's choices and the texts, on
// set hands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "core/tests/rulesfixture.h"
#include "games/schwimmen/schwimmen.h"

namespace {

TCard k(int rank, int suit) { return makecard(rank, suit); }

class SchwimmenRules : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    registerSchwimmenModule();
    showTextKeys();
    nameSeats();
    cg.header.gameKind = gkSchwimmen;
    playerCount = 3;
    cg.header.savedPlayerCount = 3;
    for (int s = 1; s <= 3; ++s) cg.setSeatKind(s, skComputer), cg.gs.seatOptions[s].skill = 2;
    TSchwimmenRegion& r = schwimmenRegion();
    r.threeOfAKind = 1;
    r.positiveScoring = 1;
    cg.gs.phase = phPlay;
    cg.gs.akspieler = 1;
  }
  void TearDown() override { resetCore(); }
  static int32_t value(std::vector<TCard> cards) {
    THand h{};
    for (TCard c : cards) handaddk(h, c);
    return schwimmenHandListValue(h);
  }
  // The computer's answer to a question for the seat on turn.
  static TGetBlender decide(int question) {
    cg.askHuman(question);
    schwimmenComputerMove();
    return cg.gs.getBlender;
  }
};

TEST_F(SchwimmenRules, HandValues) {
  const struct {
    const char* name;
    std::vector<TCard> hand;
    bool triple;
    int32_t value;
    const char* text;
  } cases[] = {
      {"Ace, Ten and King of one suit", {k(rkAce, 3), k(rkTen, 3), k(rkKing, 3)}, true, 310, "31"},
      {"King, Queen and Jack", {k(rkKing, 1), k(rkQueen, 1), k(rkJack, 1)}, true, 300, "30"},
      {"three Kings with the option", {k(rkKing, 1), k(rkKing, 2), k(rkKing, 3)}, true, 305, "30,5"},
      {"three Kings without it", {k(rkKing, 1), k(rkKing, 2), k(rkKing, 3)}, false, 100, "10"},
      {"three Aces with the option", {k(rkAce, 1), k(rkAce, 2), k(rkAce, 4)}, true, 310, "31"},
      {"three Aces without it", {k(rkAce, 1), k(rkAce, 2), k(rkAce, 4)}, false, 110, "11"},
      {"the best suit counts", {k(rkSeven, 2), k(rkEight, 2), k(rkAce, 4)}, true, 150, "15"},
      {"three suits: the best card", {k(rkSeven, 1), k(rkNine, 2), k(rkEight, 4)}, true, 90, "9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    schwimmenRegion().threeOfAKind = c.triple;
    EXPECT_EQ(value(c.hand), c.value);
    EXPECT_EQ(schwimmenValueText(value(c.hand)), c.text);
  }
}

TEST_F(SchwimmenRules, DealerKeepsAnEqualHand) {
  cg.gs.phase = 3;
  putCards(1, {k(rkAce, 1), k(rkSeven, 2), k(rkEight, 3)});  // 11
  putCards(kSchwimmenStock, {k(rkNine, 1), k(rkEight, 2), k(rkAce, 3)});  // the top three: 11 as well
  EXPECT_EQ(decide(kSchwimmenDealerQuestion).res_ii, kSchwimmenKeep);
  putCards(kSchwimmenStock, {k(rkNine, 1), k(rkAce, 2), k(rkTen, 2)});
  EXPECT_EQ(decide(kSchwimmenDealerQuestion).res_ii, kSchwimmenNewCards);
}

// With Ace and King of hearts the seat takes the Ten of hearts at once, at every skill.
TEST_F(SchwimmenRules, TakesThirtyOneAtOnce) {
  for (int skill = 1; skill <= 3; ++skill) {
    cg.gs.seatOptions[1].skill = skill;
    putCards(1, {k(rkSeven, 1), k(rkAce, 3), k(rkKing, 3)});
    putCards(kSchwimmenTable, {k(rkEight, 2), k(rkTen, 3), k(rkNine, 4)});
    const TGetBlender give = decide(kSchwimmenTurnQuestion);
    EXPECT_EQ(give.kind, dkPlayCard);
    EXPECT_EQ(give.res_ii, 1);
    putCards(kSchwimmenTable, {k(rkEight, 2), k(rkTen, 3), k(rkNine, 4), k(rkSeven, 1)});
    const TGetBlender take = decide(kSchwimmenTakeQuestion);
    EXPECT_EQ(take.kind, dkTakeCard);
    EXPECT_EQ(take.res_ii, 2);
  }
}

TEST_F(SchwimmenRules, ExchangesAllForThirtyOneOnTheTable) {
  schwimmenRegion().swapAllAllowed = 1;
  putCards(1, {k(rkSeven, 1), k(rkEight, 2), k(rkNine, 4)});
  putCards(kSchwimmenTable, {k(rkAce, 2), k(rkTen, 2), k(rkQueen, 2)});
  const TGetBlender d = decide(kSchwimmenTurnAllQuestion);
  EXPECT_EQ(d.kind, dkAnswer);
  EXPECT_EQ(d.res_ii, kSchwimmenSwapAll);
}

// Holding 29 or more a seat knocks, or passes once somebody has knocked.
TEST_F(SchwimmenRules, KnocksOnTwentyNine) {
  putCards(1, {k(rkAce, 1), k(rkTen, 1), k(rkEight, 1)});  // 29
  putCards(2, {k(rkSeven, 2), k(rkEight, 3), k(rkNine, 4)});
  putCards(3, {k(rkSeven, 3), k(rkEight, 4), k(rkNine, 2)});
  putCards(kSchwimmenTable, {k(rkSeven, 4), k(rkNine, 1), k(rkQueen, 2)});
  EXPECT_EQ(decide(kSchwimmenTurnQuestion).res_ii, kSchwimmenKnock);
  schwimmenRegion().knocked = 1;
  EXPECT_EQ(decide(kSchwimmenTurnQuestion).res_ii, kSchwimmenPass);
}

// A "Normal" seat takes the exchange worth most to itself; a "Profi" will not
// leave the Jack of hearts to the next seat, who holds King and Queen of hearts.
TEST_F(SchwimmenRules, ProfiWatchesTheNextSeat) {
  putCards(1, {k(rkSeven, 1), k(rkEight, 2), k(rkNine, 4)});
  putCards(2, {k(rkKing, 3), k(rkQueen, 3), k(rkSeven, 4)});
  putCards(3, {k(rkSeven, 2), k(rkEight, 3), k(rkSeven, 3)});
  putCards(kSchwimmenTable, {k(rkJack, 3), k(rkEight, 1), k(rkAce, 4)});
  TSchwimmenMove move;
  cg.gs.seatOptions[1].skill = 2;
  schwimmenEvaluateSwaps(move);
  EXPECT_EQ(move.moveKind, 1);
  EXPECT_TRUE(sameCard(move.tableCard, k(rkAce, 4)));  // 20 for itself, 30 for seat 2
  cg.gs.seatOptions[1].skill = 3;
  schwimmenEvaluateSwaps(move);
  EXPECT_EQ(move.moveKind, 1);
  EXPECT_TRUE(sameCard(move.tableCard, k(rkJack, 3)));
}

TEST_F(SchwimmenRules, RepeatedMoveBecomesAPassOrKnock) {
  putCards(1, {k(rkSeven, 1), k(rkEight, 2), k(rkNine, 4)});
  putCards(2, {k(rkSeven, 2), k(rkEight, 3), k(rkSeven, 3)});
  putCards(3, {k(rkSeven, 4), k(rkEight, 4), k(rkNine, 2)});
  putCards(kSchwimmenTable, {k(rkAce, 2), k(rkEight, 1), k(rkNine, 3)});
  TSchwimmenMove move;
  schwimmenEvaluateSwaps(move);
  ASSERT_EQ(move.moveKind, 1);
  TSchwimmenSeatPlan& plan = schwimmenRegion().seatPlans[1];
  // The same key as on the previous turn does not stop it ...
  plan.keyHistory[0] = move.moveKey, plan.keyHistory[1] = 0, plan.keyHistory[2] = 0;
  EXPECT_EQ(decide(kSchwimmenTurnQuestion).kind, dkPlayCard);
  // ... the key of two turns ago does.
  plan.keyHistory[0] = 1, plan.keyHistory[1] = move.moveKey, plan.keyHistory[2] = 0;
  EXPECT_EQ(decide(kSchwimmenTurnQuestion).kind, dkAnswer);
  EXPECT_EQ(plan.keyHistory[0], move.moveKey);
  EXPECT_EQ(plan.keyHistory[1], 1);
}

// Seats that would swap cards round and round for ever knock once the game
// has run very long.
TEST_F(SchwimmenRules, LongGameEndsWithAKnock) {
  putCards(1, {k(rkSeven, 1), k(rkEight, 2), k(rkNine, 4)});
  putCards(2, {k(rkSeven, 2), k(rkEight, 3), k(rkSeven, 3)});
  putCards(3, {k(rkSeven, 4), k(rkEight, 4), k(rkNine, 2)});
  putCards(kSchwimmenTable, {k(rkAce, 2), k(rkEight, 1), k(rkNine, 3)});
  EXPECT_EQ(decide(kSchwimmenTurnQuestion).kind, dkPlayCard);
  cg.gs.coreStepCount = 5000;
  EXPECT_EQ(decide(kSchwimmenTurnQuestion).res_ii, kSchwimmenKnock);
  schwimmenRegion().knocked = 1;
  EXPECT_NE(decide(kSchwimmenTurnQuestion).res_ii, kSchwimmenKnock);
}

// A dealt 31 ends the game before the first turn.
TEST_F(SchwimmenRules, DealtThirtyOneEndsTheGame) {
  putCards(1, {k(rkSeven, 1), k(rkEight, 2), k(rkNine, 4)});
  putCards(2, {k(rkAce, 2), k(rkTen, 2), k(rkKing, 2)});
  putCards(3, {k(rkSeven, 3), k(rkEight, 3), k(rkNine, 3)});
  putCards(kSchwimmenTable, {k(rkAce, 1), k(rkEight, 1), k(rkNine, 1)});
  cg.gs.stepState = 0;
  schwimmenMainStep();
  EXPECT_EQ(cg.gs.stepState, 20);
  EXPECT_EQ(cg.gs.akspieler, 2);
  EXPECT_EQ(cg.gs.decisionPending, 0);
}

TEST_F(SchwimmenRules, ResultTextsAndLimits) {
  putCards(1, {k(rkAce, 1), k(rkTen, 1), k(rkEight, 1)});   // 29
  putCards(2, {k(rkAce, 2), k(rkTen, 2), k(rkEight, 2)});   // 29
  putCards(3, {k(rkSeven, 3), k(rkEight, 4), k(rkNine, 2)}); // 9
  TGameResult seen;
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& r, bool) { seen = r; };
  const TGameObserverScope watching(std::move(watch));
  schwimmenRegion().roundsLimit = 99999;
  schwimmenRegion().pointsLimit = 0;
  schwimmenBuildResult();
  EXPECT_EQ(seen.points[1], 1);
  EXPECT_EQ(seen.points[2], 1);
  EXPECT_EQ(seen.points[3], 0);
  EXPECT_EQ(seen.resultText, "P1 und P2 gewinnen mit 29 Augen.");
  EXPECT_EQ(seen.sheetText, "29 Augen");
  schwimmenRegion().positiveScoring = 0;
  schwimmenBuildResult();
  EXPECT_EQ(seen.points[3], -1);
  EXPECT_EQ(seen.resultText, "P3 verliert mit 9 Augen.");
  std::string text;
  schwimmenStatusLine(text);
  EXPECT_EQ(text.substr(text.find("von")), "von unbegrenzt Runden gespielt, 1 von unbegrenzt max. Punkten erreicht");
  EXPECT_FALSE(schwimmenMatchOver());
  schwimmenRegion().pointsLimit = 1;
  EXPECT_TRUE(schwimmenMatchOver());
}

}  // namespace

namespace {

// The other seats' hands open at the count and stay open while the result
// shows; the player's own hand is never turned, and a new deal closes them.
TEST_F(SchwimmenRules, HandsStayOpenThroughTheResult) {
  cg.gs.stepState = 31;
  for (TPhase phase : {phPlay, phGameOver}) {
    cg.gs.phase = phase;
    EXPECT_TRUE(schwimmenHandOpen(2)) << int(phase);
    EXPECT_TRUE(schwimmenHandOpen(3)) << int(phase);
    EXPECT_FALSE(schwimmenHandOpen(1)) << int(phase);
  }
  cg.gs.phase = phDeal;
  EXPECT_FALSE(schwimmenHandOpen(2));
  cg.gs.phase = phPlay;
  cg.gs.stepState = 0;
  EXPECT_FALSE(schwimmenHandOpen(2));
}

}  // namespace
