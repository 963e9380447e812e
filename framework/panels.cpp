/*
 * Draws what lies behind a dialog's contents: textured quads, rounded frames, curved panels and
 * nine-part picture surfaces, in immediate-mode OpenGL. `drawFrame` picks one of three looks from
 * `look.windowStyle`, and on every path it leaves the origin moved down by the panel's height.
 * `drawSurface` first has `planSurface` choose picture, corner size and box, then has `blurBehind`
 * soften the screen under a dialog panel, and lays the picture over that last. The blur tries a
 * reduced-size route and falls back to full size when that declines. Most routines leave GL state
 * and the matrix changed, so the order of calls matters. The last methods shift dialog elements
 * for particular game kinds.
 */
#include "framework/panels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include <GL/gl.h>
#include <SDL.h>

#include "framework/offscreenframe.h"
#include "framework/dialogsystem.h"
#include "framework/effects.h"
#include "framework/services.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// OpenGL units per dialog unit in the 2D plane at depth 1.5.
constexpr float kSurfaceUnit = 0.0015699f;
// The panels' blur on the start screen is made in a picture this many times
// smaller each way than the window (see blurSmall).
constexpr int kShrink = 4;

// Zero passes and binds GL's default texture; a negative id has to be stopped here because the
// later cast to GLuint would turn it into a huge name.
void checkTexture(int32_t texture) {
  if (texture < 0) throw std::out_of_range("negative texture id " + std::to_string(texture));
}

// `s` is the share of `a`: 1 gives `a`, 0 gives `b`. It is not clamped.
TFXLColor mix(const TFXLColor& a, const TFXLColor& b, float s) {
  return {s * a.r + (1 - s) * b.r, s * a.g + (1 - s) * b.g, s * a.b + (1 - s) * b.b, s * a.a + (1 - s) * b.a};
}

}  // namespace

TFXLCapabilitySwitches capabilitySwitches;

// Turns a capability on unless its switch holds it off. Lighting, blending and 2D texturing have a
// switch; any other capability is simply enabled.
void glswitch(uint32_t capability) {
  bool off = false;
  if (capability == GL_LIGHTING) off = capabilitySwitches.lightingOff;
  if (capability == GL_BLEND) off = capabilitySwitches.blendingOff;
  if (capability == GL_TEXTURE_2D) off = capabilitySwitches.texturingOff;
  if (off)
    glDisable(capability);
  else
    glEnable(capability);
}

// Maps 0 to 99 onto black to white. This sets the clear colour, so it shows at the next colour
// clear.
void setgrey(int32_t level) {
  const float v = float(level) / 99.0f;
  glClearColor(v, v, v, 0);
}

TFXLPanels::TFXLPanels(TFXLEffects& gfx, TFXLDialogSystem& sys) : g_(gfx), sys_(sys) {}

// Width of the screen relative to a 4:3 one: 4:3 gives 1, 16:9 gives about 1.33.
double TFXLPanels::asp() const { return g_.view.screenAspect * 3.0 / 4.0; }

// The quads switch lighting off to draw. This turns it on again whatever it was before, unless
// `devSwitch8` keeps it off.
void TFXLPanels::lightingBack() {
  if (!look.devSwitch8) glEnable(GL_LIGHTING);
}

// ---- textured quads ----

namespace {

// Texture coordinates of a quad's four corners: top left, bottom left,
// bottom right, top right.
struct TQuadUV {
  float u[4], v[4];
};
constexpr TQuadUV kWholeTexture{{0, 0, 1, 1}, {1, 0, 0, 1}};
// Against the whole-texture corners this cell is turned by half a turn: u falls from left to right
// and v grows downwards.
constexpr TQuadUV kIconCell{{0.98f, 0.98f, 0.84f, 0.84f}, {0.03f, 0.21f, 0.21f, 0.03f}};

// One textured quad hanging down from the current origin, in dialog units.
void texturedQuad(int32_t texture, int32_t width, int32_t height, float alpha, GLenum blendSrc, GLenum blendDst,
                  const TQuadUV& uv) {
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, GLuint(texture));
  // Alpha goes into the colour channels too, because with GL_SRC_COLOR blending the fragment's own
  // colour is the weight and its alpha would count for nothing.
  glColor4f(alpha, alpha, alpha, alpha);
  glBlendFunc(blendSrc, blendDst);
  const float w = width / 639.0f, h = height / 639.0f;
  // Same corner order as `TQuadUV`. The quad hangs into negative y, so the origin is its top left
  // corner.
  const float x[4] = {0, 0, w, w}, y[4] = {0, -h, -h, 0};
  glBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2f(uv.u[i], uv.v[i]);
    glVertex3f(x[i], y[i], 0);
  }
  glEnd();
}

}  // namespace

void TFXLPanels::drawTexQuad(int32_t texture, int32_t width, int32_t height, float alpha) {
  checkTexture(texture);
  // Weighted by the picture's own colour: black texels leave the background as it is, bright ones
  // cover it.
  texturedQuad(texture, width, height, alpha, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, kWholeTexture);
  lightingBack();
}

void TFXLPanels::drawTexQuadAt(int32_t texture, int32_t width, int32_t height, float alpha, int32_t x, int32_t y) {
  checkTexture(texture);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // Positions are divided by 497 while the quad's size is divided by 639, so the same number means
  // a longer distance in `x` and `y` than in `width` and `height`.
  glTranslatef(x / 497.0f, -y / 497.0f, 0);
  texturedQuad(texture, width, height, alpha, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, kWholeTexture);
  glPopMatrix();
  lightingBack();
}

void TFXLPanels::drawTexQuadCell(int32_t texture, int32_t width, int32_t height, float alpha, int32_t x,
                                 int32_t y) {
  checkTexture(texture);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(x / 497.0f, -y / 497.0f, 0);
  texturedQuad(texture, width, height, alpha, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, kIconCell);
  glPopMatrix();
  lightingBack();
}

// ---- frames ----

TFXLPanels::FrameShape TFXLPanels::frameShape(int32_t height, bool small) const {
  // Decides how finely a frame is drawn. Full frames take 17 steps per corner above detail level
  // 3, small ones 13 - 3 = 10; at level 1 and below these fall to 7 and 4. `ringAdjust` makes
  // small frames lose their outer rings earlier.
  FrameShape s{};
  s.full = !small && (height >= 100 || height == 77 || height == 53);
  const int level = look.detailLevel;
  if (s.full) {
    s.segments = level == 3 ? 13 : level == 2 ? 11 : level <= 1 ? 7 : 17;
    s.ringAdjust = 0;
  } else {
    s.segments = (level == 3 || level == 2 ? 9 : level <= 1 ? 7 : 13) - 3;
    s.ringAdjust = level <= 1 ? -1 : -2;
  }
  return s;
}

void TFXLPanels::drawFrame(int32_t width, int32_t height, int32_t border, float alpha, bool small) {
  if (look.windowStyle == 4) {
    // The surface is placed in screen units from where the caller moved the
    // origin (moveToScreenPoint), not from the main window's place on the
    // desktop: placed there, a label's plate hung above the top of the
    // window and never showed behind its text.
    GLfloat m[16];
    // Elements 12 and 13 of the column-major matrix are the current translation. Undoing the
    // plane's own offset and scale gives the origin in dialog units: a translation of -0.635
    // becomes x = 0.
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const float ox = (m[12] + 0.635f) * 639.0f, oy = (0.445f - m[13]) * 639.0f;
    // `drawSurface` adds 1 to x and takes 18.5 from y when it places the picture; the -1 and +18.5
    // here cancel that, so the plate starts exactly at the origin.
    drawSurface(1, 25, 25, ox - 1, oy + 18.5f, float(width), float(height), alpha, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    // `drawSurface` moves the origin for itself, so the caller's matrix is loaded again before the
    // usual step down by the height.
    glLoadMatrixf(m);
    glTranslatef(0, -height / 497.0f, 0);
    return;
  }
  if (look.windowStyle == 3) {
    drawCurvedPanel(true, look.windowLeft, look.windowTop - 36, width, height, alpha);
    glTranslatef(0, -height / 497.0f, 0);
    return;
  }
  // An empty panel draws nothing but still moves the origin, so callers find it in the same place
  // either way.
  if (width <= 0 || height <= 0) {
    glTranslatef(0, -height / 497.0f, 0);
    return;
  }
  // 1. Tall panels on the right-hand side are narrowed.
  if (height >= 350 && height <= 480 && width > 300 && look.windowLeft + width / 2 > 550) {
    // The shift uses the width already narrowed: 320 becomes 294, and 294 * 0.06 moves the panel
    // about 18 units to the right. That shift stays on the matrix.
    width = fxlRound(width * 0.92);
    glTranslatef(float(fxlRound(width * 0.12 * 0.5)) / 639.0f, 0, 0);
  }
  // 2. From the bottom-left corner, y upwards.
  glTranslatef(0, -height / 497.0f, 0);
  // Tall panels are drawn 12 units lower. This goes into the vertices, not the matrix, so the
  // origin handed back is unaffected.
  const float d = height > 150 ? 12.0f / 497.0f : 0.0f;
  const float sx = width / 497.0f, sy = height / 497.0f;
  // 3. - 5.
  const FrameShape shape = frameShape(height, small);
  // Line widths are kept as fractions of the panel because the outline lives in a unit square.
  // Scaling by `sx` and `sy` cancels the division, so a rim is equally thick on a wide and a
  // narrow panel.
  const float fw = shape.full ? 2.2f / width : 1.8f / width;
  const float fh = shape.full ? 2.2f / height : 1.6f / height;
  const int n = std::max(1, shape.segments);
  const float av = width >= 80 ? ::aspectValue(sys_.shape, 0.86f, 0.92f, 1.0f) : ::aspectValue(sys_.shape, 0.78f, 0.85f, 1.0f);
  const float r = float(border) / (shape.full ? 60.0f : 90.0f) * 0.25f * av;
  // Corner radius as a fraction of the width, derived from the one for the height so that the
  // corner does not stretch with the panel.
  const float rx = float(r * height / width / g_.view.screenAspect * 4.0 / 3.0);
  // 6. The outline, corner by corner.
  struct Pt {
    float x, y;
    int cx, cy;
  };
  // Room for four corners of n + 1 points plus the closing one. The largest n is 17, which gives 4
  // * 18 + 1; a finer `frameShape` needs a larger array here.
  Pt pts[4 * 18 + 1];
  int count = 0;
  const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& c : corners) {
    for (int i = 0; i <= n; ++i) {
      // Squared steps bend each corner into a parabola. With n = 4 and i = 2 both a and b are
      // 0.25, so the bottom left corner passes through (rx / 4, r / 4), pulled in towards the
      // panel's corner.
      const float a = float(i) / n * float(i) / n;
      const float b = float(n - i) / n * float(n - i) / n;
      Pt p{0, 0, c[0], c[1]};
      if (c[0] == 0 && c[1] == 0) p.x = rx * a, p.y = r * b;
      if (c[0] == 1 && c[1] == 0) p.x = 1 - rx * b, p.y = r * a;
      if (c[0] == 1 && c[1] == 1) p.x = 1 - rx * a, p.y = 1 - r * b;
      if (c[0] == 0 && c[1] == 1) p.x = rx * b, p.y = 1 - r * a;
      pts[count++] = p;
    }
  }
  const int outline = count;
  pts[count++] = pts[0];  // rings 2 to 4 close the loop
  // 7. Widened points and the shadow outline.
  auto widened = [&](const Pt& p, float e) {
    return std::pair<float, float>{p.x + (2 * p.cx - 1) * e * fw, p.y + (2 * p.cy - 1) * e * fh};
  };
  // Reaches further right than left and further down than up, so the shadow falls to the lower
  // right.
  auto shadowPoint = [&](const Pt& p) {
    return std::pair<float, float>{p.x + (p.cx == 0 ? -12 * fw : 24 * fw), p.y + (p.cy == 0 ? -14.4f * fh : 9.6f * fh)};
  };
  auto vertex = [&](std::pair<float, float> q) { glVertex3f(q.first * sx, q.second * sy - d, 0); };
  // 9. Colours.
  const TFXLColor& b1 = look.inactiveDialogColor;
  const TFXLColor& b2 = look.dialogColor;
  const float faceAlphaFactor = height == 105 ? 0.84f : height == 53 ? 0.9f : height > 60 ? 1.0f : 0.92f;
  auto face = [&](const Pt& p) {
    // Runs from 0 at the bottom left to 1 at the top right, which goes from `dialogColor` to
    // `inactiveDialogColor`. Small frames use just the range 0.4 to 1, for a weaker gradient.
    float s = (0.5f * p.x + p.y) / 1.5f;
    if (!shape.full) s = s * 0.6f + 0.4f;
    const TFXLColor c = mix(b1, b2, s);
    glColor4f(c.r, c.g, c.b, c.a * alpha * faceAlphaFactor);
  };
  auto shine = [&](const Pt& p) {
    const float s = p.y;
    // Brightness added along the rim. The top left corner gives about 0.61, which the second fold
    // raises to 0.87. The bottom right gives about -1.12, which the first fold turns back up to
    // 0.22, so the rim brightens again past its darkest part.
    float t = ((1.5f * p.y + 0.5f - 0.6f * p.x) / 1.8f - 0.7f) * 1.48f;
    if (t < -0.8f) t = -(t + 0.8f) * 3.2f - 0.8f;
    if (t > 0.52f) t = t + (t - 0.52f) * 3;
    const TFXLColor c = mix(b1, b2, s);
    glColor4f((c.r + t) * 1.5f, (c.g + t) * 1.5f, (c.b + t) * 1.5f, t >= -0.5f && t <= 0.55f ? alpha * 0.96f : alpha);
  };
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  if (!look.noBlend) glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const int rings = shape.full ? 4 : 3;
  for (int ring = 1; ring <= rings; ++ring) {
    // Lower detail drops rings from the outside in. A full frame at level 1 loses ring 4 (1 - 4 =
    // -3) and keeps ring 3; a small one at level 2 loses ring 3 (2 - 3 - 2 = -3).
    if (look.detailLevel - ring + shape.ringAdjust < -2) continue;
    // The face. GL_POLYGON closes itself, so it stops at `outline` and leaves out the repeated
    // first point that the strips need.
    if (ring == 1) {
      glBegin(GL_POLYGON);
      for (int i = 0; i < outline; ++i) {
        face(pts[i]);
        vertex({pts[i].x, pts[i].y});
      }
      glEnd();
      continue;
    }
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < count; ++i) {
      const Pt& p = pts[i];
      if (ring == 2) {
        face(p);
        vertex({p.x, p.y});
        shine(p);
        vertex(widened(p, 1.56f));
      } else if (ring == 3) {
        shine(p);
        vertex(widened(p, 1.56f));
        glColor4f(0, 0, 0, alpha);
        vertex(widened(p, 2.4f));
      } else {
        // The shadow starts beneath the rim, darkest at the bottom right (0.74 of alpha) and
        // lightest at the top left (0.38), and fades to nothing at its outer edge.
        glColor4f(0, 0, 0, alpha * ((1 - p.y) * 0.2f + 0.38f + p.x * 0.16f));
        vertex(widened(p, 2.4f));
        glColor4f(0, 0, 0, 0);
        vertex(shadowPoint(p));
      }
    }
    glEnd();
  }
  // 10.
  glDisable(GL_TEXTURE_2D);
}

// Height actually drawn. With shadow it is the height given; without, a panel up to 360 grows by
// 10, and any taller one becomes a curved column of 602 whatever its height: 200 gives 210, 400
// gives 602.
int32_t TFXLPanels::curvedPanelHeight(bool withShadow, int32_t height, bool& curved) {
  curved = !withShadow && height > 360;
  if (withShadow) return height;
  if (!curved) return height + 10;
  return 602;
}

void TFXLPanels::drawCurvedPanel(bool withShadow, int32_t /*x*/, int32_t y, int32_t width, int32_t height,
                                 float alpha) {
  // The product is formed in 64 bits so that large sizes cannot overflow. Leaving here keeps the
  // origin where it was.
  if (int64_t(width) * height <= 0) return;
  // 2. - 3.
  int n = look.detailLevel == 3 ? 10 : look.detailLevel == 2 ? 8 : look.detailLevel <= 1 ? 7 : 12;
  const float W = width / 497.0f;
  bool curved = false;
  const float P = float(curvedPanelHeight(withShadow, height, curved)) / 497.0f;
  // Straight panels need fewer steps. The upward shifts in both branches stay on the matrix after
  // the call; with shadow there is none, and `drawFrame` relies on that for its own step down. `y`
  // matters to curved panels alone, which it lifts back up by their own distance from the top.
  if (!curved) {
    n -= 3;
    if (!withShadow) glTranslatef(0, 6.0f / 497.0f, 0);
  } else {
    glTranslatef(0, y / 497.0f, 0);
  }
  n = std::max(n, 2);
  // 4.
  const bool logo = g_.texLogo > 0 && curved && width >= 50 && height >= 50;
  const TFXLColor& c1 = look.dialogColor;
  const TFXLColor& c2 = look.borderColor3;
  const TFXLColor& c3 = look.borderColor4;
  const TFXLColor& in = look.inactiveDialogColor;
  glDisable(GL_LIGHTING);
  if (!look.noBlend) glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // 5. - 6.
  for (int band = 0; band < 4; ++band) {
    const bool textured = logo && g_.texLogo2 > 0;
    // Has to be set again for each band, because the strip switches texturing off partway down.
    if (textured) {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, GLuint(g_.texLogo2));
    } else {
      glDisable(GL_TEXTURE_2D);
    }
    glBegin(GL_QUAD_STRIP);
    for (int j = 0; j <= n; ++j) {
      float f = float(j) / n;
      // Steps 1 and 2 are put at the same height, so the textured strip ends exactly where the
      // plain one begins. The picture fills the top nineteenth, about 32 of 602 units, and `1 - 19
      // * f` runs from 1 to 0 over it.
      if (logo && (j == 1 || j == 2)) f = 1.0f / 19;
      if (logo && j == 2) {
        glEnd();
        glDisable(GL_TEXTURE_2D);
        glBegin(GL_QUAD_STRIP);
      }
      const float yy = -P * f;
      // On a curved panel `e` goes from -0.035 at the ends to 0.015 in the middle. Both sides are
      // moved by -e, so the column bows to the left at constant width. A straight panel has a
      // fixed inset of 0.005.
      const float q = curved ? float(std::sin(3.14159 * f)) : 0.8f;
      const float e = (q - 0.7f) * 0.05f;
      float k1, k2, k3;
      const float p = curved ? 600 * f : 0;
      // Weights of the three colours, adding up to 1 at each height. `c3` tints the top and
      // bottom, `c1` fades into `c2` between them. At the very top k3 is 1; at the bottom it is 1
      // on a straight panel and 0.3 on a curved one.
      if (!curved ? f < 0.1f : p < 31) {
        k3 = !curved ? (0.1f - f) / 0.1f * 0.6f + 0.4f : (1 - p / 31) * 0.6f + 0.4f;
        k1 = 1 - k3;
        k2 = 0;
      } else if (!curved ? f > 0.7f : p > 500) {
        k3 = !curved ? (f - 0.7f) / 0.3f : (p - 500) / 100 * 0.3f;
        k2 = 1 - k3;
        k1 = 0;
      } else {
        k1 = 1 - f;
        k2 = f;
        k3 = 0;
      }
      const float R = k1 * c1.r + k2 * c2.r + k3 * c3.r, G = k1 * c1.g + k2 * c2.g + k3 * c3.g,
                  B = k1 * c1.b + k2 * c2.b + k3 * c3.b, A = k1 * c1.a + k2 * c2.a + k3 * c3.a;
      float xa = 0, xb = 0;
      switch (band) {
        case 0: xa = W - e + 0.01f, xb = W - e; break;
        case 1: xa = W - e, xb = curved ? -e : e; break;
        case 2: xa = curved ? -e : e, xb = curved ? -e - 0.01f : e - 0.01f; break;
        default: xa = W - e + (curved ? 0.07f : 0.02f), xb = W - e + 0.01f; break;
      }
      if (textured && j <= 1) glTexCoord2f(0, 1 - 19 * f);
      switch (band) {
        case 0: glColor4f(R / 2 + 0.4f * k2, G / 2 + 0.4f * k2, B / 2 + 0.4f * k2, 0.9f * alpha); break;
        case 1: glColor4f(0.8f * R, 0.8f * G, 0.8f * B, A * alpha); break;
        case 2: glColor4f(1.2f * R, 1.2f * G, 1.2f * B, 1.2f * A * alpha); break;
        default: glColor4f(0, 0, 0, 0); break;
      }
      glVertex3f(xa, yy, 0);
      if (textured && j <= 1) glTexCoord2f(1, 1 - 19 * f);
      switch (band) {
        case 0: glColor4f(R, G, B, A * alpha); break;
        case 1: glColor4f(1.2f * R, 1.2f * G, 1.2f * B, A * alpha); break;
        case 2:
          glColor4f(2 * R + 0.6f * k1 + 0.1f, 2 * G + 0.6f * k1 + 0.1f, 2 * B + 0.6f * k1 + 0.1f,
                    0.35f * alpha + 0.3f * k1);
          break;
        default: glColor4f(in.r / 2, in.g / 2, in.b / 2, 0.54f * alpha); break;
      }
      glVertex3f(xb, yy, 0);
    }
    glEnd();
  }
  glDisable(GL_TEXTURE_2D);
  // 7.
  if (logo) drawTexQuadAt(g_.texLogo, 112, 86, alpha, width / 2 - 35, 3);
}

// ---- slides and fades ----

int32_t TFXLPanels::slideOffset(int dialog, bool fromLeft, float level, float* glOffset) const {
  // Gives the slide in dialog units as the result and in GL units through `glOffset`, which may be
  // null. Level 1 means in place; level 0 is 1.1 GL units away, or about 703 dialog units. Dialogs
  // other than those in the right-hand column stay put.
  if (glOffset) *glOffset = 0;
  const TFXLFrameworkIds& ids = sys_.ids;
  if (dialog == ids.windowPanel || dialog == ids.firstPanel) return 0;
  float offset = (1 - level) * 1.1f;
  if (fromLeft) offset = -offset;
  if (dialog == 43 || dialog <= 2) return 0;
  if (dialog > sys_.model.count()) return 0;
  const TFXLDialog& dl = sys_.model.dialog(dialog);
  if (dl.baseX > 400 && dl.baseX < 520 && dl.baseX + dl.baseWidth > 800) {
    if (glOffset) *glOffset = offset;
    return fxlRound(offset * 639);
  }
  return 0;
}

// Moves the origin by the slide and leaves it moved, so what the caller draws next slides along.
int32_t TFXLPanels::dialogSlide(int dialog, bool fromLeft, float level) {
  float gl = 0;
  const int32_t r = slideOffset(dialog, fromLeft, level, &gl);
  if (gl != 0) glTranslatef(gl, 0, 0);
  return r;
}

bool TFXLPanels::isFadeVisible(const TFXLFade& fade) { return fade.current != 0 || fade.mode == 2; }

// ---- surfaces ----

void TFXLPanels::loadSurfaces() {
  for (int n = 0; n < kSurfaceCount; ++n) {
    int32_t id = surfaces[size_t(n)];
    const std::string name = "surface" + std::to_string(n) + ".bmp";
    // A slot changes here when the load reports no error and yields a positive id. The number in
    // the file name is the slot that `drawSurface` looks up by style.
    if (g_.loadTextureFile(id, "data\\flexel\\" + name, surfaces[size_t(n)], true, false) >= 0 && id > 0)
      surfaces[size_t(n)] = id;
  }
}

TFXLPanels::SurfacePlan TFXLPanels::planSurface(int style, int tileWidth, int tileHeight, float x, float y,
                                                float width, float height, int mode) const {
  // An explicit style is returned as given, with the blur box equal to the panel. Style 0 asks for
  // a look chosen from place and size below.
  SurfacePlan s{style, tileWidth, tileHeight, x, y, width, height, false, x, y, width, height};
  if (style != 0) return s;
  const float af = float(asp());
  const TFXLFrameworkIds& ids = sys_.ids;
  // With style 0 the mode carries a dialog number, of either sign. With other styles `drawSurface`
  // reads modes 1 and 2 as an enlargement.
  const int d = mode < 0 ? -mode : mode;
  const bool message = d == ids.messageDialog && d > 0;
  // 2. The automatic look.
  if (af * width > 92 && height > 147.2f) {
    // Keeps the blur inside the picture's rim. The side column and style 10 below replace this box
    // with their own.
    s.bx = x + 9, s.by = y + 11, s.bw = width - 18, s.bh = height - 22;
  }
  const TFXLDialog* dl = d >= 1 && d <= sys_.model.count() ? &sys_.model.dialog(d) : nullptr;
  // Strips along the top or bottom edge of the plane. A panel at y = 5 with height 25 ends at 30,
  // so it counts as a top strip.
  if (height + y <= 34.96f || y >= 568.04f) {
    const bool top = height + y <= 34.96f;
    s.style = 9;
    s.tileWidth = top ? 38 : 20;
    s.tileHeight = top ? 18 : 20;
    s.x = x + 3, s.y = y + 3, s.width = width - 6, s.height = height - 6;
  } else if (dl && d > 2 && d != 43 && dl->baseX + dl->baseWidth > 800 && dl->baseX > 400 && dl->baseX < 520) {
    s.style = 8;
    s.tileWidth = 100;
    s.tileHeight = 120;
    s.height = 620;
    s.y = -10;
    s.width = float(360 / af);
    s.x = x + float(slideOffset(d, x + width / 2 < 380, dl->fade.level));
    s.thirds = true;
    s.bx = s.x, s.by = s.y, s.bw = s.width, s.bh = s.height;
  } else if (height + width * af < 772.8f || height + width * af * 0.75f < 772.8f || message) {
    s.style = 10;
    s.tileWidth = 80;
    s.tileHeight = 70;
    const std::string title = dl ? dl->title.str() : std::string();
    // A message box's panel holds its title as well: drawn above the panel,
    // the title lay on the table's cards (a result over Canasta's melds)
    // and did not read.
    const bool grow = (d == scoreListDlg && d > 0) || title == "#helppanel" || title == "#TutorialPanel" ||
                      height >= 386.4f || message;
    if (grow) {
      s.height = height + 7, s.y = y - 7;
    } else if (height > 160) {
      s.height = height - 45, s.y = y + 45;
    }
    s.bx = s.x + 6, s.by = s.y + 8, s.bw = s.width - 12, s.bh = s.height - 16;
  }
  // Small panels, except the edge strips, take the small look.
  if (s.style != 9 && height <= 34.96f && width + height <= 230) {
    s.style = 1;
    s.tileWidth = s.tileHeight = 5;
  }
  return s;
}

void TFXLPanels::blurBehind(float bx, float by, float bw, float bh, const std::function<void()>& shape) {
  // Clip to the plane; tiny boxes are not worth it.
  const float planeW = float(807 * asp());
  // Right and bottom are cut before left and top. With bx = -10 an overwide box is first cut to
  // planeW + 10, and then loses those 10 as bx becomes 0.
  if (by + bh > 607) bh = 607 - by;
  if (bx + bw > planeW) bw = planeW - bx;
  if (bx < 0) bw += bx, bx = 0;
  if (by < 0) bh += by, by = 0;
  if (bw <= 10 || bh <= 10 || g_.screenTexture2 <= 0) return;
  const int W = g_.view.width, H = g_.view.height;
  const int tw = g_.screenTextureWidth, th = g_.screenTextureHeight;
  if (W <= 0 || H <= 0 || tw <= 0 || th <= 0) return;
  // The plane spans the window at every shape.
  const double kx = W / 807.0, ky = H / 607.0;
  // Ten pixels of margin round the box, then limited to both the window and the texture: a copy
  // reaching past the texture is a GL error and would copy nothing.
  int px0 = int(std::floor(bx * kx)) - 10, px1 = int(std::ceil((bx + bw) * kx)) + 10;
  int py0 = int(std::floor(by * ky)) - 10, py1 = int(std::ceil((by + bh) * ky)) + 10;
  px0 = std::max(px0, 0), py0 = std::max(py0, 0);
  px1 = std::min({px1, W, tw}), py1 = std::min({py1, H, th});
  if (px1 <= px0 || py1 <= py0) return;
  const int passes = look.detailLevel == 3 ? 6 : look.detailLevel == 4 ? 8 : 12;
  // Covers enables, blending, masks, colour and stencil. The texture binding and the matrix are
  // not among these, so the caller has to set both again.
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_STENCIL_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  // The blur stays where the panel's picture covers, in a stencil bit of its
  // own: laid over the panel's whole box, the blurred rectangle showed
  // beside the rounded corners, cutting through the cards behind, and a
  // shifted copy's edge stood as a line above the panel's top rim.
  constexpr GLuint kBlurBit = 0x80;
  // Marks the stencil by drawing the picture with colour writes off. The alpha test drops texels
  // of half opacity or less, which keeps the soft shadow out. Without a shape the whole box is
  // blurred.
  if (shape) {
    glStencilMask(kBlurBit);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, kBlurBit, kBlurBit);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glColor4f(1, 1, 1, 1);
    shape();
    glDisable(GL_ALPHA_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, kBlurBit, kBlurBit);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  }
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Corners of the box in the screen's copy. GL counts rows from the bottom, hence the H - y: the
  // top edge `by` gives the larger value, `t1`.
  const float s0 = float(bx * kx) / tw, s1 = float((bx + bw) * kx) / tw;
  const float t1 = float(H - by * ky) / th, t0 = float(H - (by + bh) * ky) / th;
  // 637 is `kSurfaceUnit` turned round: 1 / 0.0015699 is about 637.
  const float x0 = bx / 637.0f, x1 = (bx + bw) / 637.0f, y0 = -by / 637.0f, y1 = -(by + bh) / 637.0f;
  // The panel's area shifted by (dx, dy), showing the copy of the screen there.
  const auto panelQuad = [&](float dx, float dy) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(-0.635f + dx, 0.476f + dy, -1.5f);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex3f(x0, y1, 0);
    glTexCoord2f(s1, t0);
    glVertex3f(x1, y1, 0);
    glTexCoord2f(s1, t1);
    glVertex3f(x1, y0, 0);
    glTexCoord2f(s0, t1);
    glVertex3f(x0, y0, 0);
    glEnd();
  };
  // The shifted copies, each laid over the last; `copy` copies what lies
  // behind anew, every third pass.
  const auto blurPasses = [&](const std::function<void()>& copy) {
    for (int i = 0; i < passes; ++i) {
      if (i % 3 == 0) copy();
      const double f = double(i) / passes;
      const double angle = f * 2 * kPi * 2.3;
      // The copies spiral outwards over 2.3 turns. With 6 passes, i = 3 gives f = 0.5 and a radius
      // of 2.8 * 0.95 * 0.8, about 2.1 units. Odd passes are flattened vertically to six sevenths.
      const double radius = (f * 4 + 0.8) * kSurfaceUnit * (passes / 24.0 + 0.7) * 0.8;
      const double vr = radius * (i % 2 == 0 ? 1.0 : 0.6 / 0.7);
      // Opacities of 1/2, 1/3 and 1/4 give equal shares: after three passes the picture beneath
      // and each of the three copies weigh a quarter. The next copy then takes up that average and
      // spreads it further.
      glColor4f(1, 1, 1, 1.0f / float(i % 3 + 2));
      panelQuad(float(std::cos(angle) * radius), float(std::sin(angle) * vr));
    }
  };
  glBindTexture(GL_TEXTURE_2D, GLuint(g_.screenTexture2));
  // Bottom row of the area in GL's count. Texture and window use the same place, so the
  // coordinates worked out above stay valid.
  const int gy = H - py1;
  if (!blurSmall(px0, gy, px1 - px0, py1 - py0, blurPasses, panelQuad))
    blurPasses([&] {
      glReadBuffer(TOffscreenFrame::screenReadBuffer());
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, px0, gy, px0, gy, px1 - px0, py1 - py0);
    });
  // Must come before the attributes are restored, while the stencil mask still limits the clear to
  // this one bit.
  if (shape) glClear(GL_STENCIL_BUFFER_BIT);  // the bit given back clear
  glPopAttrib();
}

// The blur made small, where the frame is drawn through its own picture: the
// area behind the panel is shrunk once (kShrink times each way), blurred small
// with the same shifted copies (a sixteenth of the pixels to fill), and laid
// back over the panel's area enlarged. The copies' shifts are the same on the
// screen; what differs is that the blur is softer (the cards behind the panel
// show as paler shapes, their signs barely).
bool TFXLPanels::blurSmall(int x, int y, int w, int h, const std::function<void(const std::function<void()>&)>& passes,
                            const std::function<void(float, float)>& panelQuad) {
  // False means nothing was drawn and the caller should blur at full size. A framebuffer that
  // turns out incomplete clears `smallBlur`, so later calls leave here at once.
  if (!smallBlur || !offscreenFrame().active()) return false;
  const int tw = g_.screenTextureWidth, th = g_.screenTextureHeight;
  // Rounded up so that the last partial block has a pixel too: 1022 becomes 256.
  const int hw = (tw + kShrink - 1) / kShrink, hh = (th + kShrink - 1) / kShrink;
  TFramebufferCalls& c = framebufferCalls();
  // A new context knows none of the names made in the last one.
  if (small_.context != SDL_GL_GetCurrentContext()) small_ = TSmallBlur{}, small_.context = SDL_GL_GetCurrentContext();
  if (small_.width != hw || small_.height != hh) {
    if (!small_.framebuffer) c.gen(1, &small_.framebuffer);
    // Two pictures are needed because GL does not define reading a texture while drawing into it:
    // the passes draw into `picture` and sample `copy`.
    for (unsigned* name : {&small_.picture, &small_.copy}) {
      if (!*name) glGenTextures(1, name);
      glBindTexture(GL_TEXTURE_2D, *name);
      // There are no mipmaps, and GL's default minifying filter would treat such a texture as
      // incomplete.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, hw, hh, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    }
    GLint draw = 0, read = 0;
    // Draw and read bindings are kept apart, since binding GL_FRAMEBUFFER replaces both and they
    // may differ.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    c.bind(GL_FRAMEBUFFER, small_.framebuffer);
    c.attachTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, small_.picture, 0);
    const bool complete = c.status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    c.bind(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    c.bind(GL_READ_FRAMEBUFFER, GLuint(read));
    if (!complete) {
      smallBlur = false;
      return false;
    }
    // Noted after the completeness check, so a set that failed is never taken for a usable one.
    small_.width = hw, small_.height = hh;
  }
  // 1. The area behind the panel, at full size, as the full blur copies it.
  glBindTexture(GL_TEXTURE_2D, GLuint(g_.screenTexture2));
  glReadBuffer(TOffscreenFrame::screenReadBuffer());
  // Has to happen before the small framebuffer is bound, while reads still come from the screen's
  // picture.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, x, y, w, h);
  GLint draw = 0, read = 0, viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  glGetIntegerv(GL_VIEWPORT, viewport);
  // This framebuffer has no stencil, so GL lets the stencil test pass everywhere while it is
  // bound. The panel's shape takes effect in step 4, back on the screen's framebuffer.
  c.bind(GL_FRAMEBUFFER, small_.framebuffer);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // 2. Shrunk: every small pixel the mean of a few below it.
  const int sx0 = x / kShrink, sy0 = y / kShrink, sx1 = (x + w + kShrink - 1) / kShrink,
            sy1 = (y + h + kShrink - 1) / kShrink;
  glViewport(0, 0, hw, hh);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit per small pixel, so the corners above serve directly as vertices.
  glOrtho(0, hw, 0, hh, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_BLEND);
  glColor4f(1, 1, 1, 1);
  const float u = float(kShrink) / float(tw), v = float(kShrink) / float(th);
  glBegin(GL_QUADS);
  glTexCoord2f(float(sx0) * u, float(sy0) * v);
  glVertex2i(sx0, sy0);
  glTexCoord2f(float(sx1) * u, float(sy0) * v);
  glVertex2i(sx1, sy0);
  glTexCoord2f(float(sx1) * u, float(sy1) * v);
  glVertex2i(sx1, sy1);
  glTexCoord2f(float(sx0) * u, float(sy1) * v);
  glVertex2i(sx0, sy1);
  glEnd();
  glMatrixMode(GL_PROJECTION);
  // The window's projection has to be back before the passes, because `panelQuad` places its
  // vertices in the 3D plane.
  glPopMatrix();
  // 3. The shifted copies, small: the window's view shrunk alike.
  glViewport(viewport[0] / kShrink, viewport[1] / kShrink, (viewport[2] + kShrink - 1) / kShrink,
             (viewport[3] + kShrink - 1) / kShrink);
  glEnable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, small_.copy);
  passes([&] { glCopyTexSubImage2D(GL_TEXTURE_2D, 0, sx0, sy0, sx0, sy0, sx1 - sx0, sy1 - sy0); });
  // 4. Laid back over the panel's area at full size.
  c.bind(GL_DRAW_FRAMEBUFFER, GLuint(draw));
  c.bind(GL_READ_FRAMEBUFFER, GLuint(read));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  glDisable(GL_BLEND);
  glColor4f(1, 1, 1, 1);
  glBindTexture(GL_TEXTURE_2D, small_.picture);
  // The box's texture coordinates are fractions of the screen's copy. They fit here as well
  // because the small picture holds the same area at a quarter of the size. Blending is off, so it
  // replaces what was there, within the stencil when a shape was marked.
  panelQuad(0, 0);
  return true;
}

bool TFXLPanels::drawSurface(int style, int tileWidth, int tileHeight, float x, float y, float width, float height,
                             float alpha, int pressState, int mode) {
  // Without a context there is nothing to draw, and this still reports true, as an empty panel
  // does below.
  if (!g_.hasGLContext()) return true;
  // 1. Scale.
  float unit = kSurfaceUnit;
  if (style != 0 && (mode == 1 || mode == 2)) {
    unit *= 1.45f;
    // `currentFont` is not set back here, so text drawn afterwards uses this font.
    if (mode == 2) currentFont = 2;
  }
  // 2. The look.
  const SurfacePlan s = planSurface(style, tileWidth, tileHeight, x, y, width, height, mode);
  if (s.width <= 0 || s.height <= 0) return true;
  // 5. The picture.
  int n = s.style;
  // Changes the picture alone. Corner size and the split into halves or thirds still follow
  // `s.style`.
  if ((n == 0 || n == 10) && look.detailLevel <= 3) n = 8;
  const int32_t texture = n >= 0 && n < kSurfaceCount ? surfaces[size_t(n)] : 0;
  // 6. Tile size: corners at most half the panel, the other side in proportion.
  float tw = float(fxlRound(s.tileWidth / asp()));
  float th = float(s.tileHeight);
  const float halfW = s.width / 2, halfH = s.height / 2;
  // The other side is scaled first, while `tw` still has its old value. A 100 by 120 corner on a
  // panel 100 wide becomes 50 by 60.
  if (tw > halfW) th = th * halfW / tw, tw = halfW;
  if (th > halfH) tw = tw * halfH / th, th = halfH;
  if (s.style == 9) tw /= 2, th /= 2;
  // 4. Passes: where a second, fainter pass would be laid over the first, one
  // pass carries the opacity of both (the same picture for opaque and clear
  // texels, at half the fill).
  const bool onePass = s.style == 1 || s.style == 2 || s.style == 11 || look.detailLevel > 4;
  const float second = look.detailLevel == 3 ? 0.5f : look.detailLevel == 4 ? 0.3f : 0.8f;
  // Two layers let through the product of what each lets through. Alpha 0.5 with `second` 0.5
  // gives 1 - 0.5 * 0.75 = 0.625.
  const float a = onePass ? alpha : 1 - (1 - alpha) * (1 - alpha * second);
  // State 1 moves the picture up and to the left, state 2 down and to the right.
  const float shift = pressState == 1 ? 0.0025f : pressState == 2 ? -0.0025f : 0.0f;
  GLint depthFunc = GL_LEQUAL;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  // Panels cover whatever was drawn before them, whatever its depth. The caller's depth function
  // is put back at the end.
  glDepthFunc(GL_ALWAYS);
  glDisable(GL_LIGHTING);
  if (!look.noBlend) glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (texture > 0 && !look.texturesOff) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  const float hw = halfW * unit, hh = halfH * unit;
  const float cx[4] = {-hw, -hw + tw * unit, hw - tw * unit, hw};
  const float cy[4] = {hh, hh - th * unit, -hh + th * unit, -hh};
  // With halves the middle row and column have no extent in the picture, so they stretch its
  // centre line; with thirds they show its middle third.
  const float tc[4] = {0, s.thirds ? 1 / 3.0f : 0.5f, s.thirds ? 2 / 3.0f : 0.5f, 1};
  // The nine parts share their corners, so no seam opens between them.
  const auto nineParts = [&] {
    g_.moveToScreenPoint(s.x + s.width / 2 + 1, s.y + s.height / 2 - 18.5f);
    if (shift != 0) glTranslatef(-shift, shift, 0);
    glBegin(GL_QUADS);
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        glTexCoord2f(tc[col], 1 - tc[row]);
        glVertex3f(cx[col], cy[row], 0);
        glTexCoord2f(tc[col], 1 - tc[row + 1]);
        glVertex3f(cx[col], cy[row + 1], 0);
        glTexCoord2f(tc[col + 1], 1 - tc[row + 1]);
        glVertex3f(cx[col + 1], cy[row + 1], 0);
        glTexCoord2f(tc[col + 1], 1 - tc[row]);
        glVertex3f(cx[col + 1], cy[row], 0);
      }
    glEnd();
  };
  // 3. The blur behind dialog panels, where the panel's picture covers.
  if (style == 0 && look.detailLevel > 2 && g_.glVersion >= 20) {
    // Without a picture there is no shape to mark, so an empty function is passed and the whole
    // box is blurred.
    const bool shaped = texture > 0 && !look.texturesOff;
    blurBehind(s.bx, s.by, s.bw, s.bh, shaped ? std::function<void()>([&] {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, GLuint(texture));
      nineParts();
    }) : std::function<void()>());
  }
  // The blur bound the screen's copy. The picture's edges are not repeated
  // round: its top row, blended with its bottom one (the shadow), drew a
  // faint line along the top of the panel's box, above its rim.
  if (texture > 0 && !look.texturesOff) {
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glColor4f(1, 1, 1, a);
  nineParts();
  glDepthFunc(GLenum(depthFunc));
  return true;
}

// ---- per-game layout shifts ----

namespace {
// The range test comes first because `helpDlg` need not name an existing dialog.
bool helpOnTop(const TFXLDialogModel& m) {
  return helpDlg >= 1 && helpDlg <= m.count() && m.dialog(helpDlg).shown && m.topDialog == helpDlg;
}
}  // namespace

int TFXLPanels::helpTextShift() const {
  if (helpOnTop(sys_.model)) return 0;
  switch (look.gameKind) {
    // Grows with the screen's width: -8 on a 4:3 screen, -11 on a 16:9 one.
    case 1: case 5: case 6: return -fxlRound(asp() * 8);  // Tolb, Doppelkopf, Schafkopf
    case 9: return 30;                                    // Blackjack
    case 8: return 200;                                   // Poker
    default: return 0;
  }
}

// The shift goes into `v`; `index` comes back unchanged on every path. An open help dialog on top
// suppresses all shifts.
int TFXLPanels::helpRowShift(int& v, int index) const {
  if (helpOnTop(sys_.model)) return index;
  const int kind = look.gameKind;
  if (kind == 1) {
    if (index == 5) v += 20;
    if (index == 1) v += 15;
  } else if (kind == 9) {
    // Replaces the value passed in, where other kinds add to it: index 0 gives -190, index 1 gives
    // -15, index 2 gives 70.
    v = index * 85 - 100;
    if (index == 0) v -= 90;
  } else if (kind == 4 || kind == 7 || kind == 8 || kind >= 10) {
    // Canasta, Schnapsen, Poker and the later kinds keep their columns.
  } else if (index == 1) {
    v += 12;
  }
  return index;
}

bool TFXLPanels::blackjackScoreListOnTop() const {
  const TFXLDialogModel& m = sys_.model;
  return look.gameKind == 9 && scoreListDlg >= 1 && scoreListDlg <= m.count() && m.dialog(scoreListDlg).shown &&
         m.topDialog == scoreListDlg;
}

void TFXLPanels::adjustBlackjackDialog(int movedElement) {
  TFXLDialogModel& m = sys_.model;
  if (look.gameKind != 9 || scoreListDlg < 1 || scoreListDlg > m.count()) return;
  // An element number out of range is skipped. Element 2 is placed afterwards, so passing 2 still
  // ends with y at 355.
  if (movedElement >= 1 && movedElement <= kMaxElements) m.element(scoreListDlg, movedElement).y = 315;
  TFXLElement& e2 = m.element(scoreListDlg, 2);
  e2.x = 140;
  e2.y = 355;
  e2.baseX = 140;
}
