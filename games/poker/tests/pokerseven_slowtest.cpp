#include <gtest/gtest.h>

#include <utility>

#include "games/poker/pokereval.h"
#include "games/poker/pokerseven.h"
#include "platform/rng.h"
#include "pokerhands.h"
#include "sevencardhands.h"

// The long comparisons run with the slow tests; the default run checks edge
// hands and a random sample (pokerseven_test.cpp).

// Every seven-card hand of the deck through the rank-key route, as the
// enumeration benchmark walks them, against the bit-set route.
TEST(PokerSevenCards, EveryHandAgreesWithTheBitSetRoute) {
  const TPokerSevenTables& t = pokerSevenTables();
  long hands = 0, mismatches = 0;
  uint64_t firstBad = 0;
  forEachSevenCardRankKeyValue(t, [&](uint64_t cards, uint32_t v) {
    ++hands;
    const bool same = v == pokerMaskValue(cards) && v == pokerSevenCardValue(t, cards);
    if (!same && mismatches++ == 0) firstBad = cards;
  });
  EXPECT_EQ(hands, 133784560);
  EXPECT_EQ(mismatches, 0) << "first at cards " << std::hex << firstBad;
}

// Every seven-card hand by card indices and as a hand list, both summed card
// by card, against the bit-set route.
TEST(PokerSevenCards, EveryHandBySummedKeysAgreesWithTheBitSetRoute) {
  const TPokerSevenTables& t = pokerSevenTables();
  uint64_t bit[52];
  for (int i = 0; i < 52; ++i) bit[i] = pokerCardBit(cardOfIndex(i));
  long hands = 0, mismatches = 0;
  uint64_t firstBad = 0;
  uint8_t c[7];
  THand64 h;
  h.anz = 7;
  for (c[0] = 0; c[0] < 52; ++c[0])
    for (c[1] = c[0] + 1; c[1] < 52; ++c[1])
      for (c[2] = c[1] + 1; c[2] < 52; ++c[2])
        for (c[3] = c[2] + 1; c[3] < 52; ++c[3])
          for (c[4] = c[3] + 1; c[4] < 52; ++c[4])
            for (c[5] = c[4] + 1; c[5] < 52; ++c[5])
              for (c[6] = c[5] + 1; c[6] < 52; ++c[6]) {
                uint64_t cards = 0;
                for (int i = 0; i < 7; ++i) cards |= bit[c[i]];
                const uint32_t v = pokerMaskValue(cards);
                for (int i = 0; i < 7; ++i) h.k[i] = cardOfIndex(c[i]);
                const bool same = pokerSevenIndexValue(t, c) == v && pokerHandValue(h) == v;
                ++hands;
                if (!same && mismatches++ == 0) firstBad = cards;
              }
  EXPECT_EQ(hands, 133784560);
  EXPECT_EQ(mismatches, 0) << "first at cards " << std::hex << firstBad;
}

// Ten million random hands as bit sets.
TEST(PokerSevenCards, RandomHandsAgreeWithTheBitSetRoute) {
  const TPokerSevenTables& t = pokerSevenTables();
  kt::RandomStream rng(30);
  int deck[52];
  for (int i = 0; i < 52; ++i) deck[i] = 16 * (i % 4) + i / 4;
  for (long n = 0; n < 10'000'000; ++n) {
    uint64_t cards = 0;
    for (int i = 0; i < 7; ++i) {
      std::swap(deck[i], deck[i + rng.below(52 - i)]);
      cards |= uint64_t{1} << deck[i];
    }
    ASSERT_EQ(pokerSevenCardValue(t, cards), pokerMaskValue(cards)) << std::hex << cards;
  }
}
