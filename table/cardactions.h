#pragma once
// amove: the one entry through which the games' main steps move cards in the
// common patterns (deal or pass a run, play, insert into the table pile in
// order, lay melds down, lay off onto a meld, draw from the stock). It turns
// one action into flights and, for most actions, makes the game wait for the
// last moved card (waitPile, waitIndex, cardsMoving 3).
#include <cstdint>

enum TCardAction : uint8_t {
  caMove = 0,       // move or deal count cards between piles
  caPlay = 1,       // play a card to the table pile
  caRearrange = 2,  // insert one card into the table pile in order, or move a run
  caLayMelds = 3,   // lay the selected cards down as a new meld
  caLayOff = 4,     // lay the selected cards off onto an existing meld
  caDraw = 5,       // draw count cards from the stock 13 into a hand 1..9
  caStagger = 6,    // move count cards one by one, 0.1 apart
  caTakeStock = 7,  // draw count cards from the stock 13 into a hand without checks
};

// The seventh argument is not read.
void amove(int fromPile, int fromIndex, int toPile, int toIndex, int count, TCardAction action, int unused = 0);
