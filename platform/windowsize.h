#pragma once
// What the window system made of the window, where SDL cannot tell.
#include <SDL.h>

namespace kt {

// The size the X server gives the window, which SDL does not report: in full
// screen SDL reports the screen's size whether or not the window got it.
// True where it cannot be asked (no X11, no Xlib loaded).
bool windowHasSize(SDL_Window* window, int w, int h);

// Where the X server has the window's inside on the screen. SDL keeps the
// place from its last notice, and a move to (0, 0) is lost while it has had
// none (a window opened at its final size without a window manager).
// False where it cannot be asked.
bool windowPlace(SDL_Window* window, int& left, int& top);

}  // namespace kt
