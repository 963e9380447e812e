/*
 * Forms card names and labels from the text tables, and fills and shuffles the shoe in pile 11.
 * Table reads go through rankText and suitText, which check the rank or suit but not the set, so
 * callers pass currentNamingSet() or the fixed row 1.
 */
#include "core/cardnames.h"

#include "core/cardhooks.h"
#include "core/cards.h"

std::string rankNames[kNamingSets + 1][21];
std::string gameTypeNames[kNamingSets + 1][31];

namespace {

const std::string& rankText(int set, int rank) {
  if (rank < 0 || rank > 20) cardRangeError("rankname");
  return rankNames[set][rank];
}

const std::string& suitText(int set, int suit) {
  if (suit < 0 || suit > 30) cardRangeError("cardname");
  return gameTypeNames[set][suit];
}

// Codes such as 155 lie above 127; the step through uint8_t keeps them as one text byte.
char symbol(int code) { return static_cast<char>(static_cast<uint8_t>(code)); }

void shortName(int rank, int suit, std::string& out) {
  out.clear();
  const std::string& name = rankText(1, rank);
  // An empty table entry leaves just the suit symbol.
  if (!name.empty()) out += name[0];
  out += symbol(151 + suit);
}

int32_t buildDeck(int ranks) {
  const int decks = cardHooks().deckCount();
  // No decks means nothing is written and the shoe keeps its old records.
  if (decks <= 0) return 0;
  const int total = decks * ranks * 4;
  if (total > kPileCapacity) cardRangeError(ranks == 13 ? "builddeck52" : "builddeck32");
  TSpieler& shoe = pileAt(11);
  int i = 0;
  for (int d = 1; d <= decks; ++d)
    for (int r = 1; r <= ranks; ++r)
      for (int s = 1; s <= 4; ++s) {
        // Records start at 1: with 13 ranks the second deck begins at record 53.
        TCard& code = pileCardAt(shoe, ++i).code;
        code.t = static_cast<uint8_t>(r);
        code.f = static_cast<uint8_t>(s);
      }
  return total;
}

}  // namespace

int currentNamingSet() {
  const int set = cardHooks().namingSet();
  return set >= 1 && set <= kNamingSets ? set : 1;
}

void rankname(int rank, std::string& out) { out = rankText(currentNamingSet(), rank); }

void cardname(TCard card, std::string& out) {
  const int set = currentNamingSet();
  out = suitText(set, card.f);
  out += ' ';
  out += rankText(set, card.t);
}

void cardshortname(TCard card, std::string& out) { shortName(card.t, card.f, out); }

void cardshortname2(TCard16 card16, std::string& out) { shortName(card16.t, card16.f, out); }

void cardlabel(TCard card, std::string& out) {
  const int set = currentNamingSet();
  out.clear();
  out += symbol((set == 2 ? 155 : 151) + card.f);
  out += ' ';
  const std::string& name = rankText(set, card.t);
  out += name.substr(0, card.t == rkTen ? 2 : 1);
}

int32_t builddeck52() { return buildDeck(13); }

int32_t builddeck32() { return buildDeck(8); }

void shuffleshoe() { shufflepile(pileAt(11)); }

void shufflepile(TSpieler& pile) {
  // The pile's own hand field is the workspace, so whatever it held before is lost.
  piletohand(pile);
  handshuffle(pile.hand);
  handtopile(pile);
}
