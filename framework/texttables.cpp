/*
 * Parses the fragment and message tables into fixed arrays of slots and answers text lookups from
 * them. A load runs through loadTable, which first parses the shipped table to learn the required
 * entries, then gives kt::loadUserFile a callback that parses and checks a candidate. Both parses
 * use the same reader, which pulls fields from a FieldReader into a separate table and replaces
 * the members only once the input is accepted. The language column is applied while reading, so
 * setLanguage has to come before a load to affect it.
 */
#include "framework/texttables.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "framework/fxllog.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/userfiles.h"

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
      // The flag is cleared as it is used, so the extra field comes once: "a#" gives "a", then an
      // empty field, then false.
      const bool open = hashBeforeEnd_;
      hashBeforeEnd_ = false;
      return open;
    }
    while (p_ < b_.size()) {
      const char c = b_[p_++];
      if (c == '#' || c == '\r') {
        // Only "#" promises a further field. After a carriage return the flag is off, so a final
        // line break does not open an empty one.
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

// Counts bytes, which are characters here because cp1252 uses one byte for each.
std::string cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// An empty field is valid and gives -1; nullopt means bad text. The whole field must be used up,
// so "12 " and "1x" fail, and so does 3000000000, which overflows int32_t.
std::optional<int32_t> number(const std::string& field) {
  if (field.empty()) return -1;
  int32_t v = 0;
  const char* first = field.data();
  const char* last = first + field.size();
  // std::from_chars accepts a minus sign but no plus sign, so "+5" has to lose its sign first.
  if (*first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return v;
}

int kindFromKeyword(const std::string& w) {
  if (w == "mb_okeula") return 2;
  if (w == "mb_yesno") return 4;
  return 0;  // "mb_ok" and every unknown word
}

}  // namespace

// Only the value 2 selects the second column; the readers treat every other number as column 1.
void TFXLTextTables::setLanguage(std::string_view name, int column) {
  languageName_ = std::string(name);
  languageColumn_ = column;
}

void TFXLTextTables::setFolders(fs::path userDir, fs::path defaultsDir) {
  userDir_ = std::move(userDir);
  defaultsDir_ = std::move(defaultsDir);
  foldersSet_ = true;
}

std::string TFXLTextTables::readFragments(std::string_view bytes) {
  auto table = std::make_unique<std::array<TFXLFragment, kFragmentSlots>>();
  int count = 0;
  FieldReader r{std::string(bytes)};
  std::string key, num, t1, t2;
  int dropped = 0;
  while (!r.atEnd() && !r.onlyWhitespaceLeft()) {
    // The chain stops at the first field that cannot be read, so a cut-off entry can still be
    // named by its key in the log.
    const bool complete = r.field(key) && r.field(num) && r.field(t1) && r.field(t2);
    if (!complete) {
      if (!quietParse_) fxlLog("fragments.txt: unfinished last entry \"" + key + "\" dropped");
      break;
    }
    // The surplus entry's four fields are already consumed here, which keeps the reader in step
    // with the entries. Its number is not checked, so bad text there does not refuse the table.
    if (count >= kFragmentSlots) {
      ++dropped;
      continue;
    }
    TFXLFragment& f = (*table)[size_t(count)];
    f.key = cut(key, kKeyLen);
    const std::optional<int32_t> n = number(num);
    // Leaving here discards only the local table; the members still hold the earlier one. Entries
    // are counted from 1 in the reason.
    if (!n) return "entry " + std::to_string(count + 1) + ": the number field is not a number";
    f.number = *n;
    if (languageColumn_ == 2) {
      f.alternate = cut(t1, kFragmentTextLen);
      f.text = cut(t2, kFragmentTextLen);
    } else {
      f.alternate.clear();
      f.text = cut(t1, kFragmentTextLen);
    }
    ++count;
  }
  if (dropped > 0 && !quietParse_)
    fxlLog("fragments.txt: " + std::to_string(dropped) + " entries beyond the table's " +
           std::to_string(kFragmentSlots) + " slots dropped");
  // Copies all slots, not just the filled ones, so nothing of a longer earlier table remains
  // behind the new count for getFragment to find.
  fragments_ = *table;
  fragmentCount_ = count;
  return {};
}

std::string TFXLTextTables::readMessages(std::string_view bytes) {
  std::array<TFXLMessage, kMessageSlots> table{};
  int count = 0;
  FieldReader r{std::string(bytes)};
  std::string f[6];
  int dropped = 0;
  while (!r.atEnd() && !r.onlyWhitespaceLeft()) {
    bool complete = true;
    for (std::string& s : f) complete = complete && r.field(s);
    if (!complete) {
      if (!quietParse_) fxlLog("messages.txt: unfinished last entry \"" + f[1] + "\" dropped");
      break;
    }
    if (count >= kMessageSlots) {
      ++dropped;
      continue;
    }
    TFXLMessage& m = table[size_t(count)];
    m.kind = kindFromKeyword(f[0]);
    const std::optional<int32_t> n = number(f[1]);
    if (!n) return "entry " + std::to_string(count + 1) + ": the number field is not a number";
    m.id = *n;
    // Fields 0 and 1 are kind and number, 2 and 3 are column 1, 4 and 5 are column 2. With column
    // 2 the caption is f[4] and the text f[5].
    const int c = languageColumn_ == 2 ? 4 : 2;
    m.caption = cut(f[c], kCaptionLen);
    m.text = cut(f[c + 1], kMessageTextLen);
    ++count;
  }
  if (dropped > 0 && !quietParse_)
    fxlLog("messages.txt: " + std::to_string(dropped) + " entries beyond the table's " +
           std::to_string(kMessageSlots) + " slots dropped");
  messages_ = table;
  messageCount_ = count;
  return {};
}

// Message numbers become decimal text so that loadTable can compare both tables as strings. Slots
// past the count are left out, since their empty keys and zero ids were not read from a file.
std::vector<std::string> TFXLTextTables::tableKeys(bool fragments) const {
  std::vector<std::string> keys;
  if (fragments)
    for (int i = 0; i < fragmentCount_; ++i) keys.push_back(fragments_[size_t(i)].key);
  else
    for (int i = 0; i < messageCount_; ++i) keys.push_back(std::to_string(messages_[size_t(i)].id));
  return keys;
}

void TFXLTextTables::loadTable(const char* name, std::string (TFXLTextTables::*read)(std::string_view)) {
  const fs::path user = foldersSet_ ? userDir_ : kt::userDataDir();
  const fs::path defaults = foldersSet_ ? defaultsDir_ : kt::dataPath("\\data\\local");
  const bool fragments = read == &TFXLTextTables::readFragments;
  std::error_code ec;
  // The error code overload reports a failure in ec instead of throwing.
  fs::create_directories(user, ec);
  // Every entry the shipped table has is one the program asks for: a user's
  // table without one of them (an empty or cut-off file) is refused whole.
  std::vector<std::string> needed;
  if (std::vector<uint8_t> shipped; kt::readWholeFile(defaults / name, shipped, kt::kUserFileMaxBytes)) {
    // The readers write into the members, so parsing the shipped table overwrites what is loaded.
    // The copies put it back afterwards, leaving only the list of needed keys from this pass.
    const auto keepFragments = std::make_unique<decltype(fragments_)>(fragments_);
    const auto keepMessages = std::make_unique<decltype(messages_)>(messages_);
    const int keepFragmentCount = fragmentCount_, keepMessageCount = messageCount_;
    quietParse_ = true;
    const bool shippedOk = (this->*read)(std::string_view(reinterpret_cast<const char*>(shipped.data()), shipped.size())).empty();
    quietParse_ = false;
    // If the shipped table is absent or does not parse, needed stays empty and a user's table only
    // has to parse.
    if (shippedOk) needed = tableKeys(fragments);
    fragments_ = *keepFragments;
    messages_ = *keepMessages;
    fragmentCount_ = keepFragmentCount;
    messageCount_ = keepMessageCount;
  }
  // The reader runs first because tableKeys looks at the members it fills. The keys are then
  // sorted, as std::binary_search requires.
  const kt::UserFileResult r = kt::loadUserFile(user / name, defaults / name, [&](std::string_view bytes) {
    if (std::string why = (this->*read)(bytes); !why.empty()) return why;
    std::vector<std::string> have = tableKeys(fragments);
    std::sort(have.begin(), have.end());
    for (const std::string& key : needed)
      if (!std::binary_search(have.begin(), have.end(), key)) return "the entry \"" + key + "\" is missing";
    return std::string();
  });
  if (r == kt::UserFileResult::missing)
    throw std::runtime_error(std::string("text table \"") + name + "\" is missing in " + user.string() +
                             " and in " + defaults.string());
}

void TFXLTextTables::loadFragments() { loadTable("fragments.txt", &TFXLTextTables::readFragments); }

void TFXLTextTables::loadMessages() { loadTable("messages.txt", &TFXLTextTables::readMessages); }

std::string TFXLTextTables::getFragment(std::string_view key, std::string_view s1,
                                        std::string_view s2, std::string_view s3,
                                        std::string_view s4, bool alternate) const {
  std::string result;
  if (simulationMode) return result;
  // Every slot is compared, loaded or not; the first equal key wins.
  for (const TFXLFragment& f : fragments_) {
    // Stored keys were cut to kKeyLen, so a longer key passed in matches nothing.
    if (f.key == key) {
      result = alternate ? f.alternate : f.text;
      break;
    }
  }
  // All four arguments are applied, given or not: an omitted one is empty and removes a "%", so
  // "100%" comes back as "100". An argument's own "%" is found by the next search: "%/%" with "5%"
  // and "9" gives "59/%".
  for (std::string_view arg : {s1, s2, s3, s4}) {
    const size_t at = result.find('%');
    if (at == std::string::npos) continue;
    result.replace(at, 1, arg);
  }
  return result;
}

TFXLMessage TFXLTextTables::getMessage(int id) const {
  if (simulationMode) return {};
  // Unused slots have id 0, so asking for 0 gives an empty entry unless a loaded message has that
  // number.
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
    // Searching from the start again still ends, because each replacement removes one word and the
    // code put in contains none of its letters.
    for (size_t at = s.find(w); at != std::string::npos; at = s.find(w)) {
      size_t len = w.size();
      if (at + len < s.size() && s[at + len] == 'n') ++len;
      s.replace(at, len, 1, suit.code);
    }
  }
  return s;
}
