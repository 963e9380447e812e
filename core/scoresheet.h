#pragma once
// The score sheet (a ring of the last 201 games inside gs) and the contents of
// the score dialog: the score list (one row per counted game), the totals list
// with the match totals and the money row, the standings of the chip games and
// the status text. Built as cells, row by row, and handed to the dialog's lists.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/gamestate.h"

struct TGameResult;
class TFXLDialogModel;

// ---- The ring ----------------------------------------------------------------------

// Game g lies in row g mod 201: games 1..200 in rows 1..200, game 201 in row
// 0, and game 202 overwrites the row of game 1.
int scoreRow(int game);
// Column 1..6: that player's points in the game's row.
void setScoreEntry(TGameState& gs, int game, int column, int32_t points);
// The row's description, cut to 200 characters.
void setScoreDescription(TGameState& gs, int game, const std::string& text);
int32_t scorePoints(const TGameState& gs, int game, int player);
std::string scoreDescription(const TGameState& gs, int game);
// Column -1: the game number as text; any other column: the description.
std::string scoreText(const TGameState& gs, int game, int column);

// ---- Cells of the lists ------------------------------------------------------------

struct TScoreLists {
  int scoreColumns = 0;    // entries per row of scoreList: player count + 2 (4 for the standings)
  int totalsColumns = 0;   // of totalsList: player count + 3
  std::vector<std::string> scoreCells;
  std::vector<std::string> totalsCells;
  int firstGame = 0;       // the first game shown
  bool standings = false;  // the chip games' view: no totals list
  std::string scoreSubCaption;  // standings: row of seat 1, then the row of the first seat out
  std::string status;           // standings: the status text
};

// What the fill needs from the games.
struct TScoreSheetHooks {
  std::function<int()> schafkopfTariff;          // cents per point, 0 = no money row
  std::function<int()> tolbTariffChoice;         // 0 = no money option, else 1..4
  std::function<int32_t(int player, int kind)> ginBonusPoints;  // kinds 1..3
  std::function<std::string(int kind)> ginBonusName;            // 0 = the row label's suffix
};
TScoreSheetHooks& scoreSheetHooks();

// The chip seats of Poker and Blackjack, as the standings read them. Final
// places, the dealer seat and the human's final place come from the game
// module (finalPlace, dealerSeat, setFinalPlace).
struct TStandingsHooks {
  std::function<int32_t(int seat)> chipTotal;
  std::function<void(int seat, int32_t money)> storeMoney;  // the seat record's money snapshot
  std::function<bool(int seat)> isLiveSeat;                 // in a network game: not dropped
  std::function<int32_t(int seat)> outMark;                 // positive once the seat left the match
  std::function<int32_t(int seat)> storedPoints;            // the seat record's points of the last game
  std::function<bool(int seat)> blackjackSeated;
  std::function<int32_t()> bigBlind;
  std::function<int32_t()> minimumStake;
  std::function<int32_t()> roundsLimit;
  std::function<int32_t()> blindRaiseInterval;
  std::function<bool()> bankBroke;
  std::function<void(int place)> setHumanFinalPlace;
};
TStandingsHooks& standingsHooks();
void resetScoreSheetHooks();  // both hook sets

// The first game the score list shows: games 1..200, then from game 201 on the
// games since the last multiple of 201.
int firstShownGame(int gamesPlayed);

// Score list and totals list of the full layout for the game in play (every
// game but Poker, Blackjack, Schnapsen and Jass, whose own tables fill it).
// Writes the settlement values the money row shows (Schafkopf, Gin Rummy)
// into gs.balance, as the dialog fill does.
TScoreLists buildScoreLists();
// Those settlement values alone, for a fill with no dialog to show the lists.
void settleListBalances();

// A description may be wider than its column (Tolb's: 20.592 text units):
// spare rows are appended and the current game's description is broken at
// blanks across its own row and the rows below it.
constexpr double kTolbDescriptionWidth = 20.592;
// The description column's width in text units of a game's list of `columns` columns.
double descriptionWidth(int kind, int columns, int players);
void wrapDescription(TScoreLists& lists, double designUnit);

// The standings of Poker and Blackjack, four cells a row. The points of the
// last game come from `result` after a game, from the seat records otherwise.
TScoreLists buildStandings(const TGameResult* result);

// A money amount in cents as the money row shows it: two decimals and " €".
std::string moneyCellText(double cents);

// ---- The score dialog --------------------------------------------------------------

// The score dialog in the dialog model. Not bound (no model) the fill only
// builds its contents; the application binds it when it builds the dialog.
struct TScoreDialog {
  TFXLDialogModel* model = nullptr;
  int dialog = 0, scoreList = 0, totalsList = 0, statusLabel = 0;
  // adjustBlackjackDialog and relayoutAll after a layout is set.
  std::function<void()> afterLayout;
  // Pressing an element as a mouse click does (TFXLApplication.clickElement).
  std::function<void(int dialog, int element)> clickElement;
  std::function<double()> aspectFactor;
};
TScoreDialog& scoreDialog();
void resetScoreDialog();

// The two geometries of the dialog.
void scoreLayoutFull(TScoreDialog& d);
void scoreLayoutStandings(TScoreDialog& d);
// The status label a little left of the dialog's middle, caption "!" + text.
void setScoreStatus(TScoreDialog& d, const std::string& text);
// Both lists emptied (selection and scroll position too), entries per row set.
void clearScoreDialogLists(TScoreDialog& d, int scoreColumns, int totalsColumns);
// Puts the cells into the lists (their entries per row set first).
void putScoreLists(TScoreDialog& d, const TScoreLists& lists);
// The score list scrolled to its last rows; its scroll elements follow.
void scrollScoreListToEnd(TScoreDialog& d);

// TCG.showScoreList: empties and refills the dialog for the game in play
// without counting anything; does not open it.
void showScoreList();
// The fill at the end of a game (TCG.gameOver): the button's caption, the
// status line and, for the chip games, the result's points.
void fillScoreDialogAfterGame(const TGameResult& result, bool matchOver, const std::string& status);
