// Draws the framework's pictures with cairo: the loading screen (background,
// bars, title), the icon sheet, logos, light cone, detail bar and the twelve
// surface panels. One look throughout: a felt-green table, warm wood, cream
// panels with soft shadows and one amber accent.
//
// Usage: mkpictures <output folder>
//        mkpictures --icon <file.png> <side>   (the desktop icon, PNG)
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/imagefiles.h"
#include "tools/mkcardart/canvas.h"

namespace fs = std::filesystem;

namespace {

// The card art's drawing helpers; these pictures keep colours of their own.
using art::Colour;
using art::grain;
using art::kPi;
using art::linearFill;
using art::roundedRect;
using art::setColour;

constexpr Colour kFelt{0.13, 0.40, 0.24};
constexpr Colour kFeltDark{0.05, 0.20, 0.11};
constexpr Colour kWood{0.45, 0.27, 0.14};
constexpr Colour kWoodDark{0.27, 0.15, 0.07};
constexpr Colour kWoodLight{0.62, 0.41, 0.22};
constexpr Colour kCream{0.96, 0.92, 0.83};
constexpr Colour kCreamShade{0.86, 0.80, 0.68};
constexpr Colour kPaper{0.99, 0.97, 0.92};
constexpr Colour kAccent{0.90, 0.63, 0.18};
constexpr Colour kAccentLight{1.0, 0.84, 0.45};
constexpr Colour kInk{0.12, 0.10, 0.09};
constexpr Colour kRed{0.78, 0.12, 0.10};

fs::path outDir;

class Picture {
 public:
  Picture(int w, int h) : w_(w), h_(h) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface_);
  }
  ~Picture() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  int width() const { return w_; }
  int height() const { return h_; }

  // Adds fine noise to every opaque pixel (felt, wood).
  void noise(double amount, int seed) {
    cairo_surface_flush(surface_);
    uint8_t* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        uint8_t* p = data + y * stride + x * 4;
        const double n = (grain(x, y, seed) - 0.5) * amount * p[3];
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::clamp(p[c] + n, 0.0, static_cast<double>(p[3])));
      }
    cairo_surface_mark_dirty(surface_);
  }

  // Writes the picture (bottom row first) and, when asked, its alpha companion.
  void save(const std::string& name, bool withAlpha, bool jpeg = false) {
    cairo_surface_flush(surface_);
    const uint8_t* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<uint8_t> rgb(static_cast<size_t>(w_) * h_ * 3), alpha(rgb.size());
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const uint8_t* p = data + y * stride + x * 4;  // B G R A, premultiplied
        const size_t o = (static_cast<size_t>(h_ - 1 - y) * w_ + x) * 3;
        const int a = p[3];
        for (int c = 0; c < 3; ++c) {
          const int v = a == 0 ? 0 : std::min(255, (p[2 - c] * 255 + a / 2) / a);
          rgb[o + c] = static_cast<uint8_t>(withAlpha ? v : p[2 - c]);  // opaque pictures show on black
        }
        alpha[o] = alpha[o + 1] = alpha[o + 2] = static_cast<uint8_t>(a);
      }
    const fs::path file = outDir / name;
    const bool ok = jpeg ? writeJpeg(file, w_, h_, rgb.data(), 92) : writeBmp24(file, w_, h_, rgb.data());
    bool alphaOk = true;
    if (withAlpha) {
      const std::string stem = name.substr(0, name.size() - 4);
      alphaOk = writeBmp24(outDir / (stem + "a.bmp"), w_, h_, alpha.data());
    }
    if (!ok || !alphaOk) {
      std::fprintf(stderr, "mkpictures: cannot write %s\n", file.c_str());
      std::exit(1);
    }
  }

  // Writes the picture as a PNG with its alpha, as desktops take icons.
  void savePng(const fs::path& file) {
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, file.c_str()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "mkpictures: cannot write %s\n", file.c_str());
      std::exit(1);
    }
  }

  cairo_t* cr;

 private:
  int w_, h_;
  cairo_surface_t* surface_;
};

// A soft shadow: stacked translucent rounded rectangles growing outwards.
void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double strength) {
  const int steps = std::max(1, static_cast<int>(spread));
  for (int i = steps; i >= 1; --i) {
    const double grow = i;
    roundedRect(cr, x - grow, y - grow + spread * 0.35, w + 2 * grow, h + 2 * grow, r + grow);
    cairo_set_source_rgba(cr, 0, 0, 0, strength / steps);
    cairo_fill(cr);
  }
}

void text(cairo_t* cr, const char* s, double cx, double baseline, double size, Colour c, bool bold = true,
          double alpha = 1) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s, &e);
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, baseline);
  setColour(cr, c, alpha);
  cairo_show_text(cr, s);
}

// Suit signs drawn as paths: 0 clubs, 1 spades, 2 hearts, 3 diamonds, centred at (cx, cy), size s.
void suit(cairo_t* cr, int which, double cx, double cy, double s, Colour c) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  cairo_new_path(cr);
  switch (which) {
    case 0:
      cairo_arc(cr, 0, -0.22, 0.22, 0, 2 * kPi);
      cairo_new_sub_path(cr);
      cairo_arc(cr, -0.24, 0.08, 0.22, 0, 2 * kPi);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0.24, 0.08, 0.22, 0, 2 * kPi);
      cairo_new_sub_path(cr);
      cairo_move_to(cr, -0.05, 0.05);
      cairo_line_to(cr, -0.16, 0.45);
      cairo_line_to(cr, 0.16, 0.45);
      cairo_line_to(cr, 0.05, 0.05);
      break;
    case 1:
      cairo_move_to(cr, 0, -0.45);
      cairo_curve_to(cr, 0.15, -0.2, 0.5, -0.05, 0.42, 0.15);
      cairo_curve_to(cr, 0.36, 0.32, 0.12, 0.3, 0.04, 0.18);
      cairo_line_to(cr, 0.16, 0.45);
      cairo_line_to(cr, -0.16, 0.45);
      cairo_line_to(cr, -0.04, 0.18);
      cairo_curve_to(cr, -0.12, 0.3, -0.36, 0.32, -0.42, 0.15);
      cairo_curve_to(cr, -0.5, -0.05, -0.15, -0.2, 0, -0.45);
      break;
    case 2:
      cairo_move_to(cr, 0, 0.42);
      cairo_curve_to(cr, -0.2, 0.2, -0.5, 0.0, -0.45, -0.2);
      cairo_curve_to(cr, -0.4, -0.45, -0.08, -0.45, 0, -0.22);
      cairo_curve_to(cr, 0.08, -0.45, 0.4, -0.45, 0.45, -0.2);
      cairo_curve_to(cr, 0.5, 0.0, 0.2, 0.2, 0, 0.42);
      break;
    default:
      cairo_move_to(cr, 0, -0.46);
      cairo_curve_to(cr, 0.12, -0.25, 0.25, -0.1, 0.36, 0);
      cairo_curve_to(cr, 0.25, 0.1, 0.12, 0.25, 0, 0.46);
      cairo_curve_to(cr, -0.12, 0.25, -0.25, 0.1, -0.36, 0);
      cairo_curve_to(cr, -0.25, -0.1, -0.12, -0.25, 0, -0.46);
      break;
  }
  cairo_close_path(cr);
  setColour(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
}

Colour suitColour(int which) { return which >= 2 ? kRed : kInk; }

void feltBackground(Picture& p, double cx, double cy) {
  cairo_t* cr = p.cr;
  const double r = std::hypot(p.width(), p.height()) * 0.6;
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(g, 0, kFelt.r * 1.15, kFelt.g * 1.15, kFelt.b * 1.15);
  cairo_pattern_add_color_stop_rgb(g, 0.65, kFelt.r, kFelt.g, kFelt.b);
  cairo_pattern_add_color_stop_rgb(g, 1, kFeltDark.r, kFeltDark.g, kFeltDark.b);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
}

// A playing card seen from the front: cream face, corner index, suit sign.
void card(cairo_t* cr, double cx, double cy, double w, double h, double angle, int which) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  softShadow(cr, -w / 2, -h / 2, w, h, w * 0.08, 8, 0.35);
  roundedRect(cr, -w / 2, -h / 2, w, h, w * 0.08);
  linearFill(cr, 0, -h / 2, 0, h / 2, {1, 0.99, 0.95}, kCream);
  cairo_fill_preserve(cr);
  setColour(cr, kCreamShade);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  suit(cr, which, 0, 0, w * 0.55, suitColour(which));
  suit(cr, which, -w * 0.33, -h * 0.36, w * 0.18, suitColour(which));
  suit(cr, which, w * 0.33, h * 0.36, w * 0.18, suitColour(which));
  cairo_restore(cr);
}

void drawBack() {
  Picture p(1024, 768);
  feltBackground(p, 512, 330);
  p.noise(0.10, 1);
  // Wood rail along the lower edge, where the progress bar sits.
  cairo_t* cr = p.cr;
  linearFill(cr, 0, 690, 0, 768, kWoodLight, kWoodDark);
  cairo_rectangle(cr, 0, 690, 1024, 78);
  cairo_fill(cr);
  linearFill(cr, 0, 684, 0, 694, {0, 0, 0}, {0, 0, 0}, 0.35);
  cairo_rectangle(cr, 0, 684, 1024, 6);
  cairo_fill(cr);
  p.noise(0.06, 2);
  p.save("back.bmp", false);
}

void drawTitle(const std::string& name, int w, int h, bool withCards) {
  Picture p(w, h);
  cairo_t* cr = p.cr;
  const double m = w * 0.06;
  softShadow(cr, m, m, w - 2 * m, h - 2 * m, w * 0.06, w * 0.04, 0.45);
  roundedRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.06);
  linearFill(cr, 0, m, 0, h - m, {1, 0.97, 0.9}, kCream);
  cairo_fill_preserve(cr);
  setColour(cr, kWood);
  cairo_set_line_width(cr, w * 0.014);
  cairo_stroke(cr);
  roundedRect(cr, m * 1.45, m * 1.45, w - 2.9 * m, h - 2.9 * m, w * 0.045);
  setColour(cr, kAccent, 0.9);
  cairo_set_line_width(cr, w * 0.005);
  cairo_stroke(cr);
  if (withCards) {
    const double cw = w * 0.2, ch = cw * 1.45;
    for (int i = 0; i < 4; ++i)
      card(cr, w * 0.5 + (i - 1.5) * cw * 0.55, h * 0.42 + std::fabs(i - 1.5) * h * 0.02, cw, ch, (i - 1.5) * 0.2, i);
    text(cr, "Kartentisch", w * 0.5, h * 0.82, w * 0.1, kWoodDark);
    text(cr, "Kartenspiele am Tisch", w * 0.5, h * 0.89, w * 0.04, kAccent, false);
  } else {
    for (int i = 0; i < 4; ++i) suit(cr, i, w * (0.2 + 0.2 * i), h * 0.34, h * 0.22, suitColour(i));
    text(cr, "Kartentisch", w * 0.5, h * 0.72, h * 0.2, kWoodDark);
  }
  p.save(name, true);
}

// The program's icon for the desktop's menus: a fan of three cards on a round
// felt tile with a wood rim.
void drawAppIcon(const fs::path& file, int side) {
  Picture p(side, side);
  cairo_t* cr = p.cr;
  const double s = side, m = s * 0.04, r = s * 0.2;
  roundedRect(cr, m, m, s - 2 * m, s - 2 * m, r);
  setColour(cr, kWood);
  cairo_fill(cr);
  const double in = m + s * 0.045;
  roundedRect(cr, in, in, s - 2 * in, s - 2 * in, r * 0.8);
  cairo_save(cr);
  cairo_clip(cr);
  feltBackground(p, s * 0.5, s * 0.45);
  cairo_restore(cr);
  const double cw = s * 0.3, ch = cw * 1.45;
  for (int i = 0; i < 3; ++i)
    card(cr, s * 0.5 + (i - 1) * cw * 0.55, s * 0.53 + std::fabs(i - 1.0) * s * 0.03, cw, ch, (i - 1) * 0.3,
         i == 1 ? 2 : i == 0 ? 0 : 1);
  p.savePng(file);
}

void drawBar(const std::string& name, bool full) {
  Picture p(512, 32);
  cairo_t* cr = p.cr;
  if (full) {
    linearFill(cr, 0, 0, 0, 32, kAccentLight, kAccent);
    cairo_paint(cr);
    linearFill(cr, 0, 2, 0, 14, {1, 1, 1}, {1, 1, 1}, 0.35);
    cairo_rectangle(cr, 0, 2, 512, 10);
    cairo_fill(cr);
  } else {
    linearFill(cr, 0, 0, 0, 32, kWoodDark, kWood);
    cairo_paint(cr);
    linearFill(cr, 0, 0, 0, 10, {0, 0, 0}, {0, 0, 0}, 0.4);
    cairo_rectangle(cr, 0, 0, 512, 8);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0.5, 0.5, 511, 31);
  setColour(cr, kWoodDark);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  p.noise(0.05, full ? 3 : 4);
  p.save(name, false, true);
}

// Icon sheet: 8 x 5 cells of 64 pixels; cell n is column n mod 8, row n div 8 from the top.
constexpr int kCell = 64;
void cellOrigin(int n, double& x, double& y) {
  x = (n % 8) * kCell;
  y = (n / 8) * kCell;
}

void roundButton(cairo_t* cr, int n, Colour face, Colour rim) {
  double x, y;
  cellOrigin(n, x, y);
  cairo_arc(cr, x + 32, y + 33, 26, 0, 2 * kPi);
  setColour(cr, {0, 0, 0}, 0.3);
  cairo_fill(cr);
  cairo_arc(cr, x + 32, y + 31, 25, 0, 2 * kPi);
  linearFill(cr, 0, y + 6, 0, y + 56, {face.r * 1.15, face.g * 1.12, face.b * 1.1}, face);
  cairo_fill_preserve(cr);
  setColour(cr, rim);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// Strokes the path in the colour with round caps.
void roundStroke(cairo_t* cr, Colour c, double width) {
  setColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// An X centred at (cx, cy), its strokes reaching half each way.
void cross(cairo_t* cr, double cx, double cy, double half, Colour c, double width) {
  cairo_move_to(cr, cx - half, cy - half);
  cairo_line_to(cr, cx + half, cy + half);
  cairo_move_to(cr, cx + half, cy - half);
  cairo_line_to(cr, cx - half, cy + half);
  roundStroke(cr, c, width);
}

void arrow(cairo_t* cr, int n, double angle, Colour c, double scale = 1) {
  double x, y;
  cellOrigin(n, x, y);
  cairo_save(cr);
  cairo_translate(cr, x + 32, y + 31);
  cairo_rotate(cr, angle);
  cairo_scale(cr, scale, scale);
  cairo_move_to(cr, 12, 0);
  cairo_line_to(cr, -8, -13);
  cairo_line_to(cr, -8, 13);
  cairo_close_path(cr);
  setColour(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawElem() {
  Picture p(8 * kCell, 5 * kCell);
  cairo_t* cr = p.cr;
  double x, y;
  // 0: plain button face.
  cellOrigin(0, x, y);
  roundedRect(cr, x + 4, y + 6, 56, 52, 12);
  linearFill(cr, 0, y + 6, 0, y + 58, {1, 0.97, 0.9}, kCreamShade);
  cairo_fill_preserve(cr);
  setColour(cr, kWood);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // 1..4: the wide button, its ends drawn at a fixed scale by the panel mapping.
  cellOrigin(1, x, y);
  softShadow(cr, x + 6, y + 10, 4 * kCell - 12, 44, 16, 4, 0.35);
  roundedRect(cr, x + 6, y + 8, 4 * kCell - 12, 46, 16);
  linearFill(cr, 0, y + 8, 0, y + 54, {1, 0.98, 0.92}, kCreamShade);
  cairo_fill_preserve(cr);
  setColour(cr, kWood);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  roundedRect(cr, x + 10, y + 11, 4 * kCell - 20, 18, 10);
  setColour(cr, {1, 1, 1}, 0.35);
  cairo_fill(cr);
  // 5: the in-game bar's last-trick button: three cards fanned as a trick
  // lies, on an amber disc.
  roundButton(cr, 5, kAccent, kWoodDark);
  cellOrigin(5, x, y);
  for (int i = -1; i <= 1; ++i) {
    cairo_save(cr);
    cairo_translate(cr, x + 32, y + 46);
    cairo_rotate(cr, i * 0.42);
    roundedRect(cr, -8, -28, 16, 23, 3);
    setColour(cr, kCream);
    cairo_fill_preserve(cr);
    setColour(cr, kWoodDark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  suit(cr, 2, x + 38.7, y + 31, 8, kRed);
  // 6, 7: check box off and on.
  for (int n : {6, 7}) {
    cellOrigin(n, x, y);
    roundedRect(cr, x + 10, y + 10, 44, 44, 8);
    linearFill(cr, 0, y + 10, 0, y + 54, {1, 0.98, 0.93}, kCreamShade);
    cairo_fill_preserve(cr);
    setColour(cr, kWood);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (n == 7) {
      cairo_move_to(cr, x + 18, y + 32);
      cairo_line_to(cr, x + 28, y + 44);
      cairo_line_to(cr, x + 47, y + 18);
      setColour(cr, kAccent);
      cairo_set_line_width(cr, 7);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    }
  }
  // 8, 9: minus and plus.
  for (int n : {8, 9}) {
    roundButton(cr, n, kCream, kWood);
    cellOrigin(n, x, y);
    setColour(cr, kWoodDark);
    cairo_rectangle(cr, x + 19, y + 28, 26, 6);
    cairo_fill(cr);
    if (n == 9) {
      cairo_rectangle(cr, x + 29, y + 18, 6, 26);
      cairo_fill(cr);
    }
  }
  // 10, 11: back and forward.
  roundButton(cr, 10, kCream, kWood);
  arrow(cr, 10, kPi, kWoodDark);
  roundButton(cr, 11, kCream, kWood);
  arrow(cr, 11, 0, kWoodDark);
  // 12: the in-game bar's chat button, a speech balloon with three dots of
  // talk and its tail at the lower left (it showed the up arrow of a list).
  roundButton(cr, 12, kCream, kWood);
  cellOrigin(12, x, y);
  cairo_save(cr);
  cairo_translate(cr, x + 32, y + 28);
  cairo_scale(cr, 1, 0.72);
  cairo_arc(cr, 0, 0, 19, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_move_to(cr, x + 19, y + 36);
  cairo_line_to(cr, x + 15, y + 48);
  cairo_line_to(cr, x + 29, y + 40);
  cairo_close_path(cr);
  setColour(cr, kWoodDark);
  cairo_set_line_width(cr, 5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  setColour(cr, {1, 1, 1});
  cairo_fill(cr);
  for (int i = -1; i <= 1; ++i) {
    cairo_arc(cr, x + 32 + 9 * i, y + 28, 3.2, 0, 2 * kPi);
    setColour(cr, kWoodDark);
    cairo_fill(cr);
  }
  // 14, 15: Rommé's sort buttons. By suit: the four suits, the black ones
  // above the red; by rank: three cards standing in a row, each taller than
  // the last.
  roundButton(cr, 14, kCream, kWood);
  cellOrigin(14, x, y);
  for (int k = 0; k < 4; ++k)
    suit(cr, k, x + (k % 2 == 0 ? 23 : 41), y + (k < 2 ? 22 : 40), 17, suitColour(k));
  roundButton(cr, 15, kCream, kWood);
  cellOrigin(15, x, y);
  for (int k = 0; k < 3; ++k) {
    const double h = 16 + 8 * k;
    roundedRect(cr, x + 15 + 12 * k, y + 45 - h, 10, h, 2.5);
    setColour(cr, kWoodDark);
    cairo_fill(cr);
  }
  // 29 over 37 (column 5, rows 3 and 4): the scroll knob, drawn in three slices.
  cellOrigin(29, x, y);
  roundedRect(cr, x + 14, y + 4, 36, 2 * kCell - 8, 16);
  linearFill(cr, x + 14, 0, x + 50, 0, kAccentLight, kAccent);
  cairo_fill_preserve(cr);
  setColour(cr, kWoodDark);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // 16: the window's minimise button, a bar at the foot of a cream disc;
  // 17: round badge; 18: two-sided icon (halves).
  roundButton(cr, 16, kCream, kWood);
  cellOrigin(16, x, y);
  cairo_move_to(cr, x + 22, y + 40);
  cairo_line_to(cr, x + 42, y + 40);
  roundStroke(cr, kWoodDark, 5);
  roundButton(cr, 17, kAccent, kWoodDark);
  cellOrigin(18, x, y);
  roundedRect(cr, x + 8, y + 4, 48, 26, 8);
  setColour(cr, kCream);
  cairo_fill(cr);
  suit(cr, 2, x + 32, y + 17, 20, kRed);
  roundedRect(cr, x + 8, y + 34, 48, 26, 8);
  setColour(cr, kWood);
  cairo_fill(cr);
  suit(cr, 1, x + 32, y + 47, 20, kCream);
  // 13: the in-game bar's names button, a head and shoulders.
  roundButton(cr, 13, kCream, kWood);
  cellOrigin(13, x, y);
  cairo_arc(cr, x + 32, y + 24, 8, 0, 2 * kPi);
  setColour(cr, kWoodDark);
  cairo_fill(cr);
  cairo_arc(cr, x + 32, y + 46, 14, kPi, 2 * kPi);
  cairo_fill(cr);
  // 21: the help button "?" of the in-game bar.
  roundButton(cr, 21, kAccent, kWoodDark);
  cellOrigin(21, x, y);
  text(cr, "?", x + 32, y + 44, 36, kWoodDark);
  // 19: the close and leave button of panels and the in-game bar: a cream
  // disc with a dark cross, plain enough to sit beside the red one of 36.
  roundButton(cr, 19, kCream, kWood);
  cellOrigin(19, x, y);
  cross(cr, x + 32, y + 31, 9, kWoodDark, 5);
  // 22, 23, 30, 31 (columns 6-7, rows 2-3): panel edges, dark outside, light inside.
  for (int n : {22, 23, 30, 31}) {
    cellOrigin(n, x, y);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + kCell);
    cairo_pattern_add_color_stop_rgba(g, 0.0, kWoodDark.r, kWoodDark.g, kWoodDark.b, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.12, kWoodDark.r, kWoodDark.g, kWoodDark.b, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.55, kWood.r, kWood.g, kWood.b, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.88, kAccentLight.r, kAccentLight.g, kAccentLight.b, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1.0, kAccentLight.r, kAccentLight.g, kAccentLight.b, 0.0);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, x, y, kCell, kCell);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // 24, 25: small choice arrows; 26, 27: list arrows up and down.
  arrow(cr, 24, kPi, kAccent, 1.3);
  arrow(cr, 25, 0, kAccent, 1.3);
  roundButton(cr, 26, kCream, kWood);
  arrow(cr, 26, -kPi / 2, kWoodDark);
  roundButton(cr, 27, kCream, kWood);
  arrow(cr, 27, kPi / 2, kWoodDark);
  // 32, 35, 36: small tool icons (settings, back, close); 33 and 34 serve
  // the in-game bar's auto-finish and concede buttons.
  roundButton(cr, 32, kCream, kWood);
  cellOrigin(32, x, y);
  for (int i = 0; i < 8; ++i) {
    cairo_save(cr);
    cairo_translate(cr, x + 32, y + 31);
    cairo_rotate(cr, i * kPi / 4);
    cairo_rectangle(cr, -4, -18, 8, 8);
    setColour(cr, kWoodDark);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_arc(cr, x + 32, y + 31, 11, 0, 2 * kPi);
  setColour(cr, kWoodDark);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  // 33: auto-finish, the deal played on to its end: two arrow heads
  // running forward, as on a player's fast-forward key.
  roundButton(cr, 33, kCream, kWood);
  cellOrigin(33, x, y);
  for (const double left : {15.0, 31.0}) {
    cairo_move_to(cr, x + left, y + 18);
    cairo_line_to(cr, x + left + 17, y + 31);
    cairo_line_to(cr, x + left, y + 44);
    cairo_close_path(cr);
  }
  setColour(cr, kWoodDark);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // 34: concede, a white flag on its pole, the sign of giving up.
  roundButton(cr, 34, kAccent, kWoodDark);
  cellOrigin(34, x, y);
  cairo_move_to(cr, x + 23, y + 14);
  cairo_curve_to(cr, x + 30, y + 10, x + 36, y + 19, x + 46, y + 14);
  cairo_line_to(cr, x + 46, y + 33);
  cairo_curve_to(cr, x + 36, y + 38, x + 30, y + 29, x + 23, y + 33);
  cairo_close_path(cr);
  setColour(cr, kCream);
  cairo_fill_preserve(cr);
  setColour(cr, kWoodDark);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_move_to(cr, x + 22, y + 12);
  cairo_line_to(cr, x + 22, y + 51);
  roundStroke(cr, kWoodDark, 4);
  roundButton(cr, 35, kCream, kWood);
  arrow(cr, 35, kPi, kAccent);
  roundButton(cr, 36, kCream, kWood);
  cellOrigin(36, x, y);
  cross(cr, x + 32, y + 31, 10, kRed, 6);
  // 38: the title band of a panel, an amber glow.
  cellOrigin(38, x, y);
  linearFill(cr, 0, y, 0, y + kCell, kAccent, kAccentLight);
  cairo_rectangle(cr, x, y, kCell, kCell);
  cairo_fill(cr);
  p.save("elem.bmp", true);
}

void drawLogo() {
  Picture p(256, 196);
  cairo_t* cr = p.cr;
  cairo_arc(cr, 128, 98, 86, 0, 2 * kPi);
  setColour(cr, kWood);
  cairo_fill(cr);
  cairo_arc(cr, 128, 98, 78, 0, 2 * kPi);
  setColour(cr, kFelt);
  cairo_fill_preserve(cr);
  setColour(cr, kAccent);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    const double a = -kPi / 2 + i * kPi / 2;
    suit(cr, i, 128 + std::cos(a) * 40, 98 + std::sin(a) * 40, 46, i >= 2 ? kRed : kCream);
  }
  p.save("logo.bmp", true);

  Picture strip(256, 64);
  linearFill(strip.cr, 0, 0, 256, 0, kWoodDark, kWoodLight);
  cairo_paint(strip.cr);
  for (int i = 0; i < 8; ++i) suit(strip.cr, i % 4, 16 + i * 32, 32, 22, kAccentLight);
  strip.noise(0.06, 5);
  strip.save("logo2.bmp", false);
}

void drawLightCone() {
  Picture p(256, 256);
  cairo_t* cr = p.cr;
  setColour(cr, {0, 0, 0});
  cairo_paint(cr);
  // Layered cones, each wider and fainter, give the beam soft edges.
  for (int i = 0; i < 10; ++i) {
    cairo_pattern_t* g = cairo_pattern_create_radial(128, 0, 0, 128, 0, 250);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.82, 0.09);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 0.92, 0.75, 0.03);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    const double top = 4 + i * 2.5, bottom = 30 + i * 10;
    cairo_move_to(cr, 128 - top, 0);
    cairo_line_to(cr, 128 + top, 0);
    cairo_line_to(cr, 128 + bottom, 256);
    cairo_line_to(cr, 128 - bottom, 256);
    cairo_close_path(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  p.save("cm1.bmp", false);
}

void drawDetail() {
  Picture p(256, 32);
  linearFill(p.cr, 0, 0, 256, 0, kAccent, kAccentLight);
  cairo_paint(p.cr);
  linearFill(p.cr, 0, 0, 0, 32, {1, 1, 1}, {0, 0, 0}, 0.25);
  cairo_paint(p.cr);
  p.save("detail.bmp", false);
}

// A framework-folder marker and frame picture: a small wooden frame.
void drawBorder() {
  Picture p(64, 64);
  linearFill(p.cr, 0, 0, 64, 64, kWoodLight, kWoodDark);
  cairo_paint(p.cr);
  roundedRect(p.cr, 8, 8, 48, 48, 6);
  setColour(p.cr, kCream);
  cairo_fill(p.cr);
  p.noise(0.08, 6);
  p.save("border.bmp", false);
}

// Surface n: a panel drawn as nine parts; the centre lines stretch, so the
// look is symmetric with a plain middle.
struct SurfaceLook {
  Colour face;
  Colour rim;
  double faceAlpha;
  double rimWidth;  // fraction of the side
  double radius;    // fraction of the side
  double shadow;    // fraction of the side
  bool wood;
};

void drawSurface(int n, int side, const SurfaceLook& look) {
  Picture p(side, side);
  cairo_t* cr = p.cr;
  const double m = side * look.shadow;
  const double r = side * look.radius;
  // The shadow falls outside the face only, so a see-through face stays clean.
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, 0, 0, side, side);
  roundedRect(cr, m, m, side - 2 * m, side - 2 * m, r);
  cairo_clip(cr);
  softShadow(cr, m, m, side - 2 * m, side - 2 * m, r, m * 0.9, 0.5);
  cairo_restore(cr);
  roundedRect(cr, m, m, side - 2 * m, side - 2 * m, r);
  if (look.wood) {
    linearFill(cr, 0, m, 0, side - m, kWoodLight, kWoodDark, look.faceAlpha);
  } else {
    linearFill(cr, 0, m, 0, side - m, {look.face.r * 1.03, look.face.g * 1.03, look.face.b * 1.03}, look.face,
               look.faceAlpha);
  }
  cairo_fill_preserve(cr);
  setColour(cr, look.rim);
  cairo_set_line_width(cr, side * look.rimWidth);
  cairo_stroke(cr);
  if (!look.wood && look.faceAlpha > 0.5) {
    roundedRect(cr, m + side * 0.03, m + side * 0.03, side - 2 * m - side * 0.06, side - 2 * m - side * 0.06,
                std::max(1.0, r - side * 0.03));
    setColour(cr, kAccent, 0.55);
    cairo_set_line_width(cr, std::max(1.0, side * 0.006));
    cairo_stroke(cr);
  }
  if (look.wood) p.noise(0.08, 10 + n);
  p.save("surface" + std::to_string(n) + ".bmp", true);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--icon") {
    drawAppIcon(argv[2], std::atoi(argv[3]));
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkpictures <output folder> | mkpictures --icon <file.png> <side>\n");
    return 2;
  }
  outDir = argv[1];
  fs::create_directories(outDir);
  drawBorder();
  drawBack();
  drawBar("load0.jpg", false);
  drawBar("load1.jpg", true);
  drawTitle("titel.bmp", 512, 256, false);
  drawTitle("titel2.bmp", 512, 512, true);
  drawElem();
  drawLogo();
  drawLightCone();
  drawDetail();
  const SurfaceLook cream{kCream, kWood, 0.97, 0.03, 0.12, 0.06, false};
  const SurfaceLook creamSoft{kCream, kWood, 0.9, 0.025, 0.18, 0.08, false};
  // Frames inside a panel: a slightly deeper cream inset, no shadow inside.
  const SurfaceLook frame{kCreamShade, kWoodLight, 0.45, 0.02, 0.1, 0.05, false};
  const SurfaceLook wood{kWood, kWoodDark, 1.0, 0.03, 0.12, 0.05, true};
  // Value boxes, hint bubbles, lists and edit fields carry the dark dialog
  // text: a paler paper than the panel, rimmed in wood so they read as fields.
  const SurfaceLook paperBox{kPaper, kWood, 0.98, 0.03, 0.22, 0.06, false};
  const SurfaceLook paper{kPaper, kWood, 0.98, 0.025, 0.1, 0.05, false};
  const SurfaceLook looks[12] = {cream, creamSoft, cream, frame, frame, paperBox, paperBox, paper, creamSoft, wood, cream, wood};
  for (int n = 0; n < 12; ++n) drawSurface(n, (n == 8 || n == 10) ? 256 : 128, looks[n]);
  return 0;
}
