// The GL selection picker and the CPU picker over the scene's draw list find
// the same card everywhere on a dealt Tolb table: at the middle of the visible
// part of every card, and nothing over the empty cloth.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/scenedemo.h"
#include "core/piles.h"
#include "platform/platform.h"
#include "table/carddraw.h"
#include "table/picking.h"
#include "table/scenegl.h"
#include "table/sceneenv.h"
#include "table/tablehooks.h"

namespace {

class PickingRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dealt = dealTolbSceneTable(11); }

  bool open(int w, int h) {
    platform = kt::makeSdlPlatform();
    if (!platform || !platform->createWindow("Kartentisch", w, h)) return false;
    platform->showWindow();
    width = w;
    height = h;
    art = std::make_unique<TSceneArt>();
    glViewport(0, 0, w, h);
    return true;
  }
  void TearDown() override {
    art.reset();
    sceneTextures() = TSceneTextures{};
    platform.reset();
  }

  TSceneEnv setEnv(int camera) {
    TSceneEnv& env = sceneEnv();
    env = TSceneEnv{};
    env.aspect = static_cast<float>(width) / static_cast<float>(height);
    env.quality = 4;
    env.cameraMode = camera;
    env.seatCount = 3;
    const int set = tableSetWithShape(1);
    if (set > 0) art->loadTable(set, env);
    env.rund = 1;
    relayTolbSceneTable(camera);
    return env;
  }

  int32_t best(IPicker& p, const TSceneEnv& env, int x, int y) {
    return choosePickName(p.hitsAt(env, x, y, width, height), pickChoiceFor(env, false));
  }

  static bool dealt;
  std::unique_ptr<kt::Platform> platform;
  std::unique_ptr<TSceneArt> art;
  int width = 0, height = 0;
};

bool PickingRender::dealt = false;

TEST_F(PickingRender, GlAndCpuPickersAgreeOnEveryCard) {
  ASSERT_TRUE(dealt);
  if (!open(1024, 768)) GTEST_SKIP() << "no display";
  int totalChecked = 0;
  for (int camera : {cmStandard, cmTop, cmSide}) {
    SCOPED_TRACE("camera " + std::to_string(camera));
    const TSceneEnv env = setEnv(camera);
    TCpuPicker cpu;
    TGlPicker gl;

    // Every named card of the pick pass, with the window pixels where it is the pick.
    TPassState ps;
    ps.lowDetail = true;
    ps.drawPass = dpPick;
    TDrawList list;
    drawpiles(env, ps, -1, list);
    std::set<int32_t> names;
    for (const TCardDraw& d : list.cards)
      if (d.pickName >= kFirstCardPickName) names.insert(d.pickName);
    ASSERT_GE(names.size(), 12u);  // ten hand cards and the widow

    std::map<int32_t, std::pair<double, double>> sum;
    std::map<int32_t, int> samples;
    const TMat4 projection = sceneProjection(env);
    for (const TCardDraw& d : list.cards) {
      if (d.pickName < kFirstCardPickName) continue;
      const float w = d.state.width / 497, h = d.state.height / 497;
      for (int i = 0; i < 24; ++i) {
        for (int j = 0; j < 24; ++j) {
          float wx = 0, wy = 0, depth = 0;
          if (!projectToWindow(projection, d.model, w * (static_cast<float>(i) + 0.5f) / 24, h * (static_cast<float>(j) + 0.5f) / 24, 0,
                               width, height, wx, wy, depth))
            continue;
          const int x = static_cast<int>(wx), y = height - static_cast<int>(wy);
          if (x < 0 || y < 0 || x >= width || y >= height) continue;
          if (best(cpu, env, x, y) != d.pickName) continue;
          sum[d.pickName].first += x;
          sum[d.pickName].second += y;
          ++samples[d.pickName];
        }
      }
    }
    int checked = 0;
    for (int32_t name : names) {
      if (samples[name] == 0) continue;  // fully covered by other cards
      const int x = static_cast<int>(sum[name].first / samples[name]);
      const int y = static_cast<int>(sum[name].second / samples[name]);
      const int32_t c = best(cpu, env, x, y);
      if (c != name) continue;  // the middle of an L-shaped visible part lies on a neighbour
      const int32_t g = best(gl, env, x, y);
      EXPECT_EQ(g, name) << "at " << x << "," << y;
      const TPickDecoded dg = decodePickName(g, false), dc = decodePickName(c, false);
      EXPECT_EQ(dg.hover, dc.hover);
      EXPECT_EQ(dg.centrePile, dc.centrePile);
      EXPECT_EQ(dg.centreSlot, dc.centreSlot);
      ++checked;
    }
    // In the standard view at 4:3 the hand lies mostly below the window's edge.
    EXPECT_GE(checked, camera == cmStandard ? 3 : 11);
    totalChecked += checked;

    // A coarse grid over the whole window: both agree wherever the cards lie
    // clear of an edge, and both find nothing over the empty cloth.
    int cloth = 0;
    for (int y = 8; y < height; y += 32) {
      for (int x = 8; x < width; x += 32) {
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
    }
    EXPECT_GT(cloth, 100);
  }
  EXPECT_GE(totalChecked, 25);
}

}  // namespace
