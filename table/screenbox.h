#pragma once
// The window rectangle that a set of polygons can cover once projected, found
// on the CPU so that a pass can be scissored to it. A software renderer pays
// for every fragment it rasterizes, also for those the stencil test throws
// away afterwards; what lies outside the rectangle is never rasterized.
#include <algorithm>

#include "table/scenemath.h"

// A plane in eye coordinates: the side kept is where a x + b y + c z + d >= 0.
struct TEyePlane {
  float a = 0, b = 0, c = 0, d = 0;
  float at(const TMat4::Vec3& p) const { return a * p.x + b * p.y + c * p.z + d; }
};

// The plane z = height of a model frame (the frame's model-view), keeping the
// side its z axis points to.
TEyePlane framePlane(const TMat4& frame, float height);

class TScreenBox {
 public:
  // The viewport's origin and size in window pixels.
  TScreenBox(const TMat4& projection, int x, int y, int width, int height);

  // Only what lies on the kept side of the plane counts (as glClipPlane cuts).
  void keepAbove(const TEyePlane& p) {
    plane_ = p;
    planeOn_ = true;
  }
  // A convex planar polygon in eye coordinates; the part in front of the near
  // plane (and above the plane, when set) widens the box.
  void addPolygon(const TMat4::Vec3* pts, int n);
  // A quad that need not be planar: whichever diagonal splits it.
  void addQuad(const TMat4::Vec3& a, const TMat4::Vec3& b, const TMat4::Vec3& c, const TMat4::Vec3& d);
  void addBox(const TScreenBox& other);
  void addWhole() { addPixels(vx_, vy_, vx_ + vw_, vy_ + vh_); }
  // Keeps what lies in the other box as well.
  void intersect(const TScreenBox& other) {
    x0 = std::max(x0, other.x0), y0 = std::max(y0, other.y0);
    x1 = std::min(x1, other.x1), y1 = std::min(y1, other.y1);
  }

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool whole() const { return x0 <= vx_ && y0 <= vy_ && x1 >= vx_ + vw_ && y1 >= vy_ + vh_; }
  int width() const { return std::max(0, x1 - x0); }
  int height() const { return std::max(0, y1 - y0); }

  // Window pixels, half open: [x0, x1) x [y0, y1); empty while nothing was added.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

 private:
  void addPixels(int ax0, int ay0, int ax1, int ay1);
  TMat4 projection_;
  int vx_, vy_, vw_, vh_;
  TEyePlane plane_;
  bool planeOn_ = false;
};
