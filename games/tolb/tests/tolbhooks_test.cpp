/*
 * Checks what Tolb answers when the shared card layer, the panel and the remark system ask about
 * the current game. Each test sets the phase, contract and hands through the state accessors,
 * calls one hook and reads either its result or what a callback recorded. The panel and
 * environment callbacks are replaced by lambdas that append to local lists, so the order and
 * number of calls can be checked as well as their values. State set in one step stays in force for
 * the next, so later steps in a test often rely on what earlier ones left behind.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "core/cards.h"
#include "games/tolb/tests/tolbfixture.h"
#include "platform/rng.h"

namespace tolbtest {
namespace {

using cardtest::text;

class TolbHooks : public TolbTest {
 protected:
  // No card is dealt twice, because the legality hook is given a card and no seat: the holder has
  // to follow from the card alone. With hearts as trump, seat 1 has one spade, one diamond and two
  // trumps (HA and CJ), seat 2 has no clubs, and seat 3 has just clubs and a diamond.
  void SetUp() override {
    TolbTest::SetUp();
    play(tgHearts);
    deal(1, "S7 HA D8 CJ");
    deal(2, "SK SQ H7 DA");
    deal(3, "C7 C8 C9 D7");
    tolbPhase() = 4;
  }
  // Fills the trick list alone; neither the trick pile nor the cards by seat are touched. An empty
  // string means nobody has led yet.
  static void lead(const char* cards) { tolbState().trickList = hand(cards); }
};

TEST_F(TolbHooks, LegalCardFollowsTheLedSuitOfTheHoldersHand) {
  struct Case { uint8_t phase; const char* led; const char* cardText; bool legal; } cases[] = {
      {4, "SA", "S7", true},   // follows spades
      {4, "SA", "HA", false},  // a trump while spades can be followed
      {4, "SA", "CJ", false},  // the jack is a trump, not a spade
      {4, "H10", "HA", true},  // trump led: trumps ...
      {4, "H10", "CJ", true},  // ... jacks included
      {4, "H10", "S7", false},
      {4, "", "D8", true},     // leading: any card
      {4, "CA", "SK", true},   // seat 2 holds no clubs: any card
      {4, "CA", "C7", true},   // seat 3 must follow clubs
      {4, "CA", "D7", false},
      {7, "SA", "HA", true},   // widow and declaration: every card
      {6, "SA", "D8", true},
      {1, "SA", "D8", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.led) + " / " + c.cardText);
    tolbPhase() = c.phase;
    lead(c.led);
    EXPECT_EQ(tolbLegalCard(card(c.cardText)), c.legal);
  }
}

TEST_F(TolbHooks, PushingRoundRefusesJacksUnlessAllowed) {
  play(tgRamsch);
  tolbPhase() = 9;
  lead("SA");  // the trick does not count while pushing
  // Seat 1 still holds S7, so in phase 4 the led SA would rule out both of these cards.
  EXPECT_TRUE(tolbLegalCard(card("D8")));
  EXPECT_TRUE(tolbLegalCard(card("HA")));
  EXPECT_FALSE(tolbLegalCard(card("CJ")));
  tolbOptions().pushJacks = 1;
  EXPECT_TRUE(tolbLegalCard(card("CJ")));
}

TEST_F(TolbHooks, PickGateAndMayPlayOn) {
  EXPECT_TRUE(tolbMayPlayOn(card("S7"), card("DA")));
  for (uint8_t phase : {1, 4, 5, 8, 9}) {
    tolbPhase() = phase;
    EXPECT_FALSE(tolbAnyCardSelectable()) << int(phase);
  }
  for (uint8_t phase : {6, 7}) {
    tolbPhase() = phase;
    EXPECT_TRUE(tolbAnyCardSelectable());
  }
  // The loop above got a refusal in this same phase, so the running tutorial alone turns the
  // answer round.
  tolbPhase() = 4;
  tolbEnv().tutorialRunning = [] { return true; };
  EXPECT_TRUE(tolbAnyCardSelectable());
}

TEST_F(TolbHooks, HandOpenOnlyForAnOuvertDeclarer) {
  // The rows for seat 1 differ in showOwn alone, which shows that the declarer at seat 1 needs the
  // request while the computer seats do not.
  struct Case { uint8_t phase; int declarer; uint8_t level; int seat; bool showOwn; bool open; } cases[] = {
      {4, 2, tlOuvert, 2, false, true},   // a computer declarer shows from the start of play
      {5, 2, tlOuvert, 2, false, true},
      {8, 3, tlOuvert, 3, false, true},
      {7, 2, tlOuvert, 2, false, false},  // not before play
      {4, 2, tlOuvert, 3, false, false},  // only the declarer
      {4, 2, tlSchwarzAnnounced, 2, false, false},
      {4, 1, tlOuvert, 1, false, false},  // the human's own hand only on request
      {4, 1, tlOuvert, 1, true, true},
  };
  for (const Case& c : cases) {
    tolbPhase() = c.phase;
    tolbGame().declarer = c.declarer;
    tolbGame().level = c.level;
    EXPECT_EQ(tolbHandOpen(c.seat, c.showOwn), c.open) << int(c.phase) << " seat " << c.seat;
  }
  setCurrentGameKind(gkSchafkopf);
  EXPECT_FALSE(tolbHandOpen(2, false));
}

TEST_F(TolbHooks, DeckHoldsTheThirtyTwoCardsShuffledFromTheSeed) {
  kt::seedRandom(7);
  tolbBuildDeck();
  const TSpieler& pile = pileAt(kTolbWidowPile);
  ASSERT_EQ(pile.count, 32);
  std::set<std::pair<int, int>> seen;
  for (int i = 1; i <= 32; ++i) {
    const TCard c = pileCardAt(pile, i).code;
    EXPECT_TRUE(c.t >= 1 && c.t <= 8 && c.f >= 1 && c.f <= 4);
    seen.insert({c.t, c.f});
  }
  // Eight ranks times four suits make 32 pairs. With each code in range, 32 different pairs mean
  // that no card is missing or doubled.
  EXPECT_EQ(seen.size(), 32u);
  // The text is copied now because the next build refills this same pile, which the reference
  // above also names.
  const std::string first = text(pile.hand);
  // Building draws from the generator, so it must be seeded again to repeat the order.
  kt::seedRandom(7);
  tolbBuildDeck();
  EXPECT_EQ(text(pileAt(kTolbWidowPile).hand), first);
  kt::seedRandom(8);
  tolbBuildDeck();
  EXPECT_NE(text(pileAt(kTolbWidowPile).hand), first);
}

TEST_F(TolbHooks, TrickRemarks) {
  std::vector<std::tuple<int, int, int, int, int>> said;
  tolbEnv().comment = [&](int seat, int family, int importance, int a, int b) {
    said.emplace_back(seat, family, importance, a, b);
  };
  // The last column carries the step reached, positive for kind 1 and negative for kind 2: 20 and
  // 23 give 1, 24 gives 2, 29 of kind 2 gives -2, and 30 gives 3. An importance of 0 marks a row
  // where no remark may come.
  struct Case { int type; int kind; int value; int importance; int last; } cases[] = {
      {tgHearts, 1, 19, 0, 0},   // below 20: nothing
      {tgHearts, 1, 20, 58, 1},
      {tgHearts, 1, 23, 58, 1},
      {tgHearts, 1, 24, 70, 2},
      {tgGrand, 2, 29, 70, -2},
      {tgGrand, 1, 30, 82, 3},
      {tgNull, 1, 30, 0, 0},     // not in Null ...
      {tgRamsch, 2, 35, 0, 0},   // ... nor in a Ramsch
  };
  for (const Case& c : cases) {
    said.clear();
    play(c.type);
    tolbTrickRemark(c.kind, 2, c.value);
    if (c.importance == 0) {
      EXPECT_TRUE(said.empty()) << c.value;
      continue;
    }
    ASSERT_EQ(said.size(), 1u) << c.value;
    EXPECT_EQ(said[0], std::make_tuple(2, 0, c.importance, c.value, c.last));
  }
  // Doubling levels, never while the human is on turn.
  tolbAkspieler() = 2;
  said.clear();
  for (int level = 1; level <= 4; ++level) tolbTrickRemark(3, 3, level);
  ASSERT_EQ(said.size(), 4u);
  EXPECT_EQ(std::get<2>(said[0]), 70);
  EXPECT_EQ(std::get<2>(said[1]), 85);
  EXPECT_EQ(std::get<2>(said[2]), 92);
  EXPECT_EQ(std::get<2>(said[3]), 96);
  EXPECT_EQ(std::get<1>(said[3]), 2);
  tolbAkspieler() = 1;
  said.clear();
  tolbTrickRemark(3, 3, 1);
  EXPECT_TRUE(said.empty());
  // In a network game a remote human's seat says nothing.
  play(tgHearts);
  tolbEnv().netActive = [] { return true; };
  tolbEnv().netSeatStatus = [](int seat) { return seat == 2 ? 1 : 0; };
  tolbTrickRemark(1, 2, 30);
  EXPECT_TRUE(said.empty());
  // Same kind and value as the silent call for seat 2, so that silence came from the seat's status
  // and not from the game or the points. Seat 1 is still on turn here, which mutes the doubling
  // remarks but not this kind.
  tolbTrickRemark(1, 3, 30);
  EXPECT_EQ(said.size(), 1u);
}

TEST_F(TolbHooks, HandButtonsShowThePlayableCards) {
  // Slots count from 1, hence the extra element. The -1 tells a slot that was never reported from
  // one that was reported hidden.
  std::vector<int> visible(kTolbCardButtons + 1, -1);
  int redraws = 0;
  tolbPanel().cardButton = [&](int slot, bool v) { visible[size_t(slot)] = v; };
  tolbPanel().redraw = [&] { ++redraws; };
  tolbEnv().askingForCard = [] { return true; };
  lead("SA");
  tolbHandButtons();
  // Seat 1 holds S7 HA D8 CJ: only the Seven follows spades.
  EXPECT_EQ(visible[1], 1);
  EXPECT_EQ(visible[2], 0);
  EXPECT_EQ(visible[3], 0);
  EXPECT_EQ(visible[4], 0);
  EXPECT_EQ(visible[5], 0);  // no card: hidden
  EXPECT_EQ(visible[kTolbCardButtons], 0);
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(pileCardAt(pileAt(kTolbWidowPile), 2).place.pos.a3, 50.0f);
  // Not asked for a card: nothing may be picked; laying away: everything.
  tolbEnv().askingForCard = [] { return false; };
  tolbHandButtons();
  EXPECT_EQ(visible[1], 0);
  // The question for a card still answers no, and SA is still led; the phase alone opens all four
  // cards.
  tolbPhase() = 7;
  tolbHandButtons();
  EXPECT_EQ(visible[1] + visible[2] + visible[3] + visible[4], 4);
}

TEST_F(TolbHooks, GameTypeAndSeatMarkers) {
  std::vector<int> markers;
  std::vector<std::tuple<int, int, bool>> seats;
  tolbPanel().showTypeMarker = [&](int t) { markers.push_back(t); };
  tolbPanel().seatMarker = [&](int s, int p, bool v) { seats.emplace_back(s, p, v); };
  // Hiding is reported as marker 0, not by leaving the call out, so every row expects exactly one
  // call. The two Grand rows differ in stage alone: 3 still hides the marker, 4 shows it.
  struct Case { uint8_t phase; int32_t stage; int type; int marker; } cases[] = {
      {6, 2, tgHearts, 0}, {1, 0, tgHearts, 0}, {7, 3, tgGrand, 0}, {7, 4, tgGrand, tgGrand},
      {4, 4, tgNull, tgNull}, {4, 4, tgRamsch, tgRamsch}, {4, 4, tgAllPassed, 0}, {4, 4, tgNone, 0},
  };
  for (const Case& c : cases) {
    markers.clear();
    tolbPhase() = c.phase;
    tolbStepCounter() = c.stage;
    tolbGame().gameType = c.type;
    tolbShowGameType();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0], c.marker) << int(c.phase) << " " << c.type;
  }
  // Bidding: only the seat on turn; the last deal's game marker is gone.
  tolbPhase() = 6;
  tolbAkspieler() = 2;
  tolbGame().gameType = tgSpades;
  seats.clear();
  markers.clear();
  tolbUpdatePanel();
  EXPECT_EQ(seats, (std::vector<std::tuple<int, int, bool>>{{1, 0, false}, {2, 0, true}, {3, 0, false}}));
  EXPECT_EQ(markers, std::vector<int>{0});
  // Play: the declarer's marker shows the game, hidden again in a Ramsch.
  tolbPhase() = 4;
  tolbGame().declarer = 3;
  tolbGame().gameType = tgSpades;
  seats.clear();
  markers.clear();
  tolbUpdatePanel();
  EXPECT_TRUE(markers.empty()) << "play keeps the game's marker";
  // Three calls for the seats come first and the declarer's game marker is the fourth, hence index
  // 3 below.
  ASSERT_EQ(seats.size(), 4u);
  EXPECT_EQ(seats[3], std::make_tuple(3, int(tgSpades), true));
  tolbGame().gameType = tgRamsch;
  tolbGame().ramsch = 1;
  seats.clear();
  tolbUpdatePanel();
  EXPECT_FALSE(std::get<2>(seats[3]));
}

// Where no panel shows a marker (self-play) it is left empty and skipped.
TEST_F(TolbHooks, MarkersLeftEmptyAreSkipped) {
  std::vector<int> markers;
  tolbPanel().showTypeMarker = [&](int t) { markers.push_back(t); };
  tolbPanel().seatMarker = nullptr;
  tolbPhase() = 6;
  tolbUpdatePanel();
  tolbShowGameType();
  // One zero comes from the panel update and one from the direct call, both made while bidding.
  EXPECT_EQ(markers, (std::vector<int>{0, 0}));
  tolbPanel().showTypeMarker = nullptr;
  tolbPhase() = 4;
  tolbGame().declarer = 3;
  // Calling an empty std::function throws std::bad_function_call, so a missing check would show up
  // here. Phase 4 with a declarer set takes the update to the declarer's marker too.
  EXPECT_NO_THROW(tolbUpdatePanel());
  EXPECT_NO_THROW(tolbShowGameType());
}

TEST_F(TolbHooks, TrickCardsLieAtTheirSeatsSpots) {
  // The x of each spot encodes its seat, so 30 below means seat 3.
  tolbEnv().trickspot = [](int seat, int) { return TPlacement{float(seat) * 10, 0, 0, 0, 0, float(seat)}; };
  // Listed by seat: SK from seat 1, HA from seat 2, S7 from seat 3. The trick pile is in playing
  // order instead, so a card's spot has to be found by matching it against this list.
  tolbState().trickBySeat = hand("SK HA S7");
  TSpieler& trick = pileAt(kTolbTrickPile);
  trick.hand = hand("S7 SK");  // seat 3 led, seat 1 followed
  handtopile(trick);
  trick.homePlacement = TPlacement{1, 2, 3, 0, 0, 0};
  tolbPlaceTrickCards();
  EXPECT_EQ(pileCardAt(trick, 1).place.pos.x, 30.0f);
  EXPECT_EQ(pileCardAt(trick, 1).place.pos.z, -97.0f);
  // The second card lies at seat 1's spot, its z greater by 0.5 than that of the card played
  // before it.
  EXPECT_EQ(pileCardAt(trick, 2).place.pos.x, 10.0f);
  EXPECT_EQ(pileCardAt(trick, 2).place.pos.z, -96.5f);
  const TSpieler& last = pileAt(kTolbLastTrickPile);
  // The test gave this placement to the trick pile alone; the last-trick pile must have taken it
  // over, as both home and shown placement.
  EXPECT_EQ(last.homePlacement.x, 1.0f);
  EXPECT_EQ(last.shownPlacement.z, 3.0f);
  EXPECT_FLOAT_EQ(tolbTrickLayerStep(), 0.3f);
}

}  // namespace
}  // namespace tolbtest
