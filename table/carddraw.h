#pragma once
// Card drawing as decisions: for every visible card side of a pass, where it
// is (a model-view matrix), how large, which picture, how opaque, whether it
// flips its picture or takes part in the selection dimming, and its pick name.
// drawpiles walks the piles in the order the scene needs and collects one
// TCardDraw per drawn sheet; the GL layer submits the list, headless runs stop
// here.
#include <cstdint>
#include <vector>

#include "table/cardmesh.h"
#include "table/sceneenv.h"

struct TCardDraw {
  int32_t pile = 0, slot = 0;
  int32_t texture = 0;
  uint8_t pass = dpNormal;
  int32_t pickName = 0;
  TMat4 model;
  float alpha = 1;       // base opacity of the sheet
  bool flip = false;     // picture turned by 180 degrees
  bool dimmable = false;
  bool backside = false;
  bool lighting = true;
  bool depthTest = true;  // the last trick over the labels layer draws without
  TCardDrawState state;  // everything the mesh reads
};

// Whether the sheet's front looks at the eye (at the origin of eye space), as
// face culling would decide it on the screen. The face and the back of a card
// are two sheets back to back; only the one facing the camera is drawn.
bool sheetFacesEye(const TCardDraw& d);

// What one call of drawpiles produced.
struct TDrawList {
  std::vector<TCardDraw> cards;
  // The last-trick backdrop ("Letzter Stich" dialog) goes before this card index.
  int lastTrickBackdropAt = -1;
};

// Arguments of one card side as the pile drawing hands them over.
struct TCardSide {
  int32_t texture = 0;
  bool sideways = false;
  bool backside = false;
  float x = 0, y = 0, z = 0;
  float width = 178, height = 290;
  float corner = 5;
  float bend = 0, taper = 0;
  float a1 = 0, a2 = 0, a3 = 0;
  int32_t pile = 0, index = 0;
  bool dimmable = false;
};

// Per-pass switches of the pile and card drawing.
struct TPassState {
  uint8_t drawPass = dpNormal;
  bool lowDetail = false;
  bool coarseCorners = false;  // corners as lowDetail draws them, bends kept
  bool picking = false;      // GL selection render
  int32_t pickName = 0;
};

// One card side: appends one sheet (two while picking a moving card).
void drawcard(const TSceneEnv& env, TPassState& ps, const TCardSide& side, TDrawList& out);
// Every pile, or only the pile `only` (-1 all), for the pass in ps.drawPass.
void drawpiles(const TSceneEnv& env, TPassState& ps, int only, TDrawList& out);

// Which piles count as stacks, and whether a slot is a stack's top or bottom.
// Whether a pile's cards take part in the selection dimming: only while the
// operating aid dims what may not be played.
bool handdimming(const TSceneEnv& env, int pile);
bool isstackpile(int pile);
bool istopslot(int pile, int slot);
// The pick name of a card: hands pile x 100 + slot, centre piles pile x 200 + slot.
int32_t cardPickName(int pile, int slot);
