#include <gtest/gtest.h>

#include <algorithm>

#include "table/viewfit.h"

namespace {

struct Bounds {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// Where a rectangle of the frame base * shift * inner lies in the view (-1..1).
Bounds inView(const TMat4& p, const TMat4& base, const TMat4& inner, TViewShift s, float x0, float y0, float x1,
              float y1) {
  TMat4 mv = base;
  mv.translate(s.x, s.y, 0);
  mv.mul(inner);
  Bounds b;
  for (float x : {x0, x1})
    for (float y : {y0, y1}) {
      float vx = 0, vy = 0, depth = 0;
      EXPECT_TRUE(projectToWindow(p, mv, x, y, 0, 2, 2, vx, vy, depth));
      b.x0 = std::min(b.x0, vx - 1), b.x1 = std::max(b.x1, vx - 1);
      b.y0 = std::min(b.y0, vy - 1), b.y1 = std::max(b.y1, vy - 1);
    }
  return b;
}

struct Case {
  const char* what;
  float x, y, z, turn;  // where the plate stands, and its turn about the view axis
  bool moves;
};

TEST(ViewFit, APlateBeyondAnEdgeIsMovedJustInsideAndOneInsideStays) {
  const TMat4 p = perspective(35.25f, 4.0f / 3.0f, 1, 50);
  const float w = 0.4f, h = 0.1f;
  // A wider strip kept free at the right, as for a column of buttons there.
  const TViewMargins margin{0.01f, 0.05f, 0.01f, 0.01f};
  const Case cases[] = {
      {"inside", 0, 0, -3, 0, false},
      {"beyond the right edge", 1.2f, 0, -3, 0, true},
      {"beyond the left edge", -1.6f, 0.2f, -3, 0, true},
      {"below the bottom edge", 0, -1.1f, -3, 0, true},
      {"beyond a corner, turned", 1.3f, -1.0f, -3.5f, 25, true},
      {"wholly outside", 3.0f, 0, -3, 0, true},
  };
  for (const Case& c : cases) {
    TMat4 base;
    base.translate(c.x, c.y, c.z);
    base.rotate(c.turn, 0, 0, 1);
    TMat4 inner;
    inner.translate(-w / 2, 0, 0);  // drawn from its left edge, as the plates are
    const TViewShift s = shiftIntoView(p, base, inner, 0, -h, w, 0, margin);
    const Bounds b = inView(p, base, inner, s, 0, -h, w, 0);
    const float e = 1e-3f;
    EXPECT_TRUE(b.x0 >= -0.98f - e && b.x1 <= 0.9f + e && b.y0 >= -0.98f - e && b.y1 <= 0.98f + e) << c.what;
    if (!c.moves) {
      EXPECT_EQ(s.x, 0) << c.what;
      EXPECT_EQ(s.y, 0) << c.what;
    } else {
      // Just inside: one edge meets its margin.
      const float gap = std::min({b.x0 + 0.98f, 0.9f - b.x1, b.y0 + 0.98f, 0.98f - b.y1});
      EXPECT_NEAR(gap, 0, 0.01f) << c.what;
    }
  }
}

TEST(ViewFit, APlateBehindTheEyeIsLeftAlone) {
  const TMat4 p = perspective(35.25f, 4.0f / 3.0f, 1, 50);
  TMat4 base;
  base.translate(5, 0, 2);
  const TViewShift s = shiftIntoView(p, base, TMat4{}, 0, -0.1f, 0.4f, 0, TViewMargins{});
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.y, 0);
}

}  // namespace
