// Whole War matches on the headless driver, watched by a referee written from
// the rules: every card stays on the table, each collected haul goes to the
// seat whose turned card ranks higher, the wars counted from the hauls agree
// with the result, and a game ends as the rules say.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/builtgames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/war/war.h"
#include "table/headlesstable.h"

namespace {

// War's order, written out again: Two lowest, Ace, then the Joker highest.
int rankValue(int t) {
  static const int order[] = {0, 14, 15, 16, 18, 19, 20, 17, 21, 9, 10, 11, 12, 13, 22};
  return t >= 1 && t <= 14 ? order[t] : 0;
}

int countOf(int p) { return pileAt(p).count; }
TCard top(int p) { return pileCardAt(pileAt(p), countOf(p)).code; }

// What the referee remembers between two looks at the table.
struct Referee {
  int deckSize = 52;
  int warsLimit = 3;
  int tally[3] = {};
  int war[3] = {}, won[3] = {}, hand[3] = {};
  TCard lastTop[3] = {};
  bool dealt = false;
  int games = 0, hauls = 0, warsFought = 0, doubleWars = 0;
  std::string fault;

  void newDeal() {
    tally[1] = tally[2] = 0;
    dealt = false;
    snapshot();
  }
  void snapshot() {
    for (int s = 1; s <= 2; ++s) {
      war[s] = countOf(warWarPile(s));
      won[s] = countOf(warWonPile(s));
      hand[s] = countOf(s);
      lastTop[s] = war[s] > 0 ? top(warWarPile(s)) : TCard{};
    }
  }

  std::string look() {
    if (!fault.empty()) return fault;
    // Every card lies once on the hands, won piles, war piles or the deck.
    std::set<int> seen;
    int n = 0;
    for (int p : {1, 2, 7, 8, 11, 15, 16})
      for (int i = 1; i <= countOf(p); ++i) {
        const TCard c = pileCardAt(pileAt(p), i).code;
        if (c.t == 0) continue;
        ++n;
        if (c.t != rkJoker && !seen.insert(c.t * 10 + c.f).second) return "a card lies twice";
      }
    if (cg.gs.cardsMoving == 0 && n != deckSize) return std::to_string(n) + " cards on the table";
    if (countOf(kWarDeck) == 0 && countOf(1) + countOf(2) > 0) dealt = true;
    const int nowWar1 = countOf(warWarPile(1)), nowWar2 = countOf(warWarPile(2));
    if ((war[1] > 0 || war[2] > 0) && nowWar1 == 0 && nowWar2 == 0) {
      // A haul was collected: the higher last card takes it.
      const int haul = war[1] + war[2];
      int winner = countOf(warWonPile(1)) - won[1] >= haul ? 1 : countOf(warWonPile(2)) - won[2] >= haul ? 2 : 0;
      if (winner == 0) return "a haul of " + std::to_string(haul) + " went nowhere";
      const int v1 = war[1] ? rankValue(lastTop[1].t) : 0, v2 = war[2] ? rankValue(lastTop[2].t) : 0;
      if (v1 != v2 && winner != (v1 > v2 ? 1 : 2))
        return "seat " + std::to_string(winner) + " took a haul its card did not win";
      ++hauls;
      if (haul > 2) {
        ++warsFought;
        const int o = (haul + 2) / 4 / 2;
        tally[winner] += o < 2 ? 1 : o;
        doubleWars += o >= 2;
      }
    }
    // No card is turned once a seat has won enough wars.
    if (warsLimit > 0 && std::max(tally[1], tally[2]) >= warsLimit && (nowWar1 > war[1] || nowWar2 > war[2]))
      return "a card was turned after the wars limit was reached";
    snapshot();
    return {};
  }

  void gameOver(const TGameResult& r) {
    ++games;
    if (!fault.empty()) return;
    if (r.points[1] != tally[1] || r.points[2] != tally[2])
      fault = "result " + std::to_string(r.points[1]) + ":" + std::to_string(r.points[2]) + ", counted " +
              std::to_string(tally[1]) + ":" + std::to_string(tally[2]);
    else if (r.winner != (tally[2] > tally[1] ? 2 : 1))
      fault = "winner " + std::to_string(r.winner);
    const bool outOfCards = countOf(1) + countOf(7) + countOf(15) == 0 || countOf(2) + countOf(8) + countOf(16) == 0;
    const bool limitReached = warsLimit > 0 && std::max(tally[1], tally[2]) >= warsLimit;
    if (fault.empty() && !outOfCards && !limitReached) fault = "the game ended without a reason";
  }
};

struct Variant {
  const char* name;
  bool jokers;
  int warsLimit;
  int matches;
};

class WarMatches : public ::testing::TestWithParam<Variant> {};

TEST_P(WarMatches, RefereeAgreesWithEveryGame) {
  const Variant v = GetParam();
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TWarOptionsPage& page = warOptionsPage();
  const TWarOptionsPage saved = page;
  page.jokers = v.jokers;
  page.win3 = v.warsLimit == 3;
  page.win6 = v.warsLimit == 6;
  page.win9 = false;

  Referee ref;
  ref.deckSize = v.jokers ? 54 : 52;
  ref.warsLimit = v.warsLimit;
  TGameObserver watch;
  watch.dealStarted = [&](bool) {
    ref.newDeal();
    // Each seat is dealt half the deck.
    if (countOf(kWarDeck) != ref.deckSize) ref.fault = "deck of " + std::to_string(countOf(kWarDeck));
  };
  watch.gameOver = [&](const TGameResult& r, bool) { ref.gameOver(r); };
  const TGameObserverScope watching(std::move(watch));
  kt::registerGameInvariant(gkWar, "referee", [&] { return ref.look(); });

  kt::DriverOptions o;
  o.kind = gkWar;
  o.players = 2;
  for (int seed = 1; seed <= v.matches; ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << v.name << ": " << r.resultLine();
    ASSERT_TRUE(r.ended) << r.resultLine();
  }
  kt::clearGameInvariants(gkWar);
  page = saved;
  EXPECT_GT(ref.warsFought, v.matches);
  if (v.warsLimit == 0) {
    EXPECT_GT(ref.doubleWars, 0);
  }
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Options, WarMatches,
                         ::testing::Values(Variant{"plain", false, 3, 60}, Variant{"jokers", true, 6, 40},
                                           Variant{"toTheEnd", false, 0, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// The deal gives each seat half the deck: 26 cards, 27 with the jokers.
TEST(WarDeal, EachSeatGetsHalfTheDeck) {
  for (bool jokers : {false, true}) {
    resetCore();
    installBuiltGames();
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    const TWarOptionsPage saved = warOptionsPage();
    warOptionsPage().jokers = jokers;
    int hands[3] = {};
    bool seen = false;
    kt::registerGameInvariant(gkWar, "deal", [&]() -> std::string {
      if (!seen && cg.gs.phase == phPlay) {
        seen = true;
        hands[1] = countOf(1), hands[2] = countOf(2);
      }
      return {};
    });
    kt::DriverOptions o;
    o.kind = gkWar;
    o.players = 2;
    o.seed = 7;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << r.resultLine();
    EXPECT_EQ(hands[1], jokers ? 27 : 26);
    EXPECT_EQ(hands[2], jokers ? 27 : 26);
    kt::clearGameInvariants(gkWar);
    warOptionsPage() = saved;
    resetCore();
  }
}

}  // namespace
