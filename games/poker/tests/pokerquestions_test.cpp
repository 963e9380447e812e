// Poker's questions as a table: the betting answers with nothing or something
// to call, and the pot shown after a hand.
#include <gtest/gtest.h>

#include "core/tests/questioncatalogue.h"
#include "games/poker/poker.h"

namespace {

using namespace questiontest;

std::function<void()> poker(int32_t toCall, int32_t chips = -1) {
  return [toCall, chips] {
    mod(gkPoker).questions.build = [toCall, chips](TQuestionBlock& q, int question) {
      TPokerQuestionView v;
      v.toCall = toCall;
      v.chips = chips;
      v.raiseAmount = 20;
      v.actionWord = [](int w) { return "W" + std::to_string(w); };
      v.moneyText = [](int32_t a) { return std::to_string(a) + " $"; };
      v.potText = "Pott";
      return pokerBuildQuestion(q, question, v);
    };
  };
}

const QCase kCases[] = {
    {"po98call", gkPoker, 98, poker(10), 0, 0, 1, {{"!W3", 43}, {"!W2 10 $", 99}, {"!W0 20 $", 100}, {"!W4", 101}}, 98},
    // Short of the call: the answer names the all-in it becomes, and no
    // raise is offered (there is nothing left to raise with), also with just
    // the call in hand.
    {"po98short", gkPoker, 98, poker(2800, 2200), 0, 0, 1, {{"!W3", 43}, {"!W2 2200 $", 99}}, 98},
    {"po98exact", gkPoker, 98, poker(2800, 2800), 0, 0, 1, {{"!W3", 43}, {"!W2 2800 $", 99}}, 98},
    // One chip beyond the call still raises.
    {"po98above", gkPoker, 98, poker(2800, 2801), 0, 0, 1,
     {{"!W3", 43}, {"!W2 2800 $", 99}, {"!W0 20 $", 100}, {"!W4", 101}}, 98},
    {"po98check", gkPoker, 98, poker(0), 0, 0, 1, {{"!W3", 43}, {"!W2", 42}, {"!W0 20 $", 100}, {"!W4", 101}}, 98},
    {"po102", gkPoker, 102, poker(0), 0, 0, 1, {{A("f_dialog_weiter"), 37}}, 102, -1, -1, -1, "Pott"},
};

KT_QUESTION_CATALOGUE(PokerCatalogue, kCases);

}  // namespace
