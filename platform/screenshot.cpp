/*
 * Copies the current GL frame into an upright, opaque RGBA image and stores it as a PNG through
 * libpng. saveScreenshot joins the two halves: it hands the result of readFramebuffer to writePng
 * under the folder from screenshotDir. A GL context must be current on the calling thread, and the
 * read belongs before the buffer swap, which leaves the back buffer undefined.
 */
#include "platform/screenshot.h"

#include <GL/gl.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kt {

Image readFramebuffer(int width, int height) {
  Image img;
  img.width = width;
  img.height = height;
  img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  std::vector<uint8_t> raw(img.rgba.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // With height 3, picture row 0 is copied from raw row 2, and picture row 2 from raw row 0.
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)  // GL's rows run bottom-up
    std::copy_n(&raw[static_cast<size_t>(height - 1 - y) * row], row, &img.rgba[static_cast<size_t>(y) * row]);
  // A window shows no alpha: the blending leaves traces in the buffer's alpha
  // that would make the picture's viewer show white through it.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

bool writePng(const std::filesystem::path& file, const Image& image) {
  std::error_code ec;
  // The error code keeps this from throwing; if the folder is still missing, fopen fails and the
  // caller gets false.
  std::filesystem::create_directories(file.parent_path(), ec);
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, so a failure in a later png call also
  // ends in this branch.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.pixel(0, y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may be written only on closing, so a full disk can show up first here.
  return std::fclose(f) == 0;
}

std::filesystem::path screenshotDir() {
  // A variable that is set but empty counts as unset.
  if (const char* d = std::getenv("KARTENTISCH_SCREENSHOTS"); d && *d) return d;
  return std::filesystem::current_path() / "screenshots";
}

bool saveScreenshot(const char* name, int width, int height) {
  return writePng(screenshotDir() / (std::string(name) + ".png"), readFramebuffer(width, height));
}

}  // namespace kt
