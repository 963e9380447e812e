#pragma once
// A referee for whole Rommé and Gin Rummy matches, written from the rules and
// not from the game's own code: card points, melds, the smallest Gin deadwood
// by brute force, and a watch over the table that runs after every landing
// and every frame (cards conserved, melds valid, first melds reaching the
// minimum, discards allowed, knocks within the limit) and at every result
// (the points by the rules, the match totals their sum).
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/central.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/cardfixture.h"
#include "table/movequeue.h"
#include "games/romme/romme.h"

namespace rommetest {

// Card points as the rules give them.
inline int rulePoints(TCard c, bool gin, int joker) {
  switch (c.t) {
    case rkJoker: return gin ? 0 : joker;
    case rkAce: return gin ? 1 : 15;
    case rkTen: case rkJack: case rkQueen: case rkKing: return 10;
    case rkSeven: return gin ? 7 : 5;
    case rkEight: return gin ? 8 : 5;
    case rkNine: return gin ? 9 : 5;
    default: return gin ? c.t - rkTwo + 2 : 5;  // Two..Six
  }
}

inline int cardsPoints(const std::vector<TCard>& cards, bool gin, int joker) {
  int sum = 0;
  for (const TCard& c : cards) sum += rulePoints(c, gin, joker);
  return sum;
}

inline std::vector<TCard> pileCards(int pile) {
  const TSpieler& p = pileAt(pile);
  std::vector<TCard> out;
  for (int i = 1; i <= p.count; ++i) out.push_back(pileCardAt(p, i).code);
  return out;
}

inline int handPoints(int seat, bool gin, int joker) { return cardsPoints(pileCards(seat), gin, joker); }

// Place in a run: Two 1 .. King 12, Ace 13 (a low Ace is 0).
inline int runPlace(const TCard& c) {
  switch (c.t) {
    case rkAce: return 13;
    case rkKing: return 12;
    case rkQueen: return 11;
    case rkJack: return 10;
    case rkTen: return 9;
    case rkSeven: return 6;
    case rkEight: return 7;
    case rkNine: return 8;
    default: return c.t - rkTwo + 1;  // Two..Six
  }
}

struct MeldRules {
  bool gin = false;
  bool duplicates = false;  // sets may repeat a card and exceed four
  bool corner = false;      // runs may go King, Ace, Two
};

inline MeldRules tableRules() {
  const TRommeState& r = cg.gs.romme;
  return {r.ginFlag != 0, r.duplicatesInSets != 0, r.roundTheCorner != 0};
}

// A meld in table order: three or more of a rank, or three or more of a suit
// in sequence, with at most one joker standing for a missing card. A low Ace
// only starts a run; a joker never stands for a low Ace; Gin has no high Ace.
inline bool ruleMeld(const std::vector<TCard>& cards, const MeldRules& rules) {
  const int n = int(cards.size());
  int jokers = 0, first = -1;
  for (int i = 0; i < n; ++i) {
    if (cards[size_t(i)].t == rkJoker) ++jokers;
    else if (first < 0) first = i;
  }
  if (n < 3 || jokers > 1 || first < 0) return false;
  bool sameRank = true, sameSuit = true;
  for (const TCard& c : cards) {
    if (c.t == rkJoker) continue;
    sameRank = sameRank && c.t == cards[size_t(first)].t;
    sameSuit = sameSuit && c.f == cards[size_t(first)].f;
  }
  if (sameRank) {
    if (rules.duplicates) return true;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j)
        if (cards[size_t(i)].t != rkJoker && cards[size_t(j)].t != rkJoker && cards[size_t(i)].f == cards[size_t(j)].f)
          return false;
    return n <= 4;
  }
  if (!sameSuit) return false;
  const TCard& anchor = cards[size_t(first)];
  const int start = (anchor.t == rkAce && first == 0) ? 0 : runPlace(anchor) - first;
  if (n > 13 + (rules.corner ? 0 : 1)) return false;
  for (int i = 0; i < n; ++i) {
    int place = start + i;
    if (place < 0) return false;
    if (place > 13) {
      if (!rules.corner) return false;
      place -= 13;
    }
    const TCard& c = cards[size_t(i)];
    if (c.t == rkJoker) {
      if (place == 0) return false;
      continue;
    }
    const bool ace = c.t == rkAce;
    if (ace && place == 0) continue;
    if (ace && rules.gin) return false;
    if (runPlace(c) != place) return false;
  }
  return true;
}

// n cards of a shuffled 52-card deck without jokers.
inline THand randomHand(std::mt19937& rng, int n) {
  std::vector<TCard> deck;
  for (int s = 1; s <= 4; ++s)
    for (int r = 1; r <= 13; ++r) deck.push_back(makecard(r, s));
  std::shuffle(deck.begin(), deck.end(), rng);
  THand h;
  h.anz = 0;
  for (int i = 0; i < n; ++i) handaddk(h, deck[size_t(i)]);
  return h;
}

// Gin Rummy's smallest deadwood: every meld of the hand by brute force over
// its subsets, then every choice of disjoint melds.
inline int bruteDeadwood(const THand& h) {
  const int n = h.anz;
  const MeldRules gin{true, false, false};
  std::vector<uint32_t> melds;
  std::vector<TCard> cards;
  for (uint32_t s = 1; s < (1u << n); ++s) {
    if (__builtin_popcount(s) < 3) continue;
    cards.clear();
    for (int i = 0; i < n; ++i)
      if (s & (1u << i)) cards.push_back(h.k[i]);
    // Subsets come in hand order; a run is tested in rank order.
    std::sort(cards.begin(), cards.end(), [](TCard a, TCard b) {
      return (a.t == rkAce ? 0 : runPlace(a)) < (b.t == rkAce ? 0 : runPlace(b));
    });
    if (ruleMeld(cards, gin)) melds.push_back(s);
  }
  int total = 0;
  for (int i = 0; i < n; ++i) total += rulePoints(h.k[i], true, 0);
  int best = total;
  auto go = [&](auto&& self, size_t from, uint32_t used, int melded) -> void {
    best = std::min(best, total - melded);
    for (size_t m = from; m < melds.size(); ++m) {
      if (melds[m] & used) continue;
      int pts = 0;
      for (int i = 0; i < n; ++i)
        if (melds[m] & (1u << i)) pts += rulePoints(h.k[i], true, 0);
      self(self, m + 1, used | melds[m], melded + pts);
    }
  };
  go(go, 0, 0, 0);
  return best;
}

struct Expected {
  int points[7] = {};
  int winner = 0;
};

// The result of the game that just ended, from the cards left in the hands.
inline Expected expectedResult() {
  const TRommeState& r = cg.gs.romme;
  const bool gin = r.ginFlag != 0;
  Expected e;
  if (gin) {
    if (r.noGame) {
      e.winner = 1;
      return e;
    }
    const int d1 = handPoints(1, true, 0), d2 = handPoints(2, true, 0);
    const int knocker = r.knocker, defender = 3 - knocker;
    const int dk = knocker == 1 ? d1 : d2, dd = knocker == 1 ? d2 : d1;
    if (dd <= dk) {  // the defender wins ties: an undercut
      e.winner = defender;
      e.points[defender] = dk - dd + 25;
    } else {
      e.winner = knocker;
      e.points[knocker] = dd - dk + (pileAt(knocker).count == 0 ? 25 : 0);
    }
    return e;
  }
  // Going out with the whole hand at once (a Hand-Rommé) doubles the penalties.
  const int factor = cg.gs.turnStartCount >= 13 ? 2 : 1;
  e.winner = cg.gs.lastDiscarder;
  for (int s = 1; s <= playerCount; ++s) e.points[s] = -factor * handPoints(s, false, r.jokerPoints);
  return e;
}

inline bool tableAtRest() { return cg.gs.cardsMoving == 0 && moveCount == 0 && cg.gs.phase >= 1; }

// Every card on a hand, the stock, the melds or the discard pile, and every
// meld on the table a meld by the rules.
inline std::string checkTable() {
  if (!tableAtRest()) return {};
  const TRommeState& r = cg.gs.romme;
  const bool gin = r.ginFlag != 0;
  const int deck = gin ? 52 : 55 * r.deckCount;
  int cards = 0;
  for (int s = 1; s <= playerCount; ++s) cards += pileAt(s).count;
  for (int pile : {kRommeStock, kRommeMeldPile, kRommeDiscard}) cards += pileAt(pile).count;
  if (cards != deck) return std::to_string(cards) + " cards on the table, the deck has " + std::to_string(deck);
  const MeldRules rules = tableRules();
  int melded = 0;
  for (int m = 1; m <= kMeldCount; ++m) {
    if (!k12.inUse(m)) continue;
    THand meld;
    k12.meldHand(m, meld);
    melded += meld.anz;
    if (meld.anz > 0 && !ruleMeld(std::vector<TCard>(meld.k, meld.k + meld.anz), rules))
      return "meld " + std::to_string(m) + " is no meld: " + cardtest::text(meld);
  }
  if (melded != pileAt(kRommeMeldPile).count) return "melds hold " + std::to_string(melded) + " of the meld pile's cards";
  return {};
}

// Watches one match after the other; `look` after every landing and frame,
// `gameOver` at every result, `matchEnded` with the report's totals.
class Referee {
 public:
  std::string fault;
  int games = 0, handRommes = 0, knocks = 0, gins = 0, undercuts = 0, noGames = 0;

  std::string look() {
    if (std::string t = checkTable(); !t.empty()) return t;
    if (!tableAtRest()) return {};
    const TGameState& g = cg.gs;
    const TRommeState& r = g.romme;
    const bool gin = r.ginFlag != 0;
    Snapshot now;
    now.phase = g.phase;
    now.discards = pileAt(kRommeDiscard).count;
    now.seat = g.akspieler;
    now.top = now.discards > 0 ? pileCardAt(pileAt(kRommeDiscard), now.discards).code : TCard{};
    now.knockerDiscarded = r.knockerDiscarded;
    for (int s = 1; s <= playerCount; ++s) now.hands[s] = pileCards(s);
    for (int m = 1; m <= kMeldCount; ++m)
      if (k12.inUse(m) && k12.slot(m).owner <= 6) ++now.melds[k12.slot(m).owner];
    std::string f;
    if (before_.phase == 4 && now.phase == 4) f = judgeStep(now, gin);
    before_ = now;
    return f;
  }

  void gameOver(const TGameResult& result) {
    ++games;
    const TRommeState& r = cg.gs.romme;
    const Expected e = expectedResult();
    bool same = e.winner == result.winner;
    for (int s = 1; s <= playerCount; ++s) same = same && e.points[s] == result.points[s];
    if (!same) note("game " + std::to_string(games) + " scored against the rules: " + result.sheetText);
    for (int s = 1; s <= playerCount; ++s) matchSum_[s] += result.points[s];
    if (r.ginFlag) {
      if (r.noGame) {
        ++noGames;
      } else {
        ++knocks;
        gins += pileAt(r.knocker).count == 0;
        undercuts += result.winner != r.knocker;
        if (handPoints(r.knocker, true, 0) > r.knockLimit)
          note("the knocker kept " + std::to_string(handPoints(r.knocker, true, 0)) + " points of deadwood, limit " +
               std::to_string(r.knockLimit));
      }
    } else {
      handRommes += cg.gs.turnStartCount >= 13;
    }
    before_ = Snapshot{};
    taken_ = TCard{};
  }

  // The match totals must be the sum of its games' points.
  void matchEnded(const int32_t* totals) {
    for (int s = 1; s <= playerCount; ++s)
      if (totals[s] != matchSum_[s])
        note("seat " + std::to_string(s) + " totals " + std::to_string(totals[s]) + ", its games add up to " +
             std::to_string(matchSum_[s]));
    std::fill(std::begin(matchSum_), std::end(matchSum_), 0);
    before_ = Snapshot{};
    taken_ = TCard{};
  }

 private:
  struct Snapshot {
    int phase = -1, discards = 0, seat = 0, knockerDiscarded = 0;
    TCard top{};
    std::vector<TCard> hands[7];
    int melds[7] = {};
  };

  void note(const std::string& text) {
    if (fault.empty()) fault = text;
  }

  std::string judgeStep(const Snapshot& now, bool gin) {
    const TRommeState& r = cg.gs.romme;
    // A seat's first melds each reach the minimum on their own.
    if (!gin && r.firstMeldMinimum > 0)
      for (int s = 1; s <= playerCount; ++s) {
        if (before_.melds[s] != 0 || now.melds[s] == 0) continue;
        for (int m = 1; m <= kMeldCount; ++m) {
          if (!k12.inUse(m) || k12.slot(m).owner != s) continue;
          THand meld;
          k12.meldHand(m, meld);
          const int pts = cardsPoints(std::vector<TCard>(meld.k, meld.k + meld.anz), false, r.jokerPoints);
          if (pts < r.firstMeldMinimum)
            return "seat " + std::to_string(s) + " came out with " + cardtest::text(meld) + " (" +
                   std::to_string(pts) + " points)";
        }
      }
    // Rommé: the card taken from the discard pile may not be thrown back in
    // the same turn, unless the seat held a copy of it already (copies are alike).
    if (!gin) {
      const std::vector<TCard>& was = before_.hands[before_.seat];
      if (now.discards == before_.discards - 1 && now.hands[before_.seat].size() == was.size() + 1) {
        taken_ = before_.top;
        twin_ = std::any_of(was.begin(), was.end(), [&](const TCard& c) { return sameFace(c, taken_); });
      } else if (now.discards == before_.discards + 1 && taken_.t != 0 && !twin_ &&
                 sameFace(pileCardAt(pileAt(kRommeDiscard), now.discards).code, taken_)) {
        return "seat " + std::to_string(before_.seat) + " threw back the card it took: " + cardtest::text(taken_);
      }
      if (now.seat != before_.seat) taken_ = TCard{};
    }
    // Gin: the knocking discard leaves a deadwood within the limit.
    if (gin && before_.knockerDiscarded == 0 && now.knockerDiscarded == 1) {
      THand h;
      h.anz = 0;
      for (const TCard& c : now.hands[r.knocker]) handaddk(h, c);
      for (int m = 1; m <= kMeldCount; ++m) {
        if (!k12.inUse(m) || k12.slot(m).owner != r.knocker) continue;
        THand meld;
        k12.meldHand(m, meld);
        for (int i = 1; i <= meld.anz; ++i) handaddk(h, handAt(meld, i));
      }
      const int dw = bruteDeadwood(h);
      if (dw > r.knockLimit)
        return "seat " + std::to_string(r.knocker) + " knocked with " + std::to_string(dw) + " deadwood, limit " +
               std::to_string(r.knockLimit) + ": " + cardtest::text(h);
    }
    return {};
  }

  static bool sameFace(const TCard& a, const TCard& b) { return a.t == b.t && a.f == b.f; }

  Snapshot before_;
  TCard taken_{};  // this turn's card from the discard pile
  bool twin_ = false;
  int32_t matchSum_[7] = {};
};

}  // namespace rommetest
