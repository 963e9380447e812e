// Tolb's part of the seat labels: the position bubble, worked out from the
// game being played.
#include <gtest/gtest.h>

#include <array>

#include "core/central.h"
#include "core/gamekinds.h"
#include "core/seatpanels.h"
#include "core/soundhost.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolblabels.h"
#include "games/tolb/tolbstate.h"

namespace {

class TolbSeatLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {soundHost.gameKind, soundHost.playerCount};
    soundHost.playerCount = 3;
    soundHost.networkGame = false;
    soundHost.tutorialRunning = false;
    seatPanelHost = TSeatPanelHost{};
    tolbClearState();
    tolbRegisterSeatLabels();
  }
  void TearDown() override {
    registerKindSeatLabel(gkTolb, nullptr);
    soundHost.gameKind = saved_[0];
    soundHost.playerCount = saved_[1];
    soundHost.tutorialRunning = false;
    seatPanelHost = TSeatPanelHost{};
    tolbClearState();
  }
  // The dealer is the Hinterhand; the seat after him is the Vorhand.
  static void vorhand(int seat) { tolbRegion().dealer = seat == 1 ? 3 : seat - 1; }

 private:
  std::array<int, 2> saved_{};
};

// The game's own state decides the bubble: while the seats bid, the Vorhand
// says so; before, the label read fields nobody filled and never showed.
TEST_F(TolbSeatLabels, TheBiddingShowsWhoIsVorhand) {
  soundHost.gameKind = gkTolb;
  tolbPhase() = 6;
  vorhand(1);
  TSeatLabelView v = seatlabel(1);
  EXPECT_TRUE(v.bubbleShown);
  EXPECT_EQ(v.bubbleText, "!Vorhand");
  EXPECT_FALSE(v.nameShown) << "seat 1 has no name label";
  EXPECT_FLOAT_EQ(v.bubbleEmphasis, 0.9f);
  EXPECT_FLOAT_EQ(v.bubbleScale, 10.0f / 19.0f);
  EXPECT_FALSE(seatlabel(2).bubbleShown);
  vorhand(3);
  v = seatlabel(3);
  EXPECT_EQ(v.bubbleText, "!Vorhand");
  EXPECT_FLOAT_EQ(v.bubbleEmphasis, 0.9f);
  EXPECT_FALSE(seatlabel(1).bubbleShown);

  tolbPhase() = 2;
  EXPECT_FALSE(seatlabel(3).bubbleShown) << "not while the cards are dealt";
  tolbPhase() = 6;
  soundHost.tutorialRunning = true;
  EXPECT_FALSE(seatlabel(3).bubbleShown) << "not in a tutorial";
}

// Seat 1 on turn after the bidding is told what it bid and where it sits.
TEST_F(TolbSeatLabels, SeatOneIsToldItsBidAndPosition) {
  soundHost.gameKind = gkTolb;
  tolbPhase() = 7;
  tolbAkspieler() = 1;
  cg.gs.q.question = 53;
  vorhand(2);  // the dealer is seat 1: Hinterhand
  tolbGame().bidReached = 23;
  EXPECT_EQ(bidbubbletext(1), "!Sie haben 23 gereizt und sind Hinterhand.");
  vorhand(3);
  EXPECT_EQ(bidbubbletext(1), "!Sie haben 23 gereizt und sind Mittelhand.");
  tolbGame().gameType = tgGrand;
  tolbRegion().specialGame.set("R");
  EXPECT_EQ(bidbubbletext(1), "!Sie sind Mittelhand.");
  EXPECT_EQ(bidbubbletext(3), "!Vorhand");
  cg.gs.q.question = 44;
  EXPECT_EQ(bidbubbletext(1), "");
}

// Another game at the table shows no bubble, whatever Tolb's state holds.
TEST_F(TolbSeatLabels, OtherGamesShowNoBubble) {
  soundHost.gameKind = gkMauMau;
  tolbPhase() = 6;
  vorhand(1);
  EXPECT_FALSE(seatlabel(1).bubbleShown);
}

}  // namespace
