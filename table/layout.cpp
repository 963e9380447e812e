#include "table/layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "core/cardhooks.h"
#include "core/pilecopy.h"
#include "platform/rng.h"
#include "table/cardops.h"
#include "table/tablehooks.h"

int32_t centrePileCount = 6;

namespace {

constexpr float kPi = 3.14159f;


float rnd() { return static_cast<float>(kt::cosmeticRandom().unit()); }

std::array<TKindLayout, kGameKindCount> g_kindLayouts{};

// The placements of the kind being played (its base game's for a variant).
const TKindLayout& playedLayout() {
  static const TKindLayout kNone{};
  const int kind = currentGameKind();
  return kind >= 0 && kind < kGameKindCount ? g_kindLayouts[size_t(runningKind(kind))] : kNone;
}

}  // namespace

void registerKindLayout(int kind, const TKindLayout& layout) {
  if (kind >= 0 && kind < kGameKindCount) g_kindLayouts[size_t(runningKind(kind))] = layout;
}

// Halves go to the even neighbour, whatever the processor's rounding mode,
// without switching the mode (layouts are computed at every deal).
float nearestEven(float v) {
  const float low = std::floor(v);
  const float rest = v - low;
  // Without a branch on the common cases: the layout rounds thousands of
  // random values per deal, and a branch on them is mispredicted half the time.
  // The compiler turns a plain comparison into that branch, so the step up is
  // selected by a mask.
#if defined(__SSE2__)
  const __m128 up = _mm_and_ps(_mm_cmpgt_ss(_mm_set_ss(rest), _mm_set_ss(0.5f)), _mm_set_ss(1.0f));
  float r = low + _mm_cvtss_f32(up);
#else
  float r = low + static_cast<float>(rest > 0.5f);
#endif
  if (rest == 0.5f) [[unlikely]] r = std::fmod(low, 2.0f) == 0 ? low : low + 1;
  return r == 0 ? std::copysign(0.0f, v) : r;
}

TSeatClass seatclass(int seat) {
  const int n = tlPlayerCount();
  if (n < 3) return scMiddle;
  if (seat == 2) return scLeft;
  if (seat == n) return scRight;
  if (n > 4 && seat == 3) return scLeftInner;
  if (n > 4 && seat == n - 1) return scRightInner;
  return scMiddle;
}

float blackjackcardscale(int n) {
  if (const TKindLayout& own = playedLayout(); own.deckHeight) return own.deckHeight(n);
  return 2.0f * n;
}

void clearplacement(TCardPlacement& cp) {
  cp.pos = TPlacement{};
  cp.sideways = 0;
  cp.pad0[0] = cp.pad0[1] = cp.pad0[2] = 0;
  cp.taper = 0;
  cp.bend = 0;
  for (float& v : cp.moveValues) v = 0;
}

void handfan(const TSpieler& pile, int i, TCardPlacement& out, float n) {
  const int seat = pile.role;
  const bool top = tlCamTop(), side = tlCamSide();
  const TKindLayout& own = playedLayout();
  TPlacement& p = out.pos;

  // 1. -1 for the first card, +1 for the last.
  float u = n != 1 ? ((float(i - 1) / (n - 1)) - 0.5f) * 2 : 0;
  if (own.fanSpread) u = own.fanSpread(seat, u);
  // 2. Short hands are spread less.
  if (n == 1) u = 0.3f;
  else if (n == 3) u *= 0.8f;
  else if (n == 2) u *= 0.5f;
  // 3.
  if (own.fanShift) u = own.fanShift(seat, u);
  if (seat > 1) u *= 0.5f;
  // 4.
  p.a3 = -25 * u;
  p.a2 = -29 * u;
  p.a1 = u > 0 ? 12 * u : 5 * u;
  p.x = 120 * u;
  // 5.
  const float c = std::cos(0.8f * kPi * u);
  p.y = -5 * c;
  p.z = -c + (n / 5 + 0.2f) * 25 * u;
  if (u > 0) p.z += 60 * u * u;
  else if (u < 0) p.z += 16 * u * u;
  out.sideways = 1;
  out.taper = 0.4f;
  out.bend = 6;
  // 6. The game's own fan.
  if (own.fanShape) u = own.fanShape(pile, n, u, out);
  // 7. Top view: the other hands lean back so their faces show.
  if (top && seat > 1) {
    p.a1 = 40;
    if (own.leanBack) {
      p.a1 = 0;
      out.bend *= 0.8f;
      p.a2 *= 0.2f;
      p.a3 = -50 * u;
      p.y = -80 * std::cos(kPi * u / 2);
    }
  }
  // 8.
  if ((side || own.leanAlways) && seat > 1) {
    if (own.leanBack) {
      p.a1 = 0;
      out.bend *= 0.8f;
      p.a2 *= 0.3f;
      p.x *= 0.5f;
      p.a3 = -50 * u;
      p.y = side ? -80 * std::cos(kPi * u / 2) : -40;
    }
  }
  // 9. The game's own touches.
  if (own.fanPose) own.fanPose(pile, i, n, u, out);
}

void pilenudge(TSpieler& pile) {
  if (const TKindLayout& own = playedLayout(); own.nudge) own.nudge(pile);
}

void seatplacement(TSpieler& pile, bool alternate, float fanCount) {
  const int s = pile.role;
  const int n = tlPlayerCount();
  const bool top = tlCamTop();
  const TKindLayout& own = playedLayout();
  const bool meld = own.meldTable, four = own.fourHandArc;
  TPlacement& h = pile.homePlacement;

  if (s >= 2) {
    // 1. The arc parameter: -1 at the local player's left, +1 at the last seat.
    float t = n != 2 ? ((float(s - 2) / float(n - 2)) - 0.5f) * 2 : 0;
    if (meld) {
      // 2.
      if (own.meldArc) t = own.meldArc(t, alternate);
      if (n == 2) t = 0;
      else if (n == 3) t *= 0.8f;
      else if (n == 4) t *= 0.9f;
    } else {
      // 3.
      if (n <= 2) t = 0;
      t *= 0.98f;
      if (n == 3) t *= 0.8f;
      else if (n == 4) t *= 0.9f;
      if (own.seatArc) t = own.seatArc(n, t);
    }
    // 4.
    h.a1 = 9;
    if (alternate) t -= 0.13f;
    h.a2 = 180 - 70 * t;
    h.a3 = 0;
    if (meld) {
      // 5.
      t *= 0.98f;
      const float k = 1.3f;
      h.x = (1050 * std::sin(t) - 90 * t * t - 300 * t) * k + 770;
      h.z = (-1100 * std::cos(t) + 120 * t) * k - 160;
      h.y = 155;
      if (top) {
        h.z = (-1100 * std::cos(t) + 135 * t) * k - 160;
        h.a2 = 175 - 100 * t;
        h.x = 30 + nearestEven(0.9f * h.x);
        h.z += 270;
      }
    } else {
      // 6.
      if (four) {
        h.a2 = 180 - 90 * t;
        t -= 0.06f;
      }
      h.x = (four ? 1155 : 1050) * std::sin(t) + 770 - 90 * t * t - 300 * t;
      h.z = -160 - 1100 * std::cos(t) + 120 * t;
      h.y = 125;
      // 7. The game's corrections.
      if (own.seatAdjust) own.seatAdjust(s, h);
    }
    // 8. The other hands turn toward the viewer.
    if (own.seatHome) own.seatHome(s, h);
    else if (own.seatTurn != 1 || own.seatTurnShift != 0) h.a2 = own.seatTurn * h.a2 + own.seatTurnShift;
    // The top view looks down from above the near rim: the far seats come
    // nearer, or their hands would lie beyond the picture's upper edge.
    if (top) h.z += 380;
  } else {
    // Seat 1, in front of the viewer.
    h = meld ? TPlacement{510, 205, 345, -20, 10, 1} : TPlacement{470, 230, 345, -20, 10, 1};
    if (top) {
      h.y = -20;
      h.a1 = -42;
      h.z = meld ? 240 : 250;
    }
    if (own.frontHome) own.frontHome(h);
  }

  // Cards of the seat.
  if (own.seatCards) {
    own.seatCards(pile, alternate, fanCount);
  } else if (!tableLink().placementsUnseen) {
    for (int i = 1; i <= pile.count && i <= kPileCapacity; ++i) {
      TCardPlacement tmp = pileCardAt(pile, i).place;
      handfan(pile, i, tmp, fanCount);
      TCardPlacement& cp = pileCardAt(pile, i).place;
      cp.pos = tmp.pos;
      cp.sideways = tmp.sideways;
      cp.taper = tmp.taper;
      cp.bend = tmp.bend;
    }
  }
  if (own.handCards) own.handCards(pile, alternate, fanCount);
  pilenudge(pile);
}

void getseatpos(int /*ignored*/, int seat, TPlacement& out) {
  const bool top = tlCamTop();
  if (seat < 1 || seat > kPileCount) return;
  out = pileAt(seat).homePlacement;
  const TKindLayout& own = playedLayout();
  if (own.openSeat) {
    own.openSeat(seat, out);
    return;
  }
  static TSpieler copy;  // 32 KB: kept off the stack
  copyPileInUse(copy, pileAt(seat));
  seatplacement(copy, true, float(copy.count));
  out = copy.homePlacement;
  out.x -= 120;
  if (top) {
    out.a2 = (out.a2 - 180) / 2;
    out.a1 -= 10;
    switch (seatclass(seat)) {
      case scLeft:
        out.x += 180, out.a2 -= 25, out.a1 -= 10;
        if (tableLink().wideScreen()) out.x -= 110;
        break;
      case scRight:
        out.x -= 180, out.a2 += 30, out.a1 -= 10;
        if (tableLink().wideScreen()) out.x += 110;
        break;
      case scLeftInner: out.x -= 100, out.z -= 100; break;
      case scRightInner: out.x += 100, out.z -= 100; break;
      default: break;
    }
  } else {
    out.a2 = (out.a2 - 180) / 2;
  }
  if (own.openSeatShift) own.openSeatShift(seat, out);
}

void placecards(int pileNo, int start, int count, int mode, int which, int /*ignored*/) {
  if (pileNo == 0 || pileNo < -kPileCount || pileNo > kPileCount) return;
  if (start < 1 || count < 0 || start + count - 1 > kPileCapacity) return;
  if (const TKindLayout& own = playedLayout(); own.placeCards && own.placeCards(pileNo, start, count, mode, which))
    return;
  if (pileNo > tlPlayerCount()) return;
  if (which == 6) {
    // Blackjack: the turned copies in the shadow pile.
    const int p = std::abs(pileNo);
    const TSpieler& real = pileAt(p);
    for (int j = start; j < start + count; ++j) {
      const int slot = j;
      TCardPlacement& cp = pileCardAt(pileAt(-p), slot).place;
      cp = pileCardAt(real, slot).place;
      // A card still face down turns over in its place. In "17 und 4" it
      // took the place of the card mirrored in the run, which lay there
      // already: the two hid each other.
      if (!tableLink().blackjackCardFaceUp(p, slot)) {
        cp.pos.a2 += 180, cp.pos.z += 120, cp.sideways = 0;
      } else if (p == 1) {
        cp.pos.z += 250, cp.sideways = 0, cp.bend = 1.5f;
      } else {
        cp.pos.a3 += 30, cp.pos.a1 += 30, cp.pos.z += 120, cp.pos.y += 400, cp.sideways = 0, cp.bend = 1.5f;
      }
    }
    return;
  }
  // j is the card's slot in the pile, not its place in the run: the deal
  // places one card at a time, and each must lie below the one before.
  const int p = std::abs(pileNo);
  for (int j = start; j < start + count; ++j) {
    const int slot = j;
    TCardPlacement cp = pileCardAt(pileAt(p), slot).place;
    TPlacement& q = cp.pos;
    if (mode == 1) {
      q.a1 = q.a2 = q.a3 = 0;
      q.x = 180.0f * j - 500, q.y = 150, q.z = -97;
      cp.bend = cp.taper = 0, cp.sideways = 0;
    } else if (mode == 2 || mode == 3) {
      cp.bend = cp.taper = 0, cp.sideways = 0, q.a2 = 0;
      if (p == 1) {
        q.a1 = start >= 3 ? -1.3f : -1;
        q.a3 = 0;
        // Each card lies over the one before, a step up and to the right,
        // so that every earlier card keeps its upper corner and its left edge
        // in sight: rank and suit read on each. Stacked 60 units straight
        // down, the second card showed little more than its index.
        // In "17 und 4" the face-down second card stands raised instead.
        const bool cascade = !tableLink().siebzehnUndVier();
        q.y = cascade ? 110.0f - 85 * j + (start == 1 ? 20 : 0) + 25 : 110.0f - 60 * j + (start == 1 ? 20 : 0);
        q.x = 30 * (rnd() - 0.5f) - 160 + (cascade ? 55.0f * float(j - 1) : 0);
        q.z = cascade ? 4.5f + 6.0f * float(j) : 4.5f + (start >= 3 ? 1.2f * j : 0);
        q.x += 210, q.y += 100;
        // While the second card lies face down it stands raised for the
        // player's look and hides what lies behind it: the cards drawn after
        // it go to its right, each leaving most of itself in sight.
        if (j >= 3 && !tableLink().blackjackCardFaceUp(1, 2))
          q.y = 110.0f - 60 * 2 + 100, q.x += 125.0f * float(j - 2);
      } else {
        q.a1 = start == 1 ? 0 : 2;
        q.a3 = 0;
        q.y = 60.0f * j + 60;
        q.x = 30 * (rnd() - 0.5f);
        q.z = 0.3f * j + 1;
        const int off = tableLink().blackjackSeatOffset(p);
        if (p == tableLink().dealerSeat()) {
          q.x = 50.0f * j - 30, q.y = 0;
          // Blackjack's dealer shows his first card while the second lies
          // hidden: the hidden one lies a card's width aside, not over the
          // open one's face, and the cards drawn later follow it as before.
          if (!tableLink().siebzehnUndVier()) q.x = j == 1 ? -50.0f : 140.0f + 50.0f * float(j - 2);
        } else if (off == 1 || off == 2) q.x -= 200, q.y -= 85;
        else q.x -= 240, q.y -= 145;
      }
      q.a2 = mode == 2 ? -180 : 0;
    }
    pileCardAt(pileAt(p), slot).place = cp;
    pileCardAt(pileAt(-p), slot).place = cp;
  }
}

// ---- The per-game layout of the table ------------------------------------------

namespace {

int randomBelow(int n) { return kt::cosmeticRandom().below(n); }

// Some five thousand draws per layout: they come from a copy of the stream,
// whose state the compiler keeps in registers, and the copy goes back
// afterwards, so the sequence stays the stream's own.
void startCentrePiles(bool fresh, bool net) {
  for (int p = 11; p <= 16; ++p) {
    TSpieler& pile = pileAt(p);
    pile.role = p;
    pile.homePlacement = TPlacement{520, 50, -600, -80, -6, 0};
    if (fresh && !(net && p == 11)) pile.count = kPileCapacity;
  }
  if (tableLink().placementsUnseen) {
    // The draws of the cards below: one per card of a network game's deck,
    // five per card when the codes are drawn too, four otherwise.
    const uint64_t perCard = fresh ? 5 : 4;
    kt::cosmeticRandom().discard(kPileCapacity * (net ? 1 + 5 * perCard : 6 * perCard));
    return;
  }
  kt::RandomStream stream = kt::cosmeticRandom();
  const auto draw = [&stream] { return static_cast<float>(stream.unit()); };
  for (int p = 11; p <= 16; ++p) {
    TSpieler& pile = pileAt(p);
    for (int i = 1; i <= kPileCapacity; ++i) {
      TPileCard& c = pileCardAt(pile, i);
      if (net && p == 11) {
        c.place.bend = (draw() - 0.5f) * 3;
        continue;
      }
      if (fresh) {
        c.code.t = static_cast<uint8_t>(nearestEven(7 * draw() + 0.6f));
        c.code.f = 2;
      }
      c.place.sideways = draw() < 0.5f ? 1 : 0;
      c.place.taper = draw();
      c.place.bend = (draw() - 0.5f) * 3;
      c.place.pos.x = c.place.pos.y = c.place.pos.z = 0;
      c.place.pos.a3 = draw() - 20.5f;
    }
  }
  kt::cosmeticRandom() = stream;
}

}  // namespace

void tablePileRow() {
  TSpieler& t = pileAt(12);
  for (int i = 1; i <= kPileCapacity; ++i) {
    TPlacement& q = pileCardAt(t, i).place.pos;
    q.z = -97, q.a1 = q.a2 = 0, q.a3 = float(randomBelow(6) - 3);
  }
  pileCardAt(t, 1).place.pos.x = 0, pileCardAt(t, 1).place.pos.y = 0;
  pileCardAt(t, 2).place.pos.x = -200, pileCardAt(t, 2).place.pos.y = 0;
  pileCardAt(t, 3).place.pos.x = 200, pileCardAt(t, 3).place.pos.y = 0;
  t.homePlacement.y = -50, t.homePlacement.z = -580, t.homePlacement.a1 = -10, t.homePlacement.x = 530;
}

void seatPilesByStock(int stock, int (*seatPile)(int seat)) {
  const TSpieler& sp = pileAt(stock);
  const TPlacement& st = sp.homePlacement;
  const int n = tlPlayerCount();
  for (int s = 1; s <= n; ++s) {
    TSpieler& laid = pileAt(seatPile(s));
    TPlacement h = pileAt(s).homePlacement;
    if (s == 1) {
      h.x -= 420;
      h.z -= 200;
    } else {
      h.x = 0.94f * h.x + 0.06f * st.x;
      h.z = 0.9f * h.z + 0.1f * st.z;
    }
    h.a3 = h.a2 + 70;
    h.y = st.y;
    h.a1 = st.a1;
    h.a2 = st.a2;
    laid.homePlacement = h;
    for (int j = 1; j <= 52; ++j) {
      TCardPlacement& c = pileCardAt(laid, j).place;
      std::memcpy(static_cast<void*>(&c), &pileCardAt(sp, j).place, kPlacementBlockSize);
      c.pos.y = 130 - 70 * float(s - 1) / float(n);
    }
  }
}

void wonPileInFromRightRim(int p, TPlacement& home) {
  if (p == 10 && !tlWideWindow()) home.x -= 170, home.z += 60;
}

void meldDeckAndDiscard(bool fresh, float g) {
  const TTableLink& L = tableLink();
  const bool top = tlCamTop(), side = tlCamSide();
  const float V = 2.0f * float(L.slider(2) - 50);
  TSpieler& d = pileAt(11);
  if (fresh && !L.netActive()) d.count = 0;
  TPlacement& h = d.homePlacement;
  h.x = -18, h.y = 274 + V, h.z = -210;
  // The stock lies near the table's left rim: a window no wider than 4:3
  // would cut it, so it moves in toward the middle there.
  if (!tlWideWindow()) h.x += 45;
  if (side) h.z += 170, h.x += 80;
  if (top) h.a3 -= 15, h.z += 40, h.x -= 35;
  for (int j = 1; j <= kPileCapacity; ++j) pileCardAt(d, j).place.pos.a3 = 38;
  TSpieler& p13 = pileAt(13);
  TPlacement& h13 = p13.homePlacement;
  h13.x = 212 - 18 * g, h13.z = -240 - 16 * g, h13.y = 274;
  if (side) h13.z += 100, h13.x += 85;
  if (top) h13.z += 40, h13.x -= 10;
  h13.a1 = -80, h13.a2 = -6, h13.a3 = 0;
  for (int j = 1; j <= kPileCapacity; ++j) {
    TPileCard& c = pileCardAt(p13, j);
    clearplacement(c.place);
    c.place.pos.x = float(randomBelow(12) - 10);
    c.place.pos.y = float(randomBelow(16) - 10);
    c.place.pos.z = 2.0f * j - 1;
    c.place.pos.a3 = float(randomBelow(10) + 5);
  }
}

void layouttable(bool fresh) {
  TTableLink& L = tableLink();
  const TKindLayout& own = playedLayout();
  if (own.seatsBeyondSix) fresh = false;
  const bool top = tlCamTop(), side = tlCamSide();
  const float V = 2.0f * float(L.slider(2) - 50);
  const float X = float(L.slider(0) - 50), Y = float(L.slider(1) - 50);
  const bool net = L.netActive();
  const int pc = std::min(L.playerCount(), kPileCount);
  const bool placing = !L.placementsUnseen;

  // 1. Won cards fly far off the table.
  if (!own.seatsBeyondSix) {
    pileAt(7).role = 7, pileAt(8).role = 8, pileAt(9).role = 9;
    TPlacement& p7 = pileAt(7).homePlacement;
    p7.x = -300, p7.y = 474 + V, p7.z = 890;
    if (top) p7.y = 274 + V, p7.z = 690;
    TPlacement& p8 = pileAt(8).homePlacement;
    p8.x = -1900, p8.y = -26 + V, p8.z = -3110;
    TPlacement& p9 = pileAt(9).homePlacement;
    p9.x = 2500, p9.y = -26 + V, p9.z = -3110;
  }
  // 2. The centre piles start alike.
  centrePileCount = 6;
  startCentrePiles(fresh, net);
  // 3. The seats, and their shadows as full copies.
  for (int s = 1; s <= pc; ++s) {
    TSpieler& pile = pileAt(s);
    if (pile.role == 0) pile.role = s;
    seatplacement(pile, false, float(pile.count));
    copyPileInUse(pileAt(-s), pile);
  }
  // 4. The deck.
  {
    TSpieler& d = pileAt(11);
    if (fresh && !net) d.count = 0;
    TPlacement& h = d.homePlacement;
    h = TPlacement{40, 274 + V, -310, -80, -6, 0};
    if (own.deck) own.deck(h);
    for (int j = 1; placing && j <= kPileCapacity; ++j) {
      TCardPlacement& c = pileCardAt(d, j).place;
      c.pos.a1 = 180, c.pos.a3 = 20, c.pos.z = blackjackcardscale(j);
      c.sideways = 0, c.taper = c.bend = 0;
    }
  }
  // 5. The second stock.
  {
    TSpieler& s = pileAt(15);
    if (fresh) s.count = 0;
    TPlacement& h = s.homePlacement;
    h = TPlacement{-160, 274 + V, -470, -89 + Y, -5 + X, 0};
    if (own.stock) own.stock(h);
    for (int j = 1; placing && j <= kPileCapacity; ++j) {
      TCardPlacement& c = pileCardAt(s, j).place;
      c.pos.a1 = 180, c.pos.z = 2.0f * j, c.pos.a3 = 2.0f * j - 60;
      c.sideways = 0, c.taper = c.bend = 0;
    }
  }
  // 6. The card to match, upright before the human.
  {
    TSpieler& p14 = pileAt(14);
    if (fresh) p14.count = 0;
    TPlacement& h = p14.homePlacement;
    h.x = 264, h.y = -125, h.z = 140, h.a1 = -37, h.a2 = -5;
    for (int j = 1; placing && j <= std::min(p14.count + 20, kPileCapacity); ++j) {
      TPlacement& q = pileCardAt(p14, j).place.pos;
      q.y = -50, q.z = 300, q.a1 = 0, q.a3 = 0;
    }
  }
  // 7. The table pile.
  {
    TSpieler& t = pileAt(12);
    t.homePlacement.x = 550, t.homePlacement.y = 177, t.homePlacement.z = -780;
    // Unseen, the spots are never read; their cosmetic draws still are made,
    // so the later draws stay those of a drawn table.
    const bool skipped = !placing && skipTrickspots(156);
    for (int i = 1; !skipped && i <= 156; ++i) {
      TCardPlacement& c = pileCardAt(t, i).place;
      const int32_t hi = c.hi, slot = c.slot;
      trickspot(1, 1, c);
      c.hi = hi, c.slot = slot;
      c.pos.z = float(i) - 98;
      c.sideways = 0, c.taper = c.bend = 0;
    }
    if (own.tablePile) own.tablePile();
    if (fresh) t.count = 0;
  }
  if (own.centre) own.centre();
  // 8. The last-trick pile lies on the table pile.
  {
    TSpieler& p16 = pileAt(16);
    const TSpieler& t = pileAt(12);
    p16.homePlacement = t.homePlacement;
    p16.shownPlacement = t.shownPlacement;
    for (int i = 1; placing && i <= 10; ++i) pileCardAt(p16, i).place = pileCardAt(t, i).place;
    if (fresh) p16.count = 0;
  }
  // 9. The second centre pile.
  {
    TSpieler& p13 = pileAt(13);
    p13.homePlacement.x = 550, p13.homePlacement.y = 174, p13.homePlacement.z = -380;
    if (fresh) p13.count = 0;
    // A single card has no spread: the divisor stays at least 1.
    const float span = float(std::max(p13.count - 1, 1));
    // Six cosmetic draws a card.
    if (!placing) kt::cosmeticRandom().discard(6 * 10);
    for (int i = 1; placing && i <= 10; ++i) {
      TCardPlacement& c = pileCardAt(p13, i).place;
      const float u = i == 1 ? 1.02f : ((float(i - 1) / span) - 0.5f) * 3.14159f / 2 - 0.18f;
      c.pos.x = 20 * rnd() - 10, c.pos.y = 20 * rnd() - 10, c.pos.z = float(i) - 100;
      c.pos.a3 = 160 - 180 * u + 40 * rnd();
      c.sideways = rnd() < 0.5f ? 1 : 0;
      c.bend = rnd();
      c.taper = rnd();
    }
  }
  // 10. The game's deck and discard piles.
  if (own.centreLate) own.centreLate(fresh);
  // 12. Won-trick piles.
  if (own.wonPiles) {
    const int o = own.wonPileOffset;
    const TPlacement places[4] = {{-20, 274, -380, -80, -6, 0},
                                  {180, 274, -1200, -80, -6, 0},
                                  {780, 274, -1240, -80, -6, 0},
                                  {1100, 274, -820, -80, -6, 0}};
    for (int p = 7; p <= 10; ++p) {
      if (p + o > kPileCount) continue;
      TSpieler& w = pileAt(p + o);
      w.role = p;
      w.homePlacement = places[p - 7];
      if (p == 7) w.homePlacement.a3 += 55;
      if (own.wonPileHome) own.wonPileHome(p, w.homePlacement);
      const float seatA2 = pileAt(p - 6).homePlacement.a2;
      for (int i = 1; placing && i <= kPileCapacity; ++i) {
        TPlacement& q = pileCardAt(w, i).place.pos;
        q.x = q.y = 0, q.z = 2.0f * i, q.a1 = 180, q.a2 = 0, q.a3 = 1.08f * seatA2 - 30;
      }
    }
  }
  // 13. The games' own layouts.
  if (own.ownPiles) own.ownPiles();
  if (L.tutorialRunning() && L.phase() == 9) L.tutCardRow();
  // 14. Camera corrections.
  if (side) {
    pileAt(11).homePlacement.z += 150, pileAt(13).homePlacement.z += 150, pileAt(12).homePlacement.z += 500;
  } else if (top) {
    pileAt(11).homePlacement.z += 105;
    pileAt(12).homePlacement.z += 340, pileAt(12).homePlacement.x -= 35;
    pileAt(13).homePlacement.z += 150;
  }
  if (own.cameraPiles) own.cameraPiles();
  // 15.
  pilenudge(pileAt(11));
  pilenudge(pileAt(12));
  pilenudge(pileAt(13));
  layoutextras(fresh);
}

void layoutextras(bool /*fresh*/) {
  const TKindLayout& own = playedLayout();
  // 1. The game's last touches.
  if (own.extras) own.extras();
  // 2. The tutorial's table.
  if (tableLink().tutorialRunning() && own.tutorialTable) own.tutorialTable();
}
