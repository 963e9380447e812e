#include <gtest/gtest.h>

#include <utility>

#include "games/poker/pokereval.h"
#include "games/poker/pokerseven.h"
#include "platform/rng.h"
#include "pokerhands.h"

namespace {
uint64_t bits(std::string_view names) {
  const THand64 h = hand(names);
  uint64_t m = 0;
  for (int i = 0; i < h.anz; ++i) m |= pokerCardBit(h.k[i]);
  return m;
}
}  // namespace

TEST(PokerSevenCards, TablesStaySmall) { EXPECT_LE(sizeof(TPokerSevenTables), 400u * 1024u); }

// Hands at the edges of the tables and one of every category: flushes in
// each suit, straights and straight flushes with the Ace low, four of a kind
// beside a flush draw, two triples, three pairs.
TEST(PokerSevenCards, EdgeHandsAgreeWithTheBitSetRoute) {
  const TPokerSevenTables& t = pokerSevenTables();
  const char* const hands[] = {
      "As Ks Qs Js Ts 2c 3d", "Ah 2h 3h 4h 5h Kc Kd", "2c 3c 4c 5c 7c 8c 9c", "Ad 2d 3d 4d 6d 7d 9d",
      "Ac 2d 3h 4s 5c 9d Jh", "Tc Jd Qh Ks Ac 2d 3h", "9c 9d 9h 9s 2c 3c 4c", "Kc Kd Kh Qc Qd Qh 2s",
      "Ac Ad Kc Kd Qc Qd Jh", "2c 2d 3h 3s 4c 4d 5h", "Ac Kd Qh Js 9c 8d 7h", "6c 7d 8h 9s Tc Jd Qh",
      "Ac Ad Ah As Kc Kd Kh", "2c 3c 4c 5c 6c 7c 8c", "Ts Js Qs Ks As 9s 8s", "7c 5d 4h 3s 2c 8d 9h",
      "Ac Ad 7h 5s 3c 9d Jh", "7c 7d 7h Ks 2c 9d 4h",
  };
  for (const char* h : hands) {
    const uint32_t v = pokerMaskValue(bits(h));
    EXPECT_EQ(pokerSevenCardValue(t, bits(h)), v) << h;
    // The same cards by index, in the listed order and reversed, so that the
    // pairs the index route adds up differ.
    const THand64 cards = hand(h);
    uint8_t index[7], reversed[7];
    for (int i = 0; i < 7; ++i)
      index[i] = reversed[6 - i] = static_cast<uint8_t>(4 * (pokerRank(cards.k[i].t) - 1) + cards.k[i].f - 1);
    EXPECT_EQ(pokerSevenIndexValue(t, index), v) << h;
    EXPECT_EQ(pokerSevenIndexValue(t, reversed), v) << h;
    EXPECT_EQ(pokerHandValue(cards), v) << h;
  }
  EXPECT_EQ(pokerValueCategory(pokerSevenCardValue(t, bits("As Ks Qs Js Ts 2c 3d"))), phcRoyalFlush);
  EXPECT_EQ(pokerValueCategory(pokerSevenCardValue(t, bits("Ah 2h 3h 4h 5h Kc Kd"))), phcStraightFlush);
  EXPECT_EQ(pokerValueCategory(pokerSevenCardValue(t, bits("Kc Kd Kh Qc Qd Qh 2s"))), phcFullHouse);
}

// A sample of random hands under the sanitizers (the full comparison runs in
// the optimised game tests), and the hand list route that serves the table.
TEST(PokerSevenCards, RandomHandsAgreeAndServeHandValues) {
  const TPokerSevenTables& t = pokerSevenTables();
  kt::RandomStream rng(7);
  int deck[52];
  for (int i = 0; i < 52; ++i) deck[i] = i;
  THand64 h;
  h.anz = 7;
  for (int n = 0; n < 50'000; ++n) {
    uint64_t cards = 0;
    for (int i = 0; i < 7; ++i) {
      std::swap(deck[i], deck[i + rng.below(52 - i)]);
      h.k[i] = cardOfIndex(deck[i]);
      cards |= pokerCardBit(h.k[i]);
    }
    const uint32_t v = pokerSevenCardValue(t, cards);
    ASSERT_EQ(v, pokerMaskValue(cards)) << std::hex << cards;
    ASSERT_EQ(pokerHandValue(h), v);
  }
}

// Card indices and hand lists summed card by card give the bit-set value, in
// any order of the cards (a flush is found from the summed suit counters).
TEST(PokerSevenCards, SummedKeysAgreeWithTheBitSetRoute) {
  const TPokerSevenTables& t = pokerSevenTables();
  kt::RandomStream rng(11);
  uint8_t deck[52];
  for (int i = 0; i < 52; ++i) deck[i] = static_cast<uint8_t>(i);
  THand64 h;
  h.anz = 7;
  int flushes = 0;
  for (int n = 0; n < 50'000; ++n) {
    uint64_t cards = 0;
    for (int i = 0; i < 7; ++i) {
      std::swap(deck[i], deck[i + rng.below(52 - i)]);
      h.k[i] = cardOfIndex(deck[i]);
      cards |= pokerCardBit(h.k[i]);
    }
    const uint32_t v = pokerMaskValue(cards);
    flushes += pokerValueCategory(v) >= phcFlush && pokerValueCategory(v) != phcFullHouse && pokerValueCategory(v) != phcFourOfAKind;
    ASSERT_EQ(pokerSevenIndexValue(t, deck), v) << std::hex << cards;
    ASSERT_EQ(pokerHandValue(h), v) << std::hex << cards;
  }
  EXPECT_GT(flushes, 1000);
  const char* const edges[] = {"As Ks Qs Js Ts 2c 3d", "2c 3c 4c 5c 7c 8c 9c", "9c 9d 9h 9s 2c 3c 4c", "Ad 2d 3d 4d 6d 7d 9d"};
  for (const char* e : edges) EXPECT_EQ(pokerHandValue(hand(e)), pokerMaskValue(bits(e))) << e;
}

// Card indices are read two at a time: every ordered pair of distinct
// indices, side by side at each place of the seven (so also across two pairs
// and beside the last card), among five other cards drawn at random.
TEST(PokerSevenCards, EveryIndexPairAtEveryPlaceGivesTheBitSetValue) {
  const TPokerSevenTables& t = pokerSevenTables();
  kt::RandomStream rng(5);
  for (int a = 0; a < 52; ++a)
    for (int b = 0; b < 52; ++b) {
      if (a == b) continue;
      uint8_t deck[50];
      int n = 0;
      for (int i = 0; i < 52; ++i)
        if (i != a && i != b) deck[n++] = static_cast<uint8_t>(i);
      for (int place = 0; place < 6; ++place) {
        uint8_t index[7];
        for (int i = 0, d = 0; i < 7; ++i) {
          if (i == place || i == place + 1) continue;
          std::swap(deck[d], deck[d + rng.below(50 - d)]);
          index[i] = deck[d++];
        }
        index[place] = static_cast<uint8_t>(a);
        index[place + 1] = static_cast<uint8_t>(b);
        uint64_t cards = 0;
        for (uint8_t i : index) cards |= pokerCardBit(cardOfIndex(i));
        ASSERT_EQ(pokerSevenIndexValue(t, index), pokerMaskValue(cards)) << a << " " << b << " at " << place;
      }
    }
}

// Seven entries that are not seven distinct cards of the deck get the shape
// walk's value, as any unusual hand does: a card listed twice either leaves
// the summed route or counts there as the shape walk counts it.
TEST(PokerSevenCards, HandListsThatAreNotSevenCardsGoTheShapeWalk) {
  struct Case {
    const char* name;
    void (*change)(THand64&);
  };
  const Case cases[] = {
      {"a card twice", [](THand64& h) { h.k[6] = h.k[0]; }},
      {"a joker", [](THand64& h) { h.k[3].t = rkJoker; }},
      {"no suit", [](THand64& h) { h.k[2].f = 0; }},
      {"suit 5", [](THand64& h) { h.k[5].f = 5; }},
      // A rank code and suit that would alias a real card in a small table.
      {"rank 17", [](THand64& h) { h.k[1].t = 17; }},
      {"suit 17", [](THand64& h) { h.k[1].f = 17; }},
      {"no card", [](THand64& h) { h.k[4] = TCard{}; }},
      // Several entries outside the deck must not add up to look like cards.
      {"two jokers", [](THand64& h) { h.k[0].t = h.k[5].t = rkJoker; }},
      {"no cards at all", [](THand64& h) { for (int i = 0; i < 7; ++i) h.k[i] = TCard{}; }},
      {"a card three times", [](THand64& h) { h.k[5] = h.k[6] = h.k[0]; }},
      // Twice, but no rank four times and no suit five times.
      {"a King twice", [](THand64& h) { h.k[6] = h.k[3]; }},
      {"the Seven twice", [](THand64& h) { h.k[6] = h.k[5]; }},
      {"a Two twice beside a pair", [](THand64& h) { h.k[0].t = rkNine; h.k[5] = h.k[6]; }},
  };
  for (const Case& c : cases) {
    THand64 h = hand("Ac Ad Ah Kc Kd 7s 2h");
    c.change(h);
    const uint32_t v = pokerHandValue(h);
    pokerEvalResult r;
    pokerEvaluateByShapes(h, false, r);
    EXPECT_EQ(pokerValueCategory(v), r.tb[0]) << c.name;
    int32_t tb[8];
    pokerValueTieBreak(v, tb);
    EXPECT_EQ(pokerCompareTieBreaks(tb, r.tb), 0) << c.name;
  }
  // Seven hearts with the Ace four times: the bits hold four hearts only, so
  // the flush test of the summed suits must not take them for a flush. And a
  // flush beside a joker.
  const Case flushCases[] = {
      {"hearts with the Ace four times", [](THand64& h) { h.k[4] = h.k[5] = h.k[6] = h.k[0]; }},
      {"hearts beside a joker", [](THand64& h) { h.k[6].t = rkJoker; }},
  };
  for (const Case& c : flushCases) {
    THand64 h = hand("Ah Kh 9h 5h 2h 7h 3d");
    c.change(h);
    pokerEvalResult r;
    pokerEvaluateByShapes(h, false, r);
    int32_t tb[8];
    pokerValueTieBreak(pokerHandValue(h), tb);
    EXPECT_EQ(pokerCompareTieBreaks(tb, r.tb), 0) << c.name;
  }
}

// The hand list is read by its cards' rank and suit bytes: the entry after
// the seventh and the cards' slot numbers must not change the value.
TEST(PokerSevenCards, SlotNumbersAndTheEntryAfterTheSeventhChangeNothing) {
  for (const char* names : {"As Ks Qs Js Ts 2c 3d", "Ac Ad Ah Kc Kd 7s 2h", "7c 5d 4h 3s 2c 8d 9h"}) {
    THand64 h = hand(names);
    const uint32_t v = pokerMaskValue(bits(names));
    for (const TCard stray : {TCard{0xFF, 0xFF, 0xFFFF}, TCard{rkAce, 1, 0}, h.k[0]}) {
      h.k[7] = stray;
      for (int i = 0; i < 7; ++i) h.k[i].nr = static_cast<uint16_t>(0xFFFF - i);
      EXPECT_EQ(pokerHandValue(h), v) << names;
    }
  }
}
