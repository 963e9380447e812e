#include "table/picking.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/cardhooks.h"
#include "table/carddraw.h"
#include "table/cardops.h"
#include "table/cardmesh.h"
#include "table/scenegl.h"

namespace {

// The pixel's ray in eye space: from the eye through the window point.
TMat4::Vec3 eyeRay(const TMat4& projection, float wx, float wy, int width, int height) {
  const float ndcX = 2 * wx / static_cast<float>(width) - 1;
  const float ndcY = 2 * wy / static_cast<float>(height) - 1;
  // A perspective matrix: x' = P00 x + P02 z, y' = P11 y + P12 z, w' = -z.
  const float p00 = projection.at(0, 0), p02 = projection.at(0, 2);
  const float p11 = projection.at(1, 1), p12 = projection.at(1, 2);
  // At z = -1: ndc = (P.. * v + P.2 * -1) / 1.
  return {(ndcX + p02) / p00, (ndcY + p12) / p11, -1};
}

// The nearest distance along the ray (from the eye) at which it meets a
// triangle, or a negative value.
float rayTriangle(const TMat4::Vec3& d, const TMat4::Vec3& a, const TMat4::Vec3& b, const TMat4::Vec3& c) {
  const TMat4::Vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
  const TMat4::Vec3 p{d.y * e2.z - d.z * e2.y, d.z * e2.x - d.x * e2.z, d.x * e2.y - d.y * e2.x};
  const float det = e1.x * p.x + e1.y * p.y + e1.z * p.z;
  if (std::fabs(det) < 1e-12f) return -1;
  const float inv = 1 / det;
  const TMat4::Vec3 s{-a.x, -a.y, -a.z};
  const float u = (s.x * p.x + s.y * p.y + s.z * p.z) * inv;
  if (u < 0 || u > 1) return -1;
  const TMat4::Vec3 q{s.y * e1.z - s.z * e1.y, s.z * e1.x - s.x * e1.z, s.x * e1.y - s.y * e1.x};
  const float v = (d.x * q.x + d.y * q.y + d.z * q.z) * inv;
  if (v < 0 || u + v > 1) return -1;
  return (e2.x * q.x + e2.y * q.y + e2.z * q.z) * inv;
}

// The triangles of a card's sheet as the mesh builds it (the same bent,
// rounded sheet the GL picker draws), in eye space.
std::vector<TMat4::Vec3> sheetTriangles(const TSceneEnv& env, const TCardDraw& d) {
  const TCardMesh mesh = buildCardMesh(env, d.state);
  std::vector<TMat4::Vec3> out;
  const auto eye = [&](const TSceneVertex& v) { return d.model.apply(v.x, v.y, v.z); };
  const auto add = [&](const TSceneVertex& a, const TSceneVertex& b, const TSceneVertex& c) {
    out.push_back(eye(a));
    out.push_back(eye(b));
    out.push_back(eye(c));
  };
  for (const auto* cap : {&mesh.nearCap, &mesh.farCap})
    for (size_t i = 1; i + 1 < cap->size(); ++i) add((*cap)[0], (*cap)[i], (*cap)[i + 1]);
  for (size_t i = 0; i + 2 < mesh.strip.size(); ++i) add(mesh.strip[i], mesh.strip[i + 1], mesh.strip[i + 2]);
  return out;
}

TPassState pickPass() {
  TPassState ps;
  ps.lowDetail = true;
  ps.drawPass = dpPick;
  // A lifted (or otherwise moving) card is found at its slot as well: a
  // hovered hand card rises out from under the pointer on its lower edge,
  // and without its resting place the next pick would find the card below,
  // lower this one and raise that one, over and over.
  ps.picking = true;
  return ps;
}

}  // namespace

std::vector<TPickHit> TCpuPicker::hitsAt(const TSceneEnv& env, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  return TCpuPickScene(env, width, height).hitsAt(x, y);
}

TCpuPickScene::TCpuPickScene(const TSceneEnv& env, int width, int height)
    : width_(width), height_(height), projection_(sceneProjection(env)) {
  if (width <= 0 || height <= 0) return;
  TPassState ps = pickPass();
  drawpiles(env, ps, -1, list_);
  for (const TCardDraw& d : list_.cards)
    if (d.pass == dpPick) sheets_.push_back({d.pickName, sheetTriangles(env, d)});
}

std::vector<TPickHit> TCpuPickScene::hitsAt(int x, int y) const {
  std::vector<TPickHit> hits;
  if (width_ <= 0 || height_ <= 0) return hits;
  const TMat4::Vec3 ray =
      eyeRay(projection_, static_cast<float>(x), static_cast<float>(height_ - y), width_, height_);
  for (const Sheet& s : sheets_) {
    // Where the ray first meets the sheet; none when it misses.
    float t = -1;
    for (size_t i = 0; i + 2 < s.triangles.size(); i += 3) {
      const float u = rayTriangle(ray, s.triangles[i], s.triangles[i + 1], s.triangles[i + 2]);
      if (u > 0 && (t < 0 || u < t)) t = u;
    }
    if (t <= 0) continue;
    // Depth as the selection reports it: the window depth scaled to 32 bits.
    const float zEye = -t;  // the ray's z component is -1
    const float ndcZ = (projection_.at(2, 2) * zEye + projection_.at(2, 3)) / -zEye;
    const double depth = std::clamp((ndcZ + 1) / 2.0, 0.0, 1.0) * 4294967295.0;
    const auto z = static_cast<uint32_t>(depth);
    hits.push_back(TPickHit{s.pickName, z, z, 1});
  }
  return hits;
}

std::vector<TPickHit> TGlPicker::hitsAt(const TSceneEnv& env, int x, int y, int width, int height) {
  overflowed = false;
  if (width <= 0 || height <= 0) return {};
  std::fill(buffer_.begin(), buffer_.end(), 0u);
  glSelectBuffer(static_cast<GLsizei>(buffer_.size()), buffer_.data());
  glRenderMode(GL_SELECT);
  GLint viewport[4] = {0, 0, width, height};
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluPickMatrix(x, height - y, 1, 1, viewport);
  glMultMatrixf(sceneProjection(env).m.data());
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glInitNames();
  glPushName(0);
  sceneRenderer().renderscene(env, 1, false);
  const GLint count = glRenderMode(GL_RENDER);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  overflowed = count < 0;
  return readSelectionBuffer(buffer_.data(), buffer_.size(), count);
}

TPickChoice pickChoiceFor(const TSceneEnv& env, bool skipLowNames) {
  TPickChoice c;
  c.highestWins = env.pickSeat == 1 && env.gameKind != gkOldMaid;
  // The human holds the hand in front of everything on the table.
  c.handFirst = c.highestWins;
  c.skipLowNames = skipLowNames;
  // Canasta's melds overlap: a later meld card wins only when its meld lies
  // at or after the other card's meld in the table's meld order.
  if (env.gameKind == gkCanasta)
    c.meldOrderAllows = [](int32_t best, int32_t name) { return meldorder(name - 2400, best - 2400); };
  // Schnapsen's trump card lies crosswise under the talon: the talon's
  // cards (pile 11) are on top of it (pile 13).
  if (runningKind(env.gameKind) == gkSchnapsen)
    c.liesOver = [](int32_t front, int32_t back) { return front > 2200 && front < 2400 && back > 2600; };
  return c;
}

int32_t pickcards(IPicker& picker, const TSceneEnv& env, const TPickRequest& rq, TPickState& st) {
  st.text = "0 hits";
  if (!rq.allowed) return st.hover;
  const std::vector<TPickHit> hits = picker.hitsAt(env, rq.x, rq.y, rq.width, rq.height);
  st.hits = static_cast<int32_t>(hits.size());
  st.prevCentreSlot = st.centreSlot;
  st.prevCentrePile = st.centrePile;
  st.centreSlot = 0;
  st.centrePile = 0;
  if (hits.empty()) {
    st.chipHover = 0;
    st.last = 0;
    if (!rq.keepHoverWithoutHit) st.hover = 0;
    return st.hover;
  }
  st.text = pickHitText(hits);
  const int32_t best = choosePickName(hits, rq.choice);
  st.chipHover = best;
  const TPickDecoded d = decodePickName(best, rq.oldMaid);
  st.centrePile = d.centrePile;
  st.centreSlot = d.centreSlot;
  st.hover = d.hover;
  st.last = d.hover;
  return st.hover;
}
