#include <gtest/gtest.h>
#include "platform/fileio.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "framework/fonts.h"
#include "framework/imagefiles.h"
#include "framework/tests/imagefixtures.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tools/mkfonts/sheetlayout.h"

namespace fs = std::filesystem;

namespace {

// The fonts of the assembled data folder, built with the null uploader; the
// user folder (where "f.cwi" is copied) is a temporary one.
class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    gfx.view.width = 800;
    gfx.view.height = 600;
    gfx.buildFonts();
    currentFont = 2;
  }
  void TearDown() override { currentFont = 0; }

  std::vector<TTextQuad> quadsOf(std::string_view text, TTextParams p = {}) {
    const TTextLayout l = gfx.layoutText(text, p);
    std::vector<TTextQuad> out;
    for (const TTextRun& r : l.runs) out.insert(out.end(), r.quads.begin(), r.quads.end());
    return out;
  }

  TempPictureDir home;
  TFXLFonts gfx;
};

class DeckStyle2 : public TFXLFonts {
 public:
  int deckStyle() const override { return 2; }
};

}  // namespace

TEST_F(Fonts, WidthTableComesFromTheDataFolderAndIsCopiedForTheUser) {
  std::vector<uint8_t> cwi;
  ASSERT_TRUE(kt::readWholeFile(kt::dataPath("\\data\\flexel\\f.cwi"), cwi));
  ASSERT_EQ(cwi.size(), kCharWidthFileSize);
  for (int slot : {0, 1, 3})
    for (int c = 0; c < 256; ++c)
      ASSERT_EQ(fontSlot[static_cast<size_t>(slot)].widths[static_cast<size_t>(c)],
                static_cast<int16_t>(cwi[static_cast<size_t>(slot * 512 + 2 * c)] |
                                     cwi[static_cast<size_t>(slot * 512 + 2 * c + 1)] << 8))
          << slot << " " << c;
  EXPECT_EQ(fontSlot[2].widths, fontSlot[1].widths);
  EXPECT_EQ(fontSlot[2].texture, fontSlot[1].texture);
  EXPECT_GE(fontSlot[0].texture, 40);
  EXPECT_GE(fontSlot[3].texture, 40);
  EXPECT_TRUE(fs::exists(home.path() / "kartentisch" / "f.cwi"));
}

TEST_F(Fonts, TextWidthFollowsTheWidthTable) {
  const TFontSlot& f = fontSlot[2];
  const float unit = gfx.textSizeFactor * 0.87f * 0.86f * f.heightFactor * (f.widthFactor + f.spacing) * 1.22f;
  const float perChar = 1.65f / 1.09f * 0.01f * unit;
  EXPECT_NEAR(gfx.textWidth("W", false), f.widths['W'] * perChar, 1e-5);
  EXPECT_NEAR(gfx.textWidth("Wi", false), (f.widths['W'] + f.widths['i']) * perChar, 1e-5);
  EXPECT_GT(gfx.textWidth("W", false), gfx.textWidth("i", false));
  // Control codes: font and mark codes with their character take no room,
  // suits 1.95, code 26 0.25, other codes 1.9, codes 2 and 3 2.3 times their width.
  EXPECT_NEAR(gfx.textWidth(fontTag(1) + "Wi", false), gfx.textWidth("Wi", false), 1e-5);
  EXPECT_NEAR(gfx.textWidth(std::string("\x18\x96") + "W", false), gfx.textWidth("W", false), 1e-5);
  EXPECT_NEAR(gfx.textWidth("\x14", false), 1.95f * unit, 1e-5);
  EXPECT_NEAR(gfx.textWidth("\x1a", false), 0.25f * unit, 1e-5);
  EXPECT_NEAR(gfx.textWidth("\x11", false), 1.9f * unit, 1e-5);
  EXPECT_NEAR(gfx.textWidth("\x02", false), f.widths[2] * perChar * 2.3f, 1e-5);
  EXPECT_EQ(gfx.textWidth(std::string("\x05\x08\r\n", 4), false), 0.0f);
  EXPECT_NEAR(fontTextWidth("abc", true), 3 * f.widths['*'] * perChar, 1e-5);
  // Masked, every character is a "*", control codes too.
  EXPECT_NEAR(fontTextWidth(fontTag(1) + "ab", true), 4 * f.widths['*'] * perChar, 1e-5);
  // Slot 4 has no table: it measures nothing.
  currentFont = 4;
  EXPECT_EQ(gfx.textWidth("Wi", false), 0.0f);
}

TEST_F(Fonts, ScreenUnitsFollowTheWindowShape) {
  const float w = gfx.textWidth("Kartentisch", false);
  EXPECT_NEAR(gfx.textWidth("Kartentisch", true), w, 1e-5);  // 800 x 600: / 0.75 * 0.75
  gfx.view.width = 1280;
  gfx.view.height = 720;
  gfx.view.shape = TFXLShape::shape16to9;
  EXPECT_NEAR(gfx.textWidth("Kartentisch", true), w / 0.75f * 720 / 1280 / 0.75f * 0.5625f, 1e-5);
  gfx.view.width = 1280;
  gfx.view.height = 800;
  gfx.view.shape = TFXLShape::shape16to10;
  EXPECT_NEAR(gfx.textWidth("Kartentisch", true), w / 0.75f * 800 / 1280 / 0.75f * 0.625f, 1e-5);
}

TEST_F(Fonts, FontCodeSwitchesSlotAndStays) {
  const std::vector<TTextQuad> q = quadsOf(fontTag(1) + "Rot");
  ASSERT_EQ(q.size(), 3u);
  for (const TTextQuad& g : q) {
    EXPECT_EQ(g.slot, 1);
    EXPECT_FLOAT_EQ(g.colour.r, 0.85f);
    EXPECT_FLOAT_EQ(g.colour.g, 0.17f);
  }
  EXPECT_EQ(currentFont, 1);  // the next text goes on in font 1
  const std::vector<TTextQuad> next = quadsOf("x" + fontTag(2) + "y");
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[0].slot, 1);
  EXPECT_EQ(next[1].slot, 2);
  EXPECT_FLOAT_EQ(next[1].colour.g, 1.0f);  // slot 2 takes the text colour (white)
}

TEST_F(Fonts, FontCodeSwallowsANonDigit) {
  const std::vector<TTextQuad> q = quadsOf(std::string("\x19") + "xab");
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].code, 'a');
  EXPECT_EQ(currentFont, 2);
}

TEST_F(Fonts, HashEndsTheVisibleText) {
  const std::vector<TTextQuad> q = quadsOf("vor#nach");
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[2].code, 'r');
}

TEST_F(Fonts, ProgressMarkTakesNoRoom) {
  const std::vector<TTextQuad> plain = quadsOf("AB");
  const std::vector<TTextQuad> marked = quadsOf(std::string("A\x18\x96") + "B");
  ASSERT_EQ(marked.size(), 3u);
  EXPECT_EQ(marked[1].kind, TTextQuad::progress);
  EXPECT_EQ(marked[1].code, 50);
  EXPECT_FLOAT_EQ(marked[2].x0, plain[1].x0);
}

TEST_F(Fonts, SuitCodesDrawTheSuitCells) {
  const std::vector<TTextQuad> q = quadsOf("\x14\x15\x16\x17");
  ASSERT_EQ(q.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(q[static_cast<size_t>(i)].kind, TTextQuad::symbol);
    EXPECT_EQ(q[static_cast<size_t>(i)].code, 120 + i);  // cell codes 152..155
    if (i > 0) {
      EXPECT_GT(q[static_cast<size_t>(i)].x0, q[static_cast<size_t>(i - 1)].x0);
    }
  }
  EXPECT_EQ(symbolCell(20), 152);
  // The deck styles with German suits use cells 147..150.
  DeckStyle2 german;
  EXPECT_EQ(symbolCell(20), 147);
  EXPECT_EQ(symbolCell(23), 150);
  EXPECT_EQ(german.glyphIndex(static_cast<uint8_t>(symbolCell(21))), 116);
}

TEST_F(Fonts, SymbolTables) {
  struct Case {
    int code, cell, index;
  } cases[] = {{1, 141, 109}, {4, 132, 100}, {5, 139, 107}, {8, 95, 119}, {17, 126, 94},
               {19, 137, 105}, {28, 65, 33}, {29, 66, 34}, {9, 9, 0}, {138, 138, 106}};
  for (const Case& c : cases) {
    EXPECT_EQ(symbolCell(c.code), c.cell) << c.code;
    EXPECT_EQ(gfx.glyphIndex(static_cast<uint8_t>(symbolCell(c.code))), c.index) << c.code;
  }
  const std::string umlauts = kt::cp("éÄÖÜäöüß¢€-_");
  const int expected[] = {101, 112, 113, 114, 115, 116, 117, 118, 97, 99, 108, 119};
  for (size_t i = 0; i < umlauts.size(); ++i)
    EXPECT_EQ(gfx.glyphIndex(static_cast<uint8_t>(umlauts[i])), expected[i]) << i;
  EXPECT_EQ(gfx.glyphIndex('A'), 33);
}

TEST_F(Fonts, SmallCapsDrawCapitalsMeasuredAsLowerCase) {
  currentFont = 3;
  const std::vector<TTextQuad> lower = quadsOf("ab");
  currentFont = 3;
  const std::vector<TTextQuad> upper = quadsOf("AB");
  ASSERT_EQ(lower.size(), 2u);
  EXPECT_EQ(lower[0].code, 'A');
  EXPECT_EQ(lower[1].code, 'B');
  EXPECT_LT(lower[0].y1 - lower[0].y0, upper[0].y1 - upper[0].y0);  // 0.85 of the size
  currentFont = 3;
  EXPECT_NEAR(gfx.textWidth("ab", false),
              (fontSlot[3].widths['a'] + fontSlot[3].widths['b']) * 0.01f * 1.65f / 1.09f * gfx.textSizeFactor *
                  0.87f * 0.86f * fontSlot[3].heightFactor * (fontSlot[3].widthFactor + fontSlot[3].spacing) * 1.22f,
              1e-5);
}

TEST_F(Fonts, SecondColumnAndHeading) {
  TTextParams p;
  p.x = 100;
  p.y = 50;
  const TTextLayout two = gfx.layoutText("links\x1erechts", p);
  ASSERT_EQ(two.runs.size(), 2u);
  EXPECT_NEAR(two.runs[1].originX - two.runs[0].originX, (180 - 0.1 * 5) / 639.0, 1e-4);
  EXPECT_NEAR(two.runs[1].originY, two.runs[0].originY - (0.1 * 10) / 639.0, 1e-4);
  const TTextLayout below = gfx.layoutText("oben\x1e\runten", p);
  ASSERT_EQ(below.runs.size(), 2u);
  EXPECT_NEAR(below.runs[1].originY - below.runs[0].originY, -(0.3 * 10 + 24) / 639.0, 1e-4);
  EXPECT_EQ(below.runs[1].quads.size(), 5u);

  currentFont = 2;
  const TTextLayout plain = gfx.layoutText("Titel", p);
  currentFont = 2;
  const TTextLayout heading = gfx.layoutText("!Titel", p);
  ASSERT_EQ(heading.runs[0].quads.size(), 5u);  // the "!" is not drawn
  EXPECT_NEAR(heading.runs[0].originY - plain.runs[0].originY, -(0.3 * 10 + 10) / 639.0, 1e-4);
  const float hPlain = plain.runs[0].quads[0].y1 - plain.runs[0].quads[0].y0;
  const float hHeading = heading.runs[0].quads[0].y1 - heading.runs[0].quads[0].y0;
  EXPECT_NEAR(hHeading / hPlain, 1.3, 1e-4);
}

TEST_F(Fonts, FittingCutsAtABlankAndReportsTheRest) {
  TTextParams p;
  p.x = 100;
  p.maxWidth = 180;
  const std::string text = "Ein recht langer Satz, der nicht in die Zeile passt";
  const TTextLayout cut = gfx.layoutText(text, p);
  EXPECT_TRUE(cut.overflow.empty());
  ASSERT_GE(cut.shownText.size(), 2u);
  EXPECT_EQ(cut.shownText.substr(cut.shownText.size() - 2), "..");
  EXPECT_LT(cut.shownText.size(), text.size());

  p.continueFlag = true;
  const TTextLayout cont = gfx.layoutText(text, p);
  ASSERT_FALSE(cont.overflow.empty());
  EXPECT_EQ(cont.overflow[0], '>');
  EXPECT_EQ(cont.shownText + cont.overflow.substr(1), text);
  EXPECT_EQ(cont.shownText.back(), ' ');  // cut after a word

  // A text that fits is left alone.
  p.continueFlag = false;
  EXPECT_EQ(gfx.layoutText("kurz", p).shownText, "kurz");
  // A text beginning with ">" and style 11 draw nothing.
  EXPECT_TRUE(gfx.layoutText(">weiter", TTextParams{}).runs.empty());
  TTextParams hidden;
  hidden.style = 11;
  EXPECT_TRUE(gfx.layoutText("nichts", hidden).runs.empty());
}

TEST_F(Fonts, MarkedRunIsUnderlined) {
  TTextParams p;
  p.marks = "   ###";
  const std::vector<TTextQuad> q = quadsOf("ab cdef", p);
  ASSERT_EQ(q.size(), 8u);  // seven characters and one underline
  const TTextQuad& line = q[6];
  EXPECT_EQ(line.kind, TTextQuad::symbol);
  EXPECT_EQ(line.code, 119);  // the underline cell (code 8)
  EXPECT_LT(line.x0, q[3].x0);  // from the pen before "c"
  EXPECT_GT(line.x1, q[5].x0);  // to the pen after "e"
  EXPECT_LT(line.x1, q[7].x1);
  EXPECT_LT(line.y0, q[3].y0);  // beneath the letters
}

TEST_F(Fonts, DimmedAndHighlightedColours) {
  TTextParams p;
  p.drawState = 3;
  p.alpha = 0.5f;
  const std::vector<TTextQuad> dim = quadsOf("a", p);
  ASSERT_EQ(dim.size(), 1u);
  EXPECT_FLOAT_EQ(dim[0].colour.r, gfx.textColour(2).r);
  EXPECT_FLOAT_EQ(dim[0].colour.a, 0.5f);
  p.drawState = 1;
  p.style = 2;
  const std::vector<TTextQuad> hot = quadsOf("a", p);
  EXPECT_FLOAT_EQ(hot[0].colour.b, gfx.textColour(1).b);
}

// Every glyph's ink lies inside the part of the sheet the drawing shows for
// its code, and the ink of each code's cell is reached: the generated sheets
// and "f.cwi" fit the drawing.
TEST(FontSheets, GlyphInkLiesWhereTheDrawingLooks) {
  std::vector<uint8_t> cwi;
  ASSERT_TRUE(kt::readWholeFile(kt::dataPath("\\data\\flexel\\f.cwi"), cwi));
  ASSERT_EQ(cwi.size(), kCharWidthFileSize);
  for (const auto& [name, slot] : {std::pair{"font1a.bmp", 0}, std::pair{"font2a.bmp", 1}, std::pair{"font3a.bmp", 3}}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(kt::readWholeFile(kt::dataPath(std::string("\\data\\flexel\\") + name), bytes));
    const TRgbImage a = decodeBmp(bytes);
    ASSERT_EQ(a.width, kGlyphSheetSide);
    // Ink per code: each opaque pixel belongs to the code whose shown rectangle holds it.
    int outside = 0;
    int codesWithInk = 0;
    for (int code = 33; code < 256; ++code) {
      const int16_t w = static_cast<int16_t>(cwi[static_cast<size_t>(slot * 512 + 2 * code)] |
                                             cwi[static_cast<size_t>(slot * 512 + 2 * code + 1)] << 8);
      if (w <= 0) continue;
      const double shown = shownGlyphPixels(w);
      const GlyphCell cell = glyphCell(code);
      const double s0 = cell.left - 0.1 * shown;
      const double s1 = s0 + shown;
      // Rows the drawing shows: from 1.2 px below the cell's foot to 28.9 above.
      const int foot = cell.top + kGlyphCellHeight;
      bool ink = false;
      for (int y = cell.top; y < foot; ++y)
        for (int x = static_cast<int>(cell.left) - 4; x < static_cast<int>(cell.left) + 28 && x < a.width; ++x) {
          if (x < 0) continue;
          const uint8_t alpha = a.rgb[(static_cast<size_t>(a.height - 1 - y) * a.width + x) * 3];
          if (alpha < 128) continue;
          // Strong ink left or right of the shown part would be cut off (rims are fainter).
          if (x >= cell.left - 1 && (x < s0 || x > s1 || foot - y > 29)) ++outside;
          if (x >= cell.left && x <= s1) ink = true;
        }
      codesWithInk += ink;
    }
    EXPECT_EQ(outside, 0) << name;
    EXPECT_GT(codesWithInk, 180) << name;
  }
}

// Card labels in texts (a Weis's cards, a poker hand) put a suit sign as a
// character of the font: codes 152..155 the French suits, 156..159 the
// German ones. The sheets draw them there in place of the code page's
// letters, hearts and diamonds in red; a plate showed "š A š K" instead.
TEST(FontSheets, SuitCharactersAreDrawnAsSuits) {
  struct Case {
    int code;
    bool red;
  } cases[] = {{152, false}, {153, false}, {154, true}, {155, true}, {156, false}, {157, false}, {158, true}, {159, false}};
  // The small-capital sheets draw 154, 156 and 158 from the cells of 138, 140 and 142.
  for (const auto& [sheet, smallCaps] : {std::pair{"font1", true}, std::pair{"font2", false}, std::pair{"font3", true}}) {
    SCOPED_TRACE(sheet);
    std::vector<uint8_t> rgbBytes, alphaBytes;
    ASSERT_TRUE(kt::readWholeFile(kt::dataPath(std::string("\\data\\flexel\\") + sheet + ".bmp"), rgbBytes));
    ASSERT_TRUE(kt::readWholeFile(kt::dataPath(std::string("\\data\\flexel\\") + sheet + "a.bmp"), alphaBytes));
    const TRgbImage rgb = decodeBmp(rgbBytes), a = decodeBmp(alphaBytes);
    ASSERT_EQ(a.width, kGlyphSheetSide);
    for (const Case& c : cases) {
      const bool fromCapital = smallCaps && (c.code == 154 || c.code == 156 || c.code == 158);
      const GlyphCell cell = glyphCell(fromCapital ? c.code - 16 : c.code);
      int top = INT32_MAX, bottom = -1;
      double r = 0, g = 0;
      for (int y = cell.top; y < cell.top + kGlyphCellHeight; ++y)
        for (int x = static_cast<int>(cell.left); x < static_cast<int>(cell.left) + 28 && x < a.width; ++x) {
          const size_t i = (static_cast<size_t>(a.height - 1 - y) * a.width + x) * 3;
          if (a.rgb[i] < 200) continue;
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          r += rgb.rgb[i];
          g += rgb.rgb[i + 1];
        }
      // A suit sign stands about as high as a capital letter (a tilde or a
      // superscript "TM" is a few pixels high).
      EXPECT_GE(bottom - top, 12) << c.code;
      // Red, or the sheet's own ink (white, or the headings' dark brown).
      if (c.red)
        EXPECT_GT(r, 3 * g) << c.code;
      else
        EXPECT_LT(r, 2 * g) << c.code;
    }
  }
}
