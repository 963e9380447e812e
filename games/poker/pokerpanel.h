#pragma once
// What the human sees of the betting besides cards and chips, as plain data
// the dialog layer shows: the raise buttons' state and the seat under the
// mouse on the 80 x 60 pick grid.
#include <cstdint>

struct TPokerBetButtons {
  bool visible = false;  // hidden in split limit, where a bet has its fixed size
  bool plusEnabled = false;
  bool minusEnabled = false;
};
TPokerBetButtons pokerBetButtons();
// The raise offered after one press of "+" (up) or "-" (down), kept within
// the minimum, the limit and what the seat can pay.
int32_t pokerStepRaise(bool up);

// The seat whose target point lies nearest the grid point, within the
// squared distance 40; 0 when none. Seat 1 (30, 32); the others by the
// player count.
int pokerSeatAtGrid(int gx, int gy, int players);
// The grid point of a window position (left, top, width, height of the window
// and the display's aspect value).
void pokerGridOfMouse(double mx, double my, double left, double top, double width, double height, double aspect,
                      int& gx, int& gy);
