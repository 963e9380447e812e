// Seat info panels and seat labels.
#include <gtest/gtest.h>

#include <map>

#include "core/seatpanels.h"
#include "core/soundhost.h"
#include "core/tests/soundfixture.h"

namespace {

// Checks which seat panels and turn markers are visible, how strongly a panel fades and what label
// each seat gets. The fixture fills the hooks of the two global hosts with lambdas over its own
// members, so visibility set by the tested code lands in `visible`, while a test steers the
// outcome through `fade` and `mouseSeat`. Those lambdas hold `this`, so both hosts are reset after
// a test as well as before it.
class SeatPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSoundHost();
    seatPanelHost = TSeatPanelHost{};
    soundHost.ipanelDlg = 7;
    for (int i = 1; i <= 6; ++i) soundHost.seatPanelIds[i] = 20 + i;
    for (int i = 1; i <= 11; ++i) soundHost.turnMarkerIds[i] = 40 + i;
    soundHost.setVisible = [this](int, int el, bool v) { visible[el] = v; };
    soundHost.elementFade = [this](int, int el) { return fade[el]; };
    seatPanelHost.isShown = [this](int, int el) { return visible[el]; };
    seatPanelHost.seatUnderMouse = [this] { return mouseSeat; };
    seatPanelHost.playerName = [](int seat) { return "Spieler" + std::to_string(seat); };
  }
  void TearDown() override {
    resetSoundHost();
    seatPanelHost = TSeatPanelHost{};
  }
  std::map<int, bool> visible;
  std::map<int, float> fade;
  int mouseSeat = 0;
};

}  // namespace

TEST_F(SeatPanels, OnlyThePanelUnderTheMouseShows) {
  soundHost.playerCount = 4;
  mouseSeat = 3;
  updateseatpanels();
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(visible[20 + i], i == 3) << i;
  // `count` looks for the key without inserting it, so this fails if panel 5 is touched at all,
  // even just to hide it.
  EXPECT_EQ(visible.count(25), 0u) << "seats above the player count are left alone";
  fade[23] = 0.4f;
  EXPECT_FLOAT_EQ(seatpanelfade(3), 0.4f);
  EXPECT_FLOAT_EQ(seatpanelfade(2), 0.0f);
  EXPECT_FLOAT_EQ(seatpanelfade(7), 1.0f);
  mouseSeat = 0;
  updateseatpanels();
  EXPECT_FALSE(visible[23]);

  // The tutorial's marked seat and Canasta's team panels show too.
  soundHost.tutorialRunning = true;
  // The mouse is still over no seat, so only the tutorial mark can bring panel 2 up.
  seatPanelHost.tutorialMarkedSeat = [] { return 2; };
  updateseatpanels();
  EXPECT_TRUE(visible[22]);
  soundHost.tutorialRunning = false;
  soundHost.gameKind = 4;
  seatPanelHost.canastaTeamPanel = [](int seat) { return seat == 1 || seat == 3; };
  updateseatpanels();
  EXPECT_TRUE(visible[21] && visible[23] && !visible[22] && !visible[24]);

  // Markers are switched on by hand first, because a missing key would also read as false.
  for (int i = 1; i <= 4; ++i) visible[40 + i] = true;
  hideTurnMarkers();
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(visible[40 + i]);
}

TEST_F(SeatPanels, LabelsForSeatsTwoToPlayerCount) {
  soundHost.playerCount = 3;
  std::vector<TSeatLabelView> drawn;
  seatPanelHost.drawLabel = [&](const TSeatLabelView& v) { drawn.push_back(v); };
  seatPanelHost.seatLabelMode = 1;
  for (int seat = 1; seat <= 4; ++seat) drawseatlabel(seat);
  // Four calls give two labels: seat 1 gets none, and seat 4 is above the player count of 3.
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].seat, 2);
  EXPECT_EQ(drawn[0].name, "!Spieler2");
  EXPECT_FLOAT_EQ(drawn[0].emphasis, 1.0f);
  // "!Spieler3" has 9 characters, 4 more than 5, so the shift is -20 / 639, about -0.031.
  EXPECT_NEAR(drawn[1].shift, -5.0f * (9 - 5) / 639.0f, 1e-6) << "seat 3 moves by its length";

  // Without the label mode a label shows only with its panel or the scores.
  seatPanelHost.seatLabelMode = 0;
  EXPECT_FALSE(seatlabel(2).nameShown);
  visible[22] = true;
  fade[22] = 0.5f;
  EXPECT_TRUE(seatlabel(2).nameShown);
  EXPECT_FLOAT_EQ(seatlabel(2).emphasis, 0.5f);
  seatPanelHost.scoreListFade = [] { return 0.8f; };
  // Seat 3's panel is hidden, so its emphasis comes from the score list alone.
  EXPECT_FLOAT_EQ(seatlabel(3).emphasis, 0.8f);

  // A player who left a network game shows his other name form.
  soundHost.networkGame = true;
  soundHost.isSeatDropped = [](int seat) { return seat == 2; };
  seatPanelHost.alternativeName = [](int) { return std::string("Gast"); };
  EXPECT_EQ(seatlabel(2).name, std::string("!\x01 Gast"));
  // Poker draws its own plates.
  soundHost.gameKind = 8;
  EXPECT_FALSE(seatlabel(2).nameShown);
}

