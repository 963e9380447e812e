/*
 * Builds 4x4 transforms step by step and carries points through them to the window. The chaining
 * calls multiply on the right and return the same matrix, so the last call written acts on a point
 * first. Translation and scaling work directly on the columns they change, while rotation goes
 * through the general product. Projection takes a point into eye space, then clip space, and
 * divides by w before scaling to pixels.
 */
#include "table/scenemath.h"

#include <cmath>

TMat4& TMat4::mul(const TMat4& o) {
  // Gathered in a local matrix, so m.mul(m) works too; writing in place would spoil elements still
  // to be read.
  TMat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  *this = r;
  return *this;
}

TMat4& TMat4::translate(float x, float y, float z) {
  // Just column 3 changes, by the offset along the current axes: after scale(2, 2, 2),
  // translate(1, 0, 0) moves the origin by 2.
  for (int row = 0; row < 4; ++row) at(row, 3) += at(row, 0) * x + at(row, 1) * y + at(row, 2) * z;
  return *this;
}

TMat4& TMat4::rotate(float degrees, float x, float y, float z) {
  const float len = std::sqrt(x * x + y * y + z * z);
  // A zero axis has no direction: the matrix stays unchanged.
  if (len <= 0) return *this;
  x /= len;
  y /= len;
  z /= len;
  const float a = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(a), s = std::sin(a), t = 1 - c;
  TMat4 r;
  r.at(0, 0) = x * x * t + c;
  r.at(0, 1) = x * y * t - z * s;
  r.at(0, 2) = x * z * t + y * s;
  r.at(1, 0) = y * x * t + z * s;
  r.at(1, 1) = y * y * t + c;
  r.at(1, 2) = y * z * t - x * s;
  r.at(2, 0) = x * z * t - y * s;
  r.at(2, 1) = y * z * t + x * s;
  r.at(2, 2) = z * z * t + c;
  return mul(r);
}

TMat4& TMat4::scale(float x, float y, float z) {
  for (int row = 0; row < 4; ++row) {
    at(row, 0) *= x;
    at(row, 1) *= y;
    at(row, 2) *= z;
  }
  return *this;
}

TMat4::Vec3 TMat4::apply(float x, float y, float z) const {
  return {at(0, 0) * x + at(0, 1) * y + at(0, 2) * z + at(0, 3), at(1, 0) * x + at(1, 1) * y + at(1, 2) * z + at(1, 3),
          at(2, 0) * x + at(2, 1) * y + at(2, 2) * z + at(2, 3)};
}

TMat4::Vec3 TMat4::applyDir(float x, float y, float z) const {
  return {at(0, 0) * x + at(0, 1) * y + at(0, 2) * z, at(1, 0) * x + at(1, 1) * y + at(1, 2) * z,
          at(2, 0) * x + at(2, 1) * y + at(2, 2) * z};
}

// Equals the inverse just for a pure rotation; with a uniform scale of 2 in the matrix the result
// is 4 times too long.
TMat4::Vec3 TMat4::applyInverseRotation(float x, float y, float z) const {
  return {at(0, 0) * x + at(1, 0) * y + at(2, 0) * z, at(0, 1) * x + at(1, 1) * y + at(2, 1) * z,
          at(0, 2) * x + at(1, 2) * y + at(2, 2) * z};
}

TMat4 perspective(float fovyDegrees, float aspect, float zNear, float zFar) {
  const float f = 1.0f / std::tan(fovyDegrees * 3.14159265358979f / 360.0f);
  TMat4 p;
  p.m.fill(0);
  p.at(0, 0) = f / aspect;
  p.at(1, 1) = f;
  p.at(2, 2) = (zFar + zNear) / (zNear - zFar);
  p.at(2, 3) = 2 * zFar * zNear / (zNear - zFar);
  // Clip w becomes -z, positive for points before the eye.
  p.at(3, 2) = -1;
  return p;
}

bool projectToWindow(const TMat4& projection, const TMat4& modelview, float x, float y, float z, int width,
                     int height, float& wx, float& wy, float& depth) {
  const TMat4::Vec3 e = modelview.apply(x, y, z);
  const float cx = projection.at(0, 0) * e.x + projection.at(0, 1) * e.y + projection.at(0, 2) * e.z + projection.at(0, 3);
  const float cy = projection.at(1, 0) * e.x + projection.at(1, 1) * e.y + projection.at(1, 2) * e.z + projection.at(1, 3);
  const float cz = projection.at(2, 0) * e.x + projection.at(2, 1) * e.y + projection.at(2, 2) * e.z + projection.at(2, 3);
  const float cw = projection.at(3, 0) * e.x + projection.at(3, 1) * e.y + projection.at(3, 2) * e.z + projection.at(3, 3);
  // The outputs stay unwritten here; points beside the window still return true.
  if (cw <= 0) return false;
  wx = (cx / cw + 1) / 2 * static_cast<float>(width);
  wy = (cy / cw + 1) / 2 * static_cast<float>(height);
  depth = (cz / cw + 1) / 2;
  return true;
}
