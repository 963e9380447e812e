// A click on the table's piles that the draw question makes no move of is
// turned away with the reason: the discard pile the player may not take, the
// melds before a card is drawn. Every card of the table takes a pick, so the
// game must not read such a click as a draw from the stock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "games/canasta/tests/canastafixture.h"
#include "platform/text.h"

namespace {

using canastatest::CanastaTest;
using cardtest::hand;

class CanastaRefusals : public CanastaTest {
 protected:
  // Seat 1, a person at this screen, asked to draw.
  void askToDraw(const char* pile, const char* cards, bool sideMelded) {
    start(2);
    cg.setSeatKind(1, skLocal);
    cg.setSeatKind(2, skComputer);
    put(kCanastaStock, "C4 S4 H6 D6 C8");
    put(kCanastaDiscard, pile);
    put(1, cards);
    if (sideMelded) {
      meld(1, "C5 S5 H5");
      firstMeldDoneOf(st(), 1) = 1;
    }
    turnStart(1);
    cg.buildQuestion(kCanastaDrawQuestion);
    cg.gs.decisionPending = kDecisionAwaited;
    coreServices().shell.tellRefusal = [this](const std::string& text) { line = text; };
    line.clear();
  }
  std::string line;
};

TEST_F(CanastaRefusals, TheDiscardPileRefusedSaysWhy) {
  struct Case {
    const char* pile;
    const char* hand;
    bool sideMelded;
    const char* says;  // part of the line (UTF-8)
  };
  const Case cases[] = {
      {"C7 D9", "CK HK S8 C8 S4", true, "nur nehmen, wenn Sie seine oberste Karte sofort auslegen"},
      {"C7 SX SK", "CK SX D9 C8 S4", true, "eingefroren: Sie brauchen zwei natürliche Karten"},
      {"C7 SK C3", "C3 S3 D9 C8 S4", true, "schwarze Drei obenauf sperrt"},
      {"C7 SK SX", "CK HK D9 C8 S4", true, "wilde Karte"},
      {"C7 SK", "CK HK D9 C8 S4", false, "Punkte für die erste Meldung nicht"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pile) + " / " + c.hand);
    askToDraw(c.pile, c.hand, c.sideMelded);
    ASSERT_EQ(cg.gs.q.takeFrom2, 0) << "the pile is offered";
    std::vector<unsigned char> before(sizeof(cg.gs));
    std::memcpy(before.data(), &cg.gs, sizeof(cg.gs));
    EXPECT_FALSE(cg.applyDecision(dkTakeCard, kCanastaDiscard, pileAt(kCanastaDiscard).count))
        << "the click made a move";
    EXPECT_NE(line.find(kt::cp(c.says)), std::string::npos) << "the line says \"" << kt::cp1252ToUtf8(line) << "\"";
    EXPECT_EQ(std::memcmp(before.data(), &cg.gs, sizeof(cg.gs)), 0) << "the game's state changed";
    EXPECT_EQ(pileAt(1).count, hand(c.hand).anz);
    EXPECT_EQ(pileAt(kCanastaStock).count, 5);

    // The question is still open for the stock.
    line.clear();
    EXPECT_TRUE(cg.applyDecision(dkTakeCard, kCanastaStock, pileAt(kCanastaStock).count));
    EXPECT_EQ(line, "");
  }
}

// A meld clicked before a card is drawn, the discard pile once one is.
TEST_F(CanastaRefusals, APileNotDrawnFromNowSaysWhy) {
  askToDraw("C7 D9", "CK HK S8 C8 S4", true);
  EXPECT_FALSE(cg.applyDecision(dkTakeCard, kCanastaMeldPile, 1)) << "the click made a move";
  EXPECT_NE(line.find("Ziehen Sie zuerst eine Karte vom Stock"), std::string::npos) << line;

  cg.buildQuestion(kCanastaMeldQuestion);
  cg.gs.decisionPending = kDecisionAwaited;
  line.clear();
  EXPECT_FALSE(cg.applyDecision(dkTakeCard, kCanastaDiscard, 2)) << "the click made a move";
  EXPECT_NE(line.find("schon gezogen"), std::string::npos) << line;
}

}  // namespace
