// Whole Schwimmen matches on the headless driver, watched by a referee that
// values the hands from the rules and checks every result against them.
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
#include "games/schwimmen/schwimmen.h"
#include "table/headlesstable.h"

namespace {

int countOf(int p) { return pileAt(p).count; }
TCard cardAt(int p, int i) { return pileCardAt(pileAt(p), i).code; }

// A hand's worth in tenths, written from the rules.
int worth(int pile, bool threeOfAKind) {
  auto points = [](int t) { return t == rkAce ? 11 : t == rkNine ? 9 : t == rkEight ? 8 : t == rkSeven ? 7 : 10; };
  int best = 0;
  for (int suit = 1; suit <= 4; ++suit) {
    int sum = 0;
    for (int i = 1; i <= countOf(pile); ++i)
      if (cardAt(pile, i).f == suit) sum += points(cardAt(pile, i).t);
    best = std::max(best, 10 * sum);
  }
  if (threeOfAKind && countOf(pile) == 3 && cardAt(pile, 1).t == cardAt(pile, 2).t && cardAt(pile, 2).t == cardAt(pile, 3).t)
    best = std::max(best, cardAt(pile, 1).t == rkAce ? 310 : 305);
  return best;
}

struct Referee {
  int players = 4;
  bool positive = true, triple = true;
  int games = 0, knacks = 0, knocks = 0;
  std::string fault;

  std::string look() {
    if (!fault.empty()) return fault;
    std::set<int> seen;
    // Pile 14 only copies the table pile's top card.
    for (int p = 1; p <= 20; p += p == 13 ? 2 : 1)
      for (int i = 1; i <= countOf(p); ++i) {
        const TCard c = cardAt(p, i);
        if (c.t == 0) continue;
        if (c.t > 8) return "not a Schwimmen card";
        if (!seen.insert(c.t * 10 + c.f).second) return "a card lies twice";
      }
    if (cg.gs.cardsMoving != 0) return {};
    if (seen.size() != 32) return std::to_string(seen.size()) + " cards on the table";
    // A seat asked for its turn holds three cards, and three lie on the table.
    if (cg.gs.decisionPending && cg.gs.phase == phPlay && cg.gs.q.question == kSchwimmenTurnQuestion) {
      for (int s = 1; s <= players; ++s)
        if (countOf(s) != 3) return "seat " + std::to_string(s) + " holds " + std::to_string(countOf(s)) + " cards";
      if (countOf(kSchwimmenTable) != 3) return "the table holds " + std::to_string(countOf(kSchwimmenTable));
    }
    return {};
  }

  void gameOver(const TGameResult& r) {
    ++games;
    if (!fault.empty()) return;
    int lo = 1000, hi = 0;
    for (int s = 1; s <= players; ++s) lo = std::min(lo, worth(s, triple)), hi = std::max(hi, worth(s, triple));
    for (int s = 1; s <= players; ++s) {
      const int expected = positive ? (worth(s, triple) == hi ? 1 : 0) : (worth(s, triple) == lo ? -1 : 0);
      if (r.points[s] != expected) fault = "seat " + std::to_string(s) + " scores " + std::to_string(r.points[s]);
    }
    if (hi == 310) ++knacks;
    else if (schwimmenRegion().knocked) ++knocks;
    else fault = "a game ended without a knock or a 31";
  }
};

struct Variant {
  const char* name;
  int players;
  bool positive, triple, swapAll;
  int matches;
};

class SchwimmenMatches : public ::testing::TestWithParam<Variant> {};

TEST_P(SchwimmenMatches, RefereeAgreesWithEveryGame) {
  const Variant v = GetParam();
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TSchwimmenOptionsPage& page = schwimmenOptionsPage();
  const TSchwimmenOptionsPage saved = page;
  page.positive = v.positive;
  page.threeOfAKind = v.triple;
  page.swapAll = v.swapAll;
  page.firstDealer = 1;

  Referee ref;
  ref.players = v.players;
  ref.positive = v.positive;
  ref.triple = v.triple;
  int firstDealers = 0;
  TGameObserver watch;
  watch.dealStarted = [&](bool newMatch) {
    if (!newMatch) return;
    ++firstDealers;
    if (cg.gs.startSeat == 1) ref.fault = "seat 1 was drawn to deal first";
  };
  watch.gameOver = [&](const TGameResult& r, bool) { ref.gameOver(r); };
  const TGameObserverScope watching(std::move(watch));
  kt::registerGameInvariant(gkSchwimmen, "referee", [&] { return ref.look(); });

  kt::DriverOptions o;
  o.kind = gkSchwimmen;
  o.players = v.players;
  for (int seed = 1; seed <= v.matches; ++seed) {
    o.seed = seed;
    for (int s = 2; s <= v.players; ++s) o.skills[s] = 1 + (seed + s) % 3;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << v.name << ": " << r.resultLine();
    ASSERT_TRUE(r.ended) << r.resultLine();
  }
  EXPECT_EQ(firstDealers, v.matches);
  EXPECT_GT(ref.knocks, 0);
  kt::clearGameInvariants(gkSchwimmen);
  page = saved;
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Options, SchwimmenMatches,
                         ::testing::Values(Variant{"positive4", 4, true, true, true, 12},
                                           Variant{"negative3", 3, false, false, false, 12},
                                           Variant{"positive2", 2, true, false, true, 12},
                                           Variant{"negative6", 6, false, true, true, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
