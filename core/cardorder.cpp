/*
 * Compares cards by value tables and sorts hands and piles with bubble sorts. prlwert, mehrwert
 * and mehrwertn read cardorder while mehrwertn0 reads cardorder0, so the matching table must be
 * filled before a sort that relies on it. handsort uses neither: it works in stages, by the
 * weights from setsortweights and then by suit. pokerwheelorder expects a list that already has
 * its Aces in front.
 */
#include "core/cardorder.h"

#include <string>
#include <utility>

#include "core/cardhooks.h"
#include "core/cards.h"
#include "framework/messagebox.h"
#include "platform/text.h"

TCardOrderTable cardorder;
TCardOrderTable cardorder0;
double tolbSortWeights[15];

namespace {

bool validForOrder(TCard c) { return c.f >= 1 && c.f <= 4 && c.t >= 1 && c.t <= 14; }

// Equal values give false, and so does a card out of range after its message box, so false does
// not mean that b ranks higher.
bool ranksAbove(const TCardOrderTable& table, TCard a, TCard b, const char* message) {
  if (!validForOrder(a) || !validForOrder(b)) {
    messageBox(message, 0);
    return false;
  }
  return table.at(a.f, a.t) > table.at(b.f, b.t);
}

// Resolves "count 0 means the whole list" and checks the range against the capacity.
void sortRange(int& start, int& count, int listCount, int capacity, const char* routine) {
  // A count of 0 also overrides start. Otherwise start 3 with count 4 needs slots 3 to 6 to lie
  // within the capacity.
  if (count == 0) {
    start = 1;
    count = listCount;
  }
  if (count < 0 || start < 1 || start + count - 1 > capacity) cardRangeError(routine);
}

template <class Hand>
void bubbleHand(Hand& hand, int start, int count, bool order, bool (*above)(TCard, TCard), const char* routine,
                int capacity) {
  sortRange(start, count, hand.anz, capacity, routine);
  // The number of passes is fixed because with order true equal neighbours swap on every pass, and
  // a loop waiting for a pass without swaps might not end.
  for (int pass = 0; pass < count; ++pass)
    for (int i = start; i <= start + count - 2; ++i) {
      TCard& left = handAt(hand, i);
      TCard& right = handAt(hand, i + 1);
      // With order true, values 5, 3 become 3, 5, lowest first; with order false they stay,
      // highest first.
      if (above(right, left) != order) swapcards(left, right);
    }
}

bool aboveByPileRecords(TCard a, TCard b) {
  // mehrwert compares only the codes, so the zeroed rest of both records has no influence. The
  // wrapper gives it the signature bubblePile expects.
  TPileCard ra{}, rb{};
  ra.code = a;
  rb.code = b;
  return mehrwert(ra, rb);
}

void bubblePile(TSpieler& pile, int start, int count, bool order, bool (*above)(TCard, TCard)) {
  if (count == 0) {
    start = 1;
    count = pile.count;
  }
  for (int pass = 0; pass < count - 1; ++pass)
    for (int i = start; i <= start + count - 2; ++i) {
      // Positions outside the pile's records are skipped.
      if (i < 1 || i + 1 > kPileCapacity) continue;
      TPileCard& left = pileCardAt(pile, i);
      TPileCard& right = pileCardAt(pile, i + 1);
      if (above(right.code, left.code) == order) continue;
      // Rank, suit and card id travel together; the other fields of a record stay with their
      // position.
      std::swap(left.code.t, right.code.t);
      std::swap(left.code.f, right.code.f);
      std::swap(left.place.cardId, right.place.cardId);
    }
}

// One bubble sort over the whole hand with "swap" deciding for neighbours.
template <class Swap>
void bubbleWhole(THand& hand, Swap swap) {
  // The swap test must be false for equal cards. They then keep their order, which lets handsort
  // build one stage on the result of the last.
  for (int pass = 0; pass < hand.anz - 1; ++pass)
    for (int i = 1; i <= hand.anz - 1; ++i)
      if (swap(handAt(hand, i), handAt(hand, i + 1))) swapcards(handAt(hand, i), handAt(hand, i + 1));
}

// Ranks outside 1..15 weigh nothing and sink to the end of the hand.
double weight(TCard c) { return c.t >= 1 && c.t <= 15 ? tolbSortWeight(c.t) : 0.0; }

}  // namespace

int32_t prlwert(TCard card) {
  if (!validForOrder(card)) {
    std::string text = kt::cp("ACHTUNG! gtool.prlwert: Bereichsfehler beim Lesen des Prioritätswerts von f,t: ");
    text += std::to_string(card.f) + "," + std::to_string(card.t);
    messageBox(text, 0);
    return 0;
  }
  return cardorder.at(card.f, card.t);
}

bool mehrwert(TPileCard a, TPileCard b) {
  return ranksAbove(cardorder, a.code, b.code, "ATTENTION! gtool.mehrwert: range error while comparing card values");
}

bool mehrwertn(TCard a, TCard b) {
  return ranksAbove(cardorder, a, b, "ATTENTION! gtool.mehrwertn: range error while comparing card values");
}

bool mehrwertn0(TCard a, TCard b) {
  return ranksAbove(cardorder0, a, b, "ATTENTION! gtool.mehrwertn0: range error while comparing card values");
}

int sortposition(const THand& hand, TCard card) {
  // Expects the highest card first. For values 9, 7, 7, 4 a new 7 gets position 4, behind its
  // equals; an empty hand gives 1.
  for (int i = 1; i <= hand.anz; ++i)
    if (mehrwertn(card, handAt(hand, i))) return i;
  return hand.anz + 1;
}

void sorthand(THand& hand, int start, int count, bool order) {
  bubbleHand(hand, start, count, order, mehrwertn, "sorthand", kHandCapacity);
}

void sorthand0(THand& hand, int start, int count, bool order) {
  bubbleHand(hand, start, count, order, mehrwertn0, "sorthand0", kHandCapacity);
}

void sorthand64(THand64& hand64, int start, int count, bool order) {
  bubbleHand(hand64, start, count, order, mehrwertn, "sorthand64", kHand64Capacity);
}

void sortpile(TSpieler& pile, int start, int count, bool order) { bubblePile(pile, start, count, order, aboveByPileRecords); }

void sortpile0(TSpieler& pile, int start, int count, bool order) { bubblePile(pile, start, count, order, mehrwertn0); }

void setsortweights(int gameType) {
  const double base[8] = {1, 2, 3, 4, 5, 6, 7, 8};  // Seven .. Ace, the Ten at 7
  // All eight weights are rewritten on each call, so the Ten or Jack changed for an earlier game
  // type does not linger.
  for (int r = 1; r <= 8; ++r) tolbSortWeight(r) = base[r - 1];
  if (gameType == 10)
    tolbSortWeight(rkTen) = 3.5;  // Null: between Nine and Jack
  else
    tolbSortWeight(rkJack) = 9;  // above the Ace
}

// For types other than 10 the weights are used as setsortweights last left them, so it must have
// run before with such a type. Example for type 3, written as rank and suit code: Jack 2, Ace 1,
// King 3, Jack 4 becomes Jack 2, Jack 4, Ace 1, King 3 by weight, stays so by suit, and ends as
// Jack 2, Jack 4, King 3, Ace 1.
void handsort(THand& hand, int gameType) {
  auto byWeight = [](TCard l, TCard r) { return weight(l) < weight(r); };
  auto bySuit = [](TCard l, TCard r) { return l.f > r.f; };
  // 1. Highest weight first.
  bubbleWhole(hand, byWeight);
  if (gameType == 10) {
    // 2. Null: its own weights, then the suits in suit-code order.
    setsortweights(10);
    bubbleWhole(hand, byWeight);
    bubbleWhole(hand, bySuit);
    // Gives the Jack its weight of 9 again, since the other game types do not set the weights
    // here.
    setsortweights(11);
    return;
  }
  // 2. By suit, the Jacks staying in front (clubs, spades, hearts, diamonds).
  bubbleWhole(hand, [](TCard l, TCard r) {
    // This only keeps Jacks from being passed and does not bring them forward, so the weight stage
    // has to come first. Two Jacks still sort by suit code.
    if (l.t == rkJack && r.t != rkJack) return false;
    return l.f > r.f;
  });
  // 3. Suit games: the trump suit moves up behind the Jacks.
  if (gameType >= 1 && gameType <= 4)
    bubbleWhole(hand, [gameType](TCard l, TCard r) { return r.f == gameType && l.f != gameType && l.t != rkJack; });
}

void pokerwheelorder(THand64& hand64) {
  if (currentGameKind() != gkPoker || !cardHooks().pokerWheelAllowed() || hand64.anz < 1) return;
  auto hasLowRun = [&] {
    return hand64hasrank(hand64, rkTwo) && hand64hasrank(hand64, rkThree) && hand64hasrank(hand64, rkFour) &&
           hand64hasrank(hand64, rkFive);
  };
  // Bounded by the count: a list holding a Two always stops turning.
  for (int turns = 0; turns < hand64.anz && handAt(hand64, 1).t == rkAce && hasLowRun(); ++turns) {
    // The copy is needed because the shift overwrites slot 1. Ace, King, 5, 4, 3, 2 turns into
    // King, 5, 4, 3, 2, Ace; with two Aces in front, two turns move both.
    const TCard first = handAt(hand64, 1);
    for (int i = 1; i < hand64.anz; ++i) handAt(hand64, i) = handAt(hand64, i + 1);
    handAt(hand64, hand64.anz) = first;
  }
}

bool isbetphase(int questionCode) { return questionCode == 98 || questionCode == 106; }
