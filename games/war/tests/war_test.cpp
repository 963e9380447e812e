// War's rules on set positions: who wins a round, when a war starts, how a
// short stack fights it, what a won war counts, which cards lie face up, and
// the limits, texts and highscore of a match.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/highscores.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "core/tests/rulesfixture.h"
#include "games/war/war.h"
#include "table/animation.h"
#include "table/headlesstable.h"
#include "table/movequeue.h"

namespace {

// A War table in play, every flight landing at once; the seats are computer players.
class WarTable : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    registerWarModule();
    driver_ = std::make_unique<kt::HeadlessDriver>();
    useInstantTable(*driver_);
    showTextKeys();
    cg.header.gameKind = gkWar;
    playerCount = 2;
    cg.header.savedPlayerCount = 2;
    cg.setSeatKind(1, skComputer);
    cg.setSeatKind(2, skComputer);
    cg.setPlayState(1);
    warRegion().warDirection = 1;
    warRegion().warsLimit = 3;
    warCardOrder();
    cg.gs.phase = phPlay;
  }
  void TearDown() override {
    cg.setPlayState(0);
    clearMoveQueue();
    landedMoves.count = 0;
    driver_.reset();
    resetCore();
  }

  static std::vector<TCard> cards(int n, int rank = rkSeven) { return std::vector<TCard>(n, makecard(rank, sfHearts)); }

  // Steps the game and lands its cards until `done` holds (at most 200 frames).
  template <typename Done>
  bool stepUntil(Done done) {
    for (int i = 0; i < 200; ++i) {
      if (done()) return true;
      driver_->clock().advance(100);
      cg.step();
      handOffLandedMoves();
      animtick();
      handOffLandedMoves();
    }
    return done();
  }

  std::unique_ptr<kt::HeadlessDriver> driver_;
};

struct RoundCase {
  const char* name;
  int top1, top2;   // ranks on top of the war piles
  int hand1, hand2; // cards left in the hands
  bool jokers;
  int winner;
  bool war;
};

TEST_F(WarTable, RoundWinnerAndWar) {
  const RoundCase cases[] = {
      {"higher card wins", rkAce, rkKing, 5, 5, false, 1, false},
      {"Two is lowest", rkTwo, rkThree, 5, 5, false, 2, false},
      {"Ten above Nine", rkNine, rkTen, 5, 5, false, 2, false},
      {"equal ranks start a war", rkQueen, rkQueen, 5, 5, false, 1, true},
      {"a tie goes to the fuller hand", rkQueen, rkQueen, 3, 7, false, 2, true},
      {"a seat that cannot go on loses the tie", rkQueen, rkQueen, 0, 7, false, 2, false},
      {"a joker on top starts a war against a lower card", rkJoker, rkTwo, 5, 5, true, 1, true},
      {"a joker on the other side too", rkAce, rkJoker, 5, 5, true, 2, true},
      {"without the option a joker is just high", rkJoker, rkTwo, 5, 5, false, 1, false},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    warRegion().warJokers = c.jokers;
    putCards(warWarPile(1), {makecard(c.top1, sfClubs)});
    putCards(warWarPile(2), {makecard(c.top2, sfSpades)});
    putCards(1, cards(c.hand1));
    putCards(2, cards(c.hand2));
    putCards(warWonPile(1), {});
    putCards(warWonPile(2), {});
    warRegion().roundWinner = warRoundWinner();
    EXPECT_EQ(warRegion().roundWinner, c.winner);
    EXPECT_EQ(warIsWar(), c.war);
  }
}

// A seat with two cards left puts one face down and turns its last one.
TEST_F(WarTable, ShortStackFightsWithWhatItHas) {
  putCards(1, {makecard(rkTwo, sfClubs), makecard(rkAce, sfClubs)});
  putCards(2, cards(10));
  putCards(warWarPile(1), {makecard(rkKing, sfClubs)});
  putCards(warWarPile(2), {makecard(rkKing, sfSpades)});
  cg.gs.subPhase = 5;  // the war
  cg.gs.stepState = 0;
  cg.gs.akspieler = 1;
  ASSERT_TRUE(stepUntil([] { return cg.gs.subPhase == 4 || cg.gs.subPhase == 3; }));
  EXPECT_EQ(pileAt(1).count, 1);
  EXPECT_EQ(pileAt(warWarPile(1)).count, 2);
  EXPECT_EQ(pileAt(2).count, 7);
  EXPECT_EQ(pileAt(warWarPile(2)).count, 4);
  // Both turn: seat 1 its last card, the Two.
  ASSERT_TRUE(stepUntil([] { return cg.gs.subPhase == 7 || cg.gs.subPhase == 5; }));
  EXPECT_EQ(pileAt(1).count, 0);
  EXPECT_EQ(pileCardAt(pileAt(warWarPile(1)), 3).code.t, rkTwo);
  // Its last card lies face up although slot 3 of a war pile is a face-down place.
  warLayoutTable(0, 0);
  EXPECT_EQ(warCardFaceUp(warWarPile(1), 3), 1);
  EXPECT_EQ(warCardFaceUp(warWarPile(1), 2), 0);
}

// One won war (ten cards) counts 1, two wars in a row (eighteen) count 2.
TEST_F(WarTable, WarsCountedFromTheHaul) {
  const struct {
    int haul;
    int wars;
  } cases[] = {{2, 0}, {10, 1}, {12, 1}, {18, 2}, {26, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.haul);
    warRegion().wars[0] = 0;
    putCards(1, cards(5));
    putCards(2, cards(5));
    warRegion().warLastHaul = c.haul;
    warRegion().roundWinner = 1;
    cg.gs.subPhase = 6;
    cg.gs.stepState = 0;
    warMainStep();
    EXPECT_EQ(warsOf(warRegion(), 1), c.wars);
    EXPECT_EQ(cg.gs.subPhase, 8);
  }
}

// An empty hand takes its won cards back, shuffled, before it turns.
TEST_F(WarTable, EmptyHandRefillsFromTheWonPile) {
  putCards(1, {});
  putCards(warWonPile(1), cards(6));
  putCards(2, cards(6));
  cg.gs.subPhase = 1;
  cg.gs.akspieler = 1;
  ASSERT_TRUE(stepUntil([] { return pileAt(warWarPile(1)).count == 1; }));
  EXPECT_EQ(pileAt(1).count, 5);
  EXPECT_EQ(pileAt(warWonPile(1)).count, 0);
}

TEST_F(WarTable, FaceUpPattern) {
  putCards(1, cards(3));
  putCards(warWarPile(1), cards(9));
  warLayoutTable(0, 0);
  for (int j = 1; j <= 9; ++j) EXPECT_EQ(warCardFaceUp(warWarPile(1), j), j % 4 == 1 ? 1 : 0) << j;
  // The card being turned shows its face wherever it lies.
  warLayoutTable(warWarPile(1), 10);
  EXPECT_EQ(warCardFaceUp(warWarPile(1), 10), 1);
  // While a fought war is shown, everything lies face up.
  cg.gs.subPhase = 7;
  cg.gs.stepState = 2;
  EXPECT_EQ(warCardFaceUp(warWarPile(1), 2), 1);
}

TEST_F(WarTable, GameEndsAtTheWarsLimitOrWithoutCards) {
  putCards(1, cards(5));
  putCards(2, cards(5));
  EXPECT_EQ(warGameOverSeat(), 0);
  warsOf(warRegion(), 2) = 3;
  EXPECT_EQ(warGameOverSeat(), 2);
  warsOf(warRegion(), 2) = 2;
  putCards(1, {});
  EXPECT_EQ(warGameOverSeat(), -1);
  // Cards still on the war pile keep the seat in the game.
  putCards(warWarPile(1), cards(1));
  EXPECT_EQ(warGameOverSeat(), 0);
  // The main step ends the game before the next card is turned.
  warsOf(warRegion(), 1) = 3;
  cg.gs.subPhase = 4;
  warMainStep();
  EXPECT_EQ(cg.gs.subPhase, 6);
  EXPECT_EQ(cg.gs.stepState, 99);
  EXPECT_EQ(cg.gs.decisionPending, 0);
}

TEST(WarOptions, ParseLimit) {
  EXPECT_EQ(warParseLimit("10 Runden"), 10);
  EXPECT_EQ(warParseLimit("1 Runde"), 1);
  EXPECT_EQ(warParseLimit("200 Punkte"), 200);
  EXPECT_EQ(warParseLimit("Keine Grenze"), 99999);
  EXPECT_EQ(warParseLimit("12"), 99999);
  EXPECT_EQ(warParseLimit(""), 99999);
}

TEST_F(WarTable, ReadOptionsKeepsOneLimit) {
  TWarOptionsPage& page = warOptionsPage();
  const TWarOptionsPage saved = page;
  page = TWarOptionsPage{};
  page.roundsText = "6 Runden";
  page.pointsText = "20 Punkte";
  page.win3 = true;
  page.win9 = true;
  warReadOptions();
  EXPECT_EQ(warRegion().roundsLimit, 6);
  EXPECT_EQ(warRegion().pointsLimit, 0);
  EXPECT_EQ(warRegion().warsLimit, 9);
  page.roundsChecked = false;
  page.win3 = page.win9 = false;
  warReadOptions();
  EXPECT_EQ(warRegion().roundsLimit, 99999);
  EXPECT_EQ(warRegion().pointsLimit, 20);
  EXPECT_EQ(warRegion().warsLimit, 0);
  page = saved;
}

TEST_F(WarTable, MatchEndAndStatusLine) {
  TWarRegion& r = warRegion();
  r.roundsLimit = 3;
  r.pointsLimit = 0;
  cg.gs.gamesPlayed = 2;
  EXPECT_FALSE(warMatchOver());
  std::string text;
  warStatusLine(text);
  EXPECT_EQ(text, "<f_dialog_spiellisterunden1>");
  cg.gs.gamesPlayed = 3;
  EXPECT_TRUE(warMatchOver());
  r.roundsLimit = 99999;
  r.pointsLimit = 10;
  cg.gs.totalAt(2) = 9;
  EXPECT_FALSE(warMatchOver());
  cg.gs.totalAt(2) = 10;
  EXPECT_TRUE(warMatchOver());
  r.pointsLimit = 0;
  cg.gs.gamesPlayed = 1;
  warStatusLine(text);
  EXPECT_EQ(text, "1<f_dialog_spielgespielt>");
  EXPECT_FALSE(warMatchOver());
}

TEST_F(WarTable, ResultNamesTheWarsOfEachSeat) {
  TGameResult result;
  result.winner = 2;
  result.points[1] = 1;
  result.points[2] = 3;
  std::string text;
  warResultText(result, text);
  EXPECT_NE(text.find("<f_dialog_abrechnung>: "), std::string::npos);
  EXPECT_NE(text.find(": 3 <f_war_wars2>"), std::string::npos);
  // One war won reads in the singular, as one point does.
  EXPECT_NE(text.find(": 1 <f_war_wars1>"), std::string::npos);
}

TEST_F(WarTable, HighscoreNeedsAPositiveBalance) {
  resetHighscores(false);
  std::string text = "x";
  cg.gs.balanceAt(1) = 0;
  warHighscoreEntry(text);
  EXPECT_TRUE(text.empty());
}

}  // namespace
