#pragma once
// Where the cards lie in the window, for the tests that drive the window
// with real or scripted input: for a card a window pixel (from the top left)
// where the picker finds that very card, the one nearest the middle of the
// card's visible part. Found with the CPU picker over the scene the window's
// picker sees, so a pointer there picks the card.
#include <cstdint>
#include <functional>
#include <vector>

#include "table/sceneenv.h"

struct THandSpot {
  int x = -1, y = -1;  // -1: no part of the card can be picked
};

// Pixels a click would not reach the table at (a dialog's button lies there).
using TCoveredPixel = std::function<bool(int x, int y)>;

// Slots 1..count of the local seat's hand, pile 1 (index 0 is slot 1).
std::vector<THandSpot> handSpots(const TSceneEnv& env, int width, int height, int count,
                                 const TCoveredPixel& covered = {});

// The card drawn with pick name `pickName` (cardPickName: a seat's hand
// card, a card of the stock, the table or the discard pile).
THandSpot pickSpot(const TSceneEnv& env, int width, int height, int32_t pickName, const TCoveredPixel& covered = {});

// A card sheet the table's normal pass draws, projected into the window as
// the eye sees it. Window coordinates as projected: x from the left, y from
// the bottom. Corners in the sheet's order (0,0), (w,0), (w,h), (0,h).
struct TWindowPoint {
  float x = 0, y = 0, depth = 0;
  bool ok = false;  // false: the point lies behind the eye
};
struct TProjectedCard {
  int32_t pile = 0, slot = 0, pickName = 0;
  uint8_t pass = 0;
  bool faceShown = false;  // the face sheet, turned to the eye
  TWindowPoint corner[4], middle;
  bool whole() const { return corner[0].ok && corner[1].ok && corner[2].ok && corner[3].ok && middle.ok; }
};
// Of one pile only where `pile` is given; with a `lift`, every sheet that
// many table units higher along its own height, as a card held up rises.
std::vector<TProjectedCard> projectedCards(const TSceneEnv& env, int width, int height, int pile = -1,
                                           float lift = 0);

// The highest window row (y from the bottom) a card of `pile` reaches as the
// table draws it: a card laid over another bends up over it, above its
// sheet's flat corners. -1 where the pile draws nothing.
float drawnPileTop(const TSceneEnv& env, int width, int height, int pile);

// Every card of piles 1..20 the table draws: its pile, slot and the window
// pixel of its middle (-1 when the middle lies outside the window) and the box
// round its corners. Seen as
// the eye sees them, whoever is on turn: the picker sees only what may be taken.
struct TCardSpot {
  int pile = 0, slot = 0;
  THandSpot spot;
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // the box round the card's corners, window pixels (may lie outside)
};
std::vector<TCardSpot> tableSpots(const TSceneEnv& env, int width, int height);
