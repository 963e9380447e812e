// The dialog renderer's second half: choice lists, lists, grids, rolling
// texts, arrows, scroll strips and bars, and edit fields.
#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "framework/dialogrender.h"
#include "framework/dialogrender_elem.h"
#include "framework/dialogsystem.h"
#include "framework/effects.h"
#include "framework/fonts.h"
#include "framework/gridcells.h"
#include "framework/services.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kStripKnobHeight = 12;
constexpr float kScoreCellIndent = 10;
// From the place column's head to the names: a column's width apart, not a
// word's ("Platz Name" read as one heading).
constexpr float kStandingsGap = 12;

const TFXLElement* ownerOf(const TFXLDialog& dl, const TFXLElement& el) {
  if (el.owner < 1 || el.owner > kMaxElements) return nullptr;
  return &dl.el(el.owner);
}

bool validElement(const TFXLDialog& dl, int e) { return e >= 1 && e <= std::min<int>(dl.elementCount, kMaxElements); }

}  // namespace


void TFXLDialogRenderer::drawChoiceList(Elem& c) {
  const TFXLElement& el = c.el;
  const TFXLDialog& dl = c.dl;
  const TFXLDialogModel& m = sys_.model;
  const double a = asp();
  const int T = el.TopIndex, n = el.Stringscount;
  // 1. A picture strip shows the chosen entry.
  if (el.picture != 0 && n >= 1) {
    const float f = el.imageParam;
    const int ph = fxlRound(el.knobSize * 0.92);
    const int pw = fxlRound((el.width + 20) * f);
    int px = int(c.sx) + 10 + fxlRound((1 - f) * el.width / 2.0);
    int y = int(c.sy) - ph - 3;
    int shift = 0;
    if (el.picture < 0) {
      y = int(c.sy) + 2;
      if (validElement(dl, c.e + 3)) shift = drawnHoverState(m, c.d, c.e + 3);
      if (n >= 6) px = fxlRound(c.sx + 7 - 7 * a + 10 + fxlRound((1 - f) * el.width / 2.0));
    }
    float u0, u1;
    int half;
    if (n >= 6) {
      if (T <= n / 2) {
        u0 = 2.0f * (T - 1) / n, u1 = 2.0f * T / n, half = 2;
      } else {
        u0 = 2.0f * (T - 1) / n - 1, u1 = 2.0f * T / n - 1, half = 1;
      }
    } else {
      u0 = float(T - 1) / n, u1 = float(T) / n, half = 0;
    }
    g_.drawTextureStrip(std::abs(el.picture), px, y, pw, ph, shift, u0, u1, c.ea, half);
    if (el.picture < 0) return;
  }
  // 2. The value box shows the chosen entry through the list's caption,
  // kept up to date here whoever changed the choice.
  {
    std::string chosen = sys_.model.getItem(c.d, c.e, T);
    if (chosen.size() > 26) chosen.resize(26);
    if (sys_.model.readCaption(c.d, c.e) != chosen) sys_.model.setCaption(c.d, c.e, chosen);
  }
  int box = 0;
  if (el.memberCount >= 3 && validElement(dl, el.members[2]))
    box = el.members[2];
  else if (el.memberCount >= 1 && validElement(dl, el.members[0]))
    box = el.members[0];
  else if (validElement(dl, c.e + 3))
    box = c.e + 3;
  if (box == 0) return;
  const TFXLElement& vb = dl.el(box);
  const float sx = float(dl.x + c.slide + vb.x);
  const int bw = vb.width;
  const int s = c.hover == 2 && drawnHoverState(m, c.d, box) == 2 ? 2 : 0;
  const std::string entry = m.getListString(c.d, c.e, T);
  if (!entry.empty() && (entry[0] == 6 || entry[0] == 7) && vb.owner > 0) {
    const int s2 = c.textState == 1 ? 0 : c.textState;
    g_.drawImage(g_.elementImages.button, int(sx), int(c.sy) - 1, fxlRound(bw + 1 / (g_.view.screenAspect / 4 * 3)),
                 25, s2, false, 0, el.imageParam, 0, c.ea, 1, 1, 1);
  } else {
    panels.drawSurface(el.pictureStyle == 30 ? 6 : 5, 12, 12, sx, c.sy - 1,
                       float(bw + 4 / (g_.view.screenAspect / 4 * 3)), 28, c.ea, s, 0);
  }
}

void TFXLDialogRenderer::drawList(Elem& c) {
  const TFXLElement& el = c.el;
  const TFXLDialogModel& m = sys_.model;
  // 3. The box.
  panels.drawSurface(7, 12, 12, c.sx, c.sy - 1, float(el.width + 4 / (g_.view.screenAspect / 4 * 3)),
                     float(el.height + 5), c.ea, 0, 0);
  if (el.TopIndex < 0 || el.rowHeight <= 0) return;
  const bool marked = !c.sub.empty();
  const double a = asp();
  for (int r = 1; r <= el.rowCount - el.TopIndex; ++r) {
    if (r * el.rowHeight >= el.height) continue;
    // 4.1 Row state.
    int state = r == (el.pointerPos - 5) / el.rowHeight + 1 ? c.hover : 0;
    if (!el.enabled) state = 3;
    const float y = c.sy + (r - 1) * el.rowHeight + 2;
    // 4.2 Selection bar.
    if (el.SelIndex - el.TopIndex == r && el.rowHeight != 19)
      g_.drawImage(-3, int(c.sx) + 2, int(y), el.width - 8, el.rowHeight, state, false, 0, el.imageParam, 1, c.ea, 1,
                   1, 1);
    const int index = el.TopIndex + r;
    const std::string entry = m.getListString(c.d, c.e, index);
    if (el.pressPos <= 1) {
      // 4.3 One column.
      const std::string marks = marked ? m.getListString(c.d + 1000, c.e, index) : std::string();
      text(entry, state, el.scale, c.sx + 4, y, el.imageParam, 2, 0, c.ea, 0, marks, -1);
      continue;
    }
    // 5. Several columns.
    for (int col = 1; col <= el.pressPos; ++col) {
      const int cw = col <= 2 ? 195 : 133;
      std::string t = textField(entry, col);
      if (col <= 2 && width(t) > 15 / a) {
        t += "..";
        while (t.size() > 2 && width(t) > 15 / a) t.erase(t.size() - 3, 1);
      }
      const float x = float(c.sx + 4 + (col - 1) * fxlRound(cw / g_.view.screenAspect * 4 / 3));
      const float maxWidth =
          float(fxlRound((c.sx + 4 + (col - 1) * cw) / g_.view.screenAspect * 4 / 3) + (col <= 2 ? 150 : 185));
      text(t, state, el.scale, x, y, el.imageParam, 2, 0, c.ea, maxWidth, "~", -1);
    }
  }
}

namespace {

// 6.1 Where each column of a grid starts and how wide it is, in dialog units
// before the screen's shape.
struct TGridColumns {
  bool standings = false;
  double share = 1;
  int cw = 68;
  int start(int col) const {
    static const int starts[5] = {0, 10, 84, 176, 248};
    return standings ? fxlRound(starts[std::clamp(col, 0, 4)] * share) : (col - 1) * cw;
  }
  int width(int col) const {
    static const int widths[5] = {0, 70, 92, 72, 122};
    return standings ? fxlRound(widths[std::clamp(col, 0, 4)] * share) : cw;
  }
};

TGridColumns gridColumns(const TGridGeometry& g, const TFXLElement& el) {
  TGridColumns c;
  const int kind = g.panels.look.gameKind;
  c.cw = el.picture == -7 ? 112 : 68;
  if ((kind == 0 || kind == 2 || kind == 3 || kind == 4) && g.playerCount >= 5) c.cw = fxlRound(c.cw * 0.88);
  // The standings (place, name, last game, money): four columns of 112 reach
  // past their list of 395 and cut the money column to "..", so the list's
  // width is shared out, the place narrow and "Ausgeschieden" whole.
  c.standings = el.picture == -7 && std::max<int>(1, el.pressPos) == 4;
  // The columns are measured before the screen's shape narrows them, so the
  // list's width is taken before it too: a wide screen would narrow them twice.
  c.share = (el.width * g.screenAspect * 3.0 / 4.0 - 15) / 380.0;
  return c;
}

}  // namespace

int gridCellX(const TGridGeometry& g, int d, const TFXLElement& el, int col) {
  const TGridColumns columns = gridColumns(g, el);
  const double a = g.screenAspect * 3.0 / 4.0;
  const int cols = std::max<int>(1, el.pressPos);
  int cx = cols > 1 ? columns.start(col) - 30 + fxlRound(5 / a) : columns.start(col) - 6 + fxlRound(5 / a);
  if (d == scoreListDlg && scoreListDlg > 0) cx = cx + 10 - fxlRound(25 * a);
  g.panels.helpRowShift(cx, col);
  return cx;
}

float gridTextIndent(const TGridGeometry& g, int d, int cx) {
  float x = float(8 + fxlRound(cx / g.screenAspect * 4 / 3));
  // The score list's shift to the left must not carry its first column out
  // of the list's box on a wide screen.
  if (d == scoreListDlg && scoreListDlg > 0) x = std::max(x, kScoreCellIndent);
  return x;
}

double gridTextRoom(const TGridGeometry& g, int d, const TFXLElement& el, int col) {
  const float indent = gridTextIndent(g, d, gridCellX(g, d, el, col));
  // As the fitting pass measures a text of 20 characters or more: from its
  // start to 15 short of the list's side, less the pass's own margin.
  const double room = el.width - 15 + g.panels.helpTextShift() + 30 - indent - 50 / (g.screenAspect * 3.0 / 4.0);
  return room / (11.5 * el.scale);
}

void TFXLDialogRenderer::drawGrid(Elem& c) {
  const TFXLElement& el = c.el;
  const TFXLDialog& dl = c.dl;
  const TFXLDialogModel& m = sys_.model;
  panels.drawSurface(7, 12, 12, c.sx, c.sy - 1, float(el.width + 4 / (g_.view.screenAspect / 4 * 3)),
                     float(el.height + 5), c.ea, 0, 0);
  const int cols = std::max<int>(1, el.pressPos);
  const TGridGeometry geometry{panels, g_.view.screenAspect, playerCount};
  const TGridColumns columns = gridColumns(geometry, el);
  const int limit = dl.x + el.x;
  const int shift = panels.helpTextShift();
  // The score list's indent lifts the standings' place column on a wide
  // screen; the names move right as far as its head ("Platz") would
  // otherwise reach into them. The columns after the names have no room to
  // spare for "Ausgeschieden".
  float lift = 0;
  if (columns.standings) {
    const double headWidth = width(sys_.texts.getFragment("f_dialog_platz")) * 11.5 * el.scale;
    const int headX = gridCellX(geometry, c.d, el, 1) + fxlRound((columns.width(1) - headWidth) / 2);
    // The font's measure already has the screen's shape.
    const float headEnd = gridTextIndent(geometry, c.d, headX) + float(headWidth);
    lift = std::max(0.0f, headEnd + kStandingsGap - gridTextIndent(geometry, c.d, gridCellX(geometry, c.d, el, 2)));
  }
  const bool marked = !c.sub.empty();
  int markRow = -1;
  if (el.picture == -7 && c.sub.size() > 1) markRow = std::atoi(c.sub.c_str() + 1);
  std::vector<int> emptyUntil(size_t(cols) + 1, -1);
  // 6.2 Walk the entries.
  const int first = fxlRound(el.TopIndex * double(cols)) + 1;
  int row = 0, col = 0;
  for (int p = first; p <= el.Stringscount; ++p) {
    ++col;
    if (col > cols) col = 1, ++row;
    if (row > el.rows) break;
    const int index = row == 0 ? col : p;
    if (row == 0 && p - first >= cols) continue;
    // 6.3 Cell position.
    int cy = fxlRound(((row - 1) * 24 + 5) * 0.88);
    int cx = gridCellX(geometry, c.d, el, col);
    if (p > el.Stringscount - cols + 1) cy = el.height;
    if (row > 0 && emptyUntil[size_t(col)] >= row) continue;
    // 6.4 Cell text.
    std::string t = m.getListString(c.d, c.e, index);
    if (!t.empty() && t[0] == '!') {
      t.erase(0, 1);
      cx += fxlRound((columns.width(col) - width(t) * 11.5 * el.scale) / 2);
    }
    if (!t.empty() && t[0] == '^') {
      t.erase(0, 1);
      cy -= 17;
      if (cols == 1) cx -= 7;
    }
    if (row > 0) cy += 7;
    const float x = c.sx + (gridTextIndent(geometry, c.d, cx) + (col == 2 ? lift : 0.0f));
    const float y = c.sy + cy;
    // 6.5 Fitting pass.
    std::string over;
    text(t, c.textState, el.scale, x, y, el.imageParam, 11, 0, c.ea, float(el.width - 15 + shift), "", limit, false,
         &over);
    // 6.6 Score grids dim the rows from the marked one on.
    if (markRow > 0 && row > 0 && row >= markRow - el.TopIndex) {
      text(t, c.textState, el.scale, x, y, el.imageParam, 2, 0, c.ea * 0.5f, float(el.width - 20 + shift), "", limit);
      continue;
    }
    // 6.7
    const std::string marks = marked && row > 0 ? m.getListString(c.d + 1000, c.e, index) : std::string();
    if (el.baseWidth == 623 && cy <= 0) {
      const std::string tagged = marks.empty() ? fontTag(0) + t + fontTag(2) : t;
      text(tagged, c.textState, 1.2f * el.scale, x - 10, y + 10, el.imageParam, 2, 0, c.ea,
           float(el.width - 20 + (marks.empty() ? 0 : limit)), marks, limit);
    } else {
      const float maxWidth = panels.blackjackScoreListOnTop() ? 0.0f : float(el.width - 15 + shift);
      text(t, c.textState, el.scale, x, y, el.imageParam, 2, 0, c.ea, maxWidth, marks, limit);
    }
    // 6.8 A cut cell under the pointer continues in the rows below.
    int k = 0;
    while (!over.empty() && row + k + 1 <= el.rows) {
      ++k;
      std::string rest = over.substr(over[0] == '>' ? 1 : 0);
      const float ly = float(c.sy + (row - 1 + k) * el.rowHeight * 0.88 + 11);
      text(rest, c.textState, el.scale, x, ly, el.imageParam, 5, 0, c.ea, float(el.width + 20), "", limit, true);
      text(rest, c.textState, el.scale, x, ly, el.imageParam, 2, 0, c.ea, float(el.width - 20), "", limit, true,
           &over);
    }
    if (k > 0) emptyUntil[size_t(col)] = row + k;
  }
}

void TFXLDialogRenderer::drawScrollText(Elem& c) {
  const TFXLElement& el = c.el;
  const TFXLDialog& dl = c.dl;
  const TFXLDialogModel& m = sys_.model;
  const double a = asp();
  const float total = el.rowCount * 24.0f;
  for (int k = 1; k <= el.rowCount - el.TopIndex; ++k) {
    float ly = float(c.sy + (k - 1) * 24 * el.scale * 1.1 * 1.22 + 220 - el.scrollOffset);
    if (ly < c.sy) ly += total;
    if (ly <= c.sy) continue;
    float alpha = c.ea;
    if (ly - c.sy < 100) alpha = (ly - c.sy) / 100 * c.ea;
    if (ly >= el.height - 100) alpha = (el.height - ly) / 100 * c.ea;
    if (alpha <= 0) continue;
    std::string t = m.getListString(c.d, c.e, el.TopIndex + k);
    float x = float(c.sx + fxlRound(75 / a));
    const float size = k == 1 ? 1.5f * el.scale : el.scale;
    const bool centred = !t.empty() && t[0] == '!';
    // A centred line is centred on the element itself; the margins below
    // only place lines that hang from the left edge.
    if (centred) {
      t.erase(0, 1);
      x = float(c.sx + fxlRound(el.width / 2.0 - width(t) * 11.5 * (k == 1 ? 1.5 : 1.0) * el.scale / 2)) - 4;
    }
    if (panels.look.windowStyle == 3)
      x = float(x - std::sin(kPi * (dl.y + ly) / 600) * 36 + (centred ? 0 : 30));
    else if (!centred)
      x -= 5;
    if (!centred) x = float(x + 43 - 40 * a);
    // The tilted style moves its text 0.2113 GL units (637 dialog units
    // each) to the right; taking that back keeps the lines in their element.
    x -= float(0.2113 * 637);
    text(t, 0, size, x + 4, ly, 0, 9, 0, alpha);
  }
}

void TFXLDialogRenderer::drawArrow(Elem& c) {
  const TFXLElement& el = c.el;
  const TFXLElement* owner = ownerOf(c.dl, el);
  if (!owner) return;
  if (owner->rows >= owner->rowCount) return;
  const double a = asp();
  if (owner->kind == ekChoiceList && owner->picture < 0) {
    const std::string glyph(1, char(el.checked ? 28 : 29));
    text(glyph, c.textState, 1.4f, float(c.sx - 8 + 4 * a), c.sy, el.imageParam, 2, 0, c.ea);
    return;
  }
  const TFXLElementImages& img = g_.elementImages;
  const int image = owner->kind == ekChoiceList ? (el.checked ? img.choiceArrowNext : img.choiceArrowPrev)
                                                : (el.checked ? img.listArrowNext : img.listArrowPrev);
  g_.drawImage(image, int(c.sx) + 2, int(c.sy), el.width, el.height, c.imageState, false, 0, el.imageParam, 1, c.ea,
               1, 1, 1);
  if (c.hover == 1 || c.hover == 2)
    g_.drawImage(-2, int(c.sx) + 2, int(c.sy), el.width, el.height, c.imageState, false, 0, el.imageParam, 1,
                 c.ea * pulse(), 1, 1, 1);
}

void TFXLDialogRenderer::drawScrollStrip(Elem& c) {
  const TFXLElement& el = c.el;
  // A list of one entry has nowhere to scroll: a knob over the whole strip
  // would look like a bar to drag.
  if (const TFXLElement* owner = ownerOf(c.dl, el); owner && owner->Stringscount <= 1) return;
  // A horizontal strip's knob keeps a bar's thickness however tall the strip's area is.
  const int h = std::min(el.height - 2, kStripKnobHeight);
  g_.drawVerticalBar(g_.elementImages.knob, int(c.sx) + 2 + el.TopIndex, int(c.sy), el.knobSize, h, false, c.ea);
  if (c.hover == 1 || c.hover == 2)
    g_.drawImage(-2, int(c.sx) + 2 + el.TopIndex, int(c.sy), el.knobSize, h, c.imageState, false, 0, 0, 1,
                 c.ea * pulse(), 1, 1, 1);
}

void TFXLDialogRenderer::drawScrollBar(Elem& c) {
  const TFXLElement& el = c.el;
  const TFXLElement* owner = ownerOf(c.dl, el);
  if (!owner || owner->rows >= owner->rowCount || owner->rows <= 0 || !el.visible) return;
  const double a = asp();
  g_.drawVerticalBar(g_.elementImages.knob, fxlRound(c.sx - 6 / a + 2), int(c.sy) + el.TopIndex,
                     fxlRound(el.width + 6 / a), el.knobSize, false, c.ea);
  if (c.hover == 1 || c.hover == 2)
    g_.drawImage(-5, fxlRound(c.sx + 5), int(c.sy) + el.TopIndex - 1, fxlRound(el.width - 5 / a - 5), el.knobSize + 2,
                 c.imageState, false, 0, el.imageParam, 0, c.ea * pulse(), 1, 1, 1);
}

void TFXLDialogRenderer::drawEdit(Elem& c) {
  const TFXLElement& el = c.el;
  currentFont = 2;
  const double a = asp();
  // 11.1 Box, 11.2 highlight.
  const int s2 = c.textState == 1 ? 0 : c.textState;
  panels.drawSurface(7, 12, 12, c.sx, c.sy - 1, float(el.width + 4 / (g_.view.screenAspect / 4 * 3)),
                     float(el.height + 5), c.ea, s2, 0);
  if (c.hover == 1 || c.hover == 2 || el.activeFlag)
    g_.drawImage(-2, int(c.sx), int(c.sy), el.width, el.height, c.imageState, false, 0, el.imageParam, 0,
                 c.ea * pulse(), 1, 1, 1);
  // 11.3
  float sx = c.sx, sy = c.sy - 2;
  int lead = 0;
  const std::string& t = c.caption;
  const int top = std::clamp<int>(el.TopIndex, 0, int(t.size()));  // the layout pass clamps it too
  if (top > 0) lead = 4, sx += 4;
  // 11.4 Caret.
  if (el.activeFlag && clock.caretOn) {
    const int sel = std::clamp<int>(el.SelIndex, top, int(t.size()));
    const std::string before = t.substr(size_t(top), size_t(sel - top));
    g_.drawImage(-4, fxlRound(sx + width(before) * 11.45 * g_.textScale() + 5 / a + 5 - 4.6),
                 fxlRound(sy - 5 + 11.04 + 5 - 4.4), fxlRound(18.4 / a), 15, c.textState, false, 0, el.imageParam, 1,
                 c.ea, 1, 1, 1);
  }
  // 11.5 The visible part.
  std::string shown = t.substr(size_t(top), size_t(std::max<int>(0, el.shownChars)));
  bool more = int(t.size()) >= top + 1 + el.shownChars;
  while (!shown.empty() && lead + width(shown) * 11.5 + 18 > 0.92 * el.baseWidth) {
    shown.pop_back();
    more = true;
  }
  text(shown, c.textState, el.scale, float(sx + 2 / a), sy + 4.6f, el.imageParam, 2, 0, c.ea);
  const float dotsY = float(sy + 4.6 + fxlRound(2.5 * el.scale));
  if (more) text("..", c.textState, 0.6f * el.scale, float(sx + width(shown) * 11.5 + 10 / a), dotsY, el.imageParam, 2, 0, c.ea);
  if (top > 0) text("..", c.textState, 0.6f * el.scale, float(sx - 2 / a), dotsY, el.imageParam, 2, 0, c.ea);
}
