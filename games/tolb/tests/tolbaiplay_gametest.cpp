// Whole Tolb deals in which every card is chosen by the computer player's
// card play (the other questions are answered at random): every card it
// picks is legal, no inconsistency is reported, and every deal keeps its 32
// cards and 120 Augen.
#include <gtest/gtest.h>

#include "core/cards.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "games/tolb/tests/tolbmain_driver.h"
#include "games/tolb/tolbaiplay.h"
#include "games/tolb/tolbenv.h"
#include "platform/rng.h"

namespace tolbmain {
namespace {

struct Characters {
  const char* name;
  int32_t wahrs;
  int32_t krafe;
};

class ComputerCardPlay : public ::testing::TestWithParam<Characters> {};

TEST_P(ComputerCardPlay, WholeDealsWithTheComputersCards) {
  const Characters& ch = GetParam();
  TolbTable table;
  // Some matches with Ramsch rounds, so that Null and Ramsch leads come up too.
  int match = 0;
  table.options = [&match](TTolbOptions& o) {
    if (match % 2 == 1) {
      o.bockRamschOn = 1;
      o.ramschIfNoBid = 1;
      o.ramschRounds = 3;
      o.bockIfGrandHandWon = o.bockIfGrandHandLost = o.bockIf6060 = 1;
    }
  };
  int cardsChosen = 0;
  std::vector<std::string> refused;
  table.beforeDecision = [&](int seat, int question) {
    if (question != 58) return;
    for (int s = 1; s <= 3; ++s) {
      tolbSeatValue(s, tcWahrs) = ch.wahrs;
      tolbSeatValue(s, tcKrafe) = ch.krafe;
    }
    const TSpieler& pile = pileAt(seat);
    const TCard c = spielta(pile, tolbContract().trickCountdown, true);
    int slot = 0;
    for (int i = 1; i <= pile.count && slot == 0; ++i)
      if (sameCard(pileCardAt(pile, i).code, c)) slot = i;
    if (slot == 0 || !gameModule(gkTolb)->legalCard(seat, slot)) {
      refused.push_back("seat " + std::to_string(seat) + " card " + std::to_string(c.t) + "/" + std::to_string(c.f));
      return;  // the driver plays a random legal card instead
    }
    ++cardsChosen;
    table.script.push_back({58, seat, slot, dkPlayCard});
  };
  int playedOut[2] = {};  // suit games, Grand and Null; Ramsch
  for (uint64_t seed = 1; seed <= 8; ++seed, ++match) {
    SCOPED_TRACE(seed);
    table.script.clear();
    table.dealer = int(seed % 3) + 1;
    ASSERT_TRUE(table.play(10, seed)) << table.why();
    for (const DealRecord& d : table.deals) {
      if (d.tricks == 10) ++playedOut[d.ramsch ? 1 : 0];
      EXPECT_EQ(d.cards, 32);
      EXPECT_EQ(d.augen, 120);
    }
  }
  EXPECT_GT(cardsChosen, 1000);
  EXPECT_GT(playedOut[0], 0);
  EXPECT_GT(playedOut[1], 0);
  for (const std::string& r : refused) ADD_FAILURE() << "not a legal card: " << r;
  EXPECT_TRUE(table.failures.empty()) << table.why();
  for (const std::string& m : table.messages) ADD_FAILURE() << "message: " << m;
  for (const std::string& l : table.logLines)
    if (l.find("spielta") != std::string::npos) ADD_FAILURE() << l;
}

INSTANTIATE_TEST_SUITE_P(Characters, ComputerCardPlay,
                         ::testing::Values(Characters{"RealHands", 0, 0}, Characters{"Guessing", 100, 0},
                                           Characters{"Mixed", 50, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolbmain
