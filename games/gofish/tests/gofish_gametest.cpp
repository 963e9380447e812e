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
#include "games/gofish/tests/gofishreferee.h"
#include "games/gofish/gofish.h"
#include "table/headlesstable.h"

namespace {

using gofishref::Referee;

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
  ref.refill = v.emptyHand == 2 ? 1 : v.emptyHand == 3 ? std::stoi(v.handSize) : 0;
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
  if (!ref.emptyEnds) {
    EXPECT_GT(ref.refills, 0);
  }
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
