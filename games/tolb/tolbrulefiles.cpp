#include "games/tolb/tolbrulefiles.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>

#include <sys/stat.h>

#include "core/cards.h"
#include "games/tolb/tolbenv.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/userfiles.h"

namespace fs = std::filesystem;

namespace {

TRuleFileSlot g_cache[kRuleFileSlots];

// The weights the program falls back on; the shipped files start from the same
// values (tools/tolbtune moves them).
constexpr std::string_view kBuiltInBuben =
    "Built-in jack weights.\n|data|\n"
    "#1(4,1)11# #1(4,2)9# #1(4,3)7# #1(4,4)6#\n";
constexpr std::string_view kBuiltInKarten =
    "Built-in card weights.\n|data|\n"
    "#1(8,1)4# #1(8,2)4# #1(8,3)4# #1(8,4)4#\n"
    "#1(7,1)3# #1(7,2)3# #1(7,3)3# #1(7,4)3#\n";
constexpr std::string_view kBuiltInKartenf =
    "Built-in trump-suit weights.\n|data|\n"
    "#1(4,1)4# #1(4,2)3# #1(4,3)2# #1(4,4)2#\n"
    "#1(8,5)6# #1(7,5)5# #1(6,5)3# #1(5,5)2# #1(3,5)1# #1(2,5)1# #1(1,5)1#\n"
    "#1(8,0)2#\n";

// Files are small; anything larger is not a rule file.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;

// A decimal integer (optional sign) at pos; false when there is none or it
// does not fit -128..127.
bool readNumber(std::string_view text, size_t& pos, int& value) {
  size_t p = pos;
  bool negative = false;
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
  const size_t digits = p;
  long v = 0;
  while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
    v = v * 10 + (text[p++] - '0');
    if (v > 1000) return false;
  }
  if (p == digits) return false;
  v = negative ? -v : v;
  if (v < -128 || v > 127) return false;
  value = int(v);
  pos = p;
  return true;
}

bool expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// The hand's cards as bits (rank code x 8 + suit code) and its rank codes as
// bits, read once for all of a file's entries: every evaluation round asks
// up to twenty entries of three files for each hand and trump suit. Cards
// with codes beyond these bits can match no entry (ranks 1..8, suits below
// 8); an entry beyond them is looked up in the hand itself.
struct THeldCards {
  uint64_t cards[2] = {};
  uint32_t ranks = 0;
  explicit THeldCards(const THand& hand) {
    const int n = std::clamp<int>(hand.anz, 0, kHandCapacity);
    for (int i = 0; i < n; ++i) {
      const TCard c = hand.k[i];
      if (c.t >= 16) continue;
      ranks |= 1u << c.t;
      if (c.f < 8) cards[c.t >> 3] |= uint64_t{1} << ((c.t & 7) * 8 + c.f);
    }
  }
};

bool matches(const TRuleFileSlot& s, int i, const THand& hand, const THeldCards& held, int32_t trumpSuit) {
  const int rank = s.rank[i], suit = s.suit[i];
  const bool plainRank = rank >= 0 && rank < 16;
  if (suit == 0) return plainRank ? (held.ranks >> rank & 1) != 0 : handhasrank(hand, rank);
  const int wanted = suit == 5 && trumpSuit != 0 ? trumpSuit : suit;
  if (plainRank && wanted >= 0 && wanted < 8) return (held.cards[rank >> 3] >> ((rank & 7) * 8 + wanted) & 1) != 0;
  return handhask(hand, makecard(rank, wanted));
}

int32_t sumMatching(const TRuleFileSlot& s, const THand& hand, int32_t trumpSuit) {
  const THeldCards held(hand);
  int32_t sum = 0;
  for (int i = 0; i < s.count; ++i)
    if (matches(s, i, hand, held, trumpSuit)) sum += s.weight[i];
  return sum;
}

std::string shippedDefault(const std::string& fileName) {
  return kt::dataPath("\\data\\oldtb\\" + fileName).string();
}

std::function<std::string(const std::string&)> g_shipped = shippedDefault;

int64_t steadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::function<int64_t()> g_clock = steadyMilliseconds;
// When the files were last looked at; none yet.
bool g_checked = false;
int64_t g_checkedAt = 0;

// Size and modification time of a file; size -1 when it is missing.
void stampOf(const std::string& file, int64_t& size, int64_t& time) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    size = -1;
    time = 0;
    return;
  }
  size = static_cast<int64_t>(st.st_size);
  time = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The user's copy is made from the shipped file when missing; a copy that is
// refused is set aside (with a line in the log) and the shipped file takes
// its place. Only when that fails too do the built-in weights apply.
void loadSlot(const std::string& fileName, TRuleFileSlot& slot) {
  const fs::path file = fs::path(tolbEnv().userDataDir()) / fileName;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const kt::UserFileResult r = kt::loadUserFile(file, g_shipped(fileName), [&](std::string_view text) {
    if (text.size() > kMaxFileSize) return std::string("larger than a rule file");
    std::string error;
    return parseRuleFile(text, slot, error) ? std::string() : "refused: " + kt::cp1252ToUtf8(error);
  });
  if (r == kt::UserFileResult::missing) {
    // Read again whenever the file changes: one line per file for the whole run.
    static std::set<std::string> reported;
    if (reported.insert(fileName).second) tolbEnv().logLine(fileName + " fehlt oder ist fehlerhaft: eingebaute Werte");
    std::string ignored;
    if (!parseRuleFile(builtInRuleFile(fileName), slot, ignored)) slot = TRuleFileSlot{};
    slot.loaded = true;
  }
  // The stamp is taken after the load, which may have put the shipped copy in
  // place; the file is not read again until it changes.
  slot.file = file.string();
  stampOf(slot.file, slot.fileSize, slot.fileTime);
}

}  // namespace

TRuleFileSlot& ruleFileSlot(int slot) {
  if (slot < 1 || slot > kRuleFileSlots) throw std::out_of_range("ruleFileSlot");
  return g_cache[slot - 1];
}

void tolbClearRuleFileCache() {
  for (int s = 1; s <= 3; ++s) ruleFileSlot(s) = TRuleFileSlot{};
  g_checked = false;
}

void tolbRefreshRuleFileCache() {
  static const char* const names[3] = {"buben.txt", "karten.txt", "kartenf.txt"};
  // The paths are built again only when the user folder moves: every deal
  // asks, and the folder almost never changes.
  static std::string folder;
  static std::string expected[3];
  const std::string now = tolbEnv().userDataDir();
  if (now != folder || expected[0].empty()) {
    folder = now;
    for (int s = 0; s < 3; ++s) expected[s] = (fs::path(folder) / names[s]).string();
  }
  // Looking at a file costs a system call, and self-play deals thousands of
  // times a second. The files are looked at again only when the interval has
  // passed since the last look: a player's deal lasts longer than that, so
  // the deal after he edits a file still sees the edit.
  const int64_t clockNow = g_clock();
  const bool look = !g_checked || clockNow - g_checkedAt >= kRuleFileCheckInterval || clockNow < g_checkedAt;
  if (look) {
    g_checked = true;
    g_checkedAt = clockNow;
  }
  for (int s = 1; s <= 3; ++s) {
    TRuleFileSlot& slot = ruleFileSlot(s);
    if (!slot.loaded) continue;
    // A moved user folder has files of its own.
    if (slot.file != expected[s - 1]) {
      slot = TRuleFileSlot{};
      continue;
    }
    if (!look) continue;
    int64_t size = 0, time = 0;
    stampOf(slot.file, size, time);
    // A file that went missing is looked for (and copied) again; one that
    // was missing when read and still is keeps the built-in weights it got,
    // since reading again would find nothing new.
    if (size != slot.fileSize || time != slot.fileTime) slot = TRuleFileSlot{};
  }
}

std::function<std::string(const std::string&)>& tolbShippedRuleFile() { return g_shipped; }

std::function<int64_t()>& tolbRuleFileClock() { return g_clock; }

std::string_view builtInRuleFile(std::string_view fileName) {
  if (fileName == "buben.txt") return kBuiltInBuben;
  if (fileName == "karten.txt") return kBuiltInKarten;
  if (fileName == "kartenf.txt") return kBuiltInKartenf;
  return {};
}

bool parseRuleFile(std::string_view text, TRuleFileSlot& out, std::string& error) {
  out = TRuleFileSlot{};
  const size_t marker = text.find("|data|");
  if (marker == std::string_view::npos) {
    error = "ohne |data|";
    return false;
  }
  TRuleFileSlot s;
  size_t pos = marker + 6;
  while (true) {
    pos = text.find('#', pos);
    if (pos == std::string_view::npos) break;
    ++pos;
    int number = 0;
    if (!readNumber(text, pos, number)) {
      error = "Eintrag ohne Nummer";
      return false;
    }
    if (number != 1) {
      // Skipped up to the "#" that closes it.
      pos = text.find('#', pos);
      if (pos == std::string_view::npos) {
        error = "Eintrag ohne Ende";
        return false;
      }
      ++pos;
      continue;
    }
    int rank = 0, suit = 0, weight = 0;
    if (!expect(text, pos, '(') || !readNumber(text, pos, rank) || !expect(text, pos, ',') ||
        !readNumber(text, pos, suit) || !expect(text, pos, ')') || !readNumber(text, pos, weight) ||
        !expect(text, pos, '#')) {
      error = "fehlerhafter Eintrag";
      return false;
    }
    if (rank < 1 || rank > 8 || suit < 0 || suit > 5) {
      error = "Wert nicht im Bereich";
      return false;
    }
    if (s.count >= kRuleFileEntries) {
      error = kt::cp("mehr als 20 Einträge");
      return false;
    }
    s.rank[s.count] = int8_t(rank);
    s.suit[s.count] = int8_t(suit);
    s.weight[s.count] = int8_t(weight);
    ++s.count;
  }
  s.loaded = true;
  out = s;
  return true;
}

int32_t ruleFileValue(const std::string& fileName, const THand& hand, int32_t trumpSuit, int32_t slot) {
  TRuleFileSlot& s = ruleFileSlot(slot);
  if (!s.loaded) loadSlot(fileName, s);
  return sumMatching(s, hand, trumpSuit);
}
