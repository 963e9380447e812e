/*
 * Holds the tables of game, suit and rank names and the edition settings behind the main menu. An
 * edition name is parsed into a TEdition; once that stands in productEdition,
 * setProductConfiguration derives voicegame and the grid flags from it. Names come from the game
 * list and from texts fetched through the caller's fragment source. A variant's names may
 * overwrite its base game's entry, and resetGameNames rebuilds that entry from the list, not from
 * a saved copy.
 */
#include "app/nametables.h"

#include <array>

#include "core/cardnames.h"
#include "core/gamekinds.h"
#include "platform/text.h"

std::string gameDisplayNames[kGameKinds];
std::string gameInternalNames[kGameKinds];
std::string gameCodes[kGameKinds];

uint8_t voicegame = 1;
uint8_t gameLayoutA = 0, gameLayoutB = 0, gameLayoutC = 0, gameLayoutAll = 0;
TEdition productEdition;

namespace {

// Texts are cp1252, one byte per character, so a cut at 50 bytes cannot split a character.
std::string cut(std::string s) {
  if (s.size() > kGameNameCapacity) s.resize(kGameNameCapacity);
  return s;
}

// Rank codes 1..14: Seven, Eight, Nine, Jack, Queen, King, Ten, Ace, Two..Six, Joker.
void setRanks(int set, const std::array<std::string, 14>& byCode) {
  // Codes start at 1 but the array at 0: code 4, the jack, is byCode[3].
  for (int r = 1; r <= 14; ++r) rankNames[set][r] = byCode[r - 1];
}

}  // namespace

namespace {

struct TNamedGrid {
  std::string_view name;
  TGameGrid grid;
};
constexpr TNamedGrid kGrids[] = {
    {"collection", TGameGrid::all}, {"ten", TGameGrid::tenC}, {"ten-a", TGameGrid::tenA}, {"six", TGameGrid::six}};

}  // namespace

std::optional<TEdition> editionByName(std::string_view name) {
  for (const TNamedGrid& g : kGrids)
    if (name == g.name) return TEdition{gkNone, g.grid};
  const int kind = gameKindByName(name);
  // Checked before the cast below: a kind of -1 would become 255, which setProductConfiguration
  // takes for the collection.
  if (kind < 0 || kind >= gkNone) return std::nullopt;
  return TEdition{uint8_t(kind), TGameGrid::none};
}

std::string editionNames() {
  std::string out;
  for (const TNamedGrid& g : kGrids) out += std::string(g.name) + "|";
  for (const TGameKindInfo& g : gameKinds()) out += std::string(g.internalName) + "|";
  // Drops the last separator; the grid names alone ensure that the string is not empty here.
  out.pop_back();
  return out;
}

void setProductConfiguration() {
  const bool collection = productEdition.game >= gkNone;
  voicegame = collection ? uint8_t(gkNone) : productEdition.game;
  gameLayoutA = gameLayoutB = gameLayoutC = gameLayoutAll = 0;
  if (collection) {
    gameLayoutA = productEdition.grid == TGameGrid::tenA;
    gameLayoutB = productEdition.grid == TGameGrid::six;
    gameLayoutAll = productEdition.grid == TGameGrid::all;
  }
  // Layout C is the fallback for tenC and for a collection whose grid is none, so a collection
  // always gets a layout. A single game leaves all four flags at 0.
  if (voicegame == 18 && !gameLayoutA && !gameLayoutB && !gameLayoutAll) gameLayoutC = 1;
}

void fillGameNames(const TFragmentSource& fragment) {
  // Kinds missing from gameKinds() are not written below, so they must be emptied here.
  for (int k = 0; k < kGameKinds; ++k) {
    gameDisplayNames[k].clear();
    gameInternalNames[k].clear();
    gameCodes[k].clear();
  }
  for (const TGameKindInfo& g : gameKinds()) {
    gameDisplayNames[g.kind] = cut(g.displayKey.empty() ? std::string(g.fixedName) : fragment(g.displayKey));
    gameInternalNames[g.kind] = g.internalName;
    gameCodes[g.kind] = g.code;
  }
}

// The overwritten names are not kept, and a kind out of range leaves the tables untouched.
void copyGameNames(int to, int from) {
  if (to < 0 || to >= kGameKindCount || from < 0 || from >= kGameKindCount) return;
  gameDisplayNames[to] = gameDisplayNames[from];
  gameInternalNames[to] = gameInternalNames[from];
  gameCodes[to] = gameCodes[from];
}

// Finds each base through its variants, whose runsAs differs from their own kind. The base is
// rewritten whether or not a variant's names stand there, so a repeated call does no harm.
void resetGameNames(const TFragmentSource& fragment) {
  for (const TGameKindInfo& g : gameKinds()) {
    if (g.runsAs == g.kind) continue;
    const TGameKindInfo* base = gameKindInfo(g.runsAs);
    if (!base) continue;
    gameDisplayNames[base->kind] = cut(base->displayKey.empty() ? std::string(base->fixedName) : fragment(base->displayKey));
    gameInternalNames[base->kind] = base->internalName;
    gameCodes[base->kind] = base->code;
  }
}

void fillNamingSets(const TFragmentSource& fragment) {
  for (int s = 0; s <= kNamingSets; ++s) {
    for (auto& n : rankNames[s]) n.clear();
    for (auto& n : gameTypeNames[s]) n.clear();
  }
  // Keys such as "f_de_könig" contain an umlaut and are converted to cp1252 before the lookup.
  const auto f = [&](std::string_view utf8Key) { return fragment(kt::cp(utf8Key)); };

  // Suit names of sets 1 and 2.
  const char* suitKeys[2][4] = {
      {"f_franz_farbname_kreuz", "f_franz_farbname_pik", "f_franz_farbname_herz", "f_franz_farbname_karo"},
      {"f_de_farbname_kreuz", "f_de_farbname_pik", "f_de_farbname_herz", "f_de_farbname_karo"}};
  for (int s = 1; s <= 2; ++s)
    for (int suit = 1; suit <= 4; ++suit) gameTypeNames[s][suit] = f(suitKeys[s - 1][suit - 1]);

  // Tolb and Jass game types, sets 1..3 only.
  const std::pair<int, const char*> types[] = {
      {0, "Überreizt"},  {10, "Null"},      {11, "Grand"},          {12, "Ramsch"},
      {14, "Kein Spiel"}, {15, "Obenabe"}, {16, "Undenufe"},       {17, "Slalom"},
      {18, "Slalom Obenabe"}, {19, "Slalom Undenufe"}};
  for (int s = 1; s <= 3; ++s)
    for (const auto& [entry, name] : types) gameTypeNames[s][entry] = kt::cp(name);

  // The order follows the rank codes, not the card values: "10" comes after the king as code 7,
  // and "2" is code 9.
  const auto picture = [&](const char* prefix) {
    const std::string p(prefix);
    return std::array<std::string, 14>{"7", "8", "9", f(p + "bube"), f(p + "dame"), f(p + "könig"),
                                       "10", f(p + "as"), "2", "3", "4", "5", "6", f(p + "joker")};
  };
  setRanks(1, picture("f_franz_"));
  setRanks(2, picture("f_de_"));

  // Sets 3 to 5 borrow their suits, so this must run after the suit loop above has filled sets 1
  // and 2.
  for (int suit = 1; suit <= 4; ++suit) {
    gameTypeNames[3][suit] = gameTypeNames[1][suit];
    gameTypeNames[4][suit] = gameTypeNames[2][suit];
    gameTypeNames[5][suit] = gameTypeNames[2][suit];
  }

  setRanks(3, picture("f_en_"));
  const auto plural = [&](const char* r) { return f(std::string("f_plural_") + r); };
  setRanks(4, {plural("7"), plural("8"), plural("9"), plural("bube"), plural("dame"), plural("könig"),
               plural("10"), plural("as"), plural("2"), plural("3"), plural("4"), plural("5"), plural("6"),
               plural("joker")});
  setRanks(5, {"7", "8", "9", "Jack", "Queen", "King", "10", "Ace", "2", "3", "4", "5", "6", "Joker"});
}
