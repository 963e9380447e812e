#pragma once
// Taking and playing cards, and the small slot services of the animation and
// the drawing. The games never place single cards: gethand takes a run of
// cards into a hand (rebuilt in order in the hand's shadow pile), playcard
// plays one card onto the table pile at the player's trick spot. Both only
// queue flights; the piles change when the cards land.
#include <cstdint>

#include "core/piles.h"

// Takes count cards from fromPile into the hand toPile: the first from slot
// fromIndex - offset (fromIndex 0: the top card), the next ones below it. All
// flights start after delay. count 0 re-lays the hand; a negative count, bad
// piles or slots are refused and logged. Returns whether flights were queued.
bool gethand(int toPile, int count, int offset, float delay, int fromPile, int fromIndex);
// Deals seats 1..seats a hand of size cards each from the top of the deck at
// once, every hand a quarter second after the one before, from seat 1 on or,
// backwards, from the last seat. Returns the lowest deck slot dealt: the card
// a game waits for.
int dealAllHands(int deck, int seats, int size, bool backwards);
// Plays a card; toPile -1 means the table pile 12, toIndex 0 the next free
// slot. Returns the slot played from (a hidden hand plays from a random slot),
// 0 when refused.
int playcard(int fromPile, int fromIndex, int toPile, int toIndex);
// The resting place of a card played by seat; turns > 1 spins it that often.
void trickspot(int seat, int turns, TCardPlacement& out);
// The cosmetic draws of n calls trickspot(1, 1, ...) without the spots, for a
// table that is never drawn; false (nothing drawn) where the game picks its
// own spots.
bool skipTrickspots(int n);
// The cards of the trick in play on the table pile, each where the card of
// the seat that played it lands (a loaded game's table never saw them land).
void placeTrickInPlay();
// The record of a slot; which 0 for the source, 1 for the target of a flight.
void getcardrec(int pile, int index, uint8_t which, TPileCard& out);
// The pile's current placement.
void fxl_getplayerpos(int pile, int index, TPlacement& out);
// Exchange the placement blocks of two slots of a real pile.
void swapslots(int pile, int a, int b);
// Slot from's placement moves to slot to, those between shift toward from.
void rotateslots(int pile, int to, int from);
// Insertion slot of a card in a hand (scanned from the top); inserts it
// unless onlyFind.
int sortinto(int pile, const TPileCard& card, bool onlyFind);
// Canasta: the meld of slot a lies at least as near as that of slot b.
bool meldorder(int a, int b);
