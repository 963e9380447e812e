#include "framework/imagefiles.h"
#include "platform/fileio.h"

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>

#include <jpeglib.h>

#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kMaxSide = kMaxPictureSide;

// Checked on the header alone, before a byte of pixels is allocated.
bool sizeFits(int64_t w, int64_t h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }
std::string tooLarge(int64_t w, int64_t h) {
  return "picture too large (" + std::to_string(w) + " x " + std::to_string(h) + ", at most " +
         std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) + ")";
}

ImageLogHandler& logHandler() {
  static ImageLogHandler handler;
  return handler;
}

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

TRgbImage failed(TImageStatus status, std::string why) {
  TRgbImage img;
  img.status = status;
  img.error = std::move(why);
  return img;
}

std::string upperExtension(std::string_view file) {
  const size_t dot = file.find_last_of('.');
  const size_t sep = file.find_last_of("\\/");
  if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return {};
  std::string ext(file.substr(dot));
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool repairBitmapHeader(uint8_t* bytes, size_t size) {
  if (size <= 34 || bytes[2] != 0x38) return false;
  bytes[2] = 0x36;
  bytes[34] = 0;
  return true;
}

// A file's bytes as the decoders read them: held in a vector or mapped.
struct ByteView {
  const uint8_t* p = nullptr;
  size_t n = 0;
  ByteView(const uint8_t* data, size_t size) : p(data), n(size) {}
  ByteView(const std::vector<uint8_t>& v) : p(v.data()), n(v.size()) {}
  size_t size() const { return n; }
  const uint8_t* data() const { return p; }
  const uint8_t& operator[](size_t i) const { return p[i]; }
};

// A bitmap file's header, checked: where its rows lie and how they are stored.
struct BmpLayout {
  int32_t width = 0, height = 0;
  size_t offBits = 0, stride = 0, bpp = 0;
  bool topDown = false;
  // The first byte (blue) of the pixel in block row `row` (0 the bottom row).
  const uint8_t* pixel(ByteView b, int32_t x, int32_t row) const {
    const int32_t fileRow = topDown ? height - 1 - row : row;
    return &b[offBits + stride * static_cast<size_t>(fileRow) + bpp * static_cast<size_t>(x)];
  }
};

// False, with `failure` filled, when the bytes are no bitmap this decoder takes.
bool readBmpLayout(ByteView b, BmpLayout& out, TRgbImage& failure);

// Writes the bitmap's pixels as R G B into `channels`-byte pixels of `dst`
// (bottom row first); a fourth byte is left for the caller.
void copyBmpPixels(ByteView b, const BmpLayout& l, uint8_t* dst, size_t channels) {
  for (int32_t row = 0; row < l.height; ++row) {
    const uint8_t* src = l.pixel(b, 0, row);
    uint8_t* out = dst + static_cast<size_t>(row) * l.width * channels;
    for (int32_t x = 0; x < l.width; ++x, src += l.bpp, out += channels) {
      out[0] = src[2];
      out[1] = src[1];
      out[2] = src[0];
    }
  }
}

// An alpha companion: its file bytes and their layout. The alpha of a pixel
// is the companion's blue, read straight from the file's rows.
struct AlphaBitmap {
  std::unique_ptr<kt::MappedFile> file;
  BmpLayout layout;
  ByteView bytes() const { return {file->data(), file->size()}; }
};

// The header repair applies to bitmap pictures' companions.
bool readAlphaBitmap(std::string_view file, bool repairHeader, AlphaBitmap& out, std::string& why) {
  out.file = std::make_unique<kt::MappedFile>(imageFilePath(file));
  if (!out.file->ok()) {
    why = "cannot open " + std::string(file);
    return false;
  }
  if (repairHeader) repairBitmapHeader(out.file->data(), out.file->size());
  TRgbImage failure;
  if (!readBmpLayout(out.bytes(), out.layout, failure)) {
    why = failure.error;
    return false;
  }
  return true;
}

}  // namespace

ImageLogHandler setImageLogHandler(ImageLogHandler handler) {
  ImageLogHandler previous = logHandler();
  logHandler() = std::move(handler);
  return previous;
}

void imageLog(std::string_view line) {
  if (logHandler()) {
    logHandler()(line);
  } else {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

fs::path imageFilePath(std::string_view file) {
  if (!file.empty() && file.front() == '/') {
    // An absolute path of this machine; Windows-style separators may follow it.
    std::string name(file);
    std::replace(name.begin(), name.end(), '\\', '/');
    return fs::path(name);
  }
  return kt::dataPath(file);
}

bool imageFileExists(std::string_view file) {
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(imageFilePath(file), ec);
}

std::string nextQualityFolder(std::string_view file) {
  // Search from the end for a separator, a digit 1 or 2 and another separator;
  // the folder must be a whole path component, so "\10.jpg" is not a folder.
  if (file.size() < 3) return {};
  for (size_t i = file.size() - 2; i-- > 1;) {
    if (isSeparator(file[i]) && isSeparator(file[i + 2]) && (file[i + 1] == '1' || file[i + 1] == '2')) {
      std::string out(file);
      out[i + 1] = static_cast<char>(file[i + 1] + 1);
      return out;
    }
  }
  return {};
}

std::string alphaCompanionName(std::string_view file) {
  if (file.size() < 4) return {};
  const std::string stem(file.substr(0, file.size() - 4));
  if (upperExtension(file) == ".BMP") return stem + "a" + std::string(file.substr(file.size() - 4));
  return stem + "a.bmp";
}

bool fixBitmapHeader(std::vector<uint8_t>& bytes) { return repairBitmapHeader(bytes.data(), bytes.size()); }

namespace {
bool readBmpLayout(ByteView b, BmpLayout& out, TRgbImage& failure) {
  // BITMAPFILEHEADER (14 bytes) and at least a BITMAPINFOHEADER (40 bytes).
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return failure = failed(TImageStatus::badFormat, "not a bitmap"), false;
  const uint32_t offBits = le32(&b[10]);
  const uint32_t infoSize = le32(&b[14]);
  if (infoSize < 40) return failure = failed(TImageStatus::badFormat, "old bitmap header"), false;
  const int32_t w = static_cast<int32_t>(le32(&b[18]));
  const int32_t hRaw = static_cast<int32_t>(le32(&b[22]));
  const uint16_t bits = le16(&b[28]);
  const uint32_t compression = le32(&b[30]);
  if (bits != 24 && bits != 32)
    return failure = failed(TImageStatus::badFormat, "only 24- and 32-bit bitmaps are read"), false;
  if (compression != 0) return failure = failed(TImageStatus::badFormat, "compressed bitmap"), false;
  if (hRaw == INT32_MIN) return failure = failed(TImageStatus::badFormat, "bad bitmap size"), false;
  const bool topDown = hRaw < 0;
  const int32_t h = topDown ? -hRaw : hRaw;
  if (w <= 0 || h <= 0) return failure = failed(TImageStatus::badFormat, "bad bitmap size"), false;
  if (!sizeFits(w, h)) return failure = failed(TImageStatus::badFormat, tooLarge(w, h)), false;
  const size_t bpp = bits / 8;
  const size_t stride = (static_cast<size_t>(w) * bpp + 3) & ~size_t{3};
  if (offBits > b.size() || b.size() - offBits < stride * static_cast<size_t>(h))
    return failure = failed(TImageStatus::unreadable, "bitmap cut short"), false;
  out = BmpLayout{w, h, offBits, stride, bpp, topDown};
  return true;
}
}  // namespace

TRgbImage decodeBmp(const std::vector<uint8_t>& b) {
  BmpLayout l;
  TRgbImage img;
  if (!readBmpLayout(b, l, img)) return img;
  img.width = l.width;
  img.height = l.height;
  img.rgb.resize(static_cast<size_t>(l.width) * l.height * 3);
  copyBmpPixels(b, l, img.rgb.data(), 3);
  return img;
}

namespace {
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void jpegSilence(j_common_ptr, int) {}

// A progressive file can hold any number of scans, each a pass over the whole
// picture: a few hundred bytes could keep the decoder busy for minutes.
constexpr int kMaxJpegScans = 200;
void jpegScanLimit(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxJpegScans) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::snprintf(err->message, JMSG_LENGTH_MAX, "too many scans");
    std::longjmp(err->jump, 1);
  }
}

// Only plain C objects live across the setjmp, so the longjmp skips no
// destructor; the caller's block is sized through `allocate` once the size is
// known and the rows are decoded straight into it.
using JpegAllocate = uint8_t* (*)(void* block, int32_t width, int32_t height);
// With 4 channels each pixel gets a fourth byte (255) for the caller's alpha.
bool jpegDecodeInto(const uint8_t* data, size_t size, JpegAllocate allocate, void* block, int32_t* w, int32_t* h,
                    char* why, int channels = 3) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  jpeg_progress_mgr progress;
  progress.progress_monitor = jpegScanLimit;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegErrorExit;
  err.mgr.emit_message = jpegSilence;
  err.message[0] = 0;
  if (setjmp(err.jump)) {
    std::snprintf(why, JMSG_LENGTH_MAX, "%s", err.message);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  cinfo.progress = &progress;
  jpeg_read_header(&cinfo, TRUE);
  // The decoder allocates its buffers for the declared size at the start.
  if (!sizeFits(cinfo.image_width, cinfo.image_height)) {
    std::snprintf(why, JMSG_LENGTH_MAX, "%s", tooLarge(cinfo.image_width, cinfo.image_height).c_str());
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = channels == 4 ? JCS_EXT_RGBX : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const int32_t width = static_cast<int32_t>(cinfo.output_width);
  const int32_t height = static_cast<int32_t>(cinfo.output_height);
  if (!sizeFits(width, height) || cinfo.output_components != channels) {
    std::snprintf(why, JMSG_LENGTH_MAX, "unsupported JPEG size or colours");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  uint8_t* const pixels = allocate(block, width, height);
  if (!pixels) {
    std::snprintf(why, JMSG_LENGTH_MAX, "out of memory");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    // Scanlines come top-down; the block keeps the bottom row first.
    const size_t row = static_cast<size_t>(height) - 1 - cinfo.output_scanline;
    JSAMPROW line = pixels + row * width * channels;
    jpeg_read_scanlines(&cinfo, &line, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  *w = width;
  *h = height;
  return true;
}
}  // namespace

namespace {
// Decodes a JPEG file's bytes into `channels`-byte pixels of `block`.
bool decodeJpegBlock(ByteView bytes, int channels, TPixelBytes& block, TRgbImage& img) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
    return img = failed(TImageStatus::badFormat, "not a JPEG picture"), false;
  struct Target {
    TPixelBytes* px;
    size_t channels;
  } target{&block, static_cast<size_t>(channels)};
  const JpegAllocate allocate = [](void* t, int32_t width, int32_t height) -> uint8_t* {
    const auto& to = *static_cast<Target*>(t);
    try {
      to.px->resize(static_cast<size_t>(width) * height * to.channels);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    return to.px->data();
  };
  char why[JMSG_LENGTH_MAX] = {};
  if (!jpegDecodeInto(bytes.data(), bytes.size(), allocate, &target, &img.width, &img.height, why, channels)) {
    img = failed(std::strncmp(why, "picture too large", 17) == 0 ? TImageStatus::badFormat : TImageStatus::unreadable,
                 std::string("JPEG: ") + why);
    return false;
  }
  return true;
}
}  // namespace

TRgbImage decodeJpeg(const std::vector<uint8_t>& bytes) {
  TRgbImage img;
  decodeJpegBlock(bytes, 3, img.rgb, img);
  return img;
}

TRgbImage decodeTga(const std::vector<uint8_t>& b) {
  if (b.size() < 18) return failed(TImageStatus::badFormat, "unrecognized format");
  const uint8_t idLength = b[0];
  if (b[1] != 0 || b[2] != 2) return failed(TImageStatus::badFormat, "unrecognized format");
  const int32_t w = le16(&b[12]);
  const int32_t h = le16(&b[14]);
  const int bits = b[16];
  if (bits != 24 && bits != 32) return failed(TImageStatus::badFormat, "unrecognized format");
  if (w <= 0 || h <= 0) return failed(TImageStatus::badFormat, "unrecognized format");
  if (!sizeFits(w, h)) return failed(TImageStatus::badFormat, tooLarge(w, h));
  const bool topDown = (b[17] & 0x20) != 0;
  const size_t bpp = static_cast<size_t>(bits / 8);
  const size_t start = 18 + idLength;
  const size_t need = static_cast<size_t>(w) * h * bpp;
  if (b.size() < start || b.size() - start < need) return failed(TImageStatus::unreadable, "read error");
  TRgbImage img;
  img.width = w;
  img.height = h;
  img.rgb.resize(static_cast<size_t>(w) * h * 3);
  for (int32_t row = 0; row < h; ++row) {
    const int32_t fileRow = topDown ? h - 1 - row : row;
    const uint8_t* src = &b[start + static_cast<size_t>(fileRow) * w * bpp];
    uint8_t* dst = &img.rgb[static_cast<size_t>(row) * w * 3];
    for (int32_t x = 0; x < w; ++x, src += bpp, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  return img;
}

TTexture::TTexture(int32_t texId, std::string_view file, bool withAlpha, std::string_view alphaFile) : id(texId) {
  const fs::path path = imageFilePath(file);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    status = TImageStatus::missing;
    error = std::string(file) + " not found";
    return;
  }
  const kt::MappedFile mapped(path);
  const ByteView bytes(mapped.data(), mapped.size());
  if (!mapped.ok()) {
    status = TImageStatus::unreadable;
    error = "Error: cannot open/write " + std::string(file);
    return;
  }
  const std::string ext = upperExtension(file);
  const bool bmp = ext == ".BMP", jpeg = ext == ".JPG" || ext == ".TMP" || ext == ".DAT", tga = ext == ".TGA";
  if (!bmp && !jpeg && !tga) {
    status = TImageStatus::badFormat;
    error = std::string(file) + " - unrecognized format";
    return;
  }
  // TGA alpha is dropped and no companion applies.
  std::string companion = tga ? std::string() : alphaCompanionName(file);
  if (tga) withAlpha = false;
  if (!tga && !alphaFile.empty()) {
    companion = std::string(alphaFile);
    withAlpha = true;
  }
  // A picture with alpha is decoded straight into its RGBA block, the alpha
  // byte left for the pass below.
  TPixelBytes& block = withAlpha ? rgba : rgb;
  const size_t channels = withAlpha ? 4 : 3;
  TRgbImage picture;
  if (bmp) {
    BmpLayout l;
    if (readBmpLayout(bytes, l, picture)) {
      picture.width = l.width;
      picture.height = l.height;
      block.resize(static_cast<size_t>(l.width) * l.height * channels);
      copyBmpPixels(bytes, l, block.data(), channels);
    }
  } else if (jpeg) {
    decodeJpegBlock(bytes, static_cast<int>(channels), block, picture);
  } else {
    picture = decodeTga(std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.size()));
    rgb = std::move(picture.rgb);
  }
  if (picture.status != TImageStatus::ok) {
    status = picture.status;
    error = std::string(file) + " - " + picture.error;
    rgb = {};
    rgba = {};
    return;
  }
  width = picture.width;
  height = picture.height;
  if (!withAlpha) return;

  // Alpha from the companion's blue channel when there is one, else the red key.
  AlphaBitmap alpha;
  bool haveAlpha = false;
  if (imageFileExists(companion)) {
    std::string why;
    haveAlpha = readAlphaBitmap(companion, bmp, alpha, why);
    if (!haveAlpha) imageLog("Error: cannot open/write " + companion + " (" + why + ")");
  }
  const BmpLayout& al = alpha.layout;
  for (int32_t y = 0; y < height; ++y) {
    // A companion of another size is sampled at the matching place.
    const int32_t ay = haveAlpha ? static_cast<int32_t>(static_cast<int64_t>(y) * al.height / height) : 0;
    uint8_t* q = &rgba[static_cast<size_t>(y) * width * 4];
    for (int32_t x = 0; x < width; ++x, q += 4) {
      if (haveAlpha) {
        const int32_t ax = static_cast<int32_t>(static_cast<int64_t>(x) * al.width / width);
        q[3] = *al.pixel(alpha.bytes(), ax, ay);
      } else {
        q[3] = (q[0] == 255 && q[1] == 0 && q[2] == 0) ? 0 : 255;
      }
    }
  }
}

bool writeBmp24(const fs::path& path, int width, int height, const uint8_t* rgb) {
  if (width <= 0 || height <= 0) return false;
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  const size_t imageSize = stride * height;
  std::vector<uint8_t> out(54 + imageSize, 0);
  auto put16 = [&](size_t at, uint32_t v) { out[at] = v & 0xFF; out[at + 1] = (v >> 8) & 0xFF; };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16); };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<uint32_t>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  put16(26, 1);
  put16(28, 24);
  put32(34, static_cast<uint32_t>(imageSize));
  put32(38, 2835);
  put32(42, 2835);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = rgb + static_cast<size_t>(y) * width * 3;
    uint8_t* dst = &out[54 + stride * y];
    for (int x = 0; x < width; ++x, src += 3, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(f);
}

bool writeJpeg(const fs::path& path, int width, int height, const uint8_t* rgb, int quality) {
  if (width <= 0 || height <= 0) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // JPEG stores the top row first; the block holds the bottom row first.
    JSAMPROW row = const_cast<uint8_t*>(rgb + static_cast<size_t>(height - 1 - cinfo.next_scanline) * width * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(f) == 0;
}
