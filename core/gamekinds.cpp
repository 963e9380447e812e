/*
 * Answers questions about a game kind from one constant table. Lookups by number index it through
 * gameKindInfo, and the helpers here turn its nullptr into a neutral value; the lookup by name
 * scans the rows. The indexing relies on compile-time checks that row position equals kind number.
 */
#include "core/gamekinds.h"

#include <array>

namespace {

constexpr std::array<TGameKindInfo, 18> kKinds = {{
    {gkMauMau, "crazyeights", "crz", "f_maumau_name", "", 4, gkMauMau},
    {gkTolb, "tolb", "tlz", "f_tolb_name", "", 4, gkTolb},
    {gkSchwimmen, "schwimmen", "swi", "", "Schwimmen", 4, gkSchwimmen},
    {gkRomme, "rummy", "rum", "f_romme_name", "", 4, gkRomme},
    {gkCanasta, "canasta", "can", "f_canasta_name", "", 4, gkCanasta},
    {gkDoppelkopf, "doppelkopf", "dok", "", "Doppelkopf", 4, gkDoppelkopf},
    {gkSchafkopf, "schafkopf", "shk", "", "Schafkopf", 4, gkSchafkopf},
    {gkSchnapsen, "schnapsen", "snp", "", "Schnapsen", 2, gkSchnapsen},
    {gkPoker, "poker", "pok", "", "Texas Hold`em Poker", 6, gkPoker},
    {gkBlackjack, "blackjack", "bjk", "f_blackjack_name", "", 4, gkBlackjack},
    {gkSechsundsechzig, "66", "66_", "", "Sechsundsechzig", 2, gkSchnapsen},
    {gkSiebzehnUndVier, "17und4", "174", "", "17 und 4", 4, gkBlackjack},
    {gkJass, "jass", "jas", "", "Jass", 4, gkJass},
    {gkHearts, "hearts", "hts", "f_hearts_name", "", 4, gkHearts},
    {gkGinRummy, "ginrummy", "gin", "f_ginrummy_name", "", 2, gkRomme},
    {gkWar, "war", "war", "f_war_name", "", 2, gkWar},
    {gkGoFish, "gofish", "gof", "f_gofish_name", "", 4, gkGoFish},
    {gkOldMaid, "oldmaid", "oma", "f_oldmaid_name", "", 4, gkOldMaid},
}};

// A single step through runsAs must reach a kind that runs as itself: row 14 names 3 and row 3
// names 3, which passes, while a variant of a variant stops the build.
constexpr bool rowsInKindOrder() {
  for (size_t k = 0; k < kKinds.size(); ++k)
    if (kKinds[k].kind != k || kKinds[kKinds[k].runsAs].runsAs != kKinds[k].runsAs) return false;
  return true;
}
static_assert(kKinds.size() + 1 == kGameKindCount && rowsInKindOrder());

}  // namespace

std::span<const TGameKindInfo> gameKinds() { return kKinds; }

const TGameKindInfo* gameKindInfo(int kind) {
  return kind >= 0 && kind < int(kKinds.size()) ? &kKinds[size_t(kind)] : nullptr;
}

std::string_view gameInternalName(int kind) {
  const TGameKindInfo* g = gameKindInfo(kind);
  return g ? g->internalName : std::string_view();
}

// The match is exact, and a variant's name gives its own number: "66" gives 10, not 7.
int gameKindByName(std::string_view name) {
  for (const TGameKindInfo& g : kKinds)
    if (g.internalName == name) return g.kind;
  return -1;
}

int defaultPlayers(int kind) {
  const TGameKindInfo* g = gameKindInfo(kind);
  return g ? g->defaultPlayers : 4;
}

// A kind without a row comes back unchanged, so 18 stays 18, still a valid index into the 19
// module slots.
int runningKind(int kind) {
  const TGameKindInfo* g = gameKindInfo(kind);
  return g ? g->runsAs : kind;
}
