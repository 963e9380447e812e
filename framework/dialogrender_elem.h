#pragma once
// The renderer's per-element drawing context (its two source files share it).
#include <string>

#include "framework/dialogmodel.h"
#include "framework/dialogrender.h"

// What every element's drawing shares: its place, opacity, texts and states.
struct TFXLDialogRenderer::Elem {
  int d, e;
  const TFXLDialog& dl;
  const TFXLElement& el;
  float sx, sy;
  float ea;
  int slide;
  std::string caption, sub;
  int hover;       // as drawn: the keyboard focus counts as the pointer
  int textState;   // 0 idle, 1 over, 2 pressed, 3 dimmed
  int imageState;
};
