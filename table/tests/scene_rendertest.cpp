// The table scene under Xvfb: a dealt Tolb table (three seats, the widow) on
// every table shape, in every camera mode, at 1024 x 768 and 1920 x 1080. The
// pictures are kept as screenshots/scene_<shape>_<camera>_<size>.png; the
// probes check that the mirror images appear only over the table top and that
// a lifted card darkens the cloth beneath it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/scenedemo.h"
#include "core/piles.h"
#include "platform/platform.h"
#include "platform/screenshot.h"
#include "platform/clock.h"
#include "table/animation.h"
#include "table/cardops.h"
#include "table/movequeue.h"
#include "table/scenegl.h"
#include "table/sceneenv.h"
#include "table/tablehooks.h"
#include "table/tests/scenewindow.h"

namespace {

const char* cameraName(int mode) { return mode == cmTop ? "top" : mode == cmSide ? "side" : "standard"; }

class SceneRender : public SceneWindow {
 protected:
  static void SetUpTestSuite() { dealt = dealTolbSceneTable(11); }
  void TearDown() override { close(); }

  TSceneEnv setEnv(int rund, int camera) {
    TSceneEnv& env = freshSceneEnv(camera);
    env.wideShape = env.aspect > 1.5f;
    if (env.wideShape) {
      env.aspectValue = 1.35f;
      env.aspectShift = 0.126f;
    }
    // The shipped table set of that shape, with its pictures and param.txt.
    const int set = tableSetWithShape(rund);
    EXPECT_GT(set, 0) << "no table set of shape " << rund;
    if (set > 0) {
      EXPECT_TRUE(art->loadTable(set, env));
    }
    env.rund = rund;
    relayTolbSceneTable(camera);
    return env;
  }


  // White where the table top reflects.
  kt::Image tableTopMask(const TSceneEnv& env) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(sceneProjection(env).m.data());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sceneRenderer().renderlayer(env, 1, 7, true, false);
    glFinish();
    return kt::readFramebuffer(width, height);
  }

  static bool dealt;
};

bool SceneRender::dealt = false;

int brightness(const uint8_t* p) { return p[0] + p[1] + p[2]; }

TEST_F(SceneRender, EveryShapeAndCameraShowsTheDealtTable) {
  ASSERT_TRUE(dealt);
  ASSERT_EQ(pileAt(1).count, 10);
  ASSERT_EQ(pileAt(11).count, 2);
  const int sizes[2][2] = {{1024, 768}, {1920, 1080}};
  for (const auto& size : sizes) {
    if (!open(size[0], size[1])) GTEST_SKIP() << "no display";
    for (int camera : {cmStandard, cmTop, cmSide}) {
      // The same scene on no table (shape 7 draws none): the room behind.
      TSceneEnv bare = setEnv(1, camera);
      bare.rund = 7;
      const kt::Image room = drawScene(bare, 5);
      for (int rund = 0; rund <= 6; ++rund) {
        const TSceneEnv env = setEnv(rund, camera);
        const kt::Image img = drawScene(env, 5);
        const std::string name = "scene_rund" + std::to_string(rund) + "_" + cameraName(camera) + "_" +
                                 std::to_string(width) + "x" + std::to_string(height) + ".png";
        ASSERT_TRUE(kt::writePng(kt::screenshotDir() / name, img)) << name;
        SCOPED_TRACE(name);
        // The human's hand lies at the bottom: light card faces across the lower third.
        // (The standard view, which the display options do not offer, leaves it below the picture.)
        int light = 0, total = 0;
        for (int y = height * 2 / 3; y < height; y += 4)
          for (int x = 0; x < width; x += 4, ++total) light += brightness(img.pixel(x, y)) > 600;
        if (camera != cmStandard) {
          EXPECT_GT(light, total / 40);
        }
        // The opponents' backs: red card backs in the upper half.
        int backs = 0;
        for (int y = 0; y < height / 2; y += 4)
          for (int x = 0; x < width; x += 4) {
            const uint8_t* p = img.pixel(x, y);
            backs += p[0] > 90 && p[1] < 50 && p[2] < 60;
          }
        EXPECT_GT(backs, 300);
        // The table covers the middle of the picture.
        int covered = 0, probed = 0;
        for (int y = height / 3; y < height * 2 / 3; y += 4)
          for (int x = width / 4; x < width * 3 / 4; x += 4, ++probed) {
            const uint8_t* a = img.pixel(x, y);
            const uint8_t* b = room.pixel(x, y);
            covered += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
          }
        EXPECT_GT(covered, probed * 8 / 10);
      }
    }
    close();
  }
}

TEST_F(SceneRender, ReflectionsAppearOnlyOverTheTableTop) {
  ASSERT_TRUE(dealt);
  if (!open(1024, 768)) GTEST_SKIP() << "no display";
  for (int rund : {1, 3}) {
    TSceneEnv env = setEnv(rund, cmStandard);
    const kt::Image mask = tableTopMask(env);
    // The same passes with a barely reflecting table, then a fully reflecting one.
    env.reflection = 1;
    const kt::Image plain = drawScene(env, 4);
    env.reflection = 99;
    const kt::Image mirrored = drawScene(env, 4);
    int differing = 0, outside = 0;
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* a = plain.pixel(x, y);
        const uint8_t* b = mirrored.pixel(x, y);
        const int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
        if (d <= 12) continue;
        ++differing;
        if (mask.pixel(x, y)[0] >= 128) continue;
        ++outside;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    SCOPED_TRACE(rund);
    EXPECT_GT(differing, 500);  // the widow and the opponents' hands are mirrored
    EXPECT_EQ(outside, 0) << "between (" << minX << ", " << minY << ") and (" << maxX << ", " << maxY << ")";
    ASSERT_TRUE(kt::writePng(kt::screenshotDir() / ("scene_reflection_rund" + std::to_string(rund) + ".png"), mirrored));
  }
}

TEST_F(SceneRender, ALiftedCardDarkensTheClothBeneathIt) {
  ASSERT_TRUE(dealt);
  if (!open(1024, 768)) GTEST_SKIP() << "no display";
  TSceneEnv env = setEnv(1, cmStandard);
  env.gray = 80;
  const kt::Image mask = tableTopMask(env);
  // The widow's top card is raised off the deck, as a hover lift raises it.
  TPileCard& c = pileCardAt(pileAt(11), 2);
  c.anim = TCardAnim{};
  c.anim.moving = 1;
  c.anim.flightMode = 1;
  c.anim.fromPile = c.anim.toPile = 11;
  c.anim.fromIndex = c.anim.toIndex = 2;
  c.anim.pose.z = 180;
  const kt::Image lit = drawScene(env, 4);
  const kt::Image shaded = drawScene(env, 5);
  ASSERT_TRUE(kt::writePng(kt::screenshotDir() / "scene_shadow_lifted.png", shaded));
  c.anim = TCardAnim{};
  const kt::Image flatLit = drawScene(env, 4);
  const kt::Image flat = drawScene(env, 5);
  // Darkened cloth: table-top pixels that lost brightness with the shadows on,
  // counted around the deck (the left half, below the middle).
  const auto darkenedNearDeck = [&](const kt::Image& without, const kt::Image& with) {
    int n = 0;
    for (int y = height / 3; y < height; y += 2)
      for (int x = 0; x < width / 2; x += 2)
        if (mask.pixel(x, y)[0] >= 128 && brightness(with.pixel(x, y)) + 40 < brightness(without.pixel(x, y))) ++n;
    return n;
  };
  int lighter = 0;
  for (int y = 0; y < height; y += 2)
    for (int x = 0; x < width; x += 2)
      if (mask.pixel(x, y)[0] >= 128 && brightness(shaded.pixel(x, y)) > brightness(lit.pixel(x, y)) + 40) ++lighter;
  const int lifted = darkenedNearDeck(lit, shaded), resting = darkenedNearDeck(flatLit, flat);
  EXPECT_GT(lifted, 500);
  EXPECT_EQ(lighter, 0);  // shadows only darken
  // Raised, the card throws a shadow beside the deck; lying on it, hardly any.
  EXPECT_GT(lifted, 4 * resting);
}

TEST_F(SceneRender, ShadowsWithoutReflectionsDarkenTheSameCloth) {
  ASSERT_TRUE(dealt);
  if (!open(1024, 768)) GTEST_SKIP() << "no display";
  TSceneEnv env = setEnv(1, cmSide);
  env.gray = 80;
  const kt::Image mask = tableTopMask(env);
  // The reduced mode marks the drawn pixels on its own path (no mirror pass
  // before it); its shadows must fall where the full mode's do.
  const kt::Image full = drawScene(env, 5), mirrorOnly = drawScene(env, 4);
  const kt::Image shadowsOnly = drawScene(env, 2), plain = drawScene(env, 0);
  ASSERT_TRUE(kt::writePng(kt::screenshotDir() / "scene_shadows_only_side.png", shadowsOnly));
  int both = 0, onlyFull = 0, onlyReduced = 0;
  for (int y = 0; y < height; y += 2)
    for (int x = 0; x < width; x += 2) {
      if (mask.pixel(x, y)[0] < 128) continue;
      const bool a = brightness(full.pixel(x, y)) + 30 < brightness(mirrorOnly.pixel(x, y));
      const bool b = brightness(shadowsOnly.pixel(x, y)) + 30 < brightness(plain.pixel(x, y));
      both += a && b;
      onlyFull += a && !b;
      onlyReduced += b && !a;
    }
  EXPECT_GT(both, 200);
  EXPECT_LT(onlyFull + onlyReduced, both / 10) << onlyFull << " " << onlyReduced;
}

// The mirror images only add to the table top: beside it, on the rim and over
// the room, the picture with reflections is the plain one. The rounded rim of
// the inlaid tables once showed its far crest dark with reflections on, where
// its faces turned away were painted over the ones in front.
TEST_F(SceneRender, ReflectionsLeaveAllButTheTableTopAsItIs) {
  ASSERT_TRUE(dealt);
  if (!open(1024, 768)) GTEST_SKIP() << "no display";
  for (int rund : {1, 3}) {
    for (int camera : {cmStandard, cmSide}) {
      const TSceneEnv env = setEnv(rund, camera);
      const kt::Image mask = tableTopMask(env);
      const kt::Image mirrored = drawScene(env, 4), plain = drawScene(env, 0);
      int outside = 0;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const uint8_t* a = plain.pixel(x, y);
          const uint8_t* b = mirrored.pixel(x, y);
          outside += mask.pixel(x, y)[0] < 128 && std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
        }
      EXPECT_LT(outside, 50) << "table shape " << rund << ", camera " << cameraName(camera);
      if (rund == 3 && camera == cmSide) {
        ASSERT_TRUE(kt::writePng(kt::screenshotDir() / "scene_reflection_rim_side.png", mirrored));
      }
    }
  }
}

// After a draw the player's hand re-sorts: every card slides from its slot to
// its new one. Caught half-way, the hand must look as it does at rest, its
// faces showing, not like a row of blank cards.
TEST_F(SceneRender, TheHandKeepsItsFacesWhileItSorts) {
  ASSERT_TRUE(dealt);
  if (!open(1920, 1080)) GTEST_SKIP() << "no display";
  const TSceneEnv env = setEnv(1, cmTop);
  const kt::Image resting = drawScene(env, 5);
  TSpieler& hand = pileAt(1);
  kt::VirtualClock clock(1000);
  kt::setClock(&clock);
  lastTick = 0;
  ASSERT_TRUE(gethand(1, 0, 0, 0, 1, 0));
  // The frames run until the cards are half-way.
  for (int f = 0; f < 500 && pileCardAt(hand, 1).anim.progress < 0.5f; ++f) {
    clock.advance(16);
    animtick();
  }
  for (int k = 1; k <= hand.count; ++k) {
    EXPECT_TRUE(pileCardAt(hand, k).anim.moving) << k;
    EXPECT_GT(pileCardAt(hand, k).anim.progress, 0.3f) << k;
  }
  const kt::Image sorting = drawScene(env, 5);
  kt::setClock(nullptr);
  for (int k = 1; k <= hand.count; ++k) pileCardAt(hand, k).anim = TCardAnim{};
  moveCount = 0;
  ASSERT_TRUE(kt::writePng(kt::screenshotDir() / "scene_hand_sorting_top.png", sorting));
  ASSERT_TRUE(kt::writePng(kt::screenshotDir() / "scene_hand_resting_top.png", resting));
  // The hand lies in the lower third, where it lay at rest, and its faces
  // show: the black and red ink of the indices and pips is there as at rest
  // (a blank face has none).
  const auto ink = [](const uint8_t* p) {
    const bool red = p[0] > 150 && p[1] < 90 && p[2] < 90;
    const bool black = std::max({p[0], p[1], p[2]}) < 70 && p[2] < p[0] + 25;
    return red || black;
  };
  int changed = 0, probed = 0, inkResting = 0, inkSorting = 0;
  for (int y = height * 2 / 3; y < height; y += 2)
    for (int x = 0; x < width; x += 2, ++probed) {
      const uint8_t* a = resting.pixel(x, y);
      const uint8_t* b = sorting.pixel(x, y);
      changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
      inkResting += ink(a);
      inkSorting += ink(b);
    }
  EXPECT_LT(changed, probed / 20) << changed << " of " << probed;
  EXPECT_GT(inkResting, 2000);
  EXPECT_GT(inkSorting, inkResting * 3 / 4) << "at rest " << inkResting;
}

}  // namespace
