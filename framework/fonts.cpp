/*
 * Loads the glyph sheets and their width tables, measures texts and draws them as textured OpenGL
 * quads. A text passes through layoutInto, which handles columns, cutting, position and style,
 * then layoutChars, which makes the quads, and finally drawRun, which draws them. The table
 * fontSlot and the index currentFont are shared: measuring and layout use the current font, and a
 * font code inside a laid-out text changes it for what follows, later texts included. The textures
 * come from Buildfont, so it has to run before glyphs can appear.
 */
#include "framework/fonts.h"
#include "platform/fileio.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <GL/gl.h>

#include "framework/imagefiles.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

TFontSlot makeSlot(const char* bitmap, bool smallCaps, int32_t colourMode, float wf, float hf, float sp, float bs) {
  TFontSlot s;
  s.bitmap = bitmap;
  s.smallCaps = smallCaps;
  s.colourMode = colourMode;
  s.widthFactor = wf;
  s.heightFactor = hf;
  s.spacing = sp;
  s.baselineShift = bs;
  return s;
}

constexpr float kCellPitch = 0.062383f;  // glyph cell width in texture units, a little under 1/16
constexpr double kPi = 3.14159265358979323846;

// Code 255 is left out because upperOf would turn it into 223, which is not its capital.
bool isSmallCapsLower(uint8_t c) {
  return (c >= 'a' && c <= 'z') || c == 154 || c == 156 || c == 158 || (c >= 224 && c <= 254);
}

uint8_t upperOf(uint8_t c) {
  switch (c) {
    case 154: return 138;  // š
    case 156: return 140;  // œ
    case 158: return 142;  // ž
    default: return static_cast<uint8_t>(c - 32);
  }
}

TFXLGraphicsBase* gfx() { return TFXLGraphicsBase::current(); }

}  // namespace

// Slots 1 and 2 use the same sheet and widths and differ in colourMode: 255 gives a fixed red, 0
// the caller's colour, and 65535 in slot 0 gives white. The last two slots start empty.
std::array<TFontSlot, kFontSlots> fontSlot = {
    makeSlot("font1", true, 65535, 0.96f, 0.93104f, 0.15f, -1),
    makeSlot("font2", false, 255, 1.0f, 0.8096f, 0.03f, 0),
    makeSlot("font2", false, 0, 1.0f, 0.8096f, 0.03f, 0),
    makeSlot("font3", true, 0, 0.89f, 0.89056f, 0.06f, 0),
    TFontSlot{},
    TFontSlot{},
};
int currentFont = 0;

// n must be a single digit: layoutChars reads one character after the code, and fontTextWidth
// skips one.
void fontTag(int n, std::string& out) { out = std::string(1, static_cast<char>(kFontCode)) + std::to_string(n); }

std::string fontTag(int n) {
  std::string s;
  fontTag(n, s);
  return s;
}

namespace {
bool readWidthBlock(const fs::path& file, int block, std::array<int16_t, 256>& widths) {
  std::vector<uint8_t> bytes;
  if (!kt::readWholeFile(file, bytes) || bytes.size() != kCharWidthFileSize) return false;
  const uint8_t* p = &bytes[static_cast<size_t>(block) * 512];
  // Widths are stored low byte first, in hundredths: the bytes 44 and 1 give 300, which
  // layoutChars uses as 3.0. A block holds 256 of them, so block 3 starts at byte 1536.
  for (int c = 0; c < 256; ++c) widths[c] = static_cast<int16_t>(p[2 * c] | p[2 * c + 1] << 8);
  return true;
}
}  // namespace

bool readCharWidths(const fs::path& file) {
  for (int slot : {0, 1, 3})
    if (!readWidthBlock(file, slot, fontSlot[slot].widths)) return false;
  fontSlot[2].widths = fontSlot[1].widths;
  return true;
}

// Measures in the font set at the call; a font code in the text is skipped and does not switch it,
// unlike in layoutChars. With masked, all characters count as '*', the codes included.
float fontTextWidth(std::string_view text, bool masked) {
  const TFontSlot& f = fontSlot[static_cast<size_t>(currentFont)];
  const float tsf = gfx() ? gfx()->textScale() : 1.14f;
  float sum = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = masked ? '*' : static_cast<uint8_t>(text[i]);
    if (c == kMarkCode || c == kFontCode) {
      ++i;  // the code and the character after it take no room
      continue;
    }
    if (c == 0 || c == 5 || c == 8 || c == 10 || c == 13) continue;
    if (c >= 20 && c <= 23) {
      sum += 1.95f;
    } else if (c == 26) {
      sum += 0.25f;
    } else if (c == 2 || c == 3) {
      sum += f.widths[c] * 0.01f * 1.65f / 1.09f * 2.3f;
    } else if (c <= 30) {
      sum += 1.9f;
    } else {
      sum += f.widths[c] * 0.01f * 1.65f / 1.09f;
    }
  }
  return sum * tsf * 0.87f * 0.86f * f.heightFactor * (f.widthFactor + f.spacing) * 1.22f;
}

// Maps a control code to a character code that glyphIndex then maps to a cell of the symbol sheet:
// the underline code 8 gives 95, glyphIndex makes 119 of it, and that is column 7, row 0. Codes 20
// to 23 start at 147 for deck styles 2, 4 and 5, otherwise at 152.
int symbolCell(int code) {
  const int style = gfx() ? gfx()->deckStyle() : 0;
  const bool altSuits = style == 2 || style == 4 || style == 5;
  switch (code) {
    case 1: return 141;
    case 2: return 142;
    case 3: return 143;
    case 4: return 132;
    case 5: return 139;
    case 6: return 130;
    case 7: return 134;
    case 8: return 95;
    case 11: return 156;
    case 14: return 157;
    case 15: return 158;
    case 16: return 159;
    case 17: return 126;
    case 18: return 127;
    case 19: return 137;
    case 20: case 21: case 22: case 23: return (altSuits ? 147 : 152) + (code - 20);
    case 28: return 65;
    case 29: return 66;
    default: return code;
  }
}

TFXLFonts::TFXLFonts() = default;

int TFXLFonts::glyphIndex(uint8_t ch) const {
  switch (ch) {
    case 233: return 101;
    case 162: return 97;
    case 128: return 99;
    case 45: return 108;
    case 196: return 112;
    case 214: return 113;
    case 220: return 114;
    case 228: return 115;
    case 246: return 116;
    case 252: return 117;
    case 223: return 118;
    case 95: return 119;
    default: return ch < 32 ? 0 : ch - 32;
  }
}

void TFXLFonts::Buildfont(int slot) {
  // The slot stays selected afterwards, so after buildFonts font 3 is the current one.
  currentFont = slot;
  // The width table is copied into the user folder on first use. The program's
  // own table wins while it exists, so new glyph sheets never meet old widths.
  const fs::path program = kt::dataPath("\\data\\flexel\\f.cwi");
  const fs::path user = kt::userDataDir() / "f.cwi";
  std::error_code ec;
  if (!fs::exists(user, ec) && fs::exists(program, ec)) {
    fs::create_directories(user.parent_path(), ec);
    fs::copy_file(program, user, ec);
  }
  TFontSlot& f = fontSlot[static_cast<size_t>(slot)];
  if (!readWidthBlock(program, slot, f.widths)) readWidthBlock(user, slot, f.widths);
  loadTexture(f.texture, std::string("\\data\\flexel\\") + f.bitmap + ".bmp", false);
}

void TFXLFonts::buildFonts() {
  Buildfont(0);
  Buildfont(1);
  Buildfont(3);
  fontSlot[2].texture = fontSlot[1].texture;
  fontSlot[2].widths = fontSlot[1].widths;
}

float TFXLFonts::textWidth(std::string_view text, bool screenUnits) const {
  float w = fontTextWidth(text, false);
  if (!screenUnits) return w;
  // Corrects the width for the view's proportions: 800 x 600 leaves w unchanged, while 1600 x 900
  // gives 0.75 w here and, with the 16:9 shape, 0.5625 w after the next step.
  w = static_cast<float>(w / 0.75 * view.height / view.width);
  if (view.shape == TFXLShape::shape16to9) w = static_cast<float>(w / 0.75 * 0.5625);
  if (view.shape == TFXLShape::shape16to10) w = static_cast<float>(w / 0.75 * 0.625);
  return w;
}

// Lays out characters (step 6 of drawing a text) from the pen position on.
void TFXLFonts::layoutChars(std::string_view text, float size, float alpha, const TFXLColor& colour, int effect,
                            const std::string& marks, TTextRun& run, float& pen, bool noCut) {
  const float tsf = textScale();
  const float vPitch = (gameKind() == 3 || gameKind() == 14) ? kCellPitch : 0.0625f;
  const float phase = static_cast<float>(animationPhase() * kPi / 180.0);
  bool marked = false;
  float underlineStart = 0;
  bool inUnderline = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (c == kFontCode) {
      if (i + 1 < text.size()) {
        const char d = text[i + 1];
        if (d >= '0' && d <= '9' && d - '0' < kFontSlots) currentFont = d - '0';
        ++i;  // a non-digit after the code is swallowed
      }
      continue;
    }
    if (c == kMarkCode) {
      marked = true;
      continue;
    }
    // An unmarked '#' ends the text unless noCut is set. Right after the mark code the byte is a
    // number, so there '#' is a value like any other.
    if (c == '#' && !noCut && !marked) break;
    const bool underlined = i < marks.size() && marks[i] == '#';
    if (underlined && !inUnderline) underlineStart = pen;
    inUnderline = underlined;

    const float h = 0.88f * 0.1f * size * 0.8f * tsf;
    if (marked) {
      // A round progress mark, filled (code - 100) %; it takes no room.
      marked = false;
      TTextQuad q;
      q.kind = TTextQuad::progress;
      q.code = c - 100;
      q.x0 = pen;
      q.y0 = size * 0.01f;
      q.x1 = pen + h * 0.86f;
      q.y1 = q.y0 + h;
      q.colour = {1, 1, 1, alpha};
      run.quads.push_back(q);
      continue;
    }
    if (c >= 31 && c != 137 && c != 138) {
      // A glyph of the current font.
      const TFontSlot& f = fontSlot[static_cast<size_t>(currentFont)];
      if (f.texture < 0 || c == 10 || c == 13) continue;
      const float s = size * 0.91f * 1.22f;
      // Small capitals: a lower-case letter shows the capital's cell at 85 % of the height but
      // takes its own entry in the width table, so 'a' draws 'A' with the width stored for 'a'.
      const bool sc = f.smallCaps && isSmallCapsLower(c);
      const uint8_t shown = sc ? upperOf(c) : c;
      const float cw = f.widths[c] / 100.0f;
      // The sheet has 16 columns and 16 rows, with row 0 at texture coordinate 0: 'A' is 65, so
      // column 1 and row 15 - 4 = 11.
      const int col = shown % 16;
      const int row = 15 - shown / 16;
      const float texW = kCellPitch * 0.94f * cw * 1.2f;
      float texH = vPitch * 0.94f;
      TTextQuad q;
      q.kind = TTextQuad::glyph;
      q.slot = currentFont;
      q.code = shown;
      q.effect = effect;
      q.s0 = col * kCellPitch - 0.1f * texW;
      q.t0 = row * vPitch - 0.04f * texH;
      if (effect == -4) texH *= 1.2f;
      q.s1 = q.s0 + texW;
      q.t1 = q.t0 + texH;
      const float scale = sc ? 0.85f : 1.0f;
      const float qw = 0.1f * s * scale * cw * 1.2f * 1.15f * 0.96f * tsf * f.heightFactor * f.widthFactor *
                       (sc ? 1.1f : 1.0f);
      const float qh = 0.1f * s * scale * f.heightFactor;
      const float mx = s * 0.03f - 0.002f + (sc ? 0.0065f * s : 0);
      const float my = s * 0.006f - s * f.baselineShift / 639.0f * 0.8f + (sc ? 0.0035f * s : 0);
      q.x0 = pen + mx - 0.056f * qw;
      q.y0 = my;
      q.x1 = q.x0 + qw;
      q.y1 = q.y0 + qh;
      // The order decides: effect -4 comes first and gives white with an alpha swinging between
      // 0.4 and 1 times the given one, then the slot's fixed colours, and the caller's colour
      // applies when neither does.
      if (effect == -4) {
        q.colour = {1, 1, 1, alpha * (0.3f * std::sin(phase) + 0.7f)};
      } else if (f.colourMode == 255) {
        q.colour = {0.85f, 0.17f, 0.12f, alpha};
      } else if (f.colourMode == 65535) {
        q.colour = {1, 1, 1, alpha};
      } else {
        q.colour = colour;
      }
      run.quads.push_back(q);
      // The quad is wider than the room its letter takes, so the pen moves by 0.7 of the quad's
      // width (0.756 - 0.056) plus the slot's spacing.
      pen += 0.756f * qw - 0.056f * qw +
             0.7f * 0.1f * s * 0.5f * 1.2f * 1.15f * 0.96f * tsf * f.spacing;
    } else {
      // A symbol of the symbol sheet.
      const int idx = glyphIndex(static_cast<uint8_t>(symbolCell(c)));
      const int col = idx % 16;
      const int row = 7 - idx / 16;
      TTextQuad q;
      q.kind = TTextQuad::symbol;
      q.code = idx;
      q.s0 = col * 0.062f + 0.003f;
      q.t0 = row * 0.12f + 0.034f;
      q.s1 = q.s0 + 0.048f;
      q.t1 = q.t0 + 0.1111f;
      float sh = h;
      float sw = h * 0.86f;  // the symbol cells' own proportions
      // Code 5 is a rule, half as high as a symbol and 10.5 symbols long. The pen does not move
      // after it, so what follows starts at the same position.
      if (c == 5) {
        sh = 0.88f * 0.05f * size * 0.8f * tsf;
        sw = h * 0.86f * 10.5f;
      }
      // Symbols keep the glyphs' leading offset so they sit in line with the letters.
      q.x0 = pen + size * 0.91f * 1.22f * 0.03f - 0.002f;
      q.y0 = size * 0.01f;
      q.x1 = q.x0 + sw;
      q.y1 = q.y0 + sh;
      q.colour = colour;
      run.quads.push_back(q);
      if (c != 5) {
        const float m = textWidth(std::string(1, static_cast<char>(c)), false) / 2.0f * symbolWidthFactor();
        pen += 0.88f * size / 15.0f * m;
      }
    }
    // A run of "#" in the marks is underlined (the underline symbol, code 8).
    const bool nextUnderlined = i + 1 < marks.size() && marks[i + 1] == '#';
    // Once the next character is unmarked, one stretched quad underlines the whole run, from the
    // pen before its first character to the pen after its last: marks of " ##" give one line under
    // the second and third characters.
    if (inUnderline && !nextUnderlined) {
      const int idx = glyphIndex(static_cast<uint8_t>(symbolCell(8)));
      TTextQuad u;
      u.kind = TTextQuad::symbol;
      u.code = idx;
      u.s0 = (idx % 16) * 0.062f + 0.003f;
      u.t0 = (7 - idx / 16) * 0.12f + 0.034f;
      u.s1 = u.s0 + 0.048f;
      u.t1 = u.t0 + 0.1111f;
      u.x0 = underlineStart;
      u.x1 = pen;
      u.y0 = size * 0.01f - h * 0.35f;
      u.y1 = u.y0 + h;
      u.colour = colour;
      run.quads.push_back(u);
      inUnderline = false;
    }
  }
}

void TFXLFonts::layoutInto(std::string_view textIn, const TTextParams& pIn, TTextLayout& out, bool first) {
  TTextParams p = pIn;
  std::string text(textIn);
  const double asp = aspectFactor();

  // 1. A second column, or a heading.
  const size_t col = text.find(static_cast<char>(kColumnCode));
  // The part after the column code is laid out by a second call, which may split it again. There
  // first is false, so shownText keeps the first part and overflow is not cleared. After a return
  // character the part goes 24 * size lower at 1.3 times the size, otherwise 180 / asp to the
  // right at 1.1 times.
  if (col != std::string::npos) {
    std::string rest = text.substr(col + 1);
    text.resize(col);
    TTextParams second = pIn;
    if (!rest.empty() && rest[0] == '\r') {
      rest.erase(0, 1);
      second.y = p.y + 24 * p.size;
      second.size = p.size * 1.3f;
    } else {
      second.x = static_cast<float>(p.x + 180 / asp);
      second.size = p.size * 1.1f;
    }
    layoutInto(text, p, out, first);
    layoutInto(rest, second, out, false);
    return;
  }
  if (!text.empty() && text[0] == '!') {
    text.erase(0, 1);
    p.y += 10;
    p.size *= 1.3f;
  }

  // 2. Fitting into maxWidth: characters move from the end to a remainder.
  if (p.maxWidth > 0) {
    const float limit = p.limit == -1 ? 90.0f : static_cast<float>(p.limit);
    float maxWidth = p.maxWidth + (text.size() < 20 ? 10 : 30);
    const bool tilde = p.marks == "~";
    std::string rest;
    if (maxWidth - p.x + limit > 20 && !text.empty()) {
      const float room = static_cast<float>(maxWidth - p.x + limit - 50 / asp);
      // Counts the characters moved since the last blank. At 15 the loop stops inside the word,
      // even if the text is still too wide.
      int run = 0;
      while (!text.empty() && run < 15) {
        const bool tooWide = textWidth(text, false) * 11.5f * p.size > room;
        // Once something has moved, cutting goes on to the next blank: if "big world" is too wide
        // by one letter, "world" moves as a whole and "big " stays. With marks "~" the cut may
        // fall inside a word.
        if (!tooWide && (tilde || rest.empty() || text.back() == ' ')) break;
        const char c = text.back();
        text.pop_back();
        rest.insert(rest.begin(), c);
        if (c == ' ') {
          run = 0;
        } else if (!tilde) {
          ++run;
        }
      }
    }
    if (first) out.overflow.clear();
    if (!rest.empty()) {
      bool pointerOver = false;
      int px = 0, py = 0;
      if (pointerPos(px, py) && view.width > 0 && view.height > 0) {
        // Scales the pointer from the window to a space of 807 x 607 units, in which it is
        // compared with p.x and p.y: in a view 1614 wide, 200 becomes 100.
        const double dx = px * 807.0 / view.width;
        const double dy = py * 607.0 / view.height;
        pointerOver = dx >= p.x && dx <= maxWidth + limit && dy >= p.y && dy <= p.y + std::nearbyint(16 * p.size);
      }
      // With continueFlag, or with the pointer over a text not marked "~", the remainder goes to
      // the caller behind a '>'. Otherwise the text gets "..", unless it ends so already. Step 3
      // does not draw a text that begins with '>'.
      if (p.continueFlag || (pointerOver && !tilde)) {
        out.overflow = ">" + rest;
      } else if (text.size() < 2 || text.compare(text.size() - 2, 2, "..") != 0) {
        text += "..";
      }
    }
  }
  if (first) out.shownText = text;

  // 3. Texts that are not drawn.
  if ((!text.empty() && text[0] == '>') || p.style == 11) return;
  if ((p.style == 5 || p.style == 8) && windowStyle() == 3) return;

  // 4. Position.
  float d = 0;
  // With a shift, state 1 moves the text 0.0025 left and up and state 2 the same distance right
  // and down, as d enters the two origins with opposite signs.
  if (p.shift > 0.00001f) {
    if (p.drawState == 1 && p.style != 2) d = 0.0025f;
    if (p.drawState == 2) d = -0.0025f;
  }
  TTextRun run;
  // 639 text units make one OpenGL unit, and y is turned round because it counts downwards. At
  // size 1, x 0 lies at -0.635 and x 639 at 0.365.
  run.originX = -0.635f - d + (p.x - (p.size - 1) * 5) / 639.0f;
  run.originY = 0.445f + d - ((p.size - 1) * 10 + p.y) / 639.0f;
  float size = p.size / 4.1f;
  if (p.align == 1 || p.align == 2) {
    const float w = (textWidth(text, false) * 0.076f + 0.04f) * size;
    run.originX -= p.align == 1 ? w / 2 : w;
  }

  // 5. Colour and style.
  TFXLColor colour = textColour(0);
  if ((p.style == 1 || p.style == 2) && (p.drawState == 1 || p.drawState == 2)) colour = textColour(1);
  if (p.drawState == 3) colour = textColour(2);
  colour.a *= p.alpha;
  int effect = 0;
  if (p.style == 5 || p.style == 8) {
    colour = textColour(2);
    const float phase = static_cast<float>(animationPhase() * kPi / 180.0);
    // Style 8 glows steadily, while style 5 pulses between 0.3 and 1.1 times the alpha.
    colour.a *= p.alpha * (p.style == 8 ? 0.8f : 0.4f * std::sin(phase) + 0.7f);
    if (windowStyle() == 4) {
      // layoutChars colours these glyphs itself and drawRun fades them towards the top, so the run
      // is blended normally and not additively.
      effect = -4;
      run.originY -= (12 + p.y / 40) * size / 497.0f;
    } else {
      run.additive = true;
    }
  }
  if (p.style == 9) {
    run.onTable = true;
    if (p.alpha < 1) size *= p.alpha;
  }

  // 6. The characters.
  float pen = 0;
  layoutChars(text, size * 1.08f, p.alpha, colour, effect, p.marks, run, pen, false);
  out.runs.push_back(std::move(run));
}

TTextLayout TFXLFonts::layoutText(std::string_view text, const TTextParams& p) {
  TTextLayout out;
  layoutInto(text, p, out, true);
  return out;
}

void TFXLFonts::drawRun(const TTextRun& run) const {
  if (run.quads.empty()) return;
  // Saves the states changed below, so that glPopAttrib gives the caller's blending, colour and
  // texture settings back.
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBlendFunc(GL_SRC_ALPHA, run.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  // The glyphs of one texture go in one batch of quads: a draw call per glyph
  // would cost software renderers more than the glyphs themselves.
  int bound = -1;
  bool open = false;
  for (const TTextQuad& q : run.quads) {
    const int tex = q.kind == TTextQuad::glyph ? fontSlot[static_cast<size_t>(q.slot)].texture : symbolSheet;
    if (tex <= 0) continue;
    // A texture cannot be bound, nor a triangle fan begun, between glBegin and glEnd, so an open
    // batch of quads is closed first.
    if (tex != bound || q.kind == TTextQuad::progress) {
      if (open) glEnd();
      open = false;
    }
    if (tex != bound) {
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex));
      bound = tex;
    }
    if (q.kind == TTextQuad::progress) {
      // Black disc, then the white sector of the filled part.
      const float cx = q.x0 + (q.x1 - q.x0) * 0.46f;
      const float cy = q.y0 + (q.y1 - q.y0) * 0.58f;
      const float rx = (q.x1 - q.x0) / 2;
      const float ry = (q.y1 - q.y0) / 2;
      // The character after the mark code may be below 100 or above 200, so the share is limited
      // to 0 to 1.
      const float f = std::fmin(1.0f, std::fmax(0.0f, q.code / 100.0f));
      glDisable(GL_TEXTURE_2D);
      glColor4f(0, 0, 0, q.colour.a * 0.55f);
      glBegin(GL_TRIANGLE_FAN);
      glVertex3f(cx, cy, 0);
      for (int i = 0; i <= 100; ++i) {
        if (i > f * 100 && i % 10 != 0 && i != 100) continue;  // beyond the filled part every tenth point
        const double a = i / 100.0 * 2 * kPi;
        glVertex3f(cx + rx * static_cast<float>(std::sin(a)), cy + ry * static_cast<float>(std::cos(a)), 0);
      }
      glEnd();
      glColor4f(1, 1, 1, q.colour.a * 0.6f);
      glBegin(GL_TRIANGLE_FAN);
      glVertex3f(cx, cy, 0.0005f);
      // The sector starts at the top and runs clockwise, sine giving x and cosine y: 25 % takes 25
      // steps and ends at the right.
      const int steps = static_cast<int>(std::lround(f * 100));
      for (int i = 0; i <= steps; ++i) {
        const double a = i / 100.0 * 2 * kPi;
        glVertex3f(cx + 0.95f * rx * static_cast<float>(std::sin(a)),
                   cy + 0.95f * ry * static_cast<float>(std::cos(a)), 0.0005f);
      }
      glEnd();
      glEnable(GL_TEXTURE_2D);
      continue;
    }
    if (!open) glBegin(GL_QUADS);
    open = true;
    if (q.effect == -4) {
      glColor4f(1, 1, 1, q.colour.a);
    } else {
      glColor4f(q.colour.r, q.colour.g, q.colour.b, q.colour.a);
    }
    glTexCoord2f(q.s0, q.t0);
    glVertex3f(q.x0, q.y0, 0);
    glTexCoord2f(q.s1, q.t0);
    glVertex3f(q.x1, q.y0, 0);
    if (q.effect == -4) glColor4f(1, 1, 1, 0);  // fades out towards the top edge
    glTexCoord2f(q.s1, q.t1);
    glVertex3f(q.x1, q.y1, 0);
    glTexCoord2f(q.s0, q.t1);
    glVertex3f(q.x0, q.y1, 0);
  }
  if (open) glEnd();
  glPopAttrib();
}

void TFXLFonts::drawText(std::string_view text, const TTextParams& p, std::string* overflow) {
  const TTextLayout layout = layoutText(text, p);
  if (overflow) *overflow = layout.overflow;
  if (textDrawn) textDrawn(text, layout);
  glMatrixMode(GL_MODELVIEW);
  for (const TTextRun& run : layout.runs) {
    // Runs start from the identity matrix, so a model matrix set by the caller has no effect here
    // and is not restored.
    glLoadIdentity();
    glTranslatef(run.originX, run.originY, run.depth);
    if (run.onTable) {
      glRotatef(-25, 1, 0, 0);
      glTranslatef(0.2113f, -0.12520f, 0);
      glScalef(0.8f, 0.8f, 0.8f);
    }
    drawRun(run);
  }
}

void TFXLFonts::drawText(std::string_view text, int drawState, float size, float x, float y, float shift, int style,
                         int align, float alpha, float maxWidth, bool continueFlag, const std::string& marks,
                         int limit, std::string& overflow) {
  TTextParams p;
  p.drawState = drawState;
  p.size = size;
  p.x = x;
  p.y = y;
  p.shift = shift;
  p.style = style;
  p.align = align;
  p.alpha = alpha;
  p.maxWidth = maxWidth;
  p.continueFlag = continueFlag;
  p.marks = marks;
  p.limit = limit;
  drawText(text, p, &overflow);
}

void TFXLFonts::drawText3D(std::string_view text, float size, float alpha, float size2) {
  if (!text3DOn) return;
  TTextRun run;
  float pen = 0;
  // Each character on its own: code 5 (the rule) at the second size.
  for (size_t i = 0; i < text.size(); ++i) {
    std::string_view one = text.substr(i, 1);
    // A code and the character after it stay together; otherwise layoutChars would get the code
    // alone and treat the next character as text.
    if ((text[i] == static_cast<char>(kFontCode) || text[i] == static_cast<char>(kMarkCode)) && i + 1 < text.size()) {
      one = text.substr(i, 2);
      ++i;
    }
    const float s = one.size() == 1 && one[0] == 5 ? size2 : size;
    layoutChars(one, s, alpha, {1, 1, 1, alpha}, 0, {}, run, pen, true);
  }
  glMatrixMode(GL_MODELVIEW);
  // Unlike drawText, this builds on the caller's current matrix and restores it at the end.
  glPushMatrix();
  glTranslatef(0, -0.05164f * 0.22f * size, 0);
  for (size_t k = 0; k < run.quads.size(); ++k) {
    glTranslatef(0, 0, 0.0005f);  // each character a little nearer the viewer
    TTextRun one;
    one.quads.push_back(run.quads[k]);
    drawRun(one);
  }
  glPopMatrix();
}

float TFXLFonts::text3DWidth(std::string_view text, float size) {
  TTextRun run;
  float pen = 0;
  const int font = currentFont;  // a font code inside the text switches it, as when drawn
  layoutChars(text, size, 1, {1, 1, 1, 1}, 0, {}, run, pen, true);
  currentFont = font;
  // The last letter reaches beyond the pen.
  for (const TTextQuad& q : run.quads) pen = std::max(pen, q.x1);
  return pen;
}

void TFXLFonts::moveToScreenPoint(float x, float y) const {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Uses the same mapping as layoutInto: the point (0, 0) lies at -0.635, 0.445, and 639 units to
  // the right or down make one OpenGL unit. The depth is fixed at -1.5.
  glTranslatef(-0.635f, 0.445f, -1.5f);
  glTranslatef(x / 639.0f, -y / 639.0f, 0);
}

void TFXLFonts::bindFontTexture() const {
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(symbolSheet > 0 ? symbolSheet : 0));
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
