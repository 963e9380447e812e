// Doppelkopf's questions as a table: "Gesund" or "Vorbehalt", solo or
// Hochzeit, the solo types with the optional jack-and-queen solo, and the
// card request without an announcement.
#include <gtest/gtest.h>

#include "core/cardnames.h"
#include "core/cards.h"
#include "core/tests/questioncatalogue.h"
#include "games/doppelkopf/doppelkopf.h"

namespace {

using namespace questiontest;

std::function<void()> doppelkopf(bool hochzeit = false, bool jackQueenSolo = false) {
  return [=] {
    mod(gkDoppelkopf).questions.build = doppelkopfBuildQuestion;
    TDoppelkopfRegion& r = doppelkopfRegion();
    r = TDoppelkopfRegion{};
    r.seats[0].hochzeitOffered = hochzeit;
    r.options.allowJackQueenSolo = jackQueenSolo;
    rankNames[1][rkJack] = "Bube";
    rankNames[1][rkQueen] = "Dame";
  };
}

const L kSolos = join(kSuits, L{{"!Buben", dgJackSolo}, {"!Damen", dgQueenSolo}, {"!Fleischlos", dgFleischlos}});

const QCase kCases[] = {
    {"health", gkDoppelkopf, 66, doppelkopf(), 0, 0, 1, {{A("f_tolb_gesund"), 66}, {A("f_tolb_vorbehalt"), 84}}, 66},
    {"reservation", gkDoppelkopf, 84, doppelkopf(), 0, 0, 1, {{"!Solo", 86}}, 84},
    {"reservationHochzeit", gkDoppelkopf, 84, doppelkopf(true), 0, 0, 1, {{"!Solo", 86}, {"!Hochzeit", 87}}, 84},
    {"solo", gkDoppelkopf, 88, doppelkopf(), 0, 0, 1, kSolos, 88},
    {"soloJackQueen", gkDoppelkopf, 88, doppelkopf(false, true), 0, 0, 1,
     join(kSolos, L{{"!Bu.-Damen", dgJackQueenSolo}}), 88},
    // Five cards left: too late for any announcement, so the card comes alone.
    {"cardLate", gkDoppelkopf, 47, doppelkopf(), 0, 1, 0, {}, 47},
};

KT_QUESTION_CATALOGUE(DoppelkopfCatalogue, kCases);

}  // namespace
