/*
 * Builds the table as vertex lists for one drawing pass. buildTable sets the model-view frame,
 * derives texture scales and alpha from the scene settings and the pass, and hands a copy of these
 * to the builder that rund selects; the builder moves the frame further and appends its
 * primitives. The scales are 1 in the light pass and the cloth's repeats elsewhere. In pass 0 the
 * builders also store light map coordinates on the vertices, so their constants must stay in step
 * with those of the light pass.
 */
#include "table/tableshapes.h"

#include <cmath>

#include "core/cardhooks.h"
#include "table/tablehooks.h"

namespace {

// Settings of one pass, passed by value to the builders. H is negative: the table runs from its
// far edge near y = 0 down toward the viewer.
struct Frame {
  float x0 = 0, y0 = 0.02f, W = 3.3f, H = -3.625f, z0 = 0;
  float U = 1, V = 1;
  bool rimBound = true;
  bool lightPass = false;
  bool maskPass = false;  // passes 7 and 8: only the reflecting parts
  int pass = 0;
  float a = 1;
};

TSceneVertex vert(float x, float y, float z, float s, float t, float a = 1) {
  TSceneVertex v;
  v.x = x;
  v.y = y;
  v.z = z;
  v.s = s;
  v.t = t;
  v.a = a;
  return v;
}

// The light pass lays its map over the same vertices with the scales 1 and an
// offset: the cloth's coordinates scaled back give the map's.
void lightFromCoords(TTablePrim& p, const Frame& f, float offset) {
  // With a zero scale the division is impossible, so the primitive stays without light
  // coordinates. Example from the round table with U = 4: the centre's s = 1.92 gives 1.92 / 4 +
  // 0.018 = 0.498, which is the light pass's own 0.48 + 0.018.
  if (f.pass != 0 || f.U == 0 || f.V == 0) return;
  for (TSceneVertex& v : p.v) {
    v.ls = v.s / f.U + offset;
    v.lt = v.t / f.V;
  }
  p.lightMapped = true;
}

// Thins a circle: even points stay, odd ones only where the test holds.
bool keep(int k, bool test) { return (k % 2) == 0 || test; }

void rectangle(const TSceneEnv& env, TTableGeometry& g, Frame f, bool rimless) {
  g.frame.rotate(3, 0, 0, 1).translate(-0.2f, -0.2f, 0);
  const float W = f.W * 1.065f, H = f.H * 0.935f, cx = 0, cy = -0.14f;
  TTablePrim top;
  // A fan around the centre, whose texture coordinates are half the repeats; the first corner
  // comes again at the end to close the fourth triangle.
  top.v.push_back(vert(cx + W / 2, cy + H / 2, f.z0, f.U / 2, f.V / 2, f.a));
  top.v.push_back(vert(cx, cy, f.z0, 0, 0, f.a));
  top.v.push_back(vert(cx, cy + H, f.z0, 0, f.V, f.a));
  top.v.push_back(vert(cx + W, cy + H, f.z0, f.U, f.V, f.a));
  top.v.push_back(vert(cx + W, cy, f.z0, f.U, 0, f.a));
  top.v.push_back(vert(cx, cy, f.z0, 0, 0, f.a));
  lightFromCoords(top, f, 0);
  top.reflects = true;
  g.prims.push_back(top);
  if (f.rimBound && !rimless && f.pass != 7) {
    TTablePrim rim;
    rim.mode = TPrimMode::polygon;
    rim.picture = TTablePicture::rim;
    // Only the near edge gets a rim, an upright face reaching 0.2 below the top.
    const float y = cy + H;
    const float k = static_cast<float>(env.kbreite);
    rim.v.push_back(vert(cx, y, f.z0 - 0.2f, 0, 0, f.a));
    rim.v.push_back(vert(cx + W, y, f.z0 - 0.2f, k, 0, f.a));
    rim.v.push_back(vert(cx + W, y, f.z0, k, 1, f.a));
    rim.v.push_back(vert(cx, y, f.z0, 0, 1, f.a));
    g.prims.push_back(rim);
  }
}

void round(const TSceneEnv& env, TTableGeometry& g, Frame f, bool rimless) {
  const bool side = env.cameraMode == cmSide, topView = env.cameraMode == cmTop;
  if (env.gameKind == gkBlackjack) g.frame.translate(0.06f, 0, 0);
  g.frame.translate(-0.0336f, 0, 0);
  if (side) g.frame.translate(0, -0.45f, 0);
  const float cx = 1.68f, cy = -2.1f, R = 1.8f * scenescale(env, false);
  const int n = roundTablePoints(env);
  const float o = f.lightPass ? 0.018f : 0;
  const bool fade = env.transparenz > 10;
  const float q0 = static_cast<float>(env.transparenz) / 150.0f;
  // In the side view the near edge sags along a parabola: nothing at r = 0.05 and 0.35, at most 35
  // / 639, about 0.055, at r = 0.2.
  auto dip = [&](int k) {
    const float r = static_cast<float>(k) / static_cast<float>(n);
    if (!side || r <= 0.05f || r >= 0.35f) return 0.0f;
    const float w = (r - 0.2f) / 0.15f;
    return 35 * (1 - w * w) / 639.0f;
  };
  // Point n repeats point 0 exactly, so the fan closes without a crack.
  auto theta = [&](int k) { return 2 * 3.1406f * static_cast<float>(k % n) / static_cast<float>(n) - 2.7f; };
  TTablePrim top;
  float ca = f.a;
  if (fade) {
    const float q = q0 / 1.2f;  // the centre's sine is taken as 0
    ca = side ? 0.65f - q : topView ? 0.75f - 0.8f * q : 1 - q;
  }
  // The side view pulls the fan's centre toward the near edge and lowers its t to match; the other
  // views keep it in the middle.
  top.v.push_back(vert(cx, side ? cy * 1.6f : cy, f.z0, 0.48f * f.U + o, side ? 0.192f * f.V : 0.48f * f.V, ca));
  for (int k = 0; k <= n; ++k) {
    // All points up to n / 2.75 stay, which is the near arc that also carries the rim; beyond it
    // every second one is enough. The closing point k = n lies in the thinned part and survives
    // only because n is even.
    if (!keep(k, static_cast<float>(k) <= static_cast<float>(n) / 2.75f)) continue;
    const float t = theta(k);
    float a = f.a;
    // The near edge fades most, since the sine is negative there. With transparenz 60, q0 is 0.4:
    // alpha is 0 where the sine is -1 and 0.8 where it is 1.
    if (fade) a = 1 - q0 / (0.8f * std::sin(t) + 1.2f);
    top.v.push_back(vert(R * std::cos(t) + cx, R * std::sin(t) + cy, f.z0 - dip(k),
                         (std::cos(t) + 1) / 2 * 0.96f * f.U + o, (std::sin(t) + 1) / 2 * 0.96f * f.V, a));
  }
  lightFromCoords(top, f, 0.018f);
  top.reflects = true;
  g.prims.push_back(top);
  if (f.rimBound && !rimless && f.pass != 7) {
    TTablePrim rim;
    rim.mode = TPrimMode::quadStrip;
    rim.picture = TTablePicture::rim;
    float h = 0.18f, a = f.a;
    if (fade) {
      // Even this low rim must stay deeper than the largest dip of about 0.055, or its lower edge
      // would rise above the sagging cloth.
      h = 0.06f;
      a = 1 - static_cast<float>(env.transparenz) / 99.0f * 0.5f;
    }
    const float kb = static_cast<float>(env.kbreite);
    for (int k = 0; k <= n; ++k) {
      if (static_cast<float>(k) > static_cast<float>(n) / 2.75f) break;
      const float t = theta(k), x = R * std::cos(t) + cx, y = R * std::sin(t) + cy;
      const float s = static_cast<float>(k) / static_cast<float>(n) * kb + o;
      // Takes the same angle and dip as the cloth's edge point, so rim and top meet without a gap.
      rim.v.push_back(vert(x, y, f.z0 - dip(k), s, 0.01f, a));
      rim.v.push_back(vert(x, y, f.z0 - h, s, 0.99f, a));
    }
    g.prims.push_back(rim);
  }
}

void curved(const TSceneEnv& env, TTableGeometry& g, Frame f) {
  g.frame.rotate(7, 0, 0, 1).translate(-1.3f, -1.12f, 0).rotate(30, 0, 0, 1);
  if (env.gameKind == gkBlackjack) g.frame.translate(-0.25f, 0.2f, 0);
  const float sc = scenescale(env, true);
  const float W = f.W * sc, H = f.H * sc, e0 = -0.15f;
  const int n = curvedTableStrips(env);
  // Lowers the surface by 0 to 0.0125 and never lifts it over z0. It depends on x alone, so
  // neighbouring strips agree along their shared edge.
  auto ripple = [](float x) { return (0.0125f - std::sin(3000 * x) / 80) / 2; };
  auto sv = [](float fr) { return std::sin((0.5f * fr + 0.25f) * 3.14159f); };
  auto b = [](float fr) { return fr < 0.3f ? 0.3f - fr : fr > 0.7f ? fr - 0.7f : 0.0f; };
  auto d = [](float fr) { return fr < 0.08f ? 1 - (0.08f - fr) : fr > 0.92f ? 1 - (fr - 0.92f) : 1.0f; };
  // Since H is negative, this edge is the far one and upper() the near one. In the middle they lie
  // at 0.06 H and 1.11 H from e0, at the ends at 0.39 H and 0.912 H, so the table narrows toward
  // its sides.
  auto lower = [&](float fr) {
    const float s = sv(fr);
    return b(fr) * 0.6f * H + e0 + (1.2f - s * s) * 0.3f * H;
  };
  auto upper = [&](float fr) {
    const float s = sv(fr);
    return d(fr) * 0.6f * H + e0 + (s * s - 0.2f) * 0.3f * H + 0.27f * H;
  };
  // Each strip is a closed fan of its own. The f1 of one strip is computed exactly like the f0 of
  // the next, so no cracks open between them.
  for (int i = 0; i < n; ++i) {
    const float f0 = static_cast<float>(i) / static_cast<float>(n), f1 = static_cast<float>(i + 1) / static_cast<float>(n);
    const float x0 = 1.06f * f0 * W, x1 = 1.06f * f1 * W;
    TTablePrim p;
    const float mid = (lower(f0) + upper(f0) + upper(f1) + lower(f1)) / 4;
    p.v.push_back(vert((x0 + x1) / 2, mid, f.z0 - ripple(x0 + x1), (f0 + f1) / 2 * f.U, f.V / 2, f.a));
    p.v.push_back(vert(x0, lower(f0), f.z0 - ripple(x0), f0 * f.U, 0, f.a));
    p.v.push_back(vert(x0, upper(f0), f.z0 - ripple(x0), f0 * f.U, f.V, f.a));
    p.v.push_back(vert(x1, upper(f1), f.z0 - ripple(x1), f1 * f.U, f.V, f.a));
    p.v.push_back(vert(x1, lower(f1), f.z0 - ripple(x1), f1 * f.U, 0, f.a));
    p.v.push_back(vert(x0, lower(f0), f.z0 - ripple(x0), f0 * f.U, 0, f.a));
    lightFromCoords(p, f, 0);
    p.reflects = true;
    g.prims.push_back(std::move(p));
  }
}

void inlaid(const TSceneEnv& env, TTableGeometry& g, Frame f) {
  const int rund = env.rund;
  g.frame.translate(-0.0891f, 0, 0).translate(-0.25665f, 0, 0);
  if (env.gameKind == gkBlackjack) g.frame.translate(0.07f, 0, 0);
  const float cx = 1.97f, cy = -2.1f;
  float R = 2.16f * scenescale(env, true);
  if (env.gameKind == gkRomme || env.gameKind == gkCanasta) R *= 1.05f;
  const int n = inlayTablePoints(env);
  const int m = n / 16 + 3;
  // Gives a point on a circle of radius 0.8, starting near the viewer. The modulo makes point n
  // equal point 0; the closing of the fans and the row changes of the rim rely on it.
  auto dir = [&](int k, float& dx, float& dy) {
    const float t = 6.2812f * static_cast<float>(k % n) / static_cast<float>(n) - 1.4f;
    dx = 0.8f * std::cos(t);
    dy = 0.8f * std::sin(t);
  };
  // Full density on the near side, half on the far side. With n = 30 the odd points 7 to 23 drop
  // out, leaving 22 of 31.
  auto thin = [&](int k) {
    const float r = static_cast<float>(k);
    return keep(k, r <= 0.2f * static_cast<float>(n) || r >= 0.8f * static_cast<float>(n));
  };
  const float U = f.U, V = f.V;
  // The light pass spreads its map linearly over the whole round top.
  auto lightFromPosition = [&](TTablePrim& p) {
    if (f.pass != 0) return;
    for (TSceneVertex& v : p.v) {
      // These are the light pass's formulas for the top, written in terms of position: 0.9, 0.96
      // and 0.016 must match the values used there. Scaling the cloth's coordinates back would not
      // do, because inlay and border use texture scales of their own.
      v.ls = (1 + 0.9f * (v.x - cx) / R) / 2 * 0.96f + 0.016f;
      v.lt = (1 + 0.9f * (v.y - cy) / R) / 2 * 0.96f;
    }
    p.lightMapped = true;
  };
  // Top.
  if (!f.maskPass || rund == 4) {
    TTablePrim top;
    // The light pass draws one full disc whatever the shape, as its map covers inlay and border
    // together.
    const bool full = f.lightPass || rund == 6;
    const float g0 = f.lightPass ? 0.016f : 0;
    if (full) {
      const float t = 0.9f;
      top.picture = TTablePicture::bound;
      top.v.push_back(vert(cx, cy, f.z0, 0.48f * U + g0, 0.48f * V, f.a));
      for (int k = 0; k <= n; ++k) {
        if (!thin(k)) continue;
        float dx, dy;
        dir(k, dx, dy);
        float s, tt;
        if (f.lightPass) {
          s = (1 + t * dx) / 2 * 0.96f * U + g0;
          tt = (1 + t * dy) / 2 * 0.96f * V;
        } else {
          s = t * (dx + 1) / 2 * 0.96f * U;
          tt = t * (dy + 1) / 2 * 0.96f * V;
        }
        top.v.push_back(vert(dx * R + cx, dy * R + cy, f.z0, s, tt, f.a));
      }
    } else {
      const float t = rund == 4 ? 0.2f : 2.4f;
      top.picture = TTablePicture::inlay;
      top.v.push_back(vert(cx, cy, f.z0, 0.48f * t * U, 0.48f * t * V, f.a));
      for (int k = 0; k <= n; ++k) {
        if (!thin(k)) continue;
        float dx, dy;
        dir(k, dx, dy);
        // The inlay is an ellipse inside the circle. The border below repeats both factors and the
        // same thinning, so the two share their edge points; change them together.
        const float ex = 0.7735f * dx, ey = 0.65f * dy;
        top.v.push_back(vert(ex * R + cx, ey * R + cy, f.z0, t * (dx + 1) / 2 * 0.96f * U,
                             t * (dy + 1) / 2 * 0.96f * V, f.a));
      }
    }
    lightFromPosition(top);
    // Must agree with the mask condition above, as the border's flag must with its own: rund 4
    // reflects in the inlay, 3 and 5 in the border, 6 nowhere.
    top.reflects = rund == 4;
    g.prims.push_back(std::move(top));
  }
  // Border between the inlay and the circle.
  if (!f.lightPass && rund != 6 && (!f.maskPass || rund == 3 || rund == 5)) {
    TTablePrim border;
    border.mode = TPrimMode::triangleStrip;
    border.picture = TTablePicture::cloth;
    float a = f.a, t = 1;
    if (rund == 5) {
      a = 1 - static_cast<float>(env.transparenz) / 99.0f;
      t = 0.2f;
    }
    for (int k = 0; k <= n; ++k) {
      if (!thin(k)) continue;
      float dx, dy;
      dir(k, dx, dy);
      const float ex = 0.7735f * dx, ey = 0.65f * dy;
      border.v.push_back(vert(ex * R + cx, ey * R + cy, f.z0, (ex + 1) / 2 * 0.96f * t * U, (ey + 1) / 2 * 0.96f * t * V, a));
      border.v.push_back(vert(dx * R + cx, dy * R + cy, f.z0, (dx + 1) / 2 * 0.96f * t * U, (dy + 1) / 2 * 0.96f * t * V, a));
    }
    lightFromPosition(border);
    border.reflects = rund == 3 || rund == 5;
    g.prims.push_back(std::move(border));
  }
  // Rounded rim.
  if (!f.maskPass) {
    TTablePrim rim;
    rim.mode = TPrimMode::triangleStrip;
    rim.picture = TTablePicture::rim;
    rim.lit = true;
    rim.cullBack = true;  // a bulge over the plane of the top
    // Vertex of ring r at point k. b runs from 0 at the top's circle to 1 at the outer edge, where
    // x has grown by 15 and y by 21 percent.
    auto rowVertex = [&](int r, int k) {
      const float b = static_cast<float>(r) / static_cast<float>(m);
      const float w = 0.15f * b;
      float l = 0.1f * std::sin(3.141f * b);
      // Flattens the crest: of the height above 0.07 only 30 percent remains, so the peak is 0.079
      // instead of 0.1.
      if (l > 0.07f) l = 0.07f + 0.3f * (l - 0.07f);
      float dx, dy;
      dir(k, dx, dy);
      const float kf = static_cast<float>(k) / static_cast<float>(n);
      float grey = 8 * l;
      // Adds a highlight to the outer slope on the right half and, in the next line, to the inner
      // slope on the left half. Both terms fall to 0 at the ends of their range, so no hard step
      // shows across the rim.
      if (kf < 0.5f && b > 0.55f) grey += 30 * (b - 0.55f) * (b - 0.55f) * (1 - b);
      if (kf > 0.5f && b < 0.45f) grey += 30 * (0.45f - b) * (0.45f - b) * b;
      const float xs = (1 + w) * dx, ys = (1 + 1.4f * w) * dy;
      // Alpha is fixed at 1: the rim stays opaque on a transparent table.
      TSceneVertex v = vert(xs * R + cx, ys * R + cy, f.z0 + l, (xs + 1) / 2 * 0.96f * 6 * U, (ys + 1) / 2 * 0.96f * 6 * V, 1);
      v.r = v.g = v.b = grey;
      return v;
    };
    // All rings form one strip. A ring ends at point n, which lies where the next begins, so the
    // joining triangles have no area; each ring adds an even number of vertices, which keeps the
    // winding that cullBack depends on.
    for (int r = 0; r < m; ++r)
      for (int k = 0; k <= n; ++k) {
        rim.v.push_back(rowVertex(r, k));
        rim.v.push_back(rowVertex(r + 1, k));
      }
    // The light pass lays its map over this rim as well, at the same
    // vertices with the scales 1.
    lightFromCoords(rim, f, 0);
    g.prims.push_back(std::move(rim));
  }
}

}  // namespace

int roundTablePoints(const TSceneEnv& env) {
  // Keep these counts even, or round() loses the point that closes its fan.
  static const int wide[] = {30, 44, 60, 80, 104}, plain[] = {40, 54, 68, 88, 110};
  if (env.quality < 1 || env.quality > 5) return 48;
  return env.wideShape ? wide[env.quality - 1] : plain[env.quality - 1];
}

int inlayTablePoints(const TSceneEnv& env) {
  static const int n[] = {30, 44, 60, 80, 104};
  return env.quality >= 1 && env.quality <= 5 ? n[env.quality - 1] : 48;
}

int curvedTableStrips(const TSceneEnv& env) {
  static const int n[] = {10, 16, 22, 30, 40};
  return env.quality >= 1 && env.quality <= 5 ? n[env.quality - 1] : 22;
}

TTableGeometry buildTable(const TSceneEnv& env, int pass, bool rimless) {
  TTableGeometry g;
  // tableframe.
  g.frame = camtransform(env);
  // Rotations and translations do not commute, so this order matters, and the builders' own moves
  // must come after it.
  g.frame.translate(0, 0.12f, 0).rotate(-55, 1, 0, 0).translate(0, 2.4f, 0.2f).translate(-1.62f, 3.15f, -2.57f);
  Frame f;
  f.pass = pass;
  f.lightPass = pass == 1;
  f.maskPass = pass == 7 || pass == 8;
  f.U = f.lightPass ? 1 : static_cast<float>(env.tbreite);
  f.V = f.lightPass ? 1 : static_cast<float>(env.thoehe);
  f.rimBound = !f.lightPass;
  g.texCoords = pass != 6 && pass != 7;
  // The light pass stays opaque and unblended. Otherwise transparenz 33 gives an alpha of about
  // 0.67 and 99 gives 0.
  if (env.transparenz > 0 && !f.lightPass) {
    g.blend = true;
    g.alpha = 1 - static_cast<float>(env.transparenz) / 99.0f;
    f.a = g.alpha;
  }
  if (env.gameKind == gkBlackjack) g.frame.translate(-0.08f, 0.12f, 0);
  switch (env.rund) {
    case 0: rectangle(env, g, f, rimless); break;
    case 1: round(env, g, f, rimless); break;
    case 2: curved(env, g, f); break;
    case 3:
    case 4:
    case 5:
    case 6: inlaid(env, g, f); break;
    // An unknown shape returns the frame and flags with no primitives.
    default: break;
  }
  return g;
}
