// Schwimmen's questions as a table: the dealer's choice, the turn with and
// without knocking, and taking a table card.
#include <gtest/gtest.h>

#include "core/tests/questioncatalogue.h"
#include "games/schwimmen/schwimmen.h"

namespace {

using namespace questiontest;

std::function<void()> schwimmen(bool knocked) {
  return [knocked] {
    mod(gkSchwimmen).questions.build = schwimmenBuildQuestion;
    schwimmenRegion().knocked = knocked;
  };
}

const QCase kCases[] = {
    {"dealer", gkSchwimmen, 69, schwimmen(false), 0, 0, 1, {{"!Neue Karten", 69}, {"!Behalten", 0}}, 69},
    {"turn", gkSchwimmen, 70, schwimmen(false), 0, 1, 1, {{"!Schieben", 72}, {"!Klopfen", 71}}, 70},
    {"turnAll", gkSchwimmen, 76, schwimmen(false), 0, 1, 1,
     {{"!Schieben", 72}, {"!Klopfen", 71}, {"!Alle tauschen", 77}}, 70},
    // Once somebody has knocked, nobody knocks again.
    {"turnKnocked", gkSchwimmen, 70, schwimmen(true), 0, 1, 1, {{"!Schieben", 72}}, 70},
    {"turnAllKnocked", gkSchwimmen, 76, schwimmen(true), 0, 1, 1, {{"!Schieben", 72}, {"!Alle tauschen", 77}}, 70},
    {"take", gkSchwimmen, 75, schwimmen(false), 1, 0, 0, {}, 75, kSchwimmenTable},
};

KT_QUESTION_CATALOGUE(SchwimmenCatalogue, kCases);

}  // namespace
