#pragma once
// A Blackjack table for tests: four seats (the dealer in the middle, seat 3),
// a clean region and chip ledger, and hands written as text ("SA H6 D10").
#include <gtest/gtest.h>

#include "core/cardhooks.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/piles.h"
#include "core/tests/cardfixture.h"
#include "games/blackjack/bjai.h"
#include "games/blackjack/blackjack.h"
#include "testsupport/chiptable.h"

namespace bjtest {

class BlackjackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCardHooks();
    clearChipTable(gkBlackjack);
    registerChipCurrency(gkBlackjack, [] { return int(bjState().currency); });
    playerCount = 4;
    TBlackjackState& b = bjState();
    b.dealer = 3;
    b.deckCount = 1;
    b.currency = 2;
    b.minStake = 2;
    b.maxStake = 20;
    for (int s = 1; s <= 4; ++s) b.seat(s).status = bettingSeat(cg.gs, s).status = 1;
  }
  void TearDown() override { leaveChipTable(); }
  static void deal(int pile, const char* cards) {
    TSpieler& p = pileAt(pile);
    p.hand = cardtest::hand(cards);
    handtopile(p);
    piletohand(p);
  }
  static void variant(bool on) { bjState().siebzehnUndVier = on ? 1 : 0; }
};

}  // namespace bjtest
