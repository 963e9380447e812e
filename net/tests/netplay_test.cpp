// The game core's network object over a loopback table.
#include <gtest/gtest.h>

#include "core/cardorder.h"
#include "core/tests/corefixture.h"
#include "net/netplay.h"
#include "net/nettext.h"
#include "net/tests/netpeers.h"

using namespace nettest;

namespace {

class NetPlayTable : public Table {
 protected:
  void SetUp() override {
    resetCore();
    cardorder = TCardOrderTable{};
    for (int rank = 1; rank <= 8; ++rank) cardorder.at(1, rank) = rank;
    // The mover's hand as shown: Seven, Ace, Ten of clubs.
    TSpieler& p = pileAt(1);
    p.count = 3;
    pileCardAt(p, 1).code = TCard{1, 1, 1};
    pileCardAt(p, 2).code = TCard{8, 1, 2};
    pileCardAt(p, 3).code = TCard{7, 1, 3};
    cg.gs.akspieler = 1;
  }
  void TearDown() override {
    cardorder = TCardOrderTable{};
    resetCore();
  }
};

TEST_F(NetPlayTable, ACardTravelsAsItsPlaceInTheSortedHand) {
  EXPECT_EQ(sortedHandPosition(pileAt(1), 1), 3);
  EXPECT_EQ(sortedHandPosition(pileAt(1), 2), 1);
  EXPECT_EQ(sortedHandPosition(pileAt(1), 3), 2);
  EXPECT_EQ(sortedHandPosition(pileAt(1), 4), 0);

  open(1);
  startMatch();
  TNetPlay play(host->net);
  EXPECT_TRUE(play.active());
  // The Ten, third as shown, goes out as the second card of the sorted hand,
  // and the mover's hand here is sorted as every receiver sorts it.
  cg.gs.getBlender = {};
  cg.gs.getBlender.res_ii = 3;
  play.sendDecision(0, 0, 3);
  EXPECT_EQ(cg.gs.getBlender.res_ii, 2);
  EXPECT_EQ(pileCardAt(pileAt(1), 1).code.t, 8);
  EXPECT_EQ(pileCardAt(pileAt(1), 2).code.t, 7);
  EXPECT_EQ(pileCardAt(pileAt(1), 3).code.t, 1);
  // A selection names its cards by those places too: shown again in the first
  // order, the Seven (first) and the Ace (second) travel as 3 and 1.
  TSpieler& p = pileAt(1);
  pileCardAt(p, 1).code = TCard{1, 1, 1};
  pileCardAt(p, 2).code = TCard{8, 1, 2};
  pileCardAt(p, 3).code = TCard{7, 1, 3};
  THand sel{};
  handAt(sel, ++sel.anz) = TCard{1, 1, 1};
  handAt(sel, ++sel.anz) = TCard{8, 1, 2};
  cg.gs.q.bl.selhand = sel;
  play.sendDecision(1, 0, 0);
  ASSERT_TRUE(pollUntil(all(), [&] { return client(0).net.moves.items.size() == 2; }));
  TNetzMsg m;
  ASSERT_TRUE(client(0).net.takeMove(m));
  EXPECT_EQ(m.subtype, 1);
  EXPECT_EQ(m.number2, 2);
  ASSERT_TRUE(client(0).net.takeMove(m));
  EXPECT_EQ(m.subtype, 2);
  THand back{};
  ASSERT_TRUE(decodeHand(m.text.str(), back));
  EXPECT_EQ(handAt(back, 1), (TCard{1, 1, 3}));
  EXPECT_EQ(handAt(back, 2), (TCard{8, 1, 1}));
  EXPECT_EQ(handAt(cg.gs.q.bl.selhand, 1).nr, 3);
  EXPECT_EQ(pileCardAt(pileAt(1), 3).code.t, 1);
}

// The places must agree on machines whose card order differs (a computer
// player may change it while it thinks): they follow rank and suit alone.
TEST_F(NetPlayTable, ThePlacesDoNotFollowTheGamesCardOrder) {
  for (int rank = 1; rank <= 8; ++rank) cardorder.at(1, rank) = 9 - rank;
  TSpieler& p = pileAt(1);
  pileCardAt(p, 2).code = TCard{8, 2, 2};  // the Ace of another suit
  p.count = 4;
  pileCardAt(p, 4).code = TCard{8, 1, 4};
  EXPECT_EQ(sortedHandPosition(p, 1), 4);
  EXPECT_EQ(sortedHandPosition(p, 2), 1);
  EXPECT_EQ(sortedHandPosition(p, 4), 2);
  EXPECT_EQ(sortedHandPosition(p, 3), 3);
}

TEST_F(NetPlayTable, MovesOutsideTheHandOrDuringAHandOverWait) {
  open(1);
  startMatch();
  TNetPlay play(host->net);
  cg.gs.akspieler = 2;
  pileAt(2) = pileAt(1);
  host->onTurn = 2;
  client(0).onTurn = 1;
  client(0).net.sendDecision(0, 0, 9);
  client(0).net.sendDecision(0, 0, 3);
  ASSERT_TRUE(pollUntil(all(), [&] { return host->net.moves.items.size() == 2; }));
  host->net.startTransferLock(1, 60000);
  EXPECT_FALSE(play.hasMove());
  host->net.lock.active = false;
  ASSERT_TRUE(play.hasMove());
  TNetMove mv;
  EXPECT_FALSE(play.takeMove(mv));
  ASSERT_TRUE(play.takeMove(mv));
  EXPECT_EQ(mv.slot, 3);
  EXPECT_EQ(wireToDecision(mv.wireKind), 0);
}

// An answer travels with its amount as given, a negative one too (a stake of
// nothing goes as -1): the peer applies the stake that was chosen.
TEST_F(NetPlayTable, AnAnswerArrivesWithItsAmount) {
  open(1);
  startMatch();
  TNetPlay play(host->net);
  TNetPlay peer(client(0).net);
  const int amounts[] = {300, -1, 0};
  for (int a : amounts) play.sendDecision(dkAnswer, a, 0);
  ASSERT_TRUE(pollUntil(all(), [&] { return client(0).net.moves.items.size() == 3; }));
  for (int a : amounts) {
    TNetMove mv;
    ASSERT_TRUE(peer.takeMove(mv));
    EXPECT_EQ(wireToDecision(mv.wireKind), dkAnswer);
    EXPECT_EQ(mv.value, a);
    EXPECT_EQ(mv.slot, 0);
  }
}

}  // namespace
