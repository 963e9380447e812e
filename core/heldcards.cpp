/*
 * Walks a seat's pile in slot order and copies its lifted cards into a hand, overwriting each
 * copy's nr with the slot.
 */
#include "core/heldcards.h"

#include "core/piles.h"

THand heldUpCards(int seat) {
  THand out;
  out.anz = 0;
  const TSpieler& p = pileAt(seat);
  for (int slot = 1; slot <= p.count && slot <= kPileCapacity; ++slot) {
    const TPileCard& c = pileCardAt(p, slot);
    if (!c.anim.moving || (c.anim.animKind != 0 && c.anim.animKind != 2)) continue;
    TCard k = c.code;
    k.nr = static_cast<uint16_t>(slot);
    handaddk(out, k);
  }
  return out;
}
