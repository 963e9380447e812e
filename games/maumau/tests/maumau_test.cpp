// Mau-Mau's rules on set tables: the legal test, the points, the options,
// the computer player's choices and scripted turns through the main step.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/cardnames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/helptexts.h"
#include "core/headless.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "core/tests/rulesfixture.h"
#include "games/maumau/maumau.h"
#include "table/animation.h"
#include "table/headlesstable.h"
#include "table/layout.h"
#include "table/movequeue.h"

namespace {

TCard k(int rank, int suit) { return makecard(rank, suit); }
constexpr int C = sfClubs, S = sfSpades, H = sfHearts, D = sfDiamonds;

// The game's hint book as the table shows it.
bool loadHints(THelpContainer& hints) {
  std::ifstream in(std::string(KT_SOURCE_DIR) + "/data/help/crazyeightsi.txt", std::ios::binary);
  std::string text, line;
  while (std::getline(in, line)) text += line + "\r\n";
  return hints.loadText("crazyeightsi", text);
}

class MauMauRules : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
    driver_ = std::make_unique<kt::HeadlessDriver>();
    useInstantTable(*driver_);
    showTextKeys();
    nameSeats();
    cg.header.gameKind = gkMauMau;
    playerCount = 4;
    cg.header.savedPlayerCount = 4;
    for (int s = 1; s <= 4; ++s) cg.setSeatKind(s, skComputer), cg.gs.seatOptions[s].skill = 3;
    TMauMauRegion& r = maumauRegion();
    r = TMauMauRegion{};
    // Seven draws two, Ace skips, Eight wishes, Nine reverses, King lays again.
    const int ranks[5] = {rkSeven, rkAce, rkEight, rkNine, rkKing};
    for (int i = 0; i < 5; ++i) r.roleRanks[i] = ranks[i];
    r.direction = 1;
    r.mauRule = 1;
    r.reshuffle = 1;
    r.stackedDraws = 1;
    r.positiveScoring = 1;
    maumauCardOrder();
    cg.gs.phase = phPlay;
    cg.gs.coreStepCount = 10;
  }
  void TearDown() override {
    driver_.reset();
    resetCore();
  }
  static std::vector<TCard> filler(int n) {
    std::vector<TCard> v;
    for (int i = 0; i < n; ++i) v.push_back(k(rkTwo + i % 5, 1 + i / 5 % 4));
    return v;
  }
  // A card was just laid by `seat`: the step goes on from there.
  // Seats left without cards get three, so that nobody has won yet.
  static void laidBy(int seat, TCard top) {
    for (int s = 1; s <= 4; ++s)
      if (pileAt(s).count == 0) putCards(s, {k(rkQueen, S), k(rkJack, S), k(rkTen, S)});
    putCards(kMauMauDiscard, {k(rkTen, D), top});
    cg.gs.akspieler = seat;
    cg.gs.subPhase = 1;
    cg.gs.stepState = 0;
    cg.gs.decisionPending = 0;
  }
  static void land() {
    for (int i = 0; i < 20; ++i) {
      handOffLandedMoves();
      animtick();
      handOffLandedMoves();
      if (cg.gs.cardsMoving == 0 && moveCount == 0) return;
    }
  }
  // Steps until a seat is asked; returns the question.
  static int untilAsked() {
    for (int i = 0; i < 50 && cg.gs.decisionPending != kDecisionAwaited && cg.gs.stepState != 99; ++i) {
      maumauMainStep();
      land();
    }
    return cg.gs.decisionPending == kDecisionAwaited ? cg.gs.q.question : 0;
  }
  static void decide(int kind, int a, int b) { ASSERT_TRUE(cg.applyDecision(kind, a, b)); }
  static int slotOf(int seat, TCard c) {
    for (int i = 1; i <= pileAt(seat).count; ++i)
      if (sameCard(pileCardAt(pileAt(seat), i).code, c)) return i;
    return 0;
  }

 private:
  std::unique_ptr<kt::HeadlessDriver> driver_;
};

TEST_F(MauMauRules, APlayAgainCardTurnedUpFirstAsksNoSecondCard) {
  for (int s = 1; s <= 4; ++s) putCards(s, {k(rkTwo, S), k(rkThree, S), k(rkFour, S)});
  std::vector<TCard> deck = filler(10);
  deck.push_back(k(rkKing, H));  // the top card: lay again
  putCards(kMauMauDeck, deck);
  putCards(kMauMauDiscard, {});
  cg.gs.phase = phDeal;
  cg.gs.stepState = 4;
  cg.gs.akspieler = 2;
  ASSERT_EQ(untilAsked(), kMauMauTurnQuestion);
  EXPECT_TRUE(sameCard(maumauTopCard(), k(rkKing, H)));
  EXPECT_EQ(cg.gs.akspieler, 2);
}

TEST_F(MauMauRules, HandPointsOfTheScoringExample) {
  putCards(2, {k(rkKing, C), k(rkEight, H), k(rkTwo, S)});
  EXPECT_EQ(maumauHandPoints(2), 62);
  putCards(3, {k(rkAce, C), k(rkNine, H), k(rkSeven, S), k(rkSix, D), k(rkTen, D)});
  EXPECT_EQ(maumauHandPoints(3), 1 + 9 + 7 + 6 + 10);
}

TEST_F(MauMauRules, TheDeckHasTheLowCardsOnce) {
  for (int packs : {1, 2}) {
    maumauRegion().packs = packs;
    maumauBuildDeck();
    EXPECT_EQ(pileAt(kMauMauDeck).count, 32 * packs + 20);
  }
}

TEST_F(MauMauRules, LegalTestAfterAWildCard) {
  putCards(1, {k(rkFive, H), k(rkFive, C), k(rkEight, D)});
  putCards(kMauMauDiscard, {k(rkEight, C)});
  cg.gs.akspieler = 1;
  TMauMauRegion& r = maumauRegion();
  r.wishedSuit = H;
  cg.askHuman(kMauMauTurnQuestion);
  const struct {
    TCard card;
    bool wildOnWild, legal;
  } cases[] = {{k(rkFive, H), false, true}, {k(rkFive, C), false, false}, {k(rkEight, D), false, false},
               {k(rkEight, D), true, true}, {k(rkFive, H), true, true}};
  for (const auto& c : cases) {
    r.wildOnWild = c.wildOnWild;
    EXPECT_EQ(maumauMayPlayOn(c.card, k(rkEight, C), false), c.legal) << int(c.card.t) << "/" << int(c.card.f);
  }
  // Without a wish nothing goes on a wild card.
  r.wishedSuit = 0;
  EXPECT_FALSE(maumauMayPlayOn(k(rkFive, C), k(rkEight, C), false));
  // A plain top: rank or suit.
  EXPECT_TRUE(maumauMayPlayOn(k(rkFive, C), k(rkFive, D), false));
  EXPECT_TRUE(maumauMayPlayOn(k(rkTwo, D), k(rkFive, D), false));
  EXPECT_FALSE(maumauMayPlayOn(k(rkTwo, C), k(rkFive, D), false));
}

TEST_F(MauMauRules, StackedDrawsAddUp) {
  for (bool stacked : {true, false}) {
    maumauRegion().stackedDraws = stacked;
    maumauRegion().penaltyCount = 0;
    putCards(kMauMauDeck, filler(20));
    putCards(1, {k(rkSeven, S), k(rkTwo, H), k(rkThree, H)});
    putCards(2, {k(rkSeven, H), k(rkFour, H), k(rkFive, H)});
    putCards(3, {k(rkTwo, C), k(rkFour, S), k(rkSix, S)});
    putCards(4, {k(rkThree, C), k(rkFour, C), k(rkFive, C)});
    laidBy(4, k(rkSeven, C));
    ASSERT_EQ(untilAsked(), kRoleDraw);
    EXPECT_EQ(cg.gs.akspieler, 1);
    decide(dkPlayCard, 0, slotOf(1, k(rkSeven, S)));
    ASSERT_EQ(untilAsked(), kRoleDraw);
    EXPECT_EQ(cg.gs.akspieler, 2);
    decide(dkPlayCard, 0, slotOf(2, k(rkSeven, H)));
    ASSERT_EQ(untilAsked(), kRoleDraw);
    EXPECT_EQ(cg.gs.akspieler, 3);
    // Seat 3 has no Seven: it takes the penalty.
    EXPECT_EQ(maumauLegalCount(3), 0);
    decide(dkAnswer, 0, kRoleDraw);
    untilAsked();
    EXPECT_EQ(pileAt(3).count, 3 + (stacked ? 6 : 2)) << stacked;
    // After the penalty the same seat plays on.
    EXPECT_EQ(cg.gs.akspieler, 3);
    EXPECT_EQ(cg.gs.q.question, kMauMauTurnQuestion);
  }
}

TEST_F(MauMauRules, SkipCardsMakeSeatsSitOut) {
  for (bool stacked : {true, false}) {
    maumauRegion().stackedSkips = stacked;
    maumauRegion().penaltyCount = 0;
    maumauRegion().penaltyRole = 0;
    putCards(kMauMauDeck, filler(20));
    putCards(1, {k(rkAce, S), k(rkTwo, H), k(rkThree, H)});
    putCards(2, {k(rkTwo, S), k(rkFour, H), k(rkFive, H)});
    putCards(3, {k(rkTwo, C), k(rkFour, S), k(rkSix, S)});
    putCards(4, {k(rkThree, C), k(rkFour, C), k(rkFive, C)});
    laidBy(4, k(rkAce, C));
    ASSERT_EQ(untilAsked(), kRoleSkip);
    decide(dkPlayCard, 0, slotOf(1, k(rkAce, S)));
    ASSERT_EQ(untilAsked(), kRoleSkip);
    EXPECT_EQ(cg.gs.akspieler, 2);
    decide(dkAnswer, 0, kRoleSkip);
    const int q = untilAsked();
    // Stacked, seat 3 sits out too; else it plays.
    EXPECT_EQ(cg.gs.akspieler, 3);
    EXPECT_EQ(q, stacked ? kRoleSkip : kMauMauTurnQuestion) << stacked;
    if (stacked) {
      decide(dkAnswer, 0, kRoleSkip);
      EXPECT_EQ(untilAsked(), kMauMauTurnQuestion);
      EXPECT_EQ(cg.gs.akspieler, 4);
    }
  }
}

TEST_F(MauMauRules, AWildCardAsksForASuitFromTheOfferedList) {
  putCards(kMauMauDeck, filler(20));
  putCards(1, {k(rkTwo, H), k(rkThree, H), k(rkFour, S)});
  laidBy(1, k(rkEight, C));
  ASSERT_EQ(untilAsked(), kRoleWish);
  EXPECT_EQ(cg.gs.akspieler, 1);
  ASSERT_EQ(cg.gs.q.optionCount, 4);
  // An answer that is no suit is refused by the question.
  EXPECT_FALSE(cg.applyDecision(dkAnswer, 0, 7));
  maumauComputerMove();
  EXPECT_EQ(cg.gs.getBlender.res_ii, H);  // the suit held most
  untilAsked();
  EXPECT_EQ(maumauRegion().wishedSuit, H);
  EXPECT_EQ(cg.gs.akspieler, 2);
}

TEST_F(MauMauRules, AForgottenMauCostsTwoCardsAndTheDrawCardStillActs) {
  putCards(kMauMauDeck, filler(20));
  putCards(1, {k(rkSeven, D), k(rkKing, H)});
  putCards(2, {k(rkTwo, S), k(rkFour, S), k(rkFive, S)});
  laidBy(4, k(rkNine, D));
  // Seat 4's Nine reversed nothing here: the turn goes on to seat 1.
  maumauRegion().roleRanks[3] = -1;
  ASSERT_EQ(untilAsked(), kMauMauTurnQuestion);
  ASSERT_EQ(cg.gs.akspieler, 1);
  ASSERT_EQ(cg.gs.q.codeAt(cg.gs.q.optionCount), kMauMauSayMau);
  // Seat 1 lays the Seven without its "Mau".
  decide(dkPlayCard, 0, slotOf(1, k(rkSeven, D)));
  ASSERT_EQ(untilAsked(), kRoleDraw);
  EXPECT_EQ(cg.gs.akspieler, 1);
  EXPECT_EQ(maumauRegion().penaltyCount, 1);
  decide(dkAnswer, 0, kRoleDraw);
  ASSERT_EQ(untilAsked(), kRoleDraw);
  EXPECT_EQ(pileAt(1).count, 3);
  // The turn has passed; seat 2 faces the Seven's two cards as usual.
  EXPECT_EQ(cg.gs.akspieler, 2);
  EXPECT_EQ(maumauRegion().penaltyCount, 1);
  decide(dkAnswer, 0, kRoleDraw);
  untilAsked();
  EXPECT_EQ(pileAt(2).count, 5);
}

// The penalty for a forgotten "Mau" is asked as the draw question: its hint
// must not blame a "2 Ziehen" card that is not there.
TEST_F(MauMauRules, TheHintAfterAForgottenMauNamesIt) {
  putCards(kMauMauDeck, filler(20));
  putCards(1, {k(rkFive, D), k(rkKing, H)});
  laidBy(4, k(rkTwo, D));
  ASSERT_EQ(untilAsked(), kMauMauTurnQuestion);
  decide(dkPlayCard, 0, slotOf(1, k(rkFive, D)));
  ASSERT_EQ(untilAsked(), kRoleDraw);
  ASSERT_EQ(cg.gs.akspieler, 1);
  THelpContainer hints;
  ASSERT_TRUE(loadHints(hints));
  const std::string hint = hints.getChapter(cg.gs.q.question).text;
  EXPECT_NE(hint.find("nicht \"Mau\" gesagt"), std::string::npos) << hint;
}

// When a seat lays its last card the other hands are shown: they slide to
// their open places at the seats, where the player reads the points left.
TEST_F(MauMauRules, AtTheEndOfTheDealTheOtherHandsSlideOpen) {
  putCards(kMauMauDeck, filler(20));
  putCards(1, {k(rkFive, D)});
  laidBy(4, k(rkTwo, D));
  maumauRegion().mauSaid[0] = 1;  // said with the card before
  ASSERT_EQ(untilAsked(), kMauMauTurnQuestion);
  decide(dkPlayCard, 0, slotOf(1, k(rkFive, D)));
  untilAsked();
  ASSERT_EQ(cg.gs.stepState, 99);
  for (int s = 2; s <= 4; ++s) {
    TPlacement open{};
    getseatpos(0, s, open);
    const TPileSlide& slide = pileAt(s).slide;
    EXPECT_EQ(slide.value, 200.0f) << s;
    EXPECT_FLOAT_EQ(slide.target.x, open.x) << s;
    EXPECT_FLOAT_EQ(slide.target.y, open.y) << s;
    EXPECT_FLOAT_EQ(slide.target.a1, open.a1) << s;
  }
}

TEST_F(MauMauRules, AForgottenMauOnAWildCardStillWishes) {
  putCards(kMauMauDeck, filler(20));
  putCards(1, {k(rkEight, S), k(rkKing, H)});
  laidBy(4, k(rkTwo, S));
  ASSERT_EQ(untilAsked(), kMauMauTurnQuestion);
  decide(dkPlayCard, 0, slotOf(1, k(rkEight, S)));
  ASSERT_EQ(untilAsked(), kRoleDraw);
  decide(dkAnswer, 0, kRoleDraw);
  ASSERT_EQ(untilAsked(), kRoleWish);
  EXPECT_EQ(cg.gs.akspieler, 1);
  EXPECT_EQ(pileAt(1).count, 3);
}

TEST_F(MauMauRules, SayingMauAsksTheSameQuestionAgain) {
  putCards(kMauMauDeck, filler(20));
  putCards(1, {k(rkFive, D), k(rkKing, H)});
  laidBy(4, k(rkTwo, D));
  ASSERT_EQ(untilAsked(), kMauMauTurnQuestion);
  decide(dkAnswer, 0, kMauMauSayMau);
  ASSERT_EQ(untilAsked(), kMauMauTurnQuestion);
  EXPECT_EQ(cg.gs.q.optionCount, 0);  // said once
  decide(dkPlayCard, 0, slotOf(1, k(rkFive, D)));
  // No penalty: the turn passes.
  untilAsked();
  EXPECT_EQ(cg.gs.akspieler, 2);
  EXPECT_EQ(pileAt(1).count, 1);
}

TEST_F(MauMauRules, AnEmptyDeckIsRefilledFromThePlayedCardsBeforeAnyoneIsAsked) {
  putCards(kMauMauDeck, {});
  putCards(1, {k(rkTwo, H), k(rkThree, H), k(rkFour, S)});
  putCards(4, {k(rkTwo, S), k(rkThree, S)});
  putCards(kMauMauDiscard, {k(rkTen, D), k(rkJack, D), k(rkQueen, C), k(rkSix, C)});
  cg.gs.akspieler = 4;
  cg.gs.subPhase = 1;
  ASSERT_EQ(untilAsked(), kMauMauTurnQuestion);
  EXPECT_EQ(pileAt(kMauMauDeck).count, 3);
  ASSERT_EQ(pileAt(kMauMauDiscard).count, 1);
  EXPECT_TRUE(sameCard(maumauTopCard(), k(rkSix, C)));
  EXPECT_EQ(cg.gs.q.takeAllowed, 1);
}

TEST_F(MauMauRules, EverybodyPassingEndsTheDealWithoutAWinner) {
  maumauRegion().reshuffle = 0;
  putCards(kMauMauDeck, {});
  for (int s = 1; s <= 4; ++s) putCards(s, {k(rkTwo, H), k(rkThree, H)});
  putCards(1, {k(rkTwo, H), k(rkThree, H)});
  putCards(2, {k(rkFour, H), k(rkFive, H)});
  putCards(3, {k(rkTen, D), k(rkTen, H)});
  putCards(4, {k(rkJack, H), k(rkQueen, H)});
  laidBy(4, k(rkSix, C));
  TGameResult seen;
  bool over = false;
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& r, bool) { seen = r, over = true; };
  const TGameObserverScope watching(std::move(watch));
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(untilAsked(), kMauMauPass) << i;
    decide(dkAnswer, 0, kMauMauPass);
  }
  for (int i = 0; i < 5 && !over; ++i) maumauMainStep();
  ASSERT_TRUE(over);
  EXPECT_EQ(seen.winner, 0);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(seen.points[s], 0);
  std::string text;
  maumauResultText(seen, text);
  EXPECT_EQ(text, "<f_crazyeights_nowingame>");
}

TEST_F(MauMauRules, ScoringPositiveAndNegative) {
  putCards(1, {});
  putCards(2, {k(rkKing, C), k(rkEight, H), k(rkTwo, S)});
  putCards(3, {k(rkAce, C)});
  putCards(4, {});
  putCards(4, {k(rkSix, D)});
  cg.gs.akspieler = 1;
  TGameResult seen;
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& r, bool) { seen = r; };
  const TGameObserverScope watching(std::move(watch));
  maumauRegion().roundsLimit = 99999;
  maumauBuildResult();
  EXPECT_EQ(seen.winner, 1);
  EXPECT_EQ(seen.points[1], 62 + 1 + 6);
  EXPECT_EQ(seen.points[2], 0);
  maumauRegion().positiveScoring = 0;
  maumauBuildResult();
  EXPECT_EQ(seen.points[1], 0);
  EXPECT_EQ(seen.points[2], -62);
  EXPECT_EQ(seen.points[4], -6);
}

TEST_F(MauMauRules, OptionsKeepRolesApartAndParseLimits) {
  EXPECT_EQ(maumauParseLimit("12 Runden"), 12);
  EXPECT_EQ(maumauParseLimit("Keine Grenze"), 99999);
  // "2 Ziehen" set to the Ace, which "Aussetzen" shows: it steps on to the next free choice.
  int choice[5] = {1, 1, 13, 2, 13};
  maumauDistinctRoles(choice, 0, false);
  EXPECT_EQ(choice[0], 3);
  int down[5] = {2, 1, 13, 2, 13};
  maumauDistinctRoles(down, 3, true);
  EXPECT_EQ(down[3], 3);  // 1 is taken, turned upward at the bottom, 2 is taken
  // The wish list, its label and the wish rank agree.
  TMauMauOptionsPage& page = maumauOptionsPage();
  const TMauMauOptionsPage saved = page;
  page.roleChoice[2] = 10;  // the Jack
  maumauReadOptions();
  EXPECT_EQ(maumauRegion().roleRanks[2], rkJack);
  EXPECT_EQ(maumauCardRole(k(rkJack, H)), kRoleWish);
  EXPECT_EQ(maumauCardRole(k(rkEight, H)), 0);
  EXPECT_EQ(maumauWishLabel(10), rankNames[1][rkJack] + "<f_maumauoption1>" + rankNames[1][rkJack]);
  page.roleChoice[2] = 13;  // the wish list's last entry: the Eight
  maumauReadOptions();
  EXPECT_EQ(maumauRegion().roleRanks[2], rkEight);
  page.roleChoice[0] = 13;  // on the other lists: none
  maumauReadOptions();
  EXPECT_EQ(maumauRegion().roleRanks[0], -1);
  page = saved;
}

TEST_F(MauMauRules, ComputerPlayerChoices) {
  putCards(kMauMauDeck, filler(20));
  // A play-again King with one more card of its suit scores 97 and goes first.
  putCards(1, {k(rkTwo, H), k(rkKing, H), k(rkThree, S)});
  putCards(2, {k(rkTwo, C), k(rkThree, C), k(rkFour, C), k(rkFive, C)});
  putCards(4, {k(rkTwo, D), k(rkThree, D), k(rkFour, D), k(rkFive, D)});
  laidBy(4, k(rkFour, H));
  ASSERT_EQ(untilAsked(), kMauMauTurnQuestion);
  maumauComputerMove();
  EXPECT_EQ(cg.gs.getBlender.kind, dkPlayCard);
  EXPECT_TRUE(sameCard(pileCardAt(pileAt(1), cg.gs.getBlender.res_ii).code, k(rkKing, H)));
  // No legal card: a card from the deck.
  putCards(1, {k(rkTwo, C), k(rkThree, S), k(rkSix, S)});
  laidBy(4, k(rkFour, H));
  ASSERT_EQ(untilAsked(), kMauMauTurnQuestion);
  maumauComputerMove();
  EXPECT_EQ(cg.gs.getBlender.kind, dkTakeCard);
  // The next seat holding two cards: the skip card goes before a plain card.
  putCards(1, {k(rkTwo, H), k(rkAce, H), k(rkThree, S)});
  putCards(2, {k(rkTwo, C), k(rkThree, C)});
  laidBy(4, k(rkFour, H));
  ASSERT_EQ(untilAsked(), kMauMauTurnQuestion);
  maumauComputerMove();
  EXPECT_TRUE(sameCard(pileCardAt(pileAt(1), cg.gs.getBlender.res_ii).code, k(rkAce, H)));
  // A draw pending and a Seven in hand: it stacks; without one it takes the penalty.
  maumauRegion().penaltyCount = 0;
  putCards(1, {k(rkSeven, S), k(rkTwo, H), k(rkThree, H)});
  laidBy(4, k(rkSeven, C));
  ASSERT_EQ(untilAsked(), kRoleDraw);
  maumauComputerMove();
  EXPECT_EQ(cg.gs.getBlender.kind, dkPlayCard);
  maumauRegion().penaltyCount = 0;
  putCards(1, {k(rkFour, S), k(rkTwo, H), k(rkThree, H)});
  laidBy(4, k(rkSeven, C));
  ASSERT_EQ(untilAsked(), kRoleDraw);
  maumauComputerMove();
  EXPECT_EQ(cg.gs.getBlender.kind, dkAnswer);
  EXPECT_EQ(cg.gs.getBlender.res_ii, kRoleDraw);
}

TEST_F(MauMauRules, AProfiAlwaysSaysMauABeginnerSometimesForgets) {
  int said[4] = {};
  for (int skill : {1, 3}) {
    for (int i = 0; i < 200; ++i) {
      cg.gs.seatOptions[1].skill = skill;
      putCards(kMauMauDeck, filler(20));
      putCards(1, {k(rkFive, D), k(rkSix, D)});
      laidBy(4, k(rkTwo, D));
      maumauRegion().mauSaid[0] = 0;
      ASSERT_EQ(untilAsked(), kMauMauTurnQuestion);
      maumauComputerMove();
      said[skill] += cg.gs.getBlender.kind == dkAnswer && cg.gs.getBlender.res_ii == kMauMauSayMau;
    }
  }
  EXPECT_EQ(said[3], 200);
  EXPECT_GT(said[1], 100);
  EXPECT_LT(said[1], 170);
}

// The hint book holds a chapter for every question the game puts.
TEST(MauMauHelp, EveryQuestionHasAHint) {
  THelpContainer hints;
  ASSERT_TRUE(loadHints(hints));
  for (int code : {31, 32, 33, 35, 37, 38, 43}) {
    bool found = false;
    for (int i = 1; i <= hints.chapterCount; ++i) found = found || hints.chapters[i].id == code;
    EXPECT_TRUE(found) << code;
  }
}

}  // namespace
