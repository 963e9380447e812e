// Go Fish's own piles on the table: the stock moved aside, and each seat's
// books laid between its hand and the stock, every seat's stack at its height.
#include "games/gofish/gofish.h"
#include "games/gofish/gofishlayout.h"
#include "table/tests/tablefixture.h"

namespace tabletest {
namespace {

class GoFishLayout : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    gofishRegisterTableHooks();
  }
};

TEST_F(GoFishLayout, BooksLieBetweenEachHandAndTheStock) {
  for (int players : {2, 4, 6}) {
    SCOPED_TRACE(testing::Message() << players << " players");
    game(gkGoFish, players);
    d().playerCount = players;
    layouttable(true);
    // The deck's place moved by (570, -440), turned by 60; the nudge then takes 15 off z.
    const TPlacement stock = pileAt(kGoFishStock).homePlacement;
    expectPlacement(stock, 610, 274, -765, -80, -6, 60);
    for (int s = 1; s <= players; ++s) {
      SCOPED_TRACE(testing::Message() << "seat " << s);
      const TPlacement hand = pileAt(s).homePlacement, books = pileAt(gofishBookPile(s)).homePlacement;
      if (s == 1) {
        EXPECT_FLOAT_EQ(books.x, hand.x - 420);
        EXPECT_FLOAT_EQ(books.z, hand.z - 200);
      } else {
        EXPECT_NEAR(books.x, 0.94f * hand.x + 0.06f * stock.x, 0.01f);
        EXPECT_NEAR(books.z, 0.9f * hand.z + 0.1f * (stock.z + 15), 0.01f);
      }
      EXPECT_FLOAT_EQ(books.y, stock.y);
      EXPECT_FLOAT_EQ(books.a1, stock.a1);
      EXPECT_FLOAT_EQ(books.a2, stock.a2);
      EXPECT_FLOAT_EQ(books.a3, hand.a2 + 70);
      // Nearer its own hand than any other seat's.
      for (int o = 1; o <= players; ++o) {
        const TPlacement other = pileAt(o).homePlacement;
        const auto dist = [&](const TPlacement& p) { return std::hypot(books.x - p.x, books.z - p.z); };
        if (o != s) {
          EXPECT_LT(dist(hand), dist(other)) << "seat " << o;
        }
      }
      // Stacked face down like the stock, lower for every later seat.
      for (int j : {1, 26, 52}) {
        const TCardPlacement& c = pileCardAt(pileAt(gofishBookPile(s)), j).place;
        const TCardPlacement& k = pileCardAt(pileAt(kGoFishStock), j).place;
        EXPECT_FLOAT_EQ(c.pos.y, 130 - 70 * float(s - 1) / float(players));
        EXPECT_FLOAT_EQ(c.pos.z, k.pos.z);
        EXPECT_FLOAT_EQ(c.pos.a1, 180);
      }
    }
  }
}

TEST_F(GoFishLayout, RepeatedLayoutStaysPut) {
  game(gkGoFish, 4);
  d().playerCount = 4;
  layouttable(true);
  const TPlacement stock = pileAt(kGoFishStock).homePlacement, books = pileAt(gofishBookPile(3)).homePlacement;
  layouttable(false);
  expectPlacement(pileAt(kGoFishStock).homePlacement, stock.x, stock.y, stock.z, stock.a1, stock.a2, stock.a3);
  expectPlacement(pileAt(gofishBookPile(3)).homePlacement, books.x, books.y, books.z, books.a1, books.a2, books.a3);
}

}  // namespace
}  // namespace tabletest
