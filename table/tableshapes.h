#pragma once
// The table itself: its frame in the scene and the geometry of the seven
// shapes (param.txt "rund" 0..6) as vertex lists. The GL layer binds the
// picture each primitive names and submits the vertices.
#include <cstdint>
#include <vector>

#include "table/sceneenv.h"

struct TSceneVertex {
  float x = 0, y = 0, z = 0;
  float s = 0, t = 0;
  float r = 1, g = 1, b = 1, a = 1;
  float ls = 0, lt = 0;  // the light map's coordinates where the primitive is light-mapped
};

enum class TPrimMode : uint8_t { triangleFan, triangleStrip, quadStrip, polygon };

// The picture a table primitive is drawn with.
enum class TTablePicture : uint8_t { bound, cloth, inlay, rim, none };

struct TTablePrim {
  TPrimMode mode = TPrimMode::triangleFan;
  TTablePicture picture = TTablePicture::bound;
  bool lit = false;
  // Pass 0: ls/lt hold where the light pass's map falls on each vertex, so the
  // light map can be multiplied in while the cloth is drawn. The light pass's
  // primitives other than the rim cover exactly these; a light-mapped rim is
  // the light pass's rim, with the same vertex colours.
  bool lightMapped = false;
  // Part of the surface the mirror images show on: the reflection mask (pass
  // 7, rimless) draws exactly these primitives, so the cloth pass can mark
  // the mask while it draws them.
  bool reflects = false;
  // A surface over the table top seen from above: wherever a face of it is
  // turned away from the eye, a face of it turned toward the eye lies in
  // front, so the turned-away faces (clockwise on the screen) can be culled.
  bool cullBack = false;
  std::vector<TSceneVertex> v;
};

struct TTableGeometry {
  TMat4 frame;                // model-view of the table top (z = 0)
  bool blend = false;         // table transparency
  float alpha = 1;            // colour alpha of the whole table
  bool texCoords = true;      // false in passes 6 and 7 (texturing off)
  std::vector<TTablePrim> prims;
};

// Table layer pass: 0 cloth, 1 light map, 6 depth only, 7 reflection mask,
// 8 the framework's pre-pass.
TTableGeometry buildTable(const TSceneEnv& env, int pass, bool rimless);
// Points of the round tables by quality and shape; strips of the curved table.
int roundTablePoints(const TSceneEnv& env);
int inlayTablePoints(const TSceneEnv& env);
int curvedTableStrips(const TSceneEnv& env);
