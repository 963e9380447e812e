// The window rectangle a pass is scissored to: it must hold every pixel the
// polygons' kept parts can cover, and shrink to those parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "table/scenemath.h"
#include "table/screenbox.h"

namespace {

using Vec3 = TMat4::Vec3;

constexpr int kW = 1024, kH = 768;

TMat4 projection() { return perspective(35.25f, 4.0f / 3.0f, 1, 50); }

// Window position of an eye-space point.
void window(const Vec3& p, float& x, float& y) {
  float depth = 0;
  ASSERT_TRUE(projectToWindow(projection(), TMat4{}, p.x, p.y, p.z, kW, kH, x, y, depth));
}

bool holds(const TScreenBox& b, float x, float y) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; }

TEST(ScreenBox, HoldsAPolygonInFrontOfTheEyeWithAPixelToSpare) {
  TScreenBox box(projection(), 0, 0, kW, kH);
  EXPECT_TRUE(box.empty());
  const Vec3 quad[4] = {{-1, -0.5f, -8}, {1, -0.5f, -8}, {1.2f, 0.7f, -9}, {-0.8f, 0.6f, -9}};
  box.addPolygon(quad, 4);
  ASSERT_FALSE(box.empty());
  float minX = kW, maxX = 0, minY = kH, maxY = 0;
  for (const Vec3& p : quad) {
    float x = 0, y = 0;
    window(p, x, y);
    EXPECT_TRUE(holds(box, x, y)) << x << " " << y;
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  EXPECT_LE(box.x0, minX - 1);
  EXPECT_GE(box.x0, minX - 2);
  EXPECT_GE(box.x1, maxX + 1);
  EXPECT_LE(box.x1, maxX + 2);
  EXPECT_LE(box.y0, minY - 1);
  EXPECT_GE(box.y1, maxY + 1);
  EXPECT_FALSE(box.whole());
}

TEST(ScreenBox, KeepsOnlyWhatLiesAboveThePlane) {
  // A table top tilted away from the eye; the plane is its frame's z = -0.1.
  TMat4 frame;
  frame.translate(0, -1, -6).rotate(-55, 1, 0, 0);
  const TEyePlane plane = framePlane(frame, -0.1f);
  EXPECT_GT(plane.at(frame.apply(0.3f, 0.2f, 0)), 0);
  EXPECT_LT(plane.at(frame.apply(0.3f, 0.2f, -0.2f)), 0);
  // A wall that reaches from 1 above the plane to 3 below it, and one wholly below.
  auto wall = [&](float top, float bottom, Vec3* q) {
    q[0] = frame.apply(-0.5f, 0, top), q[1] = frame.apply(0.5f, 0, top);
    q[2] = frame.apply(0.5f, 0, bottom), q[3] = frame.apply(-0.5f, 0, bottom);
  };
  Vec3 q[4];
  wall(0.9f, -3.1f, q);
  TScreenBox all(projection(), 0, 0, kW, kH), cut(projection(), 0, 0, kW, kH);
  cut.keepAbove(plane);
  all.addPolygon(q, 4);
  cut.addPolygon(q, 4);
  float x = 0, y = 0, lowX = 0, lowY = 0;
  window(frame.apply(0, 0, 0.9f), x, y);
  window(frame.apply(0, 0, -0.1f), lowX, lowY);
  EXPECT_TRUE(holds(cut, x, y));
  EXPECT_TRUE(holds(cut, lowX, lowY));
  EXPECT_LT(cut.height(), all.height() / 2);
  EXPECT_LE(cut.height(), static_cast<int>(std::abs(y - lowY)) + 4);
  TScreenBox below(projection(), 0, 0, kW, kH);
  below.keepAbove(plane);
  wall(-0.2f, -3, q);
  below.addPolygon(q, 4);
  EXPECT_TRUE(below.empty());
}

TEST(ScreenBox, APolygonReachingBehindTheEyeIsCutAtTheNearPlane) {
  // A floor strip from in front of the eye to behind it: its far end stays
  // near the middle, its near part runs out of the bottom of the window.
  const Vec3 floor[4] = {{-0.2f, -1, -20}, {0.2f, -1, -20}, {0.2f, -1, 5}, {-0.2f, -1, 5}};
  TScreenBox box(projection(), 0, 0, kW, kH);
  box.addPolygon(floor, 4);
  ASSERT_FALSE(box.empty());
  EXPECT_EQ(box.y0, 0);
  EXPECT_LT(box.y1, kH / 2);
  EXPECT_GT(box.x0, 0);
  EXPECT_LT(box.x1, kW);
  // Wholly behind the eye: nothing.
  const Vec3 behind[3] = {{0, 0, 2}, {1, 0, 3}, {0, 1, 2}};
  TScreenBox none(projection(), 0, 0, kW, kH);
  none.addPolygon(behind, 3);
  EXPECT_TRUE(none.empty());
}

TEST(ScreenBox, StaysInsideTheViewportAndJoinsBoxes) {
  TScreenBox a(projection(), 10, 20, 300, 200), b(projection(), 10, 20, 300, 200);
  const Vec3 big[3] = {{-50, -50, -2}, {50, -50, -2}, {0, 50, -2}};
  a.addPolygon(big, 3);
  EXPECT_TRUE(a.whole());
  EXPECT_EQ(a.x0, 10);
  EXPECT_EQ(a.y1, 220);
  const Vec3 small[3] = {{0, 0, -10}, {0.1f, 0, -10}, {0, 0.1f, -10}};
  b.addPolygon(small, 3);
  EXPECT_FALSE(b.whole());
  TScreenBox c(projection(), 10, 20, 300, 200);
  c.addBox(b);
  EXPECT_EQ(c.x0, b.x0);
  EXPECT_EQ(c.y1, b.y1);
  c.addWhole();
  EXPECT_TRUE(c.whole());
}

}  // namespace
