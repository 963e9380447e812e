// The GL selection picker and the CPU picker agree on the tables of other
// games too: a dealt Canasta table (four seats, stock and discard pile) and a
// Poker table (six seats of two cards, the community row), laid out as those
// games lay them out. At the middle of the visible part of every pickable
// card both find that card, and over the empty cloth both find nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/scenedemo.h"
#include "core/cardhooks.h"
#include "core/central.h"
#include "core/piles.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/sceneenv.h"
#include "table/tablehooks.h"
#include "table/tests/scenewindow.h"

namespace {

struct Layout {
  const char* name;
  uint8_t kind;
  int seats;
  int handCards;
  std::vector<std::pair<int, int>> centre;  // pile, card count
  int takeFrom;                             // the centre pile the human may take from besides the stock
  int minChecked;                           // cards whose visible middle must be compared
};

class PickingLayouts : public SceneWindow {
 protected:
  void SetUp() override {
    if (!open(1024, 768)) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    close();
    resetTableLink();
    resetCardHooks();
  }

  // Cards in every hand and centre pile the layout names, laid out for the game.
  TSceneEnv deal(const Layout& l) {
    resetTableLink();
    setCurrentGameKind(l.kind);
    for (int p = 1; p <= kPileCount; ++p) {
      std::memset(static_cast<void*>(&pileAt(p)), 0, sizeof(TSpieler));
      std::memset(static_cast<void*>(&pileAt(-p)), 0, sizeof(TSpieler));
    }
    playerCount = l.seats;
    moveCount = 0;
    TTableDefaults& t = tableDefaults();
    t.playerCount = l.seats;
    t.akspieler = 1;
    t.takeAllowed = true;
    t.takeFrom = l.takeFrom;
    t.cameraMode = cmStandard;
    layouttable(false);
    int code = 0;
    const auto fill = [&code](int pile, int count) {
      TSpieler& s = pileAt(pile);
      s.count = static_cast<int16_t>(count);
      for (int i = 1; i <= count; ++i, ++code)
        pileCardAt(s, i).code = TCard{uint8_t(code % 8 + 1), uint8_t(code / 8 % 4 + 1), uint16_t(code / 32)};
    };
    for (int seat = 1; seat <= l.seats; ++seat) fill(seat, l.handCards);
    for (const auto& [pile, count] : l.centre) fill(pile, count);
    // The hands fan out for their card count.
    layouttable(false);
    for (int seat = 1; seat <= l.seats; ++seat) pileAt(seat).count = static_cast<int16_t>(l.handCards);
    for (const auto& [pile, count] : l.centre) pileAt(pile).count = static_cast<int16_t>(count);

    TSceneEnv& env = sceneEnv();
    env = TSceneEnv{};
    env.aspect = static_cast<float>(width) / static_cast<float>(height);
    env.quality = 4;
    env.cameraMode = cmStandard;
    env.seatCount = l.seats;
    env.gameKind = l.kind;
    env.playState = 1;
    const int set = tableSetWithShape(1);
    if (set > 0) art->loadTable(set, env);
    return env;
  }
};

TEST_F(PickingLayouts, GlAndCpuPickersAgreeOnCanastaAndPokerTables) {
  const Layout layouts[] = {
      {"Canasta", gkCanasta, 4, 11, {{11, 40}, {13, 3}}, 13, 6},
      {"Poker", gkPoker, 6, 2, {{11, 20}, {12, 5}}, 12, 2},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    const TSceneEnv env = deal(l);
    TCpuPicker cpu;
    TGlPicker gl;
    const TDrawList list = pickPassList(env);
    const std::set<int32_t> names = cardPickNames(list);
    ASSERT_GE(names.size(), static_cast<size_t>(l.handCards));

    // At the middle of each card's visible part both find that card.
    const std::vector<int> compared = pickersAgreeOnCards(env, cpu, gl, list, names, 16);
    const int checked = static_cast<int>(compared.size());
    const std::set<int> piles(compared.begin(), compared.end());
    EXPECT_GE(checked, l.minChecked);
    EXPECT_TRUE(piles.count(0)) << "no hand card compared";
    EXPECT_TRUE(piles.count(11) || piles.count(l.takeFrom)) << "no centre card compared";

    // Over the empty cloth neither finds anything; elsewhere both agree
    // wherever the pick is steady around the point.
    EXPECT_GT(pickersAgreeOnGrid(env, cpu, gl, 48), 50);
  }
}

}  // namespace
