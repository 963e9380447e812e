// Go Fish's questions as a table: whom to ask, "Geh fischen", handing over
// one or more cards and drawing from the stock or from nothing.
#include <gtest/gtest.h>

#include "core/tests/questioncatalogue.h"
#include "core/coreservices.h"
#include "games/gofish/gofish.h"
#include "platform/text.h"

namespace {

using namespace questiontest;

// The builder on the shared table (four seats, seat 1 on turn with ranks 1..5),
// playing clockwise, with a rank asked for by an asker (seat 3 unless told).
std::function<void()> gofish(int askedRank, int askedSeat = 0, int asker = 3) {
  return [askedRank, askedSeat, asker] {
    mod(gkGoFish).questions.build = gofishBuildQuestion;
    coreServices().shell.rankName = [](int rank) { return "R" + std::to_string(rank); };
    gofishRegion().gfDirection = 1;
    gofishRegion().gfAskedRank = askedRank;
    gofishRegion().gfAskedSeat = askedSeat;
    gofishRegion().gfAsker = asker;
  };
}

const QCase kCases[] = {
    // Only seats with cards can be asked, in the order of play; cards are selected until a seat is chosen.
    {"askSeats", gkGoFish, 118, two(gofish(0), two(handOf(2, 3), handOf(4, 2))), 0, 1, 1,
     {{"![f_gofish_frage] S2", 2}, {"![f_gofish_frage] S4", 4}}, 118, -1, -1, 1},
    // A seat chosen before a card: the line says whom the card will ask (the button left no trace).
    {"askChosen", gkGoFish, 118, two(gofish(0, 2), handOf(2, 3)), 0, 1, 1, {{"![f_gofish_frage] S2", 2}}, 118, -1, -1, 0,
     kt::cp("Sie fragen S2: Wählen Sie jetzt eine Karte des Rangs, nach dem Sie fragen.")},
    // Asked, the player reads who asks him for which rank over his answer.
    {"goFish", gkGoFish, 119, gofish(4), 0, 0, 1, {{A("f_say_gofish"), 119}}, 119, -1, -1, -1, "S3 fragt Sie nach: R4"},
    {"handOverOne", gkGoFish, 120, gofish(3, 1, 2), 0, 0, 1, {{A("f_gofish_givecard"), 120}}, 120, -1, -1, -1,
     "S2 fragt Sie nach: R3"},
    // The local player hands over several cards by selecting them.
    {"handOverMany", gkGoFish, 120, two(gofish(3), [] { setPile(1, {{3, 1, 0}, {3, 2, 0}, {5, 1, 0}}); }), 0, 0, 1,
     {{A("f_gofish_givecards"), 120}}, 123, -1, -1, -1, "S3 fragt Sie nach: R3"},
    {"handOverManyComputer", gkGoFish, 120,
     two(gofish(3), [] {
       cg.gs.akspieler = 2;
       setPile(2, {{3, 1, 0}, {3, 2, 0}});
     }),
     0, 0, 1, {{A("f_gofish_givecards"), 120}}, 120},
    {"draw", gkGoFish, 121, gofish(0), 1, 0, 1, {{A("f_gofish_drawcard"), 121}}, 121, kGoFishStock},
    {"drawNothing", gkGoFish, 121, two(gofish(0), handOf(kGoFishStock, 0)), 0, 0, 1, {{A("f_dialog_weiter"), 121}}, 124},
};

KT_QUESTION_CATALOGUE(GoFishCatalogue, kCases);

}  // namespace
