#pragma once
// The highscore lists: for each game kind up to three top-ten lists, kept in
// the game object and written raw as "hs.dat" in the user data folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/gamestate.h"
#include "core/pstring.h"

#pragma pack(push, 1)
struct THighscoreEntry {
  uint8_t place;         // the place it was given when written; moved entries keep it
  uint8_t pad1[3];
  int32_t score;         // the value the list is ordered by
  TPString<100> name;
  uint8_t empty;         // 1 for an empty place
  uint8_t pad110[2];
};
#pragma pack(pop)
static_assert(sizeof(THighscoreEntry) == 112 && offsetof(THighscoreEntry, score) == 4 &&
              offsetof(THighscoreEntry, name) == 8 && offsetof(THighscoreEntry, empty) == 109);

constexpr int kHighscoreCategories = 3;
constexpr int kHighscorePlaces = 20;   // only 1..10 are filled, shown or compared
constexpr int kHighscoreShown = 10;
static_assert(size_t(kGameKindCount) * kHighscoreCategories * kHighscorePlaces * sizeof(THighscoreEntry) == 127680);

// Entry (kind 0..18, category 1..3, place 1..20) of the game object's tables.
THighscoreEntry& highscoreAt(int kind, int category, int place);

// The file in the user data folder.
std::filesystem::path highscoreFile();

// Reads "hs.dat". A missing file is written from the current tables first; a
// file of the wrong size is set aside as "hs.dat.bad" (with a line in the log)
// and replaced by the default tables. False only when the folder cannot be
// written.
bool loadHighscores();
// Takes a whole "hs.dat" from its bytes; the empty text then, else the reason
// (the tables are unchanged).
std::string readHighscores(std::string_view bytes);
// Writes the tables as "hs.dat" (through a temporary file). False on failure.
bool saveHighscores();

// Resets lists to the default entries. With ask, message 1 is asked first
// (through askYesNo; 6 = yes), only `kind` is reset (in Poker only
// `pokerCategory`), and message 6 follows.
struct THighscoreHooks {
  std::function<int()> askReset;   // message 1
  std::function<void()> resetDone; // message 6 and the dialog's refresh
};
THighscoreHooks& highscoreHooks();
void resetHighscoreHooks();
void resetHighscores(bool ask, int kind = gkNone, int pokerCategory = 1);

// The made-up score of a default entry.
int32_t defaultHighscoreValue(int kind, int category, int place);
// The default name of places 1..10, the same in every list.
const char* defaultHighscoreName(int place);

// Inserts a finished match's score under the common rule: the first place
// 1..10 whose score is at most the new one (Hearts, lowerIsBetter: empty or at
// least the new one) takes it when the score is above 0 (Hearts: 0 or more).
// Returns the place, or 0 when the score does not enter the list. The file is
// not written here; the hooks save after an entry.
int insertHighscore(int kind, int category, int32_t score, bool lowerIsBetter, const std::string& name);

// The hook's text for place i: "f_dialog_hs_habenplatz" + placeText(i) +
// "f_dialog_hs_platz", or for Poker, Schwimmen, Doppelkopf, Schafkopf,
// Schnapsen and Jass "Sie haben den i. Platz in der Highscoreliste erreicht."
std::string highscorePlaceText(int kind, int place);
