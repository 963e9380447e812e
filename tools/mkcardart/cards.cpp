// The card sheets of the five picture sets. French and tournament faces are
// rendered from the SVG decks of gnome-cards-data (GPL-3+) with librsvg; the
// three German-suited sets are drawn here: one clean design whose colours and
// corner marks differ between the standard, Saxon and Prussian sets.
#include "tools/mkcardart/cards.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/cardsheet.h"
#include "tools/mkcardart/canvas.h"

namespace art {
namespace {

// ---------------------------------------------------------------------------
// French faces from an aisleriot SVG deck.

class SvgDeck {
 public:
  explicit SvgDeck(const std::filesystem::path& file) {
    GError* err = nullptr;
    // A null handle signals failure. The message adds librsvg's reason only when err was set, so
    // the text is valid either way.
    handle_ = rsvg_handle_new_from_file(file.c_str(), &err);
    if (!handle_) fail("cannot read " + file.string() + (err ? std::string(": ") + err->message : ""));
    double w = 0, h = 0;
    // The pixel size becomes doc_, the viewport that draw() passes both when measuring and when
    // rendering an element. Both calls need the same viewport, or the measured box would not match
    // what is drawn.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &w, &h)) fail("no size in " + file.string());
    doc_ = {0, 0, w, h};
  }
  ~SvgDeck() { g_object_unref(handle_); }
  SvgDeck(const SvgDeck&) = delete;
  SvgDeck& operator=(const SvgDeck&) = delete;

  // Draws the element into the rectangle, stretched to fill it; grow > 1
  // pushes the deck's own thin outline just outside the rectangle.
  void draw(cairo_t* cr, const std::string& id, double x, double y, double w, double h, double grow) {
    GError* err = nullptr;
    RsvgRectangle ink, logical;
    const std::string ref = "#" + id;
    // The id needs a leading "#" because librsvg looks layers up by fragment. Only the logical box
    // is used below, so strokes that stick out of the shape do not change the scale.
    if (!rsvg_handle_get_geometry_for_layer(handle_, ref.c_str(), &doc_, &ink, &logical, &err))
      fail("card " + id + " missing from the deck");
    cairo_save(cr);
    // The clip is set before the transform, in the caller's coordinates. With grow at 1.02 a face
    // 200 wide is drawn 204 wide, and the clip cuts off the 2 pixels that spill over on either
    // side.
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Cairo applies the last transform first: the element's centre moves to the origin, is scaled
    // there, then lands on the rectangle's centre. Width and height scale separately, so the
    // deck's proportions give way to those of the window.
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w * grow / logical.width, h * grow / logical.height);
    cairo_translate(cr, -(logical.x + logical.width / 2), -(logical.y + logical.height / 2));
    if (!rsvg_handle_render_layer(handle_, cr, ref.c_str(), &doc_, &err)) fail("cannot draw card " + id);
    // Undoes clip and transform together; drawCell() goes on in sheet coordinates right after
    // this.
    cairo_restore(cr);
  }

 private:
  RsvgHandle* handle_ = nullptr;
  RsvgRectangle doc_{};
};

// Builds the element id from the table codes. Rank codes do not follow card order: 1 to 3 are 7 to
// 9, 4 to 6 the courts, 7 the ten, 8 the ace and 9 to 13 the cards 2 to 6. Suit 3 with rank 5
// gives "heart_queen", suit 1 with rank 8 gives "club_1".
std::string svgCardId(int suit, int rank) {
  static const char* const kSuits[5] = {"", "club", "spade", "heart", "diamond"};
  static const char* const kRanks[15] = {"",  "7", "8", "9", "jack", "queen", "king", "10",
                                         "1", "2", "3", "4", "5",    "6"};
  // The joker must leave before the lookup: kRanks has 15 slots but 14 texts, so its last slot is
  // a null pointer.
  if (rank == kJokerRank) return "joker_black";
  return std::string(kSuits[suit]) + "_" + kRanks[rank];
}

// The tournament deck's yellow diamonds read poorly on white: turn that
// yellow into orange, leaving every other colour alone.
void deepenYellow(cairo_surface_t* s, int x0, int y0, int w, int h) {
  // Cairo may hold drawing that has not reached the pixels yet. The flush must come before the
  // direct access, and the mark_dirty call after it, or cairo could go on with stale contents.
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      // The rectangle is in device pixels and is not checked against the surface, so the caller
      // must keep it inside. The byte order is that of cairo's 32-bit formats on a little-endian
      // machine.
      uint8_t* p = data + y * stride + x * 4;  // B G R A
      const int b = p[0], g = p[1], r = p[2];
      // Yellow means strong red and green with little blue. White fails on blue, and a pure red
      // fails on green. A pixel of r 230, g 190, b 20 passes and becomes r 230, g 117, b 8; red
      // itself is never changed.
      if (r > 180 && g > 140 && b < 90 && r - b > 120) {
        p[1] = static_cast<uint8_t>(g * 0.62);
        p[0] = static_cast<uint8_t>(b * 0.4);
      }
    }
  cairo_surface_mark_dirty(s);
}

// The deck's own corner marks are too small to read on a card 60 pixels
// high: a larger mark is drawn over them, in German letters for the French
// set (Bube, Dame, König, As) and in English ones for the tournament set.
void frenchIndex(cairo_t* cr, double x, double y, double w, double h, int suit, int rank, bool tournament) {
  static const char* const kGerman[15] = {"", "7", "8", "9", "B", "D", "K", "10", "A", "2", "3", "4", "5", "6", ""};
  static const char* const kEnglish[15] = {"", "7", "8", "9", "J", "Q", "K", "10", "A", "2", "3", "4", "5", "6", ""};
  if (rank == kJokerRank) return;
  const std::string mark = tournament ? kEnglish[rank] : kGerman[rank];
  // Only the tournament set's diamonds are darkened. The mark is drawn after deepenYellow() has
  // run, so its colour comes from here alone.
  const Colour ink = frenchSuitColour(suit, tournament).scaled(tournament && suit == 4 ? 0.85 : 1.0);
  for (int corner = 0; corner < 2; ++corner) {
    cairo_save(cr);
    // The second mark starts from the opposite corner and is turned by half a circle, so both
    // passes can use the same offsets measured from their own corner.
    if (corner == 1) {
      cairo_translate(cr, x + w, y + h);
      cairo_rotate(cr, kPi);
    } else {
      cairo_translate(cr, x, y);
    }
    // The white patch hides the deck's own mark and has to be painted before the new one. It spans
    // 0.012 to 0.162 of the width, which puts cx at 0.088 close to its middle.
    cairo_rectangle(cr, w * 0.012, h * 0.01, w * 0.15, h * 0.225);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
    const double size = h * 0.125, cx = w * 0.088;
    cairo_save(cr);
    // Only "10" has two characters. Moving cx to the origin, scaling and moving back narrows the
    // text around cx, so it stays centred over the suit sign.
    if (mark.size() > 1) {
      cairo_translate(cr, cx, 0);
      cairo_scale(cr, 0.72, 1);
      cairo_translate(cr, -cx, 0);
    }
    // For h = 400 the text size is 50 and the baseline lies at 10 + 37 = 47. The suit sign is then
    // centred at 76, inside the patch that ends at 94.
    centredText(cr, mark, cx, h * 0.025 + size * 0.74, size, ink, true, mark.size() > 1);
    cairo_restore(cr);
    frenchSuit(cr, suit, cx, h * 0.19, h * 0.075, ink);
    cairo_restore(cr);
  }
}

// ---------------------------------------------------------------------------
// German-suited faces.

struct GermanLook {
  int palette;
  const char* marks[4];  // Unter, Ober, König, Daus
  Colour frame;
  Colour courtTint;
};

// The order is fixed by drawCell(): entry 0 serves picture set 2, entry 1 set 4 and entry 2 set 5.
// The palette number is handed on to every germanSuit() and germanSuitColour() call for that set.
const GermanLook kGermanLooks[3] = {
    {0, {"U", "O", "K", "A"}, rgb255(196, 150, 60), rgb255(250, 238, 205)},
    {1, {"U", "O", "K", "D"}, rgb255(60, 90, 140), rgb255(232, 238, 246)},
    {2, {"J", "Q", "K", "A"}, rgb255(150, 40, 40), rgb255(248, 232, 226)},
};

// Turns a rank code into the corner text. The default branch covers two runs of codes: 1 to 3 add
// 6 (2 becomes "8"), 9 to 13 subtract 7 (11 becomes "4"). The four marks that differ between looks
// come from the table, whose last entry belongs to code 8, not 7.
std::string rankMark(int rank, const GermanLook& look) {
  switch (rank) {
    case 4: return look.marks[0];
    case 5: return look.marks[1];
    case 6: return look.marks[2];
    case 8: return look.marks[3];
    case 7: return "10";
    case kJokerRank: return "J";
    default: return std::to_string(rank <= 3 ? rank + 6 : rank - 7);
  }
}

// Valid for number cards only: codes 1 to 3 give 7 to 9, code 7 gives 10, and 9 to 13 give 2 to 6.
// A court code such as 4 would give -3, so germanFace() returns for courts, the Daus and the joker
// before it calls this.
int pipCount(int rank) { return rank <= 3 ? rank + 6 : rank == 7 ? 10 : rank - 7; }

// Pip positions in units of the pip field: x in -1..1, y in -1..1.
std::vector<std::pair<double, double>> pipLayout(int n) {
  // Any count without a case of its own gets the ten-pip layout, which is the right one for
  // everything pipCount() yields from number cards. The caller scales these units to the card.
  switch (n) {
    case 2: return {{0, -1}, {0, 1}};
    case 3: return {{0, -1}, {0, 0}, {0, 1}};
    case 4: return {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    case 5: return {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}};
    case 6: return {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
    case 7: return {{-1, -1}, {1, -1}, {0, -0.5}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
    case 8: return {{-1, -1}, {1, -1}, {0, -0.5}, {-1, 0}, {1, 0}, {0, 0.5}, {-1, 1}, {1, 1}};
    case 9:
      return {{-1, -1}, {1, -1}, {-1, -1.0 / 3}, {1, -1.0 / 3}, {0, 0}, {-1, 1.0 / 3}, {1, 1.0 / 3}, {-1, 1}, {1, 1}};
    default:
      return {{-1, -1},         {1, -1},         {0, -2.0 / 3}, {-1, -1.0 / 3}, {1, -1.0 / 3},
              {-1, 1.0 / 3},    {1, 1.0 / 3},    {0, 2.0 / 3},  {-1, 1},        {1, 1}};
  }
}

// Draws one mark relative to the origin of the current transform. germanFace() calls it twice, the
// second time with the card turned by half a circle, so it must not assume a fixed corner.
void cornerIndex(cairo_t* cr, double w, double h, int suit, const std::string& mark, const GermanLook& look) {
  const Colour ink = germanSuitColour(suit, look.palette).scaled(suit == 4 ? 0.75 : 1.0);
  const bool wide = mark.size() > 1;
  const double size = h * 0.165;
  const double cx = w * 0.125;
  cairo_save(cr);
  if (wide) {
    cairo_translate(cr, cx, 0);
    cairo_scale(cr, 0.78, 1);
    cairo_translate(cr, -cx, 0);
  }
  centredText(cr, mark, cx, h * 0.03 + size * 0.74, size, ink, true, wide);
  cairo_restore(cr);
  // At h = 400 the text baseline is near 61 and this sign is 40 high around 94, so it starts near
  // 74, clear of the text.
  germanSuit(cr, suit, cx, h * 0.235, h * 0.1, look.palette);
}

// The outline starts at the lower left and passes three points, the middle one highest. It reaches
// 0.55 s to either side and from 0.35 s above cy to 0.3 s below. The fill keeps the path so that
// the stroke can follow the same outline.
void crown(cairo_t* cr, double cx, double cy, double s, Colour gold, Colour outline) {
  cairo_move_to(cr, cx - s * 0.5, cy + s * 0.3);
  cairo_line_to(cr, cx - s * 0.55, cy - s * 0.25);
  cairo_line_to(cr, cx - s * 0.25, cy + s * 0.02);
  cairo_line_to(cr, cx, cy - s * 0.35);
  cairo_line_to(cr, cx + s * 0.25, cy + s * 0.02);
  cairo_line_to(cr, cx + s * 0.55, cy - s * 0.25);
  cairo_line_to(cr, cx + s * 0.5, cy + s * 0.3);
  cairo_close_path(cr);
  setColour(cr, gold);
  cairo_fill_preserve(cr);
  setColour(cr, outline);
  cairo_set_line_width(cr, s * 0.06);
  cairo_stroke(cr);
}

// Draws one German-suited face into (0, 0, w, h) of the current transform.
void germanFace(cairo_t* cr, double w, double h, int suit, int rank, const GermanLook& look) {
  const Colour ink = rgb255(40, 28, 18);
  // Frame line just inside the card edge.
  roundedRect(cr, w * 0.035, h * 0.022, w * 0.93, h * 0.956, w * 0.06);
  setColour(cr, look.frame);
  cairo_set_line_width(cr, w * 0.012);
  cairo_stroke(cr);

  // The joker is handled first because it has no suit: everything further down draws suit signs.
  // Its suit argument is not used.
  if (rank == kJokerRank) {
    // A jester's cap with three bells, and the word across the middle.
    const double cx = w / 2, cy = h * 0.42;
    const Colour caps[3] = {germanSuitColour(3, look.palette), germanSuitColour(2, look.palette),
                            germanSuitColour(4, look.palette)};
    const double tips[3][2] = {{-0.32, -0.2}, {0, -0.3}, {0.32, -0.2}};
    // Each cap has a base 0.14 w wide, set side by side from 0.22 w left of the centre. The curves
    // rise from the base to a tip and back. With cy at 0.42 h the middle tip lies at 0.12 h from
    // the top.
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, cx - w * 0.22 + i * w * 0.14, cy + h * 0.08);
      cairo_curve_to(cr, cx + tips[i][0] * w * 0.6, cy, cx + tips[i][0] * w, cy + tips[i][1] * h * 0.6,
                     cx + tips[i][0] * w, cy + tips[i][1] * h);
      cairo_curve_to(cr, cx + tips[i][0] * w * 0.4, cy + tips[i][1] * h * 0.4, cx - w * 0.08 + i * w * 0.14,
                     cy + h * 0.02, cx - w * 0.08 + i * w * 0.14, cy + h * 0.08);
      cairo_close_path(cr);
      setColour(cr, caps[i]);
      cairo_fill_preserve(cr);
      setColour(cr, ink);
      cairo_set_line_width(cr, w * 0.012);
      cairo_stroke(cr);
      cairo_arc(cr, cx + tips[i][0] * w, cy + tips[i][1] * h, w * 0.04, 0, 2 * kPi);
      setColour(cr, kGold);
      cairo_fill_preserve(cr);
      setColour(cr, ink);
      cairo_stroke(cr);
    }
    // The band is drawn after the caps because it covers their lower edges, which end at cy + 0.08
    // h, just below the band's upper edge.
    roundedRect(cr, cx - w * 0.26, cy + h * 0.07, w * 0.52, h * 0.05, h * 0.02);
    setColour(cr, look.frame);
    cairo_fill(cr);
    centredText(cr, "JOKER", cx, h * 0.7, h * 0.1, ink, true, true);
    centredText(cr, "J", w * 0.135, h * 0.035 + h * 0.1, h * 0.135, ink);
    cairo_save(cr);
    cairo_translate(cr, w, h);
    cairo_rotate(cr, kPi);
    centredText(cr, "J", w * 0.135, h * 0.035 + h * 0.1, h * 0.135, ink);
    cairo_restore(cr);
    return;
  }

  const std::string mark = rankMark(rank, look);
  cornerIndex(cr, w, h, suit, mark, look);
  cairo_save(cr);
  cairo_translate(cr, w, h);
  cairo_rotate(cr, kPi);
  cornerIndex(cr, w, h, suit, mark, look);
  cairo_restore(cr);

  const double cx = w / 2, cy = h / 2;
  if (rank == 8) {  // Daus: one large sign on a gold ring
    cairo_arc(cr, cx, cy, w * 0.31, 0, 2 * kPi);
    setColour(cr, look.courtTint);
    cairo_fill_preserve(cr);
    setColour(cr, look.frame);
    cairo_set_line_width(cr, w * 0.025);
    cairo_stroke(cr);
    germanSuit(cr, suit, cx, cy, h * 0.36, look.palette);
    return;
  }
  // Rank 8 has already returned, so what is left is a court or a number card. The panel runs from
  // 0.26 h to 0.74 h, and all positions below are fractions of it.
  if (rank >= 4 && rank <= 6) {  // Unter, Ober, König
    const double px = w * 0.25, py = h * 0.26, pw = w * 0.5, ph = h * 0.48;
    roundedRect(cr, px, py, pw, ph, w * 0.06);
    setColour(cr, look.courtTint);
    cairo_fill_preserve(cr);
    setColour(cr, look.frame);
    cairo_set_line_width(cr, w * 0.02);
    cairo_stroke(cr);
    const Colour letter = germanSuitColour(suit, look.palette).scaled(suit == 4 ? 0.7 : 0.9);
    // The Ober holds his sign high, the Unter low; the König wears a crown.
    double signY = cy, letterBase = cy + h * 0.1;
    if (rank == 4) {
      // The sign goes to 0.26 + 0.48 * 0.76 = 0.62 h and the letter's baseline to 0.5 h. For the
      // Ober the order is reversed, with the sign at 0.38 h and the baseline at 0.67 h.
      signY = py + ph * 0.76;
      letterBase = py + ph * 0.5;
    } else if (rank == 5) {
      signY = py + ph * 0.24;
      letterBase = py + ph * 0.86;
    } else {
      crown(cr, cx, py + ph * 0.2, w * 0.3, kGold, ink);
      signY = py + ph * 0.8;
      letterBase = py + ph * 0.6;
    }
    centredText(cr, mark, cx, letterBase, h * 0.2, letter);
    germanSuit(cr, suit, cx, signY, h * 0.15, look.palette);
    return;
  }
  const int n = pipCount(rank);
  // Nine and ten stand in four rows, 0.29 h * 2/3 = 0.19 h apart, so they get smaller signs than
  // the lower counts, whose side columns have at most three rows.
  const double size = n >= 9 ? h * 0.135 : h * 0.155;
  for (const auto& [x, y] : pipLayout(n)) germanSuit(cr, suit, cx + x * w * 0.19, cy + y * h * 0.29, size, look.palette);
}

// ---------------------------------------------------------------------------

std::unique_ptr<SvgDeck> deckFor(int set, const std::filesystem::path& cardDecks) {
  // Null is the signal for a German-suited set, and drawSet() and drawCell() choose background and
  // face by it. Sets 1 and 3 load a deck; sets 2, 4 and 5 do not.
  if (set == 2 || set >= 4) return nullptr;
  return std::make_unique<SvgDeck>(cardDecks / (set == 3 ? "anglo_modern_4_color.svgz" : "anglo_modern.svgz"));
}

// Fills the cell whose top-left corner is (cx, cy): the card's background
// over the whole cell, the face inside the window the card mesh shows.
void drawCell(Canvas& c, int set, SvgDeck* deck, int suit, int rank, double cx, double cy) {
  const TSheetGeometry g = sheetGeometry(set);
  cairo_rectangle(c.cr, cx, cy, g.cellWidth, g.cellHeight);
  setColour(c.cr, deck ? Colour{1, 1, 1} : kFace);
  cairo_fill(c.cr);
  // The geometry gives the visible window as fractions of the cell, so it is turned into pixels
  // here. Everything outside it keeps only the background.
  const double x = cx + g.s0 * g.cellWidth, y = cy + g.t0 * g.cellHeight;
  const double w = (g.s1 - g.s0) * g.cellWidth, h = (g.t1 - g.t0) * g.cellHeight;
  if (deck) {
    deck->draw(c.cr, svgCardId(suit, rank), x, y, w, h, 1.02);
    // Recolouring works on device pixels, which match x and y only because draw() has restored the
    // transform. It comes before frenchIndex() so that the new corner marks are left alone.
    if (set == 3 && suit == 4)
      deepenYellow(c.surface(), static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    frenchIndex(c.cr, x, y, w, h, suit, rank, set == 3);
    return;
  }
  cairo_save(c.cr);
  cairo_rectangle(c.cr, x, y, w, h);
  cairo_clip(c.cr);
  // germanFace() expects the card at the origin. The clip set just before keeps its strokes and
  // signs inside the window.
  cairo_translate(c.cr, x, y);
  germanFace(c.cr, w, h, suit, rank, kGermanLooks[set == 2 ? 0 : set == 4 ? 1 : 2]);
  cairo_restore(c.cr);
}

void drawSet(int set, const std::filesystem::path& bilder, const std::filesystem::path& cardDecks) {
  const TSheetGeometry g = sheetGeometry(set);
  const std::unique_ptr<SvgDeck> deck = deckFor(set, cardDecks);
  // Canvas cannot be copied or moved; the array works because each element is built in place.
  Canvas sheets[2] = {Canvas(g.cellWidth * kSheetColumns, g.cellHeight * kSheetRows),
                      Canvas(g.cellWidth * kSheetColumns, g.cellHeight * kSheetRows)};
  for (Canvas& c : sheets) {
    // Painting the whole sheet first gives cells that hold no card the same ground as the others.
    setColour(c.cr, deck ? Colour{1, 1, 1} : kFace);
    cairo_paint(c.cr);
  }
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 1; rank <= kJokerRank; ++rank) {
      // The joker has one cell, drawn under suit 1; the other three suits would repeat it.
      if (rank == kJokerRank && suit != 1) continue;
      const TSheetCell cell = cardSheetCell(suit, rank);
      // Sheet numbers start at 1, the array at 0, while column and row are multiplied directly
      // into pixel offsets.
      drawCell(sheets[cell.sheet - 1], set, deck.get(), suit, rank, cell.column * g.cellWidth,
               cell.row * g.cellHeight);
    }
  // File numbers are one below the set number: set 3 writes kb2.dat and kbp2.dat, both holding
  // JPEG data. The folder "2" must already exist; main() creates it before the sheets are drawn.
  const std::string n = std::to_string(set - 1);
  sheets[0].saveJpeg(bilder / "2" / ("kb" + n + ".dat"), 90, true);
  sheets[1].saveJpeg(bilder / "2" / ("kbp" + n + ".dat"), 90, true);
}

}  // namespace

void drawCardSheets(const std::filesystem::path& bilder, const std::filesystem::path& cardDecks) {
  for (int set = 1; set <= 5; ++set) drawSet(set, bilder, cardDecks);
}

// Uses the same drawCell() as the sheets, only at offset 0 on a canvas of one cell, so a change to
// the drawing shows up in both. The arguments are not checked here; main() checks their ranges.
void drawSingleCell(int set, int suit, int rank, const std::filesystem::path& file,
                    const std::filesystem::path& cardDecks) {
  const TSheetGeometry g = sheetGeometry(set);
  const std::unique_ptr<SvgDeck> deck = deckFor(set, cardDecks);
  Canvas c(g.cellWidth, g.cellHeight);
  drawCell(c, set, deck.get(), suit, rank, 0, 0);
  c.saveBmp(file);
}

}  // namespace art
