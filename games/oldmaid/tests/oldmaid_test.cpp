// Old Maid's rules on set hands: which pairs count, who is drawn from, the
// end of the game, the texts and the limits of a match.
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
#include "games/oldmaid/oldmaid.h"

namespace {

// The tests call the rule functions one at a time on hands laid straight into piles 1 to 4, with
// no deal or match behind them. Those functions read shared state: the seat on turn in
// `akspieler`, the hands in the piles and the switches in `oldmaidRegion()`. A test therefore sets
// these before a call and changes them between calls to reach the next case. Each test starts from
// a reset core with seat 1 on turn among four seats, and texts are compared as keys in angle
// brackets rather than as wording.
class OldMaidRules : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    registerOldMaidModule();
    showTextKeys();
    nameSeats();
    cg.header.gameKind = gkOldMaid;
    playerCount = 4;
    oldmaidRegion().omDirection = 1;
    cg.gs.akspieler = 1;
  }
  void TearDown() override { resetCore(); }
};

// The finder returns the rank of the pair, or 0 for none, and leaves the two cards in
// `omPairSelection`. With three kings of clubs, hearts and diamonds under the colour rule it must
// get past the clubs, since only the two red ones match. The two jokers fail even with colours
// off, so their rank alone rules them out.
TEST_F(OldMaidRules, PairsWithAndWithoutColours) {
  const struct {
    const char* name;
    std::vector<TCard> hand;
    bool colours;
    int rank;
  } cases[] = {
      {"any two of a rank", {makecard(rkSeven, sfClubs), makecard(rkAce, sfSpades), makecard(rkSeven, sfHearts)}, false, rkSeven},
      {"clubs and hearts are two colours", {makecard(rkSeven, sfClubs), makecard(rkSeven, sfHearts)}, true, 0},
      {"clubs and spades are one colour", {makecard(rkSeven, sfClubs), makecard(rkSeven, sfSpades)}, true, rkSeven},
      {"hearts and diamonds too", {makecard(rkKing, sfClubs), makecard(rkKing, sfHearts), makecard(rkKing, sfDiamonds)}, true, rkKing},
      {"a single card is no pair", {makecard(rkQueen, sfSpades), makecard(rkTwo, sfClubs)}, false, 0},
      {"the joker pairs with nothing", {makecard(rkJoker, sfClubs), makecard(rkJoker, sfSpades)}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    oldmaidRegion().omColourPairs = c.colours;
    // Seat 1 is refilled for every case because the finder searches the hand of the seat on turn.
    putCards(1, c.hand);
    EXPECT_EQ(oldmaidFindPair(), c.rank);
    const THand& pair = oldmaidRegion().omPairSelection;
    // An unsuccessful search must also empty the selection: the second case finds nothing right
    // after the first has left two cards there.
    EXPECT_EQ(pair.anz, c.rank ? 2 : 0);
    // Each card of the pair names its slot, and the slot holds it.
    for (int i = 1; i <= pair.anz; ++i) EXPECT_TRUE(sameCard(pileCardAt(pileAt(1), handAt(pair, i).nr).code, handAt(pair, i)));
  }
}

// With `omDirection` 1 play counts up, so the giver is sought counting down and wrapping round:
// from seat 1 to 4, then 3.
TEST_F(OldMaidRules, DrawsFromThePreviousSeatHoldingCards) {
  putCards(1, {makecard(rkTwo, sfClubs)});
  putCards(2, {makecard(rkTwo, sfClubs)});
  putCards(3, {makecard(rkTwo, sfClubs)});
  putCards(4, {});
  cg.gs.akspieler = 1;
  EXPECT_EQ(oldmaidDrawFrom(), 3);  // seat 4 is empty and skipped
  putCards(4, {makecard(rkTwo, sfClubs)});
  EXPECT_EQ(oldmaidDrawFrom(), 4);
  cg.gs.akspieler = 3;
  EXPECT_EQ(oldmaidDrawFrom(), 2);
  EXPECT_FALSE(oldmaidOthersEmpty());
  // Only seat 3 still holds a card and it is also on turn, so the others count as empty and the
  // search for the last holder names it.
  putCards(1, {}), putCards(2, {}), putCards(4, {});
  EXPECT_TRUE(oldmaidOthersEmpty());
  EXPECT_EQ(oldmaidCardsLeftTo(), 3);
}

TEST_F(OldMaidRules, ResultNamesTheLoser) {
  putCards(1, {}), putCards(2, {}), putCards(3, {makecard(rkQueen, sfSpades)}), putCards(4, {});
  cg.gs.akspieler = 3;
  TGameResult result;
  // `winner` carries the seat that lost, the one left with the last card.
  result.winner = 3;
  // Penalties are stored as negative points, which is why the totals in the limit test below go
  // down.
  result.points[3] = oldmaidPenalty(3);
  EXPECT_EQ(result.points[3], -1);
  std::string text;
  oldmaidResultText(result, text);
  // The loser's one penalty point reads "-1 Punkt".
  EXPECT_EQ(text, "P3<f_dialog_verliertspiel>\rP3: -1<f_dialog_punkt>");
  // The holder's hand stays closed until the game is over. Even then seat 2, which holds nothing,
  // is not opened.
  EXPECT_FALSE(oldmaidHandOpen(3));
  cg.gs.phase = phGameOver;
  EXPECT_TRUE(oldmaidHandOpen(3));
  EXPECT_FALSE(oldmaidHandOpen(2));
}

TEST_F(OldMaidRules, LimitsAndStatusLine) {
  EXPECT_EQ(oldmaidParseLimit("10 Runden"), 10);
  // A text without a number yields 99999, the value that stands for no limit on rounds.
  EXPECT_EQ(oldmaidParseLimit("Keine Grenze"), 99999);
  TOldMaidRegion& r = oldmaidRegion();
  r.omRoundsLimit = 99999;
  r.omPointsLimit = 0;
  std::string text;
  cg.gs.gamesPlayed = 1;
  oldmaidStatusLine(text);
  // One game takes the singular text key, two take the plural.
  EXPECT_EQ(text, "1<f_dialog_spielgespielt>");
  cg.gs.gamesPlayed = 2;
  oldmaidStatusLine(text);
  EXPECT_EQ(text, "2<f_dialog_spielegespielt>");
  EXPECT_FALSE(oldmaidMatchOver());
  // A points limit of 5 ends the match once some seat's penalties add up to 5.
  r.omPointsLimit = 5;
  // The total is negative while the limit is positive: -4 is four penalty points and falls short
  // of 5, -5 reaches it.
  cg.gs.totalAt(2) = -4;
  EXPECT_FALSE(oldmaidMatchOver());
  cg.gs.totalAt(2) = -5;
  EXPECT_TRUE(oldmaidMatchOver());
  r.omRoundsLimit = 3;
  r.omPointsLimit = 0;
  // Clearing the total leaves the rounds limit as the only thing that can end the match. A points
  // limit of 0 must not count as reached by a total of 0; two games of three go on, the third ends
  // it.
  cg.gs.totalAt(2) = 0;
  EXPECT_FALSE(oldmaidMatchOver());
  cg.gs.gamesPlayed = 3;
  EXPECT_TRUE(oldmaidMatchOver());
}

TEST_F(OldMaidRules, QuestionsAskToDrawOrToLayThePairDown) {
  coreServices().shell.rankName = [](int) { return std::string("Sieben"); };
  oldmaidRegion().omPairRank = rkSeven;
  cg.buildQuestion(kOldMaidPairQuestion);
  EXPECT_EQ(cg.gs.q.optionCount, 1);
  // The only option carries the question's own number as its code.
  EXPECT_EQ(cg.gs.q.codeAt(1), kOldMaidPairQuestion);
  cg.buildQuestion(kOldMaidDrawQuestion);
  EXPECT_EQ(cg.gs.q.question, kOldMaidDrawQuestion);
  // A draw is answered by clicking a card, so playing is allowed and answering is not.
  EXPECT_TRUE(cg.gs.q.playAllowed);
  EXPECT_FALSE(cg.gs.q.answerAllowed);
  oldmaidRegion().omChooseSource = 1;
  cg.buildQuestion(kOldMaidDrawQuestion);
  // The caller asks for the same question as before; the switch alone turns it into the one that
  // lets the seat choose.
  EXPECT_EQ(cg.gs.q.question, kOldMaidChooseQuestion);
}

}  // namespace

namespace {

// The player asked to draw clicks a card of a hand he may not draw from (his
// own, or another than his right neighbour's): he is told whom to draw from,
// the question stays open and no card moves.
TEST_F(OldMaidRules, ADrawFromTheWrongHandIsTurnedAwayWithWhomToDrawFrom) {
  std::string line;
  coreServices().shell.tellRefusal = [&](const std::string& text) { line = text; };
  const std::string fromRight = "Ziehen Sie eine Karte aus der Hand von P4.";
  const std::string fromOther = "Ziehen Sie eine Karte aus der Hand eines anderen Spielers.";
  const struct {
    bool choose;
    int seat;
    std::string told;  // empty: the card is drawn
  } cases[] = {{false, 2, fromRight}, {false, 3, fromRight}, {false, 1, fromRight}, {false, 4, ""},
               {true, 1, fromOther},  {true, 2, ""},         {true, 4, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE((c.choose ? "any seat, clicked " : "right neighbour, clicked ") + std::to_string(c.seat));
    // Every hand is refilled with two cards, so slot 2 exists wherever the click lands and seat 4
    // is never skipped as empty.
    for (int s = 1; s <= 4; ++s) putCards(s, {makecard(rkTwo, sfClubs), makecard(rkNine, sfHearts)});
    oldmaidRegion().omChooseSource = c.choose ? 1 : 0;
    line.clear();
    cg.gs.akspieler = 1;
    cg.gs.phase = phPlay;
    cg.gs.subPhase = 2;
    oldmaidMainStep();
    // The step must have put the question up first, as the decision below is an answer to it.
    ASSERT_EQ(cg.gs.decisionPending, kDecisionAwaited);
    EXPECT_EQ(cg.applyDecision(dkPlayCard, c.seat, 2), c.told.empty());
    EXPECT_EQ(line, c.told);
    EXPECT_EQ(cg.gs.decisionPending == kDecisionAwaited, !c.told.empty()) << "the question stays open";
    // This holds for the accepted clicks too: the decision by itself adds no card to the drawer's
    // hand.
    EXPECT_EQ(pileAt(1).count, 2);
  }
}

}  // namespace
