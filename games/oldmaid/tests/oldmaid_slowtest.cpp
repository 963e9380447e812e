// A thousand Old Maid matches at every skill under the referee, and the skill
// ladder: a "Profi" seat against an "Anfänger" seat at one table of "Normal"
// opponents, in penalty points per game.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/headless.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "core/tests/slowmatches.h"
#include "games/oldmaid/oldmaid.h"
#include "games/oldmaid/tests/oldmaidreferee.h"
#include "table/headlesstable.h"

namespace {

constexpr int kMatches = 1000;

class OldMaidSlow : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override {
    kt::clearGameInvariants(gkOldMaid);
    resetCore();
  }
};

TEST_F(OldMaidSlow, ThousandMatchesAtEverySkill) {
  oldmaidref::Referee ref;
  ref.joker = oldmaidOptionsPage().oldMaidCard == 2;
  ref.colourPairs = oldmaidOptionsPage().colourPairs;
  ref.choose = oldmaidOptionsPage().drawFrom == 2;
  ref.deckSize = ref.joker ? 53 : 49;
  TGameObserver watch;
  watch.dealStarted = [&](bool) { ref.newDeal(); };
  watch.gameOver = [&](const TGameResult& r, bool) { ref.gameOver(r); };
  const TGameObserverScope watching(std::move(watch));
  kt::registerGameInvariant(gkOldMaid, "referee", [&] { return ref.look(); });
  slowmatches::playAtEverySkill(gkOldMaid, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {3, 1, 2, 3}}, kMatches,
                                "oldmaid");
  EXPECT_EQ(ref.fault, "");
  EXPECT_GE(ref.games, 4 * kMatches);
  EXPECT_GT(ref.draws, 4 * kMatches);
}

// Old Maid's computer draws a random card whatever its skill: there is nothing
// for a "Profi" to do better. The ladder shows no margin, and the same deals
// play out alike with the two skills swapped.
TEST_F(OldMaidSlow, SkillMakesNoDifference) {
  const slowmatches::Ladder l =
      slowmatches::skillLadder(gkOldMaid, 4, 2, 4, kMatches, [](const kt::GameReport& r, int profi, int beginner) {
        return double(r.totals[profi] - r.totals[beginner]) / r.deals;
      });
  std::printf("oldmaid ladder: Profi minus Anfaenger %.3f points per game, standard error %.3f, %d matches\n",
              l.mean, l.standardError, kMatches);
  RecordProperty("margin", std::to_string(l.mean));
  RecordProperty("standardError", std::to_string(l.standardError));

  kt::HeadlessDriver driver;
  useInstantTable(driver);
  for (uint64_t seed = 1; seed <= kMatches; ++seed) {
    kt::DriverOptions o;
    o.kind = gkOldMaid;
    o.seed = seed;
    o.skills[2] = skillPro, o.skills[4] = skillBeginner;
    const kt::GameReport a = driver.playMatch(o);
    o.skills[2] = skillBeginner, o.skills[4] = skillPro;
    const kt::GameReport b = driver.playMatch(o);
    ASSERT_TRUE(a.ended && b.ended) << a.resultLine() << " / " << b.resultLine();
    // The skills themselves are part of the state: compare the play.
    ASSERT_EQ(a.decisions, b.decisions) << "seed " << seed;
    ASSERT_EQ(a.landings, b.landings) << "seed " << seed;
    for (int s = 1; s <= 4; ++s) ASSERT_EQ(a.totals[s], b.totals[s]) << "seed " << seed << " seat " << s;
  }
}

}  // namespace
