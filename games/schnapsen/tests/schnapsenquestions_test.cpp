// Schnapsen's play question as a table: closing and exchanging are offered
// only to the leading seat while the talon is open.
#include <gtest/gtest.h>

#include "core/tests/questioncatalogue.h"
#include "games/schnapsen/schnapsen.h"

namespace {

using namespace questiontest;

// The returned setup runs after this call has ended, so both lambdas hold the view by value; a
// reference would dangle. The setup replaces the game's question builder with one fed from that
// fixed view.
std::function<void()> schnapsen(TSchnapsenQuestionView v, int trickCards) {
  return [v, trickCards] {
    mod(gkSchnapsen).questions.build = [v](TQuestionBlock& q, int question) {
      return schnapsenBuildQuestion(q, question, [v] { return v; });
    };
    setPile(12, cards(trickCards));
  };
}

// With no card on pile 12 the second flag brings answer 104 and the third 105; the first flag
// false, or one card there, drops both.
const QCase kCases[] = {
    {"sn103both", gkSchnapsen, 103, schnapsen({true, true, true, 3}, 0), 0, 1, 1,
     {{"! Talon sperren", 104}, {"! Trumpf tauschen", 105}}, 108},
    {"sn103exchange", gkSchnapsen, 103, schnapsen({true, false, true, 3}, 0), 0, 1, 1, {{"! Trumpf tauschen", 105}}, 106},
    {"sn103close", gkSchnapsen, 103, schnapsen({true, true, false, -1}, 0), 0, 1, 1, {{"! Talon sperren", 104}}, 107},
    {"sn103closed", gkSchnapsen, 103, schnapsen({false, true, true, 3}, 0), 0, 1, 0, {}, 103},
    {"sn103follows", gkSchnapsen, 103, schnapsen({true, true, true, 3}, 1), 0, 1, 0, {}, 103},
};

KT_QUESTION_CATALOGUE(SchnapsenCatalogue, kCases);

}  // namespace
