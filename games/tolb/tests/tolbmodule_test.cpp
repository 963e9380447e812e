/*
 * Checks the game module through the general game interface: its state sits at fixed offsets in
 * the saved game state, its hooks answer by pile and slot, and its trumps stop counting once
 * another game kind is current. The fixture registers the module after the base set-up and
 * unregisters it before the base tear-down.
 */
#include <gtest/gtest.h>

#include "core/central.h"
#include "core/gamemodule.h"
#include "games/tolb/tests/tolbfixture.h"
#include "games/tolb/tolb.h"

namespace tolbtest {
namespace {

class TolbModule : public TolbTest {
 protected:
  void SetUp() override {
    TolbTest::SetUp();
    registerTolbModule();
  }
  void TearDown() override {
    unregisterGameModule(gkTolb);
    TolbTest::TearDown();
  }
};

TEST_F(TolbModule, RegionLivesInTheSavedGameState) {
  tolbRegion().dealer = 2;
  tolbGame().gameType = tgGrand;
  tolbState().bockRamschList.set("BR");
  // Raw offsets pin the layout of the saved state: gameType must sit at 58424 + 8 + 24 = 58456, so
  // moving a field breaks this test.
  const auto* gs = reinterpret_cast<const uint8_t*>(&cg.gs);
  int32_t dealer = 0, gameType = 0;
  std::memcpy(&dealer, gs + 58424, 4);
  std::memcpy(&gameType, gs + 58424 + 8 + 24, 4);
  EXPECT_EQ(dealer, 2);
  EXPECT_EQ(gameType, tgGrand);
  EXPECT_EQ(gs[59130 + 6353], 2);  // length byte of the marker list
  EXPECT_EQ(gs[59130 + 6354], 'B');
}

TEST_F(TolbModule, HooksByPileAndSlot) {
  TGameModule* m = gameModule(gkTolb);
  ASSERT_NE(m, nullptr);
  play(tgHearts);
  deal(1, "S7 HA");
  tolbPhase() = 4;
  tolbState().trickList = hand("SK");
  EXPECT_TRUE(m->legalCard(1, 1));
  // SK is led, so S7 in slot 1 follows suit and HA in slot 2 is refused.
  EXPECT_FALSE(m->legalCard(1, 2));
  EXPECT_FALSE(m->legalCard(1, 3));   // no card there
  EXPECT_FALSE(m->legalCard(21, 1));
  tolbGame().declarer = 2;
  tolbGame().level = tlOuvert;
  EXPECT_TRUE(m->handOpen(2, false));
  tolbBuildBidTable(24);
  tolbBidTable().nextIndex = 2;
  EXPECT_EQ(m->questions.tolbNextBid(), 20);
  tolbBidTable().nextIndex = 0;
  EXPECT_EQ(m->questions.tolbNextBid(), 0);
  EXPECT_EQ(m->questions.tolbBidTableCount(), 61);
}

TEST_F(TolbModule, OtherGamesSeeNoTolbTrumps) {
  play(tgClubs);
  EXPECT_TRUE(istrump(card("C7")));
  setCurrentGameKind(gkMauMau);
  EXPECT_FALSE(istrump(card("C7")));
}

}  // namespace
}  // namespace tolbtest
