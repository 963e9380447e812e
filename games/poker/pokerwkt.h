#pragma once
// Analytic win chances from the flop on. For each hand category from the
// royal flush down, a category engine lists the candidate hands of that
// category the seat could end with, the chance to complete each from the
// cards still to come, and the chance that no opponent ends with something
// better. No simulation: the answer is a pure function of the cards.
#include <cstdint>
#include <functional>

#include "core/cardtypes.h"

struct TWinChances;

// Chance of at least k of the g good cards among m cards drawn from t.
float drawAtLeast(int g, int t, int m, int k);
// Chance of at least one of the g good cards among m drawn from t.
float drawAnyOf(int g, int t, int m);
// With the pair flag: one of g and one of g2 (a second rank).
float drawAnyOf(int g, int t, int m, bool pair, int g2);
// The same with the good counts scaled by x for the first two cards drawn
// (an opponent's hole cards), plain after them.
float drawAtLeastWeighted(int g, int t, int m, int k, float x);
float drawAnyOfWeighted(int g, int t, int m, float x);
float drawAnyOfWeighted(int g, int t, int m, bool pair, int g2, float x);

// Per suit 1..4 the ranks Two..Six, Seven, Eight, Nine, Ten, Jack, Queen, King, Ace.
THand64 fullDeck52();
// Whether the known cards of the suit plus the draws can still make five.
bool flushStillPossible(const THand64& known, int suit, int draws);
// Weight of an opponent's needed cards by how often such ranks are held to
// this stage: 0.8 x mean rank factor + 0.2 (row 1..3; 1 outside).
float opponentHoleWeight(const THand64& needed, int row);

// Per category: the chance to end in it (pCat) and to end in it and win
// (pWin, per player count).
struct TCategoryResult {
  float pCat = 0;
  float pWin[2] = {};
};

struct TAnalyticOptions {
  int players[2] = {2, 2};  // player counts, the seat included
  int counts = 1;           // how many of them are used (1 or 2)
  int weightRow = 0;        // 1..3 weights opponents' hole cards; 0 off
  // Called after every category; the frame keeping of the estimator.
  std::function<void()> afterCategory;
};

// Hole cards and a board of 3..5 cards: chances against players[0] and
// players[1]. pCat sums are in out[c] for c = 1..10 when given. The last
// answers are kept by their inputs, so asking again costs nothing (and runs
// no frames); pokerAnalyticForget drops them.
void pokerAnalyticChances(const TCard hole[2], const THand64& board, const TAnalyticOptions& o, float result[2],
                          TCategoryResult* perCategory = nullptr);
void pokerAnalyticForget();
