// Whole Rommé and Gin Rummy matches on the headless driver, checked after
// every landing (every card on a hand, the stock, the melds or the discard
// pile; every meld on the table a valid meld) and at every game's end by a
// scorer written here from the rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/headless.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/tests/corefixture.h"
#include "games/romme/romme.h"
#include "table/headlesstable.h"
#include "table/movequeue.h"

namespace {

// Card points as the rules give them.
int rulePoints(TCard c, bool gin, int joker) {
  switch (c.t) {
    case rkJoker: return gin ? 0 : joker;
    case rkAce: return gin ? 1 : 15;
    case rkTen: case rkJack: case rkQueen: case rkKing: return 10;
    case rkSeven: return gin ? 7 : 5;
    case rkEight: return gin ? 8 : 5;
    case rkNine: return gin ? 9 : 5;
    default: return gin ? c.t - rkTwo + 2 : 5;  // Two..Six
  }
}

int handPoints(int seat, bool gin, int joker) {
  const TSpieler& p = pileAt(seat);
  int sum = 0;
  for (int i = 1; i <= p.count; ++i) sum += rulePoints(pileCardAt(p, i).code, gin, joker);
  return sum;
}

struct Expected {
  int points[7] = {};
  int winner = 0;
};

// The result of the game that just ended, from the cards left in the hands.
Expected score() {
  const TRommeState& r = cg.gs.romme;
  const bool gin = r.ginFlag != 0;
  Expected e;
  if (gin) {
    if (r.noGame) {
      e.winner = 1;
      return e;
    }
    const int d1 = handPoints(1, true, 0), d2 = handPoints(2, true, 0);
    const int knocker = r.knocker, defender = 3 - knocker;
    const int dk = knocker == 1 ? d1 : d2, dd = knocker == 1 ? d2 : d1;
    if (dd <= dk) {  // the defender wins ties: an undercut
      e.winner = defender;
      e.points[defender] = dk - dd + 25;
    } else {
      e.winner = knocker;
      e.points[knocker] = dd - dk + (pileAt(knocker).count == 0 ? 25 : 0);
    }
    return e;
  }
  const int factor = cg.gs.turnStartCount >= 13 ? 2 : 1;
  e.winner = cg.gs.lastDiscarder;
  for (int s = 1; s <= playerCount; ++s) e.points[s] = -factor * handPoints(s, false, r.jokerPoints);
  return e;
}

std::string checkTable() {
  if (cg.gs.cardsMoving != 0 || moveCount != 0 || cg.gs.phase < 1) return {};
  const TRommeState& r = cg.gs.romme;
  const bool gin = r.ginFlag != 0;
  const int deck = gin ? 52 : 55 * r.deckCount;
  int cards = 0;
  for (int s = 1; s <= playerCount; ++s) cards += pileAt(s).count;
  for (int pile : {kRommeStock, kRommeMeldPile, kRommeDiscard}) cards += pileAt(pile).count;
  if (cards != deck) return std::to_string(cards) + " cards on the table, the deck has " + std::to_string(deck);
  int melded = 0;
  for (int m = 1; m <= kMeldCount; ++m) {
    if (!k12.inUse(m)) continue;
    THand meld;
    k12.meldHand(m, meld);
    melded += meld.anz;
    if (meld.anz > 0 && !isset(meld, k12.slot(m).owner, false, true))
      return "meld " + std::to_string(m) + " is no meld: " + std::to_string(meld.anz) + " cards";
  }
  if (melded != pileAt(kRommeMeldPile).count) return "melds hold " + std::to_string(melded) + " of the meld pile's cards";
  return {};
}

struct MatchCase {
  const char* name;
  int players;
  int matches;
};

class RommeMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RommeMatch, CardsAndMeldsStaySoundAndEveryGameScoresByTheRules) {
  const MatchCase& c = GetParam();
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  kt::registerGameInvariant(gkRomme, "table", checkTable);
  int games = 0, mismatches = 0;
  std::string firstMismatch;
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& result, bool) {
    ++games;
    const Expected e = score();
    bool same = e.winner == result.winner;
    for (int s = 1; s <= playerCount; ++s) same = same && e.points[s] == result.points[s];
    if (!same && mismatches++ == 0)
      firstMismatch = "game " + std::to_string(games) + ": " + result.sheetText;
  };
  TGameObserverScope watching(watch);
  for (int m = 1; m <= c.matches; ++m) {
    kt::DriverOptions o;
    o.kind = gameKindByName(c.name);
    o.players = c.players;
    o.seed = uint64_t(m);
    for (int s = 1; s <= 6; ++s) o.skills[s] = 1 + (m + s) % 3;
    const kt::GameReport report = driver.playMatch(o);
    ASSERT_TRUE(report.ended) << c.name << " " << report.resultLine() << "\n"
                              << (report.errors.empty() ? "" : report.errors.front());
  }
  EXPECT_EQ(mismatches, 0) << firstMismatch;
  EXPECT_GT(games, c.matches);
  kt::clearGameInvariants(gkRomme);
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Both, RommeMatch,
                         ::testing::Values(MatchCase{"rummy", 4, 40}, MatchCase{"rummy", 2, 30},
                                           MatchCase{"rummy", 6, 20}, MatchCase{"ginrummy", 2, 80}),
                         [](const auto& info) {
                           return std::string(info.param.name) + std::to_string(info.param.players);
                         });

}  // namespace
