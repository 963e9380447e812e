#pragma once
// The referee of whole Go Fish matches, written from the rules: every card
// once on the table, books of one rank, and the books counted as the points.
#include <string>

#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "core/results.h"
#include "games/gofish/gofish.h"
#include "testsupport/refereedmatches.h"

namespace gofishref {

inline int countOf(int p) { return pileAt(p).count; }
inline TCard cardAt(int p, int i) { return pileCardAt(pileAt(p), i).code; }

struct Referee {
  int players = 4;
  int bookSize = 4;
  bool emptyEnds = false;
  int refill = 0;  // cards an empty hand draws at its turn: 0, 1 or a full hand
  int games = 0, books = 0, refills = 0;
  std::string fault;
  // A turn that began without cards, until it is settled.
  int emptySeat = 0, stockThen = 0;

  std::string look() {
    if (!fault.empty()) return fault;
    const kt::TTableCards cards = kt::countTableCards(kt::tablePiles());
    if (!cards.fault.empty()) return cards.fault;
    if (cg.gs.cardsMoving != 0) return {};
    if (cards.count != 52) return std::to_string(cards.count) + " cards on the table";
    // A book pile holds whole books of one rank each.
    for (int s = 1; s <= players; ++s) {
      const int p = gofishBookPile(s);
      for (int i = 1; i <= countOf(p); ++i)
        if (cardAt(p, i).t != cardAt(p, (i - 1) / bookSize * bookSize + 1).t) return "a book of two ranks";
    }
    return emptyHand();
  }

  bool allEmpty() const {
    for (int s = 1; s <= players; ++s)
      if (countOf(s) > 0) return false;
    return true;
  }

  // A seat whose turn comes without cards: the game ends (when an empty hand
  // ends it, or nobody holds cards and none are drawn), or it draws one card
  // and passes the turn, or a new hand and keeps it, or passes without drawing.
  std::string emptyHand() {
    const TGameState& g = cg.gs;
    if (emptySeat == 0) {
      if (g.phase == phPlay && g.subPhase == 2 && g.stepState != 99 && g.akspieler >= 1 && g.akspieler <= players &&
          countOf(g.akspieler) == 0) {
        emptySeat = g.akspieler;
        stockThen = countOf(kGoFishStock);
      }
      return {};
    }
    const int seat = emptySeat;
    if (g.stepState == 99 || g.phase != phPlay) {
      emptySeat = 0;
      if (emptyEnds || allEmpty()) return {};
      return "the game ended when seat " + std::to_string(seat) + " had no cards";
    }
    if (g.akspieler == seat && g.subPhase == 2) return {};
    emptySeat = 0;
    ++refills;
    if (emptyEnds) return "the game went on after seat " + std::to_string(seat) + " ran out of cards";
    const int drawn = countOf(seat), keeps = g.akspieler == seat;
    const int expected = std::min(stockThen, refill);
    if (drawn != expected)
      return "seat " + std::to_string(seat) + " drew " + std::to_string(drawn) + " cards, not " + std::to_string(expected);
    if (keeps != (refill > 1 && expected > 0)) return "seat " + std::to_string(seat) + (keeps ? " kept" : " lost") + " the turn";
    return {};
  }

  void gameOver(const TGameResult& r) {
    ++games;
    if (!fault.empty()) return;
    int most = 0, winner = 1, total = 0;
    for (int s = 1; s <= players; ++s) {
      const int b = countOf(gofishBookPile(s)) / bookSize;
      if (countOf(gofishBookPile(s)) % bookSize != 0) fault = "a book pile with a broken book";
      if (r.points[s] != b) fault = "seat " + std::to_string(s) + " scores " + std::to_string(r.points[s]) + " for " + std::to_string(b) + " books";
      if (b > most) most = b, winner = s;
      total += b;
    }
    books += total;
    if (fault.empty() && r.winner != winner) fault = "winner " + std::to_string(r.winner) + ", not " + std::to_string(winner);
    // A game that ran out of cards has every card in a book.
    int inHands = countOf(kGoFishStock);
    for (int s = 1; s <= players; ++s) inHands += countOf(s);
    if (fault.empty() && inHands == 0 && total * bookSize != 52) fault = "cards lost from the books";
  }
};

}  // namespace gofishref
