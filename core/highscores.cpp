/*
 * Keeps the top-ten lists as one raw block inside the game object, which is read from and written
 * to disk as it stands. Loading records which file the block came from, and saving works only for
 * that same file, so a load has to come first. Bytes from disk are checked entry by entry before
 * they replace the block; when they are refused, computed default entries fill it instead.
 * Inserting and resetting change the block in memory only, so the caller has to save afterwards.
 */
#include "core/highscores.h"
#include "platform/fileio.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/resulttexts.h"
#include "core/userfile.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

THighscoreHooks standInHooks() {
  THighscoreHooks h;
  // With no dialog installed the question counts as answered yes, so a reset with ask goes ahead.
  h.askReset = [] { return 6; };
  h.resetDone = [] {};
  return h;
}

std::string fragmentText(std::string_view key) { return coreServices().shell.fragment(key); }

// Round to nearest, halves to the even neighbour.
int32_t roundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Place 1 and place 10 values of the default lists.
void defaultRange(int kind, int category, int32_t& a, int32_t& b) {
  // Category 1 uses the bare base values; the other two add their own share. Doppelkopf in
  // category 3 gets a = 300 + 600 = 900 and b = 40 + 80 = 120.
  const int c2 = category == 2 ? 1 : 0, c3 = category == 3 ? 1 : 0;
  switch (kind) {
    case gkMauMau: a = 400 + 600 * c2; b = 50 + 50 * c2; break;
    case gkTolb: a = 500 + 500 * c3; b = 10 + 90 * c3; break;
    case gkSchwimmen: a = 60 + 40 * c2; b = 10 + 10 * c2; break;
    case gkRomme: a = 500 + 500 * c2; b = 100 + 100 * c2; break;
    case gkCanasta: a = 6000 + 3000 * c3; b = 2500 + 2500 * c3; break;
    case gkDoppelkopf: a = 300 + 300 * c2 + 600 * c3; b = 40 + 40 * c2 + 80 * c3; break;
    case gkSchafkopf: a = 250 + 250 * c2 + 500 * c3; b = 30 + 30 * c2 + 60 * c3; break;
    case gkSchnapsen:
    case gkSechsundsechzig: a = 12 + 4 * c2 + 8 * c3; b = 2; break;
    // Poker orders by the place key: first place against the hardest
    // opponents at the top, second place against beginners at the bottom.
    case gkPoker: a = 63480; b = 51490; break;
    case gkBlackjack:
    case gkSiebzehnUndVier: a = 15000 + 10000 * c2 + 15000 * c3; b = 3000 + 1000 * c2 + 2000 * c3; break;
    case gkJass: a = 3000 + 1000 * c2 + 2000 * c3; b = 500 + 250 * c2 + 500 * c3; break;
    // Here a is below b because the lowest score leads this list.
    case gkHearts: a = 40; b = 100; break;
    case gkGinRummy: a = 110; b = 20; break;
    case gkWar: a = 25; b = 1; break;
    case gkGoFish: a = 50; b = 3; break;
    case gkOldMaid: a = 11; b = 2; break;
    default: a = 100; b = 10; break;
  }
}

}  // namespace

THighscoreHooks& highscoreHooks() {
  static THighscoreHooks hooks = standInHooks();
  return hooks;
}
void resetHighscoreHooks() { highscoreHooks() = standInHooks(); }

// Kind counts from 0, category and place from 1. Kind 2, category 3, place 5 gives (2 * 3 + 2) *
// 20 + 4 = entry 164. The arguments are not checked, so callers must keep them in range.
THighscoreEntry& highscoreAt(int kind, int category, int place) {
  const size_t index = (size_t(kind) * kHighscoreCategories + size_t(category - 1)) * kHighscorePlaces + size_t(place - 1);
  return reinterpret_cast<THighscoreEntry*>(cg.highscoreTables)[index];
}

fs::path highscoreFile() { return kt::userDataDir() / "hs.dat"; }

// The file the tables were read from. They are written back only there: a
// run that never read the user's scores (self-play, a tool) never replaces
// them with its own.
static fs::path& tablesReadFrom() {
  static fs::path file;
  return file;
}

bool saveHighscores() {
  // Refused until loadHighscores has recorded a file, and also when highscoreFile has come to name
  // another path since.
  if (tablesReadFrom().empty() || tablesReadFrom() != highscoreFile()) return false;
  std::error_code ec;
  fs::create_directories(kt::userDataDir(), ec);
  return kt::writeUserFile(highscoreFile(),
                           std::string_view(reinterpret_cast<const char*>(cg.highscoreTables), kHighscoreTablesSize));
}

std::string readHighscores(std::string_view bytes) {
  if (bytes.size() != kHighscoreTablesSize)
    return "size " + std::to_string(bytes.size()) + " instead of " + std::to_string(kHighscoreTablesSize) + " bytes";
  // Every entry is checked before any is taken: a damaged byte refuses the file.
  for (size_t at = 0; at < kHighscoreTablesSize; at += sizeof(THighscoreEntry)) {
    THighscoreEntry e;
    std::memcpy(&e, bytes.data() + at, sizeof e);
    // Place 0: tables never reset, as a first start writes them.
    bool ok = e.place <= kHighscorePlaces && e.empty <= 1 && e.name.len <= 100;
    for (uint8_t p : e.pad1) ok = ok && p == 0;
    for (uint8_t p : e.pad110) ok = ok && p == 0;
    // Characters behind the name's length must be zero too, so leftovers there also refuse the
    // file.
    for (size_t i = e.name.len; ok && i < 100; ++i) ok = e.name.s[i] == 0;
    if (!ok) return "entry " + std::to_string(at / sizeof(THighscoreEntry) + 1) + " is damaged";
  }
  // Reached only when all entries passed, so a refused file leaves the tables as they were.
  std::memcpy(cg.highscoreTables, bytes.data(), kHighscoreTablesSize);
  return {};
}

bool loadHighscores() {
  const fs::path file = highscoreFile();
  // Recorded before anything is read, because both saveHighscores calls below would otherwise
  // return false.
  tablesReadFrom() = file;
  std::error_code ec;
  // exists follows links, so a link to a missing target is tested separately and goes on to
  // loadUserFile instead of counting as a first start.
  if (!fs::exists(file, ec) && !fs::is_symlink(file, ec)) return saveHighscores();
  // A bad file is set aside; the built-in tables take its place.
  const kt::UserFileResult r = kt::loadUserFile(file, {}, readHighscores);
  if (r == kt::UserFileResult::loaded) return true;
  resetHighscores(false);
  return saveHighscores();
}

int32_t defaultHighscoreValue(int kind, int category, int place) {
  int32_t a = 0, b = 0;
  defaultRange(kind, category, a, b);
  const int c3 = category == 3 ? 1 : 0;
  // A straight line from a at place 1 to b at place 10. The remainders of n below then add a
  // fixed, uneven offset, so the scores look played yet come out the same on each reset.
  int32_t v = roundEven((place - 1) / 9.0 * b + (10 - place) / 9.0 * a);
  const int32_t d = std::abs(a - b);
  constexpr int32_t n = 123987;
  // The spread picks the offset's size and the rounding. Mau-Mau in category 1 has a spread of 350
  // and takes the next branch: place 1 starts at 400, adds 123987 % 7 = 3 and rounds 403 to 405.
  if (d > 1000) {
    v += n % (23 * place + 3 * c3);
    v = roundEven(v / 10.0) * 10;
  } else if (d > 100) {
    v += n % (7 * place + c3);
    v = roundEven(v / 5.0) * 5;
  } else if (d > 50) {
    v += n % ((7 * place % 13) + 1);
  } else if (d >= 25) {
    // The + 1 keeps the divisor above zero: at place 7, 21 % 7 is 0.
    v += n % ((3 * place % 7) + 1);
  } else if (d >= 15) {
    v += n % ((3 * place % 2) + 1);
  }
  return v;
}

const char* defaultHighscoreName(int place) {
  static const char* const names[kHighscoreShown] = {"Anja", "Bodo", "Carla", "Detlev", "Elsa",
                                                     "Friso", "Gesine", "Hanno", "Ilka", "Jost"};
  return names[std::clamp(place, 1, kHighscoreShown) - 1];
}

void resetHighscores(bool ask, int kind, int pokerCategory) {
  if (ask && highscoreHooks().askReset() != 6) return;
  // Cut to the 100 characters an entry's name can hold.
  const std::string emptyName = fragmentText("f_highscore_leer").substr(0, 100);
  for (int k = 0; k < kGameKindCount; ++k) {
    // Without ask, kind and pokerCategory are ignored and every list is reset.
    if (ask && k != kind) continue;
    for (int c = 1; c <= kHighscoreCategories; ++c) {
      if (ask && k == gkPoker && c != pokerCategory) continue;
      for (int p = 1; p <= kHighscorePlaces; ++p) {
        THighscoreEntry& e = highscoreAt(k, c, p);
        e = THighscoreEntry{};
        e.empty = 1;
        e.place = static_cast<uint8_t>(p);
        e.name = emptyName;
        // Places 11 to 20 stay marked empty with score 0.
        if (p <= kHighscoreShown) {
          e.empty = 0;
          e.name = defaultHighscoreName(p);
          e.score = defaultHighscoreValue(k, c, p);
        }
      }
    }
  }
  if (ask) highscoreHooks().resetDone();
}

int insertHighscore(int kind, int category, int32_t score, bool lowerIsBetter, const std::string& name) {
  // A score of 0 has to be stopped here in the ordinary lists, since it would match an empty
  // place, whose score is 0 after a reset.
  if (lowerIsBetter ? score < 0 : score <= 0) return 0;
  int place = 0;
  for (int i = 1; i <= kHighscoreShown && !place; ++i) {
    const THighscoreEntry& e = highscoreAt(kind, category, i);
    // Equal scores count as beaten, so a newcomer goes above an older entry with the same score.
    // Where lower is better, the empty flag must be tested, because an empty place's 0 would look
    // like the best score.
    if (lowerIsBetter ? (e.empty || e.score >= score) : e.score <= score) place = i;
  }
  if (!place) return 0;
  // Runs from the bottom up so that each entry is copied before it is overwritten; the old tenth
  // entry drops out.
  for (int i = kHighscoreShown; i > place; --i) highscoreAt(kind, category, i) = highscoreAt(kind, category, i - 1);
  THighscoreEntry& e = highscoreAt(kind, category, place);
  e.place = static_cast<uint8_t>(place);
  e.score = score;
  e.name = name;
  e.empty = 0;
  return place;
}

std::string highscorePlaceText(int kind, int place) {
  switch (kind) {
    case gkPoker:
    case gkSchwimmen:
    case gkDoppelkopf:
    case gkSchafkopf:
    case gkSchnapsen:
    case gkJass:
      return "Sie haben den " + std::to_string(place) + ". Platz in der Highscoreliste erreicht.";
    // Only these kinds take their wording from the shell's fragments and placeText; those above
    // use a fixed sentence with the place as a numeral.
    default:
      return fragmentText("f_dialog_hs_habenplatz") + placeText(place) + fragmentText("f_dialog_hs_platz");
  }
}
