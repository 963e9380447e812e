#pragma once
// The end of a game: the result a game hands to TCG.gameOver and the
// settlement values of a match. The score sheet it writes is core/scoresheet.h.
#include <cstdint>
#include <string>

#include "core/gamestate.h"
#include "core/scoresheet.h"  // the score-sheet ring the counting writes

struct TGameResult {
  uint8_t notCounted = 0;     // nonzero: no row, no totals; the next game starts at once
  int32_t winner = 0;         // player 1..6; 1 is the local player
  int32_t extra1 = 0;         // filled by some games, not read here
  int32_t extra2 = 0;
  int32_t points[7] = {};     // players 1..6 at indexes 1..6
  std::string sheetText;      // the score sheet keeps the first 200 characters
  std::string resultText;     // read only by the game's own ResultText hook
};

// How a game's settlement values follow from the match totals.
enum class TSettlement {
  sumOfDifferences,  // every game not listed below
  maumauLead,        // Mau-Mau: the largest lead over any other player, at least 0
  totals,            // Mau-Mau with winner-scores; Hearts, War, Go Fish after the match test
  placeKey,          // Poker and Blackjack: the highscore key of the final place
};

// Settlement values for players 1..playerCount from their totals (index 1..6).
// For placeKey, places[p] is each player's final place (0 = still playing).
void settleBalances(TSettlement rule, int playerCount, const int32_t totals[7], int32_t balances[7],
                    const int places[7] = nullptr, int lowestSkill = 0, int gamesPlayed = 0);

// The result box a counted deal ends with: the result text in the message box
// under "Spielergebnis", as wide and low as the game's text needs.
void showResultBox(const std::string& text, int kind);

// The sub-phase code as the tutorial counts it: code mod 128, 0..8 -> 1..9, else 0.
int subPhaseNumber(uint8_t code);
