#pragma once
// A Rommé or Gin Rummy table for tests: a fresh game object with the game's
// default options, no melds, and hands written as text ("CJ H10 SA", X the joker).
#include <gtest/gtest.h>

#include "core/cardhooks.h"
#include "core/central.h"
#include "core/melds.h"
#include "core/tests/cardfixture.h"
#include "core/tests/corefixture.h"
#include "games/romme/romme.h"

namespace rommetest {

using cardtest::card;
using cardtest::hand;

class RommeTest : public ::testing::Test {
 protected:
  void SetUp() override { start(false); }
  void TearDown() override {
    resetCore();
    setCurrentGameKind(gkNone);
  }
  void start(bool gin) {
    resetCore();
    setCurrentGameKind(gkRomme);
    cg.header.gameKind = gkRomme;
    rommeDefaultOptions(gin);
    playerCount = gin ? 2 : 4;
    cg.gs.akspieler = 1;
    rommeCardOrder();
    k12.clear();
  }
  // Puts a hand on a seat's pile (hand list and card records).
  static void deal(int seat, const char* cards) {
    TSpieler& p = pileAt(seat);
    p.hand = hand(cards);
    handtopile(p);
    piletohand(p);
  }
  // Gives the seat a meld on the table, so it has come out.
  static void comeOut(int seat) { k12.newMeld(seat, 3); }
  cardtest::MessageRecorder messages;
};

}  // namespace rommetest
