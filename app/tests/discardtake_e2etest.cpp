// Rommé and Gin Rummy in the real window at 640 x 480, by real pointer moves
// and clicks: the discard pile lies half under the hand fan there, and the
// player draws from the stock or the discard pile. The pointer over the
// visible part of the discard's top card picks it, and a click takes that
// card into the hand. Gin Rummy's offered open card stands clear of the
// answer row while the player decides. Kept as screenshots/discard_*.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

#include "app/tests/walkwindow.h"

namespace {

using namespace std::chrono_literals;
using namespace walk;

// The top card of a table pile as the report lists it; rank 0 when none.
Card topOf(const Report& r, int pile) {
  Card top;
  const auto it = r.tableCards.find(pile);
  if (it == r.tableCards.end()) return top;
  std::istringstream in(it->second);
  for (std::string code; in >> code;)
    if (std::sscanf(code.c_str(), "%d.%d", &top.suit, &top.rank) != 2) top = {};
  return top;
}

int held(const Report& r, const Card& c) {
  int n = 0;
  for (const Card& h : r.cards) n += h.suit == c.suit && h.rank == c.rank;
  return n;
}

bool onTurn(const Report& r) {
  return r.value(kPlayState) == 1 && r.value(kSeat) == 1 && r.ask.waiting && r.handKnown();
}

// The game's start name.
class DiscardTake : public WalkWindow, public ::testing::WithParamInterface<std::string> {
 protected:
  DiscardTake() : WalkWindow("discard_" + GetParam() + "_", 640, 480) {}
};

TEST_P(DiscardTake, PointerOverTheVisiblePartOfTheTopCardTakesItIntoTheHand) {
  start("take", {}, {"KARTENTISCH_START=" + GetParam()});
  ASSERT_FALSE(HasFatalFailure());
  pointAway();
  ASSERT_FALSE(HasFatalFailure());
  // The draw from either pile; Gin Rummy's offered open card is passed on
  // the way, once it was seen clear of the answer row.
  bool offerSeen = false;
  const auto drawAsked = [](const Report& r) {
    return onTurn(r) && r.ask.take && r.ask.takeFrom == 11 && r.ask.takeFrom2 == 13 && topOf(r, 13).rank > 0;
  };
  const auto offered = [](const Report& r) {
    return onTurn(r) && r.ask.take && r.ask.takeFrom == 13 && r.element("ingame", "!Passen") > 0 && r.fading == 0;
  };
  for (int round = 0; round < 3 && !drawAsked(report()); ++round) {
    ASSERT_TRUE(until([&](const Report& r) { return drawAsked(r) || offered(r); }, 180s)) << tail();
    if (!offered(report())) break;
    // Placed once the cards lie still: the report's pile place skips the row's buttons.
    ASSERT_TRUE(until([](const Report& r) { return r.piles.count(13) && r.piles.at(13).x >= 0; }, 20s))
        << "the offered card shows no part beside the answer row and the hand\n" << tail();
    const Report r = report();
    const Dialog* row = r.dialog("ingame");
    ASSERT_NE(row, nullptr);
    const PileSpot s = r.piles.at(13);
    const int take = r.element("ingame", "!Karte aufnehmen"), pass = r.element("ingame", "!Passen");
    ASSERT_GT(take, 0);
    // The card's visible part lies beside or above the row, not between its buttons.
    for (int e : {take, pass}) {
      const Element& b = row->elements.at(e);
      const bool inside = s.x >= px(b.x) && s.x < px(b.x + b.w) && s.y >= py(b.y) && s.y < py(b.y + b.h);
      EXPECT_FALSE(inside) << "the offered card is picked under \"" << b.caption << "\"";
    }
    if (!offerSeen) shot("offered");
    offerSeen = true;
    click("ingame", pass);
    ASSERT_FALSE(HasFatalFailure());
    pointAway();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(until([](const Report& r) { return r.value(kSeat) != 1 || !r.ask.waiting || r.ask.takeFrom != 13; },
                      30s))
        << tail();
  }
  ASSERT_TRUE(until(drawAsked, 180s)) << "never asked to draw from the stock or the discard pile\n" << tail();
  ASSERT_TRUE(until([](const Report& r) { return r.piles.count(13) > 0; }, 20s)) << tail();
  const Report asked = report();
  const PileSpot s = asked.piles.at(13);
  ASSERT_GE(s.x, 0) << "no visible part of the discard's top card is picked\n" << tail();
  const Card top = topOf(asked, 13);
  const int count = asked.handCount, before = held(asked, top);

  pointTo(s.x, s.y);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(until([](const Report& r) { return r.hoverPile == 13; }, 20s))
      << "the pointer at " << s.x << " " << s.y << " does not pick the discard pile\n" << tail();
  shot("hovered");
  clickHere();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(until([&](const Report& r) { return r.handCount == count + 1 && held(r, top) == before + 1; }, 30s))
      << "the discard's top card " << top.suit << "." << top.rank << " did not land in the hand\n" << tail();
  pointAway();
  shot("taken");
}

INSTANTIATE_TEST_SUITE_P(Games, DiscardTake, ::testing::Values("rummy", "ginrummy"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
