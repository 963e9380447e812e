// "f.cwi", the character width table: the input is the file; its widths are
// then used to measure and lay out texts, with and without a width to fit.
#include <cstdint>
#include <string>

#include "framework/fonts.h"
#include "tools/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = ktfuzz::userDir() / "f.cwi";
  ktfuzz::writeFile(file, data, size);
  if (!readCharWidths(file)) return 0;
  static TFXLFonts fonts;
  const std::string texts[] = {
      "Kartentisch", std::string("\x14 Kreuz \x16 Herz \x02\x03 ") + fontTag(1) + "Fett" + fontTag(0),
      std::string(200, 'W'), std::string("a\rb\nc\x1a\x05") + std::string(1, '\0') + "d",
  };
  for (int slot = 0; slot < kFontSlots; ++slot) {
    currentFont = slot;
    for (const std::string& t : texts) {
      (void)fontTextWidth(t, false);
      (void)fontTextWidth(t, true);
      (void)fonts.textWidth(t, true);
      for (float maxWidth : {0.0f, 0.5f, 40.0f}) {
        TTextParams p;
        p.maxWidth = maxWidth;
        p.align = slot % 3;
        (void)fonts.layoutText(t, p);
      }
    }
  }
  currentFont = 0;
  return 0;
}
