#include <gtest/gtest.h>

#include <utility>

#include "games/poker/pokereval.h"
#include "games/poker/pokerseven.h"
#include "platform/rng.h"
#include "formerseven.h"
#include "pokerhands.h"

// Every route of today's tables answers as the frozen former evaluator does:
// the computer players' estimates and the pot split depend on these values,
// so a faster table may not change a single one.

TEST(PokerAgainstFormerEvaluator, EveryFiveCardHandValuesAsBefore) {
  long hands = 0;
  forEachFiveCardHand([&](const THand64& h) {
    ++hands;
    ASSERT_EQ(pokerHandValue(h), former::checkedHandValue(h)) << hands;
  });
  EXPECT_EQ(hands, 2598960);
}

// Ten million random seven-card hands by bit set, card index and hand list;
// the hand lists also in a second order with other slot numbers.
TEST(PokerAgainstFormerEvaluator, RandomSevenCardHandsValueAsBefore) {
  const TPokerSevenTables& t = pokerSevenTables();
  const former::TSevenTables& f = former::sevenTables();
  kt::RandomStream rng(20261214);
  uint8_t deck[52];
  for (int i = 0; i < 52; ++i) deck[i] = static_cast<uint8_t>(i);
  THand64 h, reversed;
  h.anz = reversed.anz = 7;
  int flushes = 0;
  for (long n = 0; n < 10'000'000; ++n) {
    uint64_t cards = 0;
    for (int i = 0; i < 7; ++i) {
      std::swap(deck[i], deck[i + rng.below(52 - i)]);
      h.k[i] = cardOfIndex(deck[i]);
      reversed.k[6 - i] = h.k[i];
      reversed.k[6 - i].nr = static_cast<uint16_t>(rng.below(167));
      cards |= pokerCardBit(h.k[i]);
    }
    const uint32_t v = former::sevenCardValue(f, cards);
    flushes += pokerValueCategory(v) == phcFlush;
    ASSERT_EQ(former::sevenIndexValue(f, deck), v) << std::hex << cards;
    ASSERT_EQ(pokerSevenCardValue(t, cards), v) << std::hex << cards;
    ASSERT_EQ(pokerSevenIndexValue(t, deck), v) << std::hex << cards;
    ASSERT_EQ(pokerHandValue(h), v) << std::hex << cards;
    ASSERT_EQ(pokerHandValue(reversed), v) << std::hex << cards;
  }
  // About 3 % of seven-card hands hold a flush: the flush tables were reached.
  EXPECT_GT(flushes, 200'000);
}
