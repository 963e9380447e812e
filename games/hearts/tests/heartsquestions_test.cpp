// Hearts' questions as a table: the pass direction (told to the hint window
// by the local player's code) and the first trick.
#include <gtest/gtest.h>

#include "core/tests/questioncatalogue.h"
#include "games/hearts/hearts.h"

namespace {

using namespace questiontest;

std::function<void()> passing(int direction) {
  return [direction] {
    mod(gkHearts).questions.build = [direction](TQuestionBlock& q, int question) {
      THeartsQuestionView v;
      v.passDirection = direction;
      return heartsBuildQuestion(q, question, v);
    };
  };
}

const QCase kCases[] = {
    {"he116right", gkHearts, 116, passing(2), 0, 1, 1, {{B("f_hearts_rechts"), 116}}, 115, 1, -1, 1},
    {"he116left", gkHearts, 116, passing(1), 0, 1, 1, {{B("f_hearts_links"), 116}}, 114, 1, -1, 1},
    {"he116computer", gkHearts, 116, two(passing(1), seatOnTurn(3)), 0, 1, 1, {{B("f_hearts_links"), 116}}, 116, 3, -1, 1},
    {"he117first", gkHearts, 117, two(passing(1), handOf(1, 13)), 0, 1, 0, {}, 118},
    {"he117", gkHearts, 117, passing(1), 0, 1, 0, {}, 117},
};

KT_QUESTION_CATALOGUE(HeartsCatalogue, kCases);

}  // namespace
