/*
 * Runs tables of inputs through the three readers that take a number from a limit text, and
 * through the function that turns two such readings into the limits of a match. A failing row
 * prints its input.
 */
#include <gtest/gtest.h>

#include "core/limittext.h"

namespace {

TEST(LimitText, ReadsTheNumberBeforeItsUnit) {
  struct Case {
    const char* text;
    int32_t beforeBlank, leading, beforeLastBlank;
  };
  // The readers differ only where blanks do: "500" has none, so just leadingLimit reads it. The
  // last two number rows mark the upper bound, 99999 passing and 100000 giving kNoLimit.
  const Case cases[] = {
      {"10 Runden", 10, 10, 10},
      {"500 Punkte", 500, 500, 500},
      {"500", kNoLimit, 500, kNoLimit},  // no unit
      {"", kNoLimit, kNoLimit, kNoLimit},
      {" 10 Runden", kNoLimit, kNoLimit, kNoLimit},
      {"Unbegrenzt", kNoLimit, kNoLimit, kNoLimit},
      {"1x0 Runden", kNoLimit, kNoLimit, kNoLimit},
      {"100000 Punkte", kNoLimit, kNoLimit, kNoLimit},
      {"99999 Punkte", 99999, 99999, 99999},
      {"3 mal 5", 3, 3, kNoLimit},  // before the last blank stands "3 mal"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(limitBeforeBlank(c.text), c.beforeBlank) << c.text;
    EXPECT_EQ(leadingLimit(c.text), c.leading) << c.text;
    EXPECT_EQ(limitBeforeLastBlank(c.text), c.beforeLastBlank) << c.text;
  }
}

// Only the checked limit counts; the other is switched off, and a points
// text that held no number is no points limit.
TEST(LimitText, OnlyTheCheckedMatchLimitCounts) {
  struct Case {
    int32_t rounds, points;
    bool roundsChecked;
    int32_t wantRounds, wantPoints;
  };
  // The two limits have different off values: unchecked rounds become kNoLimit, but points that
  // don't count become 0, even when kNoLimit came in.
  const Case cases[] = {
      {10, 500, true, 10, 0},
      {10, 500, false, kNoLimit, 500},
      {10, kNoLimit, false, kNoLimit, 0},
      {kNoLimit, 500, true, kNoLimit, 0},
  };
  for (const Case& c : cases) {
    const TMatchLimits l = checkedMatchLimits(c.rounds, c.points, c.roundsChecked);
    EXPECT_EQ(l.rounds, c.wantRounds) << c.rounds << " " << c.points << " " << c.roundsChecked;
    EXPECT_EQ(l.points, c.wantPoints) << c.rounds << " " << c.points << " " << c.roundsChecked;
  }
}

}  // namespace
