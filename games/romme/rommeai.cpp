// The computer player of Rommé and Gin Rummy: one decision per call.
#include <algorithm>
#include <cmath>

#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/melds.h"
#include "core/piles.h"
#include "games/romme/romme.h"
#include "platform/rng.h"

namespace {

TGameState& gs() { return cg.gs; }
TRommeState& st() { return rommeState(); }

// Skill values outside 1 to 3 are pulled to the nearest end, so the code below needs to tell only
// three levels apart.
int skillOf(int seat) { return std::clamp<int>(gs().seatOptions[seat].skill, 1, 3); }

// Refreshes the seat's hand from its pile first and returns a reference into that pile. Callers
// that need the cards to stay as they are while other calls run take a copy.
THand& handOf(int seat) {
  TSpieler& p = pileAt(seat);
  piletohand(p);
  return p.hand;
}

bool chance(double p) { return kt::gameRandom().unit() < p; }

void select(const THand& selection) { cg.applyDecision(dkSelection, 0, 0, &selection); }

// The empty selection goes first, so that cards picked earlier are not still selected when the
// answer is handled.
void answer(int code) {
  select(THand{});
  cg.applyDecision(dkAnswer, 0, code);
}

void play(int position) { cg.applyDecision(dkPlayCard, 0, position); }

// Beginners and normal seats sometimes pick at random.
double randomChance(int seat) {
  // The chance that a decision is made at random: 30 percent for skill 1, 10 percent for skill 2,
  // none for skill 3.
  const int skill = skillOf(seat);
  return skill == 1 ? 0.3 : skill == 2 ? 0.1 : 0.0;
}

// ---- Gin Rummy -----------------------------------------------------------------

// The discard that keeps the least deadwood (the higher card on a tie).
int ginBestDiscard(const THand& hand, int32_t* value) {
  // Position 0 means no card yet, and it is also the result for an empty hand. If positions 2 and
  // 5 both leave 12 points and hold cards worth 4 and 9, position 5 wins; on equal card points the
  // earlier position stays.
  int best = 0;
  int32_t bestValue = 0;
  for (int i = 1; i <= hand.anz; ++i) {
    const int32_t v = ginExactDeadwoodWithout(hand, i);
    if (!best || v < bestValue ||
        (v == bestValue && rommeCardPoints(handAt(hand, i)) > rommeCardPoints(handAt(hand, best)))) {
      best = i;
      bestValue = v;
    }
  }
  if (value) *value = bestValue;
  return best;
}

// Adds the upcard to a copy of the hand and compares the deadwood after the best discard with the
// deadwood held now. Only a strict gain takes it: 20 now and 20 after leaves it lying.
void ginDraw(int seat) {
  TRommeState& r = st();
  const THand hand = handOf(seat);
  bool take = false;
  const int top = pileAt(kRommeDiscard).count;
  if (top > 0) {
    THand with = hand;
    TCard up = pileCardAt(pileAt(kRommeDiscard), top).code;
    up.nr = 0;
    handaddk(with, up);
    int32_t after = 0;
    ginBestDiscard(with, &after);
    // Taking the upcard only to throw it away again gains nothing.
    take = after < ginExactDeadwood(hand);
    // The random choice replaces the computed one with an even draw, but only inside this block,
    // so an empty discard pile is never chosen.
    if (chance(randomChance(seat))) take = kt::gameRandom().below(2) == 0;
  }
  // While fewer than two passes are counted, declining the upcard is answered with a pass; after
  // that the card comes from the stock.
  if (take) cg.applyDecision(dkTakeCard, kRommeDiscard, top);
  else if (r.upcardPasses < 2) cg.applyDecision(dkAnswer, 0, kAnswerPass);
  else cg.applyDecision(dkTakeCard, kRommeStock, pileAt(kRommeStock).count);
}

void ginDiscard(int seat) {
  const THand& hand = handOf(seat);
  int pos = ginBestDiscard(hand, nullptr);
  // Hand positions start at 1, hence the added 1 to a random number that starts at 0.
  if (chance(randomChance(seat))) pos = 1 + kt::gameRandom().below(hand.anz);
  play(pos);
}

// After the knock: the melds of the best partition, then lay-offs, then done.
void ginLayOut(int seat) {
  // Makes one move per call. Only the first meld of the partition is laid out; the next call
  // partitions the cards that are left again, so nothing has to be remembered between calls.
  const TRommeState& r = st();
  const THand hand = handOf(seat);
  THand melds[8];
  const int n = ginBestPartition(hand, melds, 8);
  if (n > 0) {
    select(melds[0]);
    cg.applyDecision(dkAnswer, 0, kAnswerLayOut);
    return;
  }
  // Laying off is for the knocker's opponent only. The first card that fits a meld of another seat
  // is taken, in hand order and then meld order.
  if (seat != r.knocker && rommeLayOffAnyMeld()) {
    for (int i = 1; i <= hand.anz; ++i) {
      THand single;
      single.anz = 0;
      TCard c = handAt(hand, i);
      c.nr = static_cast<uint16_t>(i);
      handaddk(single, c);
      for (int m = 1; m <= kMeldCount; ++m) {
        if (!k12.inUse(m) || k12.slot(m).owner == seat || !k12.canLayOff(single, m)) continue;
        // The lay-off is expressed as a click on the table pile, so the meld's last card has to be
        // translated into its position there.
        const int slot = k12.entry(m, k12.slot(m).count);
        if (slot < 1) continue;
        select(single);
        cg.applyDecision(dkTakeCard, kRommeMeldPile, slot);
        return;
      }
    }
  }
  answer(kAnswerDone);
}

// Chooses among the legal discards by the deadwood values already stored in the state instead of
// computing them here. On a tie the lower position stays, unlike in ginBestDiscard.
void ginKnockDiscard(int seat) {
  const THand& hand = handOf(seat);
  int best = 0;
  int16_t bestValue = 0;
  for (int i = 1; i <= hand.anz; ++i) {
    if (!ginLegalDiscard(seat, i)) continue;
    const int16_t v = st().deadwoodAt(i).value;
    if (!best || v < bestValue) {
      best = i;
      bestValue = v;
    }
  }
  // A knock is only taken when some discard keeps the limit; the fallback
  // still decides.
  play(best ? best : ginBestDiscard(hand, nullptr));
}

// ---- Rommé ----------------------------------------------------------------------

int mostCards() {
  // The largest number of cards that one entry of the last search gets rid of, 0 when the search
  // found nothing.
  int m = 0;
  const TZugbuffer& b = zugbuffer();
  for (int e = 0; e < b.count; ++e) m = std::max(m, int(b.entries[e].totalCards));
  return m;
}

// Compares how many cards could be laid out with and without the upcard. Both searches fill the
// same buffer, so the first result must be read into m1 before the second search starts.
void rommeDraw(int seat) {
  const THand hand = handOf(seat);
  rommeSearch(hand, 8);
  int m1 = mostCards();
  int m2 = m1;
  const int top = pileAt(kRommeDiscard).count;
  if (top > 0) {
    TCard up = pileCardAt(pileAt(kRommeDiscard), top).code;
    if (rommeIsJoker(up)) {
      // A joker is taken without a search, because it is simply counted as one more card than the
      // hand can place now.
      m2 = m1 + 1;
    } else {
      THand with = hand;
      up.nr = 0;
      handaddk(with, up);
      rommeSearch(with, 8);
      m2 = mostCards();
    }
  }
  // Two random numbers in place of the counts make the choice close to a coin toss; equal numbers
  // go to the stock, and so does an empty discard pile.
  if (chance(randomChance(seat))) {
    m1 = kt::gameRandom().below(100);
    m2 = kt::gameRandom().below(100);
  }
  if (top > 0 && m1 < m2) cg.applyDecision(dkTakeCard, kRommeDiscard, top);
  else cg.applyDecision(dkTakeCard, kRommeStock, pileAt(kRommeStock).count);
}

// Adds up how near the deal is to its end, over all hands including the seat's own. With four
// seats, playCounter 8 and hands of 14, 14, 13 and 3 cards, the hand of 3 gives 1 + 9, the counter
// 8 / 4 * 3 = 6 and the average of 11 gives 2 + 2, which makes 20.
int computeUrgency() {
  const TGameState& g = gs();
  const int seats = rommeSeatCount();
  int u = 0, all = 0;
  for (int s = 1; s <= seats; ++s) {
    const int n = pileAt(s).count;
    all += n;
    if (n <= 6) ++u;
    if (n == 2) ++u;
    if (n == 3) u += 9;
    if (n == 1) u += 9;
  }
  u += int(std::nearbyint(double(g.playCounter) / seats * 3));
  const int average = int(std::nearbyint(double(all) / seats));
  if (average <= 12) u += 2;
  if (average <= 11) u += 2;
  if (average <= 10) u += 2;
  return u;
}

// The entry's first meld without its joker, when that stays a meld.
bool dropJoker(TRommeEntry& e) {
  // Changes the buffer entry itself, so its totals must shrink along with the meld. Only the first
  // joker found is tried; if the rest is no meld, the entry stays untouched.
  TRommeMoveElement& m = e.elements[0];
  if (m.kind != 0) return false;
  for (int i = 0; i < m.count; ++i) {
    if (!rommeIsJoker(m.cards[i])) continue;
    THand rest;
    rest.anz = 0;
    for (int k = 0; k < m.count; ++k)
      if (k != i) handaddk(rest, m.cards[k]);
    if (!isset(rest, 0, false, false)) return false;
    const int32_t joker = rommeCardPoints(m.cards[i]);
    // Closes the gap without renumbering: each card keeps the hand position in its nr, which
    // moveIsValid and markKept rely on.
    for (int k = i; k + 1 < m.count; ++k) m.cards[k] = m.cards[k + 1];
    --m.count;
    m.points -= joker;
    e.totalPoints -= joker;
    --e.totalCards;
    return true;
  }
  return false;
}

bool firstMeldHasJoker(const TRommeEntry& e) {
  const TRommeMoveElement& m = e.elements[0];
  for (int i = 0; i < m.count; ++i)
    if (rommeIsJoker(m.cards[i])) return true;
  return false;
}

// Keeps, for each rank and suit, the cards already marked once.
void markKept(int seat, const TRommeEntry& e) {
  // The marks run parallel to the hand: nr 1 at a position means that the card there belongs to
  // the entry. They go by position, not by card, so they fit only a hand in the same order.
  THand& marks = st().keepMarksOf(seat);
  const THand& hand = handOf(seat);
  marks.anz = hand.anz;
  for (int i = 1; i <= hand.anz; ++i) handAt(marks, i) = TCard{};
  // extraCount leaves out the first element, so the loop includes the index extraCount itself.
  for (int k = 0; k <= e.extraCount; ++k) {
    const TRommeMoveElement& el = e.elements[k];
    for (int c = 0; c < el.count; ++c) {
      const int pos = el.cards[c].nr;
      if (pos >= 1 && pos <= hand.anz) handAt(marks, pos).nr = 1;
    }
  }
}

// Checks a search result against the hand and table as they are now, and fills the selection on
// the way. A card must still lie at its recorded position. The slot is set only for a lay-off; a
// new meld must also leave a remainder the rules allow.
bool moveIsValid(int seat, const TRommeMoveElement& el, THand& selection, int& slot) {
  const THand& hand = handOf(seat);
  selection.anz = 0;
  for (int c = 0; c < el.count; ++c) {
    const int pos = el.cards[c].nr;
    if (pos < 1 || pos > hand.anz || !sameCard(handAt(hand, pos), el.cards[c])) return false;
    TCard card = el.cards[c];
    handaddk(selection, card);
  }
  if (el.kind == 1) {
    const int m = el.targetMeld;
    if (!k12.inUse(m) || !k12.canLayOff(selection, m)) return false;
    // Which end of the meld is clicked tells front from back: its first card for the front, its
    // last for the end.
    slot = el.front ? k12.entry(m, 1) : k12.entry(m, k12.slot(m).count);
    return slot >= 1 && slot <= pileAt(kRommeMeldPile).count;
  }
  THand arranged;
  rommeArrangeSelection(selection, seat, arranged);
  return isset(arranged, seat, false, false) && rommeRemainderAllowed(hand, arranged);
}

// Makes one move or ends the laying out. Only the chosen entry's first element is played, and the
// next call searches again with the smaller hand.
void rommeLayOut(int seat) {
  TGameState& g = gs();
  const THand hand = handOf(seat);
  const int skill = skillOf(seat);
  if (skill == 1) rommeSingleMoves(hand);
  else rommeSearch(hand, skill == 3 ? 8 : 3);
  TZugbuffer& b = zugbuffer();
  // Weaker seats sometimes overlook their melds, but only when the search found few entries.
  // Clearing the count makes the rest of the method see an empty search.
  if ((skill == 1 && b.count <= 8 && chance(0.3)) || (skill == 2 && b.count <= 4 && chance(0.1))) b.count = 0;
  rommeUrgency() = (g.stepMode == 1 && b.count > 0) ? computeUrgency() : 0;
  const int chosen = b.count > 0 ? rommeChooseCombination(rommeUrgency()) : -1;
  // Marks from an earlier call would protect the wrong cards, so they are cleared before it is
  // decided whether new ones are needed.
  THand& marks = st().keepMarksOf(seat);
  marks.anz = 0;
  // Holds a middling combination back in the hope of a bigger one, and marks its cards against
  // discarding. With four seats, playCounter 4, 14 cards held and 11 of them placeable, 4 - 1 = 3
  // is at least 13 - 11 = 2, so the seat waits if the urgency is below 18. At playCounter 12 the
  // left side is 1 and the seat lays out.
  if (chosen >= 0 && skill != 2 && g.stepMode == 1) {
    const int v = b.entries[chosen].totalCards;
    if (v != 13 && v != 14 && v > 5 && rommeUrgency() < 18 && hand.anz > 13 && v < hand.anz - 1 &&
        4 - g.playCounter / rommeSeatCount() >= 13 - v) {
      markKept(seat, b.entries[chosen]);
      answer(kAnswerDone);
      return;
    }
  }
  if (chosen >= 0) {
    const TRommeMoveElement& el = b.entries[chosen].elements[0];
    THand selection;
    int slot = 0;
    if (moveIsValid(seat, el, selection, slot)) {
      select(selection);
      if (el.kind == 1) cg.applyDecision(dkTakeCard, kRommeMeldPile, slot);
      else cg.applyDecision(dkAnswer, 0, kAnswerLayOut);
      return;
    }
  }
  answer(kAnswerDone);
}

// Whether three cards make a meld in some order.
bool formsMeld(TCard a, TCard b, TCard c) {
  // The order of the cards matters to isset, so each distinct order is tried. next_permutation
  // reaches them all only from a sorted start, and the sort and the loop must use the same
  // comparison.
  TCard cards[3] = {a, b, c};
  std::sort(cards, cards + 3, [](TCard x, TCard y) { return cardorder0.at(x.f, x.t) < cardorder0.at(y.f, y.t); });
  do {
    THand h;
    h.anz = 0;
    for (TCard x : cards) handaddk(h, x);
    if (isset(h, 0, false, true)) return true;
  } while (std::next_permutation(cards, cards + 3, [](TCard x, TCard y) {
    return cardorder0.at(x.f, x.t) < cardorder0.at(y.f, y.t);
  }));
  return false;
}

// Walks up for positive steps and down for negative ones. Rank 0 means the walk has left the
// ranks, and it stops there.
int rankStep(int rank, int steps) {
  for (; steps > 0 && rank; --steps) rank = rommeRankAbove(rank);
  for (; steps < 0 && rank; ++steps) rank = rommeRankBelow(rank);
  return rank;
}

// The seat's melds are two sets of four.
bool twoFullSets(int seat) {
  // Each card in the list of melds carries a meld number in its nr. The suit test keeps four cards
  // of one suit from counting as a set.
  THand melds, cards;
  k12.seatMelds(seat, melds);
  if (melds.anz != 2) return false;
  for (int i = 1; i <= 2; ++i) {
    k12.meldHand(handAt(melds, i).nr, cards);
    if (cards.anz != 4 || !rommeIsSetShape(cards) || rommeSameSuit(cards)) return false;
  }
  return true;
}

}  // namespace

// The share of fitting cards among the stock and the other seats' hands; the discard pile, the
// table and the seat's own hand do not count. A suit or rank of 0 means any. With 60 cards, 2 of
// them fitting and 4 jokers, the result is 6 / 60 = 0.1, or 2 / 60 with noJokers, since jokers
// stay in the total.
float rommeCardChance(int suit, int rank, int notSuit, bool noJokers, int seat, int notSuit2) {
  int total = 0, match = 0;
  auto count = [&](const TSpieler& p) {
    for (int i = 1; i <= p.count; ++i) {
      const TCard c = pileCardAt(p, i).code;
      if (c.t == 0) continue;
      ++total;
      if (rommeIsJoker(c)) {
        match += noJokers ? 0 : 1;
        continue;
      }
      if (suit && c.f != suit) continue;
      if (rank && c.t != rank) continue;
      if ((notSuit && c.f == notSuit) || (notSuit2 && c.f == notSuit2)) continue;
      ++match;
    }
  };
  for (int s = 1; s <= rommeSeatCount(); ++s)
    if (s != seat) count(pileAt(s));
  count(pileAt(kRommeStock));
  return total > 0 ? float(match) / float(total) : 0.0f;
}

// Returns an index into the search buffer or -1, and may take jokers out of entries while
// comparing them. Callers must therefore read card counts and totals after this call.
int rommeChooseCombination(int urgency) {
  TZugbuffer& b = zugbuffer();
  const int seat = gs().akspieler;
  const int held = pileAt(seat).count;
  const bool anyMeld = rommeLayOffAnyMeld();
  int best = -1;
  int bestScore = -1000, bestCards = 0;
  for (int e = 0; e < b.count; ++e) {
    TRommeEntry& entry = b.entries[e];
    // An entry whose first element would use up the whole hand is passed over, so at least one
    // card is left after it.
    if (entry.elements[0].count >= held) continue;
    if (anyMeld) {
      const bool allButOne = entry.totalCards == held - 1;
      if (!allButOne) dropJoker(entry);
      // Going down to one card earns a point, a joker left in the first meld costs one. With 8
      // cards held, an entry of 7 scores 8, one of 6 scores 6, and one of 6 with a joker that
      // cannot be spared scores 5.
      const int j = allButOne ? -1 : firstMeldHasJoker(entry) ? 1 : 0;
      const int score = entry.totalCards - j;
      if (best < 0 || score > bestScore) {
        best = e;
        bestScore = score;
      }
    } else if (best < 0 || entry.totalCards > bestCards) {
      best = e;
      bestCards = entry.totalCards;
    }
  }
  // Entries that leave one card kept their joker during the comparison; without great urgency the
  // chosen one gives it up here after all.
  if (best >= 0 && urgency <= 18 && anyMeld) dropJoker(b.entries[best]);
  if (best < 0) {
    if (rommeGin() && b.count > 0) return 0;
    b.count = 0;
  }
  return best;
}

// Values each candidate by the chances of completing a meld with each of the others, and returns
// the one with the lowest sum. The result is an index into the candidates, not a hand position,
// and 0 when there are none.
int rommeChooseDiscard(const THand& candidates) {
  const int seat = gs().akspieler;
  const TRommeState& r = st();
  const THand& marks = st().keepMarksOf(seat);
  auto marked = [&](TCard c) { return c.nr >= 1 && c.nr <= marks.anz && handAt(marks, c.nr).nr == 1; };
  const bool fullSets = !r.duplicatesInSets && twoFullSets(seat);
  int best = 0;
  double bestValue = 0;
  for (int i = 1; i <= candidates.anz; ++i) {
    const TCard x = handAt(candidates, i);
    double value = 0;
    if (marked(x)) {
      value = 1;
    } else {
      for (int j = 1; j <= candidates.anz; ++j) {
        if (j == i) continue;
        const TCard y = handAt(candidates, j);
        if (marked(y) || (rommeIsJoker(x) && rommeIsJoker(y))) continue;
        if (!rommeIsJoker(x) && !rommeIsJoker(y) && x.t == y.t) {
          // With duplicates allowed, any card of the rank helps. Otherwise the third card needs a
          // new suit: for fives of suits 1 and 2 only fives of suits 3 and 4, and jokers, count.
          if (r.duplicatesInSets) value += rommeCardChance(0, x.t, 0, false, seat, 0);
          else if (x.f != y.f) value += rommeCardChance(0, x.t, x.f, false, seat, y.f);
        }
        if (fullSets) value = 0;
        if (!rommeIsJoker(x) && !rommeIsJoker(y) && x.f == y.f && x.t != y.t) {
          // Neighbours can grow at both ends: for 5 and 6, low is 5 and high is 6, so the 4 and
          // the 7 are valued. With one rank missing, as in 5 and 7, only the 6 between them is.
          if (rommeRankAbove(x.t) == y.t || rommeRankAbove(y.t) == x.t) {
            const int low = rommeRankAbove(x.t) == y.t ? x.t : y.t;
            const int high = low == x.t ? y.t : x.t;
            const int above = rommeRankAbove(high), below = rommeRankBelow(low);
            if (above && formsMeld(x, y, makecard(above, x.f))) value += rommeCardChance(x.f, above, 0, false, seat, 0);
            if (below && formsMeld(x, y, makecard(below, x.f))) value += rommeCardChance(x.f, below, 0, false, seat, 0);
          } else if (rankStep(x.t, 2) == y.t || rankStep(y.t, 2) == x.t) {
            const int middle = rankStep(x.t, 2) == y.t ? rommeRankAbove(x.t) : rommeRankAbove(y.t);
            if (formsMeld(x, y, makecard(middle, x.f))) value += rommeCardChance(x.f, middle, 0, false, seat, 0);
          }
        }
        // With exactly one joker in the pair, ranks up to two steps away can complete a run: for a
        // 5 these are 3, 4, 6 and 7. Further jokers are not counted as the missing card.
        if (rommeIsJoker(x) != rommeIsJoker(y)) {
          const TCard n = rommeIsJoker(x) ? y : x;
          const TCard joker = rommeIsJoker(x) ? x : y;
          for (int step : {-2, -1, 1, 2}) {
            const int rank = rankStep(n.t, step);
            if (rank && formsMeld(n, makecard(rank, n.f), joker)) value += rommeCardChance(n.f, rank, 0, true, seat, 0);
          }
        }
      }
    }
    bool earlierEqual = false;
    for (int j = 1; j < i; ++j) earlierEqual = earlierEqual || (!rommeIsJoker(x) && sameCard(handAt(candidates, j), x));
    // A second copy of a card is worth nothing, even if marked, so the later twin goes before the
    // earlier one. Jokers are exempt.
    if (earlierEqual) value = 0;
    if (rommeIsJoker(x)) value += 0.5;
    if (i == 1) {
      best = 1;
      // The lowest value goes; on a tie the card worth more points, and with equal points the
      // later one.
      bestValue = value;
    } else if (value < bestValue ||
               (value == bestValue && rommeCardPoints(x) >= rommeCardPoints(handAt(candidates, best)))) {
      best = i;
      bestValue = value;
    }
  }
  if (candidates.anz > 0 && chance(randomChance(seat))) best = 1 + kt::gameRandom().below(candidates.anz);
  return best;
}

// Maps the step being asked to one decision. Gin's step 3 covers three cases: knocking, an
// ordinary discard without a knock, and laying out once the hand is knocked.
void rommeComputerMove() {
  TGameState& g = gs();
  TRommeState& r = st();
  const int seat = g.akspieler;
  if (seat < 1 || seat > rommeSeatCount()) return;
  const bool gin = rommeGin();
  switch (g.stepState) {
    case 1:
      if (gin) ginDraw(seat);
      else rommeDraw(seat);
      return;
    case 3:
      if (gin) {
        if (!r.knocked) {
          // Knocking is considered only once two upcard passes are counted, and needs a discard
          // that brings the deadwood down to knockLimit or less.
          if (r.upcardPasses >= 2) {
            const THand& hand = handOf(seat);
            int32_t best = 0;
            ginBestDiscard(hand, &best);
            if (best <= r.knockLimit) {
              cg.applyDecision(dkAnswer, 0, kAnswerKnock);
              return;
            }
          }
          ginDiscard(seat);
          return;
        }
        ginLayOut(seat);
        return;
      }
      rommeLayOut(seat);
      return;
    case 6: {
      THand candidates;
      rommeLegalDiscards(candidates);
      // With no legal candidate the first card is still played, so that the question does not stay
      // without a decision.
      if (candidates.anz == 0) {
        play(1);
        return;
      }
      const int pick = gin ? 0 : rommeChooseDiscard(candidates);
      if (gin) {
        ginDiscard(seat);
        return;
      }
      // The pick is an index into the candidates; the nr of that card is the hand position the
      // decision needs.
      play(handAt(candidates, std::max(1, pick)).nr);
      return;
    }
    case 9: ginKnockDiscard(seat); return;
    default: {
      // A question this player does not expect still gets an answer.
      const TQuestionBlock& q = g.q;
      if (q.answerAllowed && q.optionCount > 0) cg.applyDecision(dkAnswer, 0, q.codeAt(1));
      else if (q.takeAllowed) cg.applyDecision(dkTakeCard, kRommeStock, pileAt(kRommeStock).count);
      else if (q.playAllowed) play(1);
      return;
    }
  }
}

// Keeps the list of cards known to be in a seat's hand: a card taken from the discard pile is
// added, played or laid out cards are removed. It reads the cards from the piles, so it must run
// before the decision moves them. A stock draw adds nothing.
void rommeApplyDecision(uint8_t kind, int a, int b) {
  TGameState& g = gs();
  if (g.phase != phPlay) return;
  const int seat = g.akspieler;
  if (seat < 1 || seat > 6) return;
  THand& known = TGameState::seatHand(g.aiKnownCards, seat);
  if (kind == dkTakeCard && a == kRommeDiscard) {
    const int top = pileAt(kRommeDiscard).count;
    if (top >= 1 && known.anz < kHandCapacity) handaddk(known, pileCardAt(pileAt(kRommeDiscard), top).code);
  } else if (kind == dkPlayCard) {
    TSpieler& p = pileAt(seat);
    if (b >= 1 && b <= p.count) handdelk(known, pileCardAt(p, b).code);
  } else if (kind == dkAnswer && b == kAnswerLayOut) {
    // The selection holds hand positions, which are looked up in the seat's pile; positions
    // outside it are skipped.
    const THand& sel = g.q.bl.selhand;
    TSpieler& p = pileAt(seat);
    for (int i = 1; i <= sel.anz; ++i) {
      const int pos = handAt(sel, i).nr;
      if (pos >= 1 && pos <= p.count) handdelk(known, pileCardAt(p, pos).code);
    }
  }
}
