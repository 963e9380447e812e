// Whole headless Tolb matches with the computer player at every seat and every
// skill: no error of the driver (messages, stalls, lost cards), no card that
// does not follow suit, and no decision that needed the computer player's last
// resort; every counted game's points equal the second scorer's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/scoresheet.h"
#include "core/headless.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolboptions.h"
#include "games/tolb/tolbresult.h"
#include "games/tolb/tests/tolbscorer.h"
#include "table/headlesstable.h"

namespace {

struct SkillSet {
  const char* name;
  int skills[3];
  bool ramschOnly = false;  // every deal a Ramsch with its pushing round
};

class TolbAiMatches : public ::testing::TestWithParam<SkillSet> {};

TEST_P(TolbAiMatches, PlayWithoutErrorsOrLastResorts) {
  installBuiltGames();
  // The options page's skill is the one every seat's character follows at a
  // new match (it overrides the driver's per-seat skills).
  TTolbStandInDialog page;
  page.setTopIndex(toeSkill, GetParam().skills[0]);
  if (GetParam().ramschOnly) {
    page.setChecked(toeBockRamschOn, true);
    page.setChecked(toeOnlyRamsch, true);
    page.setChecked(toePushJacks, true);
    page.setChecked(toeJungfrauAllowed, true);
  }
  setTolbOptionsPage(&page);
  std::vector<std::string> attention;
  kt::clearGameInvariants(gkTolb);
  int pushingFrames = 0;
  kt::registerGameInvariant(gkTolb, "cards follow suit", [&] {
    if (tolbGame().pushRamsch) ++pushingFrames;
    return tolbTransient().wrongPlaySeat != 0 ? "seat " + std::to_string(tolbTransient().wrongPlaySeat) +
                                                     " did not follow suit"
                                               : std::string();
  });
  // The finished game is scored a second time just before its result is
  // built, and compared with the score sheet when the game object asks
  // whether the match is over.
  tolbtest::TolbScore want{};
  int32_t countedBefore = 0;
  int compared = 0;
  tolbBeforeResult() = [&] {
    want = tolbtest::scoreTolb(tolbtest::tolbDealFromState());
    countedBefore = cg.gs.gamesPlayed;
  };
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult&, bool) {
    if (cg.gs.gamesPlayed == countedBefore + 1) {
      ++compared;
      for (int seat = 1; seat <= 3; ++seat)
        EXPECT_EQ(scorePoints(cg.gs, cg.gs.gamesPlayed, seat), want.seatPoints[seat])
            << "game " << cg.gs.gamesPlayed << " seat " << seat;
    }
  };
  const TGameObserverScope watching(std::move(watch));
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  tolbEnv().logLine = [&](const std::string& t) {
    if (t.rfind("ATTENTION!", 0) == 0) attention.push_back(t);
  };
  kt::DriverOptions o;
  o.kind = gkTolb;
  o.players = 3;
  o.maxDeals = 36;
  for (int s = 1; s <= 3; ++s) o.skills[s] = GetParam().skills[s - 1];
  int deals = 0;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    deals += r.deals;
    // A match ends at its list length, or at the deal limit while the scoring
    // does not end matches yet; nothing else may stop it.
    for (const std::string& e : r.errors)
      EXPECT_NE(e.find("did not end within"), std::string::npos) << "seed " << seed << ": " << r.resultLine();
  }
  EXPECT_GE(deals, 8 * 3);
  EXPECT_GE(compared, deals / 2);
  tolbBeforeResult() = nullptr;
  EXPECT_EQ(pushingFrames > 0, GetParam().ramschOnly);
  EXPECT_TRUE(attention.empty()) << attention.front();
  kt::clearGameInvariants(gkTolb);
  resetTolbEnv();
  setTolbOptionsPage(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Skills, TolbAiMatches,
                         ::testing::Values(SkillSet{"Beginners", {1, 1, 1}}, SkillSet{"Normal", {2, 2, 2}},
                                           SkillSet{"Pros", {3, 3, 3}},
                                           SkillSet{"RamschOnly", {2, 2, 2}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
