#pragma once
// A window with the scene's art for the tests that draw the 3D table or pick
// on it, and the comparison of the GL selection picker with the CPU picker
// over the scene's draw list.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "app/scenedemo.h"
#include "platform/platform.h"
#include "platform/screenshot.h"
#include "table/carddraw.h"
#include "table/picking.h"
#include "table/scenegl.h"
#include "table/sceneenv.h"

class SceneWindow : public ::testing::Test {
 protected:
  // False without a display.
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
  void close() {
    art.reset();
    sceneTextures() = TSceneTextures{};
    platform.reset();
  }

  // The scene's settings reset for a three-seat table seen by `camera`.
  TSceneEnv& freshSceneEnv(int camera) {
    TSceneEnv& env = sceneEnv();
    env = TSceneEnv{};
    env.aspect = static_cast<float>(width) / static_cast<float>(height);
    env.quality = 4;
    env.cameraMode = camera;
    env.seatCount = 3;
    return env;
  }

  // One frame of the scene in `mode`, read back from the window.
  kt::Image drawScene(const TSceneEnv& env, int mode) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(sceneProjection(env).m.data());
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    sceneRenderer().renderscene(env, mode, false);
    glFinish();
    glReadBuffer(GL_BACK);
    return kt::readFramebuffer(width, height);
  }

  int32_t best(IPicker& p, const TSceneEnv& env, int x, int y) {
    return choosePickName(p.hitsAt(env, x, y, width, height), pickChoiceFor(env, false));
  }

  // The middle of each card's visible part: the mean of the grid x grid
  // points on the card where the CPU picker finds it. Where the CPU picker
  // finds the card itself there (an L-shaped visible part may put the middle
  // on a neighbour), the GL picker must find it too. The compared cards'
  // centre piles (0 for a hand).
  std::vector<int> pickersAgreeOnCards(const TSceneEnv& env, TCpuPicker& cpu, TGlPicker& gl, const TDrawList& list,
                                       const std::set<int32_t>& names, int grid) {
    std::map<int32_t, std::pair<double, double>> sum;
    std::map<int32_t, int> samples;
    const TMat4 projection = sceneProjection(env);
    for (const TCardDraw& d : list.cards) {
      if (d.pickName < kFirstCardPickName) continue;
      const float w = d.state.width / 497, h = d.state.height / 497;
      for (int i = 0; i < grid; ++i)
        for (int j = 0; j < grid; ++j) {
          float wx = 0, wy = 0, depth = 0;
          if (!projectToWindow(projection, d.model, w * (static_cast<float>(i) + 0.5f) / static_cast<float>(grid),
                               h * (static_cast<float>(j) + 0.5f) / static_cast<float>(grid), 0, width, height, wx,
                               wy, depth))
            continue;
          const int x = static_cast<int>(wx), y = height - static_cast<int>(wy);
          if (x < 0 || y < 0 || x >= width || y >= height) continue;
          if (best(cpu, env, x, y) != d.pickName) continue;
          sum[d.pickName].first += x;
          sum[d.pickName].second += y;
          ++samples[d.pickName];
        }
    }
    std::vector<int> piles;
    for (int32_t name : names) {
      if (samples[name] == 0) continue;  // fully covered by other cards
      const int x = static_cast<int>(sum[name].first / samples[name]);
      const int y = static_cast<int>(sum[name].second / samples[name]);
      if (best(cpu, env, x, y) != name) continue;
      const int32_t g = best(gl, env, x, y);
      EXPECT_EQ(g, name) << "at " << x << "," << y;
      const TPickDecoded dg = decodePickName(g, false), dc = decodePickName(name, false);
      EXPECT_EQ(dg.hover, dc.hover);
      EXPECT_EQ(dg.centrePile, dc.centrePile);
      EXPECT_EQ(dg.centreSlot, dc.centreSlot);
      piles.push_back(dc.centrePile);
    }
    return piles;
  }

  // A coarse grid over the whole window, a point every `step` pixels: both
  // pickers agree wherever the CPU pick is steady around the point, and over
  // the empty cloth neither finds anything. The cloth points.
  int pickersAgreeOnGrid(const TSceneEnv& env, TCpuPicker& cpu, TGlPicker& gl, int step) {
    int cloth = 0;
    for (int y = 8; y < height; y += step)
      for (int x = 8; x < width; x += step) {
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
    return cloth;
  }

  std::unique_ptr<kt::Platform> platform;
  std::unique_ptr<TSceneArt> art;
  int width = 0, height = 0;
};

// The pick pass's draw list.
inline TDrawList pickPassList(const TSceneEnv& env) {
  TPassState ps;
  ps.lowDetail = true;
  ps.drawPass = dpPick;
  TDrawList list;
  drawpiles(env, ps, -1, list);
  return list;
}

// The pick names of the list's cards.
inline std::set<int32_t> cardPickNames(const TDrawList& list) {
  std::set<int32_t> names;
  for (const TCardDraw& d : list.cards)
    if (d.pickName >= kFirstCardPickName) names.insert(d.pickName);
  return names;
}
