/*
 * Runs seeded matches on a headless driver with an instant table, so a failure can be replayed
 * from the seed in its text. One runner hooks a referee into the driver's checks and the game-over
 * event and stops at the first failure; the other plays each seed twice and turns the score
 * differences into a mean and its error. The pile list and card count are helpers a referee can
 * call from its own checks.
 */
#include "testsupport/refereedmatches.h"

#include <cmath>
#include <set>
#include <vector>

#include "core/central.h"
#include "core/headless.h"
#include "core/piles.h"
#include "table/headlesstable.h"

namespace kt {

std::string playRefereedMatches(int kind, int players, int matches, const TRefereeWatch& referee,
                                const std::function<int(int seed, int seat)>& skill, bool mustEnd) {
  HeadlessDriver driver;
  useInstantTable(driver);
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& r, bool) { referee.gameOver(r); };
  // The observer stays registered for the life of this scope object, so it must outlast the match
  // loop.
  const TGameObserverScope watching(std::move(watch));
  registerGameInvariant(kind, "referee", referee.look);
  std::string failure;
  DriverOptions o;
  o.kind = kind;
  o.players = players;
  for (int seed = 1; seed <= matches && failure.empty(); ++seed) {
    o.seed = seed;
    for (int s = 1; s <= players; ++s) o.skills[s] = skill(seed, s);
    const GameReport r = driver.playMatch(o);
    const std::string at = "seed " + std::to_string(seed) + ": ";
    if (!r.errors.empty()) failure = at + r.resultLine();
    else if (mustEnd && !r.ended) failure = at + "did not end: " + r.resultLine();
    else if (const std::string f = referee.fault(); !f.empty()) failure = at + f;
  }
  // The loop ends through its condition, not a return, so the referee's check is removed after a
  // failure too.
  clearGameInvariants(kind);
  return failure;
}

std::vector<int> tablePiles() {
  std::vector<int> piles;
  for (int p = 1; p <= 20; ++p)
    if (p != 14) piles.push_back(p);
  return piles;
}

TTableCards countTableCards(const std::vector<int>& piles, const std::function<std::string(TCard)>& foreign) {
  TTableCards t;
  std::set<int> seen;
  for (int p : piles)
    for (int i = 1; i <= pileAt(p).count; ++i) {
      const TCard c = pileCardAt(pileAt(p), i).code;
      // Slots with t 0 hold no card and are not counted.
      if (c.t == 0) continue;
      ++t.count;
      if (foreign) t.fault = foreign(c);
      // The key keeps cards apart while f is below 10: t 12 with f 3 gives 123. A second identical
      // card is a fault, and the count then stops there.
      if (t.fault.empty() && !seen.insert(c.t * 10 + c.f).second) t.fault = "a card lies twice";
      if (!t.fault.empty()) return t;
    }
  return t;
}

TSkillLadder skillLadder(int kind, int players, int matches) {
  HeadlessDriver driver;
  useInstantTable(driver);
  DriverOptions o;
  o.kind = kind;
  o.players = players;
  TSkillLadder ladder;
  std::vector<double> diffs;
  for (int seed = 1; seed <= matches; ++seed) {
    o.seed = seed;
    for (int s = 2; s <= players; ++s) o.skills[s] = 2;
    o.skills[1] = 3;
    const GameReport pro = driver.playMatch(o);
    // Only seat 1's skill changes between the two matches of a seed, so their difference leaves
    // out the luck of the deal.
    o.skills[1] = 1;
    const GameReport beginner = driver.playMatch(o);
    if (!pro.errors.empty() || !beginner.errors.empty()) {
      ladder.failure = "seed " + std::to_string(seed) + ": " + (pro.errors.empty() ? beginner : pro).resultLine();
      break;
    }
    diffs.push_back(double(pro.totals[1]) - double(beginner.totals[1]));
  }
  ladder.matches = int(diffs.size());
  // The sample variance divides by n - 1, so one difference gives no error; mean then stays 0 too.
  if (diffs.size() < 2) return ladder;
  for (double d : diffs) ladder.mean += d;
  ladder.mean /= double(diffs.size());
  double var = 0;
  for (double d : diffs) var += (d - ladder.mean) * (d - ladder.mean);
  // Differences 10, 20, 30 have mean 20 and var 200, so the error is sqrt(200 / 2 / 3), about 5.8.
  ladder.standardError = std::sqrt(var / double(diffs.size() - 1) / double(diffs.size()));
  return ladder;
}

}  // namespace kt
