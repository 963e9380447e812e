#pragma once
// Two small counters beside the score sheet: the statistics table (what a
// game counts per player over a match) and the poker counter over a series
// of Poker matches, with the rank factors of the poker computer player.
#include <cstdint>
#include <string>

constexpr bool statisticsOn = false;  // developer switch: statistics of whole series

struct TStatistics {
  int32_t table[11][11] = {};  // [row 0..10][player 0..10]; 1 game points won, 2 talon closings
  int32_t statMatches = 0;
  int32_t statGamesOffset = 0;
};
TStatistics& statistics();

void statclear();
// Adds amount to (row, player); indexes outside 0..10 are refused (false).
bool statadd(int player, int row, int amount);
// The statistics text of the game in play (empty for Schnapsen with the switch off).
std::string stattext();
// Presses the score dialog's button (element 2) as a click.
void statclick();

class TPokerCounter {
 public:
  // The rank factors hold their reset values from the start: the pro poker
  // players weight opponents' cards by them in every program, headless too.
  TPokerCounter();
  int32_t matchLimit = 0;
  int32_t rounds = 0;
  int32_t matches = 0;
  int32_t points[7] = {};
  int32_t playerCount = 0;
  int32_t holeTally[4][13] = {};   // [stage 1..4][rank code 1..13]
  float rankFactor[3][13] = {};    // [column 1..3][rank code 1..13]

  void reset();
  bool matchover() const { return matches >= matchLimit; }
  void nextround() { ++rounds; }
  void nextmatch();
  // Player 0..6; false for any other.
  bool addpoints(int player, int amount);
  // Rank factor by column 1..3 and rank code 1..13.
  float factor(int column, int rank) const { return rankFactor[column - 1][rank - 1]; }
  int32_t tally(int stage, int rank) const { return holeTally[stage - 1][rank - 1]; }
  // Counts the first two cards of every seat still in the hand (stage 1..4).
  bool tallyholecards(int stage, bool (*inHand)(int seat));
  std::string resultText() const;
  void showresult() const;
};
TPokerCounter& pokerCounter();
