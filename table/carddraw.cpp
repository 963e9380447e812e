#include "table/carddraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/cardhooks.h"
#include "core/central.h"
#include "core/melds.h"
#include "core/piles.h"
#include "table/cardops.h"
#include "table/kindcarddraw.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/scenemath.h"
#include "table/sceneenv.h"
#include "table/tablehooks.h"

namespace {

constexpr float kPi = 3.14159f;


bool inGame(const TSceneEnv& env, std::initializer_list<uint8_t> kinds) {
  for (uint8_t k : kinds)
    if (env.gameKind == k) return true;
  return false;
}

int playerCountNow() { return tableLink().playerCount(); }

bool handOpen(int pile, bool force) {
  const auto& f = tableLink().isHandOpen;
  return f && f(pile, force);
}

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// The Blackjack look lift of a card: how far it is raised for its owner's look.
float lookLift(const TSceneEnv& env, int pile, int index, const TPileCard& rec) {
  if (env.gameKind != gkBlackjack && env.gameKind != gkSiebzehnUndVier) return 0;
  const TTableLink& L = tableLink();
  const TCardAnim& an = rec.anim;
  const int pc = playerCountNow();
  const auto faceUp = [&](int p, int i) { return L.blackjackCardFaceUp && L.blackjackCardFaceUp(p, i); };
  const auto fade = [&](int seat) { return env.turnMarkerFade ? env.turnMarkerFade(seat) : 0.0f; };
  float l0 = -1;
  int seat = pile;
  if (pile >= 1 && pile <= pc && an.moving) {
    // A card on its way to the shoe is looked at as it lies in its box: the
    // shoe keeps every card down, and a card that lay open stays so.
    const bool down = !faceUp(pile, index) || an.flightMode == 6;
    if (an.toPile == 11 && down) l0 = 1 - an.progress;
  } else if (pile == 11 && an.moving && an.toPile >= 1 && an.toPile <= pc && !faceUp(an.toPile, an.toIndex)) {
    l0 = an.progress;
    seat = an.toPile;
  }
  const int dealer = L.dealerSeat ? L.dealerSeat() : 0;
  const int phase = L.phase(), stepState = L.stepState(), subPhase = L.subPhase();
  float lambda = 0;
  if (l0 >= 0) {
    if (seat == 1) lambda = l0;
    else if (stepState < 10 || subPhase == 6 || seat == dealer) lambda = l0 * fade(seat);
  } else if (pile >= 1 && pile <= pc && !an.moving && !faceUp(pile, index)) {
    if (pile == 1) lambda = 1;
    else if (phase == 4 && (stepState < 10 || subPhase == 6)) lambda = fade(pile);
  }
  lambda *= env.cardScale;
  if (seat == dealer && stepState >= 10 && subPhase != 6) lambda = 0;
  return lambda;
}

struct LiftOffsets {
  float y = 0, z = 0, a1 = 0, bend = 0;
};

LiftOffsets liftOffsets(const TSceneEnv& env, int seat, int index, float lambda, bool flying) {
  LiftOffsets o;
  if (lambda == 0) return o;
  const float s = env.cardScale;
  if (seat == 1) {
    o.y = 110 * lambda;
    o.z = 155 * lambda - 40 * lambda * (1 - s);
    o.a1 = -(38.5f * lambda + 40 * lambda * (1 - s));
    o.bend = flying ? (env.gameKind == gkBlackjack ? -10.9f : -13.0f) * lambda : -12 * lambda;
    return o;
  }
  const float fi = static_cast<float>(index);
  // 17 und 4 runs as Blackjack: its own lift goes by the variant's flag.
  const auto variant = tableLink().siebzehnUndVier;
  if (env.gameKind == gkSiebzehnUndVier || (variant && variant())) {
    o.y = -(150 * lambda - 30 * lambda * fi * (3 * (1 - s) + 1));
    o.z = -63 * lambda;
    o.a1 = 28 * lambda;
    o.bend = -9.6f * lambda;
  } else {
    o.y = -(1 - (1 - lambda) * (1 - lambda)) * 205 * s * s;
    o.z = -(63 * lambda + 30 * lambda * (1 - s));
    o.a1 = 24 * lambda + 30 * lambda * (1 - s);
    o.bend = -10.3f * lambda;
  }
  o.z += (1 - s) * lambda * 50 * (0.02f * fi + 0.8f);
  o.y -= lambda * 50 * (1 - s + 0.05f) * (6 - fi);
  return o;
}

void mirrorY(TMat4& m) {
  m.m[1] = -m.m[1];
  m.m[5] = -m.m[5];
  m.m[9] = -m.m[9];
}

// The highlight of a resting meld card of another seat: that seat's panel
// fade while its panel shows, so the melds of the seat the player looks at
// rise a little and sway. 0 for every other card.
float meldHighlight(const TSceneEnv& env, const TPileCard& rec, int pile, int index) {
  const uint8_t game = env.gameKind;
  if ((game != gkRomme && game != gkCanasta) || pile != 12 || index <= 0 || rec.anim.moving) return 0;
  const TTableLink& L = tableLink();
  if (!L.meldMode() || !env.meldHighlightsShown || !env.seatPanelFade) return 0;
  const int meld = rec.place.hi;
  if (!k12.inUse(meld)) return 0;
  const int owner = k12.slot(meld).owner;
  if (owner < 2 || owner > playerCountNow()) return 0;
  // While the player picks cards to lay, the other melds keep still.
  const int step = L.stepState();
  if (L.akspieler() == 1 && L.selhand().anz > 0 && (step == 2 || step == 3)) return 0;
  return std::clamp(env.seatPanelFade(owner), 0.0f, 1.0f);
}

// Canasta's side view shows the melds up close.
bool meldViewOn(const TSceneEnv& env) { return env.gameKind == gkCanasta && env.cameraMode == cmSide; }

// The two arcs of the rises over the melds at t (0..1 of the move).
float arcSine(float t) { return std::sin(kPi * t); }
float arcParabola(float t) { return 1 - (2 * t - 1) * (2 * t - 1); }

// A card of the pending lay-off on its way from its hand to the meld, as the
// lay-off plan places it; false for any other card.
bool layoffFlightOf(int pile, int index, const TPileCard& rec, TLayoffFlight& f) {
  if (!k12.layoffPending || pile != k12.refPile || rec.anim.toPile != 12 || !k12.inUse(k12.target)) return false;
  // The plan knows each laid-off card by the hand slot it left from.
  int entry = 0;
  for (int i = 1; i <= k12.handPositions.anz && i <= k12.layoffList.anz && !entry; ++i)
    if (handAt(k12.handPositions, i).nr == index) entry = i;
  if (!entry) return false;
  f.card = rec.code;
  f.place = handAt(k12.layoffList, entry).nr;
  f.oldEnd = k12.slot(k12.target).count;
  f.markedPlace = k12.exchange ? k12.exchangePlace : 0;
  // The joker taken back leaves the meld: it keeps no place.
  f.orderedPlaces = k12.placesCopy.anz - (k12.exchange ? 1 : 0);
  f.rank = 1;
  for (int i = 1; i <= k12.layoffList.anz; ++i) f.rank += handAt(k12.layoffList, i).nr < f.place;
  return true;
}

// 3.6 How high a card flying onto the melds rises at w (0..1 of its way).
float meldFlightRise(const TSceneEnv& env, int pile, int index, const TPileCard& rec, float w) {
  const float sg = arcSine(w), al = arcParabola(w);
  const auto byPlace = kindCardDraw(env.gameKind).layoffLift;
  if (!byPlace) return 60 * sg + 10 * al;
  TLayoffFlight f;
  if (meldViewOn(env) || !layoffFlightOf(pile, index, rec, f)) return 0;
  float from = 0;
  const float lift = byPlace(f, from);
  return (130 * sg + 240 * al) * lift * std::max(0.0f, w - from) * w;
}

// 2.1 While a lay-off flies, the melds behind its target make room and the
// target's cards slide to their new places, rising over the cards they pass.
// For a resting meld card: its meld's placement P and, for a card of the
// target, its offsets in the meld; false when no lay-off is under way.
bool meldSlide(const TSceneEnv& env, int index, TPileCard& rec, float& x, float& y, float& z, TPlacement& P) {
  if (!k12.layoffPending || index <= 0 || (k12.exchange && index == k12.exchangeCard)) return false;
  const int m = rec.place.hi;
  if (!k12.inUse(m)) return false;
  float t = std::clamp(k12.layoffProgress, 0.0f, 1.0f);
  if (meldViewOn(env)) t = std::min(1.3f * t, 1.0f);
  TPlacement from, to;
  k12.meldCardPlacement(m, false, 0, from);
  k12.meldCardPlacement(m, true, 0, to);
  P.x = from.x + (to.x - from.x) * t;
  P.y = from.y + (to.y - from.y) * t;
  P.z = from.z + (to.z - from.z) * t;
  P.a1 = from.a1 + (to.a1 - from.a1) * t;
  P.a2 = from.a2 + (to.a2 - from.a2) * t;
  P.a3 = from.a3 + (to.a3 - from.a3) * t;
  if (from.y != to.y) P.y -= 200 * arcParabola(t);
  // Only the target's former cards slide: the plan gives each its new place.
  const int oldPlace = rec.place.slot;
  if (m != k12.target || oldPlace < 1 || oldPlace > k12.placesCopy.anz || oldPlace > 64 ||
      k12.entry(m, oldPlace) != index)
    return true;
  const int newPlace = handAt(k12.placesCopy, oldPlace).nr;
  TCardPlacement a, b;
  k12.layoffCardPlacement(m, oldPlace, a, true);
  k12.layoffCardPlacement(m, newPlace, b, true);
  // The meld the player held up comes down from where it hovers.
  if (tableLink().akspieler() == 1 && rec.anim.moving) {
    a.pos.y += rec.anim.pose.y;
    a.pos.z += rec.anim.pose.z;
  }
  // The slide replaces any hover lift of the card.
  rec.anim.moving = 0;
  x = a.pos.x + (b.pos.x - a.pos.x) * t;
  y = a.pos.y + (b.pos.y - a.pos.y) * t;
  z = a.pos.z + (b.pos.z - a.pos.z) * t;
  if (newPlace < oldPlace || meldViewOn(env)) return true;
  if (kindCardDraw(env.gameKind).layoffLift) {
    float lift = newPlace > oldPlace ? 0.8f : 0.0f;
    if (k12.exchange && newPlace > k12.exchangePlace) lift += 1;
    z += (160 * arcSine(t) + 260 * arcParabola(t)) * lift;
  } else {
    z += 100 * arcSine(t) + 320 * arcParabola(t);
  }
  return true;
}

// How much of a card's rise out of a hand on its way to the table (see
// drawcard) keeps the card inside the window: the top seat's hand stands near
// the window's top edge, and the full rise carried its card above it; the
// side seats' cards went up to the edge as well. A card that lies beyond an
// edge even without the rise (the player's own hand reaches below the lower
// edge) only keeps from going further beyond.
template <class Model>
float riseInsideWindow(const TSceneEnv& env, float width, float height, const Model& model) {
  const TMat4 projection = sceneProjection(env);
  // How far the card's outline reaches beyond the window's edges, in
  // thousandths of the window.
  const auto beyond = [&](float rise) {
    const TMat4 m = model(rise, false);
    const float u[4] = {0, width / 497, width / 497, 0}, v[4] = {0, 0, height / 497, height / 497};
    float worst = 0;
    for (int k = 0; k < 4; ++k) {
      float x = 0, y = 0, depth = 0;
      if (!projectToWindow(projection, m, u[k], v[k], 0, 1000, 1000, x, y, depth)) return 1e9f;
      worst = std::max({worst, -x, x - 1000, -y, y - 1000});
    }
    return worst;
  };
  const float full = beyond(1);
  if (full <= 0) return 1;
  const float none = beyond(0);
  if (full <= none) return 1;
  float lo = 0, hi = 1;
  for (int i = 0; i < 10; ++i) {
    const float mid = (lo + hi) / 2;
    (beyond(mid) <= none ? lo : hi) = mid;
  }
  return lo;
}

// How far the card's outline reaches beyond each of the window's edges (left,
// bottom, right, top), in thousandths of the window; negative inside.
std::array<float, 4> beyondEdges(const TMat4& projection, const TMat4& m, float width, float height) {
  const float u[4] = {0, width / 497, width / 497, 0}, v[4] = {0, 0, height / 497, height / 497};
  std::array<float, 4> worst{-1e9f, -1e9f, -1e9f, -1e9f};
  for (int k = 0; k < 4; ++k) {
    float x = 0, y = 0, depth = 0;
    if (!projectToWindow(projection, m, u[k], v[k], 0, 1000, 1000, x, y, depth)) return {};
    worst = {std::max(worst[0], -x), std::max(worst[1], -y), std::max(worst[2], x - 1000), std::max(worst[3], y - 1000)};
  }
  return worst;
}

// The shift across the eye's view that keeps a card in flight from a hand
// inside the window where its path itself leaves it (Tolb swings a card
// played to the trick out sideways and lifts it up out of the hand, beyond
// the left and the top edge): the card keeps to its path but goes no further
// beyond an edge than it lay in its hand.
template <class Model>
TMat4 shiftInsideWindow(const TSceneEnv& env, float width, float height, const Model& model, float rise) {
  const TMat4 projection = sceneProjection(env);
  const TMat4 m = model(rise, false, false);
  const std::array<float, 4> now = beyondEdges(projection, m, width, height);
  const std::array<float, 4> start = beyondEdges(projection, model(0.0f, false, true), width, height);
  // Each edge's shift is found on its own, the eye's x for the side edges and
  // its y for the lower and upper one: a card fits the window's width and height.
  float shift[4] = {};
  for (size_t e = 0; e < 4; ++e) {
    const float allowed = std::max(0.0f, start[e]);
    if (now[e] <= allowed) continue;
    const float sign = e < 2 ? 1.0f : -1.0f;
    const bool across = e % 2 == 0;
    float lo = 0, hi = 4;
    for (int i = 0; i < 20; ++i) {
      const float mid = (lo + hi) / 2;
      const float d = sign * mid;
      const TMat4 moved = TMat4{}.translate(across ? d : 0, across ? 0 : d, 0).mul(m);
      (beyondEdges(projection, moved, width, height)[e] <= allowed ? hi : lo) = mid;
    }
    shift[e] = sign * hi;
  }
  return TMat4{}.translate(shift[0] + shift[2], shift[1] + shift[3], 0);
}

}  // namespace

bool handdimming(const TSceneEnv& env, int pile) { return pile != 0 && env.operatingAid > 1; }

bool isstackpile(int pile) {
  pile = std::abs(pile);
  if (pile == 11) return true;
  const uint8_t g = currentGameKind();
  return (g == gkDoppelkopf || g == gkSchafkopf || g == gkJass || g == gkHearts) && pile >= 7 && pile <= 10;
}

bool istopslot(int pile, int slot) {
  const TSpieler& p = pileAt(pile);
  if (slot > p.count || slot < 1) return false;
  if (slot == 1) return true;
  for (int i = p.count; i >= 1; --i)
    if (!pileCardAt(p, i).anim.moving) return i == slot;
  return false;
}

bool sheetFacesEye(const TCardDraw& d) {
  const float w = d.state.width / 497, h = d.state.height / 497;
  const TMat4::Vec3 c = d.model.apply(w / 2, h / 2, 0);
  const TMat4::Vec3 n = d.model.applyDir(0, 0, 1);
  // As the screen-space winding decides: a mirrored frame turns it round.
  const TMat4& m = d.model;
  const float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                    m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                    m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
  return (n.x * c.x + n.y * c.y + n.z * c.z < 0) != (det < 0);
}

int32_t cardPickName(int pile, int slot) {
  pile = std::abs(pile);
  if (pile <= 10) return pile * 100 + slot;
  return pile * 200 + (slot >= 200 ? 1 : slot);
}

void drawcard(const TSceneEnv& env, TPassState& ps, const TCardSide& side, TDrawList& out) {
  const uint8_t game = env.gameKind;
  const int pile = side.pile, index = side.index;
  const int L = game == gkWar ? 3 : 10;
  const int pc = playerCountNow();
  TCardDrawState st;
  st.texture = side.texture;
  st.sideways = side.sideways;
  st.backside = side.backside;
  st.corner = side.corner;
  st.bend = side.bend;
  st.taper = side.taper;
  st.pile = pile;
  st.index = index;
  float x = side.x, y = side.y, z = side.z, a1 = side.a1, a2 = side.a2, a3 = side.a3;
  float width = side.width, height = side.height;
  uint8_t pass = ps.drawPass;
  // 1.1-1.2 The card's record and its look lift.
  TPileCard rec;
  getcardrec(pile, index, 0, rec);
  if (index <= 0) rec = TPileCard{};
  TPlacement slideBase;
  const bool slid = pile == 12 && tableLink().meldMode() && meldSlide(env, index, rec, x, y, z, slideBase);
  const TCardAnim& an = rec.anim;
  const float lambda = index > 0 ? lookLift(env, std::abs(pile), index, rec) : 0;
  LiftOffsets flyLift;
  if (lambda != 0) {
    if (an.moving) {
      const int seat = std::abs(pile) == 11 ? an.toPile : std::abs(pile);
      // Until its start delay is over a hand's card keeps its place in the hand.
      const int slot = std::abs(pile) == 11 || an.started ? an.toIndex : index;
      flyLift = liftOffsets(env, seat, slot, lambda, true);
    } else {
      const LiftOffsets o = liftOffsets(env, std::abs(pile), index, lambda, false);
      y += o.y;
      z += o.z;
      a1 += o.a1;
      st.bend += o.bend;
    }
  }
  float highlight = meldHighlight(env, rec, pile, index);
  if (const auto h = kindCardDraw(game).cardHighlight) highlight = h(pile, index);
  // 1.3 Size.
  const float s = env.cardScale;
  width *= s * 0.99f * 0.97f;
  height *= s * 0.87f;
  if (const auto size = kindCardDraw(game).sheetSize) size(width, height);
  if (const auto k = kindCardDraw(game).pileSheetScale) {
    float f = k(std::abs(pile));
    if (an.moving && std::abs(an.toPile) != std::abs(pile))
      f += (k(std::abs(an.toPile)) - f) * std::clamp(an.progress, 0.0f, 1.0f);
    width *= f;
    height *= f;
  }
  // 1.4 The side view enlarges the cards of the trick.
  const int phase = tableLink().phase();
  if (env.cameraMode == cmSide && phase != 7 && phase != 9) {
    float k = -1;
    int seat = 0;
    if (pile == 12 && !an.moving) {
      k = 1;
      seat = rec.place.cardId / 50;
    } else if (pile == 12 && an.moving && an.toPile != 12) {
      k = 1 - an.progress;
      seat = rec.place.cardId / 50;
    } else if (pile >= 1 && pile <= 4 && index >= 1 && index <= 10 && an.moving && an.toPile == 12) {
      k = an.progress;
      seat = tableLink().akspieler();
    }
    if (k >= 0) {
      float g = 1;
      if (seat == 1) g = 0.8f;
      if (seat == 3) k *= 1.2f;
      width *= 1 + 0.105f * k;
      height *= 1 + 0.385f * g * k;
    }
  }
  // 1.5
  if (index < 0) pass = dpNormal;
  if (env.quality == 1) st.corner /= 2;
  const bool reflect = pass == dpReflect;
  // 1.7 Pictures.
  float alpha = 1;
  if (!ps.picking && st.texture != 0) {
    const TSceneTextures& tex = sceneTextures();
    if (reflect && st.texture == tex.back && pile >= 2 && pile <= pc && env.ref_weg <= 55 && tex.backReflection != 0)
      st.texture = tex.backReflection;
  }
  if (ps.picking) st.texture = 0;
  // 1.8 Dimming of the meld cards: the melds of the partnership that has just
  // played stay bright as the marker of the seat on turn fades in.
  if (pile == 12 && tableLink().meldMode() && env.handDimming && env.handDimming(12) && phase == 4) {
    const int ak = tableLink().akspieler();
    const int before = ak <= 1 ? pc : ak - 1;
    const int owner = k12.inUse(rec.place.hi) ? k12.slot(rec.place.hi).owner : 0;
    const auto partners = kindCardDraw(game).partners;
    const bool theirs = owner == before || (partners && owner >= 1 && partners(owner, before));
    const float f = env.turnMarkerFade ? std::clamp(env.turnMarkerFade(ak), 0.0f, 1.0f) : 1.0f;
    const int step = tableLink().stepState();
    const bool over = step == 9 || step == 10;
    if (side.dimmable) alpha = theirs ? 1 - 0.3f * f : 0.7f;
    else alpha = theirs && over ? 1.0f : 0.7f + 0.3f * f;
    if (over && (pileAt(2).slide.active || env.playState != 1)) alpha = 1;
  } else if (side.dimmable && !(game == gkCanasta && pile == 1)) {
    const float f = env.handSlotFade ? env.handSlotFade(pile == 11 ? 0 : index) : 1.0f;
    if (index > 0 || pile == 11) alpha = f < 0 ? 0.6f : 0.6f + 0.4f * f;
  }
  // 1.9 Light weight.
  if (pass == dpNormal) {
    const int ap = std::abs(pile);
    st.lightWeight = ap >= 1 && ap <= pc ? 1.0f : 0.0f;
    if (an.moving) {
      const int tp = std::abs(an.toPile);
      const bool toSeat = tp >= 1 && tp <= pc, fromSeat = ap >= 1 && ap <= pc;
      if (toSeat && !fromSeat) st.lightWeight = an.progress;
      else if (fromSeat && !toSeat) st.lightWeight = 1 - an.progress;
    }
  }
  st.alpha = alpha;
  st.width = width;
  st.height = height;
  st.drawPass = pass;
  st.lowDetail = ps.lowDetail;
  st.coarseCorners = ps.coarseCorners;
  st.record = rec;
  // 2. Step 1 only while picking a moving card: the picking finds it at its slot too.
  for (int step = 1; step <= 2; ++step) {
    if (step == 1 && !(ps.picking && an.moving)) continue;
    const bool flying = step == 2 && an.moving;
    float cx = x, cy = y, cz = z, c1 = a1, c2 = a2, c3 = a3;
    float cbend = st.bend, ctaper = st.taper;
    bool csideways = st.sideways;
    // 2.2 Lift, shuffle and turn offsets of any animation.
    if (flying && !(an.flightMode == 2 || an.flightMode == 3 || an.flightMode == 4)) {
      cx += an.pose.x;
      cy += an.pose.y;
      cz += an.pose.z;
      cbend += an.pose.bend;
      ctaper += an.pose.taper;
      c1 += an.pose.a1;
      c2 += an.pose.a2;
      c3 += an.pose.a3;
      if (an.flightMode == 6) cx = an.pose.x;
    }
    TCardDraw d;
    bool backside = st.backside;
    if (reflect) backside = !backside;
    // The detour reads the progress before the base placement clamps it.
    float p = flying ? an.progress : 0;
    const float pDetour = p;
    // 3.5 Base placement.
    TPlacement P;
    float firstExtra = 0;
    // Where a card in flight stood when it set off: its place in its pile.
    TPlacement startP;
    float sx = x, sy = y + flyLift.y, sz = z + flyLift.z, s1 = a1 + flyLift.a1;
    if (flying && (an.flightMode == 2 || an.flightMode == 3 || an.flightMode == 4)) {
      p = std::min(p, 1.0f);
      float w = p < 0.2f ? 0 : (p - 0.2f) / 0.8f;
      float wr = w;
      if (an.pathStyle >= 0x808) {
        w = clamp01(1.5f * (p - 0.2f) / 0.8f);
        wr = w;
      }
      if (an.pathStyle >= 0x1010) w = p < 0.2f ? 0 : (p - 0.2f) / 0.8f;
      cx = an.pose.x;
      cy = an.pose.y + flyLift.y;
      cz = an.pose.z + flyLift.z;
      c1 = an.pose.a1 + flyLift.a1;
      c2 = an.pose.a2;
      c3 = an.pose.a3;
      csideways = an.pose.sideways != 0;
      ctaper = an.pose.taper;
      cbend = an.pose.bend + flyLift.bend;
      firstExtra = an.pose.off1;
      TPlacement to, from;
      fxl_getplayerpos(an.toPile, an.toIndex, to);
      fxl_getplayerpos(an.fromPile, an.fromIndex, from);
      startP = from;
      P.x = to.x * w + from.x * (1 - w);
      P.y = to.y * w + from.y * (1 - w);
      P.z = to.z * w + from.z * (1 - w);
      P.a1 = to.a1 * wr + from.a1 * (1 - wr);
      P.a2 = to.a2 * wr + from.a2 * (1 - wr);
      P.a3 = to.a3 * wr + from.a3 * (1 - wr);
      // 3.6 Over the melds: the card itself rises, off its path.
      if (an.toPile == 12 && tableLink().meldMode()) cz += meldFlightRise(env, pile, index, rec, w);
    } else if (slid) {
      P = slideBase;
    } else if (index > 0) {
      fxl_getplayerpos(pile, index, P);
    }
    const float h = 0.65f * height / 502;
    const float q = clamp01(2 * p);
    const int ap = std::abs(pile), tp = std::abs(an.toPile);
    const bool onTablePile = ap > L, toTablePile = tp > L;
    const float pMain = p, qMain = q, cxMain = cx, cyMain = cy, czMain = cz, c1Main = c1, c2Main = c2, c3Main = c3;
    const TPlacement PMain = P;
    // The card's matrix, its flight's rise out of the hand (the detour, the
    // lift beside and the pull out of the hand) taken `rise` times; with
    // `atStart` the card as it lay in its hand when its flight began.
    const auto model = [&](float rise, bool mirrored, bool atStart = false) {
      const bool flying = step == 2 && an.moving && !atStart;
      const float p = atStart ? 0.0f : pMain, q = atStart ? 0.0f : qMain;
      const TPlacement& P = atStart ? startP : PMain;
      const float cx = atStart ? sx : cxMain, cy = atStart ? sy : cyMain, cz = atStart ? sz : czMain;
      const float c1 = atStart ? s1 : c1Main, c2 = atStart ? a2 : c2Main, c3 = atStart ? a3 : c3Main;
      // 3.1
      TMat4 M = camtransform(env);
      M.translate(-1.196f, -0.285f, -2.6f);
      // 3.2 The mirror image under the table top.
      if (mirrored) {
        M.rotate(env.cameraMode == cmSide ? -65.0f : env.cameraMode == cmTop ? -119.5f : -70.0f, 1, 0, 0);
        M.rotate(9.6f, 1, 0, 0);
        M.translate(0.003f, 0, -0.006f);
        mirrorY(M);
      }
      // 3.3 A card with draw style 1 takes a detour.
      if (flying && an.drawStyle == 1 && pDetour > 0.2f && pDetour <= 1) {
        const float b = rise * std::sin((pDetour - 0.2f) / 4 * 5 * 3.14f);
        const TPlacement& hp = pileAt(an.fromPile).homePlacement;
        M.translate(b * (620 - hp.x) / 3 * (1.5f - pDetour) / 502, 0, 0);
        const float c = -b * (600 + hp.z) / 1.5f * (1.5f - pDetour);
        M.translate(0, -c / 502 / 4, c / 502);
      }
      // 3.4
      M.rotate(35, 1, 0, 0);
      if (mirrored) M.translate(-0.008f, 1.105f, -0.02f);
      // 3.7
      M.translate(P.x / 502, -P.y / 502, P.z / 502);
      M.rotate(P.a1 - 10, 1, 0, 0);
      M.rotate(P.a2 + 6, 0, 1, 0);
      M.rotate(P.a3, 0, 0, 1);
      // 3.8
      if (flying) M.translate(0, -rise * an.pose.off2 / 502, 0);
      // 3.9
      M.translate((cx + width / 2) / 502, -(cy + height / 2) / 502, cz / 502);
      // 3.11 Pivot of table piles.
      if (!flying) {
        if (onTablePile) M.translate(0, h, 0);
      } else if (onTablePile && toTablePile) {
        M.translate(0, h, 0);
      } else if (onTablePile) {
        M.translate(0, h * (1 - q), 0);
      } else if (toTablePile) {
        M.translate(0, h * q, 0);
      }
      // 3.12
      M.rotate(c3, 0, 0, 1);
      M.rotate(c1, 1, 0, 0);
      M.rotate(c2, 0, 1, 0);
      // 3.13 A highlighted meld card rises (upwards in Canasta's side view) and sways.
      if (highlight > 0) {
        const float lift = 16 * highlight / 502;
        if (game == gkCanasta && env.cameraMode == cmSide) M.translate(0, lift, 0);
        else if (!kindCardDraw(game).cardHighlight || pile == 12) M.translate(0, 0, lift);
        M.rotate(std::sin(tableLink().spinAngle() / 18 * kPi) * highlight * 2.2f, 1, 0, 0);
      }
      // 3.14 Variant dip.
      if (flying && an.variant > 0) {
        const float sn = std::sin(kPi * p);
        M.translate(0, 0, -sn * sn * 0.65f * height / 502 * static_cast<float>(an.variant) / 14);
      }
      // 3.15 Pivot of seat piles.
      if (!flying) {
        if (!onTablePile && pile != -1) M.translate(0, h, 0);
      } else if (!onTablePile && !toTablePile) {
        if (pile != -1) M.translate(0, h, 0);
      } else if (onTablePile && !toTablePile) {
        M.translate(0, h * q, 0);
      } else if (!onTablePile && toTablePile) {
        M.translate(0, h * (1 - q), 0);
      }
      // 3.16
      if (backside) M.rotate(180, 0, 1, 0);
      // 3.17 A seat's card the game shows turned.
      float turn = 0;
      if (const auto t = kindCardDraw(game).seatCardTurn; t && t(env, ap, an, flying, turn)) M.rotate(turn, 0, 1, 0);
      // 3.18 The sheet's origin is its corner.
      M.translate(-width / 2 / 497, (-height - rise * firstExtra) / 2 / 497, 0);
      return M;
    };
    const bool fromHand = flying && ap >= 1 && ap <= pc && toTablePile;
    const float rise = fromHand ? riseInsideWindow(env, width, height, model) : 1.0f;
    TMat4 M = model(rise, reflect);
    if (fromHand) {
      TMat4 inside = shiftInsideWindow(env, width, height, model, rise);
      // The mirror image under the table goes the other way up and down.
      if (reflect) inside.m[13] = -inside.m[13];
      M = inside.mul(M);
    }
    // 5. Reflection opacity.
    if (reflect) {
      float k = 0;
      if (ap <= 6 && (!an.moving || an.toPile == -ap)) k = 1;
      else if (an.moving) k = ap <= 6 ? 1 - an.progress : an.progress;
      const float dd = cz - cy;
      const float rw = env.ref_weg > 0 ? static_cast<float>(env.ref_weg) : 1.0f;
      float nearV = 1 - dd / rw / 2.4f - k, farV = 1 - dd / rw / 2.4f;
      if (nearV < 0.2f) nearV = std::min(0.2f, 1 - dd / rw / 2.4f / 1.5f - k);
      if (farV < 0.2f) farV = std::min(0.2f, 1 - dd / rw / 2.4f / 1.5f);
      nearV = std::max(nearV, 0.1f);
      farV = std::max(farV, 0.1f);
      if (ap >= 1 && ap <= 6 && an.moving && an.toPile == 12) {
        nearV *= an.progress;
        farV *= an.progress;
      }
      if (highlight > 0 && !kindCardDraw(game).cardHighlight) {
        nearV *= 0.6f;
        farV *= 0.6f;
      }
      st.reflectNear = nearV;
      st.reflectFar = farV;
    }
    // 6. Texture flip.
    bool flip = false;
    if (ap == 11 || ap == 15) flip = true;
    if (an.moving && (tp == 11 || tp == 15) && !kindCardDraw(game).deckFlightsUnturned) flip = true;
    if (an.moving && an.toPile <= -2 && an.toPile >= -6) flip = false;
    if (game == gkBlackjack && ap == 13) flip = true;
    if (game == gkGoFish || (game == gkOldMaid && an.moving && tp > 14)) flip = false;
    // 4. Capabilities.
    d.lighting = !reflect;
    // The face of the human's hidden Blackjack card looks down, away from
    // the light: unlit, it is read as it is.
    if (game == gkBlackjack && ap == 1 && index > 0 && !an.moving && tableLink().blackjackCardFaceUp &&
        !tableLink().blackjackCardFaceUp(1, index))
      d.lighting = false;
    TCardDrawState cs = st;
    if (ap == 14 && game == gkMauMau) {
      cs.width = env.cardWidth * 0.36f;
      cs.height = env.cardHeight * 0.36f;
      d.lighting = false;
    }
    cs.backside = backside;
    cs.sideways = csideways;
    cs.bend = cbend;
    cs.taper = ctaper;
    cs.flipTexture = flip;
    cs.meldCard = false;
    cs.highlight = highlight > 0;
    cs.highlightLevel = highlight;
    d.pile = pile;
    d.slot = index;
    d.texture = cs.texture;
    d.pass = pass;
    d.pickName = ps.pickName;
    d.model = M;
    d.alpha = alpha;
    d.flip = flip;
    d.dimmable = side.dimmable;
    d.backside = backside;
    d.state = cs;
    out.cards.push_back(d);
  }
}

namespace {

struct PileWalk {
  const TSceneEnv& env;
  TPassState& ps;
  TDrawList& out;
  bool onlyLastTrick = false;
  int secondRun = 0;  // reflection pass: 1 backs, 2 faces

  int32_t faceTexture(const TPileCard& c) const { return sceneTextures().faceOf(c.code.f, c.code.t); }

  void side(const TPileCard& c, int pile, int slot, bool back, int32_t texture, bool dimmable) {
    TCardSide s;
    s.texture = texture;
    s.sideways = c.place.sideways != 0;
    s.backside = back;
    s.x = back ? std::round(c.place.pos.x) : c.place.pos.x;
    s.y = c.place.pos.y;
    s.z = c.place.pos.z;
    s.width = env.cardWidth;
    s.height = env.cardHeight;
    s.corner = 5;
    s.bend = c.place.bend;
    s.taper = c.place.taper;
    s.a1 = c.place.pos.a1;
    s.a2 = c.place.pos.a2;
    s.a3 = c.place.pos.a3;
    s.pile = pile;
    s.index = slot;
    s.dimmable = dimmable;
    ps.pickName = cardPickName(pile, slot);
    drawcard(env, ps, s, out);
  }

  // The face picture, or the hidden face where the face must not show.
  // restsFaceUp: the card lies where the player sees its face at rest (his
  // own hand, a hand laid open).
  int32_t chooseFace(const TPileCard& c, int pile, bool restsFaceUp = false) const {
    const uint8_t game = env.gameKind;
    const TCardAnim& an = c.anim;
    const bool reflect = ps.drawPass == dpReflect;
    const int pc = playerCountNow();
    const int32_t hidden = sceneTextures().hiddenFace;
    const TTableLink& L = tableLink();
    if (game == gkBlackjack && an.moving && L.blackjackCardFaceUp && L.blackjackCardFaceUp(an.toPile, an.toIndex))
      return faceTexture(c);
    bool hide = false;
    if (an.moving) {
      if (game == gkBlackjack) hide = an.toPile <= -1 && an.toPile >= -10;
      else hide = an.toPile <= -2 && an.toPile >= -10 && pile != 12 && pile != 13 && pile != 16;
      // A move within the pile hides the face (the deck restacked, a closed
      // hand shifting); the hover lift is no move. A hand the player sees face
      // up keeps its faces while its cards shift to sort or to make room.
      if (std::abs(an.toPile) == pile && pile != 12 && pile != 13 && an.flightMode != 1) hide = !restsFaceUp;
      if (const auto h = kindCardDraw(game).mirrorHidesFlight; reflect && h && h(pile, an)) hide = true;
      if (const auto h = kindCardDraw(game).flightHidesFace; h && h(pile, an)) hide = true;
    }
    if (reflect) {
      if (!an.moving && pile >= 11) hide = true;
      if (pile >= 1 && pile <= 10 && isstackpile(pile)) hide = true;
      if (pile == 11 && aStatus == 1 && !L.takeAllowed()) hide = true;
    }
    if (game == gkHearts && L.stepState() != 99 && an.moving) {
      const int tp = an.toPile;
      const bool otherHandTo = tp >= 2 && tp <= pc, wonFrom = pile >= 8 && pile <= pc + 6;
      if (otherHandTo && (pile == 11 || wonFrom)) hide = true;
      if (pile >= 2 && pile <= pc && (tp == 11 || (tp >= 8 && tp <= pc + 6))) hide = true;
      if (wonFrom && tp <= -2 && tp >= -pc) hide = true;
    }
    if (reflect && pile == 12 && (game == gkGoFish || game == gkOldMaid)) hide = false;
    if (env.cameraMode == cmSide && (kindCardDraw(game).sideViewTrickOpen || game == gkCanasta) &&
        (pile == 12 || (an.moving && an.toPile == 12)))
      hide = false;
    return hide ? hidden : faceTexture(c);
  }

  void seatPile(int pile) {
    const TSpieler& sp = pileAt(pile);
    if (sp.count <= 0) return;
    const uint8_t game = env.gameKind;
    const bool reflect = ps.drawPass == dpReflect;
    const bool shadow = ps.drawPass == dpShadow;
    bool ascending = pile == 1 || game == gkWar || game == gkBlackjack;
    if (inGame(env, {gkMauMau, gkTolb, gkRomme, gkCanasta, gkHearts, gkGoFish, gkOldMaid})) {
      if (reflect) ascending = !ascending;
      const auto keeps = kindCardDraw(game).openHandKeepsOrder;
      if (handOpen(pile, true) && !(keeps && keeps(env))) ascending = !ascending;
    }
    const bool open = pile != 1 && handOpen(pile, false);
    const bool sliding = sp.slide.active != 0;
    for (int n = 1; n <= sp.count; ++n) {
      const int i = ascending ? n : sp.count + 1 - n;
      const TPileCard& c = pileCardAt(sp, i);
      if (c.code.t == 0 || c.code.t >= 100) continue;
      const TCardAnim& an = c.anim;
      // 10. Thinning at low quality.
      if (env.quality <= 3 && !an.moving && i < sp.count && !pileCardAt(sp, i + 1).anim.moving) {
        if (isstackpile(pile) && !istopslot(pile, i)) {
          if (reflect && i % 2 == 1) continue;
          if (shadow && i % 3 != 0) continue;
        }
        if (shadow && pile != 1 && sp.count >= 10 && !kindCardDraw(game).wholeHandShadows && i % 2 == 1) continue;
        if (reflect && env.lowestEffects && pile == 1) continue;
      }
      bool face, back;
      if (an.moving && an.flightMode != 1) {
        face = back = true;
      } else if (pile == 1) {
        // War's hand is a stack lying face down: its backs are what shows.
        face = game != gkWar;
        back = game == gkWar;
      } else if (open || env.devOpenCards) {
        face = true;
        back = false;
      } else if (sliding) {
        face = back = true;
      } else {
        face = false;
        back = true;
      }
      // Blackjack's boxes lie open on the cloth: a resting card shows the
      // side it lies with, its face unless it is still kept down.
      if (game == gkBlackjack && !an.moving && tableLink().blackjackCardFaceUp) {
        face = tableLink().blackjackCardFaceUp(pile, i);
        back = !face;
        // The human's own hidden card is lifted at its near edge for his
        // look: its face, turned to him from below, must be drawn too.
        if (pile == 1 && !face) face = true;
      }
      // The opponent shows his announced marriage: the side of his cards
      // that faces the player carries their faces.
      const bool announced = game == gkSchnapsen && pile != 1 && !an.moving && tableLink().schnapsenCardFaceUp &&
                             tableLink().schnapsenCardFaceUp(pile, i);
      if (shadow) {
        face = true;
        back = false;
      }
      if (reflect && pile == 1 && (!an.moving || an.flightMode == 1)) continue;
      if (reflect) {
        // The mirror sees the other side; the two runs split backs and faces.
        if (secondRun == 1) face = false;
        if (secondRun == 2) back = false;
      }
      const bool dimmable = pile == 1 && env.handDimming && env.handDimming(1);
      // War's hand is a face-down stack; Blackjack and 17 und 4 keep their
      // own rules for cards kept face down.
      const bool restsFaceUp =
          pile == 1 ? !inGame(env, {gkWar, gkBlackjack, gkSiebzehnUndVier}) : open || env.devOpenCards;
      if (face) side(c, pile, i, false, chooseFace(c, pile, restsFaceUp), dimmable);
      if (back) side(c, pile, i, true, announced ? chooseFace(c, pile, true) : sceneTextures().back, dimmable);
    }
  }

  // 5. The melds lie meld by meld where the meld container places them.
  void meldPile() {
    TSpieler& sp = pileAt(12);
    if (sp.count <= 0) return;
    const bool reversed = env.gameKind == gkCanasta && env.cameraMode == cmSide;
    const int melds = kMeldCount;
    for (int n = 1; n <= melds; ++n) {
      const int m = reversed ? melds + 1 - n : n;
      if (!k12.inUse(m)) continue;
      for (int i = 1; i <= sp.count; ++i) {
        TPileCard& c = pileCardAt(sp, i);
        if (c.code.t == 0 || c.code.t >= 100 || c.place.hi != m) continue;
        TCardPlacement cp = c.place;
        k12.layoffCardPlacement(m, c.place.slot, cp, false);
        std::memcpy(static_cast<void*>(&c.place), &cp, kPlacementBlockSize);
        const bool reflect = ps.drawPass == dpReflect;
        bool face = true, back = c.anim.moving != 0;
        if (ps.drawPass == dpShadow) back = false;
        if (reflect) {
          face = false;
          back = secondRun == 2 && (c.anim.moving || k12.layoffPending) && !env.lowestEffects;
        }
        const bool dimmable = env.handDimming && env.handDimming(12) && tableLink().stepState() != 9 &&
                              tableLink().stepState() != 10 && k12.slot(m).owner != tableLink().akspieler();
        if (face) side(c, 12, i, false, faceTexture(c), dimmable);
        if (back && !dimmable) side(c, 12, i, true, sceneTextures().back, dimmable);
      }
    }
  }

  void centrePile(int pile) {
    if (pile == 12 && tableLink().meldMode()) {
      meldPile();
      return;
    }
    const TSpieler& sp = pileAt(pile);
    if (sp.count <= 0) return;
    const uint8_t game = env.gameKind;
    const bool reflect = ps.drawPass == dpReflect;
    const bool shadow = ps.drawPass == dpShadow;
    const TTableLink& L = tableLink();
    const auto facesShown = kindCardDraw(game).deckShowsFaces;
    const bool widowShown = pile == 11 && facesShown && facesShown(sp);
    bool descending = true;
    if (reflect && secondRun == 2) descending = !descending;
    for (int n = 1; n <= sp.count; ++n) {
      const int i = descending ? sp.count + 1 - n : n;
      const TPileCard& c = pileCardAt(sp, i);
      if (c.code.t == 0 || c.code.t >= 100) continue;
      const TCardAnim& an = c.anim;
      if (ps.drawPass == dpPick && !L.takeAllowed() && !kindCardDraw(game).everyCentrePilePicked && i != sp.count &&
          i != 1)
        continue;
      // 9.1
      bool face = true, back = true;
      // War's piles 15 and 16 are the seats' war piles: a card lies there
      // face up or face down by its own turn, so both sides are drawn and
      // the one turned to the eye shows.
      const bool warPile = game == gkWar && (pile == 15 || pile == 16);
      if (!an.moving && !warPile) {
        if (pile == 11 || pile == 15) face = false;
        else back = false;
      }
      // 9.2
      if (shadow) {
        face = true;
        back = false;
      } else if (reflect) {
        std::swap(face, back);
      }
      // 9.3 Cards under a resting card.
      const auto highlight = kindCardDraw(game).cardHighlight;
      const bool under = !an.moving && i < sp.count && !pileCardAt(sp, i + 1).anim.moving &&
                         !(highlight && highlight(pile, i) > 0);
      if (under) {
        if (reflect && pile == 12 && an.flightMode != 4) continue;
        if (env.reducedEffects) {
          if (shadow && !istopslot(pile, i)) continue;
          if (isstackpile(pile) && i >= 2 && i < sp.count) {
            if ((ps.drawPass == dpPick || reflect) && i % 4 != 0) continue;
            if (ps.drawPass == dpNormal && i % 2 == 1 && i < sp.count - 1) continue;
          }
        }
      }
      // 9.5 Reflection runs.
      if (reflect) {
        if (secondRun == 1) face = false;
        if (secondRun == 2) back = false;
        const bool mirrored = pile == 11 || isstackpile(pile) || (pile == 12 && an.flightMode == 4) || an.moving;
        if (!mirrored) continue;
      }
      // 9.7 Blackjack's shoe and discard pile.
      bool hiddenOn13 = false;
      if (game == gkBlackjack && (pile == 11 || pile == 13)) {
        const bool flyingAway = an.moving && std::abs(an.toPile) != pile;
        if (ps.drawPass == dpNormal) {
          face = flyingAway;
          back = true;
        } else if (reflect) {
          const bool mirrored = !an.moving ? pile == 11 : pile == 11 && (an.toPile == 11 || an.toPile == 13);
          face = back = false;
          if (an.moving && secondRun == 1) back = true;
          if (mirrored && secondRun == 2) {
            face = true;
            hiddenOn13 = pile == 13;
          }
          if (env.reducedEffects && !istopslot(pile, i) && i % 3 != 0) face = back = false;
        }
      }
      // 9.8 The Mau-Mau card to match shows both sides in the shadow and the mirror.
      if (game == gkMauMau && pile == 12 && !env.lowestEffects && (shadow || reflect)) face = back = true;
      // 9.9
      if ((game == gkGoFish || game == gkOldMaid) && reflect && pile == 12) face = true;
      // 9.10
      if (ps.drawPass == dpPrePass && pile == 12) face = false;
      // 9.11 The side view mirrors an open trick from both sides.
      if (reflect && env.cameraMode == cmSide) {
        if (an.moving && an.toPile == -1 && an.progress > 0.9f) continue;
        if (kindCardDraw(game).sideViewTrickOpen && (pile == 12 || an.toPile == 12)) face = back = true;
      }
      // 9.12 A deck the game shows open (Tolb's widow) shows its faces where it lies.
      if (widowShown) {
        if (!shadow) side(c, pile, i, true, faceTexture(c), false);
        else side(c, pile, i, false, faceTexture(c), false);
        continue;
      }
      const bool dimmable = game == gkMauMau && pile == 11 && pileAt(14).count == 1;
      if (face) side(c, pile, i, false, hiddenOn13 ? sceneTextures().hiddenFace : chooseFace(c, pile), dimmable);
      if (back) side(c, pile, i, true, sceneTextures().back, dimmable);
    }
  }

  // 12. The Tolb last-trick display.
  void lastTrick(bool labelsCall) {
    TSpieler& sp = pileAt(17);
    const float fade = env.lastTrickFade;
    if (fade <= 0 || sp.count <= 0) return;
    if (ps.drawPass == dpShadow && !(fade >= 0.8f || (fade >= 0.2f && env.lastTrickDialogShown))) return;
    sp.homePlacement = pileAt(12).homePlacement;
    sp.shownPlacement = pileAt(12).shownPlacement;
    // The labels layer drawn under the backdrop draws the trick once more:
    // that drawing lays no backdrop of its own, or each would draw the next.
    if (ps.drawPass == dpNormal && !labelsCall && out.lastTrickBackdropAt < 0)
      out.lastTrickBackdropAt = static_cast<int>(out.cards.size());
    const float s = std::min(1.0f, std::max(0.7f, (static_cast<float>(env.cardSize) / 3 / 2 + 0.5f) * 0.9f));
    for (int j = 1; j <= sp.count; ++j) {
      const TPileCard& c = pileCardAt(sp, j);
      if (c.code.t == 0 || c.code.t >= 100) continue;
      const TPlacement& p = c.place.pos;
      TCardSide cs;
      cs.texture = faceTexture(c);
      cs.sideways = c.place.sideways != 0;
      cs.bend = c.place.bend;
      cs.taper = c.place.taper;
      cs.a1 = p.a1;
      cs.a2 = p.a2;
      cs.a3 = p.a3;
      cs.corner = 5;
      cs.pile = 17;
      cs.index = j;
      const float fj = static_cast<float>(j);
      if (env.cameraMode == cmTop) {
        sp.homePlacement.a1 = -57;
        cs.x = p.x * s - 5;
        cs.y = p.y * s + 5;
        cs.z = p.z + 420 + 3 * fj;
        cs.width = 0.81f * env.cardWidth;
        cs.height = 0.83f * env.cardHeight;
      } else if (env.cameraMode == cmSide) {
        sp.homePlacement.a1 = -25;
        cs.x = 0.63f * p.x + 5;
        cs.y = 0.55f * p.y + 90;
        cs.z = p.z + 758 + 3 * fj;
        cs.width = 0.71f * env.cardWidth;
        cs.height = 0.73f * env.cardHeight;
      } else {
        cs.x = p.x * s + 5 - 16 * s;
        cs.y = p.y * s + 20;
        cs.z = p.z + 320 + 4 * fj;
        cs.width = 0.81f * env.cardWidth;
        cs.height = 0.81f * env.cardHeight;
      }
      ps.pickName = cardPickName(17, j);
      const size_t before = out.cards.size();
      drawcard(env, ps, cs, out);
      if (labelsCall)
        for (size_t k = before; k < out.cards.size(); ++k) out.cards[k].depthTest = false;
    }
  }
};

}  // namespace

void drawpiles(const TSceneEnv& env, TPassState& ps, int only, TDrawList& out) {
  PileWalk w{env, ps, out};
  const uint8_t game = env.gameKind;
  // 1. Set-up.
  bool labelsCall = false;
  if (ps.drawPass == dpLabels) {
    labelsCall = true;
    ps.drawPass = dpNormal;
  }
  const TTableLink& L = tableLink();
  if (ps.drawPass == dpPick && L.akspieler() != 1 && !(L.takeAllowed() && L.takeFrom() == L.akspieler())) return;
  centrePileCount = env.lastTrickFade > 0 ? 7 : 6;
  if (labelsCall || only == 17) {
    w.lastTrick(labelsCall);
    return;
  }
  // 2. Seat range.
  const int pc = playerCountNow();
  int seats = env.seatCount;
  if (inGame(env, {gkDoppelkopf, gkSchafkopf, gkSchnapsen, gkBlackjack, gkJass, gkHearts})) seats = pc + 6;
  if (inGame(env, {gkWar, gkGoFish, gkOldMaid})) seats = pc + 14;
  seats = std::min(seats, kPileCount);
  // 3. Centre piles, highest first, leaving out the third pile of the run.
  std::vector<int> centre;
  const int top = 10 + centrePileCount;
  for (int p = top; p >= 11; --p) {
    if (p == top - 2) continue;
    if (const auto out = kindCardDraw(game).sweepLeavesOut; out && out(p)) continue;
    centre.push_back(p);
  }
  const int runs = ps.drawPass == dpReflect ? 2 : 1;
  for (int run = 1; run <= runs; ++run) {
    w.secondRun = runs == 2 ? run : 0;
    for (int p : centre) {
      if (only > 0 && p != only) continue;
      if (ps.drawPass == dpPick && p != 11 && !(L.takeAllowed() && (L.takeFrom() == p || L.takeFrom2() == p)) &&
          !kindCardDraw(game).everyCentrePilePicked)
        continue;
      w.centrePile(p);
    }
    for (int p = 1; p <= seats; ++p) {
      if (only > 0 && p != only) continue;
      if (ps.drawPass == dpPick && p != env.pickSeat && !(kindCardDraw(game).everyHandPicked && p <= env.seatCount))
        continue;
      if (p >= 11 && p <= 14) continue;  // centre piles, drawn above
      w.seatPile(p);
    }
  }
  w.secondRun = 0;
  // Sweep 2: the last trick on top of everything.
  if (env.lastTrickFade > 0 && (only < 0 || only == 17)) w.lastTrick(false);
}
