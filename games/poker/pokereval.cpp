/*
 * Rates poker hands by category and tie-break ranks, compares them and puts them into words. Up to
 * seven distinct ordinary cards take a fast route: they become a bit mask, the mask becomes one
 * packed number through tables built at compile time, and the number is unpacked into tie-break
 * values and card lists. Any other hand is searched shape by shape, from the royal flush down to
 * the high card. Both routes must fill the tie-break array alike, because comparison and naming
 * read that array without knowing which route made it.
 */
#include "games/poker/pokereval.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "core/cardnames.h"
#include "core/cardorder.h"
#include "games/poker/pokerseven.h"
#include "platform/text.h"

namespace {

// A rank code beyond the table counts as 0, which sorts below the Two with its order of 9.
int32_t orderOf(const TCard& c) { return c.t <= 14 ? kPokerOrder[c.t] : 0; }

// High to low by poker order; equal ranks keep their order, like the game
// core's bubble sort.
void sortHighToLow(THand64& h) {
  for (int i = 1; i < h.anz; ++i) {
    const TCard key = h.k[i];
    const int32_t v = orderOf(key);
    int j = i - 1;
    // The strict comparison keeps equal ranks in their given order. layOutCards and the shape
    // search both pick cards by position, so they agree on suits only while this holds.
    while (j >= 0 && orderOf(h.k[j]) < v) {
      h.k[j + 1] = h.k[j];
      --j;
    }
    h.k[j + 1] = key;
  }
}

bool holdsRank(const THand64& h, uint8_t rank) {
  for (int i = 0; i < h.anz; ++i)
    if (h.k[i].t == rank) return true;
  return false;
}

// An Ace may count below the Two: while an Ace leads and the cards hold a
// Two, Three, Four and Five, the Ace moves to the end.
void wheelOrder(THand64& h) {
  if (h.anz == 0) return;
  for (uint8_t r = rkTwo; r <= rkFive; ++r)
    if (!holdsRank(h, r)) return;
  // Each leading Ace moves, so a hand with two Aces ends with both. The guard limits the moves to
  // the number of cards.
  for (int guard = h.anz; guard > 0 && h.k[0].t == rkAce; --guard) {
    handaddk64(h, hand64delat(h, 1));
  }
}

// Scans rest from index start for one group of the shape; joining cards move
// from rest to matched. The group starts at matched.anz.
bool scanGroup(THand64& rest, int start, int size, int32_t flags, THand64& matched) {
  // Cards are compared only within their own group, so the second group of a full house or two
  // pairs starts afresh. On failure rest and matched stay half changed, which is why
  // pokerMatchShape passes copies.
  const int groupStart = matched.anz;
  int i = start;
  while (i < rest.anz && matched.anz - groupStart < size) {
    const TCard c = rest.k[i];
    bool joins;
    if (matched.anz == groupStart) {
      joins = !(flags & kShapeAceFirst) || c.t == rkAce;
    } else {
      // A card that does not join is skipped and does not end the group: in K K Q J 10 9 the
      // second King is passed over and the straight goes on with the Queen.
      const TCard& last = matched.k[matched.anz - 1];
      joins = true;
      if (flags & kShapeSequence) {
        const int lower = pokerNextLowerRank(last.t);
        joins = (lower != 0 && c.t == lower) || (last.t == rkTwo && c.t == rkAce);
      }
      if (flags & kShapeSameRank) joins = joins && c.t == last.t;
      if (flags & kShapeSameSuit) joins = joins && c.f == last.f;
    }
    if (joins) {
      handaddk64(matched, c);
      // hand64delat counts from 1, the array from 0. The index stays put because the next card
      // slides into the gap.
      hand64delat(rest, i + 1);
    } else {
      ++i;
    }
  }
  return matched.anz - groupStart == size;
}

bool isSequenceCategory(int c) { return c == phcStraight || c == phcStraightFlush || c == phcRoyalFlush; }

void shapeTieBreaks(pokerEvalResult& r) {
  for (int32_t& v : r.tb) v = 0;
  r.tb[0] = r.category;
  if (r.category == 0) return;
  // pokerNthRank counts different ranks, so tb[2] stays 0 for a pair, three or four of a kind, and
  // a high card.
  r.tb[1] = pokerNthRank(r.matched, 1);
  r.tb[2] = pokerNthRank(r.matched, 2);
  if (isSequenceCategory(r.category) || r.category == phcFlush) {
    // The first two values are sorted by rank, these are read by position. The wheel 5 4 3 2 Ace
    // therefore gives Ace, Five, Three, Two, Ace, and pokerValueTieBreak has to produce the same
    // row.
    for (int i = 3; i <= 5; ++i) r.tb[i] = r.matched.anz >= i ? orderOf(r.matched.k[i - 1]) : 0;
    return;
  }
  if (r.category == phcFullHouse) {
    // The rank seen three times, then the one seen twice (the search may find
    // the pair's rank first when it is higher).
    for (int i = 0; i < r.matched.anz; ++i) {
      // For Q Q Q K K the lines above put the King first; counting equal ranks moves the Queen to
      // tb[1] and the King to tb[2].
      int same = 0;
      for (int j = 0; j < r.matched.anz; ++j) same += r.matched.k[j].t == r.matched.k[i].t;
      if (same == 3) r.tb[1] = orderOf(r.matched.k[i]);
      if (same == 2) r.tb[2] = orderOf(r.matched.k[i]);
    }
  }
  // Kickers fill the hand up to five cards: a pair has three, in tb[3] to tb[5], and a high card
  // four, in tb[3] to tb[6].
  for (int j = 1; j + r.shape.cardCount <= 5; ++j) r.tb[2 + j] = pokerNthRank(r.remaining, j);
}

// Matched topped up to five from the best remaining cards, which leave remaining.
void fillUsed(pokerEvalResult& r) {
  r.used = r.matched;
  // When kickers are needed, remaining is sorted high to low, so its first card is the best one. A
  // hand of fewer than five cards leaves used short.
  while (r.used.anz < 5 && r.remaining.anz > 0) {
    handaddk64(r.used, hand64delat(r.remaining, 1));
  }
}

// ---------------------------------------------------------------------------
// Fast route. Ranks are nibbles 1 (Two) .. 13 (Ace), 0 for none; a value is
// category << 20 followed by five nibbles in the order the comparison reads
// the tie-break values (straights keep only their top card, the wheel's being
// the Five).

constexpr int kMaskSize = 1 << 13;

// Indexed by a rank mask with bit 0 for the Two and bit 12 for the Ace; gives the nibble of the
// straight's top card, or 0. The wheel is tried last, so Ace to Six gives 5 for the Six and not 4
// for the Five.
constexpr std::array<uint8_t, kMaskSize> makeStraightHigh() {
  std::array<uint8_t, kMaskSize> t{};
  for (int m = 0; m < kMaskSize; ++m) {
    for (int high = 12; high >= 4 && t[m] == 0; --high) {
      const int run = 0x1F << (high - 4);
      if ((m & run) == run) t[m] = static_cast<uint8_t>(high + 1);
    }
    constexpr int wheel = (1 << 12) | 0xF;
    if (t[m] == 0 && (m & wheel) == wheel) t[m] = 4;
  }
  return t;
}

// Packs the five highest ranks of a mask, best in the top nibble, with zeros below when there are
// fewer. Ace and Five give 0xD4000. Callers shift right by 16, 12 or 8 to keep the best one, two
// or three.
constexpr std::array<uint32_t, kMaskSize> makeTop5() {
  std::array<uint32_t, kMaskSize> t{};
  for (int m = 0; m < kMaskSize; ++m) {
    uint32_t v = 0;
    int shift = 16;
    for (int r = 12; r >= 0 && shift >= 0; --r) {
      if (m & (1 << r)) {
        v |= static_cast<uint32_t>(r + 1) << shift;
        shift -= 4;
      }
    }
    t[m] = v;
  }
  return t;
}

constexpr std::array<uint8_t, kMaskSize> makeBitCount() {
  std::array<uint8_t, kMaskSize> t{};
  for (int m = 0; m < kMaskSize; ++m) t[m] = static_cast<uint8_t>(std::popcount(static_cast<unsigned>(m)));
  return t;
}

constexpr auto kStraightHigh = makeStraightHigh();
constexpr auto kTop5 = makeTop5();
constexpr auto kBitCount = makeBitCount();

// The mask must not be 0: the result would be -1, and callers use it as a shift count.
inline int highBit(uint32_t m) { return 31 - std::countl_zero(m); }

// The category lies above the five nibbles, so two values compare as plain numbers. The nibbles
// must stay below 1 << 20 or they would spill into the category.
constexpr uint32_t value(int category, uint32_t nibbles) { return static_cast<uint32_t>(category) << 20 | nibbles; }

int32_t orderOfNibble(uint32_t n) { return n ? static_cast<int32_t>(n) + 8 : 0; }
// Orders 9 to 22 become nibbles 1 to 14, so the Ace goes from 21 to 13. Anything else becomes 0,
// meaning no card.
uint32_t nibbleOfOrder(int32_t order) { return order >= 9 && order <= 22 ? static_cast<uint32_t>(order - 8) : 0; }

// Inverse of pokerValueTieBreak, for hands the shape walk evaluated.
uint32_t tieBreakValue(const int32_t tb[8]) {
  const int c = tb[0];
  auto n = [&](int i) { return nibbleOfOrder(tb[i]); };
  switch (c) {
    case phcHighCard: return value(c, n(1) << 16 | n(3) << 12 | n(4) << 8 | n(5) << 4 | n(6));
    case phcPair: return value(c, n(1) << 16 | n(3) << 12 | n(4) << 8 | n(5) << 4);
    case phcTwoPairs: return value(c, n(1) << 16 | n(2) << 12 | n(3) << 8);
    case phcThreeOfAKind: return value(c, n(1) << 16 | n(3) << 12 | n(4) << 8);
    case phcStraight:
    case phcStraightFlush:
    case phcRoyalFlush: {
      // The wheel's row starts with the Ace, so n(1) would make it the highest straight. Ace
      // followed by Five identifies it, and it gets the Five's nibble, 4.
      const bool wheel = tb[1] == kPokerOrder[rkAce] && tb[2] == kPokerOrder[rkFive];
      return value(c, (wheel ? 4u : n(1)) << 16);
    }
    case phcFlush: return value(c, n(1) << 16 | n(2) << 12 | n(3) << 8 | n(4) << 4 | n(5));
    case phcFullHouse: return value(c, n(1) << 16 | n(2) << 12);
    case phcFourOfAKind: return value(c, n(1) << 16 | n(3) << 12);
    default: return 0;
  }
}

// The cards the fast route can take: at most seven distinct cards of the
// 52-card deck. Everything else goes the shape walk.
bool cardMask(const THand64& cards, uint64_t& mask) {
  if (cards.anz < 0 || cards.anz > 7) return false;
  mask = 0;
  for (int i = 0; i < cards.anz; ++i) {
    const TCard& c = cards.k[i];
    if (c.t < 1 || c.t > 13 || c.f < 1 || c.f > 4) return false;
    mask |= pokerCardBit(c);
  }
  // Two identical cards set the same bit, so a bit count below the card count reveals a duplicate.
  // After a false return the mask may be half filled and must not be used.
  return std::popcount(mask) == cards.anz;
}

// Moves up to count cards that satisfy pred from list to matched, in list order.
template <class Pred>
void take(THand64& list, int count, THand64& matched, Pred pred) {
  for (int i = 0; i < list.anz && count > 0;) {
    if (pred(list.k[i])) {
      handaddk64(matched, list.k[i]);
      hand64delat(list, i + 1);
      --count;
    } else {
      ++i;
    }
  }
}

// Lays out matched and remaining for a value found by the fast route, card for
// card as the shape walk would.
void layOutCards(const THand64& cards, uint32_t v, pokerEvalResult& out) {
  THand64 list = cards;
  sortHighToLow(list);
  out.matched.anz = 0;
  const int c = pokerValueCategory(v);
  const int n1 = (v >> 16) & 0xF, n2 = (v >> 12) & 0xF;
  auto ofRank = [](int nibble) { return [nibble](const TCard& k) { return pokerRank(k.t) == nibble; }; };
  switch (c) {
    case phcStraight:
    case phcStraightFlush:
    case phcRoyalFlush: {
      int suit = 0;
      if (c != phcStraight) {
        int perSuit[5] = {};
        // cardMask has limited the suits to 1 to 4, which keeps this index in range. With at most
        // seven cards, just one suit can reach five.
        for (int i = 0; i < list.anz; ++i) ++perSuit[list.k[i].f];
        for (int s = 1; s <= 4; ++s)
          if (perSuit[s] >= 5) suit = s;
      }
      // The shape search reorders the cards for straights but not for the royal flush. Doing the
      // same here keeps the order of the remaining cards equal on both routes.
      if (c != phcRoyalFlush) wheelOrder(list);
      for (int i = 0; i < 5; ++i) {
        // For the wheel the ranks run 4, 3, 2, 1, 13, which is Five down to Two and then the Ace.
        // For a straight up to the King they run 12, 11, 10, 9, 8.
        const int rank = n1 == 4 ? (i < 4 ? 4 - i : 13) : n1 - i;
        take(list, 1, out.matched, [&](const TCard& k) { return pokerRank(k.t) == rank && (suit == 0 || k.f == suit); });
      }
      break;
    }
    case phcFlush: {
      int perSuit[5] = {};
      for (int i = 0; i < list.anz; ++i) ++perSuit[list.k[i].f];
      int suit = 0;
      for (int s = 1; s <= 4; ++s)
        if (perSuit[s] >= 5) suit = s;
      // The list is sorted, so the first five cards of the suit are its highest.
      take(list, 5, out.matched, [&](const TCard& k) { return k.f == suit; });
      break;
    }
    case phcFourOfAKind: take(list, 4, out.matched, ofRank(n1)); break;
    case phcFullHouse:
      take(list, 3, out.matched, ofRank(n1));
      take(list, 2, out.matched, ofRank(n2));
      break;
    case phcThreeOfAKind: take(list, 3, out.matched, ofRank(n1)); break;
    case phcTwoPairs:
      take(list, 2, out.matched, ofRank(n1));
      take(list, 2, out.matched, ofRank(n2));
      break;
    case phcPair: take(list, 2, out.matched, ofRank(n1)); break;
    case phcHighCard: take(list, 1, out.matched, [](const TCard&) { return true; }); break;
    default: break;
  }
  out.remaining = list;
}

}  // namespace

// ---------------------------------------------------------------------------

void pokerHandShape(int category, TPokerHandShape& out) {
  // An unknown category leaves cardCount at 0, which pokerMatchShape rejects.
  out = TPokerHandShape{};
  out.category = category;
  switch (category) {
    case phcHighCard: out.cardCount = 1; break;
    case phcPair: out.cardCount = 2; out.flags = kShapeSameRank; break;
    case phcTwoPairs:
      out.cardCount = 4; out.twoGroups = 1; out.firstSize = 2; out.secondSize = 2; out.flags = kShapeSameRank;
      break;
    case phcThreeOfAKind: out.cardCount = 3; out.flags = kShapeSameRank; break;
    case phcStraight: out.cardCount = 5; out.flags = kShapeSequence; break;
    case phcFlush: out.cardCount = 5; out.flags = kShapeSameSuit; break;
    case phcFullHouse:
      out.cardCount = 5; out.twoGroups = 1; out.firstSize = 3; out.secondSize = 2; out.flags = kShapeSameRank;
      break;
    case phcFourOfAKind: out.cardCount = 4; out.flags = kShapeSameRank; break;
    case phcStraightFlush: out.cardCount = 5; out.flags = kShapeSequence | kShapeSameSuit; break;
    case phcRoyalFlush: out.cardCount = 5; out.flags = kShapeSequence | kShapeSameSuit | kShapeAceFirst; break;
    default: break;
  }
}

// The cards come by value because the wheel order changes them. matched and remaining are written
// only on success, so a failed try leaves the caller's lists as they were.
bool pokerMatchShape(THand64 cards, const TPokerHandShape& shape, THand64& matched, THand64& remaining) {
  if (shape.cardCount <= 0) return false;
  // The wheel order belongs to this search only; other shapes see the cards
  // as sorted.
  if ((shape.flags & kShapeSequence) && !(shape.flags & kShapeAceFirst)) wheelOrder(cards);
  const int firstSize = shape.twoGroups ? shape.firstSize : shape.cardCount;
  // Every card is tried as the start of the first group. In K K Q Q Q a group of three fails at
  // both Kings, succeeds at the first Queen, and the second search then finds the Kings in the
  // rest.
  for (int start = 0; start < cards.anz; ++start) {
    THand64 m;
    THand64 rest = cards;
    if (!scanGroup(rest, start, firstSize, shape.flags, m)) continue;
    if (!shape.twoGroups) {
      matched = m;
      remaining = rest;
      return true;
    }
    for (int start2 = 0; start2 < rest.anz; ++start2) {
      THand64 m2 = m;
      THand64 rest2 = rest;
      if (scanGroup(rest2, start2, shape.secondSize, shape.flags, m2)) {
        matched = m2;
        remaining = rest2;
        return true;
      }
    }
  }
  return false;
}

void pokerEvaluateByShapes(const THand64& cards, bool fill, pokerEvalResult& out) {
  out.category = 0;
  out.shape = TPokerHandShape{};
  out.matched.anz = 0;
  out.used.anz = 0;
  THand64 sorted = cards;
  // A count outside the list's capacity would walk off the record.
  sorted.anz = static_cast<int16_t>(std::clamp<int>(sorted.anz, 0, kHand64Capacity));
  sortHighToLow(sorted);
  // Set before the search because a hand that matches no shape, such as an empty one, must still
  // return its cards here.
  out.remaining = sorted;
  // The order of the search decides the result: four Aces also contain a pair, so the higher
  // categories must be tried first.
  for (int c = phcRoyalFlush; c >= phcHighCard; --c) {
    TPokerHandShape shape;
    pokerHandShape(c, shape);
    if (pokerMatchShape(sorted, shape, out.matched, out.remaining)) {
      out.category = static_cast<TPokerHandCategory>(c);
      out.shape = shape;
      break;
    }
  }
  shapeTieBreaks(out);
  if (fill) fillUsed(out);
}

// An empty hand takes the fast route too and comes back with category 0 and nothing matched. With
// fill the kickers move from remaining to used; without it they stay in remaining.
void pokerEvaluate(const THand64& cards, bool fill, pokerEvalResult& out) {
  uint64_t mask;
  if (!cardMask(cards, mask)) {
    pokerEvaluateByShapes(cards, fill, out);
    return;
  }
  const uint32_t v = pokerMaskValue(mask);
  out.category = static_cast<TPokerHandCategory>(pokerValueCategory(v));
  pokerHandShape(out.category, out.shape);
  pokerValueTieBreak(v, out.tb);
  layOutCards(cards, v, out);
  out.used.anz = 0;
  if (fill) fillUsed(out);
}

uint32_t pokerMaskValue(uint64_t cards) {
  // Each suit has its own 16 bits, of which 13 are used, so the four rank masks can be combined
  // with plain bit operations. The mask must hold at most seven cards.
  const uint32_t c = cards & 0x1FFF, d = (cards >> 16) & 0x1FFF, h = (cards >> 32) & 0x1FFF, s = (cards >> 48) & 0x1FFF;
  // With at most seven cards a flush rules out four of a kind and a full house.
  uint32_t flush = 0;
  if (kBitCount[c] >= 5) flush = c;
  else if (kBitCount[d] >= 5) flush = d;
  else if (kBitCount[h] >= 5) flush = h;
  else if (kBitCount[s] >= 5) flush = s;
  if (flush) {
    // The straight is looked up in the flush suit alone; a straight that needs another suit leaves
    // this a plain flush.
    const uint32_t high = kStraightHigh[flush];
    if (high) return value(high == 13 ? phcRoyalFlush : phcStraightFlush, high << 16);
    return value(phcFlush, kTop5[flush]);
  }
  const uint32_t ones = c | d | h | s;
  const uint32_t fours = c & d & h & s;
  if (fours) {
    const int q = highBit(fours);
    // The kicker is the best rank left, moved to the second nibble. Four Nines with a King give
    // 0x8C000: 8 for the Nine, 12 for the King.
    return value(phcFourOfAKind, static_cast<uint32_t>(q + 1) << 16 | (kTop5[ones & ~(1u << q)] >> 16) << 12);
  }
  const uint32_t cd = c & d, hs = h & s;
  // A rank is in twos when at least two suits hold it and in threes when at least three do, so
  // every rank in threes is also in twos.
  const uint32_t twos = cd | hs | ((c | d) & (h | s));
  const uint32_t threes = (cd & (h | s)) | (hs & (c | d));
  if (threes) {
    const int t = highBit(threes);
    // Only the highest triple is taken out, so a second one serves as the pair: K K K Q Q Q is a
    // full house of Kings over Queens.
    const uint32_t pairs = twos & ~(1u << t);
    if (pairs) return value(phcFullHouse, static_cast<uint32_t>(t + 1) << 16 | static_cast<uint32_t>(highBit(pairs) + 1) << 12);
  }
  // Must come after the full house and before the triple, because 5 6 7 8 9 9 9 holds both a
  // triple and a straight.
  if (const uint32_t high = kStraightHigh[ones]) return value(phcStraight, high << 16);
  if (threes) {
    const int t = highBit(threes);
    return value(phcThreeOfAKind, static_cast<uint32_t>(t + 1) << 16 | (kTop5[ones & ~(1u << t)] >> 12) << 8);
  }
  if (twos) {
    const int p1 = highBit(twos);
    const uint32_t rest = twos & ~(1u << p1);
    if (rest) {
      // With three pairs the lowest one stays among the kickers: A A K K Q Q J keeps the Queen as
      // its fifth card, giving 0xDCB00.
      const int p2 = highBit(rest);
      return value(phcTwoPairs, static_cast<uint32_t>(p1 + 1) << 16 | static_cast<uint32_t>(p2 + 1) << 12 |
                                    (kTop5[ones & ~(1u << p1) & ~(1u << p2)] >> 16) << 8);
    }
    return value(phcPair, static_cast<uint32_t>(p1 + 1) << 16 | (kTop5[ones & ~(1u << p1)] >> 8) << 4);
  }
  if (ones) return value(phcHighCard, kTop5[ones]);
  return 0;
}

// Every hand but seven plain cards: a frame of its own, so that the usual
// call, inlined at the caller, sets up none.
uint32_t pokerOtherHandValue(const THand64& cards) {
  uint64_t mask;
  // Both fast functions and tieBreakValue below deliver the same packed scale, so results of
  // different routes can be compared as numbers.
  if (cardMask(cards, mask)) return cards.anz == 7 ? pokerSevenCardValue(pokerSevenTables(), mask) : pokerMaskValue(mask);
  pokerEvalResult r;
  pokerEvaluateByShapes(cards, false, r);
  return tieBreakValue(r.tb);
}

void pokerValueTieBreak(uint32_t v, int32_t tb[8]) {
  for (int i = 0; i < 8; ++i) tb[i] = 0;
  const int c = pokerValueCategory(v);
  tb[0] = c;
  // Index 1 reads the top nibble at bit 16 and index 5 the lowest at bit 0. The cases below leave
  // tb[2] at 0 where the matched cards hold a single rank, as shapeTieBreaks does.
  auto n = [v](int i) { return orderOfNibble((v >> (20 - 4 * i)) & 0xF); };  // i = 1..5
  switch (c) {
    case phcHighCard: tb[1] = n(1); tb[3] = n(2); tb[4] = n(3); tb[5] = n(4); tb[6] = n(5); break;
    case phcPair: tb[1] = n(1); tb[3] = n(2); tb[4] = n(3); tb[5] = n(4); break;
    case phcTwoPairs: tb[1] = n(1); tb[2] = n(2); tb[3] = n(3); break;
    case phcThreeOfAKind: tb[1] = n(1); tb[3] = n(2); tb[4] = n(3); break;
    case phcStraight:
    case phcStraightFlush:
    case phcRoyalFlush: {
      const int high = (v >> 16) & 0xF;
      if (high == 4) {
        // The wheel: read high to low the Ace leads, in the run it comes last.
        const int32_t ace = kPokerOrder[rkAce];
        tb[1] = ace; tb[2] = kPokerOrder[rkFive]; tb[3] = kPokerOrder[rkThree]; tb[4] = kPokerOrder[rkTwo]; tb[5] = ace;
      } else {
        // A straight stores just its top card, so the rest is counted down: King high is nibble 12
        // and gives 20, 19, 18, 17, 16.
        for (int i = 1; i <= 5; ++i) tb[i] = high + 8 - (i - 1);
      }
      break;
    }
    case phcFlush: for (int i = 1; i <= 5; ++i) tb[i] = n(i); break;
    case phcFullHouse: tb[1] = n(1); tb[2] = n(2); break;
    case phcFourOfAKind: tb[1] = n(1); tb[3] = n(2); break;
    default: break;
  }
}

// Returns 1 if a is better, 2 if b is better and 0 for a tie. The wheel (21, 12, 10, 9, 21)
// against a straight to the Six (13, 12, 11, 10, 9) ties on the Five, then loses with 10 against
// 11.
int pokerCompareTieBreaks(const int32_t a[8], const int32_t b[8]) {
  // Straights compare from their second card: the wheel's Ace reads high.
  const bool skipFirst = a[0] == b[0] && isSequenceCategory(a[0]);
  for (int i = 0; i <= 6; ++i) {
    if (i == 1 && skipFirst) continue;
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : 2;
  }
  return 0;
}

int pokerCompareResults(const pokerEvalResult& a, const pokerEvalResult& b) { return pokerCompareTieBreaks(a.tb, b.tb); }

int pokerCompareHands(const THand64& handA, const THand64& handB) {
  pokerEvalResult a, b;
  // The tie-break values do not depend on the used cards, so filling them would be wasted work.
  pokerEvaluate(handA, false, a);
  pokerEvaluate(handB, false, b);
  return pokerCompareResults(a, b);
}

// ---------------------------------------------------------------------------

namespace {
std::string rankName(int namingSet, int rankCode) {
  return rankCode >= 0 && rankCode <= 20 ? rankNames[namingSet][rankCode] : std::string();
}
}  // namespace

// Mode 2 adds the ranks cut to one character, mode 3 adds them in full behind a leading question
// mark, and any other mode gives the bare name. An invalid category gives an empty name.
std::string pokerHandName(const pokerEvalResult& result, bool germanTerms, int abbreviations) {
  static const char* const germanNames[11] = {"",     "Höchste Karte", "Paar",           "Zwei Paare",     "Drilling", "Straße",
                                              "Flush", "Full House",   "Poker",          "Straight Flush", "Royal Flush"};
  static const char* const englishNames[11] = {"",      "High Card",  "Pair",           "Two Pairs",      "Three Of A Kind", "Straight",
                                               "Flush", "Full House", "Four Of A Kind", "Straight Flush", "Royal Flush"};
  const int c = pokerCategoryCheck(result.category);
  const std::string name = germanTerms ? kt::cp(germanNames[c]) : std::string(englishNames[c]);
  if (abbreviations != 2 && abbreviations != 3) return name;

  const bool grouped = c == phcPair || c == phcTwoPairs || c == phcThreeOfAKind || c == phcFullHouse || c == phcFourOfAKind;
  // A group of ranks reads in the plural; in English the Six takes "es".
  auto groupName = [&](int rank) {
    if (germanTerms) return rankName(4, rank);
    return rankName(5, rank) + (rank == rkSix ? "es" : "s");
  };
  int r1 = pokerRankOfOrder(result.tb[1]).t;
  // The wheel has the Ace in tb[1] but is named after its top card, the Five.
  if ((c == phcStraight || c == phcStraightFlush) && result.tb[1] == kPokerOrder[rkAce] &&
      result.tb[2] == kPokerOrder[rkFive])
    r1 = rkFive;
  std::string first = grouped ? groupName(r1) : rankName(germanTerms ? 1 : 5, r1);
  std::string second;
  const bool two = c == phcTwoPairs || c == phcFullHouse;
  if (two) second = groupName(pokerRankOfOrder(result.tb[2]).t);

  std::string text;
  if (abbreviations == 2) {
    // Ten is the one rank that keeps two characters; a cut to "1" would be unreadable.
    auto cut = [](const std::string& s) { return s.rfind("10", 0) == 0 ? std::string("10") : s.substr(0, 1); };
    first = cut(first);
    second = cut(second);
    text = name;
  } else {
    text = "?" + name;
  }
  text += " (" + first;
  if (two) text += "," + second;
  return text + ")";
}

// ---------------------------------------------------------------------------

void pokerCardOrder() {
  // Fills the shared cardorder table with equal values for all suits, so a suit does not decide an
  // order. The evaluation here reads kPokerOrder directly and does not need this call.
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 1; rank <= 14; ++rank) cardorder.at(suit, rank) = kPokerOrder[rank];
}

int32_t pokerRankOrder(const TCard& card) { return orderOf(card); }

// The reverse of pokerRankOrder for ranks. A value that no rank has returns the default card.
TCard pokerRankOfOrder(int32_t value) {
  TCard c;
  for (uint8_t t = 1; t <= 14; ++t) {
    if (kPokerOrder[t] == value) {
      c.t = t;
      c.f = 1;  // every suit holds the same value; the first one answers
      return c;
    }
  }
  return c;
}

int pokerNextLowerRank(int rankCode) {
  // Rank codes do not follow the poker order, so subtracting 1 would go wrong: below code 4 comes
  // 7, and below 7 comes 3.
  static constexpr int8_t lower[15] = {0, 13, 1, 2, 7, 4, 5, 3, 6, 8, 9, 10, 11, 12, 0};
  return rankCode >= 1 && rankCode <= 14 ? lower[rankCode] : 0;
}

int32_t pokerNthRank(const THand64& hand, int n) {
  THand64 sorted = hand;
  sortHighToLow(sorted);
  int seen = 0;
  for (int i = 0; i < sorted.anz; ++i) {
    // Equal ranks count once: in K K Q the first rank is the King, the second the Queen, and a
    // third gives 0.
    if (i > 0 && orderOf(sorted.k[i]) == orderOf(sorted.k[i - 1])) continue;
    if (++seen == n) return orderOf(sorted.k[i]);
  }
  return 0;
}

// Maps anything outside 1 to 10 to 0, which keeps the index into the name lists of pokerHandName
// in range.
int pokerCategoryCheck(int c) { return c >= 1 && c <= 10 ? c : 0; }

bool pokerWheelAllowed() { return true; }
