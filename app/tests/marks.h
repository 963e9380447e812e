#pragma once
// White marks drawn over a kept picture, so a person looking at it sees the
// outlines and boxes a test measured.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/screenshot.h"

inline void markPixel(kt::Image& shot, int x, int y) {
  if (x >= 0 && y >= 0 && x < shot.width && y < shot.height)
    std::memset(&shot.rgba[(size_t(y) * size_t(shot.width) + size_t(x)) * 4], 255, 3);
}

inline void markSegment(kt::Image& shot, float x0, float y0, float x1, float y1) {
  for (int t = 0; t <= 200; ++t)
    markPixel(shot, int(x0 + (x1 - x0) * float(t) / 200), int(y0 + (y1 - y0) * float(t) / 200));
}

// A four-cornered outline with corners `x[k]`, `y[k]` in window pixels, y from the top.
template <class Q>
void markOutline(kt::Image& shot, const Q& q) {
  for (int k = 0; k < 4; ++k) {
    const int n = (k + 1) % 4;
    markSegment(shot, q.x[k], q.y[k], q.x[n], q.y[n]);
  }
}

// A box's top and bottom edges (`x0`, `y0`, `x1`, `y1`, inclusive).
template <class B>
void markTopAndBottom(kt::Image& shot, const B& b) {
  for (int x = std::max(0, b.x0); x <= std::min(shot.width - 1, b.x1); ++x)
    for (int y : {b.y0, b.y1}) markPixel(shot, x, y);
}

// All four edges of a box.
template <class B>
void markBox(kt::Image& shot, const B& b) {
  markTopAndBottom(shot, b);
  for (int y = std::max(0, b.y0); y <= std::min(shot.height - 1, b.y1); ++y)
    for (int x : {b.x0, b.x1}) markPixel(shot, x, y);
}
