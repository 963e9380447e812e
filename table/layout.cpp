#include "table/layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/cardhooks.h"
#include "core/pilecopy.h"
#include "platform/rng.h"
#include "table/cardops.h"
#include "table/tablehooks.h"

int32_t centrePileCount = 6;

namespace {

constexpr float kPi = 3.14159f;


bool isMeldGame(uint8_t k) { return k == gkRomme || k == gkCanasta || k == gkPoker; }
bool isFourHandTrickGame(uint8_t k) { return k == gkDoppelkopf || k == gkSchafkopf || k == gkJass || k == gkHearts; }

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
  float r = low + static_cast<float>(rest > 0.5f);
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
  if (currentGameKind() == gkBlackjack) {
    const int decks = tableLink().blackjackDeckCount();
    const bool v17 = tableLink().siebzehnUndVier();
    if (decks == 3 && !v17) return 1.4f * n;
    if ((decks == 2 && !v17) || (decks == 3 && v17)) return 1.8f * n;
  }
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
  const uint8_t kind = currentGameKind();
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
  if (own.fanShift) u = own.fanShift(u);
  if (seat > 1) u *= 0.5f;
  if (kind == gkSchnapsen && seat == 1) u *= 0.7f;
  // 4.
  p.a3 = -25 * u;
  p.a2 = -29 * u;
  p.a1 = u > 0 ? 12 * u : 5 * u;
  p.x = 120 * u;
  // 5.
  if (kind == gkPoker) {
    p.x = 80 * u;
    p.a3 = -15 * u;
    p.a2 = -17.4f * u;
  }
  // 6.
  const float c = std::cos(0.8f * kPi * u);
  p.y = -5 * c;
  p.z = -c + (n / 5 + 0.2f) * 25 * u;
  if (u > 0) p.z += 60 * u * u;
  else if (u < 0) p.z += 16 * u * u;
  out.sideways = 1;
  out.taper = 0.4f;
  out.bend = 6;
  // 7. Canasta hands are long and flat.
  if (kind == gkCanasta) {
    u *= 1.15f;
    if (n <= 10) u *= n / 20 + 0.5f;
    p.y = -20 * std::cos(kPi * u / 2);
    p.x = 200 * u;
    p.z = 80 * u;
    if (n >= 30) {
      const float cc = std::min((n - 30) / 2, 20.0f);
      p.x *= 1 + 0.022f * cc;
      p.z *= 1 + 0.022f * cc;
      p.y = 20 - 40 * std::cos(0.8f * kPi * u / 2 - 0.03f);
      if (tableLink().windowAspect() >= 1.6f) {
        p.x = (1 + 0.033f * cc) * p.x - 0.9f * cc;
        p.z *= 1 + 0.033f * cc;
        p.y = 40 - 60 * std::cos(0.6f * kPi * u / 2 - 0.06f);
      }
      if (top) {
        p.x *= 1 + 0.022f * cc;
        p.z *= 1 + 0.022f * cc;
        p.y = 40 - 60 * std::cos(0.6f * kPi * u / 2 - 0.12f);
      }
    }
    if (n <= 20) p.z *= n / 40 + 0.5f;
    if (u > 0) p.z += 30 * u * u;
    p.a1 = 3 * u;
    p.a2 = p.a3 = -12 * u;
    out.sideways = 1;
    out.taper = 0.4f;
    out.bend = 3;
  }
  // 8.
  if (kind == gkOldMaid && tlPlayerCount() <= 3 && seat > 1) {
    out.bend = 4;
    p.x = 144 * u;
    p.a3 = -20 * u;
    p.a2 = -23.2f * u;
  }
  // 9. Top view: the other hands lean back so their faces show.
  if (top && seat > 1) {
    p.a1 = 40;
    if (kind == gkRomme || kind == gkCanasta || kind == gkHearts) {
      p.a1 = 0;
      out.bend *= 0.8f;
      p.a2 *= 0.2f;
      p.a3 = -50 * u;
      p.y = -80 * std::cos(kPi * u / 2);
    }
  }
  // 10.
  if ((side || kind == gkCanasta) && seat > 1) {
    if (kind == gkRomme || kind == gkCanasta || kind == gkHearts) {
      p.a1 = 0;
      out.bend *= 0.8f;
      p.a2 *= 0.3f;
      p.x *= 0.5f;
      p.a3 = -50 * u;
      p.y = side ? -80 * std::cos(kPi * u / 2) : -40;
    }
  }
  // 11. The game's own touches.
  if (own.fanPose) own.fanPose(pile, i, n, u, out);
}

void pilenudge(TSpieler& pile) {
  const uint8_t kind = currentGameKind();
  const int r = pile.role;
  TPlacement& h = pile.homePlacement;
  if (const TKindLayout& own = playedLayout(); own.nudge) own.nudge(pile);
  if (kind == gkMauMau || kind == gkHearts) {
    if (r == 1) h.y += 35;
    if (r == 12) h.z -= 95;
  }
  if (kind == gkRomme && r == 1) h.y += 38;
  if (kind == gkCanasta && r == 1) h.y += 48;
  if ((kind == gkGoFish || kind == gkOldMaid) && r == 1) h.y += 30;
  if (kind == gkGoFish && r == 11) h.z -= 15;
  if (kind == gkMauMau && r == 13) h.z -= 400, h.x -= 330;
}

void seatplacement(TSpieler& pile, bool alternate, float fanCount) {
  const uint8_t kind = currentGameKind();
  const int s = pile.role;
  const int n = tlPlayerCount();
  const bool top = tlCamTop(), side = tlCamSide();
  const bool meld = isMeldGame(kind), four = isFourHandTrickGame(kind);
  const TKindLayout& own = playedLayout();
  TPlacement& h = pile.homePlacement;

  if (s >= 2) {
    // 1. The arc parameter: -1 at the local player's left, +1 at the last seat.
    float t = n != 2 ? ((float(s - 2) / float(n - 2)) - 0.5f) * 2 : 0;
    if (meld) {
      // 2.
      if (kind == gkPoker) t = 0.895f * t - 0.025f;
      if (kind == gkCanasta) {
        t = 0.9f * t - 0.08f;
        if (alternate) t += 0.06f;
        if (tableLink().wideScreen()) t *= 1.15f;
      }
      if (kind == gkRomme) {
        t = 0.85f * t - 0.06f;
        if (alternate) t += 0.1f;
      }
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
      if (kind == gkDoppelkopf) t *= 0.9f;
      if (kind == gkSchafkopf) t *= 0.94f;
      if (kind == gkJass) t *= 0.9f;
      if (kind == gkHearts) t *= 0.9f;
      if (kind == gkBlackjack) t -= 0.12f;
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
      // 7. Camera corrections.
      if (top) {
        if (kind == gkHearts && s == 2) h.x += 60;
        if (kind == gkHearts && s == 3) h.z += 80;
        if (kind == gkHearts && s == 4) h.x -= 110, h.z += 120;
      } else if (side) {
        if (kind == gkHearts && s == 2) h.x += 20, h.z += 320;
        if (kind == gkHearts && s == 4) h.x -= 80, h.z += 430;
      }
    }
    // 8. The other hands turn toward the viewer.
    if (own.seatHome) {
      own.seatHome(s, h);
    } else {
      if (kind == gkMauMau || kind == gkSchwimmen || kind == gkRomme || kind == gkCanasta || kind == gkPoker ||
          kind == gkHearts)
        h.a2 = 0.91f * h.a2 + 16.65f;
      else if (kind == gkDoppelkopf || kind == gkSchafkopf || kind == gkJass)
        h.a2 = 0.82f * h.a2 + 33.3f;
      if (top) h.z += 380;
    }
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
  if (kind == gkBlackjack) {
    tableLink().blackjackLayoutTable(pile.role);
  } else {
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
  if (kind == gkOldMaid) tableLink().oldmaidHandLayout(pile, alternate, fanCount);
  if (kind == gkWar) tableLink().warHandLayout(pile, alternate, fanCount);
  pilenudge(pile);
}

void getseatpos(int /*ignored*/, int seat, TPlacement& out) {
  const uint8_t kind = currentGameKind();
  const bool top = tlCamTop();
  if (seat < 1 || seat > kPileCount) return;
  out = pileAt(seat).homePlacement;
  if (const TKindLayout& own = playedLayout(); own.openSeat) {
    own.openSeat(seat, out);    return;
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
  if (kind == gkCanasta) {
    out.x += 80;
    if (tableLink().tutorialRunning()) out.z += 550;
  }
}

void placecards(int pileNo, int start, int count, int mode, int which, int /*ignored*/) {
  const uint8_t kind = currentGameKind();
  if (pileNo == 0 || pileNo < -kPileCount || pileNo > kPileCount) return;
  if (start < 1 || count < 0 || start + count - 1 > kPileCapacity) return;
  if (kind == gkWar) {
    if (which != 6) return;
    const int p = std::abs(pileNo);
    for (int j = 1; j <= count; ++j) {
      const int slot = start + j - 1;
      TCardPlacement& cp = pileCardAt(pileAt(-p), slot).place;
      cp = pileCardAt(pileAt(p), slot).place;
      if (!tableLink().warCardFaceUp(p, slot)) {
        cp.pos.a1 += 180, cp.pos.z += 200, cp.pos.y -= 500;
      } else if (j > 1) {
        cp.pos.y += 500, cp.pos.z += 240, cp.pos.a1 += 95;
      }
      cp.sideways = 0;
    }
    return;
  }
  if (pileNo > tlPlayerCount()) return;
  if (which == 6) {
    // Blackjack: the turned copies in the shadow pile.
    const int p = std::abs(pileNo);
    const TSpieler& real = pileAt(p);
    for (int j = 1; j <= count; ++j) {
      const int slot = start + j - 1;
      TCardPlacement& cp = pileCardAt(pileAt(-p), slot).place;
      cp = pileCardAt(real, slot).place;
      if (!tableLink().blackjackCardFaceUp(p, slot)) {
        if (tableLink().siebzehnUndVier()) {
          const int from = real.count + 1 - j;
          if (from >= 1 && from <= kPileCapacity) cp.pos = pileCardAt(real, from).place.pos;
        }
        cp.pos.a2 += 180, cp.pos.z += 120, cp.sideways = 0;
      } else if (p == 1) {
        cp.pos.z += 250, cp.sideways = 0, cp.bend = 1.5f;
      } else {
        cp.pos.a3 += 30, cp.pos.a1 += 30, cp.pos.z += 120, cp.pos.y += 400, cp.sideways = 0, cp.bend = 1.5f;
      }
    }
    return;
  }
  const int p = std::abs(pileNo);
  for (int j = 1; j <= count; ++j) {
    const int slot = start + j - 1;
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
        q.y = 110.0f - 60 * j + (start == 1 ? 20 : 0);
        q.x = 30 * (rnd() - 0.5f) - 160;
        q.z = 4.5f + (start >= 3 ? 1.2f * j : 0);
        q.x += 210, q.y += 100;
      } else {
        q.a1 = start == 1 ? 0 : 2;
        q.a3 = 0;
        q.y = 60.0f * j + 60;
        q.x = 30 * (rnd() - 0.5f);
        q.z = 0.3f * j + 1;
        const int off = tableLink().blackjackSeatOffset(p);
        if (p == tableLink().dealerSeat()) q.x = 50.0f * j - 30, q.y = 0;
        else if (off == 1 || off == 2) q.x -= 200, q.y -= 85;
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

bool wonPileGame(uint8_t k) {
  return k == gkDoppelkopf || k == gkSchafkopf || k == gkSchnapsen || k == gkBlackjack || k == gkJass || k == gkHearts ||
         k == gkWar || k == gkGoFish || k == gkOldMaid;
}

}  // namespace

void layouttable(bool fresh) {
  TTableLink& L = tableLink();
  const uint8_t kind = currentGameKind();
  if (kind == gkBlackjack) fresh = false;
  const bool top = tlCamTop(), side = tlCamSide();
  const float V = 2.0f * float(L.slider(2) - 50);
  const float X = float(L.slider(0) - 50), Y = float(L.slider(1) - 50);
  const bool net = L.netActive();
  const int pc = std::min(L.playerCount(), kPileCount);

  // 1. Won cards fly far off the table.
  if (kind != gkBlackjack) {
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
  for (int p = 11; p <= 16; ++p) {
    TSpieler& pile = pileAt(p);
    pile.role = p;
    pile.homePlacement = TPlacement{520, 50, -600, -80, -6, 0};
    if (fresh && !(net && p == 11)) pile.count = kPileCapacity;
    for (int i = 1; i <= kPileCapacity; ++i) {
      TPileCard& c = pileCardAt(pile, i);
      if (net && p == 11) {
        c.place.bend = (rnd() - 0.5f) * 3;
        continue;
      }
      if (fresh) {
        c.code.t = static_cast<uint8_t>(nearestEven(7 * rnd() + 0.6f));
        c.code.f = 2;
      }
      c.place.sideways = rnd() < 0.5f ? 1 : 0;
      c.place.taper = rnd();
      c.place.bend = (rnd() - 0.5f) * 3;
      c.place.pos.x = c.place.pos.y = c.place.pos.z = 0;
      c.place.pos.a3 = rnd() - 20.5f;
    }
  }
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
    if (kind == gkSchwimmen) h.z += 80;
    if (kind == gkBlackjack) {
      h.z += 190;
      if (L.blackjackDeckCount() == 3) h.z += 60, h.x += 70, h.a3 = -30;
    }
    for (int j = 1; j <= kPileCapacity; ++j) {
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
    if (kind == gkSchwimmen) h.a1 = -80, h.a2 = -6, h.a3 = 0, h.z = -640 + 90, h.x = 80 - 240;
    for (int j = 1; j <= kPileCapacity; ++j) {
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
    for (int j = 1; j <= std::min(p14.count + 20, kPileCapacity); ++j) {
      TPlacement& q = pileCardAt(p14, j).place.pos;
      q.y = -50, q.z = 300, q.a1 = 0, q.a3 = 0;
    }
  }
  // 7. The table pile.
  {
    TSpieler& t = pileAt(12);
    t.homePlacement.x = 550, t.homePlacement.y = 177, t.homePlacement.z = -780;
    for (int i = 1; i <= 156; ++i) {
      TCardPlacement& c = pileCardAt(t, i).place;
      const int32_t hi = c.hi, slot = c.slot;
      trickspot(1, 1, c);
      c.hi = hi, c.slot = slot;
      c.pos.z = float(i) - 98;
      c.sideways = 0, c.taper = c.bend = 0;
    }
    if (kind == gkWar || kind == gkGoFish || kind == gkOldMaid) {
      for (int i = 1; i <= kPileCapacity; ++i) {
        TPlacement& q = pileCardAt(t, i).place.pos;
        q.z = -97, q.a1 = q.a2 = 0, q.a3 = float(randomBelow(6) - 3);
      }
      pileCardAt(t, 1).place.pos.x = 0, pileCardAt(t, 1).place.pos.y = 0;
      pileCardAt(t, 2).place.pos.x = -200, pileCardAt(t, 2).place.pos.y = 0;
      pileCardAt(t, 3).place.pos.x = 200, pileCardAt(t, 3).place.pos.y = 0;
      t.homePlacement.y = -50, t.homePlacement.z = -580, t.homePlacement.a1 = -10, t.homePlacement.x = 530;
    }
    if (kind == gkPoker) {
      // The community cards in a row.
      t.homePlacement.x += 90, t.homePlacement.z += 100;
      for (int i = 1; i <= kPileCapacity; ++i) {
        TPlacement& q = pileCardAt(t, i).place.pos;
        q.z = -97, q.a1 = q.a2 = 0, q.a3 = float(randomBelow(4) - 2);
      }
      const float xs[5] = {-370, -190, -10, 170, 350};
      const float ys[5] = {float(randomBelow(6) - 5), float(-5 - randomBelow(6)), float(randomBelow(6) - 5),
                           float(-5 - randomBelow(12)), float(-5 - randomBelow(12))};
      for (int i = 1; i <= 5; ++i) pileCardAt(t, i).place.pos.x = xs[i - 1], pileCardAt(t, i).place.pos.y = ys[i - 1];
      for (int i = 1; i <= kPileCapacity; ++i) pileCardAt(t, i).place.pos.x += 20, pileCardAt(t, i).place.pos.y += 140;
    }
    if (kind == gkSchwimmen) {
      // The four open cards.
      for (int i = 1; i <= kPileCapacity; ++i) {
        TPlacement& q = pileCardAt(t, i).place.pos;
        q.z = -97, q.a1 = q.a2 = 0, q.a3 = float(randomBelow(20) - 10);
      }
      const float xs[4] = {-310, -80, 150, 370};
      const float ys[4] = {float(randomBelow(20) - 10), float(-10 - randomBelow(20)), float(randomBelow(20) - 10),
                           float(-10 - randomBelow(20))};
      for (int i = 1; i <= 4; ++i) pileCardAt(t, i).place.pos.x = xs[i - 1], pileCardAt(t, i).place.pos.y = ys[i - 1];
    }
    if (fresh) t.count = 0;
  }
  if (const TKindLayout& own = playedLayout(); own.centre) own.centre();
  // 8. The last-trick pile lies on the table pile.
  {
    TSpieler& p16 = pileAt(16);
    const TSpieler& t = pileAt(12);
    p16.homePlacement = t.homePlacement;
    p16.shownPlacement = t.shownPlacement;
    for (int i = 1; i <= 10; ++i) pileCardAt(p16, i).place = pileCardAt(t, i).place;
    if (fresh) p16.count = 0;
  }
  // 9. The second centre pile.
  {
    TSpieler& p13 = pileAt(13);
    p13.homePlacement.x = 550, p13.homePlacement.y = 174, p13.homePlacement.z = -380;
    if (fresh) p13.count = 0;
    // A single card has no spread: the divisor stays at least 1.
    const float span = float(std::max(p13.count - 1, 1));
    for (int i = 1; i <= 10; ++i) {
      TCardPlacement& c = pileCardAt(p13, i).place;
      const float u = i == 1 ? 1.02f : ((float(i - 1) / span) - 0.5f) * 3.14159f / 2 - 0.18f;
      c.pos.x = 20 * rnd() - 10, c.pos.y = 20 * rnd() - 10, c.pos.z = float(i) - 100;
      c.pos.a3 = 160 - 180 * u + 40 * rnd();
      c.sideways = rnd() < 0.5f ? 1 : 0;
      c.bend = rnd();
      c.taper = rnd();
    }
  }
  // 10.
  if (kind == gkPoker) {
    TSpieler& d = pileAt(11);
    if (fresh) d.count = 0;
    d.homePlacement.x = 85, d.homePlacement.y = 274 + V, d.homePlacement.z = -350;
    for (int j = 1; j <= kPileCapacity; ++j) pileCardAt(d, j).place.pos.a3 = 12;
  }
  // 11. The meld games: deck and discard pile beside the melds.
  if (kind == gkRomme || kind == gkCanasta) {
    TSpieler& d = pileAt(11);
    if (fresh && !net) d.count = 0;
    TPlacement& h = d.homePlacement;
    h.x = -18, h.y = 274 + V, h.z = -210;
    if (side) h.z += 170, h.x += 80;
    if (top) h.a3 -= 15, h.z += 40, h.x -= 35;
    for (int j = 1; j <= kPileCapacity; ++j) pileCardAt(d, j).place.pos.a3 = 38;
    if (kind == gkCanasta) {
      h.x -= 8, h.z += 10;
      for (int j = 1; j <= kPileCapacity; ++j) {
        pileCardAt(d, j).place.pos.a3 = 28;
        if (L.canastaPacks() == 3) pileCardAt(d, j).place.pos.z = 1.45f * j;
      }
    }
    const float g = kind == gkCanasta ? 4.0f : 0.0f;  // the meld gap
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
      // A discarded Two lies crosswise.
      if (kind == gkCanasta && c.code.t == 9) c.place.pos.a3 += 90;
    }
  }
  // 12. Won-trick piles.
  if (wonPileGame(kind)) {
    const int o = (kind == gkWar || kind == gkGoFish || kind == gkOldMaid) ? 8 : 0;
    const TPlacement places[4] = {{-20, 274, -380, -80, -6, 0},
                                  {180, 274, -1200, -80, -6, 0},
                                  {780, 274, -1240, -80, -6, 0},
                                  {1100, 274, -820, -80, -6, 0}};
    for (int p = 7; p <= 10; ++p) {
      if (p + o > kPileCount) continue;
      TSpieler& w = pileAt(p + o);
      w.role = p;
      w.homePlacement = places[p - 7];
      if (p == 7) {
        w.homePlacement.a3 += 55;
        if (kind == gkBlackjack) w.homePlacement.x += 160, w.homePlacement.z -= 60;
      }
      const float seatA2 = pileAt(p - 6).homePlacement.a2;
      for (int i = 1; i <= kPileCapacity; ++i) {
        TPlacement& q = pileCardAt(w, i).place.pos;
        q.x = q.y = 0, q.z = 2.0f * i, q.a1 = 180, q.a2 = 0, q.a3 = 1.08f * seatA2 - 30;
      }
    }
  }
  // 13. The games' own layouts.
  if (kind == gkSchnapsen) L.schnapsenLayoutTable();
  if (kind == gkGoFish) L.gofishLayoutTable();
  if (kind == gkOldMaid) L.oldmaidLayoutTable();
  if (kind == gkWar) L.warLayoutTable(0, 0);
  if (L.tutorialRunning() && L.phase() == 9) L.tutCardRow();
  if (kind == gkBlackjack) L.blackjackLayoutTable(11);
  // 14. Camera corrections.
  if (side) {
    pileAt(11).homePlacement.z += 150, pileAt(13).homePlacement.z += 150, pileAt(12).homePlacement.z += 500;
  } else if (top) {
    pileAt(11).homePlacement.z += 105;
    pileAt(12).homePlacement.z += 340, pileAt(12).homePlacement.x -= 35;
    pileAt(13).homePlacement.z += 150;
    if (kind == gkHearts)
      for (int p = 7; p <= 10; ++p) pileAt(p).homePlacement.z += 220;
  }
  // 15.
  pilenudge(pileAt(11));
  pilenudge(pileAt(12));
  pilenudge(pileAt(13));
  layoutextras(fresh);
}

void layoutextras(bool /*fresh*/) {
  TTableLink& L = tableLink();
  const uint8_t kind = currentGameKind();
  const int pc = std::min(L.playerCount(), kPileCount);
  // 1. Top view in Canasta: the far seats sit in a row.
  if (tlCamTop() && kind == gkCanasta) {
    for (int s = 2; s <= pc; ++s) {
      TPlacement& h = pileAt(s).homePlacement;
      const int c = seatclass(s);
      h = TPlacement{0, 155, 0, 35, 185, 0};
      if (c >= 3 && c <= 5) {
        h.x = 560.0f * float(c - 3) + 95, h.y = 200, h.z = -1130;
        if (c == 3) h.a2 += 10;
        if (c == 4) h.z -= 10;
        if (c == 5) h.z += 55, h.a2 -= 10;
      } else if (c == 2) {
        h = TPlacement{-135, 125, -650, 20, 285, -10};
        if (L.wideScreen()) h.x -= 110;
      } else if (c == 6) {
        h = TPlacement{1300, 155, -450, 20, 87, -10};
        if (L.wideScreen()) h.x += 110;
      }
    }
  }
  // 2. The tutorial's table.
  if (L.tutorialRunning()) {
    if (kind == gkCanasta) {
      for (int p = 11; p <= 13; ++p) {
        TPlacement& h = pileAt(p).homePlacement;
        h.z = 1.4f * h.z - 150, h.x += 60;
      }
      pileAt(1).homePlacement.y -= 47, pileAt(1).homePlacement.a1 += 20;
      pileAt(2).homePlacement.z += 550;
    }
    if (const TKindLayout& own = playedLayout(); own.tutorialTable) own.tutorialTable();
  }
}
