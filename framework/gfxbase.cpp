/*
 * Keeps the living graphics objects as a chain, so the newest one is current and its destruction
 * puts its predecessor back.
 */
#include "framework/gfxbase.h"

#include <SDL.h>

namespace {
TFXLGraphicsBase* currentGraphics = nullptr;
}

TFXLGraphicsBase::TFXLGraphicsBase() : previous_(currentGraphics) { currentGraphics = this; }

TFXLGraphicsBase::~TFXLGraphicsBase() {
  if (currentGraphics == this) currentGraphics = previous_;
}

TFXLGraphicsBase* TFXLGraphicsBase::current() { return currentGraphics; }

void TFXLGraphicsBase::swapBuffers() {
  // Without a current GL window, as in a tool, nothing is swapped.
  if (SDL_Window* w = SDL_GL_GetCurrentWindow()) SDL_GL_SwapWindow(w);
}

TFXLColor TFXLGraphicsBase::textColour(int which) const {
  switch (which) {
    case 1: return {1.0f, 0.86f, 0.45f, 1.0f};
    case 2: return {0.62f, 0.62f, 0.58f, 1.0f};
    default: return {1, 1, 1, 1};
  }
}
