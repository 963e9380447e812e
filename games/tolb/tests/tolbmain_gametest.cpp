// Whole Tolb deals with random legal decisions for every seat, under several
// sets of house rules: after every frame each of the 32 cards lies exactly
// once on the table; every deal ends with all 32 cards and 120 Augen on the
// hands, the widow and the tricks; a deal played out has ten tricks, one that
// ended early names its reason; no consistency message is shown.
#include <gtest/gtest.h>

#include "games/tolb/tests/tolbmain_driver.h"
#include "games/tolb/tolbmain.h"

namespace tolbmain {
namespace {

struct RuleSet {
  const char* name;
  void (*apply)(TTolbOptions&);
  bool quickDeal = false;
  bool counterClockwise = false;
};

const RuleSet kRuleSets[] = {
    {"Standard", [](TTolbOptions&) {}},
    {"QuickDealCounterClockwise", [](TTolbOptions&) {}, true, true},
    {"RumSpitzeKontraAll",
     [](TTolbOptions& o) {
       o.withRum = o.withSpitze = 1;
       o.kontraOn = o.kontraAll = o.kontraAfterDeclaration = 1;
     }},
    {"KontraAfterFirstTrick",
     [](TTolbOptions& o) {
       o.kontraOn = o.kontraRe = 1;
       o.kontraAfterDeclaration = 0;
     }},
    {"RamschOnlyWithPushing",
     [](TTolbOptions& o) {
       o.bockRamschOn = 1;
       o.ramschRounds = 1002;
       o.jungfrauAllowed = o.ramschGrandHand = o.pushJacks = 1;
     }},
    {"RamschWithoutJacksPushed",
     [](TTolbOptions& o) {
       o.bockRamschOn = 1;
       o.ramschRounds = 1002;
       o.pushJacks = 0;
       o.jungfrauAllowed = 1;
     }},
    {"RamschWhenNobodyBids",
     [](TTolbOptions& o) {
       o.bockRamschOn = 1;
       o.ramschIfNoBid = 1;
       o.grand20 = 1;
     }},
};

class WholeDeals : public ::testing::TestWithParam<RuleSet> {};

TEST_P(WholeDeals, KeepEveryCardAndEndSoundly) {
  const RuleSet& rules = GetParam();
  TolbTable table;
  table.options = rules.apply;
  table.quickDeal = rules.quickDeal;
  table.counterClockwise = rules.counterClockwise;
  int playedOut = 0;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    table.dealer = int(seed % 3) + 1;
    ASSERT_TRUE(table.play(12, seed)) << table.why();
    ASSERT_EQ(table.deals.size(), 12u);
    for (const DealRecord& d : table.deals) {
      EXPECT_EQ(d.cards, 32);
      EXPECT_EQ(d.augen, 120);
      if (d.tricks == 0) {
        // Passed in, or no game declared: nothing was played.
        EXPECT_TRUE(d.gameType == tgAllPassed || d.gameType == tgNone) << d.gameType;
        EXPECT_EQ(d.handCards + d.widowCards, 32);
        continue;
      }
      const bool early = d.handCards > 0;
      if (!early) {
        ++playedOut;
        EXPECT_EQ(d.tricks, 10);
        EXPECT_EQ(d.trickPileCards, 30);
        EXPECT_EQ(d.widowCards, 2);
      } else {
        // Only a rule ends a game early: Null lost, Schwarz or ouvert broken,
        // Jungfrau broken, Spitze lost.
        EXPECT_TRUE(d.earlyLoss) << "type " << d.gameType << " level " << int(d.level);
        EXPECT_EQ(d.trickPileCards, 3 * d.tricks);
      }
    }
  }
  EXPECT_GT(playedOut, 0);
  EXPECT_TRUE(table.failures.empty()) << table.failures.front();
  for (const std::string& m : table.messages) ADD_FAILURE() << "message: " << m;
}

INSTANTIATE_TEST_SUITE_P(RuleSets, WholeDeals, ::testing::ValuesIn(kRuleSets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolbmain
