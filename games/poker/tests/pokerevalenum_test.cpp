#include <gtest/gtest.h>

#include "games/poker/pokereval.h"
#include "pokerhands.h"

// Every seven-card hand of the deck, evaluated from its cards the way the
// table does it.
TEST(PokerEvalEnumeration, AllSevenCardHandsGiveTheKnownCounts) {
  const long expected[11] = {0,       23294460, 58627800, 31433400, 6461620, 6180020,
                             4047644, 3473184,  224848,   37260,    4324};
  long count[11] = {};
  TCard deck[52];
  for (int i = 0; i < 52; ++i) deck[i] = cardOfIndex(i);
  THand64 h;
  h.anz = 7;
  for (int a = 0; a < 52; ++a) {
    h.k[0] = deck[a];
    for (int b = a + 1; b < 52; ++b) {
      h.k[1] = deck[b];
      for (int c = b + 1; c < 52; ++c) {
        h.k[2] = deck[c];
        for (int d = c + 1; d < 52; ++d) {
          h.k[3] = deck[d];
          for (int e = d + 1; e < 52; ++e) {
            h.k[4] = deck[e];
            for (int f = e + 1; f < 52; ++f) {
              h.k[5] = deck[f];
              for (int g = f + 1; g < 52; ++g) {
                h.k[6] = deck[g];
                ++count[pokerValueCategory(pokerHandValue(h))];
              }
            }
          }
        }
      }
    }
  }
  long total = 0;
  for (int cat = 1; cat <= 10; ++cat) {
    EXPECT_EQ(count[cat], expected[cat]) << "category " << cat;
    total += count[cat];
  }
  EXPECT_EQ(total, 133784560);
}
