#pragma once
// What the menus do: the main menu, the game start menu, the game-mode and
// extras menus, the in-game menu and button bar, the last trick, the credits,
// the options menu, the display options, the per-game options dialogs with
// Tolb's three sub-dialogs, the graphics dialog and the two sort menus on the
// table. Each family's handler is installed into the main window's
// controller; the dialogs themselves are built at start-up.
#include <cstdint>

class Tglapp;

// The network give-up vote of the Tolb defenders (0 none, 1 and -1 during a vote).
extern int32_t giveUpVote;

// The game kind a Tolb sort-menu picture sorts by (1..4 suits, 10 Null,
// 11 Grand); 0 for an element that is none of them.
int32_t tolbSortType(int32_t element);

// Prepares and opens the current game's options dialog for a single game.
int32_t callEinzelspielDialog(Tglapp& app);
// At a game's end: the base games' own names, and a variant that ran as its
// base game (Sechsundsechzig, "17 und 4", Gin Rummy) the chosen game again.
void backToMenuGame(Tglapp& app);
// Seats a game that has no player-count choice before it is dealt: the game
// object keeps the player count across a new deal (Tolb is played by three,
// as its table is laid out). The others' option routines read their choice.
void seatPlayersForNewGame(int kind);
// Deals a game right after the start, as if chosen in the game grid and
// started from its options unchanged (KARTENTISCH_START).
void dealAtStart(Tglapp& app, int kind);

void installMenuActions(Tglapp& app);
