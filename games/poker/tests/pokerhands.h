#pragma once
// Shared by the poker evaluation tests: cards by short names and an
// independent ranker that knows nothing of the evaluator's routes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "core/cardtypes.h"

// "As" Ace of spades, "Th" Ten of hearts, "2c", "9d": rank 2..9 T J Q K A,
// suit c s h d (the game's suits 1..4).
TCard card(std::string_view name);
// Cards separated by blanks: "As Kd 7c".
THand64 hand(std::string_view names);
// Card index 0..51 (poker rank 0..12 x 4 + suit 0..3) to a card.
TCard cardOfIndex(int index);

// Brute force: every five of the cards scored by the textbook rules; the best
// score wins. Scores compare as integers.
uint64_t bruteForceBest(const THand64& cards);

// Every five-card hand of the 52 cards once, in order, until a check of each
// fails fatally.
template <class F>
void forEachFiveCardHand(F&& each) {
  THand64 h;
  h.anz = 5;
  int c[5];
  for (c[0] = 0; c[0] < 52; ++c[0])
    for (c[1] = c[0] + 1; c[1] < 52; ++c[1])
      for (c[2] = c[1] + 1; c[2] < 52; ++c[2])
        for (c[3] = c[2] + 1; c[3] < 52; ++c[3])
          for (c[4] = c[3] + 1; c[4] < 52; ++c[4]) {
            for (int i = 0; i < 5; ++i) h.k[i] = cardOfIndex(c[i]);
            each(static_cast<const THand64&>(h));
            if (::testing::Test::HasFatalFailure()) return;
          }
}
