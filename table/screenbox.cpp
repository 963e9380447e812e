/*
 * Encloses the pixels that shapes given in eye space can cover in one window rectangle. Each
 * polygon is cut by the optional plane and then by the near plane; the rest is projected, widened
 * and merged into the rectangle, clamped to the viewport. framePlane turns a frame's transform and
 * a height into a plane in eye space.
 */
#include "table/screenbox.h"

#include <cassert>
#include <cmath>

namespace {

using Vec3 = TMat4::Vec3;

TMat4::Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Cuts the polygon in[0..n) to the side where f >= 0; returns the new count.
template <typename F>
int clip(const Vec3* in, int n, Vec3* out, F f) {
  // An edge whose ends lie on different sides adds its crossing point: fa = 1 and fb = -3 give t =
  // 1/4. The differing sides also keep fa - fb from being zero. out must be another array than in.
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Vec3& a = in[i];
    const Vec3& b = in[(i + 1) % n];
    const float fa = f(a), fb = f(b);
    if (fa >= 0) out[m++] = a;
    if ((fa >= 0) != (fb >= 0)) {
      const float t = fa / (fa - fb);
      out[m++] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
    }
  }
  return m;
}

}  // namespace

TEyePlane framePlane(const TMat4& frame, float height) {
  Vec3 n = cross(frame.applyDir(1, 0, 0), frame.applyDir(0, 1, 0));
  // A mirroring transform turns the cross product round; the flip keeps the positive side towards
  // the frame's z axis. The normal isn't scaled to length 1, so the plane's values tell sides, not
  // distances.
  if (dot(n, frame.applyDir(0, 0, 1)) < 0) n = {-n.x, -n.y, -n.z};
  const Vec3 q = frame.apply(0, 0, height);
  return {n.x, n.y, n.z, -dot(n, q)};
}

TScreenBox::TScreenBox(const TMat4& projection, int x, int y, int width, int height)
    : projection_(projection), vx_(x), vy_(y), vw_(width), vh_(height) {}

void TScreenBox::addPixels(int ax0, int ay0, int ax1, int ay1) {
  ax0 = std::max(ax0, vx_);
  ay0 = std::max(ay0, vy_);
  ax1 = std::min(ax1, vx_ + vw_);
  ay1 = std::min(ay1, vy_ + vh_);
  // Nothing is left inside the viewport, so the box stays as it was.
  if (ax1 <= ax0 || ay1 <= ay0) return;
  if (empty()) {
    x0 = ax0, y0 = ay0, x1 = ax1, y1 = ay1;
    return;
  }
  x0 = std::min(x0, ax0), y0 = std::min(y0, ay0), x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
}

void TScreenBox::addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  // All four triangles of the corners, so either diagonal split is covered, even if the corners
  // don't lie in one plane.
  const Vec3 t[4][3] = {{a, b, c}, {a, c, d}, {a, b, d}, {b, c, d}};
  for (const auto& tri : t) addPolygon(tri, 3);
}

void TScreenBox::addBox(const TScreenBox& other) {
  if (!other.empty()) addPixels(other.x0, other.y0, other.x1, other.y1);
}

void TScreenBox::addPolygon(const Vec3* pts, int n) {
  constexpr int kMax = 8;
  assert(n <= kMax);
  if (n < 3 || n > kMax) return;
  // Each cut adds at most one corner.
  Vec3 a[kMax + 2], b[kMax + 2];
  int m = n;
  std::copy(pts, pts + n, a);
  // Follows the latest result between the two buffers, as a cut can't work in place.
  const Vec3* poly = a;
  if (planeOn_) {
    m = clip(a, m, b, [this](const Vec3& p) { return plane_.at(p); });
    poly = b;
  }
  const TMat4& P = projection_;
  auto row = [&P](int r, const Vec3& p) { return P.at(r, 0) * p.x + P.at(r, 1) * p.y + P.at(r, 2) * p.z + P.at(r, 3); };
  // The near plane, as OpenGL clips: z + w >= 0 in clip coordinates.
  Vec3* out = poly == a ? b : a;
  m = clip(poly, m, out, [&row](const Vec3& p) { return row(2, p) + row(3, p); });
  if (m < 3) return;
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (int i = 0; i < m; ++i) {
    const float w = row(3, out[i]);
    // Written as a negation so that a NaN is caught as well as zero, before the division.
    if (!(w > 0)) {
      addWhole();
      return;
    }
    const float px = (row(0, out[i]) / w + 1) * 0.5f * static_cast<float>(vw_);
    const float py = (row(1, out[i]) / w + 1) * 0.5f * static_cast<float>(vh_);
    minX = std::min(minX, px), maxX = std::max(maxX, px);
    minY = std::min(minY, py), maxY = std::max(maxY, py);
  }
  // A pixel is drawn when its centre lies inside; one pixel more on every side
  // leaves room for rounding.
  const float lim = 1e6f;
  // A tiny w throws corners very far out; the limit keeps the casts to int in range.
  minX = std::max(minX, -lim), minY = std::max(minY, -lim), maxX = std::min(maxX, lim), maxY = std::min(maxY, lim);
  // With minX = 10.3 and maxX = 20.2 the columns run from 9 up to 22, before vx_ is added.
  addPixels(vx_ + static_cast<int>(std::floor(minX)) - 1, vy_ + static_cast<int>(std::floor(minY)) - 1,
            vx_ + static_cast<int>(std::ceil(maxX)) + 1, vy_ + static_cast<int>(std::ceil(maxY)) + 1);
}
