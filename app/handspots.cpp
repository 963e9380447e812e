/*
 * Works out where drawn cards land in the window, in pixels. handSpots and pickSpot build a pick
 * scene and let spotIn probe it, so a spot they return is a pixel where the picker really chooses
 * that card. projectedCards and drawnPileTop instead run drawpiles into a list of their own and
 * project its geometry; tableSpots condenses the former into one entry per card without asking the
 * picker. Spots have y flipped against the window height, while projectedCards and drawnPileTop
 * keep y as projectToWindow gives it, growing upwards.
 */
#include "app/handspots.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "table/carddraw.h"
#include "table/cardmesh.h"
#include "table/picking.h"
#include "table/scenemath.h"

namespace {

// Gathers the pixels at which the picker answers with this name, then returns the one nearest
// their mean. With no such pixel the result is a default THandSpot.
THandSpot spotIn(const TCpuPickScene& scene, const TPickChoice& choice, int width, int height, int32_t name,
                 const TCoveredPixel& covered) {
  constexpr int kGrid = 12;
  struct Point {
    int x, y;
  };
  std::vector<Point> found;
  for (const TCardDraw& d : scene.list().cards) {
    if (d.pickName != name) continue;
    // A grid over the card's face, each point checked with the picker.
    const float cw = d.state.width / 497, ch = d.state.height / 497;
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        // Sampling at cell centres keeps the points off the card's edges: with 12 cells they run
        // from 1/24 to 23/24 of the width and height.
        float wx = 0, wy = 0, depth = 0;
        if (!projectToWindow(scene.projection(), d.model, cw * (static_cast<float>(i) + 0.5f) / kGrid,
                             ch * (static_cast<float>(j) + 0.5f) / kGrid, 0, width, height, wx, wy, depth))
          continue;
        // The projected y is flipped here: in a window 600 high, wy 150.7 becomes py 450. The
        // picker and the covered test both get the flipped value.
        const int px = static_cast<int>(wx), py = height - static_cast<int>(wy);
        if (px < 2 || py < 2 || px >= width - 2 || py >= height - 2) continue;
        if (covered && covered(px, py)) continue;
        if (choosePickName(scene.hitsAt(px, py), choice) == name) found.push_back({px, py});
      }
  }
  if (found.empty()) return {};
  double mx = 0, my = 0;
  for (const Point& p : found) {
    mx += p.x;
    my += p.y;
  }
  mx /= static_cast<double>(found.size());
  my /= static_cast<double>(found.size());
  // The visible part need not be convex: its middle may lie on another card.
  const Point* best = &found.front();
  // The strict comparison lets the point found first win a tie, so the same scene gives the same
  // spot.
  for (const Point& p : found)
    if (std::hypot(p.x - mx, p.y - my) < std::hypot(best->x - mx, best->y - my)) best = &p;
  return {best->x, best->y};
}

}  // namespace

std::vector<THandSpot> handSpots(const TSceneEnv& env, int width, int height, int count,
                                 const TCoveredPixel& covered) {
  // Slot n is stored at index n - 1, and a slot without a visible pixel keeps its default entry,
  // so the result has count entries even when the window has no size.
  std::vector<THandSpot> spots(count > 0 ? static_cast<size_t>(count) : 0);
  if (spots.empty() || width <= 0 || height <= 0) return spots;
  // One scene serves all slots; building it inside the loop would repeat that work for each card.
  const TCpuPickScene scene(env, width, height);
  const TPickChoice choice = pickChoiceFor(env, false);
  for (int slot = 1; slot <= count; ++slot)
    spots[static_cast<size_t>(slot - 1)] = spotIn(scene, choice, width, height, cardPickName(1, slot), covered);
  return spots;
}

THandSpot pickSpot(const TSceneEnv& env, int width, int height, int32_t pickName, const TCoveredPixel& covered) {
  if (width <= 0 || height <= 0) return {};
  const TCpuPickScene scene(env, width, height);
  return spotIn(scene, pickChoiceFor(env, false), width, height, pickName, covered);
}

std::vector<TProjectedCard> projectedCards(const TSceneEnv& env, int width, int height, int pile, float lift) {
  std::vector<TProjectedCard> out;
  TPassState ps;
  ps.drawPass = dpNormal;
  TDrawList list;
  drawpiles(env, ps, pile, list);
  const TMat4 projection = sceneProjection(env);
  out.reserve(list.cards.size());
  for (const TCardDraw& d : list.cards) {
    TProjectedCard c;
    c.pile = d.pile, c.slot = d.slot, c.pickName = d.pickName, c.pass = d.pass;
    c.faceShown = !d.backside && sheetFacesEye(d);
    TMat4 model = d.model;
    if (lift != 0) model.translate(0, lift / 502, 0);
    const float cw = d.state.width / 497, ch = d.state.height / 497;
    const std::pair<float, float> at[5] = {{0.0f, 0.0f}, {cw, 0.0f}, {cw, ch}, {0.0f, ch}, {cw / 2, ch / 2}};
    // The first four points go round the card's outline in order, the fifth is its middle. Each
    // carries its own ok flag, which must be read before its coordinates.
    for (int k = 0; k < 5; ++k) {
      TWindowPoint& p = k < 4 ? c.corner[k] : c.middle;
      p.ok = projectToWindow(projection, model, at[k].first, at[k].second, 0, width, height, p.x, p.y, p.depth);
    }
    out.push_back(c);
  }
  return out;
}

// Measures the mesh vertices, depth included, rather than four flat corners. The result is -1 when
// no vertex of the pile can be projected.
float drawnPileTop(const TSceneEnv& env, int width, int height, int pile) {
  TPassState ps;
  ps.drawPass = dpNormal;
  TDrawList list;
  drawpiles(env, ps, pile, list);
  const TMat4 projection = sceneProjection(env);
  float top = -1;
  for (const TCardDraw& d : list.cards) {
    if (d.pile != pile || d.pass != dpNormal) continue;
    const TCardMesh mesh = buildCardMesh(env, d.state);
    for (const auto* part : {&mesh.nearCap, &mesh.strip, &mesh.farCap})
      for (const TSceneVertex& v : *part) {
        float x = 0, y = 0, depth = 0;
        if (projectToWindow(projection, d.model, v.x, v.y, v.z, width, height, x, y, depth)) top = std::max(top, y);
      }
  }
  return top;
}

std::vector<TCardSpot> tableSpots(const TSceneEnv& env, int width, int height) {
  std::vector<TCardSpot> spots;
  if (width <= 0 || height <= 0) return spots;
  for (const TProjectedCard& d : projectedCards(env, width, height)) {
    if (d.pass != dpNormal || d.pile < 1 || d.pile > 20) continue;
    bool seen = false;
    // A card can be in the list more than once; the first entry in drawing order counts.
    for (const TCardSpot& s : spots) seen = seen || (s.pile == d.pile && s.slot == d.slot);
    if (seen) continue;
    TCardSpot s{d.pile, d.slot, {}};
    // The box starts inside out so that the first projected corner sets all four sides. If no
    // corner projects, x0 stays greater than x1.
    s.x0 = s.y0 = 1 << 20;
    s.x1 = s.y1 = -(1 << 20);
    for (const TWindowPoint& p : d.corner)
      if (p.ok) {
        const int px = static_cast<int>(p.x), py = height - static_cast<int>(p.y);
        s.x0 = std::min(s.x0, px), s.x1 = std::max(s.x1, px);
        s.y0 = std::min(s.y0, py), s.y1 = std::max(s.y1, py);
      }
    if (d.middle.ok) {
      const int px = static_cast<int>(d.middle.x), py = height - static_cast<int>(d.middle.y);
      // The spot is the card's plain middle, which another card may cover; outside the window it
      // keeps its default.
      if (px >= 0 && py >= 0 && px < width && py < height) s.spot = {px, py};
    }
    spots.push_back(s);
  }
  return spots;
}
