#include "app/cardtextures.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "core/cardhooks.h"
#include "framework/imagefiles.h"
#include "framework/textures.h"
#include "platform/fileio.h"

std::array<std::array<int32_t, 14>, 4> cardFaceTex{};
std::array<int16_t, 10> cardBackTexIds{};
std::array<int16_t, 10> cardBackReflTexIds{};
int32_t cardBackTex = 0;
int32_t hiddenFaceTex = 0;
float cardWidth = 178.0f, cardHeight = 290.0f;
std::array<int32_t, 4> ipanelIconTex{};
int32_t outTex = 0, tableTex = 0, tableTex2 = 0, tableTex3 = 0, tableLightTex = 0, tableLightTexB = 0, floorTex = 0;
TChipTextures chipTextures;

namespace {

void report(const TLoadProgress& progress, int32_t percent, std::string_view text = {}) {
  if (progress) progress(percent, text);
}

std::string cardFolder(int32_t detail) { return "\\data\\bilder\\" + std::to_string(detail) + "\\"; }

// A picture missing from the chosen quality folder comes from the next one.
std::string existingInQuality(std::string name) {
  while (!imageFileExists(name)) {
    std::string next = nextQualityFolder(name);
    if (next.empty()) break;
    name = std::move(next);
  }
  return name;
}

void cutCell(const TRgbImage& sheet, int32_t column, int32_t row, int32_t cw, int32_t ch, TCardFace& face) {
  face = {};
  if (sheet.rgb.empty() || cw <= 0 || ch <= 0) return;
  const int64_t x0 = int64_t{column} * cw, yTop = int64_t{row} * ch;
  if (x0 + cw > sheet.width || yTop + ch > sheet.height) return;
  // Rows are stored bottom-up: the cell's bottom row is sheet row H - top - ch.
  const int64_t yBottom = sheet.height - yTop - ch;
  face.width = cw;
  face.height = ch;
  face.rgb.resize(static_cast<size_t>(cw) * ch * 3);
  for (int32_t j = 0; j < ch; ++j)
    std::memcpy(face.rgb.data() + static_cast<size_t>(j) * cw * 3,
                sheet.rgb.data() + (static_cast<size_t>(yBottom + j) * sheet.width + x0) * 3, static_cast<size_t>(cw) * 3);
}


// ---------------------------------------------------------------------------
// Sheets are decoded row by row straight into the faces: no whole-sheet
// picture is ever held, which keeps a game start quick.

struct SheetJpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void sheetErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<SheetJpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void sheetSilence(j_common_ptr, int) {}

// A progressive file could keep the decoder busy for ever with empty scans.
void sheetScanLimit(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > 200) {
    auto* err = reinterpret_cast<SheetJpegError*>(cinfo->err);
    std::snprintf(err->message, JMSG_LENGTH_MAX, "too many scans");
    std::longjmp(err->jump, 1);
  }
}

// Where each decoded row goes: per cell of the sheet, the face or null.
struct SheetTargets {
  TCardFace* cell[kSheetRows][kSheetColumns] = {};
  int32_t cellWidth = 0, cellHeight = 0;  // 0: take them from this sheet
};

// Only plain C objects live across the setjmp; the faces were sized before.
bool decodeSheetRows(const uint8_t* data, size_t size, SheetTargets& t, int32_t* width, int32_t* height, char* why) {
  jpeg_decompress_struct cinfo;
  SheetJpegError err;
  jpeg_progress_mgr progress;
  progress.progress_monitor = sheetScanLimit;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = sheetErrorExit;
  err.mgr.emit_message = sheetSilence;
  err.message[0] = 0;
  uint8_t* volatile row = nullptr;
  if (setjmp(err.jump)) {
    std::snprintf(why, JMSG_LENGTH_MAX, "JPEG: %s", err.message);
    jpeg_destroy_decompress(&cinfo);
    std::free(row);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  cinfo.progress = &progress;
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width > static_cast<JDIMENSION>(kMaxPictureSide) ||
      cinfo.image_height > static_cast<JDIMENSION>(kMaxPictureSide)) {
    std::snprintf(why, JMSG_LENGTH_MAX, "picture too large");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const int32_t w = static_cast<int32_t>(cinfo.output_width), h = static_cast<int32_t>(cinfo.output_height);
  if (cinfo.output_components != 3 || w <= 0 || h <= 0) {
    std::snprintf(why, JMSG_LENGTH_MAX, "unsupported JPEG colours");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  *width = w;
  *height = h;
  const int32_t cw = t.cellWidth ? t.cellWidth : w / kSheetColumns;
  const int32_t ch = t.cellHeight ? t.cellHeight : h / kSheetRows;
  row = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(w) * 3));
  if (!row || cw <= 0 || ch <= 0) {
    std::snprintf(why, JMSG_LENGTH_MAX, row ? "picture too small" : "out of memory");
    jpeg_destroy_decompress(&cinfo);
    std::free(row);
    return false;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    const int32_t y = static_cast<int32_t>(cinfo.output_scanline);
    JSAMPROW line = row;
    jpeg_read_scanlines(&cinfo, &line, 1);
    const int32_t r = y / ch;
    if (r >= kSheetRows) continue;
    for (int32_t c = 0; c < kSheetColumns; ++c) {
      TCardFace* face = t.cell[r][c];
      if (!face || face->width != cw || face->height != ch) continue;
      // Faces keep their bottom row first.
      std::memcpy(face->rgb.data() + static_cast<size_t>(ch - 1 - y % ch) * cw * 3, row + static_cast<size_t>(c) * cw * 3,
                  static_cast<size_t>(cw) * 3);
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::free(row);
  return true;
}

// Reads one sheet into the faces it holds. The cell size comes from the
// first sheet (cellWidth 0 on entry takes it from this one). A cell that does
// not lie wholly inside the sheet stays empty; every fault is one log line.
void readSheet(const std::string& name, int32_t sheet, bool shortDeck, TComposedFaces& faces) {
  const std::string file = existingInQuality(name);
  std::vector<uint8_t> bytes;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(imageFilePath(file), ec)) {
    imageLog(name + " not found");
    return;
  }
  if (!kt::readWholeFile(imageFilePath(file), bytes) || bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
    imageLog(name + " - not a JPEG picture");
    return;
  }
  // The size first (a header read is cheap), so the faces can be sized.
  int32_t w = 0, h = 0;
  {
    jpeg_decompress_struct cinfo;
    SheetJpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = sheetErrorExit;
    err.mgr.emit_message = sheetSilence;
    if (setjmp(err.jump)) {
      jpeg_destroy_decompress(&cinfo);
      imageLog(name + " - JPEG: " + err.message);
      return;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    w = static_cast<int32_t>(cinfo.image_width);
    h = static_cast<int32_t>(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
  }
  // Without a readable first sheet the second one gives its own cell size.
  if (sheet == 1 || faces.cellWidth <= 0 || faces.cellHeight <= 0) {
    faces.cellWidth = w / kSheetColumns;
    faces.cellHeight = h / kSheetRows;
  }
  const int32_t cw = faces.cellWidth, ch = faces.cellHeight;
  SheetTargets targets;
  targets.cellWidth = cw;
  targets.cellHeight = ch;
  bool cutOff = false;
  for (int32_t rank = 1; rank <= kJokerRank; ++rank) {
    if (shortDeck && rank > 8) break;
    for (int32_t suit = 1; suit <= 4; ++suit) {
      if (rank == kJokerRank && suit != 1) continue;
      const TSheetCell cell = cardSheetCell(suit, rank);
      if (cell.sheet != sheet) continue;
      if (cw <= 0 || ch <= 0 || int64_t{cell.column + 1} * cw > w || int64_t{cell.row + 1} * ch > h ||
          w > kMaxPictureSide || h > kMaxPictureSide) {
        cutOff = true;
        continue;
      }
      TCardFace& face = faces.at(suit, rank);
      face.width = cw;
      face.height = ch;
      face.rgb.resize(static_cast<size_t>(cw) * ch * 3);
      targets.cell[cell.row][cell.column] = &face;
    }
  }
  char why[JMSG_LENGTH_MAX] = {};
  int32_t dw = 0, dh = 0;
  if (!decodeSheetRows(bytes.data(), bytes.size(), targets, &dw, &dh, why)) {
    imageLog(name + " - " + why);
    for (auto& row : targets.cell)
      for (TCardFace* f : row)
        if (f) *f = {};
    return;
  }
  if (cutOff) imageLog(name + " - too small for its cards");
}

}  // namespace

bool usesShortDeck(uint8_t gameKind) {
  return gameKind == gkTolb || gameKind == gkDoppelkopf || gameKind == gkSchafkopf;
}

namespace {
bool g_fullDeckLoaded = false;

// The quality folder the backs are read from (empty before the first lkb) and
// which backs hold its pictures.
std::string g_backFolder;
std::array<bool, 10> g_backsRead{};

void readBack(TFXLTextures& tex, int32_t back) {
  const std::string n = std::to_string(back - 1);
  // A missing back shows the placeholder (and says so) rather than a blank card.
  tex.loadTextureFile16(backTexAt(back), g_backFolder + "h" + n + ".jpg", backTexAt(back), true, true,
                        g_backFolder + "ha.bmp");
  if (imageFileExists(existingInQuality(g_backFolder + "hr" + n + ".jpg")))
    tex.loadTextureFile16(backReflTexAt(back), g_backFolder + "hr" + n + ".jpg", backReflTexAt(back), false, true);
  else
    backReflTexAt(back) = 0;
}
}  // namespace

bool cardFacesLack(uint8_t gameKind) { return !usesShortDeck(gameKind) && !g_fullDeckLoaded; }

TCutResult cutCardFaces(const TRgbImage& first, const TRgbImage* second, bool shortDeckOnly, TComposedFaces& out) {
  TCutResult result;
  out = {};
  out.cellWidth = first.width / kSheetColumns;
  out.cellHeight = first.height / kSheetRows;
  for (int32_t rank = 1; rank <= kJokerRank; ++rank) {
    if (shortDeckOnly && rank > 8) break;
    for (int32_t suit = 1; suit <= 4; ++suit) {
      if (rank == kJokerRank && suit != 1) continue;
      const TSheetCell cell = cardSheetCell(suit, rank);
      const TRgbImage* sheet = cell.sheet == 1 ? &first : second;
      TCardFace& face = out.at(suit, rank);
      if (sheet) cutCell(*sheet, cell.column, cell.row, out.cellWidth, out.cellHeight, face);
      if (face.empty()) ++(cell.sheet == 1 ? result.missingFirst : result.missingSecond);
    }
  }
  return result;
}

std::string cardSheetName(int32_t detail, int32_t namingSet, int32_t sheet) {
  return cardFolder(detail) + (sheet == 1 ? "kb" : "kbp") + std::to_string(namingSet - 1) + ".dat";
}

void kbladen(TFXLTextures& tex, int32_t namingSet, uint8_t gameKind, int32_t detail, TComposedFaces& faces,
             const TLoadProgress& progress) {
  if (namingSet < 1 || namingSet > 5) namingSet = 1;
  // Suit icons: German ones for the Saxon and Prussian sets, French for the tournament set.
  const int32_t iconSet = namingSet >= 4 ? 2 : namingSet == 3 ? 1 : namingSet;
  for (int32_t suit = 1; suit <= 4; ++suit)
    tex.loadTexture(ipanelIconTex.at(static_cast<size_t>(suit - 1)),
                    "\\data\\bilder\\f" + std::to_string(iconSet) + std::to_string(suit) + ".jpg", false);

  report(progress, 22, "Kartentexturen vorbereiten..");
  faces = {};
  cardWidth = 178.0f;
  cardHeight = 290.0f;
  if (!tex.textureUploader().needsPixels()) {
    // Headless: only say which sheets are missing.
    for (int32_t sheet = 1; sheet <= 2; ++sheet) {
      if (sheet == 2 && usesShortDeck(gameKind)) break;
      const std::string name = cardSheetName(detail, namingSet, sheet);
      if (!imageFileExists(existingInQuality(name)) &&
          !(sheet == 2 && imageFileExists(existingInQuality(cardFolder(detail) + "kbp.dat"))))
        imageLog(name + " not found");
    }
    return;
  }
  const bool shortDeck = usesShortDeck(gameKind);
  g_fullDeckLoaded = !shortDeck;
  readSheet(cardSheetName(detail, namingSet, 1), 1, shortDeck, faces);
  report(progress, 30);
  if (!shortDeck) {
    std::string second = cardSheetName(detail, namingSet, 2);
    if (!imageFileExists(existingInQuality(second))) second = cardFolder(detail) + "kbp.dat";
    readSheet(second, 2, shortDeck, faces);
  }
  report(progress, 49);
}

void lkb(TFXLTextures& tex, TComposedFaces& faces, uint8_t gameKind, int32_t detail, int32_t cardBack,
         const TLoadProgress& progress) {
  report(progress, 50, "Kartentexturen laden..");
  const bool shortDeck = usesShortDeck(gameKind);
  for (int32_t suit = 1; suit <= 4; ++suit) {
    report(progress, 5 * suit + 50);
    for (int32_t rank = 1; rank <= kJokerRank; ++rank) {
      if (shortDeck && rank > 8) break;
      if (rank == kJokerRank && suit != 1) {
        faceTexAt(suit, rank) = faceTexAt(1, kJokerRank);
        continue;
      }
      TCardFace& face = faces.at(suit, rank);
      // An empty face was reported with its sheet: the placeholder shows, no second line.
      tex.loadTexturePixels(faceTexAt(suit, rank), face.width, face.height, face.empty() ? nullptr : face.rgb.data(),
                            true, {});
      face = {};
    }
  }
  const std::string folder = cardFolder(detail);
  tex.loadTexture(hiddenFaceTex, folder + "s0.jpg", true);
  // Only the chosen back is read now; the others when first chosen.
  g_backFolder = folder;
  g_backsRead = {};
  setCardBack(tex, cardBack);
}

void setCardBack(TFXLTextures& tex, int32_t cardBack) {
  if (cardBack >= 1 && cardBack <= 10 && !g_backFolder.empty()) {
    const size_t at = static_cast<size_t>(cardBack - 1);
    // A back of another texture set (its id went with it) is read again.
    if (!g_backsRead[at] || backTexAt(cardBack) == 0) {
      readBack(tex, cardBack);
      g_backsRead[at] = true;
    }
  }
  cardBackTex = cardBack >= 1 && cardBack <= 10 ? backTexAt(cardBack) : 0;
}

void loadTableTextures(TFXLTextures& tex, std::string_view tablePath, std::string_view roomPath,
                       const TLoadProgress& progress) {
  const std::string table = "\\data\\bilder" + std::string(tablePath) + "\\";
  const std::string room = "\\data\\bilder" + std::string(roomPath) + "\\";
  report(progress, 75, "Umgebungstexturen laden..");
  report(progress, 80);
  // Background and floor get fresh names; the others are refilled in place.
  tex.deleteTexture(outTex);
  outTex = 0;
  tex.loadTextureFile(outTex, room + "out.jpg", 0, false, true);
  report(progress, 90);
  tex.loadTextureFile(tableTex, table + "tisch.jpg", tableTex, false, true);
  // The inlay belongs only to tables that have one.
  if (imageFileExists(table + "tisch2.jpg")) {
    tex.loadTextureFile(tableTex2, table + "tisch2.jpg", tableTex2, false, true);
  } else {
    tex.deleteTexture(tableTex2);
    tableTex2 = 0;
  }
  tex.loadTextureFile(tableTex3, table + "tisch3.jpg", tableTex3, false, true);
  report(progress, 100);
  tex.deleteTexture(floorTex);
  floorTex = 0;
  tex.loadTextureFile(floorTex, room + "boden.jpg", 0, false, true);
  tex.loadTextureFile(tableLightTex, table + "tischlm.jpg", tableLightTex, false, true);
  tex.loadTextureFile(tableLightTexB, table + "tischlm_b.jpg", tableLightTexB, false, true);
}

void pk_loadchips2() { chipTextures = TChipTextures{0, 0, 0, 0, 0, true, true}; }

void pk_loadchips(bool centMode) {
  // Both sets are marked loaded from the start and carry no pictures.
  if (centMode) {
    chipTextures.top = chipTextures.centTop;
    chipTextures.side = chipTextures.centSide;
    chipTextures.edge = chipTextures.centTop;
  } else {
    chipTextures.top = chipTextures.side = chipTextures.edge = 0;
  }
}
