#pragma once
// The referee of whole Old Maid matches, written from the rules: the deal's
// counts, only true pairs laid down, and the last card's holder losing.
#include <string>

#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "core/results.h"
#include "games/oldmaid/oldmaid.h"
#include "testsupport/refereedmatches.h"

namespace oldmaidref {

inline int countOf(int p) { return pileAt(p).count; }
inline TCard cardAt(int p, int i) { return pileCardAt(pileAt(p), i).code; }
inline bool sameColour(TCard a, TCard b) { return (a.f <= 2) == (b.f <= 2); }

struct Referee {
  int players = 4;
  bool joker = false, colourPairs = false;
  int deckSize = 49;
  bool dealChecked = false, choose = false;
  int games = 0, draws = 0;
  std::string fault;
  int held[7] = {};  // hand sizes at the last look

  bool isMaid(TCard c) const { return joker ? c.t == rkJoker : (c.t == rkQueen && c.f == sfSpades); }

  std::string look() {
    if (!fault.empty()) return fault;
    const kt::TTableCards cards = kt::countTableCards(kt::tablePiles(), [this](TCard c) -> std::string {
      if (!joker && c.t == rkQueen && c.f != sfSpades) return "a removed queen is in play";
      return {};
    });
    if (!cards.fault.empty()) return cards.fault;
    if (cg.gs.cardsMoving != 0) return {};
    if (cards.count != deckSize) return std::to_string(cards.count) + " cards on the table";
    if (!dealChecked && cg.gs.phase == phPlay && countOf(kOldMaidDeck) == 0) {
      dealChecked = true;
      for (int s = 1; s <= players; ++s) {
        const int expected = deckSize / players + (deckSize % players >= s ? 1 : 0);
        if (countOf(s) != expected)
          return "seat " + std::to_string(s) + " was dealt " + std::to_string(countOf(s)) + " cards, not " + std::to_string(expected);
      }
    }
    if (std::string d = drawnFrom(); !d.empty()) return d;
    for (int s = 1; s <= players; ++s) {
      const int p = oldmaidPairPile(s);
      for (int i = 1; i <= countOf(p); ++i) {
        if (isMaid(cardAt(p, i))) return "the old maid card was laid down";
        if (i % 2 == 0) {
          const TCard a = cardAt(p, i - 1), b = cardAt(p, i);
          if (a.t != b.t) return "a pair of two ranks";
          if (colourPairs && !sameColour(a, b)) return "a pair of two colours";
        }
      }
    }
    return {};
  }

  void newDeal() {
    dealChecked = false;
    for (int& h : held) h = 0;
  }

  // A card drawn from one hand into another: without the choice of whom to
  // draw from, the giver is the first seat before the drawer that held cards.
  std::string drawnFrom() {
    int gainer = 0, loser = 0, changed = 0;
    for (int s = 1; s <= players; ++s) {
      const int d = countOf(s) - held[s];
      if (d == 0) continue;
      ++changed;
      if (d == 1) gainer = s;
      if (d == -1) loser = s;
    }
    const bool draw = changed == 2 && gainer && loser && cg.gs.phase == phPlay && dealChecked;
    int expected = 0;
    const int step = oldmaidRegion().omDirection == 2 ? 1 : -1;
    for (int k = 1; draw && k < players && expected == 0; ++k) {
      const int s = ((gainer - 1 + step * k) % players + players) % players + 1;
      if (held[s] > 0) expected = s;
    }
    for (int s = 1; s <= players; ++s) held[s] = countOf(s);
    if (!draw) return {};
    ++draws;
    if (!choose && loser != expected)
      return "seat " + std::to_string(gainer) + " drew from seat " + std::to_string(loser) + ", not " + std::to_string(expected);
    return {};
  }

  void gameOver(const TGameResult& r) {
    ++games;
    if (!fault.empty()) return;
    int holder = 0, left = 0;
    for (int s = 1; s <= players; ++s) {
      left += countOf(s);
      if (countOf(s) > 0) holder = s;
    }
    if (left != 1) {
      fault = std::to_string(left) + " cards left at the end";
      return;
    }
    if (!isMaid(pileCardAt(pileAt(holder), 1).code)) fault = "the last card is not the old maid card";
    else if (r.winner != holder) fault = "the result names seat " + std::to_string(r.winner) + ", not the holder";
    for (int s = 1; s <= players && fault.empty(); ++s)
      if (r.points[s] != (s == holder ? -1 : 0)) fault = "seat " + std::to_string(s) + " scores " + std::to_string(r.points[s]);
  }
};

}  // namespace oldmaidref
