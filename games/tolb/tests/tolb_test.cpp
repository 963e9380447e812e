/*
 * These tests start a new game through tolbNewGame and check what it leaves in the shared Tolb
 * state: the dealer, the special game, the options, the piles and the bid table. The argument true
 * starts a match and reads the options page, while false goes on to the next game of the same
 * match. Further tests cover the card order, the seat arithmetic, the saved hands and the
 * rebuilding of the view from the contract. The state is global, so the fixture puts its own page
 * and hooks in place before each test.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/cardorder.h"
#include "core/cards.h"
#include "games/tolb/tests/tolbfixture.h"
#include "games/tolb/tolb.h"
#include "games/tolb/tolbbock.h"
#include "games/tolb/tolboptions.h"
#include "platform/rng.h"
#include "testsupport/xsession.h"

namespace tolbtest {
namespace {

class TolbNewGame : public TolbTest {
 protected:
  void SetUp() override {
    TolbTest::SetUp();
    setTolbOptionsPage(&page);
    tolbEnv().logLine = [](const std::string&) {};
    // A user folder not there yet, of this process alone: the game copies its
    // rule files into it, and other tests run beside this one.
    tolbEnv().userDataDir = [dir = (scratch.path() / "tolbnewgame_missing").string()] { return dir; };
    tolbEnv().shippedCharacters = [] { return std::string("/nonexistent/ch.txt"); };
  }
  void TearDown() override {
    // The page is a member and dies with the fixture, so the global pointer to it has to go first.
    setTolbOptionsPage(nullptr);
    TolbTest::TearDown();
  }
  void firstDealer(int element) { page.pick({toeDealer1, toeDealer2, toeDealer3, toeDealerRandom}, element); }
  TTolbStandInDialog page;
  e2e::TempFolder scratch{"kt-tolbnewgame"};
};

TEST_F(TolbNewGame, DealersOfAMatch) {
  // Each later game moves the dealer one seat on, from 2 to 3 and then round to 1.
  firstDealer(toeDealer2);
  tolbNewGame(true);
  EXPECT_EQ(tolbRegion().dealer, 2);
  tolbNewGame(false);
  EXPECT_EQ(tolbRegion().dealer, 3);
  tolbNewGame(false);
  EXPECT_EQ(tolbRegion().dealer, 1);
  // A random first dealer is always a seat.
  firstDealer(toeDealerRandom);
  // The comparison with the full set proves two things: no seed gives a number outside 1 to 3, and
  // forty seeds reach every seat.
  std::set<int32_t> seen;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    kt::seedRandom(seed);
    tolbNewGame(true);
    seen.insert(tolbRegion().dealer);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3}));
  // In a network game the dealer is turned into this machine's numbering.
  firstDealer(toeDealer1);
  tolbOptions().firstDealer = 1;
  tolbEnv().netActive = [] { return true; };
  tolbEnv().globalToLocalSeat = [](int seat) { return seat % 3 + 1; };
  tolbNewGame(true);
  EXPECT_EQ(tolbRegion().dealer, 2);
}

TEST_F(TolbNewGame, SpecialGamesComeFromThePendingList) {
  tolbNewGame(true);
  // One letter is taken from the front per game, so the fourth game finds the list empty and adds
  // the dash.
  setBockRamschList("BBR");
  std::string taken;
  for (int i = 0; i < 4; ++i) {
    tolbNewGame(false);
    taken += tolbRegion().specialGame.empty() ? "-" : tolbRegion().specialGame.str();
  }
  EXPECT_EQ(taken, "BBR-");
  // A new match starts without special games.
  setBockRamschList("RB");
  tolbNewGame(true);
  EXPECT_TRUE(tolbRegion().specialGame.empty());
  EXPECT_EQ(bockRamschList(), "");
}

TEST_F(TolbNewGame, AFreshTableAndGameRecord) {
  // Everything from here to the hooks leaves traces of a played game, so that a field the next
  // game forgets to clear shows up.
  tolbNewGame(true);
  deal(1, "CJ SA");
  deal(3, "D7");
  handaddk(pileAt(kTolbLastTrickPile).hand, card("H7"));
  pileAt(kTolbLastTrickPile).count = 1;
  TTolbGame& g = tolbGame();
  g.gameType = tgHearts;
  g.kontra = tkRe;
  g.spitze = 1;
  g.pushCount = 2;
  g.widowShown = 1;
  noTrickYetOf(g, 2) = 0;
  jungfrauSaidOf(g, 3) = 1;
  tolbState().seatWon[1] = hand("SA S10");
  tolbBidTable().nextIndex = 9;
  tolbTransient().bidStepIndex = 4;
  int resets = 0, deals = 0;
  tolbEnv().resetTable = [&] { ++resets; };
  // A new match would add 10, so a total of 1 proves a single call that was made for a later game.
  tolbEnv().netNextDeal = [&](bool newMatch) { deals += newMatch ? 10 : 1; };
  tolbNewGame(false);
  // The old game type is carried over into overbidGameType before gameType is cleared.
  EXPECT_EQ(g.overbidGameType, tgHearts);
  EXPECT_EQ(g.gameType, tgNone);
  EXPECT_EQ(g.kontra + g.spitze + g.pushCount + g.jungfrauBrokenBy + g.spitzeLost + g.widowShown, 0);
  for (int seat = 1; seat <= 3; ++seat) {
    EXPECT_EQ(noTrickYetOf(g, seat), 1);
    EXPECT_EQ(jungfrauSaidOf(g, seat), 0);
    EXPECT_EQ(tolbState().seatWon[seat - 1].anz, 0);
  }
  for (int p = 1; p <= kPileCount; ++p) {
    EXPECT_EQ(pileAt(p).count, 0) << p;
    EXPECT_EQ(pileAt(p).hand.anz, 0) << p;
  }
  EXPECT_EQ(tolbBidTable().count, 61);
  EXPECT_EQ(tolbBidTable().nextIndex, 0);
  EXPECT_EQ(tolbTransient().bidStepIndex, 0);
  EXPECT_EQ(tolbPlayerCount(), 3);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(deals, 1);
}

TEST_F(TolbNewGame, ANewMatchReadsTheOptions) {
  page.pick({toeList3, toeList36, toeList72, toeListOwn}, toeList72);
  page.setChecked(toeGrand20, true);
  tolbNewGame(true);
  EXPECT_EQ(tolbOptions().listLength, 72);
  EXPECT_EQ(gameBaseValue(tgGrand), 20);
  // Later games of the match keep them.
  page.pick({toeList3, toeList36, toeList72, toeListOwn}, toeList3);
  tolbNewGame(false);
  EXPECT_EQ(tolbOptions().listLength, 72);
}

TEST_F(TolbNewGame, CardOrderPutsTheJacksOnTop) {
  tolbCardOrder();
  // Jacks count 1000 plus their suit, from diamonds 1 to clubs 4. The other cards count a hundred
  // per suit plus their place, so the Ace of clubs is 408 and the Seven of diamonds 101. The suit
  // therefore outweighs the rank, and C7 beats SA below.
  EXPECT_EQ(cardorder.at(sfClubs, rkJack), 1004);
  EXPECT_EQ(cardorder.at(sfDiamonds, rkJack), 1001);
  EXPECT_EQ(cardorder.at(sfClubs, rkAce), 408);
  EXPECT_EQ(cardorder.at(sfDiamonds, rkSeven), 101);
  EXPECT_TRUE(mehrwertn(card("DJ"), card("CA")));
  EXPECT_TRUE(mehrwertn(card("C7"), card("SA")));
  EXPECT_TRUE(mehrwertn(card("S10"), card("SK")));
}

TEST_F(TolbNewGame, SeatsAroundTheTable) {
  EXPECT_EQ(tolbNextSeat(1), 2);
  EXPECT_EQ(tolbNextSeat(3), 1);
  EXPECT_EQ(tolbPrevSeat(1), 3);
  EXPECT_EQ(tolbPrevSeat(2), 1);
  // With -1 the functions start from the seat on turn, here 3.
  tolbAkspieler() = 3;
  EXPECT_EQ(tolbNextSeat(-1), 1);
  EXPECT_EQ(tolbPrevSeat(-1), 2);
}

TEST_F(TolbNewGame, SaveHandsCopiesThePiles) {
  deal(1, "CJ SA");
  deal(2, "H7");
  deal(3, "D8 D9 D10");
  bidOf(tolbGame(), 2) = 18;
  // Piles 4 to 6 take the copies of piles 1 to 3. The flag decides whether the bids are cleared as
  // well.
  tolbSaveHands(false);
  EXPECT_EQ(cardtest::text(pileAt(6).hand), "D8 D9 D10");
  EXPECT_EQ(pileAt(4).count, 2);
  EXPECT_EQ(bidOf(tolbGame(), 2), 18);
  tolbSaveHands(true);
  EXPECT_EQ(bidOf(tolbGame(), 2), 0);
}

TEST_F(TolbNewGame, SetupViewRebuildsListsAndOrderFromTheContract) {
  TSpieler& p = pileAt(2);
  // Only the pile's cards and its count are filled in, so the hand list checked below must have
  // been rebuilt from them.
  pileCardAt(p, 1).code = card("S7");
  pileCardAt(p, 2).code = card("SA");
  p.count = 2;
  tolbContract().orderType = tgNull;
  int prepared = 0;
  tolbEnv().prepareTable = [&] { ++prepared; };
  tolbSetupView();
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(cardtest::text(p.hand), "S7 SA");
  EXPECT_EQ(rankOrder(rkSeven), 8);  // the Null order
  EXPECT_EQ(rankOrder(rkAce), 1);
  // The Null contract changes the rank order but not cardorder, where the Jacks stay on top.
  EXPECT_EQ(cardorder.at(sfHearts, rkJack), 1002);
}

}  // namespace
}  // namespace tolbtest
