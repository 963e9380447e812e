#include "framework/dialogrender.h"
#include "framework/dialogrender_elem.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "framework/dialoglayout.h"
#include "framework/dialogsystem.h"
#include "framework/effects.h"
#include "framework/fonts.h"
#include "framework/services.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Text moved to a screen point has its origin 0.635 x 639 units left of the
// window's middle, the dialogs' elements 807 / 2: a text centred by its own
// measure on an element's place stood this much left of it (a question line
// 6 px left of its answer row at 1920 x 1080).
constexpr float kTextOriginShift = 0.635f * 639 - 807 / 2.0f;
// The window's top edge at the texts' depth, tan(35.25 / 2) * 1.5 up from its
// middle (the view's 35.25 degrees), where texts begin 0.445 up.
constexpr float kTextDepthTop = 0.476595f;
constexpr float kPlateRowShift = (kTextDepthTop - 0.445f) * 639;
constexpr float kPlateRowScale = 607 / (2 * kTextDepthTop * 639);

std::string dropBang(std::string s) {
  if (!s.empty() && s[0] == '!') s.erase(0, 1);
  return s;
}

bool ownedByChoiceList(const TFXLDialog& dl, const TFXLElement& el) {
  return el.owner >= 1 && el.owner <= kMaxElements && dl.el(el.owner).kind == ekChoiceList;
}

// The sort glyphs 138 (by suit) and 137 (by rank) show a picture in place of
// the glyph: the font has no sort sign, and drew them as "!" and "?".
bool sortGlyph(const std::string& caption) {
  return caption.size() == 1 && (uint8_t(caption[0]) == 137 || uint8_t(caption[0]) == 138);
}

// The face of a glyph button (picture style 12).
int glyphButtonImage(const std::string& caption, const TFXLElementImages& img) {
  if (caption == "?") return img.style[20];
  if (sortGlyph(caption)) return uint8_t(caption[0]) == 138 ? img.sortBySuit : img.sortByRank;
  return img.plainButton;
}

}  // namespace


TFXLDialogRenderer::TFXLDialogRenderer(TFXLEffects& gfx, TFXLDialogSystem& sys)
    : panels(gfx, sys), g_(gfx), sys_(sys) {}

double TFXLDialogRenderer::asp() const { return g_.view.screenAspect * 3.0 / 4.0; }

float TFXLDialogRenderer::width(const std::string& t) const { return g_.textWidth(t, false); }

float TFXLDialogRenderer::pulse() const {
  return float(0.8 + 0.2 * std::sin(2 * g_.getImageParam(2) * kPi / 180.0));
}

void TFXLDialogRenderer::text(const std::string& t, int state, float size, float x, float y, float shift, int style,
                              int align, float alpha, float maxWidth, const std::string& marks, int limit, bool cont,
                              std::string* overflow) {
  std::string over;
  g_.drawText(t, state, size, x, y, shift, style, align, alpha, maxWidth, cont, marks, limit, over);
  if (overflow) *overflow = over;
}

bool TFXLDialogRenderer::inPass(int pass, int d) const {
  const TFXLDialog& dl = sys_.model.dialog(d);
  const TFXLFrameworkIds& ids = sys_.ids;
  // The hover hint's box comes last: it tells about what lies under the
  // pointer, so no panel or opened dialog may cover it.
  const bool hint = d == ids.hintDialog && ids.hintDialog > 0;
  if (pass == 4) return hint;
  if (hint) return false;
  const bool top = d == ids.windowPanel || d == 3;
  if (pass == 3) return top;
  if (top) return false;
  return pass == 1 ? dl.returnTarget == 0 : dl.returnTarget != 0;
}

bool TFXLDialogRenderer::dialogDrawn(int d) const { return dialogVisibleForDrawing(sys_.model, d); }

void TFXLDialogRenderer::drawDialogs(int32_t dialog) { renderDialogs(0, dialog); }

void TFXLDialogRenderer::renderDialogs(uint8_t plainMode, int32_t dialog) {
  if (!g_.hasGLContext()) return;
  TFXLDialogModel& m = sys_.model;
  // 1. Frame start.
  if (enterDialogView) enterDialogView();
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
  // The dialogs lie over everything: the depth test passes always, and as
  // nothing is drawn after them, the depth buffer is neither read nor written.
  glDepthFunc(GL_ALWAYS);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  const int savedFont = currentFont;
  // 2. Passes.
  for (int pass = 1; pass <= 4; ++pass) {
    for (int d = 1; d <= m.count(); ++d) {
      if (dialog != 0 && d != dialog) continue;
      if (!inPass(pass, d) || !dialogDrawn(d)) continue;
      const bool panel = (dialog == 0 && d != lastTrickDlg) || d == dialog;
      if (panel) drawPanel(d, plainMode);
      if (dialog == 0 && d == lastTrickDlg && lastTrickScene) lastTrickScene();
      if (dialog != 0) continue;
      const TFXLDialog& dl = m.dialog(d);
      const int count = std::min<int>(dl.elementCount, kMaxElements);
      // Tab frames first, then the frames on them, then the rest: a frame
      // listed before its tab frame lay under the tab frame's face, which
      // veiled its heading as if it were disabled.
      const auto layer = [](uint8_t kind) { return kind == ekTabFrame ? 1 : kind == ekFrame ? 2 : 3; };
      for (int sub = 1; sub <= 3; ++sub)
        for (int e = 1; e <= count; ++e)
          if (layer(dl.el(e).kind) == sub) drawElement(d, e);
    }
  }
  // 10. End of frame.
  const bool full = fullScreen && fullScreen();
  if (!full && dialog == 0) drawDialogEdges(-2, -1, 813, 609, 0, 1, 1.0f);
  currentFont = savedFont;
  glPopAttrib();
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  if (!panels.look.texturesOff) glEnable(GL_TEXTURE_2D);
  if (leaveDialogView) leaveDialogView();
}

void TFXLDialogRenderer::drawPanel(int d, uint8_t plainMode) {
  const TFXLDialog& dl = sys_.model.dialog(d);
  const TFXLLook& look = panels.look;
  const float a = dl.fade.level;
  // 3.1
  if (!plainMode) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    if (look.noBlend)
      glDisable(GL_BLEND);
    else
      glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTranslatef(-0.803f, 0.605f, -1.9f);
    glTranslatef(dl.x / 502.0f, -dl.y / 502.0f, 0);
  }
  // 3.2 The active look for the top dialog and dialogs outside the chain.
  const bool active = d == sys_.model.topDialog || !dl.returnTarget;
  TFXLColor color = active ? look.dialogColor : look.inactiveDialogColor;
  glColor4f(color.r, color.g, color.b, color.a * a);
  // 3.3
  panels.dialogSlide(d, dl.x + dl.width / 2 < 380, a);
  // 3.4 Background.
  const float w = dl.width / 497.0f, h = dl.height / 497.0f;
  if (look.windowStyle == 4) {
    panels.drawSurface(0, 160, 110, dl.x, dl.y, dl.width, dl.height, a, 0, d == sys_.ids.messageDialog ? -d : d);
  } else if (dl.background == -1) {
    glTranslatef(35 / 639.0f, -10 / 639.0f, 0);
    panels.drawCurvedPanel(true, dl.x, dl.y, dl.width, dl.height, a);
    glTranslatef(-35 / 639.0f, 10 / 639.0f, 0);
  } else if (dl.style >= 1 && look.windowStyle == 3) {
    panels.drawCurvedPanel(false, dl.x, dl.y, dl.width, dl.height, a);
  } else if (dl.style >= 1 && look.windowStyle == 2) {
    panels.drawFrame(dl.x == 480 ? dl.width + 100 : dl.width, dl.height, dl.style * 3, a, false);
  } else if (dl.background == 0) {
    glBegin(GL_QUADS);
    glVertex3f(0, 0, 0);
    glVertex3f(0, -h, 0);
    glVertex3f(w, -h, 0);
    glVertex3f(w, 0, 0);
    glEnd();
  } else {
    color = look.dialogColor;
    glColor4f(1, 1, 1, color.a);
    if (!look.texturesOff) glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(std::max<int>(dl.background, 0)));
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex3f(0, 0, 0);
    glTexCoord2f(0, 0);
    glVertex3f(0, -h, 0);
    glTexCoord2f(1, 0);
    glVertex3f(w, -h, 0);
    glTexCoord2f(1, 1);
    glVertex3f(w, 0, 0);
    glEnd();
  }
  // 3.5
  glDisable(GL_BLEND);
  if (!look.texturesOff) glEnable(GL_TEXTURE_2D);
  // 3.6 Edges.
  if (dl.border && dl.width != 0 && dl.height != 0) {
    const std::string title = dl.title.str();
    const bool titled = !title.empty() && title[0] != '#';
    drawDialogEdges(dl.x, dl.y, fxlRound(dl.width * 1.008) + 6, fxlRound(dl.height * 1.01), titled, 1, a);
  }
}

void TFXLDialogRenderer::edgeStrip(float x, float y, float length, float u, float v, float thickness, float alpha) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(-0.635f, 0.476f, -1.5f);
  glTranslatef(x / 637.0f, -y / 637.0f, 0);
  glTranslatef(0, 0, -0.005f);
  const float L = length / 639.0f, T = thickness / 639.0f, m = 3 / 639.0f;
  if (u >= 0 && v >= 0) {
    float px[4], py[4];
    if (u == 0.05f && v == 0.55f) {  // top
      const float ax[4] = {0, m, L - m, L}, ay[4] = {0, -T, -T, 0};
      std::copy(ax, ax + 4, px), std::copy(ay, ay + 4, py);
    } else if (u == 0.55f && v == 0.55f) {  // bottom
      const float ax[4] = {m, 0, L, L - m}, ay[4] = {0, -T, -T, 0};
      std::copy(ax, ax + 4, px), std::copy(ay, ay + 4, py);
    } else if (u == 0.55f && v == 0.05f) {  // left
      const float ax[4] = {0, 0, m, m}, ay[4] = {0, -T, -T + m, -m};
      std::copy(ax, ax + 4, px), std::copy(ay, ay + 4, py);
    } else {  // right
      const float ax[4] = {0, 0, m, m}, ay[4] = {-m, -T + m, -T, 0};
      std::copy(ax, ax + 4, px), std::copy(ay, ay + 4, py);
    }
    const float s0 = v / 4 + 0.75f, t0 = u * 0.4f + 0.2f;
    const float ts[4] = {s0, s0, s0 + 0.08f, s0 + 0.08f}, tt[4] = {t0 + 0.16f, t0, t0, t0 + 0.16f};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
      glTexCoord2f(ts[i], tt[i]);
      glVertex3f(px[i], py[i], 0);
    }
    glEnd();
    return;
  }
  // The title band: clear at the top, brightest in the middle of its lower edge.
  const float bx[6] = {0.012f, 0, L / 2, L / 2, L - 0.012f, L}, by[6] = {0, -T, 0, -T, 0, -T};
  const float k[6] = {0, 0.3f, 0, 0.7f, 0, 0.3f};
  const float s[6] = {0.7525f, 0.7525f, 0.81375f, 0.81375f, 0.875f, 0.875f};
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i < 6; ++i) {
    glColor4f(1, 1, 1, alpha * k[i]);
    glTexCoord2f(s[i], i % 2 == 0 ? 0.125f : 0.0025f);
    glVertex3f(bx[i], by[i], 0);
  }
  glEnd();
}

void TFXLDialogRenderer::drawDialogEdges(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t titled,
                                         uint8_t edges, float alpha) {
  if (!g_.hasGLContext()) return;
  if (g_.iconSheet > 0 && !panels.look.texturesOff) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(g_.iconSheet));
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_LIGHTING);
  glColor4f(1, 1, 1, 0.8f * alpha);
  if (edges) {
    edgeStrip(x, y, width + 3, 0.05f, 0.55f, 3, alpha);
    edgeStrip(x, y + height - 3, width + 3, 0.55f, 0.55f, 3, alpha);
    edgeStrip(x, y, 3, 0.55f, 0.05f, height + 2, alpha);
    edgeStrip(x + width - 3, y, 3, 0.05f, 0.05f, height + 2, alpha);
  }
  if (titled) edgeStrip(x + 3, y + 3, width - 6, -1, -1, 26, alpha);
  if (!panels.look.devSwitch8) glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
}

void TFXLDialogRenderer::drawElement(int d, int e) {
  const TFXLElement& el = sys_.model.dialog(d).el(e);
  if (el.caption == "_" || el.kind == ekText) return;
  if (!el.visible && !TFXLPanels::isFadeVisible(el.fade)) return;
  Elem c = elementContext(d, e);
  switch (el.kind) {
    case ekTabFrame:
      panels.drawSurface(4, 80, 70, c.sx, c.sy - 20, float(el.width), float(el.height + 32), c.ea, 0, 0);
      break;
    case ekFrame: drawFrameElement(c); break;
    case ekButton:
    case ekPicture: drawButtonOrPicture(c); break;
    case ekCheckBox: drawCheckBox(c); break;
    case ekLabel: drawLabel(c, false); break;
    case ekChoiceList: drawChoiceList(c); break;
    case ekList: drawList(c); break;
    case ekScrollList: drawGrid(c); break;
    case ekScrollText: drawScrollText(c); break;
    case ekArrow: drawArrow(c); break;
    case ekScrollStrip: drawScrollStrip(c); break;
    case ekScrollBar: drawScrollBar(c); break;
    case ekEdit: drawEdit(c); break;
    default: break;  // option groups and big lists draw nothing of their own
  }
}

TFXLDialogRenderer::Elem TFXLDialogRenderer::elementContext(int d, int e) {
  TFXLDialogModel& m = sys_.model;
  const TFXLDialog& dl = m.dialog(d);
  const TFXLElement& el = dl.el(e);
  // 4.1 Position.
  float level = dl.fade.level;
  const int slide = panels.slideOffset(d, dl.x + dl.width / 2 < 380, level);
  float sx = float(dl.x + slide + el.x), sy = float(dl.y + el.y);
  if (el.kind == ekPicture && el.pictureStyle == 8 && dl.height >= 360 && panels.look.windowStyle == 3)
    sx = float(dl.x + slide + el.x - fxlRound(std::sin(kPi * (el.y + dl.y) / 600) * 36) + 10);
  // 4.2 Opacity.
  float ea = el.fade.level;
  if (!el.enabled) ea *= 0.5f;
  // 4.3 Texts.
  std::string caption = m.getCaption(d, e, false);
  const std::string sub = m.getSubCaption(d, e, false);
  if ((el.kind == ekButton || el.kind == ekPicture || el.kind == ekLabel || el.kind == ekFrame) &&
      ownedByChoiceList(dl, el))
    caption = dl.el(el.owner).caption.str();
  // 4.4 Font.
  if (el.kind == ekButton)
    currentFont = 3;
  else if (el.kind == ekFrame || (e == 1 && el.scale >= 1.0f))
    currentFont = 0;
  else
    currentFont = 2;
  // 4.5 - 4.6 States.
  const int hover = drawnHoverState(m, d, e);
  int textState = hover;
  if (!el.enabled || (dl.returnTarget && d != m.topDialog)) textState = 3;
  int imageState = textState;
  if ((el.kind == ekButton || el.kind == ekPicture) && el.enabled && hover == 1 && textState != 3) imageState = 0;
  return Elem{d, e, dl, el, sx, sy, ea, slide, caption, sub, hover, textState, imageState};
}

void TFXLDialogRenderer::drawFrameElement(Elem& c) {
  const TFXLElement& el = c.el;
  const int height = el.height <= 1 ? 150 : el.height;  // the layout pass keeps it so
  const int s = el.width > 240 && int(c.caption.size()) * 20 <= el.width ? 3 : 4;
  panels.drawSurface(s, 80, 70, c.sx, c.sy + 20, float(el.width), float(height - 13), c.ea, 0, 0);
  if (c.caption.empty()) return;
  c.sx = c.sx - 20 + fxlRound(el.width / 2.0 - width(c.caption) * 6 * el.scale);
  c.sy -= 8;
  drawLabel(c, true);
}

void TFXLDialogRenderer::drawButtonOrPicture(Elem& c) {
  const TFXLElement& el = c.el;
  const TFXLElementImages& img = g_.elementImages;
  const int ps = el.pictureStyle;
  const bool button = el.kind == ekButton;
  // 6.1 Image.
  int image;
  if (button && ps == 0) {
    image = img.button;
  } else if (!button || (ps >= 21 && ps <= 24) || ps == 27) {
    image = el.picture;
    if ((ps >= 1 && ps <= 6) || (ps >= 13 && ps <= 29)) image = img.style[size_t(ps)];
    if (ps == 8 || ps == 11) image = -2;
    if (ps == 12) image = glyphButtonImage(c.caption, img);
  } else if (ps == 8 || ps == 11) {
    image = -2;
  } else if (ps == 12) {
    image = glyphButtonImage(c.caption, img);
  } else {
    image = img.plainButton;
  }
  const bool iconButton = ps == 8 || ps == 11;
  // A choice list's value box without a picture of its own: the list draws the box.
  const bool valueBox = ownedByChoiceList(c.dl, el);
  if (valueBox && el.picture == 0 && !button) image = -1;
  // Texture pictures (styles 9 and 10) name a texture; 0 is none set yet.
  if ((ps == 9 || ps == 10) && image == 0) image = -1;
  // 6.2 - 6.4
  if (image >= 0 && !iconButton) {
    if (ps == 9 || ps == 10) {
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glTranslatef(-0.635f, 0.476f, -1.5f);
      if (ps == 10 && c.hover >= 1 && c.hover <= 3) glTranslatef(-0.0025f, 0.0025f, 0);
      glTranslatef(c.sx / 637.0f, -c.sy / 637.0f, 0);
      if (el.pressPos == 333) {
        glTranslatef(el.width / 1278.0f, -el.height / 1278.0f, 0);
        glRotatef(el.rowHeight, 0, 0, 1);
        glTranslatef(-el.width / 1278.0f, el.height / 1278.0f, 0);
      }
      if (el.TopIndex == 77)
        panels.drawTexQuadCell(image, el.width, el.height, c.ea, 0, 0);
      else
        panels.drawTexQuadAt(image, el.width, el.height, c.ea, 0, 0);
    } else if (c.caption == " ") {
      g_.drawImage(image, int(c.sx), int(c.sy), el.width, el.height, c.hover, false, -7, el.imageParam, 0, c.ea, 1, 1,
                   1);
    } else {
      g_.drawImage(image, int(c.sx), int(c.sy), el.width, el.height, c.imageState, false, 0, el.imageParam, 0, c.ea,
                   1, 1, 1);
    }
  }
  // 6.5 Hover highlight.
  if (el.enabled && !iconButton && (c.hover == 1 || c.hover == 2) && c.caption != " ")
    g_.drawImage(-2, int(c.sx), int(c.sy), el.width, el.height, c.imageState, false, 0, el.imageParam, 0,
                 c.ea * pulse(), 1, 1, 1);
  // 6.6 Alignment.
  int align = 0;
  if (ownedByChoiceList(c.dl, el)) {
    align = 1;
    c.sx = float(fxlRound(c.sx + el.width / 2.0));
    c.sy = float(fxlRound(c.sy - 5));
  }
  const float anchor = c.sx - 2;
  const double a = asp();
  // 6.7 Icon buttons.
  if (iconButton) {
    const std::string t = dropBang(c.caption);
    const float x = c.sx + (ps == 8 ? el.rows : 0), y = c.sy + 10;
    if (c.textState == 1) text(t, 0, el.scale, x, y, el.imageParam, 5, align, c.ea);
    if (c.textState == 2) text(t, 2, el.scale, x, y, el.imageParam, 5, align, c.ea);
    text(t, c.textState, el.scale, x, y, el.imageParam, 2, align, c.ea);
  } else if (!c.caption.empty()) {
    // 6.8 Other captions.
    std::string t = c.caption;
    float sx = c.sx - 2;
    // A value box's caption sits in the box the list draws, whatever the element's height.
    const int h = valueBox ? std::min(el.height, 25) : el.height;
    float sy = c.sy + h / 2.0f - 2 - fxlRound(6 * el.scale);
    const uint8_t first = uint8_t(t[0]);
    if (ps == 12) {
      // 6.9 Glyph buttons.
      if (first == '?' || first == 'G' || first == 'N' || first == 137 || first == 138) {
        if (t == "?") t.assign(1, ' ');
        if (gameKind() != 1) sy += 2;
        if (first == 137 || first == 138) sy -= 2, sx += 5;
        if (first == 'G' || first == 'N') sy += 2, sx = float(fxlRound(sx - 1.5 + 10.5 / a));
        if (first == 137) sx += float(fxlRound(3.5 / a));
        if (first == 138) sx += float(fxlRound(5 / a));
      } else {
        t = std::string(1, char(std::atoi(t.c_str()) + 19));
      }
      sx -= float(fxlRound(3 / a));
      sy -= 2;
      if (gameKind() == 1) sy -= 4;
    }
    const uint8_t c0 = t.empty() ? 0 : uint8_t(t[0]);
    if (c0 >= 20 && c0 <= 23) {
      sy += 1;
      if (gameKind() == 1 && ps == 12) sx += float(fxlRound((c0 == 20 ? 8 : c0 == 21 ? 5 : 6) / a));
    }
    if (c0 == 20) sx = float(fxlRound(sx - 5 / a));
    if (c0 == 21) sx = float(fxlRound(sx + 0.5 / a));
    if (c0 == 'G' || c0 == 'N') sx = float(fxlRound(sx + 1.5 / a));
    if ((c0 >= 20 && c0 <= 23) || c0 == 'G' || c0 == 'N') sx = float(fxlRound(sx + 5 - 5 / a));
    const bool heading = !t.empty() && t[0] == '!';
    if (ps == 12) {
      // The glyph table's nudges fit another font's glyphs and assume the
      // button's built height of 36, which the vertical fitting takes: the
      // glyph is centred on the button by its own width instead. A suit
      // symbol inks about half the room the text measure gives it.
      const double ink = c0 >= 20 && c0 <= 23 ? 0.5 : 1.0;
      sx = float(fxlRound(c.sx + el.width / 2.0 - 6.23 * el.scale * width(t) * ink));
      if (!sortGlyph(c.caption)) text(t, c.textState, el.scale, sx, sy, el.imageParam, 2, align, c.ea);
    } else if (h > 35 || heading) {
      if (heading) t.erase(0, 1);
      if (image >= 32 && image <= 36) {
        sx += float(fxlRound(32 / g_.view.screenAspect * 4 / 3));
      } else {
        // A long caption lies in the string pool: measure the text drawn, not its pool marker.
        const float w = width(sys_.model.getCaption(c.d, c.e, false));
        sx = float(sx + fxlRound(el.width / 2.0 - 6.23 * el.scale * w) + 2.5 / a - 5 * el.scale / a);
      }
      text(t, c.textState, el.scale, sx, sy, el.imageParam, 2, align, c.ea);
    } else if (button) {
      const float w = width(sys_.model.getCaption(c.d, c.e, false));
      sx = float(sx + fxlRound(el.width / 2.0 - 6.23 * el.scale * w) + 2.5 / a - 5 * el.scale / a);
      text(t, c.textState, el.scale, sx, sy, el.imageParam, 2, align, c.ea);
    } else if (t != "?") {
      const bool mark = c0 == 6 || c0 == 7;
      text(t, c.textState, el.scale, float(mark ? c.sx - 2 + 2 / a : c.sx - 2 - 2 / a), sy + 5, el.imageParam, 2,
           align, c.ea);
    }
    c.sy = sy;
  }
  // 7. Timed hint bubble.
  drawHint(c, anchor);
}

void TFXLDialogRenderer::drawHint(Elem& c, float anchor) {
  const TFXLElement& el = c.el;
  const int n = el.rowHeight;
  if (n < 1 || n > 28) return;
  const TFXLDialogModel& m = sys_.model;
  if (m.hintTable[size_t(n)] != c.d * 1000 + c.e) return;
  const float hl = m.hintFades[size_t(n)].level;
  if (!el.enabled || c.ea < 0.01f || hl < 0.01f) return;
  glEnable(GL_BLEND);
  glDisable(GL_LIGHTING);
  currentFont = 2;
  const std::string t = dropBang(m.readHintText(c.d, c.e));
  const double a = asp();
  const float tw = float(fxlRound(width(t) * 11.5 * 0.62));
  const float bx = anchor + float(fxlRound(-tw * 0.5 + el.width * 0.18));
  const float sy = c.sy;
  if (!t.empty())
    panels.drawSurface(5, 10, 10, float(bx - fxlRound(tw * 0.8) - 10 / a), sy + 17 - fxlRound(sy * 0.022),
                       float(fxlRound(tw + 10 / a)), 17, 0.75f * hl, 0, 2);
  text(fontTag(2) + t, c.imageState, 0.8f, float(bx - tw - 2.5 - 8 / a), float(sy + 14.1 - fxlRound(sy * 0.022)), 0,
       2, 0, hl);
}

void TFXLDialogRenderer::drawCheckBox(Elem& c) {
  const TFXLElement& el = c.el;
  const TFXLElementImages& img = g_.elementImages;
  int image = el.checked ? img.checkOn : img.checkOff;
  // The graphics dialog's disabled effect boxes show unchecked.
  if (c.d == sys_.ids.graphicsDialog && !el.enabled &&
      (c.e == fxlopt::gShadows || c.e == fxlopt::gReflection || c.e == fxlopt::gSoftShadows))
    image = img.checkOff;
  const double a = asp();
  const float sx = float(c.sx + fxlRound(10 * a - 7));
  const int bw = fxlRound(25 / g_.view.screenAspect * 4 / 3 * 0.92);
  g_.drawImage(image, int(sx), int(c.sy), bw, 23, c.imageState, false, 0, el.imageParam, 1, c.ea, 1, 1, 1);
  if (c.hover == 1 || c.hover == 2) {
    const float p = c.ea * pulse();
    g_.drawImage(-2, int(sx), int(c.sy), bw, 23, c.imageState, false, 0, el.imageParam, 0, p, 1, 1, 1);
    g_.drawImage(-2, int(sx + fxlRound(27 / a * 0.92)), int(c.sy), fxlRound(el.width * 1.05 - 23.92), 23,
                 c.imageState, false, 0, el.imageParam, 0, p, 1, 1, 1);
  }
  text(c.caption, c.textState, el.scale, float(sx + 28 / a * 0.92), c.sy + 2.16f, el.imageParam, 2, 0, c.ea);
}

// A label line's plate, sized to the line as it will be drawn at (x, y):
// the text's own width measure is that of another font than the one drawn,
// so a plate sized by it covered half of a line, and a line of a wrapped
// label measured the rest of the text with it.
TFXLDialogRenderer::TLineExtent TFXLDialogRenderer::lineExtent(const std::string& line, int state, float size,
                                                               float shift, float x, float y, float maxWidth) {
  TTextParams p;
  p.drawState = state;
  p.size = size;
  p.x = x;
  p.y = y;
  p.shift = shift;
  p.maxWidth = maxWidth;
  const int font = currentFont;  // a font code in the line switches it while laid out
  const TTextLayout layout = g_.layoutText(line, p);
  currentFont = font;
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const TTextRun& run : layout.runs)
    for (const TTextQuad& q : run.quads) {
      x0 = std::min({x0, run.originX + q.x0, run.originX + q.x1});
      x1 = std::max({x1, run.originX + q.x0, run.originX + q.x1});
      y0 = std::min({y0, run.originY + q.y0, run.originY + q.y1});
      y1 = std::max({y1, run.originY + q.y0, run.originY + q.y1});
    }
  if (x1 < x0) return {};
  // From OpenGL units at the dialogs' depth to screen units (moveToScreenPoint).
  return {(x0 + 0.635f) * 639, (x1 + 0.635f) * 639, (0.445f - y1) * 639, (0.445f - y0) * 639};
}

bool TFXLDialogRenderer::linePlate(const std::string& line, const Elem& c, float x, float y, float maxWidth,
                                   TPlateArea& plate) {
  const TLineExtent e = lineExtent(line, c.textState, c.el.scale, c.el.imageParam, x, y, maxWidth);
  if (e.right < e.left) return false;
  const float margin = 8, height = std::max(22.0f, e.bottom - e.top + 6);
  plate.x0 = std::min(plate.x0, e.left - margin);
  plate.x1 = std::max(plate.x1, e.right + margin);
  plate.y0 = std::min(plate.y0, (e.top + e.bottom) / 2 - height / 2);
  plate.y1 = std::max(plate.y1, (e.top + e.bottom) / 2 + height / 2);
  return true;
}

void TFXLDialogRenderer::drawLinePlate(const std::string& line, const Elem& c, float x, float y, float maxWidth,
                                       float alpha) {
  TPlateArea p;
  if (!linePlate(line, c, x, y, maxWidth, p)) return;
  g_.moveToScreenPoint(p.x0, p.y0);
  panels.drawFrame(fxlRound(p.x1 - p.x0), fxlRound(p.y1 - p.y0), 20, alpha, false);
}

std::vector<std::string> TFXLDialogRenderer::plateLines(std::string_view text, float scale, float centre) {
  // The window's buttons stand in the outer 47 units of either side.
  constexpr float kSide = 47;
  const float room = 2 * std::min(centre - kSide, 807 - kSide - centre);
  const int font = currentFont;
  currentFont = 2;
  const auto fits = [&](const std::string& line) {
    const TLineExtent e = lineExtent(line, 0, scale, 0, 0, 0, 0);
    return e.right - e.left <= room;
  };
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    const size_t blank = std::min(text.find(' ', at), text.size());
    const std::string word(text.substr(at, blank - at));
    at = blank + 1;
    if (word.empty()) continue;
    if (!line.empty() && !fits(line + " " + word)) {
      lines.push_back(line);
      line = word;
    } else {
      line += (line.empty() ? "" : " ") + word;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  currentFont = font;
  return lines;
}

void TFXLDialogRenderer::drawPlatedLines(Elem& c, const std::vector<std::string>& lines, float centre, float sy,
                                         TPlateArea* measure) {
  const TFXLElement& el = c.el;
  const TFXLDialog& dl = c.dl;
  const float maxWidth = float(dl.x + dl.width - 15) + 1000;
  const float alpha = el.enabled ? c.ea : 1.2f * c.ea;
  // The same depth as a single line's (its plate's shift and first-line step).
  const float base = sy - (gameKind() == 4 ? 7 : 3) + 2 + 8;
  const int n = int(lines.size());
  std::vector<float> xs(lines.size()), ys(lines.size());
  // One plate under all the lines: each on a plate of its own read as so
  // many separate messages.
  TPlateArea plate;
  for (int k = 0; k < n; ++k) {
    const float y = base + float(k - (n - 1)) * kPlatedLineStep;
    const TLineExtent e = lineExtent(lines[size_t(k)], c.textState, el.scale, el.imageParam, centre, y, maxWidth);
    xs[size_t(k)] = (e.right < e.left ? centre : centre - (e.left + e.right) / 2 + centre) + kTextOriginShift;
    ys[size_t(k)] = y;
    linePlate(lines[size_t(k)], c, xs[size_t(k)], y, maxWidth, measure ? *measure : plate);
  }
  if (measure) return;
  if (plate.x0 <= plate.x1) {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    g_.moveToScreenPoint(plate.x0, plate.y0);
    panels.drawFrame(fxlRound(plate.x1 - plate.x0), fxlRound(plate.y1 - plate.y0), 20, alpha, false);
    glEnable(GL_TEXTURE_2D);
  }
  for (int k = 0; k < n; ++k)
    text(lines[size_t(k)], c.textState, el.scale, xs[size_t(k)], ys[size_t(k)], el.imageParam, 0, 0, c.ea, maxWidth);
}

TFXLDialogRenderer::TPlateArea TFXLDialogRenderer::plateArea(int dialog, int element) {
  TPlateArea area;
  const TFXLDialogModel& m = sys_.model;
  if (dialog < 1 || dialog > m.count() || element < 1 || element > m.dialog(dialog).elementCount) return area;
  const TFXLElement& el = m.dialog(dialog).el(element);
  if (el.kind != ekLabel || el.picture != kPlatedLabelPicture || el.caption == "_") return area;
  const int font = currentFont;
  Elem c = elementContext(dialog, element);
  drawLabel(c, false, &area);
  currentFont = font;
  if (area.x0 <= area.x1) {
    area.x0 -= kTextOriginShift, area.x1 -= kTextOriginShift;
    // Measured in the units texts are placed in, whose first row lies below
    // the window's top edge; the caller compares the plate with the window
    // cut into 607 rows, as the cards and the pointer are.
    area.y0 = kPlateRowScale * (area.y0 + kPlateRowShift), area.y1 = kPlateRowScale * (area.y1 + kPlateRowShift);
  }
  return area;
}

void TFXLDialogRenderer::drawLabel(Elem& c, bool frameCaption, TPlateArea* measure) {
  const TFXLElement& el = c.el;
  const TFXLDialog& dl = c.dl;
  const bool plated = el.picture == kPlatedLabelPicture && !frameCaption;
  std::string t = c.caption;
  const bool title = c.e == 1 && el.kind == ekLabel && (el.scale > 1.5f || el.titleFace);
  // 9.1
  if (!frameCaption && el.scale < 1.5f && !title) currentFont = 2;
  if (el.pictureStyle == 31) {
    currentFont = 0;
    t = "!" + t;
  }
  // 9.2 Centred in the dialog.
  float sx = c.sx, sy = c.sy;
  if (el.TopIndex == 1) {
    const int slide = panels.slideOffset(c.d, dl.x + dl.width / 2 < 380, c.ea);
    sx = float(dl.x + slide + fxlRound(std::min(808 - dl.x, int(dl.width)) / 2.0) - 20);
    t = "!" + t;
  }
  const double a = asp();
  const int n = std::max(1, fxlRound(el.baseWidth / 1.22));
  const double rowStep = 20.88 * 0.88 * (el.rowsScaled ? el.scale : 1.0f);
  int k = 0;
  bool plateDrawn = false, measured = false;
  while (!t.empty()) {
    // 9.3 Line breaking.
    std::string line;
    if (t[0] == '!') {
      line = t.substr(1);
      t.clear();
      if (plated && line.size() > 3) {
        // Too long for the window: broken into lines, each centred, on one
        // plate, the last where the one line stands and the others above it
        // (a plated line stands over what it speaks of, such as the answer row).
        const std::vector<std::string> lines = plateLines(line, el.scale, sx);
        if (lines.size() > 1) {
          drawPlatedLines(c, lines, sx, sy, measure);
          return;
        }
      }
      if (plated && line.size() > 3 && !plateDrawn) {
        // On its plate the line is centred by the font it is drawn in (the
        // width measure below belongs to another one and put a long line
        // off the middle): the drawn text's middle stands on the place.
        const TLineExtent e = lineExtent(line, c.textState, el.scale, el.imageParam, 0, float(sy), 1e6f);
        measured = e.right >= e.left;
        if (measured) sx = float(sx - (e.left + e.right) / 2 + 4 - 8 * a + 15 / a + kTextOriginShift);
      } else {
        sx += float(fxlRound(width(line) * -5.7 * el.scale));
      }
    } else {
      const int chars = labelRowChars(k, n, el.narrowRows, el.narrowChars);
      TLabelLine next = nextLabelLine(t, chars);
      if (el.maxRows > 0 && k + 1 >= el.maxRows && next.taken < t.size()) {
        // The last row the label may take, more text after it: cut short
        // with room for the dots.
        next = nextLabelLine(t, std::max(1, chars - 3));
        line = std::string(next.line);
        while (!line.empty() && (line.back() == ' ' || line.back() == ',')) line.pop_back();
        line += "...";
        t.clear();
      } else {
        line = std::string(next.line);
        t.erase(0, next.taken);
      }
    }
    // 9.4 Plate.
    float extra = 0;
    if (plated && int(line.size() + t.size()) > 3) {
      if (!measure) {
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
      }
      if (!plateDrawn) {
        // A line centred by its measure keeps its fraction: rounded to
        // whole units it stood up to half a unit aside.
        sx = measured ? float(sx - 15 / a) : float(fxlRound(sx - 15 / a));
        sy -= gameKind() == 4 ? 7 : 3;
        plateDrawn = true;
      }
      extra = 1000;
      if (k == 0) sy += 2;
      const float px = float(sx - 4 + 8 * a), py = float(sy + 8 + k * rowStep);
      const float limit = float(dl.x + dl.width - 15) + extra;
      if (measure) {
        linePlate(line, c, px, py, limit, *measure);
      } else {
        drawLinePlate(line, c, px, py, limit, el.enabled ? c.ea : 1.2f * c.ea);
        glEnable(GL_TEXTURE_2D);
      }
    }
    // 9.5
    const float x = float(sx - 4 + 8 * a), y = float(sy + 8 + k * rowStep);
    const float maxWidth = float(dl.x + dl.width - 15) + extra;
    if (measure) {
      ++k;
      continue;
    }
    if (title) {
      text(line, c.textState, el.scale, x, y, el.imageParam, 6, 0, c.ea, maxWidth);
      text(line, c.textState, el.scale, x, y, el.imageParam, 8, 0, c.ea, maxWidth);
    } else {
      text(line, c.textState, el.scale, x, y, el.imageParam, 0, 0, c.ea, maxWidth);
    }
    ++k;
  }
}
