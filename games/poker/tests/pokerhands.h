#pragma once
// Shared by the poker evaluation tests: cards by short names and an
// independent ranker that knows nothing of the evaluator's routes.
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
