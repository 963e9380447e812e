#pragma once
// Card order: each game ranks the cards its own way, and instead of a
// comparison routine per game there are two global order tables that the
// game fills when it starts. Every comparison and every sort of a hand or a
// pile reads them. cardorder is the order of play and of the display sorts;
// cardorder0 a second order some games sort by.
//
// The sorts are bubble sorts with a fixed number of passes: the result for
// cards of distinct values does not depend on the initial order, and equal
// values behave as described at sorthand.
#include <cstdint>

#include "core/cardtypes.h"
#include "core/piles.h"

// Value of every card by suit 1..4 and rank 1..14; higher ranks higher.
struct TCardOrderTable {
  int32_t v[4][14] = {};
  int32_t& at(int suit, int rank) { return v[suit - 1][rank - 1]; }
  int32_t at(int suit, int rank) const { return v[suit - 1][rank - 1]; }
};
static_assert(sizeof(TCardOrderTable) == 224);

extern TCardOrderTable cardorder;
extern TCardOrderTable cardorder0;

// The Tolb display weights by rank code 1..15 (see setsortweights).
extern double tolbSortWeights[15];
inline double& tolbSortWeight(int rank) { return tolbSortWeights[rank - 1]; }

// cardorder[f][t]; an invalid card shows a message and counts 0.
int32_t prlwert(TCard card);
// a ranks strictly above b (equal values are false both ways); an invalid card
// shows a message naming the routine and answers false.
bool mehrwert(TPileCard a, TPileCard b);
bool mehrwertn(TCard a, TCard b);
bool mehrwertn0(TCard a, TCard b);  // by cardorder0

// Where card goes in a hand sorted highest first: behind cards of equal value.
int sortposition(const THand& hand, TCard card);

// Sort positions start..start+count-1 (count 0: the whole list). order false
// puts the highest first and keeps equal cards in their order; order true puts
// the lowest first. A range beyond the list's capacity is a range error.
void sorthand(THand& hand, int start, int count, bool order);
void sorthand0(THand& hand, int start, int count, bool order);
void sorthand64(THand64& hand64, int start, int count, bool order);
// The same on a pile's card records: only rank, suit and card id move; the
// pile's hand list is not refreshed.
void sortpile(TSpieler& pile, int start, int count, bool order);
void sortpile0(TSpieler& pile, int start, int count, bool order);

// Tolb display weights: Seven 1 .. Ace 8 (Ten 7); Null puts the Ten at 3.5,
// every other game type the Jack at 9.
void setsortweights(int gameType);
// The order in which Tolb shows a hand: Jacks, trumps, then the suits.
void handsort(THand& hand, int gameType);
// Poker: the Ace of an A-2-3-4-5 straight moves behind the Five.
void pokerwheelorder(THand64& hand64);
// The chip-betting questions of Poker and Blackjack.
bool isbetphase(int questionCode);
