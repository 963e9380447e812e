#pragma once
// Keeping a flat drawing of the table scene (a name plate, a turn marker)
// inside the window: on a small or narrow window the places worked out for
// the seats can put it partly or wholly beyond the window's edge.
#include "table/scenemath.h"

// How far to move along the x and y of `base`.
struct TViewShift {
  float x = 0, y = 0;
};

// What stays free at the view's edges, as fractions of its width or height.
struct TViewMargins {
  float left = 0, right = 0, bottom = 0, top = 0;
};

// The move along base's own x and y that brings the rectangle x0..x1,
// y0..y1 (at z 0 in the frame base * inner) inside the view, keeping the
// margins free; no move when it already lies inside or lies behind the eye.
TViewShift shiftIntoView(const TMat4& projection, const TMat4& base, const TMat4& inner, float x0, float y0, float x1,
                         float y1, const TViewMargins& margins);
