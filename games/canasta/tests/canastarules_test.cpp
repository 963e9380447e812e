// Canasta's card rules, scoring and searches on small fixed tables.
#include <gtest/gtest.h>

#include <string>

#include "games/canasta/tests/canastafixture.h"

namespace {

using canastatest::CanastaTest;
using canastatest::card;
using canastatest::hand;

struct MeldCase {
  const char* cards;
  bool wildCanastas;
  bool valid;
};

TEST_F(CanastaTest, MeldValidity) {
  const MeldCase cases[] = {
      {"CK SK HK", false, true},
      {"CK SK", false, false},
      {"CK SK HQ", false, false},
      {"CK SK SX SX SX", false, true},      // two naturals, three wild cards
      {"CK SK SX SX SX", true, false},      // with wild canastas the naturals must outnumber them
      {"CK SK HK SX C2", true, true},
      {"CK SK SX SX SX SX", false, false},   // at most three wild cards
      {"C2 S2 H2 SX SX D2 S2", false, false},
      {"C2 S2 H2 SX SX D2 S2", true, true},  // all wild
      {"C3 S3 C3", false, true},         // black threes
      {"C3 S3 SX", false, false},
      {"CK SK C3", false, false},        // a three belongs to no other meld
      {"C3 SK HK", false, false},
      {"H3", false, true},               // red threes of any number
      {"H3 D3 H3 D3", false, true},
  };
  for (const MeldCase& c : cases) {
    st().wildCanastas = c.wildCanastas ? 1 : 0;
    EXPECT_EQ(ismeldung(hand(c.cards)), c.valid) << c.cards << (c.wildCanastas ? " with wild canastas" : "");
  }
}

struct ValueCase {
  const char* cards;
  int mode;
  int32_t value;
};

TEST_F(CanastaTest, MeldValuesByMode) {
  const ValueCase cases[] = {
      {"CK SK HK DK CK SK HK", 0, 570},   // natural canasta: 70 + 500
      {"CK SK HK DK CK SK C2", 0, 380},   // mixed: 80 + 300
      {"CK SK HK DK CK SK C2", 3, 300},
      {"CK SK HK DK CK SK C2", 1, 80},
      {"C2 S2 H2 SX SX D2 S2", 3, 0},       // no wild canasta without the option
      {"CA SA SX", 1, 90},
      {"C4 S4 H4", 1, 15},
      {"H3 D3", 2, 200},
      {"H3 D3", 1, 0},                    // red threes carry no card points
      {"H3 D3 H3 D3", 2, 800},            // four count as all four
      {"H3 D3 H3 D3", 0, 800},
  };
  for (const ValueCase& c : cases)
    EXPECT_EQ(canastaMeldValue(hand(c.cards), c.mode), c.value) << c.cards << " mode " << c.mode;
  st().wildCanastas = 1;
  EXPECT_EQ(canastaMeldValue(hand("C2 S2 H2 SX SX D2 S2"), 3), 1000);
}

TEST_F(CanastaTest, FirstMeldMinimumFollowsTheMatchTotal) {
  const std::pair<int32_t, int32_t> cases[] = {{-10, 15}, {0, 50}, {1499, 50}, {1500, 90}, {2999, 90}, {3000, 120}};
  for (const auto& [total, minimum] : cases) EXPECT_EQ(canastaFirstMeldMinimumFor(total), minimum) << total;
}

TEST_F(CanastaTest, CardsPerHandByPlayersPacksAndOption) {
  struct Case { int players, packs, startCards, cards; };
  const Case cases[] = {{2, 2, 0, 15}, {3, 2, 0, 13}, {4, 2, 0, 11}, {6, 3, 0, 13}, {4, 2, 12, 12}};
  for (const Case& c : cases) {
    playerCount = c.players;
    st().packs = c.packs;
    st().startCards = c.startCards;
    EXPECT_EQ(canastaCardsPerHand(), c.cards) << c.players << " players, " << c.packs << " packs";
  }
}

TEST_F(CanastaTest, TeamsSitOpposite) {
  start(6);
  EXPECT_TRUE(canastaSameTeam(2, 5));
  EXPECT_TRUE(canastaSameTeam(1, 4));
  EXPECT_FALSE(canastaSameTeam(1, 2));
  start(4);
  EXPECT_TRUE(canastaSameTeam(1, 3));
  EXPECT_FALSE(canastaSameTeam(2, 3));
  start(4, false);
  EXPECT_FALSE(canastaSameTeam(1, 3));
}

TEST_F(CanastaTest, DiscardPileTaking) {
  struct Case {
    const char* pile;
    const char* hand;
    bool sideMelded;
    bool allowed;
    int mode;
  };
  const Case cases[] = {
      {"C7 SK", "CK HK D9 C8 S4", true, true, 3},        // a natural pair
      {"C7 SK", "CK SX D9 C8 S4", true, true, 3},          // one natural and a wild card
      {"C7 SX SK", "CK SX D9 C8 S4", true, false, 0},       // frozen: a natural pair only
      {"C7 SX SK", "CK HK D9 C8 S4", true, true, 1},
      {"C7 SK C3", "C3 S3 D9 C8 S4", true, false, 0},     // a black three blocks it
      {"C7 SK SX", "CK HK D9 C8 S4", true, false, 0},      // so does a wild top
      {"C7 SK", "CK HK D9 C8 S4", false, false, 0},       // 30 points miss the first meld
      {"C7 SA", "CA HA SX C8 S4", false, true, 2},         // 20+20+20+50 reach it
  };
  for (const Case& c : cases) {
    start(2);
    put(kCanastaDiscard, c.pile);
    put(1, c.hand);
    if (c.sideMelded) {
      meld(1, "C5 S5 H5");
      firstMeldDoneOf(st(), 1) = 1;
    }
    turnStart(1);
    EXPECT_EQ(canastaMayTakeDiscard(), c.allowed) << c.pile << " / " << c.hand;
    EXPECT_EQ(st().takeMode, c.mode) << c.pile << " / " << c.hand;
  }
}

TEST_F(CanastaTest, ANewMeldKeepsACardUnlessTheSideHasACanasta) {
  // Only a computer seat must keep two cards (or its side hold a canasta);
  // a seven-card meld of its own does not count as the side's canasta. The
  // seat's kind decides, not its number: at a network table a person's seat
  // is seat 1 on its own machine and a remote seat on the others.
  struct Case {
    int seat;
    uint8_t kind;
    const char* hand;
    const char* sel;
    bool canasta;
    bool allowed;
  };
  const Case cases[] = {
      {1, skLocal, "CK SK HK C9", "CK SK HK", false, true},                         // the person may leave one card
      {1, skLocal, "CK SK HK", "CK SK HK", false, true},                            // and even none
      {2, skRemote, "CK SK HK C9", "CK SK HK", false, true},                        // so may a person elsewhere
      {2, skComputer, "CK SK HK C9", "CK SK HK", false, false},                     // a computer seat may not
      {1, skComputer, "CK SK HK C9", "CK SK HK", false, false},                     // not even as seat 1
      {2, skComputer, "CK SK HK C9 D9", "CK SK HK", false, true},                   // two cards left
      {2, skComputer, "C7 S7 H7 D7 C7 S7 H7 C9", "C7 S7 H7 D7 C7 S7 H7", false, false},  // its own canasta
      {2, skComputer, "C7 S7 H7 C9", "C7 S7 H7", true, true},                       // the side has a canasta
  };
  for (const Case& c : cases) {
    start(2);
    cg.setSeatKind(c.seat, c.kind);
    if (c.canasta) meld(c.seat, "CQ SQ HQ DQ CQ SQ HQ");
    put(c.seat, c.hand);
    cg.gs.akspieler = c.seat;
    THand sel = hand(c.sel);
    for (int i = 1; i <= sel.anz; ++i) handAt(sel, i).nr = static_cast<uint16_t>(i);
    EXPECT_EQ(canastaSelectionValid(sel, c.seat), c.allowed) << "seat " << c.seat << ": " << c.hand;
    EXPECT_EQ(canastaSelectionValid(sel, 0), c.allowed) << "on turn " << c.seat << ": " << c.hand;
  }
  // A meld of a rank the side has already is laid off instead.
  start(2);
  put(1, "CK SK HK C9 D9");
  meld(1, "CK SK HK");
  THand kings = hand("CK SK HK");
  for (int i = 1; i <= 3; ++i) handAt(kings, i).nr = static_cast<uint16_t>(i);
  EXPECT_FALSE(canastaSelectionValid(kings, 1));
}

// The worked example: a Kings canasta, two red threes, going out, nothing in hand.
TEST_F(CanastaTest, ScoringWorkedExample) {
  start(2);
  meld(1, "CK SK HK DK CK SK HK");
  meld(1, "H3 D3");
  st().wentOutSeat = 1;
  st().concealedOut = 0;
  int32_t points = 0;
  std::string text;
  canastaScoreText(1, points, text);
  EXPECT_EQ(points, 870);
  const TCanastaScore sc = canastaScoreOf(1);
  EXPECT_EQ(sc.laid, 70);
  EXPECT_EQ(sc.canastas, 500);
  EXPECT_EQ(sc.threes, 200);
  EXPECT_EQ(sc.goOut, 100);
  EXPECT_EQ(sc.hand, 0);
}

TEST_F(CanastaTest, ScoringRedThreesAndOptions) {
  struct Case {
    const char* melds[3];
    const char* handCards;
    bool negativeWithoutCanasta, alwaysPositive;
    int32_t total;
  };
  const Case cases[] = {
      {{"H3 D3 H3 D3", nullptr, nullptr}, "C7", false, false, -805},   // no other meld: negative
      {{"H3 D3 H3 D3", nullptr, nullptr}, "C7", false, true, 795},
      {{"H3 D3", "H3 D3", "CA SA HA"}, "", false, false, 860},         // four in two melds count 800
      {{"H3", "CK SK HK", nullptr}, "SX", false, false, 80},             // 30 + 100 - 50
      {{"H3", "CK SK HK", nullptr}, "", true, false, 70},               // laid -30, threes +100
  };
  for (const Case& c : cases) {
    start(2);
    st().negativeWithoutCanasta = c.negativeWithoutCanasta ? 1 : 0;
    st().redThreesAlwaysPositive = c.alwaysPositive ? 1 : 0;
    for (const char* m : c.melds)
      if (m) meld(1, m);
    put(1, c.handCards);
    EXPECT_EQ(canastaScoreOf(1).total(), c.total) << c.melds[0];
  }
}

TEST_F(CanastaTest, GoingOutBonusGoesToTheSide) {
  start(4);
  st().wentOutSeat = 3;
  st().concealedOut = 1;
  EXPECT_EQ(canastaGoOutBonusOf(1), 200);
  EXPECT_EQ(canastaGoOutBonusOf(3), 200);
  EXPECT_EQ(canastaGoOutBonusOf(2), 0);
  st().concealedOut = 0;
  EXPECT_EQ(canastaGoOutBonusOf(1), 100);
}

TEST_F(CanastaTest, LimitsAndPointFields) {
  EXPECT_EQ(canastaParseLimit("25 Runden"), 25);
  EXPECT_EQ(canastaParseLimit("800"), 800);
  EXPECT_EQ(canastaParseLimit("Keine Grenze"), 99999);
  EXPECT_EQ(canastaParseLimit("12ab Runden"), 99999);
  EXPECT_EQ(canastaPointField("300", 1, "x"), 300);
  EXPECT_EQ(canastaPointField("", 300, "x"), 300);
  EXPECT_EQ(canastaPointField("3o0", 300, "x"), 300);
  EXPECT_EQ(canastaPointField("20000", 500, "x"), 500);
  EXPECT_EQ(canastaPointField("-5", 50, "x"), 50);
}

TEST_F(CanastaTest, MaxMoveKeepsACardWithoutACanasta) {
  start(2);
  meld(1, "C7 S7 H7");
  firstMeldDoneOf(st(), 1) = 1;
  st().firstMeldMinimum = 0;
  put(1, "CK SK CQ SQ SX SX");
  TCanastaMove move;
  maxzug(1, canastaHandOf(1), TCard{}, false, move);
  ASSERT_EQ(move.count, 1);
  EXPECT_EQ(entryText(move, 1), "CK SK SX");
  EXPECT_EQ(move.totalPoints, 70);
}

TEST_F(CanastaTest, MaxMoveSpendsJokersFirstAndAcesFirst) {
  start(2);
  st().firstMeldMinimum = 0;
  put(1, "C2 CA SA C4 S4 SX D9 H9 C8 S8");
  TCanastaMove move;
  maxzug(1, canastaHandOf(1), TCard{}, false, move);
  ASSERT_GE(move.count, 2);
  EXPECT_EQ(entryText(move, 1), "CA SA SX");
  EXPECT_EQ(entryText(move, 2), "D9 H9 C2");
}

TEST_F(CanastaTest, MaxMoveNeedsTheTopCard) {
  start(2);
  st().firstMeldMinimum = 0;
  put(1, "CK SK HK C9 D8 S4");
  TCanastaMove move;
  THand h = canastaHandOf(1);
  handaddk(h, card("CQ"));
  maxzug(1, h, card("CQ"), true, move);
  EXPECT_EQ(move.count, 0);  // the Queen would go nowhere
  maxzug(1, h, card("C2"), true, move);
  EXPECT_GT(move.count, 0);  // a two on top is no top card
}

TEST_F(CanastaTest, MeldListOrder) {
  TCanastaMeldList list{}, sorted{};
  canastaGroupByRank(hand("CK SK HK CA SA CQ SQ HQ DK"), list);
  ASSERT_EQ(list.count, 3);
  canastaSortMeldList(list, sorted);
  THand g;
  hand64tohand(sorted.groups[0], g);
  EXPECT_EQ(cardtest::text(g), "CA SA");
  hand64tohand(sorted.groups[1], g);
  EXPECT_EQ(cardtest::text(g), "CQ SQ HQ");  // ten-point ranks: fewer cards first, then the earlier
  hand64tohand(sorted.groups[2], g);
  EXPECT_EQ(cardtest::text(g), "CK SK HK DK");
}

TEST_F(CanastaTest, SmallestFirstMeldWithAForcedKing) {
  start(2);
  st().firstMeldMinimum = 50;
  st().drawSource = kCanastaDiscard;
  put(1, "HK CK SK CA SA SX C7 D9");
  TCanastaMove move;
  minzug2(1, canastaHandOf(1), card("HK"), move);
  ASSERT_EQ(move.count, 1);
  EXPECT_EQ(entryText(move, 1), "HK CK SK SX");
  EXPECT_EQ(move.totalPoints, 80);

  // Without the joker the Kings miss the minimum: the turn's maximum move is used.
  put(1, "HK CK SK CA SA C7 D9 C8 H8");
  canastaMoveClear(st().maxMove);
  THand kings = hand("HK CK SK"), eights = hand("C8 H8 D9");
  canastaMoveSetMeld(st().maxMove, kings, 0);
  canastaMoveSetMeld(st().maxMove, eights, 0);
  canastaMoveTotals(st().maxMove);
  minzug2(1, canastaHandOf(1), card("HK"), move);
  ASSERT_EQ(move.count, 2);
  EXPECT_EQ(move.totalPoints, 60);
}

TEST_F(CanastaTest, GoingOutNeedsACanastaAndPutsBlackThreesLast) {
  start(2);
  st().firstMeldMinimum = 0;
  st().drawSource = kCanastaStock;
  firstMeldDoneOf(st(), 1) = 1;
  put(1, "CK SK HK DK CK SK SX C3 S3 C3 C9");
  TCanastaMove move;
  fertigzug(1, canastaHandOf(1), TCard{}, false, move);
  ASSERT_GE(move.count, 2);
  EXPECT_EQ(entryText(move, move.count), "C3 S3 C3");
  THand first;
  hand64tohand(move.at(1).cards, first);
  EXPECT_TRUE(canastaIsCanastaHand(first));
  // Without a canasta the seat cannot go out.
  put(1, "CK SK HK DK C9 D9 H9 C8");
  fertigzug(1, canastaHandOf(1), TCard{}, false, move);
  EXPECT_EQ(move.count, 0);
}

TEST_F(CanastaTest, MoveRecordRefusesPastItsCapacity) {
  TCanastaMove move;
  canastaMoveClear(move);
  const THand three = hand("CK SK HK");
  for (int i = 0; i < kCanastaMoveEntries; ++i) EXPECT_TRUE(canastaMoveSetMeld(move, three, 0));
  EXPECT_FALSE(canastaMoveSetMeld(move, three, 0));
  EXPECT_EQ(move.count, kCanastaMoveEntries);
  THand big;
  big.anz = 0;
  for (int i = 0; i < 65; ++i) handaddk(big, card("CK"));
  canastaMoveClear(move);
  EXPECT_FALSE(canastaMoveSetMeld(move, big, 0));
  EXPECT_EQ(move.count, 0);
}

TEST_F(CanastaTest, DiscardKeepsPairsAndProfiFeedsBlackThreesToABigPile) {
  start(2);
  cg.gs.seatOptions[1].skill = 2;
  put(kCanastaDiscard, "C7 D9 H8");
  put(1, "C4 S4 CA D8 H8");
  cg.gs.akspieler = 1;
  EXPECT_EQ(canastaChooseDiscard(), 3);  // the single Ace, not a Four of the pair
  cg.gs.seatOptions[1].skill = 3;
  put(kCanastaDiscard, "C7 D9 H8 S9 C10 D10 H10");
  put(1, "C4 S4 CA C3 D8 H8");
  EXPECT_EQ(canastaChooseDiscard(), 4);
}

}  // namespace

namespace {

TEST(CanastaOptions, ThePageStaysConsistent) {
  struct Case {
    int players;  // 2..6
    int dealer, packs;
    bool team;
    TCanastaOptionElement element;
    bool backwards;
    int wantDealer, wantPacks;
    bool wantTeam, wantTeamEnabled;
  };
  const Case cases[] = {
      {3, 1, 1, false, coPlayers, false, 1, 2, false, false},   // three players play two packs
      {4, 1, 1, true, coPacks, false, 1, 2, true, true},        // four players never one pack
      {6, 1, 3, true, coPlayers, false, 1, 3, true, true},
      {5, 1, 2, true, coPlayers, false, 1, 2, false, false},    // five players: no teams
      {3, 6, 2, false, coPlayers, false, 1, 2, false, false},   // "Spieler 5" is missing: on to "Zufall"
      {3, 6, 2, false, coFirstDealer, true, 4, 2, false, true},   // going back: "Spieler 3"
  };
  for (const Case& c : cases) {
    TCanastaOptionsPage page;
    page.playersChoice = c.players - 1;
    page.firstDealerChoice = c.dealer;
    page.packsChoice = c.packs;
    page.teamPlay = c.team;
    page.wildFieldEnabled = true;
    playState = 0;
    canastaOptionsChanged(page, c.element, c.backwards);
    EXPECT_EQ(page.firstDealerChoice, c.wantDealer) << c.players << " players";
    EXPECT_EQ(page.packsChoice, c.wantPacks) << c.players << " players";
    EXPECT_EQ(page.teamPlay, c.wantTeam) << c.players << " players";
    EXPECT_EQ(page.teamEnabled, c.wantTeamEnabled) << c.players << " players";
    EXPECT_FALSE(page.wildFieldEnabled);
  }
  TCanastaOptionsPage page;
  playState = 1;
  canastaOptionsChanged(page, coPlayers, false);
  EXPECT_FALSE(page.teamEnabled);  // not while a game runs
  playState = 0;
}

}  // namespace
