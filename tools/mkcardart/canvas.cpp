/*
 * Draws card art with cairo on an image in memory and writes it out as JPEG or BMP. The free
 * functions paint through the cairo context they are given, so later calls cover earlier ones.
 * Saving first turns cairo's pixels into packed RGB rows, bottom row first, the order in which the
 * file writers are handed them. The suit signs are described in a unit square and scaled to the
 * wanted size. A file that cannot be written ends the whole process.
 */
#include "tools/mkcardart/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "framework/imagefiles.h"

namespace art {

// Does not return, so callers go on without an error path.
void fail(const std::string& what) {
  std::fprintf(stderr, "mkcardart: %s\n", what.c_str());
  std::exit(1);
}

Canvas::Canvas(int w, int h) : w_(w), h_(h) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr = cairo_create(surface_);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface_);
}

// Shifts all three colour channels of a pixel by the same amount, up to half of amount times its
// alpha either way: 0.1 on an opaque pixel gives at most 12.75. A tile size above 0 repeats the
// pattern at that distance.
void Canvas::noise(double amount, int seed, int tileX, int tileY) {
  cairo_surface_flush(surface_);
  uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      uint8_t* p = data + y * stride + x * 4;
      const int gx = tileX > 0 ? x % tileX : x, gy = tileY > 0 ? y % tileY : y;
      // cairo stores colours already multiplied by alpha, so the shift is scaled by it too; a
      // fully clear pixel stays untouched.
      const double n = (grain(gx, gy, seed) - 0.5) * amount * p[3];
      // A premultiplied channel may not exceed its alpha, hence that upper limit instead of 255.
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::clamp(p[c] + n, 0.0, static_cast<double>(p[3])));
    }
  // Tells cairo that the pixels were changed behind its back; the flush above is its counterpart
  // before direct access.
  cairo_surface_mark_dirty(surface_);
}

// Drops alpha without dividing it out, so clear areas come out as if painted on black.
std::vector<uint8_t> Canvas::rgbBottomUp() {
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint8_t> rgb(static_cast<size_t>(w_) * h_ * 3);
  for (int y = 0; y < h_; ++y) {
    const uint8_t* row = data + y * stride;
    // Turns the rows over: at height 128, row 0 goes to row 127. The cast makes the product a
    // size_t before it can outgrow int.
    uint8_t* out = rgb.data() + static_cast<size_t>(h_ - 1 - y) * w_ * 3;
    for (int x = 0; x < w_; ++x) {
      out[x * 3 + 0] = row[x * 4 + 2];  // cairo keeps B G R A
      out[x * 3 + 1] = row[x * 4 + 1];
      out[x * 3 + 2] = row[x * 4 + 0];
    }
  }
  return rgb;
}

// Writes alpha as a grey picture, black for clear and white for opaque, in the same row order and
// layout as rgbBottomUp.
std::vector<uint8_t> Canvas::alphaBottomUp() {
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint8_t> grey(static_cast<size_t>(w_) * h_ * 3);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      uint8_t* o = grey.data() + (static_cast<size_t>(h_ - 1 - y) * w_ + x) * 3;
      o[0] = o[1] = o[2] = data[y * stride + x * 4 + 3];
    }
  return grey;
}

// Without fullColour the writing is left to writeJpeg; with it, libjpeg is driven here so that the
// colour sampling can be set.
void Canvas::saveJpeg(const std::filesystem::path& file, int quality, bool fullColour) {
  const std::vector<uint8_t> rgb = rgbBottomUp();
  if (!fullColour) {
    if (!writeJpeg(file, w_, h_, rgb.data(), quality)) fail("cannot write " + file.string());
    return;
  }
  // Colour at full resolution: red pips keep sharp edges, and the decoder
  // has no colour planes to scale up, which makes loading much faster.
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) fail("cannot write " + file.string());
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The standard handler prints a message and exits on a fatal error, so the calls below need no
  // checks.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(w_);
  cinfo.image_height = static_cast<JDIMENSION>(h_);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Needs in_color_space set before, and must itself come before the quality and sampling
  // settings, which it would overwrite.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // The defaults store the colour planes at half size each way; factor 1 for all three components
  // keeps them full.
  for (int c = 0; c < 3; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg wants the top row first while the buffer starts with the bottom one, so the index is
    // turned back. The const_cast only satisfies the type, as the compressor just reads the row.
    JSAMPROW row = const_cast<uint8_t*>(rgb.data() + static_cast<size_t>(h_ - 1 - cinfo.next_scanline) * w_ * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Buffered data may reach the disk only here, so a full disk can show up as late as this.
  if (std::fclose(f) != 0) fail("cannot write " + file.string());
}

void Canvas::saveBmp(const std::filesystem::path& file) {
  const std::vector<uint8_t> rgb = rgbBottomUp();
  if (!writeBmp24(file, w_, h_, rgb.data())) fail("cannot write " + file.string());
}

void setColour(cairo_t* cr, Colour c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Only adds the path; the caller fills or strokes it. The radius is limited to half the shorter
// side: 40 by 20 with radius 15 gives 10. cairo joins the four arcs with the straight edges by
// itself.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  // Without this, a line would run from the current point to the first arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Only sets the gradient as source; the caller still has to fill. Before the first point and past
// the second, the end colours carry on.
void linearFill(cairo_t* cr, double x0, double y0, double x1, double y1, Colour a, Colour b, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, alpha);
  cairo_set_source(cr, p);
  // The context holds its own reference, so the pattern can be released at once.
  cairo_pattern_destroy(p);
}

void centredText(cairo_t* cr, const std::string& s, double cx, double baseline, double size, Colour c, bool bold,
                 bool condensed) {
  cairo_select_font_face(cr, condensed ? "DejaVu Sans Condensed" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  // Centres the visible ink, not the advance width. With width 30, bearing 2 and cx 64 the pen
  // starts at 47 and the ink runs from 49 to 79. The height is not centred: baseline is where the
  // letters stand.
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, baseline);
  setColour(cr, c);
  cairo_show_text(cr, s.c_str());
}

// A hash instead of a random generator: the same point and seed give the same value from 0 to 1,
// both included, so pictures can be made again unchanged. The unsigned casts let negative input
// and overflow wrap in a defined way.
double grain(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Blends the grain values at the four whole-number points around the position, first along x, then
// along y.
double smoothNoise(double x, double y, int seed, int period) {
  // floor rather than a plain cast, so that -0.5 belongs to cell -1 and the fraction stays from 0
  // to below 1.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  // Keeps lattice points within the period, negative ones too: with period 8, -1 becomes 7 and 8
  // becomes 0, so the pattern joins at its edges.
  const auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
  const auto at = [&](int i, int j) { return grain(wrap(i), wrap(j), seed); };
  // Eases the fraction so that no creases show at cell borders: 0.25 becomes 0.15625, while 0 and
  // 1 stay.
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

Colour frenchSuitColour(int suit, bool fourColours) {
  // Suits count clubs 1, spades 2, hearts 3, diamonds 4, so the red ones start at 3.
  if (!fourColours) return suit >= 3 ? kRed : rgb255(25, 22, 20);
  // As the tournament deck colours its pips: green clubs, blue spades.
  switch (suit) {
    case 1: return rgb255(36, 116, 76);
    case 2: return rgb255(48, 78, 168);
    case 3: return kRed;
    default: return rgb255(225, 120, 0);
  }
}

// Coordinates run from about -0.5 to 0.5 around the centre with y downwards; s is the size in the
// caller's units. At 44, the foot of the club at 0.46 lies about 20 below cy.
void frenchSuit(cairo_t* cr, int suit, double cx, double cy, double s, Colour c) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  // The path is not part of what cairo_save keeps; a leftover one would be filled along with the
  // sign.
  cairo_new_path(cr);
  switch (suit) {
    case 1:  // clubs
      cairo_arc(cr, 0, -0.22, 0.21, 0, 2 * kPi);
      // Starts each circle afresh, as cairo would otherwise link the arcs with straight lines.
      cairo_new_sub_path(cr);
      cairo_arc(cr, -0.23, 0.08, 0.21, 0, 2 * kPi);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0.23, 0.08, 0.21, 0, 2 * kPi);
      cairo_new_sub_path(cr);
      cairo_move_to(cr, -0.05, 0.0);
      cairo_curve_to(cr, -0.05, 0.3, -0.12, 0.42, -0.2, 0.46);
      cairo_line_to(cr, 0.2, 0.46);
      cairo_curve_to(cr, 0.12, 0.42, 0.05, 0.3, 0.05, 0.0);
      cairo_close_path(cr);
      break;
    case 2:  // spades
      // The left half is the right half run backwards with x negated; change both together to keep
      // the sign even.
      cairo_move_to(cr, 0, -0.46);
      cairo_curve_to(cr, 0.15, -0.22, 0.5, -0.06, 0.42, 0.16);
      cairo_curve_to(cr, 0.36, 0.32, 0.12, 0.3, 0.04, 0.18);
      cairo_curve_to(cr, 0.05, 0.32, 0.1, 0.42, 0.2, 0.46);
      cairo_line_to(cr, -0.2, 0.46);
      cairo_curve_to(cr, -0.1, 0.42, -0.05, 0.32, -0.04, 0.18);
      cairo_curve_to(cr, -0.12, 0.3, -0.36, 0.32, -0.42, 0.16);
      cairo_curve_to(cr, -0.5, -0.06, -0.15, -0.22, 0, -0.46);
      cairo_close_path(cr);
      break;
    case 3:  // hearts
      cairo_move_to(cr, 0, 0.44);
      cairo_curve_to(cr, -0.2, 0.22, -0.5, 0.02, -0.46, -0.2);
      cairo_curve_to(cr, -0.41, -0.46, -0.08, -0.47, 0, -0.22);
      cairo_curve_to(cr, 0.08, -0.47, 0.41, -0.46, 0.46, -0.2);
      cairo_curve_to(cr, 0.5, 0.02, 0.2, 0.22, 0, 0.44);
      cairo_close_path(cr);
      break;
    default:  // diamonds
      cairo_move_to(cr, 0, -0.48);
      // The control points lie inside the straight edge, which gives the diamond its slightly
      // hollow sides.
      cairo_curve_to(cr, 0.12, -0.26, 0.24, -0.12, 0.37, 0);
      cairo_curve_to(cr, 0.24, 0.12, 0.12, 0.26, 0, 0.48);
      cairo_curve_to(cr, -0.12, 0.26, -0.24, 0.12, -0.37, 0);
      cairo_curve_to(cr, -0.24, -0.12, -0.12, -0.26, 0, -0.48);
      cairo_close_path(cr);
      break;
  }
  setColour(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {

// The rows in germanPalette fill these by position, so a changed order here must be followed
// there.
struct GermanPalette {
  Colour eichelNut, eichelCup, leaf, leafVein, heart, bell, bellBand, outline;
};

const GermanPalette& germanPalette(int palette) {
  static const GermanPalette p[3] = {
      // Standard: brown acorn, fresh green, red heart, gold bell with a red band.
      {rgb255(168, 104, 40), rgb255(92, 60, 26), rgb255(46, 140, 58), rgb255(180, 230, 150), rgb255(206, 32, 28),
       rgb255(240, 182, 30), rgb255(200, 50, 30), rgb255(40, 26, 14)},
      // Saxon: darker acorn, bluish green, crimson, orange bell.
      {rgb255(140, 84, 36), rgb255(70, 46, 22), rgb255(24, 118, 92), rgb255(160, 220, 200), rgb255(176, 20, 40),
       rgb255(238, 150, 24), rgb255(150, 30, 30), rgb255(30, 22, 30)},
      // Prussian: ochre acorn, deep green, bright red, yellow bell with a dark band.
      {rgb255(190, 130, 50), rgb255(100, 70, 30), rgb255(36, 110, 40), rgb255(170, 220, 140), rgb255(222, 44, 36),
       rgb255(246, 200, 40), rgb255(60, 60, 140), rgb255(30, 26, 20)},
  };
  // Out-of-range numbers take the nearest palette: -1 the first, 7 the last.
  return p[std::clamp(palette, 0, 2)];
}

// The fill keeps the path for the stroke, which then uses it up. The width is in the scaled units
// of the caller: 0.045 at size 70 gives 3.15.
void fillAndOutline(cairo_t* cr, Colour fill, Colour outline, double width) {
  setColour(cr, fill);
  cairo_fill_preserve(cr);
  setColour(cr, outline);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

}  // namespace

// Not always the main fill of the sign: the acorn gives its cup colour, the leaf a scaled one and
// the bell a mix with its band.
Colour germanSuitColour(int suit, int palette) {
  const GermanPalette& p = germanPalette(palette);
  switch (suit) {
    case 1: return p.eichelCup;
    case 2: return p.leaf.scaled(0.8);
    case 3: return p.heart;
    default: return p.bell.mixed(p.bellBand, 0.45);
  }
}

// Same unit square as frenchSuit, but built from several layers, so the order of the parts within
// a suit matters.
void germanSuit(cairo_t* cr, int suit, double cx, double cy, double s, int palette) {
  const GermanPalette& p = germanPalette(palette);
  const double lw = 0.045;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  cairo_new_path(cr);
  switch (suit) {
    case 1: {  // Eichel: a nut in its cup, stalk on top
      // The stalk comes first so that the cup, which reaches up to -0.34, covers its lower end at
      // -0.3.
      cairo_move_to(cr, 0.02, -0.3);
      cairo_curve_to(cr, 0.03, -0.4, 0.08, -0.46, 0.14, -0.49);
      setColour(cr, p.outline);
      cairo_set_line_width(cr, 0.07);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      // nut
      cairo_move_to(cr, -0.25, -0.06);
      cairo_curve_to(cr, -0.27, 0.22, -0.1, 0.42, 0, 0.49);
      cairo_curve_to(cr, 0.1, 0.42, 0.27, 0.22, 0.25, -0.06);
      cairo_close_path(cr);
      fillAndOutline(cr, p.eichelNut, p.outline, lw);
      // highlight on the nut
      cairo_move_to(cr, -0.14, 0.02);
      // Stroked with the round ends still set from the stalk.
      cairo_curve_to(cr, -0.15, 0.16, -0.09, 0.28, -0.03, 0.35);
      setColour(cr, {1, 1, 1}, 0.35);
      cairo_set_line_width(cr, 0.05);
      cairo_stroke(cr);
      // cup
      cairo_move_to(cr, -0.31, -0.04);
      // Painted over the nut, whose flat top edge at -0.06 disappears under the rim.
      cairo_curve_to(cr, -0.33, -0.24, -0.18, -0.34, 0, -0.34);
      cairo_curve_to(cr, 0.18, -0.34, 0.33, -0.24, 0.31, -0.04);
      cairo_curve_to(cr, 0.1, 0.02, -0.1, 0.02, -0.31, -0.04);
      cairo_close_path(cr);
      fillAndOutline(cr, p.eichelCup, p.outline, lw);
      // cup scales
      cairo_save(cr);
      // The outline was used up by the stroke, so it is built again as a clip. Changes to the
      // cup's shape must be made in both places.
      cairo_move_to(cr, -0.31, -0.04);
      cairo_curve_to(cr, -0.33, -0.24, -0.18, -0.34, 0, -0.34);
      cairo_curve_to(cr, 0.18, -0.34, 0.33, -0.24, 0.31, -0.04);
      cairo_curve_to(cr, 0.1, 0.02, -0.1, 0.02, -0.31, -0.04);
      cairo_clip(cr);
      setColour(cr, p.outline, 0.55);
      cairo_set_line_width(cr, 0.025);
      // Thirteen starting points with one line to each side make the crossing pattern; the lines
      // overshoot the cup and the clip trims them. One stroke for all keeps the half-clear
      // crossings from turning darker.
      for (double d = -0.7; d < 0.7; d += 0.11) {
        cairo_move_to(cr, d, -0.4);
        cairo_line_to(cr, d + 0.4, 0.05);
        cairo_move_to(cr, d, -0.4);
        cairo_line_to(cr, d - 0.4, 0.05);
      }
      cairo_stroke(cr);
      cairo_restore(cr);
      break;
    }
    case 2: {  // Grün: a leaf with its point up and a short stalk
      // Drawn before the leaf, whose base at 0.34 hides the upper end.
      cairo_move_to(cr, 0.02, 0.3);
      cairo_line_to(cr, 0.0, 0.49);
      setColour(cr, p.outline);
      cairo_set_line_width(cr, 0.07);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      cairo_move_to(cr, 0, -0.48);
      cairo_curve_to(cr, 0.16, -0.3, 0.44, -0.16, 0.4, 0.08);
      cairo_curve_to(cr, 0.37, 0.26, 0.16, 0.3, 0.02, 0.34);
      cairo_curve_to(cr, -0.16, 0.3, -0.37, 0.26, -0.4, 0.08);
      cairo_curve_to(cr, -0.44, -0.16, -0.16, -0.3, 0, -0.48);
      cairo_close_path(cr);
      fillAndOutline(cr, p.leaf, p.outline, lw);
      // veins
      setColour(cr, p.leafVein, 0.9);
      cairo_set_line_width(cr, 0.035);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, 0.01, 0.3);
      cairo_curve_to(cr, 0.02, 0.0, 0.0, -0.2, 0, -0.38);
      for (int i = 0; i < 3; ++i) {
        // Side veins start at 0.15, -0.01 and -0.17, and each pair is 0.03 shorter per side than
        // the one below, following the narrowing leaf.
        const double y = 0.15 - i * 0.16;
        cairo_move_to(cr, 0.01, y);
        cairo_line_to(cr, 0.22 - i * 0.03, y - 0.13);
        cairo_move_to(cr, 0.01, y);
        cairo_line_to(cr, -0.2 + i * 0.03, y - 0.13);
      }
      cairo_stroke(cr);
      break;
    }
    case 3: {  // Herz
      // The same outline as the hearts in frenchSuit, here with a darker rim and a highlight.
      cairo_move_to(cr, 0, 0.44);
      cairo_curve_to(cr, -0.2, 0.22, -0.5, 0.02, -0.46, -0.2);
      cairo_curve_to(cr, -0.41, -0.46, -0.08, -0.47, 0, -0.22);
      cairo_curve_to(cr, 0.08, -0.47, 0.41, -0.46, 0.46, -0.2);
      cairo_curve_to(cr, 0.5, 0.02, 0.2, 0.22, 0, 0.44);
      cairo_close_path(cr);
      fillAndOutline(cr, p.heart, p.heart.scaled(0.55), lw);
      cairo_arc(cr, -0.22, -0.2, 0.08, 0, 2 * kPi);
      setColour(cr, {1, 1, 1}, 0.35);
      cairo_fill(cr);
      break;
    }
    default: {  // Schellen: a round bell with a band, a slit and a ring on top
      // The ring reaches down to -0.31 and the bell begins at -0.34, so the body painted next
      // hides its foot.
      cairo_arc(cr, 0, -0.39, 0.08, 0, 2 * kPi);
      setColour(cr, p.outline);
      cairo_set_line_width(cr, 0.05);
      cairo_stroke(cr);
      cairo_arc(cr, 0, 0.03, 0.37, 0, 2 * kPi);
      fillAndOutline(cr, p.bell, p.outline, lw);
      // band
      cairo_save(cr);
      // Slightly smaller than the body's 0.37, so the band follows the curve without covering the
      // dark outline.
      cairo_arc(cr, 0, 0.03, 0.35, 0, 2 * kPi);
      cairo_clip(cr);
      cairo_rectangle(cr, -0.4, -0.07, 0.8, 0.13);
      setColour(cr, p.bellBand);
      cairo_fill(cr);
      cairo_restore(cr);
      // These two lines lie on the band's edges, -0.07 and -0.07 + 0.13 = 0.06, and must move with
      // the rectangle.
      cairo_move_to(cr, -0.36, -0.07);
      cairo_line_to(cr, 0.36, -0.07);
      cairo_move_to(cr, -0.36, 0.06);
      cairo_line_to(cr, 0.36, 0.06);
      setColour(cr, p.outline);
      cairo_set_line_width(cr, 0.03);
      cairo_stroke(cr);
      // slit with its two holes
      cairo_arc(cr, -0.12, 0.22, 0.05, 0, 2 * kPi);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0.12, 0.22, 0.05, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_move_to(cr, -0.12, 0.22);
      cairo_line_to(cr, 0.12, 0.22);
      cairo_move_to(cr, 0, 0.22);
      cairo_line_to(cr, 0, 0.38);
      cairo_set_line_width(cr, 0.04);
      cairo_stroke(cr);
      cairo_arc(cr, -0.14, -0.16, 0.06, 0, 2 * kPi);
      setColour(cr, {1, 1, 1}, 0.5);
      cairo_fill(cr);
      break;
    }
  }
  // Takes back the scaling, colour and line settings, so the caller's context is as it was apart
  // from the path.
  cairo_restore(cr);
}

}  // namespace art
