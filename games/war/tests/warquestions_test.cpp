// War's questions as a table: going on, and turning the next card.
#include <gtest/gtest.h>

#include "core/tests/questioncatalogue.h"
#include "games/war/war.h"

namespace {

using namespace questiontest;

const std::function<void()> war = [] { mod(gkWar).questions.build = warBuildQuestion; };

const QCase kCases[] = {
    {"wa37", gkWar, 37, war, 0, 0, 1, {{A("f_dialog_weiter"), 37}}, 37},
    {"wa124", gkWar, 124, two(war, seatOnTurn(2)), 1, 1, 1, {{A("f_gofish_drawcard"), 124}}, 124, 2},
};

KT_QUESTION_CATALOGUE(WarCatalogue, kCases);

}  // namespace
