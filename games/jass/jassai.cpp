// Jass's computer player: the game kind or a push, the Weis answers, and the
// card by rules, with a short search of the trick for a card that wins the match.
#include <algorithm>
#include <string>

#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "games/jass/jass.h"
#include "platform/rng.h"

namespace {

// Decides for the seat on turn from the open question in gs().q: a Weis question takes its first
// option, the game kind goes through jassChooseTrump, and a card comes from a chance pick, the
// match-winning search or the rules. Legal slots are judged by the legalCards that the turn step
// filled, so that step must have run for this seat. Suit choice, rules and search read the real
// hands of other seats. The search works on copies of trick and hands, and a decision leaves only
// through cg.applyDecision.
TGameState& gs() { return cg.gs; }
TJassState& st() { return jassRegion(); }
int countOf(int p) { return pileAt(p).count; }
TCard cardAt(int p, int i) { return pileCardAt(pileAt(p), i).code; }
int skillOf(int seat) { return std::clamp<int>(gs().seatOptions[seat].skill, 1, 3); }

bool legalSlot(int seat, int slot) { return slot >= 1 && slot <= countOf(seat) && jassIsLegal(cardAt(seat, slot)); }

// Walks once round the hand from a random place, so each slot is tried at most once: 9 cards and
// start 40 give the order 6, 7, 8, 9, 1 and on to 5. 0 means an empty hand or no legal slot.
int randomLegalSlot(int seat) {
  const int n = countOf(seat);
  if (n < 1) return 0;
  const int start = kt::gameRandom().below(100);
  for (int k = 1; k <= n; ++k) {
    const int slot = (start + k) % n + 1;
    if (legalSlot(seat, slot)) return slot;
  }
  return 0;
}

bool ownSide(int seat, int other) { return jassTeamOf(seat) == jassTeamOf(other); }

int32_t trickValue(const THand& trick) {
  int32_t sum = 0;
  for (int i = 1; i <= trick.anz; ++i) sum += jassCardPoints(handAt(trick, i), st().gameKind);
  return sum;
}

// A card in a trick carries its player's seat in nr, so the winning position leads to a seat; an
// empty trick gives 0.
int winnerSeat(const THand& trick) {
  const int at = jassTrickWinnerAt(trick, st().gameKind, st().trickNo);
  return at >= 1 ? handAt(trick, at).nr : 0;
}

// The card added to the trick would win it.
bool wouldWin(const THand& trick, TCard card, int seat) {
  THand t = trick;
  card.nr = static_cast<uint16_t>(seat);
  handaddk(t, card);
  return winnerSeat(t) == seat;
}

// The trick played out with the real hands: the trick's points when the
// searching seat's side wins it, else 0.
int32_t trickSearch(THand& trick, THand hands[5], int side, long& calls) {
  ++calls;
  const TJassState& s = st();
  if (trick.anz >= 4) return ownSide(side, winnerSeat(trick)) ? trickValue(trick) : 0;
  // The seat to play follows from the last card's nr, so the trick must not be empty on entry.
  const int last = handAt(trick, trick.anz).nr;
  const int seat = jassNextSeat(last, 1);
  THand& hand = hands[seat];
  const THand legal = jassLegalOf(hand, trick, s.gameKind, s.trickNo);
  const bool mine = ownSide(side, seat);
  // Seats of the searching side maximise, the others minimise. The start values lie beyond what
  // four cards can score, so the first card tried replaces them.
  int32_t best = mine ? -9999 : 9999;
  for (int i = 1; i <= legal.anz; ++i) {
    TCard c = handAt(legal, i);
    const int at = handfindk(hand, c);
    if (at < 1) continue;
    handdelat(hand, at);
    c.nr = static_cast<uint16_t>(seat);
    handaddk(trick, c);
    int32_t v = trickSearch(trick, hands, side, calls);
    // Undoes the move, with nr back at 0 as realHands left it, so that the next candidate starts
    // from the same cards.
    --trick.anz;
    c.nr = 0;
    handaddk(hand, c);
    if (mine) {
      if (s.withStoeck && (c.t == rkQueen || c.t == rkKing) && stoeckAt(const_cast<TJassState&>(s), seat, c.f) == 1) v += 20;
      best = std::max(best, v);
    } else {
      best = std::min(best, v);
    }
  }
  if (legal.anz == 0) return 0;
  return best;
}

void realHands(THand hands[5]) {
  for (int seat = 1; seat <= 4; ++seat) {
    hands[seat] = jassHandOf(seat);
    for (int i = 1; i <= hands[seat].anz; ++i) handAt(hands[seat], i).nr = 0;
  }
}

// The longest suit, the lowest number first on a tie; then a Nine or Jack in an equally long suit
// moves the choice there. With 3, 3, 2 and 1 cards suit 1 leads, but a Nine in suit 2 makes it 2.
int bestSuitOf(const THand& hand, int& count) {
  int per[5] = {};
  for (int i = 1; i <= hand.anz; ++i)
    if (handAt(hand, i).f >= 1 && handAt(hand, i).f <= 4) ++per[handAt(hand, i).f];
  count = 0;
  int suit = 1;
  for (int f = 1; f <= 4; ++f)
    if (per[f] > count) count = per[f], suit = f;
  for (int i = 1; i <= hand.anz; ++i) {
    const TCard c = handAt(hand, i);
    if ((c.t == rkNine || c.t == rkJack) && c.f >= 1 && c.f <= 4 && per[c.f] == count) suit = c.f;
  }
  return suit;
}

// Tests the seat's hand against the trick as it lies now, ignoring cards still to come in between.
// It applies the follow rule itself because legalCards belongs to the seat on turn.
bool nextCanWin(int seat) {
  const TJassState& s = st();
  if (s.trickCards.anz >= 3) return false;
  const THand hand = jassHandOf(seat);
  for (int i = 1; i <= hand.anz; ++i) {
    const TCard c = handAt(hand, i);
    if (jassMayFollowIn(c, s.trickCards, hand, s.gameKind, s.trickNo) && wouldWin(s.trickCards, c, seat)) return true;
  }
  return false;
}

// The legal card with the most (most) or fewest points, non-trumps first.
int pickByPoints(int seat, bool most, bool onlyWinning) {
  const TJassState& s = st();
  const int trump = jassUndenufeTrick(s.gameKind, s.trickNo) ? 0 : jassTrumpOf(s.gameKind);
  // Trumps join in only on the second pass, when no other card qualified. On equal points the
  // lower slot stays.
  for (int pass = 0; pass < 2; ++pass) {
    int best = -1;
    int32_t bestPoints = 0;
    for (int slot = 1; slot <= countOf(seat); ++slot) {
      const TCard c = cardAt(seat, slot);
      if (!legalSlot(seat, slot)) continue;
      if (pass == 0 && trump != 0 && c.f == trump) continue;
      if (onlyWinning && !wouldWin(s.trickCards, c, seat)) continue;
      const int32_t p = jassCardPoints(c, s.gameKind);
      if (best < 0 || (most ? p > bestPoints : p < bestPoints)) best = slot, bestPoints = p;
    }
    if (best > 0) return best;
  }
  return -1;
}

int playByRules(int seat) {
  const TJassState& s = st();
  if (s.trickCards.anz == 0) return randomLegalSlot(seat);
  const bool partnerWins = winnerSeat(s.trickCards) == jassPartnerOf(seat);
  const bool last = s.trickCards.anz >= 3;
  const int n1 = jassNextSeat(seat, 1), n2 = jassNextSeat(seat, 2);
  // n1 is an opponent and n2 the partner. The partner is still to play only when a single card
  // lies on the trick, hence the limit for next2.
  const bool next1 = nextCanWin(n1), next2 = !last && s.trickCards.anz <= 1 && nextCanWin(n2);
  // The partner is likely to take the trick, so the card with the most points goes onto it.
  if ((partnerWins && (last || !next1)) || (!next1 && next2)) {
    const int slot = pickByPoints(seat, true, false);
    return slot > 0 ? slot : randomLegalSlot(seat);
  }
  if (trickValue(s.trickCards) > 0 && last) {
    const int slot = pickByPoints(seat, true, true);
    if (slot > 0) return slot;
  }
  const int slot = pickByPoints(seat, false, false);
  return slot > 0 ? slot : randomLegalSlot(seat);
}

}  // namespace

// Returns a suit 1..4, or 255 for a push when the partner's longest suit beats the own one: 3
// against 4 pushes, 4 against 4 does not.
int jassChooseTrump(int seat, bool mayPush) {
  int count = 0;
  const int suit = bestSuitOf(jassHandOf(seat), count);
  if (!mayPush) return suit;
  int partnerCount = 0;
  const THand partner = jassHandOf(jassPartnerOf(seat));
  const int partnerSuit = bestSuitOf(partner, partnerCount);
  (void)partnerSuit;
  return partnerCount > count ? 255 : suit;
}

// Gives a slot only if the best outcome of this trick lifts the team to the target, else 0 so that
// the rules decide.
int jassFindWinningCard() {
  TJassState& s = st();
  const int seat = gs().akspieler;
  if (s.targetPoints <= 0) return 0;
  THand hands[5];
  realHands(hands);
  int bestSlot = 0;
  int32_t best = -1;
  long calls = 0;
  for (int slot = 1; slot <= countOf(seat); ++slot) {
    if (!legalSlot(seat, slot)) continue;
    THand trick = s.trickCards;
    TCard c = cardAt(seat, slot);
    const int at = handfindk(hands[seat], TCard{c.t, c.f, 0});
    if (at >= 1) handdelat(hands[seat], at);
    c.nr = static_cast<uint16_t>(seat);
    handaddk(trick, c);
    const int32_t v = trickSearch(trick, hands, seat, calls);
    // The search removed the played card from this hand, so it is rebuilt before the next slot.
    hands[seat] = jassHandOf(seat);
    for (int i = 1; i <= hands[seat].anz; ++i) handAt(hands[seat], i).nr = 0;
    if (v >= 0 && v >= best) best = v, bestSlot = slot;
  }
  if (bestSlot == 0) return 0;
  int32_t stoeck = 0;
  for (int i = 1; i <= s.trickCards.anz; ++i) {
    const TCard c = handAt(s.trickCards, i);
    const int owner = c.nr;
    if (owner >= 1 && owner <= 4 && ownSide(seat, owner) && c.f >= 1 && c.f <= 4 && stoeckAt(s, owner, c.f) == 2 &&
        seatAt(s.stoeckPending, owner) == 20)
      stoeck += 20;
  }
  int32_t weis = 0;
  if (s.trickNo == 0) {
    int32_t mine = 0, theirs = 0, sum = 0;
    for (int x = 1; x <= 4; ++x) {
      const int32_t a = seatAt(s.weisAnnounced, x);
      if (ownSide(seat, x)) mine = std::max(mine, a), sum += a;
      else theirs = std::max(theirs, a);
    }
    // In the first trick Weis is still to be counted: the side with the highest single
    // announcement gets the sum of both partners' values, so 50 and 20 against 50 add 70.
    if (mine >= theirs) weis = sum;
  }
  // With 940 points, 40 from the trick and 20 for Stöck the sum is 1000, which reaches a target of
  // 1000.
  return jassTeamTotal(jassTeamOf(seat)) + best + stoeck + weis >= s.targetPoints ? bestSlot : 0;
}

void jassComputerMove() {
  TGameState& g = gs();
  const TQuestionBlock& q = g.q;
  const int seat = g.akspieler;
  kt::RandomStream& rnd = kt::gameRandom();
  if (seat < 1 || seat > 4) return;
  if (q.answerAllowed && q.optionCount > 0 && (q.question == kJassWeisQuestion || q.question == kJassMoreWeis)) {
    cg.applyDecision(dkAnswer, 0, q.codeAt(1));
    return;
  }
  if (q.answerAllowed && q.optionCount > 0) {
    if (rnd.unit() <= 0.95) return;
    // The push is the last option when it is offered, so looking at the last code is enough.
    const bool mayPush = q.codeAt(std::min(q.optionCount, 8)) == kJassPush;
    const int choice = jassChooseTrump(seat, mayPush);
    cg.applyDecision(dkAnswer, 0, choice == 255 ? kJassPush : choice);
    return;
  }
  if (q.playAllowed) {
    int slot = 0;
    if (skillOf(seat) == 1 && seat != 3 && rnd.unit() < 0.3) slot = randomLegalSlot(seat);
    // Seat 3, the partner of seat 1, searches at any skill and is spared the chance pick above.
    if (slot == 0 && (skillOf(seat) == 3 || seat == 3)) slot = jassFindWinningCard();
    if (slot <= 0) slot = playByRules(seat);
    if (slot <= 0) slot = randomLegalSlot(seat);
    if (slot > 0) cg.applyDecision(dkPlayCard, 0, slot);
    return;
  }
  if (q.takeAllowed && countOf(q.takeFrom) > 0) cg.applyDecision(dkTakeCard, 0, 1 + rnd.below(countOf(q.takeFrom)));
}
