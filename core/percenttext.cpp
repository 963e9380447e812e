/*
 * Splits the percentage by integer division into whole percents and a remainder scaled up for the
 * decimals.
 */
#include "core/percenttext.h"

#include <algorithm>

std::string percentText(int64_t part, int64_t whole, int decimals) {
  const int64_t q = whole > 0 ? part * 100 / whole : 0;
  int64_t rest = part * 100 - q * whole;
  for (int i = 0; i < decimals; ++i) rest *= 10;
  const int64_t f = whole > 0 ? rest / whole : 0;
  std::string fraction = std::to_string(f < 0 ? -f : f);
  const size_t width = static_cast<size_t>(std::max(decimals, 1));
  // 1 of 2000 with 3 decimals gives f = 50, padded to 0.050%.
  if (fraction.size() < width) fraction.insert(0, width - fraction.size(), '0');
  return std::to_string(q) + "." + fraction + "%";
}
