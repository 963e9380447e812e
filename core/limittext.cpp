/*
 * Reads a leading number from an option text; the three readers differ in where the number must
 * end and share digitsUpTo for the checks.
 */
#include "core/limittext.h"

#include <algorithm>
#include <cctype>

namespace {

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads the digits of text[0, end); kNoLimit for anything else or too much.
int32_t digitsUpTo(std::string_view text, size_t end) {
  // Catches a leading blank, where end is 0 and the loop would otherwise give 0.
  if (text.empty() || !digit(text[0])) return kNoLimit;
  int32_t value = 0;
  for (size_t i = 0; i < end; ++i) {
    if (!digit(text[i])) return kNoLimit;
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so value never passes 999999 and cannot overflow.
    if (value > kNoLimit) return kNoLimit;
  }
  return value;
}

}  // namespace

int32_t limitBeforeBlank(std::string_view text) {
  const size_t blank = text.find(' ');
  return blank == std::string_view::npos ? kNoLimit : digitsUpTo(text, blank);
}

int32_t leadingLimit(std::string_view text) { return digitsUpTo(text, std::min(text.find(' '), text.size())); }

int32_t limitBeforeLastBlank(std::string_view text) {
  // "1 000 Punkte" gives no limit, because the inner blank is not a digit.
  const size_t blank = text.rfind(' ');
  return blank == std::string_view::npos ? kNoLimit : digitsUpTo(text, blank);
}

TMatchLimits checkedMatchLimits(int32_t rounds, int32_t points, bool roundsChecked) {
  if (roundsChecked) return {rounds, 0};
  return {kNoLimit, points == kNoLimit ? 0 : points};
}
