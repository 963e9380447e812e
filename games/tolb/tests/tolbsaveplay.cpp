#include "games/tolb/tests/tolbsaveplay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/builtgames.h"
#include "core/gamestate.h"
#include "core/headless.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolboptions.h"
#include "table/headlesstable.h"

namespace tolbsave {

namespace {

// The match as the players see it. The state's hash is left out: a loaded
// game's hand lists hold their cards in the order of the pile records, which
// no rule reads.
bool sameResult(const kt::GameReport& a, const kt::GameReport& b) {
  if (a.deals != b.deals || a.decisions != b.decisions || a.landings != b.landings || a.frames != b.frames ||
      a.ended != b.ended)
    return false;
  for (int p = 1; p <= 6; ++p)
    if (a.totals[p] != b.totals[p]) return false;
  return true;
}

}  // namespace

Summary playSavedMatches(int matches, uint64_t firstSeed) {
  namespace fs = std::filesystem;
  Summary sum;
  installBuiltGames();
  // The process id keeps test processes that run at the same time out of each other's save files.
  const fs::path folder = fs::path(::testing::TempDir()) / ("kt_tolbsave_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  tolbEnv().userDataDir = [folder] { return folder.string(); };
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  kt::DriverOptions o;
  o.kind = gkTolb;
  o.players = 3;
  o.maxDeals = 12;
  o.saveFolder = folder.string();
  for (int m = 0; m < matches; ++m) {
    // One round of three deals; Kontra or Ramsch with pushing in turn.
    TTolbStandInDialog page;
    page.pick({toeList3, toeList36, toeList72, toeListOwn}, toeList3);
    if (m % 2 == 0) {
      page.setChecked(toeKontraOn, true);
      page.setChecked(toeKontraAll, true);
    } else {
      page.setChecked(toeBockRamschOn, true);
      page.setChecked(toeOnlyRamsch, true);
      page.setChecked(toePushJacks, true);
      page.setChecked(toeJungfrauAllowed, true);
    }
    setTolbOptionsPage(&page);
    o.seed = firstSeed + uint64_t(m);
    // The three seats hold the skills 1, 2 and 3 in rotating order: match 0 gives 2, 3, 1 and
    // match 1 gives 3, 1, 2.
    for (int s = 1; s <= 3; ++s) o.skills[s] = 1 + (m + s) % 3;
    o.saveEvery = 0;
    const kt::GameReport plain = driver.playMatch(o);
    o.saveEvery = 1;
    const kt::GameReport saved = driver.playMatch(o);
    // The page lives only for this turn of the loop, so the global pointer to it must be cleared
    // before the turn ends.
    setTolbOptionsPage(nullptr);
    ++sum.matches;
    sum.saves += saved.saves;
    for (int p = 0; p < 16; ++p) sum.savesInPhase[p] += saved.savesInPhase[p];
    std::string failure;
    if (!plain.errors.empty())
      failure = "without saving: " + plain.resultLine();
    else if (!saved.errors.empty())
      failure = "with saving: " + saved.resultLine();
    else if (!sameResult(saved, plain))
      failure = "saving changed the match: " + saved.resultLine() + " instead of " + plain.resultLine();
    else if (saved.saves < saved.decisions / 2)
      failure = "too few saves: " + std::to_string(saved.saves);
    if (!failure.empty() && sum.failures.size() < 5)
      sum.failures.push_back("seed " + std::to_string(o.seed) + ": " + failure);
  }
  resetTolbEnv();
  // With an error code the removal reports a failure there instead of throwing, so leftover files
  // cannot fail the test.
  std::error_code ec;
  fs::remove_all(folder, ec);
  return sum;
}

}  // namespace tolbsave
