#pragma once
// The settings of a network game: the option rows of the net dialog for Tolb
// and Canasta, the settings text uniInfo the host sends to everybody (the
// chosen options and the seat table), its parsed form, the option letters a
// lobby server uses to restrict the rows, and the speed settings of REFRESH.
#include <cstdint>
#include <string>
#include <string_view>

struct tUniRegelStruktur {
  int32_t timeLimit = 0;      // choice of row 2
  int32_t players = 0;        // leading number of the row-1 text
  int32_t points = 0;         // leading number of the row-3 text
  int32_t rows[9] = {};       // 1..8
  int32_t computers = 0;
  int32_t humans = 0;
  int32_t open = 0;
  std::string hostName;
  std::string gameName;
};

// The net dialog's values the direct-play object keeps: the game whose rows
// apply, the shown choice of each option row and seat row (1-based), the game
// name, and the parsed copy of the last settings text.
struct TNetSettings {
  int32_t gameKind = 1;   // Tolb 1, Canasta 4
  int32_t rows[9] = {0, 1, 1, 1, 1, 1, 1, 1, 1};
  int32_t seatChoice[9] = {};
  std::string gameName;
  tUniRegelStruktur parsed;
};

// Option rows: choice 0 the title, -1 the number of choices as text, 1.. a choice.
std::string netOptionText(int gameKind, int row, int choice);
int netOptionCount(int gameKind, int row);
// The number before the first blank, else the number after it, else 0.
int leadingNumber(std::string_view text);

// Seat kind digits of uniInfo from a seat status and back (0 when the digit is no kind).
int seatKindDigit(int status);
int seatStatusOfKind(int digit);

// Builds uniInfo from the rows, the seats' statuses and substitute flags
// (index 1..8) and the game name (at most 32 characters).
std::string buildUniInfo(const TNetSettings& s, const uint8_t status[9], const uint8_t substitute[9]);
// False, leaving `out` untouched, when a digit is missing or not a digit.
bool parseUniInfo(int gameKind, std::string_view text, tUniRegelStruktur& out);
// The list line of a found game; `spielers` is the text of "f_spielers".
std::string uniInfoLine(int gameKind, const tUniRegelStruktur& r, const std::string& spielers);

// Option letters of a lobby server entry.
int serverSLimit(std::string_view letters);
bool serverLocksRow(std::string_view letters, int row);
bool serverHidesRow(std::string_view letters, int row);
int serverRowValue(std::string_view letters, int row);
int serverRowFixed(std::string_view letters, int row);
int serverRowInitial(std::string_view letters, int row);
int countHiddenRows(std::string_view letters, int row, bool tolb);

// Speed settings a relay server sends in REFRESH (seatBytes 3..7).
struct TSpeedSettings {
  int32_t speed = 0, displayTime = 0, dealing = 0, pokerFast = 0;
  int32_t step = 0, delay1 = 0, delay2 = 0;
};
void applyRefreshSettings(const uint8_t seatBytes[9], bool poker, TSpeedSettings& s);
