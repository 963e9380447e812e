#pragma once
// Texas Hold'em hand evaluation: the best five of up to seven cards (two hole
// cards and the board), reduced to a category and tie-break values so that two
// hands can be compared, and named for the table in German or English.
//
// Two routes give one answer. pokerEvaluateByShapes walks the cards sorted
// high to low and tries each category's shape in turn; it is the plain
// definition and serves every unusual hand (more than seven cards, cards of a
// second deck, jokers). pokerEvaluate answers ordinary hands from rank bit
// masks and small tables, fast enough for the win-probability estimators, and
// falls back to the shape walk for the rest. The tests hold both to the same
// result on every five-card hand and on millions of random seven-card hands.
#include <cassert>
#include <cstdint>
#include <string>

#include "core/cards.h"
#include "core/cardtypes.h"
#include "games/poker/pokerseven.h"

// Categories, weakest first.
enum : uint8_t {
  phcHighCard = 1,
  phcPair = 2,
  phcTwoPairs = 3,
  phcThreeOfAKind = 4,
  phcStraight = 5,
  phcFlush = 6,
  phcFullHouse = 7,
  phcFourOfAKind = 8,
  phcStraightFlush = 9,
  phcRoyalFlush = 10,
};
using TPokerHandCategory = uint8_t;

// Poker order value of each rank code (index 0 unused): Two 9 .. Ace 21, Joker 22.
// pokerCardOrder puts these values into the game's card-order table for every
// suit. The evaluator reads them from here, so its answers never depend on
// which game filled the table last.
constexpr int32_t kPokerOrder[15] = {0, 14, 15, 16, 18, 19, 20, 17, 21, 9, 10, 11, 12, 13, 22};

// Fills cardorder for poker (all four suits alike).
void pokerCardOrder();

// Shape flags, one byte each.
constexpr int32_t kShapeSequence = 0x00000001;
constexpr int32_t kShapeSameRank = 0x00000100;
constexpr int32_t kShapeSameSuit = 0x00010000;
constexpr int32_t kShapeAceFirst = 0x01000000;

// What one category looks like among the cards.
struct TPokerHandShape {
  int32_t category = 0;
  int32_t cardCount = 0;
  int32_t twoGroups = 0;   // 0 or 1
  int32_t firstSize = 0;   // with twoGroups: size of the first group
  int32_t secondSize = 0;  // with twoGroups: size of the second group
  int32_t flags = 0;       // kShape* bytes
};

struct pokerEvalResult {
  TPokerHandCategory category = 0;
  TPokerHandShape shape;
  THand64 matched;    // the cards that make the category, in the order found
  THand64 remaining;  // the other cards, highest first (after a wheel the Aces last)
  THand64 used;       // with fill: matched topped up to five from remaining
  int32_t tb[8] = {}; // tb[0] category, tb[1..7] order values, 0 where none
};

// Finds the best hand. With fill, used holds five cards when five are given.
void pokerEvaluate(const THand64& cards, bool fill, pokerEvalResult& out);
// The same by walking the shapes of the categories (the reference route).
void pokerEvaluateByShapes(const THand64& cards, bool fill, pokerEvalResult& out);
// Searches the cards, sorted high to low, for one shape. On success matched
// holds the shape's cards and remaining the rest.
bool pokerMatchShape(THand64 sorted, const TPokerHandShape& shape, THand64& matched, THand64& remaining);

// 0 tie, 1 a better, 2 b better.
int pokerCompareResults(const pokerEvalResult& a, const pokerEvalResult& b);
int pokerCompareTieBreaks(const int32_t a[8], const int32_t b[8]);
int pokerCompareHands(const THand64& handA, const THand64& handB);

void pokerHandShape(int category, TPokerHandShape& out);

// The hand's name in cp1252, with rank names from the game core's rankNames
// (set 1 German, set 4 German plurals, set 5 English). germanTerms and
// abbreviations are the poker table's fields: abbreviations 2 short rank
// names, 3 full names, anything else the category alone.
std::string pokerHandName(const pokerEvalResult& result, bool germanTerms, int abbreviations);

// Poker rank of each rank code (index 0 unused): 1 Two .. 13 Ace, 0 for the Joker.
constexpr int8_t kPokerRankOfCode[15] = {0, 6, 7, 8, 10, 11, 12, 9, 13, 1, 2, 3, 4, 5, 0};

// Small routines.
inline int pokerRank(int rankCode) {  // 1 Two .. 13 Ace, 0 for no poker rank
  return rankCode >= 1 && rankCode <= 14 ? kPokerRankOfCode[rankCode] : 0;
}
int32_t pokerRankOrder(const TCard& card);    // poker order value, 0 for no rank
TCard pokerRankOfOrder(int32_t value);        // rank code and first suit with that value; card 0 when none
int pokerNextLowerRank(int rankCode);         // the Two gives the Ace
int32_t pokerNthRank(const THand64& hand, int n);  // n-th distinct rank high to low, 0 when fewer
int pokerCategoryCheck(int c);
bool pokerWheelAllowed();

// Fast route for callers that hold cards as a bit set: bit 16 x (suit - 1) +
// (pokerRank - 1). The value compares like the tie-break values (a greater
// value is a better hand, equal values tie) and turns back into them.
// Meant for at most seven cards of the 52-card deck.
inline uint64_t pokerCardBit(const TCard& c) {
  assert(c.f >= 1 && c.f <= 4 && pokerRank(c.t) >= 1);
  return uint64_t{1} << (16 * (c.f - 1) + (pokerRank(c.t) - 1));
}
uint32_t pokerMaskValue(uint64_t cards);
// Value of a hand; hands the fast route cannot take go the shape walk.
uint32_t pokerOtherHandValue(const THand64& cards);
inline uint32_t pokerHandValue(const THand64& cards) {
  uint32_t v;
  if (cards.anz == 7 && pokerSevenListValue(cards, v)) [[likely]]
    return v;
  return pokerOtherHandValue(cards);
}
void pokerValueTieBreak(uint32_t value, int32_t tb[8]);
inline int pokerValueCategory(uint32_t value) { return static_cast<int>(value >> 20); }
