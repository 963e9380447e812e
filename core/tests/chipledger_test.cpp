#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/chips.h"

namespace {

using Counts = std::array<std::array<int, kChipTypes>, kChipOwners + 1>;

Counts allCounts() {
  Counts c{};
  for (int owner = 1; owner <= kChipOwners; ++owner)
    for (int t = 0; t < kChipTypes; ++t) c[owner][t] = chipCount(owner, t);
  return c;
}

// Money moved between owners, and money the bank is given when it cannot pay,
// keep the table adding up; a seat's chips thrown away do not.
TEST(ChipLedger, MoneyAddsUpUntilChipsVanish) {
  resetAllChips();
  EXPECT_EQ(chipMoneyFault(), "");
  ASSERT_TRUE(moveChips(kChipBank, 1, 500, cmSpread));
  ASSERT_TRUE(moveChips(1, betBoxOwner(1), 120, cmLargest));
  EXPECT_EQ(chipsIssued(), 500);
  EXPECT_EQ(chipMoneyFault(), "");
  resetChipStacks(1);
  EXPECT_EQ(chipMoneyFault(), "money on the table 120 against 500 issued");
  resetAllChips();
}

// Money from the bank spread over the kinds: up to 15 of each kind from the
// smallest up, then one of each kind that fits until nothing is left.
TEST(ChipLedger, SpreadPaymentsFromTheBank) {
  const struct {
    int32_t amount;
    std::array<int, kChipMoneyTypes> chips;  // of 1, 4, 20, 40, 200
  } cases[] = {
      {100, {16, 16, 1, 0, 0}},
      {200, {16, 16, 6, 0, 0}},
      {500, {16, 16, 15, 3, 0}},
      {5000, {24, 24, 22, 21, 18}},
  };
  for (const auto& c : cases) {
    resetAllChips();
    ASSERT_TRUE(moveChips(kChipBank, 1, c.amount, cmSpread));
    std::array<int, kChipMoneyTypes> got{};
    for (int t = 0; t < kChipMoneyTypes; ++t) got[t] = chipCount(1, t);
    EXPECT_EQ(got, c.chips) << c.amount;
    EXPECT_EQ(chipTotal(1), c.amount);
  }
  resetAllChips();
}

// A saved game carries the chips but not what the bank was given: loaded into
// a fresh program, another match or the same match played on, the table adds
// up, every chip is back with its owner, and play goes on adding up.
TEST(ChipLedger, ALoadedTableAddsUpWhateverTheLedgerHeldBefore) {
  const struct {
    const char* name;
    std::function<void()> meanwhile;
  } cases[] = {
      {"a fresh program", [] { resetAllChips(); }},
      {"another match",
       [] {
         resetAllChips();
         moveChips(kChipBank, 2, 300, cmSpread);
       }},
      {"the same match played on",
       [] {
         moveChips(kChipBank, 3, 900, cmPayout);
         moveChips(2, kChipPot, 40, cmLargest);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetAllChips();
    ASSERT_TRUE(moveChips(kChipBank, 1, 500, cmSpread));
    ASSERT_TRUE(moveChips(kChipBank, 2, 500, cmSpread));
    ASSERT_TRUE(moveChips(1, betBoxOwner(1), 120, cmLargest));
    ASSERT_TRUE(moveChips(2, kChipPot, 44, cmLargest));
    ASSERT_TRUE(moveChips(kChipPot, kChipBank, 24, cmLargest));
    const Counts saved = allCounts();
    uint8_t snapshot[kChipSnapshotBytes];
    saveChipSnapshot(snapshot);

    c.meanwhile();
    restoreChipSnapshot(snapshot);
    EXPECT_EQ(chipMoneyFault(), "");
    EXPECT_EQ(allCounts(), saved);
    EXPECT_EQ(chipTotal(1), 380);
    EXPECT_EQ(chipTotal(betBoxOwner(1)), 120);

    // The bank pays more than it holds, the pot collects, the bank takes a stake.
    ASSERT_TRUE(moveChips(kChipBank, betBoxOwner(1), 2000, cmPayout));
    ASSERT_TRUE(moveChips(betBoxOwner(1), 1, 2120, cmLargest));
    ASSERT_TRUE(moveChips(1, kChipPot, 333, cmLargest));
    ASSERT_TRUE(moveChips(kChipPot, kChipBank, 100, cmLargest));
    EXPECT_EQ(chipMoneyFault(), "");
  }
  resetAllChips();
}

}  // namespace
