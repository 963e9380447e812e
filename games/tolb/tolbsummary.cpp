/*
 * Builds one line of text about the deal just played from the shared game state, which it reads
 * without changing. The dealer and the three seats' bids come first, then one of three endings: a
 * deal that was passed out, a Ramsch, or a game with a declarer. The first two return early, so
 * the code after them deals with declarer games.
 */
#include "games/tolb/tolbsummary.h"

#include "games/tolb/tolbenv.h"

namespace {

const char* typeName(int32_t type) {
  switch (type) {
    case tgClubs: return "Kreuz";
    case tgSpades: return "Pik";
    case tgHearts: return "Herz";
    case tgDiamonds: return "Karo";
    case tgNull: return "Null";
    case tgGrand: return "Grand";
    case tgRamsch: return "Ramsch";
    case 14: return "kein Spiel";
    default: return "?";
  }
}

const char* levelName(int level) {
  switch (level) {
    case tlSchneider: return " Schneider";
    case tlSchneiderAnnounced: return " Schneider angesagt";
    case tlSchwarz: return " Schwarz";
    case tlSchwarzAnnounced: return " Schwarz angesagt";
    case tlOuvert: return " offen";
    // A level without a text adds nothing; the others bring their own leading space, so the caller
    // joins them without a separator.
    default: return "";
  }
}

const char* kontraName(int32_t kontra) {
  switch (kontra) {
    case tkKontra: return ", Kontra";
    case tkRe: return ", Re";
    case tkSup: return ", Sup";
    case tkHirsch: return ", Hirsch";
    default: return "";
  }
}

}  // namespace

std::string tolbDealSummary() {
  TTolbGame& g = tolbGame();
  std::string s = "dealer " + std::to_string(tolbRegion().dealer) + ", bids";
  for (int seat = 1; seat <= 3; ++seat) s += bidOf(g, seat) > 0 ? " " + std::to_string(bidOf(g, seat)) : " -";
  if (g.gameType == tgAllPassed) return s + ", all passed";
  if (g.ramsch) {
    s += ", Ramsch";
    if (g.pushCount > 0) s += " pushed " + std::to_string(g.pushCount) + "x";
    // In a Ramsch, declarer is the seat the result is about: the loser, or with won set the seat
    // that made the Durchmarsch.
    s += g.won ? ", Durchmarsch by seat " : ", lost by seat ";
    return s + std::to_string(g.declarer) + " with " + std::to_string(g.declarerAugen) + " Augen, " +
           std::to_string(g.points);
  }
  s += ", seat " + std::to_string(g.declarer) + ": " + typeName(g.gameType);
  if (g.gameType == tgNone) s += std::string(" (") + typeName(g.overbidGameType) + " overbid)";
  if (g.hand) s += " Hand";
  if (g.widowShown) s += " Rum";
  s += levelName(g.level);
  s += kontraName(g.kontra);
  s += g.won ? ", won" : ", lost";
  return s + " with " + std::to_string(g.declarerAugen) + " Augen, " + std::to_string(g.points);
}
