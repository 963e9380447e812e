#pragma once
// Where piles and cards lie on the table. Table units: x to the right, y
// downward, z toward the viewer, 502 units to one GL unit; angles in degrees,
// applied about x, then y, then z. Seat 1 (the local player) sits in front
// near x 470, z 345; the far side of the table is near z -1260.
//
// Everything here is plain arithmetic on the pile records: no drawing.
#include <cstdint>

#include "core/piles.h"

// Position of a seat around the table as seen from seat 1.
enum TSeatClass : int32_t { scLeft = 2, scLeftInner = 3, scMiddle = 4, scRightInner = 5, scRight = 6 };

// Centre piles after pile 10 that are laid out and drawn (11..16; 17 while the
// Tolb last-trick display fades).
extern int32_t centrePileCount;

// Lays a hand out on the seat arc and fans its cards 1..count for fanCount
// cards. alternate gives the angle of open hands and of the tutorial's seat 1.
// Card ids and meld fields are left alone.
void seatplacement(TSpieler& pile, bool alternate, float fanCount);
// pos, sideways, taper and bend of card index of a hand of fanCount cards.
void handfan(const TSpieler& pile, int index, TCardPlacement& out, float fanCount);
TSeatClass seatclass(int seat);
// The placement of a seat's hand laid open on the table.
void getseatpos(int ignored, int seat, TPlacement& out);
// Final per-game offsets of a pile's home placement.
void pilenudge(TSpieler& pile);
// Zeroes the placement block (pos up to the movement values); ids stay.
void clearplacement(TCardPlacement& cp);
// Height of card n in the deck stack.
float blackjackcardscale(int n);
// Prepared placements of turned cards in War and Blackjack (mode 3 face up,
// 2 face down; which 6 writes the turned copies into the shadow pile).
void placecards(int pile, int start, int count, int mode, int which, int ignored);

// The per-game layout of every pile (fresh: a new deal, counts reset).
void layouttable(bool fresh);
void layoutextras(bool fresh);

// A game's own placements, registered for its kind; the common steps call
// them where the game lies differently. A member left null (or a switch left
// off): the common placement. No game's registration changes another game's
// placements.
struct TKindLayout {
  // ---- Switches ----
  // The seats sit further out around the melds on the table (and seat 1 a
  // little to the right).
  bool meldTable = false;
  // Four hands of a trick game: a wider arc, turned further.
  bool fourHandArc = false;
  // The other hands lean back in the top and side views so that their faces
  // show (in every view with leanAlways).
  bool leanBack = false, leanAlways = false;
  // The common turn of seats 2.. toward the viewer: a2 := scale a2 + shift.
  float seatTurn = 1, seatTurnShift = 0;
  // Piles 7 to 9 are seats: the won cards do not fly off to them, and a new
  // layout keeps every pile's count.
  bool seatsBeyondSix = false;
  // Won-trick piles of seats 1..4 (first pile 7 + wonPileOffset).
  bool wonPiles = false;
  int wonPileOffset = 0;

  // ---- Hand fans ----
  // The fan parameter u of a hand card (-1 first card, +1 last): spread
  // before short hands are narrowed, shifted after it.
  float (*fanSpread)(int seat, float u) = nullptr;
  float (*fanShift)(int seat, float u) = nullptr;
  // The game's own fan after the common one of n cards; returns u as the later
  // steps read it.
  float (*fanShape)(const TSpieler& pile, float n, float u, TCardPlacement& out) = nullptr;
  // Last touches to a hand card after the common fan of n cards.
  void (*fanPose)(const TSpieler& pile, int index, float n, float u, TCardPlacement& out) = nullptr;

  // ---- Seats ----
  // The arc parameter of seats 2.. around melds, before the common scaling.
  float (*meldArc)(float t, bool alternate) = nullptr;
  // The arc parameter of seats 2.. after the common scaling for the table size.
  float (*seatArc)(int players, float t) = nullptr;
  // The home of seats 2.. before it turns toward the viewer.
  void (*seatAdjust)(int seat, TPlacement& home) = nullptr;
  // The home of seats 2..: the game's corrections, in place of the common
  // turn toward the viewer.
  void (*seatHome)(int seat, TPlacement& home) = nullptr;
  // The home of seat 1 before its cards are fanned.
  void (*frontHome)(TPlacement& home) = nullptr;
  // A seat's cards in place of the common fan, and touches after the fan.
  void (*seatCards)(TSpieler& pile, bool alternate, float fanCount) = nullptr;
  void (*handCards)(TSpieler& pile, bool alternate, float fanCount) = nullptr;
  // The placement of a seat's hand laid open, in place of the common one,
  // and the game's shift of the common one.
  void (*openSeat)(int seat, TPlacement& out) = nullptr;
  void (*openSeatShift)(int seat, TPlacement& out) = nullptr;
  // Offsets of a pile's home placement, before the common ones.
  void (*nudge)(TSpieler& pile) = nullptr;
  // Turned cards, in place of the common placements; true: done.
  bool (*placeCards)(int pile, int start, int count, int mode, int which) = nullptr;

  // ---- Centre piles ----
  // Height of card n in the deck stack (2 n when null).
  float (*deckHeight)(int n) = nullptr;
  // The deck's and the second stock's home before their cards are stacked.
  void (*deck)(TPlacement& home) = nullptr;
  void (*stock)(TPlacement& home) = nullptr;
  // The table pile's cards after the common ones.
  void (*tablePile)() = nullptr;
  // The centre piles after the common deck, stocks and table pile.
  void (*centre)() = nullptr;
  // The deck and discard piles after the second centre pile.
  void (*centreLate)(bool fresh) = nullptr;
  // A won-trick pile's home (p 7..10 before the offset).
  void (*wonPileHome)(int p, TPlacement& home) = nullptr;
  // The game's own piles after the common ones.
  void (*ownPiles)() = nullptr;
  // After the common camera corrections of the centre piles.
  void (*cameraPiles)() = nullptr;
  // The last touches of every layout, before the tutorial's.
  void (*extras)() = nullptr;
  // The table while the tutorial runs.
  void (*tutorialTable)() = nullptr;
};
// Registers a kind's placements (a variant kind registers for its base game).
void registerKindLayout(int kind, const TKindLayout& layout);

// Rounds to the nearest whole number, ties to even.
float nearestEven(float v);
// The deck and the discard pile beside the melds on the table; gap widens the
// room of the melds.
void meldDeckAndDiscard(bool fresh, float gap);
// A won-trick pile's home for games whose right seat's won tricks lie near
// the table's right rim: a window no wider than 4:3 would cut them, and the
// window's person button at its right edge stands over them, so they move in
// toward the middle there and a little nearer the player, clear of the right
// hand above them.
void wonPileInFromRightRim(int p, TPlacement& home);
// The table pile as a row of played cards (the first three side by side).
void tablePileRow();
// Each seat's pile of laid-down cards (books, pairs) near its hand: seat 1's
// to its left, the others a little way from the hand towards the stock pile,
// lying like the stock, each seat's stack at its own height.
void seatPilesByStock(int stock, int (*seatPile)(int seat));
