// Cards laid off onto a meld climb over the melds on their way, the higher
// the further into the meld they go; the meld's own cards slide to their new
// places and rise over the cards they pass. Checked on real lay-offs: the
// drawn position of each card against the same scene without the rise.
#include "table/tests/tablefixture.h"

#include <cmath>
#include <vector>

#include "games/canasta/canasta.h"
#include "table/cardactions.h"
#include "table/carddraw.h"
#include "table/kindcarddraw.h"
#include "table/sceneenv.h"

namespace tabletest {
namespace {

constexpr float kPi = 3.14159f;

using Vec = TMat4::Vec3;
Vec minus(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec lerp(Vec a, Vec b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }

// The two arcs of a rise at t.
float sine(float t) { return std::sin(kPi * t); }
float parabola(float t) { return 1 - (2 * t - 1) * (2 * t - 1); }

// The small rise of a flight onto the melds in a game without lay-off rules.
float plainFlightRise(float w) { return 60 * sine(w) + 10 * parabola(w); }

// The expected climb of a laid-off card: the lift its place earns, begun once
// `from` of the way is behind it.
float climb(float lift, float from, float w) {
  return (130 * sine(w) + 240 * parabola(w)) * lift * std::max(0.0f, w - from) * w;
}

class MeldLiftTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    meldHooks().isset = runOrSet;
    env = TSceneEnv{};
    env.seatCount = 3;
    env.quality = 4;
  }
  void TearDown() override {
    canastaState().selhand.anz = 0;
    registerEveryKindLayout();
    TableTest::TearDown();
  }

  // A fresh table for each case of a table after the first.
  void fresh() {
    if (started_) {
      TearDown();
      SetUp();
    }
    started_ = true;
  }

  // Seat 1's meld lies on the table and its hand holds `hand`; the cards at
  // `slots` are laid off onto the meld and have just taken off.
  void layOff(uint8_t kind, const std::vector<TCard>& meld, const std::vector<TCard>& hand,
              std::initializer_list<int> slots) {
    prepare(kind, meld, hand);
    layOffNow(slots);
  }
  void layOffNow(std::initializer_list<int> slots) {
    THand& s = d().selhand;
    s.anz = 0;
    for (int slot : slots) {
      TCard c = pileCardAt(pileAt(1), slot).code;
      c.nr = static_cast<uint16_t>(slot);
      handaddk(s, c);
    }
    if (env.gameKind == gkCanasta) canastaState().selhand = s;
    amove(1, *slots.begin(), 12, 1, int(slots.size()), caLayOff);
    ASSERT_TRUE(log.empty()) << log[0];
    ASSERT_EQ(k12.layoffPending, 1);
    for (int slot : slots) {
      const TCardAnim& a = pileCardAt(pileAt(1), slot).anim;
      ASSERT_TRUE(a.moving && a.toPile == 12) << "slot " << slot;
    }
  }
  void prepare(uint8_t kind, const std::vector<TCard>& meld, const std::vector<TCard>& hand) {
    game(kind, 3);
    env.gameKind = kind;
    d().meldMode = true;
    d().akspieler = 1;
    layouttable(true);
    fill(12, meld);
    const int m = k12.newMeld(1, int(meld.size()));
    for (int i = 1; i <= int(meld.size()); ++i) {
      pileCardAt(pileAt(12), i).place.hi = m;
      pileCardAt(pileAt(12), i).place.slot = i;
    }
    k12.rebuildFromCards();
    fill(1, hand);
  }

  // Where the face of a card is drawn (the corner of its sheet).
  Vec origin(int pile, int slot) {
    TPassState ps;
    TDrawList list;
    drawpiles(env, ps, pile, list);
    for (const TCardDraw& c : list.cards)
      if (c.pile == pile && c.slot == slot && !c.backside) return c.model.apply(0, 0, 0);
    ADD_FAILURE() << "card " << pile << "." << slot << " not drawn";
    return {};
  }
  // The game's drawing answers with the lay-off lift replaced.
  void liftRule(float (*rule)(const TLayoffFlight&, float&)) {
    TKindCardDraw draw = kindCardDraw(env.gameKind);
    draw.layoffLift = rule;
    registerKindCardDraw(env.gameKind, draw);
  }
  static float noLift(const TLayoffFlight&, float& from) {
    from = 0;
    return 0;
  }

  // How high the card flying from seat 1's slot is raised at w (0..1 of its
  // way), in table units: measured against the same flight drawn without a
  // rise, along the card's own height (the way a card with a known climb
  // moves at that moment).
  float flightRise(int slot, float w) {
    pileCardAt(pileAt(1), slot).anim.progress = 0.2f + 0.8f * w;
    const TKindCardDraw own = kindCardDraw(env.gameKind);
    liftRule(noLift);
    const Vec flat = origin(1, slot);
    liftRule(oneLift);
    const Vec up = minus(origin(1, slot), flat);
    registerKindCardDraw(env.gameKind, own);
    const Vec d = minus(origin(1, slot), flat);
    const float known = climb(1, 0, w);
    if (known < 1) return std::sqrt(dot(d, d)) * 502;  // at the ends: any move at all
    // A rise moves the card by its height and nothing else.
    EXPECT_NEAR(std::sqrt(dot(up, up)) * 502, known, 0.05f);
    const float rise = dot(d, up) / dot(up, up) * known;
    const float k = rise / known;
    const Vec off = minus(d, Vec{up.x * k, up.y * k, up.z * k});
    EXPECT_LT(std::sqrt(dot(off, off)), 1e-5f) << "slot " << slot << " at w " << w;
    return rise;
  }
  static float oneLift(const TLayoffFlight&, float& from) {
    from = 0;
    return 1;
  }

  TSceneEnv env;

 private:
  bool started_ = false;
};

TEST_F(MeldLiftTest, LaidOffCardsClimbByTheirPlacesInTheMeld) {
  // Seat 1's run of hearts: Five, Joker, Seven; the Canasta meld: three Kings.
  const std::vector<TCard> run = {card(rkFive, 3), card(rkJoker, 1), card(rkSeven, 3)};
  const std::vector<TCard> kings = {card(rkKing, 1), card(rkKing, 2), card(rkKing, 3)};
  struct Flight {
    int slot;
    float lift;
  };
  struct Case {
    const char* what;
    uint8_t kind;
    std::vector<TCard> meld, hand;
    std::vector<int> laid;
    float from;
    std::vector<Flight> flights;
  } cases[] = {
      {"Rommé: the Eight beyond the run's end", gkRomme, run, {card(rkEight, 3), card(rkAce, 1)}, {1}, 0.05f,
       {{1, 1.0f}}},
      {"Rommé: the Four in front climbs not at all", gkRomme, run, {card(rkFour, 3)}, {1}, 0.05f, {{1, 0}}},
      {"Rommé: the Four and the Eight, the second a tenth higher", gkRomme, run,
       {card(rkFour, 3), card(rkEight, 3)}, {1, 2}, 0.05f, {{1, 0}, {2, 1.1f}}},
      // Four, Five, Six, Seven, Eight: the Six takes the joker's place 3, which
      // lies beyond the two places of the cards that stay; the Eight lies
      // beyond everything, third of the three.
      {"Rommé: a joker taken back, the Eight beyond the marked place", gkRomme, run,
       {card(rkFour, 3), card(rkSix, 3), card(rkEight, 3)}, {1, 2, 3}, 0.05f, {{1, 0}, {2, 0.6f}, {3, 1.7f}}},
      // Wild cards lie in front: the Two at place 1, the King at place 5.
      {"Canasta: a natural card laid with a Two climbs over it", gkCanasta, kings,
       {card(rkTwo, 1), card(rkKing, 4)}, {1, 2}, 0.1f, {{1, 0}, {2, 1.6f}}},
      {"Canasta: a natural card alone", gkCanasta, kings, {card(rkKing, 4)}, {1}, 0.1f, {{1, 1.0f}}},
  };
  for (const Case& c : cases) {
    fresh();
    SCOPED_TRACE(c.what);
    switch (c.laid.size()) {
      case 1: layOff(c.kind, c.meld, c.hand, {c.laid[0]}); break;
      case 2: layOff(c.kind, c.meld, c.hand, {c.laid[0], c.laid[1]}); break;
      default: layOff(c.kind, c.meld, c.hand, {c.laid[0], c.laid[1], c.laid[2]}); break;
    }
    for (const Flight& f : c.flights)
      for (float w : {0.0f, 0.03f, 0.25f, 0.5f, 0.8f, 1.0f})
        EXPECT_NEAR(flightRise(f.slot, w), climb(f.lift, c.from, w), 0.05f) << "slot " << f.slot << " at w " << w;
  }
}

TEST_F(MeldLiftTest, OtherMeldGamesRiseAlike) {
  layOff(gkRomme, {card(rkFive, 3), card(rkSix, 3), card(rkSeven, 3)}, {card(rkFour, 3)}, {1});
  liftRule(nullptr);
  for (float w : {0.0f, 0.25f, 0.8f, 1.0f}) EXPECT_NEAR(flightRise(1, w), plainFlightRise(w), 0.05f) << w;
  // Only cards of the lay-off climb by their places: a card flying to the
  // melds from elsewhere does not.
  registerEveryKindLayout();
  k12.refPile = 2;
  pileCardAt(pileAt(1), 1).anim.progress = 0.6f;
  const Vec romme = origin(1, 1);
  liftRule(noLift);
  const Vec flat = origin(1, 1);
  EXPECT_EQ(romme.x, flat.x);
  EXPECT_EQ(romme.y, flat.y);
  EXPECT_EQ(romme.z, flat.z);
}

// The meld's cards slide from their old places to their new ones while the
// lay-off flies, without a jump at either end, and rise as they go: in Rommé
// and Canasta a card that moves on rises by 0.8, one more past the joker's
// place; in Canasta's close view of the melds they slide faster and flat.
TEST_F(MeldLiftTest, TheMeldsCardsSlideAsideAndRise) {
  const std::vector<TCard> run = {card(rkFive, 3), card(rkJoker, 1), card(rkSeven, 3)};
  const std::vector<TCard> kings = {card(rkKing, 1), card(rkKing, 2), card(rkKing, 3)};
  struct Case {
    const char* what;
    uint8_t kind;
    std::vector<TCard> meld, hand;
    std::vector<int> laid;
    bool plain;                // a game without lay-off rules
    bool meldView;             // Canasta's close view of the melds
    std::vector<float> lifts;  // by the meld's records 1..3; <0: not checked
  } cases[] = {
      {"the Four in front: every card moves on", gkRomme, run, {card(rkFour, 3)}, {1}, false, false,
       {0.8f, 0.8f, 0.8f}},
      {"the Eight at the end: nothing moves", gkRomme, run, {card(rkEight, 3)}, {1}, false, false, {0, 0, 0}},
      {"the Six for the joker, the Four in front", gkRomme, run, {card(rkFour, 3), card(rkSix, 3)}, {1, 2}, false,
       false, {0.8f, -1, 1.8f}},
      {"a game without lay-off rules", gkRomme, run, {card(rkFour, 3)}, {1}, true, false, {1, 1, 1}},
      // Wild cards go in front; the close view slides faster and lifts nothing.
      {"Canasta: a Two in front", gkCanasta, kings, {card(rkTwo, 1)}, {1}, false, false, {0.8f, 0.8f, 0.8f}},
      {"Canasta's meld view", gkCanasta, kings, {card(rkTwo, 1)}, {1}, false, true, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    fresh();
    SCOPED_TRACE(c.what);
    if (c.meldView) {
      env.cameraMode = cmSide;
      d().cameraMode = cmSide;
    }
    prepare(c.kind, c.meld, c.hand);
    if (c.plain) liftRule(nullptr);
    Vec before[4], up;
    for (int r = 1; r <= 3; ++r) before[r] = origin(12, r);
    {
      // The direction of a meld card's own height.
      TCardSide side;
      side.pile = 12;
      side.index = 1;
      TPassState ps;
      TDrawList list;
      drawcard(env, ps, side, list);
      side.z = 100;
      drawcard(env, ps, side, list);
      up = minus(list.cards[1].model.apply(0, 0, 0), list.cards[0].model.apply(0, 0, 0));
    }
    if (c.laid.size() == 1) layOffNow({c.laid[0]});
    else layOffNow({c.laid[0], c.laid[1]});
    if (c.plain) liftRule(nullptr);
    Vec start[4], end[4];
    k12.layoffProgress = 0;
    for (int r = 1; r <= 3; ++r) start[r] = origin(12, r);
    k12.layoffProgress = 1;
    for (int r = 1; r <= 3; ++r) end[r] = origin(12, r);
    for (int r = 1; r <= 3; ++r) {
      if (c.lifts[r - 1] < 0) continue;
      EXPECT_LT(std::sqrt(dot(minus(start[r], before[r]), minus(start[r], before[r]))), 1e-5f) << "record " << r;
      for (float t : {0.25f, 0.5f, 0.75f}) {
        k12.layoffProgress = t;
        const Vec d = minus(origin(12, r), lerp(start[r], end[r], c.meldView ? std::min(1.3f * t, 1.0f) : t));
        const float rise = dot(d, up) / dot(up, up) * 100;
        const float expect =
            c.plain ? 100 * sine(t) + 320 * parabola(t) : (160 * sine(t) + 260 * parabola(t)) * c.lifts[r - 1];
        EXPECT_NEAR(rise, expect, 0.05f) << "record " << r << " at t " << t;
      }
    }
    // Once the lay-off is complete each card lies where the slide ended.
    for (int f = 0; f < 500 && k12.layoffPending; ++f) frame();
    ASSERT_EQ(k12.layoffPending, 0);
    for (int r = 1; r <= 3; ++r) {
      if (c.lifts[r - 1] < 0) continue;
      EXPECT_LT(std::sqrt(dot(minus(origin(12, r), end[r]), minus(origin(12, r), end[r]))), 1e-5f) << "record " << r;
    }
  }
}

}  // namespace
}  // namespace tabletest
