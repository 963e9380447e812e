#pragma once
// Chip drawing as decisions: for every chip a pass draws, where it stands (a
// model-view matrix whose x-y plane is the table top and whose z is the
// height), how large, which denomination and how bright and opaque; and the
// money labels of the human seat and the pot. buildChipDrawList only reads
// the stacks; the GL layer submits the list (table/chipgl.h).
#include <cstdint>
#include <string>
#include <vector>

#include "core/piles.h"
#include "table/sceneenv.h"
#include "table/scenemath.h"

struct TChipDraw {
  int32_t owner = 0, type = 0, slot = 0;
  TMat4 model;
  float radius = 0.084f, thickness = 0.015f;  // GL units
  int32_t ordinal = 1;                        // 1..5, 10 a marker
  int32_t face = 0;
  int32_t segments = 24;
  float grey = 1, alpha = 1;
  bool coin = false;     // the euro coins
  bool covered = false;  // another chip lies on it: its faces are hidden
  float rimBelow = 0;     // GL units the rim reaches below the chip: the column it tops, drawn as one
};

struct TChipLabel {
  int32_t owner = 0;
  TMat4 model;  // the label's origin
  std::string text;
  float size = 1;
  bool overChips = false;  // stands where the columns may reach up into it: never hidden by them
};

struct TChipDrawList {
  std::vector<TChipDraw> chips;
  std::vector<TChipLabel> labels;
};

// The frame the chips stand in: the table top as the x-y plane (table units
// / 502, y away from the human), z up.
TMat4 chipFrame(const TSceneEnv& env);
// The chips and labels of one pass (dpNormal, dpPrePass, dpReflect, dpShadow;
// any other pass draws nothing). Landed chips must have been removed first.
void buildChipDrawList(const TSceneEnv& env, uint8_t pass, TChipDrawList& out);
// Where a chip is shown: resting on its stack, or on its way.
TPlacement chipDisplayPlace(int owner, int type, int slot, float* alpha);
