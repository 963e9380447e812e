// Old Maid's own piles on the table: each seat's pairs between its hand and
// the deck, and the computer seats' hands spread wider the fewer they are.
#include "games/oldmaid/oldmaid.h"
#include "games/oldmaid/oldmaidlayout.h"
#include "table/tests/tablefixture.h"

namespace tabletest {
namespace {

class OldMaidLayout : public TableTest {
 protected:
  void layOut(int players, bool hooks) {
    resetTableLink();
    if (hooks) oldmaidRegisterTableHooks();
    game(gkOldMaid, players);
    d().playerCount = players;
    for (int s = 1; s <= players; ++s) {
      std::vector<TCard> hand;
      for (int i = 0; i < 5; ++i) hand.push_back(card(1 + i + s, 1 + i % 4));
      fill(s, hand);
    }
    layouttable(true);
  }
};

TEST_F(OldMaidLayout, PairsLieBetweenEachHandAndTheDeck) {
  for (int players : {2, 5}) {
    SCOPED_TRACE(testing::Message() << players << " players");
    layOut(players, true);
    const TPlacement deck = pileAt(kOldMaidDeck).homePlacement;
    for (int s = 1; s <= players; ++s) {
      SCOPED_TRACE(testing::Message() << "seat " << s);
      const TPlacement hand = pileAt(s).homePlacement, pairs = pileAt(oldmaidPairPile(s)).homePlacement;
      if (s == 1) {
        // Left of the player's hand and back on the cloth, clear of the rim.
        EXPECT_FLOAT_EQ(pairs.x, hand.x - 270);
        EXPECT_FLOAT_EQ(pairs.z, hand.z - 320);
      } else {
        EXPECT_NEAR(pairs.x, 0.94f * hand.x + 0.06f * deck.x, 0.01f);
        EXPECT_NEAR(pairs.z, 0.9f * hand.z + 0.1f * deck.z, 0.01f);
      }
      EXPECT_FLOAT_EQ(pairs.y, deck.y);
      EXPECT_FLOAT_EQ(pairs.a3, hand.a2 + 70);
      EXPECT_FLOAT_EQ(pileCardAt(pileAt(oldmaidPairPile(s)), 7).place.pos.y, 130 - 70 * float(s - 1) / float(players));
    }
  }
}

// The same hands laid out without and with the game's hook.
TEST_F(OldMaidLayout, ComputerHandsSpreadByTheTableSize) {
  struct Case {
    int players;
    float widen, turnScale, turnShift;
  };
  for (const Case c : {Case{2, 2.0f, 1, 0}, Case{4, 0.8f, 0.8f, 46}, Case{6, 0, 0.9f, 23}}) {
    SCOPED_TRACE(testing::Message() << c.players << " players");
    layOut(c.players, false);
    const TSpieler plain1 = pileAt(1), plain2 = pileAt(2);
    layOut(c.players, true);
    const TSpieler &own1 = pileAt(1), &own2 = pileAt(2);
    // The human's hand stays in the middle, the computers' move aside.
    EXPECT_FLOAT_EQ(own1.homePlacement.x, plain1.homePlacement.x);
    EXPECT_FLOAT_EQ(own2.homePlacement.x, plain2.homePlacement.x - 50);
    EXPECT_NEAR(own2.homePlacement.a2, c.turnScale * plain2.homePlacement.a2 + c.turnShift, 0.01f);
    for (int i = 1; i <= 5; ++i) {
      // The human's own fan is left alone; a computer's widens.
      EXPECT_FLOAT_EQ(pileCardAt(own1, i).place.pos.x, pileCardAt(plain1, i).place.pos.x);
      const TPlacement a = pileCardAt(plain2, i).place.pos, b = pileCardAt(own2, i).place.pos;
      EXPECT_NEAR(b.x, a.x * (1 + 0.7f * c.widen), 0.01f);
      EXPECT_NEAR(b.z, a.z * (1 + 0.5f * c.widen), 0.01f);
      EXPECT_NEAR(b.a3, a.a3 * (1 + 0.5f * c.widen), 0.01f);
    }
  }
}

}  // namespace
}  // namespace tabletest
