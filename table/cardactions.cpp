/*
 * Turns one table action into card flights, started through movecard, gethand or playcard, and
 * then names one of the moving cards as the one the game waits for. A negative pile number is the
 * shadow pile where a hand or pile lines up anew while its real slots still hold the old cards.
 * Laying down and laying off both mark the leaving slots, start those flights and then let
 * closeHand send the remaining cards to the shadow hand. A lay-off also gives its plan to the
 * shared meld container k12, once its checks on the selection and the meld have passed.
 */
#include "table/cardactions.h"

#include <cstring>
#include <string>

#include "core/cardhooks.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/melds.h"
#include "table/cardops.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/tablehooks.h"

namespace {


bool isHand(int p) { return p >= 1 && p <= 10; }
bool inTrio(int p) { return p == 12 || p == 13 || p == 16; }
bool deckLike(int p) { return p == 11 || p == 15; }
// The piles a hand takes single cards from: trick piles, the table piles and
// the per-seat piles of the games that have them.
bool inS(int p) {
  if (p == 7 || p == 8 || p == 9 || p == 10 || p == 12 || p == 13 || p == 16) return true;
  // With four players this adds piles 15 to 18. Pile 15 is also deckLike, but actMove asks inS
  // first, so with a player at the table its cards reach a hand through the inS branches.
  return p >= 15 && p <= tlPlayerCount() + 14;
}

void waitOn(int pile, int slot) { tableLink().setWait(pile, slot, 3); }

std::string layOffText(int F, int T, int t) {
  return "ERROR at amtAnlegen(" + std::to_string(F) + "->" + std::to_string(T) + "." + std::to_string(t) + "): ";
}

// The first matching branch wins, so the order matters: pile 13 is served before the inS branches,
// which would accept it too, and a source of 7 to 10 going to a hand counts as a trick pile. A
// pair that fits no branch, such as hand 3 to hand 5, moves nothing and sets no wait.
void actMove(int F, int I, int T, int t, int n) {
  if (F == 13 && isHand(T)) {
    for (int i = 0; i < n; ++i) movecard(13, I + i, T, t + i, true, 2, mkCollect, 0, 0, 0);
    return waitOn(13, I + n - 1);
  }
  if (inS(F) && isHand(T) && n == 1) {
    gethand(T, 1, 0, 0, F, I);
    TSpieler& from = pileAt(F);
    TSpieler& fs = pileAt(-F);
    // The pile closes the gap in its shadow: with four cards and I = 2, card 3 goes to slot 2 and
    // card 4 to slot 3. Each shadow slot takes the code of the card coming in but the place of the
    // real slot it stands for. Taking the top card leaves nothing to shift.
    for (int b = I; b <= from.count - 1; ++b) {
      TPileCard& sh = pileCardAt(fs, b);
      sh.code = pileCardAt(from, b + 1).code;
      sh.place = pileCardAt(from, b).place;
      sh.place.pos.z = -97;
      movecard(F, b + 1, -F, b, false, 2, mkShift, 0, 0, 0);
    }
    return waitOn(F, I);
  }
  if (inS(F) && isHand(T) && n > 1) {
    for (int i = 0; i < n; ++i) movecard(F, I - i, -T, t - i, true, 2, mkDraw, 0, 0, 0);
    return waitOn(F, I);
  }
  if (deckLike(F) && isHand(T)) {
    gethand(T, n, 0, 0, 11, 0);
    return waitOn(11, I - n + 1);
  }
  if (F == 11 && T == 15) {
    // Both slots count down, so the run keeps its order: with I = 40, t = 3 and n = 3, 40 goes to
    // 3, 39 to 2 and 38 to 1, and the game waits for 38.
    for (int i = 0; i < n; ++i) movecard(11, I - i, 15, t - i, true, 2, mkCollect, 0, 0, 0);
    return waitOn(11, I - n + 1);
  }
  if (isHand(F) && inTrio(T)) {
    if (n == 1) {
      playcard(F, I, T == 13 ? 13 : 12, 0);
    } else {
      // The cards go behind those already on the pile; t is not read here.
      const int base = pileAt(T).count;
      for (int i = 0; i < n; ++i) movecard(F, I + i, T, base + i + 1, true, 2, mkDeal, 0, 0, 0);
    }
    return waitOn(F, I + n - 1);
  }
  if (deckLike(F) && T == 12) {
    for (int i = 0; i < n; ++i) movecardmark(11, I - i, 12, t + i, false, 3, mkReveal, 0.1f * i, n);
    return waitOn(11, I - n + 1);
  }
  if (inTrio(F) && inTrio(T)) {
    for (int i = 0; i < n; ++i) movecard(F, I - i, T, t - i, true, 2, mkKind15, 0, 0, 0);
    return waitOn(F, I - n + 1);
  }
  if (deckLike(F) && deckLike(T)) {
    for (int i = 0; i < n; ++i) movecard(F, I - i, T, t - i, true, 2, mkCollect, 0, 0, 0);
    return waitOn(F, I - n + 1);
  }
  if (inTrio(F) && deckLike(T)) {
    for (int i = 0; i < n; ++i) movecard(F, I - i, T, t - i, true, 3, mkReveal, 0, n, 0);
    return waitOn(F, I - n + 1);
  }
}

void actRearrange(int F, int I, int T, int t, int n) {
  if (n == 1) {
    TSpieler& to = pileAt(T);
    TSpieler& ts = pileAt(-T);
    piletohand(to);
    const int p = sortposition(to.hand, pileCardAt(pileAt(F), I).code);
    if (currentGameKind() == gkSchwimmen) tableLink().setSchwimmenSortedPlace(p);
    // Makes room at p through the shadow pile: with five cards and p = 3, cards 5, 4 and 3 go to
    // slots 6, 5 and 4, and the played card takes slot 3. If p lies behind the last card, nothing
    // shifts.
    for (int b = to.count; b >= p; --b) {
      TPileCard& sh = pileCardAt(ts, b + 1);
      sh.code = pileCardAt(to, b).code;
      sh.place = pileCardAt(to, b + 1).place;
      sh.place.pos.z = -97;
      pileCardAt(to, b + 1).place.pos.z = -97;
      movecard(T, b, -T, b + 1, false, 2, mkShift, 0, 0, 0);
    }
    playcard(F, I, -1, p);
    return waitOn(F, I);
  }
  TSpieler& from = pileAt(F);
  sortpile(from, from.count - 2, 3, false);
  for (int i = 0; i < n; ++i) movecard(F, I - i, T, t - i, false, 2, mkShift, 0, 0, 0);
  waitOn(F, I - n + 1);
}

// The hand closes up behind the cards that left it: each remaining card moves
// down by the number of selected slots below it (and up by one when reserved
// is set). Returns the last slot moved, 0 when none.
int closeHand(int F, const bool* selected, int selCount, bool reserved, float delay) {
  TSpieler& from = pileAt(F);
  TSpieler& fs = pileAt(-F);
  fs.role = from.role;
  int below = 0, last = 0;
  for (int k = 1; k <= from.count; ++k) {
    if (selected[k]) {
      ++below;
      continue;
    }
    // With slots 2 and 4 of six selected, 1, 3, 5 and 6 go to 1, 2, 3 and 4. With reserved set
    // they go to 2, 3, 4 and 5, and slot 1 stays free. A card whose number does not change flies
    // to the shadow hand as well.
    const int dst = k - below + (reserved ? 1 : 0);
    pileCardAt(fs, dst).code = pileCardAt(from, k).code;
    movecard(F, k, -F, dst, false, 2, mkShift, delay, -1, 0);
    last = k;
  }
  fs.count = from.count - selCount + (reserved ? 1 : 0);
  seatplacement(fs, false, float(fs.count));
  return last;
}

void actLayMelds(int F, int T) {
  TTableLink& L = tableLink();
  const uint8_t game = currentGameKind();
  if (F < 1 || F > kPileCount || T < 1 || T > kPileCount) return;
  // 1.
  THand sel = L.selhand();
  // Canasta puts the wild cards in front of the others. This order decides the target slot and the
  // place in the meld of each card below.
  if (game == gkCanasta) {
    THand wild, rest;
    wild.anz = rest.anz = 0;
    for (int i = 1; i <= sel.anz; ++i)
      handaddk(meldHooks().canastaIsWild(handAt(sel, i)) ? wild : rest, handAt(sel, i));
    for (int i = 1; i <= rest.anz; ++i) handaddk(wild, handAt(rest, i));
    sel = wild;
  }
  if (sel.anz == 0) return;
  TSpieler& from = pileAt(F);
  TSpieler& to = pileAt(T);
  bool selected[kPileCapacity + 2] = {};
  int lastLaid = 0;
  if (game == gkHearts) {
    // 2.
    const int base = to.count;
    for (int i = 1; i <= sel.anz; ++i) {
      const int slot = handAt(sel, i).nr, dst = base + i;
      if (slot < 1 || slot > from.count || dst > kPileCapacity) continue;
      selected[slot] = true;
      movecard(F, slot, T, dst, true, 2, mkDeal, 0, -1, 0);
      pileCardAt(to, dst).code = pileCardAt(from, slot).code;
      lastLaid = slot;
    }
  } else {
    // 3. The cards land behind the target's top card; only the meld pile
    // carries meld numbers.
    const int base = to.count;
    int meld = 0;
    // Other games keep meld 0, so their cards get no entry in k12.
    if (game == gkRomme || game == gkCanasta) meld = k12.newMeld(L.akspieler(), sel.anz);
    for (int i = 1; i <= sel.anz; ++i) {
      const int slot = handAt(sel, i).nr, dst = base + i;
      if (slot < 1 || slot > from.count || dst > kPileCapacity) continue;
      selected[slot] = true;
      movecard(F, slot, T, dst, true, 2, mkDeal, 0.15f * float(i - 1), -1, 0);
      lastLaid = slot;
      if (T == 12) {
        TPileCard& rec = pileCardAt(to, dst);
        rec.code = pileCardAt(from, slot).code;
        rec.place.hi = meld;
        rec.place.slot = i;
        if (meld >= 1 && i <= 64) k12.entry(meld, i) = static_cast<int16_t>(dst);
      }
    }
  }
  // 4. + 5.
  piletohand(from);
  // Counts the slots marked above, not sel.anz: a card skipped for a bad slot or a full target
  // stays in the hand.
  int selCount = 0;
  for (int k = 1; k <= from.count; ++k) selCount += selected[k];
  // The hand closes only after the last laid card has started: three staggered cards start at 0,
  // 0.15 and 0.3, the rest of the hand at 0.45. If no card remains, the wait goes to the last one
  // laid.
  const int last = closeHand(F, selected, selCount, false, 0.15f * float(sel.anz));
  waitOn(F, last ? last : lastLaid);
}

void actLayOff(int F, int I, int T, int t) {
  TTableLink& L = tableLink();
  const uint8_t game = currentGameKind();
  // 1. Nothing moves unless the whole lay-off is sound.
  THand sel = L.selhand();
  if (sel.anz == 0) {
    tableLog(layOffText(F, T, t) + "cg.gs.bl.selhand.anz=0");
    return;
  }
  if (F < 1 || F > kPileCount || t < 1 || t > pileAt(12).count) {
    tableLog(layOffText(F, T, t) + "bad slot");
    return;
  }
  TSpieler& from = pileAt(F);
  TSpieler& meldPile = pileAt(12);
  bool selected[kPileCapacity + 2] = {};
  for (int i = 1; i <= sel.anz; ++i) {
    const int slot = handAt(sel, i).nr;
    // The test of selected also refuses a slot chosen twice, which would otherwise fly twice and
    // count once.
    if (slot < 1 || slot > from.count || selected[slot]) {
      tableLog(layOffText(F, T, t) + "bad selection");
      return;
    }
    selected[slot] = true;
  }
  // 2.
  const int meld = pileCardAt(meldPile, t).place.hi;
  const int hint = pileCardAt(meldPile, t).place.slot;
  if (!k12.inUse(meld)) {
    tableLog(layOffText(F, T, t) + "no meld");
    return;
  }
  // 3.
  THand arranged;
  if (game == gkCanasta) {
    calegenanhand(k12, sel, meld, arranged);
    if (arranged.anz == 0 || !meldHooks().ismeldung(arranged, 0)) {
      tableLog(layOffText(F, T, t) + "ismeldung(newh)=false");
      return;
    }
  } else {
    legenanhand(k12, sel, meld, arranged, hint);
    if (arranged.anz == 0 || !meldHooks().isset(arranged, 0, false, false)) {
      tableLog(layOffText(F, T, t) + "isset(newh)=false");
      return;
    }
  }
  // 4. Each card finds its place in the arranged meld.
  piletohand(from);
  // Equal cards can occur twice, so each place is given out once. A place marked with
  // kJokerPlaceCode is tried first, so that a matching card goes there before any other place.
  bool used[kHandCapacity + 1] = {};
  THand list;
  list.anz = 0;
  int replaced = 0, lastMoved = 0, lastDst = 0, jokerSlot = 0;
  TCard exchangeCode{};
  const int base = meldPile.count;
  for (int i = 1; i <= sel.anz; ++i) {
    const int slot = handAt(sel, i).nr;
    const TCard card = pileCardAt(from, slot).code;
    int place = 0;
    for (int j = 1; j <= arranged.anz && !place; ++j)
      if (!used[j] && sameCard(handAt(arranged, j), card) && handAt(arranged, j).nr == kJokerPlaceCode) place = j;
    for (int j = 1; j <= arranged.anz && !place; ++j)
      if (!used[j] && sameCard(handAt(arranged, j), card)) place = j;
    if (!place) continue;
    used[place] = true;
    // New cards line up behind the pile, and one that took the joker's slot uses up none. With
    // base 10 and the second of three cards replacing the joker at slot 4, they go to 11, 4 and
    // 12.
    int dst = base + i - replaced;
    if (game == gkRomme && handAt(arranged, place).nr == kJokerPlaceCode) {
      // The card takes the place of the meld's joker.
      for (int j = 1; j <= k12.slot(meld).count && j <= 64 && !jokerSlot; ++j) {
        const int idx = k12.entry(meld, j);
        if (idx >= 1 && idx <= kPileCapacity && pileCardAt(meldPile, idx).code.t == rkJoker) jokerSlot = idx;
      }
      if (jokerSlot) {
        dst = jokerSlot;
        ++replaced;
        exchangeCode = card;
      }
    }
    if (dst > kPileCapacity) continue;
    TPileCard& rec = pileCardAt(meldPile, dst);
    rec.place.hi = meld;
    rec.place.slot = place;
    // Only a new slot gets its code here. The joker's slot still holds the joker, which has to fly
    // off below, so the replacing code is kept in exchangeCode.
    if (dst > meldPile.count) {
      rec.code.t = card.t;
      rec.code.f = card.f;
    }
    if (sel.anz == 1) rotateslots(F, slot, from.count);
    movecard(F, slot, T, dst, true, 2, mkDeal, 0, -1, 0);
    TCard entry = card;
    entry.nr = static_cast<uint16_t>(place);
    handaddk(list, entry);
    lastMoved = slot;
    lastDst = dst;
  }
  // 5.
  if (!lastMoved) {
    tableLog("ACHTUNG! Speicherfehler at amove.amtAnlegen(" + std::to_string(F) + "." + std::to_string(I) + "->" +
             std::to_string(T) + "." + std::to_string(t) + "): movei not set!");
    return;
  }
  // 6.
  const bool exchange = replaced > 0;
  // In sel the field nr holds the hand slot, in list the place in the arranged meld. Nothing is
  // handed over when no card found a place, as the return above comes first.
  k12.prepareLayoff(sel, list, arranged, meld, exchange, F, lastMoved, lastDst);
  if (exchange) {
    k12.exchangeCardCode = packCard(exchangeCode);
    k12.exchangeCard = jokerSlot;
    // The joker flies to slot 1 of the shadow hand, which closeHand keeps free when exchange is
    // set. The hand then shrinks by one card less than were laid off.
    movecard(12, jokerSlot, -F, 1, true, 2, mkDraw, 0, 0, 0);
  }
  // 7.
  int selCount = 0;
  for (int k = 1; k <= from.count; ++k) selCount += selected[k];
  const int last = closeHand(F, selected, selCount, exchange, 0);
  waitOn(F, last ? last : lastMoved);
}

}  // namespace

void amove(int F, int I, int T, int t, int n, TCardAction action, int /*unused*/) {
  switch (action) {
    case caMove: return actMove(F, I, T, t, n);
    case caPlay:
      playcard(F, I, -1, 0);
      return waitOn(F, I + n - 1);
    case caRearrange: return actRearrange(F, I, T, t, n);
    case caLayMelds: return actLayMelds(F, T);
    case caLayOff: return actLayOff(F, I, T, t);
    case caDraw:
      // Any other pair of piles draws nothing and sets no wait.
      if (F == 13 && T >= 1 && T <= 9) {
        gethand(T, n, 0, 0, 13, 0);
        waitOn(13, I - n + 1);
      }
      return;
    case caStagger:
      for (int i = 0; i < n; ++i) movecard(F, I - i, T, t + i, true, 3, mkKind16, 0.1f * i, 0, 0);
      // Slot 1 is the last to start when the run takes the whole pile: with I = 5 and n = 5 it
      // leaves at 0.4.
      return waitOn(F, 1);
    case caTakeStock:
      gethand(T, n, 0, 0, 13, 0);
      return waitOn(13, 1);
  }
}
