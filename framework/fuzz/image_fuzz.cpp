// Pictures: the three decoders on the bytes, then the texture path on a file
// (decoder by the file's signature, with an alpha companion made of the same
// bytes), as loadTextureFile reads a picture of the data folder.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/imagefiles.h"
#include "tools/fuzz/fuzzsupport.h"

namespace {

void checkImage(const TRgbImage& img) {
  if (img.status != TImageStatus::ok) return;
  // A decoded picture holds exactly its pixels; touching the last one finds a short block.
  if (img.width <= 0 || img.height <= 0 || img.rgb.size() != size_t(img.width) * size_t(img.height) * 3)
    __builtin_trap();
  volatile uint8_t last = img.rgb.back();
  (void)last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto quiet = setImageLogHandler([](std::string_view) {});
  (void)quiet;
  const std::vector<uint8_t> bytes(data, data + size);
  checkImage(decodeBmp(bytes));
  checkImage(decodeJpeg(bytes));
  checkImage(decodeTga(bytes));
  std::vector<uint8_t> repaired = bytes;
  if (fixBitmapHeader(repaired)) checkImage(decodeBmp(repaired));

  const std::string ext = size >= 2 && data[0] == 'B' && data[1] == 'M'      ? ".bmp"
                          : size >= 2 && data[0] == 0xFF && data[1] == 0xD8 ? ".jpg"
                                                                            : ".tga";
  const auto dir = ktfuzz::userDir();
  const std::string file = (dir / ("bild" + ext)).string();
  ktfuzz::writeFile(file, data, size);
  // The companion of a bitmap is "bilda.bmp", of a JPEG picture "bilda.bmp" too.
  ktfuzz::writeFile(dir / "bilda.bmp", data, size);
  const TTexture tex(40, file, true);
  if (tex.ok()) {
    const size_t n = size_t(tex.width) * size_t(tex.height) * (tex.hasAlpha() ? 4 : 3);
    if ((tex.hasAlpha() ? tex.rgba.size() : tex.rgb.size()) != n) __builtin_trap();
  }
  return 0;
}
