#pragma once
// The textures of the table scene: card faces cut from the picture set's two
// sheets, the ten backs with their mask, the hidden face, the info panel's
// suit icons, and the table and room pictures. The faces go from the decoded
// sheet straight into textures; nothing is written to disk on the way.
//
// Texture numbers are OpenGL names (0: none). The drawing code reads them;
// only the routines below write them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cardsheet.h"
#include "framework/imagefiles.h"

class TFXLTextures;
struct TRgbImage;

// cardFaceTex by suit 1..4 (TCardSuit) and rank code 1..14 (Seven .. Ace
// 1..8, Two .. Six 9..13, Joker 14).
extern std::array<std::array<int32_t, 14>, 4> cardFaceTex;
inline int32_t& faceTexAt(int32_t suit, int32_t rank) {
  return cardFaceTex.at(static_cast<size_t>(suit - 1)).at(static_cast<size_t>(rank - 1));
}
// Backs 1..10 and their reflection pictures (0 where a back has none).
extern std::array<int16_t, 10> cardBackTexIds;
extern std::array<int16_t, 10> cardBackReflTexIds;
inline int16_t& backTexAt(int32_t back) { return cardBackTexIds.at(static_cast<size_t>(back - 1)); }
inline int16_t& backReflTexAt(int32_t back) { return cardBackReflTexIds.at(static_cast<size_t>(back - 1)); }
extern int32_t cardBackTex;    // the chosen back
extern int32_t hiddenFaceTex;  // a face that must not show
extern float cardWidth, cardHeight;  // 178 and 290 table units once the faces are composed
// The info panel's suit icons, suits 1..4.
extern std::array<int32_t, 4> ipanelIconTex;
// Room background, cloth, inlay ("tisch2.jpg", 0 when the table has none),
// rim, light map, Blackjack light map, floor.
extern int32_t outTex, tableTex, tableTex2, tableTex3, tableLightTex, tableLightTexB, floorTex;

// The chips are drawn without pictures: every number stays 0.
struct TChipTextures {
  int32_t top = 0, side = 0, edge = 0;
  int32_t centTop = 0, centSide = 0;
  bool centLoaded = false, standardLoaded = false;
};
extern TChipTextures chipTextures;

// One cut face: bottom-up RGB rows, as textures take them.
struct TCardFace {
  int32_t width = 0, height = 0;
  TPixelBytes rgb;
  bool empty() const { return rgb.empty(); }
};

// The faces of one picture set between composing and uploading.
struct TComposedFaces {
  std::array<std::array<TCardFace, 14>, 4> faces;
  int32_t cellWidth = 0, cellHeight = 0;
  TCardFace& at(int32_t suit, int32_t rank) {
    return faces.at(static_cast<size_t>(suit - 1)).at(static_cast<size_t>(rank - 1));
  }
};

// Games that deal only Seven to Ace.
bool usesShortDeck(uint8_t gameKind);
// The game deals Two to Six but the faces loaded last were cut for a game
// that does not (the faces stay until they are loaded again), or faces of the
// start screen still wait for their first draw.
bool cardFacesLack(uint8_t gameKind);

// Cuts the faces out of decoded sheets. The cell size comes from the first
// sheet; a cell that does not lie wholly inside its sheet stays empty.
// shortDeckOnly cuts rank codes 1..8 only; the Joker is cut for suit 1 only.
// Returns how many faces of each sheet stayed empty.
struct TCutResult {
  int32_t missingFirst = 0, missingSecond = 0;
};
TCutResult cutCardFaces(const TRgbImage& first, const TRgbImage* second, bool shortDeckOnly, TComposedFaces& out);

// Progress of the loading screen: percent and, when not empty, a new text.
using TLoadProgress = std::function<void(int32_t percent, std::string_view text)>;

// The sheet file names of a picture set, in the quality folder `detail`.
std::string cardSheetName(int32_t detail, int32_t namingSet, int32_t sheet);

// Tglapp.kbladen: the suit icons and the composed faces of the naming set.
// A missing or damaged sheet leaves its faces empty (placeholder, one log line).
void kbladen(TFXLTextures& tex, int32_t namingSet, uint8_t gameKind, int32_t detail, TComposedFaces& faces,
             const TLoadProgress& progress = {});
// Tglapp.lkb: the faces become textures (and are freed), then the hidden face
// and the chosen back; cardBackTex follows cardBack.
void lkb(TFXLTextures& tex, TComposedFaces& faces, uint8_t gameKind, int32_t detail, int32_t cardBack,
         const TLoadProgress& progress = {});
// The start screen's load: the suit icons, the hidden face and the chosen back
// now; the Seven to Ace faces are each read from the first sheet when first
// drawn (drawnFaceTex), with the same pixels as kbladen and lkb give them.
// Until then their texture number is 0.
void lkbOnFirstDraw(TFXLTextures& tex, int32_t namingSet, int32_t detail, int32_t cardBack,
                    const TLoadProgress& progress = {});
// The face's texture for drawing; a face waiting since lkbOnFirstDraw is read now.
int32_t drawnFaceTex(TFXLTextures& tex, int32_t suit, int32_t rank);
// How many faces still wait to be drawn first (a game's table needs them all:
// cardFacesLack then holds for every game).
int32_t facesWaitingForDraw();
// Chooses the back 1..10 (0: none). A back is read from the folder of the last
// lkb when it is first chosen; choosing it again reads no file.
void setCardBack(TFXLTextures& tex, int32_t cardBack);
// The table's and room's pictures; tablePath and roomPath as "\2\env<n>".
void loadTableTextures(TFXLTextures& tex, std::string_view tablePath, std::string_view roomPath,
                       const TLoadProgress& progress = {});
// Tglapp.pk_loadchips2 and Tglapp.pk_loadchips.
void pk_loadchips2();
void pk_loadchips(bool centMode);
