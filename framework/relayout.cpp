#include "framework/relayout.h"

namespace {

constexpr double kScale = 0.92;

void rememberBases(TFXLDialog& dl) {
  const double s = kScale;
  dl.baseX = dl.x;
  dl.baseWidth = dl.width;
  // A red of exactly 77.0 marks a dialog that is only scaled, never docked.
  const bool marked = dl.color[0] == 77.0f;
  const double y = dl.y, h = dl.height;
  if (marked) {
    dl.y = int16_t(fxlRound(y * s));
  } else {
    const bool bottomDocked = y + h >= 590 && y >= 120;
    const double c = (y + h / 2) - 305;
    const bool middle = c * c <= 50;
    if (bottomDocked)
      dl.y = int16_t(fxlRound(y * s + h - h * s));  // the bottom edge stays
    else if (middle)
      dl.y = int16_t(fxlRound(290 - h * s * 0.55 * 0.9));
    else
      dl.y = int16_t(fxlRound(y * s));
  }
  dl.height = int16_t(fxlRound(h * s));
  for (int e = 1; e <= dl.elementCount; ++e) {
    TFXLElement& el = dl.el(e);
    el.baseX = el.x;
    el.baseWidth = el.width;
    const double ey = el.y, eh = el.height;
    const bool bottomDocked = ey + eh >= 575 && !marked;
    if (bottomDocked && eh >= 5)
      el.y = int16_t(fxlRound(605 - eh * s));
    else if (bottomDocked)
      el.y = int16_t(fxlRound(605 - (605 - ey + eh) * s));
    else
      el.y = int16_t(fxlRound(ey * s));
    el.height = fxlRound(eh * s);
  }
}

void refitHorizontally(TFXLDialog& dl, int d, double k, bool centre, int messageDialog) {
  const double s = kScale;
  const double bx = dl.baseX, bw = dl.baseWidth;
  const bool leftDocked = bx <= 20 && bx + bw * 0.5 < 300 && !centre;
  const bool rightDocked = !leftDocked && bx >= 20 && bx + bw * 0.5 > 500 && !centre;
  if (leftDocked) {
    dl.width = int16_t(fxlRound(bw * k * 1.1 * s));
    // From the remembered x, so repeated relayouts do not creep to the edge.
    dl.x = int16_t(fxlRound(bx * s));
  } else if (rightDocked) {
    if (d == messageDialog) {
      dl.width = int16_t(fxlRound(bw * k * s));
      dl.x = int16_t(807 - dl.width);
    } else {
      dl.x = int16_t(bx + dl.width - fxlRound(bw * k * 1.1 * s));
    }
  } else {
    dl.width = int16_t(fxlRound(bw * k * s));
    dl.x = int16_t(fxlRound(400 - dl.width * 0.505));
  }
  // The framework's first dialogs are screen-edge panels of no width whose
  // elements keep their right edges; a centred dialog of theirs with a panel
  // (the options dialog) scales its elements with it, or they would stand
  // outside the narrower panel of a wide screen.
  const bool centredPanel = !leftDocked && !rightDocked && bw > 0;
  const bool ownCoordinates = d == messageDialog || d > 6 || centredPanel;
  for (int e = 1; e <= dl.elementCount; ++e) {
    TFXLElement& el = dl.el(e);
    const double ex = el.baseX, ew = el.baseWidth;
    if (ownCoordinates)
      el.x = int16_t(leftDocked ? fxlRound(ex * k * 1.05 * s) : fxlRound(ex * k * s));
    else
      el.x = int16_t(ex + fxlRound(ew - ew * k * s));  // right edges keep their place
    if (el.kind == ekLabel) continue;  // labels keep their width
    el.width = leftDocked && el.kind != ekPicture ? fxlRound(ew * k * 1.05 * s) : fxlRound(ew * k * s);
  }
}

}  // namespace

void relayout(TFXLDialogModel& model, const TFXLScreenShape& shape, bool remember, int dialog,
              bool centre, int messageDialog) {
  const int first = dialog == -1 ? 1 : dialog;
  const int last = dialog == -1 ? model.count() : dialog;
  if (dialog != -1) model.dialog(dialog);  // an unknown id is a range error
  if (remember) {
    for (int d = first; d <= last; ++d) rememberBases(model.dialog(d));
    model.basesRemembered = 1;
  }
  if (!model.basesRemembered) return;
  const double k = (4.0 / 3.0) / shape.screenAspect;
  for (int d = first; d <= last; ++d) refitHorizontally(model.dialog(d), d, k, centre, messageDialog);
  if (dialog == -1 && model.raiseEvent) model.raiseEvent(-22, 0);
}

float aspectValue(const TFXLScreenShape& shape, float value169, float value1610, float value43) {
  if (shape.mode169) return value169;
  if (shape.mode1610) return value1610;
  if (shape.freeWide) {
    if (shape.freeWideFixed) return (value169 + value1610) * 0.5f;
    return (value169 / 1.7778f * shape.screenAspect * 2.0f - value169) * 0.5f;
  }
  return value43;
}
