#pragma once
// A dealt Tolb table for the scene's pictures, tests and benchmark: the real
// game deals three seats and the widow with computer players at a headless
// table, and the piles are kept as they lie before the first bid. The table
// model is then left on its stand-in hooks (phase 6, three players, Tolb), so
// the drawing sees the dealt table and no running game.
#include <cstdint>

// False when the deal did not reach the bidding.
bool dealTolbSceneTable(uint64_t seed);
// Lays the dealt table out again for the camera mode now set (standard, top, side).
void relayTolbSceneTable(int cameraMode);
