#include "table/scenegl.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/cardhooks.h"
#include "platform/rng.h"
#include "table/screenbox.h"
#include "table/tablehooks.h"

namespace {

void loadMatrix(const TMat4& m) { glLoadMatrixf(m.m.data()); }

// A texture unit that multiplies what came before by `source` (its texture
// or the vertex colour), its colour scaled, its alpha passed on.
void modulatingUnit(GLenum unit, int32_t texture, GLint source, float scale) {
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PREVIOUS);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, source);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
  glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, scale);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PREVIOUS);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
}

// Stencil bit of every pixel the table, a card or a chip covers while shadows
// are on. The shadow volumes count in the bits below it, so the darkening
// finds a shadow where the value lies above the mark; a count below zero
// (a volume turned the wrong way) borrows from the mark and darkens nothing.
constexpr GLint kDrawnMark = 64;
// Stencil bit of the reflecting table top, written with the drawn mark by the
// cloth pass. It lies above the mark, so the counting and the darkening leave
// it out, and a borrow leaves it alone.
constexpr GLint kMirrorMark = 128;
constexpr GLuint kCountBits = kMirrorMark - 1;

void markDrawn(bool on) {
  if (!on) {
    glDisable(GL_STENCIL_TEST);
    return;
  }
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, kDrawnMark, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

// Separate stencil operations for the two sides came with OpenGL 2.0.
bool stencilSidesApart() {
  static const bool apart = [] {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && version[0] >= '2' && version[0] <= '9';
  }();
  return apart;
}

// The window rectangle of the current viewport and projection, empty.
TScreenBox viewportBox() {
  GLint vp[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, vp);
  TMat4 projection;
  glGetFloatv(GL_PROJECTION_MATRIX, projection.m.data());
  return TScreenBox(projection, vp[0], vp[1], vp[2], vp[3]);
}

void scissorTo(const TScreenBox& box) { glScissor(box.x0, box.y0, box.width(), box.height()); }

// The boxes joined wherever two overlap, until none do: darkened box by box,
// every pixel is darkened once. The volumes of a hand or a pile join into one
// box, while the table between the piles is left out.
std::vector<TScreenBox> disjointBoxes(std::vector<TScreenBox> boxes) {
  const auto overlap = [](const TScreenBox& a, const TScreenBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  };
  std::erase_if(boxes, [](const TScreenBox& b) { return b.empty(); });
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < boxes.size() && !joined; ++i)
      for (size_t j = i + 1; j < boxes.size() && !joined; ++j)
        if (overlap(boxes[i], boxes[j])) {
          boxes[i].addBox(boxes[j]);
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
  }
  return boxes;
}

// Widens the box by the triangles of a table primitive, given in the table's frame.
void addPrim(TScreenBox& box, const TMat4& frame, const TTablePrim& p) {
  const size_t n = p.v.size();
  auto eye = [&](size_t i) { return frame.apply(p.v[i].x, p.v[i].y, p.v[i].z); };
  TMat4::Vec3 q[4];
  if (p.mode == TPrimMode::triangleStrip) {
    for (size_t i = 0; i + 2 < n; ++i) {
      q[0] = eye(i), q[1] = eye(i + 1), q[2] = eye(i + 2);
      box.addPolygon(q, 3);
    }
  } else if (p.mode == TPrimMode::quadStrip) {
    for (size_t i = 0; i + 3 < n; i += 2) {
      box.addQuad(eye(i), eye(i + 1), eye(i + 3), eye(i + 2));
    }
  } else {  // fans and polygons
    for (size_t i = 1; i + 1 < n; ++i) {
      q[0] = eye(0), q[1] = eye(i), q[2] = eye(i + 1);
      box.addPolygon(q, 3);
    }
  }
}

// Texture units and their combiners came with OpenGL 1.3.
bool multitexture() {
  static const bool present = [] {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && (version[0] > '1' || (version[0] == '1' && version[2] >= '3')) && version[0] <= '9';
  }();
  return present;
}

int textureUnits() {
  static const int units = [] {
    GLint n = 1;
    if (multitexture()) glGetIntegerv(GL_MAX_TEXTURE_UNITS, &n);
    return static_cast<int>(n);
  }();
  return units;
}

GLenum glMode(TPrimMode m) {
  switch (m) {
    case TPrimMode::triangleFan: return GL_TRIANGLE_FAN;
    case TPrimMode::triangleStrip: return GL_TRIANGLE_STRIP;
    case TPrimMode::quadStrip: return GL_QUAD_STRIP;
    case TPrimMode::polygon: return GL_POLYGON;
  }
  return GL_TRIANGLE_FAN;
}

void bindOrNone(int32_t tex) {
  if (tex != 0) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex));
  } else {
    glDisable(GL_TEXTURE_2D);
  }
}

long emit(GLenum mode, const std::vector<TSceneVertex>& v, bool tex, bool colour, float alphaScale = 1) {
  if (v.empty()) return 0;
  glBegin(mode);
  for (const TSceneVertex& p : v) {
    if (colour) glColor4f(p.r, p.g, p.b, p.a * alphaScale);
    if (tex) glTexCoord2f(p.s, p.t);
    glVertex3f(p.x, p.y, p.z);
  }
  glEnd();
  return static_cast<long>(v.size());
}

}  // namespace

TSceneRenderer& sceneRenderer() {
  static TSceneRenderer r;
  return r;
}

std::optional<std::vector<TScreenBox>> TSceneRenderer::mirrorImageBoxes(const TSceneEnv& env) const {
  // Chips are not measured; Canasta's side view clears the depth of the
  // whole window after its mirror images, so the table's depth is needed
  // everywhere.
  if (env.gameKind == gkPoker || env.gameKind == gkBlackjack) return std::nullopt;
  if (env.gameKind == gkCanasta && env.cameraMode == cmSide) return std::nullopt;
  TPassState ps;
  ps.lowDetail = true;  // as the mirror images are drawn
  ps.drawPass = dpReflect;
  TDrawList list;
  drawpiles(env, ps, -1, list);
  if (list.lastTrickBackdropAt >= 0) return std::nullopt;
  std::vector<TScreenBox> boxes;
  for (const TCardDraw& d : list.cards) {
    TScreenBox& box = boxes.emplace_back(viewportBox());
    const TCardMesh mesh = buildCardMesh(env, d.state);
    const auto eye = [&](const TSceneVertex& v) { return d.model.apply(v.x, v.y, v.z); };
    for (const auto* cap : {&mesh.nearCap, &mesh.farCap})
      for (size_t i = 1; i + 1 < cap->size(); ++i) {
        const TMat4::Vec3 t[3] = {eye((*cap)[0]), eye((*cap)[i]), eye((*cap)[i + 1])};
        box.addPolygon(t, 3);
      }
    for (size_t i = 0; i + 2 < mesh.strip.size(); ++i) {
      const TMat4::Vec3 t[3] = {eye(mesh.strip[i]), eye(mesh.strip[i + 1]), eye(mesh.strip[i + 2])};
      box.addPolygon(t, 3);
    }
  }
  return disjointBoxes(std::move(boxes));
}

void TSceneRenderer::submitTable(const TSceneEnv& env, const TTableGeometry& g, int pass) {
  const TSceneTextures& tex = sceneTextures();
  glMatrixMode(GL_MODELVIEW);
  loadMatrix(g.frame);
  const bool colourPass = pass != 6 && pass != 7;
  const int32_t lightMap =
      (env.table < 4 && env.blackjackTable && tex.lightMapBlackjack) ? tex.lightMapBlackjack : tex.lightMap;
  int32_t bound = pass == 1 ? lightMap : tex.cloth;
  if (pass == 1 && bound == 0) return;  // no light map: nothing to multiply
  if ((pass == 0 || pass == 1) && lightMap != 0) {
    // The map is smooth and spread over several pixels a texel: its nearest
    // texel differs from the filtered value by less than a step of the
    // picture, and spares filtering it over most of the screen.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lightMap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  // The light pass blends twice the map times the cloth over the drawn table
  // top, which costs a second fill of it. An opaque top takes the same
  // product from a second texture unit while it is drawn; the light pass is
  // then left with the rim, or with nothing.
  bool lightWithCloth = pass == 0 && lightMap != 0 && tex.cloth != 0 && !g.blend && g.texCoords && multitexture();
  // Every rim takes the map as well: the light pass is left with nothing.
  // The light pass multiplied the rim's colour in a second time: a third
  // texture unit does that.
  bool rimLit = textureUnits() >= 3;
  for (const TTablePrim& p : g.prims) {
    if (p.picture != TTablePicture::rim && !p.lightMapped) lightWithCloth = false;
    if (p.picture == TTablePicture::rim && !p.lightMapped) rimLit = false;
  }
  const bool lightTaken = pass == 1 && lightTakenWithCloth_;
  const bool rimLightTaken = pass == 1 && rimLightTakenWithCloth_;
  if (pass == 0 || pass == 1) {
    lightTakenWithCloth_ = lightWithCloth;
    rimLightTakenWithCloth_ = lightWithCloth && rimLit;
  }
  if (rimLightTaken) return;
  if (lightWithCloth) {
    // The light map multiplies the cloth (doubled), and on a lit rim a
    // third unit multiplies its colour in once more; that unit's picture is
    // bound but never read.
    modulatingUnit(GL_TEXTURE1, lightMap, GL_TEXTURE, 2.0f);
    if (rimLit) modulatingUnit(GL_TEXTURE2, lightMap, GL_PRIMARY_COLOR, 1.0f);
    glActiveTexture(GL_TEXTURE0);
  }
  if (g.blend && pass != 1) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  const bool markMirror = markMirrorArea_ && pass == 0;
  // Hundreds of small faces of the rim face away and lie behind its front.
  const GLboolean culling = glIsEnabled(GL_CULL_FACE);
  GLint cullMode = GL_BACK, frontFace = GL_CCW;
  glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
  glGetIntegerv(GL_FRONT_FACE, &frontFace);
  const auto cullBack = [&](bool on) {
    if (on || culling) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glCullFace(on ? GL_BACK : static_cast<GLenum>(cullMode));
    glFrontFace(on ? GL_CCW : static_cast<GLenum>(frontFace));
  };
  for (const TTablePrim& p : g.prims) {
    if (lightTaken && p.picture != TTablePicture::rim) continue;
    cullBack(p.cullBack);
    if (rimOverTop_) glDepthFunc(p.picture == TTablePicture::rim ? GL_ALWAYS : GL_LEQUAL);
    if (markMirror) {
      const GLint mark = (p.reflects ? kMirrorMark : 0) | (markDrawnWithMirror_ ? kDrawnMark : 0);
      if (mark != 0) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, mark, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      } else {
        glDisable(GL_STENCIL_TEST);
      }
    }
    int32_t t = bound;
    if (p.picture == TTablePicture::cloth) t = pass == 1 ? bound : tex.cloth;
    else if (p.picture == TTablePicture::inlay) t = tex.inlay ? tex.inlay : tex.cloth;
    else if (p.picture == TTablePicture::rim) t = pass == 1 ? bound : tex.rim;
    if (colourPass && g.texCoords) bindOrNone(t);
    else glDisable(GL_TEXTURE_2D);
    const bool texCoords = g.texCoords && t != 0;
    const bool rim = p.picture == TTablePicture::rim;
    if (lightWithCloth && p.lightMapped && (!rim || rimLit)) {
      if (rim) {
        glActiveTexture(GL_TEXTURE2);
        glEnable(GL_TEXTURE_2D);
      }
      glActiveTexture(GL_TEXTURE1);
      glEnable(GL_TEXTURE_2D);
      glBegin(glMode(p.mode));
      for (const TSceneVertex& v : p.v) {
        glColor4f(v.r, v.g, v.b, v.a);
        glTexCoord2f(v.s, v.t);
        glMultiTexCoord2f(GL_TEXTURE1, v.ls, v.lt);
        glVertex3f(v.x, v.y, v.z);
      }
      glEnd();
      glDisable(GL_TEXTURE_2D);
      if (rim) {
        glActiveTexture(GL_TEXTURE2);
        glDisable(GL_TEXTURE_2D);
      }
      glActiveTexture(GL_TEXTURE0);
      stats.vertices += static_cast<long>(p.v.size());
      continue;
    }
    stats.vertices += emit(glMode(p.mode), p.v, texCoords, colourPass);
  }
  if (markMirror) glDisable(GL_STENCIL_TEST);
  if (rimOverTop_) glDepthFunc(GL_LEQUAL);
  cullBack(false);
  glEnable(GL_TEXTURE_2D);
}

void TSceneRenderer::submitCards(const TSceneEnv& env, const TDrawList& list, bool shadowVolumes) {
  glMatrixMode(GL_MODELVIEW);
  for (size_t i = 0; i < list.cards.size(); ++i) {
    const TCardDraw& d = list.cards[i];
    if (static_cast<int>(i) == list.lastTrickBackdropAt && drawLastTrickBackdrop) {
      if (drawLabels) {
        glDepthMask(GL_FALSE);
        renderlayer(env, 7, 2, false, false);
        glDepthMask(GL_TRUE);
      }
      glDepthMask(GL_FALSE);
      drawLastTrickBackdrop();
      glDepthMask(GL_TRUE);
      glMatrixMode(GL_MODELVIEW);
    }
    loadMatrix(d.model);
    if (shadowVolumes) {
      const TShadowOutline outline = collectShadowOutline(env, d.state);
      const TShadowVolume vol = buildShadowVolume(env, d.state, outline, d.model);
      if (vol.strips.empty()) continue;
      if (volumeArea_) {
        // Only the part above the table's lowest point is drawn: scissor the
        // volume to where that part lies on the screen.
        TScreenBox box = volumeArea_->clipped;
        for (const auto& strip : vol.strips)
          for (size_t k = 0; k + 3 < strip.size(); k += 2) {
            const TMat4::Vec3 a = d.model.apply(strip[k].x, strip[k].y, strip[k].z);
            const TMat4::Vec3 b = d.model.apply(strip[k + 1].x, strip[k + 1].y, strip[k + 1].z);
            const TMat4::Vec3 c = d.model.apply(strip[k + 3].x, strip[k + 3].y, strip[k + 3].z);
            const TMat4::Vec3 e = d.model.apply(strip[k + 2].x, strip[k + 2].y, strip[k + 2].z);
            box.addQuad(a, b, c, e);
          }
        if (box.empty()) continue;
        scissorTo(box);
        volumeArea_->covered.addBox(box);
        volumeArea_->boxes.push_back(box);
      }
      ++stats.cardSheets;
      ++stats.shadowVolumes;
      if (shadowTwoSided_) {
        // The side the first of two passes would draw counts up, the other down.
        const GLenum up = vol.facing ? GL_BACK : GL_FRONT;
        glStencilOpSeparate(up, GL_KEEP, GL_KEEP, GL_INCR);
        glStencilOpSeparate(up == GL_BACK ? GL_FRONT : GL_BACK, GL_KEEP, GL_KEEP, GL_DECR);
      } else {
        glEnable(GL_CULL_FACE);
        const bool cullFront = shadowFrontPass_ ? vol.facing : !vol.facing;
        glCullFace(cullFront ? GL_FRONT : GL_BACK);
      }
      glDisable(GL_TEXTURE_2D);
      glDisable(GL_BLEND);
      glColor4f(1, 1, 1, 1);
      for (const auto& strip : vol.strips) {
        glBegin(GL_QUAD_STRIP);
        for (const auto& p : strip) glVertex3f(p.x, p.y, p.z);
        glEnd();
        stats.vertices += static_cast<long>(strip.size());
      }
      glEnable(GL_BLEND);
      continue;
    }
    // Picking keeps both sheets: a hit on either names the card.
    if (d.pass != dpPick && !sheetFacesEye(d)) continue;
    ++stats.cardSheets;
    if (!d.depthTest) glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (d.pass == dpPick) glLoadName(static_cast<GLuint>(d.pickName));
    const bool textured = d.texture != 0;
    if (textured) {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(d.texture));
    } else {
      glDisable(GL_TEXTURE_2D);
      glBlendFunc(GL_ZERO, GL_ONE);  // depth and pick names only
    }
    const bool colour = d.pass == dpNormal || d.pass == dpReflect;
    if (!colour) glColor4f(1, 1, 1, env.cardColourAlpha);
    const TCardMesh mesh = buildCardMesh(env, d.state);
    stats.vertices += emit(GL_POLYGON, mesh.nearCap, textured, colour);
    stats.vertices += emit(GL_TRIANGLE_STRIP, mesh.strip, textured, colour);
    stats.vertices += emit(GL_POLYGON, mesh.farCap, textured, colour);
    glDepthFunc(GL_LEQUAL);
    if (!d.depthTest) glEnable(GL_DEPTH_TEST);
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
}

void TSceneRenderer::background(const TSceneEnv& env) {
  const TSceneTextures& tex = sceneTextures();
  const bool top = env.cameraMode == cmTop;
  const int32_t t = top ? tex.roomFloor : tex.roomPicture;
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, 1, 0, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  float su = 1, sv = 1;
  if (top) {
    float a = 3, b = 3;
    if (env.room == 3) a = b = 2;
    if (env.room == 4) {
      a = 2;
      b = 3;
    }
    su = std::round(a * 1.05f * env.aspect);
    sv = std::round(b * 1.05f * env.aspect);
  }
  bindOrNone(t);
  glBegin(GL_QUADS);
  if (t) glColor4f(1, 1, 1, 1);
  else glColor4f(0.16f, 0.12f, 0.1f, 1);
  glTexCoord2f(0, sv);
  glVertex2f(0, 0);
  glTexCoord2f(su, sv);
  glVertex2f(1, 0);
  if (!t) glColor4f(0.32f, 0.25f, 0.2f, 1);
  glTexCoord2f(su, 0);
  glVertex2f(1, 1);
  glTexCoord2f(0, 0);
  glVertex2f(0, 1);
  glEnd();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_TEXTURE_2D);
}

void TSceneRenderer::darkening(const TSceneEnv& env) {
  TMat4 m;
  float W, H, x0, y0, a;
  if (env.playState != 0 && env.softShadows) {
    a = 0.05f;
    W = 1.4f * 4.62f;
    H = 1.8f * -3.625f;
    x0 = -0.2f * W;
    y0 = 0.02f - 0.2f * H;
    if (env.wideShape) {
      W *= 2;
      x0 -= 0.36f * W;
      y0 -= 0.1f * H;
    }
  } else {
    m = camtransform(env);
    a = static_cast<float>(env.gray) / 99.0f;
    W = 6 * 4.62f * 0.908f;
    x0 = -0.006f * 6 * 4.62f;
    y0 = 0.02f;
    H = 2 * -3.625f * 1.2f;
    if (env.cameraMode == cmTop) H *= 1.2f;
    if (env.wideShape) {
      W *= env.aspectValue;
      x0 -= env.aspectShift * W;
    }
  }
  m.translate(-0.44f, -3.6f, -2.6f).translate(0, 2.4f, 0.2f).translate(-1.62f, 3.15f, -2.57f);
  glMatrixMode(GL_MODELVIEW);
  loadMatrix(m);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_TEXTURE_2D);
  glColor4f(0, 0, 0, a);
  glBegin(GL_TRIANGLE_FAN);
  glVertex3f(x0 + W / 2, y0 + H / 2, 0);
  glVertex3f(x0, y0, 0);
  glVertex3f(x0, y0 + H, 0);
  glVertex3f(x0 + W, y0 + H, 0);
  glVertex3f(x0 + W, y0, 0);
  glVertex3f(x0, y0, 0);
  glEnd();
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
}

void TSceneRenderer::renderlayer(const TSceneEnv& env, int layer, int pass, bool rimless, bool benchmark) {
  if (benchmark) {
    glMatrixMode(GL_MODELVIEW);
    loadMatrix(camtransform(env));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (drawBenchmarkText) drawBenchmarkText();
    return;
  }
  TPassState ps;
  switch (layer) {
    case 1: {
      glDisable(GL_LIGHTING);
      glColor4f(1, 1, 1, 1);
      if (pass == 1) {
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
        glDisable(GL_DEPTH_TEST);
      } else if (pass == 0 || pass == 8) {
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
      } else {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
      }
      submitTable(env, buildTable(env, pass, rimless), pass);
      glDisable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glEnable(GL_DEPTH_TEST);
      break;
    }
    case 2: {
      if (pass == 4) {
        // The faint mirror images show no difference in their corners and
        // bends: fewer faces do.
        ps.lowDetail = true;
        ps.drawPass = dpReflect;
      } else if (pass == 2) {
        ps.drawPass = dpNormal;
      } else if (pass == 8) {
        ps.drawPass = dpPrePass;
      } else if (pass == 6 || pass == 7) {
        ps.lowDetail = true;
        ps.drawPass = dpPick;
        ps.picking = true;
      }
      TDrawList list;
      drawpiles(env, ps, -1, list);
      submitCards(env, list, false);
      if (pass == 4 && env.gameKind == gkCanasta && env.cameraMode == cmSide) {
        // The whole window, also where the mirror was scissored off.
        const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_DEPTH_BUFFER_BIT);
        if (scissored) glEnable(GL_SCISSOR_TEST);
      }
      break;
    }
    case 3:
      if ((env.gameKind == gkPoker || env.gameKind == gkBlackjack) && drawChips)
        drawChips(pass == 4 ? dpReflect : pass == 8 ? dpPrePass : dpNormal);
      break;
    case 4: {
      ps.lowDetail = env.reducedEffects;
      // A volume's finely rounded corners add faces to rasterize but no
      // shadow one can tell apart; its bends stay, so that it keeps to its
      // card's own surface.
      ps.coarseCorners = true;
      ps.drawPass = dpShadow;
      TDrawList list;
      drawpiles(env, ps, -1, list);
      if (volumeArea_) glEnable(GL_SCISSOR_TEST);
      submitCards(env, list, true);
      glDisable(GL_SCISSOR_TEST);
      if (drawChips) {
        // The chips' volumes are not measured: the darkening keeps the whole window.
        if (volumeArea_ && (env.gameKind == gkPoker || env.gameKind == gkBlackjack)) volumeArea_->covered.addWhole();
        drawChips(dpShadow);
      }
      break;
    }
    case 5: darkening(env); break;
    case 7: {
      if (drawLabels) drawLabels(pass == 4 ? 4 : 2);
      if (env.lastTrickFade <= 0) break;
      ps.drawPass = dpLabels;
      TDrawList list;
      drawpiles(env, ps, 17, list);
      submitCards(env, list, false);
      break;
    }
    default: break;
  }
}

void TSceneRenderer::reflectdraw() {
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, kMirrorMark, kMirrorMark);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glDepthFunc(GL_LEQUAL);
}

void TSceneRenderer::reflectend() {
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_STENCIL_TEST);
}

void TSceneRenderer::shadowbegin() {
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_POLYGON_BIT);
  glDepthMask(GL_FALSE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 0, 1);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  shadowFrontPass_ = true;
}

void TSceneRenderer::shadowback() {
  glStencilFunc(GL_ALWAYS, 0, 1);
  glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
  shadowFrontPass_ = false;
}

void TSceneRenderer::shadowdraw() {
  glPopAttrib();
  glDepthFunc(GL_EQUAL);
  glEnable(GL_STENCIL_TEST);
  // A count above zero on a drawn pixel. The room behind stays as it is: a
  // volume cut by the far plane would leave a count there.
  glStencilFunc(GL_LESS, kDrawnMark, kCountBits);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glDisable(GL_LIGHT0);
}

void TSceneRenderer::shadowend() {
  glEnable(GL_LIGHT0);
  glDisable(GL_STENCIL_TEST);
  glDepthFunc(GL_LEQUAL);
}

void TSceneRenderer::renderscene(const TSceneEnv& env, int mode, bool benchmark) {
  stats = Stats{};
  const auto done = [this](const char* step) {
    if (stepDone) stepDone(step);
  };
  // 2.
  bool reflect = false, shadows = false;
  if (mode == 5) {
    reflect = env.paramsLoaded;
    shadows = true;
  } else if (mode == 2) {
    shadows = true;
  } else if (mode == 4) {
    reflect = env.paramsLoaded;
  }
  if (env.effectsOff) reflect = shadows = false;
  if (env.reflection == 0) reflect = false;
  // 3.
  if (mode == 1) {
    renderlayer(env, 2, 7, false, benchmark);
    return;
  }
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  // 4. The room. An opaque table hides most of it: then it comes after the
  // table, at the far end of the depth range, and fills only around it.
  const bool roomAfterTable = env.transparenz <= 0;
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  if (!roomAfterTable) {
    background(env);
    done("room");
  }
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  // 5. The table, and the mirror image of the cards where the table top shows.
  if (reflect) {
    // The cloth writes the mask of the reflecting top, and the drawn mark of
    // the shadows, as it draws the table, in place of further fills of it.
    // Where the mirror images fall is known: the cloth writes its depth
    // everywhere else, and only those boxes are cleared for the images and
    // have the table's depth drawn again after them.
    const std::optional<std::vector<TScreenBox>> images = benchmark ? std::nullopt : mirrorImageBoxes(env);
    glClear(GL_STENCIL_BUFFER_BIT);
    glDepthMask(images ? GL_TRUE : GL_FALSE);
    markMirrorArea_ = true;
    markDrawnWithMirror_ = shadows;
    // Without the depth of the top the rim was laid over it; so it stays.
    rimOverTop_ = images.has_value();
    renderlayer(env, 1, 0, false, benchmark);
    rimOverTop_ = false;
    markMirrorArea_ = false;
    renderlayer(env, 1, 1, false, benchmark);
    done("table");
    glDepthMask(GL_TRUE);
    TScreenBox imagesBox = viewportBox();
    if (images) {
      glEnable(GL_SCISSOR_TEST);
      for (const TScreenBox& box : *images) {
        scissorTo(box);
        glClear(GL_DEPTH_BUFFER_BIT);
        imagesBox.addBox(box);
      }
    }
    reflectdraw();
    // The mirror images show only on the table top: what falls beside it on
    // the screen is not rasterized at all.
    if (!benchmark) {
      TScreenBox top = viewportBox();
      const TTableGeometry mask = buildTable(env, 7, true);
      for (const TTablePrim& p : mask.prims) addPrim(top, mask.frame, p);
      if (images) top.intersect(imagesBox);
      glEnable(GL_SCISSOR_TEST);
      scissorTo(top);
    }
    renderlayer(env, 3, 4, false, benchmark);
    renderlayer(env, 2, 4, false, benchmark);
    glDisable(GL_SCISSOR_TEST);
    done("mirror");
    reflectend();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (images) {
      glEnable(GL_SCISSOR_TEST);
      for (const TScreenBox& box : *images) {
        scissorTo(box);
        renderlayer(env, 1, 6, false, benchmark);
      }
    } else {
      renderlayer(env, 1, 6, false, benchmark);
    }
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    done("table depth");
  } else {
    if (shadows) glClear(GL_STENCIL_BUFFER_BIT);
    markDrawn(shadows);
    renderlayer(env, 1, 0, false, benchmark);
    markDrawn(false);
    renderlayer(env, 1, 1, false, benchmark);
    done("table");
  }
  markDrawn(false);
  if (roomAfterTable) {
    // Before the cards: their soft edges blend over the room.
    glDepthMask(GL_FALSE);
    glDepthRange(1, 1);
    background(env);
    glDepthRange(0, 1);
    glDepthMask(GL_TRUE);
    done("room");
  }
  // 6. The cards: of each card's two sheets the one facing the camera.
  markDrawn(shadows);
  renderlayer(env, 2, 2, false, benchmark);
  renderlayer(env, 3, 2, false, benchmark);
  markDrawn(false);
  done("cards");
  // 7. Shadow volumes and the darkening.
  if (shadows) {
    jitter[0] = static_cast<float>(kt::cosmeticRandom().unit());
    jitter[1] = static_cast<float>(kt::cosmeticRandom().unit());
    shadowbegin();
    // Seen from above, what a volume passes below the table top lies behind
    // the top or beside it over the room, where nothing is darkened: cut it
    // off at the top's lowest point. Most of each volume's area goes with it.
    const TTableGeometry table = buildTable(env, 0, false);
    float lowest = 0;
    for (const TTablePrim& p : table.prims)
      if (p.picture != TTablePicture::rim)
        for (const TSceneVertex& v : p.v) lowest = std::min(lowest, v.z);
    glMatrixMode(GL_MODELVIEW);
    loadMatrix(table.frame);
    const GLdouble tableBottom[4] = {0, 0, 1, 0.002 - lowest};
    glClipPlane(GL_CLIP_PLANE0, tableBottom);
    glEnable(GL_CLIP_PLANE0);
    if (!benchmark) {
      volumeArea_.emplace(VolumeArea{viewportBox(), viewportBox(), {}});
      volumeArea_->clipped.keepAbove(framePlane(table.frame, lowest - 0.002f));
    }
    // Each volume is sent once where the two sides can count apart; the
    // chips of Poker and Blackjack bring volumes of their own for two passes.
    shadowTwoSided_ = stencilSidesApart() && env.gameKind != gkPoker && env.gameKind != gkBlackjack;
    if (shadowTwoSided_) {
      glDisable(GL_CULL_FACE);
      renderlayer(env, 4, 2, false, benchmark);
      shadowTwoSided_ = false;
    } else {
      renderlayer(env, 4, 2, false, benchmark);
      shadowback();
      renderlayer(env, 4, 2, false, benchmark);
    }
    glDisable(GL_CLIP_PLANE0);
    done("volumes");
    // Only where a volume was drawn can a count stand above the mark.
    std::optional<std::vector<TScreenBox>> dark;
    if (volumeArea_ && !volumeArea_->covered.whole()) dark = disjointBoxes(std::move(volumeArea_->boxes));
    volumeArea_.reset();
    const auto darken = [&](const TSceneEnv& e) {
      if (!dark) {
        renderlayer(e, 5, 2, false, benchmark);
        return;
      }
      glEnable(GL_SCISSOR_TEST);
      for (const TScreenBox& box : *dark) {
        scissorTo(box);
        renderlayer(e, 5, 2, false, benchmark);
      }
      glDisable(GL_SCISSOR_TEST);
    };
    shadowdraw();
    bool soft = env.softShadows && blurScreen;
    if (soft) {
      GLint aux = 0;
      glGetIntegerv(GL_AUX_BUFFERS, &aux);
      if (aux < 1) {
        soft = false;
        stats.softShadowsUnavailable = true;
      }
    }
    glDisable(GL_DEPTH_TEST);
    if (!soft) {
      TSceneEnv hard = env;
      hard.softShadows = false;
      darken(hard);
    } else {
      glDrawBuffer(GL_AUX0);
      glClearColor(1, 1, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glClearColor(0, 0, 0, 1);
      darken(env);
      glDrawBuffer(GL_BACK);
    }
    glEnable(GL_DEPTH_TEST);
    shadowend();
    if (soft) blurScreen();
    done("darkening");
  }
  glDisable(GL_CULL_FACE);
  // 8. Labels.
  if (env.sceneOverlay) {
    glDepthFunc(GL_LEQUAL);
    if (!(env.lastTrickFade > 0)) renderlayer(env, 7, 2, false, benchmark);
  }
  done("labels");
}
