// Schafkopf's questions as a table: declaring to play, giving way, the game
// type with its rule switches and outbidding, the suit with the called-ace
// rule, Tout, Kontra and the card request.
#include <gtest/gtest.h>

#include "core/tests/questioncatalogue.h"
#include "games/schafkopf/schafkopf.h"

namespace {

using namespace questiontest;

const std::function<void()> schafkopf = [] {
  mod(gkSchafkopf).questions.build = schafkopfBuildQuestion;
  schafkopfRegion() = TSchafkopfRegion{};
};

// All four Ober and all four Unter: a hand for "Sie" with no plain suit to call.
const std::function<void()> sieHand = [] {
  setPile(1, {{4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {5, 1, 0}, {5, 2, 0}, {5, 3, 0}, {5, 4, 0}});
};

const std::function<void()> allRules = [] {
  TSchafkopfOptions& o = schafkopfRegion().options;
  o.allowTout = o.allowFarbgeier = o.allowFarbwenz = o.allowBettel = o.allowSie = 1;
};

std::function<void()> bidders(int count, int firstSeat, int topSeat, uint8_t topType) {
  return [=] {
    TSchafkopfRegion& r = schafkopfRegion();
    r.bidders = count;
    r.firstBidder = firstSeat;
    r.topSeat = topSeat;
    r.topGame.type = topType;
  };
}

template <class... F>
std::function<void()> all(F... steps) {
  return [=] { (steps(), ...); };
}

const QCase kCases[] = {
    {"play", gkSchafkopf, 93, schafkopf, 0, 0, 1, {{"!Spielen", 93}, {A("f_dialog_weiter"), 37}}, 93},
    {"playAfterOne", gkSchafkopf, 93, all(schafkopf, bidders(1, 3, 3, sgRufspiel)), 0, 0, 1,
     {{"!Auch spielen", 93}, {A("f_dialog_weiter"), 37}}, 93, -1, -1, -1, "S3 will spielen"},
    {"playAfterTwo", gkSchafkopf, 93, all(schafkopf, bidders(2, 3, 2, sgWenz)), 0, 0, 1,
     {{"!Auch spielen", 93}, {A("f_dialog_weiter"), 37}}, 93, -1, -1, -1, "S2: Wenz"},
    {"giveWay", gkSchafkopf, 97, schafkopf, 0, 0, 1, {{A("f_tolb_spielansagen"), 96}, {A("f_tolb_passen"), 43}}, 97},
    // Every rule on and a Sie hand: no suit to call, so no Rufspiel.
    {"typeAllRules", gkSchafkopf, 92, all(schafkopf, allRules, sieHand), 0, 0, 1,
     {{"!Sie", 1}, {"!Farbsolo", 2}, {"!Wenz", 3}, {"!Geier", 4}, {"!Farbwenz", 5}, {"!Farbgeier", 6}, {"!Bettel", 7}},
     92},
    // The first to declare may still pass; the switched-off games are gone.
    {"typeFirstDeclarer", gkSchafkopf, 92, all(schafkopf, [] { schafkopfRegion().bidCount = 1; }), 0, 0, 1,
     {{"!Passen", 43}, {"!Farbsolo", 2}, {"!Wenz", 3}, {"!Geier", 4}}, 92},
    // After another seat declared a Wenz only what outbids it stays, the lower games in their Tout forms.
    {"typeOverAWenz", gkSchafkopf, 92, all(schafkopf, allRules, sieHand, bidders(2, 2, 2, sgWenz)), 0, 0, 1,
     {{"!Sie", 1}, {"!Farbsolo", 2}, {"!Wenz-Tout", 3}, {"!Geier-Tout", 4}, {"!Farbwenz-Tout", 5}, {"!Farbgeier-Tout", 6}},
     92},
    {"suit", gkSchafkopf, 91, schafkopf, 0, 0, 1, kSuits, 91},
    // A Rufspiel calls only a suit held without its ace; hearts are trumps.
    {"suitCalledAce", gkSchafkopf, 91,
     all(schafkopf,
         [] {
           schafkopfRegion().seats[1].wish.type = sgRufspiel;
           setPile(1, {{1, 1, 0}, {8, 2, 0}, {2, 2, 0}, {3, 3, 0}});
         }),
     0, 0, 1, {{"!Kreuz", 1}}, 91},
    {"tout", gkSchafkopf, 94, schafkopf, 0, 0, 1, {{"!Tout", 94}, {"!Normal", 95}}, 94},
    {"kontra", gkSchafkopf, 44, schafkopf, 0, 0, 1, {{B("f_tolb_kontra"), 1}, {B("f_tolb_keinkontra"), -1}}, 44},
    {"card", gkSchafkopf, 47, schafkopf, 0, 1, 0, {}, 47},
};

KT_QUESTION_CATALOGUE(SchafkopfCatalogue, kCases);

}  // namespace
