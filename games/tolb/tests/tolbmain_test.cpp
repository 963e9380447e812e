// The Tolb main step on scripted deals: the bidding (the Vorhand alone, the
// hold sequence, a bidder with no bid left), the widow (Hand, Rum, laying
// away and taking back), no game, the Kontra levels in every order, the
// Ramsch pushing round, giving up with and without the vote, a card a
// computer seat cannot play, and the early ends.
//
// Seats: the dealer is seat 3 (Hinterhand), so seat 1 is the Vorhand and
// seat 2 the Mittelhand; unscripted questions get random legal answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "table/movequeue.h"
#include "games/tolb/tests/tolbfixture.h"
#include "games/tolb/tests/tolbmain_driver.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbeval.h"
#include "games/tolb/tolbhooks.h"
#include "games/tolb/tolbmain.h"
#include "games/tolb/tolbrules.h"
#include "platform/text.h"

namespace tolbmain {
namespace {

using cardtest::hand;

// Mittelhand (2) bids 18, the Vorhand (1) and the Hinterhand (3) pass: seat 2 declares.
const std::vector<Scripted> kSeat2Declares = {{48, 2, 41}, {49, 1, 43}, {48, 3, 43}};

// The first script is taken by value, so shared constants such as kSeat2Declares stay as they are.
std::vector<Scripted> operator+(std::vector<Scripted> a, const std::vector<Scripted>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The questions of a kind, in the order they were put.
std::vector<Asked> only(const std::vector<Asked>& asked, std::set<int> questions) {
  std::vector<Asked> out;
  for (const Asked& a : asked)
    if (questions.count(a.question)) out.push_back(a);
  return out;
}

// decide() sets the question of a used entry to -1, so a non-negative one was never reached. An
// empty script counts as used.
bool scriptUsed(const TolbTable& t) {
  return std::all_of(t.script.begin(), t.script.end(), [](const Scripted& s) { return s.question < 0; });
}

// Reports every failure without stopping the test. As each script entry must be used, a test may
// not list answers to questions that its deal never puts.
void expectSound(const TolbTable& t) {
  for (const std::string& f : t.failures) ADD_FAILURE() << f;
  EXPECT_TRUE(scriptUsed(t)) << "a scripted decision was never asked for";
  for (const DealRecord& d : t.deals) {
    EXPECT_EQ(d.cards, 32);
    EXPECT_EQ(d.augen, 120);
  }
}

// ---- Deal ------------------------------------------------------------------------------

TEST(TolbMainDeal, TenCardsEachTwoForTheWidowThePacketsStartAfterTheDealer) {
  struct Case {
    bool quick, counterClockwise;
    int firstServed;  // the dealer is seat 3; 0: every hand at once
  };
  // With the dealer in seat 3 the first packet goes to seat 1, or to seat 2 when dealt
  // counter-clockwise. The quick deal serves all hands in one step, so it has no first seat to
  // check.
  for (const Case& c : {Case{false, false, 1}, Case{false, true, 2}, Case{true, false, 0}, Case{true, true, 0}}) {
    SCOPED_TRACE(c.quick * 10 + c.counterClockwise);
    TolbTable t;
    t.quickDeal = c.quick;
    t.counterClockwise = c.counterClockwise;
    int firstServed = 0, framesDealing = 0;
    // Phase 1 is the dealing; the hook runs after every frame, so it catches the first seat that
    // holds cards and counts the frames spent there.
    t.afterFrame = [&] {
      if (cg.gs.phase != 1) return;
      ++framesDealing;
      for (int seat = 1; seat <= 3 && firstServed == 0; ++seat)
        if (pileAt(seat).count > 0) firstServed = seat;
    };
    bool checked = false;
    t.beforeDecision = [&](int, int) {
      // Only the first decision is checked, because the hands and the widow pile change once play
      // goes on.
      if (checked) return;
      checked = true;
      for (int seat = 1; seat <= 3; ++seat) {
        EXPECT_EQ(pileAt(seat).count, 10);
        // The hands are saved for the bidding.
        EXPECT_EQ(pileAt(seat + 3).count, 10);
        for (int i = 1; i <= 10; ++i) EXPECT_TRUE(sameCard(pileCardAt(pileAt(seat), i).code, pileCardAt(pileAt(seat + 3), i).code));
      }
      EXPECT_EQ(pileAt(kTolbWidowPile).count, 2);
      EXPECT_EQ(pileAt(kTolbDealWidowPile).count, 0);
      EXPECT_EQ(cg.gs.akspieler, 2);  // the Mittelhand is asked first
    };
    ASSERT_TRUE(t.play(1, 17)) << t.why();
    expectSound(t);
    EXPECT_TRUE(checked);
    if (c.firstServed) {
      EXPECT_EQ(firstServed, c.firstServed);
    }
    // Eleven packet steps, or one step for all hands at once.
    EXPECT_EQ(framesDealing, c.quick ? 2 : 12);
  }
}

// ---- Bidding ---------------------------------------------------------------------------

TEST(TolbMainBidding, VorhandBidsAloneAfterBothOthersPass) {
  TolbTable t;
  t.script = {{48, 2, 43}, {48, 3, 43}, {48, 1, 41}, {50, 1, 45}, {55, 1, 11}, {56, 1, 1}};
  int offeredToVorhand = 0;
  t.beforeDecision = [&](int seat, int question) {
    // The bid on offer stands one place before nextIndex, which has already moved on when the
    // question is put.
    if (seat == 1 && question == 48) offeredToVorhand = tolbBidTable().values[tolbBidTable().nextIndex - 1];
  };
  ASSERT_TRUE(t.play(1, 11)) << t.why();
  expectSound(t);
  EXPECT_EQ(offeredToVorhand, 18);
  // Seat 1 gets the bidding question only after both others have passed, and as nobody is left to
  // hold against it, the widow question 50 follows at once.
  const std::vector<Asked> first(t.asked.begin(), t.asked.begin() + 4);
  EXPECT_EQ(first, (std::vector<Asked>{{2, 48}, {3, 48}, {1, 48}, {1, 50}}));
  const DealRecord& d = t.deals.front();
  EXPECT_EQ(d.declarer, 1);
  EXPECT_EQ(d.currentBid, 18);
  EXPECT_EQ(d.bidReached, 18);
  EXPECT_EQ(d.tricks, 10);
}

TEST(TolbMainBidding, AllPassedEndsWithoutPlayOrBecomesARamsch) {
  for (bool ramsch : {false, true}) {
    SCOPED_TRACE(ramsch);
    TolbTable t;
    t.options = [ramsch](TTolbOptions& o) { o.bockRamschOn = o.ramschIfNoBid = ramsch ? 1 : 0; };
    // The three passes are the same in both runs, so the options alone decide between a deal that
    // is passed in and a Ramsch.
    t.script = {{48, 2, 43}, {48, 3, 43}, {48, 1, 43}};
    ASSERT_TRUE(t.play(1, 12)) << t.why();
    expectSound(t);
    const DealRecord& d = t.deals.front();
    if (!ramsch) {
      EXPECT_EQ(d.gameType, tgAllPassed);
      EXPECT_EQ(d.tricks, 0);
      // All hands are still full: 30 cards here and 2 in the widow make up the deck.
      EXPECT_EQ(d.handCards, 30);
    } else {
      // A Ramsch without the pushing round, played from the Vorhand.
      EXPECT_EQ(d.gameType, tgRamsch);
      EXPECT_EQ(d.ramsch, 1);
      EXPECT_EQ(d.pushRamsch, 0);
      // None of the pushing questions 66 and 67 nor the widow questions 50 and 60 may come up; the
      // first card is asked of seat 1, since there is no declarer.
      EXPECT_TRUE(only(t.asked, {66, 67, 50, 60}).empty());
      EXPECT_EQ(only(t.asked, {58}).front().seat, 1);
    }
  }
}

// Seat 2 bids 18 and seat 1 holds it. Seat 2 passes at 20, so seat 3 is offered the same 20 and
// takes it; seat 1 passes, and seat 3 declares at 20.
TEST(TolbMainBidding, HoldSequenceBringsTheHinterhandInAboveTheBid) {
  TolbTable t;
  t.script = {{48, 2, 41}, {49, 1, 42}, {48, 2, 43}, {48, 3, 41}, {49, 1, 43}};
  std::vector<int> offered;
  t.beforeDecision = [&](int, int question) {
    if (question == 48) offered.push_back(tolbBidTable().values[tolbBidTable().nextIndex - 1]);
  };
  ASSERT_TRUE(t.play(1, 13)) << t.why();
  expectSound(t);
  const std::vector<Asked> bidding = only(t.asked, {48, 49});
  EXPECT_EQ(bidding, (std::vector<Asked>{{2, 48}, {1, 49}, {2, 48}, {3, 48}, {1, 49}}));
  // 20 appears twice because a declined bid stays on offer for the next bidder.
  EXPECT_EQ(offered, (std::vector<int>{18, 20, 20}));
  EXPECT_EQ(t.deals.front().declarer, 3);
  EXPECT_EQ(t.deals.front().currentBid, 20);
}

// Once seat 1 has passed at 18, seat 2 changes from bidding to holding: seat 3 bids 20, seat 2
// holds it with answer 42, seat 3 passes at the next offer, and seat 2 declares at 20.
TEST(TolbMainBidding, AHolderWhoPassesLeavesTheBidderToFaceTheHinterhand) {
  TolbTable t;
  t.script = {{48, 2, 41}, {49, 1, 43}, {48, 3, 41}, {49, 2, 42}, {48, 3, 43}};
  ASSERT_TRUE(t.play(1, 14)) << t.why();
  expectSound(t);
  EXPECT_EQ(only(t.asked, {48, 49}), (std::vector<Asked>{{2, 48}, {1, 49}, {3, 48}, {2, 49}, {3, 48}}));
  EXPECT_EQ(t.deals.front().declarer, 2);
  EXPECT_EQ(t.deals.front().currentBid, 20);
}

TEST(TolbMainBidding, TheBidStepperNamesTheBidWhenItMayBeSaid) {
  struct Case {
    int stepIndex, bid;
  };
  // Index 5 of the table is 24; an index below the offered bid (the automatic move sends 0) keeps 18.
  for (const Case& c : {Case{5, 24}, Case{0, 18}, Case{99, 18}}) {
    SCOPED_TRACE(c.stepIndex);
    TolbTable t;
    // The switch is set after the table has saved the module, so the destructor resets it with the
    // rest and it does not reach the next case.
    gameModule(gkTolb)->questions.tolbBidStepOn = [] { return true; };
    // The last field of the first entry goes along with the bid answer as the stepper's index.
    // Index 5 raises the bid to 24, while 0 and 99 leave it at the offered 18.
    t.script = {{48, 2, 41, 2, c.stepIndex}, {49, 1, 43}, {48, 3, 43}, {50, 2, 45}, {55, 2, 11}, {56, 2, 1}};
    ASSERT_TRUE(t.play(1, 15)) << t.why();
    expectSound(t);
    EXPECT_EQ(t.deals.front().currentBid, c.bid);
    EXPECT_EQ(t.deals.front().declarer, 2);
  }
}

TEST(TolbMainBidding, ABidderWithNoHigherBidLeftPassesAtOnce) {
  TolbTable t;
  t.script = {{48, 2, 41}, {49, 1, 42}, {50, 1, 45}, {55, 1, 11}, {56, 1, 1}};
  t.beforeDecision = [](int seat, int question) {
    // Seat 2 is offered the highest bid of the table.
    if (seat == 2 && question == 48) {
      // The change is made before the answer is applied, so seat 2's bid is judged against it. The
      // bid becomes 216, seat 1 holds it, and with nothing higher to offer seat 2 is not asked
      // again.
      tolbRegion().currentBid = 204;
      tolbBidTable().nextIndex = tolbBidTable().count;
    }
  };
  ASSERT_TRUE(t.play(1, 16)) << t.why();
  expectSound(t);
  EXPECT_EQ(only(t.asked, {48, 49, 50}), (std::vector<Asked>{{2, 48}, {1, 49}, {1, 50}}));
  EXPECT_EQ(t.deals.front().declarer, 1);
  EXPECT_EQ(t.deals.front().currentBid, 216);
}

// ---- Widow and declaration ------------------------------------------------------------------

TEST(TolbMainWidow, HandSkipsLayingAwayAndKeepsTheDealtWidow) {
  TolbTable t;
  t.script = kSeat2Declares + std::vector<Scripted>{{50, 2, 45}, {55, 2, 1}, {56, 2, 1}};
  ASSERT_TRUE(t.play(1, 21)) << t.why();
  expectSound(t);
  EXPECT_TRUE(only(t.asked, {53, 54}).empty());
  const DealRecord& d = t.deals.front();
  EXPECT_EQ(d.hand, 1);
  ASSERT_EQ(d.widow.anz, 2);
  ASSERT_EQ(d.dealtWidow.anz, 2);
  // The widow at the end must match the copy made before the declaration, in order as well as in
  // cards, because a Hand game leaves it untouched.
  for (int i = 1; i <= 2; ++i) EXPECT_TRUE(sameCard(handAt(d.widow, i), handAt(d.dealtWidow, i)));
  EXPECT_EQ(d.tricks, 10);
}

TEST(TolbMainWidow, TakingTheWidowLaysTwoCardsAwayWithTakeBack) {
  TolbTable t;
  // One card laid, taken back, then two laid; "Fertig" with one card is not enough.
  t.script = kSeat2Declares + std::vector<Scripted>{{50, 2, 51},     {54, 2, 0, 0}, {54, 2, 1, 3}, {54, 2, 0, 0},
                                                     {54, 2, 53, 2}, {54, 2, 0, 0}, {53, 2, 53},   {55, 2, 2}};
  ASSERT_TRUE(t.play(1, 22)) << t.why();
  expectSound(t);
  // Question 54 comes five times: lay, take back, lay, a refused finish with one card, lay. With
  // two cards away the question becomes 53, and only its answer leads on to the declaration.
  EXPECT_EQ(only(t.asked, {53, 54, 55}),
            (std::vector<Asked>{{2, 54}, {2, 54}, {2, 54}, {2, 54}, {2, 54}, {2, 53}, {2, 55}}));
  const DealRecord& d = t.deals.front();
  EXPECT_EQ(d.hand, 0);
  EXPECT_EQ(d.widow.anz, 2);
  EXPECT_EQ(d.gameType, tgSpades);
  EXPECT_EQ(d.tricks, 10);
}

TEST(TolbMainWidow, RumShowsTheWidowForThreeStepsThenTheDeclarerTakesIt) {
  TolbTable t;
  t.options = [](TTolbOptions& o) { o.withRum = 1; };
  t.script = kSeat2Declares + std::vector<Scripted>{{60, 2, 46}, {55, 2, 3}};
  // A set is used because several frames may show the same counter value. The values 0 to 3 stand
  // for the opening of the widow and the three steps after it.
  std::set<int> openSteps;
  int shownCards = 0;
  t.afterFrame = [&] {
    if (cg.gs.phase == 7 && cg.gs.stepState == 5 && pileAt(kTolbTrickPile).count == 2) {
      openSteps.insert(cg.gs.seatCounter);
      shownCards = pileAt(kTolbTrickPile).count;
    }
  };
  ASSERT_TRUE(t.play(1, 23)) << t.why();
  expectSound(t);
  EXPECT_EQ(openSteps, (std::set<int>{0, 1, 2, 3}));
  // The counter is written only while exactly two cards lie there, so a 0 here would mean that the
  // widow was never seen open.
  EXPECT_EQ(shownCards, 2);
  const DealRecord& d = t.deals.front();
  EXPECT_EQ(d.widowShown, 1);
  // Laying away is left to the random player, who may take a card back and so be asked more often;
  // exactly two questions hold for this seed.
  EXPECT_EQ(only(t.asked, {54}).size(), 2u);
  EXPECT_EQ(d.tricks, 10);
}

TEST(TolbMainWidow, RumAfterAPlannedHandGameIsNoHandGame) {
  // A computer declarer plans Hand and Schneider before it looks at the
  // widow, then shows it (Rum) and takes it up: the game is neither Hand nor
  // announced, so no announcement is asked after the suit game is named.
  TolbTable t;
  t.options = [](TTolbOptions& o) { o.withRum = 1; };
  t.script = kSeat2Declares + std::vector<Scripted>{{60, 2, 46}, {55, 2, 3}};
  t.beforeDecision = [](int seat, int question) {
    if (seat == 2 && question == 60) {
      // The plan is put in just before the answer is applied, so the step that shows the widow is
      // what has to take Hand and the announcement back.
      tolbGame().hand = 1;
      tolbGame().level = tlSchneiderAnnounced;
    }
  };
  ASSERT_TRUE(t.play(1, 23)) << t.why();
  // An announcement is asked only in a Hand game, so an empty list shows that the planned Hand was
  // gone by the time hearts was named.
  EXPECT_TRUE(only(t.asked, {56}).empty());
  const DealRecord& d = t.deals.front();
  EXPECT_EQ(d.widowShown, 1);
  EXPECT_EQ(d.hand, 0);
  EXPECT_NE(d.level, tlSchneiderAnnounced);
  EXPECT_EQ(d.gameType, tgHearts);
  EXPECT_EQ(d.tricks, 10);
}

// Answer 14 to question 55 declares no game. The deal ends without a trick, but its value still
// needs a game: Null if the hand was judged so, and Grand if there was no judgement.
TEST(TolbMainWidow, NoGameIsValuedByTheJudgedGameOrGrand) {
  for (int32_t judged : {int32_t(tgNull), int32_t(tgNone)}) {
    SCOPED_TRACE(judged);
    TolbTable t;
    t.script = kSeat2Declares + std::vector<Scripted>{{50, 2, 51}, {55, 2, 14}};
    t.beforeDecision = [&](int seat, int question) {
      // The judgement is written into the hand at seat 2's bidding question, well before the
      // declaration that reads it.
      if (seat == 2 && question == 48) tolbSetHandGameType(pileAt(2).hand, judged);
    };
    ASSERT_TRUE(t.play(1, 24)) << t.why();
    expectSound(t);
    const DealRecord& d = t.deals.front();
    EXPECT_EQ(d.gameType, tgNone);
    EXPECT_EQ(d.tricks, 0);
    EXPECT_EQ(d.overbidGameType, judged == tgNull ? tgNull : tgGrand);
  }
}

// Follows the answers to the announcement question through to the recorded level. question55 holds
// the game that is named, and answer the reply to the question after it.
TEST(TolbMainWidow, LevelAnswersOfAHandGame) {
  struct Case {
    int question55, answer, level;
  };
  for (const Case& c : {Case{1, 1, tlNormal}, Case{1, 2, tlSchneiderAnnounced}, Case{11, 3, tlSchwarzAnnounced},
                        Case{11, 4, tlOuvert}, Case{10, 4, tlOuvert}, Case{10, 1, tlNormal}}) {
    SCOPED_TRACE(c.answer);
    TolbTable t;
    // Null has an announcement question of its own, 57; the other games use 56. Answer 4 means
    // ouvert in both.
    const int levelQuestion = c.question55 == tgNull ? 57 : 56;
    t.script = kSeat2Declares + std::vector<Scripted>{{50, 2, 45}, {55, 2, c.question55}, {levelQuestion, 2, c.answer}};
    ASSERT_TRUE(t.play(1, 25)) << t.why();
    expectSound(t);
    EXPECT_EQ(t.deals.front().level, c.level);
    EXPECT_EQ(t.deals.front().gameType, c.question55);
  }
}

// The player's hand lies in the order of the game he declared while he is
// asked what he announces, as it will in play: a Hand game's hand lay as
// dealt, in the Grand order, unless the pointer had passed over the answer.
TEST(TolbMainWidow, ThePlayersHandLiesInTheDeclaredOrderWhileHeAnnounces) {
  struct Case {
    const char* name;
    std::vector<Scripted> widow;
    int gameType, levelQuestion;
  };
  const std::vector<Scripted> hand = {{50, 1, 45}};
  // The two entries for 54 lay away the first legal card each time, and 53 finishes. This hand is
  // not a Hand game, yet Null still asks for an announcement.
  const std::vector<Scripted> taken = {{50, 1, 51}, {54, 1, 0, 0}, {54, 1, 0, 0}, {53, 1, 53}};
  for (const Case& c : {Case{"Hand, hearts", hand, tgHearts, 56}, Case{"Hand, Grand", hand, tgGrand, 56},
                        Case{"Hand, Null", hand, tgNull, 57}, Case{"widow taken, Null", taken, tgNull, 57}}) {
    SCOPED_TRACE(c.name);
    TolbTable t;
    // Seat 1 is made declarer because the test is about the player's own hand: both others pass
    // and seat 1 bids alone.
    t.script = std::vector<Scripted>{{48, 2, 43}, {48, 3, 43}, {48, 1, 41}} + c.widow +
               std::vector<Scripted>{{55, 1, c.gameType}, {c.levelQuestion, 1, 1}};
    const auto order = [](const THand& h) {
      std::string s;
      for (int i = 1; i <= h.anz; ++i) s += std::to_string(handAt(h, i).t) + "/" + std::to_string(handAt(h, i).f) + " ";
      return s;
    };
    std::string shown, sorted;
    t.beforeDecision = [&](int seat, int question) {
      if (seat != 1 || question != c.levelQuestion) return;
      // The pile's cards as they lie, read without touching the hand list.
      TSpieler& own = pileAt(1);
      // piletohand overwrites the hand list from the cards on the pile, so the list is kept and
      // put back; otherwise looking would alter the deal under test.
      const THand kept = own.hand;
      piletohand(own);
      THand lying = own.hand;
      own.hand = kept;
      shown = order(lying);
      // The sorted copy is the expected order. Both strings come from the same cards, so they
      // differ only if the pile lay in another order than the declared game's.
      handsort(lying, c.gameType);
      sorted = order(lying);
    };
    ASSERT_TRUE(t.play(1, 11)) << t.why();
    expectSound(t);
    // Without this check two empty strings would compare equal and the test would pass although
    // the question never came.
    ASSERT_FALSE(sorted.empty()) << "the player was never asked to announce";
    EXPECT_EQ(shown, sorted);
  }
}

// ---- Kontra -----------------------------------------------------------------------------

struct KontraCase {
  // One path through the Kontra levels. An answer of -1 declines, and an accepted answer equals
  // the level it sets, so kontra holds the highest accepted answer: 1, 2, 3 and 4 in turn give 4.
  const char* name;
  int rules;  // 1 Kontra only, 2 with Re, 3 up to Hirsch
  std::vector<Scripted> answers;
  std::vector<Asked> asked;
  int kontra;
};

// Declarer 2; the first defender asked is seat 3, the other seat 1.
const KontraCase kKontraCases[] = {
    {"KontraOnlyNoRe", 1, {{44, 3, 1}}, {{3, 44}}, 1},
    {"BothDecline", 1, {{44, 3, -1}, {44, 1, -1}}, {{3, 44}, {1, 44}}, 0},
    {"SecondDefenderSaysKontra", 1, {{44, 3, -1}, {44, 1, 1}}, {{3, 44}, {1, 44}}, 1},
    {"ReEndsWithoutSup", 2, {{44, 3, 1}, {63, 2, 2}}, {{3, 44}, {2, 63}}, 2},
    {"UpToHirsch", 3, {{44, 3, 1}, {63, 2, 2}, {64, 3, 3}, {65, 2, 4}}, {{3, 44}, {2, 63}, {3, 64}, {2, 65}}, 4},
    {"ReDeclined", 3, {{44, 3, 1}, {63, 2, -1}}, {{3, 44}, {2, 63}}, 1},
    {"SupOfferedToTheOtherDefender",
     3,
     {{44, 3, 1}, {63, 2, 2}, {64, 3, -1}, {64, 1, 3}, {65, 2, -1}},
     {{3, 44}, {2, 63}, {3, 64}, {1, 64}, {2, 65}},
     3},
    {"SecondDefenderAlreadyAsked",
     3,
     {{44, 3, -1}, {44, 1, 1}, {63, 2, 2}, {64, 1, -1}},
     {{3, 44}, {1, 44}, {2, 63}, {1, 64}},
     2},
};

class TolbMainKontra : public ::testing::TestWithParam<KontraCase> {};

TEST_P(TolbMainKontra, LevelsAreAskedInTurn) {
  const KontraCase& c = GetParam();
  // Each path is run with the question before the first card and again after the first trick; the
  // order of the seats and the final level must be the same.
  for (bool afterDeclaration : {true, false}) {
    SCOPED_TRACE(afterDeclaration);
    TolbTable t;
    t.options = [&](TTolbOptions& o) {
      o.kontraOn = 1;
      // Exactly one of the three options is set per case, so each limit is tested by itself.
      o.kontraOnly = c.rules == 1;
      o.kontraRe = c.rules == 2;
      o.kontraAll = c.rules == 3;
      o.kontraAfterDeclaration = afterDeclaration;
    };
    t.script = kSeat2Declares + std::vector<Scripted>{{50, 2, 51}, {55, 2, 1}} + c.answers;
    int cardsBeforeKontra = -1, firstTrickWinner = 0;
    t.beforeDecision = [&](int, int question) {
      // Only the first Kontra question is noted. The -1 start value tells a question never put
      // from one put before any card was played.
      if (question == 44 && cardsBeforeKontra < 0) {
        cardsBeforeKontra = tolbState().playedCards.anz;
        firstTrickWinner = tolbRegion().trickLeader;
      }
    };
    ASSERT_TRUE(t.play(1, 31)) << t.why();
    expectSound(t);
    EXPECT_EQ(only(t.asked, {44, 63, 64, 65}), c.asked);
    EXPECT_EQ(t.deals.front().kontra, c.kontra);
    // Play starts (or goes on) with the Vorhand, or the winner of the first trick.
    const std::vector<Asked> plays = only(t.asked, {58});
    EXPECT_EQ(cardsBeforeKontra, afterDeclaration ? 0 : 3);
    if (afterDeclaration) {
      EXPECT_EQ(plays.front().seat, 1);
    } else {
      // The first three play questions fill the first trick, so index 3 is the lead to the second,
      // which belongs to the winner noted when Kontra was asked.
      EXPECT_EQ(plays[3].seat, firstTrickWinner);
    }
  }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Orders, TolbMainKontra, ::testing::ValuesIn(kKontraCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Ramsch pushing round -------------------------------------------------------------------

TEST(TolbMainRamsch, GrandHandQuestionsThenThePushingRound) {
  TolbTable t;
  t.options = [](TTolbOptions& o) {
    o.bockRamschOn = 1;
    o.ramschRounds = 1002;
    o.ramschGrandHand = o.jungfrauAllowed = 1;
    o.pushJacks = 0;
  };
  // Each seat first declines the Grand Hand with 66. Then seats 1 and 3 take cards up with 51,
  // while seat 2 answers 45 and leaves them, which gives the pushCount of 1. Laying away in
  // between is random.
  t.script = {{66, 1, 66}, {66, 2, 66}, {66, 3, 66}, {67, 1, 51}, {68, 1, 0}, {67, 2, 45}, {68, 2, 0},
              {67, 3, 51}, {68, 3, 0}};
  bool jackPushed = false;
  t.afterFrame = [&] {
    // The takers lay away on pile 11; with "Buben schieben" off no jack goes there.
    if (cg.gs.phase == 9 && cg.gs.stepState == 4)
      for (int i = 1; i <= pileAt(kTolbWidowPile).count; ++i)
        jackPushed = jackPushed || pileCardAt(pileAt(kTolbWidowPile), i).code.t == rkJack;
  };
  ASSERT_TRUE(t.play(1, 41)) << t.why();
  expectSound(t);
  EXPECT_EQ(only(t.asked, {66, 67}), (std::vector<Asked>{{1, 66}, {2, 66}, {3, 66}, {1, 67}, {2, 67}, {3, 67}}));
  EXPECT_FALSE(jackPushed);
  const DealRecord& d = t.deals.front();
  EXPECT_EQ(d.ramsch, 1);
  EXPECT_EQ(d.pushRamsch, 1);
  EXPECT_EQ(d.pushCount, 1);
  EXPECT_EQ(d.gameType, tgRamsch);
  EXPECT_EQ(only(t.asked, {58}).front().seat, 1);
}

// Seat 2 answers 84 and plays a Grand Hand, which ends the Ramsch before any pushing. It becomes
// declarer without bidding and is asked only for its announcement, yet the record must still show
// a bid of 72.
TEST(TolbMainRamsch, GrandHandOutOfTheRamsch) {
  TolbTable t;
  t.options = [](TTolbOptions& o) {
    o.bockRamschOn = 1;
    o.ramschRounds = 1002;
    o.ramschGrandHand = 1;
  };
  t.script = {{66, 1, 66}, {66, 2, 84}, {56, 2, 1}};
  ASSERT_TRUE(t.play(1, 42)) << t.why();
  expectSound(t);
  EXPECT_TRUE(only(t.asked, {67, 50, 54}).empty());
  const DealRecord& d = t.deals.front();
  EXPECT_EQ(d.ramsch, 0);
  EXPECT_EQ(d.gameType, tgGrand);
  EXPECT_EQ(d.declarer, 2);
  EXPECT_EQ(d.hand, 1);
  EXPECT_EQ(d.bidReached, 72);
}

// ---- Giving up and wrong cards ------------------------------------------------------------------

TEST(TolbMainGiveUp, WithoutAVoteTheGameEndsAtOnce) {
  struct Case {
    int gameType, giver;
    uint8_t earlyLoss;
  };
  // Outside a Null game giving up is no early loss; in Null the declarer who gives up alone loses.
  for (const Case& c : {Case{1, 2, 0}, Case{1, 3, 0}, Case{10, 2, 1}, Case{10, 1, 0}}) {
    SCOPED_TRACE(c.gameType * 10 + c.giver);
    TolbTable t;
    t.script = kSeat2Declares + std::vector<Scripted>{{50, 2, 51}, {55, 2, c.gameType}, {57, 2, 1},
                                                       {58, c.giver, 0, 0, kTolbGiveUpSignal}};
    // Only Null asks question 57. Its entry stands just before the give-up entry, and left in for
    // another game it would stay unused and fail expectSound.
    if (c.gameType != 10) t.script.erase(t.script.end() - 2);
    ASSERT_TRUE(t.play(1, 51)) << t.why();
    expectSound(t);
    const DealRecord& d = t.deals.front();
    EXPECT_EQ(d.giveUpSeat, c.giver);
    EXPECT_EQ(d.earlyLoss, c.earlyLoss);
    // Cards left in the hands show that the game stopped at the signal and was not played to its
    // end.
    EXPECT_GT(d.handCards, 0);
  }
}

// A defender's wish to give up stays open until the other defender agrees. Seat 1 signals twice
// within the first trick, and only seat 3's signal ends the game.
TEST(TolbMainGiveUp, TheVoteNeedsTheOtherDefender) {
  TolbTable t;
  t.script = kSeat2Declares + std::vector<Scripted>{{50, 2, 51},
                                                     {55, 2, 1},
                                                     {58, 1, 0, 0, kTolbGiveUpSignal},
                                                     {58, 1, 0, 0, kTolbGiveUpSignal},
                                                     {58, 3, 0, 0, kTolbGiveUpSignal}};
  std::string text;
  int trickCardsAtProposal = -1;
  // Dealing alone takes several frames, so the network replies are in place long before the first
  // card is asked. The table's destructor resets them.
  t.afterFrame = [&] {
    // Both defenders are people at the network table.
    tolbEnv().netActive = [] { return true; };
    tolbEnv().netSeatStatus = [](int seat) { return seat == 1 ? 2 : 1; };
    // The text is taken while only seat 1 has signalled, as it names the defender still missing;
    // the empty check keeps the first version.
    if (tolbTransient().giveUpSeat == 1 && text.empty()) {
      tolbGiveUpText(text);
      trickCardsAtProposal = pileAt(kTolbTrickPile).count;
    }
  };
  ASSERT_TRUE(t.play(1, 52)) << t.why();
  expectSound(t);
  EXPECT_EQ(text.rfind(kt::cp("!Sie möchten schenken. "), 0), 0u) << text;
  EXPECT_NE(text.find(" hat noch nicht geschenkt."), std::string::npos);
  EXPECT_EQ(trickCardsAtProposal, 0);
  const DealRecord& d = t.deals.front();
  // The agreement is kept as the negative seat of the defender who agreed, here -3, which tells it
  // apart from a proposal still open.
  EXPECT_EQ(d.giveUpSeat, -3);
  EXPECT_EQ(d.earlyLoss, 0);
  // The proposer played on after proposing; the game ended at the other defender's agreement.
  EXPECT_EQ(pileAt(kTolbTrickPile).count, 0);
  EXPECT_EQ(d.tricks, 0);
}

// The signal comes with seat 1's first card, so the deal ends without a finished trick. Exactly
// one message may appear, and the seat is kept in the record.
TEST(TolbMainWrongCard, AMarkedWrongCardEndsTheGameWithAMessage) {
  TolbTable t;
  t.script = kSeat2Declares + std::vector<Scripted>{{50, 2, 51}, {55, 2, 1}, {58, 1, 0, 0, kTolbWrongCardSignal}};
  ASSERT_TRUE(t.play(1, 61)) << t.why();
  expectSound(t);
  const DealRecord& d = t.deals.front();
  EXPECT_EQ(d.wrongPlaySeat, 1);
  EXPECT_EQ(d.tricks, 0);
  ASSERT_EQ(t.messages.size(), 1u);
  EXPECT_EQ(t.messages.front(), kt::cp("Sie haben die falsche Farbe bedient, das Spiel wird vorzeitig beendet."));
  EXPECT_EQ(t.captions.front(), kt::cp("Ungültige Karte"));
}

TEST(TolbMainWrongCard, ACardTheSeatCannotPlayIsReplacedByTheFirstLegalCard) {
  TolbTable t;
  // Seat 3 names a slot it does not have; seat 2 a card that does not follow suit.
  t.script = kSeat2Declares + std::vector<Scripted>{{50, 2, 51}, {55, 2, 1}, {58, 3, 99, 0}};
  bool illegalTried = false;
  TCard refused{};
  t.beforeDecision = [&](int seat, int question) {
    // Runs once, at seat 2's first play question with a card already in the trick. A lead is left
    // out, since there is no suit to follow yet.
    if (question != 58 || seat != 2 || illegalTried || tolbState().trickList.anz == 0) return;
    for (int i = 1; i <= pileAt(2).count; ++i)
      if (!tolbLegalCard(pileCardAt(pileAt(2), i).code)) {
        illegalTried = true;
        refused = pileCardAt(pileAt(2), i).code;
        // The entry is added before decide() searches the script, so it answers the question now
        // being put.
        t.script.push_back({58, 2, i, 0});
        return;
      }
  };
  TCard playedInstead{};
  t.afterFrame = [&] {
    const TCard c = handAt(tolbState().trickBySeat, 2);
    // The first card seen for seat 2 after the refused attempt is the replacement; later cards do
    // not overwrite it.
    if (illegalTried && playedInstead.t == 0 && c.t != 0) playedInstead = c;
  };
  ASSERT_TRUE(t.play(1, 62)) << t.why();
  expectSound(t);
  // Each replaced card leaves a trace line: one for seat 3's slot 99 and a second if seat 2 held a
  // card that could not follow.
  EXPECT_GE(t.logLines.size(), illegalTried ? 2u : 1u);
  if (illegalTried) {
    EXPECT_NE(playedInstead.t, 0);
    EXPECT_FALSE(sameCard(playedInstead, refused));
  }
  // Replacing a card does not end the game as a marked wrong card does, so all ten tricks are
  // played.
  EXPECT_EQ(t.deals.front().tricks, 10);
  EXPECT_EQ(t.deals.front().wrongPlaySeat, 0);
}

// ---- Saved games -----------------------------------------------------------------------------------

// The step keeps nothing a saved game loses: a deal whose piles are cut back
// to their saved images (codes and counts only) in the middle of play ends
// exactly as the same deal played on.
TEST(TolbMainSavedGame, PlayResumesFromThePileImages) {
  struct Outcome {
    std::vector<int> wonPiles;
    THand played{};
  };
  // Plays the same seeded deal with or without the cut and returns its end. Script, options and
  // seed must stay the same in both runs, or the comparison means nothing.
  auto run = [](bool cutBack) {
    TolbTable t;
    t.options = [](TTolbOptions& o) { o.kontraOn = o.kontraAll = o.kontraAfterDeclaration = 1; };
    t.script = kSeat2Declares + std::vector<Scripted>{{50, 2, 51}, {55, 2, 11}};
    bool done = false;
    t.afterFrame = [&] {
      // The cut comes after two full tricks, 6 cards, and only with no move under way, as a card
      // in flight would be missing from the pile images.
      if (done || cg.gs.phase != 4 || tolbState().playedCards.anz != 6 || moveCount != 0) return;
      // This is set before the cutBack test so that the straight run also proves that the moment
      // was reached.
      done = true;
      if (!cutBack) return;
      cg.savePileImages();
      // Emptying the piles first makes sure that anything not restored from the images is really
      // gone. The hand lists are not in the images, so piletohand builds them again from the
      // cards.
      for (int p = 1; p <= kPileCount; ++p) pileAt(p) = TSpieler{};
      cg.restorePileImages();
      for (int p = 1; p <= kPileCount; ++p) piletohand(pileAt(p));
    };
    Outcome o;
    // The deal's end is read before the next deal clears the table.
    t.beforeDealEnds = [&] {
      for (int p = 7; p <= 9; ++p) o.wonPiles.push_back(pileAt(p).count);
      o.played = tolbState().playedCards;
    };
    EXPECT_TRUE(t.play(1, 71)) << t.why();
    expectSound(t);
    EXPECT_TRUE(done);
    return o;
  };
  const Outcome straight = run(false), resumed = run(true);
  EXPECT_EQ(straight.wonPiles, resumed.wonPiles);
  // The assertion comes before the loop because the loop reads both lists up to the length of the
  // first.
  ASSERT_EQ(straight.played.anz, resumed.played.anz);
  for (int i = 1; i <= straight.played.anz; ++i)
    EXPECT_TRUE(exactCard(handAt(straight.played, i), handAt(resumed.played, i))) << i;
}

// ---- Early ends ----------------------------------------------------------------------------------

class TolbEarlyEnd : public tolbtest::TolbTest {
 protected:
  void SetUp() override {
    TolbTest::SetUp();
    // Seat 2 declares clubs; one trick is done, won by seat 3, who leads next.
    tolbRegion().dealer = 3;
    // The declarer stands in two places, the game and the contract, and both must agree before
    // play() sets the game up.
    tolbGame().declarer = tolbContract().declarer = 2;
    play(tgClubs);
    for (int seat = 1; seat <= 3; ++seat) {
      deal(seat, "S7 S8 S9");
      // The mark is still set for seat 3 although it has won a trick, because clearing it is the
      // work of tolbEarlyEnd, which the tests check.
      noTrickYetOf(tolbGame(), seat) = 1;
    }
    tolbState().playedCards = hand("SA S10 SK");
    tolbState().lastTrick = hand("SA S10 SK");
    tolbContract().leader = 3;
    tolbContract().trickCountdown = 2;
    tolbRegion().trickLeader = 3;
    // Clears any give-up or wrong card, which would otherwise end the next case as well.
    tolbTransient() = {};
  }
};

// Each case changes one thing about the position from SetUp and checks whether the game stops and
// whether it counts as lost early. In Null the cause matters: the declarer's own give-up or wrong
// card is a loss, a defender's is not.
TEST_F(TolbEarlyEnd, EndCodesAndWhetherTheDeclarerLoses) {
  struct Case {
    const char* name;
    void (*setup)();
    bool ends;
    uint8_t earlyLoss;
  };
  const Case cases[] = {
      {"GoesOn", [] {}, false, 0},
      {"HandEmpty", [] { pileAt(3) = TSpieler{}; }, true, 0},
      {"SchwarzAnnouncedAndATrickLost", [] { tolbGame().level = tlSchwarzAnnounced; }, true, 1},
      {"OuvertAndATrickLost", [] { tolbGame().level = tlOuvert; }, true, 1},
      {"OuvertDeclarerWon", [] { tolbGame().level = tlOuvert, tolbContract().leader = 2; }, false, 0},
      {"NullDeclarerWon", [] { play(tgNull), tolbContract().leader = 2; }, true, 1},
      {"NullDefenderWon", [] { play(tgNull); }, false, 0},
      {"RamschJungfrauBroken", [] { tolbGame().ramsch = 1, jungfrauSaidOf(tolbGame(), 3) = 1; }, true, 1},
      {"SpitzeFell", [] { tolbGame().spitze = 1, tolbState().lastTrick = hand("C7 S10 SK"); }, true, 1},
      {"GaveUp", [] { tolbTransient().giveUpSeat = 2; }, true, 0},
      {"BothDefendersAgreed", [] { tolbTransient().giveUpSeat = -3; }, true, 0},
      {"WrongCard", [] { tolbTransient().wrongPlaySeat = 1; }, true, 0},
      {"NullDeclarerGaveUp", [] { play(tgNull), tolbTransient().giveUpSeat = 2; }, true, 1},
      {"NullDefenderPlayedWrong", [] { play(tgNull), tolbTransient().wrongPlaySeat = 3; }, true, 0},
      {"NullDeclarerPlayedWrong", [] { play(tgNull), tolbTransient().wrongPlaySeat = 2; }, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture object, so the position is built afresh each time; otherwise the
    // changes of one case would run on into the next.
    SetUp();
    c.setup();
    EXPECT_EQ(tolbEarlyEnd(3), c.ends);
    // The loss mark is compared only when the game ends; for the cases that go on, the 0 in the
    // table is not checked.
    if (c.ends) {
      EXPECT_EQ(tolbState().earlyLoss, c.earlyLoss);
    }
  }
}

// The call clears the winner's mark and leaves seat 2's alone. The Jungfrau was said by seat 3 and
// is noted as broken, but outside a Ramsch that does not end the game.
TEST_F(TolbEarlyEnd, TheTrickJustWonIsNotedOnce) {
  jungfrauSaidOf(tolbGame(), 3) = 1;
  EXPECT_FALSE(tolbEarlyEnd(3));
  EXPECT_EQ(noTrickYetOf(tolbGame(), 3), 0);
  EXPECT_EQ(noTrickYetOf(tolbGame(), 2), 1);
  EXPECT_EQ(tolbGame().jungfrauBrokenBy, 3);
}

// The same trick as in the SpitzeFell case, but won by declarer seat 2 with all hands empty: the
// game ends because it is over, and no loss is noted.
TEST_F(TolbEarlyEnd, SpitzeInTheLastTrickWonByTheDeclarerIsKept) {
  tolbGame().spitze = 1;
  tolbState().lastTrick = hand("C7 S10 SK");
  tolbContract().leader = tolbRegion().trickLeader = 2;
  for (int seat = 1; seat <= 3; ++seat) pileAt(seat) = TSpieler{};
  EXPECT_TRUE(tolbEarlyEnd(2));  // the hands are empty: the game is over
  EXPECT_EQ(tolbGame().spitzeLost, 0);
  EXPECT_EQ(tolbState().earlyLoss, 0);
}

TEST_F(TolbEarlyEnd, BeforeTheFirstTrickOnlyAGiveUpOrAWrongCardCounts) {
  // Null with the Vorhand declaring: a pending vote must not read an empty last trick as his.
  play(tgNull);
  tolbGame().declarer = tolbContract().declarer = 1;
  // The declarer also leads, which in Null would look like a trick won by him and end the game as
  // in the NullDeclarerWon case, if the empty last trick were counted.
  tolbContract().leader = 1;
  handclear(tolbState().playedCards);
  handclear(tolbState().lastTrick);
  tolbEnv().netActive = [] { return true; };
  tolbEnv().netSeatStatus = [](int) { return 1; };
  // Seat 2 is a defender here, as seat 1 declares, so its signal opens a vote and the game must go
  // on until the other defender agrees.
  tolbTransient().giveUpSeat = 2;
  EXPECT_TRUE(tolbGiveUpVote());
  EXPECT_FALSE(tolbEarlyEnd(1));
  EXPECT_EQ(noTrickYetOf(tolbGame(), 1), 1);
}

// Removes or adds one condition at a time: a network game, people in both defending seats, a
// defender as the one who signals, and no Ramsch. With seat 2 declaring, the defenders are seats 1
// and 3.
TEST_F(TolbEarlyEnd, TheVoteIsOnlyForTwoHumanDefendersOutsideARamsch) {
  tolbTransient().giveUpSeat = 3;
  EXPECT_FALSE(tolbGiveUpVote());  // no network game
  tolbEnv().netActive = [] { return true; };
  tolbEnv().netSeatStatus = [](int seat) { return seat == 3 ? 1 : 0; };
  EXPECT_FALSE(tolbGiveUpVote());  // seat 1 is a computer seat
  // Status 1 and status 2 both count as people; only the 0 used for seat 1 above rules the vote
  // out.
  tolbEnv().netSeatStatus = [](int seat) { return seat == 1 ? 2 : 1; };
  EXPECT_TRUE(tolbGiveUpVote());
  tolbTransient().giveUpSeat = 2;
  EXPECT_FALSE(tolbGiveUpVote());  // the declarer gives up alone
  tolbTransient().giveUpSeat = 3;
  tolbGame().ramsch = 1;
  EXPECT_FALSE(tolbGiveUpVote());
}

}  // namespace
}  // namespace tolbmain
