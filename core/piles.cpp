/*
 * Holds the pile tables and moves card codes between a pile's records and its hand list.
 * piletohand rebuilds the list from the records; handtopile writes an edited list back and takes
 * over its length. Searching and adding use the records alone, so after pileaddrec the hand list
 * is stale until piletohand runs.
 */
#include "core/piles.h"

#include "core/cards.h"

TSpieler pileTable[kPileCount];
TSpieler shadowTable[kPileCount];
TPileMotion pileMotion;

void pileNumberError() { cardRangeError("pileAt"); }

void piletohand(TSpieler& pile) {
  if (pile.count < 0 || pile.count > kPileCapacity) cardRangeError("piletohand");
  pile.hand.anz = static_cast<int16_t>(pile.count);
  // Slot i replaces the upper 16 bits, so the nr held in the record does not matter.
  for (int i = 1; i <= pile.count; ++i) putSlotted(handAt(pile.hand, i), codeWord(pileCardAt(pile, i)), i);
  pile.tolb.role = pile.role;
}

void handtopile(TSpieler& pile) {
  if (pile.hand.anz < 0 || pile.hand.anz > kPileCapacity) cardRangeError("handtopile");
  pile.count = pile.hand.anz;
  for (int i = 1; i <= pile.hand.anz; ++i) pileCardAt(pile, i).code = handAt(pile.hand, i);
}

void topcard(TPileCard& out) { out = pileCardAt(pileAt(14), 1); }

int32_t pileFind(const TPileCard& rec, const TSpieler& pile) {
  // The capacity bound keeps too large a count from reading past the records.
  for (int i = 1; i <= pile.count && i <= kPileCapacity; ++i) {
    const TPileCard& c = pileCardAt(pile, i);
    if (sameCard(c.code, rec.code) && c.place.cardId == rec.place.cardId) return i;
  }
  return 0;
}

int32_t pilefindrec(const TPileCard& rec, const TSpieler& pile) {
  const int32_t i = pileFind(rec, pile);
  return i ? i : pile.count;
}

namespace {
// What pileaddrec moves: rank, suit and card id.
void takeIdentity(TPileCard& dst, const TPileCard& src) {
  dst.code.t = src.code.t;
  dst.code.f = src.code.f;
  dst.place.cardId = src.place.cardId;
}
}  // namespace

void pileaddrec(TSpieler& pile, const TPileCard& rec, bool atFront) {
  if (pile.count < 0 || pile.count >= kPileCapacity) cardRangeError("pileaddrec");
  const TPileCard copy = rec;  // rec may be a record of this very pile
  // Back to front, so each identity moves on before its neighbour overwrites it.
  if (atFront)
    for (int j = pile.count; j >= 1; --j) takeIdentity(pileCardAt(pile, j + 1), pileCardAt(pile, j));
  ++pile.count;
  takeIdentity(pileCardAt(pile, atFront ? 1 : pile.count), copy);
}
