// The badges the table shows beside a seat's turn marker: Doppelkopf's
// special points (a 40-point trick, a caught fox, the last trick won with the
// jack of clubs), the mark that a party is still open, and Schafkopf's Tout.
// Round gold-rimmed medals on a dark ground, so they read on the felt.
#include <cmath>
#include <string>

#include "tools/mkcardart/canvas.h"
#include "tools/mkcardart/pictures.h"

namespace art {
namespace {

constexpr int kSize = 128;

// The medal every badge sits on: a dark square ground, a gold rim and a
// cream face with a soft top light.
void medal(Canvas& c, Colour face) {
  cairo_t* cr = c.cr;
  setColour(cr, kWoodDark.scaled(0.6));
  cairo_paint(cr);
  cairo_arc(cr, 64, 64, 60, 0, 2 * kPi);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, 4, 0, 124);
  cairo_pattern_add_color_stop_rgb(rim, 0, 1, 0.86, 0.5);
  cairo_pattern_add_color_stop_rgb(rim, 1, kGold.r * 0.7, kGold.g * 0.7, kGold.b * 0.7);
  cairo_set_source(cr, rim);
  cairo_fill(cr);
  cairo_pattern_destroy(rim);
  cairo_arc(cr, 64, 64, 51, 0, 2 * kPi);
  cairo_pattern_t* g = cairo_pattern_create_radial(52, 44, 6, 64, 64, 52);
  const Colour hi = face.mixed({1, 1, 1}, 0.35);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 1, face.r, face.g, face.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void foxHead(cairo_t* cr) {
  const Colour fur = rgb255(214, 108, 34), light = kFace, dark = kInk;
  // Ears.
  for (int side : {-1, 1}) {
    cairo_move_to(cr, 64 + side * 14, 46);
    cairo_line_to(cr, 64 + side * 36, 22);
    cairo_line_to(cr, 64 + side * 34, 58);
    cairo_close_path(cr);
    setColour(cr, fur);
    cairo_fill(cr);
    cairo_move_to(cr, 64 + side * 22, 46);
    cairo_line_to(cr, 64 + side * 33, 32);
    cairo_line_to(cr, 64 + side * 32, 52);
    cairo_close_path(cr);
    setColour(cr, dark);
    cairo_fill(cr);
  }
  // Head narrowing to the snout.
  cairo_move_to(cr, 28, 52);
  cairo_curve_to(cr, 40, 40, 88, 40, 100, 52);
  cairo_line_to(cr, 64, 100);
  cairo_close_path(cr);
  setColour(cr, fur);
  cairo_fill(cr);
  // White cheeks.
  for (int side : {-1, 1}) {
    cairo_move_to(cr, 64 + side * 36, 54);
    cairo_line_to(cr, 64 + side * 4, 74);
    cairo_line_to(cr, 64, 100);
    cairo_close_path(cr);
    setColour(cr, light);
    cairo_fill(cr);
  }
  // Eyes and nose.
  for (int side : {-1, 1}) {
    cairo_arc(cr, 64 + side * 13, 62, 4, 0, 2 * kPi);
    setColour(cr, dark);
    cairo_fill(cr);
  }
  cairo_arc(cr, 64, 97, 6, 0, 2 * kPi);
  setColour(cr, dark);
  cairo_fill(cr);
}

// The picture and its alpha companion (name + "a.bmp"): round, the ground
// outside the rim left clear.
void saveRound(Canvas& c, const std::filesystem::path& bilder, const std::string& name) {
  c.saveJpeg(bilder / (name + ".jpg"), 92);
  Canvas mask(c.width(), c.height());
  setColour(mask.cr, {0, 0, 0});
  cairo_paint(mask.cr);
  cairo_arc(mask.cr, c.width() / 2.0, c.height() / 2.0, c.width() * 0.47, 0, 2 * kPi);
  setColour(mask.cr, {1, 1, 1});
  cairo_fill(mask.cr);
  mask.saveBmp(bilder / (name + "a.bmp"));
}

}  // namespace

void drawBadgePictures(const std::filesystem::path& bilder) {
  {  // Doppelkopf: a trick of 40 points or more
    Canvas c(kSize, kSize);
    medal(c, kCream);
    centredText(c.cr, "40", 64, 82, 50, kInk);
    saveRound(c, bilder, "badge_doppelkopf");
  }
  {  // Fuchs: the other party's ace of diamonds caught
    Canvas c(kSize, kSize);
    medal(c, kCream);
    foxHead(c.cr);
    saveRound(c, bilder, "badge_fuchs");
  }
  {  // Karlchen: the last trick won with the jack of clubs
    Canvas c(kSize, kSize);
    medal(c, kCream);
    frenchSuit(c.cr, 1, 48, 60, 44, kInk);
    centredText(c.cr, "B", 84, 84, 44, kRed);
    saveRound(c, bilder, "badge_karlchen");
  }
  for (int suit = 1; suit <= 4; ++suit) {  // Schafkopf: the declared suit (German suits)
    Canvas c(kSize, kSize);
    medal(c, kCream);
    germanSuit(c.cr, suit, 64, 64, 70, 0);
    saveRound(c, bilder, "badge_suit" + std::to_string(suit));
  }
  {  // Tout: every trick to the declarer
    Canvas c(kSize, kSize);
    medal(c, kGold.mixed(kCream, 0.3));
    centredText(c.cr, "Tout", 64, 76, 34, kInk);
    saveRound(c, bilder, "badge_tout");
  }
  {  // The mark over a badge whose party is still open: a question mark on red
    Canvas c(64, 64);
    cairo_t* cr = c.cr;
    setColour(cr, kWoodDark.scaled(0.6));
    cairo_paint(cr);
    cairo_arc(cr, 32, 32, 29, 0, 2 * kPi);
    setColour(cr, kCream);
    cairo_fill(cr);
    cairo_arc(cr, 32, 32, 25, 0, 2 * kPi);
    setColour(cr, kRed);
    cairo_fill(cr);
    centredText(cr, "?", 32, 45, 36, kFace);
    saveRound(c, bilder, "badge_mark");
  }
}

}  // namespace art
