// Doppelkopf's card orders, tricks, legal cards, announcement deadlines,
// special points and scoring, on set hands and set tricks.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/cardhooks.h"
#include "core/cardnames.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/helptexts.h"
#include "core/kindshellhooks.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "core/tests/rulesfixture.h"
#include "games/doppelkopf/doppelkopf.h"

namespace {

TCard k(int rank, int suit) { return makecard(rank, suit); }
constexpr int B = rkJack, D = rkQueen, A = rkAce, Z = rkTen, K = rkKing, N = rkNine;

THand hand(std::vector<TCard> cards) {
  THand h{};
  for (TCard c : cards) handaddk(h, c);
  return h;
}

// A trick led by `leader`, the cards in play order.
THand trick(int leader, std::vector<TCard> cards) {
  THand t{};
  int seat = leader;
  for (TCard c : cards) {
    c.nr = static_cast<uint16_t>(seat);
    handaddk(t, c);
    seat = seat % 4 + 1;
  }
  return t;
}

std::string names(const THand& h) {
  std::string s;
  for (int i = 1; i <= h.anz; ++i) s += std::to_string(handAt(h, i).t) + "/" + std::to_string(handAt(h, i).f) + " ";
  return s;
}

class DoppelkopfRules : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    registerDoppelkopfModule();
    showTextKeys();
    nameSeats();
    cg.header.gameKind = gkDoppelkopf;
    setCurrentGameKind(gkDoppelkopf);
    gameTypeNames[1][1] = "Kreuz";
    gameTypeNames[1][2] = "Pik";
    gameTypeNames[1][3] = "Herz";
    gameTypeNames[1][4] = "Karo";
    rankNames[1][rkJack] = "Bube";
    rankNames[1][rkQueen] = "Dame";
    doppelkopfOptionsPage() = TDoppelkopfOptionsPage{};
    doppelkopfReadOptions();
    TDoppelkopfRegion& r = doppelkopfRegion();
    r.gameType = dgNormal;
    r.soloist = 0;
    doppelkopfCardOrder();
    cg.gs.phase = phPlay;
  }
  void TearDown() override { resetCore(); }

  static void play(int type) {
    doppelkopfRegion().gameType = type;
    doppelkopfCardOrder();
  }
  // Seats 1..4 as parties in every view (10 Re, 11 Kontra).
  static void parties(std::vector<int32_t> p) {
    for (TPartyView& v : doppelkopfRegion().partyView)
      for (int s = 1; s <= 4; ++s) beliefOf(v, s) = guessOf(v, s) = p[s - 1];
  }
  // Won cards: the Re seats share `reAugen`, the Kontra seats the rest of the 240.
  static void augen(int reAugen, std::vector<int> reSeats) {
    std::vector<TCard> deck;
    for (int rank : {A, Z, K, D, B, N})
      for (int round = 0; round < 2; ++round)
        for (int suit = 1; suit <= 4; ++suit) deck.push_back(k(rank, suit));
    std::vector<TCard> re, kontra;
    int sum = 0;
    for (TCard c : deck) {
      const int p = doppelkopfCardPoints(c);
      if (sum + p <= reAugen && (p > 0 || re.size() < 24)) re.push_back(c), sum += p;
      else kontra.push_back(c);
    }
    ASSERT_EQ(sum, reAugen);
    std::vector<int> kontraSeats;
    for (int s = 1; s <= 4; ++s)
      if (std::find(reSeats.begin(), reSeats.end(), s) == reSeats.end()) kontraSeats.push_back(s);
    for (int s = 1; s <= 4; ++s) coreServices().piles.setCards(s + kDoppelkopfWonBase, hand({}));
    coreServices().piles.setCards(reSeats[0] + kDoppelkopfWonBase, hand(re));
    coreServices().piles.setCards(kontraSeats[0] + kDoppelkopfWonBase, hand(kontra));
  }
};

TEST_F(DoppelkopfRules, TrumpsPerGameTypeHighestFirst) {
  const struct {
    int type;
    std::vector<TCard> trumps;
  } cases[] = {
      {dgNormal,
       {k(Z, 3), k(D, 1), k(D, 2), k(D, 3), k(D, 4), k(B, 1), k(B, 2), k(B, 3), k(B, 4), k(A, 4), k(Z, 4), k(K, 4),
        k(N, 4)}},
      {dgHeartsSolo,
       {k(Z, 3), k(D, 1), k(D, 2), k(D, 3), k(D, 4), k(B, 1), k(B, 2), k(B, 3), k(B, 4), k(A, 3), k(K, 3), k(N, 3)}},
      {dgClubsSolo,
       {k(Z, 3), k(D, 1), k(D, 2), k(D, 3), k(D, 4), k(B, 1), k(B, 2), k(B, 3), k(B, 4), k(A, 1), k(Z, 1), k(K, 1),
        k(N, 1)}},
      {dgJackSolo, {k(B, 1), k(B, 2), k(B, 3), k(B, 4)}},
      {dgQueenSolo, {k(D, 1), k(D, 2), k(D, 3), k(D, 4)}},
      {dgJackQueenSolo, {k(D, 1), k(D, 2), k(D, 3), k(D, 4), k(B, 1), k(B, 2), k(B, 3), k(B, 4)}},
      {dgFleischlos, {}},
  };
  for (const auto& c : cases) {
    play(c.type);
    EXPECT_EQ(names(doppelkopfRegion().trumps), names(hand(c.trumps))) << c.type;
    // The order falls strictly along the trump list.
    for (size_t i = 1; i < c.trumps.size(); ++i) EXPECT_GT(prlwert(c.trumps[i - 1]), prlwert(c.trumps[i])) << c.type;
  }
  // Outside the trumps each suit runs Ace, Ten, King, Queen, Jack, Nine, as far as they are not trumps.
  play(dgNormal);
  EXPECT_GT(prlwert(k(A, 3)), prlwert(k(K, 3)));
  EXPECT_GT(prlwert(k(K, 3)), prlwert(k(N, 3)));
  EXPECT_FALSE(doppelkopfIsTrump(k(A, 3)));
  play(dgFleischlos);
  const int order[] = {A, Z, K, D, B, N};
  for (int i = 1; i < 6; ++i) EXPECT_GT(prlwert(k(order[i - 1], 2)), prlwert(k(order[i], 2)));
}

TEST_F(DoppelkopfRules, TrickWinners) {
  TDoppelkopfRegion& r = doppelkopfRegion();
  const struct {
    int type;
    bool secondDulle;
    std::vector<TCard> cards;
    int winner;  // led by seat 1
  } cases[] = {
      {dgNormal, false, {k(Z, 3), k(Z, 3), k(D, 1), k(N, 4)}, 1},  // the first Dulle
      {dgNormal, true, {k(Z, 3), k(Z, 3), k(D, 1), k(N, 4)}, 2},   // the second Dulle
      {dgNormal, true, {k(A, 2), k(A, 2), k(N, 2), k(K, 2)}, 1},   // equal cards: the first
      {dgNormal, true, {k(A, 2), k(N, 4), k(Z, 2), k(K, 2)}, 2},   // a small trump ruffs
      {dgNormal, true, {k(A, 3), k(Z, 3), k(K, 3), k(N, 3)}, 2},   // the ten of hearts is a trump here
      {dgNormal, true, {k(K, 1), k(A, 2), k(N, 1), k(Z, 1)}, 4},   // another suit does not take
      {dgHeartsSolo, true, {k(A, 3), k(B, 4), k(K, 3), k(N, 3)}, 2},
      {dgFleischlos, true, {k(B, 1), k(D, 1), k(A, 1), k(Z, 3)}, 3},
      {dgJackSolo, true, {k(D, 1), k(A, 1), k(B, 4), k(Z, 1)}, 3},
  };
  for (const auto& c : cases) {
    r.options.secondDulleHigher = c.secondDulle;
    play(c.type);
    EXPECT_EQ(doppelkopfTrickWinner(trick(1, c.cards)), c.winner) << c.type << " " << names(hand(c.cards));
  }
  // The winner counts from the leader.
  r.options.secondDulleHigher = 0;
  play(dgNormal);
  EXPECT_EQ(doppelkopfTrickWinner(trick(3, {k(N, 1), k(A, 1), k(K, 1), k(Z, 1)})), 4);
}

TEST_F(DoppelkopfRules, PlayableCardsFollowTrumpOrSuit) {
  play(dgNormal);
  const THand h = hand({k(A, 4), k(A, 3), k(Z, 3), k(K, 2), k(D, 2)});
  THand out{};
  // Diamonds led: diamonds are trumps, so every trump follows, the heart ace does not.
  doppelkopfPlayableOf(h, trick(2, {k(N, 4)}), out);
  EXPECT_EQ(names(out), names(hand({k(A, 4), k(Z, 3), k(D, 2)})));
  // Hearts led: only the heart ace; the ten of hearts is a trump.
  doppelkopfPlayableOf(h, trick(2, {k(K, 3)}), out);
  EXPECT_EQ(names(out), names(hand({k(A, 3)})));
  // Clubs led and none held: anything.
  doppelkopfPlayableOf(h, trick(2, {k(K, 1)}), out);
  EXPECT_EQ(out.anz, h.anz);
  // Leading: anything.
  doppelkopfPlayableOf(h, THand{}, out);
  EXPECT_EQ(out.anz, h.anz);
}

TEST_F(DoppelkopfRules, AnnouncementDeadlinesAndLevels) {
  TDoppelkopfRegion& r = doppelkopfRegion();
  parties({kPartyUnknown, kPartyUnknown, kPartyUnknown, kPartyUnknown});
  auto cards = [](int seat, int n, bool queen) {
    std::vector<TCard> v;
    if (queen) v.push_back(k(D, 1));
    while (int(v.size()) < n) v.push_back(k(N, 2));
    coreServices().piles.setCards(seat, hand(v));
  };
  cards(1, 11, true);
  cards(2, 10, true);
  cards(3, 10, false);
  EXPECT_TRUE(doppelkopfCanAnnounce(1));  // "Re" with 11 cards
  EXPECT_FALSE(doppelkopfCanAnnounce(2)); // "Re" needs 11
  EXPECT_EQ(doppelkopfAnnouncementFor(3, true), "Kontra");
  cg.gs.akspieler = 1;
  doppelkopfAnnounce(1);
  EXPECT_EQ(r.seats[0].reLevel, 1);
  EXPECT_EQ(beliefOf(r.partyView[0], 1), kPartyDeclarer);
  // With "Re" said, the Re seat with 10 cards may still say "Keine 90".
  EXPECT_TRUE(doppelkopfCanAnnounce(2));
  EXPECT_EQ(doppelkopfAnnouncementFor(2, true), "Keine 90");
  cards(2, 9, true);
  EXPECT_FALSE(doppelkopfCanAnnounce(2));
  // Forbidden levels are skipped; with nothing left there is no next level.
  r.options.allowAnnouncement[1] = r.options.allowAnnouncement[2] = 0;
  cards(2, 10, true);
  EXPECT_EQ(doppelkopfNextAnnouncement(2), daKeine30);
  EXPECT_TRUE(doppelkopfCanAnnounce(2));  // 10 + 4 - 1 >= 11
  for (int l = 2; l <= 5; ++l) r.options.allowAnnouncement[l - 1] = 0;
  EXPECT_EQ(doppelkopfNextAnnouncement(1), 0);
  EXPECT_FALSE(doppelkopfCanAnnounce(1));
  // A Hochzeit looking for its partner blocks every announcement; found after
  // two tricks, it moves the deadlines back by two.
  r.options.allowAnnouncement[0] = 1;
  r.seats[0].reLevel = 0;
  r.seats[0].hochzeitSeat = 4;
  cards(3, 9, false);
  EXPECT_FALSE(doppelkopfCanAnnounce(3));
  r.seats[0].hochzeitFound = 1;
  r.seats[0].hochzeitShift = 10;
  EXPECT_TRUE(doppelkopfCanAnnounce(3));
}

TEST_F(DoppelkopfRules, ScoringOfTheParties) {
  TDoppelkopfRegion& r = doppelkopfRegion();
  const struct {
    const char* name;
    int reAugen, reLevel, kontraLevel;
    int32_t value;
    int winnerSide;
    const char* description;
  } cases[] = {
      {"121 wins", 121, 0, 0, 1, 1, "Gewonnen 1"},
      {"120 loses", 120, 0, 0, 2, 2, "Gewonnen 1 - Gegen die Alten 2"},
      {"both said, 120:120", 120, 1, 1, 0, 0, "Unentschieden 0"},
      {"Keine 90 missed", 150, 2, 0, 5, 2, "Gewonnen 1 - Gegen die Alten 2 - Re gesagt 4 - Keine 90 gesagt 5"},
      {"Keine 60 played", 182, 1, 0, 5, 1, "Gewonnen 1 - Keine 60 gespielt 3 - Re gesagt 5"},
      {"Schwarz", 240, 0, 1, 7, 1, "Gewonnen 1 - Schwarz gespielt 5 - Kontra gesagt 7"},
  };
  for (const auto& c : cases) {
    parties({kPartyDeclarer, kPartyOther, kPartyDeclarer, kPartyOther});
    augen(c.reAugen, {1, 3});
    for (TDoppelkopfSeat& e : r.seats) e = TDoppelkopfSeat{};
    r.seats[0].reLevel = c.reLevel;
    r.seats[0].kontraLevel = c.kontraLevel;
    const TDoppelkopfScore sc = doppelkopfScore();
    EXPECT_EQ(sc.reAugen + sc.kontraAugen, 240) << c.name;
    EXPECT_EQ(sc.value, c.value) << c.name;
    EXPECT_EQ(sc.winnerSide, c.winnerSide) << c.name;
    EXPECT_EQ(sc.description, c.description) << c.name;
    const int32_t reShare = c.winnerSide == 2 ? -c.value : c.value;
    EXPECT_EQ(sc.points[1], reShare) << c.name;
    EXPECT_EQ(sc.points[2], -reShare) << c.name;
  }
}

TEST_F(DoppelkopfRules, SpecialPointsSettleEvenWithoutAWinner) {
  TDoppelkopfRegion& r = doppelkopfRegion();
  parties({kPartyDeclarer, kPartyOther, kPartyDeclarer, kPartyOther});
  augen(120, {1, 3});
  r.seats[0].reLevel = r.seats[0].kontraLevel = 1;
  // Kontra caught a fox and made a Doppelkopf: the Kontra side takes the winners' place.
  r.seats[2].foxCaught[0] = 1;
  r.seats[2].foxVictim[0] = 1;
  r.seats[4].doppelkopfCount = 1;
  r.seats[4].doppelkopfMark = 1;
  const TDoppelkopfScore sc = doppelkopfScore();
  EXPECT_EQ(sc.winnerSide, 0);
  EXPECT_EQ(sc.value, 2);
  EXPECT_EQ(sc.description, "Unentschieden 0 - Fuchs 1 - Doppelkopf 2");
  EXPECT_EQ(sc.points[2] + sc.points[4] + sc.points[1] + sc.points[3], 0);
  EXPECT_EQ(sc.points[2], 2);
  EXPECT_EQ(sc.points[1], -2);
  // With a winner, a loser's special point counts against the winners.
  augen(130, {1, 3});
  r.seats[0].reLevel = r.seats[0].kontraLevel = 0;
  const TDoppelkopfScore won = doppelkopfScore();
  EXPECT_EQ(won.description, "Gewonnen 1 - Fuchs (-) 0 - Doppelkopf (-) -1");
  EXPECT_EQ(won.points[1], -1);
  EXPECT_EQ(won.points[2], 1);
}

TEST_F(DoppelkopfRules, SoloistWinsOrPaysThreefold) {
  TDoppelkopfRegion& r = doppelkopfRegion();
  play(dgQueenSolo);
  r.soloist = 2;
  parties({kPartyOther, kPartyDeclarer, kPartyOther, kPartyOther});
  augen(130, {2});
  TDoppelkopfScore sc = doppelkopfScore();
  EXPECT_EQ(sc.description, "Damensolo gewonnen");
  EXPECT_EQ(sc.points[2], 3);
  EXPECT_EQ(sc.points[1] + sc.points[3] + sc.points[4], -3);
  augen(100, {2});
  sc = doppelkopfScore();
  EXPECT_EQ(sc.description, "Damensolo verloren");
  EXPECT_EQ(sc.points[2], -3);
}

TEST_F(DoppelkopfRules, AFoxFromTheOwnPartnerGoesOnceThePartiesShow) {
  TDoppelkopfRegion& r = doppelkopfRegion();
  for (const bool partnerFirst : {true, false}) {
    parties({kPartyUnknown, kPartyUnknown, kPartyUnknown, kPartyUnknown});
    for (TDoppelkopfSeat& e : r.seats) e = TDoppelkopfSeat{};
    // Seat 2 caught two foxes while nobody's party was known: one from seat 1, one from seat 4.
    r.seats[2].foxCaught[0] = r.seats[2].foxCaught[1] = 1;
    r.seats[2].foxVictim[0] = partnerFirst ? 1 : 4;
    r.seats[2].foxVictim[1] = partnerFirst ? 4 : 1;
    doppelkopfClearBadges();
    EXPECT_EQ(r.seats[2].foxCaught[0] + r.seats[2].foxCaught[1], 2) << "kept while the parties are open";
    // Seats 1 and 2 show the queens of clubs: 3 and 4 are Kontra by deduction.
    doppelkopfPartyEvent(5, 1);
    doppelkopfPartyEvent(5, 2);
    EXPECT_EQ(beliefOf(r.partyView[0], 4), kPartyOther);
    doppelkopfClearBadges();
    EXPECT_EQ(r.seats[2].foxCaught[0], 1) << partnerFirst;
    EXPECT_EQ(r.seats[2].foxVictim[0], 4) << partnerFirst;
    EXPECT_EQ(r.seats[2].foxCaught[1], 0) << partnerFirst;
  }
}

TEST_F(DoppelkopfRules, HochzeitFindsItsPartnerOrPlaysAlone) {
  TDoppelkopfRegion& r = doppelkopfRegion();
  auto deal = [](int n) {
    for (int s = 1; s <= 4; ++s) {
      std::vector<TCard> v(n, k(N, 2));
      coreServices().piles.setCards(s, hand(v));
    }
  };
  auto start = [&] {
    play(dgNormal);
    for (TDoppelkopfSeat& e : r.seats) e = TDoppelkopfSeat{};
    r.soloist = 3;
    r.seats[0].hochzeitSeat = 3;
    doppelkopfPartyEvent(1, 0);
    doppelkopfPartyEvent(5, 3);
    r.trickList = trick(1, {k(N, 1), k(K, 1), k(N, 1), k(N, 1)});
  };
  // The first trick goes to another seat: the partner is found.
  start();
  deal(11);
  EXPECT_TRUE(doppelkopfHochzeitOpen());
  doppelkopfTrickBonus(2);
  EXPECT_FALSE(doppelkopfHochzeitOpen());
  EXPECT_EQ(r.seats[0].hochzeitPartner, 2);
  EXPECT_EQ(r.seats[0].hochzeitShift, 11);
  EXPECT_EQ(beliefOf(r.partyView[0], 2), kPartyDeclarer);
  EXPECT_EQ(beliefOf(r.partyView[0], 1), kPartyOther);
  // The Hochzeit seat takes the first three tricks: it plays a diamonds solo alone.
  start();
  for (int n : {11, 10, 9}) {
    deal(n);
    doppelkopfTrickBonus(3);
  }
  EXPECT_EQ(r.gameType, dgDiamondsSolo);
  EXPECT_EQ(r.soloist, 3);
  EXPECT_EQ(beliefOf(r.partyView[0], 3), kPartyMarriageSolo);
  EXPECT_EQ(beliefOf(r.partyView[0], 1), kPartyOther);
  // A fourth trick finds no partner any more.
  start();
  deal(8);
  doppelkopfTrickBonus(1);
  EXPECT_TRUE(doppelkopfHochzeitOpen());
}

TEST_F(DoppelkopfRules, HandEvaluationWishesTheStrongSoloOnly) {
  TDoppelkopfRegion& r = doppelkopfRegion();
  cg.gs.startSeat = 1;
  cg.gs.akspieler = 3;
  cg.gs.seatOptions[3].skill = 3;
  auto others = [] {
    for (int s : {1, 2, 4}) coreServices().piles.setCards(s, hand(std::vector<TCard>(12, k(N, 3))));
  };
  others();
  // Both jacks of every suit and two aces in two suits: a jack solo, to be announced up to "Keine 60".
  coreServices().piles.setCards(3, hand({k(B, 1), k(B, 1), k(B, 2), k(B, 2), k(B, 3), k(B, 3), k(B, 4), k(B, 4),
                                         k(A, 1), k(A, 1), k(A, 2), k(A, 2)}));
  doppelkopfEvaluateHand(3);
  EXPECT_EQ(r.seats[3].soloWish, dgJackSolo);
  EXPECT_EQ(soloistRatingOf(r.seats[3], dgJackSolo), 3);
  EXPECT_EQ(r.seats[3].announceAim, 0) << "a seat wishing a solo does not announce in a normal game";
  EXPECT_EQ(r.gameType, dgNormal) << "the evaluation leaves the normal game";
  EXPECT_EQ(r.trumps.anz, 13);
  // Both queens of clubs in a weak hand: no solo; the answer is the Hochzeit.
  coreServices().piles.setCards(3, hand({k(D, 1), k(D, 1), k(N, 1), k(N, 1), k(K, 1), k(N, 2), k(N, 2), k(K, 2),
                                         k(N, 3), k(K, 3), k(N, 4), k(B, 4)}));
  doppelkopfEvaluateHand(3);
  EXPECT_EQ(r.seats[3].soloWish, 0);
  EXPECT_TRUE(doppelkopfHoldsBothQueens(3));
  // Every normal hand gets at least the points for missing plain diamonds.
  EXPECT_GE(r.seats[3].evalVoids, 5);
}

// The hint book holds a chapter for every question the game puts.
TEST(DoppelkopfHelp, EveryQuestionHasAHint) {
  std::ifstream in(std::string(KT_SOURCE_DIR) + "/data/help/doppelkopfi.txt", std::ios::binary);
  std::string text, line;
  while (std::getline(in, line)) text += line + "\r\n";
  THelpContainer hints;
  ASSERT_TRUE(hints.loadText("doppelkopfi", text));
  for (int code : {kDkAskHealth, kDkAskReservation, kDkAskSolo, kDkAskAnnounce, kDkAskCard}) {
    bool found = false;
    for (int i = 1; i <= hints.chapterCount; ++i) found = found || hints.chapters[i].id == code;
    EXPECT_TRUE(found) << code;
  }
}

}  // namespace

namespace {

// The table shows a seat's special points in a fixed order, each with the
// open-party mark while some party is unknown.
TEST_F(DoppelkopfRules, SpecialPointBadgesInTheirOrder) {
  TDoppelkopfRegion& r = doppelkopfRegion();
  const TGameModule* m = gameModule(gkDoppelkopf);
  ASSERT_TRUE(m && m->seatBadges);
  play(dgNormal);
  for (TDoppelkopfSeat& e : r.seats) e = TDoppelkopfSeat{};
  r.seats[3].karlchenMark = 1;
  r.seats[3].doppelkopfMark = 1;
  r.seats[3].foxCaught[0] = 1;
  r.seats[3].foxVictim[0] = 2;
  const auto row = [&](int seat) {
    std::string s;
    const TSeatBadges b = m->seatBadges(seat);
    for (int i = 0; i < b.count; ++i) s += std::to_string(b.badge[i].picture) + ":" + std::to_string(b.badge[i].state) + " ";
    return s;
  };
  parties({kPartyUnknown, kPartyUnknown, kPartyUnknown, kPartyUnknown});
  EXPECT_EQ(row(3), "1:2 2:2 3:2 ");
  EXPECT_EQ(row(1), "");
  parties({kPartyDeclarer, kPartyOther, kPartyDeclarer, kPartyOther});
  EXPECT_EQ(row(3), "1:1 2:1 3:1 ");
}

// The soloist's plate keeps its solo and the Hochzeit seat's its Hochzeit
// from the reservation's outcome to the result; no other seat's plate has a
// line, nor any plate while the solo is still being chosen.
TEST_F(DoppelkopfRules, PlatesNameTheSoloistsSoloAndTheHochzeitThroughTheDeal) {
  const TGameModule* m = gameModule(gkDoppelkopf);
  ASSERT_TRUE(m && m->plateText);
  TDoppelkopfRegion& r = doppelkopfRegion();
  const struct {
    uint8_t phase;
    int type, soloist, hochzeit;
    const char* plates;  // seats 1..4
  } cases[] = {
      {phPlay, dgFleischlos, 2, 0, "|?Fleischloses Solo||"},
      {phPlay, dgFleischlos, 1, 0, "|||"},  // the player's own solo
      {kDoppelkopfAnnouncing, dgHeartsSolo, 4, 0, "|||?Herzsolo"},
      {kDoppelkopfReservation, dgJackSolo, 3, 0, "||?Bubensolo|"},
      {kDoppelkopfReservation, dgSoloPending, 3, 0, "|||"},
      {phGameOver, dgQueenSolo, 1, 0, "|||"},
      {phPlay, dgNormal, 3, 3, "||?Hochzeit|"},
      {phPlay, dgNormal, 0, 0, "|||"},
  };
  for (const auto& c : cases) {
    cg.gs.phase = c.phase;
    r.gameType = c.type;
    r.soloist = c.soloist;
    r.seats[0].hochzeitSeat = c.hochzeit;
    std::string plates;
    for (int seat = 1; seat <= 4; ++seat) plates += (seat > 1 ? "|" : "") + m->plateText(seat);
    EXPECT_EQ(plates, c.plates) << "phase " << int(c.phase) << ", type " << c.type;
  }
}

}  // namespace

// Resting the pointer on a solo answer sorts the own hand as that solo would;
// any other question's answers leave hand and game type alone.
TEST_F(DoppelkopfRules, HoveredSoloAnswerSortsTheOwnHand) {
  const auto& preview = kindShellHooks(gkDoppelkopf).previewAnswer;
  ASSERT_TRUE(preview);
  const std::vector<TCard> dealt = {k(D, 1), k(A, 2), k(B, 4), k(Z, 3), k(B, 1), k(N, 2)};
  coreServices().piles.setCards(1, hand(dealt));
  const auto own = [] {
    std::vector<TCard> cards;
    for (int slot = 1; slot <= pileAt(1).count; ++slot) cards.push_back(pileCardAt(pileAt(1), slot).code);
    return names(hand(cards));
  };
  const std::string before = own();
  preview(kDkAskHealth, kDkVorbehalt);
  EXPECT_EQ(own(), before);
  EXPECT_EQ(doppelkopfRegion().gameType, dgNormal);

  const struct {
    int type;
    std::vector<TCard> sorted;
  } cases[] = {
      {dgJackSolo, {k(B, 1), k(B, 4), k(D, 1), k(A, 2), k(N, 2), k(Z, 3)}},
      {dgQueenSolo, {k(D, 1), k(B, 1), k(A, 2), k(N, 2), k(Z, 3), k(B, 4)}},
      {dgHeartsSolo, {k(Z, 3), k(D, 1), k(B, 1), k(B, 4), k(A, 2), k(N, 2)}},
  };
  for (const auto& c : cases) {
    preview(kDkAskSolo, c.type);
    EXPECT_EQ(doppelkopfRegion().gameType, c.type);
    EXPECT_EQ(own(), names(hand(c.sorted))) << c.type;
    EXPECT_EQ(names(pileAt(1).hand), names(hand(c.sorted))) << c.type;
  }
}
