/*
 * Implements the list operations on hands of three capacities, where the count anz alone decides
 * which entries are valid, so shrinking a list leaves stale cards behind it. Small templates do
 * the searching, counting and compacting, and the public routines mostly supply a test for rank,
 * suit or slot number. Suit questions go through the trump tests, which depend on the current game
 * kind and ask either the game's hook or the Tolb contract. Arguments taken by value let source
 * and target be the same hand, and range checks come before the first write.
 */
#include "core/cards.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/cardhooks.h"
#include "framework/messagebox.h"
#include "platform/rng.h"
#include "platform/text.h"

// Since this throws, the checks that call it need no return of their own; the code behind them
// relies on the range holding.
void cardRangeError(const char* routine) { throw std::out_of_range(std::string("range error in ") + routine); }

namespace {

// Shown once per refused card; kept converted so the add routines stay allocation-free.
void showListFull() {
  static const std::string text = kt::cp("ACHTUNG! handaddk: Fehler bei Bereichsüberprüfung");
  messageBox(text, 0);
}

// The slot number is dropped here, so equal cards of several decks can no longer be told apart in
// a compact list.
TCard16 toCompact(TCard c) { return TCard16{c.t, c.f}; }

// The trump test the suit filters use: Doppelkopf and Schafkopf by their own
// list (istrumpdef), every other game by istrump; both agree in those games.
bool filterTrump(TCard c) {
  const uint8_t kind = currentGameKind();
  if (kind == gkDoppelkopf || kind == gkSchafkopf) return istrumpdef(c, false);
  return istrump(c);
}

// Whether card c stays in a hand filtered to suit (6: the trumps).
bool followsSuit(TCard c, int suit) {
  // A plain suit excludes its trumps: with Tolb contract type 3, the Jack of spades follows suit 6
  // and not suit 2.
  if (suit == sfTrumps) return filterTrump(c);
  return c.f == suit && !filterTrump(c);
}

// Keeps (keep = true) or removes the cards that follow suit, walking the list
// in place as handdelat would.
template <class Hand>
int filterSuit(Hand& hand, int suit, bool keep) {
  int j = 0;
  // The write index j never passes the read position, so no unread card is overwritten. With
  // contract type 3 and suit 2 kept, the list club Seven, spade Jack, spade Ace writes only the
  // Ace to k[0] and ends with count 1.
  for (int i = 1; i <= hand.anz; ++i) {
    const TCard c = handAt(hand, i);
    if (followsSuit(c, suit) == keep) hand.k[j++] = c;
  }
  hand.anz = static_cast<decltype(hand.anz)>(j);
  return hand.anz;
}

// Searches from the back, so among several matches the highest position wins. An empty list gives
// 0, which the membership tests read as "not there".
template <class Hand>
int lastMatch(const Hand& hand, auto pred) {
  for (int i = hand.anz; i >= 1; --i)
    if (pred(handAt(hand, i))) return i;
  return 0;
}

template <class Hand>
int countMatches(const Hand& hand, auto pred) {
  int n = 0;
  for (int i = 1; i <= hand.anz; ++i)
    if (pred(handAt(hand, i))) ++n;
  return n;
}

// Removes every card matching pred, keeping the order of the rest.
template <class Hand>
void removeMatches(Hand& hand, auto pred) {
  // Same in-place compaction as in filterSuit; the test sees a copy of the card, taken before the
  // slot can be rewritten.
  int j = 0;
  for (int i = 1; i <= hand.anz; ++i) {
    const auto c = handAt(hand, i);
    if (!pred(c)) hand.k[j++] = c;
  }
  hand.anz = static_cast<decltype(hand.anz)>(j);
}

template <class Hand>
auto deleteAt(Hand& hand, int index, const char* routine) {
  // An empty list fails here for every index, because no index is both at least 1 and at most 0.
  if (index < 1 || index > hand.anz) cardRangeError(routine);
  const auto result = handAt(hand, index);
  // Closes the gap from the front: removing index 2 of 4 copies k[2] to k[1] and k[3] to k[2],
  // then the count drops to 3 and the old k[3] stays as a stale entry.
  for (int j = index; j < hand.anz; ++j) hand.k[j - 1] = hand.k[j];
  --hand.anz;
  return result;
}

// Takes the match nearest the front, while the find routines report the one nearest the back. With
// duplicates, the card removed is therefore not necessarily the one handfindk would name. Without
// a match the hand stays unchanged.
template <class Hand>
void deleteFirst(Hand& hand, auto pred) {
  for (int i = 1; i <= hand.anz; ++i)
    if (pred(handAt(hand, i))) {
      // The loop must end here, since the deletion has moved the later cards and the count.
      deleteAt(hand, i, "handdelk");
      return;
    }
}

}  // namespace

// --- Card codes --------------------------------------------------------------

TCard makecard(int rank, int suit) { return TCard{static_cast<uint8_t>(rank), static_cast<uint8_t>(suit), 0}; }

TCard compacttocard(TCard16 card16) { return TCard{card16.t, card16.f, 0}; }

// Checks rank and suit only; the slot number plays no part. The blank card TCard{} has rank and
// suit 0 and fails.
bool iscardcode(TCard card) { return card.f >= 1 && card.f <= 4 && card.t >= 1 && card.t <= 15; }

bool istrump(TCard card) {
  const uint8_t kind = currentGameKind();
  switch (kind) {
    case gkDoppelkopf: return cardHooks().doppelkopfIsTrump(card);
    case gkSchafkopf: return cardHooks().schafkopfIsTrump(card);
    case gkPoker:
    case gkHearts: return false;
    default: break;
  }
  // Every other game asks the Tolb contract: suit games make Jacks and the
  // suit trumps, Grand and Ramsch only the Jacks, Null and no game nothing.
  const int type = tolbGameTypeOf(kind);
  // The contract number doubles as the trump suit: type 1 makes all clubs and the four Jacks
  // trumps.
  if (type >= 1 && type <= 4) return card.t == rkJack || card.f == type;
  if (type == 11 || type == 12) return card.t == rkJack;
  return false;
}

// Unlike istrump, this does not ask the Tolb contract for the remaining games; the caller decides
// through def what they answer.
bool istrumpdef(TCard card, bool def) {
  switch (currentGameKind()) {
    case gkTolb: return istrump(card);
    case gkDoppelkopf: return cardHooks().doppelkopfIsTrump(card);
    case gkSchafkopf: return cardHooks().schafkopfIsTrump(card);
    default: return def;
  }
}

// --- Add ---------------------------------------------------------------------

void handaddk(THand& hand, TCard card) {
  if (hand.anz >= kHandCapacity) return showListFull();
  hand.k[hand.anz++] = card;
}

void handaddk64(THand64& hand64, TCard card) {
  if (hand64.anz >= kHand64Capacity) return showListFull();
  hand64.k[hand64.anz++] = card;
}

void handaddk25(THand25& hand25, TCard card) { handaddk25w(hand25, toCompact(card)); }

void handaddk25w(THand25& hand25, TCard16 card16) {
  if (hand25.anz >= kHand25Capacity) return showListFull();
  hand25.k[hand25.anz++] = card16;
}

// --- Remove ------------------------------------------------------------------

void handdelk(THand& hand, TCard card) {
  deleteFirst(hand, [&](TCard c) { return sameCard(c, card); });
}

void hand64delk(THand64& hand64, TCard card) {
  deleteFirst(hand64, [&](TCard c) { return sameCard(c, card); });
}

void hand25delk(THand25& hand25, TCard16 card16) {
  deleteFirst(hand25, [&](TCard16 c) { return sameCard(c, card16); });
}

// Removes every copy whatever its slot number, where handdelk stops after one.
void handdelallk(THand& hand, TCard card) {
  removeMatches(hand, [&](TCard c) { return sameCard(c, card); });
}

void handdelrank(THand& hand, int rank) {
  removeMatches(hand, [&](TCard c) { return c.t == rank; });
}

// One card in other removes all its copies from hand: two equal Aces against one leave none, while
// handsubhand1 would leave one. Being a copy, other keeps its cards even when a hand is subtracted
// from itself.
void handsubhand(THand& hand, THand other) {
  for (int i = 1; i <= other.anz; ++i) handdelallk(hand, handAt(other, i));
}

void handsubhand1(THand& hand, THand other) {
  for (int i = 1; i <= other.anz; ++i) handdelk(hand, handAt(other, i));
}

TCard handdelat(THand& hand, int index) { return deleteAt(hand, index, "handdelat"); }
TCard hand64delat(THand64& hand64, int index) { return deleteAt(hand64, index, "hand64delat"); }
TCard16 hand25delat(THand25& hand25, int index) { return deleteAt(hand25, index, "hand25delat"); }

// --- Clear and reset ---------------------------------------------------------

void handclear(THand& hand) {
  // The cards themselves stay in k; only the count makes them invalid.
  hand.anz = 0;
  // Canasta keeps its marks across clears.
  if (currentGameKind() != gkCanasta) std::memset(hand.marks, 0, sizeof hand.marks);
}

// Leaves the marks alone in every game, unlike handclear, and does not touch the slot numbers.
void handreset(THand& hand) {
  hand.anz = 0;
  for (int i = 1; i <= 10; ++i) handAt(hand, i).t = handAt(hand, i).f = 0;
}

void hand64clear(THand64& hand64) { hand64.anz = 0; }

void hand64reset(THand64& hand64) {
  hand64.anz = 0;
  for (int i = 1; i <= 10; ++i) handAt(hand64, i).t = handAt(hand64, i).f = 0;
}

void hand25reset(THand25& hand25) {
  hand25.anz = 0;
  for (int i = 1; i <= 10; ++i) handAt(hand25, i) = TCard16{};
}

// Clearing goes through handclear, so the marks follow its Canasta exception.
void handsetk(TCard card, THand& hand) {
  handclear(hand);
  handaddk(hand, card);
}

// --- Find --------------------------------------------------------------------

int handfindk(const THand& hand, TCard card) {
  // The exact slot is preferred. A code without a slot number, such as one from makecard, normally
  // matches none and falls back to the last card of equal rank and suit.
  const int exact = lastMatch(hand, [&](TCard c) { return exactCard(c, card); });
  return exact ? exact : handlastk(hand, card);
}

int hand64findk(const THand64& hand64, TCard card) {
  const int exact = lastMatch(hand64, [&](TCard c) { return exactCard(c, card); });
  return exact ? exact : lastMatch(hand64, [&](TCard c) { return sameCard(c, card); });
}

// Rank and suit come from card but the slot number from other; if that combination is absent, the
// search continues as in handfindk with card's own number.
int handfindk2(const THand& hand, TCard card, TCard other) {
  const int slot = lastMatch(hand, [&](TCard c) { return sameCard(c, card) && c.nr == other.nr; });
  return slot ? slot : handfindk(hand, card);
}

int handlastk(const THand& hand, TCard card) {
  return lastMatch(hand, [&](TCard c) { return sameCard(c, card); });
}

int handfindrank(const THand& hand, int rank) {
  return lastMatch(hand, [&](TCard c) { return c.t == rank; });
}

// --- Count -------------------------------------------------------------------

int handcountk(const THand& hand, TCard card) {
  return countMatches(hand, [&](TCard c) { return sameCard(c, card); });
}
int handcountk2(const THand& hand, TCard card) { return handcountk(hand, card); }

int handcountrank(const THand& hand, int rank) {
  return countMatches(hand, [&](TCard c) { return c.t == rank; });
}
int hand64countrank(const THand64& hand64, int rank) {
  return countMatches(hand64, [&](TCard c) { return c.t == rank; });
}
int hand64countrank2(const THand64& hand64, int rank) { return hand64countrank(hand64, rank); }

// Takes trumps out of their suit in every game. With Tolb contract type 3 the Jack of clubs is not
// counted for suit 1 here, but handcountsuit does count it.
int handcountsuitnt(const THand& hand, int suit) {
  return countMatches(hand, [&](TCard c) { return suit == sfTrumps ? istrump(c) : c.f == suit && !istrump(c); });
}
int hand64countsuit(const THand64& hand64, int suit) {
  return countMatches(hand64, [&](TCard c) { return suit == sfTrumps ? istrump(c) : c.f == suit && !istrump(c); });
}
int hand64countsuit2(const THand64& hand64, int suit) { return hand64countsuit(hand64, suit); }

int handcountsuit(const THand& hand, int suit) {
  const uint8_t kind = currentGameKind();
  const bool ownTrumps = kind == gkDoppelkopf || kind == gkSchafkopf;
  return countMatches(hand, [&](TCard c) {
    if (suit == sfTrumps) return istrump(c);
    // Only the two games with trump lists take trumps out of their suits.
    return c.f == suit && !(ownTrumps && istrumpdef(c, false));
  });
}

int32_t handpoints(const THand& hand) {
  int32_t sum = 0;
  for (int i = 1; i <= hand.anz; ++i) {
    const int r = handAt(hand, i).t;
    if (r < 1 || r > 15) cardRangeError("handpoints");
    sum += cardHooks().cardPoints(r);
  }
  return sum;
}

// --- Membership --------------------------------------------------------------

bool handhasexact(const THand& hand, TCard card) {
  return lastMatch(hand, [&](TCard c) { return exactCard(c, card); }) != 0;
}
bool handhask(const THand& hand, TCard card) { return handlastk(hand, card) != 0; }
bool hand64hask(const THand64& hand64, TCard card) {
  return lastMatch(hand64, [&](TCard c) { return sameCard(c, card); }) != 0;
}
bool handhasrank(const THand& hand, int rank) { return handfindrank(hand, rank) != 0; }
bool hand64hasrank(const THand64& hand64, int rank) {
  return lastMatch(hand64, [&](TCard c) { return c.t == rank; }) != 0;
}

// --- Suit and rank filters ---------------------------------------------------

int handkeepsuit(THand& hand, int suit) {
  // Schnapsen plays no follow-suit filter through this routine.
  if (currentGameKind() == gkSchnapsen) return hand.anz;
  // A result of 0 means no card follows, and the hand is then empty; a caller that wants to allow
  // any card must keep the former count or a copy.
  return filterSuit(hand, suit, true);
}

int hand64keepsuit(THand64& hand64, int suit) {
  if (currentGameKind() == gkSchnapsen) return hand64.anz;
  return filterSuit(hand64, suit, true);
}

// Has no Schnapsen exception, so it filters in every game.
int handdropsuit(THand& hand, int suit) { return filterSuit(hand, suit, false); }

// The whole record is copied, including flag and marks, before filtering. In Schnapsen out
// therefore ends up as the unfiltered hand.
int handfollowsuit(THand hand, int suit, THand& out) {
  out = hand;
  return handkeepsuit(out, suit);
}

// The copy of hand matters when out is the same object, because clearing out would otherwise empty
// the source before it is read.
void handfilterrank(THand hand, int rank, THand& out) {
  handclear(out);
  for (int i = 1; i <= hand.anz; ++i)
    if (handAt(hand, i).t == rank) handaddk(out, handAt(hand, i));
}

void handtakerank(THand& hand, int rank, THand& out) {
  // Starting from out keeps its flag and evaluation bytes. Collecting in a separate list also
  // keeps the loop correct if out is the hand itself.
  THand taken = out;
  handclear(taken);
  int j = 0;
  for (int i = 1; i <= hand.anz; ++i) {
    const TCard c = handAt(hand, i);
    if (c.t == rank)
      handaddk(taken, c);
    else
      hand.k[j++] = c;
  }
  hand.anz = static_cast<int16_t>(j);
  // Comes last on purpose: if out and hand are one object, it ends up with the taken cards, not
  // the rest.
  out = taken;
}

void playablecards(const THand& hand, THand& out) {
  // Taken by reference (the list is 794 bytes); out may be the hand itself.
  if (&out != &hand) out = hand;
  const THand* trick = cardHooks().tolbTrick();
  // With no trick, no card led or in phase 9 there is nothing to follow, and the full hand stays
  // playable.
  if (!trick || trick->anz < 1 || cardHooks().phase() == 9) return;
  // A trump led asks for trumps, a plain suit for that suit without its trumps.
  const TCard led = handAt(*trick, 1);
  // Remembered before filtering, which overwrites the count. A hand of 5 that cannot follow drops
  // to 0 and is set back to 5.
  const int16_t all = out.anz;
  filterSuit(out, istrump(led) ? int(sfTrumps) : int(led.f), true);
  // Cannot follow: every card may be played. Keeping no card wrote nothing,
  // so the whole hand is still in the list.
  if (out.anz == 0) out.anz = all;
}

// Splits by printed suit in mode 0 and by trumps in mode 2. Other modes select nothing, so
// takeSelected gives an empty list and its opposite the whole hand.
void handsplit(THand hand, int mode, std::string_view suitText, bool takeSelected, THand& out) {
  // The suit arrives as text; one that is not a number selects nothing.
  int wanted = -1;
  while (!suitText.empty() && suitText.front() == ' ') suitText.remove_prefix(1);
  // std::from_chars does not skip leading blanks, which is why they were stripped. It stops at the
  // first non-digit, so "3x" still selects suit 3.
  if (mode == 0) {
    int v = 0;
    if (std::from_chars(suitText.data(), suitText.data() + suitText.size(), v).ec == std::errc()) wanted = v;
  }
  auto selected = [&](TCard c) {
    if (mode == 0) return c.f == wanted;
    if (mode == 2) return istrump(c);
    return false;
  };
  out = hand;
  // One comparison serves both halves: a card goes when its selection differs from what is wanted.
  // Calling twice with true and false divides the hand without loss or overlap.
  removeMatches(out, [&](TCard c) { return selected(c) != takeSelected; });
}

// --- Combine -----------------------------------------------------------------

void handaddhand(THand& hand, THand other) {
  // The copy fixes the number of rounds, so a hand added to itself is doubled once. When the list
  // is full, each further card shows the message and is dropped.
  for (int i = 1; i <= other.anz; ++i) handaddk(hand, handAt(other, i));
}

void hand64addhand(THand64& dst, THand64 src) {
  for (int i = 1; i <= src.anz; ++i) handaddk64(dst, handAt(src, i));
}

void hand64append(THand64& dst, THand64 src) {
  // All or nothing, whereas hand64addhand stores what fits and reports each surplus card.
  if (src.anz < 0 || dst.anz + src.anz > kHand64Capacity) cardRangeError("hand64append");
  // The count of dst stays fixed during the loop because the target index is built on it: 3 cards
  // plus 2 go to k[3] and k[4], and only then does the count become 5.
  for (int i = 1; i <= src.anz; ++i) dst.k[dst.anz + i - 1] = handAt(src, i);
  dst.anz = static_cast<int16_t>(dst.anz + src.anz);
}

// --- Conversions -------------------------------------------------------------

void handto64(THand hand, THand64& out64) {
  // A THand can hold more cards than the target, so the count is checked before out64 is reset.
  if (hand.anz < 0 || hand.anz > kHand64Capacity) cardRangeError("handto64");
  hand64reset(out64);
  out64.anz = hand.anz;
  out64.flag = hand.flag;
  for (int i = 1; i <= hand.anz; ++i) handAt(out64, i) = handAt(hand, i);
}

// The evaluation bytes and marks of out keep their former contents; only cards, count and flag are
// set.
void hand64tohand(THand64 hand64, THand& out) {
  if (hand64.anz < 0 || hand64.anz > kHand64Capacity) cardRangeError("hand64tohand");
  handreset(out);
  out.flag = hand64.flag;
  out.anz = hand64.anz;
  for (int i = 1; i <= hand64.anz; ++i) handAt(out, i) = handAt(hand64, i);
}

void handto25(THand hand, THand25& out25) {
  if (hand.anz < 0 || hand.anz > kHand25Capacity) cardRangeError("handto25");
  hand25reset(out25);
  out25.flag = hand.flag;
  // The check above limits the count to 25, so narrowing it to one byte loses nothing.
  out25.anz = static_cast<int8_t>(hand.anz);
  for (int i = 1; i <= hand.anz; ++i) handAt(out25, i) = toCompact(handAt(hand, i));
}

void hand25tohand(THand25 hand25, THand& out) {
  if (hand25.anz < 0 || hand25.anz > kHand25Capacity) cardRangeError("hand25tohand");
  handreset(out);
  out.flag = hand25.flag;
  out.anz = hand25.anz;
  for (int i = 1; i <= hand25.anz; ++i) {
    const TCard16 c = handAt(hand25, i);
    // The compact card has no slot number, so its position takes that place. Going through
    // handto25 and back thus renumbers the cards from 1.
    handAt(out, i) = TCard{c.t, c.f, static_cast<uint16_t>(i)};
  }
}

// --- Utility -----------------------------------------------------------------

void handinsertk(THand& hand, TCard card, int position) {
  // Position anz + 1 is allowed and appends the card; in an empty hand only position 1 is valid.
  if (position < 1 || position > hand.anz + 1) cardRangeError("handinsertk");
  // A full hand refuses the card like handaddk instead of losing its last one.
  if (hand.anz >= kHandCapacity) return showListFull();
  // Runs from the back so that no card is overwritten before it has moved. Inserting at 2 into 4
  // cards moves k[3], k[2] and k[1] up by one and leaves k[1] for the new card.
  for (int j = hand.anz; j >= position; --j) hand.k[j] = hand.k[j - 1];
  handAt(hand, position) = card;
  ++hand.anz;
}

void handrenumber(THand& hand) {
  for (int i = 1; i <= hand.anz; ++i) handAt(hand, i).nr = static_cast<uint16_t>(i);
}

// Gives each card of hdst the position of its counterpart in hsrc as slot number. Marking used
// cards happens in the copy, so the caller's source is unchanged. Two equal cards without slot
// numbers, found at 3 and 7, get 7 first and then 3.
void xassignfromto(THand hsrc, THand& hdst) {
  for (int i = 1; i <= hdst.anz; ++i) {
    const int b = handfindk(hsrc, handAt(hdst, i));
    if (b > 0) {
      handAt(hsrc, b).t = 99;  // used: no later card may find it again
      handAt(hdst, i).nr = static_cast<uint16_t>(b);
    } else {
      // The card keeps its old slot number and the loop goes on with the next one.
      messageBox("ACHTUNG! xassignfromto: hdst.k nicht in hsrc.k enthalten", 0);
    }
  }
}

TCard handtakerandom(THand& hand) {
  // The blank card tells the caller that the hand was empty; iscardcode rejects it.
  if (hand.anz < 1) return TCard{};
  // Every card equally likely.
  return handdelat(hand, kt::gameRandom().between(1, hand.anz));
}

void handshuffle(THand& hand) {
  // The cards are taken out at random one by one (the draws of repeated
  // handtakerandom), working on the cards alone: the computer players
  // shuffle a hand for every card they choose, and a copy of the whole
  // record cost more than the shuffle.
  const int n = std::clamp<int>(hand.anz, 0, kHandCapacity);
  // The clamped n keeps the copy within this array even if the count is out of range.
  TCard rest[kHandCapacity];
  std::copy(hand.k, hand.k + n, rest);
  for (int i = 0; i < n; ++i) {
    // The range shrinks with every card: a hand of 3 draws from 1..3, 1..2 and 1..1. Changing the
    // number or order of draws would change the results of a seeded game.
    const int left = n - i;
    const int at = kt::gameRandom().between(1, left) - 1;
    hand.k[i] = rest[at];
    // Closes the gap so that the first left - 1 entries of rest are again exactly the cards not
    // yet drawn.
    std::copy(rest + at + 1, rest + left, rest + at);
  }
  hand.anz = static_cast<int16_t>(n);
}

// Whole records change places, slot numbers included.
void swapcards(TCard& a, TCard& b) {
  const TCard t = a;
  a = b;
  b = t;
}
