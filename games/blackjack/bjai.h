#pragma once
// The computer seats of Blackjack and "17 und 4" (the 17 und 4 dealer too):
// stakes by a betting style and a running Hi-Lo count, doubling and drawing
// by tables (normal) or by the chance of busting among the unseen cards
// (pro). The count lives for the run and starts again with every shoe; a
// loaded game does not restore it.
#include <vector>

#include "core/cardtypes.h"

enum TBjStyle : int { bjStyleStrictly = 0, bjStyleRandomly = 1, bjStyleIncreasingly = 2 };

// Landing events as the table reports them.
enum TBjCountEvent : int {
  bjEventNone = -1, bjEventDeal = 0, bjEventFromShoe = 1, bjEventUnderShoe = 2, bjEventTurned = 3, bjEventHop = 4,
};

struct TBjKIState {
  int runningCount = 0;
  int style[13] = {};       // seats 1..12
  int allowance[13] = {};   // zero stakes a seat may still place
  int shoeSize = 0;
  std::vector<TCard> seen;  // every card seen since the shoe was built, once per physical card
  int counted = 0;
};
TBjKIState& bjKIState();

// Hi-Lo value: 0 for Seven, Eight, Nine; +1 below 10, -1 from 10 on.
int bjKIHiLo(TCard card);
void bjKIInitDeck(int shoeSize);
void bjKICountCard(int event, bool faceUp, TCard card);
int bjKIBet();
bool bjKIDouble();
bool bjKIDraw();
bool bjKIBustChance(int greedy, int best);
// Up card of the dealer (its first card, aces 11).
int bjKIUpCard();
// Comment of a computer seat after its comparison.
void bjKIHandComment(int seat);
void blackjackComputerMove();

// The decision tables.
int bjHardStand(int upCard);
bool bjSoftStands(int best, int upCard);  // best: the soft total
bool bjHardDoubles(int best, int upCard);
bool bjSoftDoubles(int withoutAce, int upCard);
constexpr double bjBustLimit = 0.6;
