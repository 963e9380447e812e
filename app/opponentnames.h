#pragma once
// The computer opponents' names: the built-in first names and surnames, and
// the test whether a first name is a woman's, which picks the voice.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/speech.h"
#include "platform/rng.h"

// Entries 0..29 female, 30..59 male; every name fits 10 characters. It is the
// table the computer seats' random names are drawn from, so it is that one.
inline std::string (&firstNames)[61] = opponentNames.names;
inline int32_t& firstNameCount = opponentNames.count;  // names in each half
extern std::array<std::string, 21> surnames;
extern int32_t surnameCount;

// Fills the name tables (the same content every time).
void Setnames();

// One part of a name (no "-"): a female ending, or an entry of the name list
// "namecheck.txt" in userDir, copied there from programFolder's
// "data/help/namecheck.txt" when missing. A list that exists in neither place
// is an empty list.
bool isFemaleName(std::string_view part, const std::filesystem::path& userDir,
                  const std::filesystem::path& programFolder);
// Any part of a double name joined by "-" is female.
bool checkmaedel(std::string_view name, const std::filesystem::path& userDir,
                 const std::filesystem::path& programFolder);

// Voices 1..F are female, F + 1 .. F + M male: two of each in the Schafkopf
// edition, three otherwise.
int femaleVoiceCount(int voiceGame);
int maleVoiceCount(int voiceGame);

// A computer seat's voice from the shown entry of its voice list (1
// "Zufällig": drawn by the name; e > 1: voice e - 1, shifted past the missing
// third female voice when there are only two).
int pickVoice(int entry, bool femaleName, int voiceGame, kt::RandomStream& random);
// The local player's voice: the same, except that with exactly two female
// voices a chosen entry of 3 or more draws a male voice.
int pickOwnVoice(int entry, bool femaleName, int voiceGame, kt::RandomStream& random);
// A drawn voice ("Zufällig", entry 1) that no seat in `taken` has: one of the
// free voices that fit the name, else any free voice, and only when every
// voice is taken a plain draw. A chosen entry keeps its voice.
int pickFreeVoice(int entry, bool femaleName, int voiceGame, const std::vector<int>& taken, bool own,
                  kt::RandomStream& random);

// The voice preview of the options dialog: a changed voice says the game's
// word, at most once per 300 ms; 0 ("Zufällig") says nothing.
class TVoicePreview {
 public:
  // The sample to play for seat 1..10 now showing voice `value` (empty: none).
  std::string step(int seat, int value, bool on, uint32_t now, int voiceGame, int gameKind);

 private:
  int lastSpoken_[11] = {};
  uint32_t lastTick_ = 0;
};
// The sample that voice `value` says in the options of a game ("1\\18"); empty
// for games without a word.
std::string voicePreviewSample(int voiceGame, int gameKind, int value);
