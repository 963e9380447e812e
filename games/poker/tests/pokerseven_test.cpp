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

// Hands at the edges of the tables: flushes in each suit, straights and
// straight flushes with the Ace low, four of a kind beside a flush draw, two
// triples, three pairs.
TEST(PokerSevenCards, EdgeHandsAgreeWithTheBitSetRoute) {
  const TPokerSevenTables& t = pokerSevenTables();
  const char* const hands[] = {
      "As Ks Qs Js Ts 2c 3d", "Ah 2h 3h 4h 5h Kc Kd", "2c 3c 4c 5c 7c 8c 9c", "Ad 2d 3d 4d 6d 7d 9d",
      "Ac 2d 3h 4s 5c 9d Jh", "Tc Jd Qh Ks Ac 2d 3h", "9c 9d 9h 9s 2c 3c 4c", "Kc Kd Kh Qc Qd Qh 2s",
      "Ac Ad Kc Kd Qc Qd Jh", "2c 2d 3h 3s 4c 4d 5h", "Ac Kd Qh Js 9c 8d 7h", "6c 7d 8h 9s Tc Jd Qh",
      "Ac Ad Ah As Kc Kd Kh", "2c 3c 4c 5c 6c 7c 8c", "Ts Js Qs Ks As 9s 8s", "7c 5d 4h 3s 2c 8d 9h",
  };
  for (const char* h : hands) EXPECT_EQ(pokerSevenCardValue(t, bits(h)), pokerMaskValue(bits(h))) << h;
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
