/*
 * Checks how cards move between numbered piles, hands and single records. Each test fills a pile
 * through the fixture with recognisable values, calls one or two pile functions and then reads the
 * slots back. The point throughout is which fields travel with a card and which belong to the
 * slot. The piles are shared tables, so the fixture empties them before each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "core/piles.h"
#include "core/tests/cardfixture.h"

using namespace cardtest;

namespace {

// A pile whose records carry distinct placements, card ids and animation
// values, so tests can see what moved with the codes and what stayed.
class Piles : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    for (int p = 1; p <= kPileCount; ++p) pileAt(p) = TSpieler{}, pileAt(-p) = TSpieler{};
  }
  // Each value is derived from pile and slot, so a misplaced one shows: pile 12, slot 1 gets card
  // id 12 * 50 + 1 = 601.
  static TSpieler& filled(int number, const char* cards) {
    TSpieler& p = pileAt(number);
    const THand h = hand(cards);
    p.count = h.anz;
    for (int i = 1; i <= h.anz; ++i) {
      TPileCard& c = pileCardAt(p, i);
      c.code = handAt(h, i);
      // Numbers from 71 up cannot be mistaken for the slot numbers that piletohand assigns.
      c.code.nr = static_cast<uint16_t>(70 + i);
      c.place.pos.x = 100.0f * i;
      c.place.cardId = number * 50 + i;
      c.place.hi = i;
      c.anim.progress = 0.1f * i;
      c.anim.toIndex = i;
    }
    return p;
  }
};

TEST_F(Piles, NumbersReachRealAndShadowPiles) {
  for (int n = 1; n <= kPileCount; ++n) {
    EXPECT_EQ(&pileAt(n), &pileTable[n - 1]);
    EXPECT_EQ(&pileAt(-n), &shadowTable[n - 1]);
  }
  for (int bad : {0, 21, -21}) EXPECT_THROW(pileAt(bad), std::out_of_range);
}

TEST_F(Piles, PileToHandNumbersTheCardsAndCopiesTheRole) {
  TSpieler& p = filled(3, "C7 SA HJ DK D10");
  p.role = 3;
  piletohand(p);
  EXPECT_EQ(text(p.hand, true), "C7#1 SA#2 HJ#3 DK#4 D10#5");
  EXPECT_EQ(p.tolb.role, 3);
  p.count = 167;
  EXPECT_THROW(piletohand(p), std::out_of_range);
}

TEST_F(Piles, HandToPileMovesOnlyTheCodes) {
  TSpieler& p = filled(1, "C7 SA HJ DK");
  piletohand(p);
  // Removing SA leaves C7#1, HJ#3 and DK#4, so HJ lands in slot 2 with the number 3 it got from
  // slot 3.
  handdelat(p.hand, 2);
  handtopile(p);
  EXPECT_EQ(p.count, 3);
  EXPECT_EQ(text(pileCardAt(p, 2).code, true), "HJ#3");
  // Placement, card id and animation stay by position: the codes shift against them.
  EXPECT_FLOAT_EQ(pileCardAt(p, 2).place.pos.x, 200.0f);
  EXPECT_EQ(pileCardAt(p, 2).place.cardId, 52);
  EXPECT_EQ(pileCardAt(p, 2).anim.toIndex, 2);
  EXPECT_EQ(text(pileCardAt(p, 4).code, true), "DK#74");  // beyond the count: stale, untouched
}

TEST_F(Piles, FindRecordTellsLastPositionFromNoMatch) {
  const TSpieler& p = filled(12, "C7 SA HJ");
  // One record differs from slot 3 in its code only, the other from slot 1 in its card id only; a
  // match needs both to agree.
  TPileCard last = pileCardAt(p, 3), absent = last, otherId = pileCardAt(p, 1);
  absent.code = card("DA");
  otherId.place.cardId = 999;
  EXPECT_EQ(pilefindrec(pileCardAt(p, 1), p), 1);
  EXPECT_EQ(pilefindrec(last, p), 3);
  EXPECT_EQ(pilefindrec(absent, p), 3);  // the same number as the last position
  EXPECT_EQ(pilefindrec(otherId, p), 3);
  EXPECT_EQ(pileFind(last, p), 3);
  EXPECT_EQ(pileFind(absent, p), 0);
  EXPECT_EQ(pileFind(otherId, p), 0);
  EXPECT_EQ(pilefindrec(absent, pileAt(13)), 0);  // empty pile
}

TEST_F(Piles, AddRecordAtFrontOrBackMovesIdentityOnly) {
  TSpieler& p = filled(12, "C7 SA HJ");
  TPileCard rec{};
  rec.code = card("DQ#9");
  rec.place.cardId = 555;
  rec.place.hi = 42;
  rec.anim.progress = 0.9f;
  // Slot 4 lies beyond the three cards, so its animation is still blank; HJ shifting into it must
  // not bring its own along.
  const TCardAnim anim4 = pileCardAt(p, 4).anim;

  pileaddrec(p, rec, true);
  EXPECT_EQ(p.count, 4);
  const char* expect[] = {"DQ", "C7", "SA", "HJ"};
  const int ids[] = {555, 601, 602, 603};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(text(pileCardAt(p, i).code), expect[i - 1]);
    EXPECT_EQ(pileCardAt(p, i).place.cardId, ids[i - 1]);
  }
  EXPECT_EQ(pileCardAt(p, 1).code.nr, 71);  // slot numbers, meld fields and animation stay
  EXPECT_EQ(pileCardAt(p, 1).place.hi, 1);
  EXPECT_EQ(std::memcmp(&pileCardAt(p, 4).anim, &anim4, sizeof anim4), 0);

  pileaddrec(p, rec, false);
  EXPECT_EQ(p.count, 5);
  EXPECT_EQ(text(pileCardAt(p, 5).code), "DQ");
  EXPECT_EQ(pileCardAt(p, 5).place.cardId, 555);
  // The record's 42 is not copied; slot 5 was never filled and keeps 0.
  EXPECT_EQ(pileCardAt(p, 5).place.hi, 0);

  // The shift puts HJ into slot 5, so a source read only afterwards would put HJ in front instead
  // of DQ.
  pileaddrec(p, pileCardAt(p, 5), true);  // a record of the pile itself
  EXPECT_EQ(text(pileCardAt(p, 1).code), "DQ");
  EXPECT_EQ(text(pileCardAt(p, 6).code), "DQ");

  p.count = kPileCapacity;
  EXPECT_THROW(pileaddrec(p, rec, false), std::out_of_range);
  EXPECT_EQ(p.count, kPileCapacity);
}

TEST_F(Piles, TopCardIsRecordOneOfPile14) {
  filled(14, "HK S7");
  TPileCard out{};
  topcard(out);
  EXPECT_EQ(text(out.code), "HK");
  EXPECT_EQ(out.place.cardId, 701);
}

}  // namespace
