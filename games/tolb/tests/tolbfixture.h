#pragma once
// A Tolb table for tests: fresh region and module state, the card layer's
// questions pointed at Tolb, texts that echo their keys, and a recorder for
// messages and error dialogs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/cardhooks.h"
#include "core/piles.h"
#include "core/tests/cardfixture.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbhooks.h"
#include "games/tolb/tolbrules.h"

namespace tolbtest {

using cardtest::card;
using cardtest::hand;

class TolbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCardHooks();
    setCurrentGameKind(gkTolb);
    tolbClearState();
    resetTolbEnv();
    resetTolbPanel();
    for (int p = 1; p <= kPileCount; ++p) pileAt(p) = TSpieler{};
    tolbEnv().fragment = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    tolbEnv().showError = [this](const std::string& t) { errors.push_back(t); };
    tolbEnv().resetTable = [] {};
    tolbEnv().prepareTable = [] {};
    tolbInstallCardHooks();
    tolbInitTexts();
    tolbRegion().dealer = 3;
  }
  void TearDown() override {
    resetCardHooks();
    setCurrentGameKind(gkNone);
    resetTolbEnv();
    resetTolbPanel();
  }
  // The contract's order type and the game type together (rank order too).
  static void play(int type) {
    tolbContract().orderType = type;
    tolbGame().gameType = type;
    tolbSetRankOrder(type);
  }
  // Puts a hand on seat pile s (hand list and card records).
  static void deal(int seat, const char* cards) {
    TSpieler& p = pileAt(seat);
    p.hand = hand(cards);
    handtopile(p);
    piletohand(p);
  }
  std::vector<std::string> errors;
  cardtest::MessageRecorder messages;
};

}  // namespace tolbtest
