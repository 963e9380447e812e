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

struct TSceneEnv;
class TFXLTextures;

// The shipped pictures for the scene in the current OpenGL context: the
// French card faces and back 1 once, then the table and room set 1..10 with
// its param.txt values written into env. Pictures that cannot be read are
// drawn plainly. False when no context can take textures.
class TSceneArt {
 public:
  TSceneArt();
  ~TSceneArt();
  bool loadTable(int tableSet, TSceneEnv& env);

 private:
  struct Impl;
  Impl* impl_;
};
// The table set (1..10) whose param.txt has the shape `rund`, 0 when none.
int tableSetWithShape(int rund);
