// A Rommé lay-off caught in mid-flight under Xvfb: the Four and the Eight of
// hearts fly from the player's hand onto his run while the run's cards slide
// aside. The Eight, bound for the run's far end, climbs over the melds: it is
// drawn higher than the same flight without the climb, its face shows whole
// in the picture, and neither it nor any meld card leaves the window. The
// pictures are kept as screenshots/meldlift_romme_<camera>.png, the flight
// without the climb beside them as ..._flat.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "app/scenedemo.h"
#include "core/cardhooks.h"
#include "core/central.h"
#include "core/melds.h"
#include "platform/screenshot.h"
#include "table/cardactions.h"
#include "table/kindcarddraw.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/scenegl.h"
#include "table/tablehooks.h"
#include "table/tests/scenewindow.h"
#include "table/tests/tablefixture.h"

namespace {

using tabletest::card;

class MeldLiftRender : public SceneWindow {
 protected:
  void SetUp() override {
    if (!open(1024, 768)) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    close();
    std::memset(static_cast<void*>(&k12), 0, sizeof k12);
    moveCount = 0;
    tabletest::registerEveryKindLayout();
    resetTableLink();
    resetMeldHooks();
    resetCardHooks();
    setCurrentGameKind(gkNone);
  }

  void fill(int pile, const std::vector<TCard>& cards) {
    TSpieler& s = pileAt(pile);
    s.count = static_cast<int16_t>(cards.size());
    for (int i = 1; i <= s.count; ++i) {
      pileCardAt(s, i).code = cards[size_t(i - 1)];
      pileCardAt(s, i).anim = TCardAnim{};
    }
    piletohand(s);
  }

  // Three seats of Rommé with three melds on the table; seat 1 lays the Four
  // and the Eight of hearts off onto its run, and both are half-way (unless
  // only the melds are asked for).
  TSceneEnv layOffInFlight(int camera, bool layOff = true) {
    resetCardHooks();
    resetMeldHooks();
    resetTableLink();
    tabletest::registerEveryKindLayout();
    meldHooks().isset = tabletest::runOrSet;
    setCurrentGameKind(gkRomme);
    for (int p = 1; p <= kPileCount; ++p) {
      std::memset(static_cast<void*>(&pileAt(p)), 0, sizeof(TSpieler));
      std::memset(static_cast<void*>(&pileAt(-p)), 0, sizeof(TSpieler));
      pileAt(p).role = p;
      pileAt(-p).role = p;
    }
    std::memset(static_cast<void*>(&k12), 0, sizeof k12);
    moveCount = 0;
    playerCount = 3;
    TTableDefaults& t = tableDefaults();
    t.playerCount = 3;
    t.akspieler = 1;
    t.meldMode = true;
    t.cameraMode = camera;
    t.phase = 4;
    layouttable(false);
    fill(1, {card(rkFour, 3), card(rkEight, 3), card(rkAce, 1), card(rkQueen, 2), card(rkNine, 4), card(rkTwo, 1),
             card(rkJack, 4), card(rkTen, 2)});
    for (int seat = 2; seat <= 3; ++seat) {
      std::vector<TCard> hand;
      for (int i = 0; i < 8; ++i) hand.push_back(card(1 + (i + seat) % 8, 1 + i % 4));
      fill(seat, hand);
    }
    std::vector<TCard> stock;
    for (int i = 0; i < 30; ++i) stock.push_back(card(1 + i % 13, 1 + i % 4));
    fill(11, stock);
    fill(13, {card(rkQueen, 1), card(rkSix, 4)});
    // The melds: seat 1's run with a joker, seat 2's Kings, seat 3's spades.
    const std::vector<std::pair<int, std::vector<TCard>>> melds = {
        {1, {card(rkFive, 3), card(rkJoker, 1), card(rkSeven, 3)}},
        {2, {card(rkKing, 1), card(rkKing, 2), card(rkKing, 4)}},
        {3, {card(rkNine, 2), card(rkTen, 2), card(rkJack, 2)}},
    };
    std::vector<TCard> table;
    for (const auto& [seat, cards] : melds) table.insert(table.end(), cards.begin(), cards.end());
    fill(12, table);
    int record = 0;
    for (const auto& [seat, cards] : melds) {
      const int m = k12.newMeld(seat, int(cards.size()));
      for (int i = 1; i <= int(cards.size()); ++i) {
        pileCardAt(pileAt(12), ++record).place.hi = m;
        pileCardAt(pileAt(12), record).place.slot = i;
      }
    }
    k12.rebuildFromCards();
    layouttable(false);

    if (!layOff) return sceneFor(camera);
    THand& sel = t.selhand;
    sel.anz = 0;
    for (int slot : {1, 2}) {
      TCard c = pileCardAt(pileAt(1), slot).code;
      c.nr = static_cast<uint16_t>(slot);
      handaddk(sel, c);
    }
    amove(1, 1, 12, 1, 2, caLayOff);
    EXPECT_EQ(k12.layoffPending, 1);
    for (int slot : {1, 2}) pileCardAt(pileAt(1), slot).anim.progress = 0.6f;  // half of the way
    k12.layoffProgress = 0.5f;
    return sceneFor(camera);
  }

  TSceneEnv sceneFor(int camera) {
    TSceneEnv& env = freshSceneEnv(camera);
    env.gameKind = gkRomme;
    env.playState = 1;
    const int set = tableSetWithShape(1);
    if (set > 0) {
      EXPECT_TRUE(art->loadTable(set, env));
    }
    return env;
  }

  // The face sheet of a card in the ordinary pass.
  TCardDraw face(const TSceneEnv& env, int pile, int slot) {
    TPassState ps;
    TDrawList list;
    drawpiles(env, ps, -1, list);
    for (const TCardDraw& d : list.cards)
      if (d.pile == pile && d.slot == slot && !d.backside) return d;
    ADD_FAILURE() << "card " << pile << "." << slot << " not drawn";
    return {};
  }

  struct Spot {
    float x = 0, y = 0;  // window pixels, origin top left
    bool inside = true;  // every corner within the window and the depth range
  };
  // The point at (u, v) of the sheet (0..1 across and up).
  Spot at(const TSceneEnv& env, const TCardDraw& d, float u, float v) {
    float wx = 0, wy = 0, depth = 0;
    const bool ok = projectToWindow(sceneProjection(env), d.model, d.state.width / 497 * u,
                                    d.state.height / 497 * v, 0, width, height, wx, wy, depth);
    Spot s{wx, static_cast<float>(height) - wy, ok};
    s.inside = ok && depth > 0 && depth < 1 && wx >= 0 && wx < float(width) && wy >= 0 && wy < float(height);
    return s;
  }
  bool wholeInside(const TSceneEnv& env, const TCardDraw& d) {
    for (float u : {0.0f, 1.0f})
      for (float v : {0.0f, 1.0f})
        if (!at(env, d, u, v).inside) return false;
    return true;
  }
  // The share of points over the sheet's upper middle (where no hand card
  // reaches) at which the sheet is the nearest surface drawn: what the
  // picture shows there is this card. Reads the depth of the last drawing.
  float shownShare(const TSceneEnv& env, const TCardDraw& d) {
    int shown = 0, n = 0;
    for (float u = 0.2f; u <= 0.81f; u += 0.1f)
      for (float v = 0.5f; v <= 0.86f; v += 0.05f, ++n) {
        float wx = 0, wy = 0, depth = 0;
        if (!projectToWindow(sceneProjection(env), d.model, d.state.width / 497 * u, d.state.height / 497 * v, 0,
                             width, height, wx, wy, depth))
          continue;
        const int x = int(wx), y = int(wy);
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        float drawn = 0;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &drawn);
        shown += std::abs(drawn - depth) < 2e-4f;
      }
    return float(shown) / float(n);
  }
  // Distance from the eye of the sheet's middle.
  static float distance(const TCardDraw& d) {
    const TMat4::Vec3 c = d.model.apply(d.state.width / 497 / 2, d.state.height / 497 / 2, 0);
    return std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  }
};

float noLift(const TLayoffFlight&, float& from) {
  from = 0;
  return 0;
}

TEST_F(MeldLiftRender, TheEightClimbsOverTheMeldsInFullView) {
  for (int camera : {cmTop, cmSide}) {
    const bool side = camera == cmSide;
    const std::string name = std::string("meldlift_romme_") + (side ? "side" : "top");
    SCOPED_TRACE(name);
    const TSceneEnv env = layOffInFlight(camera);
    const TCardDraw eight = face(env, 1, 2), four = face(env, 1, 1);
    std::vector<TCardDraw> run;
    for (int r = 1; r <= 3; ++r) run.push_back(face(env, 12, r));
    const kt::Image lifted = drawScene(env, 5);
    ASSERT_TRUE(kt::writePng(kt::screenshotDir() / (name + ".png"), lifted));
    const float shown = shownShare(env, eight);

    // The same moment without the climb.
    const TKindCardDraw rules = kindCardDraw(gkRomme);
    TKindCardDraw flatRules = rules;
    flatRules.layoffLift = noLift;
    registerKindCardDraw(gkRomme, flatRules);
    const TCardDraw eightFlat = face(env, 1, 2), fourFlat = face(env, 1, 1);
    const kt::Image flat = drawScene(env, 5);
    ASSERT_TRUE(kt::writePng(kt::screenshotDir() / (name + "_flat.png"), flat));
    const float shownFlat = shownShare(env, eightFlat);
    registerKindCardDraw(gkRomme, rules);

    // The Eight comes up towards the onlooker, the Four (bound for the front
    // of the run) does not climb.
    EXPECT_LT(distance(eight), distance(eightFlat) - 0.1f);
    EXPECT_FLOAT_EQ(distance(four), distance(fourFlat));
    // It shows in front of everything on the table; flying flat through the
    // run in the side view, the run's Seven hid it.
    EXPECT_GT(shown, 0.9f) << "flat: " << shownFlat;
    if (side) {
      EXPECT_LT(shownFlat, 0.75f);
    }
    // Nothing of the lay-off leaves the picture.
    EXPECT_TRUE(wholeInside(env, eight));
    EXPECT_TRUE(wholeInside(env, four));
    for (const TCardDraw& d : run) EXPECT_TRUE(wholeInside(env, d)) << "run card " << d.slot;
  }
}

// The cards of a meld lie one over the other: where a card covers the one
// before it, the picture shows the covering card's face whole, not stripes of
// both (two sheets in one plane fight over each pixel's depth).
TEST_F(MeldLiftRender, MeldCardsLieCleanlyOverEachOther) {
  for (int camera : {cmTop, cmSide}) {
    const std::string name = std::string("meldstack_romme_") + (camera == cmSide ? "side" : "top");
    SCOPED_TRACE(name);
    const TSceneEnv env = layOffInFlight(camera, false);
    const kt::Image shot = drawScene(env, 5);
    ASSERT_TRUE(kt::writePng(kt::screenshotDir() / (name + ".png"), shot));
    const TMat4 projection = sceneProjection(env);
    // A sheet's window depth as a plane through three of its corners.
    struct Plane {
      float a = 0, b = 0, c = 0;
      float at(float x, float y) const { return a * x + b * y + c; }
    };
    const auto plane = [&](const TCardDraw& d) {
      float px[3], py[3], pz[3];
      int k = 0;
      for (const auto& [u, v] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}}) {
        float wx = 0, wy = 0, depth = 0;
        projectToWindow(projection, d.model, d.state.width / 497 * u, d.state.height / 497 * v, 0, width, height, wx,
                        wy, depth);
        px[k] = wx, py[k] = wy, pz[k] = depth;
        ++k;
      }
      const float ux = px[1] - px[0], uy = py[1] - py[0], uz = pz[1] - pz[0];
      const float vx = px[2] - px[0], vy = py[2] - py[0], vz = pz[2] - pz[0];
      const float det = ux * vy - uy * vx;
      Plane p;
      p.a = (uz * vy - vz * uy) / det;
      p.b = (vz * ux - uz * vx) / det;
      p.c = pz[0] - p.a * px[0] - p.b * py[0];
      return p;
    };
    int checked = 0, lower = 0, fighting = 0;
    for (int slot = 2; slot <= pileAt(12).count; ++slot) {
      if (pileCardAt(pileAt(12), slot).place.hi != pileCardAt(pileAt(12), slot - 1).place.hi) continue;
      const TCardDraw upper = face(env, 12, slot), under = face(env, 12, slot - 1);
      const Plane pu = plane(upper), pl = plane(under);
      // Spots along the covering card's left strip, which lies over the
      // card before it (the upper half: no hand card reaches there).
      for (float u = 0.03f; u <= 0.16f; u += 0.03f)
        for (float v = 0.45f; v <= 0.9f; v += 0.05f) {
          float wx = 0, wy = 0, depth = 0;
          if (!projectToWindow(projection, upper.model, upper.state.width / 497 * u, upper.state.height / 497 * v, 0,
                               width, height, wx, wy, depth))
            continue;
          const int x = int(wx), y = int(wy);
          if (x < 0 || y < 0 || x >= width || y >= height) continue;
          const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
          float drawn = 0;
          glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &drawn);
          ++checked;
          // The covering sheet lies nearer, by more than the depth buffer
          // can blur, and is what the picture shows there.
          lower += pl.at(cx, cy) - pu.at(cx, cy) < 2e-5f;
          fighting += std::abs(drawn - pu.at(cx, cy)) > std::abs(drawn - pl.at(cx, cy));
        }
    }
    EXPECT_GT(checked, 50);
    EXPECT_EQ(lower, 0) << "spots where a meld card does not lie over the one before it";
    EXPECT_EQ(fighting, 0) << "spots where the covered card shows through";
  }
}

}  // namespace
