/*
 * Fixes the texts in which hands and piles travel, and the small conversions around them: checksum
 * text, seat numbers, game code and ports. A card becomes one byte, suit * 15 + rank, behind a
 * three-digit count; a hand adds a slot byte per card, a pile does not. Decoders check the whole
 * text before they touch their target, so a refused text leaves the old cards in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/piles.h"
#include "net/nettext.h"

namespace {

THand handOf(std::initializer_list<TCard> cards) {
  // The braces zero the count, which the loop raises before each write because hand positions
  // start at 1.
  THand h{};
  for (const TCard& c : cards) handAt(h, ++h.anz) = c;
  return h;
}

TEST(NetText, HandTextCarriesCountCodesAndSlots) {
  EXPECT_EQ(encodeHand(THand{}), "000");
  THand twelve{};
  for (int i = 1; i <= 12; ++i) handAt(twelve, ++twelve.anz) = TCard{uint8_t(1 + i % 8), uint8_t(1 + i % 4), uint16_t(i)};
  const std::string t = encodeHand(twelve);
  EXPECT_EQ(t.substr(0, 3), "012");
  // Three count digits, then two bytes for each of the 12 cards.
  EXPECT_EQ(t.size(), 3u + 24u);
  THand back{};
  ASSERT_TRUE(decodeHand(t, back));
  ASSERT_EQ(back.anz, 12);
  // Whole cards compare equal because slots 1 to 12 fit in the one byte sent; slot 300 below goes
  // out as 44.
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(handAt(back, i), handAt(twelve, i)) << i;
  // The Ace of hearts has the code of the character "5": the count is three digits only.
  THand ace{};
  ASSERT_TRUE(decodeHand(std::string("001") + char(53) + char(7), ace));
  EXPECT_EQ(ace.anz, 1);
  EXPECT_EQ(handAt(ace, 1).t, 8);
  // Queen of hearts in slot 300: the code is 3 * 15 + 5, the slot goes as its low byte.
  EXPECT_EQ(encodeHand(handOf({{5, 3, 300}})), std::string("001") + char(50) + char(300 & 0xFF));
}

TEST(NetText, DamagedHandTextsChangeNothing) {
  // The 999 case has the length its count calls for, so only the limit on the count can refuse it.
  const std::string cases[] = {
      "",          "12",   "0x1",
      "002" "\x32\x01",                      // two cards announced, one present
      "999" + std::string(1998, '\x32'),     // more cards than a hand holds
      std::string("001") + char(0) + char(1),    // code 0 is no card
      std::string("001") + char(75) + char(1),   // suit 5
      std::string("001") + char(45) + char(1),   // rank 0
  };
  // Starting with two cards makes a partial overwrite visible; an empty hand could hide it.
  const THand before = handOf({{1, 1, 1}, {2, 2, 2}});
  for (const std::string& text : cases) {
    THand h = before;
    EXPECT_FALSE(decodeHand(text, h)) << text;
    EXPECT_EQ(h.anz, 2);
    EXPECT_EQ(handAt(h, 1), handAt(before, 1));
  }
}

TEST(NetText, PileTextSetsRanksAndSuitsOnly) {
  auto pile = std::make_unique<TSpieler>();
  pile->count = 3;
  for (int i = 1; i <= 3; ++i) pileCardAt(*pile, i).code = TCard{uint8_t(i), 4, uint16_t(i)};
  // Pile texts carry no place data, so this id must survive the decoding below.
  pileCardAt(*pile, 2).place.cardId = 77;
  const std::string t = encodeStack(*pile);
  EXPECT_EQ(t, std::string("003") + char(61) + char(62) + char(63));
  // 23 is suit 1, rank 8; 44 is suit 2, rank 14. The count shrinks from 3 to 2.
  ASSERT_TRUE(decodeStack(*pile, std::string("002") + char(15 + 8) + char(30 + 14)));
  EXPECT_EQ(pile->count, 2);
  EXPECT_EQ(pileCardAt(*pile, 1).code.t, 8);
  EXPECT_EQ(pileCardAt(*pile, 1).code.f, 1);
  EXPECT_EQ(pileCardAt(*pile, 2).code.t, 14);
  EXPECT_EQ(pileCardAt(*pile, 2).code.f, 2);
  EXPECT_EQ(pileCardAt(*pile, 2).place.cardId, 77);
  EXPECT_FALSE(decodeStack(*pile, "200" + std::string(3, char(20))));
  // Length and card codes are valid here (20 is suit 1, rank 5), so the count of 170 itself is
  // refused.
  EXPECT_FALSE(decodeStack(*pile, std::string("170") + std::string(170, char(20))));
  EXPECT_EQ(pile->count, 2);
}

TEST(NetText, ChecksumOfASecondTolbGame) {
  EXPECT_EQ(netChecksumText(1, 2, 3, {0, -18, 36}), "1_23_0-1836");
  // A third argument of 0 leaves no digit, and the scores follow each other without a separator.
  EXPECT_EQ(netChecksumText(12, 4, 0, {5, 7}), "12_4_57");
}

TEST(NetText, SeatNumbersWrapAroundTheOwnSeat) {
  // Three players, own global seat 2.
  EXPECT_EQ(globalToLocalSeat(1, 2, 3), 3);
  EXPECT_EQ(globalToLocalSeat(2, 2, 3), 1);
  EXPECT_EQ(globalToLocalSeat(3, 2, 3), 2);
  for (int own = 1; own <= 8; ++own)
    for (int g = 1; g <= 8; ++g) EXPECT_EQ(localToGlobalSeat(globalToLocalSeat(g, own, 8), own, 8), g);
}

TEST(NetText, GameCodeAndPorts) {
  // Codes have five characters: a short name is filled with an a, a long one cut.
  EXPECT_EQ(netGameCode("tolb"), "tolba");
  EXPECT_EQ(netGameCode("canasta"), "canas");
  // The second flag swaps the two ports, so differing flags give 1234 and equal ones 1235.
  EXPECT_EQ(udpPort(true, false), 1234);
  EXPECT_EQ(udpPort(false, false), 1235);
  EXPECT_EQ(udpPort(true, true), 1235);
  EXPECT_EQ(udpPort(false, true), 1234);
}

}  // namespace
