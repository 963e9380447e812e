#pragma once
// What the human sees of the betting besides cards and chips, as plain data
// the dialog layer shows: the raise buttons' state and the seat under the
// mouse on the 80 x 60 pick grid.
#include <cstdint>
#include <functional>
#include <string>

struct TPokerBetButtons {
  bool visible = false;  // hidden in split limit, where a bet has its fixed size
  bool plusEnabled = false;
  bool minusEnabled = false;
};
TPokerBetButtons pokerBetButtons();
// The raise offered to the seat on turn after a press of one of its raise
// buttons: "+" and "-" step by two betting units (the big blind) and stop at
// the highest raise, the two pictures by half a unit; then the raise is kept
// at the minimum at least and at what the seat can pay beyond its call.
enum TPokerRaiseButton : int { prbPlus, prbMinus, prbHalfUp, prbHalfDown };
int32_t pokerStepRaise(TPokerRaiseButton button);
// What the seat on turn may raise: at least the minimum raise, at most the
// highest raise and what it can pay beyond its call; the betting unit.
struct TPokerRaiseRange {
  int32_t least = 0, most = 0, unit = 1;
};
TPokerRaiseRange pokerRaiseRange();
// The raise now offered, and the caption of the bet or raise answer for it.
int32_t pokerOfferedRaise();
std::string pokerRaiseCaption();

// The seat whose target point lies nearest the grid point, within the
// squared distance 40; 0 when none. Seat 1 (30, 32); the others by the
// player count.
int pokerSeatAtGrid(int gx, int gy, int players);
// The seat whose chip area (where its stacks would stand) lies nearest the
// grid point, seats 2..players within the squared distance 60; 0 when none.
int pokerSeatAtChips(int gx, int gy, int players);
// The grid point of a window position (left, top, width, height of the window
// and the display's aspect value).
void pokerGridOfMouse(double mx, double my, double left, double top, double width, double height, double aspect,
                      int& gx, int& gy);

// What the seat values read of the window: the value of a seat's highlight
// element (0 while it is hidden; the window fades it in while the mouse is
// over the seat's hand) and whether one of the program's dialogs is open.
// Without a window both stay off.
struct TPokerViewHooks {
  std::function<float(int seat)> highlight;
  std::function<bool()> dialogOpen;
};
TPokerViewHooks& pokerViewHooks();
// Seats 1..6: the value of the seat's highlight element; 1 for other numbers
// (the board).
float seatHighlightValue(int seat);
// The seat under the grid point, remembered; with useLast the remembered one.
int pokerSeatUnderMouse(bool useLast, int gx = 0, int gy = 0);
// How strongly a card is highlighted (0 none): the cards that make the best
// hand of the seat under the mouse, its own two and those of the board, once
// its hand is shown.
float pokerCardHighlight(int pile, int index);
