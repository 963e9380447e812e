// Canasta's questions as a table: for each code (and what the meld question
// reads of the seat on turn) the request flags, the answers with their codes,
// and the code stored in `question`.
#include <gtest/gtest.h>

#include "core/tests/questioncatalogue.h"
#include "games/canasta/canasta.h"

namespace {

using namespace questiontest;

std::function<void()> canasta(TCanastaQuestionView v) {
  return [v] {
    mod(gkCanasta).questions.build = [v](TQuestionBlock& q, int question) {
      return canastaBuildQuestion(q, question, [v] { return v; });
    };
  };
}

const QCase kCases[] = {
    {"ca81", gkCanasta, 81, canasta({.mayTakeDiscard = true}), 1, 0, 0, {}, 81, 11, 13},
    {"ca81closed", gkCanasta, 81, canasta({}), 1, 0, 0, {}, 81, 11, 0},
    {"ca82finish", gkCanasta, 82, canasta({.minimum = 50, .sideHasCanasta = true}), 1, 1, 1,
     {{A("f_canasta_melden"), 82}, {A("f_canasta_neubeginnen"), 83}, {A("f_canasta_fertig"), 37}}, 82, 12, -1, 1,
     "!0[f_dialog_von]50[f_canasta_mindestpunkt]"},
    {"ca82mustlay", gkCanasta, 82, canasta({.secondFlag = true, .mustLay = TCard{8, 3, 0}}), 1, 1, 1,
     {{A("f_canasta_melden"), 82}, {A("f_canasta_neubeginnen"), 83}}, 82, 12, -1, 1,
     "! - [f_canasta_bitte_legen]Herz 8"},
    {"ca82short", gkCanasta, 82,
     canasta({.firstMeldFlag = true, .pointsLaid = 30, .minimum = 50, .needsFirstMeld = true}), 1, 1, 1,
     {{A("f_canasta_melden"), 82}, {A("f_canasta_neubeginnen"), 83}}, 82, 12, -1, 1,
     "!30[f_dialog_von]50[f_canasta_mindestpunkt]"},
    {"ca125", gkCanasta, 125, canasta({}), 1, 1, 1,
     {{A("f_canasta_neubeginnen"), 83}, {A("f_romme_auslegen"), 79}, {A("f_romme_fertig"), 0}}, 125, 12, -1, 1},
};

KT_QUESTION_CATALOGUE(CanastaCatalogue, kCases);

}  // namespace
