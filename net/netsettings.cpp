/*
 * Turns the option rows of the net dialog into texts and counts, and packs the chosen options and
 * seats into one settings string that can be read back. buildUniInfo and parseUniInfo share a
 * fixed layout: eight row digits, then three digits for each of eight seats, then the game name
 * from index 32. Parsing needs the game kind, because player count and points are read out of the
 * option texts with leadingNumber. The server functions look up short letter-and-digit keys in a
 * restriction string, and applyRefreshSettings turns speed bytes into delays. No state is kept
 * here apart from constant tables, so results depend on the arguments.
 */
#include "net/netsettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text.h"

namespace {

constexpr int kTolb = 1;
constexpr int kCanasta = 4;

// A choice is numbered from 1 and sits at index choice - 1; an empty list means the row offers
// nothing.
struct Row {
  const char* title;
  std::vector<const char*> choices;
};

const Row& timeRow() {
  static const Row r{"Zeitbegrenzung",
                     {"Kein Zeitlimit", "5 Sek. pro Zug", "10 Sek. pro Zug", "15 Sek. pro Zug", "20 Sek. pro Zug",
                      "30 Sek. pro Zug", "60 Sek. pro Zug"}};
  return r;
}

// Index 0 and row 2 are empty placeholders that keep the row number usable as index; row 2 comes
// from timeRow for both games. A null result means an unknown game or a row outside 1..8, whereas
// Canasta's row 8 is a real row with no title and no choices. Reordering choices changes what the
// digits in the settings text mean.
const Row* rowOf(int gameKind, int row) {
  static const Row canasta[9] = {
      {"", {}},
      {"Spielerzahl", {"2 Spieler", "3 Spieler", "4 Spieler", "5 Spieler", "6 Spieler"}},
      {"", {}},
      {"Spielen bis",
       {"2500 Punkte", "4000 Punkte", "5000 Punkte", "6000 Punkte", "7500 Punkte", "10000 Punkte", "15000 Punkte"}},
      {"Teammodus", {"Ohne Teams", "2er Teams"}},
      {"Sonderregeln",
       {"Ohne Sonderregel", "Wilde Canastas erlaubt", "Rote 3 immer positiv", "Neg. Wertung ohne Can.",
        "Ablagest. immer eingefr."}},
      {"Kartensätze", {"2 Sätze (104+4)", "3 Sätze (156+6)"}},
      {"Nächster Geber",
       {"Letzter Spieler", "Gewinner", "Verlierer", "Uhrzeigersinn", "Gegen Uhrzeigersinn", "wie 1. Geber"}},
      {"", {}},
  };
  static const Row tolb[9] = {
      {"", {}},
      {"Spielerzahl", {"3 Spieler"}},
      {"", {}},
      {"Anzahl Spiele",
       {"1 Spiel", "3 Spiele", "6 Spiele", "12 Spiele", "18 Spiele", "24 Spiele", "30 Spiele", "48 Spiele",
        "60 Spiele"}},
      {"Kontra erlauben", {"Ohne Kontra", "Mit Kontra", "Mit Kontra und Re", "Kont.,Re,Sup,Hirsch"}},
      {"Niemand reizt", {"Einpassen", "Ramsch"}},
      {"Bockrunde",
       {"Keine Bockrunden", "Nach 60:60", "Nach verlor. Kontra", "Nach Grand Hand", "Nach Spiel über 100"}},
      {"Ramschrunde",
       {"Keine Ramschrunden", "Nach 60:60", "Nach verlor. Kontra", "Nach Grand Hand", "Nach Spiel über 100"}},
      {"Sonderregeln",
       {"Keine Sonderregel", "Mit Rum", "Mit Spitze", "Grand zählt nur 20", "Mit Buben schieben",
        "Ramsch:Tolb an l.Stich"}},
  };
  if (row < 1 || row > 8) return nullptr;
  if (gameKind != kTolb && gameKind != kCanasta) return nullptr;
  if (row == 2) return &timeRow();
  return gameKind == kTolb ? &tolb[row] : &canasta[row];
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digit `offset` places after the first occurrence of `key`, -1 when absent.
int digitAfter(std::string_view letters, std::string_view key, size_t offset) {
  // Only the first occurrence counts, and the characters between key and digit are not checked.
  // With key "x3" and offset 3, "x3=7" gives 7. A single digit is read, so "x3=12" gives 1.
  const size_t p = letters.find(key);
  if (p == std::string_view::npos || p + offset >= letters.size()) return -1;
  const char c = letters[p + offset];
  return isDigit(c) ? c - '0' : -1;
}

std::string rowKey(char letter, int row) { return std::string(1, letter) + std::to_string(row); }

}  // namespace

std::string netOptionText(int gameKind, int row, int choice) {
  const Row* r = rowOf(gameKind, row);
  // An unknown row answers the count query with "0", so a caller that converts the text to a
  // number still gets one.
  if (!r) return choice == -1 ? "0" : "";
  if (choice == 0) return kt::cp(r->title);
  if (choice == -1) return std::to_string(r->choices.size());
  if (choice < 1 || choice > static_cast<int>(r->choices.size())) return "";
  return kt::cp(r->choices[static_cast<size_t>(choice - 1)]);
}

int netOptionCount(int gameKind, int row) {
  const Row* r = rowOf(gameKind, row);
  return r ? static_cast<int>(r->choices.size()) : 0;
}

int leadingNumber(std::string_view text) {
  auto number = [](std::string_view s) -> int {
    // Nine digits are at most 999,999,999, which fits an int, so the sum below cannot overflow.
    if (s.empty() || s.size() > 9) return -1;
    int v = 0;
    for (char c : s) {
      if (!isDigit(c)) return -1;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::max(0, number(text));
  // "2500 Punkte" ends here with 2500. "Nach 60:60" goes on to the second word, which is no pure
  // number because of the colon, and gives 0.
  if (int v = number(text.substr(0, blank)); v >= 0) return v;
  std::string_view rest = text.substr(blank + 1);
  // Without a further blank, find returns npos and the whole remainder is kept.
  rest = rest.substr(0, rest.find(' '));
  return std::max(0, number(rest));
}

// Statuses 4 and 5 swap places on the way to digits 6 and 5, so this is not simply status + 1. An
// unknown status is written as 4, the digit of status 3, and therefore reads back as 3.
int seatKindDigit(int status) {
  switch (status) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 5: return 5;
    case 4: return 6;
    default: return 4;
  }
}

int seatStatusOfKind(int digit) {
  switch (digit) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 5;
    case 6: return 4;
    // -1 marks a digit that is no kind, since 0 is itself a valid status.
    default: return -1;
  }
}

std::string buildUniInfo(const TNetSettings& s, const uint8_t status[9], const uint8_t substitute[9]) {
  std::string t;
  for (int row = 1; row <= 8; ++row) {
    int choice = s.rows[row];
    // Choice 0 would make parseUniInfo look up the row's title, "Spielerzahl", and arrive at 0
    // players.
    if (row == 1 && choice == 0) choice = 1;
    // Clamping to one digit keeps the later offsets fixed; a two-digit value would shift the seat
    // table and the name.
    t += static_cast<char>('0' + std::clamp(choice, 0, 9));
  }
  for (int seat = 1; seat <= 8; ++seat) {
    t += static_cast<char>('0' + seatKindDigit(status[seat]));
    t += static_cast<char>('0' + std::clamp(s.seatChoice[seat], 0, 9));
    t += substitute[seat] ? '1' : '0';
  }
  t += s.gameName.substr(0, 32);
  return t;
}

bool parseUniInfo(int gameKind, std::string_view text, tUniRegelStruktur& out) {
  // Eight row digits and 8 * 3 seat digits make 32. A text of exactly that length is valid and has
  // an empty game name.
  if (text.size() < 32) return false;
  for (size_t i = 0; i < 32; ++i)
    if (!isDigit(text[i])) return false;
  // Filled apart from `out` and copied at the end. On success that replaces the whole structure,
  // so a hostName set earlier is cleared.
  tUniRegelStruktur r;
  for (int row = 1; row <= 8; ++row) r.rows[row] = text[static_cast<size_t>(row - 1)] - '0';
  r.players = leadingNumber(netOptionText(gameKind, 1, r.rows[1]));
  // This stays the choice number, not seconds: 3 stands for "10 Sek. pro Zug".
  r.timeLimit = r.rows[2];
  r.points = leadingNumber(netOptionText(gameKind, 3, r.rows[3]));
  for (int seat = 1; seat <= 8; ++seat) {
    // Seat 3, for example, has its kind at 8 + 3 * 2 = 14, followed by its choice and substitute
    // flag. Kinds 5 and 6 enter none of the three counts.
    const int kind = text[static_cast<size_t>(8 + 3 * (seat - 1))] - '0';
    if (kind == 1) ++r.computers;
    if (kind == 2 || kind == 3) ++r.humans;
    if (kind == 4) ++r.open;
  }
  r.gameName = std::string(text.substr(32, 32));
  out = r;
  return true;
}

std::string uniInfoLine(int gameKind, const tUniRegelStruktur& r, const std::string& spielers) {
  // Names over 20 characters shrink to 18 plus two dots, so the name part stays within 20.
  std::string line = r.gameName.size() > 20 ? r.gameName.substr(0, 18) + ".. (" : r.gameName + " (";
  line += std::to_string(r.humans + r.computers) + "/" + std::to_string(r.players) + spielers + ", ";
  line += netOptionText(gameKind, 2, r.timeLimit) + ", " + netOptionText(gameKind, 3, r.rows[3]) + ")";
  return line;
}

// The digit stands two places after the first "s": "s=4" gives 4. A missing entry counts as 0,
// unlike the row functions below, which return -1 so that a given 0 stays distinct.
int serverSLimit(std::string_view letters) { return std::max(0, digitAfter(letters, "s", 2)); }
bool serverLocksRow(std::string_view letters, int row) {
  return letters.find(rowKey('d', row)) != std::string_view::npos;
}
bool serverHidesRow(std::string_view letters, int row) {
  return letters.find(rowKey('b', row)) != std::string_view::npos;
}
int serverRowValue(std::string_view letters, int row) { return digitAfter(letters, rowKey('x', row), 3); }
int serverRowFixed(std::string_view letters, int row) { return digitAfter(letters, rowKey('f', row), 3); }
int serverRowInitial(std::string_view letters, int row) { return digitAfter(letters, rowKey('i', row), 3); }

// Counts hidden rows above `row`, not the row itself, and starts at 1 for tolb. With "b1b3", row 4
// and tolb set the result is 1 + 2 = 3.
int countHiddenRows(std::string_view letters, int row, bool tolb) {
  int n = tolb ? 1 : 0;
  for (int r = 1; r < row; ++r) n += serverHidesRow(letters, r) ? 1 : 0;
  return n;
}

void applyRefreshSettings(const uint8_t b[9], bool poker, TSpeedSettings& s) {
  // A byte of 128 or more leaves the current value as it is.
  if (b[3] < 128) s.speed = b[3];
  if (b[4] < 128) s.displayTime = b[4];
  if (b[5] < 128) s.dealing = b[5];
  if (b[6] < 128) s.pokerFast = b[6];
  // Without this flag the four levels are stored but step and delays keep their old values.
  if (b[7] != 1) return;
  static const int steps[6] = {5, 10, 16, 22, 28, 44};
  static const int delays[6][2] = {{1600, 2800}, {1200, 1700}, {800, 1000}, {500, 620}, {140, 400}, {20, 50}};
  // Uses the stored level, which may come from an earlier call; a level outside 1..6 leaves the
  // step alone.
  if (s.speed >= 1 && s.speed <= 6) s.step = steps[s.speed - 1];
  if (s.displayTime >= 1 && s.displayTime <= 6) {
    s.delay1 = delays[s.displayTime - 1][0];
    s.delay2 = delays[s.displayTime - 1][1];
    if (poker && s.displayTime == 4) {
      // Level 4 becomes 725 and 899 instead of 500 and 620. Both were just reloaded from the
      // table, so repeated calls do not multiply the factor again.
      s.delay1 = static_cast<int32_t>(std::lround(s.delay1 * 1.45));
      s.delay2 = static_cast<int32_t>(std::lround(s.delay2 * 1.45));
    }
  }
}
