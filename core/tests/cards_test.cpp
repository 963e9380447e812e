#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

#include "core/cards.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "core/tests/cardfixture.h"

using namespace cardtest;

namespace {

class Cards : public CardTest {};

TEST_F(Cards, CardCodes) {
  const TCard c = makecard(rkQueen, sfHearts);
  EXPECT_EQ(c.t, 5);
  EXPECT_EQ(c.f, 3);
  EXPECT_EQ(c.nr, 0);
  EXPECT_EQ(compacttocard(TCard16{8, 2}), makecard(8, 2));
  EXPECT_TRUE(iscardcode(makecard(15, 4)));
  EXPECT_TRUE(iscardcode(makecard(1, 1)));
  EXPECT_FALSE(iscardcode(makecard(16, 1)));
  EXPECT_FALSE(iscardcode(makecard(0, 1)));
  EXPECT_FALSE(iscardcode(makecard(3, 5)));
  EXPECT_FALSE(iscardcode(makecard(3, 0)));
}

// --- Find rules: the last match wins, an exact match before a same card.
struct FindCase {
  const char* hand;
  const char* card;
  int findk, lastk;
};

TEST_F(Cards, FindRules) {
  const FindCase cases[] = {
      {"", "HA", 0, 0},
      {"C7 HA SK", "SK", 3, 3},
      {"HA#4 C7 HA#9", "HA#4", 1, 3},  // exact slot 4 beats the later same card
      {"HA#4 C7 HA#9", "HA", 3, 3},    // no exact match: the later of the two
      {"HA#4 C7 HA#9", "HA#9", 3, 3},
      {"HA#4 HA#4 C7", "HA#4", 2, 2},  // two exact matches: the last
      {"C7 SK", "HA", 0, 0},
  };
  for (const FindCase& fc : cases) {
    SCOPED_TRACE(std::string(fc.hand) + " / " + fc.card);
    const THand h = hand(fc.hand);
    EXPECT_EQ(handfindk(h, card(fc.card)), fc.findk);
    EXPECT_EQ(handlastk(h, card(fc.card)), fc.lastk);
    EXPECT_EQ(hand64findk(handOf<THand64>(fc.hand), card(fc.card)), fc.findk);
    EXPECT_EQ(handhask(h, card(fc.card)), fc.lastk != 0);
    EXPECT_EQ(hand64hask(handOf<THand64>(fc.hand), card(fc.card)), fc.lastk != 0);
  }
  const THand h = hand("HA#4 C7 HA#9 HA#2");
  EXPECT_TRUE(handhasexact(h, card("HA#9")));
  EXPECT_FALSE(handhasexact(h, card("HA#7")));
  // handfindk2: the slot of "other" first, then exact, then same.
  EXPECT_EQ(handfindk2(h, card("HA#2"), card("C7#9")), 3);
  EXPECT_EQ(handfindk2(h, card("HA#4"), card("C7#5")), 1);
  EXPECT_EQ(handfindk2(h, card("HA#5"), card("C7#5")), 4);
  EXPECT_EQ(handfindk2(h, card("SA"), card("C7#4")), 0);
  // By rank: the last card of the rank.
  EXPECT_EQ(handfindrank(hand("CJ H7 SJ D9"), rkJack), 3);
  EXPECT_EQ(handfindrank(hand("CJ H7"), rkAce), 0);
  EXPECT_TRUE(handhasrank(hand("CJ H7"), rkSeven));
  EXPECT_FALSE(hand64hasrank(handOf<THand64>("CJ H7"), rkAce));
}

// --- Full lists refuse the card with the message and change nothing.
TEST_F(Cards, FullListsRefuseTheCard) {
  const std::string msg = kt::cp("ACHTUNG! handaddk: Fehler bei Bereichsüberprüfung");
  THand h{};
  for (int i = 0; i < kHandCapacity; ++i) handaddk(h, makecard(1 + i % 8, 1 + i % 4));
  THand64 h64{};
  for (int i = 0; i < kHand64Capacity; ++i) handaddk64(h64, makecard(1 + i % 8, 1 + i % 4));
  THand25 h25{};
  for (int i = 0; i < kHand25Capacity; ++i) handaddk25w(h25, TCard16{1, 1});
  ASSERT_TRUE(messages.texts.empty());
  const THand before = h;
  const THand64 before64 = h64;
  const THand25 before25 = h25;

  handaddk(h, makecard(8, 3));
  handaddk64(h64, makecard(8, 3));
  handaddk25(h25, makecard(8, 3));
  handaddk25w(h25, TCard16{8, 3});
  handinsertk(h, makecard(8, 3), 1);  // insert into a full hand loses nothing either

  EXPECT_EQ(messages.texts, std::vector<std::string>(5, msg));
  EXPECT_EQ(std::memcmp(&h, &before, sizeof h), 0);
  EXPECT_EQ(std::memcmp(&h64, &before64, sizeof h64), 0);
  EXPECT_EQ(std::memcmp(&h25, &before25, sizeof h25), 0);
  EXPECT_EQ(h.anz, 166);
}

TEST_F(Cards, AddStoresRankAndSuitOnlyInCompactLists) {
  THand25 h25{};
  handaddk25(h25, card("HQ#7"));
  handaddk25w(h25, TCard16{8, 1});
  EXPECT_EQ(text(h25), "HQ CA");
  EXPECT_EQ(hand25delat(h25, 1).t, rkQueen);
  EXPECT_EQ(text(h25), "CA");
}

// --- Removing cards.
struct RemoveCase {
  const char* hand;
  const char* card;
  const char* afterDelk;
  const char* afterDelAll;
};

TEST_F(Cards, RemoveFirstOrEverySameCard) {
  const RemoveCase cases[] = {
      {"HA HA SK HA", "HA", "HA SK HA", "SK"},
      {"HA SK HA", "HA#3", "SK HA", "SK"},
      {"C7 SK", "HA", "C7 SK", "C7 SK"},
      {"", "HA", "", ""},
      {"HA HA", "HA", "HA", ""},
  };
  for (const RemoveCase& rc : cases) {
    SCOPED_TRACE(rc.hand);
    THand a = hand(rc.hand), b = hand(rc.hand);
    handdelk(a, card(rc.card));
    handdelallk(b, card(rc.card));
    EXPECT_EQ(text(a), rc.afterDelk);
    EXPECT_EQ(text(b), rc.afterDelAll);
    THand64 c = handOf<THand64>(rc.hand);
    hand64delk(c, card(rc.card));
    EXPECT_EQ(text(c), rc.afterDelk);
    THand25 d = handOf<THand25>(rc.hand);
    const TCard x = card(rc.card);
    hand25delk(d, TCard16{x.t, x.f});
    EXPECT_EQ(text(d), rc.afterDelk);
  }
  THand h = hand("CJ HA SJ D7 DJ");
  handdelrank(h, rkJack);
  EXPECT_EQ(text(h), "HA D7");

  h = hand("HA HA SK C7 HA D8");
  handsubhand(h, hand("HA C7"));
  EXPECT_EQ(text(h), "SK D8");
  h = hand("HA HA SK C7 HA D8");
  handsubhand1(h, hand("HA C7 HA"));
  EXPECT_EQ(text(h), "SK HA D8");
  handsubhand(h, h);  // the other hand is a copy: removing a hand from itself empties it
  EXPECT_EQ(h.anz, 0);
}

TEST_F(Cards, DeleteAtShiftsLaterCardsAndRefusesPositionsOutsideTheList) {
  THand h = hand("C7#1 S8#2 H9#3 DJ#4");
  EXPECT_EQ(text(handdelat(h, 2), true), "S8#2");
  EXPECT_EQ(text(h, true), "C7#1 H9#3 DJ#4");
  EXPECT_EQ(text(handdelat(h, 3), true), "DJ#4");
  EXPECT_EQ(text(h, true), "C7#1 H9#3");
  for (int bad : {0, -1, 3, 167}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(handdelat(h, bad), std::out_of_range);
    EXPECT_EQ(h.anz, 2);
  }
  THand64 h64 = handOf<THand64>("C7 S8");
  EXPECT_EQ(text(hand64delat(h64, 1)), "C7");
  EXPECT_THROW(hand64delat(h64, 2), std::out_of_range);
  THand25 h25{};
  EXPECT_THROW(hand25delat(h25, 1), std::out_of_range);
}

TEST_F(Cards, ClearKeepsMarksOnlyInCanasta) {
  THand h = hand("C7 S8 H9");
  h.marks[0] = 5;
  h.marks[23] = 7;
  h.flag = 3;
  setCurrentGameKind(gkCanasta);
  handclear(h);
  EXPECT_EQ(h.anz, 0);
  EXPECT_EQ(h.marks[0], 5);
  setCurrentGameKind(gkRomme);
  h.anz = 2;
  handclear(h);
  EXPECT_EQ(h.marks[0], 0);
  EXPECT_EQ(h.marks[23], 0);
  EXPECT_EQ(h.flag, 3);  // the evaluation area is not the clear's business

  THand r = hand("C7#1 S8#2 H9#3 DJ#4 DQ#5 DK#6 D10#7 DA#8 H7#9 H8#10 H9#11");
  handreset(r);
  EXPECT_EQ(r.anz, 0);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(handAt(r, i).t, 0);
    EXPECT_EQ(handAt(r, i).f, 0);
    EXPECT_EQ(handAt(r, i).nr, i);  // slot numbers stay
  }
  EXPECT_EQ(handAt(r, 11).t, rkNine);

  handsetk(card("SA#3"), r);
  EXPECT_EQ(text(r, true), "SA#3");
}

// --- Conversions carry the flag byte.
TEST_F(Cards, ConversionsCarryTheFlagByte) {
  THand h = hand("C7#11 SA#12 HJ#13");
  h.flag = 4;
  h.eval[0] = 9;

  THand64 h64{};
  handto64(h, h64);
  EXPECT_EQ(h64.flag, 4);
  EXPECT_EQ(text(h64, true), "C7#11 SA#12 HJ#13");

  THand back = hand("DK DK DK DK");
  back.eval[0] = 1;
  h64.flag = 6;
  hand64tohand(h64, back);
  EXPECT_EQ(back.flag, 6);
  EXPECT_EQ(text(back, true), "C7#11 SA#12 HJ#13");
  EXPECT_EQ(back.eval[0], 1);  // the rest of the target's record stays

  THand25 h25{};
  handto25(h, h25);
  EXPECT_EQ(h25.flag, 4);
  EXPECT_EQ(text(h25), "C7 SA HJ");
  h25.flag = 2;
  hand25tohand(h25, back);
  EXPECT_EQ(back.flag, 2);
  EXPECT_EQ(text(back, true), "C7#1 SA#2 HJ#3");  // earlier slots are lost, positions given
}

TEST_F(Cards, ConversionsRefuseListsTooLongForTheTarget) {
  THand big{};
  for (int i = 0; i < 65; ++i) handaddk(big, makecard(1, 1));
  THand64 h64 = handOf<THand64>("HA");
  EXPECT_THROW(handto64(big, h64), std::out_of_range);
  EXPECT_EQ(text(h64), "HA");
  big.anz = 26;
  THand25 h25 = handOf<THand25>("HA");
  EXPECT_THROW(handto25(big, h25), std::out_of_range);
  EXPECT_EQ(text(h25), "HA");
  big.anz = 25;
  EXPECT_NO_THROW(handto25(big, h25));
  EXPECT_EQ(h25.anz, 25);
  h25.anz = -1;  // a corrupt count is refused, not copied
  THand out{};
  EXPECT_THROW(hand25tohand(h25, out), std::out_of_range);
}

TEST_F(Cards, CombineHands) {
  THand h = hand("C7");
  handaddhand(h, hand("S8 H9"));
  EXPECT_EQ(text(h), "C7 S8 H9");
  handaddhand(h, h);
  EXPECT_EQ(text(h), "C7 S8 H9 C7 S8 H9");

  THand64 a = handOf<THand64>("C7 S8"), b = handOf<THand64>("H9#5");
  hand64append(a, b);
  EXPECT_EQ(text(a, true), "C7#0 S8#0 H9#5");
  hand64addhand(a, b);
  EXPECT_EQ(a.anz, 4);

  THand64 full{};
  for (int i = 0; i < 63; ++i) handaddk64(full, makecard(1, 1));
  EXPECT_THROW(hand64append(full, a), std::out_of_range);
  EXPECT_EQ(full.anz, 63);
  hand64addhand(full, a);  // adds one by one: one fits, three are refused
  EXPECT_EQ(full.anz, 64);
  EXPECT_EQ(messages.texts.size(), 3u);
}

// --- Suit filters and counts: suit 6 is the current game's trumps.
TEST_F(Cards, TolbTrumpsByGameType) {
  struct Case {
    int type;
    const char* trumps;  // the trumps of "CJ HJ H7 HA SA D10"
  };
  const Case cases[] = {{3, "CJ HJ H7 HA"}, {2, "CJ HJ SA"}, {11, "CJ HJ"}, {12, "CJ HJ"}, {10, ""}, {0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    tolbGame(c.type);
    THand h = hand("CJ HJ H7 HA SA D10");
    EXPECT_EQ(handkeepsuit(h, sfTrumps), h.anz);
    EXPECT_EQ(text(h), c.trumps);
  }
  // Every game without its own trump test asks the Tolb contract too.
  tolbGame(3);
  setCurrentGameKind(gkMauMau);
  EXPECT_TRUE(istrump(card("H7")));
  EXPECT_FALSE(istrumpdef(card("H7"), false));  // but only Tolb answers istrumpdef with it
  EXPECT_TRUE(istrumpdef(card("C8"), true));
  setCurrentGameKind(gkTolb);
  EXPECT_TRUE(istrumpdef(card("H7"), false));
  // Poker and Hearts have no trumps whatever the Tolb contract says.
  for (uint8_t kind : {gkPoker, gkHearts}) {
    setCurrentGameKind(kind);
    EXPECT_FALSE(istrump(card("CJ")));
    EXPECT_FALSE(istrump(card("H7")));
  }
}

TEST_F(Cards, SuitCountsInATolbHeartsGame) {
  tolbGame(3);
  const THand h = hand("CJ HJ H7 HA SA D10 D7");
  struct Case {
    int suit, countsuitnt;
  };
  // Every heart is a trump here, the Jack of hearts included.
  for (const Case c : {Case{3, 0}, Case{6, 4}, Case{1, 0}, Case{2, 1}, Case{4, 2}}) {
    SCOPED_TRACE(c.suit);
    EXPECT_EQ(handcountsuitnt(h, c.suit), c.countsuitnt);
    EXPECT_EQ(hand64countsuit(handOf<THand64>("CJ HJ H7 HA SA D10 D7"), c.suit), c.countsuitnt);
  }
  // handcountsuit counts every card of the suit outside Doppelkopf and Schafkopf.
  EXPECT_EQ(handcountsuit(h, 3), 3);
  EXPECT_EQ(handcountsuit(h, 1), 1);
  EXPECT_EQ(handcountsuit(h, 6), 4);
}

bool doppTrump(TCard c) { return c.f == sfDiamonds || c.t == rkQueen || c.t == rkJack; }

TEST_F(Cards, DoppelkopfTakesTrumpsOutOfTheirSuits) {
  setCurrentGameKind(gkDoppelkopf);
  cardHooks().doppelkopfIsTrump = doppTrump;
  const THand h = hand("CQ CA C10 SJ S9 D7 HA");
  EXPECT_EQ(handcountsuit(h, sfClubs), 2);
  EXPECT_EQ(handcountsuit(h, sfDiamonds), 0);
  EXPECT_EQ(handcountsuit(h, sfTrumps), 3);
  EXPECT_EQ(handcountsuitnt(h, sfSpades), 1);
  THand keep = h, drop = h;
  EXPECT_EQ(handkeepsuit(keep, sfTrumps), 3);
  EXPECT_EQ(text(keep), "CQ SJ D7");
  handdropsuit(drop, sfTrumps);
  EXPECT_EQ(text(drop), "CA C10 S9 HA");
  EXPECT_TRUE(istrumpdef(card("D9"), false));
  setCurrentGameKind(gkSchafkopf);  // its own list, still the default: nothing
  EXPECT_FALSE(istrump(card("D9")));
}

TEST_F(Cards, KeepAndDropSuitAreComplements) {
  tolbGame(11);  // Grand: the Jacks are the trumps
  const char* cards = "CJ C7 SA S8 H10 DJ D9";
  struct Case {
    int suit;
    const char *kept, *dropped;
  };
  const Case cases[] = {
      {1, "C7", "CJ SA S8 H10 DJ D9"},
      {6, "CJ DJ", "C7 SA S8 H10 D9"},
      {2, "SA S8", "CJ C7 H10 DJ D9"},
      {3, "H10", "CJ C7 SA S8 DJ D9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suit);
    THand k = hand(cards), d = hand(cards), out{};
    EXPECT_EQ(handkeepsuit(k, c.suit), k.anz);
    handdropsuit(d, c.suit);
    EXPECT_EQ(text(k), c.kept);
    EXPECT_EQ(text(d), c.dropped);
    const THand in = hand(cards);
    EXPECT_EQ(handfollowsuit(in, c.suit, out), out.anz);
    EXPECT_EQ(text(out), c.kept);
    EXPECT_EQ(text(in), cards);
    THand64 k64 = handOf<THand64>(cards);
    hand64keepsuit(k64, c.suit);
    EXPECT_EQ(text(k64), c.kept);
  }
  THand empty{};
  EXPECT_EQ(handkeepsuit(empty, 6), 0);
  EXPECT_EQ(empty.anz, 0);
  // Schnapsen keeps its hand in the keep filters, not in the drop filter.
  setCurrentGameKind(gkSchnapsen);
  THand k = hand(cards), d = hand(cards);
  EXPECT_EQ(handkeepsuit(k, 2), 7);
  handdropsuit(d, 2);
  EXPECT_EQ(text(d), "CJ C7 H10 DJ D9");
}

TEST_F(Cards, RankFilters) {
  const THand h = hand("CJ H7 SJ D9");
  THand out = hand("HA");
  handfilterrank(h, rkJack, out);
  EXPECT_EQ(text(out), "CJ SJ");
  THand from = h;
  handtakerank(from, rkJack, out);
  EXPECT_EQ(text(from), "H7 D9");
  EXPECT_EQ(text(out), "CJ SJ");
  handtakerank(from, rkAce, out);
  EXPECT_EQ(out.anz, 0);
  EXPECT_EQ(handcountrank(h, rkJack), 2);
  EXPECT_EQ(hand64countrank(handOf<THand64>("CJ H7 SJ D9"), rkNine), 1);
  EXPECT_EQ(hand64countrank2(handOf<THand64>("CJ H7 SJ D9"), rkAce), 0);
  EXPECT_EQ(handcountk(hand("HA C7 HA#3"), card("HA")), 2);
  EXPECT_EQ(handcountk2(hand("HA C7 HA#3"), card("C7")), 1);
}

TEST_F(Cards, HandSplit) {
  tolbGame(2);
  const THand h = hand("CJ C7 SA S8 H10");
  struct Case {
    int mode;
    const char* suit;
    bool take;
    const char* out;
  };
  const Case cases[] = {
      {0, "2", true, "SA S8"},  {0, "2", false, "CJ C7 H10"}, {0, " 1", true, "CJ C7"},
      {2, "", true, "CJ SA S8"}, {2, "", false, "C7 H10"},     {1, "1", true, ""},
      {1, "1", false, "CJ C7 SA S8 H10"}, {0, "x", true, ""},  {0, "", false, "CJ C7 SA S8 H10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + c.suit);
    THand out{};
    handsplit(h, c.mode, c.suit, c.take, out);
    EXPECT_EQ(text(out), c.out);
  }
}

// --- Tolb follow-suit.
THand g_trick;
int g_phase = 0;

TEST_F(Cards, PlayableCardsFollowTheLedCard) {
  tolbGame(3);  // hearts trumps
  cardHooks().tolbTrick = [] { return static_cast<const THand*>(&g_trick); };
  cardHooks().phase = [] { return g_phase; };
  const THand h = hand("CJ C7 SA HK D9");
  struct Case {
    const char* trick;
    int phase;
    const char* playable;
  };
  const Case cases[] = {
      {"", 5, "CJ C7 SA HK D9"},
      {"C8", 5, "C7"},              // clubs without the Jack of clubs (a trump)
      {"H7", 5, "CJ HK"},           // a trump led: the trumps
      {"DJ", 5, "CJ HK"},           // the Jack of diamonds is a trump
      {"S7 H8", 5, "SA"},           // the first card counts
      {"C8", 9, "CJ C7 SA HK D9"},  // phase 9 ignores the trick
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trick);
    g_trick = hand(c.trick);
    g_phase = c.phase;
    THand out{};
    playablecards(h, out);
    EXPECT_EQ(text(out), c.playable);
  }
  g_trick = hand("C8");
  g_phase = 5;
  THand out{};
  playablecards(hand("SA HK"), out);  // cannot follow: the whole hand
  EXPECT_EQ(text(out), "SA HK");
  // The list may be filtered in place, whether the seat can follow or not.
  THand own = hand("SA C7 HK");
  playablecards(own, own);
  EXPECT_EQ(text(own), "C7");
  own = hand("SA HK");
  playablecards(own, own);
  EXPECT_EQ(text(own), "SA HK");
}

TEST_F(Cards, HandPointsUseTheGamesCardPoints) {
  cardHooks().cardPoints = [](int r) -> int32_t {
    static const int32_t pts[16] = {0, 0, 0, 0, 2, 3, 4, 10, 11};
    return pts[r];
  };
  EXPECT_EQ(handpoints(hand("CJ HA D10 S7 SQ HK")), 2 + 11 + 10 + 0 + 3 + 4);
  EXPECT_EQ(handpoints(hand("")), 0);
  THand bad = hand("CJ");
  handAt(bad, 1).t = 16;
  EXPECT_THROW(handpoints(bad), std::out_of_range);
}

// --- Utility routines.
TEST_F(Cards, InsertAndRenumber) {
  THand h = hand("C7 S8 H9");
  handinsertk(h, card("DA"), 1);
  EXPECT_EQ(text(h), "DA C7 S8 H9");
  handinsertk(h, card("DK"), 5);
  EXPECT_EQ(text(h), "DA C7 S8 H9 DK");
  handinsertk(h, card("DQ"), 3);
  EXPECT_EQ(text(h), "DA C7 DQ S8 H9 DK");
  EXPECT_THROW(handinsertk(h, card("DQ"), 8), std::out_of_range);
  EXPECT_THROW(handinsertk(h, card("DQ"), 0), std::out_of_range);
  handrenumber(h);
  EXPECT_EQ(text(h, true), "DA#1 C7#2 DQ#3 S8#4 H9#5 DK#6");

  TCard a = card("C7#1"), b = card("HA#9");
  swapcards(a, b);
  EXPECT_EQ(text(a, true), "HA#9");
  EXPECT_EQ(text(b, true), "C7#1");
}

TEST_F(Cards, XassignGivesDistinctSlotsLastMatchFirst) {
  const THand src = hand("C7#1 HA#7 S8#3 D9#4 HA#8");
  THand dst = hand("HA HA S8");
  xassignfromto(src, dst);
  EXPECT_EQ(text(dst, true), "HA#5 HA#2 S8#3");
  EXPECT_TRUE(messages.texts.empty());
  // An exact slot match is taken before the later same card.
  dst = hand("HA#7 HA");
  xassignfromto(src, dst);
  EXPECT_EQ(text(dst, true), "HA#2 HA#5");
  // A card the source lacks keeps its slot and is reported.
  dst = hand("DK#9 C7");
  xassignfromto(src, dst);
  EXPECT_EQ(text(dst, true), "DK#9 C7#1");
  EXPECT_EQ(messages.texts, std::vector<std::string>{"ACHTUNG! xassignfromto: hdst.k nicht in hsrc.k enthalten"});
}

TEST_F(Cards, TakeRandomIsUniformOverEveryCard) {
  kt::seedRandom(5);
  THand empty{};
  EXPECT_EQ(handtakerandom(empty), TCard{});
  THand one = hand("SQ#4");
  EXPECT_EQ(text(handtakerandom(one), true), "SQ#4");
  EXPECT_EQ(one.anz, 0);

  const THand four = hand("C7 S8 H9 DJ");
  std::map<std::string, int> seen;
  const int draws = 8000;
  for (int i = 0; i < draws; ++i) {
    THand h = four;
    const TCard c = handtakerandom(h);
    ASSERT_EQ(h.anz, 3);
    ASSERT_FALSE(handhask(h, c));
    ++seen[text(c)];
  }
  ASSERT_EQ(seen.size(), 4u);
  for (const auto& [name, n] : seen) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(n, draws / 4, draws / 4 * 0.1);  // the last card as often as the others
  }
}

TEST_F(Cards, ShuffleKeepsTheCardsAndReplaysFromTheSeed) {
  THand h{};
  for (int s = 1; s <= 4; ++s)
    for (int r = 1; r <= 8; ++r) handaddk(h, TCard{uint8_t(r), uint8_t(s), uint16_t(r + 8 * s)});
  h.flag = 2;
  const THand orig = h;
  kt::seedRandom(99);
  handshuffle(h);
  THand again = orig;
  kt::seedRandom(99);
  handshuffle(again);
  EXPECT_EQ(text(h, true), text(again, true));
  EXPECT_NE(text(h, true), text(orig, true));
  EXPECT_EQ(h.flag, 2);
  auto sorted = [](const THand& x) {
    std::vector<uint32_t> v;
    for (int i = 1; i <= x.anz; ++i) v.push_back(handAt(x, i).t | handAt(x, i).f << 8 | handAt(x, i).nr << 16);
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(h), sorted(orig));
  THand empty{};
  handshuffle(empty);
  EXPECT_EQ(empty.anz, 0);
}

// The shuffle deals the cards out as taking them at random one by one does:
// the computer players' guesses depend on each draw landing on the same card.
TEST_F(Cards, ShuffleTakesTheCardsAsRandomTakesDo) {
  for (const int n : {1, 2, 7, 32, kHandCapacity}) {
    SCOPED_TRACE(n);
    THand h{};
    for (int i = 0; i < n; ++i) handaddk(h, TCard{uint8_t(i % 8 + 1), uint8_t(i / 8 % 4 + 1), uint16_t(i + 1)});
    THand rest = h, expected{};
    kt::seedRandom(7);
    for (int i = 0; i < n; ++i) handaddk(expected, handtakerandom(rest));
    const uint64_t after = kt::gameRandom().next64();
    kt::seedRandom(7);
    handshuffle(h);
    EXPECT_EQ(text(h, true), text(expected, true));
    EXPECT_EQ(kt::gameRandom().next64(), after);  // as many draws
  }
}

}  // namespace
