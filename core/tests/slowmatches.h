// The long self-play runs a game's slow tests share: a thousand seeded
// matches at each set of skills, and the skill ladder of a "Profi" seat
// against an "Anfänger" seat at one table of "Normal" opponents.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/gamestate.h"
#include "core/headless.h"
#include "table/headlesstable.h"

namespace slowmatches {

// Plays `matches` seeded matches of `kind` for each skill set (one entry per
// seat) and prints what each took; every match must end without an error.
inline void playAtEverySkill(int kind, const std::vector<std::vector<int>>& skillSets, int matches,
                             const char* label) {
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  for (const std::vector<int>& skills : skillSets) {
    const auto start = std::chrono::steady_clock::now();
    int deals = 0;
    for (uint64_t seed = 1; seed <= uint64_t(matches); ++seed) {
      kt::DriverOptions o;
      o.kind = kind;
      o.seed = seed;
      for (size_t s = 1; s <= skills.size(); ++s) o.skills[s] = skills[s - 1];
      const kt::GameReport r = driver.playMatch(o);
      ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
      deals += r.deals;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string set;
    for (int s : skills) set += (set.empty() ? "" : ",") + std::to_string(s);
    std::printf("%s skills %s: %d matches, %d deals, errors=0, %.1f s\n", label, set.c_str(), matches, deals, seconds);
  }
}

struct Ladder {
  double mean = 0;
  double standardError = 0;
};

// Seats `seatA` and `seatB` hold the "Profi" and the "Anfänger", changing
// places every other match; every other seat plays "Normal". `margin` gives
// how much better the Profi did in a match, per deal.
inline Ladder skillLadder(int kind, int players, int seatA, int seatB, int matches,
                          const std::function<double(const kt::GameReport&, int profi, int beginner)>& margin) {
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  double sum = 0, sumSq = 0;
  int n = 0;
  for (uint64_t seed = 1; seed <= uint64_t(matches); ++seed) {
    const bool swap = seed % 2 == 0;
    const int profi = swap ? seatB : seatA, beginner = swap ? seatA : seatB;
    kt::DriverOptions o;
    o.kind = kind;
    o.seed = seed;
    for (int s = 1; s <= players; ++s) o.skills[s] = skillNormal;
    o.skills[profi] = skillPro;
    o.skills[beginner] = skillBeginner;
    const kt::GameReport r = driver.playMatch(o);
    EXPECT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
    if (!r.ended || !r.errors.empty()) return {};
    const double d = margin(r, profi, beginner);
    sum += d;
    sumSq += d * d;
    ++n;
  }
  Ladder l;
  l.mean = sum / n;
  l.standardError = std::sqrt((sumSq / n - l.mean * l.mean) / (n - 1));
  return l;
}

}  // namespace slowmatches
