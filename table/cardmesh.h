#pragma once
// The sheet of one card: a thin bent sheet with rounded corners, as vertex
// lists in the card's own frame (497 table units to one GL unit), with the
// texture coordinates into its picture and a painted light gradient as vertex
// colours. In the shadow pass the outline is collected instead and extruded
// away from the light into a shadow volume.
#include <cstdint>
#include <vector>

#include "core/piles.h"
#include "table/sceneenv.h"
#include "table/tableshapes.h"

struct TCardDrawState {
  int32_t texture = 0;
  bool sideways = false;
  bool backside = false;
  float width = 178, height = 290;
  float corner = 5;
  float bend = 0, taper = 0;
  int32_t pile = 0, index = 0;
  bool flipTexture = false;
  float alpha = 1;
  float lightWeight = 0;
  bool highlight = false;
  float highlightLevel = 0;
  float reflectNear = 1, reflectFar = 1;
  TPileCard record{};
  uint8_t drawPass = dpNormal;
  bool lowDetail = false;  // lowDetailCards of the pass
  bool coarseCorners = false;  // the corners of lowDetail alone
  bool meldCard = false;   // ismeldcard: the Canasta side view's meld strip
  // Game values the shading reads.
  int32_t progressPile = 0;  // unused
};

struct TCardMesh {
  std::vector<TSceneVertex> nearCap, strip, farCap;  // polygon, triangle strip, polygon
  size_t vertexCount() const { return nearCap.size() + strip.size() + farCap.size(); }
};

// Segments of a corner curve and of the middle strip for this card and pass.
int cornerSegments(const TSceneEnv& env, const TCardDrawState& st);
int stripSegments(const TSceneEnv& env, const TCardDrawState& st);
// One bend offset: kind 1 x, 2 y, 3 z.
float cardbend(const TCardDrawState& st, int kind, float u, float v, float amount);
// Texture coordinates of (s, t) with the picture's margins.
void cardtexcoord(const TSceneEnv& env, const TCardDrawState& st, float s, float t, float& os, float& ot);

TCardMesh buildCardMesh(const TSceneEnv& env, const TCardDrawState& st);

// Outline of the card's front for the shadow volume (40 points a list at most).
struct TShadowOutline {
  std::vector<TMat4::Vec3> edgeA, edgeB, deckPoints;
};
TShadowOutline collectShadowOutline(const TSceneEnv& env, const TCardDrawState& st);

// The shadow volume as quad strips in the card's frame, and the face to cull
// for the front-counting (shadowFrontPass 1) and back-counting passes.
struct TShadowVolume {
  std::vector<std::vector<TMat4::Vec3>> strips;
  bool facing = false;  // the card's front looks toward the light
};
TShadowVolume buildShadowVolume(const TSceneEnv& env, const TCardDrawState& st, const TShadowOutline& outline,
                                const TMat4& modelview);
