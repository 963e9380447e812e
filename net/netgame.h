#pragma once
// The direct-play object meets the game object here: the seat on turn, the
// phase, the settings checksum and the piles that travel between deals.
#include <string>

class TNetz;

// Games played, "_", the global seat on turn (Tolb: and its dealer's), "_",
// then the match totals of global seats 1..player count.
std::string netChecksum(const TNetz& n);

// The five letters by which machines of one game find each other: the game's
// internal name, cut or padded with "a" ("tolba", "canas").
std::string netGameCode(int gameKind);
// The table is set up for the game played here: its option rows, and the
// code a host must answer with for a join to count.
void useNetGame(TNetz& n, int gameKind);

// Points the hooks of `n` that read or change the game at the game object.
void installGameHooks(TNetz& n);

// Seat tests of a network game, in local seats.
// Within the player count and, in a network game, not dropped.
bool isLiveSeat(const TNetz& n, int seat);
// Dropped while the match is under way (a step made or a game played).
bool isSeatOut(const TNetz& n, int seat);
// Live seats; with `notDropped` in a network game only those not dropped.
int countLiveSeats(const TNetz& n, bool notDropped);
