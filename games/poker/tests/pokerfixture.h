#pragma once
// A poker table for tests: a clean region and chip ledger, seats with cards
// written as text ("SA HK"), and the board.
#include <gtest/gtest.h>

#include "core/cardhooks.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/piles.h"
#include "core/tests/cardfixture.h"
#include "games/poker/poker.h"
#include "games/poker/pokereval.h"
#include "testsupport/chiptable.h"

namespace pokertest {

class PokerTable : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCardHooks();
    clearChipTable(gkPoker);
    registerChipCurrency(gkPoker, [] { return int(pokerState().table.currency); });
    pokerCardOrder();
    players(3);
    pokerState().table.currency = 2;
    pokerState().table.walkDirection = 1;
    pokerState().table.startingChips = 200;
    pokerState().bet.bigBlind = 4;
  }
  void TearDown() override { leaveChipTable(); }
  static void players(int n) {
    playerCount = n;
    for (int s = 1; s <= kPokerMaxSeats; ++s) pokerState().seat(s).status = s <= n ? 1 : 0;
  }
  static void deal(int pile, const char* cards) {
    TSpieler& p = pileAt(pile);
    p.hand = cardtest::hand(cards);
    handtopile(p);
    piletohand(p);
  }
  // A seat in the hand that put `stake` into the pot (status 2: folded).
  static void stake(int seat, int32_t amount, uint8_t status = 1) {
    pokerState().seat(seat).setsum = amount;
    pokerState().seat(seat).status = status;
    pokerState().bet.pot += amount;
  }
};

}  // namespace pokertest
