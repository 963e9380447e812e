#pragma once
// The referee of whole Schwimmen matches: it values the hands from the rules
// and checks every result against them.
#include <algorithm>
#include <string>

#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "core/results.h"
#include "games/schwimmen/schwimmen.h"
#include "testsupport/refereedmatches.h"

namespace schwimmenref {

inline int countOf(int p) { return pileAt(p).count; }
inline TCard cardAt(int p, int i) { return pileCardAt(pileAt(p), i).code; }

// A hand's worth in tenths, written from the rules.
inline int worth(int pile, bool threeOfAKind) {
  auto points = [](int t) { return t == rkAce ? 11 : t == rkNine ? 9 : t == rkEight ? 8 : t == rkSeven ? 7 : 10; };
  int best = 0;
  for (int suit = 1; suit <= 4; ++suit) {
    int sum = 0;
    for (int i = 1; i <= countOf(pile); ++i)
      if (cardAt(pile, i).f == suit) sum += points(cardAt(pile, i).t);
    best = std::max(best, 10 * sum);
  }
  if (threeOfAKind && countOf(pile) == 3 && cardAt(pile, 1).t == cardAt(pile, 2).t && cardAt(pile, 2).t == cardAt(pile, 3).t)
    best = std::max(best, cardAt(pile, 1).t == rkAce ? 310 : 305);
  return best;
}

struct Referee {
  int players = 4;
  bool positive = true, triple = true;
  int games = 0, knacks = 0, knocks = 0;
  std::string fault;
  // The turns of the deal: who had the last one, who knocked, and how many came after.
  int lastTurn = 0, knocker = 0, turnsAfterKnock = 0;
  bool asking = false;

  void newDeal() { lastTurn = knocker = turnsAfterKnock = 0, asking = false; }

  // The seats take their turns round the table; the seat that knocked has no further turn.
  std::string turns() {
    const TGameState& g = cg.gs;
    const bool asked = g.decisionPending && g.phase == phPlay &&
                       (g.q.question == kSchwimmenTurnQuestion || g.q.question == kSchwimmenTurnAllQuestion);
    const bool newTurn = asked && !asking;
    asking = asked;
    if (knocker == 0 && schwimmenRegion().knocked) knocker = lastTurn;
    if (!newTurn) return {};
    const int seat = g.akspieler;
    if (lastTurn != 0 && seat != lastTurn % players + 1)
      return "seat " + std::to_string(seat) + " took the turn after seat " + std::to_string(lastTurn);
    if (knocker != 0 && ++turnsAfterKnock >= players) return "seat " + std::to_string(seat) + " had a turn after the knock came round";
    lastTurn = seat;
    return {};
  }

  std::string look() {
    if (!fault.empty()) return fault;
    if (std::string t = turns(); !t.empty()) return t;
    const kt::TTableCards cards = kt::countTableCards(
        kt::tablePiles(), [](TCard c) { return c.t > 8 ? std::string("not a Schwimmen card") : std::string(); });
    if (!cards.fault.empty()) return cards.fault;
    if (cg.gs.cardsMoving != 0) return {};
    if (cards.count != 32) return std::to_string(cards.count) + " cards on the table";
    // A seat asked for its turn holds three cards, and three lie on the table.
    if (cg.gs.decisionPending && cg.gs.phase == phPlay && cg.gs.q.question == kSchwimmenTurnQuestion) {
      for (int s = 1; s <= players; ++s)
        if (countOf(s) != 3) return "seat " + std::to_string(s) + " holds " + std::to_string(countOf(s)) + " cards";
      if (countOf(kSchwimmenTable) != 3) return "the table holds " + std::to_string(countOf(kSchwimmenTable));
    }
    return {};
  }

  void gameOver(const TGameResult& r) {
    ++games;
    if (!fault.empty()) return;
    int lo = 1000, hi = 0;
    for (int s = 1; s <= players; ++s) lo = std::min(lo, worth(s, triple)), hi = std::max(hi, worth(s, triple));
    for (int s = 1; s <= players; ++s) {
      const int expected = positive ? (worth(s, triple) == hi ? 1 : 0) : (worth(s, triple) == lo ? -1 : 0);
      if (r.points[s] != expected) fault = "seat " + std::to_string(s) + " scores " + std::to_string(r.points[s]);
    }
    if (hi == 310) ++knacks;
    else if (!schwimmenRegion().knocked) fault = "a game ended without a knock or a 31";
    else if (turnsAfterKnock != players - 1)
      fault = "a game ended " + std::to_string(turnsAfterKnock) + " turns after the knock";
    else ++knocks;
  }
};

}  // namespace schwimmenref
