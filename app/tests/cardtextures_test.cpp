// Card, table and room textures: faces cut from the sheets land in the
// right textures, Tolb cuts only its 32 faces, a back is read when first
// chosen, and missing or damaged pictures give placeholders with one log line.
#include "app/cardtextures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/cardhooks.h"
#include "framework/imagefiles.h"
#include "framework/textures.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

// The colour that names a cell: column, row and sheet can be read back.
Rgb cellColour(int sheet, int column, int row) { return {30 + column * 60, 20 + row * 30, sheet == 1 ? 40 : 210}; }

class CardTextures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "kt-cardtex-XXXXXX").string();
    root = mkdtemp(tmpl.data());
    oldData = kt::dataDir();
    kt::setDataDir(root);
    fs::create_directories(root / "bilder" / "2");
    oldLog = setImageLogHandler([this](std::string_view line) { logs.emplace_back(line); });
    tex.setTextureUploader(&uploader);
    cardFaceTex = {};
    cardBackTexIds = {};
    cardBackReflTexIds = {};
    cardBackTex = hiddenFaceTex = 0;
  }
  void TearDown() override {
    setImageLogHandler(oldLog);
    kt::setDataDir(oldData);
    fs::remove_all(root);
  }

  // A sheet of flat cells, cw x ch each, in cellColour.
  void sheet(const std::string& name, int number, int cw, int ch, int rows = 8) {
    std::vector<uint8_t> rgb(static_cast<size_t>(cw) * 4 * ch * rows * 3);
    const int w = cw * 4, h = ch * rows;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgb c = cellColour(number, x / cw, y / ch);
        uint8_t* p = &rgb[(static_cast<size_t>(h - 1 - y) * w + x) * 3];  // bottom-up
        p[0] = static_cast<uint8_t>(c.r);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.b);
      }
    ASSERT_TRUE(writeJpeg(root / "bilder" / "2" / name, w, h, rgb.data(), 95));
  }
  void picture(const fs::path& rel, int w = 8, int h = 8) {
    fs::create_directories((root / rel).parent_path());
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 128);
    if (rel.extension() == ".bmp") ASSERT_TRUE(writeBmp24(root / rel, w, h, rgb.data()));
    else ASSERT_TRUE(writeJpeg(root / rel, w, h, rgb.data(), 90));
  }
  void backs() {
    for (int i = 0; i < 10; ++i) picture("bilder/2/h" + std::to_string(i) + ".jpg");
    picture("bilder/2/ha.bmp");
    picture("bilder/2/s0.jpg");
    for (int s = 1; s <= 4; ++s) picture("bilder/f1" + std::to_string(s) + ".jpg");
  }
  // Uploads of card faces (cells are the only 16 x 24 pictures here).
  int faceUploads(int cw, int ch) const {
    int n = 0;
    for (const auto& u : uploader.uploads) n += u.width == cw && u.height == ch;
    return n;
  }

  fs::path root, oldData;
  ImageLogHandler oldLog;
  std::vector<std::string> logs;
  TNullTextureUploader uploader;
  TFXLTextures tex;
};

void expectColour(const TCardFace& face, Rgb want, const std::string& what) {
  ASSERT_FALSE(face.empty()) << what;
  const uint8_t* p = &face.rgb[(static_cast<size_t>(face.height / 2) * face.width + face.width / 2) * 3];
  EXPECT_NEAR(p[0], want.r, 10) << what;
  EXPECT_NEAR(p[1], want.g, 10) << what;
  EXPECT_NEAR(p[2], want.b, 10) << what;
}

TEST_F(CardTextures, EveryFaceComesFromItsCell) {
  sheet("kb0.dat", 1, 16, 24);
  sheet("kbp0.dat", 2, 16, 24);
  backs();
  TComposedFaces faces;
  kbladen(tex, 1, gkRomme, 2, faces);
  EXPECT_EQ(faces.cellWidth, 16);
  EXPECT_EQ(faces.cellHeight, 24);
  for (int suit = 1; suit <= 4; ++suit) {
    // Seven .. Ace: the Ace on top of the first sheet, suits from the right.
    for (int rank = 1; rank <= 8; ++rank)
      expectColour(faces.at(suit, rank), cellColour(1, 4 - suit, 8 - rank),
                   "suit " + std::to_string(suit) + " rank " + std::to_string(rank));
    // Two .. Six: the Six on top of the second sheet.
    for (int rank = 9; rank <= 13; ++rank)
      expectColour(faces.at(suit, rank), cellColour(2, 4 - suit, 13 - rank),
                   "suit " + std::to_string(suit) + " rank " + std::to_string(rank));
  }
  expectColour(faces.at(1, kJokerRank), cellColour(2, 0, 5), "joker");
  EXPECT_TRUE(faces.at(2, kJokerRank).empty());

  lkb(tex, faces, gkRomme, 2, 1);
  EXPECT_EQ(faceUploads(16, 24), 53);
  EXPECT_TRUE(faces.at(3, 5).empty()) << "faces are freed once uploaded";
  for (int suit = 2; suit <= 4; ++suit) EXPECT_EQ(faceTexAt(suit, kJokerRank), faceTexAt(1, kJokerRank));
  EXPECT_NE(faceTexAt(3, 5), faceTexAt(3, 6));
  EXPECT_EQ(tex.textureFailures, 0);
  EXPECT_TRUE(logs.empty()) << logs.front();
  // No face file is written anywhere: the data folder holds only what we put there.
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) files += e.is_regular_file();
  EXPECT_EQ(files, 2 + 12 + 4);
}

TEST_F(CardTextures, TolbCutsAndLoadsOnlyItsThirtyTwoFaces) {
  sheet("kb0.dat", 1, 16, 24);  // no second sheet at all: Tolb must not look for it
  backs();
  for (uint8_t kind : {gkTolb, gkDoppelkopf, gkSchafkopf}) {
    uploader.uploads.clear();
    cardFaceTex = {};
    TComposedFaces faces;
    kbladen(tex, 1, kind, 2, faces);
    for (int suit = 1; suit <= 4; ++suit) {
      for (int rank = 1; rank <= 8; ++rank) EXPECT_FALSE(faces.at(suit, rank).empty());
      for (int rank = 9; rank <= kJokerRank; ++rank) EXPECT_TRUE(faces.at(suit, rank).empty());
    }
    lkb(tex, faces, kind, 2, 1);
    EXPECT_EQ(faceUploads(16, 24), 32) << int(kind);
    for (int suit = 1; suit <= 4; ++suit)
      for (int rank = 9; rank <= kJokerRank; ++rank) EXPECT_EQ(faceTexAt(suit, rank), 0);
  }
  EXPECT_TRUE(logs.empty()) << logs.front();
}

// A start reads only the chosen back; another is read, with the mask's alpha
// and its reflection where it has one, when first chosen, and never again.
TEST_F(CardTextures, ABackIsReadWhenFirstChosenAndThenKept) {
  sheet("kb0.dat", 1, 16, 24);
  backs();
  picture("bilder/2/hr4.jpg");
  struct Alphas final : TTextureUploader {
    std::vector<int> alphas;  // of the first pixel of every picture with alpha
    uint32_t name = 0;
    uint32_t genTexture() override { return ++name; }
    void deleteTexture(uint32_t) override {}
    void upload(uint32_t, int32_t, int32_t, bool alpha, const uint8_t* pixels, TUploadPath, bool, bool) override {
      if (alpha && pixels) alphas.push_back(pixels[3]);
    }
  } masks;
  tex.setTextureUploader(&masks);
  TComposedFaces faces;
  kbladen(tex, 1, gkTolb, 2, faces);
  lkb(tex, faces, gkTolb, 2, 3);
  EXPECT_EQ(cardBackTex, backTexAt(3));
  EXPECT_NE(cardBackTex, 0);
  EXPECT_EQ(masks.alphas.size(), 1u);
  for (int back = 1; back <= 10; ++back) {
    if (back != 3) {
      EXPECT_EQ(backTexAt(back), 0) << back;
    }
  }

  for (int back = 1; back <= 10; ++back) {
    setCardBack(tex, back);
    EXPECT_EQ(cardBackTex, backTexAt(back));
    EXPECT_GT(cardBackTex, 39) << back;
  }
  ASSERT_EQ(masks.alphas.size(), 10u);
  for (int a : masks.alphas) EXPECT_EQ(a, 128);  // the mask's blue, not the colour key's 255
  EXPECT_NE(backTexAt(3), backTexAt(7));
  EXPECT_NE(backReflTexAt(5), 0);
  EXPECT_EQ(backReflTexAt(4), 0);
  EXPECT_TRUE(logs.empty()) << logs.front();

  const uint32_t names = masks.name;
  fs::remove_all(root / "bilder");  // any read now would fail and log
  for (int back : {7, 3, 5}) {
    setCardBack(tex, back);
    EXPECT_EQ(cardBackTex, backTexAt(back));
  }
  setCardBack(tex, 0);
  EXPECT_EQ(cardBackTex, 0);
  EXPECT_EQ(masks.alphas.size(), 10u);
  EXPECT_EQ(masks.name, names);
  EXPECT_TRUE(logs.empty()) << logs.front();
}

// The start screen reads a face only when it is first drawn, with the pixels
// the whole load gives it: the sheet's rows above the face are skipped and
// decoding stops below it, so a row off or a wrong band shows here. A face
// never drawn is never read, and a game's table then needs the load.
TEST_F(CardTextures, AStartScreenFaceIsReadOnItsFirstDrawWithTheLoadsPixels) {
  // A sheet whose every pixel differs from its neighbours (decoded with the
  // colour subsampling of a real sheet).
  const int cw = 24, ch = 32, w = cw * 4, h = ch * 8;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>(x * 7 + y * 3);
      p[1] = static_cast<uint8_t>((x ^ y) * 5);
      p[2] = static_cast<uint8_t>(y * 11 + (x / cw) * 40);
    }
  ASSERT_TRUE(writeJpeg(root / "bilder" / "2" / "kb0.dat", w, h, rgb.data(), 90));
  backs();
  struct Pixels final : TTextureUploader {
    std::map<uint32_t, TPixelBytes> faces;  // by texture name, the last upload of face size
    int faceUploads = 0;
    uint32_t name = 0;
    uint32_t genTexture() override { return ++name; }
    void deleteTexture(uint32_t) override {}
    void upload(uint32_t id, int32_t width, int32_t height, bool alpha, const uint8_t* pixels, TUploadPath, bool,
                bool) override {
      if (alpha || !pixels || width != 24 || height != 32) return;
      ++faceUploads;
      faces[id] = TPixelBytes(pixels, pixels + static_cast<size_t>(width) * height * 3);
    }
  } up;
  tex.setTextureUploader(&up);

  // What the whole load cuts.
  TComposedFaces whole;
  kbladen(tex, 1, gkTolb, 2, whole);
  ASSERT_EQ(whole.cellWidth, cw);

  lkbOnFirstDraw(tex, 1, 2, 1);
  EXPECT_EQ(up.faceUploads, 0);
  EXPECT_EQ(facesWaitingForDraw(), 32);
  EXPECT_TRUE(cardFacesLack(gkTolb)) << "a table would show faces never read";
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 1; rank <= kJokerRank; ++rank) EXPECT_EQ(faceTexAt(suit, rank), 0) << suit << "/" << rank;
  EXPECT_NE(cardBackTex, 0);
  EXPECT_NE(hiddenFaceTex, 0);

  struct Face {
    int suit, rank;
  };
  // The top band, the bottom band, one between, and two of one band.
  const Face drawn[] = {{1, 8}, {4, 1}, {3, 5}, {2, 5}, {2, 2}};
  int uploads = 0;
  for (const Face& f : drawn) {
    SCOPED_TRACE(std::to_string(f.suit) + "/" + std::to_string(f.rank));
    const int32_t id = drawnFaceTex(tex, f.suit, f.rank);
    EXPECT_EQ(up.faceUploads, ++uploads) << "only the drawn face is read";
    ASSERT_GT(id, 39);
    EXPECT_EQ(id, faceTexAt(f.suit, f.rank));
    EXPECT_TRUE(up.faces[static_cast<uint32_t>(id)] == whole.at(f.suit, f.rank).rgb) << "pixels differ from the load's";
    EXPECT_EQ(drawnFaceTex(tex, f.suit, f.rank), id);
    EXPECT_EQ(up.faceUploads, uploads) << "a face is read once";
  }
  EXPECT_EQ(facesWaitingForDraw(), 32 - 5);
  EXPECT_EQ(faceTexAt(1, 1), 0) << "a face never drawn was read";
  EXPECT_EQ(drawnFaceTex(tex, 1, 9), 0) << "the start screen has no Two to Six";
  EXPECT_EQ(up.faceUploads, 5);
  EXPECT_TRUE(logs.empty()) << logs.front();

  // A game's load reads the rest (and the ones drawn again, into the same textures).
  const int32_t drawnId = faceTexAt(3, 5);
  TComposedFaces faces;
  kbladen(tex, 1, gkTolb, 2, faces);
  lkb(tex, faces, gkTolb, 2, 1);
  EXPECT_EQ(facesWaitingForDraw(), 0);
  EXPECT_FALSE(cardFacesLack(gkTolb));
  EXPECT_EQ(faceTexAt(3, 5), drawnId);
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 1; rank <= 8; ++rank)
      EXPECT_TRUE(up.faces[static_cast<uint32_t>(faceTexAt(suit, rank))] == whole.at(suit, rank).rgb)
          << suit << "/" << rank;
}

// Without its sheet the start screen says so once and draws placeholders.
TEST_F(CardTextures, AMissingSheetOnTheStartScreenIsOneLineAndPlaceholders) {
  backs();
  lkbOnFirstDraw(tex, 1, 2, 1);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("kb0.dat"), std::string::npos) << logs[0];
  for (int rank = 1; rank <= 8; ++rank) EXPECT_GT(drawnFaceTex(tex, 2, rank), 39);
  EXPECT_EQ(logs.size(), 1u);
  EXPECT_EQ(tex.textureFailures, 8);
}

// Another quality folder (a new lkb) reads the chosen back from there; the
// others follow when chosen.
TEST_F(CardTextures, ANewLoadReadsTheBacksAgain) {
  sheet("kb0.dat", 1, 16, 24);
  backs();
  TComposedFaces faces;
  kbladen(tex, 1, gkTolb, 2, faces);
  lkb(tex, faces, gkTolb, 2, 3);
  setCardBack(tex, 6);
  const size_t before = uploader.uploads.size();
  kbladen(tex, 1, gkTolb, 2, faces);
  lkb(tex, faces, gkTolb, 2, 3);
  auto backUploads = [&] {
    int n = 0;
    for (size_t i = before; i < uploader.uploads.size(); ++i) n += uploader.uploads[i].alpha;
    return n;
  };
  EXPECT_EQ(backUploads(), 1);
  setCardBack(tex, 6);
  EXPECT_EQ(backUploads(), 2);
  setCardBack(tex, 3);
  EXPECT_EQ(backUploads(), 2);
  EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(CardTextures, MissingBackShowsThePlaceholderWithOneLine) {
  sheet("kb0.dat", 1, 16, 24);
  backs();
  fs::remove(root / "bilder/2/h4.jpg");
  TComposedFaces faces;
  kbladen(tex, 1, gkTolb, 2, faces);
  lkb(tex, faces, gkTolb, 2, 5);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("h4.jpg"), std::string::npos) << logs[0];
  EXPECT_GT(backTexAt(5), 39);
  EXPECT_EQ(cardBackTex, backTexAt(5));
  EXPECT_EQ(tex.textureFailures, 1);
}

TEST_F(CardTextures, PrussianSetReadsItsSheetsThroughTheFallbackAndGermanIcons) {
  sheet("kb4.dat", 1, 16, 24);
  sheet("kbp.dat", 2, 16, 24);  // no kbp4.dat: the common second sheet stands in
  for (int s = 1; s <= 4; ++s) {
    picture("bilder/f1" + std::to_string(s) + ".jpg");
    picture("bilder/f2" + std::to_string(s) + ".jpg");
  }
  TComposedFaces faces;
  kbladen(tex, 5, gkRomme, 2, faces);
  expectColour(faces.at(4, 13), cellColour(2, 0, 0), "six of the last suit");
  expectColour(faces.at(1, 8), cellColour(1, 3, 0), "ace");
  for (int s = 1; s <= 4; ++s) {
    EXPECT_NE(ipanelIconTex.at(s - 1), 0);
    EXPECT_EQ(tex.textureList.names.at(s - 1), "\\data\\bilder\\f2" + std::to_string(s) + ".jpg");
  }
  EXPECT_TRUE(logs.empty()) << logs.front();
}

// A missing sheet, a damaged one and one too small: the program goes on with
// the placeholder for every face concerned, and each fault is one log line.
TEST_F(CardTextures, BadSheetsGivePlaceholdersAndOneLineEach) {
  backs();
  struct Case {
    const char* name;
    std::function<void()> make;
    uint8_t kind;
    int placeholders;
  };
  const std::vector<Case> cases = {
      {"missing first sheet", [] {}, gkTolb, 32},
      {"damaged first sheet",
       [this] {
         std::ofstream(root / "bilder/2/kb0.dat", std::ios::binary) << "\xff\xd8\xff\xe0 not a whole picture";
       },
       gkTolb, 32},
      {"missing first sheet, second one fine", [this] { sheet("kbp0.dat", 2, 16, 24); }, gkRomme, 32},
      {"second sheet too small",
       [this] {
         sheet("kb0.dat", 1, 16, 24);
         sheet("kbp0.dat", 2, 16, 24, 3);  // rows 0..2 only: the Threes, Twos and the Joker are cut off
       },
       gkRomme, 4 * 2 + 1},
  };
  for (const Case& c : cases) {
    fs::remove(root / "bilder/2/kb0.dat");
    fs::remove(root / "bilder/2/kbp0.dat");
    c.make();
    logs.clear();
    uploader.uploads.clear();
    tex.textureFailures = 0;
    TComposedFaces faces;
    kbladen(tex, 1, c.kind, 2, faces);
    lkb(tex, faces, c.kind, 2, 1);
    EXPECT_EQ(logs.size(), 1u) << c.name;
    EXPECT_EQ(tex.textureFailures, c.placeholders) << c.name;
    int placeholders = 0;
    for (const auto& u : uploader.uploads) placeholders += u.width == 16 && u.height == 16;
    EXPECT_EQ(placeholders, c.placeholders) << c.name;
    for (int s = 1; s <= 4; ++s) EXPECT_NE(faceTexAt(s, 1), 0) << c.name;
  }
}

TEST_F(CardTextures, TableLoadsInlayAndBlackjackLightMapToo) {
  for (const char* f : {"tisch.jpg", "tisch2.jpg", "tisch3.jpg", "tischlm.jpg", "tischlm_b.jpg"})
    picture(fs::path("bilder/2/env3") / f);
  for (const char* f : {"out.jpg", "boden.jpg"}) picture(fs::path("bilder/2/env5") / f);
  loadTableTextures(tex, "\\2\\env3", "\\2\\env5");
  for (int32_t id : {outTex, tableTex, tableTex2, tableTex3, tableLightTex, tableLightTexB, floorTex}) EXPECT_GT(id, 39);
  EXPECT_TRUE(logs.empty()) << logs.front();
  EXPECT_EQ(uploader.uploads.size(), 7u);

  // A table without an inlay has none; a room without pictures shows placeholders.
  fs::remove(root / "bilder/2/env3/tisch2.jpg");
  fs::remove_all(root / "bilder/2/env5");
  const int32_t oldOut = outTex;
  loadTableTextures(tex, "\\2\\env3", "\\2\\env5");
  EXPECT_EQ(tableTex2, 0);
  EXPECT_EQ(logs.size(), 2u);  // out.jpg and boden.jpg
  EXPECT_EQ(tex.textureFailures, 2);
  EXPECT_GT(outTex, 39);
  EXPECT_FALSE(std::find(uploader.deleted.begin(), uploader.deleted.end(), static_cast<uint32_t>(oldOut)) ==
               uploader.deleted.end());
}

TEST(ShippedCardSheets, CellMatchesTheGeneratedFacePicture) {
  // The generator draws one cell on its own; the same cell cut from the
  // shipped sheet must show the same picture (up to JPEG loss), and a
  // neighbouring card must not.
  struct Case {
    int set, suit, rank;
  };
  const fs::path tool = fs::path(KT_BUILD_DIR) / "mkcardart";
  const fs::path out = fs::temp_directory_path() / ("kt-cell-" + std::to_string(getpid()) + ".bmp");
  for (const Case& c : {Case{1, 3, 5}, Case{2, 1, 4}, Case{3, 4, 8}, Case{4, 2, 7}, Case{5, 4, 12}, Case{1, 1, 14}}) {
    const std::string what = "set " + std::to_string(c.set) + " suit " + std::to_string(c.suit) + " rank " +
                             std::to_string(c.rank);
    const std::string cmd = tool.string() + " --cell " + std::to_string(c.set) + " " + std::to_string(c.suit) + " " +
                            std::to_string(c.rank) + " " + out.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const TTexture drawn(0, out.string(), false);
    ASSERT_TRUE(drawn.ok()) << drawn.error;
    const TTexture first(0, cardSheetName(2, c.set, 1), false), second(0, cardSheetName(2, c.set, 2), false);
    ASSERT_TRUE(first.ok() && second.ok()) << what;
    TRgbImage a{first.width, first.height, first.rgb, TImageStatus::ok, {}};
    TRgbImage b{second.width, second.height, second.rgb, TImageStatus::ok, {}};
    TComposedFaces faces;
    cutCardFaces(a, &b, false, faces);
    const auto difference = [&](const TCardFace& f) {
      EXPECT_EQ(f.width, drawn.width);
      EXPECT_EQ(f.height, drawn.height);
      if (f.rgb.size() != drawn.rgb.size()) return 255.0;
      double sum = 0;
      for (size_t i = 0; i < f.rgb.size(); ++i) sum += std::abs(int(f.rgb[i]) - int(drawn.rgb[i]));
      return sum / f.rgb.size();
    };
    const double same = difference(faces.at(c.suit, c.rank));
    const int other = c.rank == 14 ? 13 : c.rank == 1 ? 2 : c.rank - 1;
    const double neighbour = difference(faces.at(c.suit, other));
    EXPECT_LT(same, 7.0) << what;
    EXPECT_GT(neighbour, 1.5 * same + 1) << what;
    std::printf("%s: %.2f against %.2f for its neighbour\n", what.c_str(), same, neighbour);
  }
  fs::remove(out);
}

}  // namespace
