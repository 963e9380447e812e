/*
 * Supplies the built-in opponent names and turns the sex of a first name into a voice number.
 * checkmaedel splits a double name and puts each part to isFemaleName; the pick functions take
 * such an answer as femaleName and draw within the limits set by the two voice counts. The preview
 * stands apart and remembers per seat what was last shown. Until Setnames has run, surnames holds
 * empty strings and surnameCount is 0.
 */
#include "app/opponentnames.h"

#include <algorithm>
#include <system_error>

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/userfiles.h"

namespace fs = std::filesystem;

std::array<std::string, 21> surnames;
int32_t surnameCount = 0;

void Setnames() {
  static const char* const kFemale[30] = {
      "Anna",   "Birgit", "Claudia", "Doris",  "Elke",    "Frieda", "Gabi",    "Heike",   "Ilse",    "Jutta",
      "Karin",  "Lena",   "Monika",  "Nina",   "Petra",   "Renate", "Sabine",  "Tanja",   "Ute",     "Vera",
      "Waltraud", "Yvonne", "Zita",  "Andrea", "Bettina", "Carola", "Dagmar",  "Erika",   "Gisela",  "Helga"};
  static const char* const kMale[30] = {
      "Anton",  "Bernd",  "Christian", "Dieter", "Erich", "Frank",  "Georg",  "Heinz",  "Ingo",   "Jürgen",
      "Klaus",  "Lothar", "Manfred",   "Norbert", "Otto", "Peter",  "Rainer", "Stefan", "Thomas", "Uwe",
      "Volker", "Werner", "Xaver",     "Bruno",  "Emil",  "Fritz",  "Gerd",   "Horst",  "Karl",   "Ludwig"};
  static const char* const kSurnames[21] = {
      "Müller", "Schmidt", "Schneider", "Fischer", "Weber",  "Meyer",  "Wagner",
      "Becker", "Schulz",  "Hoffmann",  "Koch",    "Bauer",  "Richter", "Klein",
      "Wolf",   "Neumann", "Schwarz",   "Krüger",  "Hofmann", "Hartmann", "Lange"};
  surnameCount = 21;
  firstNameCount = 30;
  for (int i = 0; i < 30; ++i) {
    firstNames[i] = kt::cp(kFemale[i]);
    // The male half starts at a fixed offset of 30, so "Anna" lands at 0 and "Anton" at 30. Entry
    // 60 of the table is not written.
    firstNames[30 + i] = kt::cp(kMale[i]);
  }
  for (int i = 0; i < 21; ++i) surnames[i] = kt::cp(kSurnames[i]);
}

namespace {

bool endsWith(const std::string& s, std::string_view tail) {
  // The size test must come first: for a shorter string the unsigned subtraction would wrap round.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool isFemaleName(std::string_view part, const fs::path& userDir, const fs::path& programFolder) {
  const std::string p = kt::upperCp1252(part);
  // The endings are in capitals because the part was raised to upper case above. A match here,
  // such as "Heike" through "IKE", saves reading the list.
  for (std::string_view tail : {"A", "Y", "IE", "INE", "IKE", "ICE", "ETTE", "INDE", "ELLE"})
    if (endsWith(p, tail)) return true;

  std::string text;
  kt::loadUserFile(userDir / "namecheck.txt", programFolder / "data" / "help" / "namecheck.txt",
                   [&](std::string_view bytes) {
                     // Copies the bytes, so the text can still be read after the callback has
                     // returned.
                     text = bytes;
                     return std::string();
                   });
  // No list: no entry matches. Entries end with "#"; every character between belongs to the entry.
  std::string entry;
  // An entry counts only once its "#" is reached, so text after the last "#" is ignored.
  for (const char c : text) {
    if (c != '#') {
      entry += c;
      continue;
    }
    if (kt::upperCp1252(entry) == p) return true;
    entry.clear();
  }
  return false;
}

bool checkmaedel(std::string_view name, const fs::path& userDir, const fs::path& programFolder) {
  const std::string n(name);
  bool female = false;
  size_t start = 0;
  // Every part is tested, as the list is read for each.
  while (true) {
    const size_t dash = n.find('-', start);
    // Without a dash the whole rest is the part. "Karl-Anna" gives "Karl" and then "Anna", whose
    // ending makes the name female.
    const std::string part = n.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
    if (isFemaleName(part, userDir, programFolder)) female = true;
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  return female;
}

int femaleVoiceCount(int voiceGame) { return voiceGame == 6 ? 2 : 3; }
int maleVoiceCount(int voiceGame) { return voiceGame == 6 ? 2 : 3; }

int pickVoice(int entry, bool femaleName, int voiceGame, kt::RandomStream& random) {
  const int f = femaleVoiceCount(voiceGame), m = maleVoiceCount(voiceGame);
  if (entry <= 1) {
    if (femaleName) return 1 + random.below(f);
    // Two voices of each sex give 4 or 5 here, as number 3 is left out; three of each give 4 to 6.
    return f <= 2 ? f + 2 + random.below(m) : f + 1 + random.below(m);
  }
  return f <= 2 && entry >= 3 ? entry : entry - 1;
}

int pickOwnVoice(int entry, bool femaleName, int voiceGame, kt::RandomStream& random) {
  const int f = femaleVoiceCount(voiceGame), m = maleVoiceCount(voiceGame);
  if (entry <= 1) {
    if (femaleName) return 1 + random.below(f);
    return f == 2 ? f + 2 + random.below(m) : f + 1 + random.below(m);
  }
  return f == 2 && entry >= 3 ? f + 2 + random.below(m) : entry - 1;
}

int pickFreeVoice(int entry, bool femaleName, int voiceGame, const std::vector<int>& taken, bool own,
                  kt::RandomStream& random) {
  const auto plainDraw = [&] {
    return own ? pickOwnVoice(entry, femaleName, voiceGame, random) : pickVoice(entry, femaleName, voiceGame, random);
  };
  // A chosen entry skips the check against taken, so two seats can share a voice.
  if (entry > 1) return plainDraw();
  const int f = femaleVoiceCount(voiceGame), m = maleVoiceCount(voiceGame);
  // With two female voices the male ones start after the unused third.
  const int firstMale = f <= 2 ? f + 2 : f + 1;
  std::vector<int> female, male;
  for (int v = 1; v <= f; ++v) female.push_back(v);
  for (int v = firstMale; v < firstMale + m; ++v) male.push_back(v);
  const auto freeOf = [&taken](const std::vector<int>& pool) {
    std::vector<int> out;
    for (int v : pool)
      if (std::find(taken.begin(), taken.end(), v) == taken.end()) out.push_back(v);
    return out;
  };
  std::vector<int> free = freeOf(femaleName ? female : male);
  // With voiceGame 6, a female name and voices 1 and 2 taken, the search widens to all voices and
  // draws from 4 and 5.
  if (free.empty()) {
    std::vector<int> all = female;
    all.insert(all.end(), male.begin(), male.end());
    free = freeOf(all);
  }
  if (free.empty()) return plainDraw();
  return free[size_t(random.below(int(free.size())))];
}

std::string voicePreviewSample(int voiceGame, int gameKind, int value) {
  const char* word = gameKind == 6 ? "Weiter" : gameKind == 5 ? "Gesund" : gameKind == 1 ? "18"
                   : gameKind == 8 ? "All in" : gameKind == 3 ? "Romme" : "";
  if (!*word) return {};
  // Returns before the shift below, so value 3 stays "s3" here.
  if (voiceGame == 5) return "s" + std::to_string(value) + "\\" + word;
  // The Schafkopf edition's male voices follow the unused third female one.
  const int folder = voiceGame != 1 && gameKind == 6 && value >= 3 ? value + 1 : value;
  return std::to_string(folder) + "\\" + word;
}

std::string TVoicePreview::step(int seat, int value, bool on, uint32_t now, int voiceGame, int gameKind) {
  if (seat < 1 || seat > 10 || value == lastSpoken_[seat]) return {};
  std::string sample;
  // The unsigned difference stays right when the tick counter wraps round.
  if (now - lastTick_ > 300 && value >= 1 && on) sample = voicePreviewSample(voiceGame, gameKind, value);
  // Every change restarts the wait, even a silent one, and all seats share it. After changes at
  // 1000 and 1200, one at 1450 is still silent, being only 250 after the last.
  lastTick_ = now;
  // Stored even when nothing is played, so a change that fell into the wait is not spoken later.
  lastSpoken_[seat] = value;
  return sample;
}
