// Schnapsen's rules, hand results and game-tree search on set positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/kindshellhooks.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "core/tests/rulesfixture.h"
#include "games/schnapsen/schnapsen.h"
#include "games/schnapsen/schnapsensearch.h"
#include "platform/rng.h"
#include "platform/text.h"

namespace {

TCard k(int rank, int suit) { return makecard(rank, suit); }
constexpr int J = rkJack, Q = rkQueen, K = rkKing, T = rkTen, A = rkAce, N = rkNine;
constexpr int kClubs = 1, kSpades = 2, kHearts = 3, kDiamonds = 4;

class SchnapsenRules : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    registerSchnapsenModule();
    for (int s = 1; s <= 2; ++s) cg.seatName(s).set(s == 1 ? "Anna" : "Bert");
    cg.header.gameKind = gkSchnapsen;
    playerCount = 2;
    cg.header.savedPlayerCount = 2;
    for (int s = 1; s <= 2; ++s) cg.setSeatKind(s, skComputer), cg.gs.seatOptions[s].skill = 3;
    TSchnapsenRegion& r = schnapsenRegion();
    r = TSchnapsenRegion{};
    r.seatDirection = 1;
    r.pointsPerBummerl = 7;
    r.bummerlLimit = 3;
    r.closingAllowed = r.exchangeAllowed = 1;
    r.trumpSuit = kHearts;
    cg.gs.phase = phPlay;
    cg.gs.akspieler = 1;
    cg.gs.totalAt(1) = cg.gs.totalAt(2) = 7;
  }
  void TearDown() override {
    schnapsenSearchSettings() = TSchnapsenSearchSettings{};
    resetCore();
  }
  // The result the hand hands to the game core.
  static TGameResult result() {
    TGameResult out;
    TGameObserver watch;
    watch.gameOver = [&](const TGameResult& r, bool) { out = r; };
    const TGameObserverScope watching(std::move(watch));
    schnapsenBuildResult();
    return out;
  }
};

TEST_F(SchnapsenRules, EitherDeckHoldsOneHundredTwentyPoints) {
  for (int deck24 : {0, 1}) {
    schnapsenRegion().deck24 = static_cast<uint8_t>(deck24);
    schnapsenBuildDeck();
    EXPECT_EQ(pileAt(kSnpTalon).count, deck24 ? 24 : 20);
    EXPECT_EQ(schnapsenPilePoints(kSnpTalon), 120);
  }
}

TEST_F(SchnapsenRules, GamePointsFollowTheLosersPoints) {
  const std::vector<std::pair<int, int>> cases = {{0, 3}, {1, 2}, {20, 2}, {32, 2}, {33, 1}, {65, 1}};
  for (auto [points, expected] : cases) EXPECT_EQ(schnapsenGamePoints(points), expected) << points;
}

TEST_F(SchnapsenRules, LimitTexts) {
  EXPECT_EQ(schnapsenParseLimit("1 Bummerl"), 1);
  EXPECT_EQ(schnapsenParseLimit("100 Bummerl"), 100);
  EXPECT_EQ(schnapsenParseLimit("11 Punkte"), 11);
  EXPECT_EQ(schnapsenParseLimit("Keine Grenze"), 99999);
  EXPECT_EQ(schnapsenParseLimit("7"), 99999);
}

TEST_F(SchnapsenRules, StrictFollowRuleOnlyOnceTheTalonIsClosed) {
  // The hand: Jack and Ace of clubs, Queen of hearts (trump), King of spades.
  THand hand{};
  for (TCard c : {k(J, kClubs), k(A, kClubs), k(Q, kHearts), k(K, kSpades)}) handaddk(hand, c);
  struct Case {
    TCard card, led;
    bool strict, legal;
  } cases[] = {
      {k(J, kClubs), k(T, kClubs), false, true},    // open talon: anything
      {k(K, kSpades), k(T, kClubs), false, true},
      {k(A, kClubs), k(T, kClubs), true, true},     // must head the trick
      {k(J, kClubs), k(T, kClubs), true, false},    // a lower card while a higher one is held
      {k(Q, kHearts), k(T, kClubs), true, false},   // no trumping while the suit can be followed
      {k(J, kClubs), k(Q, kClubs), true, false},
      {k(Q, kHearts), k(T, kDiamonds), true, true}, // no diamonds: trump
      {k(K, kSpades), k(T, kDiamonds), true, false},
      {k(K, kSpades), k(J, kSpades), true, true},   // follow and head with the King
  };
  for (const Case& c : cases)
    EXPECT_EQ(schnapsenMayFollow(c.card, c.led, hand, c.strict), c.legal)
        << int(c.card.t) << "/" << int(c.card.f) << " on " << int(c.led.t) << "/" << int(c.led.f);
  // Without any card of the led suit and without trumps anything goes.
  THand plain{};
  handaddk(plain, k(J, kSpades));
  EXPECT_TRUE(schnapsenMayFollow(k(J, kSpades), k(A, kDiamonds), plain, true));
}

TEST_F(SchnapsenRules, TrickWinner) {
  struct Case {
    TCard led, second;
    int winner;
  } cases[] = {
      {k(T, kClubs), k(A, kClubs), 2},    // higher of the led suit
      {k(A, kClubs), k(T, kClubs), 1},
      {k(A, kClubs), k(J, kHearts), 2},   // trump on a plain card
      {k(J, kHearts), k(A, kClubs), 1},   // a plain card on trump
      {k(T, kClubs), k(A, kSpades), 1},   // another suit, no trump
      {k(Q, kHearts), k(K, kHearts), 2},
  };
  for (const Case& c : cases) EXPECT_EQ(schnapsenTrickWinner(c.led, c.second, 2, kHearts), c.winner);
}

TEST_F(SchnapsenRules, MarriageCountsOnlyWithCardPoints) {
  TSchnapsenRegion& r = schnapsenRegion();
  r.deck24 = 1;
  marriageOf(r, 1) = 40;
  // A trick of two Nines is worth nothing: the marriage does not count yet.
  putCards(7, {k(N, kClubs), k(N, kSpades)});
  EXPECT_FALSE(schnapsenUpdatePoints());
  EXPECT_EQ(r.handScore[0], 0);
  std::string text;
  schnapsenPointsText(7, text);
  EXPECT_EQ(text, "(40)");
  putCards(7, {k(N, kClubs), k(N, kSpades), k(A, kClubs), k(T, kClubs)});
  EXPECT_FALSE(schnapsenUpdatePoints());
  EXPECT_EQ(r.handScore[0], 61);
  putCards(7, {k(N, kClubs), k(N, kSpades), k(A, kClubs), k(T, kClubs), k(J, kDiamonds), k(Q, kDiamonds)});
  EXPECT_TRUE(schnapsenUpdatePoints());
  schnapsenPointsText(7, text);
  EXPECT_EQ(text, "66");
}

TEST_F(SchnapsenRules, MarriageNeedsThePartnerAndAnEmptyTrick) {
  putCards(2, {k(K, kClubs), k(Q, kClubs), k(K, kSpades)});
  cg.gs.akspieler = 2;
  cg.gs.getBlender.res_ii = 1;
  EXPECT_TRUE(schnapsenMarriage(20, 0));
  EXPECT_EQ(schnapsenRegion().marriagePartner, 2);
  EXPECT_FALSE(schnapsenMarriage(20, kSpades));  // another suit asked
  cg.gs.getBlender.res_ii = 3;
  EXPECT_FALSE(schnapsenMarriage(20, 0));        // no Queen of spades
  EXPECT_FALSE(schnapsenMarriage(1, 0));         // hover modes are the human's
  EXPECT_TRUE(schnapsenMarriage(101, kClubs));
  putCards(kSnpTrick, {k(J, kHearts)});
  cg.gs.getBlender.res_ii = 1;
  EXPECT_FALSE(schnapsenMarriage(20, 0));
}

TEST_F(SchnapsenRules, ExchangeCardIsTheTrumpJackOrNine) {
  TSchnapsenRegion& r = schnapsenRegion();
  putCards(1, {k(A, kClubs), k(J, kHearts), k(N, kHearts)});
  EXPECT_EQ(schnapsenExchangeCard(1), 2);
  r.deck24 = 1;
  EXPECT_EQ(schnapsenExchangeCard(1), 3);
  EXPECT_EQ(schnapsenExchangeCard(2), -1);
}

// Hand results: the seat on turn when the hand ends, the won piles and the talon.
TEST_F(SchnapsenRules, ClosingTheTalon) {
  TSchnapsenRegion& r = schnapsenRegion();
  r.closedByPlayer = r.talonClosed = 1;
  r.closer = 1;
  // The closer made it: game points by the opponent's points when it closed.
  putCards(7, {k(A, kClubs), k(T, kClubs), k(A, kSpades), k(T, kSpades), k(A, kHearts), k(T, kHearts), k(K, kHearts)});
  putCards(8, {k(J, kClubs), k(Q, kClubs)});
  struct Case {
    int opponentAtClosing, points;
  } made[] = {{0, 3}, {5, 2}, {40, 1}};
  for (const Case& c : made) {
    closingPointsOf(r, 2) = c.opponentAtClosing;
    cg.gs.totalAt(1) = cg.gs.totalAt(2) = 7;
    const TGameResult res = result();
    EXPECT_EQ(res.winner, 1);
    EXPECT_EQ(res.points[1], 7 - c.points) << c.opponentAtClosing;
    EXPECT_EQ(res.points[2], 7);
  }
  // The closer failed: the opponent gets 2, or 3 when it had nothing at closing.
  putCards(7, {k(J, kClubs), k(Q, kClubs)});
  putCards(8, {k(A, kClubs), k(T, kClubs)});
  for (auto [opponentAtClosing, points] : {std::pair{0, 3}, std::pair{10, 2}}) {
    closingPointsOf(r, 2) = opponentAtClosing;
    cg.gs.totalAt(1) = cg.gs.totalAt(2) = 7;
    const TGameResult res = result();
    EXPECT_EQ(res.winner, 2);
    EXPECT_EQ(res.points[2], 7 - points);
    EXPECT_NE(res.resultText.find("Anna hat mit 5 Augen verloren."), std::string::npos) << res.resultText;
  }
}

TEST_F(SchnapsenRules, LastTrickWinsAPlayedOutHand) {
  TSchnapsenRegion& r = schnapsenRegion();
  r.talonClosed = 1;
  r.lastTrickSeat = 2;
  cg.gs.akspieler = 2;
  // Seat 1 holds more points, seat 2 took the last trick.
  putCards(7, {k(A, kClubs), k(T, kClubs), k(A, kSpades), k(T, kSpades), k(K, kSpades)});
  putCards(8, {k(J, kClubs), k(Q, kClubs), k(A, kHearts), k(T, kHearts)});
  TGameResult res = result();
  EXPECT_EQ(res.winner, 2);
  EXPECT_EQ(res.points[2], 7 - 1);  // seat 1 has 46 points
  EXPECT_NE(res.resultText.find("Bert hat den letzten Stich erzielt."), std::string::npos);
  // Sechsundsechzig: 10 more for the last trick, and the seat on turn (who took it) wins.
  r.deck24 = 1;
  cg.gs.totalAt(1) = cg.gs.totalAt(2) = 7;
  res = result();
  EXPECT_EQ(res.winner, 2);
  EXPECT_EQ(r.handScore[1], 26 + 10);
  EXPECT_NE(res.resultText.find(kt::cp("Bert erhält zusätzlich 10 Augen für den letzten Stich.")), std::string::npos);
}

TEST_F(SchnapsenRules, BummerlCountdownIsSetNotAdded) {
  TSchnapsenRegion& r = schnapsenRegion();
  cg.gs.akspieler = 1;
  putCards(7, {k(A, kClubs), k(T, kClubs), k(A, kSpades), k(T, kSpades), k(A, kHearts), k(T, kHearts)});
  putCards(8, {});
  cg.gs.totalAt(1) = 2;
  cg.gs.totalAt(2) = 5;
  const TGameResult res = result();
  EXPECT_EQ(res.winner, 1);
  EXPECT_EQ(res.points[1], 0);
  EXPECT_EQ(res.points[2], 5);
  EXPECT_EQ(cg.gs.totalAt(1), 0);
  EXPECT_EQ(cg.gs.totalAt(2), 5);
  EXPECT_EQ(r.bummerlWon[0], 1);
  EXPECT_NE(res.sheetText.find(kt::cp(" und erhält ein Bummerl.")), std::string::npos);
  EXPECT_EQ(res.resultText.find("Bummerl"), std::string::npos);
  // The next hand starts a new Bummerl.
  schnapsenNewGame(false);
  EXPECT_EQ(cg.gs.totalAt(1), 7);
  EXPECT_EQ(cg.gs.totalAt(2), 7);
  EXPECT_FALSE(schnapsenMatchOver(res));
  r.bummerlWon[0] = 3;
  EXPECT_TRUE(schnapsenMatchOver(res));
}

// ---- The search ----------------------------------------------------------------------

struct Endgame {
  int trump;
  std::vector<TCard> own, other, ownWon, otherWon;
};

// Exhaustive play of a closed talon from the rules: +1 when the seat to lead
// first (seat 2) wins the hand, -1 when it loses. No marriages in these hands.
int playOut(std::vector<TCard> h[3], int pts[3], int leader, int trump) {
  int best = -2;
  const int second = 3 - leader;
  for (size_t i = 0; i < h[leader].size(); ++i) {
    const TCard l = h[leader][i];
    std::vector<TCard> lh = h[leader];
    lh.erase(lh.begin() + long(i));
    THand sh{};
    for (TCard c : h[second]) handaddk(sh, c);
    int inner = leader == 2 ? 2 : -2;
    for (size_t j = 0; j < h[second].size(); ++j) {
      const TCard s = h[second][j];
      if (!schnapsenMayFollow(s, l, sh, true)) continue;
      std::vector<TCard> nh[3] = {{}, leader == 1 ? lh : h[1], leader == 2 ? lh : h[2]};
      nh[second].erase(nh[second].begin() + long(j));
      const int w = schnapsenTrickWinner(l, s, second, trump);
      int np[3] = {0, pts[1], pts[2]};
      np[w] += schnapsenCardPoints(l.t) + schnapsenCardPoints(s.t);
      int v;
      if (np[w] >= 66 || nh[1].empty()) v = w == 2 ? 1 : -1;
      else v = playOut(nh, np, w, trump);
      // Seat 2 maximises, seat 1 minimises.
      inner = second == 2 ? (inner == 2 ? v : std::max(inner, v)) : (inner == -2 ? v : std::min(inner, v));
    }
    best = leader == 2 ? (best == -2 ? inner : std::max(best, inner)) : (best == -2 ? inner : std::min(best, inner));
  }
  return best;
}

TEST_F(SchnapsenRules, SearchFindsTheForcedWinOfClosedTalons) {
  schnapsenSearchSettings().mode = 2;
  // Enough nodes to search every closed talon to its end.
  schnapsenSearchSettings().nodesPerMs = 1000;
  TSchnapsenRegion& r = schnapsenRegion();
  kt::RandomStream rnd(77);
  int tested = 0;
  for (int attempt = 0; attempt < 4000 && tested < 40; ++attempt) {
    // A random position: three or four cards each, the rest won by either seat.
    std::vector<TCard> deck;
    for (int rank = J; rank <= A; ++rank)
      for (int suit = 1; suit <= 4; ++suit) deck.push_back(k(rank, suit));
    for (size_t i = deck.size(); i > 1; --i) std::swap(deck[i - 1], deck[size_t(rnd.below(int(i)))]);
    const int n = 3 + rnd.below(2), trump = 1 + rnd.below(4);
    std::vector<TCard> h[3] = {{}, {deck.begin(), deck.begin() + n}, {deck.begin() + n, deck.begin() + 2 * n}};
    bool marriage = false;
    for (int s = 1; s <= 2; ++s)
      for (TCard a : h[s])
        for (TCard b : h[s]) marriage = marriage || (a.t == Q && b.t == K && a.f == b.f);
    if (marriage) continue;
    std::vector<TCard> won[3];
    for (size_t i = size_t(2 * n); i < deck.size(); ++i) won[1 + rnd.below(2)].push_back(deck[i]);
    int pts[3] = {0, 0, 0};
    for (int s = 1; s <= 2; ++s)
      for (TCard c : won[s]) pts[s] += schnapsenCardPoints(c.t);
    if (pts[1] >= 66 || pts[2] >= 66 || pts[1] == 0 || pts[2] == 0) continue;
    r.trumpSuit = trump;  // the follow rule reads it
    // Winning first moves of seat 2, found by playing out each of its cards.
    std::vector<int> winning;
    for (size_t i = 0; i < h[2].size(); ++i) {
      std::vector<TCard> only[3] = {{}, h[1], {h[2][i]}};
      std::vector<TCard> rest = h[2];
      rest.erase(rest.begin() + long(i));
      // Seat 2 leads card i, then the game goes on from the rules.
      THand sh{};
      for (TCard c : h[1]) handaddk(sh, c);
      int worst = 2;
      for (size_t j = 0; j < h[1].size(); ++j) {
        if (!schnapsenMayFollow(h[1][j], h[2][i], sh, true)) continue;
        std::vector<TCard> nh[3] = {{}, h[1], rest};
        nh[1].erase(nh[1].begin() + long(j));
        const int w = schnapsenTrickWinner(h[2][i], h[1][j], 1, trump);
        int np[3] = {0, pts[1], pts[2]};
        np[w] += schnapsenCardPoints(h[2][i].t) + schnapsenCardPoints(h[1][j].t);
        const int v = np[w] >= 66 || nh[1].empty() ? (w == 2 ? 1 : -1) : playOut(nh, np, w, trump);
        worst = std::min(worst, v);
      }
      if (worst == 1) winning.push_back(int(i) + 1);
    }
    if (winning.empty() || winning.size() == h[2].size()) continue;
    ++tested;
    // The table: the talon used up, seat 2 to lead, seeing every card.
    r.trumpSuit = trump;
    r.talonClosed = 1;
    r.closedByPlayer = 0;
    r.marriagePoints[0] = r.marriagePoints[1] = 0;
    putCards(1, h[1]);
    putCards(2, h[2]);
    putCards(7, won[1]);
    putCards(8, won[2]);
    putCards(kSnpTalon, {});
    putCards(kSnpTrump, {});
    putCards(kSnpTrick, {});
    cg.gs.akspieler = 2;
    baumBuilder().timeBudget = 200;
    baumStart(10);
    int slices = 0;
    while (!baumSlice()) ASSERT_LT(++slices, 1000);
    const int best = baumBestChild();
    ASSERT_GE(best, 0);
    const int move = baumBuilder().nodes[best].move;
    ASSERT_GE(move, 1);
    const TCard16 chosen = handAt(baumHand(baumBuilder().nodes[0], 2), move);
    bool wins = false;
    for (int w : winning) wins = wins || sameCard(TCard16{h[2][size_t(w - 1)].t, h[2][size_t(w - 1)].f}, chosen);
    EXPECT_TRUE(wins) << "position " << tested << ": move " << move << " of " << h[2].size();
  }
  EXPECT_GE(tested, 20);
}

TEST_F(SchnapsenRules, SearchOffersOnlyLegalMovesAndClosesOnlyOnLead) {
  schnapsenSearchSettings().mode = 2;
  TSchnapsenRegion& r = schnapsenRegion();
  schnapsenBuildDeck();
  // An open talon: seat 1 has led the Ten of clubs, seat 2 answers.
  putCards(1, {k(J, kSpades), k(Q, kSpades), k(K, kDiamonds), k(A, kDiamonds)});
  putCards(2, {k(J, kClubs), k(A, kClubs), k(Q, kHearts), k(K, kSpades), k(T, kSpades)});
  putCards(kSnpTrick, {k(T, kClubs)});
  putCards(kSnpTalon, {k(J, kDiamonds), k(Q, kDiamonds), k(T, kDiamonds), k(J, kHearts), k(K, kHearts), k(T, kHearts),
                  k(A, kSpades), k(K, kClubs), k(Q, kClubs)});
  putCards(kSnpTrump, {k(A, kHearts)});
  putCards(7, {});
  putCards(8, {});
  cg.gs.akspieler = 2;
  baumBuilder().timeBudget = 100;
  baumStart(10);
  const TBaumNode& root = baumBuilder().nodes[0];
  EXPECT_EQ(root.childCount, 5 - int(baumBuilder().statDropped));
  for (int c = 0; c < root.childCount; ++c) EXPECT_NE(baumBuilder().nodes[baumChild(root, c)].move, 0);
  // The talon closed: strict rule, so only the Ace of clubs may head the Ten.
  r.talonClosed = 1;
  baumStart(10);
  const TBaumNode& strict = baumBuilder().nodes[0];
  ASSERT_EQ(strict.childCount, 1);
  EXPECT_EQ(handAt(baumHand(strict, 2), baumBuilder().nodes[baumChild(strict, 0)].move).t, A);
  // On lead with closing off there is no close move; with it on there is.
  r.talonClosed = 0;
  putCards(kSnpTrick, {});
  for (int closing : {0, 1}) {
    r.closingAllowed = static_cast<uint8_t>(closing);
    baumStart(10);
    const TBaumNode& lead = baumBuilder().nodes[0];
    bool close = false;
    for (int c = 0; c < lead.childCount; ++c) close = close || baumBuilder().nodes[baumChild(lead, c)].move == 0;
    EXPECT_EQ(close, closing == 1);
  }
}

// While the human's pointer rests on a card the window's frames search the
// answer to it slice by slice, and stop once the search is done: the finished
// search must not decide for the human, who is on turn.
TEST_F(SchnapsenRules, PonderingSearchesUntilDoneAndNeverMovesForTheHuman) {
  schnapsenSearchSettings().mode = 2;
  TSchnapsenRegion& r = schnapsenRegion();
  schnapsenBuildDeck();
  putCards(1, {k(J, kSpades), k(Q, kSpades), k(K, kDiamonds), k(A, kDiamonds), k(T, kClubs)});
  putCards(2, {k(J, kClubs), k(A, kClubs), k(Q, kHearts), k(K, kSpades), k(T, kSpades)});
  putCards(kSnpTrick, {});
  putCards(kSnpTalon, {k(J, kDiamonds), k(Q, kDiamonds), k(T, kDiamonds), k(J, kHearts), k(K, kHearts), k(T, kHearts),
                  k(A, kSpades), k(K, kClubs), k(Q, kClubs)});
  putCards(kSnpTrump, {k(A, kHearts)});
  putCards(7, {});
  putCards(8, {});
  cg.gs.akspieler = 1;
  cg.gs.decisionPending = kDecisionAwaited;
  const auto& ponder = kindShellHooks(gkSchnapsen).ponderStep;
  ASSERT_TRUE(ponder);
  schnapsenSearchReset();
  ponder();  // no card hovered: no search
  EXPECT_EQ(baumBuilder().state, 0);

  r.ponderSeat = 1;
  r.ponderCard = 5;
  int frames = 0;
  while (!schnapsenSearchDone()) {
    ASSERT_LT(++frames, 5000);
    ponder();
  }
  EXPECT_GT(frames, 1);
  for (int i = 0; i < 5; ++i) ponder();
  EXPECT_TRUE(schnapsenSearchDone());
  EXPECT_EQ(cg.gs.decisionPending, kDecisionAwaited);
  EXPECT_EQ(pileAt(1).count, 5);
  EXPECT_EQ(pileAt(kSnpTrick).count, 0);
  schnapsenSearchReset();
}

TEST_F(SchnapsenRules, SlicesKeepTheirNodeBudget) {
  schnapsenSearchSettings().mode = 2;
  schnapsenRegion().deck24 = 0;
  schnapsenBuildDeck();
  THand talon = pileAt(kSnpTalon).hand;
  std::vector<TCard> cards(talon.k, talon.k + talon.anz);
  putCards(1, {cards.begin(), cards.begin() + 5});
  putCards(2, {cards.begin() + 5, cards.begin() + 10});
  putCards(kSnpTrump, {cards[10]});
  putCards(kSnpTalon, {cards.begin() + 11, cards.end()});
  putCards(kSnpTrick, {});
  schnapsenRegion().trumpSuit = cards[10].f;
  cg.gs.akspieler = 2;
  baumBuilder().timeBudget = 200;
  baumStart(10);
  const int budget = baumSliceBudget(schnapsenSearchSettings().frameRate);
  EXPECT_EQ(budget, 1333);
  EXPECT_EQ(baumSliceBudget(300), 400);  // (20 + 100) x 1000 / 300
  EXPECT_EQ(baumSliceBudget(200), 525);  // (25 + 80) x 1000 / 200
  int before = 0, slices = 0;
  while (!baumSlice()) {
    EXPECT_LE(baumBuilder().statProcessed - before, budget);
    before = baumBuilder().statProcessed;
    ASSERT_LT(++slices, 1000);
  }
  EXPECT_GT(baumBuilder().statProcessed, 1000);
  EXPECT_GE(baumBestChild(), 0);
}

}  // namespace
