// The player is told when Rommé and Gin Rummy would refuse an answer: the
// buttons the turn would refuse are disabled and the question line says why.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/coreservices.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "games/romme/romme.h"
#include "games/romme/rommestate.h"
#include "games/romme/tests/rommefixture.h"
#include "testsupport/meldpile.h"

namespace {

using rommetest::RommeTest;
using rommetest::hand;

class RommeRefusals : public RommeTest {
 protected:
  void SetUp() override {
    RommeTest::SetUp();
    listen();
  }
  // The game's table is set anew by start(), the shell's hooks with it.
  void listen() {
    TShellHooks& shell = coreServices().shell;
    shell.enableAnswer = [this](int answer, bool on) { enabled[answer] = on; };
    shell.setQuestionLine = [this](const std::string& text) { line = text; };
    shell.fragment = [](std::string_view key) { return "<" + std::string(key) + ">"; };
  }
  // Seat 1 on turn under `question`, holding up the cards at `slots`.
  void ask(int question, std::initializer_list<int> slots) {
    cg.gs.akspieler = 1;
    cg.gs.q.question = question;
    THand sel{};
    for (int slot : slots) {
      TCard c = handAt(pileAt(1).hand, slot);
      c.nr = static_cast<uint16_t>(slot);
      handaddk(sel, c);
    }
    cg.gs.q.bl.selhand = sel;
    enabled.clear();
    line = "unset";
    rommeUpdateSelection();
  }
  std::map<int, bool> enabled;
  std::string line;
};

TEST_F(RommeRefusals, LayingOutIsOfferedOnlyForAMeldAndTheLineSaysWhyNot) {
  deal(1, "H7 H8 H9 CK SK HK D2 C4 S9");
  rommeState().firstMeldMinimum = 40;
  struct Case {
    std::initializer_list<int> slots;
    bool comeOut, layOut, done;
    const char* says;  // part of the question line; "" for an empty line
  } cases[] = {
      {{1, 2, 3}, true, true, false, ""},                             // a run
      {{1, 7, 8}, true, false, true, "Keine g"},                      // no meld: told so
      {{9}, true, false, true, ""},                                   // one card to discard
      {{4, 5, 6}, false, false, true, "30<f_dialog_von>40<f_romme_mindestpunktzahl>"},  // short of 40
      {{1, 7}, false, false, true, "Keine g"},
      {{}, false, false, true, "0<f_dialog_von>40"},
  };
  for (const Case& c : cases) {
    k12.clear();
    if (c.comeOut) comeOut(1);
    ask(79, c.slots);
    SCOPED_TRACE(::testing::PrintToString(std::vector<int>(c.slots)) + (c.comeOut ? " out" : " not out"));
    EXPECT_EQ(enabled[1], c.layOut) << "Auslegen";
    EXPECT_EQ(enabled[2], c.done) << "Fertig";
    if (*c.says) EXPECT_NE(line.find(c.says), std::string::npos) << line;
    else EXPECT_EQ(line, "");
  }
}

TEST_F(RommeRefusals, GinKnockIsOfferedOnlyWithinTheLimit) {
  start(true);
  listen();
  rommeState().ginFlag = 1;
  rommeState().upcardPasses = 2;
  rommeState().knockLimit = 10;
  // Deadwood after the best discard (the King): 8 + 9 + 9 = 26.
  deal(1, "HA H2 H3 C7 S7 D7 C8 S9 D9 H4 CK");
  ask(71, {});
  EXPECT_FALSE(enabled[1]);
  EXPECT_NE(line.find("26 <f_ginrummy_restpunktem"), std::string::npos) << line;
  EXPECT_NE(line.find("<f_ginrummy_needed>"), std::string::npos) << line;

  deal(1, "HA H2 H3 C7 S7 D7 C8 C9 C10 H4 CK");  // the King thrown leaves the Four
  ask(71, {});
  EXPECT_TRUE(enabled[1]);

  // The knocker who has discarded is done only once the deadwood is in the limit.
  rommeState().knocked = rommeState().knockerDiscarded = 1;
  rommeState().knocker = 1;
  deal(1, "HA H2 H3 C7 S7 D7 C8 S9 D9 H4");
  ask(125, {});
  EXPECT_FALSE(enabled[3]) << "Fertig with 30 deadwood";
  EXPECT_NE(line.find("<f_ginrummy_restpunkte>: "), std::string::npos) << line;
}

// A lay-off on the knocker's melds that the options forbid says so, not that
// the cards do not fit.
TEST_F(RommeRefusals, GinLayOffOnTheKnockerSaysWhyItIsRefused) {
  struct Case {
    int layOffOnKnocker, layOffOnGinHand;
    const char* knockerHand;
    const char* laid;  // seat 1's card laid off at the knocker's run H7 H8 H9
    const char* says;
  } cases[] = {
      {0, 1, "CK", "H10", "An die Hand des Klopfers"},
      {1, 0, "", "H10", "An eine Gin-Hand"},
      {1, 1, "CK", "S2", "passen nicht"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    start(true);
    listen();
    TRommeState& r = rommeState();
    r.ginFlag = 1;
    r.upcardPasses = 2;
    r.knocked = r.knockerDiscarded = r.opponentLaysOff = 1;
    r.knocker = 2;
    r.layOffOnKnocker = static_cast<uint8_t>(c.layOffOnKnocker);
    r.layOffOnGinHand = static_cast<uint8_t>(c.layOffOnGinHand);
    layMeldOnPile(kRommeMeldPile, 2, hand("H7 H8 H9"));
    deal(2, c.knockerHand);
    deal(1, (std::string(c.laid) + " S4 D6").c_str());
    ask(125, {1});
    cg.gs.phase = phPlay;
    cg.gs.stepState = 3;  // the turn's action
    cg.gs.getBlender.kind = dkTakeCard;
    cg.gs.getBlender.res_i = kRommeMeldPile;
    cg.gs.getBlender.res_ii = 1;
    rommeMainStep();
    ask(125, {1});
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
  }
}

// After the knock nothing is discarded: the other player's "Fertig" ends
// the lay-out. A selection that is no meld is told as that, not as one card
// to throw.
TEST_F(RommeRefusals, GinLayOffTurnCallsANonMeldNoDiscard) {
  start(true);
  listen();
  TRommeState& r = rommeState();
  r.ginFlag = 1;
  r.upcardPasses = 2;
  r.knockLimit = 10;
  r.knocked = r.knockerDiscarded = r.opponentLaysOff = 1;
  r.knocker = 2;
  deal(1, "H7 H8 H9 S3 D5");
  ask(125, {1, 2, 4});
  EXPECT_FALSE(enabled[2]) << "Auslegen";
  EXPECT_NE(line.find("Keine g"), std::string::npos) << line;
  EXPECT_EQ(line.find("Ablegen"), std::string::npos) << line;
}

// The knocker's plate names the knock, then the gin, while the other player
// lays out and lays off; it goes with the end of the hand.
TEST_F(RommeRefusals, GinKnockerPlateStandsUntilTheHandIsOver) {
  start(true);
  listen();
  resetInfoPanelService();
  TRommeState& r = rommeState();
  r.ginFlag = 1;
  r.upcardPasses = 2;
  cg.gs.phase = phPlay;
  struct Case {
    int knocked, knocker, opponentLaysOff;
    const char* knockerHand;
    int stepState;
    const char* plate;  // seat 2's plate; "" hidden
  } cases[] = {
      {1, 2, 0, "H7 H8 H9 CK", 2, "?<f_ginrummy_klopft>"},  // the knocker lays out
      {1, 2, 1, "CK", 2, "?<f_ginrummy_klopft>"},           // the other lays off
      {1, 2, 1, "", 2, "?<f_ginrummy_saygin>"},             // the knocker went gin
      {1, 2, 1, "", 10, ""},                                // the hand is over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plate);
    r.knocked = r.knockerDiscarded = static_cast<uint8_t>(c.knocked);
    r.knocker = c.knocker;
    r.opponentLaysOff = static_cast<uint8_t>(c.opponentLaysOff);
    deal(2, c.knockerHand);
    cg.gs.stepState = c.stepState;
    rommeUpdatePanel();
    EXPECT_EQ(infoPanelView().seatLabelShown[2], *c.plate != 0);
    if (*c.plate) {
      EXPECT_EQ(infoPanelView().seatLabel[2], c.plate);
    }
    EXPECT_FALSE(infoPanelView().seatLabelShown[1]) << "seat 1 did not knock";
  }
}

}  // namespace
