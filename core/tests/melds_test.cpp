/*
 * Checks the container of laid melds, k12, together with the layout built on it. The cards lie in
 * pile 12; a meld's slot lists their positions in that pile, and each card's place names its meld
 * and its position there. Melds 1 to 20 belong to seat 1's side, those from 21 on to the other
 * side. Rule questions go through replaceable hooks, which the tests fill to force one answer at a
 * time.
 */
#include "core/melds.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/cardhooks.h"
#include "core/cards.h"
#include "core/tests/cardfixture.h"
#include "testsupport/meldpile.h"

namespace {

using cardtest::card;
using cardtest::hand;

class MeldTest : public cardtest::CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    resetMeldHooks();
    setCurrentGameKind(gkRomme);
    // k12 and pile 12 outlive a single test, so both are emptied together; a slot left over would
    // point at cards no longer in the pile.
    std::memset(static_cast<void*>(&k12), 0, sizeof k12);
    std::memset(static_cast<void*>(&pileAt(12)), 0, sizeof(TSpieler));
  }
  void TearDown() override {
    // A hook can hold a lambda that refers to a test's local variables, as setksize does below, so
    // none may survive the test.
    resetMeldHooks();
    CardTest::TearDown();
  }
  // Lays the cards on the meld pile as a new meld of seat.
  int lay(int seat, const char* cards) {
    return layMeldOnPile(12, seat, hand(cards));
  }
};

TEST_F(MeldTest, MeldsAreNumberedBySideAndOwnedByTheSeatThatLaidThem) {
  meldHooks().akspieler = [] { return 2; };
  EXPECT_EQ(k12.newMeld(1, 3), 1);
  EXPECT_EQ(k12.newMeld(3, 4), 21);
  EXPECT_EQ(k12.slot(21).owner, 3) << "the seat passed in, not the seat on turn";
  EXPECT_EQ(k12.newMeld(1, 3), 2);
  EXPECT_EQ(k12.lastMeld(1), 2);
  EXPECT_EQ(k12.lastMeld(2), 21);
  // Canasta partners of seat 1 share its side.
  setCurrentGameKind(gkCanasta);
  meldHooks().canastaSameTeam = [](int a, int b) { return (a % 2) == (b % 2); };
  EXPECT_EQ(k12.newMeld(3, 3), 3);
  EXPECT_EQ(k12.newMeld(2, 3), 22);
  THand melds;
  k12.seatMelds(3, melds);
  // The three are melds 1, 2 and 3 of the shared side. Meld 21 isn't among them although seat 3
  // owns it, so the number's side decides here, not the owner.
  EXPECT_EQ(melds.anz, 3);
}

TEST_F(MeldTest, AFullSideRefusesANewMeld) {
  for (int i = 1; i <= 20; ++i) ASSERT_EQ(k12.newMeld(1, 3), i);
  // Twenty melds fill a side. The next request returns 0, which is no meld number, leaves the
  // count alone and raises one message.
  EXPECT_EQ(k12.newMeld(1, 3), 0);
  EXPECT_EQ(k12.ownCount, 20);
  EXPECT_EQ(messages.texts.size(), 1u);
}

TEST_F(MeldTest, RemovingTheLastCardOfAMeldDropsIt) {
  lay(1, "C7 C8 C9");
  lay(1, "HK");
  lay(1, "SA SK SQ");
  // The king is pile card 4 and the whole of meld 2. Once it goes, the spades move down from meld
  // 3 to meld 2, but their entries still name pile cards 5 to 7.
  k12.removeFromMeld(2, 1);
  EXPECT_EQ(k12.ownCount, 2);
  EXPECT_EQ(k12.slot(2).count, 3);
  EXPECT_EQ(k12.entry(2, 1), 5);
  // Removing from the middle closes the gap.
  k12.removeFromMeld(1, 2);
  EXPECT_EQ(k12.slot(1).count, 2);
  EXPECT_EQ(k12.entry(1, 2), 3);
}

TEST_F(MeldTest, LinkAndRebuildRoundTrip) {
  lay(1, "C7 C8 C9");
  lay(2, "HK DK SK");
  lay(3, "SA SK SQ SJ");
  const Tk12Container before = k12;
  // First the cards lose their links and get them back from the slots, then the slots lose their
  // entries and get them back from the cards. The owner is not wiped, so this doesn't show that it
  // can be recovered.
  for (int i = 1; i <= pileAt(12).count; ++i) pileCardAt(pileAt(12), i).place.hi = pileCardAt(pileAt(12), i).place.slot = 0;
  k12.linkCards();
  for (TMeldSlot& s : k12.slots) std::memset(static_cast<void*>(s.e), 0, sizeof s.e), s.count = 0;
  k12.rebuildFromCards();
  EXPECT_EQ(std::memcmp(k12.slots, before.slots, sizeof k12.slots), 0);
}

TEST_F(MeldTest, MeldHandCarriesTheOwner) {
  lay(2, "HK DK SK");
  THand h;
  k12.meldHand(21, h);
  EXPECT_EQ(h.anz, 3);
  EXPECT_EQ(h.flag, 2);
  EXPECT_EQ(handAt(h, 2).nr, 2);
  // Meld number 0 must empty the hand, which still holds three cards from the call before.
  k12.meldHand(0, h);
  EXPECT_EQ(h.anz, 0);
}

TEST_F(MeldTest, LegenanhandRefusesTwoJokersAndCardsThatFitNowhere) {
  const int m = lay(1, "H7 H8 H9");
  THand out;
  legenanhand(k12, hand("CX DX"), m, out, 0);
  EXPECT_EQ(out.anz, 0);
  meldHooks().isset = [](const THand& h, int, bool, bool) {
    // Only the meld with a Ten of hearts behind it is valid.
    return h.anz == 4 && handAt(h, 4).t == 7 && handAt(h, 4).f == 3;
  };
  legenanhand(k12, hand("H10"), m, out, 0);
  EXPECT_EQ(out.anz, 4);
  // One card that doesn't fit refuses the whole selection: the result is emptied, not cut down to
  // the Ten.
  legenanhand(k12, hand("H10 S2"), m, out, 0);
  EXPECT_EQ(out.anz, 0);
}

TEST_F(MeldTest, CanLayOffAsksOwnerAndRemainder) {
  meldHooks().akspieler = [] { return 1; };
  const int own = lay(1, "H7 H8 H9");
  const int other = lay(2, "S7 S8 S9");
  const THand sel = hand("H10");
  EXPECT_TRUE(k12.canLayOff(sel, own));
  EXPECT_FALSE(k12.canLayOff(sel, other));
  meldHooks().rommeLayOffAnyMeld = [] { return true; };
  EXPECT_TRUE(k12.canLayOff(sel, other));
  EXPECT_FALSE(k12.canLayOff(THand{}, own));
  // The remainder rule blocks even the seat's own meld, until the gin flag lifts it.
  meldHooks().rommeRemainderAllowed = [](const THand&, const THand&) { return false; };
  EXPECT_FALSE(k12.canLayOff(sel, own));
  meldHooks().ginFlag = [] { return true; };
  EXPECT_TRUE(k12.canLayOff(sel, own));
}

TEST_F(MeldTest, CalegenanhandPutsWildCardsFirst) {
  setCurrentGameKind(gkCanasta);
  const int m = lay(1, "H7 D7 C7");
  THand out;
  calegenanhand(k12, hand("S2 S7"), m, out);
  ASSERT_EQ(out.anz, 5);
  EXPECT_EQ(handAt(out, 1).t, 9);
  meldHooks().ismeldung = [](const THand&, int) { return false; };
  calegenanhand(k12, hand("S7"), m, out);
  EXPECT_EQ(out.anz, 0);
}

TEST_F(MeldTest, ScaleSpacingAndLift) {
  // Between 30 and 130 cards the spacing fits 65 - count / 2, so 105 gives 12.5, and it stays at 0
  // beyond that. The scale loses 0.0015 for each card above 105, so 120 gives 1 - 15 x 0.0015 =
  // 0.9775, and it has stopped falling by 200.
  const struct {
    int count;
    float scale, spacing;
  } cases[] = {{30, 1, 50}, {60, 1, 35}, {105, 1, 12.5f}, {120, 0.9775f, 5}, {130, 0.9625f, 0}, {200, 0.955f, 0}};
  int refreshed = 0;
  meldHooks().setksize = [&] { ++refreshed; };
  for (const auto& c : cases) {
    // Only the count is set; no cards are laid for it.
    pileAt(12).count = c.count;
    EXPECT_NEAR(meldCardScale(), c.scale, 1e-6) << c.count;
    EXPECT_NEAR(meldSpacing(), c.spacing, 1e-6) << c.count;
  }
  EXPECT_EQ(refreshed, 4);
  EXPECT_NEAR(liftCurve(0), 0, 1e-3);
  EXPECT_NEAR(liftCurve(0.2f), 420, 1e-3);
  EXPECT_NEAR(liftCurve(1), 0, 1e-2);
}

TEST_F(MeldTest, CardPlacesWithinAMeld) {
  const int m = lay(1, "H7 H8 H9 H10 HJ");
  meldHooks().meldView = [] { return true; };  // without the disorder
  TCardPlacement first{}, fifth{};
  k12.layoffCardPlacement(m, 1, first, false);
  k12.layoffCardPlacement(m, 5, fifth, false);
  EXPECT_FLOAT_EQ(first.pos.x, 0);
  EXPECT_FLOAT_EQ(fifth.pos.x, 1.2f * 104);
  EXPECT_EQ(fifth.hi, m);
  EXPECT_EQ(fifth.slot, 5);
  // The disorder depends only on the meld's number.
  meldHooks().meldView = [] { return false; };
  TCardPlacement a{}, b{};
  k12.layoffCardPlacement(m, 1, a, false);
  k12.layoffCardPlacement(m, 1, b, false);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  // For meld 1: 37777 % 733 = 394, 394 % 9 = 7, and (7 - 5) x 0.8 = 1.6.
  EXPECT_FLOAT_EQ(a.pos.y, float(((37777 * 1) % 733) % 9 - 5) * 0.8f);
}

TEST_F(MeldTest, ACanastaLiesAsAStack) {
  setCurrentGameKind(gkCanasta);
  const int m = lay(1, "H7 D7 C7 S7 H7 D7 C7");
  TCardPlacement first{}, last{};
  k12.layoffCardPlacement(m, 1, first, false);
  k12.layoffCardPlacement(m, 7, last, false);
  EXPECT_FLOAT_EQ(last.pos.x, first.pos.x);
  EXPECT_GT(last.pos.z, first.pos.z);
  // The stacked flags count from 0, the melds from 1.
  EXPECT_EQ(k12.stacked[m - 1], 1);
}

TEST_F(MeldTest, MeldsOfARowFollowEachOther) {
  const int m1 = lay(1, "H7 H8 H9");
  const int m2 = lay(1, "S7 S8 S9 S10");
  TPlacement p1{}, p2{};
  // The offset of the second meld depends on the size of the first: three cards give 1.9 x 104 =
  // 197.6.
  k12.meldCardPlacement(m1, false, 0, p1);
  k12.meldCardPlacement(m2, false, 0, p2);
  EXPECT_FLOAT_EQ(p1.x, 40 + 280);
  EXPECT_FLOAT_EQ(p1.z, -550 + 190);
  EXPECT_FLOAT_EQ(p1.y, 272);
  // The first meld takes (0.2 x 3 + 1.3) card widths.
  EXPECT_NEAR(p2.x - p1.x, (0.2f * 3 + 1.3f) * 104, 1e-3);
  // Other seats' melds lie on the far side.
  const int m3 = lay(2, "C7 C8 C9");
  TPlacement p3{};
  k12.meldCardPlacement(m3, false, 0, p3);
  EXPECT_FLOAT_EQ(p3.z, -800 + 190);
}

}  // namespace
