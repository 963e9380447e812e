// Canasta's computer player: whether to take the discard pile, a planned
// multi-step meld (going out, the first meld, or the highest move when some
// seat may soon go out), forced cards, canastas, the discard, and the memory
// of the cards the others are known to hold, have discarded or have drawn.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/melds.h"
#include "core/piles.h"
#include "games/canasta/canasta.h"
#include "platform/rng.h"

namespace {

TGameState& gs() { return cg.gs; }
TCanastaState& st() { return canastaState(); }

double unit() { return kt::gameRandom().unit(); }

void trace(const std::string& text) { canastaLog(text); }

// Reads at most the first eight answer codes, and reports false for a question that takes no
// answers, so callers can test a code without checking the question first.
bool offered(int code) {
  const TQuestionBlock& q = gs().q;
  if (!q.answerAllowed) return false;
  for (int i = 1; i <= std::min(q.optionCount, 8); ++i)
    if (q.codeAt(i) == code) return true;
  return false;
}

// The selection has to be sent before the decision that uses it: the main step reads the cards to
// lay from the question block, not from the decision itself.
void select(const THand& sel) { cg.applyDecision(dkSelection, 0, 0, &sel); }

// The empty selection goes first because a "done" answer with exactly one card selected counts as
// discarding that card, both in cainput and, for a human seat, in the main step.
void answer(int code) {
  select(THand{});
  cg.applyDecision(dkAnswer, 0, code);
}

// Cards everyone has seen enter the seat's hand: cainput adds a taken discard pile and melds taken
// back, and removes cards as they are laid or discarded.
THand& known(int seat) { return TGameState::seatHand(gs().aiKnownCards, seat); }
// Natural ranks the seat has thrown away, without those it is known to hold or its side has
// melded; memoDiscard keeps it that way.
THand& discarded(int seat) { return TGameState::seatHand(gs().aiDiscardedCards, seat); }
// Natural cards the seat drew from the stock. Here nr holds the round of the draw, not a position
// in the hand.
THand& drawn(int seat) { return TGameState::seatHand(gs().aiDrawnCards, seat); }

// A full hand ignores the card without a sign, so these memories may miss cards but cannot
// overrun.
void addCard(THand& h, TCard c) {
  if (h.anz < kHandCapacity) handaddk(h, c);
}

// Removes one match at most, since several packs hold identical cards and the other copies must
// stay. Without a match nothing changes.
void dropCard(THand& h, TCard c) {
  for (int i = 1; i <= h.anz; ++i)
    if (sameCard(handAt(h, i), c)) {
      handdelat(h, i);
      return;
    }
}

// A lay-off names its meld by a slot of the meld pile, and the main step finds the meld again from
// that slot. An unused or empty meld gives 0, which the main step turns down.
int lastSlotOf(int meld) {
  if (!k12.inUse(meld)) return 0;
  const int n = k12.slot(meld).count;
  return n >= 1 ? k12.entry(meld, n) : 0;
}


// Gives each card of the selection its position in the hand; false when a card is missing.
bool assignPositions(const THand& hand, THand& sel) {
  // Marks the hand positions already given out, so two identical cards get two different
  // positions; the main step rejects a selection that uses a position twice.
  bool used[kHandCapacity + 1] = {};
  for (int i = 1; i <= sel.anz; ++i) {
    int found = 0;
    for (int j = 1; j <= hand.anz && !found; ++j)
      if (!used[j] && sameCard(handAt(hand, j), handAt(sel, i))) found = j;
    // Cards handled before the missing one already carry new positions, so a selection that failed
    // here must not be laid.
    if (!found) return false;
    used[found] = true;
    handAt(sel, i).nr = static_cast<uint16_t>(found);
  }
  return true;
}

// Without a canasta two cards must remain, one to discard and one to hold. From five cards, laying
// three leaves 2 and passes; laying four leaves 1 and needs a canasta, either made by this move or
// already owned.
bool leavesEnough(int seat, int laid, bool makesCanasta) {
  return pileAt(seat).count - laid >= 2 || makesCanasta || canastaHasCanasta(seat);
}

// Whether the main step will lay these cards off onto the meld.
bool layOffAccepted(int seat, const THand& sel, int meld) {
  if (sel.anz == 0 || !k12.inUse(meld) || !canastaSameTeam(k12.slot(meld).owner, seat)) return false;
  THand cards;
  k12.meldHand(meld, cards);
  if (cards.anz > 0 && red3(handAt(cards, 1))) return false;
  if (!k12.canLayOff(sel, meld)) return false;
  // The canasta test looks at the meld with the new cards in it, so a lay-off that completes a
  // canasta may use up the hand.
  handaddhand(cards, sel);
  return leavesEnough(seat, sel.anz, canastaIsCanastaHand(cards));
}

void layOff(const THand& sel, int meld) {
  select(sel);
  cg.applyDecision(dkTakeCard, kCanastaMeldPile, lastSlotOf(meld));
}

void layOut(const THand& sel) {
  select(sel);
  cg.applyDecision(dkAnswer, 0, kCanastaAnswerMeld);
}

// The side's meld of this rank that takes the selection; -2 when one exists but refuses it, -1 when none.
int canastaMeldForSelection(int seat, int rank, const THand& sel) {
  if (rank == 0 || rank == rkThree) return -1;
  THand melds, cards;
  canastaSideMelds(seat, melds);
  int result = -1;
  for (int i = 1; i <= melds.anz; ++i) {
    const int m = handAt(melds, i).nr;
    k12.meldHand(m, cards);
    if (canastaMeldRank(cards) != rank) continue;
    handaddhand(cards, sel);
    if (ismeldung(cards)) return m;
    // The search goes on after a refusal, because the side may have a second meld of this rank
    // that accepts the cards.
    result = -2;
  }
  return result;
}

// Copies the whole move into the game state, so the callers can reuse their static buffer. The
// kind is 1 for going out, 2 for the first meld and 3 for other melds. Step 0 means nothing has
// been tried yet, as entries count from 1.
void startPlan(const TCanastaMove& move, int kind, const char* line) {
  TCanastaState& s = st();
  s.multizugActive = 1;
  s.multizug = move;
  s.multizugStep = 0;
  s.multizugKind = kind;
  trace(line);
}

// Makes the decision of the next plan entry the main step accepts; false when none is left.
bool executePlan(int seat) {
  TCanastaState& s = st();
  while (s.multizugActive && s.multizugStep < s.multizug.count) {
    // The step advances before the entry is tried, so a refused entry is skipped rather than
    // repeated on the next call. On the last entry the plan is switched off at once, even though
    // that entry is still to be laid.
    const int step = ++s.multizugStep;
    if (s.multizugStep >= s.multizug.count) s.multizugActive = 0;
    // The hand is read afresh for each entry: cards laid by earlier steps have shifted the
    // positions, so those stored in the plan can't be relied on.
    const THand hand = canastaHandOf(seat);
    const TCanastaMoveEntry& e = s.multizug.at(step);
    THand full;
    hand64tohand(e.cards, full);
    THand sel = full;
    if (!assignPositions(hand, sel)) continue;
    int meld = canastaMeldForSelection(seat, canastaMeldRank(sel), sel);
    while (meld == -2) {
      THand fewer;
      fewer.anz = 0;
      // When the side's meld refuses the cards, the wild cards are shed, all Twos first and all
      // jokers in the next round. With three naturals, a Two and a joker, it tries the naturals
      // with the joker, then the naturals alone. If nothing is left or nothing more can be shed,
      // the full selection is tried as a meld of its own.
      const int drop = handcountrank(sel, rkTwo) > 0 ? rkTwo : rkJoker;
      for (int i = 1; i <= sel.anz; ++i)
        if (handAt(sel, i).t != drop) handaddk(fewer, handAt(sel, i));
      if (fewer.anz == 0 || fewer.anz == sel.anz) {
        sel = full;
        assignPositions(hand, sel);
        meld = -1;
        break;
      }
      sel = fewer;
      meld = canastaMeldForSelection(seat, canastaMeldRank(sel), sel);
    }
    // A meld found on the table now outranks the target stored in the plan. Without one, three or
    // more cards open a new meld, and fewer go to the stored target.
    int target = meld >= 0 ? meld : e.target;
    if (meld < 0 && sel.anz >= 3) target = 0;
    if (target == 0) {
      if (!canastaSelectionValid(sel, seat)) continue;
      trace("(1) Multizugabschnitt AUSLEGEN");
      layOut(sel);
      return true;
    }
    if (!layOffAccepted(seat, sel, target)) continue;
    trace("(2) Multizugabschnitt ANLEGEN");
    layOff(sel, target);
    return true;
  }
  s.multizugActive = 0;
  return false;
}

// The forced card laid off onto the side's meld of its rank, or laid out with two more cards.
bool layForcedCard(int seat) {
  const TCanastaState& s = st();
  const TCard forced = s.forcedCard;
  if (forced.t == 0) return false;
  const THand hand = canastaHandOf(seat);
  // When the side already has a meld of this rank, the card can only be laid off there; if that is
  // refused, no new meld is attempted.
  if (canastaMeldForRankNoThree(seat, forced.t)) {
    THand sel;
    sel.anz = 0;
    handaddk(sel, forced);
    const int meld = canastaSideMeldForRank(seat, forced.t);
    if (assignPositions(hand, sel) && layOffAccepted(seat, sel, meld)) {
      trace("(5) Kartenzwang: Karte anlegen");
      layOff(sel, meld);
      return true;
    }
    return false;
  }
  THand sel;
  canastaPickWithWilds(hand, forced.t, forced.f, sel);
  if (canastaSelectionValid(sel, seat)) {
    trace("(6) Unter Zwang: Meldung auslegen mit Karte");
    layOut(sel);
    return true;
  }
  return false;
}

// Estimates how soon another seat may go out; meldPhase lays extra melds from 10 upward. Every
// other seat with a canasta counts. If one such seat holds 5 cards, skills 1 and 2 get 5 and hold
// back, while skill 3 gets 5 + 5 + 5 = 15 and melds. At 3 cards the values are 15 and 35.
int urgencyOf(int seat) {
  const int skill = canastaSkill(seat);
  const int players = canastaSeatCount();
  int u = 0;
  for (int o = 1; o <= players; ++o) {
    if (o == seat || !canastaHasCanasta(o)) continue;
    const int c = pileAt(o).count;
    u += (c <= 3 ? 10 : 0) + (c <= 1 ? 10 : 0) + (c <= 5 ? 5 : 0);
    if (skill == 3) u += (c <= 3 ? 10 : 0) + (c <= 1 ? 10 : 0) + (c <= 5 ? 5 : 0) + (c <= 8 ? 5 : 0);
  }
  const int stock = pileAt(kCanastaStock).count;
  if (stock < players) u = 100;
  // Skill 3 reacts earlier to a shrinking stock: with four players the limit is 6 cards, so it
  // melds from 5 down, where the line above waits for 3.
  if (skill == 3 && stock < static_cast<int>(std::nearbyint(players * 1.5))) u = 100;
  // The second roll overrides everything before it, even an urgency of 100 from a short stock.
  // Skill 2 thus ignores the danger in 20% of calls, skill 1 in 40%.
  if (skill == 2) {
    if (unit() < 0.05) u = 100;
    if (unit() < 0.2) u = 0;
  } else if (skill == 1) {
    if (unit() < 0.1) u = 100;
    if (unit() < 0.4) u = 0;
  }
  return u;
}

// Starts from whether the question offers the pile at all; each later test can only turn the offer
// down.
void drawPhase(int seat) {
  const TCanastaState& s = st();
  const int skill = canastaSkill(seat);
  const int p = pileAt(kCanastaDiscard).count;
  const bool firstOpen = canastaNeedsFirstMeld(seat);
  bool take = gs().q.takeFrom2 == kCanastaDiscard && p > 0;
  if (skill == 3 && firstOpen && p <= 1) take = false;
  // With two cards drawn from the stock, a pile of one card is the poorer choice. The next lines
  // raise the bar while the first meld is open: skill 2 then wants at least 3 cards, skill 3 at
  // least 4.
  if (s.drawCount == 2 && p <= 1) take = false;
  if (skill == 2 && s.drawCount == 2 && firstOpen && p <= 2) take = false;
  if (skill == 3 && s.drawCount == 2 && firstOpen && p <= 3) take = false;
  if (skill == 1 && unit() < 0.2) take = false;
  if (take) {
    trace("Zieht von Ablage");
    cg.applyDecision(dkTakeCard, kCanastaDiscard, p);
  } else {
    trace("Zieht von Talon");
    cg.applyDecision(dkTakeCard, kCanastaStock, pileAt(kCanastaStock).count);
  }
}

// Each call ends in one decision, either one meld or lay-off or an answer. The main step asks
// again once the cards have landed, so a longer plan continues over several calls through the
// state kept by startPlan.
void meldPhase(int seat) {
  TCanastaState& s = st();
  const int skill = canastaSkill(seat);
  THand hand = canastaHandOf(seat);
  static TCanastaMove move;  // a large record: kept off the stack
  // 1. Going out.
  fertigzug(seat, hand, s.forcedCard, canastaNeedsFirstMeld(seat), move);
  // Skill 1 does not start this plan, and a plan already running is not replaced. Being first,
  // going out takes precedence over the plans below, which all check multizugActive.
  if (move.count > 0 && skill >= 2 && !s.multizugActive) {
    trace("z:=fertigzug");
    startPlan(move, 1, "MULTIZUG start \"Beim 1. Mal Hand fertigmachen!\"");
  }
  // 2. The first meld after taking the pile.
  const bool mustMeld = s.firstMeldMinimum > s.pointsThisTurn && s.drawSource != kCanastaStock;
  if (mustMeld && !s.multizugActive) {
    minzug2(seat, hand, s.forcedCard, move);
    if (move.count > 0) {
      trace("z:=minzug2");
      startPlan(move, 2, "MULTIZUG start 2.1:\"Minzug2\"");
    }
  }
  // 3., 4. Other melds when some seat may go out soon.
  if (!mustMeld && s.forcedCard.t == 0 && !s.multizugActive && urgencyOf(seat) >= 10) {
    maxzug(seat, hand, TCard{}, false, move);
    if (move.count > 0) {
      trace("z:=maxzug");
      startPlan(move, 3, "MULTIZUG start SONSTIG");
    }
  }
  // 5. The plan.
  if (s.multizugActive && executePlan(seat)) return;
  hand = canastaHandOf(seat);
  // 6. A forced card once the side has melded.
  if (s.forcedCard.t != 0 && s.firstMeldMinimum == 0 && layForcedCard(seat)) return;
  // 7. A canasta at once, or a card toward one.
  if (hand.anz > 1 && (s.forcedCard.t == 0 || s.firstMeldMinimum > 0)) {
    const int wild = handcountrank(hand, rkTwo) + handcountrank(hand, rkJoker);
    for (int i = 1; i <= hand.anz; ++i) {
      const TCard c = handAt(hand, i);
      int rank = c.t, count = 0, w = wild;
      if (canastaIsWild(c)) {
        if (!s.wildCanastas) continue;
        rank = rkJoker;
        // All wild cards are already in count, so w becomes 0 to avoid counting them twice. For a
        // natural rank the wild cards come on top: four naturals and three wild cards make 7 and
        // pass, five naturals and one wild card make 6 and fail.
        count = wild;
        w = 0;
      } else {
        count = handcountrank(hand, rank);
        if (count < 4) continue;
      }
      if (count + w < 7) continue;
      THand pick;
      canastaPickCanasta(hand, rank, pick);
      if (!canastaSelectionValid(pick, seat)) continue;
      // Points laid earlier in the turn count toward the minimum, so a canasta too cheap by itself
      // can still qualify.
      if (canastaNeedsFirstMeld(seat) && canastaCardPoints(pick) + s.pointsThisTurn < s.firstMeldMinimum) continue;
      layOut(pick);
      return;
    }
    THand melds;
    canastaSideMelds(seat, melds);
    for (int i = 1; i <= melds.anz; ++i) {
      const int m = handAt(melds, i).nr;
      THand cards;
      k12.meldHand(m, cards);
      const TCard c = canastaMayLayOnMeld(cards, hand);
      // One card is laid, so a hand of three keeps two. A hand of two is allowed only onto a meld
      // of six, where the card is the seventh and completes the canasta.
      if (c.t == 0 || !(hand.anz > 2 || (hand.anz == 2 && cards.anz == 6))) continue;
      THand sel;
      sel.anz = 0;
      handaddk(sel, c);
      if (!assignPositions(hand, sel) || !layOffAccepted(seat, sel, m)) continue;
      trace("(8) Zum Canasta anlegen");
      layOff(sel, m);
      return;
    }
  }
  // 8. The melding ends; when it may not end yet, the forced card or the
  // turn's maximum move is laid, or the turn starts over.
  if (offered(kCanastaAnswerDone)) {
    answer(kCanastaAnswerDone);
    return;
  }
  if (layForcedCard(seat)) return;
  // turnSlot[0] counts how often the turn was started over. The limit of three keeps the computer
  // from laying the same melds and taking them back without end.
  if (!s.multizugActive && s.turnSlot[0] < 3) {
    maxzug(seat, hand, TCard{}, false, move);
    if (move.count > 0 && s.pointsThisTurn + move.totalPoints >= s.firstMeldMinimum) {
      startPlan(move, 3, "MULTIZUG start SONSTIG");
      if (executePlan(seat)) return;
    }
  }
  if (s.historyCount > 0 && offered(kCanastaAnswerRestart)) {
    answer(kCanastaAnswerRestart);
    return;
  }
  // Last resort: some answer must be given or the turn would stand still, so the first offered
  // code is used.
  answer(gs().q.optionCount > 0 ? gs().q.codeAt(1) : kCanastaAnswerDone);
}

void discardPhase(int seat) {
  const int n = pileAt(seat).count;
  int pos = canastaChooseDiscard();
  if (canastaSkill(seat) == 1 && n > 0 && unit() < 0.2) pos = 1 + kt::gameRandom().below(n);
  // Positions count from 1. The upper bound is at least 1 even for an empty hand, because
  // std::clamp is undefined when its upper bound lies below the lower.
  cg.applyDecision(dkPlayCard, 0, std::clamp(pos, 1, std::max(1, n)));
}

void memoDiscard(int seat, TCard c) {
  if (canastaIsWild(c) || c.t == rkThree) return;
  THand& d = discarded(seat);
  addCard(d, c);
  const THand& k = known(seat);
  THand melds, cards;
  canastaSideMelds(seat, melds);
  // Runs from the back because handdelat shortens the hand. The whole memory is checked again, not
  // just the new card, since the side may have melded a rank after discarding it.
  for (int i = d.anz; i >= 1; --i) {
    const int r = handAt(d, i).t;
    bool drop = handcountrank(k, r) > 0;
    for (int m = 1; m <= melds.anz && !drop; ++m) {
      k12.meldHand(handAt(melds, m).nr, cards);
      drop = canastaMeldRank(cards) == r;
    }
    if (drop) handdelat(d, i);
  }
}

// Worth of a pile of p cards to a next seat that could take it: 0 for none, 100 for one, 300 for
// five, 500 for nine, 600 for ten and 700 from fifteen on.
int32_t pileBonus1(int p) {
  int32_t v = p >= 1 ? 100 : 0;
  for (int k = 2; k <= 9; ++k) v += p >= k ? 50 : 0;
  v += p >= 10 ? 100 : 0;
  v += p >= 15 ? 100 : 0;
  return v;
}

// Flatter scale for a weaker threat, used when the next seat is known to hold just one card of the
// rank: 100 for one card, 250 for four, 450 from fifteen on.
int32_t pileBonus2(int p) {
  int32_t v = p >= 1 ? 100 : 0;
  for (int k : {2, 3, 4, 5, 7, 10, 15}) v += p >= k ? 50 : 0;
  return v;
}

}  // namespace

// Gives each card a cost, mostly what it would help the next seat or hurt the own hand, and
// returns the hand position of the cheapest. Skill 3 uses all the terms; lower skills use fewer
// and add random noise. An empty hand gives 1.
int canastaChooseDiscard() {
  const TCanastaState& s = st();
  const int seat = gs().akspieler;
  const THand H = canastaHandOf(seat);
  if (H.anz == 0) return 1;
  const int skill = canastaSkill(seat);
  const bool profi = skill == 3;
  TSpieler& pile = pileAt(kCanastaDiscard);
  // Must run before P is read, as P refers to the hand kept inside the pile.
  piletohand(pile);
  const THand& P = pile.hand;
  const int p = P.anz;
  const bool frozen = s.pileFrozen != 0;
  const int next = canastaNextSeat(seat);
  THand nMelds;
  canastaSideMelds(next, nMelds);
  const int round = canastaRoundOfPlay();
  int best = 1;
  int32_t bestValue = INT32_MAX;
  for (int i = 1; i <= H.anz; ++i) {
    const TCard c = handAt(H, i);
    const int r = c.t;
    const bool natural = !canastaIsWild(c) && !black3(c);
    int32_t v = 0;
    // T1
    if (black3(c)) {
      if (profi) {
        // A black three gets cheaper the bigger the pile: with five cards in the pile and two
        // black threes in hand, the cost is -250 - 50 = -300.
        v -= 50 * std::min(p, 7);
        int t = 0;
        for (int j = 1; j <= H.anz; ++j) t += black3(handAt(H, j));
        v -= t == 2 ? 50 : t == 3 ? 100 : t >= 4 ? 150 : 0;
      } else {
        v -= 100;
      }
    }
    // T2
    if (natural && skill >= 2)
      for (int m = 1; m <= nMelds.anz; ++m) {
        THand cards;
        k12.meldHand(handAt(nMelds, m).nr, cards);
        if (canastaMeldRank(cards) != r) continue;
        if (profi && frozen) {
          v -= 200;
          continue;
        }
        v += 200 + (profi ? pileBonus1(p) : 0);
        // Counts naturals and wild cards of the meld and the pile together, without the candidate
        // card itself.
        int n = 0, w = 0;
        bool allRank = true;
        for (int j = 1; j <= P.anz; ++j) {
          n += handAt(P, j).t == r;
          w += canastaIsWild(handAt(P, j));
        }
        for (int j = 1; j <= cards.anz; ++j) {
          n += handAt(cards, j).t == r;
          w += canastaIsWild(handAt(cards, j));
          allRank = allRank && handAt(cards, j).t == r;
        }
        if (n + w >= 7 && n >= 4) v += 800 + (n >= 7 && allRank ? 1000 : 0);
        // The candidate would be the seventh card here. A total of 7 passes both tests, so the
        // amounts add up: five naturals and two wild cards cost 800 + 400 = 1200.
        if (n + w >= 6 && n >= 3) v += 400 + (n >= 6 && allRank ? 600 : 0);
      }
    // T3
    if (profi) {
      const int k = handcountrank(known(next), r);
      if (k == 1) v += 100 + (frozen ? 100 : 0) + pileBonus2(p);
      else if (k >= 2) v += 200 + (frozen ? 200 : 0) + pileBonus1(p);
    }
    // T4
    if (profi && natural) {
      const THand& d = drawn(next);
      for (int j = 1; j <= d.anz; ++j)
        if (handAt(d, j).t == r && handAt(d, j).nr >= round - 6) {
          v -= 200;
          break;
        }
    }
    // T5, T6
    if (natural && handcountrank(H, r) >= 2) v += 400;
    v += canastaCardPointsOf(c);
    // T7
    if (profi && canastaIsWild(c)) {
      v += r == rkTwo ? 240 : 250;
      int A = 0, a = 0, B = 0, b = 0;
      for (int o = 1; o <= canastaSeatCount(); ++o) {
        if (canastaSameTeam(o, seat)) {
          A += pileAt(o).count;
          ++a;
        } else {
          B += pileAt(o).count;
          ++b;
        }
      }
      // Compares the cards held by the own side with those of the others; above 1 the own side is
      // behind, which makes giving up a wild card cheaper. With 20 against 16 cards f is 1.25, so
      // a Two costs 240 - 50 - 50 = 140. The fixed 3.0 avoids a division by zero.
      double f = B > 0 ? double(A) / B : 3.0;
      v += f > 1 ? -50 : 50;
      if (b > 0 && double(B) / b <= 3) f += 1;
      if (a > 0 && double(A) / a <= 3) f -= 1;
      if (frozen) f -= 0.5;
      if (f >= 2.5) v -= 450;
      else if (f >= 2.3) v -= 400;
      else if (f >= 2.1) v -= 350;
      else if (f >= 1.9) v -= 300;
      else if (f > 1.7) v -= 250;
      else if (f > 1.55) v -= 200;
      else if (f > 1.4) v -= 150;
      else if (f > 1.25) v -= 100;
      else if (f > 1.1) v -= 50;
    }
    // T8, T9
    if (profi) {
      // The steps add up on top of the 400 for a natural pair: three of a rank cost 110 more, four
      // 220, five or more 420.
      const int same = handcountrank(H, r);
      v += (same >= 3 ? 110 : 0) + (same >= 4 ? 110 : 0) + (same >= 5 ? 200 : 0);
      const int d = handcountrank(discarded(next), r);
      v -= d == 1 ? 100 : d >= 2 ? 150 : 0;
    }
    // T10
    if (skill == 2) v += static_cast<int32_t>(std::nearbyint((unit() - 0.5) * 100));
    else if (skill == 1) v += static_cast<int32_t>(std::nearbyint((unit() - 0.5) * 300));
    v = std::clamp<int32_t>(v, INT16_MIN, INT16_MAX);
    // The strict comparison keeps the earlier card on a tie, and the first card always beats the
    // starting value.
    if (v < bestValue) {
      bestValue = v;
      best = i;
    }
  }
  return best;
}

// The numbers are the main step's own states for drawing, answering the meld question and
// discarding, so they must change together with its enum. In other states nothing is decided.
void canastaComputerMove() {
  const int seat = gs().akspieler;
  if (seat < 1 || seat > canastaSeatCount()) return;
  switch (gs().stepState) {
    case 1: drawPhase(seat); break;
    case 3: meldPhase(seat); break;
    case 6: discardPhase(seat); break;
    default: break;
  }
}

// Only prepares the first-meld plan and lays nothing; executePlan carries it out when meldPhase
// next runs.
void doCanastaMin() {
  TCanastaState& s = st();
  const int seat = gs().akspieler;
  if (s.firstMeldMinimum > s.pointsThisTurn && s.drawSource != kCanastaStock && !s.multizugActive) {
    static TCanastaMove move;
    minzug2(seat, canastaHandOf(seat), s.forcedCard, move);
    trace("z:=minzug2");
    if (move.count > 0) startPlan(move, 2, "MULTIZUG start \"doCanastaMin:Minzug2\"");
  }
}

// Keeps the computer's memory in step with the decisions of all seats. It has to run before the
// cards move, because it reads the stock's top, the discard pile and the hand as they stand;
// caresethistory calls it in that order too.
void cainput(int kind, int a, int b) {
  TGameState& g = gs();
  if (g.phase != phPlay || (playState != 1 && playState != 2)) return;
  const int seat = g.akspieler;
  if (seat < 1 || seat > canastaSeatCount()) return;
  const THand& sel = g.q.bl.selhand;
  // Remarks on a big pile taken, a last card kept, or a canasta laid.
  if (kind == dkTakeCard && a == kCanastaDiscard && pileAt(kCanastaDiscard).count >= 3) {
    canastaSay(4, seat, pileAt(kCanastaDiscard).count);
  } else if ((kind == dkTakeCard && a == kCanastaMeldPile) || (kind == dkAnswer && b == kCanastaAnswerMeld && sel.anz != 1)) {
    const int left = pileAt(seat).count - sel.anz;
    bool canasta = kind == dkAnswer && sel.anz >= 7;
    if (kind == dkTakeCard && b >= 1 && b <= pileAt(kCanastaMeldPile).count) {
      const int meld = pileCardAt(pileAt(kCanastaMeldPile), b).place.hi;
      const int n = k12.inUse(meld) ? k12.slot(meld).count : 0;
      // Only a lay-off that crosses the line is remarked on: 5 + 2 cards does, an eighth card on a
      // full canasta does not.
      canasta = n < 7 && n + sel.anz >= 7;
    }
    // A seat left with one card gets that remark even if it has just laid a canasta.
    if (left == 1) canastaSay(1, seat, 0);
    else if (canasta) canastaSay(10, seat, 0);
  }
  if (kind == 5 && a == kCanastaMeldPile) {
    // Kind 5 comes from caresethistory: melds going back to the hand were open on the table, so
    // the seat is now known to hold them.
    const TSpieler& p = pileAt(kCanastaMeldPile);
    if (b >= 1 && b <= p.count) addCard(known(seat), pileCardAt(p, b).code);
    return;
  }
  if (kind == dkTakeCard && a == kCanastaStock) {
    const TSpieler& p = pileAt(kCanastaStock);
    if (p.count >= 1) {
      TCard c = pileCardAt(p, p.count).code;
      if (!canastaIsWild(c) && !black3(c)) {
        // The round replaces the position in nr, so that canastaChooseDiscard can tell fresh draws
        // from old ones.
        c.nr = static_cast<uint16_t>(std::max(0, canastaRoundOfPlay()));
        addCard(drawn(seat), c);
      }
    }
  } else if (kind == dkTakeCard && a == kCanastaDiscard) {
    const TSpieler& p = pileAt(kCanastaDiscard);
    // The whole pile is noted at once, although the main step moves its top card first and the
    // rest later.
    for (int i = 1; i <= p.count; ++i) addCard(known(seat), pileCardAt(p, i).code);
  } else if (kind == dkPlayCard) {
    const TSpieler& h = pileAt(seat);
    if (b >= 1 && b <= h.count) {
      const TCard c = pileCardAt(h, b).code;
      // The card must leave the known hand first; otherwise memoDiscard would find its rank still
      // held there and drop the discard again.
      dropCard(known(seat), c);
      memoDiscard(seat, c);
    }
  } else if (kind == dkAnswer && b == kCanastaAnswerMeld) {
    for (int i = 1; i <= sel.anz; ++i) dropCard(known(seat), handAt(sel, i));
  } else if (kind == dkAnswer && b == kCanastaAnswerDone && sel.anz == 1) {
    // The main step turns "done" with one selected card into a discard, so the memory is updated
    // just as for a played card.
    dropCard(known(seat), handAt(sel, 1));
    memoDiscard(seat, handAt(sel, 1));
  } else if (kind == dkTakeCard && a == kCanastaMeldPile) {
    for (int i = 1; i <= sel.anz; ++i) dropCard(known(seat), handAt(sel, i));
  }
}
