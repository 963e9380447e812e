// Blackjack's questions as a table: the stake, and drawing with and without
// the offer to double.
#include <gtest/gtest.h>

#include "core/tests/questioncatalogue.h"
#include "games/blackjack/blackjack.h"

namespace {

using namespace questiontest;

// Both lambdas hold the view by value, so the builder left in the module's hooks doesn't depend on
// the argument's lifetime.
std::function<void()> blackjack(TBlackjackQuestionView v) {
  return [v] {
    mod(gkBlackjack).questions.build = [v](TQuestionBlock& q, int question) { return blackjackBuildQuestion(q, question, v); };
  };
}

// A view whose second field is true puts a button answering 109 ahead of the two on question 107,
// and that row ends in 109 instead of 107.
const QCase kCases[] = {
    {"bj106", gkBlackjack, 106, blackjack({"5 $", false}), 0, 0, 1, {{"![f_dialog_bet]5 $[f_dialog_setzen]", 0}}, 106},
    {"bj107double", gkBlackjack, 107, blackjack({"", true}), 0, 0, 1,
     {{A("f_dialog_verdoppeln"), 109}, {A("f_dialog_karteziehen"), 75}, {A("f_dialog_keinekarte"), 37}}, 109},
    {"bj107", gkBlackjack, 107, blackjack({}), 0, 0, 1, {{A("f_dialog_karteziehen"), 75}, {A("f_dialog_keinekarte"), 37}}, 107},
};

KT_QUESTION_CATALOGUE(BlackjackCatalogue, kCases);

}  // namespace
