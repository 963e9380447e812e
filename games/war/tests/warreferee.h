#pragma once
// The referee of whole War matches, written from the rules: every card stays
// on the table, each haul goes to the higher turned card, and the wars counted
// from the hauls agree with the result.
#include <algorithm>
#include <set>
#include <string>

#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "core/results.h"
#include "games/war/war.h"

namespace warref {

// War's order, written out again: Two lowest, Ace, then the Joker highest.
inline int rankValue(int t) {
  static const int order[] = {0, 14, 15, 16, 18, 19, 20, 17, 21, 9, 10, 11, 12, 13, 22};
  return t >= 1 && t <= 14 ? order[t] : 0;
}

inline int countOf(int p) { return pileAt(p).count; }
inline TCard top(int p) { return pileCardAt(pileAt(p), countOf(p)).code; }

// What the referee remembers between two looks at the table.
struct Referee {
  int deckSize = 52;
  int warsLimit = 3;
  int tally[3] = {};
  int war[3] = {}, won[3] = {}, hand[3] = {};
  TCard lastTop[3] = {};
  bool dealt = false;
  int games = 0, hauls = 0, warsFought = 0, doubleWars = 0;
  std::string fault;

  void newDeal() {
    tally[1] = tally[2] = 0;
    dealt = false;
    snapshot();
  }
  void snapshot() {
    for (int s = 1; s <= 2; ++s) {
      war[s] = countOf(warWarPile(s));
      won[s] = countOf(warWonPile(s));
      hand[s] = countOf(s);
      lastTop[s] = war[s] > 0 ? top(warWarPile(s)) : TCard{};
    }
  }

  std::string look() {
    if (!fault.empty()) return fault;
    // Every card lies once on the hands, won piles, war piles or the deck.
    std::set<int> seen;
    int n = 0;
    for (int p : {1, 2, 7, 8, 11, 15, 16})
      for (int i = 1; i <= countOf(p); ++i) {
        const TCard c = pileCardAt(pileAt(p), i).code;
        if (c.t == 0) continue;
        ++n;
        if (c.t != rkJoker && !seen.insert(c.t * 10 + c.f).second) return "a card lies twice";
      }
    if (cg.gs.cardsMoving == 0 && n != deckSize) return std::to_string(n) + " cards on the table";
    if (countOf(kWarDeck) == 0 && countOf(1) + countOf(2) > 0) dealt = true;
    const int nowWar1 = countOf(warWarPile(1)), nowWar2 = countOf(warWarPile(2));
    if ((war[1] > 0 || war[2] > 0) && nowWar1 == 0 && nowWar2 == 0) {
      // A haul was collected: the higher last card takes it.
      const int haul = war[1] + war[2];
      int winner = countOf(warWonPile(1)) - won[1] >= haul ? 1 : countOf(warWonPile(2)) - won[2] >= haul ? 2 : 0;
      if (winner == 0) return "a haul of " + std::to_string(haul) + " went nowhere";
      const int v1 = war[1] ? rankValue(lastTop[1].t) : 0, v2 = war[2] ? rankValue(lastTop[2].t) : 0;
      if (v1 != v2 && winner != (v1 > v2 ? 1 : 2))
        return "seat " + std::to_string(winner) + " took a haul its card did not win";
      ++hauls;
      if (haul > 2) {
        ++warsFought;
        const int o = (haul + 2) / 4 / 2;
        tally[winner] += o < 2 ? 1 : o;
        doubleWars += o >= 2;
      }
    }
    // No card is turned once a seat has won enough wars.
    if (warsLimit > 0 && std::max(tally[1], tally[2]) >= warsLimit && (nowWar1 > war[1] || nowWar2 > war[2]))
      return "a card was turned after the wars limit was reached";
    snapshot();
    return {};
  }

  void gameOver(const TGameResult& r) {
    ++games;
    if (!fault.empty()) return;
    if (r.points[1] != tally[1] || r.points[2] != tally[2])
      fault = "result " + std::to_string(r.points[1]) + ":" + std::to_string(r.points[2]) + ", counted " +
              std::to_string(tally[1]) + ":" + std::to_string(tally[2]);
    else if (r.winner != (tally[2] > tally[1] ? 2 : 1))
      fault = "winner " + std::to_string(r.winner);
    const bool outOfCards = countOf(1) + countOf(7) + countOf(15) == 0 || countOf(2) + countOf(8) + countOf(16) == 0;
    const bool limitReached = warsLimit > 0 && std::max(tally[1], tally[2]) >= warsLimit;
    if (fault.empty() && !outOfCards && !limitReached) fault = "the game ended without a reason";
  }
};

}  // namespace warref
