#include "games/tolb/tolbaiplay.h"

#include "games/tolb/tolbhooks.h"

// Placeholder until the card play lands: the first legal card.
TCard spielta(const TSpieler& pile, int32_t, bool) {
  for (int i = 1; i <= pile.hand.anz; ++i)
    if (tolbLegalCard(handAt(pile.hand, i))) return handAt(pile.hand, i);
  return pile.hand.anz > 0 ? handAt(pile.hand, 1) : TCard{};
}
