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
// them where the game lies differently. A member left null: the common
// placement. No game's registration changes another game's placements.
struct TKindLayout {
  // The fan parameter u of a hand card (-1 first card, +1 last): spread
  // before short hands are narrowed, shifted after it.
  float (*fanSpread)(int seat, float u) = nullptr;
  float (*fanShift)(float u) = nullptr;
  // Last touches to a hand card after the common fan of n cards.
  void (*fanPose)(const TSpieler& pile, int index, float n, float u, TCardPlacement& out) = nullptr;
  // The arc parameter of seats 2.. after the common scaling for the table size.
  float (*seatArc)(int players, float t) = nullptr;
  // The home of seats 2..: the game's corrections, in place of the common
  // turn toward the viewer.
  void (*seatHome)(int seat, TPlacement& home) = nullptr;
  // The home of seat 1 before its cards are fanned.
  void (*frontHome)(TPlacement& home) = nullptr;
  // The placement of a seat's hand laid open, in place of the common one.
  void (*openSeat)(int seat, TPlacement& out) = nullptr;
  // Offsets of a pile's home placement, before the common ones.
  void (*nudge)(TSpieler& pile) = nullptr;
  // The centre piles after the common deck, stocks and table pile.
  void (*centre)() = nullptr;
  // The table while the tutorial runs.
  void (*tutorialTable)() = nullptr;
};
// Registers a kind's placements (a variant kind registers for its base game).
void registerKindLayout(int kind, const TKindLayout& layout);

// Rounds to the nearest whole number, ties to even.
float nearestEven(float v);
