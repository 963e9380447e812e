// The landing of a flight: the card ends up in its target slot and the piles'
// counts are right before the game object hears of it. What happens depends on
// the move kind stored in the card's queue entry.
#include <cstdlib>
#include <cstring>

#include "core/cardhooks.h"
#include "core/cards.h"
#include "core/melds.h"
#include "table/animation.h"
#include "table/movequeue.h"
#include "table/rules.h"
#include "table/tablehooks.h"

namespace {


bool validPile(int p) { return p != 0 && p >= -kPileCount && p <= kPileCount; }
bool validSlot(int i) { return i >= 1 && i <= kPileCapacity; }

void setRankSuit(TCard& dst, TCard src) {
  dst.t = src.t;
  dst.f = src.f;
}

bool anyDealQueued() {
  for (int j = 1; j <= moveCount; ++j)
    if (queueAt(j).kind == mkDeal) return true;
  return false;
}

// Rommé's marked card follows its slot while the hand is rearranged.
void followMarkedCard(int sourcePile, int fromIndex, int realPile, int toIndex) {
  TTableLink& L = tableLink();
  if (currentGameKind() != gkRomme || L.ginFlag()) return;
  TCard& marked = L.rommeMarkedCard();
  int16_t& slot = L.rommeMarkedSlot();
  const TCard now = pileCardAt(pileAt(realPile), toIndex).code;
  if (marked.t != 0 && sameCard(now, marked) && slot == fromIndex && realPile == std::abs(sourcePile) &&
      L.stepState() != 1 && L.stepState() != 2)
    slot = static_cast<int16_t>(toIndex);
}

void landDeal(const TMoveQueueEntry& e, const TCardAnim& a, TCard flying) {
  TTableLink& L = tableLink();
  const uint8_t game = currentGameKind();
  TSpieler& target = pileAt(e.toPile);
  TSpieler& source = pileAt(e.fromPile);
  // 1.
  ++target.count;
  // 2. The last card of a lay-off onto the meld pile completes it.
  bool completed = false;
  if (L.meldMode() && k12.layoffPending && !anyDealQueued() && e.toPile == 12) {
    k12.finishLayoff();
    completed = true;
  }
  TPileCard& dst = pileCardAt(target, e.toIndex);
  if (k12.layoffPending || completed) {
    // 3. During a lay-off the code comes from the mover's code list.
    if (e.fromIndex <= source.hand.anz) dst.code = handAt(source.hand, e.fromIndex);
    else dst.code = flying;
  } else {
    // 4. The target takes the flying card (in Jass too).
    dst.code = flying;
    TPileCard& src = pileCardAt(source, e.fromIndex);
    if (e.fromIndex > source.count || game != gkJass) src.code.t = 0;
  }
  // 5. Source count.
  const int pc = L.playerCount();
  const bool gin = game == gkRomme && L.ginFlag();
  if ((game == gkCanasta || gin) && e.fromPile >= 1 && e.fromPile <= pc && e.toPile == 12 &&
      pileAt(-e.fromPile).count == 0) {
    if (moveCount == 0) source.count = 0;
  } else if (e.fromPile == 11 || game == gkWar) {
    --source.count;
  } else if (a.variant != -1) {
    source.count = pileAt(-std::abs(e.fromPile)).count;
  }
  // 6.
  if (game == gkRomme) {
    TCard& marked = L.rommeMarkedCard();
    if (marked.t != 0 && sameCard(marked, flying) && L.rommeMarkedSlot() == e.fromIndex) {
      marked = TCard{};
      L.rommeMarkedSlot() = 0;
    }
  }
}

void landDraw(const TMoveQueueEntry& e, const TLandingCard& P0) {
  TTableLink& L = tableLink();
  const uint8_t game = currentGameKind();
  const int p = -std::abs(e.toPile);
  TSpieler& shadow = pileAt(p);
  TSpieler& real = pileAt(-p);
  TSpieler& source = pileAt(e.fromPile);
  // 1.
  TCard code = P0.code;
  const TPileCard& sh = pileCardAt(shadow, e.toIndex);
  if (code.t == 0) code = sh.code;
  TPileCard& dst = pileCardAt(real, e.toIndex);
  dst.code = code;
  dst.place = sh.place;
  // 2. A joker taken back from a meld leaves the card that replaces it.
  TPileCard& src = pileCardAt(source, e.fromIndex);
  if (L.meldMode() && e.fromPile == 12 && k12.exchange && k12.exchangeCard == e.fromIndex &&
      k12.exchangeCardCode != 0) {
    src.code = unpackCard(k12.exchangeCardCode);
    k12.exchangeCardCode = 0;  // used once
  } else {
    src.code.t = 0;
  }
  --source.count;
  // 3.
  const int f = e.fromPile;
  const int pc = L.playerCount();
  if ((f >= 7 && f <= 10) || f == 11 || (f >= 15 && f <= pc + 14)) ++real.count;
  else real.count = shadow.count;
  // 4.
  if (p == -1) L.setHandButton(e.toIndex, true);
  // 5. A card taken off a meld leaves it.
  const bool gin = game == gkRomme && L.ginFlag();
  if (e.fromPile == 12 && L.meldMode() && (game == gkCanasta || gin)) {
    k12.removeFromMeld(P0.hi, P0.slot);
    src.place.hi = 0;
    src.place.slot = 0;
    k12.linkCards();
  }
}

}  // namespace

void landcard(TCardAnim& a, const TLandingCard& P0) {
  TTableLink& L = tableLink();
  const uint8_t game = currentGameKind();
  if (a.queueEntry < 1 || a.queueEntry > moveCount) return;
  TMoveQueueEntry e = queueAt(a.queueEntry);
  if (!validPile(e.fromPile) || !validSlot(e.fromIndex) || !validPile(e.toPile) || !validSlot(e.toIndex)) {
    finishmove(a.queueEntry);
    return;
  }
  const TCard flying = P0.code;
  uint8_t kind = e.kind;
  // A shift from the table pile to itself is a move into its shadow.
  if (kind == mkShift && e.fromPile == 12 && e.toPile == 12) e.toPile = -12;
  finishmove(a.queueEntry);

  TSpieler& source = pileAt(e.fromPile);
  TSpieler& target = pileAt(e.toPile);
  TPileCard& src = pileCardAt(source, e.fromIndex);
  TPileCard& shadowOfSource = pileCardAt(pileAt(-std::abs(e.fromPile)), e.fromIndex);
  // A card taken from another seat's hand flies with the plain kind (its path
  // shows it leaving a hand) into the taker's shadow pile; it lands like a
  // drawn card in every game, so it is never lost between the two hands.
  const bool defaultKind = kind == mkPlain || kind == 6 || (kind >= 9 && kind <= 13);
  if (kind == mkDraw || (e.toPile < 0 && defaultKind)) kind = mkDraw;

  switch (kind) {
    case mkInstant: setRankSuit(pileCardAt(target, e.toIndex).code, flying); break;
    case mkGather:
    case mkStockTurn:
      ++target.count;
      setRankSuit(pileCardAt(target, e.toIndex).code, flying);
      --source.count;
      src.code.t = 0;
      // The last stock card turns over by itself onto an empty table pile.
      if (pileAt(12).count == 0 && pileAt(13).count == 1) movecard(13, 1, 12, 1, true, 3, mkStockTurn, 0, 0, 0);
      break;
    case mkDeal:
    case mkReveal: landDeal(e, a, flying); break;
    case mkShift:
      if (e.toPile < 0) {
        const int realPile = -e.toPile;
        TPileCard& real = pileCardAt(pileAt(realPile), e.toIndex);
        const TPileCard& sh = pileCardAt(target, e.toIndex);
        real.place = sh.place;
        real.code = sh.code;
        followMarkedCard(e.fromPile, e.fromIndex, realPile, e.toIndex);
        if (a.variant == -1) source.count = pileAt(-std::abs(e.fromPile)).count;
        if (e.toPile == -1) {
          if (game == gkMauMau) L.setHandButton(e.toIndex, mayplayon(real.code, L.maumauTableCard(), false));
        }
      } else {
        src.place = pileCardAt(target, e.toIndex).place;
      }
      break;
    case mkParabola: break;
    case mkArc:
    case mkLift: src.place.pos = shadowOfSource.place.pos; break;
    case mkFan:
      src.place.pos = shadowOfSource.place.pos;
      src.place.pos.z = shadowOfSource.place.pos.z - 120;
      break;
    case mkHop:
      src.place.pos.a1 = shadowOfSource.place.pos.a1;
      src.place.pos.a2 = shadowOfSource.place.pos.a2;
      src.place.pos.a3 = shadowOfSource.place.pos.a3;
      break;
    case mkCollect:
    case mkKind15:
    case mkKind16:
      pileCardAt(target, e.toIndex).code = flying;
      --source.count;
      ++target.count;
      break;
    case mkDraw: landDraw(e, P0); break;
    default: break;  // the flight was only shown; the caller keeps the slots
  }

  // After every landing: 1. Blackjack's card counters.
  if (game == gkBlackjack) {
    const bool deck = std::abs(e.fromPile) == 11 || std::abs(e.toPile) == 11;
    const uint8_t k = e.kind;
    if (((k == mkDraw || k == mkKind16) && deck) || k == mkParabola || k == mkHop || k == mkFan) {
      const int tp = std::abs(e.toPile);
      const bool up = L.blackjackCardFaceUp(tp, e.toIndex);
      int mode = -1;
      if (L.phase() == 1) mode = 0;
      else if (std::abs(e.fromPile) == 11) mode = 1;
      else if (k == mkKind16) mode = 2;
      else if (k == mkHop || k == mkFan) mode = 3;
      else if (k == mkParabola) mode = 4;
      L.bjCountCard(std::abs(e.fromPile), e.fromIndex, tp, e.toIndex, flying, up, mode);
    }
  }
  // 2. The computer players hear of moves between different piles.
  if (std::abs(e.fromPile) != std::abs(e.toPile)) L.karteBewegt(std::abs(e.fromPile), std::abs(e.toPile), flying);
  // 3.
  L.pickHover() = 0;
  L.pickPrevHover() = 0;
}
