// Jass's card order, points, follow rule, trick winner, Weis and Stöck on set hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "core/tests/corefixture.h"
#include "games/jass/jass.h"

namespace {

// Checks the Jass rules on small hands written out card by card. Some tests pass cards straight to
// the rule functions and compare the returned value. Others fill the shared game state first,
// meaning the Jass region, the central state and the piles, then call a rule step and read the
// outcome back from that state. The fixture rebuilds this state before each test with four seats
// and hearts as trump, so a test sets only what differs.
TCard k(int rank, int suit) { return makecard(rank, suit); }
constexpr int Six = kJassRankSix, Sev = rkSeven, Eig = rkEight, Nin = rkNine, J = rkJack, Q = rkQueen, K = rkKing,
              T = rkTen, A = rkAce;
constexpr int kClubs = 1, kSpades = 2, kHearts = 3, kDiamonds = 4;

THand hand(std::vector<TCard> cards) {
  THand h{};
  for (TCard c : cards) handaddk(h, c);
  return h;
}

// A trick in play order, each card marked with its seat.
THand trick(std::vector<std::pair<TCard, int>> cards) {
  THand h{};
  for (auto [c, seat] : cards) {
    // The binding holds a copy of the pair, so marking the seat leaves the list untouched. The
    // mark is what lets the TrickWinner test name the winning seat.
    c.nr = static_cast<uint16_t>(seat);
    handaddk(h, c);
  }
  return h;
}

class JassRules : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    registerJassModule();
    for (int s = 1; s <= 4; ++s) cg.seatName(s).set("S" + std::to_string(s));
    cg.header.gameKind = gkJass;
    playerCount = 4;
    cg.header.savedPlayerCount = 4;
    TJassState& s = jassRegion();
    // The whole region is replaced before single fields are set; done later, this assignment would
    // wipe the Weis and Stöck switches, the kind and the chooser.
    s = TJassState{};
    s.withWeis = s.withStoeck = 1;
    s.gameKind = kHearts;
    s.trumpChooser = 1;
    cg.gs.phase = phPlay;
  }
  void TearDown() override { resetCore(); }
  static void put(int pile, std::vector<TCard> cards) { coreServices().piles.setCards(pile, hand(std::move(cards))); }
};

TEST_F(JassRules, EveryKindCountsOneHundredFiftyTwo) {
  // The total is the same because the extras balance: the trump Jack and Nine bring 18 + 14 = 32
  // more than in a plain suit, and without trumps the four Eights bring 4 * 8 = 32. Added to four
  // plain suits of 30, both give 152.
  for (int kind : {1, 2, 3, 4, kJassObenabe, kJassUndenufe, kJassSlalomOben, kJassSlalomUnden}) {
    int sum = 0;
    for (int rank : {Six, Sev, Eig, Nin, T, J, Q, K, A})
      for (int suit = 1; suit <= 4; ++suit) sum += jassCardPoints(k(rank, suit), kind);
    EXPECT_EQ(sum, 152) << kind;
  }
  EXPECT_EQ(jassCardPoints(k(Six, kClubs), kJassUndenufe), 11);
  EXPECT_EQ(jassCardPoints(k(A, kClubs), kJassUndenufe), 0);
  EXPECT_EQ(jassCardPoints(k(Eig, kClubs), kJassObenabe), 8);
  EXPECT_EQ(jassCardPoints(k(J, kHearts), kHearts), 20);
  EXPECT_EQ(jassCardPoints(k(Nin, kHearts), kHearts), 14);
  EXPECT_EQ(jassCardPoints(k(J, kClubs), kHearts), 2);
}

TEST_F(JassRules, TrumpOrderJackNineAceKingQueenTen) {
  std::vector<TCard> trumps;
  for (int rank : {Six, Sev, Eig, Nin, T, J, Q, K, A}) trumps.push_back(k(rank, kSpades));
  // The comparison is reversed so that the strongest card comes first, matching the expected list
  // from the Jack down to the Six.
  std::sort(trumps.begin(), trumps.end(),
            [](TCard a, TCard b) { return jassOrderValue(a, false, kSpades) > jassOrderValue(b, false, kSpades); });
  const int expected[9] = {J, Nin, A, K, Q, T, Eig, Sev, Six};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(trumps[size_t(i)].t, expected[i]) << i;
  // Every trump ranks above every plain card; Undenufe knows no trump and puts the Six on top.
  EXPECT_GT(jassOrderValue(k(Six, kSpades), false, kSpades), jassOrderValue(k(A, kClubs), false, kSpades));
  // Suits run from 1 to 4, so a trump of 0 matches none of them, and the flag set to true turns
  // the rank order round.
  EXPECT_GT(jassOrderValue(k(Six, kClubs), true, 0), jassOrderValue(k(A, kClubs), true, 0));
}

TEST_F(JassRules, FollowRule) {
  // Each hand still contains the card being tried, as it does at the moment a seat chooses. The
  // text in the first field names the failing case.
  struct Case {
    const char* what;
    TCard card;
    THand trick, hand;
    bool legal;
  } cases[] = {
      {"trump led, only the trump Jack", k(A, kClubs), trick({{k(A, kHearts), 2}}),
       hand({k(J, kHearts), k(A, kClubs), k(T, kSpades)}), true},
      {"trump led, trumps held", k(A, kClubs), trick({{k(A, kHearts), 2}}), hand({k(J, kHearts), k(Six, kHearts), k(A, kClubs)}),
       false},
      {"trump led, no trump", k(A, kClubs), trick({{k(A, kHearts), 2}}), hand({k(A, kClubs), k(T, kSpades)}), true},
      {"plain led, suit held: another suit", k(A, kSpades), trick({{k(K, kClubs), 2}}), hand({k(Six, kClubs), k(A, kSpades)}),
       false},
      {"plain led, suit held: a trump", k(Six, kHearts), trick({{k(K, kClubs), 2}}), hand({k(Six, kClubs), k(Six, kHearts)}),
       true},
      {"plain led, suit not held", k(A, kSpades), trick({{k(K, kClubs), 2}}), hand({k(A, kSpades), k(Six, kHearts)}), true},
      {"no undertrumping", k(Six, kHearts), trick({{k(K, kClubs), 2}, {k(Q, kHearts), 3}}),
       hand({k(Six, kHearts), k(A, kSpades)}), false},
      {"overtrumping", k(K, kHearts), trick({{k(K, kClubs), 2}, {k(Q, kHearts), 3}}), hand({k(K, kHearts), k(A, kSpades)}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(jassMayFollowIn(c.card, c.trick, c.hand, kHearts, 1), c.legal) << c.what;
  // Only lower trumps and no card of the led suit: the legal list falls back to the whole hand.
  const THand onlyLow = hand({k(Six, kHearts), k(Sev, kHearts)});
  // Both trumps lie below the Queen already played, so the rule against undertrumping would leave
  // the seat without a move. The count of 2 shows that both cards are offered instead.
  EXPECT_EQ(jassLegalOf(onlyLow, trick({{k(K, kClubs), 2}, {k(Q, kHearts), 3}}), kHearts, 1).anz, 2);
}

TEST_F(JassRules, TrickWinner) {
  struct Case {
    // Tricks are counted from 0. The number matters in Slalom, where the same cards are won by the
    // Ace of clubs (seat 3) in trick 0 and by the Six (seat 2) in trick 1 of Slalom Obenabe.
    int kind, trickNo;
    THand cards;
    int winnerSeat;
  } cases[] = {
      {kHearts, 1, trick({{k(A, kClubs), 4}, {k(K, kClubs), 3}, {k(Six, kHearts), 2}, {k(A, kSpades), 1}}), 2},
      {kHearts, 1, trick({{k(Nin, kHearts), 4}, {k(A, kHearts), 3}, {k(J, kHearts), 2}, {k(A, kClubs), 1}}), 2},
      {kHearts, 1, trick({{k(Q, kClubs), 4}, {k(A, kSpades), 3}, {k(K, kClubs), 2}, {k(T, kClubs), 1}}), 2},
      {kJassObenabe, 1, trick({{k(Q, kClubs), 4}, {k(A, kClubs), 3}, {k(Six, kClubs), 2}, {k(A, kSpades), 1}}), 3},
      {kJassUndenufe, 1, trick({{k(Q, kClubs), 4}, {k(A, kClubs), 3}, {k(Six, kClubs), 2}, {k(Six, kSpades), 1}}), 2},
      // Slalom Obenabe: the first trick (0) high, the second low.
      {kJassSlalomOben, 0, trick({{k(Q, kClubs), 4}, {k(A, kClubs), 3}, {k(Six, kClubs), 2}, {k(Six, kSpades), 1}}), 3},
      {kJassSlalomOben, 1, trick({{k(Q, kClubs), 4}, {k(A, kClubs), 3}, {k(Six, kClubs), 2}, {k(Six, kSpades), 1}}), 2},
      {kJassSlalomUnden, 0, trick({{k(Q, kClubs), 4}, {k(A, kClubs), 3}, {k(Six, kClubs), 2}, {k(Six, kSpades), 1}}), 2},
  };
  for (const Case& c : cases) {
    // The result is a position within the trick, not a seat, so the seat is read from the card
    // found there. In the first case the third card, the Six of hearts, wins as the only trump,
    // and its mark gives seat 2.
    const int at = jassTrickWinnerAt(c.cards, c.kind, c.trickNo);
    EXPECT_EQ(handAt(c.cards, at).nr, c.winnerSeat) << c.kind << "/" << c.trickNo;
  }
}

TEST_F(JassRules, WeisValues) {
  struct Case {
    THand cards;
    // The value asked for, which must fit the Weis exactly: a run of three is found at 20 but not
    // at 50, while runs of five and of six cards both count 100.
    int value;
    int found;  // cards shown, 0 when the Weis is not held
  } cases[] = {
      {hand({k(Sev, kClubs), k(Eig, kClubs), k(Nin, kClubs), k(A, kSpades)}), 20, 3},
      {hand({k(Sev, kClubs), k(Eig, kClubs), k(Nin, kClubs), k(A, kSpades)}), 50, 0},
      {hand({k(T, kClubs), k(J, kClubs), k(Q, kClubs), k(K, kClubs)}), 50, 4},
      {hand({k(T, kClubs), k(J, kClubs), k(Q, kClubs), k(K, kClubs), k(A, kClubs), k(Six, kClubs)}), 100, 5},
      {hand({k(Six, kClubs), k(Sev, kClubs), k(Eig, kClubs), k(Nin, kClubs), k(T, kClubs), k(J, kClubs)}), 100, 6},
      {hand({k(Q, kClubs), k(Q, kSpades), k(Q, kHearts), k(Q, kDiamonds)}), 100, 4},
      {hand({k(Nin, kClubs), k(Nin, kSpades), k(Nin, kHearts), k(Nin, kDiamonds)}), 150, 4},
      {hand({k(J, kClubs), k(J, kSpades), k(J, kHearts), k(J, kDiamonds)}), 200, 4},
      {hand({k(Sev, kClubs), k(Sev, kSpades), k(Sev, kHearts), k(Sev, kDiamonds)}), 100, 0},
      {hand({k(Six, kClubs), k(Six, kSpades), k(Six, kHearts), k(Six, kDiamonds)}), 100, 0},
  };
  for (const Case& c : cases) {
    THand out;
    EXPECT_EQ(jassFindWeisIn(c.cards, c.value, kHearts, out), c.found > 0) << c.value;
    // A failed search must leave no cards in the output. On success only the cards of the Weis are
    // there: the run from Ten to Ace shows 5, without the loose Six of the same suit.
    EXPECT_EQ(out.anz, c.found) << c.value;
  }
  // In Undenufe the four Sixes count as the four Aces do.
  THand out;
  EXPECT_TRUE(jassFindWeisIn(hand({k(Six, kClubs), k(Six, kSpades), k(Six, kHearts), k(Six, kDiamonds)}), 100,
                             kJassUndenufe, out));
}

TEST_F(JassRules, FiveCardRunBeatsFourQueens) {
  THand run, queens;
  ASSERT_TRUE(jassFindWeisIn(hand({k(Six, kClubs), k(Sev, kClubs), k(Eig, kClubs), k(Nin, kClubs), k(T, kClubs)}), 100,
                             kHearts, run));
  ASSERT_TRUE(jassFindWeisIn(hand({k(Q, kClubs), k(Q, kSpades), k(Q, kHearts), k(Q, kDiamonds)}), 100, kHearts, queens));
  // Both are worth 100 points, so the points cannot separate them. The second argument selects the
  // stage of the comparison, and at stage 1 the longer run already wins.
  EXPECT_GT(jassWeisCompareValue(run, 1, 2), jassWeisCompareValue(queens, 1, 3));
  // Equal runs: the higher top card wins; then the trump suit.
  THand low, high, trumpRun;
  jassFindWeisIn(hand({k(Six, kClubs), k(Sev, kClubs), k(Eig, kClubs)}), 20, kHearts, low);
  jassFindWeisIn(hand({k(Q, kSpades), k(K, kSpades), k(A, kSpades)}), 20, kHearts, high);
  jassFindWeisIn(hand({k(Q, kHearts), k(K, kHearts), k(A, kHearts)}), 20, kHearts, trumpRun);
  EXPECT_GT(jassWeisCompareValue(high, 2, 1), jassWeisCompareValue(low, 2, 2));
  // At stage 2 two runs up to the Ace are level even though one is in trumps; the trump suit
  // counts only at stage 3.
  EXPECT_EQ(jassWeisCompareValue(high, 2, 1), jassWeisCompareValue(trumpRun, 2, 2));
  EXPECT_GT(jassWeisCompareValue(trumpRun, 3, 2), jassWeisCompareValue(high, 3, 1));
}

TEST_F(JassRules, TiedWeisComparisonEndsWithOneWinningTeam) {
  TJassState& s = jassRegion();
  // Seats 2 and 3 announce equal runs of three in plain suits: only play order can decide.
  const THand a = hand({k(Six, kClubs), k(Sev, kClubs), k(Eig, kClubs)});
  const THand b = hand({k(Six, kSpades), k(Sev, kSpades), k(Eig, kSpades)});
  // The announcement call receives just a seat and a value, so the cards behind it have to be in
  // the state beforehand.
  seatAt(s.dealtHands, 2) = a;
  seatAt(s.dealtHands, 3) = b;
  // Diamonds are trump so that neither the clubs run nor the spades run gains from its suit;
  // otherwise there would be no tie.
  s.gameKind = kDiamonds;
  cg.gs.akspieler = 2;
  jassAnnounceWeis(2, 20);
  cg.gs.akspieler = 3;
  jassAnnounceWeis(3, 20);
  EXPECT_EQ(s.tiedCount, 2);
  s.trumpChooser = 3;
  // The loop below runs for as long as this step mode stays set, so the comparison has to leave it
  // by itself when it is finished.
  cg.gs.stepMode = 77;
  cg.gs.stepState = 0;
  // This value is checked again at the end: the questions change the sub-phase in between, and the
  // comparison must put it back.
  cg.gs.subPhase = 6;
  s.weisStep = 0;
  int steps = 0;
  // The cap turns a comparison that never finishes into a failed test instead of a hang.
  while (cg.gs.stepMode == 77 && steps < 200) {
    ++steps;
    jassWeisStep();
    // Further Weis questions are answered with "Kein Weis mehr".
    if (cg.gs.subPhase == kSubPhaseAsking) {
      cg.gs.getBlender.kind = dkAnswer;
      cg.gs.getBlender.res_ii = 0;
    }
  }
  ASSERT_LT(steps, 200);
  EXPECT_EQ(s.weisWinnerSeat, 3);  // seat 3 chose the kind and so announced first in play order
  // The winner keeps its 20 points pending, while those of seat 2, on the other team, are struck
  // out.
  EXPECT_EQ(seatAt(s.weisPending, 3), 20);
  EXPECT_EQ(seatAt(s.weisPending, 2), 0);
  EXPECT_EQ(cg.gs.subPhase, 6);
}

TEST_F(JassRules, StoeckNeedsKingAndQueenOfOneSeat) {
  TJassState& s = jassRegion();
  // The check runs while the played card is still in the hand. The King with its Queen beside it
  // only sets the mark; the 20 points follow when the Queen is played too.
  put(2, {k(K, kClubs), k(Q, kClubs), k(K, kSpades)});
  jassStoeckCheck(2, k(K, kClubs));
  EXPECT_EQ(stoeckAt(s, 2, kClubs), 1);
  put(2, {k(Q, kClubs), k(K, kSpades)});
  jassStoeckCheck(2, k(Q, kClubs));
  EXPECT_EQ(seatAt(s.stoeckPending, 2), 20);
  // Counting moves the points: the 20 go from pending to counted and pending returns to 0.
  jassCountStoeck();
  EXPECT_EQ(seatAt(s.stoeckCounted, 2), 20);
  EXPECT_EQ(seatAt(s.stoeckPending, 2), 0);
  EXPECT_EQ(teamAt(s.teamNoteCount, 2), 1);
  // A King played after its Queen is gone scores nothing.
  put(2, {k(K, kSpades)});
  // With no Queen left beside the King, the mark for spades stays 0.
  jassStoeckCheck(2, k(K, kSpades));
  EXPECT_EQ(seatAt(s.stoeckPending, 2), 0);
  EXPECT_EQ(stoeckAt(s, 2, kSpades), 0);
}

TEST_F(JassRules, ComputerChoosesTrumpOrPushes) {
  // Three clubs and three spades; the Nine of spades decides for spades.
  put(2, {k(Six, kClubs), k(Sev, kClubs), k(A, kClubs), k(Eig, kSpades), k(Nin, kSpades), k(T, kSpades), k(Six, kHearts),
          k(Sev, kHearts), k(Six, kDiamonds)});
  put(4, {k(Q, kHearts), k(K, kHearts), k(A, kHearts), k(T, kHearts), k(Sev, kDiamonds), k(Eig, kDiamonds),
          k(Nin, kDiamonds), k(T, kDiamonds), k(J, kDiamonds)});
  // The second argument says whether pushing is allowed. Here it is not, so the partner's long
  // diamonds make no difference.
  EXPECT_EQ(jassChooseTrump(2, false), kSpades);
  // The partner (seat 4) holds five diamonds, more than three: push.
  EXPECT_EQ(jassChooseTrump(2, true), 255);
  // Without the push the seat names its own suit.
  put(4, {k(Q, kHearts), k(K, kHearts), k(A, kHearts), k(Sev, kDiamonds), k(Eig, kDiamonds), k(Nin, kClubs), k(T, kClubs),
          k(J, kClubs), k(Q, kSpades)});
  // Pushing is still allowed, but the partner's longest suits now hold three cards, which is not
  // enough for a push.
  EXPECT_EQ(jassChooseTrump(2, true), kSpades);
}

TEST_F(JassRules, OptionTextsAndResults) {
  EXPECT_EQ(jassParseLimit("1000 Punkte"), 1000);
  EXPECT_EQ(jassParseLimit("Keine Grenze"), 99999);
  TJassOptionsPage& page = jassOptionsPage();
  // The page is a reference to shared options, so a copy is kept and written back at the end. The
  // checks in between do not stop the test on failure, so the restore is still reached.
  const TJassOptionsPage saved = page;
  page.targetText = "Keine Grenze";
  page.roundsText = "3 Runden";
  jassReadOptions();
  // No limit has two forms: the parser gives 99999, but the region stores 0, which the status line
  // shows as "unbegrenzt".
  EXPECT_EQ(jassRegion().targetPoints, 0);
  EXPECT_EQ(jassRegion().roundsLimit, 3);
  std::string text;
  cg.gs.gamesPlayed = 1;
  jassStatusLine(text);
  EXPECT_EQ(text, "1 Runde gespielt, 0 von unbegrenzt Punkten erreicht");
  page = saved;
}

}  // namespace
