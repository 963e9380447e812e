#pragma once
// Render tests: read the frame back and keep it as a PNG.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace kt {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
  const uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
};

// Reads the current GL read buffer (width x height from the lower left).
Image readFramebuffer(int width, int height);
bool writePng(const std::filesystem::path& file, const Image& image);
// $KARTENTISCH_SCREENSHOTS, else screenshots/ below the current folder (the
// build folder when ctest runs the tests).
std::filesystem::path screenshotDir();
// Reads the frame back and writes screenshotDir()/name.png.
bool saveScreenshot(const char* name, int width, int height);

}  // namespace kt
