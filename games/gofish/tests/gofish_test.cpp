// Go Fish's books, the computer players' memory and choices, and the texts
// and limits of a match, on set hands.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "core/tests/corefixture.h"
#include "core/tests/rulesfixture.h"
#include "games/gofish/gofish.h"
#include "games/gofish/gofishai.h"

namespace {

class GoFishRules : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    registerGoFishModule();
    showTextKeys();
    cg.header.gameKind = gkGoFish;
    playerCount = 4;
    gofishRegion().gfDirection = 1;
    cg.gs.akspieler = 1;
    for (int s = 1; s <= 4; ++s) cg.gs.seatOptions[s].skill = 2;
  }
  void TearDown() override { resetCore(); }
  static TCard k(int rank, int suit) { return makecard(rank, suit); }
};

TEST_F(GoFishRules, BooksOfFourOrPairs) {
  putCards(1, {k(rkKing, 1), k(rkTwo, 1), k(rkKing, 2), k(rkKing, 3)});
  gofishRegion().gfPairs = 0;
  EXPECT_EQ(gofishFindBook(), 0);  // three Kings are no book of four
  gofishRegion().gfPairs = 1;
  EXPECT_EQ(gofishFindBook(), rkKing);  // but make one pair; the third King stays
  const THand& book = gofishRegion().gfBookCards;
  ASSERT_EQ(book.anz, 2);
  EXPECT_EQ(handAt(book, 1).nr, 1);
  EXPECT_EQ(handAt(book, 2).nr, 3);
  putCards(gofishBookPile(2), {k(rkAce, 1), k(rkAce, 2), k(rkAce, 3), k(rkAce, 4), k(rkSix, 1), k(rkSix, 2)});
  EXPECT_EQ(gofishBooks(2), 3);
  gofishRegion().gfPairs = 0;
  EXPECT_EQ(gofishBooks(2), 1);
  EXPECT_EQ(gofishBooks(gofishBookPile(2)), 1);  // a book pile's number asks the same
}

TEST_F(GoFishRules, MemoryFollowsTheNotices) {
  TGoFishAI ai;
  TGoFishMemory& m = ai.memory();
  const TCard queen = k(rkQueen, sfHearts);
  ai.karte_bewegt(3, kGoFishTable, queen);
  ai.karte_bewegt(3, kGoFishTable, k(rkQueen, sfClubs));
  ai.karte_bewegt(kGoFishTable, 1, queen);
  ai.karte_bewegt(kGoFishTable, 1, k(rkQueen, sfClubs));
  EXPECT_EQ(m.at(3, rkQueen), -2);
  EXPECT_EQ(m.at(1, rkQueen), 2);
  // An ask changes nothing; drawing and laying books neither.
  ai.karte_bewegt(101, 2, TCard{rkQueen, 0, 0});
  ai.karte_bewegt(kGoFishStock, 2, queen);
  ai.karte_bewegt(1, gofishBookPile(1), queen);
  EXPECT_EQ(m.at(2, rkQueen), 0);
  EXPECT_EQ(m.at(1, rkQueen), 2);
  // "Go Fish" with cards left in the stock: the seat holds none of them now.
  putCards(kGoFishStock, {k(rkTwo, 1)});
  ai.karte_bewegt(1, 1, TCard{rkQueen, kGoFishNoCardSuit, 0});
  EXPECT_EQ(m.at(1, rkQueen), 0);
  // With the stock empty it will never hold one again.
  putCards(kGoFishStock, {});
  ai.karte_bewegt(4, 4, TCard{rkQueen, kGoFishNoCardSuit, 0});
  EXPECT_LT(m.at(4, rkQueen), -99000);
  // A new game forgets everything.
  ai.karte_bewegt(-1, -1, TCard{});
  EXPECT_EQ(m.at(4, rkQueen), 0);
  EXPECT_EQ(m.at(1, rkQueen), 0);
}

TEST_F(GoFishRules, MemorySavesAsItsOwnBytes) {
  TGoFishAI ai;
  ai.memory().at(1, 1) = 1;
  ai.memory().at(7, 13) = -100002;
  ai.memory().at(3, 5) = 0x01020304;
  // Named after the process: tests of other runs may write theirs at the same time.
  const std::string file =
      (std::filesystem::path(::testing::TempDir()) / ("gofish_memory_" + std::to_string(::getpid()) + ".x16")).string();
  ASSERT_TRUE(ai.saveToFile(file));
  EXPECT_EQ(std::filesystem::file_size(file), 364u);
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Seat-major, little-endian: seat 3 rank 5 is entry 2 x 13 + 4.
  EXPECT_EQ(bytes[4 * 30], 0x04);
  EXPECT_EQ(bytes[4 * 30 + 3], 0x01);
  TGoFishAI other;
  ASSERT_TRUE(other.loadFromFile(file));
  EXPECT_EQ(other.memory().at(7, 13), -100002);
  EXPECT_EQ(other.memory().at(1, 1), 1);
  // A short file is refused.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "short";
  EXPECT_FALSE(other.loadFromFile(file));
  std::remove(file.c_str());
}

TEST_F(GoFishRules, ChoosingASeat) {
  TGoFishMemory m;
  putCards(2, {k(rkTwo, 1)}), putCards(3, {k(rkTwo, 2)}), putCards(4, {});
  cg.gs.akspieler = 1;
  int seat = 2;
  m.at(3, rkQueen) = 1;
  m.at(4, rkQueen) = 5;  // believed, but holds no cards
  fishChooseSeat(m, rkQueen, seat);
  EXPECT_EQ(seat, 3);
  // A seat that said it holds no Queens with the stock empty is asked only
  // when nobody scores higher.
  m.at(3, rkQueen) = -100000;
  seat = 3;
  fishChooseSeat(m, rkQueen, seat);
  EXPECT_EQ(seat, 2);
  std::array<int, 14> counts{};
  counts[rkJack] = 2;
  counts[rkAce] = 1;
  EXPECT_EQ(fishChooseRank(counts), rkJack);
}

// A computer seat answers the ask question twice: first the seat, then a card
// of a rank it holds, which it means to ask for.
TEST_F(GoFishRules, ComputerAsksForARankItHolds) {
  putCards(1, {k(rkFive, 1)});
  putCards(2, {k(rkAce, 1), k(rkAce, 2), k(rkNine, 3)});
  putCards(3, {k(rkAce, 3)});
  putCards(4, {k(rkTwo, 4)});
  cg.gs.akspieler = 2;
  cg.setSeatKind(2, skComputer);
  TGoFishAI ai;
  ai.memory().at(3, rkAce) = 1;
  cg.askHuman(kGoFishAsk);
  ASSERT_EQ(cg.gs.computerQuestion.multiSelect, 1);
  ai.play();
  EXPECT_EQ(cg.gs.getBlender.kind, dkAnswer);
  EXPECT_EQ(cg.gs.getBlender.res_ii, 3);
  gofishRegion().gfAskedSeat = 3;
  cg.askHuman(kGoFishAsk);
  ASSERT_EQ(cg.gs.computerQuestion.multiSelect, 0);
  ai.play();
  EXPECT_EQ(cg.gs.getBlender.kind, dkPlayCard);
  EXPECT_EQ(pileCardAt(pileAt(2), cg.gs.getBlender.res_ii).code.t, rkAce);
}

TEST_F(GoFishRules, LimitsAndTexts) {
  EXPECT_EQ(gofishParseLimit("7 Karten"), 7);
  EXPECT_EQ(gofishParseLimit("Keine Grenze"), 99999);
  TGoFishOptionsPage& page = gofishOptionsPage();
  const TGoFishOptionsPage saved = page;
  page.players = 5;
  page.handSizeText = "9 Karten";
  page.emptyHand = 4;
  gofishReadOptions();
  EXPECT_EQ(playerCount, 6);
  EXPECT_EQ(gofishRegion().gfHandSize, 8);  // six hands of nine would need 54 cards
  EXPECT_EQ(gofishRegion().gfEmptyEnds, 1);
  EXPECT_EQ(gofishRegion().gfRefill, 0);
  page.emptyHand = 3;
  gofishReadOptions();
  EXPECT_EQ(gofishRegion().gfRefill, 8);
  page = saved;
  playerCount = 4;
  TGoFishRegion& r = gofishRegion();
  r.gfRoundsLimit = 99999;
  r.gfPointsLimit = 20;
  cg.gs.totalAt(3) = 19;
  EXPECT_FALSE(gofishMatchOver());
  cg.gs.totalAt(3) = 20;
  EXPECT_TRUE(gofishMatchOver());
  std::string text;
  gofishStatusLine(text);
  EXPECT_EQ(text, "<f_dialog_spiellistepunkte>");
}

}  // namespace
