// Draws the bitmap fonts the framework reads: the glyph sheets "font1.bmp",
// "font2.bmp", "font3.bmp" (16 x 16 cells of the cp1252 codes, white glyphs
// with a dark rim, the headings' "font1" dark brown with a pale rim, alpha in
// the companions "...a.bmp"), the symbol sheet
// "font.bmp" with "fonta.bmp", and the width table "f.cwi" that matches the
// sheets.
//
// Usage: mkfonts <output folder> <folder with the DejaVu fonts>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/imagefiles.h"
#include "tools/mkfonts/sheetlayout.h"

namespace fs = std::filesystem;

namespace {

// Unicode of the cp1252 codes 128..159 (0 where the code page has none).
constexpr std::array<uint32_t, 32> kCp1252High = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

uint32_t unicodeOf(int code) {
  if (code >= 128 && code < 160) return kCp1252High[static_cast<size_t>(code - 128)];
  return static_cast<uint32_t>(code);
}

struct Rgbf {
  float r, g, b;
};

// A picture being drawn: colour and coverage per pixel, top row first.
struct Canvas {
  int w, h;
  std::vector<Rgbf> colour;
  std::vector<float> alpha;
  Canvas(int width, int height) : w(width), h(height), colour(static_cast<size_t>(width) * height, {0, 0, 0}),
                                  alpha(static_cast<size_t>(width) * height, 0) {}

  // Lays colour c over the pixel with coverage a.
  void blend(int x, int y, Rgbf c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    const size_t i = static_cast<size_t>(y) * w + x;
    const float under = alpha[i] * (1 - a);
    const float out = a + under;
    Rgbf& d = colour[i];
    d.r = (c.r * a + d.r * under) / out;
    d.g = (c.g * a + d.g * under) / out;
    d.b = (c.b * a + d.b * under) / out;
    alpha[i] = out;
  }

  void save(const fs::path& picture, const fs::path& companion) const {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3), a(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t src = static_cast<size_t>(y) * w + x;
        const size_t dst = (static_cast<size_t>(h - 1 - y) * w + x) * 3;  // bottom row first
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        rgb[dst] = byte(colour[src].r);
        rgb[dst + 1] = byte(colour[src].g);
        rgb[dst + 2] = byte(colour[src].b);
        a[dst] = a[dst + 1] = a[dst + 2] = byte(alpha[src]);
      }
    if (!writeBmp24(picture, w, h, rgb.data()) || !writeBmp24(companion, w, h, a.data())) {
      std::fprintf(stderr, "mkfonts: cannot write %s\n", picture.c_str());
      std::exit(1);
    }
  }
};

// A glyph's coverage, rendered by FreeType.
struct Glyph {
  int left = 0, top = 0, width = 0, rows = 0;
  float advance = 0;
  std::vector<float> cover;
  float at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= rows) return 0;
    return cover[static_cast<size_t>(y) * width + x];
  }
};

class Face {
 public:
  Face(FT_Library lib, const fs::path& file) {
    if (FT_New_Face(lib, file.c_str(), 0, &face_)) {
      std::fprintf(stderr, "mkfonts: cannot read %s\n", file.c_str());
      std::exit(1);
    }
  }
  ~Face() { FT_Done_Face(face_); }
  bool has(uint32_t cp) const { return FT_Get_Char_Index(face_, cp) != 0; }

  // Renders cp at pixel size px, squeezed horizontally by `squeeze`.
  Glyph render(uint32_t cp, int px, float squeeze) const {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px));
    FT_Matrix m{static_cast<FT_Fixed>(squeeze * 0x10000), 0, 0, 0x10000};
    FT_Set_Transform(face_, &m, nullptr);
    Glyph g;
    if (FT_Load_Char(face_, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) return g;
    const FT_GlyphSlot s = face_->glyph;
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    g.width = static_cast<int>(s->bitmap.width);
    g.rows = static_cast<int>(s->bitmap.rows);
    g.advance = static_cast<float>(s->advance.x) / 64.0f;
    g.cover.resize(static_cast<size_t>(g.width) * g.rows);
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x < g.width; ++x)
        g.cover[static_cast<size_t>(y) * g.width + x] = s->bitmap.buffer[y * s->bitmap.pitch + x] / 255.0f;
    return g;
  }

 private:
  FT_Face face_ = nullptr;
};

// Draws a glyph with its pen at (penX, baseline): a dark rim of `rim` pixels first, then the glyph.
void drawGlyph(Canvas& c, const Glyph& g, float penX, int baseline, Rgbf fill, Rgbf rimColour, float rim,
               float rimAlpha) {
  const int x0 = static_cast<int>(std::lround(penX)) + g.left;
  const int y0 = baseline - g.top;
  const int r = static_cast<int>(std::ceil(rim));
  if (rim > 0) {
    for (int y = -r; y < g.rows + r; ++y)
      for (int x = -r; x < g.width + r; ++x) {
        float best = 0;
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            if (d > rim + 0.5f) continue;
            const float fall = std::clamp(rim + 0.5f - d, 0.0f, 1.0f);
            best = std::max(best, g.at(x + dx, y + dy) * fall);
          }
        c.blend(x0 + x, y0 + y, rimColour, best * rimAlpha);
      }
  }
  for (int y = 0; y < g.rows; ++y)
    for (int x = 0; x < g.width; ++x) c.blend(x0 + x, y0 + y, fill, g.at(x, y));
}

struct SheetDef {
  const char* name;       // "font1"
  const char* fontFile;   // DejaVu file
  int slot;               // width block
  bool smallCaps;
  float widthFactor;
  int px;
  // The heading sheet keeps its own colours (its slot is always drawn
  // white): dark brown with a pale rim, to read on cream panels and on felt.
  bool darkInk = false;
};

bool isSmallCapsLower(int c) {
  return (c >= 'a' && c <= 'z') || c == 154 || c == 156 || c == 158 || (c >= 224 && c <= 254);
}
int upperOf(int c) {
  if (c == 154) return 138;
  if (c == 156) return 140;
  if (c == 158) return 142;
  return c - 32;
}

// Card labels put a suit sign as a font character: 152..155 clubs, spades,
// hearts, diamonds; 156..159 the German suits (acorns, leaves, hearts, bells).
// They take the place of the code page's letters there.
struct SuitChar {
  uint32_t cp;
  bool red;
};
constexpr SuitChar kSuitChars[8] = {{0x2663, false}, {0x2660, false}, {0x2665, true}, {0x2666, true},
                                    {0x2663, false}, {0x2660, false}, {0x2665, true}, {0x25C6, false}};

// One glyph sheet and its width block.
std::array<int16_t, 256> drawGlyphSheet(FT_Library lib, const fs::path& fontDir, const fs::path& out,
                                        const SheetDef& def) {
  const Face face(lib, fontDir / def.fontFile);
  const Face signs(lib, fontDir / "DejaVuSans.ttf");
  Canvas c(kGlyphSheetSide, kGlyphSheetSide);
  std::array<int16_t, 256> widths{};
  const float squeeze = 1.0f / glyphStretch(def.widthFactor);
  for (int code = 32; code < 256; ++code) {
    // Small capitals draw codes 154, 156 and 158 from the capitals' cells.
    const int shownAs = def.smallCaps && (code == 138 || code == 140 || code == 142) ? code + 16 : code;
    const bool suit = shownAs >= 152 && shownAs <= 159;
    const uint32_t cp = suit ? kSuitChars[shownAs - 152].cp : unicodeOf(code);
    const Face& from = suit && !face.has(cp) ? signs : face;
    if (cp == 0 || code == 127 || (code > 127 && code < 160 && !from.has(cp))) continue;
    // Keep every glyph inside its cell: very wide ones are squeezed further.
    Glyph g = from.render(cp, def.px, squeeze);
    if (g.advance > kMaxGlyphAdvance) g = from.render(cp, def.px, squeeze * kMaxGlyphAdvance / g.advance);
    const GlyphCell cell = glyphCell(code);
    const int16_t w = charWidthForAdvance(g.advance);
    if (suit && kSuitChars[shownAs - 152].red)
      drawGlyph(c, g, cell.penX(w), cell.baseline, {0.86f, 0.1f, 0.1f},
                def.darkInk ? Rgbf{0.98f, 0.94f, 0.84f} : Rgbf{0.08f, 0.07f, 0.06f}, 1.6f, 0.8f);
    else if (def.darkInk)
      drawGlyph(c, g, cell.penX(w), cell.baseline, {0.23f, 0.14f, 0.07f}, {0.98f, 0.94f, 0.84f}, 1.6f, 0.8f);
    else
      drawGlyph(c, g, cell.penX(w), cell.baseline, {1, 1, 1}, {0.08f, 0.07f, 0.06f}, 1.6f, 0.8f);
    widths[static_cast<size_t>(code)] = w;
  }
  // Small capitals are drawn from the capitals' cells, so the lower-case
  // codes carry the capitals' widths.
  if (def.smallCaps)
    for (int code = 32; code < 256; ++code)
      if (isSmallCapsLower(code) && widths[static_cast<size_t>(upperOf(code))] > 0)
        widths[static_cast<size_t>(code)] = widths[static_cast<size_t>(upperOf(code))];
  // Codes 2 and 3 are wide symbols measured through this table.
  widths[2] = widths[3] = 60;
  c.save(out / (std::string(def.name) + ".bmp"), out / (std::string(def.name) + "a.bmp"));
  return widths;
}

struct SymbolDef {
  int index;     // symbol-sheet index
  uint32_t cp;   // character drawn
  Rgbf fill;
  bool bar = false;  // a plain bar across the cell (rules and underlines)
  float barTop = 0, barBottom = 0;
};

void drawSymbolSheet(FT_Library lib, const fs::path& fontDir, const fs::path& out) {
  const Face sans(lib, fontDir / "DejaVuSans-Bold.ttf");
  const Face symbols(lib, fontDir / "DejaVuSans.ttf");
  Canvas c(kSymbolSheetWidth, kSymbolSheetHeight);
  const Rgbf white{1, 1, 1}, ink{0.1f, 0.1f, 0.12f}, red{0.82f, 0.1f, 0.1f}, accent{0.95f, 0.72f, 0.2f};
  std::vector<SymbolDef> symbolDefs;
  // The ASCII characters sit at code - 32 (letters "A" and "B" serve codes 28 and 29).
  for (int code = 33; code <= 125; ++code) symbolDefs.push_back({code - 32, static_cast<uint32_t>(code), white});
  symbolDefs.push_back({94, 0x2713, {0.55f, 0.85f, 0.45f}});  // code 17: done
  symbolDefs.push_back({95, 0x25F7, accent});                 // code 18: waiting
  symbolDefs.push_back({97, 0x00A2, white});
  symbolDefs.push_back({98, 0x2642, ink});                    // code 6: the male figure
  symbolDefs.push_back({99, 0x20AC, white});
  symbolDefs.push_back({100, 0x2716, red});                   // code 4: gone
  symbolDefs.push_back({101, 0x00E9, white});
  symbolDefs.push_back({102, 0x2640, ink});                   // code 7: the female figure
  symbolDefs.push_back({105, 0x003F, accent});                // code 19 and 137: question
  symbolDefs.push_back({106, 0x0021, accent});                // 138: notice
  symbolDefs.push_back({107, 0, white, true, 0.46f, 0.54f});  // code 5: rule
  symbolDefs.push_back({108, 0x002D, white});
  symbolDefs.push_back({109, 0x25B8, accent});                // code 1: the seat's mark
  symbolDefs.push_back({110, 0x2605, accent});                // code 2
  symbolDefs.push_back({111, 0x2606, accent});                // code 3
  symbolDefs.push_back({112, 0x00C4, white});
  symbolDefs.push_back({113, 0x00D6, white});
  symbolDefs.push_back({114, 0x00DC, white});
  // German suits for the deck styles that use them: acorns, leaves, hearts, bells.
  symbolDefs.push_back({115, 0x2663, {0.55f, 0.35f, 0.15f}});
  symbolDefs.push_back({116, 0x2660, {0.2f, 0.6f, 0.2f}});
  symbolDefs.push_back({117, 0x2665, red});
  symbolDefs.push_back({118, 0x25C6, {0.9f, 0.7f, 0.15f}});
  symbolDefs.push_back({119, 0, white, true, 0.84f, 0.92f});  // code 8: underline
  symbolDefs.push_back({120, 0x2663, ink});                   // clubs
  symbolDefs.push_back({121, 0x2660, ink});                   // spades
  symbolDefs.push_back({122, 0x2665, red});                   // hearts
  symbolDefs.push_back({123, 0x2666, red});                   // diamonds
  symbolDefs.push_back({124, 0x25B2, white});                 // code 11
  symbolDefs.push_back({125, 0x25BC, white});                 // code 14
  symbolDefs.push_back({126, 0x25C0, white});                 // code 15
  symbolDefs.push_back({127, 0x25B6, white});                 // code 16

  for (const SymbolDef& s : symbolDefs) {
    const SymbolCell cell = symbolCellRect(s.index);
    if (s.bar) {
      const int y0 = cell.top + static_cast<int>(cell.height * s.barTop);
      const int y1 = cell.top + static_cast<int>(cell.height * s.barBottom);
      for (int y = y0 - 1; y <= y1 + 1; ++y)
        for (int x = cell.left; x < cell.left + cell.width; ++x)
          c.blend(x, y, (y < y0 || y > y1) ? Rgbf{0.08f, 0.07f, 0.06f} : s.fill, (y < y0 || y > y1) ? 0.6f : 1.0f);
      continue;
    }
    const Face& face = (s.cp < 128 || sans.has(s.cp)) ? sans : symbols;
    // Fit the glyph into the cell: the size follows the cell, wide glyphs are narrowed.
    const int px = s.cp >= 0x2000 ? 52 : 40;
    Glyph g = face.render(s.cp, px, 1.0f);
    const float room = static_cast<float>(cell.width - 6);
    if (g.width > room) g = face.render(s.cp, px, room / static_cast<float>(g.width));
    const float penX = static_cast<float>(cell.left) + (static_cast<float>(cell.width) - static_cast<float>(g.width)) / 2 -
                       static_cast<float>(g.left);
    const bool dark = s.fill.r + s.fill.g + s.fill.b < 1.2f;
    // Symbols rest on a line 22 % above the cell's foot; suits are centred on the cell.
    int baseline = cell.top + static_cast<int>(cell.height * 0.78f);
    if (s.cp >= 0x2000) baseline = cell.top + (cell.height + g.rows) / 2 - (g.rows - g.top);
    drawGlyph(c, g, penX, baseline, s.fill, dark ? Rgbf{0.96f, 0.94f, 0.88f} : Rgbf{0.08f, 0.07f, 0.06f}, 2.0f, 0.85f);
  }
  c.save(out / "font.bmp", out / "fonta.bmp");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkfonts <output folder> <font folder>\n");
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path fontDir = argv[2];
  fs::create_directories(out);
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return 1;

  const SheetDef sheets[] = {
      {"font1", "DejaVuSans-Bold.ttf", 0, true, 0.96f, 22, true},
      {"font2", "DejaVuSans.ttf", 1, false, 1.0f, 22},
      {"font3", "DejaVuSansCondensed-Bold.ttf", 3, true, 0.89f, 22},
  };
  std::array<std::array<int16_t, 256>, 6> blocks{};
  for (const SheetDef& s : sheets) blocks[static_cast<size_t>(s.slot)] = drawGlyphSheet(lib, fontDir, out, s);
  blocks[2] = blocks[1];  // slot 2 is slot 1 in another colour
  drawSymbolSheet(lib, fontDir, out);
  FT_Done_FreeType(lib);

  std::vector<uint8_t> cwi;
  for (const auto& block : blocks)
    for (int16_t w : block) {
      cwi.push_back(static_cast<uint8_t>(w & 0xFF));
      cwi.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
    }
  std::ofstream f(out / "f.cwi", std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(cwi.data()), static_cast<std::streamsize>(cwi.size()));
  return f ? 0 : 1;
}
