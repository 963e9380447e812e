#include "app/tablelabels.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/handspots.h"
#include "app/netlabels.h"
#include "core/chips.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/resulttexts.h"
#include "core/seatpanels.h"
#include "framework/dialogrender.h"
#include "framework/fonts.h"
#include "framework/graphicsglue.h"
#include "table/carddraw.h"
#include "table/chipdraw.h"
#include "table/chipview.h"
#include "table/labeltext.h"
#include "table/layout.h"
#include "table/scenegl.h"
#include "table/scenemath.h"
#include "table/seatlabels.h"
#include "table/tableshapes.h"
#include "table/tablehooks.h"
#include "table/viewfit.h"

namespace {

constexpr float kPi = 3.14159265f;

// Plates and balloons: dark wood brown under cream text, a thin gold edge.
constexpr float kPlate[3] = {0.16f, 0.10f, 0.05f};
constexpr float kPlateAlpha = 0.82f;
constexpr float kEdge[3] = {0.88f, 0.66f, 0.19f};

TFXLAppGraphics* gfx() {
  return glapp && glapp->graphics && glapp->graphics->hasGLContext() ? glapp->graphics.get() : nullptr;
}

void load(const TMat4& m) {
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(m.m.data());
}

TMat4 currentProjection() {
  TMat4 p;
  glGetFloatv(GL_PROJECTION_MATRIX, p.m.data());
  return p;
}

// Where a name plate's text starts, from the plate's left edge (GL units).
constexpr float kPlateIndent = 0.02f;

// What plates and markers keep free at the window's edges: a little all
// round, and at the right the column of the window's and the bar's buttons.
TViewMargins windowMargins() {
  const float column = (39.0f / static_cast<float>(glapp->aspectFactor()) + 6) / 807;
  return {0.006f, column, 0.006f, 0.006f};
}

// Blackjack's seats sit at the table's rim, and a side seat's plate reached
// the window's edge: it keeps a wider margin there, so it does not read as
// cut off by the frame.
TViewMargins seatPlateMargins(const TSceneEnv& env, int seat) {
  TViewMargins m = windowMargins();
  if (env.gameKind == gkBlackjack && seat >= 2) m.left = std::max(m.left, 0.015f);
  return m;
}

float measure(std::string_view text) { return fontTextWidth(text, false); }

bool handOpen(int seat) {
  const auto& open = tableLink().isHandOpen;
  return open && open(seat, false);
}

// The plates and balloons of the frame being drawn, where the window shows
// them; the mirrored pass keeps none.
std::vector<TPlateBox> g_plates;
std::vector<TPileMark> g_pileMarks;
std::vector<TMeldMark> g_meldMarks;
// The plates of the frame before, while this frame's are drawn.
std::vector<TPlateBox> g_platesBefore;
bool g_keepPlates = false;
// Each seat's plate as the last unmirrored pass drew it (empty: none shown).
std::vector<TPlateBox> g_seatPlates[11];
// The places of the names that come with the pointer, and whether valuelabel
// only measures the plate it would draw into them.
std::vector<TPlateBox> g_namePlaces;
bool g_nameMeasure = false;
// The chips' value labels are drawn before the seats' labels: their plates
// wait here until the labels layer has begun the frame's list anew.
std::vector<TPlateBox> g_chipPlates, g_lastChipPlates;
// The texts on those labels, one to a plate; only the chips' labels keep them.
std::vector<TPlateBox> g_chipTexts, g_lastChipTexts;
bool g_keepTexts = false;
// Whether the frame being drawn drew the chips' labels: a frame without
// chips (another game dealt after Poker) forgets the last ones.
bool g_chipsDrawn = false;

std::vector<TBadgeBox> g_badges;

// Where the sheet from (u0, 0) to (u1, -h) at the current origin lies in the
// window (pixels, y from the top).
bool projectedBox(float u0, float u1, float h, TPlateBox& box) {
  if (!glapp || glapp->drawWidth <= 0 || glapp->drawHeight <= 0) return false;
  TMat4 model;
  glGetFloatv(GL_MODELVIEW_MATRIX, model.m.data());
  const TMat4 projection = currentProjection();
  // The scene's own viewport: a 5:4 window draws it at the left of a wider area.
  GLint vp[4] = {0, 0, glapp->drawWidth, glapp->drawHeight};
  glGetIntegerv(GL_VIEWPORT, vp);
  box = {1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  for (const auto& [u, v] : {std::pair{u0, 0.0f}, {u1, 0.0f}, {u0, -h}, {u1, -h}}) {
    float wx = 0, wy = 0, depth = 0;
    if (!projectToWindow(projection, model, u, v, 0, vp[2], vp[3], wx, wy, depth)) return false;
    const int x = vp[0] + static_cast<int>(wx), y = glapp->drawHeight - vp[1] - static_cast<int>(wy);
    box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
    box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
  }
  return true;
}

// The same, for the frame's list of drawn plates: the mirrored pass keeps none.
bool windowBox(float u0, float u1, float h, TPlateBox& box) { return g_keepPlates && projectedBox(u0, u1, h, box); }

// Whether a plate from the current origin, w wide and h high (GL units),
// would lie under the score list's face. The face is drawn translucent over
// the table, and a side seat's plate behind it made its rows hard to read;
// plates beside the list (Blackjack's outcomes) stay readable and are kept.
bool scoreListShown() {
  if (!glapp || !scoreListDlg || scoreListDlg > glapp->dialogs.model.count()) return false;
  const TFXLDialog& dl = glapp->dialogs.model.dialog(scoreListDlg);
  return dl.shown && dl.width > 0 && dl.height > 0;
}

bool underScoreList(float w, float h) {
  if (!scoreListShown()) return false;
  const TFXLDialog& dl = glapp->dialogs.model.dialog(scoreListDlg);
  TPlateBox b;
  if (!projectedBox(0, w, h, b)) return false;
  const float W = static_cast<float>(glapp->drawWidth) / 807, H = static_cast<float>(glapp->drawHeight) / 607;
  const int x0 = static_cast<int>(static_cast<float>(dl.x) * W), x1 = static_cast<int>(static_cast<float>(dl.x + dl.width) * W);
  const int y0 = static_cast<int>(static_cast<float>(dl.y) * H), y1 = static_cast<int>(static_cast<float>(dl.y + dl.height) * H);
  return b.x0 < x1 && x0 < b.x1 && b.y0 < y1 && y0 < b.y1;
}

void keepPlate(float w, float h) {
  TPlateBox box;
  if (windowBox(0, w, h, box)) g_plates.push_back(box);
}

// A marker or badge picture of `size` (units of 1/639) from the current
// origin, to the right or, for a mirrored twin, to the left.
void keepBadge(int seat, bool badge, int size, bool leftward = false) {
  const float q = static_cast<float>(size) / 639;
  TPlateBox box;
  if (windowBox(leftward ? -q : 0, leftward ? 0 : q, q, box)) g_badges.push_back({seat, badge, box});
}

// A rounded panel from the origin (its top-left corner) to the right and
// down, in units of 1/497; the origin ends moved down by the height.
void roundedPanel(float width, float height, float alpha) {
  const float w = width / 497, h = height / 497;
  if (alpha > 0) keepPlate(w, h);
  const float r = std::min({0.35f * h, 0.5f * w, 14.0f / 497});
  std::vector<std::pair<float, float>> outline;
  const auto corner = [&](float cx, float cy, float from) {
    for (int i = 0; i <= 6; ++i) {
      const float a = (from + 90.0f * static_cast<float>(i) / 6) * kPi / 180;
      outline.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
  };
  corner(w - r, -r, 0);
  corner(r, -r, 90);
  corner(r, -h + r, 180);
  corner(w - r, -h + r, 270);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(kPlate[0], kPlate[1], kPlate[2], kPlateAlpha * alpha);
  glBegin(GL_TRIANGLE_FAN);
  glVertex3f(w / 2, -h / 2, 0);
  for (const auto& [x, y] : outline) glVertex3f(x, y, 0);
  glVertex3f(outline.front().first, outline.front().second, 0);
  glEnd();
  glLineWidth(1.5f);
  glColor4f(kEdge[0], kEdge[1], kEdge[2], 0.9f * alpha);
  glBegin(GL_LINE_LOOP);
  for (const auto& [x, y] : outline) glVertex3f(x, y, 0.0005f);
  glEnd();
  glTranslatef(0, -h, 0);
}

void textOn(TFXLAppGraphics& g, std::string_view text, float size, float alpha) {
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glColor4f(1, 1, 1, alpha);
  g.bindFontTexture();
  g.drawText3D(text, size, alpha, size);
}

float elementFade(int32_t dialog, int32_t element) {
  if (!glapp || !dialog || !element) return 0;
  return glapp->dialogs.model.element(dialog, element).fade.level;
}

// A seat's name label is being drawn (valuelabel keeps it off the result box).
bool g_seatName = false;

void drawSeatLabel(const TSeatLabelView& v) {
  if (!gfx() || !glapp->dialogsDrawn) return;
  const TSceneEnv& env = sceneEnv();
  if (v.seat < 1 || v.seat > kPileCount) return;
  const TMat4 origin = seattransform(env, v.seat, labelPlacement(pileAt(v.seat)), handOpen(v.seat));
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  if (v.nameShown && v.emphasis > 0) {
    TMat4 m = origin;
    m.translate(v.shift, 0, 0);
    m.scale(v.scale, v.scale, v.scale);
    load(m);
    g_seatName = true;
    // A name that comes and goes with the pointer is no plate the hint box
    // keeps off: the box jumped aside whenever the pointer rested on a hand.
    const bool keep = g_keepPlates;
    if (v.nameWithPanel) g_keepPlates = false;
    valuelabel(v.name, v.seat, true, v.emphasis);
    g_keepPlates = keep;
    g_seatName = false;
  }
  if (v.bubbleShown && v.bubbleEmphasis > 0) {
    TMat4 m = origin;
    m.translate(v.bubbleOffset, 0, 0);
    m.scale(v.bubbleScale, v.bubbleScale, v.bubbleScale);
    load(m);
    valuelabel(v.bubbleText, v.seat, true, v.bubbleEmphasis);
  }
  glPopMatrix();
}

// Where a seat's name would stand while the pointer rests on its hand,
// measured, not drawn: the hint box keeps off that place whether the name
// shows or not, so it neither jumps with the pointer nor hides the name.
void namePlace(const TSceneEnv& env, int seat) {
  TSeatLabelView v = seatlabel(seat);
  if (seat < 2 || seat > std::min(env.seatCount, kPileCount) || v.name.size() <= 1) return;
  const TMat4 origin = seattransform(env, seat, labelPlacement(pileAt(seat)), handOpen(seat));
  TMat4 m = origin;
  m.translate(v.shift, 0, 0);
  m.scale(v.scale, v.scale, v.scale);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  load(m);
  g_seatName = g_nameMeasure = true;
  valuelabel(v.name, seat, true, 1.0f);
  g_seatName = g_nameMeasure = false;
  glPopMatrix();
}

// A plate facing the eye with its lower middle at the origin, as high as a
// seat's plate in the window wherever it stands: `pixels` high in a
// viewport `viewHeight` pixels high, its origin `depth` GL units off the eye.
// With a `raise`, its lower edge stands that many plate heights higher.
void facingPlate(TFXLAppGraphics& g, const std::string& text, float pixels, float depth, float viewHeight, float focal,
                 float raise = 0) {
  const float r = 0.6f * 1.1f, size = r * 1.05f;
  const float height = std::round(r * 67.5f * 0.88f), width = std::ceil((g.text3DWidth(text, size) + 0.03f) * 497);
  const float k = pixels * 2 * depth / (viewHeight * focal) / (height / 497);
  glScalef(k, k, k);
  glTranslatef(-width / 497 / 2, height / 497 * (1 + raise), 0);
  roundedPanel(width, height, 1.0f);
  glTranslatef(0.015f, 0.012f, 0.001f);
  textOn(g, text, size, 1.0f);
}

// How wide a facing plate for `text` stands against its height.
float facingPlateAspect(TFXLAppGraphics& g, const std::string& text) {
  const float r = 0.6f * 1.1f, size = r * 1.05f;
  return std::ceil((g.text3DWidth(text, size) + 0.03f) * 497) / std::round(r * 67.5f * 0.88f);
}

// A box in window pixels, y from the bottom as projected.
struct TWindowBox {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void add(float x, float y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
  bool meets(const TWindowBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool empty() const { return x1 < x0; }
};

std::vector<TWindowBox> answerBoxes(const GLint vp[4]);
std::vector<TWindowBox> dialogBoxes(int32_t d, const GLint vp[4]);
// The question line over the answer row as drawn (none while it is hidden).
std::vector<TWindowBox> questionLineBoxes(const GLint vp[4]);

// The share of a meld card's height and width its corner (rank and suit) takes.
constexpr float kCornerShare = 0.32f, kCornerWidth = 0.25f;

// Canasta: the last card of every meld another seat laid carries its
// owner's name on a plate, so the melds of each seat (the partner's among
// the player's own) can be told apart. The plate stands above the card, or
// below it where above it would lie on another card: a meld of the front
// row has the back row's cards just above it, and its plate hid their faces.
// Either way it keeps a clear gap to the answer row, which stands over the
// melds once they fill the middle: a plate touched the row's buttons.
void meldOwnerLabels(const TSceneEnv& env) {
  g_meldMarks.clear();
  TFXLAppGraphics* g = gfx();
  if (!g || env.gameKind != gkCanasta) return;
  const TTableLink& L = tableLink();
  if (!L.meldMode || !L.meldMode()) return;
  TPassState ps;
  ps.drawPass = dpNormal;
  TDrawList list;
  drawpiles(env, ps, -1, list);
  const TMat4 projection = currentProjection();
  GLint vp[4] = {0, 0, glapp->drawWidth, glapp->drawHeight};
  glGetIntegerv(GL_VIEWPORT, vp);
  // Every card as drawn, in viewport pixels (y from the bottom), and the
  // middles of its upper edge and of where it meets the table: the melds
  // stand in the cloth, their lower part sunk below it.
  const TMat4 table = buildTable(env, 6, true).frame;
  const TMat4::Vec3 up = table.applyDir(0, 0, 1), origin = table.apply(0, 0, 0);
  const float eyeSide = -(up.x * origin.x + up.y * origin.y + up.z * origin.z) >= 0 ? 1.0f : -1.0f;
  const auto aboveCloth = [&](const TMat4::Vec3& p) {
    return eyeSide * (up.x * (p.x - origin.x) + up.y * (p.y - origin.y) + up.z * (p.z - origin.z));
  };
  struct TSeen {
    const TCardDraw* card;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    TMat4::Vec3 top{}, foot{};
    float lx = 0, ly = 0, rx = 0, ry = 0;  // the upper edge's ends in the window
    float shown = 1;                        // the share of its height above the cloth
    // The part that shows, round its corners: lower left, upper left, upper
    // right, lower right.
    float qx[4] = {}, qy[4] = {};
    bool holds(float x, float y) const {
      bool neg = false, pos = false;
      for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const float cross = (qx[j] - qx[i]) * (y - qy[i]) - (qy[j] - qy[i]) * (x - qx[i]);
        neg = neg || cross < 0, pos = pos || cross > 0;
      }
      return !(neg && pos);
    }
    // The upper edge's highest point over the columns x0..x1, or at its end
    // nearest to them.
    float edgeTop(float a, float b) const {
      const auto at = [&](float x) { return rx == lx ? std::max(ly, ry) : ly + (ry - ly) * (x - lx) / (rx - lx); };
      const float lo = std::min(lx, rx), hi = std::max(lx, rx);
      const float u = std::clamp(a, lo, hi), v = std::clamp(b, lo, hi);
      return std::max(at(u), at(v));
    }
  };
  std::vector<TSeen> seen;
  for (const TCardDraw& d : list.cards) {
    if (d.pass != dpNormal) continue;
    const float w = d.state.width / 497, h = d.state.height / 497;
    const float below = aboveCloth(d.model.apply(w / 2, 0, 0)), above = aboveCloth(d.model.apply(w / 2, h, 0));
    if (above <= 0 && below <= 0) continue;
    // The lowest part of the sheet that shows, as a share of its height.
    const float v = below >= 0 ? 0 : above <= 0 ? 1 : below / (below - above);
    TSeen c{&d};
    c.shown = 1 - v;
    c.top = d.model.apply(w / 2, h, 0);
    c.foot = d.model.apply(w / 2, v * h, 0);
    bool ok = true;
    for (const float u : {0.0f, w})
      for (const float y : {v * h, h}) {
        const TMat4::Vec3 p = d.model.apply(u, y, 0);
        float wx = 0, wy = 0, depth = 0;
        ok = ok && projectToWindow(projection, TMat4{}, p.x, p.y, p.z, vp[2], vp[3], wx, wy, depth);
        c.x0 = std::min(c.x0, wx), c.y0 = std::min(c.y0, wy), c.x1 = std::max(c.x1, wx), c.y1 = std::max(c.y1, wy);
        if (y == h) (u == 0 ? c.lx : c.rx) = wx, (u == 0 ? c.ly : c.ry) = wy;
        const int k = u == 0 ? (y == h ? 1 : 0) : (y == h ? 2 : 3);
        c.qx[k] = wx, c.qy[k] = wy;
      }
    if (ok) seen.push_back(c);
  }
  const TSpieler& melds = pileAt(12);
  const int oldFont = currentFont;
  currentFont = 2;
  const float pixels = static_cast<float>(vp[3]) / 36;
  // The answer row and the line over it, widened by the gap a plate keeps.
  std::vector<TWindowBox> row = answerBoxes(vp);
  for (const TWindowBox& b : questionLineBoxes(vp)) row.push_back(b);
  const float gap = 0.006f * static_cast<float>(vp[2]) + 2;
  for (TWindowBox& b : row) b.x0 -= gap, b.y0 -= gap, b.x1 += gap, b.y1 += gap;
  const auto onRow = [&row](float x0, float y0, float x1, float y1) {
    TWindowBox plate;
    plate.add(x0, y0), plate.add(x1, y1);
    TWindowBox hit;
    for (const TWindowBox& b : row)
      if (plate.meets(b)) hit.add(b.x0, b.y0), hit.add(b.x1, b.y1);
    return hit;
  };
  // Plates already drawn (the seats', then each meld's as it is placed), in
  // viewport pixels with y from the bottom like the cards.
  std::vector<TWindowBox> plates;
  const auto toViewport = [&](const TPlateBox& p) {
    const float h = static_cast<float>(glapp->drawHeight - vp[1]);
    TWindowBox w;
    w.add(static_cast<float>(p.x0 - vp[0]), h - static_cast<float>(p.y1));
    w.add(static_cast<float>(p.x1 - vp[0]), h - static_cast<float>(p.y0));
    return w;
  };
  for (const TPlateBox& p : g_plates) plates.push_back(toViewport(p));
  // Where each seat's name stands while the pointer rests on its hand, shown
  // or not, so that the plate does not jump as the pointer moves: such a
  // name is no kept plate, and a meld's plate took its place, the seat's
  // name showing half behind its meld's when the pointer came to its hand.
  // It comes and goes, so a plate rather stands there than on a face.
  std::vector<TWindowBox> names;
  for (const TPlateBox& p : g_namePlaces) names.push_back(toViewport(p));
  const auto meldOf = [&](const TCardDraw& d) {
    return d.pile == 12 && !d.backside && d.slot >= 1 && d.slot <= melds.count ? int(pileCardAt(melds, d.slot).place.hi) : 0;
  };
  // A smaller plate where the full one finds no room: still readable.
  const float small = pixels * 0.93f;
  for (const TSeen& c : seen) {
    const TCardDraw& d = *c.card;
    const int meld = meldOf(d);
    if (!meld) continue;
    const TPileCard& rec = pileCardAt(melds, d.slot);
    if (rec.anim.moving || !k12.inUse(meld)) continue;
    const TMeldSlot& m = k12.slot(meld);
    if (m.owner < 2 || m.owner > env.seatCount || m.count < 1 || k12.entry(meld, m.count) != d.slot) continue;
    if (c.top.z >= -0.01f) continue;
    float tx = 0, ty = 0, depth = 0;
    if (!projectToWindow(projection, TMat4{}, c.top.x, c.top.y, c.top.z, vp[2], vp[3], tx, ty, depth)) continue;
    // Window pixels per eye-space unit at the card's top, to carry a place
    // found in the window back onto the table.
    float ux = 0, uy = 0, vx = 0, vy = 0;
    const float e = 0.01f;
    projectToWindow(projection, TMat4{}, c.top.x + e, c.top.y, c.top.z, vp[2], vp[3], ux, uy, depth);
    projectToWindow(projection, TMat4{}, c.top.x, c.top.y + e, c.top.z, vp[2], vp[3], vx, vy, depth);
    const float perX = (ux - tx) / e, perY = (vy - ty) / e;
    if (std::fabs(perX) < 1e-3f || std::fabs(perY) < 1e-3f) continue;
    const std::string name = playerShortName(m.owner);
    TWindowBox own;  // the meld's cards as seen
    for (const TSeen& o : seen)
      if (meldOf(*o.card) == meld) own.add(o.x0, o.y0), own.add(o.x1, o.y1);
    // Where the plate may stand, the nearest first: above the last card,
    // below where it stands in the cloth, beside it to the right, beside the
    // meld's first card to the left; each at full size, then smaller. The
    // first that hides no card's face and no other plate wins; failing that,
    // the one that hides least.
    struct TPlace {
      float cx, y0, h;  // the plate's middle, lower edge and height
      bool onOwn = false;  // on the last card's own face
      float cost = 0;
    };
    std::vector<TPlace> places;
    for (const float h : {pixels, small}) {
      const float half = h * facingPlateAspect(*g, name) / 2;
      const float xs[] = {(c.x0 + c.x1) / 2, c.x1 - half, own.x0 + half, c.x1 + half};
      // Just above the upper edges of the meld's cards beneath the plate: a
      // card leans a little, and a canasta's lower cards peep out above the
      // last.
      const auto above = [&](float x) {
        float top = c.edgeTop(x - half, x + half);
        for (const TSeen& o : seen)
          if (meldOf(*o.card) == meld && o.x0 < x + half && x - half < o.x1)
            top = std::max(top, o.edgeTop(x - half, x + half));
        places.push_back({x, top + 1, h});
      };
      // Right above or below the last card first, then shifted aside.
      above(xs[0]);
      places.push_back({xs[0], c.y0 - h - 1, h});
      for (const float x : std::span(xs).subspan(1)) above(x);
      for (const float x : std::span(xs).subspan(1)) places.push_back({x, c.y0 - h - 1, h});
      const float top = c.edgeTop(c.x1, c.x1);
      for (const float y : {top - h, top - 1.5f * h, top - 2.2f * h}) {
        places.push_back({c.x1 + 2 + half, y, h});
        places.push_back({own.x0 - 2 - half, y, h});
      }
      // Last, on the last card's own face beside or below its corner, from
      // the top down: where the rows crowd so that no cloth is near (a meld
      // between the row behind and a row in front of it), the plate hides a
      // part of its own card that tells nothing its corner does not.
      for (float y = c.y1 - h - 2; y > c.y0; y -= h / 2)
        for (const float x : {c.x1 - half - 2, (c.x0 + c.x1) / 2}) places.push_back({x, y, h, true});
    }
    TPlace* best = nullptr;
    for (TPlace& p : places) {
      const float half = p.h * facingPlateAspect(*g, name) / 2;
      const float x0 = p.cx - half + 1, x1 = p.cx + half - 1, y0 = p.y0 + 1, y1 = p.y0 + p.h - 1;
      // Off the viewport, or on the answer row, counts above any face.
      p.cost = x0 < 0 || y0 < 0 || x1 > vp[2] || y1 > vp[3] || !onRow(x0, y0, x1, y1).empty() ? 1e12f : 0;
      const auto area = [&](float ox0, float oy0, float ox1, float oy1) {
        return std::max(0.0f, std::min(x1, ox1) - std::max(x0, ox0)) * std::max(0.0f, std::min(y1, oy1) - std::max(y0, oy0));
      };
      // A plate on another plate (a meld's or a seat's name) hides a name:
      // worse than any card.
      for (const TWindowBox& o : plates) p.cost += 1e6f * area(o.x0, o.y0, o.x1, o.y1);
      // Where a seat's name comes with the pointer on its hand: better than
      // a face, but no clear place.
      for (const TWindowBox& o : names) p.cost += 10 * area(o.x0, o.y0, o.x1, o.y1);
      // Another seat's hand shows only backs: a plate reaching onto its
      // lower rim hides nothing, and beats one away from its meld (the far
      // row's plates went off to the left under the left seat's hand).
      const auto backOfHand = [&](const TSeen& o) {
        return o.card->backside && o.card->pile >= 2 && o.card->pile <= env.seatCount;
      };
      bool clear = p.cost <= 0;
      for (const TSeen& o : seen) clear = clear && (backOfHand(o) || area(o.x0, o.y0, o.x1, o.y1) <= 0);
      if (clear) {
        best = &p;
        break;
      }
      // Not clear: what the plate hides is what shows where it stands, the
      // nearest card at each pixel of it (of cards as near, the one drawn
      // later, as a meld's next card lies on the one before). A card's face
      // counts in full, even a strip of it with no more than its corner, but
      // for the last card's own off its corner: that tells nothing the
      // corner does not, and a plate on it hides a thirtieth as much as on
      // another face. A face's white rim tells nothing either: a plate that
      // hides no more of other faces than two columns of pixels its height,
      // where it meets a card's edge, costs that sliver a little more than
      // its own card's face; but one on its own card keeps two pixels off
      // every other face, as the card it stands on shows it is no sliver.
      // Pixel by pixel over the plate as drawn, as a sliver of a pixel or
      // two is what tells such a place from one on a face; a place that
      // already costs more than the best so far is left early.
      const float margin = p.onOwn ? 2.0f : 0.0f;
      const float sx0 = p.cx - half - margin, sx1 = p.cx + half + margin, sy0 = p.y0 - margin, sy1 = p.y0 + p.h + margin;
      std::vector<const TSeen*> under;
      for (const TSeen& o : seen)
        if (o.x0 <= sx1 && sx0 <= o.x1 && o.y0 <= sy1 && sy0 <= o.y1) under.push_back(&o);
      // The corner's lower and right edges on the last card, from its upper
      // left corner, of its whole height (the part sunk in the cloth too)
      // and width.
      const float cornerY = c.qy[1] - kCornerShare * (c.qy[1] - c.qy[0]) / std::max(c.shown, 0.2f);
      const float cornerX = c.qx[1] + kCornerWidth * (c.qx[2] - c.qx[1]);
      const int across = std::max(8, static_cast<int>(sx1 - sx0)), upward = std::max(4, static_cast<int>(sy1 - sy0));
      const float dx = (sx1 - sx0) / static_cast<float>(across), dy = (sy1 - sy0) / static_cast<float>(upward);
      float faces = 0;
      for (int i = 0; i < across && !(best && p.cost + 50 * faces >= best->cost); ++i)
        for (int j = 0; j < upward; ++j) {
          const float x = sx0 + dx * (static_cast<float>(i) + 0.5f), y = sy0 + dy * (static_cast<float>(j) + 0.5f);
          const TSeen* front = nullptr;
          for (const TSeen* o : under)
            if (x >= o->x0 && x <= o->x1 && y >= o->y0 && y <= o->y1 && o->holds(x, y) &&
                (!front || o->top.z >= front->top.z))
              front = o;
          if (!front) continue;
          const bool face = !front->card->backside && sheetFacesEye(*front->card);
          const bool ownBody = front == &c && (y < cornerY || x > cornerX);
          if (face && !ownBody)
            faces += dx * dy;
          else
            p.cost += dx * dy * (face ? 30 : 1);
        }
      p.cost += (faces <= (p.onOwn ? 0 : 2 * p.h) ? 50 : 1000) * faces;
      if (!best || p.cost < best->cost) best = &p;
    }
    if (!best) continue;
    if (best->cost >= 1e12f) {
      // Every place lies on the row or off the window: the plate goes just
      // off the row, to the side of it its card stands on.
      const float half = best->h * facingPlateAspect(*g, name) / 2;
      const TWindowBox hit = onRow(best->cx - half + 1, best->y0 + 1, best->cx + half - 1, best->y0 + best->h - 1);
      if (!hit.empty()) best->y0 = ty < (hit.y0 + hit.y1) / 2 ? hit.y0 - best->h + 1 : hit.y1 - 1;
    }
    TMat4 at;
    at.translate(c.top.x + (best->cx - tx) / perX, c.top.y + (best->y0 - ty) / perY, c.top.z);
    load(at);
    const size_t before = g_plates.size();
    glPushMatrix();
    facingPlate(*g, name, best->h, -c.top.z, static_cast<float>(vp[3]), projection.m[5]);
    glPopMatrix();
    if (g_plates.size() > before) {
      g_meldMarks.push_back({meld, g_plates.back()});
      plates.push_back(toViewport(g_plates.back()));
    }
  }
  currentFont = oldFont;
}

// A pile's points plate, `h` by `w` pixels centred on `mid`, moved the least
// way that keeps it clear of the message box (the result box a deal ends
// with): the far seats' piles lie beside the box, and a plate stood on its
// edge or under its face. The shift comes back in eye-space units; false
// where no way off the box stays inside the window.
bool offMessageBox(const TMat4& projection, const GLint vp[4], const TMat4::Vec3& mid, float h, float w, float& dx,
                   float& dy) {
  dx = dy = 0;
  const std::vector<TWindowBox> boxes = dialogBoxes(glapp->dialogs.ids.messageDialog, vp);
  if (boxes.empty()) return true;
  float tx = 0, ty = 0, ux = 0, uy = 0, vx = 0, vy = 0, depth = 0;
  const float e = 0.01f;
  if (!projectToWindow(projection, TMat4{}, mid.x, mid.y, mid.z, vp[2], vp[3], tx, ty, depth) ||
      !projectToWindow(projection, TMat4{}, mid.x + e, mid.y, mid.z, vp[2], vp[3], ux, uy, depth) ||
      !projectToWindow(projection, TMat4{}, mid.x, mid.y + e, mid.z, vp[2], vp[3], vx, vy, depth))
    return true;
  const float perX = (ux - tx) / e, perY = (vy - ty) / e;
  if (std::fabs(perX) < 1e-3f || std::fabs(perY) < 1e-3f) return true;
  const float gap = std::max(4.0f, h / 4);
  TWindowBox box = boxes.front();
  box.x0 -= gap, box.y0 -= gap, box.x1 += gap, box.y1 += gap;
  TWindowBox plate;
  plate.add(tx - w / 2, ty - h / 2), plate.add(tx + w / 2, ty + h / 2);
  if (!plate.meets(box)) return true;
  // Left, right, down, up: the shortest that leaves the plate in the window.
  const float moves[4][2] = {{box.x0 - plate.x1, 0}, {box.x1 - plate.x0, 0}, {0, box.y0 - plate.y1}, {0, box.y1 - plate.y0}};
  float best = -1;
  for (const auto& m : moves) {
    const float x0 = plate.x0 + m[0], x1 = plate.x1 + m[0], y0 = plate.y0 + m[1], y1 = plate.y1 + m[1];
    if (x0 < 0 || y0 < 0 || x1 > static_cast<float>(vp[2]) || y1 > static_cast<float>(vp[3])) continue;
    const float length = std::fabs(m[0]) + std::fabs(m[1]);
    if (best >= 0 && length >= best) continue;
    best = length;
    dx = m[0] / perX, dy = m[1] / perY;
  }
  return best >= 0;
}

// Schnapsen and Jass: the top card of every trick pile carries the points
// its seat has won, on a plate facing the eye as high as a seat's plate.
void trickPileMarks(const TSceneEnv& env) {
  g_pileMarks.clear();
  TFXLAppGraphics* g = gfx();
  const TTableLink& L = tableLink();
  const auto& points = env.gameKind == gkSchnapsen ? L.schnapsenPointsText
                       : env.gameKind == gkJass    ? L.jassPilePointsText
                                                   : std::function<void(int, std::string&)>{};
  if (!g || !points) return;
  const TMat4 projection = currentProjection();
  GLint vp[4] = {0, 0, glapp->drawWidth, glapp->drawHeight};
  glGetIntegerv(GL_VIEWPORT, vp);
  // A seat plate's height, and no less where the window is small: the
  // points are what the player reads off the pile.
  const float pixels = std::max(static_cast<float>(vp[3]) / 36, 17.0f);
  const int oldFont = currentFont;
  currentFont = 2;
  const int last = env.gameKind == gkJass ? 10 : 8;
  for (int pile = 7; pile <= last; ++pile) {
    const TSpieler& sp = pileAt(pile);
    if (sp.count < 1 || pileCardAt(sp, sp.count).anim.moving) continue;
    std::string text;
    points(pile, text);
    if (text.empty()) continue;
    TPassState ps;
    ps.drawPass = dpNormal;
    TDrawList list;
    drawpiles(env, ps, pile, list);
    for (const TCardDraw& d : list.cards) {
      if (d.pile != pile || d.slot != sp.count || d.pass != dpNormal || !sheetFacesEye(d)) continue;
      const TMat4::Vec3 mid = d.model.apply(d.state.width / 497 / 2, d.state.height / 497 / 2, 0);
      if (mid.z >= -0.01f) break;
      float dx = 0, dy = 0;
      if (!offMessageBox(projection, vp, mid, pixels, pixels * facingPlateAspect(*g, text), dx, dy)) break;
      TMat4 at;
      at.translate(mid.x + dx, mid.y + dy, mid.z);
      load(at);
      const size_t before = g_plates.size();
      glPushMatrix();
      facingPlate(*g, text, pixels, -mid.z, static_cast<float>(vp[3]), projection.m[5], -0.5f);
      glPopMatrix();
      if (g_plates.size() > before) g_pileMarks.push_back({pile, text, g_plates.back()});
      break;
    }
  }
  currentFont = oldFont;
}

void drawLabelsLayer(int pass) {
  if (!gfx() || !glapp->dialogsDrawn) return;
  const TSceneEnv& env = sceneEnv();
  const bool reflect = pass == 4;
  if (!reflect) g_platesBefore.swap(g_plates), g_plates.clear(), g_badges.clear(), g_namePlaces.clear();
  g_keepPlates = !reflect;
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  const int seats = std::clamp(env.seatCount, 0, 10);
  for (int seat = 1; seat <= seats; ++seat) {
    turnmarker(env, seat, 0, reflect);
    nameplate(env, seat, reflect);
    if (!reflect && env.gameKind != gkBlackjack) drawseatlabel(seat), namePlace(env, seat);
    // A remote player's chat lines above the seat.
    const TNetSeatLabels& net = netSeatLabels();
    if (!reflect && net.active && !net.chat[seat].empty()) {
      glPushMatrix();
      load(chatBalloonOrigin(env, seat, seatlabeltransform(env, seat, labelPlacement(pileAt(seat)), false)));
      chatballoon(env, net.chat[seat], seat, net.chatAlpha[seat]);
      glPopMatrix();
    }
  }
  glPopMatrix();
  if (!reflect) {
    glPushMatrix();
    meldOwnerLabels(env);
    glPopMatrix();
    glPushMatrix();
    trickPileMarks(env);
    glPopMatrix();
  }
  g_keepPlates = false;
  if (!reflect) {
    g_plates.insert(g_plates.end(), g_chipPlates.begin(), g_chipPlates.end());
    g_chipPlates.clear();
    if (!g_chipsDrawn) g_lastChipPlates.clear(), g_lastChipTexts.clear();
    g_chipsDrawn = false;
  }
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
}

}  // namespace

void chipValueLabels(const std::vector<TChipLabel>& labels) {
  glMatrixMode(GL_MODELVIEW);
  g_chipPlates.clear();
  g_chipTexts.clear();
  std::swap(g_plates, g_chipPlates);
  g_keepPlates = g_keepTexts = true;
  for (const TChipLabel& l : labels) {
    // Another seat's label lies on the cloth behind the bank's columns: it is never hidden.
    const bool seat = (l.owner >= 2 && l.owner <= 6) || l.overChips;
    if (seat) glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    glLoadMatrixf(l.model.m.data());
    valuelabel(l.text, l.owner, false, l.size);
    glPopMatrix();
    if (seat) glEnable(GL_DEPTH_TEST);
  }
  g_keepPlates = g_keepTexts = false;
  std::swap(g_plates, g_chipPlates);
  g_lastChipPlates = g_chipPlates;
  g_lastChipTexts = g_chipTexts;
  g_chipsDrawn = true;
}

const std::vector<TPlateBox>& drawnPlates() { return g_plates; }
const std::vector<TPlateBox>& drawnSeatPlates(int seat) {
  static const std::vector<TPlateBox> none;
  return seat >= 1 && seat <= 10 ? g_seatPlates[seat] : none;
}
const std::vector<TPlateBox>& namePlaces() { return g_namePlaces; }
const std::vector<TPileMark>& drawnPileMarks() { return g_pileMarks; }
const std::vector<TMeldMark>& drawnMeldMarks() { return g_meldMarks; }
const std::vector<TBadgeBox>& drawnBadges() { return g_badges; }
const std::vector<TPlateBox>& drawnChipPlates() { return g_lastChipPlates; }
const std::vector<TPlateBox>& drawnChipTexts() { return g_lastChipTexts; }

void installTableLabels() {
  sceneRenderer().drawLabels = drawLabelsLayer;
  seatPanelHost.drawLabel = drawSeatLabel;
}

namespace {
// Another seat's hand lies open before it: slid out to its seat, or shown
// face up, when a deal ends. Poker places its showdown's plates and markers
// above the shown hands itself.
bool laidOpen(const TSceneEnv& env, int seat) {
  return env.gameKind != gkPoker && seat >= 2 && seat <= std::min(env.seatCount, 10) &&
         (handOpen(seat) || pileAt(seat).slide.active);
}
TViewShift clearOfHandAndAnswers(const TSceneEnv& env, int seat, const TMat4& plain, float x0, float y0, float x1, float y1,
                                 TViewShift into, const TMat4& inner = TMat4{}, bool offMessage = false,
                                 bool offEverything = false, bool offLine = false, bool offOwnHand = false,
                                 const std::vector<TPlateBox>& offPlates = {}, bool nearestSide = false,
                                 bool offHint = false);
}  // namespace

void valuelabel(const std::string& text, int seat, bool bold, float alpha) {
  TFXLAppGraphics* g = gfx();
  if (!g || !glapp->dialogsDrawn || text.empty()) return;
  const int oldFont = currentFont;
  currentFont = 2;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslated(0.08, 0.15, 0.07);
  glRotatef(bold || sceneEnv().gameKind == gkPoker ? 60.0f : 45.0f, 1, 0, 0);
  const TValueLabelText t = valueLabelText(text);
  const float width = measure(t.text);
  if (t.centred) glTranslatef(-0.018f * width, 0, 0);
  const float r = 0.6f * 1.1f;
  const float w = bold ? r * (0.07f * width + 0.12f) : (0.07f * width + 0.1f) * r * 0.97f;
  if (seat == 77) {
    glRotatef(180, 0, 1, 0);
    glRotatef(-75, 1, 0, 0);
    glTranslatef(-80.0f / 639, 0, 0);
  }
  const float height = std::round(r * 67.5f * 0.88f);
  // The plate holds its text whole: the measure it is sized by grows more
  // slowly than the drawn letters, and a long label's last ones stood beyond it.
  const float size = r * 1.05f, indent = bold ? 0.009f : 0.0f;
  const float drawn = g->text3DWidth(t.text, size);
  const float plateWidth = std::max(std::round(w * 497 - 8), std::ceil((indent + drawn + 0.004f) * 497));
  // The opponents' names stand while a deal's result box is up, so that the
  // player can tell whom it names: the side seats' names lay under its edge.
  // Found from a place inside the window: a side seat's name stood past the
  // window's edge, cut off under the window's buttons.
  if (g_seatName && seat >= 2) {
    TMat4 plain;
    glGetFloatv(GL_MODELVIEW_MATRIX, plain.m.data());
    const TViewShift into =
        shiftIntoView(currentProjection(), plain, TMat4{}, 0, -height / 497, plateWidth / 497, 0, windowMargins());
    // Nor on its own seat's plate or those before it.
    std::vector<TPlateBox> plates;
    for (int s2 = 1; s2 <= std::min(seat, 10); ++s2) plates.insert(plates.end(), g_seatPlates[s2].begin(), g_seatPlates[s2].end());
    const TViewShift v = clearOfHandAndAnswers(sceneEnv(), seat, plain, 0, -height / 497, plateWidth / 497, 0, into, {},
                                               true, false, false, false, plates);
    glTranslatef(v.x, v.y, 0);
  }
  if (g_nameMeasure) {
    TPlateBox box;
    if (projectedBox(0, plateWidth / 497, height / 497, box)) g_namePlaces.push_back(box);
    glPopMatrix();
    currentFont = oldFont;
    return;
  }
  if (underScoreList(plateWidth / 497, height / 497)) {
    glPopMatrix();
    currentFont = oldFont;
    glEnable(GL_LIGHTING);
    return;
  }
  roundedPanel(plateWidth, height, alpha);
  glTranslatef(0, 0.012f, 0.001f);
  if (bold) glTranslated(indent, 0.004, 0);
  if (g_keepTexts && alpha > 0) {
    TPlateBox box;
    if (windowBox(0, drawn, -0.07f * size, box)) g_chipTexts.push_back(box);
  }
  textOn(*g, t.text, size, alpha);
  glPopMatrix();
  currentFont = oldFont;
  glEnable(GL_LIGHTING);
  glDepthFunc(GL_LEQUAL);
}

// The share of its usual size the player's own plate has in Schnapsen.
constexpr float kSchnapsenOwnPlate = 0.5f;

void nameplate(const TSceneEnv& env, int seat, bool reflect) {
  TFXLAppGraphics* g = gfx();
  if (seat >= 1 && seat <= 10 && !reflect) g_seatPlates[seat].clear();
  if (!g || !glapp->dialogsDrawn || seat < 1 || seat > 10 || !ipanelDlg || !seatLabelIds[seat]) return;
  const int32_t el = seatLabelIds[seat];
  std::string t = plateCaption(glapp->readCaption(ipanelDlg, el));
  const bool shown = glapp->isShown(ipanelDlg, el);
  // A network seat's status replaces its text and shows its plate.
  bool forced = false;
  if (const TNetSeatLabels& net = netSeatLabels(); net.active) {
    const std::string status = seatstatustext(t, 1, net.status[seat]);
    if (status != t) {
      t = status;
      forced = !t.empty();
    }
  }
  if (!(shown || forced) || t.empty() || t == "?") return;
  // The score list holds every seat's points: while it is up the seats'
  // plates go, all of them. Only those under its face went before, and a
  // seat's "18 Punkte" above it stood alone at the window's top edge.
  // Blackjack's outcomes are read beside the list and stay.
  if (runningKind(env.gameKind) != gkBlackjack && scoreListShown()) return;
  const int oldFont = currentFont;
  currentFont = 2;
  TPlateSplitParams sp;
  sp.poker = env.gameKind == gkPoker;
  sp.playerCount = env.seatCount;
  sp.seat = seat;
  sp.topView = env.cameraMode == cmTop;
  sp.seatClass = static_cast<int>(seatclass(seat));
  const TPlateLines lines = splitPlateText(t, sp, measure);
  float s = seat == 1 && lines.size == 0.8f ? 0.6f : lines.size;
  // Schnapsen's closer plate stands between the talon, the trick and the
  // hand: at the size the opponent's looks from afar, not twice as high.
  if (seat == 1 && runningKind(env.gameKind) == gkSchnapsen) s *= kSchnapsenOwnPlate;
  const int c = lines.lines;
  const TSpieler& pile = pileAt(seat);
  TMat4 m = namePlateOrigin(env, seat, seatlabeltransform(env, seat, labelPlacement(pile), reflect));
  float W = (0.07f * std::max(measure(lines.first), measure(lines.second)) + 0.12f) * s;
  if (env.gameKind == gkTolb && env.cameraMode == cmSide && seat >= 2) {
    W *= 1.15f * 0.92f;
    s *= 1.15f * 0.92f;
  }
  const float alpha = forced ? 1.0f : elementFade(ipanelDlg, el);
  const bool open = (handOpen(seat) || pile.slide.active) && !(env.gameKind == gkTolb && env.cameraMode == cmTop);
  // The plate holds its text whole, with the indent's margin after it as
  // before it: the measure it is sized by runs short of the drawn letters on
  // a long remark.
  const float drawn = std::max(g->text3DWidth(lines.first, s), c == 2 ? g->text3DWidth(lines.second, s) : 0.0f);
  W = std::max(W, (2 * kPlateIndent + drawn) / (open ? 1.0f : 0.95f));
  const TMat4 plain =
      reflect ? namePlateOrigin(env, seat, seatlabeltransform(env, seat, labelPlacement(pile), false)) : m;
  const TMat4 frame = namePlateFrame(env, seat, plain, open, W);
  {
    // The plate kept inside the window (a long remark of a seat at the edge
    // reaches beyond a small window); found on the plate's unmirrored place,
    // so its reflection follows it.
    const float pw = open ? W : W * 0.95f;
    const float ph = s * 67.5f * static_cast<float>(c) / 497 * (open ? 1.0f : 0.95f * 0.88f);
    TViewShift v = shiftIntoView(currentProjection(), plain, frame, 0, -ph, pw, 0, seatPlateMargins(env, seat));
    // The player's own words stand above his cards, where the answer row
    // comes: a bid said as the next question opens lay under its buttons.
    // His plate keeps off the question line as well: Old Maid's refusal
    // line, which stands over the hand, lay on his "Paar (4)".
    // Moved off them it takes the nearest clear side of the hand or of the
    // row: tried beside the hand first, "Ich spiele" stood far right of the
    // cards when a single answer button lay on its place.
    if (seat == 1 || env.gameKind == gkBlackjack)
      // Every seat's cards lie open before it, the dealer's too: a plate
      // keeps off its own seat's cards and goes beside them. Kept off the
      // money alone, a busted right seat's plate went to the middle of the
      // table, away from the hand it told of.
      v = clearOfHandAndAnswers(env, seat, plain, 0, -ph, pw, 0, v, frame, false, false, seat == 1,
                                seat != 1 && env.gameKind == gkBlackjack, {}, seat == 1);
    // A hand laid open when a deal ends keeps its seat's plate off its cards
    // and off the result box: Mau-Mau's "41 Punkte" lay over the hand it counted.
    // Nor on the plates of the seats before it: Schwimmen's right seat,
    // moved off its cards, covered the top seat's "19 Punkte".
    else if (laidOpen(env, seat)) {
      std::vector<TPlateBox> before;
      for (int s2 = 1; s2 < seat; ++s2) before.insert(before.end(), g_seatPlates[s2].begin(), g_seatPlates[s2].end());
      v = clearOfHandAndAnswers(env, seat, plain, 0, -ph, pw, 0, v, frame, true, false, false, false, before);
    }
    // Poker's two hole cards stand upright and high while they are hidden: a
    // seat's words ("Passt") lay over their upper corner, at the small window
    // where the window's buttons pushed the right seat's plate onto them.
    else if (env.gameKind == gkPoker && seat >= 2 && pile.count > 0 && !open) {
      v = clearOfHandAndAnswers(env, seat, plain, 0, -ph, pw, 0, v, frame, false, false, false, true, {});
    }
    m.translate(v.x, v.y, 0);
    // Its reflection goes with it: both are judged on the unmirrored place.
    load(TMat4(plain).translate(v.x, v.y, 0).mul(frame));
    if (underScoreList(pw, ph)) {
      currentFont = oldFont;
      return;
    }
  }
  load(TMat4(m).mul(frame));
  const size_t platesBefore = g_plates.size();
  if (open) {
    roundedPanel(std::round(W * 497), std::round(s * 67.5f * static_cast<float>(c)), alpha);
  } else {
    roundedPanel(std::round(W * 497 * 0.95f), std::round(static_cast<float>(c) * s * 67.5f * 0.95f * 0.88f), alpha);
    glTranslated(0, -0.00626, 0);
  }
  if (!reflect && g_plates.size() > platesBefore) g_seatPlates[seat].push_back(g_plates.back());
  glTranslated(kPlateIndent, 0.012, 0.001);
  if (c == 2) {
    glTranslated(0, s * 0.07 * 1.75, 0);
    textOn(*g, lines.first, s, alpha);
    glTranslated(0, -s * 0.07 * 1.4, 0);
    textOn(*g, lines.second, s, alpha);
  } else {
    textOn(*g, lines.first, s, alpha);
  }
  currentFont = oldFont;
  glDepthFunc(GL_LEQUAL);
}

void badgemark(float alpha) {
  if (!gfx() || badgeMarkTex < 1) return;
  glTranslatef(5.0f / 639, -30.0f / 639, 2.0f / 639);
  glapp->graphics->renderer->panels.drawTexQuadAt(badgeMarkTex, 25, 25, alpha, 0, 0);
  glTranslatef(-5.0f / 639, 30.0f / 639, -2.0f / 639);
}

int32_t badgeTexture(const TSeatBadge& b) {
  if (b.picture == bpSuit) return b.suit >= 1 && b.suit <= 4 ? badgeSuitTex[b.suit] : 0;
  return b.picture < 6 ? badgeTex[b.picture] : 0;
}

namespace {

// The cards of a seat's hand (the local player's unless told) as the window draws them.
std::vector<TWindowBox> handBoxes(const TSceneEnv& env, int w, int h, int seat = 1) {
  std::vector<TWindowBox> out;
  if (w <= 0 || h <= 0) return out;
  for (const TProjectedCard& c : projectedCards(env, w, h, seat)) {
    if (c.pass != dpNormal || c.pile != seat || !c.whole()) continue;
    TWindowBox b;
    for (const TWindowPoint& k : c.corner) b.add(k.x, k.y);
    out.push_back(b);
  }
  return out;
}

// The answer row's shown buttons and pictures (the bid's or stake's "+" and
// "-" too), in window pixels of the scene's viewport `vp`, y from the bottom
// as projected: the in-game dialog spans the whole window, 807 x 607 units.
std::vector<TWindowBox> answerBoxes(const GLint vp[4]) {
  std::vector<TWindowBox> out;
  if (!ingameDlg || !glapp->dialogs.model.dialog(ingameDlg).shown) return out;
  const TFXLDialog& dl = glapp->dialogs.model.dialog(ingameDlg);
  const float W = static_cast<float>(glapp->drawWidth) / 807, H = static_cast<float>(glapp->drawHeight) / 607;
  const auto x = [&](int u) { return static_cast<float>(u) * W - static_cast<float>(vp[0]); };
  const auto y = [&](int v) { return static_cast<float>(glapp->drawHeight - vp[1]) - static_cast<float>(v) * H; };
  for (int e = 1; e <= dl.elementCount; ++e) {
    const TFXLElement& el = dl.el(e);
    if (!el.visible || (el.kind != ekButton && el.kind != ekPicture) || el.width <= 0 || el.height <= 0) continue;
    TWindowBox b;
    b.add(x(dl.x + el.x), y(dl.y + el.y));
    b.add(x(dl.x + el.x + el.width), y(dl.y + el.y + el.height));
    out.push_back(b);
  }
  return out;
}

std::vector<TWindowBox> questionLineBoxes(const GLint vp[4]) {
  if (!answerTextId || !glapp->isShown(ingameDlg, answerTextId) || !glapp->graphics || !glapp->graphics->renderer)
    return {};
  const TFXLDialogRenderer::TPlateArea a = glapp->graphics->renderer->plateArea(ingameDlg, answerTextId);
  if (a.x0 >= a.x1) return {};
  const float W = static_cast<float>(glapp->drawWidth) / 807, H = static_cast<float>(glapp->drawHeight) / 607;
  TWindowBox b;
  b.add(a.x0 * W - static_cast<float>(vp[0]), static_cast<float>(glapp->drawHeight - vp[1]) - a.y0 * H);
  b.add(a.x1 * W - static_cast<float>(vp[0]), static_cast<float>(glapp->drawHeight - vp[1]) - a.y1 * H);
  return {b};
}

// A dialog while it shows (the message box, the result box a deal ends with,
// the hint box), in the same pixels as the answer row's buttons.
std::vector<TWindowBox> dialogBoxes(int32_t d, const GLint vp[4]) {
  if (d <= 0 || !glapp->dialogs.model.dialog(d).shown) return {};
  const TFXLDialog& dl = glapp->dialogs.model.dialog(d);
  const float W = static_cast<float>(glapp->drawWidth) / 807, H = static_cast<float>(glapp->drawHeight) / 607;
  TWindowBox b;
  b.add(static_cast<float>(dl.x) * W - static_cast<float>(vp[0]),
        static_cast<float>(glapp->drawHeight - vp[1]) - static_cast<float>(dl.y) * H);
  b.add(static_cast<float>(dl.x + dl.width) * W - static_cast<float>(vp[0]),
        static_cast<float>(glapp->drawHeight - vp[1]) - static_cast<float>(dl.y + dl.height) * H);
  return {b};
}

// A seat's marker row, once moved into the window by `into`, kept off the
// answer row (Tolb's bid arrow lay on its "+") and, for the local player,
// off his hand: the row below the hand lies on its lower cards wherever the
// hand is drawn low and wide (at 1920 x 1080 the "Re" stood on the middle
// cards). Off the hand it goes beside the hand, at the right where there is
// room, else at the left, else just above the cards; off the answer row to
// whichever side of the row is nearest, so it still stands by its seat.
// With `nearestSide` the sides of the hand and of the row count alike, the
// nearest first: the player's plate stays by his cards.
TViewShift clearOfHandAndAnswers(const TSceneEnv& env, int seat, const TMat4& plain, float x0, float y0, float x1, float y1,
                       TViewShift into, const TMat4& inner, bool offMessage, bool offEverything, bool offLine,
                       bool offOwnHand, const std::vector<TPlateBox>& offPlates, bool nearestSide,
                       bool offHint) {
  GLint vp[4] = {0, 0, glapp->drawWidth, glapp->drawHeight};
  glGetIntegerv(GL_VIEWPORT, vp);
  // Another seat's hand laid open before it is kept off like the player's
  // own: Old Maid's loser had his name on the last card he held. So is a
  // computer seat's hand with `offOwnHand` (its turn marker lay on the cards
  // of Mau-Mau's left seat and Old Maid's right seat).
  const std::vector<TWindowBox> cards = seat == 1 || (!offEverything && (offOwnHand || laidOpen(env, seat)))
                                            ? handBoxes(env, vp[2], vp[3], seat)
                                            : std::vector<TWindowBox>{};
  // With `offEverything` (a turn marker) also off every seat's hand and the
  // cards in the middle, the hint box, the message box and the plates: the
  // marker lay under the hint box, under the player's own words and, moved
  // off a message box, on the left opponent's hand. Each pile counts as one
  // box, so that the marker goes beside it rather than between its cards.
  std::vector<TWindowBox> others, plates;
  for (const TPlateBox& p : offPlates) {
    TWindowBox b;
    b.add(static_cast<float>(p.x0 - vp[0]), static_cast<float>(glapp->drawHeight - vp[1] - p.y1));
    b.add(static_cast<float>(p.x1 - vp[0]), static_cast<float>(glapp->drawHeight - vp[1] - p.y0));
    plates.push_back(b);
  }
  if (offEverything) {
    std::map<int, TWindowBox> hands;
    for (const TProjectedCard& c : projectedCards(env, vp[2], vp[3]))
      if (c.pass == dpNormal && ((c.pile >= 1 && c.pile <= std::min(env.seatCount, 10)) || (c.pile >= 11 && c.pile <= 16)) &&
          c.whole())
        for (const TWindowPoint& k : c.corner) hands[c.pile].add(k.x, k.y);
    for (const auto& [pile, box] : hands) others.push_back(box);
    for (const int32_t d : {glapp->dialogs.ids.messageDialog, int32_t(helpPanelDlg)})
      for (const TWindowBox& b : dialogBoxes(d, vp)) others.push_back(b);
    for (const TPlateBox& p : g_platesBefore) {
      TWindowBox b;
      b.add(static_cast<float>(p.x0 - vp[0]), static_cast<float>(glapp->drawHeight - vp[1] - p.y1));
      b.add(static_cast<float>(p.x1 - vp[0]), static_cast<float>(glapp->drawHeight - vp[1] - p.y0));
      others.push_back(b);
    }
  } else if (offHint) {
    // Every game's turn marker keeps off the hint box, not only Tolb's: the
    // box is drawn over the table, and Romm�'s arrow of the seat on turn lay
    // half under it.
    for (const TWindowBox& b : dialogBoxes(helpPanelDlg, vp)) others.push_back(b);
  }
  // The table's piles and the trick: a deck, a talon, a trump card, a board.
  // The player's plate went beside his hand onto them (Poker's deck at
  // 640 x 480, Schnapsen's talon and the card led).
  std::vector<TWindowBox> table;
  std::map<int, TWindowBox> piles;  // the same, one box a pile, to stand beside
  // Other seats' hands laid open count with them: a plate moved off its own
  // hand or off the result box lay on the next seat's open cards.
  for (const TProjectedCard& c : projectedCards(env, vp[2], vp[3]))
    if (c.pass == dpNormal && c.whole() &&
        ((c.pile > env.seatCount && c.pile <= kPileCount) ||
         (!offEverything && c.pile != seat && (laidOpen(env, c.pile) || (c.pile == 1 && !offPlates.empty()))) ||
         // The bank's plate, moved off its rack, keeps off the seats' hands beside it.
         (offOwnHand && env.gameKind == gkBlackjack && c.pile >= 1 && c.pile <= env.seatCount && c.pile != seat))) {
      TWindowBox b;
      for (const TWindowPoint& k : c.corner) b.add(k.x, k.y), piles[c.pile].add(k.x, k.y);
      table.push_back(b);
    }
  std::vector<TWindowBox> answers = answerBoxes(vp);
  // The player's turn marker keeps off the question line over the row as
  // well: Rommé's disc lay on the left end of "0 von 40 Punkten zum
  // Auslegen". The other seats' markers stay by their hands.
  if (offLine)
    for (const TWindowBox& b : questionLineBoxes(vp)) answers.push_back(b);
  // The result box lies over the table like the row: the player's own label
  // (Poker's hand, Schwimmen's points) lay under its edge.
  if (seat == 1 || offMessage)
    for (const TWindowBox& b : dialogBoxes(glapp->dialogs.ids.messageDialog, vp)) answers.push_back(b);
  // Blackjack's outcomes are read beside the score list: a plate under its
  // face (the player's own at 640 x 480) goes beside it rather than away.
  if (env.gameKind == gkBlackjack && scoreListDlg <= glapp->dialogs.model.count())
    for (const TWindowBox& b : dialogBoxes(scoreListDlg, vp)) answers.push_back(b);
  const float w = static_cast<float>(vp[2]), h = static_cast<float>(vp[3]);
  const float gap = 0.006f * w;
  // Blackjack's money labels stand beside every seat's plate: a seat's plate
  // with an outcome ("Überkauft (23)", "Unentschieden (20 : 20)") grows wide and
  // lay on the money. They were drawn earlier in this frame; here they count
  // a little wider, so that a plate does not touch one either.
  std::vector<TWindowBox> money;
  if (env.gameKind == gkBlackjack)
    for (const TPlateBox& p : g_chipPlates) {
      TWindowBox b;
      b.add(static_cast<float>(p.x0 - vp[0]) - gap, static_cast<float>(glapp->drawHeight - vp[1] - p.y1) - gap);
      b.add(static_cast<float>(p.x1 - vp[0]) + gap, static_cast<float>(glapp->drawHeight - vp[1] - p.y0) + gap);
      money.push_back(b);
    }
  // The bank's chip rack behind the dealer's cards: the dealer's tilted plate
  // ("Die Bank hat 19 Punkte") lay on its columns. Taken as one box, so that
  // a plate goes beside the rack rather than between its columns.
  if (env.gameKind == gkBlackjack) {
    TChipDrawList list;
    buildChipDrawList(env, dpNormal, list);
    const TMat4 projection = currentProjection();
    TWindowBox rack;
    for (const TChipDraw& d : list.chips) {
      if (d.owner != kChipBank) continue;
      for (const float z : {-d.rimBelow, d.thickness})
        for (int k = 0; k < 8; ++k) {
          const float a = static_cast<float>(k) * kPi / 4;
          float wx = 0, wy = 0, depth = 0;
          if (projectToWindow(projection, d.model, d.radius * std::cos(a), d.radius * std::sin(a), z, vp[2], vp[3], wx,
                              wy, depth))
            rack.add(wx, wy);
        }
    }
    if (!rack.empty()) {
      rack.add(rack.x0 - gap, rack.y0 - gap), rack.add(rack.x1 + gap, rack.y1 + gap);
      money.push_back(rack);
    }
  }
  if (cards.empty() && answers.empty() && money.empty() && table.empty() && others.empty() && plates.empty())
    return into;
  const TMat4 projection = currentProjection();
  const TViewMargins edge = seatPlateMargins(env, seat);
  // Off the piles where a place allows, else at least off the rest.
  bool offTable = true, keepOffPlates = false;
  const auto boxAt = [&](TViewShift s, TWindowBox& b) {
    TMat4 mv = plain;
    mv.translate(s.x, s.y, 0).mul(inner);
    for (float x : {x0, x1})
      for (float y : {y0, y1}) {
        float wx = 0, wy = 0, depth = 0;
        if (!projectToWindow(projection, mv, x, y, 0, vp[2], vp[3], wx, wy, depth)) return false;
        b.add(wx, wy);
      }
    return true;
  };
  const auto clear = [&](TViewShift s) {
    TWindowBox b;
    if (!boxAt(s, b)) return false;
    if (b.x0 < edge.left * w - 1 || b.x1 > (1 - edge.right) * w + 1 || b.y0 < edge.bottom * h - 1 ||
        b.y1 > (1 - edge.top) * h + 1)
      return false;
    // A place that only just misses a box still reads as lying on it: the
    // plate's frame is drawn a pixel wider than its sheet, and Schnapsen's
    // "Hat den Talon gesperrt" sat on the led card's upper edge.
    const float touch = 2;
    b.add(b.x0 - touch, b.y0 - touch), b.add(b.x1 + touch, b.y1 + touch);
    const auto meets = [&b](const TWindowBox& c) { return b.meets(c); };
    return std::none_of(cards.begin(), cards.end(), meets) && std::none_of(answers.begin(), answers.end(), meets) &&
           std::none_of(money.begin(), money.end(), meets) && std::none_of(others.begin(), others.end(), meets) &&
           (!offTable || std::none_of(table.begin(), table.end(), meets)) &&
           (!keepOffPlates || std::none_of(plates.begin(), plates.end(), meets));
  };
  // The nearest clear place on a grid, of half the marker's size, of a
  // quarter of a plate's width and half its height.
  const auto nearestOnGrid = [&](TViewShift& found) {
    const float side = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 2;
    const float dx = offEverything ? side : std::abs(x1 - x0) / 4, dy = offEverything ? side : std::abs(y1 - y0) / 2;
    const float r = (dx / dy) * (dx / dy);
    std::vector<std::pair<int, int>> grid;
    for (int i = -24; i <= 24; ++i)
      for (int j = -24; j <= 24; ++j) grid.emplace_back(i, j);
    std::stable_sort(grid.begin(), grid.end(), [r](const auto& a, const auto& b) {
      return r * static_cast<float>(a.first * a.first) + static_cast<float>(a.second * a.second) <
             r * static_cast<float>(b.first * b.first) + static_cast<float>(b.second * b.second);
    });
    for (const auto& [i, j] : grid) {
      const TViewShift s{into.x + static_cast<float>(i) * dx, into.y + static_cast<float>(j) * dy};
      if (clear(s)) {
        found = s;
        return true;
      }
    }
    return false;
  };
  // Off the plates before it as well, but only where the place found lies on
  // one: then the nearest place clear of them, for beside a single box the
  // plate stood by another seat (Schwimmen's right seat's points by the left
  // seat, or on the player's cards).
  const auto settle = [&](TViewShift r) {
    TWindowBox b;
    if (plates.empty() || !boxAt(r, b) ||
        std::none_of(plates.begin(), plates.end(), [&b](const TWindowBox& p) { return b.meets(p); }))
      return r;
    const bool was = offTable;
    keepOffPlates = offTable = true;
    TViewShift found = r;
    if (!nearestOnGrid(found)) found = r;
    keepOffPlates = false;
    offTable = was;
    return found;
  };
  if (clear(into)) return settle(into);
  // The result box's foot, while one is up over the player's points in
  // Mau-Mau or Schwimmen (Poker places its showdown's plates by its own
  // rules): Schwimmen's middle cards left no room between the box and the
  // hand, and "29 Punkte" went above the box, between the left and the top
  // seat's hands.
  float resultFoot = h;
  if (seat == 1 && (env.gameKind == gkMauMau || env.gameKind == gkSchwimmen))
    for (const TWindowBox& b : dialogBoxes(glapp->dialogs.ids.messageDialog, vp)) resultFoot = std::min(resultFoot, b.y0);
  const bool resultUp = resultFoot < h;
  std::vector<TViewShift> tries;
  // The places just left of, right of, above and below a box (`off` pixels
  // off it), each reached from where the marker stood inside the window.
  const auto besides = [&](const TWindowBox& b, float off, std::vector<TViewShift>& out) {
    TViewMargins right = edge, left = edge, above = edge, below = edge;
    right.left = (b.x1 + off) / w;
    left.right = 1 - (b.x0 - off) / w;
    above.bottom = (b.y1 + off) / h;
    below.top = 1 - (b.y0 - off) / h;
    for (const TViewMargins& room : {left, right, above, below}) {
      TMat4 from = plain;
      from.translate(into.x, into.y, 0);
      const TViewShift s = shiftIntoView(projection, from, inner, x0, y0, x1, y1, room);
      out.push_back({into.x + s.x, into.y + s.y});
    }
  };
  const auto byDistance = [&into](std::vector<TViewShift>& shifts) {
    std::stable_sort(shifts.begin(), shifts.end(), [&into](const TViewShift& a, const TViewShift& b) {
      return std::hypot(a.x - into.x, a.y - into.y) < std::hypot(b.x - into.x, b.y - into.y);
    });
  };
  if (!cards.empty()) {
    TWindowBox hand;
    for (const TWindowBox& c : cards) hand.add(c.x0, c.y0), hand.add(c.x1, c.y1);
    TViewMargins right = edge, left = edge, above = edge, below = edge;
    right.left = (hand.x1 + gap) / w;
    left.right = 1 - (hand.x0 - gap) / w;
    above.bottom = (hand.y1 + gap) / h;
    below.top = 1 - (hand.y0 - gap) / h;
    std::vector<TViewShift> sides;
    for (const TViewMargins& room : {right, left, above})
      sides.push_back(shiftIntoView(projection, plain, inner, x0, y0, x1, y1, room));
    // Under the result box the player's plate goes beside his hand, below
    // the box: moved off the box alone it stood by another seat (Mau-Mau's
    // points beside the right seat's hand at 1920 x 1080).
    if (resultUp) {
      TViewMargins rightLow = right, leftLow = left;
      rightLow.top = leftLow.top = std::max(edge.top, 1 - (resultFoot - gap) / h);
      for (const TViewMargins& room : {rightLow, leftLow})
        sides.push_back(shiftIntoView(projection, plain, inner, x0, y0, x1, y1, room));
    }
    // Another seat's marker goes to whichever side of its hand is nearest,
    // below it too, so that it still stands by its seat; so does the plate
    // of a hand laid open.
    if (seat != 1) {
      sides.push_back(shiftIntoView(projection, plain, inner, x0, y0, x1, y1, below));
      byDistance(sides);
    }
    tries.insert(tries.end(), sides.begin(), sides.end());
  }
  // Another seat's label goes beside the row only when its place lies on
  // the row: moved off Old Maid's right seat's own pairs, that seat's name
  // went to the far side of the row, by the left seat's pairs.
  const auto onRow = [&] {
    TWindowBox b;
    return boxAt(into, b) && std::any_of(answers.begin(), answers.end(), [&b](const TWindowBox& a) { return b.meets(a); });
  };
  if (!answers.empty() && (seat == 1 || onRow())) {
    TWindowBox row;
    for (const TWindowBox& a : answers) row.add(a.x0, a.y0), row.add(a.x1, a.y1);
    std::vector<TViewShift> sides;
    besides(row, gap, sides);
    byDistance(sides);
    tries.insert(tries.end(), sides.begin(), sides.end());
  }
  if (nearestSide) byDistance(tries);
  // Off a money label to whichever side is nearest, so the plate stays by its seat.
  std::vector<TViewShift> offMoney;
  for (const TWindowBox& m : money) besides(m, 0, offMoney);
  byDistance(offMoney);
  tries.insert(tries.end(), offMoney.begin(), offMoney.end());
  // Beside whichever of the rest is nearest.
  std::vector<TViewShift> offOthers;
  for (const TWindowBox& o : others) besides(o, gap, offOthers);
  byDistance(offOthers);
  tries.insert(tries.end(), offOthers.begin(), offOthers.end());
  // Beside whichever pile is nearest: at 640 x 480 Poker's "Höchste Karte (A)"
  // found no place beside the hand or the result box that was off the deck.
  // A turn marker has the middle's piles among the rest already.
  std::vector<TViewShift> offPiles;
  if (!offEverything)
    for (const auto& [pile, box] : piles) besides(box, gap, offPiles);
  byDistance(offPiles);
  tries.insert(tries.end(), offPiles.begin(), offPiles.end());
  // Above the result box the player's plate would stand by the seats
  // across the table.
  const auto byPlayer = [&](TViewShift s) {
    TWindowBox b;
    return !resultUp || (boxAt(s, b) && b.y0 < resultFoot);
  };
  // A hand laid open keeps its plate nearer to it than to any other hand:
  // moved off the left seat's cards to their right, Schwimmen's "28 Punkte"
  // stood nearer to the top seat's hand and read as that seat's.
  std::map<int, TWindowBox> hands;
  if (seat != 1 && !offEverything && !cards.empty())
    for (const TProjectedCard& c : projectedCards(env, vp[2], vp[3]))
      if (c.pass == dpNormal && c.whole() && c.pile >= 1 && c.pile <= std::min(env.seatCount, 10))
        for (const TWindowPoint& k : c.corner) hands[c.pile].add(k.x, k.y);
  const auto byOwnHand = [&](TViewShift s) {
    TWindowBox b;
    if (hands.empty() || !boxAt(s, b)) return true;
    const auto apart = [&b](const TWindowBox& o) {
      return std::hypot(std::max({0.0f, o.x0 - b.x1, b.x0 - o.x1}), std::max({0.0f, o.y0 - b.y1, b.y0 - o.y1}));
    };
    const float own = hands.count(seat) ? apart(hands[seat]) : 0;
    return std::all_of(hands.begin(), hands.end(), [&](const auto& o) { return o.first == seat || own < apart(o.second); });
  };
  for (const TViewShift& s : tries)
    if (byPlayer(s) && byOwnHand(s) && clear(s)) return settle(s);
  // No place beside a single box is clear of all of them (a message box over
  // the middle, the answer row under it, the hand below).
  // Where his hand leaves no room beside it (it spans a small window), the
  // player's plate stands below the result box on his cards' upper edge
  // rather than by another seat (Mau-Mau's points over the top seat's hand
  // at 640 x 480).
  if (resultUp) {
    TViewMargins below = edge;
    below.top = std::max(edge.top, 1 - (resultFoot - gap) / h);
    return settle(shiftIntoView(projection, plain, inner, x0, y0, x1, y1, below));
  }
  TViewShift found = into;
  if ((offEverything || !table.empty()) && nearestOnGrid(found)) return settle(found);
  offTable = false;
  if (clear(into)) return settle(into);
  for (const TViewShift& s : tries)
    if (clear(s)) return settle(s);
  return settle(into);
}

}  // namespace

void turnmarker(const TSceneEnv& env, int seat, float dx, bool reflect) {
  TFXLAppGraphics* g = gfx();
  if (!g || !glapp->graphics->renderer || seat < 1 || seat > 10 || !ipanelDlg || !turnMarkerIds[seat]) return;
  if (env.gameKind == gkBlackjack) return;
  const int32_t el = turnMarkerIds[seat];
  const bool shown = glapp->isShown(ipanelDlg, el);
  const bool badgeGame = env.gameKind == gkDoppelkopf || env.gameKind == gkSchafkopf || env.gameKind == gkJass;
  if (!shown && !badgeGame) return;
  const float a = shown ? elementFade(ipanelDlg, el) : 0;
  const int32_t picture = glapp->dialogs.model.element(ipanelDlg, el).picture;
  const TSpieler& pile = pileAt(seat);
  TMat4 m = turnMarkerOrigin(env, seat, env.seatCount, dx,
                             seatlabeltransform(env, seat, labelPlacement(pile), reflect));
  float alpha = a;
  const bool tolbTop = env.gameKind == gkTolb && env.cameraMode == cmTop;
  if (!tolbTop && pile.slide.active) {
    const float q = pile.slide.progress;
    alpha = q >= 0.5f ? a * (2 * q - 1) : a * (1 - 2 * q);
  }
  TFXLPanels& panels = glapp->graphics->renderer->panels;
  const TGameModule* module = gameModule(env.gameKind);
  const TSeatBadges row = module && module->seatBadges ? module->seatBadges(seat) : TSeatBadges{};
  const TBadgeRow layout = badgeRow(env.gameKind, seat, row);
  if (layout.badges) {
    m.translate(layout.x / 639, layout.y / 639, 0);
    {
      // The marker and its badges kept inside the window as one row: the
      // human's row lies below his cards, beyond the bottom of a small window.
      const float q = static_cast<float>(layout.size) / 639;
      const float x1 = (layout.step * static_cast<float>(row.count)) / 639 + q;
      const TMat4 plain =
          reflect ? turnMarkerOrigin(env, seat, env.seatCount, dx,
                                     seatlabeltransform(env, seat, labelPlacement(pile), false))
                        .translate(layout.x / 639, layout.y / 639, 0)
                  : m;
      TViewShift v = shiftIntoView(currentProjection(), plain, TMat4{}, 0, -q, x1, 0, windowMargins());
      v = clearOfHandAndAnswers(env, seat, plain, 0, -q, x1, 0, v, {}, false, false, seat == 1, false, {}, false, true);
      m.translate(v.x, v.y, 0);
    }
    load(m);
    if (shown && picture >= 1) {
      panels.drawTexQuad(picture, layout.size, layout.size, alpha);
      if (alpha > 0) keepBadge(seat, false, layout.size);
    }
    // The games keep these markers shown; a hidden one leaves its badges whole.
    const bool schafkopf = env.gameKind == gkSchafkopf;
    for (int i = 0; i < row.count; ++i) {
      glTranslatef(layout.step / 639, 0, 0);
      const int32_t texture = badgeTexture(row.badge[i]);
      if (texture < 1) continue;
      const float ba = schafkopf && shown ? alpha : 1.0f;
      panels.drawTexQuadAt(texture, layout.size, layout.size, ba, 0, 0);
      if (ba > 0) keepBadge(seat, true, layout.size);
      if (row.badge[i].state == 2) badgemark(ba);
    }
    glEnable(GL_LIGHTING);
    return;
  }
  if (!shown) return;
  const TMarkerSizes sz = turnMarkerSizes(env);
  const bool standard = picture == turnMarkerTex || picture < 1;
  const int size = standard ? sz.standard : sz.other;
  const float s = static_cast<float>(sz.standard);
  const auto place = [&](TMat4 m) {
    if (env.gameKind == gkCanasta) {
      if (seat == 1) m.translate(0, 7.0f / 639, 0);
      m.translate(0, 0.3f * s / 639, 0);
    } else {
      m.translate(-0.3f * s / 639, 0.3f * s / 639, 0);
    }
    if (env.cameraMode == cmTop) {
      if (env.gameKind == gkTolb && seat == 2) {
        m.rotate(-45, 1, 0, 0);
        m.translate(-40.0f / 639, 0, 0);
      } else if (env.gameKind == gkTolb && seat == 3) {
        m.rotate(-45, 1, 0, 0);
        m.rotate(-10, 0, 0, 1);
        m.translate(-80.0f / 639, 50.0f / 639, 0);
      } else {
        m.rotate(-40, 1, 0, 0);
      }
    }
    if (env.gameKind == gkTolb) m.translate(0, 20.0f / 639, 0);
    return m;
  };
  m = place(m);
  const bool open = handOpen(seat) && !pile.slide.active;
  {
    // The marker and its mirrored twin kept inside the window: the human's
    // marker lies below the cards, beyond the bottom of a small window.
    const bool single = tolbTop || !open, twin = (open || pile.slide.active) && !tolbTop;
    const float q = static_cast<float>(size) / 639, t = 100.0f / 639;
    const float x0 = std::min(single ? 0 : t - q, twin ? t - q : 0), x1 = std::max(single ? q : t, twin ? t : q);
    const TMat4 plain =
        reflect ? place(turnMarkerOrigin(env, seat, env.seatCount, dx,
                                         seatlabeltransform(env, seat, labelPlacement(pile), false)))
                : m;
    TViewShift v = shiftIntoView(currentProjection(), plain, TMat4{}, x0, -q, x1, 0, windowMargins());
    v = clearOfHandAndAnswers(env, seat, plain, x0, -q, x1, 0, v, {}, false, env.gameKind == gkTolb, seat == 1,
                              env.gameKind != gkPoker, {}, false, true);
    m.translate(v.x, v.y, 0);
  }
  load(m);
  const int32_t texture = picture >= 1 ? picture : turnMarkerTex;
  if (texture < 1) {
    // No picture loaded: a gold disc marks the seat on turn.
    const float r = static_cast<float>(size) / 639 / 2;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(kEdge[0], kEdge[1], kEdge[2], alpha);
    if (alpha > 0) keepBadge(seat, false, size);
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(r, -r, 0);
    for (int i = 0; i <= 24; ++i) {
      const float t = static_cast<float>(i) / 24 * 2 * kPi;
      glVertex3f(r + r * std::cos(t), -r + r * std::sin(t), 0);
    }
    glEnd();
    glEnable(GL_LIGHTING);
    return;
  }
  if (tolbTop || !open) {
    panels.drawTexQuad(texture, size, size, alpha);
    if (alpha > 0) keepBadge(seat, false, size);
  }
  if ((open || pile.slide.active) && !tolbTop) {
    glTranslatef(100.0f / 639, 0, -0.12f);
    panels.drawTexQuad(texture, -size, size, alpha);
    if (alpha > 0) keepBadge(seat, false, size, true);
  }
}

constexpr float kBalloonScale = 1.35f;

void chatballoon(const TSceneEnv& env, const std::string& text, int seat, float alpha) {
  TFXLAppGraphics* g = gfx();
  if (!g || text.empty()) return;
  const int pc = std::max(1, env.seatCount);
  const int oldFont = currentFont;
  currentFont = 2;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslated(0.08, 0.15, 0.07);
  glTranslated(-100.0 / 639, 330.0 / 639, 0);
  if (seat == 1) {
    glTranslated(-50.0 / 639, 0, 0);
  } else {
    int o = 120;
    if (pc == 8) {
      const int t[9] = {0, 0, -20, -10, 90, 160, 100, 50, -20};
      o = t[std::clamp(seat, 0, 8)];
    } else if (pc == 7) {
      const int t[8] = {0, 0, 0, 0, 130, 120, 50, -10};
      o = t[std::clamp(seat, 0, 7)];
    }
    glTranslated(o / 639.0, 0, 0);
    if (seat == pc) glTranslated(0, 0, -50.0 / 639);
  }
  // At the sizes the table gives it the balloon's letters came out smaller
  // than the name plates' and could hardly be read: the whole balloon is
  // drawn larger, so its lines read like a plate's.
  glScalef(kBalloonScale, kBalloonScale, kBalloonScale);
  const TChatWrap wrap = wrapChatText(text, chatLineLimit(pc), measure);
  const float z = chatTextSize(text.size(), seat, pc);
  std::vector<std::string> lines;
  size_t from = 0;
  for (;;) {
    const size_t cr = wrap.text.find('\r', from);
    lines.push_back(wrap.text.substr(from, cr == std::string::npos ? std::string::npos : cr - from));
    if (cr == std::string::npos) break;
    from = cr + 1;
  }
  const float n = static_cast<float>(lines.size());
  const float B = (0.07f * wrap.widest + 0.12f) * z;
  // The balloon holds its lines whole: the width measure it is sized by runs
  // short of the drawn letters, which then stood beyond its right edge.
  float drawn = 0;
  for (const std::string& line : lines) drawn = std::max(drawn, g->text3DWidth(line, z));
  const float sized = std::round(B * 497 * 0.95f + 16.1f);
  const float width = std::max(sized, std::round((22.0f / 639 + drawn + 0.03f) * 497));
  const float k = std::round(-(B - 0.35f) * 497 * 0.3f);
  // A balloon widened for its text stays centred where it was.
  glTranslated(k * 0.0029 + 0.1 - (width - sized) / 497 / 2, z * n * 1.7 * 0.086 * 1.12 / 2, 0);
  if (seat == 1) glRotatef(-18, 1, 0, 0);
  glTranslatef(0, 20.0f / 639, 0);
  const float height = std::round((n * 0.8f + 1.83f) * 0.086f * 560 * z);
  {
    // Kept inside the window, as the name plates are: a seat at the window's
    // edge had its balloon, and the end of its lines, cut off there.
    TMat4 here;
    glGetFloatv(GL_MODELVIEW_MATRIX, here.m.data());
    const TViewShift v = shiftIntoView(currentProjection(), here, TMat4{}, 0, -height / 497, width / 497, 0, windowMargins());
    glTranslatef(v.x, v.y, 0);
  }
  roundedPanel(width, height, alpha * (seat == 1 ? 0.9f : 0.85f) / kPlateAlpha);
  glTranslatef(0, height / 497, 0);
  glTranslatef(22.0f / 639, -20.0f / 639, 0.001f);
  for (size_t i = 0; i < lines.size(); ++i) {
    glTranslatef(0, -z * 0.086f * (i == 0 ? 0.6f : lines[i - 1].empty() ? 0.5f : 1.0f), 0);
    textOn(*g, lines[i], z, alpha);
  }
  glPopMatrix();
  currentFont = oldFont;
  glEnable(GL_LIGHTING);
  glDepthFunc(GL_LEQUAL);
}
