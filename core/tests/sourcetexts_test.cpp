// Text inside the program is cp1252. A literal with umlauts in a UTF-8 source
// file must pass through kt::cp where it is written, or the player reads
// "erhÃ¤lt" and a text-table key with an umlaut never matches. The folders
// scanned here convert at the literal; app/ converts inside its dialog and
// name-table builders, so it is left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The line's code, without a trailing // comment (outside string literals).
std::string codeOf(const std::string& line) {
  bool inString = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '\'' && i + 2 < line.size()) {
      i += line[i + 1] == '\\' ? 3 : 2;
    } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
      return line.substr(0, i);
    }
  }
  return line;
}

// The code after a line's "static const ... = {" head, or "x" when the line
// has none (so that it does not count as a row).
std::string withoutTableHead(const std::string& code) {
  const size_t first = code.find_first_not_of(" \t");
  if (first == std::string::npos || code.compare(first, 6, "static") != 0) return "x";
  size_t at = first + 6;
  if (at >= code.size() || (code[at] != ' ' && code[at] != '\t')) return "x";
  at = code.find_first_not_of(" \t", at);
  if (at == std::string::npos || code.compare(at, 5, "const") != 0) return "x";
  const size_t equals = code.find('=', at + 5);
  if (equals == std::string::npos) return "x";
  const size_t brace = code.find_first_not_of(" \t", equals + 1);
  if (brace == std::string::npos || code[brace] != '{') return "x";
  return code.substr(brace + 1);
}

// A row of a table of texts (only literals, braces and commas, perhaps after
// the table's declaration): the table is converted where it is read.
bool tableRow(const std::string& code) {
  std::string rest;
  bool inString = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else {
      rest += c;
    }
  }
  const auto onlyPunctuation = [](const std::string& s) { return s.find_first_not_of(" \t{},;") == std::string::npos; };
  return onlyPunctuation(rest) || onlyPunctuation(withoutTableHead(rest));
}

// Non-ASCII literals not passed to the conversion in `text`, as "name:line".
// A literal counts as converted while a call of the conversion is open
// around it, however many lines the call spans.
std::vector<std::string> unconverted(const std::string& name, std::istream& text) {
  std::vector<std::string> found;
  std::string line;
  bool inBlockComment = false;
  int depth = 0;
  std::vector<int> open;  // depths at which a conversion's parenthesis opened
  for (int n = 1; std::getline(text, line); ++n) {
    std::string code = line;
    if (inBlockComment) {
      const size_t end = code.find("*/");
      inBlockComment = end == std::string::npos;
      code = inBlockComment ? "" : code.substr(end + 2);
    }
    const size_t start = code.find("/*");
    if (start != std::string::npos && code.find('"') > start) {
      inBlockComment = code.find("*/", start) == std::string::npos;
      code = code.substr(0, start);
    }
    code = codeOf(code);
    bool inString = false, flagged = false;
    for (size_t i = 0; i < code.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(code[i]);
      if (inString) {
        if (c == '\\') ++i;
        else if (c == '"') inString = false;
        else if (c >= 0x80 && open.empty()) flagged = true;
      } else if (c == '"') {
        inString = true;
      } else if (c == '\'' && i + 2 < code.size()) {
        i += code[i + 1] == '\\' ? 3 : 2;
      } else if (c == '(') {
        ++depth;
        for (const std::string helper : {"cp(", "utf8ToCp1252("})
          if (i + 1 >= helper.size() && code.compare(i + 1 - helper.size(), helper.size(), helper) == 0)
            open.push_back(depth);
      } else if (c == ')') {
        if (!open.empty() && open.back() == depth) open.pop_back();
        --depth;
      }
    }
    if (flagged && !tableRow(code)) found.push_back(name + ":" + std::to_string(n));
  }
  return found;
}

}  // namespace

TEST(SourceTexts, ScannerFindsOnlyUnconvertedLiterals) {
  std::istringstream sample(
      "a = \"Für\";\n"                          // 1: unconverted
      "b = kt::cp(\"Für\");\n"                  // 2
      "// \"Für\" in a comment\n"               // 3
      "c = 1;  // \"Für\"\n"                    // 4
      "e = x + \" erhält \" + y;\n"             // 5: unconverted
      "/* \"Für\"\n \"Für\" */ f = 2;\n"         // 6, 7: block comment
      "static const char* const t[2] = {\"Für\",\n"  // 8, 9: a table, converted where it is read
      "    \"Fünf\"};\n"
      "g = h(\"Für\");\n"                       // 10: unconverted
      "d = kt::cp(\n"                            // 11
      "    \"Für \"\n"                           // 12, 13: converted a line or two above
      "    \"Fünf\");\n");
  EXPECT_EQ(unconverted("s", sample), (std::vector<std::string>{"s:1", "s:5", "s:10"}));
}

TEST(SourceTexts, NonAsciiLiteralsPassThroughTheConversion) {
  const fs::path root(KT_SOURCE_DIR);
  std::vector<std::string> found;
  for (const char* folder : {"core", "games", "table", "net", "framework", "platform"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const fs::path& p = entry.path();
      if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
      const std::string rel = fs::relative(p, root).generic_string();
      if (rel.find("/tests/") != std::string::npos || rel.find("/fuzz/") != std::string::npos) continue;
      std::ifstream in(p);
      for (const std::string& f : unconverted(rel, in)) found.push_back(f);
    }
  }
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}
