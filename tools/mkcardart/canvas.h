#pragma once
// Drawing helpers shared by the card, back, table and panel pictures: a cairo
// canvas that writes JPEG or BMP files, colours, rounded shapes and a
// repeatable grain that tiles, so cloths and rims can repeat on the table.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace art {

constexpr double kPi = 3.14159265358979323846;

struct Colour {
  double r, g, b;
  Colour scaled(double f) const { return {r * f, g * f, b * f}; }
  Colour mixed(Colour o, double t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t}; }
};
inline Colour rgb255(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// The look's family (felt, wood, cream, ink, gold).
inline const Colour kFelt = rgb255(30, 106, 60);
inline const Colour kWood = rgb255(115, 69, 36);
inline const Colour kWoodDark = rgb255(69, 38, 18);
inline const Colour kWoodLight = rgb255(158, 105, 56);
inline const Colour kCream = rgb255(246, 236, 210);
inline const Colour kFace = rgb255(252, 248, 238);
inline const Colour kInk = rgb255(58, 36, 18);
inline const Colour kGold = rgb255(224, 168, 48);
inline const Colour kRed = rgb255(200, 30, 26);

class Canvas {
 public:
  Canvas(int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return w_; }
  int height() const { return h_; }
  cairo_t* cr;
  cairo_surface_t* surface() { return surface_; }

  // Adds grain to every pixel; with tile > 0 the grain repeats every tile pixels.
  void noise(double amount, int seed, int tileX = 0, int tileY = 0);
  // Bottom-up RGB rows (what the picture writers take), alpha ignored.
  std::vector<uint8_t> rgbBottomUp();
  // Bottom-up alpha as a grey picture.
  std::vector<uint8_t> alphaBottomUp();
  void saveJpeg(const std::filesystem::path& file, int quality = 90, bool fullColour = false);
  void saveBmp(const std::filesystem::path& file);

 private:
  int w_, h_;
  cairo_surface_t* surface_;
};

void setColour(cairo_t* cr, Colour c, double a = 1);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void linearFill(cairo_t* cr, double x0, double y0, double x1, double y1, Colour a, Colour b, double alpha = 1);
// Text centred at cx on a baseline, DejaVu Sans.
void centredText(cairo_t* cr, const std::string& s, double cx, double baseline, double size, Colour c,
                 bool bold = true, bool condensed = false);
// Repeatable hash noise in 0..1.
double grain(int x, int y, int seed);
// Smooth value noise in 0..1, repeating every period cells (0: no repeat).
double smoothNoise(double x, double y, int seed, int period = 0);

// Suit signs. French: 1 clubs, 2 spades, 3 hearts, 4 diamonds, one colour.
void frenchSuit(cairo_t* cr, int suit, double cx, double cy, double size, Colour c);
// German: 1 Eichel, 2 Grün, 3 Herz, 4 Schellen, drawn in their own colours
// (palette 0 standard, 1 and 2 the regional variants); size is the height.
void germanSuit(cairo_t* cr, int suit, double cx, double cy, double size, int palette = 0);
Colour germanSuitColour(int suit, int palette);
Colour frenchSuitColour(int suit, bool fourColours);

void fail(const std::string& what);

}  // namespace art
