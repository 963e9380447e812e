#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/cards.h"
#include "platform/rng.h"
#include "games/tolb/tests/tolbfixture.h"

namespace tolbtest {
namespace {

using cardtest::text;

class TolbRules : public TolbTest {};

TEST_F(TolbRules, BidTableHoldsTheSixtyOneBidsForBothGrandBases) {
  const std::vector<int32_t> expected = {
      18,  20,  22,  23,  24,  27,  30,  33,  35,  36,  40,  44,  45,  46,  48,  50,  54,  55,  59,  60,  63,
      66,  70,  72,  77,  80,  81,  84,  88,  90,  96,  99,  100, 108, 110, 117, 120, 121, 126, 130, 132, 135,
      140, 143, 144, 150, 153, 154, 156, 160, 162, 165, 168, 170, 176, 180, 187, 192, 198, 204, 216};
  for (int32_t base : {24, 20}) {
    SCOPED_TRACE(base);
    tolbBidTable().nextIndex = 7;
    tolbBuildBidTable(base);
    const TTolbBidTable& t = tolbBidTable();
    ASSERT_EQ(t.count, 61);
    EXPECT_EQ(t.nextIndex, 0);
    EXPECT_EQ(gameBaseValue(tgGrand), base);
    for (int i = 1; i <= 61; ++i) EXPECT_EQ(bidValue(t, i), expected[size_t(i - 1)]) << "index " << i;
    for (int i = 62; i <= kTolbBidCapacity; ++i) EXPECT_EQ(bidValue(t, i), 0);
  }
}

TEST_F(TolbRules, CardPointsAndBaseValuesFollowThePublishedGame) {
  int32_t total = 0;
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 1; rank <= 8; ++rank) total += cardpoints(rank);
  EXPECT_EQ(total, 120);
  EXPECT_EQ(augenSum(hand("CA H10 SK DQ CJ S9 D8 H7")), 11 + 10 + 4 + 3 + 2);
  EXPECT_EQ(gameBaseValue(tgClubs), 12);
  EXPECT_EQ(gameBaseValue(tgSpades), 11);
  EXPECT_EQ(gameBaseValue(tgHearts), 10);
  EXPECT_EQ(gameBaseValue(tgDiamonds), 9);
  EXPECT_EQ(gameBaseValue(tgNull), 23);
  EXPECT_EQ(gameBaseValue(tgGrand), 24);
  // Null Hand, ouvert and ouvert Hand have fixed values the bid table carries.
  tolbBuildBidTable(24);
  for (int32_t v : {23, 35, 46, 59}) {
    bool found = false;
    for (int i = 1; i <= tolbBidTable().count; ++i) found |= bidValue(tolbBidTable(), i) == v;
    EXPECT_TRUE(found) << v;
  }
  EXPECT_THROW(gameBaseValue(21), std::out_of_range);
  EXPECT_THROW(cardpoints(0), std::out_of_range);
}

TEST_F(TolbRules, SeatRolesFollowTheDealer) {
  struct Case { int dealer, vorhand, mittelhand; } cases[] = {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}};
  for (auto c : cases) {
    tolbRegion().dealer = c.dealer;
    EXPECT_EQ(hinterhandSeat(), c.dealer);
    EXPECT_EQ(vorhandSeat(), c.vorhand);
    EXPECT_EQ(mittelhandSeat(), c.mittelhand);
  }
}

TEST_F(TolbRules, Matadors) {
  struct Case { const char* cards; int type; int count; bool with; } cases[] = {
      {"CJ SJ HA D7 S8", tgClubs, 2, true},                      // "with 2"
      {"CJ SJ HJ DJ HA H10 HK HQ H8", tgHearts, 8, true},        // stops at the missing Nine
      {"H9 H8 SA S10 D7", tgHearts, 8, false},                   // without 8
      {"DJ HA SA", tgHearts, 3, false},                          // hearts without 3
      {"CJ SJ HJ DJ CA SA HA DA", tgGrand, 4, true},             // Grand: jacks only
      {"CA SA HA DA C10 S10", tgGrand, 4, false},
      {"CJ SJ HJ DJ CA C10 CK CQ C9 C8 C7", tgClubs, 11, true},  // the maximum
      {"CJ SJ HJ DJ CA C10", tgNull, 4, true},                   // Null and Ramsch: jacks only
      {"CJ HJ CA", tgClubs, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    bool with = !c.with;
    EXPECT_EQ(tolbMatadors(hand(c.cards), with, c.type), c.count);
    EXPECT_EQ(with, c.with);
  }
}

TEST_F(TolbRules, GameValuesFromMultiplierAndBase) {
  struct Case { const char* cards; int type; bool handGame; uint8_t level; int value; } cases[] = {
      {"CJ SJ C7", tgClubs, false, tlNormal, 36},                       // clubs with 2, 61 Augen
      {"CJ SJ H7", tgGrand, true, tlNormal, 96},                        // Grand Hand with 2
      {"DJ H8", tgHearts, false, tlNormal, 40},                         // hearts without 3
      {"CJ HJ S7", tgSpades, false, tlSchneider, 33},                   // spades with 1, Schneider
      {"CJ SJ HJ DJ S7", tgClubs, true, tlOuvert, 132},                 // clubs with 4, Hand, ouvert
      {"CJ SJ S7", tgClubs, true, tlSchneiderAnnounced, 72},            // Hand, Schneider announced
      {"CJ D7", tgDiamonds, false, tlSchwarz, 36},                      // Schwarz reached
      {"CJ D7", tgDiamonds, true, tlSchwarz, 54},                       // the same in a Hand game
      {"CJ D7", tgDiamonds, true, tlSchwarzAnnounced, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    play(c.type);
    tolbGame().hand = c.handGame;
    tolbGame().level = c.level;
    EXPECT_EQ(tolbMultiplier(hand(c.cards)) * gameBaseValue(c.type), c.value);
  }
}

TEST_F(TolbRules, ValueAtLeastABid) {
  struct Case { int type; int32_t grandBase; int32_t bid; int32_t value; } cases[] = {
      {tgHearts, 24, 25, 30},
      {tgDiamonds, 24, 33, 36},   // an overbid of 33 on diamonds costs -2 x 36 = -72
      {tgClubs, 24, 36, 36},
      {tgHearts, 24, 181, 9999},  // beyond 18 x the base
      {tgGrand, 20, 41, 60},
      {tgGrand, 24, 41, 48},
  };
  for (const Case& c : cases) {
    tolbBuildBidTable(c.grandBase);
    tolbGame().overbidGameType = c.type;
    EXPECT_EQ(tolbValueAtLeast(c.bid), c.value) << c.type << " " << c.bid;
  }
  EXPECT_EQ(-2 * [] { tolbGame().overbidGameType = tgDiamonds; return tolbValueAtLeast(33); }(), -72);
}

TEST_F(TolbRules, ValueAtLeastWithoutABaseValueCountsAsGrand) {
  // "No game" after a Null contract leaves a type without a base value behind.
  tolbBuildBidTable(24);
  for (int32_t type : {0, 100, 12}) {
    tolbGame().overbidGameType = type;
    EXPECT_EQ(tolbValueAtLeast(30), 48) << type;
  }
}

// One row: the order type, two cards, and the answers of tolbBeats, winsu and
// winsu2 for (a over b).
struct BeatCase { int type; const char* a; const char* b; bool beats, ai, ai2; };

TEST_F(TolbRules, ComparisonsTable) {
  const BeatCase cases[] = {
      {tgClubs, "C7", "SA", true, true, true},     // trump against plain card
      {tgClubs, "SA", "C7", false, false, false},
      {tgClubs, "DJ", "CA", true, true, true},     // any jack above the trump suit
      {tgClubs, "CA", "DJ", false, false, false},
      {tgClubs, "CJ", "DJ", true, true, true},     // jacks: clubs highest
      {tgClubs, "DJ", "CJ", false, false, false},
      {tgGrand, "HJ", "SA", true, true, true},
      {tgClubs, "S10", "SK", true, true, true},    // Ten above King in plain order
      {tgClubs, "SA", "HA", false, false, false},  // another suit never beats
      {tgNull, "S10", "S9", true, false, false},   // Null: Ten between Nine and Jack ...
      {tgNull, "SJ", "S10", true, false, false},
      {tgNull, "S7", "SA", false, true, true},     // ... and the computer's order reversed
      {tgNull, "DJ", "CJ", false, false, false},   // no trumps in Null: other suit
      {tgRamsch, "DJ", "CJ", false, true, false},  // Ramsch reverses the jacks for winsu only
      {tgRamsch, "CJ", "DJ", true, false, true},
      {tgRamsch, "S7", "SA", false, true, true},
      {tgRamsch, "HJ", "SA", true, true, true},
  };
  for (const BeatCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.a + " over " + c.b);
    play(c.type);
    EXPECT_EQ(tolbBeats(card(c.a), card(c.b)), c.beats);
    EXPECT_EQ(winsu(card(c.a), card(c.b)), c.ai);
    EXPECT_EQ(winsu2(card(c.a), card(c.b)), c.ai2);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(TolbRules, TrickWinner) {
  // Trick by seat: seat 1, 2, 3.
  struct Case { int type; const char* trick; int leader; int winner; } cases[] = {
      {tgHearts, "S10 SQ S9", 1, 1},  // a suit game: the Ten
      {tgGrand, "SQ S10 S9", 1, 2},
      {tgNull, "S10 SQ S9", 1, 2},    // Null: the Queen
      {tgHearts, "SA H7 SK", 1, 2},   // a trump wins
      {tgHearts, "SA D10 SK", 1, 1},  // a discard never wins
      {tgClubs, "SA S10 DJ", 2, 3},   // led by seat 2, jack wins
      {tgGrand, "DJ SJ CA", 3, 2},    // led by seat 3 with the Ace, then seat 1, then seat 2
      {tgClubs, "HK HA H7", 3, 2},    // seat 3 leads the Seven
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trick);
    play(c.type);
    EXPECT_EQ(tolbTrickWinner(hand(c.trick), c.leader), c.winner);
  }
  EXPECT_THROW(tolbTrickWinner(hand("SA SK SQ"), 0), std::out_of_range);
}

TEST_F(TolbRules, HandBuildersKeepTheInputOrder) {
  play(tgHearts);
  const THand h = hand("S7 HJ SA H7 SK D10");
  THand out;
  winhand(h, card("SK"), out);
  EXPECT_EQ(text(out), "HJ SA H7");
  loosehand(h, card("SK"), out);
  EXPECT_EQ(text(out), "S7 SK D10");
  beatenhand(h, card("SK"), out);
  EXPECT_EQ(text(out), "S7");
  THand same = h;  // the output may be the input
  winhand(same, card("SK"), same);
  EXPECT_EQ(text(same), "HJ SA H7");
  handjoin(hand("S7 HJ"), hand("DA"), out);
  EXPECT_EQ(text(out), "S7 HJ DA");
  THand both = hand("DA");  // the output may be either input, or both
  handjoin(hand("S7 HJ"), both, both);
  EXPECT_EQ(text(both), "S7 HJ DA");
  handjoin(both, both, both);
  EXPECT_EQ(text(both), "S7 HJ DA S7 HJ DA");
  EXPECT_EQ(countByRankOrder(h, rkKing, true), 3);   // Seven, Jack, Seven
  EXPECT_EQ(countByRankOrder(h, rkKing, false), 2);  // Ace, Ten
}

// The evaluation and the computer player count the winners and the beaten
// cards without building them: the counts must be winhand's and beatenhand's
// under every order, the reversed jacks of Ramsch included.
TEST_F(TolbRules, WinhandCountAgreesWithWinhand) {
  const THand h = hand("CJ SJ HJ DJ CA S10 HK DQ C9 S8 H7 DA");
  const THand deck = hand("CJ SJ HJ DJ CA C10 CK CQ C9 C8 C7 SA S10 SK SQ S9 S8 S7 HA H10 HK HQ H9 H8 H7 "
                          "DA D10 DK DQ D9 D8 D7");
  for (int type : {tgClubs, tgHearts, tgGrand, tgNull, tgRamsch}) {
    play(type);
    for (int i = 1; i <= deck.anz; ++i) {
      SCOPED_TRACE(testing::Message() << "type " << type << " card " << i);
      THand out;
      winhand(h, handAt(deck, i), out);
      EXPECT_EQ(winhandCount(h, handAt(deck, i)), out.anz);
      beatenhand(h, handAt(deck, i), out);
      EXPECT_EQ(beatenhandCount(h, handAt(deck, i)), out.anz);
    }
  }
}

// The evaluation's trump contest counts beaters by key; it must agree with
// counting winhandCount card by card on many deals, hands of ten and of
// twelve (the widow taken), under every order.
TEST_F(TolbRules, TrumpContestAgreesWithCountingCardByCard) {
  const auto byCards = [](const THand& h, const THand& h1, const THand& h2) {
    int32_t a = 0, b1 = 0, b2 = 0;
    for (int i = 1; i <= 10; ++i) {
      if (i <= h.anz && istrump(handAt(h, i))) {
        b1 += winhandCount(h1, handAt(h, i));
        b2 += winhandCount(h2, handAt(h, i));
      }
      for (const THand* o : {&h1, &h2})
        if (i <= o->anz && istrump(handAt(*o, i))) a += winhandCount(h, handAt(*o, i));
    }
    return b1 > a || b2 > a;
  };
  const THand deck = hand("CJ SJ HJ DJ CA C10 CK CQ C9 C8 C7 SA S10 SK SQ S9 S8 S7 HA H10 HK HQ H9 H8 H7 "
                          "DA D10 DK DQ D9 D8 D7");
  kt::RandomStream r(7);
  int losses = 0, checks = 0;
  const auto deals = [&](int type, int count) {
    for (int deal = 0; deal < count; ++deal) {
      THand d = deck;
      for (int i = d.anz; i > 1; --i) std::swap(d.k[i - 1], d.k[r.below(i)]);
      THand h[3];
      for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 10; ++i) handaddk(h[s], d.k[s * 10 + i]);
      if (deal % 2) handaddk(h[deal % 3], d.k[30]), handaddk(h[deal % 3], d.k[31]);
      for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(testing::Message() << "type " << type << " deal " << deal << " seat " << s);
        const bool expected = byCards(h[s], h[(s + 1) % 3], h[(s + 2) % 3]);
        EXPECT_EQ(tolbLosesTrumpContest(h[s], h[(s + 1) % 3], h[(s + 2) % 3]), expected);
        losses += expected, ++checks;
      }
    }
  };
  for (int type : {tgClubs, tgSpades, tgHearts, tgDiamonds, tgGrand, tgNull, tgRamsch}) {
    play(type);
    deals(type, 300);
  }
  // A rank order beyond the usual values is counted as well.
  play(tgHearts);
  rankOrder(rkAce) = 50;
  deals(tgHearts, 100);
  // Both answers occur, so the comparison tests something.
  EXPECT_GT(losses, 0);
  EXPECT_LT(losses, checks);
}

TEST_F(TolbRules, Selectors) {
  play(tgHearts);
  // Two plain suits: neither ranks above the other, the first stays.
  EXPECT_EQ(strongestCard(hand("SK DA")).f, sfSpades);
  EXPECT_TRUE(sameCard(strongestCard(hand("SK H7 DJ HA")), card("DJ")));
  EXPECT_TRUE(sameCard(weakestCard(hand("H7 S8 SK")), card("S8")));
  EXPECT_TRUE(sameCard(lowestRankCard(hand("SK S8 D8")), card("S8")));
  EXPECT_TRUE(sameCard(mostPointsCard(hand("SK S10 DA HA")), card("DA")));
  // The lowest-order card that beats, else the lowest that is beaten.
  EXPECT_TRUE(sameCard(cheapestWinner(hand("SA S7 S10 D8"), card("SK")), card("S10")));
  EXPECT_TRUE(sameCard(cheapestWinner(hand("S9 S8 D8"), card("SK")), card("S8")));
  EXPECT_EQ(strongestCard(THand{}).t, 0);
  EXPECT_EQ(cheapestWinner(THand{}, card("SK")).t, 0);

  play(tgNull);
  EXPECT_TRUE(sameCard(weakestCard(hand("S7 SA S10")), card("SA")));
  play(tgRamsch);
  tolbGame().pushRamsch = 1;
  // Pushing: the highest jack goes first.
  EXPECT_TRUE(sameCard(weakestCard(hand("S7 HJ SA SJ")), card("SJ")));
  EXPECT_TRUE(errors.empty());
}

TEST_F(TolbRules, UnseenCardsAndOpponentsHold) {
  play(tgSpades);
  tolbState().widowCards = hand("DA D10");
  tolbGame().declarer = 2;
  tolbContract().declarer = 2;
  THand out;
  tolbUnseenCards(1, hand("S7"), hand("H8"), out);
  EXPECT_EQ(text(out), "S7 H8 DA D10");
  tolbUnseenCards(2, hand("S7"), hand("H8"), out);  // the declarer took the widow
  EXPECT_EQ(text(out), "S7 H8");
  tolbGame().hand = 1;
  tolbUnseenCards(2, hand("S7"), hand("H8"), out);
  EXPECT_EQ(text(out), "S7 H8 DA D10");
  tolbGame().widowShown = 1;
  tolbUnseenCards(1, hand("S7"), hand(""), out);
  EXPECT_EQ(text(out), "S7");

  deal(1, "SA S10");
  deal(2, "CJ HK");
  deal(3, "D7 D8");
  EXPECT_TRUE(tolbOpponentsHold(2, card("D8")));
  EXPECT_FALSE(tolbOpponentsHold(2, card("HK")));
  EXPECT_TRUE(tolbOpponentsHold(1, card("HK")));
  EXPECT_FALSE(tolbOpponentsHold(3, card("SA")));
}

TEST_F(TolbRules, CheckCardReportsTheCallerAndGoesOn) {
  play(tgClubs);
  TCard bad{};
  bad.t = 9;
  bad.f = 1;
  (void)winsu(card("C7"), bad);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "ConstructError, Caller: winsu.uk1\n\rValues t: 9 f: 1");
  THand out;
  winhand(hand("C7"), TCard{8, 0, 0}, out);
  // The builder reports first, then the comparison it goes on with.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[1].find("Caller: winhand.kar"), std::string::npos);
  EXPECT_NE(errors[2].find("Caller: winsu.uk1"), std::string::npos);
}

TEST_F(TolbRules, TextsComeFromTheirKeys) {
  EXPECT_EQ(kontraText(1), "<f_tolb_kontra>");
  EXPECT_EQ(kontraText(4), "<f_tolb_hirsch>");
  EXPECT_EQ(rankText(1), "7");
  EXPECT_EQ(rankText(4), "<f_en_bube>");
  EXPECT_EQ(rankText(7), "10");
  EXPECT_EQ(levelText(0), "<f_tolb_normal>");
  EXPECT_EQ(levelText(5), "<f_tolb_offen>");
}

}  // namespace
}  // namespace tolbtest
