/*
 * Works out which card the pointer or the keyboard focus means, and which cards rise or sink for
 * it. performSelTests turns the current input into a hover slot and a table pick in TSelState;
 * hoverLifts compares picks with the previous ones and returns raise, lower and sound actions
 * without moving anything itself. What is remembered between calls lies in the structures the
 * caller passes in, and a picked slot of 0 means no card.
 */
#include "app/cardselection.h"

namespace {

bool blocked(const TSelInput& in) {
  if (in.playState == 2) return true;
  if (!in.stencilTestEnabled) return true;
  if (in.playState == 1 && in.scoreListOnTop) return true;
  if (in.playState == 1 && in.netActive && in.gameMenuShown) return true;
  if (in.tolbLastTrickFade > 0) return true;
  if (in.tolb && (in.topMessage == TTopMessage::tolbGiveAway || in.topMessage == TTopMessage::tolbAutoFinish)) return true;
  if (in.tolb && in.phase == 5) return true;
  return false;
}

// Without a button table this gives 0, which matches nothing, as the callers look for a focused
// element other than 0.
int32_t buttonAt(const TSelInput& in, int i) { return in.cardButtonIds ? (*in.cardButtonIds)[static_cast<size_t>(i)] : 0; }

}  // namespace

bool performSelTests(const TSelInput& in, const TPickFunction& pick, TSelState& st) {
  const TPickKey key = pickKeyAt(in.cursorX, in.cursorY);
  // Below 40 frames per second a pointer still on the same pick key costs no new pick: false means
  // st is unchanged and holds the last result.
  if (in.frameRate < 40 && key == st.lastKey) return false;
  st.lastKey = key;
  st.unplayedSlot = 0;
  if (blocked(in)) {
    st.hover = 0;
    return true;
  }
  int32_t d = 0;
  if (!in.tutorialRunning && in.mouseTouched && pick) d = pick(in.cursorX, in.cursorY, st.centrePile, st.centreSlot);
  // This must come before centreSlot is cleared: with taking forbidden and slot 4 picked,
  // untakenSlot becomes 4 and centreSlot 0. In the other order both would be 0.
  st.untakenSlot = in.takeAllowed ? 0 : st.centreSlot;
  if (!in.takeAllowed) st.centreSlot = 0;
  if (in.meldGame) {
    st.hover = d;
    return true;
  }
  if (st.centreSlot == 0 && in.focusOnInfoPanel && in.focusedElement != 0 && in.focusedElement == in.drawPileButtonId)
    st.centreSlot = in.stockCount;
  // A refused hand card moves to unplayedSlot and leaves no hover. Without a playable callback no
  // card is refused here.
  if (d != 0 && d <= in.handCount && in.playable && !in.playable(d) && !(in.operatingAid == 1 && in.phase == 4)) {
    st.unplayedSlot = d;
    d = 0;
  }
  // Another seat's pile (War's) is picked as its slot past 100: no card of
  // the player's to lift or play, but a click on it is told why.
  if (d > kOtherPileHover) {
    st.unplayedSlot = d;
    d = 0;
  }
  // The keyboard targets are the info panel's; an element of another dialog may carry the same id.
  if (in.focusOnInfoPanel && in.focusedElement != 0) {
    for (int i = 1; i <= 48; ++i)
      if (buttonAt(in, i) == in.focusedElement) d = i;
    // Button 49 stands for the last card of pile 11, and 51 to 54 for slots 1 to 4 of pile 12, so
    // 53 gives slot 3. Both cases drop the hand hover.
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

namespace {

bool drawPile(const TLiftInput& in, int pile) {
  return (pile == 11 || pile == 13) && (pile == in.takeFrom || pile == in.takeFrom2);
}

int countOf(const TLiftInput& in, int pile) { return in.count ? in.count(pile) : 0; }
bool movingAt(const TLiftInput& in, int pile, int slot) { return in.moving && in.moving(pile, slot); }

// The pointer moving over the table pile 12: with the meld layout the meld
// under it rises as a whole (the one it left sinks), else the single card.
void tablePileLifts(const TLiftInput& in, const TLiftPicks& picks, std::vector<TLiftAction>& out) {
  const int now = picks.centreSlot, before = picks.prevCentreSlot;
  if (in.meldLayout) {
    if (picks.centrePile != 12 && picks.centrePile != 0) return;
    const int m1 = now != 0 && in.meldOf ? in.meldOf(now) : 0;
    const int m0 = before != 0 && in.meldOf ? in.meldOf(before) : 0;
    // Moving within one meld changes nothing: with slots 3 and 4 both in meld 2, m1 equals m0 and
    // the meld stays up.
    if (now == before || m1 == m0) return;
    const std::vector<int> left = m0 != 0 && in.meldSlots ? in.meldSlots(m0) : std::vector<int>{};
    for (int slot : left)
      if (movingAt(in, 12, slot)) out.push_back({TLiftAction::lower, 12, slot, 0});
    const std::vector<int> entered = m1 != 0 && in.meldSlots ? in.meldSlots(m1) : std::vector<int>{};
    for (int slot : entered) out.push_back({TLiftAction::raise, 12, slot, 0});
    if (!entered.empty()) out.push_back({TLiftAction::sound, 12, entered.front(), 13});
    return;
  }
  // From slot 3 to slot 5 the list reads sound 5, lower 3, raise 5; the sound is left out when 5
  // is already moving.
  if (now == before) return;
  if (now != 0 && !movingAt(in, 12, now)) out.push_back({TLiftAction::sound, 12, now, 13});
  if (before != 0) out.push_back({TLiftAction::lower, 12, before, 0});
  if (now != 0) out.push_back({TLiftAction::raise, 12, now, 0});
}

}  // namespace

std::vector<TLiftAction> hoverLifts(const TLiftInput& in, TLiftPicks& picks, int32_t& prevHover) {
  std::vector<TLiftAction> out;
  if (in.waitingForCard) {
    if (picks.prevCentrePile != picks.centrePile) {
      const int pile = picks.centrePile;
      const int n = countOf(in, pile);
      // Slot and count must both lie in 1 to 166. Raising or lowering a draw pile is sent with
      // slot 0, not with a card's slot.
      if (drawPile(in, pile) && picks.centreSlot >= 1 && picks.centreSlot <= 166 && n >= 1 && n <= 166) {
        if (!movingAt(in, pile, picks.centreSlot)) out.push_back({TLiftAction::sound, pile, n, 15});
        out.push_back({TLiftAction::raise, pile, 0, 0});
      }
      const int old = picks.prevCentrePile;
      const int m = countOf(in, old);
      if (drawPile(in, old) && m >= 1 && m <= 166) out.push_back({TLiftAction::lower, old, 0, 0});
    }
    if (in.takeFrom == 12 || in.hearts) tablePileLifts(in, picks, out);
    if (!in.multiSelect && picks.hover != prevHover) {
      if (prevHover != 0) {
        // Only in Old Maid is the hovered hand another seat's.
        const int pile = in.oldMaid && picks.prevCentrePile != 0 ? picks.prevCentrePile : in.pickSeat;
        out.push_back({TLiftAction::lower, pile, prevHover, 0});
      }
      // Old Maid's hover lies on any seat's hand: the card rises where the
      // player may draw it.
      const int pile = in.oldMaid && picks.centrePile != 0 ? picks.centrePile : in.pickSeat;
      // Outside Old Maid, playable is also asked with 0 when the pointer has left the hand, so it
      // must accept that slot.
      const bool liftable = in.oldMaid ? in.mayDrawFrom && in.mayDrawFrom(pile)
                                       : (in.playable && in.playable(picks.hover)) || in.operatingAid == 1;
      if (picks.hover != 0 && liftable) {
        out.push_back({TLiftAction::raise, pile, picks.hover, 0});
        out.push_back({TLiftAction::sound, pile, picks.hover, 15});
      }
    }
  } else {
    picks.hover = 0;
    prevHover = 0;
    if (in.hoverLifted)
      for (int slot : in.hoverLifted()) out.push_back({TLiftAction::lower, in.pickSeat, slot, 0});
  }
  // Set even when the card was not liftable, so a later lower can name a card that was never
  // raised. The previous centre picks are only read here; if they stay as they are, the next call
  // issues their actions again.
  prevHover = picks.hover;
  return out;
}
