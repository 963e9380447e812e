#pragma once
// A card's outline in the window as the table draws it, and the part of it
// the eye sees: the pixels that change inside the outline when the picture
// is drawn once with the card and once without it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/screenshot.h"
#include <vector>

#include "table/carddraw.h"
#include "table/cardmesh.h"
#include "table/scenemath.h"
#include "table/sceneenv.h"

// Four corners in the window, y from the top.
struct Quad {
  float x[4] = {}, y[4] = {};
  bool inside(float px, float py) const {
    bool in = false;
    for (int i = 0, j = 3; i < 4; j = i++)
      if ((y[i] > py) != (y[j] > py) && px < (x[j] - x[i]) * (py - y[i]) / (y[j] - y[i]) + x[i]) in = !in;
    return in;
  }
  float area() const {
    float a = 0;
    for (int i = 0, j = 3; i < 4; j = i++) a += (x[j] + x[i]) * (y[j] - y[i]);
    return std::abs(a) / 2;
  }
  float top() const { return std::fmin(std::fmin(y[0], y[1]), std::fmin(y[2], y[3])); }
  float bottom() const { return std::fmax(std::fmax(y[0], y[1]), std::fmax(y[2], y[3])); }
  float left() const { return std::fmin(std::fmin(x[0], x[1]), std::fmin(x[2], x[3])); }
  float right() const { return std::fmax(std::fmax(x[0], x[1]), std::fmax(x[2], x[3])); }
  bool empty() const { return area() <= 0; }
};

// The outline of the card at `slot` of `pile` as the normal pass draws it.
inline Quad drawnQuad(const TSceneEnv& env, int pile, int slot, int w, int h) {
  TPassState ps;
  ps.drawPass = dpNormal;
  TDrawList list;
  drawpiles(env, ps, pile, list);
  Quad q;
  for (const TCardDraw& d : list.cards) {
    // The table's mirror image of the card is no part of its outline.
    if (d.pile != pile || d.slot != slot || d.pass != dpNormal) continue;
    const float cw = d.state.width / 497, ch = d.state.height / 497;
    const float u[4] = {0, cw, cw, 0}, v[4] = {0, 0, ch, ch};
    for (int k = 0; k < 4; ++k) {
      float wx = 0, wy = 0, depth = 0;
      projectToWindow(sceneProjection(env), d.model, u[k], v[k], 0, w, h, wx, wy, depth);
      q.x[k] = wx, q.y[k] = float(h) - wy;
    }
  }
  return q;
}

// The corner of a card where its index (rank and suit) is printed: the
// drawn sheet's upper left corner, a fifth of its width across and three
// tenths of its height down; with `turned`, the index printed upside down in
// the opposite corner.
inline Quad indexCorner(const Quad& card, bool turned = false) {
  int c = 0;
  for (int k = 1; k < 4; ++k)
    if (card.x[k] + card.y[k] < card.x[c] + card.y[c]) c = k;
  // Of the two corners beside it, the one further right runs along the top.
  int across = (c + 1) % 4, down = (c + 3) % 4;
  if (card.x[down] - card.x[c] > card.x[across] - card.x[c]) std::swap(across, down);
  float ax = card.x[across] - card.x[c], ay = card.y[across] - card.y[c];
  float dx = card.x[down] - card.x[c], dy = card.y[down] - card.y[c];
  float ox = card.x[c], oy = card.y[c];
  if (turned) {
    const int o = (c + 2) % 4;
    ox = card.x[o], oy = card.y[o], ax = -ax, ay = -ay, dx = -dx, dy = -dy;
  }
  const float s = 0.2f, t = 0.3f;
  Quad q;
  q.x[0] = ox, q.y[0] = oy;
  q.x[1] = ox + s * ax, q.y[1] = oy + s * ay;
  q.x[2] = ox + s * ax + t * dx, q.y[2] = oy + s * ay + t * dy;
  q.x[3] = ox + t * dx, q.y[3] = oy + t * dy;
  return q;
}

// The pixels of a window box (x0, y0, x1, y1) that lie inside a quad.
template <class Box>
int pixelsUnder(const Box& b, const Quad& q) {
  int n = 0;
  for (int y = std::max(b.y0, int(q.top())); y < std::min(b.y1, int(q.bottom()) + 1); ++y)
    for (int x = std::max(b.x0, int(q.left())); x < std::min(b.x1, int(q.right()) + 1); ++x)
      n += q.inside(float(x) + 0.5f, float(y) + 0.5f);
  return n;
}

// Whether a pixel differs between two pictures by more than the noise.
inline bool pixelChanged(const kt::Image& a, const kt::Image& b, int x, int y) {
  const uint8_t *p = a.pixel(x, y), *o = b.pixel(x, y);
  return std::abs(p[0] - o[0]) + std::abs(p[1] - o[1]) + std::abs(p[2] - o[2]) >= 30;
}

// Calls `f(x, y)` for every pixel inside `q` that differs between the pictures.
template <class F>
void forChangedPixels(const kt::Image& a, const kt::Image& b, const Quad& q, F f) {
  const int y0 = std::max(0, int(q.top())), y1 = std::min(a.height - 1, int(q.bottom()) + 1);
  const int x0 = std::max(0, int(q.left())), x1 = std::min(a.width - 1, int(q.right()) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (q.inside(float(x) + 0.5f, float(y) + 0.5f) && pixelChanged(a, b, x, y)) f(x, y);
}

// The pixels inside a quad that differ between two pictures, as a share of its area.
inline double changedShare(const kt::Image& a, const kt::Image& b, const Quad& q) {
  int seen = 0;
  forChangedPixels(a, b, q, [&](int, int) { ++seen; });
  return q.area() > 0 ? seen / q.area() : 0;
}

// A card as the table draws it, bent and turned: its mesh's triangles in the
// window (y from the top).
struct CardShape {
  std::vector<float> xy;  // three corners a triangle, x and y each
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  bool covers(float px, float py) const {
    for (size_t i = 0; i + 5 < xy.size(); i += 6) {
      const float* t = &xy[i];
      const float d1 = (px - t[2]) * (t[1] - t[3]) - (t[0] - t[2]) * (py - t[3]);
      const float d2 = (px - t[4]) * (t[3] - t[5]) - (t[2] - t[4]) * (py - t[5]);
      const float d3 = (px - t[0]) * (t[5] - t[1]) - (t[4] - t[0]) * (py - t[1]);
      if (!((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0))) return true;
    }
    return false;
  }
};

inline CardShape drawnShape(const TSceneEnv& env, int pile, int slot, int w, int h) {
  TPassState ps;
  ps.drawPass = dpNormal;
  TDrawList list;
  drawpiles(env, ps, pile, list);
  CardShape shape;
  for (const TCardDraw& d : list.cards) {
    if (d.pile != pile || d.slot != slot || d.pass != dpNormal) continue;
    const TCardMesh mesh = buildCardMesh(env, d.state);
    std::vector<TSceneVertex> tris;
    for (const auto* cap : {&mesh.nearCap, &mesh.farCap})
      for (size_t i = 1; i + 1 < cap->size(); ++i) tris.insert(tris.end(), {(*cap)[0], (*cap)[i], (*cap)[i + 1]});
    for (size_t i = 0; i + 2 < mesh.strip.size(); ++i)
      tris.insert(tris.end(), {mesh.strip[i], mesh.strip[i + 1], mesh.strip[i + 2]});
    for (const TSceneVertex& v : tris) {
      float wx = 0, wy = 0, depth = 0;
      projectToWindow(sceneProjection(env), d.model, v.x, v.y, v.z, w, h, wx, wy, depth);
      const float y = float(h) - wy;
      shape.xy.push_back(wx), shape.xy.push_back(y);
      shape.x0 = std::min(shape.x0, wx), shape.x1 = std::max(shape.x1, wx);
      shape.y0 = std::min(shape.y0, y), shape.y1 = std::max(shape.y1, y);
    }
    break;
  }
  return shape;
}
