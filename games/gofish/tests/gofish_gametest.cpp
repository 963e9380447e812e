// Whole Go Fish matches on the headless driver, watched by a referee written
// from the rules, and saved and loaded with the computer players' memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

#include "app/builtgames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/gofish/gofish.h"
#include "table/headlesstable.h"

namespace {

int countOf(int p) { return pileAt(p).count; }
TCard cardAt(int p, int i) { return pileCardAt(pileAt(p), i).code; }

struct Referee {
  int players = 4;
  int bookSize = 4;
  bool emptyEnds = false;
  int games = 0, books = 0;
  std::string fault;

  std::string look() {
    if (!fault.empty()) return fault;
    std::set<int> seen;
    int n = 0;
    // Pile 14 only copies the table pile's top card.
    for (int p = 1; p <= 20; p += p == 13 ? 2 : 1)
      for (int i = 1; i <= countOf(p); ++i) {
        const TCard c = cardAt(p, i);
        if (c.t == 0) continue;
        ++n;
        if (!seen.insert(c.t * 10 + c.f).second) return "a card lies twice";
      }
    if (cg.gs.cardsMoving != 0) return {};
    if (n != 52) return std::to_string(n) + " cards on the table";
    // A book pile holds whole books of one rank each.
    for (int s = 1; s <= players; ++s) {
      const int p = gofishBookPile(s);
      for (int i = 1; i <= countOf(p); ++i)
        if (cardAt(p, i).t != cardAt(p, (i - 1) / bookSize * bookSize + 1).t) return "a book of two ranks";
    }
    return {};
  }

  void gameOver(const TGameResult& r) {
    ++games;
    if (!fault.empty()) return;
    int most = 0, winner = 1, total = 0;
    for (int s = 1; s <= players; ++s) {
      const int b = countOf(gofishBookPile(s)) / bookSize;
      if (countOf(gofishBookPile(s)) % bookSize != 0) fault = "a book pile with a broken book";
      if (r.points[s] != b) fault = "seat " + std::to_string(s) + " scores " + std::to_string(r.points[s]) + " for " + std::to_string(b) + " books";
      if (b > most) most = b, winner = s;
      total += b;
    }
    books += total;
    if (fault.empty() && r.winner != winner) fault = "winner " + std::to_string(r.winner) + ", not " + std::to_string(winner);
    // A game that ran out of cards has every card in a book.
    int inHands = countOf(kGoFishStock);
    for (int s = 1; s <= players; ++s) inHands += countOf(s);
    if (fault.empty() && inHands == 0 && total * bookSize != 52) fault = "cards lost from the books";
  }
};

struct Variant {
  const char* name;
  int players;
  bool pairs;
  int emptyHand;
  const char* handSize;
  int matches;
};

class GoFishMatches : public ::testing::TestWithParam<Variant> {};

TEST_P(GoFishMatches, RefereeAgreesWithEveryGame) {
  const Variant v = GetParam();
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TGoFishOptionsPage& page = gofishOptionsPage();
  const TGoFishOptionsPage saved = page;
  page.pairs = v.pairs;
  page.emptyHand = v.emptyHand;
  page.handSizeText = v.handSize;

  Referee ref;
  ref.players = v.players;
  ref.bookSize = v.pairs ? 2 : 4;
  ref.emptyEnds = v.emptyHand == 4;
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& r, bool) { ref.gameOver(r); };
  const TGameObserverScope watching(std::move(watch));
  kt::registerGameInvariant(gkGoFish, "referee", [&] { return ref.look(); });

  kt::DriverOptions o;
  o.kind = gkGoFish;
  o.players = v.players;
  for (int seed = 1; seed <= v.matches; ++seed) {
    o.seed = seed;
    o.skills[2] = 1 + seed % 3;
    o.skills[3] = 1 + (seed + 1) % 3;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << v.name << ": " << r.resultLine();
    ASSERT_TRUE(r.ended) << r.resultLine();
  }
  EXPECT_GE(ref.games, v.matches);
  EXPECT_GT(ref.books, 0);
  kt::clearGameInvariants(gkGoFish);
  page = saved;
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Options, GoFishMatches,
                         ::testing::Values(Variant{"fours4", 4, false, 3, "7 Karten", 30},
                                           Variant{"pairs3", 3, true, 2, "5 Karten", 30},
                                           Variant{"noRefill2", 2, false, 1, "9 Karten", 30},
                                           Variant{"emptyEnds6", 6, true, 4, "9 Karten", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// Saved after every decision and loaded back, the game and the computer
// players' memory save to the same bytes again, and the match plays on.
TEST(GoFishSave, MemoryRoundTripsWithTheGame) {
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  // A folder of this process: test runs side by side must not load each other's saves.
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("gofish_save_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  kt::DriverOptions o;
  o.kind = gkGoFish;
  o.players = 4;
  o.saveEvery = 1;
  o.saveFolder = folder.string();
  for (int seed = 1; seed <= 3; ++seed) {
    o.seed = seed;
    o.skills[2] = 3, o.skills[3] = 2, o.skills[4] = 1;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << r.resultLine();
    EXPECT_GT(r.saves, 50);
  }
  std::filesystem::remove_all(folder);
  resetCore();
}

}  // namespace
