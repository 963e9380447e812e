#pragma once
// Dialogs are designed for a 4:3 screen in the 807 x 607 dialog space. From
// remembered base values every dialog and element is scaled to 92 %: vertically
// once at start-up, horizontally at every relayout, there also by the screen
// shape, re-anchoring dialogs docked at the left or right edge and centring the rest.
#include "framework/dialogmodel.h"

// The window's shape as the window code classifies it.
struct TFXLScreenShape {
  float screenAspect = 4.0f / 3.0f;  // width / height
  bool mode169 = false;
  bool mode1610 = false;
  bool freeWide = false;       // free wide shape
  bool freeWideFixed = false;  // the free wide shape's fixed choice (aspect 1.7067)
};

// Refits one dialog, or every dialog for dialog = -1. remember: first store the
// bases and compress vertically (done once, at start-up). centre: treat the
// dialog as centred whatever its position. A relayout of all dialogs raises
// evRelayout (-22, 0) through the model's event hook once the bases exist.
void relayout(TFXLDialogModel& model, const TFXLScreenShape& shape, bool remember, int dialog,
              bool centre, int messageDialog);

// The constant for the current screen shape: value43 on 4:3, value1610 at 16:10,
// value169 at 16:9, a blend in the free wide shape.
float aspectValue(const TFXLScreenShape& shape, float value169, float value1610, float value43);
