#pragma once
// Picture files: BMP, JPEG and uncompressed TGA decoded into bottom-up RGB or
// RGBA pixel blocks, ready for texture upload. Alpha comes from a companion
// bitmap ("...a.bmp", its blue channel) or, without one, from a pure-red
// colour key. Nothing here touches OpenGL, and nothing ever writes into the
// data folder: damaged headers are repaired in memory only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Pixel blocks are written whole right after they are sized: growing one
// leaves its bytes as they are instead of zeroing megabytes first.
template <class T>
struct TNoFillAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TNoFillAllocator<U>;
  };
  TNoFillAllocator() = default;
  template <class U>
  TNoFillAllocator(const TNoFillAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using TPixelBytes = std::vector<uint8_t, TNoFillAllocator<uint8_t>>;

// The largest side a picture may have; larger ones are refused from the
// header alone, before anything is allocated (the program's pictures need no more).
constexpr int32_t kMaxPictureSide = 4096;

// How a decode ended.
enum class TImageStatus : uint8_t {
  ok,
  missing,      // the file does not exist
  unreadable,   // cannot be opened or is cut short
  badFormat,    // not a picture this decoder takes (depth, compression, type)
};

// One decoded picture, alive for one upload. Rows run from the bottom row of
// the picture upwards, pixels left to right; exactly one block is filled.
class TTexture {
 public:
  // Decodes `file` (a program file name, see imageFilePath). withAlpha asks for
  // an RGBA block; a non-empty alphaFile replaces the companion and implies it.
  TTexture(int32_t id, std::string_view file, bool withAlpha, std::string_view alphaFile = {});

  int32_t id = 0;
  int32_t width = 0;
  int32_t height = 0;
  TPixelBytes rgb;   // 3 bytes per pixel when the picture has no alpha
  TPixelBytes rgba;  // 4 bytes per pixel when it has
  TImageStatus status = TImageStatus::ok;
  std::string error;          // why the decode failed (empty when ok)

  bool hasAlpha() const { return !rgba.empty(); }
  bool ok() const { return status == TImageStatus::ok && width > 0 && height > 0; }
  const uint8_t* pixels() const { return hasAlpha() ? rgba.data() : rgb.data(); }
};

// A plain decoded picture (bottom-up rows, 3 bytes per pixel, R G B).
struct TRgbImage {
  int32_t width = 0;
  int32_t height = 0;
  TPixelBytes rgb;
  TImageStatus status = TImageStatus::ok;
  std::string error;
};

// Program file names are written Windows-style ("\data\flexel\elem.bmp",
// "data\flexel\", or absolute paths of this machine); this turns one into a path.
std::filesystem::path imageFilePath(std::string_view file);
bool imageFileExists(std::string_view file);

// The quality folder that stands in for a missing picture: "\1\" becomes
// "\2\", "\2\" becomes "\3\" (the component nearest the end of the name).
// Empty when the name lies in no quality folder 1 or 2.
std::string nextQualityFolder(std::string_view file);

// The companion that carries a picture's alpha: the name less its extension
// followed by "a" and the extension for bitmaps, by "a.bmp" for JPEG pictures.
std::string alphaCompanionName(std::string_view file);

// Alpha bitmaps written by an old tool carry 0x38 in the low byte of the
// file-size field; the repair sets it to 0x36 and clears the low byte of the
// image-size field. Applied to bytes in memory; returns true when it changed them.
bool fixBitmapHeader(std::vector<uint8_t>& bytes);

// Decoders working on bytes in memory (file contents).
TRgbImage decodeBmp(const std::vector<uint8_t>& bytes);
TRgbImage decodeJpeg(const std::vector<uint8_t>& bytes);
TRgbImage decodeTga(const std::vector<uint8_t>& bytes);

// Writers used by the picture generators and by tests. Rows bottom-up, RGB.
bool writeBmp24(const std::filesystem::path& path, int width, int height, const uint8_t* rgbBottomUp);
bool writeJpeg(const std::filesystem::path& path, int width, int height, const uint8_t* rgbBottomUp,
               int quality = 90);

// Where decoding problems are reported (default: standard error). Returns the
// previous reporter; nullptr restores the default.
using ImageLogHandler = std::function<void(std::string_view line)>;
ImageLogHandler setImageLogHandler(ImageLogHandler handler);
void imageLog(std::string_view line);
