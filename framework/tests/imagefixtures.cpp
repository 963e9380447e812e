/*
 * Writes small pictures and raw bytes into a temporary folder that lives as long as its object.
 * Callers give pixels top row first; they are flipped into bottom-row-first RGB blocks for the BMP
 * and JPEG writers, and pixelAt applies the same flip when a decoded block is read back.
 */
#include "framework/tests/imagefixtures.h"

#include <fstream>
#include <random>

#include "framework/imagefiles.h"

namespace fs = std::filesystem;

namespace {
std::vector<uint8_t> bottomUp(int w, int h, const std::vector<Rgb>& topDown) {
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb& c = topDown[static_cast<size_t>(y) * w + x];
      // Row y goes to row h - 1 - y: in a 2 x 2 picture the top left pixel starts at byte (1 * 2 +
      // 0) * 3 = 6.
      uint8_t* p = &out[(static_cast<size_t>(h - 1 - y) * w + x) * 3];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  return out;
}
}  // namespace

TempPictureDir::TempPictureDir() {
  std::random_device rd;
  dir_ = fs::temp_directory_path() / ("kt_pictures_" + std::to_string(rd()));
  fs::create_directories(dir_);
}

TempPictureDir::~TempPictureDir() {
  // With an error_code, remove_all reports a failed removal there instead of throwing out of the
  // destructor.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string TempPictureDir::name(const std::string& rel) const { return (dir_ / rel).string(); }

void TempPictureDir::bmp(const std::string& rel, int w, int h, const std::vector<Rgb>& topDown) const {
  fs::create_directories((dir_ / rel).parent_path());
  writeBmp24(dir_ / rel, w, h, bottomUp(w, h, topDown).data());
}

void TempPictureDir::jpeg(const std::string& rel, int w, int h, const std::vector<Rgb>& topDown) const {
  fs::create_directories((dir_ / rel).parent_path());
  writeJpeg(dir_ / rel, w, h, bottomUp(w, h, topDown).data(), 95);
}

void TempPictureDir::bytes(const std::string& rel, const std::vector<uint8_t>& data) const {
  fs::create_directories((dir_ / rel).parent_path());
  std::ofstream f(dir_ / rel, std::ios::binary);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

std::vector<uint8_t> pixelAt(const std::vector<uint8_t>& block, int w, int h, int channels, int x, int yFromTop) {
  // x and yFromTop must lie inside the picture; nothing here checks them.
  const size_t i = (static_cast<size_t>(h - 1 - yFromTop) * w + x) * channels;
  return {block.begin() + static_cast<long>(i), block.begin() + static_cast<long>(i + channels)};
}
