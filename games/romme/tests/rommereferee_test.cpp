// The match referee catches what it is there to catch: a first meld below the
// minimum, a card thrown back the turn it was taken, a knock above the limit,
// a game scored against the rules and match totals that do not add up.
#include <gtest/gtest.h>

#include <string>

#include "core/central.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/results.h"
#include "games/romme/romme.h"
#include "games/romme/tests/rommefixture.h"
#include "games/romme/tests/rommereferee.h"

namespace {

using rommetest::card;
using rommetest::hand;

class RommeReferee : public rommetest::RommeTest {
 protected:
  // A table in play: the given hands, a discard pile, and the stock holding
  // the rest of the deck.
  void table(bool gin, std::initializer_list<const char*> hands, const char* discards) {
    start(gin);
    cg.gs.phase = 4;
    int seat = 0, cards = 0;
    for (const char* h : hands) {
      deal(++seat, h);
      cards += pileAt(seat).count;
    }
    put(kRommeDiscard, hand(discards));
    cards += pileAt(kRommeDiscard).count;
    pileAt(kRommeStock).count = int16_t((gin ? 52 : 55 * rommeState().deckCount) - cards);
  }
  static void put(int pile, const THand& cards) {
    TSpieler& p = pileAt(pile);
    p.hand = cards;
    handtopile(p);
  }
  // Moves `cards` from the seat's hand onto the table as one meld.
  static void meld(int seat, const char* cards) {
    const THand m = hand(cards);
    TSpieler& table = pileAt(kRommeMeldPile);
    const int id = k12.newMeld(seat, m.anz);
    for (int i = 1; i <= m.anz; ++i) {
      const int idx = ++table.count;
      pileCardAt(table, idx).code = handAt(m, i);
      pileCardAt(table, idx).place.hi = uint16_t(id);
      pileCardAt(table, idx).place.slot = uint16_t(i);
      k12.entry(id, i) = int16_t(idx);
      take(seat, handAt(m, i));
    }
  }
  static void take(int seat, TCard c) {
    TSpieler& p = pileAt(seat);
    piletohand(p);
    THand h = p.hand;
    handdelat(h, handfindk(h, c));
    p.hand = h;
    handtopile(p);
  }
  static void give(int seat, TCard c) {
    TSpieler& p = pileAt(seat);
    piletohand(p);
    THand h = p.hand;
    handaddk(h, c);
    p.hand = h;
    handtopile(p);
  }
  // The top of the discard pile to the seat, or a card of the seat onto it.
  static void draw(int seat) {
    TSpieler& d = pileAt(kRommeDiscard);
    piletohand(d);
    const TCard top = handAt(d.hand, d.hand.anz);
    take(kRommeDiscard, top);
    give(seat, top);
  }
  static void discard(int seat, const char* c) {
    take(seat, card(c));
    give(kRommeDiscard, card(c));
  }
};

TEST_F(RommeReferee, AFirstMeldBelowTheMinimumIsAFault) {
  for (const char* first : {"CK SK HK", "CA SA HA"}) {  // 30 and 45 points against 40
    table(false, {"D7 D8", "CK SK HK CA SA HA S9", "D9 D10", "DJ DQ"}, "C7");
    rommetest::Referee ref;
    ASSERT_EQ(ref.look(), "");
    meld(2, first);
    const std::string fault = ref.look();
    EXPECT_EQ(fault.find("came out") != std::string::npos, std::string(first) == "CK SK HK") << fault;
  }
}

TEST_F(RommeReferee, ThrowingBackTheTakenCardIsAFaultUnlessTheSeatHeldItsTwin) {
  for (const char* held : {"S9 H9", "S9 C7"}) {
    table(false, {held, "D8", "D9", "DJ"}, "D2 C7");
    cg.gs.akspieler = 1;
    rommetest::Referee ref;
    ASSERT_EQ(ref.look(), "");
    draw(1);
    ASSERT_EQ(ref.look(), "");
    discard(1, "C7");
    const std::string fault = ref.look();
    EXPECT_EQ(fault.find("threw back") != std::string::npos, std::string(held) == "S9 H9") << held << ": " << fault;
  }
}

TEST_F(RommeReferee, AKnockAboveTheLimitIsAFault) {
  for (const char* rest : {"H2 D3", "HK DQ"}) {  // 5 or 20 points of deadwood
    const std::string knocker = std::string("CA C2 C3 S7 H7 D7 SJ SQ SK ") + rest;
    table(true, {knocker.c_str(), "D9"}, "C9");
    rommeState().knocked = 1;
    rommeState().knocker = 1;
    rommeState().knockLimit = 10;
    rommetest::Referee ref;
    ASSERT_EQ(ref.look(), "");
    rommeState().knockerDiscarded = 1;
    const std::string fault = ref.look();
    EXPECT_EQ(fault.find("knocked with 20") != std::string::npos, std::string(rest) == "HK DQ") << fault;
  }
}

TEST_F(RommeReferee, AResultAgainstTheRulesAndTotalsThatDoNotAddUpAreFaults) {
  table(true, {"HK", "H2 D3 D4"}, "C9");  // after the lay-out: knocker 1 with 10, the other 9
  rommeState().knocker = 1;
  rommeState().knockLimit = 10;
  TGameResult undercut;
  undercut.winner = 2;
  undercut.points[2] = 1 + 25;
  rommetest::Referee ref;
  ref.gameOver(undercut);
  EXPECT_EQ(ref.fault, "");
  int32_t totals[7] = {0, 0, 26};
  ref.matchEnded(totals);
  EXPECT_EQ(ref.fault, "");

  TGameResult wrong = undercut;
  wrong.points[2] = 1;  // the undercut bonus forgotten
  ref.gameOver(wrong);
  EXPECT_NE(ref.fault.find("against the rules"), std::string::npos) << ref.fault;

  rommetest::Referee totalling;
  totalling.gameOver(undercut);
  totals[2] = 25;
  totalling.matchEnded(totals);
  EXPECT_NE(totalling.fault.find("add up"), std::string::npos) << totalling.fault;
}

}  // namespace
