#pragma once
// The render tests' window: the platform's SDL window with its OpenGL
// context, the perspective the program uses for its 2D plane, and where a
// point of that plane lands in the window.
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/screenshot.h"

class TestGLWindow {
 public:
  TestGLWindow(int width, int height);
  ~TestGLWindow();
  bool ok() const { return ok_; }
  int width() const { return width_; }
  int height() const { return height_; }
  kt::Platform& platform() { return *platform_; }

  // Viewport and perspective: 35.25 degrees vertical, the given aspect, near 1, far 50.
  void setView(int x, int y, int width, int height, double aspect);
  // The back buffer, top row first.
  kt::Image readPixels() const;
  // Keeps a picture as screenshots/<name>.png.
  static bool save(const std::string& name, const kt::Image& image);

 private:
  int width_, height_;
  std::unique_ptr<kt::Platform> platform_;
  bool ok_ = false;
};

// Window pixels (from the top-left corner) of a point of the 2D plane
// (OpenGL units at depth 1.5), for a viewport (vx, vw) x (0, vh).
struct PixelPoint {
  double x, y;
};
PixelPoint planeToPixel(double glX, double glY, int vx, int vw, int vh, double aspect);
