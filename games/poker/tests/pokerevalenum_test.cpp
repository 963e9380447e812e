#include <gtest/gtest.h>

#include "games/poker/pokereval.h"
#include "pokerhands.h"
#include "sevencardhands.h"

// Every seven-card hand of the deck, evaluated from its cards the way the
// table does it.
TEST(PokerEvalEnumeration, AllSevenCardHandsGiveTheKnownCounts) {
  const long expected[11] = {0,       23294460, 58627800, 31433400, 6461620, 6180020,
                             4047644, 3473184,  224848,   37260,    4324};
  long count[11] = {};
  TCard deck[52];
  for (int i = 0; i < 52; ++i) deck[i] = cardOfIndex(i);
  forEachSevenCardHand(deck, [&](const THand64& h) { ++count[pokerValueCategory(pokerHandValue(h))]; });
  long total = 0;
  for (int cat = 1; cat <= 10; ++cat) {
    EXPECT_EQ(count[cat], expected[cat]) << "category " << cat;
    total += count[cat];
  }
  EXPECT_EQ(total, 133784560);
}
