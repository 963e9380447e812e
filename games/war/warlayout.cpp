// Where War's piles lie and which war cards show their face. The face-up
// flags are part of the game state: the main step lays the table out before
// a card is turned, and the move code reads the flags to turn a card over.
#include <cmath>
#include <cstdlib>

#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "games/war/war.h"
#include "games/war/warlayout.h"
#include "table/kindcarddraw.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

constexpr int kLayoutSlots = 54;

// A repeatable scatter in (-1, 1), the same one the chip stacks use.
float jitter(int32_t a, int32_t b, int32_t c) {
  const int32_t s1 = static_cast<int32_t>(std::nearbyint(2000.0 * std::sin(a / 10.0)));
  const int32_t s2 = static_cast<int32_t>(std::nearbyint(4000.0 * std::sin(b / 10.0)));
  const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(a) * 41237u + static_cast<uint32_t>(b) * 23157u +
                                         static_cast<uint32_t>(c) * 5171u + static_cast<uint32_t>(s1) +
                                         static_cast<uint32_t>(s2));
  return static_cast<float>(v % 77) / 77.0f;
}

bool showingWar() { return cg.gs.phase == phPlay && cg.gs.subPhase == 7 && cg.gs.stepState == 2; }

}  // namespace

void warLayoutTable(int turnedPile, int turnedSlot) {
  TWarRegion& r = warRegion();
  const TSpieler& deck = pileAt(kWarDeck);
  for (int s = 1; s <= 2; ++s) {
    TSpieler& hand = pileAt(s);
    TPlacement h = deck.homePlacement;
    h.x = s == 1 ? 240 : 410;
    h.z = s == 1 ? -240 : -1640;
    h.a3 = 45;
    hand.homePlacement = h;
    TSpieler& won = pileAt(warWonPile(s));
    won.homePlacement = h;
    if (s == 1) won.homePlacement.x += 880, won.homePlacement.z += 10, won.homePlacement.a3 += 110;
    else won.homePlacement.x += 60, won.homePlacement.z += 200, won.homePlacement.a3 += 90;
    for (int j = 1; j <= kLayoutSlots; ++j) {
      const TCardPlacement& d = pileCardAt(deck, j).place;
      TCardPlacement& hp = pileCardAt(hand, j).place;
      TCardPlacement& wp = pileCardAt(won, j).place;
      const int32_t handId = hp.cardId, wonId = wp.cardId;
      hp = d, wp = d;
      hp.cardId = handId, wp.cardId = wonId;
      wp.pos.a3 += 20 * jitter(j, s, 13 * j) - 10 + 7 * jitter(s, j, 7 * j);
      wp.pos.x += 20 * jitter(s, j, j - s + 300) - 10;
      wp.pos.y += 30 * jitter(j, s, 3 * s - j + 100) - 15;
    }
    const int warNo = warWarPile(s);
    TSpieler& war = pileAt(warNo);
    war.homePlacement = h;
    war.homePlacement.z = 0.14f * h.z - 590;
    war.homePlacement.a3 = 0;
    // A card's width apart and more: the two cards of a round lie side by
    // side, both faces in full view, until the round is taken.
    war.homePlacement.x = s == 1 ? 300 : 600;
    const bool lastOnly = pileAt(s).count + pileAt(warWonPile(s)).count == 0;
    for (int j = 1; j <= kLayoutSlots; ++j) {
      TCardPlacement& wp = pileCardAt(war, j).place;
      const int32_t id = wp.cardId;
      wp = pileCardAt(deck, j).place;
      wp.cardId = id;
      wp.pos.x += (s == 1 ? -45.0f : 45.0f) * (j - 1);
      wp.pos.z = 0.2f * j + 2;
      const bool up = j % 4 == 1 || (warNo == turnedPile && j == turnedSlot) || (lastOnly && j == war.count);
      faceUpAt(r, s, j) = up ? 1 : 0;
      if (up) wp.pos.a1 = 0;
    }
  }
}

uint8_t warCardFaceUp(int pile, int slot) {
  if (showingWar()) return 1;
  int row = pile < 0 ? -pile : pile;
  if (row > 14) row -= 14;
  if (row < 1 || row > kWarFaceRows || slot < 1 || slot > kWarFaceSlots) return 1;
  return faceUpAt(warRegion(), row, slot);
}

void warRegisterTableHooks() {
  TTableLink& L = tableLink();
  L.warLayoutTable = [](int pile, int slot) { warLayoutTable(pile, slot); };
  L.warCardFaceUp = [](int pile, int slot) { return warCardFaceUp(pile, slot) != 0; };
  L.warHandLayout = [](TSpieler& p, bool, float) {
    const TSpieler& deck = pileAt(kWarDeck);
    for (int j = 1; j <= kLayoutSlots; ++j) {
      TCardPlacement& c = pileCardAt(p, j).place;
      const int32_t id = c.cardId;
      c = pileCardAt(deck, j).place;
      c.cardId = id;
    }
  };
}

namespace {

// The turned copies of the war cards in the shadow piles.
bool placeCards(int pileNo, int start, int count, int, int which) {
  if (which != 6) return true;
  const int p = std::abs(pileNo);
  for (int j = 1; j <= count; ++j) {
    const int slot = start + j - 1;
    TCardPlacement& cp = pileCardAt(pileAt(-p), slot).place;
    cp = pileCardAt(pileAt(p), slot).place;
    if (!tableLink().warCardFaceUp(p, slot)) {
      cp.pos.a1 += 180, cp.pos.z += 200, cp.pos.y -= 500;
    } else if (j > 1) {
      cp.pos.y += 500, cp.pos.z += 240, cp.pos.a1 += 95;
    }
    cp.sideways = 0;
  }
  return true;
}

}  // namespace

void warRegisterLayout() {
  registerKindLayout(gkWar, {.wonPiles = true,
                             .wonPileOffset = 8,
                             .handCards = [](TSpieler& pile, bool alternate,
                                             float n) { tableLink().warHandLayout(pile, alternate, n); },
                             .placeCards = placeCards,
                             .tablePile = tablePileRow,
                             .ownPiles = [] { tableLink().warLayoutTable(0, 0); }});
  // The other seat's pile takes a pick too: a click on it is told that the
  // player turns only his own card.
  registerKindCardDraw(gkWar, {.everyHandPicked = true});
}
