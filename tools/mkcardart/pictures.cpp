// Backs, the hidden face, suit icons, panel pictures and the ten table and
// room sets. Every picture that repeats on the table (cloth, inlay, rim,
// floor) tiles seamlessly.
#include "tools/mkcardart/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/mkcardart/canvas.h"
#include "tools/mkcardart/cards.h"

namespace art {
namespace {

namespace fs = std::filesystem;

// Backs match the card mesh's proportions; the mask rounds the corners as
// the mesh does (radius 5 % of the height).
constexpr int kBackW = 240, kBackH = 384;

// One card back. Drawing uses base for the ground and the medallion, pattern for the repeated
// motif, and accent for the border and the medallion's ring and signs.
struct BackLook {
  Colour base, pattern, accent;
  int kind;  // 0 lattice, 1 suits, 2 rings, 3 rays, 4 checks, 5 waves, 6 stars, 7 dots
};

// The position in this table is the choice number: entry i becomes h<i>.jpg in drawBacks() and
// cell i in thumbnails(). Moving an entry changes both together.
const BackLook kBacks[10] = {
    {rgb255(150, 24, 30), rgb255(205, 70, 60), kGold, 0},         // red lattice
    {rgb255(24, 48, 110), rgb255(70, 110, 190), kCream, 0},       // blue lattice
    {rgb255(22, 92, 52), rgb255(40, 130, 75), kCream, 1},         // green with suits
    {kWood, kWoodLight, kGold, 2},                                // wood with rings
    {rgb255(110, 20, 40), rgb255(150, 40, 60), kGold, 3},         // burgundy rays
    {rgb255(18, 96, 104), rgb255(40, 140, 150), kCream, 5},       // teal waves
    {rgb255(30, 30, 36), rgb255(70, 60, 40), kGold, 3},           // black and gold
    {rgb255(40, 70, 140), rgb255(230, 236, 246), kCream, 4},      // blue checks
    {rgb255(70, 36, 110), rgb255(120, 80, 170), kGold, 6},        // purple stars
    {rgb255(170, 90, 30), rgb255(215, 140, 60), kCream, 7},       // amber dots
};

// Draws a back into any rectangle. Motif steps and line widths are fixed pixels while the corner
// radius and medallion follow the width, so the 36 x 56 thumbnail shows fewer repeats of the
// motif, not a smaller copy. The loop counts below are sized for the full back, about 211 x 355,
// and the clip removes the excess.
void backPattern(cairo_t* cr, const BackLook& b, double x, double y, double w, double h) {
  cairo_save(cr);
  roundedRect(cr, x, y, w, h, w * 0.05);
  cairo_clip(cr);
  linearFill(cr, x, y, x + w, y + h, b.base.scaled(1.12), b.base.scaled(0.85));
  cairo_paint(cr);
  setColour(cr, b.pattern);
  cairo_set_line_width(cr, 3);
  switch (b.kind) {
    case 0:
      // Each start point sends one line down to the right and one down to the left. Starting at -h
      // lets the right-leaning lines reach the lower left corner, and running to w + h does the
      // same for the left-leaning ones on the other side.
      for (double d = -h; d < w + h; d += 18) {
        cairo_move_to(cr, x + d, y);
        cairo_line_to(cr, x + d + h, y + h);
        cairo_move_to(cr, x + d, y);
        cairo_line_to(cr, x + d - h, y + h);
      }
      cairo_stroke(cr);
      break;
    case 1:
      for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 7; ++i)
          frenchSuit(cr, 1 + (i + j) % 4, x + 10 + i * 34 + (j % 2) * 17, y + 14 + j * 30, 20, b.pattern);
      break;
    case 2:
      // The last radius is 246, beyond the half diagonal of about 207, so the corners are covered
      // too. Each ring is stroked by itself because cairo would otherwise join one arc to the next
      // with a line.
      for (int r = 8; r < 260; r += 14) {
        cairo_arc(cr, x + w / 2, y + h / 2, r, 0, 2 * kPi);
        cairo_stroke(cr);
      }
      break;
    case 3:
      for (int i = 0; i < 48; ++i) {
        // 48 rays lie pi / 24 = 0.131 apart and are 0.06 wide, so a little less than half the
        // ground is covered. The length of 400 goes past the corners and is cut by the clip.
        const double a = i * kPi / 24;
        cairo_move_to(cr, x + w / 2, y + h / 2);
        cairo_line_to(cr, x + w / 2 + std::cos(a) * 400, y + h / 2 + std::sin(a) * 400);
        cairo_line_to(cr, x + w / 2 + std::cos(a + 0.06) * 400, y + h / 2 + std::sin(a + 0.06) * 400);
        cairo_close_path(cr);
      }
      cairo_fill(cr);
      break;
    case 4:
      for (int j = 0; j * 20 < h; ++j)
        for (int i = 0; i * 20 < w; ++i)
          if ((i + j) % 2 == 0) cairo_rectangle(cr, x + i * 20, y + j * 20, 20, 20);
      setColour(cr, b.pattern, 0.25);
      cairo_fill(cr);
      break;
    case 5:
      // The waves swing 5 pixels either way, so rows start above the edge and end below it to
      // leave no bare strip. The phase is taken from xx - x, which keeps the pattern the same
      // wherever the back is placed.
      for (double yy = y - 10; yy < y + h + 10; yy += 16) {
        cairo_move_to(cr, x, yy);
        for (double xx = x; xx <= x + w; xx += 4) cairo_line_to(cr, xx, yy + 5 * std::sin((xx - x) / 12));
      }
      cairo_stroke(cr);
      break;
    case 6:
      for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 6; ++i) {
          const double cx = x + 20 + i * 40 + (j % 2) * 20, cy = y + 18 + j * 34;
          for (int k = 0; k < 10; ++k) {
            // Ten corners in steps of 36 degrees alternate between radius 11 and 4.5, which makes
            // a five-pointed star. The first corner points straight up because y grows downwards.
            const double a = -kPi / 2 + k * kPi / 5, r = k % 2 ? 4.5 : 11;
            if (k == 0) cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
            else cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
          }
          cairo_close_path(cr);
        }
      cairo_fill(cr);
      break;
    default:
      for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 13; ++i) {
          cairo_arc(cr, x + 9 + i * 18 + (j % 2) * 9, y + 9 + j * 18, 5, 0, 2 * kPi);
          cairo_fill(cr);
        }
      break;
  }
  // The clip ends here. The medallion and the border are drawn over the pattern without it, so the
  // border keeps its full width on the rounded edge.
  cairo_restore(cr);
  // Centre medallion: four suits on the accent colour.
  const double cx = x + w / 2, cy = y + h / 2, r = w * 0.2;
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  setColour(cr, b.base.scaled(0.8));
  cairo_fill_preserve(cr);
  setColour(cr, b.accent);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  for (int s = 1; s <= 4; ++s) {
    // The signs sit a quarter turn apart, starting at the top and going clockwise: clubs above,
    // spades right, hearts below, diamonds left.
    const double a = -kPi / 2 + (s - 1) * kPi / 2;
    frenchSuit(cr, s, cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5, r * 0.5, b.accent);
  }
  roundedRect(cr, x, y, w, h, w * 0.05);
  setColour(cr, b.accent);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// Writes one key per line; the order of kKeys must match the order of EnvLook::params, since only
// the index ties them together.
void writeParam(const fs::path& file, const int values[14]) {
  static const char* const kKeys[14] = {"rund",    "reflection", "tbreite", "thoehe", "kbreite",
                                        "bbreite", "bhoehe",     "blight",  "wbreite", "whoehe",
                                        "wlight",  "gray",       "transparenz", "ref_weg"};
  // Binary mode keeps the written line ends exactly as \r\n on every platform.
  std::ofstream out(file, std::ios::binary);
  for (int i = 0; i < 14; ++i) {
    char buf[40];
    // Values are held to 0..99 so that each takes exactly two digits: 3 becomes "rund=03", 120
    // would become 99. The longest key with its value and line end stays well below the 40 bytes
    // of the buffer.
    std::snprintf(buf, sizeof buf, "%s=%02d\r\n", kKeys[i], std::clamp(values[i], 0, 99));
    out << buf;
  }
  // A failed open leaves the stream in an error state that later writes do not clear, so one test
  // after the loop is enough to report it.
  if (!out) fail("cannot write " + file.string());
}

// ---------------------------------------------------------------------------
// Tables and rooms.

struct EnvLook {
  // One record drives a whole environment in drawEnvironment(): cloth, inlay and wood colour the
  // table, wall and floor the room, and wood returns in the room's wainscot. The thumbnails read
  // the same colours, so they follow any change made here.
  Colour cloth;
  Colour inlay;
  int inlayKind;  // 0 quilted, 1 fine stripes, 2 leather
  Colour wood;
  Colour wall;
  int floorKind;  // 0 parquet, 1 tiles, 2 carpet, 3 planks
  Colour floor;
  int params[14];  // in param.txt order
};

// rund 0 rectangle, 1 round, 2 curved, 3..6 round with inlay variants.
//                                          rund refl tb th kb  bb bh bl wb wh wl gray tr ref_weg
const EnvLook kEnvs[10] = {
    {rgb255(30, 106, 60), rgb255(24, 84, 48), 0, kWood, rgb255(120, 90, 62), 0, rgb255(150, 100, 58),
     {3, 35, 3, 3, 9, 4, 4, 50, 1, 1, 50, 40, 0, 45}},
    {rgb255(28, 70, 130), rgb255(20, 52, 100), 1, rgb255(90, 50, 28), rgb255(70, 80, 96), 1, rgb255(180, 176, 166),
     {1, 40, 3, 3, 10, 6, 6, 50, 1, 1, 50, 42, 0, 50}},
    {rgb255(130, 30, 36), rgb255(100, 22, 30), 2, rgb255(60, 34, 20), rgb255(110, 70, 60), 2, rgb255(120, 40, 40),
     {0, 30, 4, 3, 8, 3, 3, 50, 1, 1, 50, 38, 0, 40}},
    {rgb255(22, 84, 66), rgb255(20, 66, 52), 0, kWoodLight, rgb255(150, 130, 100), 3, rgb255(170, 120, 70),
     {2, 28, 4, 2, 6, 3, 5, 50, 1, 1, 50, 36, 0, 40}},
    {rgb255(36, 110, 56), rgb255(120, 70, 40), 2, kWoodDark, rgb255(90, 60, 44), 0, rgb255(120, 76, 40),
     {4, 45, 3, 3, 9, 4, 4, 50, 1, 1, 50, 44, 0, 55}},
    {rgb255(24, 90, 100), rgb255(18, 70, 80), 1, rgb255(80, 80, 86), rgb255(60, 70, 80), 1, rgb255(90, 100, 110),
     {5, 50, 3, 3, 8, 6, 6, 50, 1, 1, 50, 40, 20, 60}},
    {rgb255(80, 40, 100), rgb255(60, 30, 80), 0, rgb255(50, 30, 30), rgb255(70, 50, 70), 2, rgb255(60, 40, 70),
     {6, 38, 3, 3, 9, 3, 3, 50, 1, 1, 50, 42, 0, 45}},
    {rgb255(40, 96, 44), rgb255(30, 76, 36), 1, kWood, rgb255(130, 110, 80), 3, rgb255(140, 96, 54),
     {3, 42, 3, 3, 10, 4, 4, 50, 1, 1, 50, 40, 0, 50}},
    {rgb255(90, 60, 36), rgb255(70, 46, 28), 2, rgb255(40, 26, 16), rgb255(100, 84, 70), 0, rgb255(110, 70, 40),
     {1, 25, 2, 2, 9, 4, 4, 50, 1, 1, 50, 46, 0, 35}},
    {rgb255(30, 60, 90), rgb255(120, 30, 36), 0, rgb255(110, 70, 40), rgb255(60, 64, 80), 1, rgb255(200, 196, 186),
     {4, 48, 3, 3, 9, 6, 6, 50, 1, 1, 50, 38, 0, 55}},
};

// A tileable cloth: base colour, soft cloudiness and fine fibre grain.
void cloth(Canvas& c, Colour base, int seed, double cloud) {
  // Writes every pixel itself, alpha included, and so wipes out whatever the canvas held. It has
  // to run before any lines are drawn on top. The flush here and the mark_dirty call at the end
  // frame the direct access.
  cairo_surface_flush(c.surface());
  uint8_t* data = cairo_image_surface_get_data(c.surface());
  const int stride = cairo_image_surface_get_stride(c.surface());
  const int period = 8;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      // The canvas spans exactly 8 noise cells in each direction and the noise repeats every 8, so
      // the right edge runs on into the left and the bottom into the top.
      const double nx = static_cast<double>(x) * period / c.width(), ny = static_cast<double>(y) * period / c.height();
      // The finer layer runs at twice the frequency and therefore needs twice the period to tile
      // as well. The weights 0.6 and 0.4 add up to 1, which keeps n within 0..1.
      const double n = smoothNoise(nx, ny, seed, period) * 0.6 + smoothNoise(nx * 2, ny * 2, seed + 1, period * 2) * 0.4;
      // A brightness factor around 1. With cloud at 0.22 the cloudiness adds up to 0.11 either way
      // and the grain up to 0.04, so f stays between 0.85 and 1.15.
      const double f = 1 + (n - 0.5) * cloud + (grain(x, y, seed + 7) - 0.5) * 0.08;
      uint8_t* p = data + y * stride + x * 4;
      // Clamping comes before the cast because a value beyond 255 does not fit the byte. With
      // alpha at 255 the colours can be stored as they are, although cairo keeps them
      // premultiplied.
      p[2] = static_cast<uint8_t>(std::clamp(base.r * 255 * f, 0.0, 255.0));
      p[1] = static_cast<uint8_t>(std::clamp(base.g * 255 * f, 0.0, 255.0));
      p[0] = static_cast<uint8_t>(std::clamp(base.b * 255 * f, 0.0, 255.0));
      p[3] = 255;
    }
  cairo_surface_mark_dirty(c.surface());
}

// Wood grain running along x, tileable in x (and y with tileY).
void woodGrain(Canvas& c, Colour base, int seed) {
  // Like cloth(), this replaces the whole canvas, so outlines, joints and shading must be added
  // afterwards.
  cairo_surface_flush(c.surface());
  uint8_t* data = cairo_image_surface_get_data(c.surface());
  const int stride = cairo_image_surface_get_stride(c.surface());
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      // u covers 4 cells over the full width and the noise below repeats every 4, which closes the
      // grain along x at any canvas width.
      const double u = static_cast<double>(x) / c.width() * 4;
      const double warp = smoothNoise(u, y / 24.0, seed, 4) * 6;
      // The rings are a sine over y, about 14.5 pixels from one to the next. warp, between 0 and
      // 6, shifts the phase along x so that the lines waver instead of running straight.
      const double ring = 0.5 + 0.5 * std::sin((y / 3.0 + warp) * 1.3);
      // Ring and grain together keep the factor between 0.77 and 1.08, so the wood is mostly a
      // little darker than its base colour.
      const double f = 0.8 + ring * 0.25 + (grain(x, y, seed) - 0.5) * 0.06;
      uint8_t* p = data + y * stride + x * 4;
      p[2] = static_cast<uint8_t>(std::clamp(base.r * 255 * f, 0.0, 255.0));
      p[1] = static_cast<uint8_t>(std::clamp(base.g * 255 * f, 0.0, 255.0));
      p[0] = static_cast<uint8_t>(std::clamp(base.b * 255 * f, 0.0, 255.0));
      p[3] = 255;
    }
  cairo_surface_mark_dirty(c.surface());
}

void inlay(const fs::path& file, const EnvLook& e, int seed) {
  Canvas c(256, 256);
  // Leather has no lines drawn on it below; its look comes only from this stronger cloudiness.
  cloth(c, e.inlay, seed, e.inlayKind == 2 ? 0.35 : 0.18);
  cairo_t* cr = c.cr;
  if (e.inlayKind == 0) {  // quilted diamonds, 4 per tile so the seams repeat
    setColour(cr, {0, 0, 0}, 0.18);
    cairo_set_line_width(cr, 2);
    // The lines run at 45 degrees and start every 64 pixels, a divisor of 256, so a line that
    // leaves at one side comes in again at the same height on the other. The range is wide enough
    // for both directions to cover the whole tile.
    for (int d = -256; d <= 512; d += 64) {
      cairo_move_to(cr, d, 0);
      cairo_line_to(cr, d + 256, 256);
      cairo_move_to(cr, d, 0);
      cairo_line_to(cr, d - 256, 256);
    }
    cairo_stroke(cr);
  } else if (e.inlayKind == 1) {  // fine stripes
    setColour(cr, {1, 1, 1}, 0.06);
    // 256 / 8 gives 32 whole stripes, so the pattern continues without a jump at the edge.
    for (int x = 0; x < 256; x += 8) cairo_rectangle(cr, x, 0, 3, 256);
    cairo_fill(cr);
  }
  c.saveJpeg(file, 88);
}

// Light maps multiply the table twice over (destination x source x 2): grey
// 128 leaves the cloth as it is, brighter lights it, darker shades it.
void lightMap(const fs::path& file, bool blackjack) {
  Canvas c(256, 256);
  cairo_t* cr = c.cr;
  // By the rule above, the centre at 0.74 brightens the cloth by about 1.48, the stop at 0.55 by
  // about 1.12, and the rim at 0.3 darkens it to 0.6. The corners lie about 181 from the centre,
  // outside the radius of 150, and keep the rim value.
  cairo_pattern_t* g = cairo_pattern_create_radial(128, 118, 8, 128, 128, 150);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.74, 0.72, 0.66);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0.56, 0.55, 0.52);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.3, 0.3);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  // The context holds its own reference to the pattern, so ours can be released as soon as the
  // painting is done.
  cairo_pattern_destroy(g);
  if (blackjack) {
    // The printed arc and the seven betting boxes of a Blackjack table.
    setColour(cr, {0.95, 0.85, 0.55}, 0.8);
    cairo_set_line_width(cr, 3);
    // Angles grow clockwise on the picture because y points down, so this arc runs through the
    // bottom and curves around the point (128, 40).
    cairo_arc(cr, 128, 40, 150, 0.35, kPi - 0.35);
    cairo_stroke(cr);
    cairo_arc(cr, 128, 40, 125, 0.4, kPi - 0.4);
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {
      // Seven boxes spread evenly from 0.5 to pi - 0.5, a step of about 0.357. At radius 100 their
      // centres are some 35 pixels apart, so circles of radius 11 do not touch. Each is stroked
      // alone, or lines would join them.
      const double a = 0.5 + i * (kPi - 1.0) / 6;
      cairo_arc(cr, 128 + std::cos(a) * 100, 40 + std::sin(a) * 100, 11, 0, 2 * kPi);
      cairo_stroke(cr);
    }
  }
  // The noise comes last so that the printed lines get the same grain as the light. Its fixed seed
  // makes each run give the same map.
  c.noise(0.03, 3);
  c.saveJpeg(file, 90);
}

// Paints from back to front: wall, wall panels, wainscot, lamp light, grain. The order matters
// because the light is meant to fall on wood and wall alike. Unlike cloth and floor, the noise
// here is called without a tile size.
void room(const fs::path& file, const EnvLook& e, int seed) {
  Canvas c(1024, 512);
  cairo_t* cr = c.cr;
  linearFill(cr, 0, 0, 0, 512, e.wall.scaled(0.7), e.wall.scaled(1.05));
  cairo_paint(cr);
  // Wall panels with soft lamp light from above.
  for (int i = 0; i < 6; ++i) {
    // Six panels 166 apart run from 30 to 990 and end at y = 290, above the wainscot that starts
    // at 320.
    roundedRect(cr, 30 + i * 166, 60, 130, 230, 6);
    setColour(cr, e.wall.scaled(1.12), 0.5);
    cairo_fill_preserve(cr);
    setColour(cr, e.wall.scaled(0.6), 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  // Wainscot and skirting in the table's wood.
  linearFill(cr, 0, 320, 0, 512, e.wood.scaled(1.1), e.wood.scaled(0.6));
  cairo_rectangle(cr, 0, 320, 1024, 192);
  cairo_fill(cr);
  for (int i = 0; i < 12; ++i) {
    cairo_rectangle(cr, 12 + i * 85, 340, 70, 140);
    setColour(cr, e.wood.scaled(0.75), 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 3; ++i) {
    const double x = 170 + i * 340;
    // The light fades to zero opacity at radius 300. Beyond that a gradient keeps its last stop,
    // so painting the whole canvas changes nothing outside the glow.
    cairo_pattern_t* g = cairo_pattern_create_radial(x, 0, 0, x, 0, 300);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.93, 0.75, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.93, 0.75, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  }
  c.noise(0.05, seed);
  c.saveJpeg(file, 85);
}

// Draws a floor tile whose joints or motifs continue across its edges. The planks are grained on a
// canvas of their own and copied over, then the joints are drawn; the other kinds run cloth()
// directly on the result.
void floorPicture(const fs::path& file, const EnvLook& e, int seed) {
  Canvas c(512, 512);
  cairo_t* cr = c.cr;
  switch (e.floorKind) {
    case 0:  // herringbone-free parquet: staggered planks
    case 3: {
      Canvas plank(512, 512);
      woodGrain(plank, e.floor, seed);
      cairo_set_source_surface(cr, plank.surface(), 0, 0);
      cairo_paint(cr);
      // Both heights divide 512 into an even number of rows, 8 or 4. The shift of every second row
      // therefore carries on correctly from the bottom edge to the top of the next tile.
      const int rowH = e.floorKind == 0 ? 64 : 128;
      setColour(cr, {0, 0, 0}, 0.35);
      cairo_set_line_width(cr, 2);
      for (int y = 0; y < 512; y += rowH) {
        cairo_move_to(cr, 0, y + 1);
        cairo_line_to(cr, 512, y + 1);
        const int off = (y / rowH) % 2 ? 128 : 0;
        // Joints repeat every 256, shifted by 128 in odd rows. The modulo brings those past the
        // edge back in: 512 lands on 0 and 640 on 128. These doubles do not darken the joint,
        // since the whole path is stroked at once.
        for (int x = off; x < 512 + 256; x += 256) {
          cairo_move_to(cr, x % 512 + 1, y);
          cairo_line_to(cr, x % 512 + 1, y + rowH);
        }
      }
      cairo_stroke(cr);
      break;
    }
    case 1:  // stone tiles
      cloth(c, e.floor, seed, 0.25);
      setColour(cr, e.floor.scaled(0.55));
      cairo_set_line_width(cr, 4);
      // Lines lie on both outer edges, where each shows half of its width of 4. Side by side, two
      // tiles make up one full joint.
      for (int i = 0; i <= 512; i += 128) {
        cairo_move_to(cr, i, 0);
        cairo_line_to(cr, i, 512);
        cairo_move_to(cr, 0, i);
        cairo_line_to(cr, 512, i);
      }
      cairo_stroke(cr);
      break;
    default:  // carpet with a faint pattern
      cloth(c, e.floor, seed, 0.3);
      setColour(cr, e.floor.scaled(1.25), 0.35);
      cairo_set_line_width(cr, 6);
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
          // Each ring reaches 43 pixels from its centre and stays within its cell of 128, so none
          // is cut at the edge of the tile.
          cairo_arc(cr, 64 + i * 128, 64 + j * 128, 40, 0, 2 * kPi);
          cairo_stroke(cr);
        }
      break;
  }
  c.saveJpeg(file, 85);
}

// Draws the choice pictures: kind 0 shows tables, 1 rooms and anything else card backs. All three
// read the tables used for the real pictures, in the same order.
void thumbnails(const fs::path& file, int kind) {
  // One 64 x 64 cell per choice in two rows: a list of ten shows choices
  // 1 to 5 from the upper half of the picture and 6 to 10 from the lower.
  Canvas c(320, 128);
  cairo_t* cr = c.cr;
  for (int i = 0; i < 10; ++i) {
    // Choice index 7 lands in column 2 of the second row, at (128, 64).
    const double x = (i % 5) * 64, y = (i / 5) * 64;
    cairo_save(cr);
    // With the clip in place, cairo_paint() fills just this cell and not the whole picture.
    cairo_rectangle(cr, x, y, 64, 64);
    cairo_clip(cr);
    if (kind == 0) {
      setColour(cr, kEnvs[i].wood);
      cairo_paint(cr);
      cairo_arc(cr, x + 32, y + 32, 26, 0, 2 * kPi);
      setColour(cr, kEnvs[i].cloth);
      cairo_fill(cr);
      cairo_arc(cr, x + 32, y + 32, 14, 0, 2 * kPi);
      setColour(cr, kEnvs[i].inlay);
      cairo_fill(cr);
    } else if (kind == 1) {
      linearFill(cr, 0, y, 0, y + 64, kEnvs[i].wall.scaled(0.8), kEnvs[i].wall);
      cairo_paint(cr);
      cairo_rectangle(cr, x, y + 40, 64, 24);
      setColour(cr, kEnvs[i].floor);
      cairo_fill(cr);
    } else {
      setColour(cr, kCream);
      cairo_paint(cr);
      backPattern(cr, kBacks[i], x + 14, y + 4, 36, 56);
    }
    cairo_restore(cr);
    // The frame is drawn after the clip is gone. Set 1 pixel in with a width of 2, it fills the
    // cell's outer two pixels exactly and does not run into its neighbours.
    cairo_rectangle(cr, x + 1, y + 1, 62, 62);
    setColour(cr, kWoodDark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  c.saveBmp(file);
}

}  // namespace

void drawBacks(const fs::path& folder) {
  for (int i = 0; i < 10; ++i) {
    Canvas c(kBackW, kBackH);
    setColour(c.cr, kFace);
    cairo_paint(c.cr);
    // Leaves a margin of 14.4 pixels on all four sides, which shows the face colour as a border.
    backPattern(c.cr, kBacks[i], kBackW * 0.06, kBackW * 0.06, kBackW * 0.88, kBackH - kBackW * 0.12);
    // A seed per back gives each its own grain, and the same one on every run.
    c.noise(0.04, 20 + i);
    c.saveJpeg(folder / ("h" + std::to_string(i) + ".jpg"), 90);
  }
  Canvas mask(kBackW, kBackH);
  setColour(mask.cr, {0, 0, 0});
  cairo_paint(mask.cr);
  // White marks the card and black the corners. The radius is 384 * 0.05 = 19.2 pixels.
  roundedRect(mask.cr, 0, 0, kBackW, kBackH, kBackH * 0.05);
  setColour(mask.cr, {1, 1, 1});
  cairo_fill(mask.cr);
  mask.saveBmp(folder / "ha.bmp");

  // The hidden face: a plain card face with a faint emblem, no rank or suit.
  Canvas hidden(kBackW, kBackH);
  setColour(hidden.cr, kFace);
  cairo_paint(hidden.cr);
  roundedRect(hidden.cr, 10, 10, kBackW - 20, kBackH - 20, 14);
  setColour(hidden.cr, kCream.scaled(0.9));
  cairo_set_line_width(hidden.cr, 3);
  cairo_stroke(hidden.cr);
  for (int s = 1; s <= 4; ++s) {
    const double a = -kPi / 2 + (s - 1) * kPi / 2;
    // The four signs share one pale shade of cream instead of their suit colours and sit 34 pixels
    // around the centre.
    frenchSuit(hidden.cr, s, kBackW / 2 + std::cos(a) * 34, kBackH / 2 + std::sin(a) * 34, 40, kCream.scaled(0.85));
  }
  hidden.saveJpeg(folder / "s0.jpg", 90);
}

// Panel pictures are opaque squares: a framed cream tile reads as meant on
// the felt and on the cream panels alike, where a bare cream square would not.
void panelTile(Canvas& c, int size) {
  // Covers the whole canvas, so it must be the first drawing step. size has to be the side of the
  // canvas: the dark rim is always 3 pixels, while the corner radius follows the size, 6.4 for 64
  // and 25.6 for 256.
  cairo_t* cr = c.cr;
  setColour(cr, kWoodDark);
  cairo_paint(cr);
  roundedRect(cr, 3, 3, size - 6, size - 6, size / 10.0);
  linearFill(cr, 0, 3, 0, size - 3, kCream.scaled(1.02), kCream.scaled(0.9));
  cairo_fill(cr);
}

// An arrow along the x axis, pointing right, centred at the origin.
void arrowPath(cairo_t* cr, double len, double shaft, double head) {
  // Only builds the path; the caller fills it. With the values 46, 12 and 18 used below, the tip
  // is at x = 23, the head begins at x = 5 and is 28.8 across.
  cairo_move_to(cr, len / 2, 0);
  cairo_line_to(cr, len / 2 - head, -head * 0.8);
  cairo_line_to(cr, len / 2 - head, -shaft / 2);
  cairo_line_to(cr, -len / 2, -shaft / 2);
  cairo_line_to(cr, -len / 2, shaft / 2);
  cairo_line_to(cr, len / 2 - head, shaft / 2);
  cairo_line_to(cr, len / 2 - head, head * 0.8);
  cairo_close_path(cr);
}

void fillOutlined(cairo_t* cr, Colour fill, double width = 2.5) {
  // Expects a finished path and uses it up: the fill keeps it, the stroke clears it. The dark
  // colour and the line width stay set for whatever is drawn next.
  setColour(cr, fill);
  cairo_fill_preserve(cr);
  setColour(cr, kWoodDark);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// A round seal on the panel tile with a word or sign on it.
void seal(cairo_t* cr, Colour ground, const std::string& text, double size, Colour ink) {
  // Made for the 64 x 64 tile. The baseline lies 0.36 of the text size below the middle, so
  // capitals look centred: size 24 puts it at about 40.6.
  cairo_arc(cr, 32, 32, 25, 0, 2 * kPi);
  fillOutlined(cr, ground, 3);
  centredText(cr, text, 32, 32 + size * 0.36, size, ink);
}

// An announced level: the Augen the other party must not reach, struck
// through in red; Schwarz (no trick at all) a black seal.
void announcementLevel(cairo_t* cr, int code) {
  if (code == 29) {
    seal(cr, rgb255(24, 22, 20), "0", 30, kCream);
    return;
  }
  roundedRect(cr, 8, 14, 48, 36, 6);
  fillOutlined(cr, kWood, 3);
  // 29 has already returned, so every code other than 26 and 27 gets "30" here; the one caller
  // passes 28.
  centredText(cr, code == 26 ? "90" : code == 27 ? "60" : "30", 32, 42, 26, kCream);
  cairo_move_to(cr, 12, 50);
  cairo_line_to(cr, 52, 14);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, kRed);
  cairo_set_line_width(cr, 4.5);
  cairo_stroke(cr);
}

// Jass's games without a trump suit (15 Obenabe, 16 Undenufe, 18 and 19 the
// Slaloms starting high or low), the party, bidding, announcement level,
// knock/pass, penalty and direction marks of the info panel, named after the
// picture codes the games ask for ("f1" + code).
void drawPanelMarks(const fs::path& bilder) {
  // A new code needs an entry in this list and a case of its own, since the default branch draws
  // an arrow to the right for anything but 34. Each code gets a fresh canvas, so line caps and
  // widths set in one case do not reach the next.
  for (int code : {15, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35}) {
    Canvas c(64, 64);
    cairo_t* cr = c.cr;
    panelTile(c, 64);
    switch (code) {
      case 15:
      case 16: {  // Obenabe and Undenufe: an arrow up or down
        cairo_save(cr);
        cairo_translate(cr, 32, 32);
        // The arrow points along x, and y grows downwards, so a quarter turn back makes it point
        // up.
        cairo_rotate(cr, code == 15 ? -kPi / 2 : kPi / 2);
        arrowPath(cr, 46, 12, 18);
        // Restoring resets the transform but not the path, which cairo keeps outside the saved
        // state. The arrow stays turned and can be filled afterwards.
        cairo_restore(cr);
        fillOutlined(cr, kGold);
        break;
      }
      case 18:
      case 19: {  // the Slaloms: a zigzag that starts high or low
        // A small y is high on the tile: code 18 starts at 16 and goes down first, code 19 is its
        // mirror image.
        const double start = code == 18 ? 16 : 48, other = code == 18 ? 48 : 16;
        cairo_move_to(cr, 12, start);
        cairo_line_to(cr, 25, other);
        cairo_line_to(cr, 38, start);
        cairo_line_to(cr, 51, other);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColour(cr, kWoodDark);
        cairo_set_line_width(cr, 11);
        // The same line is stroked twice, dark at 11 and then gold at 6, which leaves an outline
        // of 2.5 pixels on either side. The first stroke must keep the path for the second.
        cairo_stroke_preserve(cr);
        setColour(cr, kGold);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        break;
      }
      case 20: seal(cr, kGold, "Re", 24, kWoodDark); break;
      case 21: seal(cr, kRed, "Ko", 24, kCream); break;
      case 22: seal(cr, kCream.scaled(0.85), "?", 32, kInk); break;
      case 23: seal(cr, kWood, "S", 32, kGold); break;
      case 26:
      case 27:
      case 28:
      case 29: announcementLevel(cr, code); break;
      case 24: {  // waiting: an hourglass
        cairo_move_to(cr, 18, 12);
        cairo_line_to(cr, 46, 12);
        // The path passes through (32, 32) twice, which makes two triangles that meet at the
        // waist.
        cairo_line_to(cr, 32, 32);
        cairo_line_to(cr, 46, 52);
        cairo_line_to(cr, 18, 52);
        cairo_line_to(cr, 32, 32);
        cairo_close_path(cr);
        fillOutlined(cr, kGold);
        break;
      }
      case 25: {  // wants to play: a raised check mark
        cairo_move_to(cr, 14, 34);
        cairo_line_to(cr, 27, 47);
        cairo_line_to(cr, 51, 18);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColour(cr, kWoodDark);
        cairo_set_line_width(cr, 11);
        cairo_stroke_preserve(cr);
        setColour(cr, kFelt);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        break;
      }
      case 30: {  // knock: a knuckle on the table, with the knock lines
        roundedRect(cr, 10, 40, 44, 10, 3);
        fillOutlined(cr, kWood, 2);
        cairo_arc(cr, 32, 27, 11, 0, 2 * kPi);
        fillOutlined(cr, kGold);
        setColour(cr, kRed);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // One set of offsets is mirrored around x = 32 to give the lines on both sides, and all
        // four are stroked together.
        for (int side : {-1, 1}) {
          cairo_move_to(cr, 32 + side * 16, 22);
          cairo_line_to(cr, 32 + side * 23, 16);
          cairo_move_to(cr, 32 + side * 17, 31);
          cairo_line_to(cr, 32 + side * 25, 31);
        }
        cairo_stroke(cr);
        break;
      }
      case 31: {  // pass: a barred circle
        cairo_arc(cr, 32, 32, 21, 0, 2 * kPi);
        setColour(cr, kWoodDark);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_move_to(cr, 17, 32);
        cairo_line_to(cr, 47, 32);
        setColour(cr, kRed);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        break;
      }
      case 32: {  // draw: a card with a plus
        roundedRect(cr, 14, 10, 30, 42, 4);
        fillOutlined(cr, kFace, 2);
        cairo_arc(cr, 44, 44, 12, 0, 2 * kPi);
        fillOutlined(cr, kRed, 2);
        centredText(cr, "+", 44, 51, 22, kCream);
        break;
      }
      case 33: {  // skip: a card crossed out
        roundedRect(cr, 17, 10, 30, 44, 4);
        fillOutlined(cr, kFace, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 14, 50);
        cairo_line_to(cr, 50, 14);
        setColour(cr, kRed);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        break;
      }
      default: {  // the play direction: 34 left, 35 right
        cairo_save(cr);
        cairo_translate(cr, 32, 32);
        // A negative x scale mirrors the arrow, so one path serves both directions.
        if (code == 34) cairo_scale(cr, -1, 1);
        arrowPath(cr, 46, 12, 18);
        cairo_restore(cr);
        fillOutlined(cr, kGold);
        break;
      }
    }
    c.saveJpeg(bilder / ("f1" + std::to_string(code) + ".jpg"), 92);
  }
}

void drawSuitIcons(const fs::path& bilder) {
  for (int set = 1; set <= 2; ++set)
    for (int suit = 1; suit <= 4; ++suit) {
      Canvas c(64, 64);
      panelTile(c, 64);
      if (set == 1) frenchSuit(c.cr, suit, 32, 32, 44, frenchSuitColour(suit, false));
      else germanSuit(c.cr, suit, 32, 32, 46, 0);
      // The name joins set and suit: German hearts become f23.jpg. The set number is 1 for French
      // signs and 2 for German ones.
      c.saveJpeg(bilder / ("f" + std::to_string(set) + std::to_string(suit) + ".jpg"), 92);
    }
}

void drawPanelPictures(const fs::path& bilder) {
  {  // turn marker: a gold disc with an arrow, on black so it can be added
    Canvas c(128, 128);
    setColour(c.cr, {0, 0, 0});
    cairo_paint(c.cr);
    // The gradient turns black exactly at radius 62, the edge of the disc, so it blends into the
    // background without a visible rim.
    cairo_pattern_t* g = cairo_pattern_create_radial(64, 64, 10, 64, 64, 62);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.85, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 0.7, kGold.r, kGold.g, kGold.b);
    cairo_pattern_add_color_stop_rgb(g, 1, 0, 0, 0);
    cairo_set_source(c.cr, g);
    cairo_arc(c.cr, 64, 64, 62, 0, 2 * kPi);
    cairo_fill(c.cr);
    cairo_pattern_destroy(g);
    // The arrow points down, with its tip at y = 100.
    cairo_move_to(c.cr, 64, 100);
    cairo_line_to(c.cr, 36, 56);
    cairo_line_to(c.cr, 54, 56);
    cairo_line_to(c.cr, 54, 28);
    cairo_line_to(c.cr, 74, 28);
    cairo_line_to(c.cr, 74, 56);
    cairo_line_to(c.cr, 92, 56);
    cairo_close_path(c.cr);
    setColour(c.cr, kWoodDark);
    cairo_fill(c.cr);
    c.saveJpeg(bilder / "dran.jpg", 92);
  }
  for (int i = 1; i <= 2; ++i) {  // round badges of the info panel
    Canvas c(64, 64);
    panelTile(c, 64);
    cairo_arc(c.cr, 32, 32, 24, 0, 2 * kPi);
    setColour(c.cr, i == 1 ? kWood : kGold);
    cairo_fill_preserve(c.cr);
    setColour(c.cr, kWoodDark);
    cairo_set_line_width(c.cr, 3);
    cairo_stroke(c.cr);
    centredText(c.cr, i == 1 ? "1" : "2", 32, 43, 30, i == 1 ? kCream : kWoodDark);
    c.saveJpeg(bilder / ("r" + std::to_string(i) + ".jpg"), 92);
  }
  for (int i = 0; i < 3; ++i) {  // info-panel icons: points, tricks, games
    Canvas c(64, 64);
    cairo_t* cr = c.cr;
    panelTile(c, 64);
    if (i == 0) {
      for (int k = 0; k < 10; ++k) {
        const double a = -kPi / 2 + k * kPi / 5, r = k % 2 ? 11 : 26;
        if (k == 0) cairo_move_to(cr, 32 + std::cos(a) * r, 33 + std::sin(a) * r);
        else cairo_line_to(cr, 32 + std::cos(a) * r, 33 + std::sin(a) * r);
      }
      cairo_close_path(cr);
      setColour(cr, kGold);
      cairo_fill_preserve(cr);
      setColour(cr, kWoodDark);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
    } else if (i == 1) {
      for (int k = 0; k < 3; ++k) {
        cairo_save(cr);
        cairo_translate(cr, 32, 36);
        // The three cards are turned by -0.35, 0 and 0.35 around (32, 36), a point in their lower
        // half, which spreads them like a fan. The last one lies on top.
        cairo_rotate(cr, (k - 1) * 0.35);
        roundedRect(cr, -12, -22, 24, 36, 4);
        setColour(cr, kFace);
        cairo_fill_preserve(cr);
        setColour(cr, kWoodDark);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_restore(cr);
      }
      frenchSuit(cr, 3, 38, 30, 14, kRed);
    } else {
      cairo_arc(cr, 32, 32, 24, 0, 2 * kPi);
      setColour(cr, kFace);
      cairo_fill_preserve(cr);
      setColour(cr, kWoodDark);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      // The clock hands reuse the colour and width left from stroking the rim. One points to
      // twelve, the other to about four.
      cairo_move_to(cr, 32, 32);
      cairo_line_to(cr, 32, 15);
      cairo_move_to(cr, 32, 32);
      cairo_line_to(cr, 44, 38);
      cairo_stroke(cr);
    }
    // The names become f110 to f112. drawPanelMarks() starts at f115, so the two groups do not
    // overwrite each other.
    c.saveJpeg(bilder / ("f11" + std::to_string(i) + ".jpg"), 92);
  }
  drawPanelMarks(bilder);
  thumbnails(bilder / "hl_tische.bmp", 0);
  thumbnails(bilder / "hl_raeume.bmp", 1);
  thumbnails(bilder / "hl_karten.bmp", 2);
  {  // menu background: cream paper in a wooden frame
    Canvas c(512, 512);
    cairo_t* cr = c.cr;
    // The wood covers the whole picture, and the paper laid over it leaves a frame 18 pixels wide.
    woodGrain(c, kWood, 31);
    roundedRect(cr, 18, 18, 476, 476, 20);
    linearFill(cr, 0, 18, 0, 494, kCream.scaled(1.03), kCream.scaled(0.92));
    cairo_fill(cr);
    roundedRect(cr, 28, 28, 456, 456, 14);
    setColour(cr, kGold, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c.saveJpeg(bilder / "menu2.jpg", 90);
  }
  {  // our logo: the felt table with the four suits
    Canvas c(256, 256);
    cairo_t* cr = c.cr;
    panelTile(c, 256);
    cairo_arc(cr, 128, 110, 90, 0, 2 * kPi);
    setColour(cr, kWood);
    cairo_fill(cr);
    // The felt is 10 pixels smaller in radius than the wood beneath, which leaves the rim of the
    // table.
    cairo_arc(cr, 128, 110, 80, 0, 2 * kPi);
    setColour(cr, kFelt);
    cairo_fill_preserve(cr);
    setColour(cr, kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int s = 1; s <= 4; ++s) {
      const double a = -kPi / 2 + (s - 1) * kPi / 2;
      frenchSuit(cr, s, 128 + std::cos(a) * 42, 110 + std::sin(a) * 42, 44, s >= 3 ? kRed : kCream);
    }
    centredText(cr, "Kartentisch", 128, 236, 34, kWoodDark);
    c.saveJpeg(bilder / "logo1.jpg", 92);
  }
}

void drawEnvironment(const fs::path& folder, int env) {
  // env counts from 1 and is not checked here, so the caller must stay within the ten entries of
  // kEnvs.
  const EnvLook& e = kEnvs[env - 1];
  const fs::path dir = folder / ("env" + std::to_string(env));
  // The folder must exist before the first picture is saved into it.
  fs::create_directories(dir);
  {
    Canvas c(256, 256);
    // Each picture adds env to a different hundred, so no two of them share a base seed and every
    // run gives the same result.
    cloth(c, e.cloth, 100 + env, 0.22);
    c.saveJpeg(dir / "tisch.jpg", 88);
  }
  inlay(dir / "tisch2.jpg", e, 200 + env);
  {
    Canvas c(512, 64);
    woodGrain(c, e.wood, 300 + env);
    // Rounded edge: light along the top, shade along the bottom.
    linearFill(c.cr, 0, 0, 0, 64, {1, 1, 1}, {0, 0, 0}, 0.0);
    // The overlay on the grain fades from a warm light at the top to nothing at y = 19, stays
    // clear until y = 51 and then darkens to half black at the lower edge.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 64);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.85, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.8, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.5);
    cairo_set_source(c.cr, g);
    cairo_paint(c.cr);
    cairo_pattern_destroy(g);
    c.saveJpeg(dir / "tisch3.jpg", 88);
  }
  // Both light maps are written for every environment and do not depend on its colours; the second
  // adds the Blackjack print.
  lightMap(dir / "tischlm.jpg", false);
  lightMap(dir / "tischlm_b.jpg", true);
  room(dir / "out.jpg", e, 400 + env);
  floorPicture(dir / "boden.jpg", e, 500 + env);
  writeParam(dir / "param.txt", e.params);
}

}  // namespace art
