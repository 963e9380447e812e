// Tolb's questions as a table: for each code the request flags, the answers
// with their codes, and the code stored in `question`.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/cardhooks.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/tests/corefixture.h"
#include "core/tests/questioncatalogue.h"
#include "games/tolb/tolb.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbquestions.h"
#include "games/tolb/tolbrules.h"

namespace {

using namespace questiontest;

// Both card fields are derived from the index, so n = 5 gives the pairs 1/1, 2/2, 3/3, 4/4, 5/1.
// The pairs repeat from the ninth card on, so more than eight cards contain duplicates.
void setPile(int pile, int n) {
  THand h{};
  for (int i = 0; i < n; ++i) handAt(h, ++h.anz) = TCard{uint8_t(i % 8 + 1), uint8_t(i % 4 + 1), 0};
  coreServices().piles.setCards(pile, h);
}

class TolbQuestions : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    tolbClearState();
    resetTolbEnv();
    // Each text key comes back in square brackets, so the rows below can name the key that was
    // asked for instead of depending on shipped wording.
    coreServices().shell.fragment = [](std::string_view key) { return "[" + std::string(key) + "]"; };
    playerCount = 3;
    cg.gs.akspieler = 1;
    setPile(1, 5);
    setPile(11, 2);
    registerTolbModule();
    cg.header.gameKind = gkTolb;
  }
  void TearDown() override {
    resetCore();
    resetCardHooks();
    resetTolbEnv();
  }
};

class TolbCatalogue : public TolbQuestions, public ::testing::WithParamInterface<QCase> {};

TEST_P(TolbCatalogue, FlagsAnswersAndStoredCode) { expectCatalogueRow(GetParam()); }

// In each row the stored code equals the code asked. The third flag is 1 exactly where the row has
// answers; rows 54 and 58 have neither. Rows 53 and 54 are the ones with the first flag set, and
// the network test at the end asks the same two codes.
const QCase kCases[] = {
    {"tolb44", gkTolb, 44, nullptr, 0, 0, 1, {{B("f_tolb_kontra"), 1}, {B("f_tolb_keinkontra"), -1}}, 44},
    {"tolb48", gkTolb, 48,
     [] {
       // The offered bid depends on prepared state: with nextIndex at 1 the answer to code 48
       // names 18, while row 49 takes its 20 from currentBid.
       tolbBuildBidTable(24);
       tolbBidTable().nextIndex = 1;
     },
     0, 0, 1, {{"! [f_tolb_bid]18[f_tolb_reizen]", 41}, {B("f_tolb_passen"), 43}}, 48},
    {"tolb49", gkTolb, 49, [] { tolbRegion().currentBid = 20; }, 0, 0, 1,
     {{"! [f_tolb_call]20[f_tolb_halten]", 42}, {B("f_tolb_passen"), 43}}, 49},
    {"tolb50", gkTolb, 50, nullptr, 0, 0, 1, {{B("f_tolb_tolbnehmen"), 51}, {B("f_tolb_handspiel"), 45}}, 50},
    {"tolb52", gkTolb, 52, nullptr, 0, 0, 1, {{B("f_tolb_einpassen"), 52}}, 52},
    {"tolb53", gkTolb, 53, nullptr, 1, 0, 1, {{B("f_dialog_fertig"), 53}}, 53},
    {"tolb54", gkTolb, 54, nullptr, 1, 1, 0, {}, 54},
    {"tolb55", gkTolb, 55, nullptr, 0, 0, 1,
     join(L{{A("f_dialog_spielkein"), 14}}, kSuitsSp, L{{"! Grand", 11}, {"! Null", 10}}), 55},
    {"tolb56", gkTolb, 56, nullptr, 0, 0, 1,
     {{A("f_tolb_nichtssagen"), 1}, {B("f_tolb_schneider"), 2}, {B("f_tolb_schwarz"), 3}, {B("f_tolb_ouvert"), 4}}, 56},
    {"tolb57", gkTolb, 57, nullptr, 0, 0, 1, {{A("f_tolb_null"), 1}, {A("f_tolb_nullouv"), 4}}, 57},
    {"tolb58", gkTolb, 58, nullptr, 0, 1, 0, {}, 58},
    {"tolb59", gkTolb, 59, nullptr, 0, 0, 1, {{"!Spitze ansagen", 61}, {"! Keine Spitze", 62}}, 59},
    {"tolb60", gkTolb, 60, nullptr, 0, 0, 1,
     {{A("f_tolb_ohnerum"), 51}, {B("f_tolb_rum"), 46}, {B("f_tolb_handspiel"), 45}}, 60},
    {"tolb63", gkTolb, 63, nullptr, 0, 0, 1, {{B("f_tolb_re"), 2}, {B("f_tolb_keinre"), -1}}, 63},
    {"tolb64", gkTolb, 64, nullptr, 0, 0, 1, {{B("f_tolb_sup"), 3}, {B("f_tolb_keinsup"), -1}}, 64},
    {"tolb65", gkTolb, 65, nullptr, 0, 0, 1, {{B("f_tolb_hirsch"), 4}, {B("f_tolb_keinhirsch"), -1}}, 65},
    {"tolb66", gkTolb, 66, nullptr, 0, 0, 1, {{"!Weiter", 66}, {A("f_tolb_grandhand"), 84}}, 66},
    {"tolb67", gkTolb, 67, nullptr, 0, 0, 1, {{B("f_tolb_tolbnehmen"), 51}, {B("f_tolb_tolbschieben"), 45}}, 67},
    {"tolb68", gkTolb, 68, nullptr, 0, 0, 1, {{A("f_tolb_jungfrausagen"), 68}, {A("f_tolb_nichtssagen"), 0}}, 68},
    {"tolb37", gkTolb, 37, nullptr, 0, 1, 1, {{A("f_dialog_weiter"), 37}}, 37},
    {"tolb100", gkTolb, 100, nullptr, 0, 0, 1, {{B("f_dialog_fertig"), 37}, {"!All In", 77}}, 100},
};

// The row's name becomes part of the test's name, so it has to be unique within the table and made
// of characters gtest accepts there.
INSTANTIATE_TEST_SUITE_P(AllCodes, TolbCatalogue, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<QCase>& info) { return std::string(info.param.name); });

TEST_F(TolbQuestions, BidStepStartsAtTheTablesNextIndex) {
  gameModule(gkTolb)->questions.tolbBidStepOn = [] { return true; };
  tolbBuildBidTable(24);
  tolbBidTable().nextIndex = 4;
  // The index is set to 0 first, so the 4 expected below can only come from buildQuestion()
  // copying nextIndex.
  tolbTransient().bidStepIndex = 0;
  cg.buildQuestion(48);
  EXPECT_EQ(tolbTransient().bidStepIndex, 4);
  // Arrows: at the next index only the step-up arrow shows.
  TBidArrows a = bidStepArrows(48, true, false, 4, 4, 10);
  EXPECT_FALSE(a.down);
  EXPECT_TRUE(a.up);
  // The last two numbers bound the stepping: at index 9 of 10 there is nothing higher, so only the
  // step-down arrow is left. The 6 used next lies strictly between the bounds, so there the
  // missing arrows are due to the code 49 and not to a limit.
  a = bidStepArrows(48, true, false, 9, 4, 10);
  EXPECT_TRUE(a.down);
  EXPECT_FALSE(a.up);
  a = bidStepArrows(49, true, false, 6, 4, 10);  // holding without hold stepping: none
  EXPECT_FALSE(a.down || a.up);
}

// The stub reports a running network game with the counter at 6. Taking is then closed for both
// codes, but code 54 still lets the player play a card.
TEST_F(TolbQuestions, TakeClosedInANetworkGameAfterFiveTricks) {
  struct Net : INetPlay {
    bool active() const override { return true; }
    int tolbCounter() const override { return 6; }
  };
  coreServices().net = std::make_shared<Net>();
  cg.buildQuestion(53);
  EXPECT_EQ(cg.gs.q.takeAllowed, 0);
  cg.buildQuestion(54);
  EXPECT_EQ(cg.gs.q.takeAllowed, 0);
  EXPECT_EQ(cg.gs.q.playAllowed, 1);
}

}  // namespace
