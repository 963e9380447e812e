// The scene's pure decisions: the camera for every view and screen shape, the
// card sheet's vertices per quality level, the table shapes, and what the card
// drawing decides for a resting hand card, a card in flight and a mirrored card.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/cardhooks.h"
#include "core/central.h"
#include "core/melds.h"
#include "core/piles.h"
#include "games/tolb/tolbcarddraw.h"
#include "games/tolb/tolblayout.h"
#include "platform/rng.h"
#include "table/animation.h"
#include "table/carddraw.h"
#include "table/kindcarddraw.h"
#include "table/cardmesh.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/sceneenv.h"
#include "table/tablehooks.h"
#include "table/tableshapes.h"

namespace {

constexpr float kEps = 1e-4f;

struct ScreenPoint {
  float x, y;
};

ScreenPoint project(const TSceneEnv& env, const TMat4& mv, float x, float y, float z, int w, int h) {
  ScreenPoint p{};
  float d = 0;
  EXPECT_TRUE(projectToWindow(sceneProjection(env), mv, x, y, z, w, h, p.x, p.y, d));
  return p;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCardHooks();
    resetMeldHooks();
    resetTableLink();
    setCurrentGameKind(gkTolb);
    tolbRegisterLayout();  // the table is laid out as Tolb lays it
    tolbRegisterCardDraw();  // and drawn as Tolb draws it
    for (int p = 1; p <= kPileCount; ++p) {
      std::memset(static_cast<void*>(&pileAt(p)), 0, sizeof(TSpieler));
      std::memset(static_cast<void*>(&pileAt(-p)), 0, sizeof(TSpieler));
    }
    moveCount = 0;
    playerCount = 3;
    tableDefaults().playerCount = 3;
    env = TSceneEnv{};
    sceneTextures() = TSceneTextures{};
    for (int s = 1; s <= 4; ++s)
      for (int r = 1; r <= 8; ++r) sceneTextures().face[s][r] = 100 + s * 10 + r;
    sceneTextures().back = 60;
    sceneTextures().backReflection = 61;
    sceneTextures().hiddenFace = 62;
  }
  void TearDown() override {
    sceneTextures() = TSceneTextures{};
    registerKindLayout(gkTolb, TKindLayout{});
    registerKindCardDraw(gkTolb, TKindCardDraw{});
    resetTableLink();
    resetCardHooks();
  }
  // A Tolb table: ten cards in each hand, two on the deck, laid out.
  void dealTable(int camera = cmStandard) {
    env.cameraMode = camera;
    tableDefaults().cameraMode = camera;
    for (int seat = 1; seat <= 3; ++seat) {
      TSpieler& s = pileAt(seat);
      s.count = 10;
      for (int i = 1; i <= 10; ++i) pileCardAt(s, i).code = TCard{uint8_t((i - 1) % 8 + 1), uint8_t(seat), 0};
    }
    TSpieler& d = pileAt(11);
    layouttable(false);
    d.count = 2;
    pileCardAt(d, 1).code = TCard{8, 4, 0};
    pileCardAt(d, 2).code = TCard{7, 3, 0};
    for (int i = 1; i <= 2; ++i) {
      TPileCard& c = pileCardAt(d, i);
      c.place.pos = TPlacement{};
      c.place.bend = c.place.taper = 0;
      c.place.sideways = 0;
      c.place.pos.z = 2.0f * static_cast<float>(i);
      c.place.pos.a1 = 180;  // the deck lies face down
      c.place.pos.a3 = 20;
    }
  }
  std::vector<TCardDraw> drawsOf(uint8_t pass, int pile, int slot) {
    TPassState ps;
    ps.drawPass = pass;
    TDrawList list;
    drawpiles(env, ps, -1, list);
    std::vector<TCardDraw> out;
    for (const TCardDraw& d : list.cards)
      if (d.pile == pile && d.slot == slot) out.push_back(d);
    return out;
  }
  TSceneEnv env;
};

// ---- Camera --------------------------------------------------------------

TEST_F(SceneTest, CameraOfEveryViewAndScreenShape) {
  struct Case {
    int mode;
    float m5, m6, m9, m13, m14;
    ScreenPoint centre43, centre169;  // the table's middle on 1024 x 768 and 1920 x 1080
  };
  const Case cases[] = {
      {cmStandard, 1, 0, 0, 0, 0, {529.327f, 429.469f}, {984.366f, 603.940f}},
      {cmTop, 0.939693f, 0.342020f, -0.342020f, -1.033662f, -0.376222f, {529.042f, 539.027f}, {983.966f, 758.007f}},
      {cmSide, 0.990268f, -0.139173f, 0.139173f, 0.693188f, -0.097421f, {529.008f, 459.571f}, {983.917f, 646.272f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    env.cameraMode = c.mode;
    const TMat4 m = camtransform(env);
    EXPECT_NEAR(m.m[5], c.m5, kEps);
    EXPECT_NEAR(m.m[6], c.m6, kEps);
    EXPECT_NEAR(m.m[9], c.m9, kEps);
    EXPECT_NEAR(m.m[13], c.m13, kEps);
    EXPECT_NEAR(m.m[14], c.m14, kEps);
    EXPECT_NEAR(m.m[0], 1, kEps);
    TMat4 frame = camtransform(env);
    frame.translate(0, 0.12f, 0).rotate(-55, 1, 0, 0).translate(0, 2.4f, 0.2f).translate(-1.62f, 3.15f, -2.57f);
    env.aspect = 4.0f / 3.0f;
    ScreenPoint p = project(env, frame, 1.68f, -2.1f, 0, 1024, 768);
    EXPECT_NEAR(p.x, c.centre43.x, 0.01f);
    EXPECT_NEAR(p.y, c.centre43.y, 0.01f);
    env.aspect = 16.0f / 9.0f;
    p = project(env, frame, 1.68f, -2.1f, 0, 1920, 1080);
    EXPECT_NEAR(p.x, c.centre169.x, 0.01f);
    EXPECT_NEAR(p.y, c.centre169.y, 0.01f);
  }
}

TEST_F(SceneTest, CameraTweaksWaitForAGameAndTheTutorialLiftsTheView) {
  env.cameraMode = cmTop;
  env.playState = 0;
  EXPECT_NEAR(camtransform(env).m[13], 0, kEps);
  env.playState = 1;
  env.fixed43 = true;
  EXPECT_NEAR(camtransform(env).m[13], 0, kEps);
  env.fixed43 = false;
  env.cameraMode = cmStandard;
  env.tutorialRunning = true;
  EXPECT_NEAR(camtransform(env).m[13], 100.0f / 426.0f, kEps);
}

TEST_F(SceneTest, WideScreensAndSceneScale) {
  env.aspect = 4.0f / 3.0f;
  EXPECT_FALSE(iswidescreen(env));
  env.aspect = 1.3434f;
  EXPECT_TRUE(iswidescreen(env));
  env.gameKind = gkBlackjack;
  EXPECT_NEAR(scenescale(env, false), 1.2544f, kEps);
  EXPECT_NEAR(scenescale(env, true), 1.2544f * 1.04f, kEps);
  env.gameKind = gkTolb;
  env.cameraMode = cmTop;
  env.tutorialRunning = true;
  EXPECT_NEAR(scenescale(env, true), 1.28f * 0.945f, kEps);
}

// ---- Table shapes ----------------------------------------------------------

TEST_F(SceneTest, TableShapesByQualityAndPass) {
  env.quality = 5;
  env.wideShape = false;
  EXPECT_EQ(roundTablePoints(env), 110);
  env.wideShape = true;
  EXPECT_EQ(roundTablePoints(env), 104);
  EXPECT_EQ(curvedTableStrips(env), 40);
  env.quality = 9;
  EXPECT_EQ(roundTablePoints(env), 48);
  env.quality = 3;
  // Round table: the top and the rim; the light-map pass has no rim.
  env.rund = 1;
  EXPECT_EQ(buildTable(env, 0, false).prims.size(), 2u);
  EXPECT_EQ(buildTable(env, 1, false).prims.size(), 1u);
  EXPECT_EQ(buildTable(env, 0, true).prims.size(), 1u);
  // Curved table: one fan per strip.
  env.rund = 2;
  EXPECT_EQ(buildTable(env, 0, false).prims.size(), static_cast<size_t>(curvedTableStrips(env)));
  // Inlaid tables in the reflection mask: 3 and 5 their border, 4 its inlay, 6 nothing.
  const TTablePicture expect[] = {TTablePicture::cloth, TTablePicture::inlay, TTablePicture::cloth};
  for (int rund = 3; rund <= 5; ++rund) {
    env.rund = rund;
    const TTableGeometry g = buildTable(env, 7, true);
    ASSERT_EQ(g.prims.size(), 1u) << rund;
    EXPECT_EQ(g.prims[0].picture, expect[rund - 3]) << rund;
    EXPECT_EQ(buildTable(env, 0, false).prims.size(), 3u) << rund;  // top, border, rim
  }
  env.rund = 6;
  EXPECT_TRUE(buildTable(env, 7, true).prims.empty());
  EXPECT_EQ(buildTable(env, 0, false).prims.size(), 2u);  // full round top and rim, no border
  env.rund = 7;
  EXPECT_TRUE(buildTable(env, 0, false).prims.empty());
}

TEST_F(SceneTest, TheClothMarksExactlyTheMirrorMask) {
  // The cloth pass writes the reflection mask with its reflecting primitives:
  // they must cover what the mask pass draws, no more and no less.
  for (int rund = 0; rund <= 7; ++rund)
    for (int camera : {cmStandard, cmTop, cmSide})
      for (int transparenz : {0, 40}) {
        env.rund = rund;
        env.cameraMode = camera;
        env.transparenz = transparenz;
        SCOPED_TRACE("rund " + std::to_string(rund) + " camera " + std::to_string(camera) + " transparenz " +
                     std::to_string(transparenz));
        const TTableGeometry mask = buildTable(env, 7, true), cloth = buildTable(env, 0, false);
        std::vector<const TTablePrim*> marked;
        for (const TTablePrim& p : cloth.prims)
          if (p.reflects) marked.push_back(&p);
        ASSERT_EQ(marked.size(), mask.prims.size());
        for (size_t i = 0; i < marked.size(); ++i) {
          const TTablePrim& a = *marked[i];
          const TTablePrim& b = mask.prims[i];
          EXPECT_NE(a.picture, TTablePicture::rim);
          ASSERT_EQ(a.mode, b.mode);
          ASSERT_EQ(a.v.size(), b.v.size());
          for (size_t k = 0; k < a.v.size(); ++k) {
            EXPECT_EQ(a.v[k].x, b.v[k].x);
            EXPECT_EQ(a.v[k].y, b.v[k].y);
            EXPECT_EQ(a.v[k].z, b.v[k].z);
          }
        }
        for (int m = 0; m < 16; ++m) EXPECT_EQ(cloth.frame.m[m], mask.frame.m[m]);
      }
}

// The light map at (x, y) as the light pass lays it: interpolated inside the
// triangle of its top that holds the point. False where its top does not reach.
bool lightPassMapAt(const TTableGeometry& light, float x, float y, float& s, float& t) {
  for (const TTablePrim& p : light.prims) {
    if (p.picture == TTablePicture::rim) continue;
    std::vector<std::array<size_t, 3>> tris;
    const size_t n = p.v.size();
    if (p.mode == TPrimMode::triangleStrip) {
      for (size_t i = 0; i + 2 < n; ++i) tris.push_back({i, i + 1, i + 2});
    } else if (p.mode == TPrimMode::quadStrip) {
      for (size_t i = 0; i + 3 < n; i += 2) tris.push_back({i, i + 1, i + 3}), tris.push_back({i, i + 3, i + 2});
    } else {
      for (size_t i = 1; i + 1 < n; ++i) tris.push_back({0, i, i + 1});
    }
    for (const auto& tri : tris) {
      const TSceneVertex &a = p.v[tri[0]], &b = p.v[tri[1]], &c = p.v[tri[2]];
      const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
      if (std::fabs(det) < 1e-9f) continue;
      const float u = ((x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y)) / det;
      const float v = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / det;
      if (u < -1e-4f || v < -1e-4f || u + v > 1 + 1e-4f) continue;
      s = a.s + u * (b.s - a.s) + v * (c.s - a.s);
      t = a.t + u * (b.t - a.t) + v * (c.t - a.t);
      return true;
    }
  }
  return false;
}

TEST_F(SceneTest, TheClothCarriesTheLightPassMap) {
  // Drawn with the cloth, the light map must land where the light pass put it,
  // on every part of the top and on nothing the light pass leaves unlit.
  env.tbreite = 3;
  env.thoehe = 2;
  for (int rund = 0; rund <= 6; ++rund)
    for (int camera : {cmStandard, cmTop, cmSide})
      for (bool wide : {false, true}) {
        env.rund = rund;
        env.cameraMode = camera;
        env.wideShape = wide;
        SCOPED_TRACE("rund " + std::to_string(rund) + " camera " + std::to_string(camera) + (wide ? " wide" : ""));
        const TTableGeometry cloth = buildTable(env, 0, false), light = buildTable(env, 1, false);
        std::vector<const TTablePrim*> lightRims;
        for (const TTablePrim& p : light.prims)
          if (p.picture == TTablePicture::rim) lightRims.push_back(&p);
        int mapped = 0;
        size_t rims = 0;
        for (const TTablePrim& p : cloth.prims) {
          if (p.picture == TTablePicture::rim) {
            // The inlaid tables' rim takes the map with the cloth: it must be
            // the light pass's rim, vertex for vertex, colours included.
            const bool inlaid = rund >= 3;
            EXPECT_EQ(p.lightMapped, inlaid);
            if (!p.lightMapped) continue;
            ASSERT_LT(rims, lightRims.size());
            const TTablePrim& l = *lightRims[rims++];
            ASSERT_EQ(p.v.size(), l.v.size());
            for (size_t k = 0; k < p.v.size(); ++k) {
              EXPECT_EQ(p.v[k].x, l.v[k].x);
              EXPECT_EQ(p.v[k].y, l.v[k].y);
              EXPECT_EQ(p.v[k].z, l.v[k].z);
              EXPECT_NEAR(p.v[k].ls, l.v[k].s, 1e-4f);
              EXPECT_NEAR(p.v[k].lt, l.v[k].t, 1e-4f);
              EXPECT_EQ(p.v[k].r, l.v[k].r);
            }
            continue;
          }
          ASSERT_TRUE(p.lightMapped);
          for (const TSceneVertex& v : p.v) {
            float s = 0, t = 0;
            ASSERT_TRUE(lightPassMapAt(light, v.x, v.y, s, t)) << v.x << "," << v.y;
            EXPECT_NEAR(v.ls, s, 1e-3f);
            EXPECT_NEAR(v.lt, t, 1e-3f);
            ++mapped;
          }
        }
        EXPECT_GT(mapped, 3);
        for (const TTablePrim& p : buildTable(env, 6, false).prims) EXPECT_FALSE(p.lightMapped);
      }
}

TEST_F(SceneTest, TransparentTablesBlend) {
  env.rund = 0;
  env.transparenz = 33;
  const TTableGeometry g = buildTable(env, 0, false);
  EXPECT_TRUE(g.blend);
  EXPECT_NEAR(g.alpha, 1 - 33.0f / 99.0f, kEps);
  EXPECT_FALSE(buildTable(env, 1, false).blend);  // never the light map
}

// ---- Card mesh -------------------------------------------------------------

TEST_F(SceneTest, MeshVertexCountsAndCornerExtentsPerQuality) {
  setCurrentGameKind(gkMauMau);
  env.gameKind = gkMauMau;
  TCardDrawState st;
  st.pile = 2;
  st.index = 3;
  st.width = 178;
  st.height = 290;
  const int corners[] = {1, 2, 3, 4, 5}, strips[] = {1, 2, 4, 6, 8};
  for (int q = 1; q <= 5; ++q) {
    SCOPED_TRACE(q);
    env.quality = q;
    const TCardMesh mesh = buildCardMesh(env, st);
    const size_t cap = 2 * static_cast<size_t>(corners[q - 1] + 1);
    EXPECT_EQ(mesh.nearCap.size(), cap);
    EXPECT_EQ(mesh.farCap.size(), cap);
    EXPECT_EQ(mesh.strip.size(), 2 * static_cast<size_t>(strips[q - 1] + 1));
    float minX = 9, maxX = -9, minY = 9, maxY = -9;
    for (const auto* part : {&mesh.nearCap, &mesh.strip, &mesh.farCap})
      for (const TSceneVertex& v : *part) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        EXPECT_EQ(v.z, 0);  // no bend: flat
      }
    EXPECT_NEAR(minX, 0, kEps);
    EXPECT_NEAR(maxX, 178.0f / 497, kEps);
    EXPECT_NEAR(minY, 0, kEps);
    EXPECT_NEAR(maxY, 290.0f / 497, kEps);
    // The near cap starts 5 % of the height up the left edge; the strip spans 0.05..0.95.
    EXPECT_NEAR(mesh.nearCap.front().x, 0, kEps);
    EXPECT_NEAR(mesh.nearCap.front().y, 0.05f * 290 / 497, kEps);
    EXPECT_NEAR(mesh.strip.front().y, 0.05f * 290 / 497, kEps);
    EXPECT_NEAR(mesh.strip.back().y, 0.95f * 290 / 497, kEps);
  }
  // The hand and the deck get one segment more; a stacked deck card lies flat in one.
  env.quality = 3;
  st.pile = 1;
  TCardMesh mesh = buildCardMesh(env, st);
  EXPECT_EQ(mesh.nearCap.size(), 2u * 5);
  EXPECT_EQ(mesh.strip.size(), 2u * 6);
  st.pile = 11;
  pileAt(11).count = 5;
  mesh = buildCardMesh(env, st);
  EXPECT_EQ(mesh.strip.size(), 4u);
}

// The human's cards: a hand held up before the eye fades to dark toward its
// lower end; Blackjack's cards lie flat on the cloth and keep their faces lit.
TEST_F(SceneTest, TheHandsGradientDarkensOnlyAHandHeldUp) {
  struct Case {
    uint8_t kind;
    bool heldUp;
  } cases[] = {{gkMauMau, true}, {gkPoker, true}, {gkBlackjack, false}, {gkSiebzehnUndVier, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    env.gameKind = c.kind;
    env.quality = 3;
    TCardDrawState st;
    st.pile = 1;
    st.index = 1;
    st.width = 178;
    st.height = 290;
    st.lightWeight = 1;
    const TCardMesh mesh = buildCardMesh(env, st);
    float darkest = 1, lightest = 0;
    for (const auto* part : {&mesh.nearCap, &mesh.strip, &mesh.farCap})
      for (const TSceneVertex& v : *part) darkest = std::min(darkest, v.r), lightest = std::max(lightest, v.r);
    EXPECT_GT(lightest, 0.9f);
    if (c.heldUp) EXPECT_LT(darkest, 0.2f);
    else EXPECT_GT(darkest, 0.6f);
  }
}

TEST_F(SceneTest, BendSidewaysCornersAndPictureMargins) {
  TCardDrawState st;
  st.pile = 1;
  st.width = 178;
  st.height = 290;
  st.bend = 20;
  // Along the length: the ends rise by A/100 and pull in.
  EXPECT_NEAR(cardbend(st, 3, 0, 0, 20), 0.2f, kEps);
  EXPECT_NEAR(cardbend(st, 3, 0, 0.5f, 20), 0, kEps);
  EXPECT_NEAR(cardbend(st, 2, 0, 1, 20), -400.0f / 6400, kEps);
  st.backside = true;
  EXPECT_NEAR(cardbend(st, 3, 0, 0, 20), -0.2f, kEps);
  // Sideways the corners keep their radius in table units across.
  st.backside = false;
  st.bend = 0;
  st.sideways = true;
  env.gameKind = gkMauMau;
  env.quality = 2;
  const TCardMesh mesh = buildCardMesh(env, st);
  EXPECT_NEAR(mesh.strip.front().x, 0.05f * 290 / 497, kEps);
  // Faces use s 0.05..0.94, backs the whole picture.
  float s, t;
  st.texture = 111;
  cardtexcoord(env, st, 1, 1, s, t);
  EXPECT_NEAR(s, 0.94f, kEps);
  EXPECT_NEAR(t, 1, kEps);
  st.texture = sceneTextures().back;
  cardtexcoord(env, st, 1, 1, s, t);
  EXPECT_NEAR(s, 1, kEps);
}

TEST_F(SceneTest, ShadowOutlineAndVolume) {
  env.gameKind = gkMauMau;
  env.quality = 3;
  TCardDrawState st;
  st.pile = 2;
  st.index = 1;
  st.drawPass = dpShadow;
  const TShadowOutline o = collectShadowOutline(env, st);
  EXPECT_EQ(o.edgeA.size(), 4u * 4 + 5);  // four corner curves and the strip's right edge
  EXPECT_EQ(o.edgeB.size(), 5u);
  st.backside = true;
  EXPECT_TRUE(collectShadowOutline(env, st).edgeA.empty());
  // Every far point lies ten times further from the light than its card point.
  st.backside = false;
  TMat4 mv;
  mv.translate(0, 0, -5);
  const TShadowVolume v = buildShadowVolume(env, st, o, mv);
  ASSERT_EQ(v.strips.size(), 1u);
  EXPECT_EQ(v.strips[0].size(), 2 * (o.edgeA.size() + o.edgeB.size() + 1));
  EXPECT_TRUE(v.facing);  // the light is up front at (10, 10, 20)
  const auto& near = v.strips[0][0];
  const auto& far = v.strips[0][1];
  EXPECT_NEAR(far.x, 11 * near.x - 200, 1e-3f);
  EXPECT_NEAR(far.z, 11 * near.z - 450, 1e-3f);
  // Outlines stop at 40 points.
  env.quality = 5;
  env.playState = 0;
  st.pile = 1;
  EXPECT_LE(collectShadowOutline(env, st).edgeA.size(), 40u);
}

// Coarse corners thin out the outline's corner curves only: the points along
// the card's bent sides stay where the drawn card has them, so the volume
// keeps to the card's surface and darkens none of it.
TEST_F(SceneTest, CoarseCornersKeepTheOutlineOnTheBentSides) {
  env.gameKind = gkTolb;
  env.quality = 4;
  TCardDrawState st;
  st.pile = 2;
  st.index = 3;
  st.drawPass = dpShadow;
  st.taper = 0.2f;
  const TShadowOutline fine = collectShadowOutline(env, st);
  st.coarseCorners = true;
  const TShadowOutline coarse = collectShadowOutline(env, st);
  EXPECT_LT(coarse.edgeA.size(), fine.edgeA.size());
  ASSERT_EQ(coarse.edgeB.size(), fine.edgeB.size());
  for (size_t i = 0; i < fine.edgeB.size(); ++i) {
    EXPECT_NEAR(coarse.edgeB[i].x, fine.edgeB[i].x, 1e-6f) << i;
    EXPECT_NEAR(coarse.edgeB[i].y, fine.edgeB[i].y, 1e-6f) << i;
    EXPECT_NEAR(coarse.edgeB[i].z, fine.edgeB[i].z, 1e-6f) << i;
  }
  EXPECT_EQ(stripSegments(env, st), [&] { st.coarseCorners = false; return stripSegments(env, st); }());
}

// ---- Draw decisions --------------------------------------------------------

// The opponents' hands lie inside the picture in the views the display
// options offer, on a 4:3 and on a wide window.
TEST_F(SceneTest, TheFarHandsLieInsideThePicture) {
  for (int camera : {cmTop, cmSide})
    for (const auto& size : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
      SCOPED_TRACE(testing::Message() << "camera " << camera << " " << size.first << "x" << size.second);
      dealTable(camera);
      env.aspect = float(size.first) / float(size.second);
      for (int seat = 2; seat <= 3; ++seat)
        for (int slot = 1; slot <= pileAt(seat).count; ++slot)
          for (const TCardDraw& d : drawsOf(dpNormal, seat, slot)) {
            const float w = d.state.width / 497, h = d.state.height / 497;
            for (const auto& [u, v] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}}) {
              const ScreenPoint p = project(env, d.model, u, v, 0, size.first, size.second);
              EXPECT_TRUE(p.x >= 0 && p.x <= size.first && p.y >= 0 && p.y <= size.second)
                  << "seat " << seat << " card " << slot << " corner at " << p.x << "," << p.y;
            }
          }
    }
}

TEST_F(SceneTest, RestingHandCardShowsItsFaceOnce) {
  dealTable(cmSide);
  const auto draws = drawsOf(dpNormal, 1, 4);
  ASSERT_EQ(draws.size(), 1u);
  const TCardDraw& d = draws[0];
  EXPECT_FALSE(d.backside);
  EXPECT_EQ(d.texture, sceneTextures().faceOf(1, 4));
  EXPECT_FLOAT_EQ(d.alpha, 1);
  EXPECT_FALSE(d.flip);
  EXPECT_EQ(d.pickName, 104);
  EXPECT_NEAR(d.state.lightWeight, 1, kEps);
  // Tolb cards are narrower.
  EXPECT_NEAR(d.state.width, 178 * 0.99f * 0.97f * 0.9f, 1e-3f);
  EXPECT_NEAR(d.state.height, 290 * 0.87f, 1e-3f);
  // Golden: where the card's corners lie in eye space.
  const TMat4::Vec3 a = d.model.apply(0, 0, 0);
  const TMat4::Vec3 b = d.model.apply(d.state.width / 497, d.state.height / 497, 0);
  EXPECT_NEAR(a.x, -0.352035f, 1e-4f);
  EXPECT_NEAR(a.y, -0.930543f, 1e-4f);
  EXPECT_NEAR(a.z, -2.234258f, 1e-4f);
  EXPECT_NEAR(b.x, -0.170182f, 1e-4f);
  EXPECT_NEAR(b.y, -0.386701f, 1e-4f);
  EXPECT_NEAR(b.z, -2.391365f, 1e-4f);
  // The opponents' hands show their backs.
  const auto other = drawsOf(dpNormal, 2, 4);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_TRUE(other[0].backside);
  EXPECT_EQ(other[0].texture, sceneTextures().back);
}

TEST_F(SceneTest, CardHalfWayThroughAFlight) {
  dealTable();
  // The widow's top card flies to seat 2's hand (shadow pile -2), half-way.
  TPileCard& c = pileCardAt(pileAt(11), 2);
  c.anim.moving = 1;
  c.anim.flightMode = 2;
  c.anim.progress = 0.5f;
  c.anim.fromPile = 11;
  c.anim.fromIndex = 2;
  c.anim.toPile = -2;
  c.anim.toIndex = 11;
  c.anim.pose.z = 40;
  c.anim.pose.a1 = 10;
  const auto draws = drawsOf(dpNormal, 11, 2);
  ASSERT_EQ(draws.size(), 2u);  // both sides while it turns over
  EXPECT_FALSE(draws[0].backside);
  EXPECT_TRUE(draws[1].backside);
  // Flying into another seat's hand, the face stays hidden.
  EXPECT_EQ(draws[0].texture, sceneTextures().hiddenFace);
  EXPECT_EQ(draws[1].texture, sceneTextures().back);
  EXPECT_FALSE(draws[0].flip);  // into a shadow hand -2..-6
  EXPECT_NEAR(draws[0].state.lightWeight, 0.5f, kEps);
  // The two sheets lie back to back at one place, the back turned over.
  const TMat4::Vec3 f = draws[0].model.apply(0, 0, 0), k = draws[1].model.apply(0, 0, 0);
  const TMat4::Vec3 fn = draws[0].model.applyDir(0, 0, 1), kn = draws[1].model.applyDir(0, 0, 1);
  EXPECT_NEAR(fn.x + kn.x, 0, kEps);
  EXPECT_NEAR(fn.z + kn.z, 0, kEps);
  EXPECT_NEAR(f.x, -0.825557f, 1e-4f);
  EXPECT_NEAR(f.y, -0.098886f, 1e-4f);
  EXPECT_NEAR(f.z, -3.775601f, 1e-4f);
  EXPECT_NEAR(k.x, -0.793008f, 1e-4f);
  // Half-way between the deck and seat 2 once the flight's first fifth is over.
  c.anim = TCardAnim{};
  const TMat4::Vec3 atDeck = drawsOf(dpNormal, 11, 2)[0].model.apply(0, 0, 0);
  EXPECT_NE(atDeck.x, f.x);
}

// A card moving within its own pile hides its face where the player does not
// see it at rest (the deck shuffles in place, a closed hand shifts), but the
// player's own hand keeps its faces while it sorts or makes room for a drawn
// card, and so does a hand laid open; the hovered hand card lifted in place
// keeps its face too.
TEST_F(SceneTest, InPlaceMovesHideOnlyFacesThePlayerDoesNotSee) {
  dealTable();
  env.reflection = 60;
  env.ref_weg = 60;
  struct Case {
    const char* what;
    int pile, slot;
    uint8_t flightMode;
    int toPile;
    uint8_t game, pass;
    bool openHands, hidden;
  };
  const Case cases[] = {
      {"hover lift", 1, 5, 1, 1, gkTolb, dpNormal, false, false},
      {"own hand sorts into its new order", 1, 5, 2, -1, gkTolb, dpNormal, false, false},
      {"own hand sorts, in the mirror", 1, 5, 2, -1, gkTolb, dpReflect, false, false},
      {"own hand slot to shadow slot", 1, 5, 6, 1, gkTolb, dpNormal, false, false},
      {"own hand sorts in Canasta", 1, 5, 2, -1, gkCanasta, dpNormal, false, false},
      {"War's face-down hand", 1, 5, 2, -1, gkWar, dpNormal, false, true},
      {"17 und 4 keeps its own rules", 1, 5, 6, 1, gkSiebzehnUndVier, dpNormal, false, true},
      {"closed hand makes room", 2, 5, 2, -2, gkTolb, dpNormal, false, true},
      {"open hand makes room", 2, 5, 2, -2, gkTolb, dpNormal, true, false},
      {"deck shuffles in place", 11, 2, 5, 11, gkTolb, dpNormal, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.gameKind = c.game;
    const bool openHands = c.openHands;
    tableLink().isHandOpen = [openHands](int pile, bool) { return openHands && pile != 1 && pile <= 3; };
    TPileCard& card = pileCardAt(pileAt(c.pile), c.slot);
    card.anim = TCardAnim{};
    card.anim.moving = 1;
    card.anim.flightMode = c.flightMode;
    card.anim.fromPile = c.pile;
    card.anim.toPile = c.toPile;
    card.anim.fromIndex = card.anim.toIndex = c.slot;
    card.anim.progress = 0.5f;
    bool sawFace = false;
    for (const TCardDraw& d : drawsOf(c.pass, c.pile, c.slot)) {
      if (d.texture == sceneTextures().back || d.texture == sceneTextures().backReflection) continue;
      sawFace = true;
      EXPECT_EQ(d.texture == sceneTextures().hiddenFace, c.hidden);
    }
    EXPECT_TRUE(sawFace);
    card.anim = TCardAnim{};
  }
}

TEST_F(SceneTest, CardInTheReflectionPass) {
  dealTable();
  env.reflection = 60;
  env.ref_weg = 60;
  const auto draws = drawsOf(dpReflect, 11, 2);
  ASSERT_EQ(draws.size(), 1u);
  const TCardDraw& d = draws[0];
  // The mirror sees the face side of the face-down deck card, hidden; the
  // mirror turns the face call's sheet over.
  EXPECT_TRUE(d.backside);
  EXPECT_EQ(d.texture, sceneTextures().hiddenFace);
  EXPECT_TRUE(d.flip);  // deck pictures are turned
  EXPECT_FALSE(d.lighting);
  // Mirrored: the sheet's frame has a negative determinant.
  const TMat4& m = d.model;
  const float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                    m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                    m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
  EXPECT_LT(det, 0);
  EXPECT_NEAR(d.state.reflectNear, 0.972222f, 1e-4f);
  EXPECT_NEAR(d.state.reflectFar, 0.972222f, 1e-4f);
  const TMat4::Vec3 a = m.apply(0, 0, 0);
  EXPECT_NEAR(a.x, -0.909469f, 1e-4f);
  EXPECT_NEAR(a.y, -0.371736f, 1e-4f);
  EXPECT_NEAR(a.z, -3.753516f, 1e-4f);
  // The human's own hand never shows in the mirror; the opponents' hands do.
  EXPECT_TRUE(drawsOf(dpReflect, 1, 4).empty());
  EXPECT_EQ(drawsOf(dpReflect, 2, 4).size(), 1u);
  // Tolb keeps its mirror images faint.
  const TCardMesh mesh = buildCardMesh(env, d.state);
  for (const TSceneVertex& v : mesh.strip) EXPECT_LE(v.a, 0.3f);
}

TEST_F(SceneTest, TheWidowShowsItsFacesWhenTheGameIsOver) {
  dealTable();
  tableDefaults().phase = 5;
  const auto draws = drawsOf(dpNormal, 11, 1);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_TRUE(draws[0].backside);  // drawn by its back call
  EXPECT_EQ(draws[0].texture, sceneTextures().faceOf(4, 8));
  tableDefaults().phase = 6;
  const auto hidden = drawsOf(dpNormal, 11, 1);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0].texture, sceneTextures().back);
}

// Blackjack's hidden cards during play: each seat's second card lies face
// down; the human lifts his at its near edge and sees its face, and the seat
// on turn lifts its own by the amounts of the variant being played.
TEST_F(SceneTest, BlackjacksHiddenCardsAreLiftedForALook) {
  setCurrentGameKind(gkBlackjack);
  env.gameKind = gkBlackjack;
  env.turnMarkerFade = [](int seat) { return seat == 3 ? 1.0f : 0.0f; };
  tableDefaults().phase = 4;
  tableDefaults().stepState = 1;
  tableDefaults().subPhase = 4;
  tableDefaults().dealerSeat = 2;
  tableLink().blackjackCardFaceUp = [](int, int slot) { return slot != 2; };
  // The boxes of the human and of the seat on his left, as the table lays
  // them out for three seats.
  pileAt(1).homePlacement = TPlacement{428, 273, -320, -80, -6, 0};
  pileAt(3).homePlacement = TPlacement{-211, 273, -936, -80, -6, -228};
  for (int seat : {1, 3}) {
    TSpieler& s = pileAt(seat);
    s.count = 2;
    for (int i = 1; i <= 2; ++i) {
      TPileCard& c = pileCardAt(s, i);
      c.code = TCard{uint8_t(i + 2), uint8_t(seat), 0};
      c.place.pos = TPlacement{};
      c.place.pos.a1 = seat == 1 ? -1 : 2;
      c.place.pos.y = seat == 1 ? 210 - 60.0f * i : 60.0f * i - 85;
      if (i == 2) c.place.pos.a2 = -180;
    }
  }
  // The human's: both sides are drawn (the window test sees the face turned
  // to the eye), the face with its own picture and unlit.
  const auto own = drawsOf(dpNormal, 1, 2);
  ASSERT_EQ(own.size(), 2u);
  const auto face = std::find_if(own.begin(), own.end(), [](const TCardDraw& d) { return !d.backside; });
  ASSERT_NE(face, own.end());
  EXPECT_EQ(face->texture, sceneTextures().faceOf(1, 4));
  EXPECT_FALSE(face->lighting);
  // Seat 3's, as it lies and as lifted in Blackjack and in 17 und 4.
  const auto middleOf = [&] {
    const auto d = drawsOf(dpNormal, 3, 2);
    EXPECT_EQ(d.size(), 1u);
    return d.empty() ? TMat4::Vec3{} : d[0].model.apply(d[0].state.width / 994, d[0].state.height / 994, 0);
  };
  const TMat4::Vec3 blackjack = middleOf();
  tableDefaults().siebzehnUndVier = true;
  const TMat4::Vec3 variant = middleOf();
  env.turnMarkerFade = nullptr;
  const TMat4::Vec3 resting = middleOf();
  const auto apart = [](const TMat4::Vec3& a, const TMat4::Vec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
  };
  EXPECT_GT(apart(blackjack, resting), 0.1f);
  EXPECT_GT(apart(variant, resting), 0.1f);
  EXPECT_GT(apart(variant, blackjack), 0.1f) << "17 und 4 lifts the card as Blackjack does";
}

// Once a round is decided the hands go under the shoe, each card after its
// start delay. While it waits a card lies as it lay, with the same side to
// the eye at the same place: the waiting cards were drawn in the look lift of
// a card flying to the shoe, the player's own turned over at their places.
TEST_F(SceneTest, BlackjackCardsWaitingForTheShoeLieAsTheyLay) {
  setCurrentGameKind(gkBlackjack);
  env.gameKind = gkBlackjack;
  env.turnMarkerFade = [](int) { return 1.0f; };
  tableDefaults().phase = 4;
  tableDefaults().stepState = 99;
  tableDefaults().subPhase = 6;
  tableDefaults().dealerSeat = 2;
  tableLink().blackjackCardFaceUp = [](int seat, int slot) {
    seat = std::abs(seat);
    return seat >= 1 && seat <= 3 && slot >= 1 && (slot != 2 || seat != 3);
  };
  pileAt(1).homePlacement = TPlacement{428, 273, -320, -80, -6, 0};
  pileAt(2).homePlacement = TPlacement{40, 273, -1100, -80, -6, 0};
  pileAt(3).homePlacement = TPlacement{-211, 273, -936, -80, -6, -228};
  pileAt(11).homePlacement = TPlacement{40, 274, -120, 0, 0, 0};
  for (int seat = 1; seat <= 3; ++seat) {
    TSpieler& s = pileAt(seat);
    s.count = 3;
    for (int i = 1; i <= 3; ++i) {
      TPileCard& c = pileCardAt(s, i);
      c.code = TCard{uint8_t(i + 2), uint8_t(seat), 0};
      c.place.pos = TPlacement{};
      c.place.pos.a1 = seat == 1 ? -1 : 2;
      c.place.pos.y = seat == 1 ? 210 - 60.0f * i : 60.0f * i - 85;
      if (!tableLink().blackjackCardFaceUp(seat, i)) c.place.pos.a2 = -180;
    }
  }
  // The side of a card that turns to the eye, and where its corners lie.
  struct Seen {
    bool backside = false;
    int32_t texture = 0;
    std::array<TMat4::Vec3, 2> corners{};
  };
  const auto seen = [&](int pile, int slot) {
    std::vector<Seen> out;
    for (const TCardDraw& d : drawsOf(dpNormal, pile, slot)) {
      if (!sheetFacesEye(d)) continue;
      out.push_back({d.backside, d.texture,
                     {d.model.apply(0, 0, 0), d.model.apply(d.state.width / 497, d.state.height / 497, 0)}});
    }
    return out;
  };
  int target = 0;
  for (int seat = 1; seat <= 3; ++seat) {
    for (int i = 3; i >= 1; --i) {
      SCOPED_TRACE("seat " + std::to_string(seat) + " card " + std::to_string(i));
      const std::vector<Seen> lying = seen(seat, i);
      ASSERT_EQ(lying.size(), 1u);
      TPileCard& c = pileCardAt(pileAt(seat), i);
      ASSERT_TRUE(movecard(seat, i, 11, ++target, false, 3, mkKind16, 2.0f + 0.35f * float(3 - i), 0, 0));
      animatecard(c);
      ASSERT_TRUE(c.anim.moving && !c.anim.started);
      const std::vector<Seen> waiting = seen(seat, i);
      ASSERT_EQ(waiting.size(), 1u);
      EXPECT_EQ(waiting[0].backside, lying[0].backside) << "the waiting card shows its other side";
      EXPECT_EQ(waiting[0].texture, lying[0].texture);
      for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(waiting[0].corners[k].x, lying[0].corners[k].x, 1e-3f);
        EXPECT_NEAR(waiting[0].corners[k].y, lying[0].corners[k].y, 1e-3f);
        EXPECT_NEAR(waiting[0].corners[k].z, lying[0].corners[k].z, 1e-3f);
      }
    }
  }
}

TEST_F(SceneTest, PickingDrawsOnlyThePickSeatAndAMovingCardTwice) {
  dealTable();
  TPassState ps;
  ps.drawPass = dpPick;
  ps.lowDetail = true;
  ps.picking = true;
  pileCardAt(pileAt(1), 3).anim.moving = 1;
  pileCardAt(pileAt(1), 3).anim.flightMode = 1;
  TDrawList list;
  drawpiles(env, ps, -1, list);
  int moving = 0;
  for (const TCardDraw& d : list.cards) {
    EXPECT_TRUE(d.pile == 1 || d.pile == 11) << d.pile;
    EXPECT_EQ(d.texture, 0);
    moving += d.pile == 1 && d.slot == 3;
  }
  EXPECT_EQ(moving, 2);
  // Another seat on turn: nothing to pick.
  tableDefaults().akspieler = 2;
  TDrawList none;
  drawpiles(env, ps, -1, none);
  EXPECT_TRUE(none.cards.empty());
}

// Rommé and Gin Rummy offer the stock and the discard pile at once: the
// discard pile is picked whichever of the two places the question names it.
TEST_F(SceneTest, PickingDrawsEveryPileTheHumanMayTakeFrom) {
  dealTable();
  TSpieler& discard = pileAt(13);
  discard.count = 2;
  for (int i = 1; i <= 2; ++i) pileCardAt(discard, i).code = TCard{uint8_t(i + 2), 2, 0};
  TPassState ps;
  ps.drawPass = dpPick;
  ps.lowDetail = true;
  ps.picking = true;
  struct Case {
    bool take;
    int from, from2;
    bool discardPicked;
  } cases[] = {
      {true, 11, 13, true},   // draw from either pile
      {true, 13, 0, true},    // the open card offered alone
      {true, 11, 0, false},   // the stock only
      {false, 11, 13, false}, // nothing may be taken
  };
  for (const Case& c : cases) {
    tableDefaults().takeAllowed = c.take;
    tableDefaults().takeFrom = c.from;
    tableDefaults().takeFrom2 = c.from2;
    TDrawList list;
    drawpiles(env, ps, -1, list);
    bool top = false;
    for (const TCardDraw& d : list.cards) top = top || (d.pile == 13 && d.pickName == 2600 + 2);
    EXPECT_EQ(top, c.discardPicked) << "take " << c.take << " from " << c.from << " and " << c.from2;
  }
}

TEST_F(SceneTest, TheLastTrickLiesOverEverything) {
  dealTable();
  env.lastTrickFade = 1;
  TSpieler& t = pileAt(17);
  t.count = 3;
  for (int j = 1; j <= 3; ++j) pileCardAt(t, j).code = TCard{uint8_t(j), 1, 0};
  TPassState ps;
  TDrawList list;
  drawpiles(env, ps, -1, list);
  ASSERT_GE(list.cards.size(), 3u);
  EXPECT_EQ(list.cards.back().pile, 17);
  EXPECT_EQ(list.lastTrickBackdropAt, static_cast<int>(list.cards.size()) - 3);
  // Drawn from the labels layer, it goes without the depth test.
  TPassState labels;
  labels.drawPass = dpLabels;
  TDrawList top;
  drawpiles(env, labels, 17, top);
  ASSERT_EQ(top.cards.size(), 3u);
  EXPECT_FALSE(top.cards[0].depthTest);
  // The labels layer is drawn under the backdrop: it lays none of its own.
  EXPECT_EQ(top.lastTrickBackdropAt, -1);
}

// Every sheet Tolb's table draws, in every view and pass, with its mesh:
// folded into one number, worked out once from the drawing as it stood
// before Tolb's own choices moved into its folder.
TEST_F(SceneTest, TolbsTableIsDrawnAsBefore) {
  std::vector<std::string> log;
  tableLink().logError = [&log](const std::string& t) { log.push_back(t); };
  uint64_t h = 1469598103934665603ull;
  auto add = [&h](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  auto addF = [&](float f) {
    const int32_t q = int32_t(std::lround(f * 1000));
    add(&q, sizeof q);
  };
  for (int camera : {cmStandard, cmTop, cmSide})
    for (int variant = 0; variant < 6; ++variant) {
      kt::seedRandom(uint64_t(10 * camera + variant));  // the table pile's cards lie turned at random
      dealTable(camera);
      env.reflection = 60;
      env.ref_weg = 60;
      env.quality = 3 + variant % 3;
      env.tutorialRunning = variant == 5;
      tableDefaults().namingSet = variant == 4 ? 4 : 1;
      tableDefaults().phase = variant == 2 ? 5 : 4;
      tableLink().isHandOpen = [variant](int pile, bool) { return variant == 3 && (pile == 2 || pile == 3); };
      if (variant == 1) {
        env.lastTrickFade = 0.5f;
        TSpieler& t = pileAt(17);
        t.count = 3;
        for (int j = 1; j <= 3; ++j) pileCardAt(t, j).code = TCard{uint8_t(j), 2, 0};
      }
      if (variant >= 3) {
        // A trick on the table, a card flying to it and one flying to the deck,
        // each from its slot in a hand.
        TSpieler& t = pileAt(12);
        t.count = 2;
        pileCardAt(t, 1).code = TCard{3, 3, 0};
        pileCardAt(t, 2).code = TCard{4, 3, 0};
        TCardAnim& a = pileCardAt(pileAt(2), 5).anim;
        a.moving = 1;
        a.flightMode = 2;
        a.fromPile = 2;
        a.fromIndex = 5;
        a.toPile = 12;
        a.toIndex = 3;
        a.progress = 0.4f;
        TCardAnim& b = pileCardAt(pileAt(3), 2).anim;
        b.moving = 1;
        b.flightMode = 2;
        b.fromPile = 3;
        b.fromIndex = 2;
        b.toPile = 11;
        b.toIndex = 3;
        b.progress = 0.7f;
      }
      for (uint8_t pass : {dpNormal, dpReflect, dpShadow, dpPick}) {
        TPassState ps;
        ps.drawPass = pass;
        ps.picking = pass == dpPick;
        ps.lowDetail = pass == dpPick;
        TDrawList list;
        drawpiles(env, ps, -1, list);
        add(&list.lastTrickBackdropAt, sizeof list.lastTrickBackdropAt);
        for (const TCardDraw& d : list.cards) {
          const int32_t ints[] = {d.pile, d.slot, d.texture, d.pickName, d.pass, d.flip, d.dimmable, d.backside,
                                  d.lighting, d.depthTest, d.state.sideways, d.state.flipTexture};
          add(ints, sizeof ints);
          for (float f : d.model.m) addF(f);
          for (float f : {d.alpha, d.state.width, d.state.height, d.state.bend, d.state.taper, d.state.lightWeight,
                          d.state.reflectNear, d.state.reflectFar})
            addF(f);
          if (pass == dpShadow) continue;
          const TCardMesh mesh = buildCardMesh(env, d.state);
          for (const auto* part : {&mesh.nearCap, &mesh.strip, &mesh.farCap})
            for (const TSceneVertex& v : *part)
              for (float f : {v.x, v.y, v.z, v.s, v.t, v.r, v.g, v.b, v.a}) addF(f);
        }
      }
      env.lastTrickFade = 0;
      pileAt(17).count = 0;
      pileAt(12).count = 0;
    }
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(h, 0x62d23ed10b13a79full) << "0x" << std::hex << h << "ull";
}

TEST_F(SceneTest, MeldsAreDrawnMeldByMeldAtTheirPlaces) {
  setCurrentGameKind(gkRomme);
  env.gameKind = gkRomme;
  tableDefaults().meldMode = true;
  std::memset(static_cast<void*>(&k12), 0, sizeof k12);
  k12.ownCount = 2;
  // Pile 12: cards of meld 2 first, then meld 1.
  TSpieler& t = pileAt(12);
  t.count = 4;
  const int melds[] = {2, 1, 2, 1}, places[] = {1, 1, 2, 2};
  for (int i = 1; i <= 4; ++i) {
    TPileCard& c = pileCardAt(t, i);
    c.code = TCard{uint8_t(i), 1, 0};
    c.place.hi = melds[i - 1];
    c.place.slot = places[i - 1];
    k12.entry(melds[i - 1], places[i - 1]) = int16_t(i);
    k12.slot(melds[i - 1]).count = 2;
  }
  TPassState ps;
  TDrawList list;
  drawpiles(env, ps, -1, list);
  std::vector<int> order;
  for (const TCardDraw& d : list.cards)
    if (d.pile == 12) order.push_back(d.slot);
  EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
  // Each card took its place in the meld.
  TCardPlacement expect;
  k12.layoffCardPlacement(2, 2, expect, false);
  EXPECT_FLOAT_EQ(pileCardAt(t, 3).place.pos.x, expect.pos.x);
  std::memset(static_cast<void*>(&k12), 0, sizeof k12);
}

// The melds of a seat whose panel shows rise by the panel's fade; the own
// melds never do, nor any while the player is choosing cards to lay.
TEST_F(SceneTest, TheMeldsOfASeatWhosePanelShowsAreHighlighted) {
  setCurrentGameKind(gkCanasta);
  env.gameKind = gkCanasta;
  tableDefaults().meldMode = true;
  tableDefaults().playerCount = 4;
  std::memset(static_cast<void*>(&k12), 0, sizeof k12);
  const int own = k12.newMeld(1, 2), other = k12.newMeld(2, 2);
  TSpieler& t = pileAt(12);
  t.count = 4;
  for (int i = 1; i <= 4; ++i) {
    TPileCard& c = pileCardAt(t, i);
    c.code = TCard{uint8_t(i + 2), 1, 0};
    c.place.hi = i <= 2 ? own : other;
    c.place.slot = (i - 1) % 2 + 1;
    k12.entry(c.place.hi, c.place.slot) = int16_t(i);
  }
  float fade = 0;
  env.seatPanelFade = [&fade](int seat) { return seat == 2 ? fade : 0.0f; };
  auto drawn = [this](int slot) {
    const std::vector<TCardDraw> d = drawsOf(dpNormal, 12, slot);
    EXPECT_EQ(d.size(), 1u);
    return d.empty() ? TCardDraw{} : d.front();
  };
  env.meldHighlightsShown = true;
  const TCardDraw rest = drawn(3), ownRest = drawn(1);
  EXPECT_FALSE(rest.state.highlight);

  struct Case {
    const char* what;
    bool shown;
    float fade;
    int selected, stepState;
    float level;  // 0: not highlighted
  } cases[] = {
      {"panel fully shown", true, 1.0f, 0, 3, 1.0f},
      {"panel fading in", true, 0.5f, 0, 3, 0.5f},
      {"panel hidden", true, 0.0f, 0, 3, 0},
      {"a dialog over the table", false, 1.0f, 0, 3, 0},
      {"the player chooses cards", true, 1.0f, 2, 3, 0},
      {"cards held up while drawing", true, 1.0f, 2, 1, 1.0f},
  };
  for (const Case& c : cases) {
    env.meldHighlightsShown = c.shown;
    fade = c.fade;
    tableDefaults().selhand.anz = static_cast<int16_t>(c.selected);
    tableDefaults().stepState = c.stepState;
    const TCardDraw d = drawn(3);
    EXPECT_EQ(d.state.highlight, c.level > 0) << c.what;
    EXPECT_FLOAT_EQ(d.state.highlightLevel, c.level) << c.what;
    // Raised by 16 table units per unit of fade, straight off the card.
    const TMat4::Vec3 a = d.model.apply(0, 0, 0), b = rest.model.apply(0, 0, 0);
    const float moved = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    EXPECT_NEAR(moved, 16 * c.level / 502, 1e-4f) << c.what;
    const TCardDraw o = drawn(1);
    EXPECT_FALSE(o.state.highlight) << c.what << ": the own meld";
    EXPECT_EQ(o.model.apply(0, 0, 0).z, ownRest.model.apply(0, 0, 0).z) << c.what;
  }
  std::memset(static_cast<void*>(&k12), 0, sizeof k12);
}

// Meld cards dim by partnership: the melds of the side that has just played
// stay bright while the marker of the seat on turn fades in, the others dim;
// at the end of the deal the melds come back to full light.
TEST_F(SceneTest, MeldsDimByPartnership) {
  setCurrentGameKind(gkCanasta);
  env.gameKind = gkCanasta;
  tableDefaults().meldMode = true;
  tableDefaults().playerCount = 4;
  tableDefaults().phase = 4;
  tableDefaults().akspieler = 3;  // seat 2 has just played; seat 4 is its partner
  registerKindCardDraw(gkCanasta, {.partners = [](int a, int b) { return a % 2 == b % 2; }});
  std::memset(static_cast<void*>(&k12), 0, sizeof k12);
  TSpieler& t = pileAt(12);
  t.count = 4;
  for (int seat = 1; seat <= 4; ++seat) {
    const int m = k12.newMeld(seat, 1);
    TPileCard& c = pileCardAt(t, seat);
    c.code = TCard{uint8_t(seat + 2), 1, 0};
    c.place.hi = m;
    c.place.slot = 1;
    k12.entry(m, 1) = int16_t(seat);
  }
  float fade = 0;
  env.turnMarkerFade = [&fade](int seat) { return seat == 3 ? fade : 0.0f; };
  env.handDimming = [](int pile) { return pile == 12; };
  auto alphaOf = [this](int seat) {
    const std::vector<TCardDraw> d = drawsOf(dpNormal, 12, seat);
    return d.empty() ? -1.0f : d.front().alpha;
  };
  struct Case {
    const char* what;
    float fade;
    int stepState, playState;
    float alpha[5];  // by the meld's owner 1..4
  } cases[] = {
      {"marker not yet shown", 0, 3, 1, {0, 0.7f, 1, 0.7f, 1}},
      {"marker shown", 1, 3, 1, {0, 0.7f, 0.7f, 1, 0.7f}},
      {"marker fading in", 0.5f, 3, 1, {0, 0.7f, 0.85f, 0.85f, 0.85f}},
      {"deal over", 0, 9, 1, {0, 0.7f, 1, 0.7f, 1}},
      {"deal over, game stopped", 0, 10, 2, {0, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    fade = c.fade;
    tableDefaults().stepState = c.stepState;
    env.playState = c.playState;
    for (int seat = 1; seat <= 4; ++seat) EXPECT_FLOAT_EQ(alphaOf(seat), c.alpha[seat]) << c.what << ", meld of seat " << seat;
  }
  // Outside play nothing dims.
  tableDefaults().phase = 3;
  tableDefaults().stepState = 3;
  env.playState = 1;
  for (int seat = 1; seat <= 4; ++seat) EXPECT_FLOAT_EQ(alphaOf(seat), 1) << "seat " << seat;
  registerKindCardDraw(gkCanasta, TKindCardDraw{});
  std::memset(static_cast<void*>(&k12), 0, sizeof k12);
}

}  // namespace
