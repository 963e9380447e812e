#include <gtest/gtest.h>
#include "platform/fileio.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

#include "framework/imagefiles.h"
#include "framework/tests/imagefixtures.h"
#include "framework/textures.h"

namespace fs = std::filesystem;

namespace {

std::vector<Rgb> fill(int n, Rgb c) { return std::vector<Rgb>(static_cast<size_t>(n), c); }

// Captures what the decoders and the cache report.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    setImageLogHandler([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~LogCapture() { setImageLogHandler(nullptr); }
};

}  // namespace

TEST(ImageFiles, Bmp24DecodesBottomUpWithRowPadding) {
  TempPictureDir dir;
  // 3 x 2: odd width, so each file row carries 3 bytes of padding.
  dir.bmp("p.bmp", 3, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}});
  const TTexture t(50, dir.name("p.bmp"), false);
  ASSERT_TRUE(t.ok()) << t.error;
  EXPECT_EQ(t.width, 3);
  EXPECT_EQ(t.height, 2);
  EXPECT_FALSE(t.hasAlpha());
  // Block row 0 is the picture's bottom row.
  EXPECT_EQ(pixelAt(t.rgb, 3, 2, 3, 0, 0), (std::vector<uint8_t>{255, 0, 0}));
  EXPECT_EQ(pixelAt(t.rgb, 3, 2, 3, 2, 0), (std::vector<uint8_t>{0, 0, 255}));
  EXPECT_EQ(pixelAt(t.rgb, 3, 2, 3, 1, 1), (std::vector<uint8_t>{40, 50, 60}));
  EXPECT_EQ(std::vector<uint8_t>(t.rgb.begin(), t.rgb.begin() + 3), (std::vector<uint8_t>{10, 20, 30}));
}

TEST(ImageFiles, JpegDecodesThroughLibjpegBottomRowFirst) {
  TempPictureDir dir;
  std::vector<Rgb> px;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) px.push_back(y < 8 ? Rgb{250, 250, 250} : Rgb{5, 5, 5});
  dir.jpeg("bild.jpg", 24, 16, px);
  const TTexture t(40, dir.name("bild.jpg"), false);
  ASSERT_TRUE(t.ok()) << t.error;
  EXPECT_EQ(t.width, 24);
  EXPECT_EQ(t.height, 16);
  EXPECT_LT(t.rgb[0], 40);                  // bottom row: dark
  EXPECT_GT(t.rgb[t.rgb.size() - 1], 210);  // top row: light
}

TEST(ImageFiles, AlphaCompanionBlueChannelBecomesAlpha) {
  TempPictureDir dir;
  dir.jpeg("card.jpg", 8, 8, fill(64, {200, 180, 40}));
  std::vector<Rgb> alpha;
  for (int i = 0; i < 64; ++i) alpha.push_back({0, 0, static_cast<uint8_t>(i * 4)});
  dir.bmp("carda.bmp", 8, 8, alpha);
  EXPECT_EQ(alphaCompanionName(dir.name("card.jpg")), dir.name("carda.bmp"));
  EXPECT_EQ(alphaCompanionName("x\\tisch.BMP"), "x\\tischa.BMP");

  const TTexture t(40, dir.name("card.jpg"), true);
  ASSERT_TRUE(t.hasAlpha());
  EXPECT_EQ(pixelAt(t.rgba, 8, 8, 4, 0, 0)[3], 0);
  EXPECT_EQ(pixelAt(t.rgba, 8, 8, 4, 5, 2)[3], (2 * 8 + 5) * 4);
  EXPECT_EQ(pixelAt(t.rgba, 8, 8, 4, 7, 7)[3], 252);
}

// A companion of another size is sampled at the matching place; its rows are
// padded to four bytes (3 pixels: 9 bytes of 12) and stored bottom row first.
TEST(ImageFiles, SmallerCompanionIsSampledWhereThePixelLies) {
  TempPictureDir dir;
  dir.bmp("wide.bmp", 6, 4, fill(24, {10, 20, 30}));
  dir.bmp("widea.bmp", 3, 2, {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}, {0, 0, 50}, {0, 0, 60}});
  const TTexture t(40, dir.name("wide.bmp"), true);
  ASSERT_TRUE(t.hasAlpha());
  struct Case {
    int x, yFromTop, alpha;
  };
  for (const Case c : {Case{0, 0, 10}, Case{5, 1, 30}, Case{2, 1, 20}, Case{0, 3, 40}, Case{3, 2, 50}, Case{5, 3, 60}}) {
    const std::vector<uint8_t> px = pixelAt(t.rgba, 6, 4, 4, c.x, c.yFromTop);
    EXPECT_EQ(px[3], c.alpha) << c.x << "," << c.yFromTop;
    EXPECT_EQ(px[0], 10);
    EXPECT_EQ(px[2], 30);
  }
}

TEST(ImageFiles, PureRedIsTransparentWithoutCompanion) {
  TempPictureDir dir;
  dir.bmp("key.bmp", 3, 1, {{255, 0, 0}, {255, 0, 1}, {254, 0, 0}});
  const TTexture t(40, dir.name("key.bmp"), true);
  ASSERT_TRUE(t.hasAlpha());
  EXPECT_EQ(t.rgba[3], 0);
  EXPECT_EQ(t.rgba[7], 255);
  EXPECT_EQ(t.rgba[11], 255);
  // Without an alpha request the same picture stays RGB.
  EXPECT_FALSE(TTexture(40, dir.name("key.bmp"), false).hasAlpha());
}

TEST(ImageFiles, DamagedCompanionHeaderIsRepairedInMemoryOnly) {
  TempPictureDir dir;
  dir.bmp("p.bmp", 2, 1, fill(2, {1, 2, 3}));
  dir.bmp("pa.bmp", 2, 1, {{0, 0, 77}, {0, 0, 99}});
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(kt::readWholeFile(dir.path() / "pa.bmp", bytes));
  bytes[2] = 0x38;
  bytes[34] = 0x11;
  dir.bytes("pa.bmp", bytes);

  const TTexture t(40, dir.name("p.bmp"), true);
  ASSERT_TRUE(t.hasAlpha());
  EXPECT_EQ(t.rgba[3], 77);
  EXPECT_EQ(t.rgba[7], 99);
  std::vector<uint8_t> after;
  ASSERT_TRUE(kt::readWholeFile(dir.path() / "pa.bmp", after));
  EXPECT_EQ(after, bytes);  // nothing is written back

  EXPECT_TRUE(fixBitmapHeader(bytes));
  EXPECT_EQ(bytes[2], 0x36);
  EXPECT_EQ(bytes[34], 0x00);
  EXPECT_FALSE(fixBitmapHeader(bytes));
}

TEST(ImageFiles, QualityFolderNames) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"data\\bilder\\1\\chips.jpg", "data\\bilder\\2\\chips.jpg"},
      {"data\\bilder\\2\\chips.jpg", "data\\bilder\\3\\chips.jpg"},
      {"data\\bilder\\3\\chips.jpg", ""},
      {"/tmp/a/1/b/2/c.jpg", "/tmp/a/1/b/3/c.jpg"},  // the folder nearest the end
      {"data\\bilder\\10.jpg", ""},                 // a file name, not a folder
      {"\\1\\x.jpg", ""},  // the first two characters do not count
      {"1\\x.jpg", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(nextQualityFolder(c.in), c.out) << c.in;
}

TEST(ImageFiles, RejectedAndDamagedFormats) {
  TempPictureDir dir;
  dir.bmp("good.bmp", 4, 4, fill(16, {9, 9, 9}));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(kt::readWholeFile(dir.path() / "good.bmp", bytes));

  std::vector<uint8_t> eightBit = bytes;
  eightBit[28] = 8;
  dir.bytes("pal.bmp", eightBit);
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 60);
  dir.bytes("cut.bmp", cut);
  std::vector<uint8_t> huge = bytes;
  huge[21] = 0x7F;  // width far beyond any picture
  dir.bytes("huge.bmp", huge);
  dir.bytes("bild.png", bytes);
  dir.bytes("noise.jpg", {0xFF, 0xD8, 0x00, 0x01, 0x02});
  std::vector<uint8_t> tga(18 + 4 * 3, 0);
  tga[2] = 10;  // run-length TGA
  tga[12] = 2;
  tga[14] = 2;
  tga[16] = 24;
  dir.bytes("rle.tga", tga);

  struct Case {
    const char* file;
    TImageStatus status;
  } cases[] = {
      {"pal.bmp", TImageStatus::badFormat},    {"cut.bmp", TImageStatus::unreadable},
      {"huge.bmp", TImageStatus::badFormat},   {"bild.png", TImageStatus::badFormat},
      {"noise.jpg", TImageStatus::unreadable}, {"rle.tga", TImageStatus::badFormat},
      {"absent.bmp", TImageStatus::missing},
  };
  for (const Case& c : cases) {
    const TTexture t(40, dir.name(c.file), false);
    EXPECT_EQ(t.status, c.status) << c.file;
    EXPECT_FALSE(t.ok()) << c.file;
    EXPECT_TRUE(t.rgb.empty() && t.rgba.empty()) << c.file;
  }
}

TEST(ImageFiles, UncompressedTgaBothOrigins) {
  TempPictureDir dir;
  // 1 x 2, 24 bit, stored bottom row first (blue, green, red order).
  std::vector<uint8_t> tga(18, 0);
  tga[2] = 2;
  tga[12] = 1;
  tga[14] = 2;
  tga[16] = 24;
  std::vector<uint8_t> up = tga;
  up.insert(up.end(), {3, 2, 1, 6, 5, 4});
  dir.bytes("up.tga", up);
  std::vector<uint8_t> down = tga;
  down[17] = 0x20;  // top-left origin
  down.insert(down.end(), {3, 2, 1, 6, 5, 4});
  dir.bytes("down.tga", down);
  const TTexture a(40, dir.name("up.tga"), true);
  ASSERT_TRUE(a.ok());
  EXPECT_FALSE(a.hasAlpha());
  EXPECT_EQ(bytesOf(a.rgb), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  const TTexture b(40, dir.name("down.tga"), false);
  EXPECT_EQ(bytesOf(b.rgb), (std::vector<uint8_t>{4, 5, 6, 1, 2, 3}));
}

class TextureCache : public ::testing::Test {
 protected:
  TextureCache() {
    gfx.setTextureUploader(&up);
    gfx.glVersion = 21;
    dir.bmp("a.bmp", 4, 2, fill(8, {1, 1, 1}));
    dir.bmp("b.bmp", 2, 2, fill(4, {2, 2, 2}));
  }
  TempPictureDir dir;
  TNullTextureUploader up;
  TFXLTextures gfx;
};

// The next mipmap level: each pixel the picture filtered at its centre, the
// rounded mean of the two by two on an even side; a side of one halves only the other.
TEST(MipmapLevels, HalvingAveragesTwoByTwo) {
  struct Case {
    int32_t width, height, components;
    std::vector<uint8_t> pixels, expected;
    int32_t expectedWidth;
  };
  const Case cases[] = {
      {2, 2, 1, {0, 10, 20, 31}, {15}, 1},                      // 61 / 4, rounded
      {2, 2, 3, {255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255}, {128, 0, 128}, 1},
      {3, 3, 1, {4, 4, 100, 4, 4, 100, 100, 100, 100}, {4}, 1},  // odd sides: the middle pixel
      {5, 1, 1, {0, 0, 0, 100, 200}, {0, 125}, 2},                  // centres at 0.75 and 3.25
      {4, 1, 1, {0, 2, 10, 20}, {1, 15}, 2},                      // one row: pairs side by side
      {1, 4, 2, {0, 8, 2, 8, 40, 0, 60, 0}, {1, 8, 50, 0}, 1},     // one column: pairs above each other
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(halvedMipmapLevel(c.pixels, c.width, c.height, c.components, out), c.expectedWidth)
        << c.width << "x" << c.height;
    EXPECT_EQ(out, c.expected) << c.width << "x" << c.height;
  }
}

TEST_F(TextureCache, SameFileIntoSameVariableUploadsOnce) {
  int32_t tex = 0;
  const int32_t first = gfx.loadTexture(tex, dir.name("a.bmp"), false);
  EXPECT_GE(first, 40);  // the null context hands out 1, 2, 3, ... first
  EXPECT_EQ(first, tex);
  EXPECT_EQ(gfx.loadTexture(tex, dir.name("a.bmp"), false), first);
  ASSERT_EQ(up.uploads.size(), 1u);
  EXPECT_EQ(up.uploads[0].width, 4);
  EXPECT_EQ(gfx.textureList.count, 1);

  // Another file into the same variable refills its texture and keeps the slot.
  EXPECT_EQ(gfx.loadTexture(tex, dir.name("b.bmp"), false), first);
  ASSERT_EQ(up.uploads.size(), 2u);
  EXPECT_EQ(up.uploads[1].id, static_cast<uint32_t>(first));
  EXPECT_EQ(gfx.textureList.count, 1);
  EXPECT_EQ(gfx.textureList.nameAt(1), dir.name("b.bmp"));

  // A second variable gets its own slot and id.
  int32_t other = 0;
  gfx.loadTexture(other, dir.name("a.bmp"), false);
  EXPECT_NE(other, first);
  EXPECT_EQ(gfx.textureList.count, 2);
  EXPECT_EQ(gfx.maxTextureId, std::max(first, other));

  // Reloading the cache refills every slot with its own id, in slot order.
  up.uploads.clear();
  int slotsSeen = 0;
  gfx.reloadTextureCache([&](int32_t) { ++slotsSeen; });
  ASSERT_EQ(up.uploads.size(), 2u);
  EXPECT_EQ(up.uploads[0].id, static_cast<uint32_t>(first));
  EXPECT_EQ(up.uploads[1].id, static_cast<uint32_t>(other));
  EXPECT_EQ(slotsSeen, 2);
}

TEST_F(TextureCache, IdsBelowFortyAreNeverHandedOut) {
  int32_t tex = 0;
  gfx.loadTextureFile(tex, dir.name("a.bmp"), 0, false, false);
  EXPECT_EQ(tex, 40);
  int16_t small = 0;
  gfx.loadTextureFile16(small, dir.name("b.bmp"), 0, false, false);
  EXPECT_EQ(small, 41);
  int32_t keep = 57;
  gfx.loadTextureFile(keep, dir.name("a.bmp"), 57, false, false);
  EXPECT_EQ(keep, 57);
  EXPECT_EQ(gfx.maxTextureId, 57);

  EXPECT_EQ(gfx.deleteTexture(0), 0);
  EXPECT_EQ(gfx.deleteTexture(-3), 0);
  EXPECT_TRUE(up.deleted.empty());
  EXPECT_EQ(gfx.deleteTexture(57), 57);
  EXPECT_EQ(up.deleted, (std::vector<uint32_t>{57}));
}

TEST_F(TextureCache, UploadPathFollowsGlVersionAndName) {
  dir.bmp("surface10.bmp", 2, 2, fill(4, {3, 3, 3}));  // ends in "e10.bmp"
  struct Case {
    int glVersion;
    const char* file;
    bool mipmap;
    int quality;
    TUploadPath path;
    bool generate;
  } cases[] = {
      {20, "a.bmp", false, 2, TUploadPath::buildMipmaps, false},
      {21, "a.bmp", false, 2, TUploadPath::texImage, false},
      {21, "surface10.bmp", false, 2, TUploadPath::buildMipmaps, false},
      {33, "a.bmp", true, 2, TUploadPath::texImage, false},
      {33, "a.bmp", true, 3, TUploadPath::texImage, true},
  };
  for (const Case& c : cases) {
    gfx.glVersion = c.glVersion;
    gfx.activeTextureQuality = c.quality;
    int32_t tex = 0;
    gfx.loadTextureFile(tex, dir.name(c.file), 0, false, c.mipmap);
    ASSERT_FALSE(up.uploads.empty());
    EXPECT_EQ(up.uploads.back().path, c.path) << c.glVersion << " " << c.file;
    EXPECT_EQ(up.uploads.back().generateMipmap, c.generate) << c.glVersion << " " << c.file;
  }
}

TEST_F(TextureCache, QualityFoldersAreTriedInTurnThenThePlaceholder) {
  LogCapture log;
  dir.jpeg("bilder/3/chips.jpg", 6, 4, fill(24, {80, 80, 80}));
  int32_t tex = 0;
  gfx.loadTextureFile(tex, dir.name("bilder/1/chips.jpg"), 0, false, false);
  ASSERT_EQ(up.uploads.size(), 1u);
  EXPECT_EQ(up.uploads[0].width, 6);  // from folder 3, past the missing folder 2
  EXPECT_EQ(gfx.textureFailures, 0);

  int32_t missing = 0;
  gfx.loadTextureFile(missing, dir.name("bilder/1/none.jpg"), 0, false, false);
  EXPECT_GE(missing, 40);
  ASSERT_EQ(up.uploads.size(), 2u);
  EXPECT_EQ(up.uploads[1].id, static_cast<uint32_t>(missing));
  EXPECT_EQ(up.uploads[1].width, 16);  // the placeholder
  EXPECT_EQ(gfx.textureFailures, 1);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("none.jpg not found"), std::string::npos);
}

TEST_F(TextureCache, CompanionBesideThePictureTurnsOnAlpha) {
  dir.bmp("ca.bmp", 2, 2, fill(4, {0, 0, 128}));
  dir.bmp("c.bmp", 2, 2, fill(4, {5, 5, 5}));
  int32_t plain = 0, withCompanion = 0, keyed = 0, given = 0;
  gfx.loadTextureFile(plain, dir.name("a.bmp"), 0, false, false);
  gfx.loadTextureFile(withCompanion, dir.name("c.bmp"), 0, false, false);
  gfx.loadTextureFile(keyed, dir.name("a.bmp"), 0, true, false);
  gfx.loadTextureFile(given, dir.name("a.bmp"), 0, false, false, dir.name("ca.bmp"));
  ASSERT_EQ(up.uploads.size(), 4u);
  EXPECT_FALSE(up.uploads[0].alpha);
  EXPECT_TRUE(up.uploads[1].alpha);
  EXPECT_TRUE(up.uploads[2].alpha);
  EXPECT_TRUE(up.uploads[3].alpha);
}

TEST_F(TextureCache, NoTextureAtAllIsReported) {
  up.failing = true;
  int32_t tex = 0;
  EXPECT_THROW(gfx.loadTextureFile(tex, dir.name("a.bmp"), 0, false, false), std::runtime_error);
}

TEST_F(TextureCache, HeadlessUploaderOnlyChecksThatFilesExist) {
  LogCapture log;
  up.decode = false;
  int32_t there = 0, gone = 0;
  gfx.loadTexture(there, dir.name("a.bmp"), false);
  gfx.loadTexture(gone, dir.name("gone.bmp"), false);
  ASSERT_EQ(up.uploads.size(), 2u);
  EXPECT_EQ(up.uploads[0].width, 0);  // not decoded
  EXPECT_GE(there, 40);
  EXPECT_GE(gone, 40);
  EXPECT_EQ(gfx.textureFailures, 1);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("gone.bmp not found"), std::string::npos);
}

// A few bytes must not declare a picture that takes gigabytes to decode: the
// size is checked on the header, and the texture falls back to the placeholder.
TEST(ImageFiles, PicturesBeyondTheSizeCapAreRefusedFromTheHeader) {
  TempPictureDir dir;
  dir.jpeg("small.jpg", 8, 8, fill(64, {50, 60, 70}));
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(kt::readWholeFile(dir.path() / "small.jpg", jpeg));
  size_t sof = 0;
  for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      sof = i;
      break;
    }
  ASSERT_NE(sof, 0u);
  const auto declare = [&](int w, int h) {
    std::vector<uint8_t> b = jpeg;
    b[sof + 5] = uint8_t(h >> 8), b[sof + 6] = uint8_t(h);
    b[sof + 7] = uint8_t(w >> 8), b[sof + 8] = uint8_t(w);
    return b;
  };
  const TRgbImage huge = decodeJpeg(declare(16384, 16384));
  EXPECT_EQ(huge.status, TImageStatus::badFormat);
  EXPECT_NE(huge.error.find("too large (16384 x 16384, at most 4096 x 4096)"), std::string::npos) << huge.error;
  EXPECT_TRUE(huge.rgb.empty());
  EXPECT_EQ(decodeJpeg(declare(4097, 8)).status, TImageStatus::badFormat);
  EXPECT_EQ(decodeJpeg(declare(8, 4097)).status, TImageStatus::badFormat);

  // Bitmaps and TGA pictures: exactly the cap is taken, one more is refused.
  std::vector<uint8_t> bmp;
  dir.bmp("row.bmp", kMaxPictureSide, 1, fill(kMaxPictureSide, {1, 2, 3}));
  ASSERT_TRUE(kt::readWholeFile(dir.path() / "row.bmp", bmp));
  EXPECT_EQ(decodeBmp(bmp).status, TImageStatus::ok);
  bmp[19] = 0x10, bmp[18] = 0x01;  // 4097 wide
  EXPECT_EQ(decodeBmp(bmp).status, TImageStatus::badFormat);
  std::vector<uint8_t> tga(18, 0);
  tga[2] = 2;
  tga[12] = 0x01, tga[13] = 0x10;  // 4097 wide
  tga[14] = 1;
  tga[16] = 24;
  tga.resize(18 + 4097 * 3, 0);
  EXPECT_EQ(decodeTga(tga).status, TImageStatus::badFormat);

  // Through the texture cache: one log line and the placeholder, as for a missing picture.
  LogCapture log;
  dir.bytes("riesig.jpg", declare(16384, 16384));
  TNullTextureUploader up;
  TFXLTextures gfx;
  gfx.setTextureUploader(&up);
  int32_t tex = 0;
  gfx.loadTextureFile(tex, dir.name("riesig.jpg"), 0, false, false);
  ASSERT_EQ(up.uploads.size(), 1u);
  EXPECT_EQ(up.uploads[0].width, 16);
  EXPECT_EQ(gfx.textureFailures, 1);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("riesig.jpg - JPEG: picture too large"), std::string::npos) << log.lines[0];
}

namespace {
// A small progressive JPEG made in memory.
std::vector<uint8_t> progressiveJpeg(int w, int h) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(w) * 3);
  while (c.next_scanline < c.image_height) {
    for (size_t x = 0; x < row.size(); ++x) row[x] = uint8_t(x * 37 + c.next_scanline * 11);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}
}  // namespace

// Each scan of a progressive JPEG is a pass over the whole picture; a small
// file repeating one scan hundreds of times is refused, not decoded for minutes.
TEST(ImageFiles, ProgressiveJpegWithEndlessScansIsRefused) {
  const std::vector<uint8_t> jpeg = progressiveJpeg(16, 16);
  ASSERT_EQ(decodeJpeg(jpeg).status, TImageStatus::ok);
  // The last scan (from its SOS marker to EOI) repeated: the decoder takes each as a new pass.
  size_t lastSos = 0;
  for (size_t i = 2; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) lastSos = i;
  ASSERT_NE(lastSos, 0u);
  const std::vector<uint8_t> scan(jpeg.begin() + long(lastSos), jpeg.end() - 2);
  std::vector<uint8_t> many(jpeg.begin(), jpeg.end() - 2);
  for (int i = 0; i < 20; ++i) many.insert(many.end(), scan.begin(), scan.end());
  many.insert(many.end(), {0xFF, 0xD9});
  EXPECT_EQ(decodeJpeg(many).status, TImageStatus::ok);  // a few more scans are fine
  for (int i = 0; i < 300; ++i) many.insert(many.end() - 2, scan.begin(), scan.end());
  const TRgbImage endless = decodeJpeg(many);
  EXPECT_EQ(endless.status, TImageStatus::unreadable);
  EXPECT_NE(endless.error.find("too many scans"), std::string::npos) << endless.error;
}
