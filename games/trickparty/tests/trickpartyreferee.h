#pragma once
// What the referees of the two four-seat party games read alike: the cards of
// a pile as it lies, and the Augen of cards counted from the rules (Ace 11,
// Ten 10, King 4, Ober/Queen 3, Unter/Jack 2), not from the game's own code.
#include <algorithm>
#include <set>
#include <string>

#include "core/cards.h"
#include "core/piles.h"

namespace trickreferee {

inline int countOf(int p) { return pileAt(p).count; }
inline TCard cardAt(int p, int i) { return pileCardAt(pileAt(p), i).code; }

inline THand pileCards(int p) {
  THand h{};
  for (int i = 1; i <= countOf(p); ++i) handaddk(h, cardAt(p, i));
  return h;
}

inline int points(TCard c) {
  switch (c.t) {
    case rkAce: return 11;
    case rkTen: return 10;
    case rkKing: return 4;
    case rkQueen: return 3;
    case rkJack: return 2;
    default: return 0;
  }
}

inline int augen(const THand& h) {
  int s = 0;
  for (int i = 1; i <= h.anz; ++i) s += points(handAt(h, i));
  return s;
}

// While a card is asked for: the trick on the table is the trick the game
// keeps, one card per seat, and the hands of at most handSize cards shrink
// evenly, so no seat plays out of turn. The fault, or "".
inline std::string trickFault(const THand& trickList, int trickPile, int handSize) {
  if (trickList.anz != countOf(trickPile)) return "the trick list and the trick pile differ";
  std::set<int> seats;
  for (int i = 1; i <= trickList.anz; ++i)
    if (!seats.insert(handAt(trickList, i).nr).second) return "a seat played twice to one trick";
  int lo = handSize, hi = 0;
  for (int s = 1; s <= 4; ++s) lo = std::min(lo, countOf(s)), hi = std::max(hi, countOf(s));
  if (hi - lo > 1) return "the hands differ by more than one card";
  return {};
}

}  // namespace trickreferee
