// Every game's table over a grid of situations (player counts, camera modes,
// window shapes, a fresh and a repeated layout, the tutorial, the open hands
// and the turned cards): one digest of every pile's and card's placement per
// game. A game's layout code may move between files; its table may not move.
#include <cstdint>
#include <cstring>

#include "core/gamekinds.h"
#include "table/tests/kindlayouts.h"
#include "table/tests/tablefixture.h"

namespace tabletest {
namespace {

struct TDigest {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
  void placement(const TPlacement& p) {
    for (float v : {p.x, p.y, p.z, p.a1, p.a2, p.a3}) add(v);
  }
  void card(const TPileCard& c) {
    add(c.code.t), add(c.code.f);
    placement(c.place.pos);
    add(c.place.sideways), add(c.place.taper), add(c.place.bend);
    for (float v : c.place.moveValues) add(v);
  }
  void table() {
    for (int p = -kPileCount; p <= kPileCount; ++p) {
      if (p == 0) continue;
      const TSpieler& s = pileAt(p);
      add(s.count), add(s.role);
      placement(s.homePlacement);
      placement(s.shownPlacement);
      for (int i = 1; i <= kPileCapacity; ++i) card(pileCardAt(s, i));
    }
  }
};

class KindLayoutDigest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    registerEveryKindLayout();
  }
  void TearDown() override {
    for (int k = 0; k < kGameKindCount; ++k) registerKindLayout(k, TKindLayout{});
    TableTest::TearDown();
  }
  void clearPiles() {
    for (int p = 1; p <= kPileCount; ++p) {
      std::memset(static_cast<void*>(&pileAt(p)), 0, sizeof(TSpieler));
      std::memset(static_cast<void*>(&pileAt(-p)), 0, sizeof(TSpieler));
      pileAt(p).role = p;
      pileAt(-p).role = p;
    }
  }
  void deal(int players) {
    for (int s = 1; s <= players; ++s) {
      std::vector<TCard> hand;
      for (int i = 0; i < 6 + 2 * s; ++i) hand.push_back(card(1 + (i * 3 + s) % 13, 1 + (i + s) % 4));
      fill(s, hand);
    }
    fill(11, deck(20));
    fill(12, {card(2, 1), card(9, 2), card(3, 3), card(9, 4), card(13, 1), card(5, 2)});
    fill(13, {card(4, 1), card(7, 2), card(9, 3)});
    fill(15, {card(1, 4), card(2, 4), card(3, 4)});
  }
  // The digest of one game over the grid.
  uint64_t digest(int kind) {
    TDigest dg;
    for (int players = 2; players <= 6; ++players)
      for (int camera : {cmStandard, cmTop, cmSide})
        for (int variant = 0; variant < 4; ++variant) {
          clearPiles();
          game(uint8_t(kind), players);
          d() = TTableDefaults{};
          d().playerCount = players;
          d().cameraMode = camera;
          d().windowAspect = variant % 2 ? 16.0f / 9.0f : 4.0f / 3.0f;
          d().tutorialRunning = variant == 3;
          d().phase = variant == 2 ? 9 : 2;
          d().namingSet = variant == 1 ? 4 : 1;
          d().blackjackDeckCount = 1 + variant % 3;
          d().siebzehnUndVier = variant >= 2;
          d().canastaPacks = variant == 1 ? 3 : 2;
          d().sliders[2] = 50 + 5 * variant;
          kt::seedRandom(uint64_t(1000 * kind + 10 * players + variant));
          deal(players);
          layouttable(true);
          dg.table();
          deal(players);
          layouttable(false);
          dg.table();
          for (int s = 1; s <= players; ++s) {
            TPlacement open{};
            getseatpos(0, s, open);
            dg.placement(open);
            seatplacement(pileAt(s), true, float(pileAt(s).count));
            dg.placement(pileAt(s).homePlacement);
          }
          for (int s = 1; s <= 2; ++s) {
            placecards(s, 1, 2, 3, 0, 0);
            placecards(s, 2, 2, 2, 6, 0);
            placecards(-s, 1, 3, 1, 0, 0);
          }
          for (int n = 1; n <= 4; ++n) dg.add(blackjackcardscale(n));
          dg.table();
        }
    return dg.h;
  }
};

TEST_F(KindLayoutDigest, EveryGameLaysItsTableAsBefore) {
  // Worked out once from the layout as it stood, before any game's code moved;
  // Tolb's again once its far seats came nearer in the top view as every
  // game's do; Poker's once the player's two cards moved below the board,
  // and again once the board moved to the table's middle with the player's
  // cards flat before it, once each board card lay a step above the one
  // before, and once the board's cards lay side by side; Schwimmen's once the player's hand stood nearer
  // the eye, below the answer row; Old Maid's once the player's hand
  // stayed in the middle rather than moving left with the others; Mau-Mau's
  // and Hearts' once their hands stood as the trick games' in wide windows;
  // Schwimmen's again once its hand stood higher and its open cards further
  // back in wide windows; Hearts', Jass's, Doppelkopf's, Canasta's and RommÃ©'s once the right
  // seat's won tricks and the stock moved in from the rim in 4:3 windows;
  // Schnapsen's once the two cards of its trick lay side by side; Hearts'
  // again once the right seat's won tricks came further in, clear of the
  // buttons at the window's right edge in 4:3 windows; Rommé's once its
  // discard pile stood back from the player's hand, and again once its
  // stock stood a step back and left of the hand's first cards; Schafkopf's,
  // Doppelkopf's and Jass's once theirs lay there as Hearts' do.
  // The variants never stay the game kind (a new game turns them
  // into their base game), so they are not laid out on their own.
  const uint64_t expected[kGameKindCount] = {
      0x59328845ec9c3e3full, 0xd1ecdead08566c8bull, 0x19625237af02c0c5ull, 0x4b63ebf7443b6228ull,
      0xe7fcacc1671d72c3ull, 0x8d0ded0faaa9601bull, 0xc73edd7123337e5cull, 0x592c7ca6eb0f1b9aull,
      0x89e58b7f93033576ull, 0x462a72f4dae9a6e2ull, 0,                     0,
      0xc1cd5ce51c156f96ull, 0x8bb581103e8a251dull, 0,                     0xe5bddfa1231f181full,
      0xe174603926e75babull, 0xe89e3d3ed4e931d5ull, 0xa7f4f23d59722cc1ull};
  for (int k = 0; k < kGameKindCount; ++k) {
    if (isVariantKind(k)) continue;
    SCOPED_TRACE(testing::Message() << "game " << gameInternalName(k));
    EXPECT_EQ(digest(k), expected[k]) << "0x" << std::hex << digest(k) << "ull";
  }
}

}  // namespace
}  // namespace tabletest
