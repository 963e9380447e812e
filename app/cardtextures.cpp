#include "app/cardtextures.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>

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
  // Only the bands of rows that hold a wanted cell are decoded: the rows
  // above are skipped (no colour work), and decoding stops below the last.
  int32_t firstBand = kSheetRows, lastBand = -1;
  for (int32_t r = 0; r < kSheetRows; ++r)
    for (TCardFace* face : t.cell[r])
      if (face) {
        firstBand = std::min(firstBand, r);
        lastBand = std::max(lastBand, r);
      }
  const JDIMENSION endRow = std::min<JDIMENSION>(cinfo.output_height, static_cast<JDIMENSION>((lastBand + 1) * ch));
  if (firstBand < kSheetRows && firstBand > 0)
    jpeg_skip_scanlines(&cinfo, std::min<JDIMENSION>(static_cast<JDIMENSION>(firstBand * ch), endRow));
  while (cinfo.output_scanline < endRow) {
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
  if (cinfo.output_scanline < cinfo.output_height)
    jpeg_abort_decompress(&cinfo);
  else
    jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::free(row);
  return true;
}

// A sheet's file as read: its bytes and its size in pixels.
struct TSheetFile {
  std::string name;  // as asked for, for log lines
  std::vector<uint8_t> bytes;
  int32_t width = 0, height = 0;
};

// Reads a sheet's bytes and size (a header read is cheap); false, with one
// log line, when it is missing or no JPEG picture.
bool openSheet(const std::string& name, TSheetFile& out) {
  out = {};
  out.name = name;
  const std::string file = existingInQuality(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(imageFilePath(file), ec)) {
    imageLog(name + " not found");
    return false;
  }
  if (!kt::readWholeFile(imageFilePath(file), out.bytes) || out.bytes.size() < 4 || out.bytes[0] != 0xFF ||
      out.bytes[1] != 0xD8) {
    imageLog(name + " - not a JPEG picture");
    return false;
  }
  jpeg_decompress_struct cinfo;
  SheetJpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = sheetErrorExit;
  err.mgr.emit_message = sheetSilence;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    imageLog(name + " - JPEG: " + err.message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, out.bytes.data(), static_cast<unsigned long>(out.bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  out.width = static_cast<int32_t>(cinfo.image_width);
  out.height = static_cast<int32_t>(cinfo.image_height);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Decodes the faces of sheet number `sheet` that `wanted` names into `faces`,
// in cells of faces' cell size. A cell that does not lie wholly inside the
// sheet stays empty; every fault is one log line.
void cutSheetFaces(const TSheetFile& file, int32_t sheet, const std::function<bool(int32_t, int32_t)>& wanted,
                   TComposedFaces& faces) {
  const int32_t w = file.width, h = file.height;
  const int32_t cw = faces.cellWidth, ch = faces.cellHeight;
  SheetTargets targets;
  targets.cellWidth = cw;
  targets.cellHeight = ch;
  bool cutOff = false;
  for (int32_t rank = 1; rank <= kJokerRank; ++rank) {
    for (int32_t suit = 1; suit <= 4; ++suit) {
      if (rank == kJokerRank && suit != 1) continue;
      const TSheetCell cell = cardSheetCell(suit, rank);
      if (cell.sheet != sheet || !wanted(suit, rank)) continue;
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
  if (!decodeSheetRows(file.bytes.data(), file.bytes.size(), targets, &dw, &dh, why)) {
    imageLog(file.name + " - " + why);
    for (auto& row : targets.cell)
      for (TCardFace* f : row)
        if (f) *f = {};
    return;
  }
  if (cutOff) imageLog(file.name + " - too small for its cards");
}

// The cell size of a picture set comes from its first sheet; without a
// readable first sheet the second one gives its own.
void takeCellSize(const TSheetFile& file, int32_t sheet, TComposedFaces& faces) {
  if (sheet == 1 || faces.cellWidth <= 0 || faces.cellHeight <= 0) {
    faces.cellWidth = file.width / kSheetColumns;
    faces.cellHeight = file.height / kSheetRows;
  }
}

// Reads one sheet into the faces it holds.
void readSheet(const std::string& name, int32_t sheet, bool shortDeck, TComposedFaces& faces) {
  TSheetFile file;
  if (!openSheet(name, file)) return;
  takeCellSize(file, sheet, faces);
  cutSheetFaces(file, sheet, [shortDeck](int32_t, int32_t rank) { return !shortDeck || rank <= 8; }, faces);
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

// Suit icons: German ones for the Saxon and Prussian sets, French for the tournament set.
void loadSuitIcons(TFXLTextures& tex, int32_t namingSet) {
  const int32_t iconSet = namingSet >= 4 ? 2 : namingSet == 3 ? 1 : namingSet;
  for (int32_t suit = 1; suit <= 4; ++suit)
    tex.loadTexture(ipanelIconTex.at(static_cast<size_t>(suit - 1)),
                    "\\data\\bilder\\f" + std::to_string(iconSet) + std::to_string(suit) + ".jpg", false);
}

// The hidden face and the chosen back of the quality folder `detail`.
void loadHiddenFaceAndBack(TFXLTextures& tex, int32_t detail, int32_t cardBack) {
  const std::string folder = cardFolder(detail);
  tex.loadTexture(hiddenFaceTex, folder + "s0.jpg", true);
  // Only the chosen back is read now; the others when first chosen.
  g_backFolder = folder;
  g_backsRead = {};
  setCardBack(tex, cardBack);
}

// The start screen's faces: the first sheet's bytes are kept, and a face is
// cut from them and uploaded when it is first drawn. The flying cards show a
// few faces at a time; reading all 32 at once held up the first picture.
struct TFacesOnDraw {
  TSheetFile sheet;  // empty once every face was read (or the sheet is unusable)
  int32_t cellWidth = 0, cellHeight = 0;
  std::array<std::array<bool, 8>, 4> waiting{};  // by suit and rank code 1..8
  int32_t count = 0;                              // faces still waiting
};
TFacesOnDraw g_onDraw;
}  // namespace

bool cardFacesLack(uint8_t gameKind) {
  return g_onDraw.count > 0 || (!usesShortDeck(gameKind) && !g_fullDeckLoaded);
}

int32_t facesWaitingForDraw() { return g_onDraw.count; }

void lkbOnFirstDraw(TFXLTextures& tex, int32_t namingSet, int32_t detail, int32_t cardBack,
                    const TLoadProgress& progress) {
  // Every face of the short deck read and uploaded at once.
  const auto loadEagerly = [&] {
    TComposedFaces faces;
    kbladen(tex, namingSet, gkTolb, detail, faces, progress);
    lkb(tex, faces, gkTolb, detail, cardBack, progress);
  };
  // Headless: nothing is drawn, the eager load only checks the files.
  if (!tex.textureUploader().needsPixels()) return loadEagerly();
  if (namingSet < 1 || namingSet > 5) namingSet = 1;
  loadSuitIcons(tex, namingSet);
  report(progress, 22, "Kartentexturen vorbereiten..");
  g_onDraw = {};
  g_fullDeckLoaded = false;
  cardWidth = 178.0f;
  cardHeight = 290.0f;
  TSheetFile sheet;
  const bool opened = openSheet(cardSheetName(detail, namingSet, 1), sheet);
  const int32_t cw = sheet.width / kSheetColumns, ch = sheet.height / kSheetRows;
  const bool usable =
      opened && cw > 0 && ch > 0 && sheet.width <= kMaxPictureSide && sheet.height <= kMaxPictureSide;
  // A sheet that cannot give its faces: the eager load reports it once and
  // leaves the placeholders. A missing one was reported by openSheet, and its
  // faces show the placeholder as they are drawn.
  if (opened && !usable) return loadEagerly();
  if (usable) g_onDraw.sheet = std::move(sheet);
  g_onDraw.cellWidth = cw;
  g_onDraw.cellHeight = ch;
  for (auto& suit : g_onDraw.waiting) suit.fill(true);
  g_onDraw.count = 32;
  for (auto& suit : cardFaceTex) suit.fill(0);
  report(progress, 50, "Kartentexturen laden..");
  loadHiddenFaceAndBack(tex, detail, cardBack);
}

int32_t drawnFaceTex(TFXLTextures& tex, int32_t suit, int32_t rank) {
  if (suit < 1 || suit > 4 || rank < 1 || rank > kJokerRank) return 0;
  if (rank > 8 || !g_onDraw.waiting[static_cast<size_t>(suit - 1)][static_cast<size_t>(rank - 1)])
    return faceTexAt(suit, rank);
  g_onDraw.waiting[static_cast<size_t>(suit - 1)][static_cast<size_t>(rank - 1)] = false;
  --g_onDraw.count;
  TComposedFaces one;
  one.cellWidth = g_onDraw.cellWidth;
  one.cellHeight = g_onDraw.cellHeight;
  if (!g_onDraw.sheet.bytes.empty())
    cutSheetFaces(g_onDraw.sheet, 1, [suit, rank](int32_t s, int32_t r) { return s == suit && r == rank; }, one);
  TCardFace& face = one.at(suit, rank);
  // A sheet that fails to decode is said once; the faces after it show the placeholder.
  if (face.empty() || g_onDraw.count == 0) g_onDraw.sheet = {};
  tex.loadTexturePixels(faceTexAt(suit, rank), face.width, face.height, face.empty() ? nullptr : face.rgb.data(),
                        true, {}, false);
  return faceTexAt(suit, rank);
}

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
  loadSuitIcons(tex, namingSet);
  report(progress, 22, "Kartentexturen vorbereiten..");
  g_onDraw = {};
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
  loadHiddenFaceAndBack(tex, detail, cardBack);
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
