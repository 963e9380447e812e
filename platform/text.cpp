/*
 * Converts text between UTF-8 and single-byte cp1252, and raises cp1252 letters to capitals. Both
 * directions share one table for the bytes 0x80..0x9F; outside it a byte and its code point are
 * the same number. Decoding UTF-8 does not fail: what is malformed or has no cp1252 byte becomes
 * '?', so the result is never longer than the input.
 */
#include "platform/text.h"

#include <cstdint>

namespace kt {

namespace {
// Code points of cp1252 bytes 0x80..0x9F; 0 where the byte is undefined.
constexpr char32_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,
    0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0, 0x017E, 0x0178};

char32_t byteToCodePoint(unsigned char b) {
  // An undefined byte stands for itself, so 0x81 gives U+0081; the table's 0 would put a NUL into
  // the text.
  if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80] ? kHigh[b - 0x80] : b;
  return b;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // The euro sign, U+20AC, takes this branch and becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace

std::string utf8ToCp1252(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    const auto b = static_cast<unsigned char>(in[i]);
    char32_t c;
    int len;
    if (b < 0x80) { c = b; len = 1; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
    else { out += '?'; ++i; continue; }
    // Keeps the loop below from reading past the end; one '?' stands for all the bytes left.
    if (i + len > in.size()) { out += '?'; break; }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cb = static_cast<unsigned char>(in[i + k]);
      if ((cb & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (cb & 0x3F);
    }
    // Skips only the lead byte, so what follows is decoded afresh: C3 41 42 becomes "?AB".
    if (!ok) { out += '?'; ++i; continue; }
    i += len;
    // U+0080..U+009F must not pass straight through, because cp1252 uses those bytes for other
    // characters.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) { out += static_cast<char>(c); continue; }
    char mapped = '?';
    // The zero entries cannot match, since c is at least 0x80 here.
    for (int k = 0; k < 32; ++k)
      if (kHigh[k] == c) { mapped = static_cast<char>(0x80 + k); break; }
    out += mapped;
  }
  return out;
}

char upperCp1252(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  // These capitals do not sit 32 below. For ÿ the general rule would give 0xDF, which is ß.
  switch (u) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // œ
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0xFF: return static_cast<char>(0x9F);  // ÿ
    default: break;
  }
  // à..þ sit 32 above À..Þ; ÷ is no letter.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
  return c;
}

std::string upperCp1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperCp1252(c);
  return out;
}

std::string cp1252ToUtf8(std::string_view in) {
  std::string out;
  // Only a first estimate: one byte can grow to three, and the string then grows by itself.
  out.reserve(in.size() + in.size() / 4);
  for (char ch : in) appendUtf8(out, byteToCodePoint(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace kt
