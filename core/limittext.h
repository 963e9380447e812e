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
