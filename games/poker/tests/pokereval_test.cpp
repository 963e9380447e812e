/*
 * Checks the poker evaluator against itself and against an outside yardstick: the same cards go
 * through the fast route and the walk over hand shapes, which must agree card for card, and
 * through a brute-force ranker, which must order hands alike. Hands are written as short text such
 * as "Ks Kd", parsed by the shared helpers and printed back by cardsOf, so that failures and
 * expectations read the same way. Hand names and card order are tested on the program's global
 * tables, which those tests overwrite and put back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/nametables.h"
#include "core/cardnames.h"
#include "framework/texttables.h"
#include "core/cardorder.h"
#include "games/poker/pokereval.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "pokerhands.h"
#include "testsupport/xsession.h"

namespace {

// Without fill the used cards stay empty and the remaining cards keep every card outside the
// matched group; tests that look at the best five must pass true.
pokerEvalResult evaluate(std::string_view cards, bool fill = false) {
  pokerEvalResult r;
  pokerEvaluate(hand(cards), fill, r);
  return r;
}

std::vector<int32_t> tieBreaks(const pokerEvalResult& r) { return {r.tb, r.tb + 8}; }

// Prints a hand in the notation the tests are written in. The rank code indexes the letter string,
// and the codes do not run in poker order: 1 is the Seven, 8 the Ace, 9 the Two. A card with rank
// code 8 and suit 2 gives "As". Code 0 prints as a question mark; ranks past 13, such as the
// Joker, have no letter here.
std::string cardsOf(const THand64& h) {
  static const char* ranks = "?789JQKTA23456";
  static const char* suits = "?cshd";
  std::string s;
  for (int i = 0; i < h.anz; ++i) {
    if (i) s += ' ';
    s += ranks[h.k[i].t];
    s += suits[h.k[i].f];
  }
  return s;
}

// Both routes must agree card for card, not only on the tie-break values.
void expectSameResult(const THand64& cards, bool fill) {
  // The ASSERTs below leave only this function. A caller's loop goes on to its next hand after a
  // failure, so one fault can be reported many times.
  pokerEvalResult fast, ref;
  pokerEvaluate(cards, fill, fast);
  pokerEvaluateByShapes(cards, fill, ref);
  ASSERT_EQ(fast.category, ref.category) << cardsOf(cards);
  ASSERT_EQ(tieBreaks(fast), tieBreaks(ref)) << cardsOf(cards);
  ASSERT_EQ(cardsOf(fast.matched), cardsOf(ref.matched)) << cardsOf(cards);
  ASSERT_EQ(cardsOf(fast.remaining), cardsOf(ref.remaining)) << cardsOf(cards);
  ASSERT_EQ(cardsOf(fast.used), cardsOf(ref.used)) << cardsOf(cards);
  ASSERT_EQ(fast.shape.flags, ref.shape.flags);
  ASSERT_EQ(fast.shape.cardCount, ref.shape.cardCount);
}

// Deals n different cards by a partial shuffle: slot i swaps with a slot from i to the end, so a
// card already dealt cannot come up again. The deck starts in order on each call; only the
// generator's state carries over, which keeps a run repeatable from its seed.
THand64 randomHand(kt::RandomStream& rng, int n) {
  int deck[52];
  for (int i = 0; i < 52; ++i) deck[i] = i;
  THand64 h;
  for (int i = 0; i < n; ++i) {
    std::swap(deck[i], deck[i + rng.below(52 - i)]);
    h.k[h.anz++] = cardOfIndex(deck[i]);
  }
  return h;
}

}  // namespace

TEST(PokerEval, AllFiveCardHandsGiveTheKnownCountsAnd7462Classes) {
  // Hands per category, from high card at 1 to royal flush at 10; together they make the 2,598,960
  // five-card hands. Index 0 would be a hand without a category and is not compared.
  const long expected[11] = {0, 1302540, 1098240, 123552, 54912, 10200, 5108, 3744, 624, 36, 4};
  long count[11] = {};
  // Each class of tie-break values with the brute-force score of its hands.
  std::map<uint64_t, std::vector<int32_t>> byScore;
  std::set<std::vector<int32_t>> classes;
  forEachFiveCardHand([&](const THand64& h) {
    pokerEvalResult r;
    pokerEvaluate(h, false, r);
    ++count[r.category];
    const uint64_t score = bruteForceBest(h);
    // The first hand with a given score sets the tie-break values for that score, and each later
    // hand with it must bring the same ones.
    auto [it, fresh] = byScore.emplace(score, std::vector<int32_t>(r.tb, r.tb + 7));
    if (!fresh) {
      ASSERT_EQ(it->second, std::vector<int32_t>(r.tb, r.tb + 7)) << cardsOf(h);
    }
    classes.insert(std::vector<int32_t>(r.tb, r.tb + 7));
  });
  // An ASSERT inside the lambda ends only that one call, so a failure there has to be picked up
  // here before the totals are judged.
  if (HasFatalFailure()) return;
  for (int cat = 1; cat <= 10; ++cat) EXPECT_EQ(count[cat], expected[cat]) << "category " << cat;
  // Each score has one list of values, so equal sizes also mean that no two scores share a list:
  // the match is one to one.
  EXPECT_EQ(classes.size(), 7462u);
  EXPECT_EQ(byScore.size(), 7462u);
  // The comparison orders the classes exactly as the textbook does.
  const std::vector<int32_t>* previous = nullptr;
  // The map runs from the lowest score upwards, so each class must beat the one before it; 2 means
  // the second argument wins.
  for (const auto& [score, tb] : byScore) {
    if (previous) {
      ASSERT_EQ(pokerCompareTieBreaks(previous->data(), tb.data()), 2) << score;
    }
    previous = &tb;
  }
}

TEST(PokerEval, FastRouteMatchesShapeWalkOnEveryFiveCardHandSample) {
  // Every 7th five-card hand: all shapes, all wheel and flush layouts.
  int n = 0;
  forEachFiveCardHand([&](const THand64& h) {
    // Bit 3 of the counter switches fill, so both settings get their share: hand 7 runs without
    // it, hand 14 with it, hand 21 without.
    if (++n % 7 == 0) expectSameResult(h, (n & 8) != 0);
  });
}

TEST(PokerEval, RandomSevenCardHandsAgreeWithShapeWalkAndBruteForce) {
  kt::RandomStream rng(17);
  std::unordered_map<uint32_t, uint64_t> scoreOf;
  for (int i = 0; i < 100000; ++i) {
    // Mostly seven cards, some fewer (hole cards, flop, turn); fill on and off.
    const int n = i % 10 == 0 ? 2 + i / 10 % 5 : 7;
    // Round 0 deals two cards, round 10 three, round 40 six, and round 50 starts again at two. The
    // short hands all fall on even rounds and so run with fill; the rounds without fill all have
    // seven cards.
    const THand64 h = randomHand(rng, n);
    expectSameResult(h, i % 2 == 0);
    // Smaller hands are compared between the two routes only, as they hold no complete five-card
    // hand to rank.
    if (n >= 5) {
      const uint32_t v = pokerHandValue(h);
      const uint64_t score = bruteForceBest(h);
      auto [it, fresh] = scoreOf.emplace(v, score);
      // Hands that share a value must share a score, or the evaluator would call a tie between
      // hands of different strength.
      ASSERT_EQ(it->second, score) << cardsOf(h);
    }
  }
  // Values and brute-force scores order the hands alike.
  std::vector<std::pair<uint64_t, uint32_t>> seen;
  // Score first, so that sorting puts the pairs in brute-force order and the values can be checked
  // to rise along with it.
  for (const auto& [v, s] : scoreOf) seen.emplace_back(s, v);
  std::sort(seen.begin(), seen.end());
  for (size_t i = 1; i < seen.size(); ++i) ASSERT_LT(seen[i - 1].second, seen[i].second);
}

// The single number for a hand is unpacked into eight tie-break values and held against those the
// shape walk finds directly, so packing must lose nothing that decides a comparison.
TEST(PokerEval, ValueAndTieBreaksConvertBothWays) {
  kt::RandomStream rng(5);
  for (int i = 0; i < 20000; ++i) {
    const THand64 h = randomHand(rng, 7);
    pokerEvalResult r;
    pokerEvaluateByShapes(h, false, r);
    int32_t tb[8];
    pokerValueTieBreak(pokerHandValue(h), tb);
    ASSERT_EQ(std::vector<int32_t>(tb, tb + 8), tieBreaks(r)) << cardsOf(h);
  }
}

struct Duel {
  const char* a;
  const char* b;
  int expected;  // 0 tie, 1 a better, 2 b better
  const char* why;
};

TEST(PokerEval, WorkedComparisons) {
  const Duel duels[] = {
      {"As 2d 3c 4h 5s", "2d 3c 4h 5s 6d", 2, "the wheel loses to six high"},
      {"As 2d 3c 4h 5s Kd Kh", "Ac Ad 7h 8s 9c", 1, "the wheel beats three of a kind"},
      {"As 2d 3c 4h 5s", "Ac 2s 3h 4d 5c", 0, "two wheels tie"},
      {"9s Td Jc Qh Ks 2d 2h", "9d Tc Jh Qs Kd 3s 4s", 0, "straights of equal height tie"},
      {"Ks Kd Kc 7h 7s 7d 2c", "Ks Kd Kc 6h 6s Ad 2c", 1, "sevens over sixes in the full house"},
      {"Ks Kd 7h 7s 4c 2d 3h", "Kh Kc 7d 7c 5s 2h 3d", 2, "equal two pairs: the kicker decides"},
      {"Ks Kd 7h 7s 9c 5d 3h", "Kh Kc 7d 7c 9s 4h 2d", 0, "cards past the fifth never count"},
      {"Ah Jh 9h 6h 4h 2c", "Ad Jd 9d 6d 3d 2h", 1, "flushes compare down to the fifth card"},
      {"Ah Jh 9h 6h 4h", "Ad Jd 9d 6d 4d", 0, "equal flushes tie"},
      {"Ah Kh Qh Jh Th", "Kd Qd Jd Td 9d", 1, "royal flush over straight flush"},
      {"5h 4h 3h 2h Ah", "6d 5d 4d 3d 2d", 2, "steel wheel loses to six-high straight flush"},
      {"As Ad Ah Ac 2s 3s", "As Ad Ah Ac Ks", 2, "four of a kind: the kicker"},
      {"Qs Qd 8h 5c 3d", "Qh Qc 8s 5d 2c", 1, "pair: third kicker"},
      {"As Kd 9h 5c 3d", "Ac Kh 9s 5d 2c", 1, "high card down to the fifth"},
  };
  for (const Duel& d : duels) {
    EXPECT_EQ(pokerCompareHands(hand(d.a), hand(d.b)), d.expected) << d.why;
    // With the hands swapped the winner's number swaps too: 3 - 1 is 2 and 3 - 2 is 1, while a tie
    // stays 0.
    EXPECT_EQ(pokerCompareHands(hand(d.b), hand(d.a)), d.expected == 0 ? 0 : 3 - d.expected) << d.why;
  }
}

// The first value is the category, then come the ranks that make it, with Two as 9 and Ace as 21,
// then the kickers from the fourth place on; unused places are 0. A pair of Jacks with 7, 5, 3
// gives 2, 18, 0, 14, 12, 10. The wheel's ranks begin with 21 and the six-high straight's with 13,
// yet the six-high wins, so these lists must not be ordered by plain number-by-number comparison.
TEST(PokerEval, CategoriesAndTieBreakValues) {
  struct Case {
    const char* cards;
    std::vector<int32_t> tb;
  };
  const Case cases[] = {
      {"As Ks Qs Js Ts 2d 2h", {10, 21, 20, 19, 18, 17, 0, 0}},
      {"5h 4h 3h 2h Ah Ad", {9, 21, 12, 10, 9, 21, 0, 0}},
      {"As 2d 3c 4h 5s", {5, 21, 12, 10, 9, 21, 0, 0}},
      {"As 2d 3c 4h 5s 6d", {5, 13, 12, 11, 10, 9, 0, 0}},
      {"Ks Kd Kc Qh Qs Qd 2c", {7, 20, 19, 0, 0, 0, 0, 0}},
      {"Qs Qd Qc Kh Ks 2d 2c", {7, 19, 20, 0, 0, 0, 0, 0}},
      {"Ks Kd Qh Qs Jd Jc 2c", {3, 20, 19, 18, 0, 0, 0, 0}},
      {"9s 9d 9c 9h Ks Kd Kc", {8, 16, 0, 20, 0, 0, 0, 0}},
      {"Js Jd 7c 5h 3s", {2, 18, 0, 14, 12, 10, 0, 0}},
      {"Js 9d 7c 5h 3s 2d", {1, 18, 0, 16, 14, 12, 10, 0}},
      {"Ah Kd", {1, 21, 0, 20, 0, 0, 0, 0}},
      {"7d 7h", {2, 14, 0, 0, 0, 0, 0, 0}},
      {"", {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const THand64 h = hand(c.cards);
    pokerEvalResult fast, ref;
    pokerEvaluate(h, true, fast);
    pokerEvaluateByShapes(h, true, ref);
    EXPECT_EQ(tieBreaks(fast), c.tb) << c.cards;
    EXPECT_EQ(tieBreaks(ref), c.tb) << c.cards;
  }
}

TEST(PokerEval, MatchedRemainingAndUsedCards) {
  // Two three-of-a-kinds: the higher three with a pair of the lower.
  pokerEvalResult r = evaluate("7c Kd 7h Ks 2c Kc 7d", true);
  EXPECT_EQ(r.category, phcFullHouse);
  // Cards of equal rank keep the order they were dealt in, which is why the Kings read d, s, c and
  // the first two Sevens are the ones taken.
  EXPECT_EQ(cardsOf(r.matched), "Kd Ks Kc 7c 7h");
  EXPECT_EQ(cardsOf(r.used), "Kd Ks Kc 7c 7h");
  // The wheel runs from the Five down to the Ace.
  r = evaluate("Ac 3d 5h 2s Kd 4c 9h", true);
  EXPECT_EQ(r.category, phcStraight);
  EXPECT_EQ(cardsOf(r.matched), "5h 4c 3d 2s Ac");
  EXPECT_EQ(cardsOf(r.remaining), "Kd 9h");
  // A pair is topped up with the best three others, which leave the remaining cards.
  r = evaluate("4c Qd 9h Qs 2c Jd 7d", true);
  EXPECT_EQ(cardsOf(r.matched), "Qd Qs");
  EXPECT_EQ(cardsOf(r.used), "Qd Qs Jd 9h 7d");
  EXPECT_EQ(cardsOf(r.remaining), "4c 2c");
  // Without fill nothing is used and nothing leaves.
  r = evaluate("4c Qd 9h Qs 2c Jd 7d", false);
  EXPECT_EQ(r.used.anz, 0);
  EXPECT_EQ(cardsOf(r.remaining), "Jd 9h 7d 4c 2c");
  // Hole cards alone: the used cards are the two there are.
  r = evaluate("Ah Kd", true);
  EXPECT_EQ(cardsOf(r.used), "Ah Kd");
}

TEST(PokerEval, HandsOfTwoDecksAndMoreThanSevenCardsTakeTheShapeWalk) {
  // A second Ace of spades: both routes must still agree, card for card.
  THand64 h = hand("As As Ks Qs Js Ts 2d");
  // A duplicate card must not upset the straight: the second Ace is left over and the royal flush
  // still stands.
  expectSameResult(h, true);
  EXPECT_EQ(evaluate("As As Ks Qs Js Ts 2d").category, phcRoyalFlush);
  EXPECT_EQ(evaluate("As Ad Ah Ac As Kd 2c").category, phcFourOfAKind);
  // Eight cards with four of a kind and a flush: the higher category wins.
  const pokerEvalResult r = evaluate("As Ad Ah Ac Kc Qc Jc 9c", true);
  EXPECT_EQ(r.category, phcFourOfAKind);
  EXPECT_EQ(r.used.anz, 5);
  // Values of such hands still compare like their tie-break values.
  EXPECT_GT(pokerHandValue(hand("As As Ks Qs Js Ts 2d")), pokerHandValue(hand("Kd Qd Jd Td 9d")));
  EXPECT_EQ(pokerCategoryCheck(pokerValueCategory(pokerHandValue(hand("As Ad Ah Ac Kc Qc Jc 9c")))), phcFourOfAKind);
  // A count beyond the list's capacity reads no further than the list (the
  // sanitizers watch the reads).
  THand64 broken = hand("As Kd Qh Jc 9s");
  broken.anz = 300;
  pokerEvalResult b;
  pokerEvaluate(broken, true, b);
  EXPECT_EQ(b.used.anz, 5);
  // The used cards include the matched ones, so those are counted twice, and the shape's card
  // count takes them out once. With one matched card that is 1 + (capacity - 5) + 5 - 1, the
  // capacity: the count of 300 was cut down to the list's size.
  EXPECT_EQ(b.matched.anz + b.remaining.anz + b.used.anz - b.shape.cardCount, kHand64Capacity);
}

TEST(PokerEval, ShapesOfTheCategories) {
  TPokerHandShape s;
  pokerHandShape(phcFullHouse, s);
  EXPECT_EQ(s.cardCount, 5);
  EXPECT_EQ(s.twoGroups, 1);
  EXPECT_EQ(s.firstSize, 3);
  EXPECT_EQ(s.secondSize, 2);
  EXPECT_EQ(s.flags, kShapeSameRank);
  pokerHandShape(phcRoyalFlush, s);
  EXPECT_EQ(s.flags, kShapeSequence | kShapeSameSuit | kShapeAceFirst);
  pokerHandShape(phcHighCard, s);
  EXPECT_EQ(s.cardCount, 1);
  EXPECT_EQ(s.flags, 0);
  // The shape still holds the high card's count of 1 here, so the first bad number shows that the
  // routine clears its result and does not just leave it alone.
  for (int bad : {0, 11, -1}) {
    pokerHandShape(bad, s);
    EXPECT_EQ(s.cardCount, 0);
    EXPECT_EQ(s.flags, 0);
  }
}

TEST(PokerEval, SmallRoutines) {
  // Rank codes Two .. Ace give 1 .. 13.
  const int codes[13] = {9, 10, 11, 12, 13, 1, 2, 3, 7, 4, 5, 6, 8};
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(pokerRank(codes[i]), i + 1);
    EXPECT_EQ(pokerRankOrder(TCard{static_cast<uint8_t>(codes[i]), 3, 0}), i + 9);
    EXPECT_EQ(pokerRankOfOrder(i + 9).t, codes[i]);
    // A rank made from an order value comes back as a card of suit 1.
    EXPECT_EQ(pokerRankOfOrder(i + 9).f, 1);
    // One below in poker order; the Two gives the Ace.
    EXPECT_EQ(pokerNextLowerRank(codes[i]), codes[(i + 12) % 13]);
  }
  // The Joker, code 14, has no poker rank, and an order value outside 9 to 21 gives a card without
  // a rank.
  EXPECT_EQ(pokerRank(14), 0);
  EXPECT_EQ(pokerRankOfOrder(5).t, 0);
  // Counts different ranks from the top, so the two Kings are one step: King 20, Nine 16, Seven
  // 14, and 0 when no rank is left.
  EXPECT_EQ(pokerNthRank(hand("Kd 7c Kh 9s"), 1), 20);
  EXPECT_EQ(pokerNthRank(hand("Kd 7c Kh 9s"), 2), 16);
  EXPECT_EQ(pokerNthRank(hand("Kd 7c Kh 9s"), 3), 14);
  EXPECT_EQ(pokerNthRank(hand("Kd 7c Kh 9s"), 4), 0);
  EXPECT_EQ(pokerCategoryCheck(10), 10);
  EXPECT_EQ(pokerCategoryCheck(11), 0);
  EXPECT_EQ(pokerCategoryCheck(0), 0);
  EXPECT_TRUE(pokerWheelAllowed());
}

// The name tables as the application fills them from its text tables.
class PokerHandNames : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sets 1, 4 and 5 hold the German singular, German plural and English names. All 21 entries of
    // each are kept, though only the first 15 are replaced, because the tables are global and
    // other tests read them too.
    for (int set : {1, 4, 5}) saved_[set] = std::vector<std::string>(rankNames[set], rankNames[set] + 21);
    const char* german[15] = {"", "7", "8", "9", "Bube", "Dame", "König", "10", "Ass", "2", "3", "4", "5", "6", "Joker"};
    const char* plural[15] = {"",     "7er", "8er", "9er", "Buben", "Damen", "Könige", "10er",
                              "Asse", "2er", "3er", "4er", "5er",   "6er",   "Joker"};
    const char* english[15] = {"", "7", "8", "9", "Jack", "Queen", "King", "10", "Ace", "2", "3", "4", "5", "6", "Joker"};
    for (int r = 0; r < 15; ++r) {
      rankNames[1][r] = kt::cp(german[r]);
      rankNames[4][r] = kt::cp(plural[r]);
      rankNames[5][r] = english[r];
    }
  }
  void TearDown() override {
    for (int set : {1, 4, 5}) std::copy(saved_[set].begin(), saved_[set].end(), rankNames[set]);
  }
  // The name comes back in code page 1252 and is turned into UTF-8 to match the literals in this
  // source.
  static std::string name(const char* cards, bool german, int abbreviations) {
    pokerEvalResult r;
    pokerEvaluate(hand(cards), false, r);
    return kt::cp1252ToUtf8(pokerHandName(r, german, abbreviations));
  }
  // Indexed by set number, so only 1, 4 and 5 are ever filled.
  std::vector<std::string> saved_[6];
};

// In these cases 0 and 1 give the bare category, 2 adds the ranks cut short, and 3 adds them in
// full behind a leading question mark. The rank of the three leads in a full house even when the
// pair is higher, as in "Full House (6,A)". English plurals are built from the singular, with
// "6es" as the special form.
TEST_F(PokerHandNames, GermanAndEnglishFullAndShort) {
  struct Case {
    const char* cards;
    bool german;
    int abbreviations;
    const char* expected;  // UTF-8
  };
  const Case cases[] = {
      {"Ks Kd 7c 5h 3s", true, 2, "Paar (K)"},
      {"Ks Kd 7c 5h 3s", true, 3, "?Paar (Könige)"},
      {"Ks Kd 7c 5h 3s", false, 2, "Pair (K)"},
      {"Ks Kd 7c 5h 3s", false, 3, "?Pair (Kings)"},
      {"Ks Kd 7c 5h 3s", true, 1, "Paar"},
      {"Ks Kd 7c 5h 3s", false, 0, "Pair"},
      {"Ts Td 5c 5h 3s", true, 2, "Zwei Paare (10,5)"},
      {"Ts Td 5c 5h 3s", false, 3, "?Two Pairs (10s,5s)"},
      {"6s 6d 6c Ah As", false, 3, "?Full House (6es,Aces)"},
      {"As Ad 6d 6c 6h", false, 2, "Full House (6,A)"},
      {"Ah As 6d 6c 3h", false, 3, "?Two Pairs (Aces,6es)"},
      {"As 2d 3c 4h 5s", true, 3, "?Straße (5)"},
      {"As 2d 3c 4h 5s", false, 2, "Straight (5)"},
      {"5h 4h 3h 2h Ah", false, 3, "?Straight Flush (5)"},
      {"Ah Kh Qh Jh Th", true, 3, "?Royal Flush (Ass)"},
      {"Ah Jh 9h 6h 4h", false, 3, "?Flush (Ace)"},
      {"Qd 9h 7c 4s 2d", true, 2, "Höchste Karte (D)"},
      {"Qd 9h 7c 4s 2d", false, 3, "?High Card (Queen)"},
      {"Js Jd Jc 4s 2d", true, 3, "?Drilling (Buben)"},
      {"Js Jd Jc 4s 2d", false, 3, "?Three Of A Kind (Jacks)"},
      {"9s 9d 9c 9h 2d", false, 3, "?Four Of A Kind (9s)"},
      {"9s 9d 9c 9h 2d", true, 3, "?Poker (9er)"},
      {"Ts 9d 8c 7h 6d", true, 2, "Straße (10)"},
      {"Ks Qs Js Ts 9s", true, 3, "?Straight Flush (König)"},
      {"Ts Td Tc 4h 4d", true, 3, "?Full House (10er,4er)"},
  };
  for (const Case& c : cases) EXPECT_EQ(name(c.cards, c.german, c.abbreviations), c.expected) << c.cards;
}

TEST_F(PokerHandNames, RankNamesComeFromTheNameTables) {
  // Each replaced name shows which set is read: the plural for a German pair, the singular for a
  // German high card, and the English singular with an added "s" where a plural is needed.
  rankNames[4][rkKing] = kt::cp("Kaiser");
  rankNames[1][rkQueen] = kt::cp("Ober");
  rankNames[5][rkFive] = "Five";
  EXPECT_EQ(name("Ks Kd 7c 5h 3s", true, 2), "Paar (K)");
  EXPECT_EQ(name("Ks Kd 7c 5h 3s", true, 3), "?Paar (Kaiser)");
  EXPECT_EQ(name("Qd 9h 7c 4s 2d", true, 3), "?Höchste Karte (Ober)");
  EXPECT_EQ(name("As 2d 3c 4h 5s", false, 3), "?Straight (Five)");
  EXPECT_EQ(name("5s 5d 5c 4h 4d", false, 3), "?Full House (Fives,4s)");
}

// With the shipped rank names, the short names tell every rank apart: the
// first letter of a plural must not stand for two ranks ("Asse" and "Achten").
TEST_F(PokerHandNames, ShortNamesFromTheShippedTablesAreUnambiguous) {
  const e2e::TempFolder scratch("kt-pokernames");
  TFXLTextTables tables;
  // The user folder lies in the fresh scratch folder, so the names come from the shipped data and
  // not from a user's own texts.
  tables.setFolders(scratch.path() / "user", std::filesystem::path(KT_SOURCE_DIR) / "data" / "local");
  tables.setLanguage("deutsch", 1);
  tables.loadFragments();
  fillNamingSets([&](std::string_view key) { return tables.getFragment(key); });
  const char ranks[] = "23456789TJQKA";
  for (bool german : {true, false}) {
    std::map<std::string, char> pairs;
    for (const char* r = ranks; *r; ++r) {
      // Builds a plain pair with the three highest other ranks: "2" gives "2s 2d Ac Kh Qc", "K"
      // gives "Ks Kd Ac Qh Jc". Four candidates are enough because the pair's own rank can rule
      // out only one.
      std::string pair = std::string{*r, 's', ' ', *r, 'd'};
      int kickers = 0;
      for (const char* k = "AKQJ"; *k && kickers < 3; ++k)
        if (*k != *r) pair += std::string{' ', *k, kickers++ == 1 ? 'h' : 'c'};
      const std::string pairName = name(pair.c_str(), german, 2);
      // The insertion fails when an earlier rank already took this short name; the message then
      // names both ranks.
      EXPECT_TRUE(pairs.emplace(pairName, *r).second) << pairName << " stands for " << pairs[pairName] << " and " << *r;
    }
    // Two pairs name both ranks.
    EXPECT_EQ(name("As Ad 8c 8h 4s", german, 2), german ? "Zwei Paare (A,8)" : "Two Pairs (A,8)");
    EXPECT_EQ(name("Qs Qd 3c 3h 4s", german, 2), german ? "Zwei Paare (D,3)" : "Two Pairs (Q,3)");
    EXPECT_EQ(name("7s 7d 6c 6h 4s", german, 2), german ? "Zwei Paare (7,6)" : "Two Pairs (7,6)");
  }
}

TEST(PokerEval, CardOrderForPoker) {
  // The order table is global. The checks below are EXPECTs, so a failed one still reaches the
  // line that puts the table back.
  const TCardOrderTable saved = cardorder;
  pokerCardOrder();
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 1; rank <= 14; ++rank) EXPECT_EQ(cardorder.at(suit, rank), pokerRankOrder(TCard{static_cast<uint8_t>(rank), 1, 0}));
  EXPECT_EQ(cardorder.at(3, rkTwo), 9);
  EXPECT_EQ(cardorder.at(2, rkAce), 21);
  EXPECT_EQ(cardorder.at(4, rkJoker), 22);
  // The game's sort then lays the cards out as the evaluator reads them.
  THand64 h = hand("4c Qd 9h Qs 2c Jd 7d");
  sorthand64(h, 1, 0, false);
  pokerEvalResult r;
  // Without fill, matched and remaining together hold all seven cards; with it the three kickers
  // would be missing from the joined hand. The layouts agree because the pair of Queens is also
  // the highest rank here: a lower pair would be moved ahead of higher single cards by the
  // evaluator, but not by a sort on rank.
  pokerEvaluate(hand("4c Qd 9h Qs 2c Jd 7d"), false, r);
  THand64 joined = r.matched;
  for (int i = 0; i < r.remaining.anz; ++i) joined.k[joined.anz++] = r.remaining.k[i];
  EXPECT_EQ(cardsOf(h), cardsOf(joined));
  cardorder = saved;
}
