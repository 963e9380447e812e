#include "table/animation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/cardhooks.h"
#include "core/melds.h"
#include "platform/clock.h"
#include "table/cardops.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/tablehooks.h"

int32_t lastTick = 0;
int32_t frameTime = 0;
float frameFactor = 1.0f / 600.0f;

namespace {


constexpr float kPi = 3.14159f;
constexpr float kInstantSpeed = 1.0e7f;

// The codes of the flying cards as they were when the frame began: a landing
// earlier in the same frame may already have written a new code into a slot
// whose card is still on its way out (a joker taken back from a meld).
struct TFrameCode {
  TCard code;
  uint32_t stamp;
};
TFrameCode g_startCodes[2 * kPileCount + 1][kPileCapacity + 1];
uint32_t g_frameStamp = 0;

void snapshotFlyingCodes() {
  ++g_frameStamp;
  for (int j = 1; j <= moveCount; ++j) {
    const TMoveQueueEntry& e = queueAt(j);
    if (e.fromPile == 0 || e.fromPile < -kPileCount || e.fromPile > kPileCount) continue;
    if (e.fromIndex < 1 || e.fromIndex > kPileCapacity) continue;
    g_startCodes[e.fromPile + kPileCount][e.fromIndex] =
        TFrameCode{pileCardAt(pileAt(e.fromPile), e.fromIndex).code, g_frameStamp};
  }
}

// The record of a slot as it was at the start of the frame.
TLandingCard frameStartRecord(const TPileCard& card) {
  TLandingCard r{card.code, card.place.hi, card.place.slot};
  const int p = card.anim.fromPile, i = card.anim.fromIndex;
  if (p != 0 && p >= -kPileCount && p <= kPileCount && i >= 1 && i <= kPileCapacity) {
    const TFrameCode& f = g_startCodes[p + kPileCount][i];
    if (f.stamp == g_frameStamp) r.code = f.code;
  }
  return r;
}

// Whether a seat pile up to `seats` or a centre pile from 11 to `last` slides.
bool anySlideActive(int seats, int last) {
  for (int p = 1; p <= seats; ++p)
    if (pileAt(p).slide.active) return true;
  for (int p = 11; p <= last; ++p)
    if (pileAt(p).slide.active) return true;
  return false;
}

float sq(float v) { return v * v; }
float s2(float a) { return sq(std::sin(a)); }
float lerp(float a, float b, float w) { return a + (b - a) * w; }

// The path weights, largest first; decoding subtracts each one that still fits.
enum : int {
  wLateDip = 0x10100, wSwingDip = 0x8080, wWiggle = 0x4040, wArc = 0x2020, wDraw1 = 0x1010, wDraw2 = 0x808,
  wFastTurn = 0x400, wThrown = 0x200, wTossed = 0x100, wNegFlutter = 0x80, wOff2 = 0x40, wOff1 = 0x20,
  wSpin3 = 0x10, wSpin2 = 8, wSpin1 = 4, wFlutterSide = 2, wFlutterUp = 1,
};
constexpr int kWeights[] = {wLateDip, wSwingDip, wWiggle, wArc, wDraw1, wDraw2, wFastTurn, wThrown, wTossed,
                            wNegFlutter, wOff2, wOff1, wSpin3, wSpin2, wSpin1, wFlutterSide, wFlutterUp};

struct PathFlags {
  bool on[sizeof(kWeights) / sizeof(kWeights[0])] = {};
  bool has(int w) const {
    for (size_t i = 0; i < sizeof(kWeights) / sizeof(kWeights[0]); ++i)
      if (kWeights[i] == w) return on[i];
    return false;
  }
};

PathFlags decode(int style) {
  PathFlags f;
  for (size_t i = 0; i < sizeof(kWeights) / sizeof(kWeights[0]); ++i)
    if (style >= kWeights[i]) {
      style -= kWeights[i];
      f.on[i] = true;
    }
  return f;
}

bool isMeldView() { return currentGameKind() == gkCanasta && tlCamSide(); }

// The queue entry's kind of a flying card.
uint8_t queueKind(const TCardAnim& a) {
  return a.queueEntry >= 1 && a.queueEntry <= moveCount ? queueAt(a.queueEntry).kind : uint8_t(mkPlain);
}

// Speed that drives the start delay: the lay-off reference card's in Rommé.
float delaySpeed(const TCardAnim& a) {
  if (currentGameKind() == gkRomme && k12.layoffPending && k12.refPile != 0 && k12.refSlot >= 1 &&
      k12.refSlot <= kPileCapacity && std::abs(k12.refPile) <= kPileCount)
    return pileCardAt(pileAt(k12.refPile), k12.refSlot).anim.speed;
  return a.speed;
}

void shuffleStep(TPileCard& card) {
  TCardAnim& a = card.anim;
  const uint8_t game = currentGameKind();
  // 1.
  a.progress = std::min(1.0f, a.progress + frameFactor * a.speed);
  // 2.
  if (a.progress >= 1) {
    if (a.fromIndex <= 3) tableLink().playEffect(10, 12, 0);
    a.moving = 0;
    recordLanded(a, queueKind(a));
    finishmove(a.queueEntry);
    return;
  }
  // 3.
  const float t = a.progress;
  a.pose = TCardPose{};
  const float cx = std::cos(a.jitter), cy = 1.5f * std::sin(a.jitter);
  const int cls = a.fromIndex % 3;
  if (t > 0.04f && t <= 0.5f) {
    const float q = (t - 0.04f) / 0.46f;
    const float R = (game == gkWar ? 320.0f : 220.0f) * (q * std::sin(kPi * q / 2) + q * (1 - q));
    if (cls == 0) a.pose.x += cx * R, a.pose.y += cy * R;
    if (cls == 1) a.pose.x -= cx * R, a.pose.y -= cy * R;
  } else if (t > 0.5f && t <= 0.96f) {
    const float q = (t - 0.5f) / 0.46f, b = 1 - q;
    const float R = 220 * (b * std::sin(kPi * b / 2) + b * q);
    const float n = float(std::max(1, pileAt(std::abs(a.fromPile)).count));
    const float i = float(a.fromIndex);
    const float sa = std::sin(kPi * q);
    if (cls == 0) {
      a.pose.x += cx * R, a.pose.y += cy * R;
      a.pose.z += 200 * sa + (n - i) * q * 0.6667f - i * q * 0.6667f;
    } else if (cls == 1) {
      a.pose.x -= cx * R, a.pose.y -= cy * R;
      a.pose.z += 10 * sa - 2 * i * q * 0.6667f;
    } else {
      a.pose.z += 400 * sa + (n - i) * q * 1.3333f;
    }
    a.pose.z += 30 * i / n * sa;
  }
}

void liftStep(TPileCard& card) {
  TCardAnim& a = card.anim;
  TTableLink& L = tableLink();
  const uint8_t game = currentGameKind();
  const int pile = a.fromPile;
  const float fps = L.frameRate() > 0 ? L.frameRate() : 60.0f;
  // 1.
  float m = pile == 1 ? handCardLift() : heldCardLift();
  if (game == gkSchnapsen && pile == 1 && a.fromIndex != L.pickHover()) m = float(int(2 * m) / 3);
  // 2. Stacks are lifted off the table, hand cards raised.
  const bool stack = (pile >= 11 && pile <= 13) || (L.takeAllowed() && L.takeFrom() == pile);
  const bool meldY = isMeldView() && pile == 12;
  float offset = 0;
  const float t = a.progress;
  auto sway = [&](float amp) {
    if (stack && !(game == gkWar)) a.pose.a1 = -4 * std::sin(a.pose.sway) - 0.2f;
    else if (stack) a.pose.a2 = -4 * std::sin(a.pose.sway) - 0.2f;
    else a.pose.a1 = -amp * std::sin(a.pose.sway) - 0.2f;
  };
  if (a.animKind == 2) {
    // 3. Raised and swaying.
    if (!L.checkBox4()) a.pose.sway += 5 / fps;
    else a.pose.sway = 0;
    float amp = 2;
    const int count = std::abs(pile) <= kPileCount && pile != 0 ? pileAt(pile).count : 0;
    if (game == gkCanasta) amp = count >= 30 ? 0.6f : 1.0f;
    if (game == gkOldMaid) amp = count >= 10 ? 0.6f : count >= 8 ? 0.9f : count >= 6 ? 1.2f : count >= 4 ? 1.5f : 2.0f;
    sway(amp);
    offset = m;
  } else if (a.animKind == 0) {
    // 4. Rising: the lift takes an eighth of a second.
    offset = m * t;
    a.progress += 8 / fps;
    if (a.progress > 0.99999f) {
      a.progress = 1;
      a.animKind = 2;
      if (L.multiSelect() && pile != 0 && std::abs(pile) <= kPileCount) {
        const TSpieler& p = pileAt(pile);
        for (int i = 1; i <= p.count && i <= kPileCapacity; ++i) {
          const TCardAnim& o = pileCardAt(p, i).anim;
          if (&o != &a && o.moving && o.flightMode == 1) a.pose.sway = o.pose.sway;
        }
      }
    }
  } else if (a.animKind == 1) {
    // 5. Sinking back; at rest one frame after the progress reached 0.
    if (t <= 0) {
      offset = 0;
      a.moving = 0;
    } else {
      offset = m * t;
      const float step = 1 / fps;
      if (a.pose.a1 > 0) a.pose.a1 = std::max(0.0f, a.pose.a1 - step);
      else if (a.pose.a1 < 0) a.pose.a1 = std::min(0.0f, a.pose.a1 + step);
      a.pose.a1 = t < 0.2f ? 0 : a.pose.a1 * t;
      if (a.pose.taper < 0) a.pose.taper = std::min(0.0f, a.pose.taper + step);
      else a.pose.taper = 0;
      a.pose.bend = 0;
      a.progress = std::max(0.0f, a.progress - 8 / fps);
    }
  }
  if (stack && !meldY) {
    a.pose.z = offset;
    a.pose.y = 0;
  } else {
    a.pose.y = -offset;
    a.pose.z = 0;
  }
  a.pose.x = 0;
}

}  // namespace

void flightpose(TPileCard& card, const TPileCard& P0, const TPileCard& P1, float t, uint8_t kind) {
  TCardAnim& a = card.anim;
  TCardPose& o = a.pose;
  TTableLink& L = tableLink();
  const uint8_t game = currentGameKind();
  const TPlacement& A = P0.place.pos;
  const TPlacement& B = P1.place.pos;
  const int fp = a.fromPile, tp = a.toPile, fi = a.fromIndex, ti = a.toIndex;
  const int pc = L.playerCount();
  // 2.
  const PathFlags F = decode(a.pathStyle);
  o.off1 = o.off2 = 0;
  // 3. Time shapes.
  const float d = 0.15f;
  float s = t >= d ? (t - d) / (1 - d) : 0;
  if (kind == mkParabola) s = 4 * s * (1 - s);
  const float u = 1 - s;
  const float r = t < d / 2 ? 0 : t > 1 - d / 2 ? 1 : (t - d / 2) / (1 - d);
  if (kind == mkLift) {
    o.x = u * A.x + s * B.x, o.y = u * A.y + s * B.y, o.z = u * A.z + s * B.z;
    const float w = t < 0.1f ? 10 * t : t > 0.9f ? 10 * (1 - t) : 2 * (0.9f - t) * (t - 0.1f) + 1;
    o.z += 250 * w;
    o.x -= 30 * w;
  } else if (kind == mkArc) {
    o.x = u * A.x + s * B.x, o.y = u * A.y + s * B.y, o.z = u * A.z + s * B.z;
    const float h = s * (1 - s);
    o.z += 600 * h;
    if (L.phase() == 4) o.x += 400 * h;
  } else if (kind == mkFan) {
    const float w = 4 * s * (1 - s);
    o.x = u * A.x + s * B.x + fi * w * 24;
    o.y = u * A.y + s * B.y;
    o.z = (1 - w) * A.z + w * B.z;
  } else if (kind == mkHop) {
    const float w = 4 * s * (1 - s);
    o.x = (1 - w) * A.x + w * B.x, o.y = (1 - w) * A.y + w * B.y, o.z = (1 - w) * A.z + w * B.z;
  } else {
    o.x = u * A.x + s * B.x, o.y = u * A.y + s * B.y, o.z = u * A.z + s * B.z;
  }
  // 4. Effects.
  if (F.has(wWiggle) && t < 0.2f) o.x += 150 * std::sin(5 * kPi * t);
  if (F.has(wArc)) {
    if (game == gkCanasta && fp != 11) {
      o.z += 80 * s2(kPi * t);
    } else if (game == gkHearts && L.subPhase() == 0) {
      // no arc
    } else if (game == gkWar) {
      o.z += 280 * s2(kPi * t);
      o.z += t < 0.1f ? 50 * s2(5 * kPi * t) : t > 0.9f ? 50 - 50 * s2(5 * kPi * (t - 0.9f)) : 50;
    } else if (game == gkTolb && tp == 12 && fp != 11) {
      if (fp == 1) o.z += 850 * a.progress * a.progress * a.progress * s2(kPi * t);
    } else if (game == gkTolb && ti == 2) {
      o.z += 540 * s2(kPi * t);
    } else if (game == gkBlackjack) {
      o.z += 140 * s2(kPi * t);
    } else {
      o.z += 500 * s2(kPi * t);
    }
  }
  if (F.has(wSwingDip)) {
    o.z -= 150 * std::sin(2 * kPi * t);
    o.x -= 400 * (1 - t) * s2(kPi * t);
  }
  if (F.has(wLateDip) && t > 0.2f) o.z -= 150 * std::sin(2.5f * kPi * (t - 0.2f));
  if (F.has(wFastTurn)) {
    const float q = std::min(2 * s, 1.0f);
    o.a1 = (1 - q) * A.a1 + q * B.a1;
  } else {
    o.a1 = u * A.a1 + s * B.a1;
  }
  o.a2 = u * A.a2 + s * B.a2;
  o.a3 = u * A.a3 + s * B.a3;
  const bool heartsArc = game == gkHearts && F.has(wArc) && L.subPhase() == 0;
  if (heartsArc && fp >= 1 && fp <= pc) {
    // A card led from a hand: swung out in front of the player, then laid down.
    const float w1 = t < 0.7f ? sq(std::cos(kPi * t / 1.4f)) : 1;
    const float w2 = t < 0.3f ? 1 : t <= 0.9f ? sq(std::cos(kPi * (t - 0.3f) / 1.2f)) : 0;
    const float w3 = t < 0.5f ? sq(std::cos(kPi * t)) : 0;
    o.a2 = w1 * A.a2 + (1 - w1) * B.a2;
    o.a1 = w2 * A.a1 + (1 - w2) * B.a1;
    o.a3 = w2 * A.a3 + (1 - w2) * B.a3;
    o.x = w3 * A.x + (1 - w3) * B.x, o.y = w3 * A.y + (1 - w3) * B.y, o.z = w3 * A.z + (1 - w3) * B.z;
    if (t < 0.75f) o.x -= 100 * s2(kPi * t / 0.75f);
    if (t < 0.9f) o.x -= 80 * s2(kPi * t / 0.9f);
    if (t < 0.5f) o.z -= 100 * s2(2 * kPi * t);
    if (t > 0.5f) o.z += 30 * s2(2 * kPi * (t - 0.5f));
    if (t > 0.3f && t < 1) o.a1 += 30 * s2(kPi * (t - 0.3f) / 0.7f);
    if (t > 0.5f) {
      const float v = 1 - (t - 0.5f);
      auto blend = [&](float& val, float a0, float b0) { val = v * val + (1 - v) * ((1 - t) * a0 + t * b0); };
      blend(o.x, A.x, B.x), blend(o.y, A.y, B.y), blend(o.z, A.z, B.z);
      blend(o.a1, A.a1, B.a1), blend(o.a2, A.a2, B.a2), blend(o.a3, A.a3, B.a3);
    }
  } else if (heartsArc && fp > 6) {
    // A card taken back from a trick or extra pile.
    const float wa = t < 0.8f ? sq(std::cos(kPi * t / 1.6f)) : 0;
    const float wp = sq(std::cos(kPi * t / 2));
    o.a1 = wa * A.a1 + (1 - wa) * B.a1, o.a2 = wa * A.a2 + (1 - wa) * B.a2, o.a3 = wa * A.a3 + (1 - wa) * B.a3;
    o.x = wp * A.x + (1 - wp) * B.x, o.y = wp * A.y + (1 - wp) * B.y, o.z = wp * A.z + (1 - wp) * B.z;
    if (t < 0.7f) o.y -= 150 * s2(kPi * t / 0.7f);
    o.y -= 100 * s2(kPi * t);
    if (t < 0.8f) o.a1 += (fp == 7 || fp == 15 ? 30 : -30) * s2(kPi * t / 0.8f);
    if (t > 0.1f && t < 0.7f) o.a3 -= 40 * s2(kPi * (t - 0.1f) / 0.6f);
    if (t > 0.2f && t < 0.7f) o.a2 += 30 * s2(kPi * (t - 0.2f) / 0.5f);
    if (t > 0.3f) o.z -= 50 * s2(kPi * (t - 0.3f) / 0.7f);
    if (fp == 10 && L.heartsPassAcross()) {
      if (t < 0.4f) o.x -= 240 * s2(kPi * t / 0.4f);
    } else if (t > 0.2f && t < 0.8f) {
      o.x -= 80 * s2(kPi * (t - 0.2f) / 0.6f);
    }
  }
  if (game == gkBlackjack && F.has(wArc) && t > 0.12f) o.a2 -= 160 * (1 - t) * (t - 0.12f);
  if (game == gkTolb) {
    if (tp == 11 && (fp == 2 || fp == 3)) o.a3 += 180 * t;
    if (L.phase() == 7 && fp == 11 && tp == -1 && t < 0.7f) o.x -= 120 * std::sin(kPi * t / 0.7f);
  }
  // Bend and taper fade out after the start and back in before the target.
  o.taper = 1;
  o.bend = 0;
  o.sideways = P0.place.sideways;
  if (t < d) {
    o.taper = P0.place.taper * (d - t) / d;
    o.bend = P0.place.bend * (d - t) / d;
  } else if (t > 1 - d) {
    o.sideways = P1.place.sideways;
    o.taper = P1.place.taper * (t - 1 + d) / d;
    o.bend = P1.place.bend * (t - 1 + d) / d;
  }
  if (game == gkTolb && fp == 12 && tp >= 4 && tp <= 9) o.z += 60 * std::sin(kPi * t) * float(fi - 1);
  float turn = r;
  if (F.has(wThrown)) {
    const float q = std::min(1.8f * s, 1.0f);
    turn = q;
    o.a1 = lerp(A.a1, B.a1, q), o.a2 = lerp(A.a2, B.a2, q), o.a3 = lerp(A.a3, B.a3, q);
    if (t < 0.1f) o.a3 += 180;
    else if (t < 0.5f) o.a3 += 180 * (1 - (t - 0.1f) / 0.4f);
    if (t > 0.3f && t < 0.95f && fp != 16) o.a2 += 70 * std::sin(kPi * (t - 0.3f) / 0.65f);
    o.z += 75 * std::sin(kPi * t);
    if (t < 0.7f) o.z += 75 * std::sin(kPi * t / 0.7f);
    if (t > 0.3f) o.z -= 60 * std::sin(kPi * (t - 0.3f) / 0.7f);
    if (t > 0.65f) o.z -= 30 * std::sin(kPi * (t - 0.65f) / 0.35f);
    if (t > 0.4f) o.x -= 120 * std::sin(kPi * (t - 0.4f) / 0.6f);
    if (t < 0.4f) o.x -= 0.4f * A.x * std::sin(kPi * t / 0.4f);
    if (t < 0.9f) o.x -= 0.6f * A.x * std::sin(kPi * t / 0.9f);
    if (fp == 16 && game != gkSchwimmen) {
      o.z += 30 * fi * std::sin(kPi * t);
      if (t < 0.4f) o.y -= 120 * std::sin(kPi * t / 0.4f);
      if (t > 0.3f) o.y -= 100 * std::sin(kPi * (t - 0.3f) / 0.7f);
    } else {
      if (t > 0.1f && t < 0.4f) o.y -= 60 * std::sin(kPi * (t - 0.1f) / 0.6f);
      else if (t >= 0.4f && t < 0.7f) o.y -= 60;
      else if (t >= 0.7f) o.y -= 60 * std::sin(kPi * (t - 0.4f) / 0.6f);
      if (t <= 0.8f) o.y -= 120 * std::sin(kPi * t / 0.8f);
    }
    if (game == gkPoker && t > 0.666666f) o.y -= 120 * std::sin(3 * kPi * (t - 0.666666f));
    if (game == gkSchwimmen && fp == 11 && L.phase() == 4) o.x -= 400 * std::sin(kPi * t), o.y -= 120 * std::sin(kPi * t);
  }
  if (F.has(wTossed)) {
    if (6 * t < kPi) o.z += 50 * std::sin(6 * t), o.x -= 50 * std::sin(6 * t);
    if (t < 0.7f) o.z += 100 * t;
    else if (t < 0.9f) o.z += std::max(70 - 1400 * (t - 0.7f), -10.0f);
    else o.z += std::min((t - 0.9f) * 800 / 3 - 10, 0.0f);
    o.off1 -= t < 0.8f ? 800 * t : 640 - 3200 * (t - 0.8f);
    const float q = std::min(1.4f * s, 1.0f);
    turn = q;
    o.a1 = lerp(A.a1, B.a1, q), o.a2 = lerp(A.a2, B.a2, q), o.a3 = lerp(A.a3, B.a3, q);
  }
  const float flutterSign = F.has(wNegFlutter) ? -1.0f : 1.0f;
  if (F.has(wOff2)) {
    o.off2 -= 150 * std::sin(kPi * t);
    if (game == gkSchwimmen && ti == 4 && t > 0.3f) o.x -= 0.4f * B.x * std::sin(kPi * (t - 0.3f) / 0.7f);
    if (game == gkTolb && fp == 1 && tp == 11) {
      if (t > 0.3f) o.a3 -= 180 * (t - 0.3f) / 0.7f, o.y -= 80 * std::sin(kPi * t);
      if (t < 0.6f) o.z -= 80 * std::sin(kPi * t / 0.6f);
    }
  }
  if (F.has(wOff1)) {
    const float g = t < d ? t : t <= 1 - d ? d + (d - t) * d / (1 - 2 * d) : 0;
    o.off1 = -3200 * g;
  }
  if (F.has(wSpin3)) o.a3 -= 360 * turn;
  if (F.has(wSpin2)) o.a2 += 360 * turn;
  if (F.has(wSpin1)) o.a1 -= 360 * turn;
  const bool flutter = F.has(wFlutterSide) || F.has(wFlutterUp);
  if (flutter && t > 0.15f && t < 0.85f) {
    o.bend += flutterSign * 8 * a.jitter * std::sin(10 * kPi * (t - 0.15f) / 7);
    if (F.has(wFlutterSide)) o.sideways = 1;
    if (F.has(wFlutterUp)) o.sideways = 0;
    o.taper = 0;
  }
  // 5. Kind finish.
  if (kind == mkShift) {
    const float tc = std::clamp(t, 0.0f, 1.0f);
    o.bend = (1 - tc) * P0.place.bend + tc * P1.place.bend;
    o.sideways = P0.place.sideways;
    o.taper = P0.place.taper;
    o.off2 = 0;
  } else if (kind == mkParabola) {
    o.bend = 20 * t * (1 - t);
    if (game == gkWar) o.bend = 0, o.z += 50 * s2(kPi * t);
  } else if (kind == mkDraw || kind == mkGather || kind == mkStockTurn) {
    // unchanged
  } else if (!flutter) {
    o.bend = P1.place.bend;
    o.taper = P1.place.taper;
    o.sideways = P1.place.sideways;
  }
}

void animatecard(TPileCard& card) {
  TCardAnim& a = card.anim;
  // 1.
  if (!a.moving) return;
  // 2. In the meld view cards reach and leave the melds faster.
  float t = a.progress;
  if (isMeldView() && a.flightMode != 1) {
    if (a.toPile == 12) t = std::min(1.5f * a.progress, 1.0f);
    else if (a.fromPile == 12) t = std::max(1.5f * a.progress - 0.5f, 0.0f);
  }
  // 3.
  if (a.flightMode == 5) {
    shuffleStep(card);
  } else if (a.flightMode == 2 || a.flightMode == 3 || a.flightMode == 6) {
    const uint8_t kind = queueKind(a);
    // 1. Source and target records.
    const TLandingCard P0 = frameStartRecord(card);
    // The pose reads only the placements of the source and target records,
    // which the timing below leaves alone; so the records are fetched only
    // when a pose is computed.
    const auto pose = [&] {
      TPileCard P1;
      if (a.flightMode == 6) {
        const int p = std::abs(a.fromPile);
        P1 = pileCardAt(pileAt(-p), a.fromIndex);
      } else {
        const int tp = (a.toPile == a.fromPile && a.toPile != 11) ? -a.toPile : a.toPile;
        getcardrec(tp, a.toIndex, 1, P1);
      }
      TPileCard src;
      getcardrec(a.fromPile, a.fromIndex, 0, src);
      flightpose(card, src, P1, t, kind);
    };
    // An instant flight (headless play) usually lands in this very frame; its
    // pose in flight is then never seen, and is computed only when it stays.
    const bool instant = tableLink().instantFlights;
    const float progressBefore = a.progress;
    if (!instant) pose();
    // 6. Timing.
    if (a.startDelay > 0) a.startDelay -= frameFactor * delaySpeed(a);
    if (a.startDelay <= 0) {
      a.started = 1;
      a.progress = std::min(1.0f, a.progress + frameFactor * a.speed);
    }
    if (a.progress > 0.99999f && a.holdAtTarget > 0) {
      a.holdAtTarget = std::max(0.0f, a.holdAtTarget - frameFactor * a.speed);
      a.progress = 0.99998f;
    }
    if (instant && !(a.progress > 0.99999f)) {
      const float progressNow = a.progress;
      a.progress = progressBefore;  // the pose is the one of the frame's start
      pose();
      a.progress = progressNow;
    }
    // 7. Landing.
    if (a.progress > 0.99999f) {
      if (!a.landed) {
        a.landed = 1;
        recordLanded(a, kind);
      }
      a.progress = 1;
      a.moving = 0;
      landcard(a, P0);
    }
  }
  if (a.flightMode == 1) liftStep(card);
}

float heldCardLift() { return tableLink().checkBox4() ? 1.0f : 40.0f; }

// Schwimmen's hand lies low with the answer row just above it: a card risen
// the whole way went with its index under the row's buttons.
float handCardLift() { return currentGameKind() == gkSchwimmen ? heldCardLift() / 5 : heldCardLift(); }

void startflip(uint8_t animKind, int pile, int index) {
  TTableLink& L = tableLink();
  if (pile == 0 || std::abs(pile) > kPileCount) return;
  // 1.
  if (currentGameKind() == gkSchnapsen && animKind == 1 && index == L.pickPrevHover() && !L.marriageShown())
    L.schnapsenMarriage(2, 0);
  // 2.
  if (index == 0) index = pileAt(pile).count;
  if (index < 1 || index > kPileCapacity) return;
  TCardAnim& a = pileCardAt(pileAt(pile), index).anim;
  // 3.
  if (animKind == 1 && !a.moving) return;
  // 4.
  a.fromPile = a.toPile = pile;
  a.fromIndex = a.toIndex = index;
  a.moving = 1;
  notePileMotion(pile, index);
  a.flightMode = 1;
  a.speed = 3.0f;
  // 5.
  if (animKind == 0) {
    a.progress = 0;
    a.pose = TCardPose{};
    a.variant = 0;
  }
  // 6.
  a.animKind = animKind;
}

void startslide(const TPlacement& target, int pile, float value) {
  if (pile < 1 || pile > kPileCount) return;
  TSpieler& p = pileAt(pile);
  TTableLink& L = tableLink();
  p.shownPlacement = p.homePlacement;
  p.slide.target = target;
  p.slide.value = value;
  p.slide.speed = (currentGameKind() == gkTolb && tlCamTop()) ? 3000.0f : L.cardSpeed();
  if (L.instantFlights) p.slide.speed = kInstantSpeed;
  p.slide.state = 2;
  p.slide.progress = 0;
  p.slide.startTick = static_cast<int32_t>(kt::getTickCount());
  p.slide.active = 1;
}

void slideupdate(int pile) {
  if (pile < 1 || pile > kPileCount) return;
  TSpieler& p = pileAt(pile);
  TPileSlide& s = p.slide;
  if (s.active && s.progress < 0.99999f) {
    s.progress = std::min(1.0f, s.progress + frameFactor * s.speed);
    const float w = s.progress;
    const TPlacement& h = p.homePlacement;
    const TPlacement& g = s.target;
    p.shownPlacement = TPlacement{(1 - w) * h.x + w * g.x,   (1 - w) * h.y + w * g.y,   (1 - w) * h.z + w * g.z,
                                  (1 - w) * h.a1 + w * g.a1, (1 - w) * h.a2 + w * g.a2, (1 - w) * h.a3 + w * g.a3};
  } else {
    if (s.active) {
      s.active = 0;
      p.homePlacement = p.shownPlacement;
    } else if (tableLink().placementsUnseen) {
      // At rest and never drawn: the shown place is only read by the drawing.
      return;
    }
    p.shownPlacement = p.homePlacement;
  }
  TSpieler& sh = pileAt(-pile);
  sh.homePlacement = p.homePlacement;
  sh.shownPlacement = p.shownPlacement;
}

void animtick() {
  TTableLink& L = tableLink();
  const uint8_t game = currentGameKind();
  // 1.
  const int32_t now = static_cast<int32_t>(kt::getTickCount());
  frameTime = kt::tickDiff(now, lastTick);
  lastTick = now;
  // 2.
  const float fps = L.frameRate() > 0 ? L.frameRate() : 60.0f;
  frameFactor = (1 / fps) / 10;
  snapshotFlyingCodes();
  // 3.
  if (game == gkTolb) L.chipTick();
  if (game == gkPoker || game == gkBlackjack) {
    L.chipTick();
  } else if (!L.placementsUnseen) {
    // The spin only turns a highlighted card in the picture.
    float& spin = L.spinAngle();
    spin += 30 / fps;
    if (spin > 360) spin = 0;
  }
  // 4.
  if (k12.layoffPending && k12.refPile != 0 && std::abs(k12.refPile) <= kPileCount && k12.refSlot >= 1 &&
      k12.refSlot <= kPileCapacity)
    k12.layoffProgress += frameFactor * pileCardAt(pileAt(k12.refPile), k12.refSlot).anim.speed;
  // 5. Seat piles, real and shadow. The bound is taken once per pile, so a
  // landing that lowers the count does not hide the cards above it this frame.
  const int pc = L.playerCount();
  const int seats = std::min(kPileCount, (game == gkHearts || game == gkWar) ? pc + 6 : pc);
  const int last = std::min(kPileCount, game == gkWar ? pc + 14 : centrePileCount + 10);
  // An unseen instant table with none of the piles below noted as moving, no
  // flight queued and no pile sliding has nothing to visit: most headless
  // frames end here. (Piles outside the two ranges stay noted unvisited.)
  const uint32_t visited = (seats >= 1 ? ((2u << seats) - 2u) : 0u) | (last >= 11 ? ((2u << last) - (1u << 11)) : 0u);
  if (L.instantFlights && L.placementsUnseen && (pileMotion.noted & visited) == 0 && moveCount == 0 &&
      !anySlideActive(seats, last))
    return;
  int bound[kPileCount] = {}, shadowBound[kPileCount] = {};
  const bool skipSeats = L.fastSimulation() && L.pokerTableHold();
  // On an unseen table a pile at rest has nothing to slide (slideupdate
  // returns at once), so the call is left out for it.
  const bool unseen = L.placementsUnseen;
  const auto slide = [unseen](int p) {
    if (!unseen || pileAt(p).slide.active) slideupdate(p);
  };
  // Where flights land at once, most frames find every card at rest: only
  // the piles noted as possibly moving are visited. A visited pile stays
  // noted while a card of it still moves or may move above its count.
  const bool notedOnly = L.instantFlights;
  const auto visit = [notedOnly](int p, int n, bool withShadow, auto&& visitSlots) {
    if (!notedOnly) {
      visitSlots();
      return;
    }
    if (!(pileMotion.noted >> p & 1u)) return;
    const int top = pileMotion.top[p];
    pileMotion.noted &= ~(1u << p);
    pileMotion.top[p] = 0;
    if (visitSlots()) notePileMotion(p, n);
    // A card above the count moves on once the count grows past it: the pile
    // stays noted up to the highest such card still moving, and no further,
    // so a hand that played its cards drops out once they have landed.
    for (int i = std::min(top, kPileCapacity); i > n; --i)
      if (pileCardAt(pileAt(p), i).anim.moving || (withShadow && pileCardAt(pileAt(-p), i).anim.moving)) {
        notePileMotion(p, i);
        break;
      }
  };
  if (!skipSeats) {
    for (int p = 1; p <= seats; ++p) {
      slide(p);
      TSpieler& real = pileAt(p);
      TSpieler& shadow = pileAt(-p);
      const int n = std::min(real.count, kPileCapacity);
      bound[p - 1] = shadowBound[p - 1] = n;
      // Most cards are at rest: only the moving ones are animated.
      visit(p, n, true, [&] {
        bool moving = false;
        for (int i = 1; i <= n; ++i) {
          if (TPileCard& c = pileCardAt(real, i); c.anim.moving) animatecard(c), moving |= c.anim.moving != 0;
          if (TPileCard& c = pileCardAt(shadow, i); c.anim.moving) animatecard(c), moving |= c.anim.moving != 0;
        }
        return moving;
      });
    }
  }
  // 6. Centre piles; their shadow slots are never animated.
  for (int p = 11; p <= last; ++p) {
    slide(p);
    TSpieler& real = pileAt(p);
    const int n = std::min(real.count, kPileCapacity);
    bound[p - 1] = n;
    visit(p, n, false, [&] {
      bool moving = false;
      for (int i = 1; i <= n; ++i)
        if (TPileCard& c = pileCardAt(real, i); c.anim.moving) animatecard(c), moving |= c.anim.moving != 0;
      return moving;
    });
  }
  // 7. A queued flight whose slot lay outside the visited range (its pile's
  // count fell below it, or its pile is not visited at all) still moves, so a
  // game never waits for a card that no frame animates.
  if (skipSeats) return;
  int strandedPile[kMoveQueueCapacity], strandedSlot[kMoveQueueCapacity], ns = 0;
  for (int j = 1; j <= moveCount; ++j) {
    const TMoveQueueEntry& e = queueAt(j);
    const int b = e.fromPile > 0 ? bound[e.fromPile - 1] : shadowBound[-e.fromPile - 1];
    if (e.fromIndex > b) strandedPile[ns] = e.fromPile, strandedSlot[ns++] = e.fromIndex;
  }
  for (int j = 0; j < ns; ++j) animatecard(pileCardAt(pileAt(strandedPile[j]), strandedSlot[j]));
}
