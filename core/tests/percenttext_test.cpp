/*
 * Pins percentText to a table: zero decimals still print one 0, and a whole of 0 gives zero
 * percent.
 */
#include <gtest/gtest.h>

#include "core/percenttext.h"

namespace {

TEST(PercentText, CutsOffAfterTheDecimals) {
  const struct {
    int64_t part, whole;
    int decimals;
    const char* text;
  } cases[] = {{1, 3, 0, "33.0%"}, {1, 3, 2, "33.33%"}, {5, 0, 2, "0.00%"}, {1, 8, 2, "12.50%"}, {2, 2, 1, "100.0%"}};
  for (const auto& c : cases) EXPECT_EQ(percentText(c.part, c.whole, c.decimals), c.text);
}

}  // namespace
