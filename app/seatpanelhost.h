#pragma once
// What the seats' info panels and name labels read from the window: the seat
// under the pointer, the panels' and dialogs' fades, the players' names and
// the camera view.

// The pointer's place on the 80 x 60 grid the seats are picked on, for a
// window `width` x `height` whose aspect value is `aspect`.
void seatGridOfMouse(double mx, double my, double width, double height, double aspect, int& gx, int& gy);
// The seat whose place on that grid is near (gx, gy) in the running game, 0
// when none is; the last in seat order wins.
int seatAtGrid(int gx, int gy);
// Installs the seat panels' hooks; without a window they answer "nothing".
void installSeatPanelHost();
// The view flags the labels read, taken from the settings once a frame.
void refreshSeatPanelView();
