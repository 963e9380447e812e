// The computer player's card play: fixed positions for the rules that decide
// a trick, and many random deals in which every card it picks must be held
// and legal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cards.h"
#include "games/tolb/tests/tolbfixture.h"
#include "games/tolb/tolbaiplay.h"
#include "platform/rng.h"

namespace tolbtest {
namespace {

using cardtest::text;

class TolbCardPlay : public TolbTest {
 protected:
  void SetUp() override {
    TolbTest::SetUp();
    tolbPhase() = 4;
    tolbEnv().logLine = [this](const std::string& t) { log.push_back(t); };
    kt::seedRandom(7);
  }
  // Seat s holds these cards, also as dealt.
  static void seat(int s, const char* cards) {
    pileAt(s).role = s;
    deal(s, cards);
    tolbState().dealtHands[s - 1] = pileAt(s).hand;
  }
  static void contract(int type, int declarer) {
    play(type);
    tolbContract().declarer = declarer;
    tolbGame().declarer = declarer;
  }
  // The cards already in the trick, in play order from the leader.
  static void trick(int leader, const char* cards) {
    THand& list = tolbState().trickList;
    THand& bySeat = tolbState().trickBySeat;
    list = hand(cards);
    bySeat = THand{};
    bySeat.anz = 3;
    tolbState().playedCards.anz = 0;
    for (int i = 1; i <= list.anz; ++i) {
      const int s = (leader + i - 2) % 3 + 1;
      handAt(list, i).nr = uint16_t(s);
      handAt(bySeat, s) = handAt(list, i);
      // The card left a hand that was dealt with it.
      handaddk(tolbState().dealtHands[s - 1], handAt(list, i));
      handaddk(tolbState().playedCards, handAt(list, i));
    }
    tolbContract().trickCountdown = 2 - list.anz;
  }
  static void won(THand& pile, const char* cards) { pile = hand(cards); }
  static std::string choose(int s) {
    return text(spielta(pileAt(s), tolbContract().trickCountdown, true));
  }
  void expectClean() {
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log.front());
  }
  std::vector<std::string> log;
};

// ---- Neighbouring cards --------------------------------------------------------

TEST_F(TolbCardPlay, NeighbouringCardsFollowTheGamesOrder) {
  struct Case {
    int type;
    const char* card;
    const char* higher;
    const char* lower;
  } cases[] = {
      // Plain cards skip the Jack outside Null and Ramsch; the Ace and the Seven stay.
      {tgHearts, "S9", "SQ", "S8"},  {tgHearts, "SQ", "SK", "S9"}, {tgHearts, "SA", "SA", "S10"},
      {tgHearts, "S7", "S8", "S7"},  {tgGrand, "H9", "HQ", "H8"},
      {tgNull, "H9", "HJ", "H8"},    {tgNull, "HQ", "HK", "HJ"},
      // Jacks walk by suit; below the Jack of diamonds the trump Ace, in Grand it stays.
      {tgHearts, "CJ", "CJ", "SJ"},  {tgHearts, "HJ", "SJ", "DJ"}, {tgHearts, "DJ", "HJ", "HA"},
      {tgGrand, "DJ", "HJ", "DJ"},
      // The trump suit: above its Ace the Jack of diamonds.
      {tgHearts, "HA", "DJ", "H10"}, {tgHearts, "H9", "HQ", "H8"}, {tgHearts, "HQ", "HK", "H9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " in type " + std::to_string(c.type));
    play(c.type);
    EXPECT_EQ(text(nextHigherCard(card(c.card))), c.higher);
    EXPECT_EQ(text(nextLowerCard(card(c.card))), c.lower);
  }
  // Below the trump Seven there is no card.
  play(tgHearts);
  EXPECT_EQ(nextLowerCard(card("H7")).t, 0);
}

// ---- Following in a suit game or Grand -----------------------------------------

TEST_F(TolbCardPlay, DefenderGivesPointsToThePartnersWinningLead) {
  // Seat 2 leads the Ace of hearts; the declarer behind seat 3 cannot beat it.
  contract(tgGrand, 1);
  seat(1, "H7 H8 CJ SA S10 C7 C8 D7");
  seat(2, "SK SQ S9 C9 D8 D9 DQ DK");
  seat(3, "H9 H10 HK S7 S8 CA C10 DA");
  trick(2, "HA");
  EXPECT_EQ(choose(3), "H10");
  expectClean();
}

TEST_F(TolbCardPlay, DefenderKeepsItsTrumpsWhenTheDeclarerCouldOvertakeThem) {
  // Partner seat 2 leads the top trump; seat 3 gives its Ace only when it
  // has no more trumps than the declarer has cards above that Ace, plus one.
  struct Case {
    const char* third;
    const char* expected;
  } cases[] = {
      {"CA C7 S7 S8 H7 H8 D7", "CA"},
      {"CA CK C8 C7 S8 H7 H8", "C8"},  // lowest trump, climbed through its own Eight
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.third);
    contract(tgClubs, 1);
    seat(1, "SJ HJ C9 SA S10 HA H10 D8");
    seat(2, "DJ CQ DA D10 DK DQ D9 HK");
    seat(3, c.third);
    trick(2, "CJ");
    EXPECT_EQ(choose(3), c.expected);
  }
  expectClean();
}

TEST_F(TolbCardPlay, ForcefulSecondHandPlaysItsStrongestLegalCard) {
  contract(tgSpades, 2);
  seat(1, "H7 HK H10 SJ C7 C8 D7 D8");
  seat(2, "HA HQ H9 S7 S8 C9 D9 DK");
  seat(3, "H8 CA C10 CK DA D10 S9 SQ");
  // Without the draw it throws its lowest heart under the declarer's Ace.
  trick(3, "H8");
  EXPECT_EQ(choose(1), "H7");
  tolbSeatValue(1, tcKrafe) = 100;
  for (int i = 0; i < 20; ++i) {
    trick(3, "H8");
    EXPECT_EQ(choose(1), "H10") << "hearts must be followed; the Ten is the strongest";
  }
  expectClean();
}

TEST_F(TolbCardPlay, DefenderHoldsItsAceBackWhileTheDeclarerHoldsTheTen) {
  // The declarer (seat 1) leads a low spade; seat 2 can win with Ace or King.
  struct Case {
    const char* declarer;
    const char* second;
    const char* led;
    const char* expected;
  } cases[] = {
      {"S10 H7 H8 H9 C7 C8 C9", "SA SK S8 D7 D8 D9 DQ", "S7", "SK"},  // the Ten may still fall to the Ace
      {"SQ H7 H8 H9 C7 C8 C9", "SA SK S8 D7 D8 D9 DQ", "S7", "SA"},   // nothing to wait for
      {"S10 H7 H8 H9 C7 C9 CQ", "SA S7 D7 D8 D9 DQ DK", "S8", "SA"},  // no other winning card
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    tolbClearState();
    tolbPhase() = 4;
    contract(tgGrand, 1);
    seat(1, c.declarer);
    seat(2, c.second);
    seat(3, "HA H10 HK CA C10 CK DA");
    trick(1, c.led);
    EXPECT_EQ(choose(2), c.expected);
  }
  expectClean();
}

TEST_F(TolbCardPlay, DeclarerWithAnAnnouncementTakesTheTrickItCanWin) {
  // A cheap trick of hearts; the void declarer would rather keep its jack.
  struct Case {
    uint8_t level;
    bool trumps;
  } cases[] = {{tlNormal, false}, {tlSchneiderAnnounced, true}, {tlSchwarzAnnounced, true}, {tlOuvert, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.level));
    contract(tgGrand, 1);
    tolbGame().level = c.level;
    seat(1, "DJ S7 C7 CA C10 SA S10");
    seat(2, "CJ H9 HK S8 S9 C8 C9");
    seat(3, "SJ HQ H10 SQ SK CQ CK");
    trick(2, "H7 H8");
    const std::string played = choose(1);
    EXPECT_EQ(played == "DJ", c.trumps) << played;
  }
  expectClean();
}

TEST_F(TolbCardPlay, TrickThatWouldCarryTheOtherSideTo60IsContested) {
  struct Case {
    const char* defendersWon;  // 59 and 60 Augen
    bool trumps;
  } cases[] = {{"CA C10 SA S10 DA DK HJ", false}, {"CA C10 SA S10 DA DK DQ", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defendersWon);
    contract(tgGrand, 1);
    won(tolbState().defendersWon, c.defendersWon);
    ASSERT_EQ(augenSum(tolbState().defendersWon), c.trumps ? 60 : 59);
    seat(1, "DJ S7 C7 C8");
    seat(2, "CJ H9 S8 C9");
    seat(3, "SJ HQ S9 CQ");
    trick(2, "H7 H8");
    const std::string played = choose(1);
    EXPECT_EQ(played == "DJ", c.trumps) << played;
  }
  expectClean();
}

// ---- Null and Ramsch ---------------------------------------------------------------

TEST_F(TolbCardPlay, NullDeclarerLeadsASafeCardBackedByItsNeighbour) {
  contract(tgNull, 1);
  // Hearts 7 and 8 lie below every opponent heart and back each other; the
  // spade Seven is safe too but stands alone next to the Nine.
  seat(1, "S7 S9 H7 H8 HA C7 CQ CK D8 DA");
  seat(2, "S8 SQ H9 HK C8 C9 D7 D9 D10 DJ");
  seat(3, "SK SA H10 HJ C10 CJ CA DQ DK SJ");
  trick(1, "");
  EXPECT_EQ(choose(1), "H8");
  // A lone low card of a suit goes first.
  seat(1, "S7 H7 H8 HA HQ CQ CK D8 DA");
  EXPECT_EQ(choose(1), "S7");
  expectClean();
}

TEST_F(TolbCardPlay, NullDefenderLeadsWhatTheDeclarerMustTake) {
  contract(tgNull, 2);
  // The declarer's only club is the Ace, and the partner stays below our
  // clubs; in every other suit the declarer can duck with its Seven.
  seat(1, "C7 C8 H8 H9 HQ S8 S9 SQ D8 D9");
  seat(2, "CA H7 HA HK S7 SA SK D7 DA DK");
  seat(3, "C9 C10 CJ H10 HJ S10 SJ D10 DJ DQ");
  trick(1, "");
  EXPECT_EQ(choose(1), "C8");
  // The declarer can duck everywhere: the lowest top card of a suit goes.
  seat(1, "C8 CA H9 HK S10 SA");
  seat(2, "C7 H7 S7 D7 DA CK HA");
  seat(3, "C9 C10 H10 HJ S8 SJ D8");
  EXPECT_EQ(choose(1), "C8");
  seat(1, "CA H9 HK S10 SA");
  EXPECT_EQ(choose(1), "H9");
  expectClean();
}

TEST_F(TolbCardPlay, NullFollowerDucksBelowTheCardToBeat) {
  contract(tgNull, 3);
  seat(1, "H7 H9 HA S7 C7 D7 D8");
  seat(2, "HQ S8 D9 D10 DJ");
  seat(3, "SA CA DA DK S10");
  // Third hand: the Queen is the card to beat; the Nine stays below it.
  trick(2, "H8 HK");
  EXPECT_EQ(choose(1), "H9");
  // Void: the highest card goes.
  trick(2, "C8 C10");
  seat(1, "H7 H9 HA S7 D7 D8");
  EXPECT_EQ(choose(1), "HA");
  expectClean();
}

// ---- Leading in a suit game or Grand ------------------------------------------------

TEST_F(TolbCardPlay, LeadsTheTopCardOfASuitOnceTheOpponentsAreOutOfTrumps) {
  struct Case {
    const char* second;
    const char* expected;
  } cases[] = {
      {"S9 H7 H8 C7 C8 D7", "SA"},  // no trumps left against us: the unbeatable plain card
      {"SJ H7 H8 C7 C8 D7", "CJ"},  // a jack is out: draw it first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    contract(tgGrand, 1);
    seat(1, "S10 SA CJ H9 D8 C9");
    seat(2, c.second);
    seat(3, "SK HA H10 CA C10 DA");
    trick(1, "");
    EXPECT_EQ(choose(1), c.expected);
  }
  expectClean();
}

TEST_F(TolbCardPlay, LeadsASuitNobodyElseHolds) {
  contract(tgHearts, 2);
  seat(1, "CJ HA H10 SA S10 D7");
  seat(2, "C9 C10 CA H7 H8 DA");
  seat(3, "SJ HK HQ SK SQ D8");
  trick(2, "");
  // Clubs: both opponents are void there.
  EXPECT_EQ(choose(2), "CA");
  expectClean();
}

// ---- Inconsistent positions -------------------------------------------------------------

TEST_F(TolbCardPlay, CountdownThatDisagreesWithTheTrickIsLoggedAndTheTrickFollowed) {
  contract(tgGrand, 1);
  seat(1, "H7 HK SA S10 CJ");
  seat(2, "H8 H9 C7 C8 D7");
  seat(3, "HA H10 D8 D9 DA");
  trick(3, "HQ");
  const TCard c = spielta(pileAt(1), 2, true);  // the trick already holds a card
  EXPECT_EQ(c.f, sfHearts) << text(c);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log.front().find("ATTENTION"), std::string::npos);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TolbCardPlay, CardOutsideTheHandIsReportedAndTheFirstLegalCardPlayed) {
  // The lead reads the seat's real hand; the copy handed in holds other cards.
  contract(tgNull, 1);
  seat(1, "S7 H7 H8 HA HQ CQ CK D8 DA");
  seat(2, "S8 SQ H9 HK C8 C9 D7 D9 D10 DJ");
  seat(3, "SK SA H10 HJ C10 CJ CA DQ DK SJ");
  trick(1, "");
  TSpieler copy = pileAt(1);
  copy.hand = hand("DA DK");
  EXPECT_EQ(text(spielta(copy, 2, true)), "DA");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front(), "FALSCHE KARTE GESPIELT!");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log.front().find("ATTENTION"), std::string::npos);
}

TEST_F(TolbCardPlay, EmptyHandGivesNoCard) {
  contract(tgGrand, 1);
  pileAt(2).role = 2;
  trick(1, "");
  EXPECT_EQ(spielta(pileAt(2), 2, true).t, 0);
  EXPECT_EQ(log.size(), 1u);
}

// ---- Every card is legal -------------------------------------------------------------

bool followsLed(TCard c, TCard led) { return istrump(led) ? istrump(c) : (c.f == led.f && !istrump(c)); }

TEST_F(TolbCardPlay, EveryCardPlayedInRandomDealsIsHeldAndLegal) {
  const int types[] = {tgClubs, tgSpades, tgHearts, tgDiamonds, tgGrand, tgNull, tgRamsch};
  const int32_t characterValues[] = {0, 35, 100};
  int decisions = 0;
  for (uint64_t deal = 1; deal <= 1000; ++deal) {
    SCOPED_TRACE(deal);
    kt::seedRandom(deal);
    kt::RandomStream& r = kt::gameRandom();
    tolbClearState();
    tolbPhase() = 4;
    const int type = types[r.below(7)];
    const int declarer = type == tgRamsch ? 1 : r.between(1, 3);
    contract(type, declarer);
    TTolbGame& g = tolbGame();
    g.ramsch = type == tgRamsch;
    g.pushRamsch = g.ramsch && r.below(2);
    g.hand = uint8_t(r.below(2));
    g.widowShown = uint8_t(r.below(4) == 0);
    g.bidReached = r.between(18, 60);
    const uint8_t levels[] = {tlNormal, tlSchneiderAnnounced, tlSchwarzAnnounced, tlOuvert};
    g.level = levels[r.below(4)];
    for (int s = 1; s <= 3; ++s) {
      tolbSeatValue(s, tcWahrs) = characterValues[r.below(3)];
      tolbSeatValue(s, tcKrafe) = characterValues[r.below(3)];
    }
    tolbBuildDeck();
    THand deck = pileAt(kTolbWidowPile).hand;
    for (int s = 1; s <= 3; ++s) {
      THand h{};
      for (int i = 0; i < 10; ++i) handaddk(h, handdelat(deck, 1));
      pileAt(s).role = s;
      pileAt(s).hand = h;
      tolbState().dealtHands[s - 1] = h;
    }
    tolbState().widowCards = deck;
    tolbState().dealtWidow = deck;

    TTolbImage& st = tolbState();
    int leader = vorhandSeat();
    for (int t = 1; t <= 10; ++t) {
      st.trickList.anz = 0;
      st.trickBySeat = THand{};
      st.trickBySeat.anz = 3;
      int s = leader;
      for (int n = 0; n < 3; ++n, s = s % 3 + 1) {
        tolbAkspieler() = s;
        tolbContract().trickCountdown = 2 - n;
        TSpieler& pile = pileAt(s);
        const TCard c = spielta(pile, tolbContract().trickCountdown, true);
        ++decisions;
        ASSERT_TRUE(handhask(pile.hand, c)) << "seat " << s << " played " << text(c) << " from " << text(pile.hand);
        ASSERT_TRUE(tolbLegalCard(c)) << text(c);
        if (st.trickList.anz > 0 && !followsLed(c, handAt(st.trickList, 1))) {
          THand follow{};
          seatFollowCards(s, follow);
          ASSERT_EQ(follow.anz, 0) << "seat " << s << " did not follow with " << text(c);
        }
        handdelk(pile.hand, c);
        TCard played = c;
        played.nr = uint16_t(s);
        handaddk(st.trickList, played);
        handAt(st.trickBySeat, s) = played;
        handaddk(st.playedCards, played);
      }
      leader = tolbTrickWinner(st.trickBySeat, leader);
      THand& side = leader == declarer ? st.declarerWon : st.defendersWon;
      for (int i = 1; i <= 3; ++i) handaddk(side, handAt(st.trickBySeat, i));
    }
    ASSERT_EQ(augenSum(st.declarerWon) + augenSum(st.defendersWon) + augenSum(st.widowCards), 120);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(log.empty()) << log.front();
  }
  EXPECT_EQ(decisions, 30000);
  EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
}  // namespace tolbtest
