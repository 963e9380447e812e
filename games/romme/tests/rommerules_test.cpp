// Sets and runs, first-meld minimums, points, the deck, the remainder rule and
// the legal discards of Rommé and Gin Rummy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cards.h"
#include "core/piles.h"
#include "games/romme/romme.h"
#include "games/romme/tests/rommefixture.h"
#include "games/romme/tests/rommereferee.h"

namespace {

using rommetest::RommeTest;
using rommetest::hand;
using rommetest::card;

struct MeldCase {
  const char* cards;
  bool romme;        // without "um die Ecke" and equal cards
  bool corner;       // with "um die Ecke"
  bool duplicates;   // with equal cards in sets
  bool gin;
};

TEST_F(RommeTest, SetsAndRunsFollowTheRulesOfEachGame) {
  const MeldCase cases[] = {
      {"CA C2 C3", true, true, true, true},
      {"CQ CK CA", true, true, true, false},
      {"CJ CQ CK", true, true, true, true},
      {"CK CA C2", false, true, false, false},
      {"CA CX C3", true, true, true, false},    // the first Ace counts low
      {"CX C2 C3", false, false, false, false}, // no Ace below a Two from a joker
      {"CX C3 C4", true, true, true, false},
      {"C7 CX C9", true, true, true, false},
      {"C7 CX C8", false, false, false, false}, // a joker may not float between neighbours
      {"C6 C7 CX C8", false, false, false, false},
      {"C6 C7 CX", true, true, true, false},
      {"CQ CK CA CX", false, true, false, false},  // a joker after the Ace only round the corner
      {"C7 C8 H9", false, false, false, false},
      {"C7 S7 H7", true, true, true, true},
      {"C7 S7 HX", true, true, true, false},
      {"C7 S7 H7 D7", true, true, true, true},
      {"C7 S7 H7 D7 C7", false, false, true, false},
      {"H7 H7 C7", false, false, true, false},
      {"C7 SX HX", false, false, false, false},  // two jokers never
      {"C7 S7", false, false, false, false},      // two cards never
  };
  for (const MeldCase& c : cases) {
    const THand h = hand(c.cards);
    // The match referee's own reading of the rules must agree as well.
    const std::vector<TCard> v(h.k, h.k + h.anz);
    EXPECT_EQ(rommetest::ruleMeld(v, {false, false, false}), c.romme) << c.cards << " (referee)";
    EXPECT_EQ(rommetest::ruleMeld(v, {false, false, true}), c.corner) << c.cards << " (referee)";
    EXPECT_EQ(rommetest::ruleMeld(v, {false, true, false}), c.duplicates) << c.cards << " (referee)";
    start(false);
    comeOut(1);
    EXPECT_EQ(isset(h, 1, false, false), c.romme) << c.cards;
    rommeState().roundTheCorner = 1;
    EXPECT_EQ(isset(h, 1, false, false), c.corner) << c.cards << " round the corner";
    rommeState().roundTheCorner = 0;
    rommeState().duplicatesInSets = 1;
    EXPECT_EQ(isset(h, 1, false, false), c.duplicates) << c.cards << " with equal cards";
    if (std::string(c.cards).find('X') != std::string::npos) continue;
    start(true);
    EXPECT_EQ(isset(h, 1, false, false), c.gin) << c.cards << " in Gin Rummy";
    EXPECT_EQ(rommetest::ruleMeld(v, {true, false, false}), c.gin) << c.cards << " in Gin Rummy (referee)";
  }
}

TEST_F(RommeTest, AFirstMeldMustReachTheMinimumOnItsOwn) {
  rommeState().firstMeldMinimum = 40;
  const THand kings = hand("CK SK HK");   // 30
  const THand aces = hand("CA SA HA");    // 45
  EXPECT_FALSE(isset(kings, 1, false, false));
  EXPECT_TRUE(isset(aces, 1, false, false));
  EXPECT_TRUE(isset(kings, 1, false, true)) << "free of the minimum";
  EXPECT_FALSE(isset(aces, 1, true, false)) << "a seat that has not come out lays nothing off";
  comeOut(1);
  EXPECT_TRUE(isset(kings, 1, false, false));
  EXPECT_TRUE(isset(kings, 1, true, false));
}

TEST_F(RommeTest, PointsAndDeadwood) {
  const THand h = hand("CA C2 CK");
  EXPECT_EQ(rommeHandPoints(h), 30);
  EXPECT_EQ(rommeCardPoints(card("CX")), 20);
  rommeState().jokerPoints = 40;
  EXPECT_EQ(rommeCardPoints(card("HX")), 40);
  start(true);
  EXPECT_EQ(rommeHandPoints(h), 13);
  EXPECT_EQ(rommeHandPoints(hand("C9 D5 H10 SJ")), 34);
  EXPECT_EQ(rommeDeadwood(hand("C9 D5 H10 SJ"), false), 24) << "the highest card is the discard";
  EXPECT_EQ(rommeDeadwood(hand("C9 D5 H10 SJ"), true), 34);
}

TEST_F(RommeTest, DecksOfBothGames) {
  rommeState().deckCount = 2;
  rommeBuildDeck();
  TSpieler& stock = pileAt(kRommeStock);
  piletohand(stock);
  EXPECT_EQ(stock.hand.anz, 110);
  EXPECT_EQ(handcountrank(stock.hand, rkJoker), 6);
  EXPECT_EQ(handcountk(stock.hand, card("D6")), 2);
  start(true);
  rommeBuildDeck();
  piletohand(stock);
  EXPECT_EQ(stock.hand.anz, 52);
  EXPECT_EQ(handcountrank(stock.hand, rkJoker), 0);
}

TEST_F(RommeTest, TheCardTakenFromThePileMayNotBeDiscardedNorKeptAsTheLastCard) {
  deal(1, "HQ HQ C7 S9");
  rommeState().cfdiscard = card("HQ#1");  // the seat held a Queen of hearts before
  // With two Queens of hearts the other copy may go, and may stay after one is laid.
  EXPECT_TRUE(rommeLegalCard(1, 1));
  deal(1, "HQ C7 S9");
  EXPECT_TRUE(rommeLegalCard(1, 1));
  rommeState().cfdiscard = card("HQ");
  EXPECT_FALSE(rommeLegalCard(1, 1));
  EXPECT_TRUE(rommeLegalCard(1, 2));
  // Laying C7 S9 + ... leaving only the taken card is refused; an empty hand never.
  deal(1, "HQ C7 C8 C9");
  EXPECT_FALSE(rommeRemainderAllowed(pileAt(1).hand, hand("C7#2 C8#3 C9#4")));
  deal(1, "C6 C7 C8 C9");
  EXPECT_TRUE(rommeRemainderAllowed(pileAt(1).hand, hand("C7#2 C8#3 C9#4")));
  EXPECT_FALSE(rommeRemainderAllowed(pileAt(1).hand, hand("C6#1 C7#2 C8#3 C9#4")));
  start(true);
  deal(1, "C6 C7 C8 C9");
  EXPECT_TRUE(rommeRemainderAllowed(pileAt(1).hand, hand("C6#1 C7#2 C8#3 C9#4"))) << "Gin may go out with melds";
}

TEST_F(RommeTest, SelectionsAreArrangedInMeldOrder) {
  struct Case {
    const char* hand;
    const char* arranged;
    bool corner;
  } cases[] = {
      {"C3 CA C2", "CA C2 C3", false},
      {"C9 CX C7", "C7 CX C9", false},
      {"CQ CA CK", "CQ CK CA", false},
      {"C2 CK CA C3 CQ", "CQ CK CA C2 C3", true},
      {"S7 HX C7", "S7 C7 HX", false},
  };
  for (const Case& c : cases) {
    start(false);
    rommeState().roundTheCorner = c.corner ? 1 : 0;
    deal(1, c.hand);
    THand sel = hand(c.hand);
    for (int i = 1; i <= sel.anz; ++i) handAt(sel, i).nr = static_cast<uint16_t>(i);
    THand out;
    rommeArrangeSelection(sel, 1, out);
    EXPECT_EQ(cardtest::text(out), c.arranged) << c.hand;
  }
}

}  // namespace
