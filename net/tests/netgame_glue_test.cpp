#include <gtest/gtest.h>

#include "core/tests/corefixture.h"
#include "net/netgame.h"
#include "net/nettext.h"
#include "net/netz.h"

namespace {

class NetGlue : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    n.clientFlag = true;
    n.role = nrPlaying;
    n.ownSeat = 2;
    n.playerCount = 3;
    installGameHooks(n);
  }
  void TearDown() override { resetCore(); }
  TNetz n;
};

// The second game of a three-seat Tolb match seen from global seat 2: global
// seat 2 to move (local 1), global 3 dealing (local 2), totals 0, -18, 36.
TEST_F(NetGlue, ChecksumCountsInGlobalSeats) {
  cg.header.gameKind = gkTolb;
  cg.gs.gamesPlayed = 1;
  cg.gs.akspieler = 1;
  cg.gs.tolb.dealer = 2;
  cg.gs.totalAt(3) = 0;    // global 1
  cg.gs.totalAt(1) = -18;  // global 2
  cg.gs.totalAt(2) = 36;   // global 3
  EXPECT_EQ(netChecksum(n), "1_23_0-1836");
  EXPECT_EQ(n.hooks.checksum(), "1_23_0-1836");
  EXPECT_EQ(n.hooks.seatOnTurn(), 1);
}

TEST_F(NetGlue, TheDeckTravelsAsPileEleven) {
  TSpieler& deck = pileAt(11);
  deck.count = 2;
  pileCardAt(deck, 1).code = TCard{8, 3, 1};
  pileCardAt(deck, 2).code = TCard{4, 1, 2};
  const std::string text = n.hooks.pileText(11);
  EXPECT_EQ(text, std::string("002") + char(53) + char(19));
  deck.count = 0;
  n.hooks.applyPile(11, text);
  EXPECT_EQ(deck.count, 2);
  EXPECT_EQ(pileCardAt(deck, 1).code.t, 8);
  n.hooks.applyPile(11, "999");
  EXPECT_EQ(deck.count, 2);
}

TEST_F(NetGlue, SeatTestsCountDroppedSeatsOutOnceTheMatchRuns) {
  playerCount = 3;
  n.seats[1].status = ssHost;
  n.seats[2].status = ssRemote;  // own seat, local 1
  n.seats[3].status = ssDropped; // local 2
  EXPECT_TRUE(isLiveSeat(n, 1));
  EXPECT_FALSE(isLiveSeat(n, 2));
  EXPECT_TRUE(isLiveSeat(n, 3));
  EXPECT_FALSE(isLiveSeat(n, 4));
  EXPECT_EQ(countLiveSeats(n, true), 2);
  // Before the first step of the match a dropped seat is not yet out.
  cg.gs.phaseStepCount = 1;
  EXPECT_FALSE(isSeatOut(n, 2));
  cg.gs.phaseStepCount = 2;
  EXPECT_TRUE(isSeatOut(n, 2));
  EXPECT_TRUE(n.hooks.seatOut(2));
  // Outside a network game every seat within the count is live.
  n.clientFlag = false;
  EXPECT_TRUE(isLiveSeat(n, 2));
  EXPECT_FALSE(isSeatOut(n, 2));
}

}  // namespace
