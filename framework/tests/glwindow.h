#pragma once
// A hidden SDL window with an OpenGL 1.x compatibility context for the render
// tests, the perspective the program uses for its 2D plane, pixel read-back
// and PNG screenshots under build/screenshots/.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

class TestGLWindow {
 public:
  TestGLWindow(int width, int height);
  ~TestGLWindow();
  bool ok() const { return context_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Viewport and perspective: 35.25 degrees vertical, the given aspect, near 1, far 50.
  void setView(int x, int y, int width, int height, double aspect);
  // Reads the back buffer (RGB, bottom row first).
  std::vector<uint8_t> readPixels() const;
  // Writes a picture to build/screenshots/<name>.png; returns the path.
  static std::string saveScreenshot(const std::string& name, int width, int height, const std::vector<uint8_t>& rgb);

 private:
  int width_, height_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

// Where a point of the 2D plane (OpenGL units at depth 1.5) lands in window
// pixels, counted from the top-left corner, for a viewport (vx, vw) x (0, vh).
struct PixelPoint {
  double x, y;
};
PixelPoint planeToPixel(double glX, double glY, int vx, int vw, int vh, double aspect);
