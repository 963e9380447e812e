#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/chips.h"

namespace {

// Money moved between owners, and money the bank is given when it cannot pay,
// keep the table adding up; a chip from nowhere does not.
TEST(ChipLedger, MoneyAddsUpUntilAChipAppearsFromNowhere) {
  resetAllChips();
  EXPECT_EQ(chipMoneyFault(), "");
  ASSERT_TRUE(moveChips(kChipBank, 1, 500, cmSpread));
  ASSERT_TRUE(moveChips(1, betBoxOwner(1), 120, cmLargest));
  EXPECT_EQ(chipsIssued(), 500);
  EXPECT_EQ(chipMoneyFault(), "");
  uint8_t snapshot[kChipSnapshotBytes];
  saveChipSnapshot(snapshot);
  snapshot[2 * 1] = static_cast<uint8_t>(snapshot[2 * 1] + 1);  // one more chip of type 1 for seat 1
  restoreChipSnapshot(snapshot);
  EXPECT_EQ(chipMoneyFault(),
            "money on the table " + std::to_string(500 + chipValue(1)) + " against 500 issued");
  resetAllChips();
}

}  // namespace
