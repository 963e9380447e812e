// Planned Canasta moves: the move record, and the three greedy searches that
// fill it — the highest-scoring move, going out, and the smallest first meld.
// The searches work on copies of hands and write nothing but their result.
#include <algorithm>
#include <string>

#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/melds.h"
#include "core/piles.h"
#include "games/canasta/canasta.h"

namespace {

// Written into nr to follow one particular card through the pools. It must differ from every
// number handrenumber gives out.
constexpr uint16_t kTopMark = 777;

TCanastaState& st() { return canastaState(); }

// Returns a copy; a change counts only when it is written back with setEntry.
THand entryHand(const TCanastaMove& move, int i) {
  THand h;
  hand64tohand(move.at(i).cards, h);
  return h;
}

// Removes the card with this rank, suit and nr.
bool takeExact(THand& h, TCard c) {
  // nr is compared too, which tells equal cards from different packs apart.
  for (int i = 1; i <= h.anz; ++i)
    if (exactCard(handAt(h, i), c)) {
      handdelat(h, i);
      return true;
    }
  return false;
}

// Removes the first card of this rank and suit.
bool takeSame(THand& h, TCard c) {
  // Ignores nr, because planned cards may carry the top mark or numbers from another hand.
  for (int i = 1; i <= h.anz; ++i)
    if (sameCard(handAt(h, i), c)) {
      handdelat(h, i);
      return true;
    }
  return false;
}

// Cards that h doesn't hold are passed over silently, so this also gives the difference between a
// grown meld and its old cards.
void subtract(THand& h, const THand& cards) {
  for (int i = 1; i <= cards.anz; ++i) takeExact(h, handAt(cards, i));
}

int wildCount(const THand& h) {
  int w = 0;
  for (int i = 1; i <= h.anz; ++i) w += canastaIsWild(handAt(h, i));
  return w;
}

int naturalsOf(const THand& h, int rank) {
  int n = 0;
  for (int i = 1; i <= h.anz; ++i) n += !canastaIsWild(handAt(h, i)) && handAt(h, i).t == rank;
  return n;
}

bool hasMark(const THand& h) {
  for (int i = 1; i <= h.anz; ++i)
    if (handAt(h, i).nr == kTopMark) return true;
  return false;
}

// Takes the hand by value, so a meld can be tried with one more card while the original stays as
// it was.
THand withCard(THand h, TCard c) {
  handaddk(h, c);
  return h;
}

// Returns a card to its pool: wild cards to W, naturals to H.
void toPool(TCard c, THand& H, THand& W) { handaddk(canastaIsWild(c) ? W : H, c); }

bool isThreesMeld(const THand& h) { return h.anz > 0 && handAt(h, 1).t == rkThree && canastaFirstNaturalRank(h) == rkThree; }

// Whether some meld of the side could become a canasta by adding the seat's wild cards.
bool canastaWildsMakeCanasta(int seat) {
  const THand hand = canastaHandOf(seat);
  const int w = wildCount(hand);
  // The strong computer reckons with one card more than it holds: with two wild cards it tries up
  // to three.
  const int extra = canastaSkill(seat) == 3 ? 1 : 0;
  THand melds, cards;
  canastaSideMelds(seat, melds);
  for (int i = 1; i <= melds.anz; ++i) {
    k12.meldHand(handAt(melds, i).nr, cards);
    for (int k = 1; k <= w; ++k) {
      THand t = cards;
      // A two stands for any wild card, since the test depends on their number alone.
      for (int j = 0; j < k + extra; ++j) handaddk(t, makecard(rkTwo, 1));
      if (canastaIsCanastaHand(t)) return true;
    }
  }
  return false;
}

int handCountOf(int seat) { return pileAt(seat).count; }

}  // namespace

// ---- The record ----------------------------------------------------------------------------

void canastaMoveClear(TCanastaMove& move) {
  // Resets the counters only. Old entries stay in memory but can't be reached, since every loop
  // runs to count.
  move.count = 0;
  move.totalPoints = 0;
  move.totalValue = 0;
}

namespace {

// Index 0 appends an entry, any other index replaces an existing one. On false nothing was
// written, so the caller still has to account for the cards.
bool setEntry(TCanastaMove& move, const THand& cards, int target, int index) {
  // A move holds 60 actions of at most 64 cards; more are refused.
  if (cards.anz > kHand64Capacity) return false;
  if (index == 0) {
    if (move.count >= kCanastaMoveEntries) return false;
    index = ++move.count;
  }
  if (index < 1 || index > move.count) return false;
  TCanastaMoveEntry& e = move.at(index);
  handto64(cards, e.cards);
  e.target = static_cast<int16_t>(target);
  // The entry's fields have 16 bits, so the 32-bit sums are limited before they are stored.
  e.points = static_cast<int16_t>(std::clamp<int32_t>(canastaCardPoints(cards), INT16_MIN, INT16_MAX));
  e.value = static_cast<int16_t>(std::clamp<int32_t>(canastaMeldValue(cards, 0), INT16_MIN, INT16_MAX));
  return true;
}

}  // namespace

// Target 0 marks a new meld; a lay-off carries the number of the meld on the table.
bool canastaMoveSetMeld(TCanastaMove& move, const THand& cards, int index) { return setEntry(move, cards, 0, index); }

bool canastaMoveSetLayoff(TCanastaMove& move, const THand& cards, int target, int index) {
  return setEntry(move, cards, target, index);
}

// Later entries move down by one and keep their order. Whoever keeps an index or a parallel array
// must shift it as well.
void canastaMoveRemove(TCanastaMove& move, int index) {
  if (index < 1 || index > move.count) return;
  for (int i = index; i < move.count; ++i) move.at(i) = move.at(i + 1);
  --move.count;
}

void canastaMoveSwap(TCanastaMove& move, int a, int b) {
  if (a < 1 || b < 1 || a > move.count || b > move.count) return;
  std::swap(move.at(a), move.at(b));
}

// Takes the points afresh from the cards, so it has to run after the last change to the entries
// and before totalPoints is compared with a minimum.
void canastaMoveTotals(TCanastaMove& move) {
  move.totalPoints = 0;
  for (int i = 1; i <= move.count; ++i) {
    const THand h = entryHand(move, i);
    move.at(i).points = static_cast<int16_t>(std::clamp<int32_t>(canastaCardPoints(h), INT16_MIN, INT16_MAX));
    move.totalPoints += move.at(i).points;
  }
  move.totalValue = move.totalPoints + (move.count > 0 ? move.at(move.count).value : 0);
}

// Naturals laid first keep a meld valid while it grows card by card. Lay-offs of a two, a king and
// a king onto the same meld become king, king, two: the wild card changes places with the last
// natural after it.
void canastaMoveMoveWildsLast(TCanastaMove& move) {
  for (int i = 1; i <= move.count; ++i) {
    const TCanastaMoveEntry& e = move.at(i);
    if (e.target == 0 || e.cards.anz != 1 || !canastaIsWild(handAt(e.cards, 1))) continue;
    int last = 0;
    for (int j = i + 1; j <= move.count; ++j) {
      const TCanastaMoveEntry& f = move.at(j);
      if (f.target == e.target && f.cards.anz == 1 && !canastaIsWild(handAt(f.cards, 1))) last = j;
    }
    if (last) canastaMoveSwap(move, i, last);
  }
}

// Tells whether the planned move itself brings a canasta, which canastaHasCanasta can't see before
// the cards are laid.
bool canastaScoreCanastaList(const TCanastaMove& move) {
  int added[kMeldCount + 1] = {};
  for (int i = 1; i <= move.count; ++i) {
    const TCanastaMoveEntry& e = move.at(i);
    if (e.target == 0) {
      if (canastaIsCanastaHand(entryHand(move, i))) return true;
    } else if (e.target >= 1 && e.target <= kMeldCount) {
      // Lay-offs are added up per meld, as they come one card at a time: five cards on the table
      // and two lay-offs make seven.
      added[e.target] += e.cards.anz;
    }
  }
  for (int m = 1; m <= kMeldCount; ++m)
    if (added[m] > 0 && k12.inUse(m) && k12.slot(m).count + added[m] >= 7) return true;
  return false;
}

int canastaMoveCardCount(const TCanastaMove& move) {
  int n = 0;
  for (int i = 1; i <= move.count; ++i) n += move.at(i).cards.anz;
  return n;
}

// ---- The meld list ---------------------------------------------------------------------------

void canastaMeldListAppend(TCanastaMeldList& list, const THand& group) {
  // A full list or too large a group is dropped without notice. The lists count from 0, unlike
  // hands and moves.
  if (list.count >= kCanastaMoveEntries || group.anz > kHand64Capacity) return;
  handto64(group, list.groups[list.count]);
  list.values[list.count] = canastaCardPoints(group);
  ++list.count;
}

// position counts from 1, and count + 1 appends. The shift runs from the end so that no group is
// overwritten before it has moved.
void canastaMeldListInsert(TCanastaMeldList& list, const THand& group, int position) {
  if (list.count >= kCanastaMoveEntries || group.anz > kHand64Capacity) return;
  position = std::clamp(position, 1, list.count + 1);
  for (int i = list.count; i >= position; --i) {
    list.groups[i] = list.groups[i - 1];
    list.values[i] = list.values[i - 1];
  }
  handto64(group, list.groups[position - 1]);
  list.values[position - 1] = canastaCardPoints(group);
  ++list.count;
}

void canastaGroupByRank(const THand& hand, TCanastaMeldList& out) {
  out.count = 0;
  THand rest = hand;
  while (rest.anz > 0) {
    THand group;
    // Takes all cards of the rank out of rest, which is what brings the loop to its end.
    handtakerank(rest, handAt(rest, 1).t, group);
    canastaMeldListAppend(out, group);
  }
}

// An insertion sort: dearer cards first, and the smaller group first among equals. Three queens,
// two kings and two aces become aces, kings, queens.
void canastaSortMeldList(const TCanastaMeldList& list, TCanastaMeldList& out) {
  out.count = 0;
  for (int i = 0; i < list.count; ++i) {
    THand g;
    hand64tohand(list.groups[i], g);
    // One card's points rank the whole group, so a large group of cheap cards doesn't overtake a
    // pair of aces.
    const int32_t v = g.anz > 0 ? canastaCardPointsOf(handAt(g, 1)) : 0;
    int pos = out.count + 1;
    for (int j = 0; j < out.count; ++j) {
      const int32_t w = out.groups[j].anz > 0 ? canastaCardPointsOf(handAt(out.groups[j], 1)) : 0;
      if (v > w || (v == w && g.anz < out.groups[j].anz)) {
        pos = j + 1;
        break;
      }
    }
    canastaMeldListInsert(out, g, pos);
  }
}

// ---- The highest-scoring move ------------------------------------------------------------------

void maxzug(int seat, const THand& hand, TCard top, bool takesPile, TCanastaMove& move) {
  // Builds the move step by step from two pools, H for the naturals and W for the wild cards. Each
  // card is in a pool or in an entry, and a step that undoes something must put the cards back. An
  // empty move is the answer when nothing valid is left.
  canastaMoveClear(move);
  TCanastaState& s = st();
  // 1.
  if (top.t == rkTwo || top.t == rkThree || top.t == rkJoker) top = TCard{};
  THand H;
  H.anz = 0;
  // Red threes are no part of a planned move, so they don't enter the pools.
  for (int i = 1; i <= hand.anz; ++i)
    if (!red3(handAt(hand, i))) handaddk(H, handAt(hand, i));
  handrenumber(H);
  if (top.t != 0)
    for (int i = H.anz; i >= 1; --i)
      if (sameCard(handAt(H, i), top)) {
        // Only one copy gets the mark, even if the hand holds more of the same card. The card is
        // searched for in the hand that was passed in.
        handAt(H, i).nr = kTopMark;
        break;
      }
  // Runs parallel to the entries and shows which one uses the top card; every removal has to shift
  // it too.
  bool isTop[kCanastaMoveEntries + 1] = {};
  int threesEntry = 0;
  // 2. Triples and more.
  for (int i = 1; i <= H.anz; ++i) {
    const TCard c = handAt(H, i);
    // A rank the side has already laid is no new meld; its cards wait for the lay-offs in step 9.
    if (canastaIsWild(c) || naturalsOf(H, c.t) < 3 || canastaMeldForRankNoThree(seat, c.t)) continue;
    THand group;
    handtakerank(H, c.t, group);
    if (!canastaMoveSetMeld(move, group, 0)) continue;
    if (top.t != 0 && c.t == top.t) isTop[move.count] = true;
    if (c.t == rkThree) threesEntry = move.count;
    i = 0;  // the hand changed: start again from its first card
  }
  bool anyTop = false;
  for (int i = 1; i <= move.count; ++i) anyTop = anyTop || isTop[i];
  // 3. The top card with a pair and a wild card.
  if (!anyTop && top.t != 0 && naturalsOf(H, top.t) >= 2 && wildCount(H) >= 1 && !canastaMeldForRankNoThree(seat, top.t)) {
    THand e;
    e.anz = 0;
    // Step 2 took the ranks of three and more, so two naturals are left here and one wild card
    // makes the three.
    for (int i = 1; i <= H.anz; ++i)
      if (canastaIsWild(handAt(H, i))) {
        handaddk(e, handdelat(H, i));
        break;
      }
    THand group;
    handtakerank(H, top.t, group);
    handaddhand(e, group);
    if (e.anz != 3 || !ismeldung(e)) canastaAttention("ACHTUNG! Fehler bei Maximalpunktzahlberechnung");
    if (canastaMoveSetMeld(move, e, 0)) isTop[move.count] = true;
  }
  // 4. The wild pool: twos, then jokers; the last card is used first.
  THand W;
  W.anz = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 1; i <= H.anz; ++i)
      if (handAt(H, i).t == (pass == 0 ? rkTwo : rkJoker)) {
        handaddk(W, handdelat(H, i));
        // Deleting moves the next card into this place, so it has to be looked at again.
        --i;
      }
  // 5. Pairs with a wild card: Aces, then ten-point, then five-point ranks.
  static const int passes[3][6] = {{rkAce, 0, 0, 0, 0, 0},
                                   {rkEight, rkNine, rkJack, rkQueen, rkKing, rkTen},
                                   {rkSeven, rkFour, rkFive, rkSix, 0, 0}};
  // The order follows the card points, 20, 10 and 5, so scarce wild cards go to the dearest pairs.
  // Zeros only fill up the rows.
  for (const auto& ranks : passes)
    for (int i = 1; i <= H.anz && W.anz > 0; ++i) {
      const int r = handAt(H, i).t;
      if (std::find(std::begin(ranks), std::end(ranks), r) == std::end(ranks) || r == 0) continue;
      if (naturalsOf(H, r) != 2 || canastaMeldForRankNoThree(seat, r)) continue;
      THand group;
      handtakerank(H, r, group);
      // Taken from the end of W, where the jokers are, so jokers are spent before twos.
      handaddk(group, handdelat(W, W.anz));
      if (!canastaMoveSetMeld(move, group, 0)) {
        for (int j = 1; j <= group.anz; ++j) toPool(handAt(group, j), H, W);
        break;
      }
      i = 0;
    }
  // 6. Wild cards onto the new melds.
  const bool sideCanasta = canastaHasCanasta(seat);
  if (W.anz > 0) {
    const bool tableCanMake = canastaWildsMakeCanasta(seat);
    for (int i = 1; i <= move.count && W.anz > 0; ++i) {
      if (move.at(i).target != 0) continue;
      // Without a limit the loop still ends: either W runs empty or ismeldung refuses one wild
      // card too many.
      const bool unlimited = !tableCanMake && !sideCanasta;
      for (int tries = 0; W.anz > 0 && (unlimited || tries < 10); ++tries) {
        THand t = withCard(entryHand(move, i), handAt(W, W.anz));
        // If a meld on the table could become a canasta, wild cards are held back unless they
        // complete one here. With a canasta already laid, none are added.
        if (!ismeldung(t) || !(canastaIsCanastaHand(t) || !tableCanMake) || sideCanasta) break;
        if (!canastaMoveSetMeld(move, t, i)) break;
        handdelat(W, W.anz);
      }
    }
  }
  // 7. Black threes stay only when the move goes out with a canasta.
  if (threesEntry) {
    // At most one card may be left, the one to discard, and the canasta may be on the table or
    // part of this move.
    const bool goesOut = H.anz + W.anz <= 1 && (sideCanasta || canastaScoreCanastaList(move));
    if (!goesOut) {
      const THand e = entryHand(move, threesEntry);
      for (int j = 1; j <= e.anz; ++j) toPool(handAt(e, j), H, W);
      canastaMoveRemove(move, threesEntry);
      // isTop has one spare element, so reading i + 1 stays inside the array.
      for (int i = threesEntry; i <= move.count; ++i) isTop[i] = isTop[i + 1];
    }
  }
  // 8. A card must stay to be discarded unless the move goes out with a canasta.
  const int pileRest = takesPile ? std::max(0, pileAt(kCanastaDiscard).count - 1) : 0;
  // The cards below the top come into the hand when the pile is taken. With three of them l1 is at
  // least 3, and the rule is met even if H and W are empty.
  auto tooFew = [&] {
    const int l0 = H.anz + W.anz, l1 = l0 + pileRest;
    return l0 <= 1 && l1 <= 1 && !sideCanasta && !canastaScoreCanastaList(move);
  };
  bool undid = false;
  while (move.count > 0 && tooFew()) {
    // Step 9 is skipped after this, because its lay-offs could use up the very cards given back
    // here.
    undid = true;
    bool gave = false;
    // First try to get one card back from a meld of four or more, starting with the last entry.
    // The rest must remain a meld and the marked card must stay in it.
    for (int i = move.count; i >= 1 && !gave; --i) {
      THand e = entryHand(move, i);
      if (e.anz < 4) continue;
      for (int j = 1; j <= e.anz && !gave; ++j) {
        THand rest = e;
        handdelat(rest, j);
        if (handAt(e, j).nr == kTopMark || !ismeldung(rest)) continue;
        toPool(handAt(e, j), H, W);
        canastaMoveSetMeld(move, rest, i);
        move.at(i).target = 0;
        gave = true;
      }
    }
    if (gave) continue;
    // If no meld can spare a card, a whole one goes, but not the one with the top card. Each round
    // returns a card or removes an entry, so the loop ends.
    int drop = 0;
    for (int i = move.count; i >= 1 && !drop; --i)
      if (!isTop[i]) drop = i;
    if (!drop) {
      // Only the meld with the top card is left, and without it the move would have no ground.
      canastaMoveClear(move);
      break;
    }
    const THand e = entryHand(move, drop);
    for (int j = 1; j <= e.anz; ++j) toPool(handAt(e, j), H, W);
    canastaMoveRemove(move, drop);
    for (int i = drop; i <= move.count; ++i) isTop[i] = isTop[i + 1];
  }
  // 9. Lay-offs onto the side's melds, keeping one card.
  if (!takesPile && !undid) {
    THand T = H;
    handaddhand(T, W);
    THand melds;
    canastaSideMelds(seat, melds);
    // The bound of one card is tested in both loops, so something stays to be discarded.
    for (int m = 1; m <= melds.anz && T.anz > 1; ++m) {
      const int meld = handAt(melds, m).nr;
      THand cards;
      k12.meldHand(meld, cards);
      if (cards.anz == 0 || red3(handAt(cards, 1))) continue;
      for (int i = 1; i <= T.anz && T.anz > 1; ++i) {
        const TCard c = handAt(T, i);
        if (black3(c)) continue;
        THand grown = withCard(cards, c);
        if (!ismeldung(grown)) continue;
        THand one;
        one.anz = 0;
        handaddk(one, c);
        if (!canastaMoveSetLayoff(move, one, meld, 0)) break;
        // The next card is tested against the meld as it has grown, which keeps the limit on wild
        // cards right over several lay-offs.
        cards = grown;
        handdelat(T, i);
        --i;
      }
    }
    // T holds what is left of both pools, so W must be emptied or its cards would be counted
    // twice.
    H = T;
    W.anz = 0;
  }
  // 10. The pile is taken only for its top card.
  if (top.t != 0 && (hasMark(H) || hasMark(W))) canastaMoveClear(move);
  // 11.
  canastaMoveTotals(move);
  // A move below the minimum is cleared as a whole. The totals must be fresh at this point.
  if (s.firstMeldMinimum > move.totalPoints) canastaMoveClear(move);
  canastaMoveMoveWildsLast(move);
}

// ---- Going out ------------------------------------------------------------------------------

void fertigzug(int seat, const THand& hand, TCard forcedCard, bool firstMeldPending, TCanastaMove& move) {
  // Looks for a move that leaves at most one card and includes or follows a canasta. The canasta
  // is sought first, then the rest of the hand is used up; any failure leaves the move empty.
  canastaMoveClear(move);
  TCanastaState& s = st();
  // 1.
  THand H = hand;
  handrenumber(H);
  const bool forced = forcedCard.t > 0;
  if (forced) {
    for (int i = H.anz; i >= 1; --i)
      if (sameCard(handAt(H, i), forcedCard)) {
        TCard c = handdelat(H, i);
        c.nr = kTopMark;
        // At the front of the hand the forced card is the first of its rank that the picking
        // functions meet, so it gets used before its equals.
        handinsertk(H, c, 1);
        break;
      }
  }
  // After a draw from the stock the earlier meld takes no part, and step 10 doesn't ask for the
  // minimum either.
  if (s.drawSource == kCanastaStock) firstMeldPending = false;
  // 2. A meld laid earlier this turn takes part as entry 1.
  bool laidThisTurn = false;
  // R is the rank and N the number of the meld laid earlier, P its cards. They are kept so that
  // step 6 can tell new cards from old.
  int R = 0, N = 0;
  THand P;
  P.anz = 0;
  THand melds;
  canastaSideMelds(seat, melds);
  if (firstMeldPending && melds.anz > 0) {
    const int last = handAt(melds, melds.anz).nr;
    k12.meldHand(last, P);
    if (P.anz > 0 && canastaFirstNaturalRank(P) != rkThree && P.anz <= kHand64Capacity) {
      laidThisTurn = true;
      R = canastaMeldRank(P);
      N = last;
      canastaMoveSetMeld(move, P, 0);
    }
  }
  // 3. A canasta first.
  bool canasta = canastaHasCanasta(seat);
  bool entry1Used = false;
  if (!canasta) {
    // The rank with the most naturals has the best chance of a canasta.
    int bestRank = 0, bestCount = -1;
    for (int i = 1; i <= H.anz; ++i) {
      const TCard c = handAt(H, i);
      if (canastaIsWild(c) || c.t == rkThree) continue;
      // The meld on the table counts as three more: two cards of its rank make 5 and beat four of
      // another rank.
      const int n = naturalsOf(H, c.t) + (laidThisTurn && c.t == R ? 3 : 0);
      if (n > bestCount) {
        bestCount = n;
        bestRank = c.t;
      }
    }
    if (bestRank != 0 && laidThisTurn && bestRank == R) {
      // The canasta is picked from hand and meld together; taking P away again leaves the cards
      // that must come from the hand.
      THand both = H;
      handaddhand(both, P);
      THand pick;
      canastaPickCanasta(both, R, pick);
      if (canastaIsCanastaHand(pick)) {
        THand added = pick;
        subtract(added, P);
        for (int i = 1; i <= added.anz; ++i) {
          THand one;
          one.anz = 0;
          handaddk(one, handAt(added, i));
          canastaMoveSetLayoff(move, one, N, 0);
        }
        subtract(H, added);
        canasta = true;
        // These cards are lay-offs already, while entry 1 still shows the old meld. Extending it
        // in step 4 would judge it by too few cards.
        entry1Used = true;
      }
    } else if (bestRank != 0) {
      THand pick;
      canastaPickCanasta(H, bestRank, pick);
      if (canastaIsCanastaHand(pick) && canastaMoveSetMeld(move, pick, 0)) {
        subtract(H, pick);
        canasta = true;
      }
    }
  }
  // 4. Up to three passes.
  for (int pass = 1; pass <= 3 && H.anz > 1; ++pass) {
    for (int i = 1; i <= H.anz; ++i) {
      const TCard c = handAt(H, i);
      // With three cards or fewer a triple is no longer laid, as it would leave nothing to
      // discard.
      if (canastaIsWild(c) || naturalsOf(H, c.t) < 3 || H.anz <= 3) continue;
      // Triples of threes wait for the last pass, so that the other ranks are laid first.
      if (c.t == rkThree && pass < 3) continue;
      THand pick;
      // Picks three cards only; further naturals of the rank are added from the second pass on.
      canastaPickWithWilds(H, c.t, 0, pick);
      if (ismeldung(pick) && canastaMoveSetMeld(move, pick, 0)) {
        subtract(H, pick);
        i = 0;
      }
    }
    if (pass >= 2)
      for (int i = 1; i <= H.anz; ++i) {
        const TCard c = handAt(H, i);
        for (int e = 1; e <= move.count; ++e) {
          // Only new melds grow here. Lay-offs are single cards bound to a meld on the table and
          // are no melds themselves.
          if (move.at(e).target != 0 || (e == 1 && entry1Used)) continue;
          THand t = withCard(entryHand(move, e), c);
          if (!ismeldung(t)) continue;
          if (canastaMoveSetMeld(move, t, e)) {
            handdelat(H, i);
            --i;
          }
          break;
        }
      }
    for (int i = 1; i <= H.anz; ++i) {
      const TCard c = handAt(H, i);
      if (canastaIsWild(c) || naturalsOf(H, c.t) != 2) continue;
      if (c.t == rkThree && pass < 2) continue;
      THand pick;
      canastaPickWithWilds(H, c.t, 0, pick);
      if (ismeldung(pick) && canastaMoveSetMeld(move, pick, 0)) {
        subtract(H, pick);
        i = 0;
      }
    }
  }
  // 5. Lay-offs by the strong computer.
  if (!firstMeldPending && canastaSkill(seat) == 3) {
    sorthand(H, 1, 0, false);
    // Unlike maxzug, this doesn't hold back a last card, because emptying the hand is the aim.
    for (int m = 1; m <= melds.anz; ++m) {
      const int meld = handAt(melds, m).nr;
      THand cards;
      k12.meldHand(meld, cards);
      if (cards.anz == 0 || red3(handAt(cards, 1))) continue;
      for (int i = 1; i <= H.anz; ++i) {
        const TCard c = handAt(H, i);
        if (c.t == rkThree) continue;
        THand grown = withCard(cards, c);
        if (!ismeldung(grown)) continue;
        THand one;
        one.anz = 0;
        handaddk(one, c);
        if (!canastaMoveSetLayoff(move, one, meld, 0)) break;
        cards = grown;
        handdelat(H, i);
        --i;
      }
    }
  }
  // 6. The cards added to the meld laid this turn become lay-offs onto it.
  if (laidThisTurn && move.count >= 1) {
    // Entry 1 holds the old meld and what step 4 added to it. The additions are appended first and
    // the entry is removed after that, so index 1 is still right when it is used; the old cards
    // are not laid a second time.
    THand added = entryHand(move, 1);
    subtract(added, P);
    for (int i = 1; i <= added.anz; ++i) {
      THand one;
      one.anz = 0;
      handaddk(one, handAt(added, i));
      canastaMoveSetLayoff(move, one, N, 0);
    }
    canastaMoveRemove(move, 1);
  }
  // 7.
  if (!canasta || (forced && hasMark(H)) || H.anz > 1) {
    // Fails if there is no canasta, if the forced card is still in the hand or if more than one
    // card is left.
    canastaMoveClear(move);
    return;
  }
  // 8. A meld of black threes goes last.
  for (int i = 1; i < move.count; ++i) {
    const THand e = entryHand(move, i);
    // canastaMeldFault accepts black threes only with at most one card left over, so every other
    // entry has to be laid before them.
    if (move.at(i).target == 0 && e.anz > 0 && black3(handAt(e, 1)) && isThreesMeld(e)) {
      const THand last = entryHand(move, move.count);
      if (!(last.anz > 0 && black3(handAt(last, 1)))) canastaMoveSwap(move, i, move.count);
      break;
    }
  }
  // 9. Consistency with the seat's hand.
  THand pileHand = canastaHandOf(seat);
  // Each planned card is taken out of a fresh copy of the seat's hand, so a card used twice shows
  // up as missing. Rank and suit are compared, since the numbers no longer agree.
  for (int i = 1; i <= move.count; ++i) {
    const THand e = entryHand(move, i);
    for (int j = 1; j <= e.anz; ++j)
      if (!takeSame(pileHand, handAt(e, j))) {
        canastaAttention("ATTENTION! Logical error: \"Fertigzug\" not consistent with player cards: Card is missing");
        canastaMoveClear(move);
        return;
      }
  }
  if (pileHand.anz >= 2) {
    canastaAttention("ATTENTION! Logical error: \"Fertigzug\" not consistent with player cards: Cards count wrong");
    canastaMoveClear(move);
    return;
  }
  // 10.
  canastaMoveMoveWildsLast(move);
  canastaMoveTotals(move);
  // Only a move after taking the pile has to reach the minimum.
  if (s.firstMeldMinimum > move.totalPoints && s.drawSource != kCanastaStock) canastaMoveClear(move);
}

// ---- The smallest first meld -----------------------------------------------------------------

namespace {

// A complete state of the search: the points still missing, the naturals of the key rank in N, the
// wild cards in W and the move so far. Copying it lets an attempt be dropped without undoing
// anything.
struct TMinTrial {
  int32_t missing = 0;
  THand N, W;
  TCanastaMove move;
};

// Adds cards of the pool to entry e one at a time while it stays valid and points are missing.
void extendEntry(TMinTrial& t, int e, THand& pool) {
  // i moves on only past a refused card, since a deletion brings the next card into the same
  // place. Stopping at missing 0 keeps the meld as small as it can be here.
  for (int i = 1; i <= pool.anz && t.missing > 0;) {
    THand grown = withCard(entryHand(t.move, e), handAt(pool, i));
    if (!ismeldung(grown) || grown.anz > kHand64Capacity) {
      ++i;
      continue;
    }
    canastaMoveSetMeld(t.move, grown, e);
    t.missing -= canastaCardPointsOf(handAt(pool, i));
    handdelat(pool, i);
  }
}

}  // namespace

void minzug2(int seat, const THand& hand, TCard forcedCard, TCanastaMove& move) {
  // Starts from what must be laid and adds as little as the minimum needs. If the plan breaks a
  // rule, the turn's maximum move takes its place.
  canastaMoveClear(move);
  TCanastaState& s = st();
  static TMinTrial cur, trial;  // large records: kept off the stack
  // Static records keep their content between calls, so cur must be reset here; trial is
  // overwritten from cur before each use. The function must not be entered again while it runs.
  cur = TMinTrial{};
  canastaMoveClear(cur.move);
  THand H = hand;
  handrenumber(H);
  int32_t counted = 0;
  int keyRank = 0, keyMeld = 0;
  bool laidThisTurn = false;
  THand P;
  P.anz = 0;
  // 1. The key meld.
  THand melds;
  canastaSideMelds(seat, melds);
  // Searches from the latest meld back and stops at the first that isn't made of red threes.
  for (int i = melds.anz; i >= 1; --i) {
    THand cards;
    k12.meldHand(handAt(melds, i).nr, cards);
    if (cards.anz == 0 || red3(handAt(cards, 1)) || cards.anz > kHand64Capacity) continue;
    P = cards;
    canastaMoveSetMeld(cur.move, cards, 0);
    counted += canastaCardPoints(cards);
    keyRank = canastaMeldRank(cards);
    keyMeld = handAt(melds, i).nr;
    laidThisTurn = true;
    break;
  }
  // 2. The forced card.
  if (forcedCard.t > 0) {
    // The suit is passed on so that the forced card itself is picked and not merely one of its
    // rank.
    THand pick;
    canastaPickWithWilds(H, forcedCard.t, forcedCard.f, pick);
    if (ismeldung(pick) && canastaMoveSetMeld(cur.move, pick, 0)) {
      subtract(H, pick);
      counted += canastaCardPoints(pick);
      keyRank = forcedCard.t;
      if (!laidThisTurn) keyMeld = k12.lastMeld(seat) + 1;
    }
  }
  // 3. Pools and candidate groups.
  cur.missing = s.firstMeldMinimum - counted;
  // With a minimum of 50 and 30 points counted above, 20 are still missing.
  cur.N.anz = cur.W.anz = 0;
  THand rest;
  rest.anz = 0;
  for (int i = 1; i <= H.anz; ++i) {
    const TCard c = handAt(H, i);
    // Wild cards and the key rank get pools of their own. Of the others only ranks with two or
    // more cards are kept, as a single natural can't form a meld.
    if (canastaIsWild(c)) handaddk(cur.W, c);
    else if (keyRank != 0 && c.t == keyRank) handaddk(cur.N, c);
    else if (c.t != rkThree && naturalsOf(H, c.t) >= 2) handaddk(rest, c);
  }
  sorthand(cur.W, 1, 0, false);
  TCanastaMeldList groups, sorted;
  canastaGroupByRank(rest, groups);
  canastaSortMeldList(groups, sorted);
  // 5. Extend the key meld.
  const int keyEntry = cur.move.count >= 1 ? (forcedCard.t > 0 ? cur.move.count : 1) : 0;
  // Naturals are tried before wild cards. The attempt counts only if it reaches the minimum alone;
  // otherwise cur stays unchanged and the groups start from it.
  if (cur.missing > 0 && keyEntry) {
    trial = cur;
    extendEntry(trial, keyEntry, trial.N);
    extendEntry(trial, keyEntry, trial.W);
    if (trial.missing <= 0) cur = trial;
  }
  // 6. Groups from the top of the sorted list.
  for (int size = 1; size <= sorted.count && cur.missing > 0; ++size) {
    // Each size begins again from cur, so cards used in a failed attempt are available once more.
    // With 50 missing, a pair of aces and a two bring 60, and size 1 is enough.
    trial = cur;
    int shift = 0;
    for (int b = 1; b <= size && shift + b <= sorted.count; ++b) {
      THand g;
      hand64tohand(sorted.groups[shift + b - 1], g);
      // A pair needs a wild card to become a meld; it is taken from the front of the sorted pool.
      if (g.anz == 2 && trial.W.anz > 0) handaddk(g, handdelat(trial.W, 1));
      // A group that makes no meld is skipped and the next one tried in its place. A wild card it
      // borrowed goes back to the front first.
      while (!ismeldung(g) && shift + b < sorted.count) {
        if (g.anz == 3 && canastaIsWild(handAt(g, 3))) handinsertk(trial.W, handAt(g, 3), 1);
        ++shift;
        hand64tohand(sorted.groups[shift + b - 1], g);
      }
      if (!ismeldung(g)) {
        if (g.anz == 3 && canastaIsWild(handAt(g, 3))) handinsertk(trial.W, handAt(g, 3), 1);
        break;
      }
      if (!canastaMoveSetMeld(trial.move, g, 0)) break;
      trial.missing -= canastaCardPoints(g);
    }
    if (trial.missing <= 0) {
      cur = trial;
      break;
    }
    for (int e = 1; e <= trial.move.count && trial.missing > 0; ++e) {
      // N holds cards of the key rank, so it can serve entry 1 only, while wild cards may go onto
      // any entry.
      if (e == 1) extendEntry(trial, e, trial.N);
      extendEntry(trial, e, trial.W);
    }
    if (trial.missing <= 0) {
      cur = trial;
      break;
    }
  }
  move = cur.move;
  int32_t missing = cur.missing;
  // 7. Cards added to a meld laid earlier this turn become lay-offs onto it.
  if (laidThisTurn && move.count >= 1) {
    // The old meld was entry 1 only for the search. What was added to it becomes lay-offs, and the
    // entry itself goes last.
    THand added = entryHand(move, 1);
    subtract(added, P);
    for (int i = 1; i <= added.anz; ++i) {
      THand one;
      one.anz = 0;
      handaddk(one, handAt(added, i));
      canastaMoveSetLayoff(move, one, keyMeld, 0);
    }
    canastaMoveRemove(move, 1);
  }
  // 8. Checks; a move that breaks a rule gives way to the turn's maximum move.
  const int handCount = handCountOf(seat);
  // The first pass checks the planned move and may replace it with s.maxMove, the second checks
  // that substitute. s.maxMove must therefore be filled before this function is called.
  for (int pass = 1; pass <= 2; ++pass) {
    canastaMoveTotals(move);
    if (move.count > 0 || s.drawSource == kCanastaDiscard) {
      THand pileHand = canastaHandOf(seat);
      bool missingCard = false;
      for (int i = 1; i <= move.count && !missingCard; ++i) {
        const THand e = entryHand(move, i);
        for (int j = 1; j <= e.anz && !missingCard; ++j) missingCard = !takeSame(pileHand, handAt(e, j));
      }
      if (missingCard) {
        if (pass == 2) canastaAttention("ACHTUNG! Logikfehler: Minzug2 nicht konsistent mit Spielerkarten: Karte fehlt");
        else {
          move = s.maxMove;
          canastaMoveTotals(move);
          // The substitute is measured with the points already laid this turn, in the same way as
          // short_ below.
          missing = s.firstMeldMinimum - (s.pointsThisTurn + move.totalPoints);
          continue;
        }
      }
    }
    const int cards = canastaMoveCardCount(move);
    const bool empty = move.count == 0 && s.drawSource == kCanastaDiscard;
    const bool all = cards >= handCount;
    // One card left means going out after the discard, which needs a canasta on the table or in
    // this move.
    const bool oneLeft = handCount - cards == 1 && !canastaScoreCanastaList(move) && !canastaHasCanasta(seat);
    const bool short_ = s.pointsThisTurn + move.totalPoints < s.firstMeldMinimum;
    if (!(empty || all || oneLeft || short_)) break;
    if (pass == 1) {
      move = s.maxMove;
      canastaMoveTotals(move);
      missing = s.firstMeldMinimum - (s.pointsThisTurn + move.totalPoints);
    }
  }
  // 9.
  if (missing > 0 || move.count == 0) {
    // An empty move tells the caller that no first meld reaches the minimum.
    canastaMoveClear(move);
    return;
  }
  canastaMoveMoveWildsLast(move);
}
