/*
 * Checks card comparison, the sorting of hands and piles, insertion positions, the display order
 * for Tolb games, the Poker wheel and the bet phases. Most tests first fill the global table
 * cardorder, whose values decide which card ranks higher; the 0-variants read cardorder0 instead.
 * The fixture clears both tables before each test, so a test that compares cards must fill the one
 * it needs. Invalid cards are reported through messages that the base fixture records.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/cardorder.h"
#include "core/tests/cardfixture.h"
#include "platform/rng.h"
#include "platform/text.h"

using namespace cardtest;

namespace {

// Fills an order table: within a suit by the given rank ranking (lowest
// first), each suit offset by suitStep; trumpSuit's cards and the Jacks (when
// jacksHigh) rank above everything, Jacks by suit clubs highest.
void fillOrder(TCardOrderTable& t, const int* ranksLowToHigh, int n, int suitStep, int trumpSuit, bool jacksHigh) {
  t = TCardOrderTable{};
  for (int s = 1; s <= 4; ++s)
    for (int i = 0; i < n; ++i) {
      // With a step of 10, which exceeds the 8 ranks used, the suits do not overlap: clubs start
      // at 40 and diamonds at 10. For hearts as trump, H7 gets 10 + 0 + 10 + 100 = 120 and still
      // beats CA with 10 + 6 + 30 = 46. A step of 0 gives equal ranks equal values, and trump suit
      // 0 matches no suit.
      int v = 10 + i + suitStep * (4 - s);
      if (s == trumpSuit) v += 100;
      t.at(s, ranksLowToHigh[i]) = v;
    }
  // Runs after the loop because it replaces the values the Jacks got there: CJ becomes 299 and DJ
  // 296, above any trump.
  if (jacksHigh)
    for (int s = 1; s <= 4; ++s) t.at(s, rkJack) = 300 - s;
}

const int kTolbRanks[] = {rkSeven, rkEight, rkNine, rkQueen, rkKing, rkTen, rkAce, rkJack};
const int kPokerRanks[] = {rkTwo, rkThree, rkFour, rkFive, rkSix, rkSeven, rkEight,
                           rkNine, rkTen, rkJack, rkQueen, rkKing, rkAce};
const int kNullRanks[] = {rkSeven, rkEight, rkNine, rkTen, rkJack, rkQueen, rkKing, rkAce};

class CardOrder : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    cardorder = cardorder0 = TCardOrderTable{};
  }
};

TEST_F(CardOrder, ComparisonIsStrictAndReportsInvalidCards) {
  fillOrder(cardorder, kPokerRanks, 13, 0, 0, false);  // suits equal: same rank, same value
  EXPECT_TRUE(mehrwertn(card("CA"), card("SK")));
  EXPECT_FALSE(mehrwertn(card("SK"), card("CA")));
  EXPECT_FALSE(mehrwertn(card("HQ"), card("DQ")));
  EXPECT_FALSE(mehrwertn(card("DQ"), card("HQ")));
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(prlwert(card("HA")), cardorder.at(3, 8));

  TPileCard a{}, b{};
  a.code = card("CA");
  b.code = TCard{15, 1, 0};
  struct Case {
    bool result;
    const char* message;
  };
  // The braces evaluate the three calls from left to right, so the recorded messages line up with
  // the cases. The bad cards are suit 5, rank 0 and, in b, rank 15.
  const Case cases[] = {
      {mehrwertn(card("CA"), TCard{8, 5, 0}), "ATTENTION! gtool.mehrwertn: range error while comparing card values"},
      {mehrwertn0(TCard{0, 1, 0}, card("CA")), "ATTENTION! gtool.mehrwertn0: range error while comparing card values"},
      {mehrwert(a, b), "ATTENTION! gtool.mehrwert: range error while comparing card values"},
  };
  ASSERT_EQ(messages.texts.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(cases[i].result);
    EXPECT_EQ(messages.texts[i], cases[i].message);
  }
  // An invalid card yields 0 as well as a message, which names the suit before the rank: "2,15".
  EXPECT_EQ(prlwert(TCard{15, 2, 0}), 0);
  EXPECT_EQ(messages.texts.back(),
            kt::cp("ACHTUNG! gtool.prlwert: Bereichsfehler beim Lesen des Prioritätswerts von f,t: 2,15"));
}

// Sorting by each kind of game order: distinct values come out the same
// whatever the input order; equal values keep their order highest-first.
TEST_F(CardOrder, SortHandByGameOrders) {
  struct Case {
    const char* name;
    const int* ranks;
    int n, suitStep, trump;
    bool jacks;
    const char* in;
    const char* highestFirst;
  };
  const Case cases[] = {
      {"tolb hearts", kTolbRanks, 8, 10, 3, true, "H7 CA DJ SJ H10 C7 HJ CJ D10",
       "CJ SJ HJ DJ H10 H7 CA C7 D10"},
      {"null", kNullRanks, 8, 10, 0, false, "C10 CJ C9 SA", "CJ C10 C9 SA"},
      {"poker (suits equal)", kPokerRanks, 13, 0, 0, false, "H2#1 SA C2#2 DK D2#3 CA",
       "SA CA DK H2 C2 D2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fillOrder(cardorder, c.ranks, c.n, c.suitStep, c.trump, c.jacks);
    THand h = hand(c.in);
    sorthand(h, 0, 0, false);
    EXPECT_EQ(text(h), c.highestFirst);
    // Sorting lowest first gives a different starting order, from which the second sort must reach
    // the same result.
    THand rev = hand(c.in);
    sorthand(rev, 0, 0, true);
    THand back = rev;
    sorthand(back, 0, 0, false);  // distinct values: the same order from any start
    if (c.suitStep != 0) {  // with equal values the lowest-first order depends on the passes
      EXPECT_EQ(text(back), c.highestFirst);
    }
    // No card may beat its successor; this also holds for equal values, whose order is left open
    // here.
    for (int i = 1; i < rev.anz; ++i) EXPECT_FALSE(mehrwertn(handAt(rev, i), handAt(rev, i + 1)));
  }
  // Equal values keep their input order when sorting highest first.
  THand eq = hand("H2#1 SA C2#2 DK D2#3 CA");
  sorthand(eq, 0, 0, false);
  EXPECT_EQ(text(eq, true), "SA#0 CA#0 DK#0 H2#1 C2#2 D2#3");
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(CardOrder, SortHandRangeAndSecondOrder) {
  fillOrder(cardorder, kPokerRanks, 13, 20, 0, false);
  THand h = hand("C2 C3 C4 C5 C6 C7 C8 C9");
  // Sorts 4 cards from position 3, that is positions 3 to 6: C4 C5 C6 C7 turn round while both
  // ends stay put.
  sorthand(h, 3, 4, false);
  EXPECT_EQ(text(h), "C2 C3 C7 C6 C5 C4 C8 C9");
  EXPECT_THROW(sorthand(h, 160, 8, false), std::out_of_range);
  // Start 0 is accepted together with count 0, which sorts the whole hand, but not with a real
  // count.
  EXPECT_THROW(sorthand(h, 0, 3, false), std::out_of_range);

  // cardorder0 ranks the other way round; only the 0-sorts read it.
  const int reversed[] = {rkAce, rkKing, rkQueen, rkJack, rkTen, rkNine, rkEight, rkSeven, rkSix, rkFive, rkFour, rkThree, rkTwo};
  // Under this table the Two ranks highest, so highest first yields C2 C7 CA. The 64-card sort
  // below still reads cardorder and gives CA C7 C2.
  fillOrder(cardorder0, reversed, 13, 20, 0, false);
  THand h0 = hand("C2 CA C7");
  sorthand0(h0, 0, 0, false);
  EXPECT_EQ(text(h0), "C2 C7 CA");
  THand64 h64 = handOf<THand64>("C2 CA C7");
  sorthand64(h64, 0, 0, false);
  EXPECT_EQ(text(h64), "CA C7 C2");
  EXPECT_THROW(sorthand64(h64, 60, 6, false), std::out_of_range);
}

TEST_F(CardOrder, SortPositionKeepsAHandSorted) {
  fillOrder(cardorder, kPokerRanks, 13, 0, 0, false);
  THand h = hand("CA SK H9");
  EXPECT_EQ(sortposition(h, card("DQ")), 3);
  EXPECT_EQ(sortposition(h, card("DK")), 3);  // behind the equal King
  // A card lower than all others goes to the count plus one, and into an empty hand at position 1.
  EXPECT_EQ(sortposition(h, card("D2")), 4);
  EXPECT_EQ(sortposition(THand{}, card("D2")), 1);
  // Each position is computed from the hand as it stands after the previous insertion. HA equals
  // CA and so lands behind it at 2, and S10 then goes to 5, between DK and H9.
  for (const char* c : {"DK", "D2", "HA", "S10"}) handinsertk(h, card(c), sortposition(h, card(c)));
  EXPECT_EQ(text(h), "CA HA SK DK S10 H9 D2");
}

TEST_F(CardOrder, SortPileMovesOnlyRankSuitAndCardId) {
  fillOrder(cardorder, kPokerRanks, 13, 0, 0, false);
  TSpieler& p = pileAt(-2);
  // The pile is cleared here because the fixture of this file resets only the order tables.
  p = TSpieler{};
  const THand in = hand("C2 HA S7");
  p.count = 3;
  for (int i = 1; i <= 3; ++i) {
    TPileCard& r = pileCardAt(p, i);
    r.code = handAt(in, i);
    r.code.nr = static_cast<uint16_t>(i);
    r.place.cardId = 100 + i;
    r.place.pos.x = float(i);
    r.anim.toIndex = i;
  }
  sortpile(p, 0, 0, false);
  const char* order[] = {"HA", "S7", "C2"};
  // The ids travel with their cards: HA came from position 2 and therefore brings 102 to the
  // front.
  const int ids[] = {102, 103, 101};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const TPileCard& r = pileCardAt(p, i);
    EXPECT_EQ(text(r.code), order[i - 1]);
    EXPECT_EQ(r.place.cardId, ids[i - 1]);
    EXPECT_EQ(r.code.nr, i);  // slot number, placement and animation stay by position
    EXPECT_FLOAT_EQ(r.place.pos.x, float(i));
    EXPECT_EQ(r.anim.toIndex, i);
  }
  EXPECT_EQ(text(p.hand), "");  // the hand list is the caller's to refresh
  sortpile(p, 0, 0, true);
  EXPECT_EQ(text(pileCardAt(p, 1).code), "C2");
  fillOrder(cardorder0, kPokerRanks, 13, 0, 0, false);
  // With cardorder emptied, only cardorder0 can bring HA back to the front.
  cardorder = TCardOrderTable{};
  sortpile0(p, 0, 0, false);
  EXPECT_EQ(text(pileCardAt(p, 1).code), "HA");
  // Unlike sorthand, which throws for a range beyond the hand, the pile sort ignores such
  // positions.
  sortpile(p, 165, 5, false);  // positions beyond the records are skipped
  EXPECT_EQ(p.count, 3);
}

TEST_F(CardOrder, TolbDisplaySort) {
  const char* full = "C7 C8 C9 CJ CQ CK C10 CA S7 S8 S9 SJ SQ SK S10 SA H7 H8 H9 HJ HQ HK H10 HA D7 D8 D9 DJ DQ DK D10 DA";
  struct Case {
    int type;
    const char* sorted;
  };
  // In suit games and Grand (11) the Jacks lead and the Ten follows the Ace. With type 3 the
  // hearts come next, before the other suits. In Null (10) the Jack stays in its suit between
  // Queen and Ten.
  const Case cases[] = {
      {3,
       "CJ SJ HJ DJ HA H10 HK HQ H9 H8 H7 CA C10 CK CQ C9 C8 C7 SA S10 SK SQ S9 S8 S7 DA D10 DK DQ D9 D8 D7"},
      {11,
       "CJ SJ HJ DJ CA C10 CK CQ C9 C8 C7 SA S10 SK SQ S9 S8 S7 HA H10 HK HQ H9 H8 H7 DA D10 DK DQ D9 D8 D7"},
      {10,
       "CA CK CQ CJ C10 C9 C8 C7 SA SK SQ SJ S10 S9 S8 S7 HA HK HQ HJ H10 H9 H8 H7 DA DK DQ DJ D10 D9 D8 D7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    setsortweights(c.type);
    THand h = hand(full);
    kt::seedRandom(c.type);
    // The shuffle is seeded with the game type, so a failing case repeats with the same input
    // order.
    handshuffle(h);
    handsort(h, c.type);
    EXPECT_EQ(text(h), c.sorted);
  }
  // Null leaves the Grand weights behind.
  EXPECT_EQ(tolbSortWeight(rkJack), 9);
  EXPECT_EQ(tolbSortWeight(rkTen), 7);
  // Called directly, this installs the Null weights: the Ten drops from 7 to 3.5, just below the
  // Jack's 4.
  setsortweights(10);
  EXPECT_EQ(tolbSortWeight(rkTen), 3.5);
  EXPECT_EQ(tolbSortWeight(rkJack), 4);
  EXPECT_EQ(tolbSortWeight(rkTwo), 0);
}

TEST_F(CardOrder, PokerWheel) {
  setCurrentGameKind(gkPoker);
  struct Case {
    const char *in, *out;
  };
  // The Aces move to the end only when 5, 4, 3 and 2 are all present. A King in front stays there,
  // two Aces move together, and a hand without a Two is left as it is.
  const Case cases[] = {
      {"CA S5 H4 D3 C2", "S5 H4 D3 C2 CA"},
      {"CA SK S5 H4 D3 C2", "SK S5 H4 D3 C2 CA"},
      {"CA SK SQ SJ S10", "CA SK SQ SJ S10"},
      {"CA HA S5 H4 D3 C2", "S5 H4 D3 C2 CA HA"},
      {"CA S5 H4 D3", "CA S5 H4 D3"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    THand64 h = handOf<THand64>(c.in);
    pokerwheelorder(h);
    EXPECT_EQ(text(h), c.out);
  }
  THand64 h = handOf<THand64>("CA S5 H4 D3 C2");
  cardHooks().pokerWheelAllowed = [] { return false; };
  pokerwheelorder(h);
  EXPECT_EQ(text(h), "CA S5 H4 D3 C2");
  // Dropping the refusing hook leaves the game kind as the reason why the same hand stays
  // unchanged in Blackjack.
  resetCardHooks();
  setCurrentGameKind(gkBlackjack);
  pokerwheelorder(h);
  EXPECT_EQ(text(h), "CA S5 H4 D3 C2");
}

TEST_F(CardOrder, BetPhase) {
  // Runs through a wide range, including -1, to show that just 98 and 106 count as bet phases.
  for (int q = -1; q <= 300; ++q) EXPECT_EQ(isbetphase(q), q == 98 || q == 106) << q;
}

}  // namespace
