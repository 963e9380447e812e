// Blackjack's questions as a table: the stake, and drawing with and without
// the offer to double.
#include <gtest/gtest.h>

#include "core/tests/questioncatalogue.h"
#include "games/blackjack/blackjack.h"

namespace {

using namespace questiontest;

std::function<void()> blackjack(TBlackjackQuestionView v) {
  return [v] {
    mod(gkBlackjack).questions.build = [v](TQuestionBlock& q, int question) { return blackjackBuildQuestion(q, question, v); };
  };
}

class BlackjackCatalogue : public ::testing::TestWithParam<QCase> {
 protected:
  void SetUp() override {
    catalogueSetUp();
    blackjack({})();
  }
};

TEST_P(BlackjackCatalogue, FlagsAnswersAndStoredCode) { expectCatalogueRow(GetParam()); }

const QCase kCases[] = {
    {"bj106", gkBlackjack, 106, blackjack({"5 $", false}), 0, 0, 1, {{"![f_dialog_bet]5 $[f_dialog_setzen]", 0}}, 106},
    {"bj107double", gkBlackjack, 107, blackjack({"", true}), 0, 0, 1,
     {{A("f_dialog_verdoppeln"), 109}, {A("f_dialog_karteziehen"), 75}, {A("f_dialog_keinekarte"), 37}}, 109},
    {"bj107", gkBlackjack, 107, nullptr, 0, 0, 1, {{A("f_dialog_karteziehen"), 75}, {A("f_dialog_keinekarte"), 37}}, 107},
};

INSTANTIATE_TEST_SUITE_P(AllCodes, BlackjackCatalogue, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<QCase>& info) { return std::string(info.param.name); });

}  // namespace
