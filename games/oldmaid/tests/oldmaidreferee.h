#pragma once
// The referee of whole Old Maid matches, written from the rules: the deal's
// counts, only true pairs laid down, the last card's holder losing, and
// each seat's plate naming the pair it laid down last.
#include <string>

#include "core/cards.h"
#include "core/central.h"
#include "core/infopanel.h"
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
  int pairs[7] = {};  // pair pile sizes at the last look
  int lastPair[7] = {};  // the rank each seat laid down last, until it draws or is drawn from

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
    if (std::string p = plates(); !p.empty()) return p;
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
    for (int& p : pairs) p = 0;
    for (int& r : lastPair) r = 0;
  }

  // Each seat's plate names the pair it laid down last until it draws or is
  // drawn from; none once the game is over. Not looked at while a pair is on
  // its way down (the seat has said its rank before the cards land).
  std::string plates() {
    for (int s = 1; s <= players; ++s) {
      const int p = oldmaidPairPile(s);
      if (countOf(p) > pairs[s]) lastPair[s] = cardAt(p, countOf(p)).t;
      pairs[s] = countOf(p);
    }
    const TGameState& g = cg.gs;
    const bool laying = (g.subPhase == 1 || g.subPhase == 4) && g.stepState >= 1 && g.stepState <= 3;
    if (g.phase != phPlay || laying) return {};
    const bool over = g.stepState == 99;
    const TInfoPanelView& v = infoPanelView();
    for (int s = 1; s <= players; ++s) {
      const int rank = over ? 0 : lastPair[s];
      const std::string want = rank > 0 ? "?" + oldmaidPairPlate(rank) : "";
      const bool shown = v.seatLabelShown[size_t(s)];
      if (shown != (rank > 0) || (shown && v.seatLabel[size_t(s)] != want))
        return "seat " + std::to_string(s) + "'s plate reads \"" + (shown ? v.seatLabel[size_t(s)] : "") +
               "\", not \"" + want + "\"";
    }
    return {};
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
    lastPair[gainer] = lastPair[loser] = 0;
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
