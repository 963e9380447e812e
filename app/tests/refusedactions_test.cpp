// Every action the melding games turn down is told to the player: the button
// was disabled (or not offered, with the question line saying why), or after
// the refusal the question line says what was wrong, or a message shows. A
// refusal that only asks the same question again leaves the player clicking
// at a table that does nothing. Each case sets a table, asks seat 1 its turn
// question through the game's main step, holds up cards, does the refused
// action through TCG.applyDecision and steps the game until it asks again.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "testsupport/meldpile.h"
#include "games/canasta/canasta.h"
#include "games/canasta/tests/canastafixture.h"
#include "games/romme/romme.h"
#include "games/romme/rommestate.h"
#include "games/romme/tests/rommefixture.h"

namespace {

// The fixtures' table set-ups, used here outside their own tests.
struct RommeTable : rommetest::RommeTest {
  void TestBody() override {}
  using RommeTest::comeOut;
  using RommeTest::deal;
  using RommeTest::start;
};
struct CanastaTable : canastatest::CanastaTest {
  void TestBody() override {}
  using CanastaTest::meld;
  using CanastaTest::put;
  using CanastaTest::start;
};

enum Game { romme, gin, canasta };
constexpr int kLayOff = -1;  // the action is a click on the meld pile's first card

struct Case {
  const char* name;
  Game game;
  std::function<void()> table;  // hands, melds and the game's state; seat 1 to be asked
  std::vector<int> held;        // hand slots held up
  int action;                   // the answer code pressed, or kLayOff
};

class RefusedActions : public ::testing::Test {
 protected:
  void TearDown() override {
    resetCore();
    setCurrentGameKind(gkNone);
  }
  void listen() {
    TShellHooks& shell = coreServices().shell;
    shell.enableAnswer = [this](int answer, bool on) { enabled[answer] = on; };
    shell.setQuestionLine = [this](const std::string& text) { line = text; };
    shell.fragment = [](std::string_view key) { return "<" + std::string(key) + ">"; };
  }
  void step(Game g) {
    if (g == canasta) canastaMainStep();
    else rommeMainStep();
  }
  void hold(Game g, const std::vector<int>& slots) {
    THand sel{};
    for (int slot : slots) {
      TCard c = handAt(pileAt(1).hand, slot);
      c.nr = static_cast<uint16_t>(slot);
      handaddk(sel, c);
      TCardAnim& a = pileCardAt(pileAt(1), slot).anim;
      a.moving = 1;
      a.animKind = 0;
    }
    cg.gs.q.bl.selhand = sel;
    if (g == canasta) gameModule(gkCanasta)->questions.canastaUpdateSelection();
    else rommeUpdateSelection();
  }
  // The answer button (1-based) that carries `code`, 0 when none does.
  static int buttonOf(int code) {
    for (int i = 1; i <= cg.gs.q.optionCount; ++i)
      if (cg.gs.q.codeAt(i) == code) return i;
    return 0;
  }
  std::map<int, bool> enabled;
  std::string line;
};

TEST_F(RefusedActions, EveryRefusedActionIsTold) {
  const auto rommeTable = [](bool gin, const char* hand) {
    RommeTable t;
    t.start(gin);
    registerRommeModule();
    t.deal(1, hand);
    t.deal(2, gin ? "C2 C3 C4 C5 C6 C7 C8 C9 C10 CJ" : "C2 C3 C4");
    t.deal(kRommeStock, "D3 D4 D5 D6");
    if (gin) rommeState().upcardPasses = 2;
    cg.gs.lastDiscarder = 2;
  };
  const auto canastaTable = [](const char* hand) {
    CanastaTable t;
    t.start(4);
    t.put(1, hand);
    t.put(2, "C4 C5 C6");
    t.put(kCanastaStock, "D4 D5 D6 D7");
    for (int slot = 1; slot <= kPileCapacity; ++slot) pileCardAt(pileAt(1), slot).anim = TCardAnim{};
    canastaState().firstMeldMinimum = 50;
  };
  const Case cases[] = {
      {"Rommé: Auslegen of cards that are no meld", romme,
       [&] {
         rommeTable(false, "H7 H8 H9 CK SK HK D2 C4 S9");
         RommeTable::comeOut(1);
       },
       {1, 7, 8}, 79},
      {"Rommé: a first meld under the minimum", romme, [&] { rommeTable(false, "H7 H8 H9 CK SK HK D2 C4 S9"); },
       {4, 5, 6}, 79},
      {"Rommé: a lay-off onto a meld it does not fit", romme,
       [&] {
         rommeTable(false, "H7 H8 H9 CK SK HK D2 C4 S9");
         RommeTable::comeOut(1);
         layMeldOnPile(kRommeMeldPile, 2, cardtest::hand("C10 CJ CQ"));
       },
       {1}, kLayOff},
      {"Rommé: Fertig with several cards held up", romme,
       [&] {
         rommeTable(false, "H7 H8 H9 CK SK HK D2 C4 S9");
         RommeTable::comeOut(1);
       },
       {1, 7}, 0},
      {"Rommé: Fertig with the card just taken from the discard pile", romme,
       [&] {
         rommeTable(false, "H7 H8 H9 CK SK HK D2 C4 S9");
         RommeTable::comeOut(1);
         rommeState().cfdiscard = TCard{cardtest::hand("S9").k[0].t, cardtest::hand("S9").k[0].f, 0};
       },
       {9}, 0},
      {"Gin Rummy: Klopfen with too much deadwood", gin, [&] { rommeTable(true, "HA H2 H3 C7 S7 D7 C8 S9 D9 H4 CK"); },
       {}, 71},
      {"Gin Rummy: the knocker's Fertig over the limit", gin,
       [&] {
         rommeTable(true, "HA H2 H3 C7 S7 D7 C8 S9 D9 H4");
         TRommeState& r = rommeState();
         r.knocked = r.knockerDiscarded = 1;
         r.knocker = 1;
       },
       {}, 0},
      {"Gin Rummy: a lay-off onto the knocker's meld it does not fit", gin,
       [&] {
         rommeTable(true, "HA H2 H3 C7 S7 D7 C8 S9 D9 H4");
         TRommeState& r = rommeState();
         r.knocked = r.knockerDiscarded = r.opponentLaysOff = 1;
         r.knocker = 2;
         layMeldOnPile(kRommeMeldPile, 2, cardtest::hand("C10 CJ CQ"));
       },
       {10}, kLayOff},
      {"Canasta: Melden of cards of several ranks", canasta, [&] { canastaTable("CK SK D5 D9 C7"); }, {1, 2, 3},
       kCanastaAnswerMeld},
      {"Canasta: Melden with too many wild cards", canasta, [&] { canastaTable("CK CX H2 C2 D9 C7"); }, {1, 2, 3, 4},
       kCanastaAnswerMeld},
      {"Canasta: Melden of black threes with cards left", canasta, [&] { canastaTable("C3 S3 C3 D9 C7"); },
       {1, 2, 3}, kCanastaAnswerMeld},
      {"Canasta: Fertig after a first meld under the minimum", canasta,
       [&] {
         canastaTable("D9 C7 S8 HA");
         canastaState().pointsThisTurn = 30;
       },
       {}, 37},
      {"Canasta: a lay-off onto a meld it does not fit", canasta,
       [&] {
         canastaTable("D9 C7 S8 HA");
         CanastaTable::meld(1, "CK SK HK");
       },
       {1}, kLayOff},
      {"Canasta: Fertig with several cards held up", canasta, [&] { canastaTable("D9 C7 S8 HA"); }, {1, 2}, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.table();
    listen();
    TGameState& g = cg.gs;
    cg.setSeatKind(1, skLocal);
    g.phase = phPlay;
    g.akspieler = 1;
    g.stepState = 2;  // both games: the turn's question comes next
    step(c.game);
    ASSERT_EQ(g.decisionPending, kDecisionAwaited) << "seat 1 not asked";
    hold(c.game, {});
    const std::string idle = line;
    enabled.clear();
    hold(c.game, c.held);
    const int meldPile = c.game == canasta ? kCanastaMeldPile : kRommeMeldPile;
    const int cards = pileAt(1).count, laid = pileAt(meldPile).count;
    if (c.action != kLayOff) {
      const int button = buttonOf(c.action);
      // Not offered: the question line must say why.
      if (button == 0) {
        EXPECT_FALSE(line.empty()) << "answer " << c.action << " not offered and the line says nothing";
        continue;
      }
      if (enabled.count(button) && !enabled[button]) continue;  // disabled: told
      ASSERT_TRUE(cg.applyDecision(dkAnswer, 0, c.action)) << "answer " << c.action;
    } else {
      ASSERT_TRUE(cg.applyDecision(dkTakeCard, meldPile, 1));
    }
    for (int i = 0; i < 4 && g.decisionPending != kDecisionAwaited; ++i) step(c.game);
    ASSERT_EQ(g.decisionPending, kDecisionAwaited) << "not asked again";
    EXPECT_EQ(pileAt(1).count, cards) << "the action was taken, not refused";
    EXPECT_EQ(pileAt(meldPile).count, laid) << "the action was taken, not refused";
    EXPECT_FALSE(line.empty() || line == idle) << "refused with nothing said; the line reads \"" << line << "\"";
  }
}

}  // namespace
