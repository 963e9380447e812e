#include "app/cardtextures.h"

#include <algorithm>
#include <cstring>

#include "core/cardhooks.h"
#include "framework/imagefiles.h"
#include "framework/textures.h"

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

// Decodes a sheet; a failure is logged once and gives an empty picture.
TRgbImage loadSheet(const std::string& name) {
  TRgbImage out;
  const TTexture t(0, existingInQuality(name), false);
  if (!t.ok()) {
    imageLog(t.error.empty() ? name + " - no picture" : t.error);
    out.status = t.status == TImageStatus::ok ? TImageStatus::badFormat : t.status;
    return out;
  }
  out.width = t.width;
  out.height = t.height;
  out.rgb = t.rgb;
  return out;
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

}  // namespace

bool usesShortDeck(uint8_t gameKind) {
  return gameKind == gamekind::tolb || gameKind == gamekind::doppelkopf || gameKind == gamekind::schafkopf;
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
  const std::string firstName = cardSheetName(detail, namingSet, 1);
  const TRgbImage first = loadSheet(firstName);
  report(progress, 30);
  TRgbImage second;
  std::string secondName;
  const bool shortDeck = usesShortDeck(gameKind);
  if (!shortDeck) {
    secondName = cardSheetName(detail, namingSet, 2);
    if (!imageFileExists(existingInQuality(secondName))) secondName = cardFolder(detail) + "kbp.dat";
    second = loadSheet(secondName);
  }
  const TCutResult cut = cutCardFaces(first, shortDeck ? nullptr : &second, shortDeck, faces);
  // A sheet that was read but is too small for its cells is worth one line;
  // a sheet that could not be read was reported already.
  if (cut.missingFirst > 0 && !first.rgb.empty()) imageLog(firstName + " - too small for its cards");
  if (cut.missingSecond > 0 && !second.rgb.empty()) imageLog(secondName + " - too small for its cards");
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
  for (int32_t back = 1; back <= 10; ++back) {
    const std::string n = std::to_string(back - 1);
    if (imageFileExists(existingInQuality(folder + "h" + n + ".jpg")))
      tex.loadTextureFile16(backTexAt(back), folder + "h" + n + ".jpg", backTexAt(back), true, true,
                            folder + "ha.bmp");
    if (imageFileExists(existingInQuality(folder + "hr" + n + ".jpg")))
      tex.loadTextureFile16(backReflTexAt(back), folder + "hr" + n + ".jpg", backReflTexAt(back), false, true);
    else
      backReflTexAt(back) = 0;
  }
  setCardBack(cardBack);
}

void setCardBack(int32_t cardBack) { cardBackTex = cardBack >= 1 && cardBack <= 10 ? backTexAt(cardBack) : 0; }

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
