// Tolb's placements on the table: golden numbers worked out by hand from the
// layout rules (arc parameter, Tolb's factors, camera corrections, nudges).
#include <cstring>

#include "games/tolb/tolblayout.h"
#include "table/tests/tablefixture.h"

namespace tabletest {
namespace {

// Lays Tolb's own placements over the common table fixture for three players. The registration
// outlives the fixture object, so TearDown has to undo it.
class TolbLayout : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    tolbRegisterLayout();
    game(gkTolb, 3);
  }
  void TearDown() override {
    // A default TKindLayout replaces Tolb's entry, so tests that run later in the same process do
    // not inherit it.
    registerKindLayout(gkTolb, TKindLayout{});
    TableTest::TearDown();
  }
};

struct SeatCase {
  int camera, seat;
  float x, y, z, a1, a2, a3;
};

TEST_F(TolbLayout, SeatsInEveryCameraMode) {
  game(gkTolb, 3);
  const SeatCase cases[] = {
      {cmStandard, 1, 470, 265, 345, -20, 10, 1},
      {cmStandard, 2, 306.5318f, 125, -1125.9053f, 7, 217.904f, 0},
      {cmStandard, 3, 1162.6598f, 125, -975.3773f, 7, 156.096f, 0},
      {cmTop, 1, 470, 15, 250, -42, 10, 1},
      {cmTop, 2, 366.5318f, 100, -750.9053f, 7, 226.904f, -10},  // the top view brings the far seats 380 nearer
      {cmTop, 3, 1092.6598f, 125, -485.3773f, 7, 142.096f, 10},
      {cmSide, 1, 470, 265, 345, -20, 10, 1},
      {cmSide, 2, 196.5318f, 125, -1125.9053f, 7, 227.904f, 0},
      {cmSide, 3, 1202.6598f, 125, -975.3773f, 7, 141.096f, 0},
  };
  for (const SeatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera " << c.camera << " seat " << c.seat);
    // The mode has to be set first, because seatplacement works the placement out when it is
    // called. The cases share one table, so each call must also overwrite what the former camera
    // left.
    d().cameraMode = c.camera;
    seatplacement(pileAt(c.seat), false, 0);
    expectPlacement(pileAt(c.seat).homePlacement, c.x, c.y, c.z, c.a1, c.a2, c.a3);
  }
}

TEST_F(TolbLayout, TableFreshAndInTheTopView) {
  game(gkTolb, 3);
  fill(12, {card(1, 1)});
  // With true the card put on pile 12 is gone afterwards; with false, as in the widow test below,
  // the cards stay.
  layouttable(true);
  for (int p = 11; p <= 16; ++p) EXPECT_EQ(pileAt(p).count, 0) << "pile " << p;
  expectPlacement(pileAt(11).homePlacement, 40, 274, -310, -80, -6, 0);
  expectPlacement(pileAt(15).homePlacement, 360, 274, -360, -80, -6, 0);
  expectPlacement(pileAt(12).homePlacement, 550, 177, -875, -80, -6, 0);
  expectPlacement(pileAt(16).homePlacement, 550, 177, -780, -80, -6, 0);
  expectPlacement(pileAt(13).homePlacement, 550, 174, -380, -80, -6, 0);
  EXPECT_FLOAT_EQ(pileCardAt(pileAt(11), 5).place.pos.z, 10);
  EXPECT_FLOAT_EQ(pileCardAt(pileAt(11), 5).place.pos.a1, 180);
  // The slots of an empty pile are placed too: slot 7 of pile 12 lies at 7 - 98 = -91.
  EXPECT_FLOAT_EQ(pileCardAt(pileAt(12), 7).place.pos.z, 7 - 98);
  // The shadow of each seat is a full copy.
  EXPECT_EQ(std::memcmp(&pileAt(2).homePlacement, &pileAt(-2).homePlacement, sizeof(TPlacement)), 0);

  d().cameraMode = cmTop;
  layouttable(true);
  // Against the first view z rises by 105 on this pile, by 340 on pile 12 and by 150 on pile 13.
  expectPlacement(pileAt(11).homePlacement, 40, 274, -205, -80, -6, 0);
  expectPlacement(pileAt(12).homePlacement, 515, 177, -535, -80, -6, 0);
  expectPlacement(pileAt(13).homePlacement, 550, 174, -230, -80, -6, 0);
}

TEST_F(TolbLayout, WidowSecondCardIsTurned) {
  game(gkTolb, 3);
  d().phase = 4;
  fill(11, {card(1, 1), card(2, 2)});
  layouttable(false);
  EXPECT_EQ(pileAt(11).count, 2);
  EXPECT_FLOAT_EQ(pileCardAt(pileAt(11), 1).place.pos.a3, 20);
  EXPECT_FLOAT_EQ(pileCardAt(pileAt(11), 2).place.pos.a3, 50);
}

TEST_F(TolbLayout, OpenHandPlacementSideView) {
  game(gkTolb, 3);
  d().cameraMode = cmSide;
  seatplacement(pileAt(2), false, 0);
  TPlacement out{};
  // The expected values start from the home placement, so seatplacement must run first. With the
  // side-view numbers above, x is 196.5318 - 160 = 36.5318 and a2 is 227.904 - 190 = 37.904.
  getseatpos(0, 2, out);
  const TPlacement& h = pileAt(2).homePlacement;
  expectPlacement(out, h.x - 160, h.y, h.z + 100, h.a1, h.a2 - 190, h.a3);
}

// Tolb's registration leaves another game at the same table its common placements.
TEST_F(TolbLayout, OtherGamesKeepTheCommonPlacements) {
  game(gkMauMau, 3);
  seatplacement(pileAt(2), false, 0);
  EXPECT_FLOAT_EQ(pileAt(2).homePlacement.a1, 9);
  fill(12, {});
  layouttable(false);
  EXPECT_FLOAT_EQ(pileAt(15).homePlacement.x, -160);
  // Switching back shows that the layout is chosen per game: on the same pile a1 is 9 for the
  // other game and 7 for Tolb.
  game(gkTolb, 3);
  seatplacement(pileAt(2), false, 0);
  EXPECT_FLOAT_EQ(pileAt(2).homePlacement.a1, 7);
}

}  // namespace
}  // namespace tabletest
