/*
 * These tests put an evaluation block into a seat's hand, pose a question by its code and run
 * tolbAiStep, which leaves its answer or card in getBlender. Because the blocks are written by
 * hand, a test can sit right at a threshold without searching for a deal that evaluates to it.
 * Doubling and laying away are also called directly, through tolbDoubleDecision and
 * tolbChooseLayAway. Question, contract, game record and seat values are global, so the order is
 * to set up the table and the block first, then ask, then step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/central.h"
#include "games/tolb/tests/tolbeval_fixture.h"
#include "games/tolb/tolbai.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbrules.h"

namespace tolbtest {
namespace {

// Seat 2 is both the seat on turn and the declarer, and all three seats start with skill 2; tests
// that need another constellation change it after this setup.
class TolbAi : public TolbEvalTest {
 protected:
  void SetUp() override {
    TolbEvalTest::SetUp();
    cg.gs.q = TQuestionBlock{};
    cg.gs.getBlender = TGetBlender{};
    tolbBuildBidTable(24);
    tolbAkspieler() = 2;
    tolbContract().declarer = 2;
    for (int s = 1; s <= 3; ++s) tolbSeatValue(s, 0) = 2;
  }
  // Asks the seat on turn: question code and the codes of the offered answers.
  static void ask(int question, std::vector<int> codes) {
    TQuestionBlock& q = cg.gs.q;
    q = TQuestionBlock{};
    q.question = question;
    q.answerAllowed = codes.empty() ? 0 : 1;
    // A question without answer codes asks for a card instead.
    q.playAllowed = codes.empty() ? 1 : 0;
    q.optionCount = int32_t(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) q.codeAt(int(i) + 1) = int16_t(codes[i]);
    cg.gs.getBlender = TGetBlender{};
    // This marks the result as not yet written: if the step gives no answer, answered() does not
    // mistake an older result for a new one.
    cg.gs.getBlender.kind = 99;
  }
  // The block is kept in the seat's hand and not in a table of its own.
  static void setEval(int seat, TTolbEval e) { tolbStoreEval(pileAt(seat).hand, e); }
  // A missing answer cannot be reported as 0 or -1, since both are real answer codes in the tests
  // below.
  static int answered() { return cg.gs.getBlender.kind == dkAnswer ? cg.gs.getBlender.res_ii : -999; }
  static TTolbEval block(int bestGame, int bidStrength, int bidLimit) {
    TTolbEval e{};
    e.bestGame = int16_t(bestGame);
    e.bidStrength = int16_t(bidStrength);
    e.bidLimit = int16_t(bidLimit);
    return e;
  }
  // The computer player logs a line with this beginning when it has to fall back on its last
  // resort.
  bool attentionLogged() const {
    for (const std::string& l : log)
      if (l.rfind("ATTENTION!", 0) == 0) return true;
    return false;
  }
};

TEST_F(TolbAi, BidsAndHoldsUpToTheLimit) {
  deal(2, "CJ C7 C8 C9 S7 S8 H7 H8 D7 D8");
  // Index 1 is 18, index 2 is 20.
  struct Case { int question, limit, index, code; } cases[] = {
      {48, 19, 1, 41}, {48, 19, 2, 43}, {48, 0, 1, 43}, {49, 19, 1, 42}, {49, 19, 2, 43},
      {48, 36, 10, 41}, {48, 36, 11, 43},  // 36 and 40
  };
  for (const Case& c : cases) {
    // The trace packs the case into one number, so 48191 is question 48 with limit 19 at index 1.
    SCOPED_TRACE(c.question * 1000 + c.limit * 10 + c.index);
    setEval(2, block(1, 110, c.limit));
    tolbBidTable().nextIndex = c.index;
    ask(c.question, {c.question == 48 ? 41 : 42, 43});
    tolbAiStep();
    EXPECT_EQ(answered(), c.code);
    EXPECT_EQ(cg.gs.getBlender.res_i, 0);  // no bid stepper offered
  }
}

TEST_F(TolbAi, WidowAnswerSetsHandLevelAndShowing) {
  deal(2, "CJ C7 C8 C9 S7 S8 H7 H8 D7 D8");
  // Several rows stand on either side of a threshold: strength 124 shows the widow and 123 does
  // not, and in Ramsch 90 pushes while 91 takes. Null pushes even at 120. In the Null rows
  // handGame is false throughout, yet limits 35 and 59 lead to a Hand game and 46 does not, so
  // that choice does not come from the flag. Level 5 for ouvert is set with or without Hand.
  struct Case {
    const char* name;
    int question, bestGame, strength, limit, nullKind;
    bool handGame, schneider, schwarz, ouvert, ramsch;
    int code, hand, level, shown;
  } cases[] = {
      {"plain takes the widow", 50, 1, 120, 36, 0, false, false, false, false, false, 51, 0, 0, 0},
      {"Null Hand", 50, 10, 100, 35, 1, false, false, false, false, false, 45, 1, 0, 0},
      {"Null ouvert without Hand", 50, 10, 100, 46, 2, false, false, false, true, false, 51, 0, 5, 0},
      {"Null ouvert Hand", 50, 10, 100, 59, 2, false, false, false, true, false, 45, 1, 5, 0},
      {"hand game Schwarz", 50, 11, 150, 96, 0, true, true, true, false, false, 45, 1, 4, 0},
      {"Rum shows a strong widow", 60, 1, 124, 36, 0, false, false, false, false, false, 46, 0, 0, 1},
      {"Rum keeps a weaker one", 60, 1, 123, 36, 0, false, false, false, false, false, 51, 0, 0, 0},
      {"Ramsch pushes when weak", 67, 1, 90, 0, 0, false, false, false, false, true, 45, 1, 0, 0},
      {"Ramsch takes when strong", 67, 1, 91, 0, 0, false, false, false, false, true, 51, 0, 0, 0},
      {"Ramsch pushes for Null", 67, 10, 120, 0, 0, false, false, false, false, true, 45, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTolbEval e = block(c.bestGame, c.strength, c.limit);
    e.nullKind = int16_t(c.nullKind);
    e.handGame = c.handGame;
    e.announceSchneider = c.schneider;
    e.announceSchwarz = c.schwarz;
    e.announceOuvert = c.ouvert;
    setEval(2, e);
    // A fresh record keeps hand, level and widowShown of the previous row out of this one; ramsch
    // has to be set after it.
    tolbGame() = TTolbGame{};
    tolbGame().ramsch = c.ramsch;
    if (c.question == 60) ask(60, {51, 46, 45});
    else ask(c.question, {51, 45});
    tolbAiStep();
    EXPECT_EQ(answered(), c.code);
    EXPECT_EQ(tolbGame().hand, c.hand);
    EXPECT_EQ(tolbGame().level, c.level);
    EXPECT_EQ(tolbGame().widowShown, c.shown);
  }
}

TEST_F(TolbAi, DeclarationAnswersFollowTheBlock) {
  deal(2, "CJ C7 C8 C9 S7 S8 H7 H8 D7 D8");
  // The answers to question 55 are game types, so the codes can be compared directly with
  // bestGame.
  const std::vector<int> games = {14, 1, 2, 3, 4, 11, 10};
  struct Case {
    const char* name;
    int question;
    std::vector<int> codes;
    int bestGame;
    bool handGame, schneider, schwarz, ouvert;
    int code;
  } cases[] = {
      {"game: the best game", 55, games, 11, false, false, false, false, 11},
      {"game: Null", 55, games, 10, false, false, false, false, 10},
      {"game: best not offered, the best offered value", 55, {14, 1, 2, 11}, 10, false, false, false, false, 2},
      {"announce nothing", 56, {1, 2, 3, 4}, 1, false, false, false, false, 1},
      {"announce Schneider", 56, {1, 2, 3, 4}, 1, true, true, false, false, 2},
      {"announce Schwarz", 56, {1, 2, 3, 4}, 1, true, true, true, false, 3},
      {"announce ouvert", 56, {1, 2, 3, 4}, 11, true, true, true, true, 4},
      {"Null ouvert", 57, {1, 4}, 10, false, false, false, true, 4},
      {"plain Null", 57, {1, 4}, 10, false, false, false, false, 1},
      {"never Spitze", 59, {61, 62}, 1, false, false, false, false, 62},
      {"Ramsch Grand Hand", 66, {66, 84}, 11, true, false, false, false, 84},
      {"Ramsch plays on", 66, {66, 84}, 1, true, false, false, false, 66},
      {"single answer", 52, {52}, 1, false, false, false, false, 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTolbEval e = block(c.bestGame, 134, 0);
    // The index is the game type minus one. When Null (10) is best but only 14, 1, 2 and 11 are
    // offered, the values 5, 9 and 7 compete, and spades with 9 gives code 2.
    e.gameValue[0] = 5;   // clubs
    e.gameValue[1] = 9;   // spades
    e.gameValue[10] = 7;  // Grand
    e.handGame = c.handGame;
    e.announceSchneider = c.schneider;
    e.announceSchwarz = c.schwarz;
    e.announceOuvert = c.ouvert;
    setEval(2, e);
    ask(c.question, c.codes);
    tolbAiStep();
    EXPECT_EQ(answered(), c.code);
  }
  // Even the row whose best game was not offered must be decided by a regular rule and not by the
  // last resort.
  EXPECT_FALSE(attentionLogged());
}

TEST_F(TolbAi, UnknownQuestionEndsWithTheFirstAnswerAndAnAttentionLine) {
  deal(2, "CJ C7 C8 C9 S7 S8 H7 H8 D7 D8");
  setEval(2, block(1, 100, 0));
  // No rule answers this code, so the step falls back on the first offered answer, 7.
  ask(99, {7, 8});
  tolbAiStep();
  EXPECT_EQ(answered(), 7);
  EXPECT_TRUE(attentionLogged());
}

TEST_F(TolbAi, PlaysTheCardOfTheCardPlay) {
  deal(2, "CJ C7 C8 C9 S7 S8 H7 H8 D7 D8");
  tolbPhase() = phPlay;
  tolbContract().orderType = tgGrand;
  ask(58, {});
  tolbAiStep();
  ASSERT_EQ(cg.gs.getBlender.kind, dkPlayCard);
  // The result is a position in the hand counted from 1, so with ten cards it must lie between 1
  // and 10.
  EXPECT_GE(cg.gs.getBlender.res_ii, 1);
  EXPECT_LE(cg.gs.getBlender.res_ii, 10);
}

// ---- Doubling -----------------------------------------------------------------

class TolbDoubling : public TolbAi {
 protected:
  // Seat 2 declares clubs; seat 3 defends.
  void SetUp() override {
    TolbAi::SetUp();
    play(tgClubs);
    tolbContract().declarer = 2;
  }
};

TEST_F(TolbDoubling, DefenderWithoutTrumpsKontrasOnlyAgainstAVeryWeakDeclarer) {
  deal(3, "SA S10 SK HA H10 HK DA D10 DK DQ");  // no trump at all
  TTolbEval e = block(11, 120, 0);
  e.total = 160;
  e.gameValue[0] = 10;
  setEval(3, e);
  // S' = round((80 + 16) x 0.3 + 84) = 113; skilled: 38 + 56.5 -> 94 (half to
  // even), + 0 (declarer not below S'... checked per case), - 100 for no trump.
  for (int declarerStrength : {150, 100, 12, -7}) {
    SCOPED_TRACE(declarerStrength);
    setEval(2, block(1, declarerStrength, 0));
    tolbSeatValue(3, 0) = 3;
    // Against 150 the threshold is 94 - 100 = -6, and against the three weaker declarers it is 94
    // + 20 - 100 = 14. Times 0.95 that makes -5.7 and 13.3, so 150 and 100 draw no Kontra, while
    // 12 and -7 do.
    const int32_t t = 94 + (declarerStrength < 113 ? 20 : 0) - 100;  // 14 or -6
    EXPECT_EQ(tolbDoubleDecision(3), declarerStrength < t * 0.95);
  }
  // Beginners on both sides use the flat threshold 95 (+ 20 against a weaker declarer).
  tolbSeatValue(2, 0) = 1;
  tolbSeatValue(3, 0) = 1;
  setEval(2, block(1, 100, 0));
  EXPECT_TRUE(tolbDoubleDecision(3));  // 100 < 115 x 0.95
  // This fails with or without the extra 20, as 95 x 0.95 is 90.25 and 115 x 0.95 is 109.25.
  setEval(2, block(1, 115, 0));
  EXPECT_FALSE(tolbDoubleDecision(3));
  // Sup after Re: 20 lower, 95 x 0.95 = 90.25 against the same declarer that
  // drew a Kontra at 100.
  tolbGame().kontra = tkRe;
  setEval(2, block(1, 100, 0));
  EXPECT_FALSE(tolbDoubleDecision(3));
  // 90 lies just below 90.25, so this pins the threshold from the other side.
  setEval(2, block(1, 90, 0));
  EXPECT_TRUE(tolbDoubleDecision(3));
}

TEST_F(TolbDoubling, DeclarerSaysReOnlyAboveItsThresholdAndCharacterFifty) {
  deal(2, "CJ SJ CA C10 CK C9 SA S10 H7 D7");
  tolbGame().kontra = tkKontra;
  tolbSeatValue(2, 0) = 3;  // + 10
  // T = 105 + 10 + 10 = 125; f = 0.95 for seat 2 without bias: 125 / 0.95 = 131.6.
  struct Case { int strength, kont; bool re; } cases[] = {
      {131, 0, false}, {132, 0, true}, {132, 50, true}, {131, 50, false}, {132, 40, false}, {120, 60, true},
  };
  // At 0 and at 50 the character value leaves the threshold between 131 and 132. A value of 40
  // holds back the Re at 132, and 60 allows it at 120 already.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strength * 100 + c.kont);
    tolbSeatValue(2, tcKont) = c.kont;
    setEval(2, block(1, c.strength, 0));
    EXPECT_EQ(tolbDoubleDecision(2), c.re);
  }
  // Hirsch after Sup: T = 105 + 30 + 10 = 145, / 0.95 = 152.6.
  tolbGame().kontra = tkSup;
  // The loop above left 60 here, which would lower the threshold.
  tolbSeatValue(2, tcKont) = 0;
  for (int strength : {152, 153}) {
    setEval(2, block(1, strength, 0));
    EXPECT_EQ(tolbDoubleDecision(2), strength == 153) << strength;
  }
  // Null and Ramsch are never doubled.
  play(tgNull);
  // A strength of 200 clears both thresholds worked out above, so the refusal must come from the
  // game type.
  setEval(2, block(1, 200, 0));
  EXPECT_FALSE(tolbDoubleDecision(2));
}

TEST_F(TolbDoubling, KontraQuestionAnswersByTheDecision) {
  deal(3, "SA S10 SK HA H10 HK DA D10 DK DQ");
  setEval(3, block(1, 100, 0));
  setEval(2, block(1, 200, 0));
  // The setup put the declarer on turn, but here the question goes to the defender.
  tolbAkspieler() = 3;
  ask(44, {1, -1});
  tolbAiStep();
  EXPECT_EQ(answered(), -1);
  // With the declarer this weak the decision turns to yes, and the same question is answered with
  // 1 instead of -1.
  setEval(2, block(1, -300, 0));
  ask(44, {1, -1});
  tolbAiStep();
  EXPECT_EQ(answered(), 1);
}

// ---- Laying away and pushing ------------------------------------------------------

class TolbLayAway : public TolbAi {
 protected:
  // Joins the chosen cards in the order of the choice, which matters because question 54 plays
  // them one after the other in that order.
  static std::string chosen(int seat) {
    THand cards;
    tolbChooseLayAway(seat, true, cards);
    std::string s;
    for (int i = 1; i <= cards.anz; ++i) s += (i > 1 ? " " : "") + cardtest::text(handAt(cards, i));
    return s;
  }
};

TEST_F(TolbLayAway, ClearsShortSuitsWithoutAcesTensLast) {
  play(tgClubs);
  tolbContract().orderType = tgGrand;  // as the evaluation left it
  // Hearts K (one card, no Ten) goes before the diamonds 10 9 pair; spades hold the Ace.
  deal(2, "CJ SJ CA C10 CK C9 C8 SA S7 HK D10 D9");
  setEval(2, block(11, 130, 48));
  EXPECT_EQ(chosen(2), "HK D10");
  // One candidate pair goes as it lies.
  deal(2, "CJ SJ HJ DJ CA C10 CK C9 C8 C7 S8 S7");
  EXPECT_EQ(chosen(2), "S8 S7");
  // No candidate (the short suit holds its Ace): the weakest plain cards.
  deal(2, "CJ SJ HJ DJ CA C10 CK C9 C8 C7 SA S7");
  // S7 stays beside its Ace, and both cards come from the long clubs, which are a plain suit under
  // the Grand order.
  EXPECT_EQ(chosen(2), "C7 C8");
}

TEST_F(TolbLayAway, PushingKeepsJacksUnlessAllowed) {
  play(tgGrand);
  tolbGame().pushRamsch = 1;
  // The hand holds nothing but Jacks, Aces and Tens. Without permission the push has to give up
  // high plain cards, and with it at least one Jack must go.
  deal(2, "CJ SJ HJ DJ CA SA HA DA C10 S10 H10 D10");
  setEval(2, block(11, 80, 0));
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    tolbOptions().pushJacks = allowed;
    const std::string c = chosen(2);
    EXPECT_EQ(c.find('J') != std::string::npos, allowed) << c;
  }
}

TEST_F(TolbLayAway, NullDeclarerLaysAwayItsUnsafeCards) {
  play(tgNull);
  deal(2, "C7 C8 CA S7 S8 H7 H8 HA D7 D8 D10 D9");
  TTolbEval e = block(10, 80, 23);
  // The evaluation has already named the two cards that endanger the Null, and laying away takes
  // them in the stored order.
  e.nullRisk = 2;
  e.nullCard1 = card("D10");
  e.nullCard2 = card("CA");
  setEval(2, e);
  // The plain choice would be the two Aces.
  EXPECT_EQ(chosen(2), "D10 CA");
}

TEST_F(TolbLayAway, QuestionFiftyFourPlaysTheChoiceFromTheFront) {
  play(tgClubs);
  tolbContract().orderType = tgGrand;
  tolbPhase() = 7;
  deal(2, "CJ SJ CA C10 CK C9 C8 SA S7 HK D10 D9");
  setEval(2, block(11, 130, 48));
  ask(54, {});
  tolbAiStep();
  ASSERT_EQ(cg.gs.getBlender.kind, dkPlayCard);
  // HK was dealt as the tenth card. The step moves the chosen card to the front and then plays
  // position 1, so the hand list and the pile's cards must both show the new order.
  EXPECT_EQ(cg.gs.getBlender.res_ii, 1);
  EXPECT_TRUE(sameCard(handAt(pileAt(2).hand, 1), card("HK")));
  EXPECT_TRUE(sameCard(pileCardAt(pileAt(2), 1).code, card("HK")));
  // After the first card left, the second is taken.
  handdelat(pileAt(2).hand, 1);
  // The card was taken out of the hand list only, so the pile has to be brought into line before
  // the next question.
  handtopile(pileAt(2));
  ask(54, {});
  tolbAiStep();
  EXPECT_TRUE(sameCard(handAt(pileAt(2).hand, 1), card("D10")));
  // Done and Jungfrau.
  ask(53, {53});
  tolbAiStep();
  EXPECT_EQ(answered(), 53);
  // Both answers are on offer, and the expected 0 is the second one, so this is not the fallback
  // to the first answer.
  ask(68, {68, 0});
  tolbAiStep();
  EXPECT_EQ(answered(), 0);
}

TEST(TolbSeatSkill, SeatOneCountsAsProfi) {
  // No skill is written for seat 1 after this, so its 3 comes from seatSkill itself and not from a
  // stored value.
  tolbClearState();
  tolbSeatValue(2, 0) = 1;
  tolbSeatValue(3, 0) = 4;  // not a skill of its own: normal
  EXPECT_EQ(seatSkill(1), 3);
  EXPECT_EQ(seatSkill(2), 1);
  EXPECT_EQ(seatSkill(3), 2);
}

}  // namespace
}  // namespace tolbtest
