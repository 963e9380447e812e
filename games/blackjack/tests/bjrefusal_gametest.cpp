// A click on the deck makes no move at Blackjack's table, neither while the
// stake is asked nor while the player may draw: the deck deals by itself.
// The player is told what to do instead, not met with silence.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/tests/corefixture.h"
#include "games/blackjack/tests/bjfixture.h"
#include "platform/text.h"

namespace {

using bjtest::BlackjackTest;

TEST_F(BlackjackTest, ADeckClickedSaysWhatToDoInstead) {
  struct Case {
    const char* name;
    bool siebzehnUndVier;
    int question;
    const char* says;  // part of the line (UTF-8)
  };
  const Case cases[] = {
      {"Blackjack: the stake asked", false, kBjQuestionStake, "Setzen Sie zuerst Ihren Einsatz"},
      {"17 und 4: the stake asked", true, kBjQuestionStake, "Setzen Sie zuerst Ihren Einsatz"},
      {"Blackjack: a card or none", false, kBjQuestionPlay, "mit \"Karte\""},
      {"Blackjack: doubling offered", false, kBjAnswerDouble, "mit \"Karte\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetCore();
    setCurrentGameKind(gkBlackjack);
    cg.header.gameKind = gkBlackjack;
    registerBlackjackModule();
    variant(c.siebzehnUndVier);
    cg.setSeatKind(1, skLocal);
    for (int s = 2; s <= 4; ++s) cg.setSeatKind(s, skComputer);
    deal(11, "SA H6 D10 C2 C9");
    cg.gs.akspieler = 1;
    cg.gs.q.question = c.question;
    cg.gs.q.takeAllowed = 0;
    cg.gs.decisionPending = kDecisionAwaited;
    std::string line;
    coreServices().shell.tellRefusal = [&line](const std::string& text) { line = text; };
    std::vector<unsigned char> before(sizeof(cg.gs));
    std::memcpy(before.data(), &cg.gs, sizeof(cg.gs));
    EXPECT_TRUE(cg.refuseClick(dkTakeCard, 11, pileAt(11).count)) << "nothing told";
    EXPECT_NE(line.find(kt::cp(c.says)), std::string::npos) << "the line says \"" << kt::cp1252ToUtf8(line) << "\"";
    EXPECT_EQ(std::memcmp(before.data(), &cg.gs, sizeof(cg.gs)), 0) << "the game's state changed";
  }
  setCurrentGameKind(gkNone);
}

}  // namespace
