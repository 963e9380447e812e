// The cards a player holds up: lifted cards (animation kinds 0 and 2) count,
// resting cards and cards flying elsewhere do not; each keeps its hand slot.
#include <gtest/gtest.h>

#include "core/heldcards.h"
#include "core/piles.h"
#include "core/tests/corefixture.h"

namespace {

TEST(HeldCards, OnlyLiftedCardsCountWithTheirSlots) {
  resetCore();
  struct Slot {
    uint8_t moving, animKind;
  };
  // Slot 1 rests, 2 is lifted, 3 flies to another pile, 4 lifted (kind 2), 5 rests with a stale kind.
  const Slot slots[] = {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}};
  TSpieler& p = pileAt(1);
  p.count = 5;
  for (int i = 1; i <= 5; ++i) {
    pileCardAt(p, i).code = TCard{static_cast<uint8_t>(i + 1), 1, 0};
    pileCardAt(p, i).anim.moving = slots[i - 1].moving;
    pileCardAt(p, i).anim.animKind = slots[i - 1].animKind;
  }
  const THand held = heldUpCards(1);
  ASSERT_EQ(held.anz, 2);
  EXPECT_EQ(handAt(held, 1).nr, 2);
  EXPECT_EQ(handAt(held, 1).t, 3);
  EXPECT_EQ(handAt(held, 2).nr, 4);
  EXPECT_EQ(handAt(held, 2).t, 5);
  p.count = 0;
  EXPECT_EQ(heldUpCards(1).anz, 0);
  resetCore();
}

}  // namespace
