#pragma once
// The contents of the score dialog: the score list (one row per counted game),
// the totals list with the match totals and the money row, and the status
// text. Built as cells, row by row, and handed to the dialog's two lists.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TScoreLists {
  int scoreColumns = 0;    // entries per row of scoreList: player count + 2
  int totalsColumns = 0;   // of totalsList: player count + 3
  std::vector<std::string> scoreCells;
  std::vector<std::string> totalsCells;
  int firstGame = 0;       // the first game shown
};

// What the fill needs from the games.
struct TScoreSheetHooks {
  std::function<int()> schafkopfTariff;          // cents per point, 0 = no money row
  std::function<int()> tolbTariffChoice;         // 0 = no money option, else 1..4
  std::function<int32_t(int player, int kind)> ginBonusPoints;  // kinds 1..3
  std::function<std::string(int kind)> ginBonusName;            // 0 = the row label's suffix
};
TScoreSheetHooks& scoreSheetHooks();
void resetScoreSheetHooks();

// The first game the score list shows: games 1..200, then from game 201 on the
// games since the last multiple of 201.
int firstShownGame(int gamesPlayed);

// Score list and totals list of the full layout for the game in play (every
// game but Poker, Blackjack, Schnapsen and Jass, whose own tables fill it).
// Writes the settlement values the money row shows (Schafkopf, Gin Rummy)
// into gs.balance, as the dialog fill does.
TScoreLists buildScoreLists();

// Puts the lists into the score dialog's two list elements (emptied first,
// entries per row set), scrolls the score list to its end and sets the status
// label's caption to "!" + status when statusLabel is not 0.
class TFXLDialogModel;
void fillScoreDialog(TFXLDialogModel& model, int dialog, int scoreList, int totalsList, const TScoreLists& lists);

// A money amount in cents as the money row shows it: two decimals and " €".
std::string moneyCellText(double cents);
