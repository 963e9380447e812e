#pragma once
// Where the text drawing looks for each glyph, turned into pixel places on
// the sheets this tool draws. The drawing takes a cell of 0.062383 x 0.0625
// of the sheet per glyph (the symbol sheet: 0.048 x 0.1111 at a pitch of
// 0.062 x 0.12), shows 1.128 x (width / 100) cells of it from 0.1 of that
// before the cell, and advances by 0.7 of what it shows.
#include <cmath>
#include <cstdint>

constexpr int kGlyphSheetSide = 512;   // 16 x 16 cells of 32 pixels
constexpr int kGlyphCellHeight = 32;
constexpr int kBaselineFromFoot = 6;   // the drawing shows the cell from 1.2 px below its foot to 28.9 above
constexpr double kGlyphPitch = 0.062383;
constexpr double kTextSizeFactor = 1.14;  // the text size the sheets are drawn for
constexpr float kMaxGlyphAdvance = 24.0f; // wider glyphs would show their neighbour's edge

constexpr int kSymbolSheetWidth = 1024;
constexpr int kSymbolSheetHeight = 512;

// Shown width of a glyph in sheet pixels for a width-table entry.
inline double shownGlyphPixels(int16_t width) { return kGlyphPitch * 0.94 * (width / 100.0) * 1.2 * kGlyphSheetSide; }

// The drawing stretches glyphs horizontally by this much; the sheets are drawn narrower by it.
inline float glyphStretch(float widthFactor) {
  const double quadPerCell = 1.2 * 1.15 * 0.96 * kTextSizeFactor * widthFactor;
  const double texturePerCell = 1.2 * kGlyphPitch / 0.0625;
  return static_cast<float>(quadPerCell / texturePerCell);
}

// The width-table entry whose advance is `advance` sheet pixels.
inline int16_t charWidthForAdvance(float advance) {
  return static_cast<int16_t>(std::lround(100.0 * advance / (0.7 * kGlyphPitch * 0.94 * 1.2 * kGlyphSheetSide)));
}

struct GlyphCell {
  double left;   // sheet pixels from the left edge
  int top;       // sheet pixels from the top edge
  int baseline;
  // Where the pen stands for a glyph of this width: 0.044 of the shown width before the cell.
  float penX(int16_t width) const { return static_cast<float>(left - 0.044 * shownGlyphPixels(width)); }
};

// Code c sits in column c mod 16 and, from the top, row c div 16.
inline GlyphCell glyphCell(int code) {
  GlyphCell c;
  c.left = (code % 16) * kGlyphPitch * kGlyphSheetSide;
  c.top = (code / 16) * kGlyphCellHeight;
  c.baseline = c.top + kGlyphCellHeight - kBaselineFromFoot;
  return c;
}

struct SymbolCell {
  int left, top, width, height;  // sheet pixels, from the top-left corner
};

// Symbol index g sits in column g mod 16 and, from the bottom, row 7 - g div 16.
inline SymbolCell symbolCellRect(int index) {
  const int col = index % 16;
  const int rowFromFoot = 7 - index / 16;
  SymbolCell c;
  c.left = static_cast<int>(std::lround((col * 0.062 + 0.003) * kSymbolSheetWidth));
  c.width = static_cast<int>(0.048 * kSymbolSheetWidth);
  c.height = static_cast<int>(0.1111 * kSymbolSheetHeight);
  c.top = kSymbolSheetHeight - static_cast<int>(std::lround((rowFromFoot * 0.12 + 0.034 + 0.1111) * kSymbolSheetHeight));
  return c;
}
