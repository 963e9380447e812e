#pragma once
// A Canasta table for tests: a fresh game object with the default options,
// no melds, hands written as text ("CK SK X", X the joker) and melds laid
// straight onto the meld pile.
#include <gtest/gtest.h>

#include "core/cardhooks.h"
#include "core/central.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/tests/cardfixture.h"
#include "core/tests/corefixture.h"
#include "games/canasta/canasta.h"
#include "testsupport/meldpile.h"

namespace canastatest {

using cardtest::card;
using cardtest::hand;

class CanastaTest : public ::testing::Test {
 protected:
  void SetUp() override { start(4); }
  void TearDown() override {
    resetCore();
    setCurrentGameKind(gkNone);
  }
  void start(int players, bool teams = true) {
    resetCore();
    setCurrentGameKind(gkCanasta);
    cg.header.gameKind = gkCanasta;
    registerCanastaModule();
    playerCount = players;
    canastaDefaultOptions();
    TCanastaState& s = canastaState();
    s.teamPlay = teams && (players == 4 || players == 6) ? 1 : 0;
    for (int seat = 1; seat <= 6; ++seat) teamOfSeat(s, seat) = s.teamPlay ? (seat - 1) % (players / 2) + 1 : seat;
    cg.gs.akspieler = 1;
    cg.gs.phase = phPlay;
    canastaCardOrder();
    k12.clear();
    for (int pile : {1, 2, 3, 4, 5, 6, 11, 12, 13}) {
      pileAt(pile).count = 0;
      pileAt(pile).hand.anz = 0;
    }
  }
  static TCanastaState& st() { return canastaState(); }
  // Puts cards on a pile (hand list and card records).
  static void put(int pile, const char* cards) {
    TSpieler& p = pileAt(pile);
    p.hand = hand(cards);
    handtopile(p);
    piletohand(p);
  }
  // Lays a meld for the seat onto the meld pile; returns its number.
  static int meld(int seat, const char* cards) {
    const int m = layMeldOnPile(kCanastaMeldPile, seat, hand(cards));
    piletohand(pileAt(kCanastaMeldPile));
    return m;
  }
  // What the main step works out when a turn starts.
  static void turnStart(int seat) {
    TCanastaState& s = st();
    cg.gs.akspieler = seat;
    s.firstMeldMinimum = canastaNeedsFirstMeld(seat) ? canastaFirstMeldMinimumFor(cg.gs.totalAt(seat)) : 0;
    s.maxMovePointsWithTop = -1;
    s.holdsPairOfTop = canastaHoldsPair(seat, canastaDiscardTop()) ? 1 : 0;
    canastaMaxMove(seat, s.maxMove);
    s.maxMovePoints = s.maxMove.totalPoints;
    if (s.holdsPairOfTop && (pileAt(seat).count > 2 || pileAt(kCanastaDiscard).count > 1))
      s.maxMovePointsWithTop = s.maxMovePoints;
  }
  static std::string entryText(const TCanastaMove& m, int i) {
    THand h;
    hand64tohand(m.at(i).cards, h);
    return cardtest::text(h);
  }
  cardtest::MessageRecorder messages;
};

}  // namespace canastatest
