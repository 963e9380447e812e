// War's questions as a table: going on, and turning the next card.
#include <gtest/gtest.h>

#include "core/tests/questioncatalogue.h"
#include "games/war/war.h"

namespace {

using namespace questiontest;

class WarCatalogue : public ::testing::TestWithParam<QCase> {
 protected:
  void SetUp() override {
    catalogueSetUp();
    mod(gkWar).questions.build = warBuildQuestion;
  }
};

TEST_P(WarCatalogue, FlagsAnswersAndStoredCode) { expectCatalogueRow(GetParam()); }

const QCase kCases[] = {
    {"wa37", gkWar, 37, nullptr, 0, 0, 1, {{A("f_dialog_weiter"), 37}}, 37},
    {"wa124", gkWar, 124, seatOnTurn(2), 1, 1, 1, {{A("f_gofish_drawcard"), 124}}, 124, 2},
};

INSTANTIATE_TEST_SUITE_P(AllCodes, WarCatalogue, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<QCase>& info) { return std::string(info.param.name); });

}  // namespace
