// Random play on a headless table: deals, plays, draws and takes between
// hands in instant mode. After every action the table comes to rest, the game
// object's wait ends, no card appears or vanishes, and every hand's shadow
// pile agrees with it.
#include "table/tests/tablefixture.h"

#include <set>
#include <tuple>

#include "core/cards.h"
#include "table/cardactions.h"
#include "table/cardops.h"

namespace tabletest {
namespace {


class TableStressTest : public TableTest, public ::testing::WithParamInterface<std::tuple<uint8_t, bool>> {};

TEST_P(TableStressTest, RandomActionsKeepTheTableConsistent) {
  const uint8_t kind = std::get<0>(GetParam());
  const bool timed = std::get<1>(GetParam());
  for (int seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    TearDown();
    SetUp();
    game(kind, 4);
    d().phase = 4;
    d().stepState = 1;  // Canasta's slower hand cards
    if (!timed) instant();
    layouttable(true);
    std::vector<TCard> cards;
    for (int s = 1; s <= 4; ++s)
      for (int r = 1; r <= 13; ++r) cards.push_back(card(r, s));
    fill(11, cards);
    const int total = tableCards();
    kt::RandomStream rng(seed);
    for (int seat = 1; seat <= 4; ++seat) {
      amove(11, pileAt(11).count, seat, 0, 5, caMove);
      runToRest();
    }
    for (int step = 0; step < 60; ++step) {
      const int seat = 1 + rng.below(4);
      const int action = rng.below(3);
      TSpieler& hand = pileAt(seat);
      if (action == 0 && hand.count > 0) {
        amove(seat, 1 + rng.below(hand.count), 12, 0, 1, caPlay);
      } else if (action == 1 && pileAt(11).count > 0) {
        const int n = std::min(pileAt(11).count, 1 + rng.below(2));
        amove(11, pileAt(11).count, seat, 0, n, caMove);
      } else {
        const int other = 1 + (seat + rng.below(3)) % 4;
        if (other == seat || pileAt(other).count == 0) continue;
        gethand(seat, 1, 0, 0, other, 1 + rng.below(pileAt(other).count));
      }
      runToRest();
      ASSERT_EQ(tableCards(), total) << "step " << step;
      ASSERT_EQ(moveCount, 0);
      std::set<int> seen;
      for (int p : {1, 2, 3, 4, 11, 12}) {
        for (int i = 1; i <= pileAt(p).count; ++i) {
          const TCard c = pileCardAt(pileAt(p), i).code;
          ASSERT_NE(c.t, 0) << "empty slot " << i << " in pile " << p << " at step " << step;
          ASSERT_TRUE(seen.insert(c.t * 10 + c.f).second) << "card twice at step " << step;
        }
        if (p <= 4) {
          ASSERT_EQ(pileAt(-p).count, pileAt(p).count) << "shadow of " << p;
        }
      }
      // The local player's hand stays sorted, highest first.
      const std::vector<TCard> h = codes(1);
      for (size_t i = 1; i < h.size() && kind != gkWar; ++i)
        ASSERT_GE(cardorder.at(h[i - 1].f, h[i - 1].t), cardorder.at(h[i].f, h[i].t)) << "step " << step;
    }
  }
}

// Instant flights as in headless runs, and timed flights at 60 frames per
// second, where cards of different speeds land in different frames.
INSTANTIATE_TEST_SUITE_P(Games, TableStressTest,
                         ::testing::Combine(::testing::Values(gkMauMau, gkTolb, gkCanasta, gkHearts, gkJass, gkGoFish, gkOldMaid,
                                                              gkWar),
                                            ::testing::Bool()));

}  // namespace
}  // namespace tabletest
