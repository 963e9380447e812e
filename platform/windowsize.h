#pragma once
// What the window system made of the window, where SDL cannot tell.
#include <SDL.h>

namespace kt {

// The size the X server gives the window, which SDL does not report: in full
// screen SDL reports the screen's size whether or not the window got it.
// True where it cannot be asked (no X11, no Xlib loaded).
bool windowHasSize(SDL_Window* window, int w, int h);

}  // namespace kt
