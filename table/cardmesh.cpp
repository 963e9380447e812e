/*
 * Turns the state of one card sheet into triangles, or into the faces of a shadow volume. Both
 * routes run through Builder, which walks the rounded outline in sheet coordinates u (across) and
 * v (along), 0 to 1, and has at() bend, texture and shade a point. With no outline set the points
 * become two corner caps and a middle strip. With one set only positions are gathered, and
 * buildShadowVolume then stretches them away from the light. That second step needs the outline
 * collected from the same card state. Nothing is kept between calls, but pile counts, the tutorial
 * phase and the picture set are read from the live table.
 */
#include "table/cardmesh.h"

#include <algorithm>
#include <cmath>

#include "core/cardhooks.h"
#include "table/kindcarddraw.h"
#include "table/tablehooks.h"

namespace {

constexpr size_t kOutlineMax = 40;

// Points past the limit are dropped without notice. An upright card puts 4 * (k + 1) corner points
// and n + 1 strip points into edgeA, so k = 4 and n = 8 use 29 of the 40; raising the segment
// counts has to keep this sum in mind.
void push(std::vector<TMat4::Vec3>& list, TMat4::Vec3 p) {
  if (list.size() < kOutlineMax) list.push_back(p);
}

// Grey and alpha of a vertex in the ordinary pass.
void cardshade(const TSceneEnv& env, const TCardDrawState& st, float u, float v, TSceneVertex& out) {
  const uint8_t kind = env.gameKind;
  const bool rc = kind == gkRomme || kind == gkCanasta;
  float alpha = st.alpha;
  // A highlight can only raise the opacity, and reaches full at a level of one third.
  if (st.highlight && st.highlightLevel > 0) alpha = std::max(std::min(1.0f, 3 * st.highlightLevel), alpha);
  const float lw = st.lightWeight;
  float g;
  // The branches below share one gradient, darkest at v = 0. With a light weight of 1 and the
  // factor 0.2, g runs from 0.784 at v = 0 to 0.984 at v = 1.
  if (!env.cardShading || env.flatLight) {
    g = 1 - (1.08f - v) * lw * 0.25f * (rc ? 0.15f : 1.0f);
  } else if (rc) {
    g = 1 - (1.08f - v) * lw * 0.12f;
  } else if (kind == gkPoker) {
    const float g0 = (1.08f - v) * lw;
    const float f = st.pile == 1 ? 0.3f : 0.22f;
    // Squaring g0 keeps the upper part of the card bright. The gray setting scales the effect: 12
    // gives none, 50 the full factor f.
    g = 1 - g0 * g0 * f / 38 * static_cast<float>(env.gray - 12);
  } else if (kind == gkBlackjack && std::abs(st.pile) <= 10) {
    g = 1 - (1.08f - v) * lw * (st.backside ? 0.22f : 0.3f);
  } else {
    g = 1 - (1.08f - v) * lw * 0.2f;
  }
  float a = alpha;
  if (env.noShading) g = 1;
  float d = 1;
  if (const auto depth = kindCardDraw(kind).shadeDepth) d = depth(env, a);
  const TCardAnim& an = st.record.anim;
  if (st.pile == 17 && env.lastTrickFade > 0) {
    // A second, diagonal gradient: 1 at u = 0, v = 1, down to 0 at the opposite corner. The fade
    // replaces the card's own opacity here.
    const float ap = (1 - u) * 0.35f + v * 0.65f;
    g = std::min(1.0f, g * ap * 1.2f - 0.4f + (g + ap) * 0.1f + 0.75f);
    out.r = out.g = out.b = g;
    out.a = env.lastTrickFade;
    return;
  }
  if (st.pile == 12) {
    const float ap = (1 - u) * 0.35f + v * 0.65f;
    if (kindCardDraw(kind).deepTrickShade || kind == gkHearts) g = g * ap * 0.5f + (g + ap) * 0.1f + 0.4f;
    else g = g * ap * 0.4f + (g + ap) * 0.1f + 0.55f;
    g = (d + 0.1f) * g;
    out.r = out.g = out.b = g;
    out.a = d;
    return;
  }
  // The hand's gradient darkens the lower end of cards held up before the
  // eye, where the window's edge cuts them. Blackjack's own cards lie flat on
  // the cloth with that end nearest the eye, and War's hand is a face-down
  // stack on the cloth whose sheets would show that dark end as a black side:
  // they are lit as every seat's.
  const bool handHeldUp = kind != gkBlackjack && kind != gkSiebzehnUndVier && kind != gkWar;
  if (st.pile != 1 || !handHeldUp) {
    if (env.operatingAid == 2 || a >= 1 || (st.pile == 12 && rc)) {
      // The sheet is drawn opaque and its missing opacity becomes darkness instead. Alpha 0.8
      // gives a = 0.73, which turns a grey of 1 into about 0.76; at full opacity a grey of 1 stays
      // 1.
      a = 1 - (1 - a) * 1.35f;
      g = g * a * 0.8f + (g + a) * 0.1f;
      out.r = out.g = out.b = g;
      out.a = 1;
    } else {
      g = g * a * 0.8f + (g + a) * 0.1f;
      out.r = out.g = out.b = g;
      out.a = g;
    }
    return;
  }
  // The human's hand.
  float ap = (1 - u) * 0.35f + v * 0.65f;
  const bool toTable = an.moving && (an.toPile == 11 || an.toPile == 12 || an.toPile == 13);
  // A card on its way to the table loses the hand's dark end as its progress grows.
  if (toTable) ap += an.progress * 0.45f + 0.2f;
  g = g * ap * 1.2f - 0.4f + (g + ap) * 0.1f;
  // For this tutorial phase the hand's grey is held at 0.4 or more, before the factor d below is
  // applied.
  if (!toTable && env.tutorialRunning && tableLink().phase() == 9) {
    if (g < 0.5f) g = std::max(g, std::max(1.1f * g + 0.05f, 0.4f));
    if (g < 0.4f) g = std::max(g, std::max(1.1f * g + 0.05f, 0.3f));
    if (g < 0.3f) g = std::max(g, std::max(1.1f * g + 0.05f, 0.2f));
  }
  // With d = 1 a resting hand is brightened by 1.3, a moving card or a bright hand by 1.1.
  g = (an.moving || env.brightHand) ? (d + 0.1f) * g : (d + 0.3f) * g;
  out.r = out.g = out.b = g;
  out.a = d;
}

void reflectshade(const TSceneEnv& env, const TCardDrawState& st, float v, TSceneVertex& out) {
  const float a = static_cast<float>(env.reflection) / 99.0f;
  // Mirror sheets stay white and carry their strength in alpha, blended from reflectFar at v = 0
  // to reflectNear at v = 1.
  float value = a * st.reflectNear * v + a * st.reflectFar * (1 - v);
  // Stretches the contrast: 0.8 becomes 0.6, while 0.5 and less vanish after the clamp below.
  if (st.highlight) value = 2 * value - 1;
  value = std::max(0.0f, value);
  const uint8_t kind = env.gameKind;
  const TCardAnim& an = st.record.anim;
  const bool toTwelve = st.pile == 12 || (an.moving && an.toPile == 12);
  if (const auto own = kindCardDraw(kind).mirrorShade) {
    value = own(st, v, value);
  } else if (kind == gkBlackjack || kind == gkSiebzehnUndVier) {
    value = std::min(value, 0.4f);
    if (st.pile == 1) value = std::min(value, 0.08f);
    if (st.pile == 13) value *= 0.7f;
    if (st.pile == 11 && an.moving && an.toPile == 13) value *= 0.7f;
  } else if ((kind == gkSchnapsen && st.pile == 11) || (kind == gkMauMau && st.pile == 12)) {
    value = std::min(value, 0.3f);
  } else if ((kind == gkGoFish || kind == gkOldMaid) && toTwelve) {
    value = std::min(value, 0.08f);
  }
  // Comes after the game rules so that it also caps what a game's own mirrorShade returned.
  if (an.toPile == -1) value = std::min(value, 0.1f);
  if (st.meldCard) {
    // Meld cards discard all of the above for their own gradient, 0.25 up to v = 0.7 and falling
    // from there.
    value = std::min(1 - v - 0.05f, 0.25f);
    if (st.highlight) value -= 0.12f * st.highlightLevel;
  }
  out.r = out.g = out.b = 1;
  out.a = value;
}

// Holds references only, so env and st must outlive it. build() has to set m and mAcross before
// curve() or strip() run.
struct Builder {
  const TSceneEnv& env;
  const TCardDrawState& st;
  TShadowOutline* outline = nullptr;  // shadow pass: collect instead of emitting
  float m = 0, mAcross = 0;

  TSceneVertex at(float u, float v) const {
    TSceneVertex out;
    const float A = st.bend;
    out.x = u * st.width / 497 + cardbend(st, 1, u, v, A);
    out.y = v * st.height / 497 + cardbend(st, 2, u, v, A);
    out.z = cardbend(st, 3, u, v, A);
    float s = u, t = v;
    if (st.flipTexture) {
      s = 1 - u;
      t = 1 - v;
    }
    // The mirror image swaps left and right only, and overrides a flipped picture.
    if (st.drawPass == dpReflect) {
      s = 1 - u;
      t = v;
    }
    cardtexcoord(env, st, s, t, out.s, out.t);
    if (st.drawPass == dpReflect) reflectshade(env, st, v, out);
    else if (st.drawPass == dpNormal) {
      // Shading with turned coordinates makes the light gradient follow the picture, not the
      // sheet.
      if (st.flipTexture) cardshade(env, st, 1 - u, 1 - v, out);
      else cardshade(env, st, u, v, out);
    }
    return out;
  }
  TMat4::Vec3 pos(float u, float v) const {
    const TSceneVertex p = at(u, v);
    return {p.x, p.y, p.z};
  }

  // Corner around (cv, cu) from the end point along the length to the one across.
  void curve(std::vector<TSceneVertex>& out, float cv, float cu, float sv, float su, bool alongFirst, int k) const {
    // Squared weights bow the curve toward the corner while both ends stay on the card's edges.
    // For k = 2 the middle point has both weights at 0.25; k = 1 gives a straight cut, and k = 0
    // would divide by zero.
    for (int i = 0; i <= k; ++i) {
      float w1 = static_cast<float>(k - i) / static_cast<float>(k);
      float w2 = static_cast<float>(i) / static_cast<float>(k);
      w1 *= w1;
      w2 *= w2;
      // Reverses the direction of travel, so that two corners joined in one cap follow the outline
      // in order.
      if (!alongFirst) std::swap(w1, w2);
      const float v = cv + sv * m * w1, u = cu + su * mAcross * w2;
      if (outline) push(outline->edgeA, pos(u, v));
      else out.push_back(at(u, v));
    }
  }

  void strip(std::vector<TSceneVertex>& out, float start, float length, int n) const {
    const bool deckTop = outline && std::abs(st.pile) == 11 && env.reducedEffects &&
                         st.index == pileAt(11).count && outline->deckPoints.size() <= 4;
    if (deckTop) {
      push(outline->deckPoints, pos(0, 0.1f));
      push(outline->deckPoints, pos(0, 0.9f));
      push(outline->deckPoints, pos(1, 0.1f));
      push(outline->deckPoints, pos(1, 0.9f));
    }
    float step = length / static_cast<float>(n);
    // This shortens the strip itself, not the number of segments. With corner 5 the meld strip
    // starts at 0.4 with length 0.603 and so ends near 0.8.
    if (st.meldCard) step *= 0.67f;
    for (int i = 0; i <= n; ++i) {
      const float p = start + static_cast<float>(i) * step;
      if (!st.sideways) {
        if (outline) {
          push(outline->edgeB, pos(0, p));
          push(outline->edgeA, pos(1, p));
        } else {
          out.push_back(at(0, p));
          out.push_back(at(1, p));
        }
      } else {
        if (outline) {
          push(outline->edgeB, pos(p, 0));
          push(outline->edgeA, pos(p, 1));
        } else {
          out.push_back(at(p, 0));
          out.push_back(at(p, 1));
        }
      }
    }
  }

  void build(TCardMesh& mesh) {
    const float corner = st.corner;
    m = corner / 100;
    // Makes the corner equally large both ways: for 178 by 290 and corner 5, 0.05 of the length
    // and 0.0815 of the width are both 14.5 units.
    mAcross = m * st.height / st.width;
    const int k = cornerSegments(env, st), n = stripSegments(env, st);
    if (st.meldCard) {
      strip(mesh.strip, 0.4f, 0.67f * (1 - corner / 50), n);
      return;
    }
    if (!st.sideways) {
      // Corners written (v, u): the curve runs from the point along the length to the one across.
      curve(mesh.nearCap, 0, 0, 1, 1, true, k);    // around (0,0): (m,0) -> (0,m')
      curve(mesh.nearCap, 0, 1, 1, -1, false, k);  // around (0,1): (0,1-m') -> (m,1)
      // Starts and ends on the very points where the caps end, so no gap opens between the three
      // parts.
      strip(mesh.strip, m, 1 - 2 * m, n);
      curve(mesh.farCap, 1, 1, -1, -1, true, k);   // around (1,1): (1-m,1) -> (1,1-m')
      curve(mesh.farCap, 1, 0, -1, 1, false, k);   // around (1,0): (1,m') -> (1-m,0)
    } else {
      curve(mesh.nearCap, 1, 0, -1, 1, false, k);  // around (1,0): (1,m') -> (1-m,0)
      curve(mesh.nearCap, 0, 0, 1, 1, true, k);    // around (0,0): (m,0) -> (0,m')
      strip(mesh.strip, mAcross, 1 - 2 * mAcross, n);
      curve(mesh.farCap, 0, 1, 1, -1, false, k);   // around (0,1): (0,1-m') -> (m,1)
      curve(mesh.farCap, 1, 1, -1, -1, true, k);   // around (1,1): (1-m,1) -> (1,1-m')
    }
  }
};

}  // namespace

int cornerSegments(const TSceneEnv& env, const TCardDrawState& st) {
  int k = env.quality >= 1 && env.quality <= 5 ? env.quality : 4;
  if (env.playState == 0) ++k;
  if (st.lowDetail || st.coarseCorners) k = std::min(k, 2);
  const int pile = std::abs(st.pile);
  // Runs after the low-detail limit, so hand and deck cards still get 3 segments there. A count of
  // 1 stays 1.
  if (k > 1 && (pile == 1 || pile == 11)) ++k;
  if (pile == 11 && st.index != pileAt(11).count && !st.record.anim.moving) k = std::min(k, 4);
  return k;
}

int stripSegments(const TSceneEnv& env, const TCardDrawState& st) {
  static const int byQuality[] = {1, 2, 4, 6, 8};
  int n = env.quality >= 1 && env.quality <= 5 ? byQuality[env.quality - 1] : 4;
  const int pile = std::abs(st.pile);
  n = std::max(n, kindCardDraw(env.gameKind).minStripSegments);
  if (env.gameKind == gkBlackjack && pile < 10) n = std::max(n, 4);
  if (env.playState == 0) n += 2;
  const TCardAnim& an = st.record.anim;
  // The hand's shadow and cards moving in flight mode 1 keep their full segment count even in low
  // detail.
  if (!(pile == 1 && st.drawPass == dpShadow)) {
    if (!an.moving || an.flightMode != 1) {
      if (st.lowDetail) {
        n = std::min(n, 3);
        if (env.lowestEffects) n = std::min(n, 2);
      }
    }
  }
  if (n > 1 && (pile == 1 || pile == 11)) ++n;
  if (!st.meldCard && !an.moving) {
    const int limit = env.gameKind == gkWar ? 3 : 10;
    const bool stacked = pile == 11 || ((env.gameKind == gkDoppelkopf || env.gameKind == gkSchafkopf) &&
                                        pile >= 7 && pile <= 10);
    // Set last, so it overrides the minimums above. A single segment joins only the two ends, so a
    // resting card in these piles is drawn without its curve.
    if (pile > limit || stacked) n = 1;
  }
  return n;
}

float cardbend(const TCardDrawState& st, int kind, float u, float v, float amount) {
  if (!st.sideways) {
    // w runs from -1 to 1 along the card. The squared term lifts both ends and the cubic one draws
    // them toward the middle, as a bent sheet gets shorter: amount 10 without taper gives 0.1 in z
    // and 0.0156 inward at the ends. Taper weakens the bend toward u = 1.
    const float A = amount * (1 - st.taper * u), w = 2 * v - 1;
    switch (kind) {
      case 2: return -w * w * w * A * A / 6400;
      case 3: return (st.backside ? -1.0f : 1.0f) * w * w * A / 100;
      default: return 0;
    }
  }
  if (st.backside) u = 1 - u;
  // Sideways the bend runs along the width, and the amount shrinks with it: 10 becomes about 6.1
  // for 178 by 290.
  const float A = amount * (1 - st.taper * v) * st.width / st.height, w = 2 * u - 1;
  switch (kind) {
    case 1: return -w * w * w * A * A / 6400;
    case 3: return (st.backside ? -1.0f : 1.0f) * w * w * A / 100;
    default: return 0;
  }
}

void cardtexcoord(const TSceneEnv& env, const TCardDrawState& st, float s, float t, float& os, float& ot) {
  const TSceneTextures& tex = sceneTextures();
  // Back pictures fill their whole texture; faces are cut to the margins below.
  if (st.texture != 0 && tex.isBackPicture(st.texture)) {
    os = s;
    ot = t;
    return;
  }
  float s0 = 0.05f, s1 = 0.94f, t0 = 0, t1 = 1;
  const int set = tableLink().namingSet();
  // The empty body is intended: the game's hook has already written the margins. If it returns
  // false, the later branches still apply.
  if (const auto rect = kindCardDraw(env.gameKind).faceRect; rect && rect(set, s0, s1, t0, t1)) {
  } else if (env.gameKind == gkSchafkopf && set == 2) {
    s0 = 0.105f;
    s1 = 0.895f;
  } else if ((env.gameKind == gkSchafkopf && set == 3) || (env.gameKind == gkDoppelkopf && set == 2)) {
    s0 = 0.04f;
    s1 = 0.95f;
  }
  os = s0 + s * (s1 - s0);
  ot = t0 + t * (t1 - t0);
}

TCardMesh buildCardMesh(const TSceneEnv& env, const TCardDrawState& st) {
  TCardMesh mesh;
  Builder b{env, st};
  b.build(mesh);
  return mesh;
}

TShadowOutline collectShadowOutline(const TSceneEnv& env, const TCardDrawState& st) {
  TShadowOutline out;
  // Only the front sheet casts a shadow. The empty outline makes buildShadowVolume return an empty
  // volume.
  if (st.backside) return out;
  TCardMesh unused;
  Builder b{env, st, &out};
  b.build(unused);
  return out;
}

TShadowVolume buildShadowVolume(const TSceneEnv& env, const TCardDrawState& st, const TShadowOutline& outline,
                                const TMat4& modelview) {
  TShadowVolume vol;
  if (outline.edgeA.empty()) return vol;
  // Two points just before and behind the sheet are compared; the nearer one to the light's side
  // tells which way the front looks.
  const TMat4::Vec3 plus = modelview.apply(0, 0, 0.1f), minus = modelview.apply(0, 0, -0.1f);
  auto dist2 = [](TMat4::Vec3 p) {
    return (p.x - 10) * (p.x - 10) + (p.y - 10) * (p.y - 10) + (p.z - 20) * (p.z - 20);
  };
  vol.facing = dist2(plus) < dist2(minus);
  const TMat4::Vec3 o = modelview.apply(0, 0, 0);
  // This is -10 times the light's position as seen from the card. Adding it to 11 * p below gives
  // p + 10 * (p - light), so the far point lies ten more light distances behind p.
  const TMat4::Vec3 light = modelview.applyInverseRotation(-10 * (20 - o.x), -10 * (20 - o.y), -10 * (40 - o.z));
  const bool stacked = std::abs(st.pile) == 11;
  const bool deckOutline = env.reducedEffects && stacked && st.index > 1 && outline.deckPoints.size() == 8 &&
                           !st.record.anim.moving;
  // Up edgeA, back down edgeB and again to the first point: for an upright card this closes the
  // loop around the sheet, without which the volume would have an open side.
  std::vector<TMat4::Vec3> walk(outline.edgeA.begin(), outline.edgeA.end());
  for (auto it = outline.edgeB.rbegin(); it != outline.edgeB.rend(); ++it) walk.push_back(*it);
  walk.push_back(outline.edgeA.front());
  auto extrude = [&](const std::vector<TMat4::Vec3>& pts, std::vector<TMat4::Vec3>& strip) {
    for (TMat4::Vec3 p : pts) {
      if (p.x == -10) continue;
      if (stacked && env.reducedEffects) p.y *= 0.99f;
      // The lowest card of a resting deck casts nothing, so its strip stays in the list but empty.
      if (stacked && st.index <= 1 && !st.record.anim.moving) continue;
      strip.push_back(p);
      strip.push_back({11 * p.x + light.x, 11 * p.y + light.y, 11 * p.z + light.z});
    }
  };
  vol.strips.emplace_back();
  extrude(walk, vol.strips.back());
  if (deckOutline) {
    const auto& d = outline.deckPoints;
    const float low = pileCardAt(pileAt(11), 1).place.pos.z / 502;
    const std::vector<TMat4::Vec3> first = {d[0], d[1], d[3], d[2], d[0]};
    std::vector<TMat4::Vec3> lower;
    for (const auto& p : first) lower.push_back({p.x, p.y, low});
    vol.strips.emplace_back();
    extrude(first, vol.strips.back());
    vol.strips.emplace_back();
    extrude(lower, vol.strips.back());
  }
  return vol;
}
