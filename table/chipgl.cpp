/*
 * Draws a prepared list of chips with immediate-mode OpenGL, as plain coloured geometry without
 * textures or GL lighting. submitChips sets the shared GL state once and hands the chips to
 * drawOne in list order; drawOne builds each from a rim, two flat rings and a centre disc. Shading
 * is worked out here by scaling the colours, so the grey and alpha in the list decide the final
 * look. A GL context must be current.
 */
#include "table/chipgl.h"

#include <GL/gl.h>

#include <cmath>

namespace {

struct TRgb {
  float r, g, b;
};

// Body and spot colours by ordinal 1..5 (1, 4, 20, 40, 200 units).
TRgb chipBody(int ordinal, int face) {
  static const TRgb kChips[5] = {{0.93f, 0.92f, 0.88f}, {0.78f, 0.1f, 0.1f}, {0.1f, 0.52f, 0.22f},
                                 {0.13f, 0.27f, 0.72f}, {0.13f, 0.13f, 0.14f}};
  // Ordinal 10 must leave before the table lookup, which would give it the first chip's colour
  // like any other ordinal outside 1 to 5.
  if (ordinal == 10) return {0.95f, 0.95f, 0.92f};
  TRgb c = kChips[ordinal >= 1 && ordinal <= 5 ? ordinal - 1 : 0];
  if (face == 1) c = {c.r * 0.93f, c.g * 0.93f, c.b * 0.93f};
  return c;
}

TRgb chipSpot(int ordinal) {
  return ordinal == 1 ? TRgb{0.15f, 0.3f, 0.75f} : ordinal == 5 ? TRgb{0.85f, 0.7f, 0.25f} : TRgb{0.97f, 0.97f, 0.95f};
}

TRgb coinBody(int ordinal) {
  // Copper cents, brass tens, the bimetal euro's silver.
  return ordinal <= 2 ? TRgb{0.72f, 0.42f, 0.25f} : ordinal <= 4 ? TRgb{0.85f, 0.7f, 0.3f} : TRgb{0.78f, 0.78f, 0.76f};
}

// Grey and light darken only the colour; alpha passes through unscaled, so shading never changes
// opacity.
void colour(const TRgb& c, float grey, float light, float alpha) {
  glColor4f(c.r * grey * light, c.g * grey * light, c.b * grey * light, alpha);
}

void drawOne(const TChipDraw& d) {
  // Loading replaces the whole modelview matrix, so the model must already contain the camera, and
  // nothing carries over from the chip before.
  glLoadMatrixf(d.model.m.data());
  const int n = d.segments < 6 ? 6 : d.segments;
  const float r = d.radius, h = d.thickness;
  const TRgb body = d.coin ? coinBody(d.ordinal) : chipBody(d.ordinal, d.face);
  const TRgb spot = d.coin ? body : chipSpot(d.ordinal);
  // Spots on the edge: every other group of segments, six spots around.
  auto spotAt = [&](int j) { return !d.coin && d.ordinal != 10 && (j * 12 / n) % 2 == 0; };
  auto angle = [&](int j) { return 2 * 3.1406f * float(j) / float(n) - 2.7f; };
  // The rim.
  glBegin(GL_QUADS);
  for (int j = 0; j < n; ++j) {
    const float a0 = angle(j), a1 = angle(j + 1);
    const float light = 0.62f + 0.2f * std::sin(0.5f * (a0 + a1));
    // With 48 segments, j 0 to 3 fall in group 0 and take the spot colour, 4 to 7 in group 1 and
    // take the body's.
    colour(spotAt(j) ? spot : body, d.grey, light, d.alpha);
    glVertex3f(r * std::cos(a0), r * std::sin(a0), -d.rimBelow);
    glVertex3f(r * std::cos(a1), r * std::sin(a1), -d.rimBelow);
    glVertex3f(r * std::cos(a1), r * std::sin(a1), h);
    glVertex3f(r * std::cos(a0), r * std::sin(a0), h);
  }
  glEnd();
  // A covered chip needs only its rim; the return must follow glEnd so that no primitive stays
  // open.
  if (d.covered) return;
  // The top: the spots run in from the edge, an inlay ring inside.
  const float inner = 0.78f * r, inlay = 0.6f * r;
  glBegin(GL_QUADS);
  for (int j = 0; j < n; ++j) {
    const float a0 = angle(j), a1 = angle(j + 1);
    colour(spotAt(j) ? spot : body, d.grey, 1, d.alpha);
    glVertex3f(inner * std::cos(a0), inner * std::sin(a0), h);
    glVertex3f(inner * std::cos(a1), inner * std::sin(a1), h);
    glVertex3f(r * std::cos(a1), r * std::sin(a1), h);
    glVertex3f(r * std::cos(a0), r * std::sin(a0), h);
    colour(d.coin ? body : spot, d.grey, d.coin ? 0.9f : 0.95f, d.alpha);
    glVertex3f(inlay * std::cos(a0), inlay * std::sin(a0), h);
    glVertex3f(inlay * std::cos(a1), inlay * std::sin(a1), h);
    glVertex3f(inner * std::cos(a1), inner * std::sin(a1), h);
    glVertex3f(inner * std::cos(a0), inner * std::sin(a0), h);
  }
  glEnd();
  glBegin(GL_TRIANGLE_FAN);
  colour(body, d.grey, d.coin ? 1.0f : 0.97f, d.alpha);
  glVertex3f(0, 0, h);
  // The inclusive bound gives n + 1 edge points, which the fan needs for n triangles.
  for (int j = 0; j <= n; ++j) glVertex3f(inlay * std::cos(angle(j)), inlay * std::sin(angle(j)), h);
  glEnd();
}

}  // namespace

TChipColour chipTopColour(int ordinal, bool coin) {
  const TRgb c = coin ? coinBody(ordinal) : chipBody(ordinal, 0);
  return {c.r, c.g, c.b};
}

void submitChips(const TChipDrawList& list) {
  if (list.chips.empty()) return;
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  for (const TChipDraw& d : list.chips) {
    // Blending is chosen anew for each chip, since faded and opaque ones may alternate in the
    // list.
    if (d.alpha < 0.9999f) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    drawOne(d);
  }
  glPopMatrix();
  glPopAttrib();
}
