#pragma once
// Text inside the program is cp1252 bytes (fonts, text tables, record fields).
// Source files are UTF-8: literals with non-ASCII characters go through cp().
// Conversion to UTF-8 happens only at the edges (window title, file names, terminal).
#include <string>
#include <string_view>

namespace kt {

// UTF-8 -> cp1252; characters cp1252 lacks become '?'.
std::string utf8ToCp1252(std::string_view utf8);
// cp1252 -> UTF-8.
std::string cp1252ToUtf8(std::string_view cp);
// Short form for literals: cp("Zurück").
inline std::string cp(std::string_view utf8) { return utf8ToCp1252(utf8); }

// Upper case of cp1252 text: a..z, š œ ž ÿ and the accented letters à..þ
// (ä ö ü among them); ß and µ have no capital here and stay.
char upperCp1252(char c);
std::string upperCp1252(std::string_view text);

}  // namespace kt
