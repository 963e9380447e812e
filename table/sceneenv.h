#pragma once
// What the table scene reads each frame besides the piles: the window's shape,
// the graphics options, the table's look and the few game values the drawing
// depends on, plus the texture names of the cards and the table. The
// application fills these before it draws; tests set them directly. Nothing
// here touches OpenGL.
#include <cstdint>
#include <functional>

#include "table/scenemath.h"

// drawPass values read by the card and chip drawing.
enum TDrawPass : uint8_t {
  dpNormal = 0,
  dpPick = 1,
  dpShadow = 2,
  dpPrePass = 3,
  dpReflect = 4,
  dpLabels = 6,
};

struct TSceneEnv {
  // Window and framework.
  float aspect = 4.0f / 3.0f;   // width / height
  bool wideShape = false;       // 16:9, 16:10 or a free wide window
  float aspectValue = 1;        // 1, 1.3 or 1.35 by the wide layout
  float aspectShift = 0;        // 0, 0.12 or 0.126 by the wide layout
  int32_t quality = 3;          // graphics detail 1..5
  int32_t spinView = 0;         // developer spin view 0..3
  float spinViewAngle = 0;
  bool fixed43 = false;         // the framework draws with its 4:3 projection
  float fieldOfView = 35.25f;   // vertical, degrees
  bool reflectionsOn = true;
  bool shadowsOn = true;
  bool softShadows = false;     // only with an auxiliary buffer
  bool reducedEffects = false;  // effect quality medium or lower
  bool lowestEffects = false;   // effect quality lowest
  bool effectsOff = false;
  bool sceneOverlay = true;
  bool cardShading = true;
  bool brightHand = false;
  bool flatLight = false;
  bool noShading = false;
  bool devOpenCards = false;    // developer switch: every seat's faces
  float cardColourAlpha = 1;    // alpha of the framework's card colour
  // Game object.
  int32_t playState = 1;        // 0 no game, 1 running, 2 over
  uint8_t gameKind = 1;
  bool tutorialRunning = false;
  int32_t seatCount = 3;        // seats of the match
  int32_t pickSeat = 1;
  float cardScale = 1;
  float lastTrickFade = 0;      // the Tolb last-trick display
  bool lastTrickDialogShown = false;
  bool blackjackTable = false;
  // Settings and the table's param.txt.
  int32_t cameraMode = 0;       // TCameraMode
  int32_t rund = 1, reflection = 40, tbreite = 2, thoehe = 2, kbreite = 8, transparenz = 0, gray = 45,
          ref_weg = 60;
  bool paramsLoaded = true;
  int32_t room = 1, table = 1, operatingAid = 1, cardBack = 1, cardSize = 3;
  float cardWidth = 178, cardHeight = 290;
  // Fades of the info panel's elements the dimming and Blackjack read (0..1).
  std::function<float(int seat)> turnMarkerFade;
  std::function<float(int slot)> handSlotFade;  // 0..1, negative when the element is hidden
  // Whether a pile's cards take part in the selection dimming (the picking's rule).
  std::function<bool(int pile)> handDimming;
  // The fade of a seat's panel (0..1): the melds of a seat whose panel shows
  // rise as a highlight.
  std::function<float(int seat)> seatPanelFade;
  // The table is in view for those highlights: the game runs (or the score
  // list or a message box is on top) and the hint panel is closed.
  bool meldHighlightsShown = false;
};

TSceneEnv& sceneEnv();

// Texture names of the scene; 0 where there is none (a card of texture 0 still
// takes depth). Suits 1..4, ranks 1..15.
struct TSceneTextures {
  int32_t face[5][16] = {};
  int32_t back = 0;
  int32_t backReflection = 0;  // the back design's mirror picture
  int32_t hiddenFace = 0;      // "s0.jpg"
  int32_t cloth = 0;           // "tisch.jpg"
  int32_t inlay = 0;           // "tisch2.jpg"
  int32_t rim = 0;             // "tisch3.jpg"
  int32_t lightMap = 0;        // "tischlm.jpg"
  int32_t lightMapBlackjack = 0;  // "tischlm_b.jpg"
  int32_t roomPicture = 0;     // "out.jpg"
  int32_t roomFloor = 0;       // "boden.jpg"
  int32_t faceOf(int suit, int rank) const {
    return suit >= 1 && suit <= 4 && rank >= 1 && rank <= 15 ? face[suit][rank] : 0;
  }
  bool isBackPicture(int32_t t) const { return t != 0 && (t == back || t == backReflection || t == hiddenFace); }
};

TSceneTextures& sceneTextures();

// The scene camera every table drawing starts from.
TMat4 camtransform(const TSceneEnv& env);
// The projection of the table scene (near 1, far 50).
TMat4 sceneProjection(const TSceneEnv& env);
// A window a little wider than 4:3.
bool iswidescreen(const TSceneEnv& env);
float scenescale(const TSceneEnv& env, bool wider);
