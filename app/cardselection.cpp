#include "app/cardselection.h"

namespace {

bool blocked(const TSelInput& in) {
  if (in.playState == 2) return true;
  if (!in.stencilTestEnabled) return true;
  if (in.playState == 1 && in.scoreListOnTop) return true;
  if (in.playState == 1 && in.netActive && in.gameMenuShown) return true;
  if (in.tolbLastTrickFade > 0) return true;
  if (in.tolb && in.topMessage != TTopMessage::none) return true;
  if (in.tolb && in.phase == 5) return true;
  return false;
}

int32_t buttonAt(const TSelInput& in, int i) { return in.cardButtonIds ? (*in.cardButtonIds)[static_cast<size_t>(i)] : 0; }

}  // namespace

bool performSelTests(const TSelInput& in, const TPickFunction& pick, TSelState& st) {
  const TPickKey key = pickKeyAt(in.cursorX, in.cursorY);
  if (in.frameRate < 40 && key == st.lastKey) return false;
  st.lastKey = key;
  if (blocked(in)) {
    st.hover = 0;
    return true;
  }
  int32_t d = 0;
  if (!in.tutorialRunning && in.mouseTouched && pick) d = pick(in.cursorX, in.cursorY, st.centrePile, st.centreSlot);
  if (!in.takeAllowed) st.centreSlot = 0;
  if (in.meldGame) {
    st.hover = d;
    return true;
  }
  if (st.centreSlot == 0 && in.focusOnInfoPanel && in.focusedElement != 0 && in.focusedElement == in.drawPileButtonId)
    st.centreSlot = in.stockCount;
  if (d != 0 && d <= in.handCount && in.playable && !in.playable(d) && !(in.operatingAid == 1 && in.phase == 4)) d = 0;
  // The keyboard targets are the info panel's; an element of another dialog may carry the same id.
  if (in.focusOnInfoPanel && in.focusedElement != 0) {
    for (int i = 1; i <= 48; ++i)
      if (buttonAt(in, i) == in.focusedElement) d = i;
    for (int i = 49; i <= 54; ++i) {
      if (buttonAt(in, i) != in.focusedElement) continue;
      if (i == 49 && in.stockCount > 0) {
        st.centrePile = 11;
        st.centreSlot = in.stockCount;
        d = 0;
      } else if (i >= 51 && in.tableCount > 0) {
        st.centrePile = 12;
        st.centreSlot = i - 50;
        d = 0;
      }
    }
  }
  st.hover = d;
  return true;
}
