#pragma once
// The match-length fields of the options pages ("10 Runden", "500 Punkte")
// hold a number followed by its unit. Each reader gives 99999, "no limit",
// for a text that does not hold a number in the expected place or that
// exceeds it. The games differ in whether the unit may be missing.
#include <cstdint>
#include <string_view>

constexpr int32_t kNoLimit = 99999;

// The number before the first blank; a text without a blank has no limit.
int32_t limitBeforeBlank(std::string_view text);
// The number up to the first blank or the end of the text.
int32_t leadingLimit(std::string_view text);
// The number before the last blank; every character before it must be a digit.
int32_t limitBeforeLastBlank(std::string_view text);

// The match length of a page with a check box between a rounds and a points
// limit: only the checked one counts, the other is off (rounds kNoLimit,
// points 0). A points text without a number is no limit either.
struct TMatchLimits {
  int32_t rounds = kNoLimit;
  int32_t points = 0;
};
TMatchLimits checkedMatchLimits(int32_t rounds, int32_t points, bool roundsChecked);
