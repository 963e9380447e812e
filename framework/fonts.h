#pragma once
// Bitmap fonts and text drawing. Six font slots (0..3 in use) with glyph
// sheets of 16 x 16 cells for the cp1252 codes and a width table from
// "f.cwi"; a symbol sheet ("font.bmp") for suit signs, marks and arrows.
// Texts carry control codes: 25 + digit selects a font slot, 20..23 are the
// suits, 24 before a character 100 + p draws a progress circle filled p %,
// 30 starts a second column, a leading "!" makes a heading, "#" ends the
// visible part.
//
// Drawing is split in two: layoutText() turns a text into quads (no OpenGL,
// so it is tested headless), drawText() sends them to OpenGL.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/textures.h"

// Control codes inside texts.
constexpr uint8_t kFontCode = 25;      // followed by the slot digit
constexpr uint8_t kMarkCode = 24;      // the next character is a progress mark
constexpr uint8_t kColumnCode = 30;    // the rest is a second column
constexpr uint8_t kSuitClubs = 20;     // 20..23 clubs, spades, hearts, diamonds

constexpr int kFontSlots = 6;
constexpr size_t kCharWidthFileSize = 3072;  // "f.cwi": six blocks of 256 int16

struct TFontSlot {
  int32_t texture = -1;              // -1 until built
  std::array<int16_t, 256> widths{};  // hundredths of a glyph cell
  const char* bitmap = "";           // glyph sheet name below "\data\flexel\"
  bool smallCaps = false;
  int32_t colourMode = 0;            // 255 red, 65535 white, 0 keeps the text colour
  float widthFactor = 0;
  float heightFactor = 0;
  float spacing = 0;
  float baselineShift = 0;
};

// The `ui` module's font state.
extern std::array<TFontSlot, kFontSlots> fontSlot;
extern int currentFont;

// The control code selecting font n.
void fontTag(int n, std::string& out);
std::string fontTag(int n);

// Reads the width blocks of "f.cwi" into the slots (block 2 is ignored; slot 2
// copies slot 1). False when the file is missing or not 3,072 bytes long.
bool readCharWidths(const std::filesystem::path& file);

// The width of a text in font units, measured with the current font.
float fontTextWidth(std::string_view text, bool masked);

// The code the symbol sheet shows for a control code (deck styles 2, 4, 5 use
// the alternative suit signs).
int symbolCell(int code);

// One quad of a laid-out text, in OpenGL units from the run's origin.
struct TTextQuad {
  enum Kind : uint8_t { glyph, symbol, progress };
  Kind kind = glyph;
  int slot = 0;        // font slot of a glyph
  int code = 0;        // character drawn (glyph), symbol-sheet index, or filled percent (progress)
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
  TFXLColor colour;
  int effect = 0;      // 0 plain, -4 pulsing label
};

// One piece of text drawn from one origin (a second column is a second run).
struct TTextRun {
  float originX = 0, originY = 0;  // translation before the glyphs (OpenGL units)
  float depth = -1.5f;
  bool additive = false;           // glowing labels
  bool onTable = false;            // style 9: tilted onto the table
  std::vector<TTextQuad> quads;
};

struct TTextLayout {
  std::vector<TTextRun> runs;
  std::string overflow;       // ">" + the cut-off rest, when the text was cut and that is wanted
  std::string shownText;      // the first column's text as drawn (after fitting)
};

// Arguments of drawText after the text itself.
struct TTextParams {
  int drawState = 0;    // 0 idle, 1 pointer over, 2 pressed, 3 dimmed
  float size = 1;
  float x = 0, y = 0;   // screen units
  float shift = 0;
  int style = 0;
  int align = 0;        // 0 left, 1 centred, 2 right
  float alpha = 1;
  float maxWidth = 0;
  bool continueFlag = false;
  std::string marks;
  int limit = -1;       // -1 stands for 90
};

class TFXLFonts : public TFXLTextures {
 public:
  TFXLFonts();

  // Builds slots 0, 1 and 3, then gives slot 2 slot 1's texture and widths.
  void buildFonts();
  void Buildfont(int slot);

  float textWidth(std::string_view text, bool screenUnits) const;
  int glyphIndex(uint8_t ch) const;

  TTextLayout layoutText(std::string_view text, const TTextParams& p);
  void drawText(std::string_view text, int drawState, float size, float x, float y, float shift, int style,
                int align, float alpha, float maxWidth, bool continueFlag, const std::string& marks, int limit,
                std::string& overflow);
  void drawText(std::string_view text, const TTextParams& p, std::string* overflow = nullptr);
  void drawText3D(std::string_view text, float size, float alpha, float size2);
  // How wide drawText3D draws the text (GL units), for plates that must hold it.
  float text3DWidth(std::string_view text, float size);
  void moveToScreenPoint(float x, float y) const;
  void bindFontTexture() const;

  int32_t symbolSheet = 0;  // "font.bmp", loaded with the framework textures
  bool text3DOn = true;
  // Told of every screen text drawn, as fitted (tests read what a dialog shows).
  std::function<void(std::string_view text, const TTextLayout& layout)> textDrawn;

 private:
  void layoutInto(std::string_view text, const TTextParams& p, TTextLayout& out, bool first);
  void layoutChars(std::string_view text, float size, float alpha, const TFXLColor& colour, int effect,
                   const std::string& marks, TTextRun& run, float& pen, bool noCut);
  void drawRun(const TTextRun& run) const;
};
