#include "table/viewfit.h"

#include <algorithm>
#include <cmath>

namespace {

// A point of the frame base * shift * inner in normalised device
// coordinates (-1..1 across the view).
bool toView(const TMat4& projection, const TMat4& base, const TMat4& inner, TViewShift s, float x, float y, float& vx,
            float& vy) {
  TMat4 mv = base;
  mv.translate(s.x, s.y, 0);
  mv.mul(inner);
  float depth = 0;
  if (!projectToWindow(projection, mv, x, y, 0, 2, 2, vx, vy, depth)) return false;
  vx -= 1;
  vy -= 1;
  return true;
}

}  // namespace

TViewShift shiftIntoView(const TMat4& projection, const TMat4& base, const TMat4& inner, float x0, float y0, float x1,
                         float y1, const TViewMargins& margins) {
  TViewShift s;
  // The free part of the view, -1..1 across it.
  const float low[2] = {-1 + 2 * margins.left, -1 + 2 * margins.bottom};
  const float high[2] = {1 - 2 * margins.right, 1 - 2 * margins.top};
  // The view is a perspective one: a few steps of the linear guess settle it.
  for (int step = 0; step < 4; ++step) {
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (float x : {x0, x1})
      for (float y : {y0, y1}) {
        float v[2];
        if (!toView(projection, base, inner, s, x, y, v[0], v[1])) return step == 0 ? TViewShift{} : s;
        for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
      }
    float over[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      if (hi[k] - lo[k] >= high[k] - low[k]) over[k] = (high[k] + low[k] - hi[k] - lo[k]) / 2;  // too big: centred
      else if (hi[k] > high[k]) over[k] = high[k] - hi[k];
      else if (lo[k] < low[k]) over[k] = low[k] - lo[k];
    }
    if (std::fabs(over[0]) < 1e-5f && std::fabs(over[1]) < 1e-5f) break;
    // How the rectangle's centre moves in the view per unit along base's x and y.
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, d = 0.01f;
    float c[2], ax[2], ay[2];
    if (!toView(projection, base, inner, s, cx, cy, c[0], c[1]) ||
        !toView(projection, base, inner, {s.x + d, s.y}, cx, cy, ax[0], ax[1]) ||
        !toView(projection, base, inner, {s.x, s.y + d}, cx, cy, ay[0], ay[1]))
      break;
    const float j00 = (ax[0] - c[0]) / d, j01 = (ay[0] - c[0]) / d, j10 = (ax[1] - c[1]) / d, j11 = (ay[1] - c[1]) / d;
    const float det = j00 * j11 - j01 * j10;
    if (std::fabs(det) < 1e-6f) break;
    s.x += (over[0] * j11 - j01 * over[1]) / det;
    s.y += (j00 * over[1] - j10 * over[0]) / det;
  }
  return s;
}
