// Tolb's part of the seat labels: the position bubble.
#include <gtest/gtest.h>

#include <array>

#include "core/gamekinds.h"
#include "core/seatpanels.h"
#include "core/soundhost.h"
#include "games/tolb/tolblabels.h"

namespace {

class TolbSeatLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {soundHost.gameKind, soundHost.playerCount, soundHost.akspieler};
    soundHost.playerCount = 3;
    soundHost.akspieler = 1;
    soundHost.networkGame = false;
    soundHost.tutorialRunning = false;
    seatPanelHost = TSeatPanelHost{};
    tolbRegisterSeatLabels();
  }
  void TearDown() override {
    registerKindSeatLabel(gkTolb, nullptr);
    soundHost.gameKind = saved_[0];
    soundHost.playerCount = saved_[1];
    soundHost.akspieler = saved_[2];
    soundHost.tutorialRunning = false;
    seatPanelHost = TSeatPanelHost{};
  }

 private:
  std::array<int, 3> saved_{};
};

TEST_F(TolbSeatLabels, PositionBubble) {
  soundHost.gameKind = gkTolb;
  seatPanelHost.tolbPhase = 6;
  seatPanelHost.vorhandSeat = 1;
  TSeatLabelView v = seatlabel(1);
  EXPECT_TRUE(v.bubbleShown);
  EXPECT_EQ(v.bubbleText, "!Vorhand");
  EXPECT_FALSE(v.nameShown) << "seat 1 has no name label";
  EXPECT_FLOAT_EQ(v.bubbleEmphasis, 0.9f);
  EXPECT_FLOAT_EQ(v.bubbleScale, 10.0f / 19.0f);
  EXPECT_FALSE(seatlabel(2).bubbleShown);

  // In play, seat 1 on turn is told what it bid and where it sits.
  seatPanelHost.tolbPhase = 7;
  seatPanelHost.openQuestion = 53;
  seatPanelHost.vorhandSeat = 2;
  seatPanelHost.seat1Position = 3;
  seatPanelHost.bidReached = 23;
  soundHost.akspieler = 1;
  EXPECT_EQ(bidbubbletext(1), "!Sie haben 23 gereizt und sind Hinterhand.");
  seatPanelHost.gameType = 11;
  seatPanelHost.markText = "R";
  EXPECT_EQ(bidbubbletext(1), "!Sie sind Hinterhand.");
  EXPECT_EQ(bidbubbletext(2), "!Vorhand");
  seatPanelHost.giveUpText = "!Schenken?";
  EXPECT_EQ(bidbubbletext(1), "!Schenken?");
  soundHost.tutorialRunning = true;
  EXPECT_EQ(bidbubbletext(2), "");
  soundHost.tutorialRunning = false;
  seatPanelHost.tolbPhase = 2;
  EXPECT_FALSE(seatlabel(2).bubbleShown) << "not while the cards are dealt";
}

// Another game at the table shows no bubble, whatever the Tolb fields hold.
TEST_F(TolbSeatLabels, OtherGamesShowNoBubble) {
  soundHost.gameKind = gkMauMau;
  seatPanelHost.tolbPhase = 6;
  seatPanelHost.vorhandSeat = 1;
  EXPECT_FALSE(seatlabel(1).bubbleShown);
}

}  // namespace
