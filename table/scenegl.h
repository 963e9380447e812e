#pragma once
// The table scene on the screen: the passes of one frame (room picture,
// table, mirrored cards under the table top, cards, shadow volumes and the
// darkening, labels) submitted to OpenGL from the scene's pure decisions.
// Needs a current context with a stencil buffer; the projection is the
// window's.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "table/carddraw.h"
#include "table/sceneenv.h"
#include "table/screenbox.h"
#include "table/tableshapes.h"

class TSceneRenderer {
 public:
  // The labels layer's seat labels, name plates and balloons (pass 2 or 4).
  std::function<void(int pass)> drawLabels;
  // The "Letzter Stich" dialog as the backdrop of the last trick.
  std::function<void()> drawLastTrickBackdrop;
  // Layer 3: chips in Poker and Blackjack, with the chip drawing's pass.
  std::function<void(uint8_t drawPass)> drawChips;
  // Soft shadows: the framework's blur of the auxiliary buffer (false: none there).
  std::function<bool()> blurScreen;
  // The framework's text test of the benchmark.
  std::function<void()> drawBenchmarkText;
  // Called after each step of a frame with the step's name ("table",
  // "mirror", "table depth", "room", "cards", "volumes", "darkening",
  // "labels"): the benchmark measures the steps' fill and time.
  std::function<void(const char* step)> stepDone;
  // Mode 0 plain, 1 picking (cards only), 2 shadows, 4 reflections, 5 both.
  void renderscene(const TSceneEnv& env, int mode, bool benchmark);
  void renderlayer(const TSceneEnv& env, int layer, int pass, bool rimless, bool benchmark);
  // Cards outside the piles (the start screen's flying cards), in the ordinary pass.
  void drawCards(const TSceneEnv& env, const TDrawList& list) { submitCards(env, list, false); }

  // The stencil routines of the reflections and shadow volumes. The mask of
  // the reflecting top is written by the cloth pass itself.
  void reflectdraw();
  void reflectend();
  void shadowbegin();
  void shadowback();
  void shadowdraw();
  void shadowend();

  // Figures of the last frame.
  struct Stats {
    int cardSheets = 0;
    long vertices = 0;
    int shadowVolumes = 0;
    bool softShadowsUnavailable = false;
  };
  Stats stats;

  // Two random numbers of the frame's shadow jitter.
  float jitter[2] = {0, 0};

 private:
  void submitTable(const TSceneEnv& env, const TTableGeometry& g, int pass);
  void submitCards(const TSceneEnv& env, const TDrawList& list, bool shadowVolumes);
  void background(const TSceneEnv& env);
  void darkening(const TSceneEnv& env);
  // While the shadow volumes are drawn: each volume is scissored to its part
  // above the table top's lowest point, and the darkening to all of them.
  struct VolumeArea {
    TScreenBox clipped;  // empty, cutting at the lowest point
    TScreenBox covered;  // what the volumes drawn so far can cover
    std::vector<TScreenBox> boxes;  // each volume's own part of it
  };
  std::optional<VolumeArea> volumeArea_;
  bool shadowFrontPass_ = true;
  bool shadowTwoSided_ = false;  // one pass: each volume's faces count up or down by their side
  bool lightTakenWithCloth_ = false;  // the last cloth pass multiplied the light map in
  bool rimLightTakenWithCloth_ = false;  // ... on the rim as well
  bool markMirrorArea_ = false;  // the cloth pass writes the reflection mask into the stencil
  bool markDrawnWithMirror_ = false;  // ... and the drawn mark of the shadows
  bool rimOverTop_ = false;  // the cloth pass lays the rim over the top whatever their depth
  // The window rectangles the mirror images of the cards can cover, none
  // overlapping another; none when they are not known.
  std::optional<std::vector<TScreenBox>> mirrorImageBoxes(const TSceneEnv& env) const;
};

// The scene renderer of the window; the application installs its hooks.
TSceneRenderer& sceneRenderer();
