#include "table/tests/tablefixture.h"

#include <cmath>

#include "core/pilecopy.h"
#include "table/cardops.h"

namespace tabletest {
namespace {


class AnimationTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    game(gkMauMau, 3);
    fill(11, deck(10));
  }
  TCardAnim& anim(int pile, int slot) { return pileCardAt(pileAt(pile), slot).anim; }
  // Frames from queueing until the card's move has landed.
  int framesToLand(int pile, int slot) {
    int f = 0;
    while (anim(pile, slot).moving && f < 10000) frame(), ++f;
    return f;
  }
};

TEST_F(AnimationTest, FlightTimeFollowsTheFrameRate) {
  const struct {
    float fps, speed;
    int frames;
  } cases[] = {{60, 12, 50}, {30, 12, 25}, {60, 50, 12}};
  int slot = 10;
  for (const auto& c : cases) {
    d().frameRate = c.fps;
    d().cardSpeed = c.speed;
    movecard(11, slot, 12, 11 - slot, true, 2, mkDeal, 0, 0, 0);
    EXPECT_EQ(framesToLand(11, slot), c.frames) << c.fps << " fps, speed " << c.speed;
    --slot;
  }
}

TEST_F(AnimationTest, StartDelayAndHoldAtTarget) {
  d().cardSpeed = 10;  // a tenth of a second moves the progress by 0.1
  movecard(11, 10, 12, 1, true, 2, mkDeal, 0.1f, 0, 0.5f);
  int started = -1, reached = -1, landed = -1;
  for (int f = 1; f <= 400 && landed < 0; ++f) {
    frame();
    const TCardAnim& a = anim(11, 10);
    if (started < 0 && a.started) started = f;
    if (reached < 0 && a.progress >= 0.99998f) reached = f;
    if (!a.moving) landed = f;
  }
  // 0.1 s at 60 frames per second (the last step may fall either side of 0).
  EXPECT_NEAR(started, 6, 1);
  // One second of flight, then held 0.5 s just short of the target.
  EXPECT_NEAR(reached - started, 59, 1);
  EXPECT_NEAR(landed - reached, 30, 1);
  EXPECT_EQ(pileAt(12).count, 1);
}

TEST_F(AnimationTest, ThePoseStartsAtTheSourceAndIsRecomputedEachFrame) {
  d().cardSpeed = 12;
  TPileCard& c = pileCardAt(pileAt(11), 10);
  c.place.pos = TPlacement{10, 20, 30, 0, 0, 0};
  pileCardAt(pileAt(12), 1).place.pos = TPlacement{110, 20, 30, 0, 0, 0};
  movecard(11, 10, 12, 1, false, 2, mkDeal, 0, 0, 0);  // unstyled: a straight path
  frame();
  EXPECT_FLOAT_EQ(c.anim.pose.x, 10);
  // Sampled at a fixed rate: at progress p the shape time s = (p - 0.15) / 0.85.
  for (int f = 2; f <= 30; ++f) frame();
  const float p = c.anim.progress - frameFactor * 12;  // the pose uses the progress before the step
  const float s = (p - 0.15f) / 0.85f;
  EXPECT_NEAR(c.anim.pose.x, 10 + 100 * s, 1e-3);
}

TEST_F(AnimationTest, SampledPosesOfStyledFlights) {
  // Decoded by hand: 0x2020 arc, 0x200 thrown, 0x4040 wiggle at fixed times.
  TPileCard P0{}, P1{}, c{};
  P0.place.pos = TPlacement{0, 0, 0, 0, 0, 0};
  P1.place.pos = TPlacement{100, 0, 0, 90, 0, 0};
  c.anim.fromPile = 11, c.anim.toPile = 12, c.anim.fromIndex = 1, c.anim.toIndex = 1;
  c.anim.pathStyle = 0x2020;
  flightpose(c, P0, P1, 0.5f, mkDeal);
  const float s = (0.5f - 0.15f) / 0.85f;
  EXPECT_NEAR(c.anim.pose.x, 100 * s, 1e-3);
  EXPECT_NEAR(c.anim.pose.z, 500, 1e-2);  // 500 sin^2(pi/2)
  EXPECT_NEAR(c.anim.pose.a1, 90 * s, 1e-3);
  // Fast turn: the first angle arrives half way.
  c.anim.pathStyle = 0x400;
  flightpose(c, P0, P1, 0.6f, mkDeal);
  EXPECT_NEAR(c.anim.pose.a1, 90, 1e-3);
  // Early wiggle below t = 0.2.
  c.anim.pathStyle = 0x4040;
  flightpose(c, P0, P1, 0.1f, mkDeal);
  EXPECT_NEAR(c.anim.pose.x, 150 * std::sin(5 * 3.14159f * 0.1f), 1e-3);
  // The Blackjack arc is lower.
  setCurrentGameKind(gkBlackjack);
  c.anim.pathStyle = 0x2020;
  flightpose(c, P0, P1, 0.5f, mkDeal);
  EXPECT_NEAR(c.anim.pose.z, 140, 1e-2);
  // A parabola returns to its start.
  setCurrentGameKind(gkMauMau);
  c.anim.pathStyle = 0;
  flightpose(c, P0, P1, 1.0f, mkParabola);
  EXPECT_NEAR(c.anim.pose.x, 0, 1e-3);
  EXPECT_NEAR(c.anim.pose.bend, 0, 1e-3);
}

TEST_F(AnimationTest, ShadowSlotsOfCentrePilesAreNotAnimated) {
  TCardAnim& stale = pileCardAt(pileAt(-11), 3).anim;
  stale.moving = 1;
  stale.flightMode = 1;
  stale.animKind = 0;
  for (int f = 0; f < 5; ++f) frame();
  EXPECT_FLOAT_EQ(stale.progress, 0);
  // The same block in a seat's shadow pile is animated.
  fill(1, {card(1, 1), card(2, 1), card(3, 1)});
  TCardAnim& seat = pileCardAt(pileAt(-1), 3).anim;
  seat = stale;
  frame();
  EXPECT_GT(seat.progress, 0);
}

TEST_F(AnimationTest, TolbTopViewSlideCompletesInOneFrame) {
  game(gkTolb, 3);
  d().cameraMode = cmTop;
  pileAt(2).homePlacement = TPlacement{0, 0, 0, 0, 0, 0};
  startslide(TPlacement{100, 50, 0, 0, 0, 0}, 2, 200);
  frame();
  EXPECT_FLOAT_EQ(pileAt(2).shownPlacement.x, 100);
  frame();
  EXPECT_EQ(pileAt(2).slide.active, 0);
  EXPECT_FLOAT_EQ(pileAt(2).homePlacement.x, 100);
  EXPECT_FLOAT_EQ(pileAt(-2).homePlacement.x, 100);
}

TEST_F(AnimationTest, HoverLiftRisesSwaysAndSinksBackToRest) {
  fill(1, {card(1, 1), card(2, 1), card(3, 1)});
  TCardAnim& a = anim(1, 2);
  // Sinking a resting card is ignored.
  startflip(1, 1, 2);
  EXPECT_EQ(a.moving, 0);
  startflip(0, 1, 2);
  for (int f = 0; f < 8; ++f) frame();  // 1/8 s at 60 frames per second: the 8th frame reaches the top
  frame();
  EXPECT_EQ(a.animKind, 2);
  EXPECT_FLOAT_EQ(a.pose.y, -40);
  startflip(1, 1, 2);
  int f = 0;
  while (a.moving && f < 100) frame(), ++f;
  EXPECT_EQ(a.moving, 0);
  EXPECT_FLOAT_EQ(a.pose.y, 0);
  EXPECT_EQ(f, 9);  // 8 frames down, then one frame that starts at 0 and ends the lift
  // A later hover lifts it again.
  startflip(0, 1, 2);
  frame();
  EXPECT_EQ(a.moving, 1);
  EXPECT_LT(a.pose.y, 0.5f);
}

TEST_F(AnimationTest, DeckCardsAreLiftedOffTheStack) {
  startflip(0, 11, 0);
  for (int f = 0; f < 10; ++f) frame();
  EXPECT_FLOAT_EQ(anim(11, 10).pose.z, 40);
  EXPECT_FLOAT_EQ(anim(11, 10).pose.y, 0);
}

TEST_F(AnimationTest, ShuffleSoundsOnlyForTheLowestCards) {
  instant();
  for (int i = 1; i <= 10; ++i) movecard(11, i, 11, i, false, 5, mkShift, 0, 0, 0);
  sounds.clear();
  runToRest();
  int leg = 0;
  for (const Sound& s : sounds) leg += s.effect == 10;
  EXPECT_EQ(leg, 3);
  EXPECT_EQ(pileAt(11).count, 10);
}

TEST_F(AnimationTest, SpinAngleOutsideChipGames) {
  d().frameRate = 30;
  frame();
  EXPECT_FLOAT_EQ(d().spinAngle, 1);
  setCurrentGameKind(gkPoker);
  int chips = 0;
  tableLink().chipTick = [&] { ++chips; };
  frame();
  EXPECT_FLOAT_EQ(d().spinAngle, 1);
  EXPECT_EQ(chips, 1);
}

TEST_F(AnimationTest, AFlightWhosePileShrankBelowItStillLands) {
  // A hand plays its first card; the card above flies slower and its slot
  // falls outside the count when the played card lands.
  instant();
  fill(1, {card(1, 1), card(2, 1)});
  movecard(1, 1, 12, 1, true, 2, mkDeal, 0, 0, 0);
  pileAt(-1).count = 1;
  pileCardAt(pileAt(-1), 1).code = card(2, 1);
  movecard(1, 2, -1, 1, false, 2, mkShift, 0.5f, 0, 0);
  anim(1, 2).speed = 10;
  runToRest();
  EXPECT_EQ(pileAt(1).count, 1);
  EXPECT_EQ(pileCardAt(pileAt(1), 1).code.t, 2);
  EXPECT_EQ(pileCardAt(pileAt(12), 1).code.t, 1);
}

// An instant table visits only the piles whose cards may move: a lift started
// there rises as on a drawn table, stops while its slot lies above the pile's
// count, and goes on once the slot is counted again. So too where the table
// is never drawn and a frame that finds nothing noted as moving ends early.
TEST_F(AnimationTest, OnAnInstantTableALiftRisesAndWaitsOutAHiddenSlot) {
  instant();
  for (const bool unseen : {false, true}) {
    SCOPED_TRACE(unseen ? "unseen" : "drawn");
    tableLink().placementsUnseen = unseen;
    fill(1, {card(1, 1), card(2, 1), card(3, 1)});
    TCardAnim& a = anim(1, 3);
    startflip(0, 1, 3);
    frame();
    const float risen = a.progress;
    EXPECT_GT(risen, 0);
    pileAt(1).count = 2;
    for (int f = 0; f < 20; ++f) frame();
    EXPECT_FLOAT_EQ(a.progress, risen);
    pileAt(1).count = 3;
    for (int f = 0; f < 9; ++f) frame();
    EXPECT_EQ(a.animKind, 2);
    EXPECT_FLOAT_EQ(a.pose.y, -40);
  }
}

// A pile slides on an unseen instant table though no card of it moves, and
// though a pile no frame visits is still noted as moving.
TEST_F(AnimationTest, OnAnUnseenInstantTableASlideEndsWithNoCardMoving) {
  game(gkTolb, 3);
  instant();
  tableLink().placementsUnseen = true;
  notePileMotion(6, 1);
  pileAt(2).homePlacement = TPlacement{0, 0, 0, 0, 0, 0};
  startslide(TPlacement{100, 50, 0, 0, 0, 0}, 2, 200);
  frame();
  frame();
  EXPECT_EQ(pileAt(2).slide.active, 0);
  EXPECT_FLOAT_EQ(pileAt(2).homePlacement.x, 100);
  EXPECT_FLOAT_EQ(pileAt(-2).homePlacement.y, 50);
}

// Cards a pile takes over in flight fly on there: a copied seat pile, and a
// record sorted into a pile.
TEST_F(AnimationTest, OnAnInstantTableRecordsTakenOverInFlightStillLand) {
  instant();
  fill(1, {card(1, 1), card(2, 1), card(3, 1)});
  startflip(0, 1, 2);
  frame();
  ASSERT_EQ(anim(1, 2).moving, 1);
  copyPileInUse(pileAt(3), pileAt(1));
  TPileCard lifted = pileCardAt(pileAt(1), 2);
  lifted.code = card(5, 2);
  fill(2, {card(1, 2), card(4, 2)});
  sortinto(2, lifted, false);
  for (int f = 0; f < 9; ++f) frame();
  EXPECT_EQ(anim(3, 2).animKind, 2);
  EXPECT_EQ(anim(2, 3).animKind, 2);
}

}  // namespace
}  // namespace tabletest
