// Golden placements: the numbers below were worked out by hand from the
// layout rules (arc parameter, per-game factors, camera corrections, nudges).
#include "table/tests/tablefixture.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "table/cardops.h"

namespace tabletest {
namespace {

// Halves to the even neighbour in every rounding mode of the processor.
TEST(NearestEven, HalvesGoToTheEvenNeighbourInEveryRoundingMode) {
  const float cases[][2] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, -0.0f}, {-1.5f, -2}, {-2.5f, -2},
                            {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {7, 7},        {-0.2f, -0.0f}, {16777216, 16777216}};
  const int old = std::fegetround();
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    for (const auto& c : cases) {
      const float r = nearestEven(c[0]);
      EXPECT_EQ(r, c[1]) << c[0] << " in mode " << mode;
      EXPECT_EQ(std::signbit(r), std::signbit(c[1])) << c[0];
    }
    EXPECT_TRUE(std::isnan(nearestEven(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(nearestEven(std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
  }
  std::fesetround(old);
}



class LayoutTest : public TableTest {};


TEST_F(LayoutTest, BlackjackPlacesTheTargetSlotBeforeTheFlight) {
  game(gkBlackjack, 4);
  d().dealerSeat = 2;
  tableLink().blackjackCardFaceUp = [](int, int slot) { return slot != 2; };
  fill(11, deck(10));
  fill(2, {card(1, 1)});
  // The dealer's second card lies face down a card's width beside the first,
  // whose face stays in sight (the step goes by the slot, also when the deal
  // places one card at a time).
  movecard(11, 10, 2, 2, true, 2, mkDeal, 0, 0, 0);
  const TCardPlacement& real = pileCardAt(pileAt(2), 2).place;
  expectPlacement(real.pos, 140, 0, 1.6f, 2, -180, 0);
  EXPECT_EQ(std::memcmp(&real, &pileCardAt(pileAt(-2), 2).place, sizeof real), 0);
  // Seat 1's face-up cards lie in front, jittered sideways, each one card
  // step further up the table and to the right than the one before, and
  // above it, so that the earlier ones keep their corner in sight.
  movecard(11, 9, 1, 1, true, 2, mkDeal, 0, 0, 0);
  movecard(11, 8, 1, 2, true, 2, mkDeal, 0, 0, 0);
  movecard(11, 7, 1, 3, true, 2, mkDeal, 0, 0, 0);
  const TPlacement& q = pileCardAt(pileAt(1), 1).place.pos;
  const TPlacement& second = pileCardAt(pileAt(1), 2).place.pos;
  EXPECT_NEAR(q.x, 50, 15);
  EXPECT_FLOAT_EQ(q.y, 110 - 60 + 20 + 100);
  EXPECT_FLOAT_EQ(q.a2, 0);
  EXPECT_FLOAT_EQ(second.y, q.y - 20 - 85);
  EXPECT_NEAR(second.x, 50 + 55, 15);
  EXPECT_GT(second.z, q.z);
  // Behind the raised face-down second card the third would hide: it lies
  // to the right of the second instead.
  const TPlacement& third = pileCardAt(pileAt(1), 3).place.pos;
  EXPECT_FLOAT_EQ(third.y, 110 - 120 + 100);
  EXPECT_NEAR(third.x, 50 + 2 * 55 + 125, 15);
  EXPECT_GT(third.z, second.z);
}

TEST_F(LayoutTest, TwoPlayersSitStraightAcross) {
  game(gkMauMau, 2);
  seatplacement(pileAt(2), false, 0);
  // t = 0: x 770, z -1260, turned to face the viewer by the compression.
  expectPlacement(pileAt(2).homePlacement, 770, 125, -1260, 9, 0.91f * 180 + 16.65f, 0);
}

TEST_F(LayoutTest, HandFanOfOneTwoAndThreeCards) {
  game(gkMauMau, 3);
  struct Fan {
    int n, i;
    float x, y, z, a1, a2, a3;
  };
  const Fan fans[] = {
      {1, 1, 36, -3.6448f, 7.671f, 3.6f, -8.7f, -7.5f},
      {2, 1, -60, -1.5451f, -3.809f, -2.5f, 14.5f, 12.5f},
      {2, 2, 60, -1.5451f, 22.191f, 6, -14.5f, -12.5f},
      {3, 1, -96, 2.1289f, -5.3342f, -4, 23.2f, 20},
      {3, 2, 0, -5, -1, 0, 0, 0},
      {3, 3, 96, 2.1289f, 54.8258f, 9.6f, -23.2f, -20},
  };
  for (const Fan& f : fans) {
    SCOPED_TRACE(testing::Message() << f.n << " cards, card " << f.i);
    TCardPlacement out{};
    handfan(pileAt(1), f.i, out, float(f.n));
    expectPlacement(out.pos, f.x, f.y, f.z, f.a1, f.a2, f.a3);
    EXPECT_EQ(out.sideways, 1);
    EXPECT_FLOAT_EQ(out.taper, 0.4f);
    EXPECT_FLOAT_EQ(out.bend, 6);
  }
}

TEST_F(LayoutTest, SeatplacementKeepsIdsAndMeldFields) {
  game(gkRomme, 4);
  fill(3, {card(1, 1), card(2, 1), card(3, 1)});
  for (int i = 1; i <= 3; ++i) {
    pileCardAt(pileAt(3), i).place.cardId = 100 + i;
    pileCardAt(pileAt(3), i).place.hi = 20 + i;
    pileCardAt(pileAt(3), i).place.slot = i;
  }
  seatplacement(pileAt(3), false, 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(pileCardAt(pileAt(3), i).place.cardId, 100 + i);
    EXPECT_EQ(pileCardAt(pileAt(3), i).place.hi, 20 + i);
    EXPECT_EQ(pileCardAt(pileAt(3), i).place.slot, i);
  }
  // The middle card of an odd hand is not tilted.
  EXPECT_EQ(pileCardAt(pileAt(3), 2).place.pos.a1, 0);
}

TEST_F(LayoutTest, SeatClasses) {
  const struct {
    int players;
    std::vector<int> classes;  // seats 2..players
  } cases[] = {{2, {4}}, {3, {2, 6}}, {4, {2, 4, 6}}, {5, {2, 3, 5, 6}}, {6, {2, 3, 4, 5, 6}}};
  for (const auto& c : cases) {
    d().playerCount = c.players;
    for (int s = 2; s <= c.players; ++s) EXPECT_EQ(seatclass(s), c.classes[s - 2]) << c.players << " players";
  }
}

TEST_F(LayoutTest, DeckStackHeights) {
  game(gkBlackjack, 3);
  const struct {
    int decks;
    bool v17;
    float per;
  } cases[] = {{1, false, 2}, {3, false, 1.4f}, {2, false, 1.8f}, {3, true, 1.8f}, {2, true, 2}};
  for (const auto& c : cases) {
    d().blackjackDeckCount = c.decks;
    d().siebzehnUndVier = c.v17;
    EXPECT_FLOAT_EQ(blackjackcardscale(10), 10 * c.per);
  }
}

TEST_F(LayoutTest, CanastaDeckDiscardsAndCrosswiseTwo) {
  game(gkCanasta, 4);
  layouttable(true);
  // In a 4:3 window the stock lies further in from the rim.
  expectPlacement(pileAt(11).homePlacement, 19, 274, -200, -80, -6, 0);
  expectPlacement(pileAt(13).homePlacement, 140, 274, -304, -80, -6, 0);
  EXPECT_FLOAT_EQ(pileCardAt(pileAt(11), 3).place.pos.a3, 28);
  // A discarded Two lies crosswise, the others lie within a few degrees.
  fill(13, {card(9, 1), card(5, 2)});
  layouttable(false);
  EXPECT_GE(pileCardAt(pileAt(13), 1).place.pos.a3, 95);
  EXPECT_LE(pileCardAt(pileAt(13), 1).place.pos.a3, 104);
  EXPECT_GE(pileCardAt(pileAt(13), 2).place.pos.a3, 5);
  EXPECT_LE(pileCardAt(pileAt(13), 2).place.pos.a3, 14);
  // The side view moves deck and discard pile nearer.
  d().cameraMode = cmSide;
  layouttable(false);
  expectPlacement(pileAt(11).homePlacement, 99, 274, 120, -80, -6, 0);
}

TEST_F(LayoutTest, PokerCommunityCardsKeepTheirPlacesOverAViewChange) {
  game(gkPoker, 6);
  layouttable(true);
  expectPlacement(pileAt(11).homePlacement, 85, 274, -350, -80, -6, 0);
  // The board lies in the table's middle, clear of the player's cards and chips.
  expectPlacement(pileAt(12).homePlacement, 730, 177, -1030, -80, -6, 0);
  fill(12, {card(1, 1), card(2, 1), card(3, 1)});
  const float xs[5] = {-370, -180, 10, 200, 390};
  for (int round = 0; round < 2; ++round) {
    for (int i = 1; i <= 5; ++i) {
      const TPlacement& q = pileCardAt(pileAt(12), i).place.pos;
      EXPECT_FLOAT_EQ(q.x, xs[i - 1]);
      EXPECT_GE(q.y, -17);
      EXPECT_LE(q.y, 0);
      // Each card a step above the one before, side by side with its left
      // neighbour: laid level they met in the depth buffer.
      EXPECT_FLOAT_EQ(q.z, -97 + 1.5f * float(i));
    }
    d().cameraMode = cmSide;
    layouttable(false);
  }
  // No card was dealt again.
  EXPECT_EQ(pileAt(12).count, 3);
  EXPECT_EQ(pileCardAt(pileAt(12), 2).code.t, 2);
}

TEST_F(LayoutTest, NetworkGameKeepsTheDeck) {
  game(gkMauMau, 3);
  d().netActive = true;
  fill(11, deck(32));
  layouttable(true);
  EXPECT_EQ(pileAt(11).count, 32);
  EXPECT_EQ(pileCardAt(pileAt(11), 9).code.t, deck(32)[8].t);
  EXPECT_EQ(pileAt(12).count, 0);
}

TEST_F(LayoutTest, SlidersAtFiftyChangeNothing) {
  game(gkMauMau, 3);
  layouttable(true);
  const TPlacement p15 = pileAt(15).homePlacement;
  expectPlacement(p15, -160, 274, -470, -89, -5, 0);
  d().sliders[2] = 60;  // varz raises the table by 2 per step
  layouttable(true);
  EXPECT_FLOAT_EQ(pileAt(15).homePlacement.y, 294);
}

TEST_F(LayoutTest, SecondCentrePileWithOneCardStaysFinite) {
  game(gkMauMau, 3);
  fill(13, {card(1, 1)});
  layouttable(false);
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(std::isfinite(pileCardAt(pileAt(13), i).place.pos.a3)) << i;
}

TEST_F(LayoutTest, RotateSlotsMovesPlacementsNotIds) {
  for (int i = 1; i <= 6; ++i) {
    pileCardAt(pileAt(5), i).place.pos.x = float(i);
    pileCardAt(pileAt(5), i).place.cardId = i;
    pileCardAt(pileAt(1), i).place.pos.x = float(i);
  }
  rotateslots(5, 2, 6);
  const float want[6] = {1, 6, 2, 3, 4, 5};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_FLOAT_EQ(pileCardAt(pileAt(5), i).place.pos.x, want[i - 1]) << i;
    EXPECT_EQ(pileCardAt(pileAt(5), i).place.cardId, i);
  }
  rotateslots(1, 2, 6);
  for (int i = 1; i <= 6; ++i) EXPECT_FLOAT_EQ(pileCardAt(pileAt(1), i).place.pos.x, float(i));
}

TEST_F(LayoutTest, TrickSpotSpinsTheGivenTurns) {
  game(gkDoppelkopf, 4);
  kt::seedRandom(3);
  TCardPlacement once{}, thrice{};
  trickspot(3, 1, once);
  kt::seedRandom(3);
  trickspot(3, 3, thrice);
  EXPECT_NEAR(once.pos.a3 - thrice.pos.a3, 1080, 0.01);
  EXPECT_FLOAT_EQ(once.pos.x, thrice.pos.x);
}

// An unseen table skips the table pile's spots but must draw exactly as many
// cosmetic numbers as the spots would, or every later remark and flight path
// of a self-played match would differ from a drawn one.
TEST_F(LayoutTest, SkippedTrickSpotsDrawWhatTheSpotsDraw) {
  const struct {
    int kind;
    bool skips;
  } cases[] = {{gkTolb, true},      {gkHearts, true},  {gkDoppelkopf, true}, {gkSchafkopf, true},
               {gkJass, true},      {gkMauMau, true},  {gkSchnapsen, false}, {gkWar, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    game(c.kind, 3);
    kt::cosmeticRandom().reseed(17);
    const bool skipped = skipTrickspots(40);
    ASSERT_EQ(skipped, c.skips);
    if (!skipped) {
      EXPECT_EQ(kt::cosmeticRandom().next64(), kt::RandomStream(17).next64());  // nothing drawn
      continue;
    }
    const uint64_t afterSkip = kt::cosmeticRandom().next64();
    kt::cosmeticRandom().reseed(17);
    TCardPlacement spot{};
    for (int i = 0; i < 40; ++i) trickspot(1, 1, spot);
    EXPECT_EQ(kt::cosmeticRandom().next64(), afterSkip);
  }
}

TEST_F(LayoutTest, IllegalPileReportsAndLeavesPlacementAlone) {
  TPlacement out{1, 2, 3, 4, 5, 6};
  fxl_getplayerpos(21, 1, out);
  expectPlacement(out, 1, 2, 3, 4, 5, 6);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "fxl_getplayerpos:illegal playerid");
}

}  // namespace
}  // namespace tabletest
