#include "framework/texttables.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "framework/fxllog.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

// Reads the fields of a text table from its bytes.
class FieldReader {
 public:
  explicit FieldReader(std::string bytes) : b_(std::move(bytes)) {
    // Where the last character that is not a line break or blank ends, found
    // once: asked before every entry, a scan from the reading position would
    // make a file of line breaks quadratic.
    contentEnd_ = b_.size();
    while (contentEnd_ > 0 && isBlank(b_[contentEnd_ - 1])) --contentEnd_;
  }
  bool atEnd() const { return p_ >= b_.size(); }
  // True when what is left are only line breaks and blanks (a final line break).
  bool onlyWhitespaceLeft() const { return p_ >= contentEnd_; }
  // One field up to "#" or CR. Returns false when the file ended before the field
  // began (nothing left to read).
  // A "#" directly before the end still opens one last, empty field.
  bool field(std::string& out) {
    out.clear();
    while (p_ < b_.size() && b_[p_] == '\n') ++p_;
    if (p_ >= b_.size()) {
      const bool open = hashBeforeEnd_;
      hashBeforeEnd_ = false;
      return open;
    }
    while (p_ < b_.size()) {
      const char c = b_[p_++];
      if (c == '#' || c == '\r') {
        hashBeforeEnd_ = c == '#';
        return true;
      }
      if (c != '\n') out += c;
    }
    hashBeforeEnd_ = false;
    return true;  // the end of the file ends the last field
  }

 private:
  static bool isBlank(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; }
  std::string b_;
  size_t p_ = 0;
  size_t contentEnd_ = 0;
  bool hashBeforeEnd_ = false;
};

std::string cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

int32_t number(const std::string& field, const char* table) {
  if (field.empty()) return -1;
  int32_t v = 0;
  const char* first = field.data();
  const char* last = first + field.size();
  if (*first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || ptr != last)
    throw std::runtime_error(std::string(table) + ": number field is not a number: \"" + field + "\"");
  return v;
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("text table cannot be opened: " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int kindFromKeyword(const std::string& w) {
  if (w == "mb_okeula") return 2;
  if (w == "mb_yesno") return 4;
  return 0;  // "mb_ok" and every unknown word
}

}  // namespace

void TFXLTextTables::setLanguage(std::string_view name, int column) {
  languageName_ = std::string(name);
  languageColumn_ = column;
}

void TFXLTextTables::setFolders(fs::path userDir, fs::path defaultsDir) {
  userDir_ = std::move(userDir);
  defaultsDir_ = std::move(defaultsDir);
  foldersSet_ = true;
}

fs::path TFXLTextTables::tablePath(const char* name) const {
  const fs::path user = foldersSet_ ? userDir_ : kt::userDataDir();
  const fs::path defaults = foldersSet_ ? defaultsDir_ : kt::dataPath("\\data\\local");
  const fs::path path = user / name;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    fs::create_directories(user, ec);
    fs::copy_file(defaults / name, path, ec);  // a failed copy shows as the missing table below
  }
  if (!fs::exists(path, ec))
    throw std::runtime_error(std::string("text table \"") + name + "\" is missing in " +
                             user.string() + " and in " + defaults.string());
  return path;
}

void TFXLTextTables::loadFragments() {
  fragmentCount_ = 0;
  FieldReader r(readAll(tablePath("fragments.txt")));
  std::string key, num, t1, t2;
  int dropped = 0;
  while (!r.atEnd() && !r.onlyWhitespaceLeft()) {
    const bool complete = r.field(key) && r.field(num) && r.field(t1) && r.field(t2);
    if (!complete) {
      fxlLog("fragments.txt: unfinished last entry \"" + key + "\" dropped");
      break;
    }
    if (fragmentCount_ >= kFragmentSlots) {
      ++dropped;
      continue;
    }
    TFXLFragment& f = fragments_[fragmentCount_];
    f.key = cut(key, kKeyLen);
    f.number = number(num, "fragments.txt");
    if (languageColumn_ == 2) {
      f.alternate = cut(t1, kFragmentTextLen);
      f.text = cut(t2, kFragmentTextLen);
    } else {
      f.alternate.clear();
      f.text = cut(t1, kFragmentTextLen);
    }
    ++fragmentCount_;
  }
  if (dropped > 0)
    fxlLog("fragments.txt: " + std::to_string(dropped) + " entries beyond the table's " +
           std::to_string(kFragmentSlots) + " slots dropped");
}

void TFXLTextTables::loadMessages() {
  messageCount_ = 0;
  FieldReader r(readAll(tablePath("messages.txt")));
  std::string f[6];
  int dropped = 0;
  while (!r.atEnd() && !r.onlyWhitespaceLeft()) {
    bool complete = true;
    for (std::string& s : f) complete = complete && r.field(s);
    if (!complete) {
      fxlLog("messages.txt: unfinished last entry \"" + f[1] + "\" dropped");
      break;
    }
    if (messageCount_ >= kMessageSlots) {
      ++dropped;
      continue;
    }
    TFXLMessage& m = messages_[messageCount_];
    m.kind = kindFromKeyword(f[0]);
    m.id = number(f[1], "messages.txt");
    const int c = languageColumn_ == 2 ? 4 : 2;
    m.caption = cut(f[c], kCaptionLen);
    m.text = cut(f[c + 1], kMessageTextLen);
    ++messageCount_;
  }
  if (dropped > 0)
    fxlLog("messages.txt: " + std::to_string(dropped) + " entries beyond the table's " +
           std::to_string(kMessageSlots) + " slots dropped");
}

std::string TFXLTextTables::getFragment(std::string_view key, std::string_view s1,
                                        std::string_view s2, std::string_view s3,
                                        std::string_view s4, bool alternate) const {
  std::string result;
  if (simulationMode) return result;
  // Every slot is compared, loaded or not; the first equal key wins.
  for (const TFXLFragment& f : fragments_) {
    if (f.key == key) {
      result = alternate ? f.alternate : f.text;
      break;
    }
  }
  for (std::string_view arg : {s1, s2, s3, s4}) {
    const size_t at = result.find('%');
    if (at == std::string::npos) continue;
    result.replace(at, 1, arg);
  }
  return result;
}

TFXLMessage TFXLTextTables::getMessage(int id) const {
  if (simulationMode) return {};
  for (const TFXLMessage& m : messages_)
    if (m.id == id) return m;
  return {};
}

std::string insertSuitSymbols(std::string_view text) {
  std::string s(text);
  static const struct {
    const char* word;
    char code;
  } kSuits[] = {{"s_kreuz", 20}, {"s_pik", 21}, {"s_herz", 22}, {"s_karo", 23}};
  for (const auto& suit : kSuits) {
    const std::string_view w = suit.word;
    for (size_t at = s.find(w); at != std::string::npos; at = s.find(w)) {
      size_t len = w.size();
      if (at + len < s.size() && s[at + len] == 'n') ++len;
      s.replace(at, len, 1, suit.code);
    }
  }
  return s;
}
