// Jass's questions as a table: the game kinds the rules allow, the slalom
// direction, the Weis announcements and the card to play.
#include <gtest/gtest.h>

#include "core/tests/questioncatalogue.h"
#include "games/jass/jass.h"

namespace {

using namespace questiontest;

std::function<void()> jass(TJassQuestionView v) {
  return [v] { mod(gkJass).questions.build = [v](TQuestionBlock& q, int question) { return jassBuildQuestion(q, question, v); }; };
}

const QCase kCases[] = {
    {"ja110", gkJass, 110, jass({.obenabe = true}), 0, 0, 1, join(kSuitsSp, L{{"! Obenabe", 15}, {"! Schieben", 72}}), 110},
    {"ja111", gkJass, 111, jass({.undenufe = true, .slalom = true}), 0, 0, 1,
     join(kSuitsSp, L{{"! Undenufe", 16}, {"! Slalom", 17}}), 110},
    {"ja112", gkJass, 112, jass({}), 0, 0, 1, {{"!Slalom Obenabe", 18}, {"!Slalom Undenufe", 19}}, 112},
    {"ja113", gkJass, 113, jass({.announcements = {{"!Dreiblatt", 20}, {"!Vierblatt", 50}}}), 0, 1, 1,
     {{"!Dreiblatt", 20}, {"!Vierblatt", 50}}, 113},
    {"ja114", gkJass, 114, jass({}), 0, 1, 1, {{"!Kein Weis mehr", 0}}, 114},
    {"ja115", gkJass, 115, jass({}), 0, 1, 0, {}, 115},
    {"ja47", gkJass, 47, jass({}), 0, 1, 0, {}, 47},
};

KT_QUESTION_CATALOGUE(JassCatalogue, kCases);

}  // namespace
