// Whole matches of Blackjack and "17 und 4" on the headless driver, checked
// hand by hand against the scorer written from the rules, and stacked deals
// for the rules that matter: naturals, pushes, payouts, doubling and the
// dealer's drawing rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>


#include "app/builtgames.h"
#include "core/chips.h"
#include "core/coreservices.h"
#include "core/headless.h"
#include "core/piles.h"
#include "core/scoresheet.h"
#include "core/soundhost.h"
#include "core/tests/cardfixture.h"
#include "core/tests/corefixture.h"
#include "games/blackjack/bjoptions.h"
#include "games/blackjack/blackjack.h"
#include "games/blackjack/bjstake.h"
#include "games/blackjack/tests/bjscorer.h"
#include "table/headlesstable.h"
#include "testsupport/chipreload.h"

namespace {

using cardtest::card;

class BlackjackGame : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override {
    setBlackjackOptionsPage(false, nullptr);
    setBlackjackOptionsPage(true, nullptr);
    resetCore();
  }
};

struct MatchCase {
  const char* name;
  int kind;
  int skills[3];
  int16_t quickDeal;
};

// A few hundred matches in all, every hand checked by the scorer.
constexpr int kMatchesPerCase = 75;

TEST_F(BlackjackGame, WholeMatchesAgreeWithTheRules) {
  const MatchCase cases[] = {
      {"blackjack", gkBlackjack, {2, 2, 2}, 0},
      {"blackjack all at once", gkBlackjack, {1, 3, 2}, 1},
      {"17 und 4", gkSiebzehnUndVier, {2, 2, 2}, 0},
      {"17 und 4 all at once", gkSiebzehnUndVier, {3, 1, 3}, 1},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    coreServices().shell.displaySettingCopy = [q = c.quickDeal] { return q; };
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    bjtest::MatchWatcher watch;
    kt::DriverOptions o;
    o.kind = c.kind;
    for (int s = 2; s <= 4; ++s) o.skills[s] = c.skills[s - 2];
    for (uint64_t seed = 1; seed <= kMatchesPerCase; ++seed) {
      o.seed = seed;
      const kt::GameReport r = driver.playMatch(o);
      ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
    }
    EXPECT_TRUE(watch.faults.empty()) << watch.faults.front();
    EXPECT_GE(watch.hands, kMatchesPerCase * 3);
  }
}

// A busted hand is paid at once but stays on the table, its total said,
// while the other seats and the dealer play: it was gathered under the shoe
// before the player could see what bust it. It lies face up: a computer
// seat of "17 und 4" kept its second card down under its bust's total.
TEST_F(BlackjackGame, BustedHandsLieUntilTheResults) {
  for (const int kind : {gkBlackjack, gkSiebzehnUndVier}) {
    SCOPED_TRACE(kind == gkBlackjack ? "Blackjack" : "17 und 4");
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    int seen = 0;
    std::vector<std::string> gone, hidden;
    TGameObserver watch;
    watch.decisionAccepted = [&](int, bool, int, int, int) {
      for (int s = 1; s <= playerCount; ++s) {
        if (s == bjDealerSeat() || bjState().seat(s).status != 2 || bjState().seat(s).potRank != -1) continue;
        ++seen;
        const std::string where = "seat " + std::to_string(s) + " in game " + std::to_string(cg.gs.gamesPlayed);
        if (pileAt(s).count < 2) gone.push_back(where);
        for (int i = 1; i <= pileAt(s).count; ++i)
          if (!blackjackCardFaceUp(s, i)) hidden.push_back(where + ", card " + std::to_string(i));
      }
    };
    const TGameObserverScope watching(std::move(watch));
    kt::DriverOptions o;
    o.kind = kind;
    for (uint64_t seed = 1; seed <= 3 && seen < 5; ++seed) {
      o.seed = seed;
      const kt::GameReport r = driver.playMatch(o);
      ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
    }
    EXPECT_GE(seen, 5) << "too few busts while others played";
    EXPECT_TRUE(gone.empty()) << gone.size() << " busted hands gathered early, first " << gone.front();
    EXPECT_TRUE(hidden.empty()) << hidden.size() << " cards of busted hands lie face down, first " << hidden.front();
  }
}

// A hidden card turned up at the reveal or at a bust rests where it lay,
// face up: it kept the turn it was dealt with, its back up, and the bank's
// and the side seats' came to rest tilted or pushed away from their hands.
TEST_F(BlackjackGame, TurnedCardsRestFaceUpWhereTheyLay) {
  for (const int kind : {gkBlackjack, gkSiebzehnUndVier}) {
    SCOPED_TRACE(kind == gkBlackjack ? "Blackjack" : "17 und 4");
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    TPlacement lay[kBjMaxSeats + 1]{};
    int turned = 0;
    std::vector<std::string> faults;
    kt::registerGameInvariant(runningKind(kind), "turned cards", [&]() -> std::string {
      for (int s = 1; s <= playerCount && s <= kBjMaxSeats; ++s) {
        if (pileAt(s).count < 2) continue;
        const TPileCard& c = pileCardAt(pileAt(s), 2);
        if (c.anim.moving) continue;
        if (!blackjackCardFaceUp(s, 2)) {
          lay[s] = c.place.pos;
          continue;
        }
        if (!bjState().revealedAt(s, 2)) continue;
        ++turned;
        const TPlacement& q = c.place.pos;
        const TPlacement& was = lay[s];
        const auto differ = [](float a, float b) { return std::abs(std::remainder(a - b, 360.0f)) > 0.5f; };
        const bool faceUp = std::abs(std::remainder(q.a2, 360.0f)) < 90;
        const bool inPlace = std::abs(q.x - was.x) < 1 && std::abs(q.y - was.y) < 1 && std::abs(q.z - was.z) < 1 &&
                             !differ(q.a1, was.a1) && !differ(q.a3, was.a3);
        if (!faceUp || !inPlace)
          faults.push_back("seat " + std::to_string(s) + " in game " + std::to_string(cg.gs.gamesPlayed) + ": at (" +
                           std::to_string(q.x) + ", " + std::to_string(q.y) + ", " + std::to_string(q.z) + ") turned (" +
                           std::to_string(q.a1) + ", " + std::to_string(q.a2) + ", " + std::to_string(q.a3) +
                           "), it lay at (" + std::to_string(was.x) + ", " + std::to_string(was.y) + ", " +
                           std::to_string(was.z) + ") turned (" + std::to_string(was.a1) + ", " +
                           std::to_string(was.a2) + ", " + std::to_string(was.a3) + ")");
      }
      return {};
    });
    kt::DriverOptions o;
    o.kind = kind;
    o.seed = 2;
    const kt::GameReport r = driver.playMatch(o);
    kt::clearGameInvariants(runningKind(kind));
    ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
    EXPECT_GT(turned, 0) << "no hidden card was turned up";
    EXPECT_TRUE(faults.empty()) << faults.size() << " checks of turned cards failed, first " << faults.front();
  }
}

// Saved mid-match and loaded into a program that has just started, the
// table keeps every chip where it was and the money keeps adding up as the
// match plays on.
TEST_F(BlackjackGame, MatchesPlayOnFromGamesLoadedAfresh) {
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  kt::DriverOptions o;
  o.kind = gkBlackjack;
  playMatchesLoadedAfresh(driver, o, "kt_bjreload_");
}

// The driver's checks see a card that lies twice and a game that does not add
// up, and end the match with them.
TEST_F(BlackjackGame, BrokenTablesAreCaught) {
  struct Case {
    const char* name;
    std::function<void(TGameObserver&)> breakIt;
    const char* error;
  } cases[] = {
      {"a card lies twice",
       [](TGameObserver& o) {
         o.dealStarted = [](bool) {
           TSpieler& shoe = pileAt(kBjShoePile);
           pileCardAt(shoe, 1).code = pileCardAt(shoe, 2).code;
           piletohand(shoe);
         };
       },
       "every card accounted for"},
      {"the dealer keeps a unit too many",
       [](TGameObserver& o) {
         o.gameOver = [](const TGameResult& r, bool) {
           setScoreEntry(cg.gs, cg.gs.gamesPlayed, bjDealerSeat(), r.points[bjDealerSeat()] + 1);
         };
       },
       "the dealer takes the rest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    TGameObserver o;
    c.breakIt(o);
    const TGameObserverScope breaking(std::move(o));
    kt::DriverOptions opts;
    opts.kind = gkBlackjack;
    const kt::GameReport r = driver.playMatch(opts);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors.front().find(c.error), std::string::npos) << r.errors.front();
  }
}

// ---- Stacked deals ---------------------------------------------------------------------

struct Deal {
  Deal(bool v, std::vector<const char*> t, std::vector<int> a, int32_t s,
       std::function<void(TBlackjackStandInPage&)> o = {})
      : variant(v), top(std::move(t)), answers(std::move(a)), stake(s), options(std::move(o)) {}
  bool variant;
  std::vector<const char*> top;  // the shoe's top cards in the order they are dealt
  std::vector<int> answers;      // seat 1's answers after its stake
  int32_t stake;
  std::function<void(TBlackjackStandInPage&)> options;
};

struct Outcome {
  int32_t won = 0;
  int32_t money = 0;
  int32_t dealerValue = 0;
  int dealerCards = 0;
  std::string said;                // seat 1's outcome as it is said
  std::vector<std::string> lines;  // the question lines seat 1 was shown
  std::vector<std::string> bubbles;  // what seat 1's bubble read, in order
  std::string error;
};

// One game at a table of two: seat 1 answers by script, seat 2 deals. Cards
// are dealt one at a time: seat 1, the dealer, seat 1, the dealer (17 und 4:
// the dealer takes one), then every card drawn, from the top of the shoe.
Outcome play(const Deal& d) {
  TBlackjackStandInPage page(d.variant);
  page.players = 1;
  page.tops[d.variant ? boeRounds17und4 : boeRoundsBlackjack] = 1;
  page.tops[boeMinStake] = 2;
  page.tops[boeStartMoney] = 2;
  if (d.options) d.options(page);
  setBlackjackOptionsPage(d.variant, &page);

  Outcome out;
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TGameObserver o;
  o.dealStarted = [&](bool) {
    // The wanted cards swap places with the shoe's top cards: the shoe keeps its cards.
    TSpieler& shoe = pileAt(kBjShoePile);
    for (size_t i = 0; i < d.top.size(); ++i) {
      const TCard want = card(d.top[i]);
      const int slot = shoe.count - int(i);
      for (int j = 1; j <= slot; ++j)
        if (pileCardAt(shoe, j).code.t == want.t && pileCardAt(shoe, j).code.f == want.f) {
          std::swap(pileCardAt(shoe, j).code, pileCardAt(shoe, slot).code);
          break;
        }
    }
    piletohand(shoe);
    bjState().defaultStake = d.stake;
  };
  o.gameOver = [&](const TGameResult& r, bool) {
    out.won = r.points[1];
    out.dealerValue = bjState().dealerValue;
    out.said = bjState().pendingText.str();
  };
  coreServices().shell.setQuestionLine = [&](const std::string& text) { out.lines.push_back(text); };
  o.decisionAccepted = [&](int seat, bool, int, int, int) {
    if (seat == 2) out.dealerCards = pileAt(2).count;
  };
  const TGameObserverScope watching(std::move(o));
  // The game's own phrases show by their keys, so that each bubble tells which it is.
  coreServices().shell.fragment = [](std::string_view key) {
    return key.starts_with("f_blackjack_") ? std::string(key) : std::string();
  };
  constexpr int kBubbleDialog = 40, kSeat1Bubble = 101;
  soundHost.ipanelDlg = kBubbleDialog;
  soundHost.seatLabelIds[1] = kSeat1Bubble;
  soundHost.setCaption = [&](int dlg, int el, const std::string& t) {
    if (dlg == kBubbleDialog && el == kSeat1Bubble) out.bubbles.push_back(t);
  };
  kt::DriverOptions opts;
  opts.kind = d.variant ? gkSiebzehnUndVier : gkBlackjack;
  opts.players = 2;
  opts.seat1Computer = false;
  opts.script.push_back({dkAnswer, 0, 0});
  for (int a : d.answers) opts.script.push_back({dkAnswer, 0, a});
  const kt::GameReport r = driver.playMatch(opts);
  if (!r.errors.empty()) out.error = r.errors.front();
  out.money = chipTotal(1);
  soundHost.setCaption = nullptr;
  soundHost.seatLabelIds[1] = 0;
  return out;
}

std::string bubble(std::string_view key) { return "?" + std::string(key); }

constexpr int kDraw = kBjAnswerDraw, kStand = kBjAnswerStand, kDouble = kBjAnswerDouble;

TEST_F(BlackjackGame, NaturalsAndPayouts) {
  struct Case {
    const char* name;
    Deal deal;
    int32_t won;
  } cases[] = {
      // A natural beats the dealer's three-card 21 and pays 3:2, rounded down.
      {"natural against 21", {false, {"SA", "S10", "SK", "S5", "H6"}, {kStand}, 5}, 6},
      {"stake 4", {false, {"SA", "S10", "SK", "S5", "H6"}, {kStand}, 4}, 6},
      {"natural against natural", {false, {"SA", "HA", "SK", "HK"}, {kStand}, 4}, 0},
      {"three-card 21 against a natural", {false, {"S7", "HA", "C7", "HK", "D7"}, {kDraw, kStand}, 4}, -4},
      {"push on 20", {false, {"S10", "H10", "SK", "HK"}, {kStand}, 4}, 0},
      {"bust loses at once", {false, {"S10", "H10", "S6", "H6", "C10", "D10"}, {kDraw}, 4}, -4},
      // Doubling: a second stake, exactly one card and no further question.
      {"double", {false, {"S5", "H10", "S6", "H7", "C10"}, {kDouble}, 4}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = play(c.deal);
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.won, c.won);
    EXPECT_EQ(o.money, 200 + c.won);
  }
}

// A match in which the human's stake answers carry the stakes it chose: each
// game places the stake its answer carries, held to the seat's money; an
// answer without a stake places the proposed one, a stake of nothing is
// placed as nothing, and the money moves by the stake placed.
TEST_F(BlackjackGame, TheHumansAnswersPlaceTheStakesTheyCarry) {
  TBlackjackStandInPage page(false);
  page.players = 1;
  page.tops[boeRoundsBlackjack] = 4;  // "6 Runden"
  page.tops[boeMinStake] = 1;         // nothing
  page.tops[boeMaxStake] = 6;         // no limit
  page.tops[boeStartMoney] = 1;       // 100
  setBlackjackOptionsPage(false, &page);
  constexpr int32_t kProposed = 8;
  const int amounts[6] = {12, blackjackStakeAmount(0), 0, 5, 9, 32000};

  struct Game {
    int amount = 0;
    int32_t before = 0, placed = -1, paidIn = -1, won = 0;
  };
  std::vector<Game> games;
  TGameObserver o;
  o.dealStarted = [&](bool) { bjState().defaultStake = kProposed; };
  o.decisionAccepted = [&](int seat, bool, int kind, int a, int b) {
    if (seat != 1 || kind != dkAnswer) return;
    if (b == 0) {
      games.push_back({a, chipTotal(1)});
    } else if (!games.empty() && games.back().placed < 0) {
      games.back().placed = bettingSeat(cg.gs, 1).setsum;
      games.back().paidIn = games.back().before - chipTotal(1);
    }
  };
  o.gameOver = [&](const TGameResult& r, bool) {
    if (!games.empty()) games.back().won = r.points[1];
  };
  const TGameObserverScope watching(std::move(o));

  kt::HeadlessDriver driver;
  useInstantTable(driver);
  kt::DriverOptions opts;
  opts.kind = gkBlackjack;
  opts.players = 2;
  opts.seat1Computer = false;
  // Six deals without a natural for seat 1: a natural is not asked about, and
  // the script answers one question about each hand.
  opts.seed = 5;
  for (int a : amounts) {
    opts.script.push_back({dkAnswer, a, 0});
    opts.script.push_back({dkAnswer, 0, kBjAnswerStand});
  }
  const kt::GameReport r = driver.playMatch(opts);
  ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
  ASSERT_EQ(games.size(), 6u);
  int32_t money = 100;
  for (size_t i = 0; i < games.size(); ++i) {
    const Game& g = games[i];
    SCOPED_TRACE("game " + std::to_string(i + 1));
    EXPECT_EQ(g.amount, amounts[i]);
    EXPECT_EQ(g.before, money);
    const int32_t want = i == 1 ? 0 : i == 2 ? kProposed : i == 5 ? money : amounts[i];
    EXPECT_EQ(g.placed, want);
    EXPECT_EQ(g.paidIn, want);
    // Lost, pushed, won, or won by a natural: half the stake (rounded down) three times.
    EXPECT_TRUE(g.won == -want || g.won == 0 || g.won == want || g.won == want / 2 * 3) << g.won;
    money += g.won;
  }
  EXPECT_EQ(chipTotal(1), money);
}

TEST_F(BlackjackGame, DealerDrawsOnAceAndSixOnlyWithTheOption) {
  const auto hits = [](TBlackjackStandInPage& p) { p.checks[boeSoft17] = false; };
  const auto stands = [](TBlackjackStandInPage& p) { p.checks[boeSoft17] = true; };
  struct Case {
    const char* name;
    Deal deal;
    int32_t dealerValue, won;
  } cases[] = {
      {"ace and six, option on", {false, {"S10", "SA", "H9", "H6", "C4"}, {kStand}, 4, hits}, 21, -4},
      {"ace and six, option off", {false, {"S10", "SA", "H9", "H6", "C4"}, {kStand}, 4, stands}, 17, 4},
      {"ace, three, three stands", {false, {"S10", "SA", "H8", "H3", "C3", "D4"}, {kStand}, 4, hits}, 17, 4},
      {"below 17 draws", {false, {"S10", "S10", "H8", "H6", "C6"}, {kStand}, 4, hits}, 22, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = play(c.deal);
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.dealerValue, c.dealerValue);
    EXPECT_EQ(o.won, c.won);
  }
}

// The player reads the total the decision is about, and each outcome names
// the totals compared (the hands are collected before the score list).
TEST_F(BlackjackGame, TheTotalsAreShownWhileDecidingAndInTheOutcome) {
  struct Case {
    const char* name;
    Deal deal;
    std::vector<std::string> lines;
    const char* said;
  } cases[] = {
      {"push on 20", {false, {"S10", "H10", "SK", "HK"}, {kStand}, 4}, {"20"}, "(20 : 20)"},
      {"lost on 17", {false, {"S8", "H10", "S7", "HK", "D2"}, {kDraw, kStand}, 4}, {"15", "17"}, "(17 : 20)"},
      {"17 und 4 tie", {true, {"S10", "C10", "H9", "D9"}, {kStand}, 4}, {"19"}, "(19 : 19)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = play(c.deal);
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.lines, c.lines);
    EXPECT_NE(o.said.find(c.said), std::string::npos) << o.said;
  }
}

// A natural is settled as it was dealt: the player is asked nothing about it
// (an answer would only spoil it) and is paid 3:2, while any other hand,
// 21 by three cards included, is still asked about.
TEST_F(BlackjackGame, ANaturalIsNotAskedAbout) {
  struct Case {
    const char* name;
    Deal deal;
    std::vector<std::string> lines;
    int32_t won;
  } cases[] = {
      // The script would draw: unasked, the natural keeps its two cards.
      {"natural", {false, {"SA", "S10", "SK", "S5", "H6"}, {kDraw, kStand}, 4}, {}, 6},
      {"natural, the dealer too", {false, {"SA", "HA", "SK", "HK"}, {kDraw, kStand}, 4}, {}, 0},
      {"21 by three cards", {false, {"S7", "H10", "C7", "HK", "D7"}, {kDraw, kStand}, 4}, {"14", "21"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = play(c.deal);
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.lines, c.lines);
    EXPECT_EQ(o.won, c.won);
    const bool natural = c.lines.empty();
    EXPECT_EQ(std::count(o.bubbles.begin(), o.bubbles.end(), bubble("f_blackjack_blackjack")), natural ? 1 : 0);
  }
}

// The player's seat says what it did in the game's own words, in "17 und 4"
// as in Blackjack: "Karte!" for a card, "Keine Karte." for none, never a
// bidding game's "Passe" or "Weg".
TEST_F(BlackjackGame, TheSeatSaysItsDecisionsInTheGamesWords) {
  for (const bool variant : {false, true}) {
    SCOPED_TRACE(variant ? "17 und 4" : "Blackjack");
    // 14, a card to 21, then no card (the 17 und 4 dealer takes one card first).
    const Outcome o = play(variant ? Deal{variant, {"S7", "C10", "C7", "D7"}, {kDraw, kStand}, 4}
                                   : Deal{variant, {"S7", "C10", "C7", "H9", "D7"}, {kDraw, kStand}, 4});
    ASSERT_EQ(o.error, "");
    const auto karte = std::find(o.bubbles.begin(), o.bubbles.end(), bubble("f_blackjack_karte"));
    ASSERT_NE(karte, o.bubbles.end());
    EXPECT_NE(std::find(karte, o.bubbles.end(), bubble("f_blackjack_keinekarte")), o.bubbles.end());
    for (const std::string& b : o.bubbles) EXPECT_TRUE(b != "?" && b != "?Passe" && b != "?Weg" && b != "?Nein") << b;
  }
}

TEST_F(BlackjackGame, SiebzehnUndVierTiesLoseAndTwoAcesPayDouble) {
  const auto twoAces = [](TBlackjackStandInPage& p) { p.checks[boeTwoAces] = true; };
  const auto single = [](TBlackjackStandInPage& p) { p.checks[boeTwoAces] = false; };
  struct Case {
    const char* name;
    Deal deal;
    int32_t won;
  } cases[] = {
      // Seat 1 takes two cards, the dealer one, then the dealer draws for itself.
      {"tie loses", {true, {"S10", "C10", "H9", "D9"}, {kStand}, 4}, -4},
      {"two aces, double", {true, {"SA", "C10", "HA", "D9"}, {kStand}, 4, twoAces}, 8},
      {"two aces, single", {true, {"SA", "C10", "HA", "D9"}, {kStand}, 4, single}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = play(c.deal);
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.dealerValue, 19);
    EXPECT_EQ(o.won, c.won);
  }
}

}  // namespace
