#pragma once
// The game-name tables and the naming sets of suits, ranks and game types, and
// the product configuration they hang on. Filled once while the dialogs are
// built, after the text tables are loaded: every text key is looked up through
// the given fragment source. Texts are cp1252 bytes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/gamekinds.h"

constexpr int kGameKinds = kGameKindCount;  // TGameKind 0..18, 18 = no game
constexpr size_t kGameNameCapacity = 50;

// Indexed by game kind 0..18; entry 18 stays empty.
extern std::string gameDisplayNames[kGameKinds];
extern std::string gameInternalNames[kGameKinds];
extern std::string gameCodes[kGameKinds];

// The game kind the product offers (18: the whole collection), and the
// layouts of the main menu's game grid: two of ten games (A one row lower
// than C), one of six, and the one of all eighteen.
extern uint8_t voicegame;
extern uint8_t gameLayoutA, gameLayoutB, gameLayoutC, gameLayoutAll;

// The edition the program runs as, chosen at start: one game, or the
// collection (game 18) with one of the grids.
enum class TGameGrid : uint8_t { none, all, tenA, tenC, six };
struct TEdition {
  uint8_t game = gkNone;
  TGameGrid grid = TGameGrid::all;
  bool operator==(const TEdition&) const = default;
};
// The edition of this run; the whole collection unless a start switch or
// KARTENTISCH_EDITION names another. Read by setProductConfiguration.
extern TEdition productEdition;
// "collection", "ten", "ten-a", "six", or a game's internal name ("tolb",
// "hearts", "66", ...: that game alone); nothing for any other text.
std::optional<TEdition> editionByName(std::string_view name);
// The names editionByName knows, for messages: "collection|ten|...".
std::string editionNames();

using TFragmentSource = std::function<std::string(std::string_view key)>;

// Sets voicegame to the edition's game and decides the game-grid layout flags.
void setProductConfiguration();
// Fills the three game-name tables (kinds 0..17; display names cut to 50).
void fillGameNames(const TFragmentSource& fragment);
// While a variant runs as its base game (17 und 4, Sechsundsechzig, Gin
// Rummy), the variant's names stand in the base game's entries, so the window,
// the help book and the hints go by the variant.
void copyGameNames(int to, int from);
// Puts the base games' own names back (the game's end).
void resetGameNames(const TFragmentSource& fragment);
// Fills rankNames and gameTypeNames (core/cardnames.h) for the five naming sets.
void fillNamingSets(const TFragmentSource& fragment);
