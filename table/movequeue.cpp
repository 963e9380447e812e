#include "table/movequeue.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/cardhooks.h"
#include "platform/rng.h"
#include "table/layout.h"
#include "table/tablehooks.h"

TMoveQueueEntry moveQueue[kMoveQueueCapacity];
int32_t moveCount = 0;
TLandedMoves landedMoves;

namespace {


// The speed that makes every flight land in the frame it starts (headless).
constexpr float kInstantSpeed = 1.0e7f;

float rnd() { return static_cast<float>(kt::cosmeticRandom().unit()); }

bool validPile(int p) { return p != 0 && p >= -kPileCount && p <= kPileCount; }
bool validSlot(int i) { return i >= 1 && i <= kPileCapacity; }

std::string moveText(int fp, int fi, int tp, int ti) {
  return std::to_string(fp) + "." + std::to_string(fi) + ":spi" + std::to_string(tp) + "." + std::to_string(ti);
}

// Path style and jitter of a new flight (the weights are decoded by the animation).
void choosePath(TCardAnim& a, int fp, int tp, bool styled, TMoveKind kind, int variant) {
  const uint8_t game = currentGameKind();
  const TTableLink& L = tableLink();
  const int pc = L.playerCount();
  int style = 0;
  auto variation = [&] {
    if (rnd() < 0.5f) style += 0x80;
    if (rnd() < 0.5f) style += 1;
    a.jitter = rnd();
  };
  switch (kind) {
    case mkInstant:
      style = 0x2020;
      a.speed = 1.0f;
      break;
    case mkReveal:
      if (variant == 0) {
        style = 0x2021;
        variation();
      } else {
        style = 0x12121;
        a.jitter = 0.5f;
      }
      if (game == gkSchnapsen && tp == 11) style = 0x12141;
      break;
    case mkKind16: style = 0x12241; break;
    case mkCollect: style = (game == gkTolb && fp == 12 && tp == 7 && !tlCamTop()) ? 0x2120 : 0x2020; break;
    case mkKind15:
    case mkParabola:
    case mkHop:
    case mkFan:
    case mkArc:
    case mkLift: style = 0; break;
    case mkStockTurn: style = 0x2020; break;
    case mkGather:
      style = tp == 11 ? 0x13331 : 0x3231;
      if (variant == 0) variation();
      else a.jitter = 0.5f;
      break;
    case mkDraw:
      if (game == gkWar) {
        style = 0x2020;
      } else {
        const bool fromTrick = (fp >= 7 && fp <= 10) || (fp >= 15 && fp <= pc + 14);
        if (fromTrick) {
          if (game == gkHearts && L.subPhase() == 0) style = tp == -1 ? 0x101 : 0x2020;
          else style = (fp == 7 || fp == 15) ? 0xd08 : 0x60;
        } else {
          style = tp == -1 ? 0xd09 : 0x201;
        }
        if (variant == 0) {
          variation();
          a.jitter = 1.0f;
        } else {
          a.jitter = 0.8f;
          a.variant = variant;
          style += 1;
        }
        if (game == gkSchwimmen && L.phase() == 4 && L.stepState() == 4 && fp == 16) style = tp == -1 ? 0 : 0x1230;
      }
      if (game == gkBlackjack) style = 0x2021;
      break;
    default:
      if (!styled) {
        style = 0;
        break;
      }
      if (game == gkHearts && ((tp >= 8 && tp <= pc + 6) || (tp >= 15 && tp <= pc + 14))) {
        style = 0x2020;
      } else if (tp == 11) {
        if (fp == 1) style = 0x161;
        else if (game == gkTolb && tlCamTop() && fp == 2) style = 0x8889;
        else style = 0x8c89;
      } else if (fp == 1) {
        style = game == gkCanasta ? 0x50b1 : 0x3091;
        a.jitter = rnd();
      } else {
        style = game == gkTolb ? (pileAt(12).count == 0 ? 0x1471 : 0x94f1) : 0x1471;
        a.drawStyle = 1;
        variation();
      }
      if (game == gkSchwimmen && L.phase() == 4 && L.stepState() == 4 && tp != 11) {
        a.startDelay = 0.05f;
        a.jitter = 0;
        if (fp != 1) a.drawStyle = 1;
      }
      break;
  }
  a.pathStyle = style;
}

// Takes entry n out of the queue; later entries move up and their cards learn
// their new numbers.
void dropEntry(int n) {
  for (int j = n; j < moveCount; ++j) {
    queueAt(j) = queueAt(j + 1);
    const TMoveQueueEntry& m = queueAt(j);
    if (validPile(m.fromPile) && validSlot(m.fromIndex)) pileCardAt(pileAt(m.fromPile), m.fromIndex).anim.queueEntry = j;
  }
  --moveCount;
}

// The queue entry of a card that is still in flight, 0 when it has none.
int flightEntry(const TCardAnim& a, int fp, int fi) {
  if (!a.moving || a.flightMode == 1 || a.queueEntry < 1 || a.queueEntry > moveCount) return 0;
  const TMoveQueueEntry& e = queueAt(a.queueEntry);
  return e.fromPile == fp && e.fromIndex == fi ? a.queueEntry : 0;
}

}  // namespace

bool movecard(int fp, int fi, int tp, int ti, bool styled, uint8_t flightMode, TMoveKind kind, float startDelay,
              int variant, float holdAtTarget) {
  TTableLink& L = tableLink();
  // Refused moves leave every slot and the animation state as they were.
  if (!validPile(fp) || !validSlot(fi) || !validPile(tp) || !validSlot(ti)) {
    tableLog("Fehler 0: movecard from zero index at spi" + moveText(fp, fi, tp, ti));
    return false;
  }
  // A card sent off again while it flies keeps one entry: the new flight
  // replaces the old one, which would otherwise wait for a landing forever.
  const int previous = flightEntry(pileCardAt(pileAt(fp), fi).anim, fp, fi);
  if (moveCount >= kMoveQueueCapacity && !previous) {
    tableLog("Fehler 0: movecard queue full at spi" + moveText(fp, fi, tp, ti));
    return false;
  }
  const uint8_t game = currentGameKind();

  // 1. Blackjack and War prepare the target slot's turned placement.
  if (game == gkBlackjack || game == gkWar) {
    const bool up = game == gkBlackjack ? L.blackjackCardFaceUp(tp, ti) : L.warCardFaceUp(tp, ti);
    placecards(tp, ti, 1, up ? 3 : 2, flightMode, fi);
  }
  // 2. A card flying into the deck lands on the stack.
  if (tp == 11 && !(kind == mkShift && fp == 11)) {
    TPileCard& target = pileCardAt(pileAt(11), ti);
    target.anim.animKind = 3;
    target.anim.pose.z = 0;
    target.place.pos.z = blackjackcardscale(ti);
    target.place.pos.a1 = 180;
    target.place.pos.a3 = 20;
    target.place.sideways = 0;
    target.place.taper = 0;
    target.place.bend = 0;
  }
  // 4.
  L.setAStatus(asAnimation);
  // 5. The card's record is changed in its slot: nothing below writes to
  // that slot otherwise, and copying the whole record out and back cost more
  // than the move itself.
  TPileCard& rec = pileCardAt(pileAt(fp), fi);
  // 6. The card to match follows the table pile.
  if (tp == 12) {
    TSpieler& p14 = pileAt(14);
    p14.count = 1;
    pileCardAt(p14, 1).code.t = rec.code.t;
    pileCardAt(p14, 1).code.f = rec.code.f;
  }
  // 7.
  if (previous) dropEntry(previous);
  ++moveCount;
  queueAt(moveCount) = TMoveQueueEntry{kind, {}, fp, fi, tp, ti};
  // 8. Drawing one of the top two cards of a centre stack.
  if (fp >= 11 && fp <= 13 && tp != fp && tp != -fp) {
    const int c = pileAt(fp).count;
    if (fi == c || fi == c - 1) L.playEffect(12, fp, fi);
  }
  // 9. The animation block.
  const bool wasMoving = rec.anim.moving != 0;
  TCardAnim& a = rec.anim;
  a.animKind = 3;
  a.flightMode = flightMode;
  a.toPile = tp;
  a.toIndex = ti;
  // An instant flight gets its own speed below, whatever the settings say.
  if (!L.instantFlights) {
    a.speed = L.cardSpeed();
    if (game == gkCanasta && (fp == 1 || fp == 11 || fp == 13) && tp == -1 && L.phase() != 1 && L.stepState() == 1)
      a.speed *= 0.7f;
    if (L.pokerFast()) a.speed *= L.pokerFastFactor();
    if (tp >= 7 && tp <= 10) a.speed *= 0.8f;
  }
  a.progress = 0;
  a.landed = 0;
  a.started = 0;
  a.drawStyle = 0;
  a.variant = variant == -1 ? -1 : 0;
  a.startDelay = startDelay;
  a.holdAtTarget = holdAtTarget;
  a.queueEntry = moveCount;
  a.jitter = 0;
  choosePath(a, fp, tp, styled, kind, variant);
  if (L.instantFlights) a.speed = kInstantSpeed;
  // 10. A card taken over in mid-animation starts where it is shown.
  if (wasMoving) {
    rec.place.pos.x += a.pose.x;
    rec.place.pos.y += a.pose.y;
    rec.place.pos.z += a.pose.z;
  }
  // 11.
  a.moving = 1;
  notePileMotion(fp, fi);
  a.fromPile = fp;
  a.fromIndex = fi;
  return true;
}

float startDelayForSeconds(float seconds, float least) {
  const TTableLink& L = tableLink();
  if (L.instantFlights || !L.cardSpeed) return least;
  // A flight at speed v takes 10 / v seconds.
  return std::max(least, seconds * L.cardSpeed() / 10.0f);
}

bool movecardmark(int fp, int fi, int tp, int ti, bool styled, uint8_t flightMode, TMoveKind kind, float startDelay,
                  int variant) {
  const bool ok = movecard(fp, fi, tp, ti, styled, flightMode, kind, startDelay, variant, 0);
  if (ok) tableLink().setWait(fp, fi, tableLink().cardsMoving());
  return ok;
}

void finishmove(int n) {
  if (n < 1 || n > moveCount) return;
  TTableLink& L = tableLink();
  const uint8_t game = currentGameKind();
  const TMoveQueueEntry e = queueAt(n);
  // 1. Landing sound.
  if (e.toPile >= 7 && e.toPile != e.fromPile) {
    bool sound = true;
    if (game == gkSchwimmen && (e.fromPile == 15 || e.toPile == 15))
      sound = e.toIndex == 1 || e.toIndex == 4 || e.toIndex == 5;
    if (game == gkBlackjack) {
      if (e.fromPile == 13 || e.toPile == 13) sound = false;
      else if (e.toPile == 11) sound = e.toIndex == 1 || e.toIndex == 3;
    }
    if (sound) L.playEffect(10, e.toPile, e.toIndex);
  }
  // 2. + 3.
  if (validPile(e.fromPile) && validSlot(e.fromIndex)) {
    TPileCard& src = pileCardAt(pileAt(e.fromPile), e.fromIndex);
    L.setLastMove(src.code, e.toPile, e.toIndex, e.fromPile, e.fromIndex);
    src.anim.moving = 0;
    src.anim.pathStyle = 0;
    src.anim.drawStyle = 0;
  }
  // 4. The queue stays dense; every later card learns its new entry number.
  dropEntry(n);
}

void recordLanded(const TCardAnim& a, uint8_t kind) {
  if (landedMoves.count >= kMoveQueueCapacity) {
    tableLog("Fehler: landed move list full, move " + moveText(a.fromPile, a.fromIndex, a.toPile, a.toIndex) +
             " not reported");
    return;
  }
  TLandedMove& m = landedMoves.moves[landedMoves.count++];
  m.fromPile = std::abs(a.fromPile);
  m.toPile = std::abs(a.toPile);
  m.fromIndex = a.fromIndex;
  m.toIndex = a.toIndex;
  m.kind = kind;
}

bool takeNewestLanded(TLandedMove& out) {
  if (landedMoves.count <= 0) return false;
  out = landedMoves.moves[--landedMoves.count];
  return true;
}

void handOffLandedMoves() {
  TLandedMove m;
  while (moveCount == 0 && takeNewestLanded(m)) tableLink().cardDone(m.fromPile, m.toPile, m.fromIndex, m.toIndex, m.kind);
}

void clearMoveQueue() { moveCount = 0; }
