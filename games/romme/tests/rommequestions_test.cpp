// Rommé's and Gin Rummy's questions as a table: for each code the request
// flags, the answers with their codes, and the code stored in `question`.
#include <gtest/gtest.h>

#include "core/tests/questioncatalogue.h"
#include "games/romme/rommequestions.h"

namespace {

using namespace questiontest;

std::function<void()> gin(bool flag, int turn) {
  return [flag, turn] {
    mod(gkRomme).questions.build = [flag, turn](TQuestionBlock& q, int question) {
      return rommeBuildQuestion(q, question, flag, turn);
    };
  };
}

const QCase kCases[] = {
    {"ro71knock", gkRomme, 71, gin(true, 2), 0, 1, 1, {{A("f_ginrummy_klopfen"), 71}}, 71, 13, -1, 0},
    {"ro71early", gkRomme, 71, gin(true, 1), 0, 1, 0, {}, 70, 13, -1, 0},
    {"ro78gin", gkRomme, 78, gin(true, 0), 1, 0, 1, {{A("f_ginrummy_drawupcard"), 78}, {A("f_ginrummy_pass"), 43}}, 77, 13, 0},
    {"ro78", gkRomme, 78, gin(false, 0), 1, 0, 0, {}, 78, 11, 13},
    {"ro79", gkRomme, 79, gin(false, 0), 1, 1, 1, {{A("f_romme_auslegen"), 79}, {A("f_romme_fertig"), 0}}, 79, 12, -1, 1},
    {"ro80", gkRomme, 80, gin(false, 0), 0, 1, 0, {}, 80},
};

KT_QUESTION_CATALOGUE(RommeCatalogue, kCases);

}  // namespace
