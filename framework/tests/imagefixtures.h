#pragma once
// Small picture files for the texture and font tests, written into a fresh
// temporary folder per test.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/imagefiles.h"

struct Rgb {
  uint8_t r, g, b;
};

class TempPictureDir {
 public:
  TempPictureDir();
  ~TempPictureDir();
  const std::filesystem::path& path() const { return dir_; }
  // Absolute program name of a file in the folder ("/tmp/.../name").
  std::string name(const std::string& rel) const;
  // Writes a picture given top row first (as one looks at it).
  void bmp(const std::string& rel, int w, int h, const std::vector<Rgb>& topDown) const;
  void jpeg(const std::string& rel, int w, int h, const std::vector<Rgb>& topDown) const;
  void bytes(const std::string& rel, const std::vector<uint8_t>& data) const;

 private:
  std::filesystem::path dir_;
};

// Reads one pixel of a decoded block, addressed as one looks at the picture.
std::vector<uint8_t> pixelAt(const std::vector<uint8_t>& block, int w, int h, int channels, int x, int yFromTop);
inline std::vector<uint8_t> bytesOf(const TPixelBytes& block) { return {block.begin(), block.end()}; }
inline std::vector<uint8_t> pixelAt(const TPixelBytes& block, int w, int h, int channels, int x, int yFromTop) {
  return pixelAt(bytesOf(block), w, h, channels, x, yFromTop);
}
