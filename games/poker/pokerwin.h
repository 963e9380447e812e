#pragma once
// Win chances of a seat's hand: before the flop from the pre-flop table,
// from the flop on estimated against random opponent hands and the board
// cards still to come.
#include <cstdint>
#include <functional>
#include <string>

#include "core/cardtypes.h"

struct TWinChances {
  float inHand = 0;   // against the players in the hand
  float spare1 = 0;
  float seated = 0;   // against as many players as are seated
  float spare2 = 0;
};

// Chance 0..1 that two hole cards win at a showdown of `players` hands
// (the seat included, 2..7) on a board of 0 to 5 cards; ties count as the
// share of the pot they bring. From the flop on the estimate plays out a
// fixed number of deals drawn by a stream seeded from the cards, so it is a
// pure function of its arguments and its time is bounded.
float pokerWinChance(const TCard hole[2], const THand64& board, int players);
// Both counts at once (one set of deals).
void pokerWinChances(const TCard hole[2], const THand64& board, int playersInHand, int playersSeated, TWinChances& out);

// The analytic estimate (pokerwkt.h) on the same terms: the pre-flop table
// before the flop. weightRow 1..3 weights opponents' hole cards (pro seats).
// With `trace` given, from the flop on one line per hand category (royal
// flush first) and a closing sum line are appended to it.
float pokerAnalyticWinChance(const TCard hole[2], const THand64& board, int players, std::string* trace = nullptr);
void pokerAnalyticWinChances(const TCard hole[2], const THand64& board, int playersInHand, int playersSeated,
                             int weightRow, TWinChances& out, bool keepFrames = false);

// How getwkt3 keeps the table moving while it works: after each hand category,
// once more than half a frame has passed since the last frame, it runs up to
// three frames. The application supplies the frame; without one nothing runs.
struct TWinChanceFrames {
  std::function<double()> nowMs;      // a steady clock; the default one when empty
  std::function<double()> frameRate;  // measured frames per second; 60 when empty or 0
  std::function<void()> runFrame;
  bool framesDrawn = false;           // set when a frame ran during an estimate
};
TWinChanceFrames& winChanceFrames();

// The developer's trace of getwkt2 with debug set.
extern std::string winChanceDebugText;

// The seat's chances from its hand pile and the board pile.
float getwkt2(int seat, int players, bool debug = false);
void getwkt3(int seat, int playersInHand, int playersSeated, TWinChances& out);

// The developer's comparison of the two estimates for the seat on turn:
// getwkt2 against the opponents in the hand and against the seated ones, then
// getwkt3 for both at once, each with the milliseconds it took.
std::string compareWinChances();

constexpr int kWinChanceDeals = 600;
