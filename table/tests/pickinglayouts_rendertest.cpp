// The GL selection picker and the CPU picker agree on the tables of other
// games too: a dealt Canasta table (four seats, stock and discard pile) and a
// Poker table (six seats of two cards, the community row), laid out as those
// games lay them out. At the middle of the visible part of every pickable
// card both find that card, and over the empty cloth both find nothing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/scenedemo.h"
#include "core/cardhooks.h"
#include "core/central.h"
#include "core/piles.h"
#include "platform/platform.h"
#include "table/carddraw.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/picking.h"
#include "table/scenegl.h"
#include "table/sceneenv.h"
#include "table/tablehooks.h"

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

class PickingLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = kt::makeSdlPlatform();
    if (!platform || !platform->createWindow("Kartentisch", width, height)) GTEST_SKIP() << "no display";
    platform->showWindow();
    art = std::make_unique<TSceneArt>();
    glViewport(0, 0, width, height);
  }
  void TearDown() override {
    art.reset();
    sceneTextures() = TSceneTextures{};
    resetTableLink();
    resetCardHooks();
    platform.reset();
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

  int32_t best(IPicker& p, const TSceneEnv& env, int x, int y) {
    return choosePickName(p.hitsAt(env, x, y, width, height), pickChoiceFor(env, false));
  }

  static constexpr int width = 1024, height = 768;
  std::unique_ptr<kt::Platform> platform;
  std::unique_ptr<TSceneArt> art;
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
    TPassState ps;
    ps.lowDetail = true;
    ps.drawPass = dpPick;
    TDrawList list;
    drawpiles(env, ps, -1, list);
    std::set<int32_t> names;
    for (const TCardDraw& d : list.cards)
      if (d.pickName >= kFirstCardPickName) names.insert(d.pickName);
    ASSERT_GE(names.size(), static_cast<size_t>(l.handCards));

    // The middle of each card's visible part, found with the CPU picker.
    std::map<int32_t, std::pair<double, double>> sum;
    std::map<int32_t, int> samples;
    const TMat4 projection = sceneProjection(env);
    for (const TCardDraw& d : list.cards) {
      if (d.pickName < kFirstCardPickName) continue;
      const float w = d.state.width / 497, h = d.state.height / 497;
      for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
          float wx = 0, wy = 0, depth = 0;
          if (!projectToWindow(projection, d.model, w * (static_cast<float>(i) + 0.5f) / 16,
                               h * (static_cast<float>(j) + 0.5f) / 16, 0, width, height, wx, wy, depth))
            continue;
          const int x = static_cast<int>(wx), y = height - static_cast<int>(wy);
          if (x < 0 || y < 0 || x >= width || y >= height) continue;
          if (best(cpu, env, x, y) != d.pickName) continue;
          sum[d.pickName].first += x;
          sum[d.pickName].second += y;
          ++samples[d.pickName];
        }
    }
    int checked = 0;
    std::set<int> piles;
    for (int32_t name : names) {
      if (samples[name] == 0) continue;
      const int x = static_cast<int>(sum[name].first / samples[name]);
      const int y = static_cast<int>(sum[name].second / samples[name]);
      if (best(cpu, env, x, y) != name) continue;  // an L-shaped visible part
      const int32_t g = best(gl, env, x, y);
      EXPECT_EQ(g, name) << "at " << x << "," << y;
      const TPickDecoded dg = decodePickName(g, false), dc = decodePickName(name, false);
      EXPECT_EQ(dg.hover, dc.hover);
      EXPECT_EQ(dg.centrePile, dc.centrePile);
      EXPECT_EQ(dg.centreSlot, dc.centreSlot);
      piles.insert(dc.centrePile);
      ++checked;
    }
    EXPECT_GE(checked, l.minChecked);
    EXPECT_TRUE(piles.count(0)) << "no hand card compared";
    EXPECT_TRUE(piles.count(11) || piles.count(l.takeFrom)) << "no centre card compared";

    // Over the empty cloth neither finds anything; elsewhere both agree
    // wherever the pick is steady around the point.
    int cloth = 0;
    for (int y = 8; y < height; y += 48)
      for (int x = 8; x < width; x += 48) {
        const int32_t c = best(cpu, env, x, y);
        bool steady = true;
        for (int k = 0; k < 4 && steady; ++k) {
          const int dx = k == 0 ? 3 : k == 1 ? -3 : 0, dy = k == 2 ? 3 : k == 3 ? -3 : 0;
          steady = best(cpu, env, x + dx, y + dy) == c;
        }
        if (!steady) continue;
        const std::vector<TPickHit> glHits = gl.hitsAt(env, x, y, width, height);
        if (c == 0 && cpu.hitsAt(env, x, y, width, height).empty()) {
          EXPECT_TRUE(glHits.empty()) << "cloth at " << x << "," << y;
          ++cloth;
        } else {
          EXPECT_EQ(choosePickName(glHits, pickChoiceFor(env, false)), c) << x << "," << y;
        }
        EXPECT_FALSE(gl.overflowed);
      }
    EXPECT_GT(cloth, 50);
  }
}

}  // namespace
