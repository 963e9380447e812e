#pragma once
// Where the local player's hand cards lie in the window, for the tests that
// drive the window with real input: for each card a window pixel (from the
// top left) where the picker finds that very card, the one nearest the middle
// of the card's visible part. Found with the CPU picker over the scene the
// window's picker sees, so a pointer there picks the card.
#include <vector>

#include "table/sceneenv.h"

struct THandSpot {
  int x = -1, y = -1;  // -1: no part of the card can be picked
};

// Slots 1..count of the local seat's hand, pile 1 (index 0 is slot 1).
std::vector<THandSpot> handSpots(const TSceneEnv& env, int width, int height, int count);
