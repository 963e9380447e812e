#pragma once
// The one table of the game kinds: everything the shared code knows about a
// game by its kind byte alone. A game's rules, texts and layout live in its
// own folder and reach the core through the module it registers.
#include <cstdint>
#include <span>
#include <string_view>

// TGameKind: one byte; per-game tables have 19 entries indexed by it.
enum TGameKind : uint8_t {
  gkMauMau = 0,
  gkTolb = 1,
  gkSchwimmen = 2,
  gkRomme = 3,
  gkCanasta = 4,
  gkDoppelkopf = 5,
  gkSchafkopf = 6,
  gkSchnapsen = 7,
  gkPoker = 8,
  gkBlackjack = 9,
  gkSechsundsechzig = 10,  // runs as Schnapsen with its flag
  gkSiebzehnUndVier = 11,  // runs as Blackjack with its flag
  gkJass = 12,
  gkHearts = 13,
  gkGinRummy = 14,  // runs as Rommé with its flag
  gkWar = 15,
  gkGoFish = 16,
  gkOldMaid = 17,
  gkNone = 18,
};
constexpr int kGameKindCount = 19;

struct TGameKindInfo {
  TGameKind kind;
  std::string_view internalName;  // names the tutorial scripts, network games and the self-play tool
  std::string_view code;          // three letters of saved games and file names
  std::string_view displayKey;    // text key of the display name, empty when the name is fixed
  std::string_view fixedName;     // display name of every language (cp1252), when displayKey is empty
  int defaultPlayers;             // the table size when none is asked for
  TGameKind runsAs;               // the kind whose module runs it (a variant's base game)
};

// Every game kind 0..17 in kind order (gkNone has no row).
std::span<const TGameKindInfo> gameKinds();
// The row of a kind, or nullptr outside 0..17.
const TGameKindInfo* gameKindInfo(int kind);

// The internal name of a kind; empty outside 0..17.
std::string_view gameInternalName(int kind);
// The kind of an internal name, or -1.
int gameKindByName(std::string_view name);
// The table size a game is played at when none is asked for (4 outside 0..17).
int defaultPlayers(int kind);
// The kind whose module runs a game: the variants 10, 11 and 14 run as 7, 9 and 3.
int runningKind(int kind);
// A variant: a kind that runs as another kind's module with its own flag.
inline bool isVariantKind(int kind) { return runningKind(kind) != kind; }
