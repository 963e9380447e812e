#include "table/cardops.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <string>

#include "core/cardhooks.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/melds.h"
#include "platform/rng.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/tablehooks.h"

namespace {

constexpr float kPi = 3.14159f;

float rnd() { return static_cast<float>(kt::cosmeticRandom().unit()); }
bool validPile(int p) { return p != 0 && p >= -kPileCount && p <= kPileCount; }
bool validSlot(int i) { return i >= 1 && i <= kPileCapacity; }
// Melds lie apart where the meld container places them, in Rommé as in Canasta.
bool meldLayoutOn() {
  const uint8_t k = currentGameKind();
  return (k == gkCanasta || k == gkRomme) && tableLink().meldMode();
}

// Scratch pile for building a hand in its new order (32 KB, off the stack).
TSpieler g_scratch;

// A trick's cards overlap in the table's middle. Laid at one height, the
// depth test lets stripes and corners of a card show through the card played
// onto it; each card lies a little above the one played before it, so the
// last card played lies whole on top.
float trickCardRise(int slot) { return 0.5f * float(slot - 1); }

// Games whose trick spots the game lays itself, drawing what it likes.
bool ownTrickSpots(uint8_t game) {
  return game == gkSchnapsen || game == gkGoFish || game == gkOldMaid || game == gkWar;
}

// The four-hand trick games lay the trick in a cross.
bool trickCross(uint8_t game) {
  return game == gkDoppelkopf || game == gkSchafkopf || game == gkSchnapsen || game == gkJass || game == gkHearts;
}

// The cosmetic numbers one trick spot draws, in the order it draws them. The
// spot and a table that is never drawn both draw through here, so an unseen
// table cannot come to draw more or fewer than a drawn one.
struct TSpotDraws {
  float x = 0, y = 0, turn = 0, sideways = 0, bend = 0, taper = 0;
  float crossTurn = 0;
  float tolbY = 0, tolbX = 0, tolbTurn = 0;
  float lean = 0;  // Tolb's and Hearts' own turn, in degrees
};

TSpotDraws drawSpot(uint8_t game, int s) {
  TSpotDraws d;
  d.x = rnd();
  d.y = rnd();
  d.turn = rnd();
  d.sideways = rnd();
  d.bend = rnd();
  d.taper = rnd();
  if (trickCross(game)) d.crossTurn = rnd();
  if (game == gkTolb) {
    if (s >= 1 && s <= 3) d.tolbY = rnd();
    if (s == 2 || s == 3) d.tolbX = rnd();
    d.tolbTurn = rnd();
  }
  if (game == gkTolb || game == gkHearts) {
    kt::RandomStream& r = kt::cosmeticRandom();
    d.lean = float(s == 2 ? r.between(-5, 24) : s == 3 ? r.between(-25, 4) : r.between(-20, 19));
  }
  return d;
}

}  // namespace

int sortinto(int pileNo, const TPileCard& card, bool onlyFind) {
  if (!validPile(pileNo)) return 1;
  TSpieler& pile = pileAt(pileNo);
  int slot = 1;
  for (int i = std::min(pile.count, kPileCapacity); i >= 1; --i)
    if (pileCardAt(pile, i).code.t < card.code.t) {
      slot = i + 1;
      break;
    }
  if (!onlyFind && pile.count < kPileCapacity) {
    for (int j = pile.count; j >= slot; --j) pileCardAt(pile, j + 1) = pileCardAt(pile, j);
    pileCardAt(pile, slot) = card;
    ++pile.count;
    notePileMotion(pileNo, pile.count);
  }
  return slot;
}

bool gethand(int T, int n, int off, float delay, int F, int I) {
  TTableLink& L = tableLink();
  const uint8_t game = currentGameKind();
  // 1.
  L.clearPickResults();
  auto refuse = [&](const char* why) {
    tableLog(std::string("Error in gethand.sortinto, spni:") + std::to_string(T) + " geti:" + std::to_string(I) +
             " sub:" + std::to_string(off) + " (" + why + ")");
    return false;
  };
  if (T < 1 || T > kPileCount || !validPile(F)) return refuse("pile");
  TSpieler& to = pileAt(T);
  TSpieler& from = pileAt(F);
  if (I == 0) I = from.count;
  if (n < 0) return refuse("negative count");
  if (n >= 1 && (I - off - n + 1 < 1 || I - off > kPileCapacity)) return refuse("slot");
  if (to.count < 0 || to.count + n > kPileCapacity) return refuse("full");

  TSpieler& shadow = pileAt(-T);
  shadow.role = to.role;
  if (n == 0) {
    // 4. Re-laying the hand in place.
    shadow.count = to.count;
    seatplacement(shadow, false, float(shadow.count));
    for (int k = 1; k <= to.count; ++k) {
      pileCardAt(shadow, k).code = pileCardAt(to, k).code;
      movecard(T, k, -T, k, false, 2, mkShift, delay, 0, 0);
    }
    return true;
  }

  // 3.1 The cards to take are sorted inside the deck first.
  if (F == 11 && game != gkWar) sortpile(from, I - off - n + 1, n, false);
  // 3.2 The new hand: the target's cards, the taken cards in front. The scratch
  // pile's card ids tell where each card comes from: k for the target's slot k,
  // 1000 + s for the source's slot s.
  TSpieler& h = g_scratch;
  h.count = 0;
  for (int j = off + n; j >= off + 1; --j) {
    const int s = I + 1 - j;
    TPileCard& c = pileCardAt(h, ++h.count);
    c.code = pileCardAt(from, s).code;
    c.place.cardId = 1000 + s;
  }
  for (int k = 1; k <= to.count; ++k) {
    pileCardAt(to, k).place.cardId = T * 50 + k;
    TPileCard& c = pileCardAt(h, ++h.count);
    c.code = pileCardAt(to, k).code;
    c.place.cardId = k;
  }
  // 3.3 Seat 1's new hand is sorted; the others keep the taken cards in front.
  if (T == 1 && game != gkWar) {
    if (game == gkHearts) sortpile0(h, 1, 0, false);
    else sortpile(h, 1, 0, false);
  }
  auto placeOf = [&](int id) {
    for (int p = 1; p <= h.count; ++p)
      if (pileCardAt(h, p).place.cardId == id) return p;
    return 0;
  };
  // 3.4 The taken cards fly.
  const int oldCount = to.count;
  const int pc = L.playerCount();
  // The second stock has no seat layout for its shadow: its cards land where
  // the stock lays them, face down. An unlaid shadow lay face up, so the
  // cards turned their faces up on the way and kept them there.
  if (T == 15) {
    shadow.homePlacement = to.homePlacement;
    shadow.shownPlacement = to.shownPlacement;
    for (int j = off + 1; j <= off + n; ++j)
      if (validSlot(j - off)) pileCardAt(shadow, j - off).place = pileCardAt(to, j - off).place;
  }
  for (int j = off + 1; j <= off + n; ++j) {
    const int s = I + 1 - j;
    const int id = F * 50 + (from.count + 1 - j);
    pileCardAt(from, s).place.cardId = id;
    int t = T == 1 ? placeOf(1000 + s) : j - off;
    if (game == gkBlackjack) {
      t = oldCount + (j - off);
      pileCardAt(to, t).code.t = 0;
      pileCardAt(to, t).code.f = 0;
    }
    if ((game == gkTolb || game == gkSchwimmen) && pileCardAt(from, s).code.t > 8) tableLog("getcardtyp fehler");
    // The landing takes the shadow slot's placement: the id travels with it.
    if (validSlot(t)) pileCardAt(shadow, t).place.cardId = id;
    const TMoveKind kind = (F >= 1 && F <= pc && t <= pc) ? mkPlain : mkDraw;
    movecard(F, s, -T, t, true, 2, kind, delay, n - j + 1, 0);
  }
  // 3.5 The drawing shows the final hand size while the cards fly.
  shadow.count = oldCount + n;
  // 3.6 The cards already in the hand slide apart to their new places.
  if (T != 15 && game != gkBlackjack) {
    seatplacement(shadow, false, float(shadow.count));
    for (int k = 1; k <= oldCount; ++k) {
      const int place = T == 1 ? placeOf(k) : n + k;
      pileCardAt(shadow, place).code = pileCardAt(to, k).code;
      pileCardAt(shadow, place).place.cardId = T * 50 + k;
      movecard(T, k, -T, place, false, 2, mkShift, delay, 0, 0);
    }
  }
  // 5. A card taken from another hand leaves a gap that closes.
  if (n == 1 && F >= 1 && F < 11) {
    TSpieler& fs = pileAt(-F);
    fs.role = from.role;
    fs.count = from.count - 1;
    for (int k = 1; k <= from.count; ++k)
      if (k != I) pileCardAt(fs, k < I ? k : k - 1).code = pileCardAt(from, k).code;
    seatplacement(fs, false, float(fs.count));
    L.setWait(F, I, 3);
    int last = I;
    for (int k = 1; k <= from.count; ++k) {
      if (k == I) continue;
      movecard(F, k, -F, k < I ? k : k - 1, false, 2, mkShift, delay, 0, 0);
      last = k;
    }
    L.setWait(F, last, 3);
  }
  return true;
}

void trickspot(int s, int b, TCardPlacement& out) {
  const uint8_t game = currentGameKind();
  const TSpotDraws d = drawSpot(game, s);
  // 1.
  out = pileCardAt(pileAt(12), 1).place;
  TPlacement& p = out.pos;
  // 2.
  float c = (0.5f - float(s)) * kPi / 2 - 0.18f;
  if (s == 1) c = 1.02f;
  // 3. The table reset lays 156 cards with s = 1: the sine and cosine of the
  // usual seats are worked out once.
  float sine, cosine;
  if (s >= 1 && s <= 4) {
    static const auto circle = [] {
      std::pair<float, float> v[4];
      for (int i = 1; i <= 4; ++i) {
        const float a = i == 1 ? 1.02f : (0.5f - float(i)) * kPi / 2 - 0.18f;
        v[i - 1] = {std::sin(a * kPi), std::cos(a * kPi)};
      }
      return std::to_array(v);
    }();
    sine = circle[size_t(s - 1)].first, cosine = circle[size_t(s - 1)].second;
  } else {
    sine = std::sin(c * kPi), cosine = std::cos(c * kPi);
  }
  p.x = 12 * sine + 20 * d.x - 10;
  p.y = -12 * cosine + 20 * d.y + 30;
  // 4.
  const bool ownZ = game == gkTolb || game == gkDoppelkopf || game == gkSchafkopf || game == gkSchnapsen ||
                    game == gkBlackjack || game == gkJass || game == gkHearts;
  if (!ownZ) p.z = -120.0f - 10 * s;
  // 5.
  const float spin = b > 1 ? 360.0f * b : 0;
  p.a1 = p.a2 = 0;
  p.a3 = 100 * d.turn + (180 - 180 * c) + 110 - spin;
  out.sideways = d.sideways < 0.5f ? 1 : 0;
  out.bend = d.bend;
  out.taper = d.taper;
  const int tricks = tableLink().trickCount();
  // 6.
  if (trickCross(game)) {
    p.z = 0.5f * tricks - 97;
    if (s == 1) p.y -= 10;
    if (s == 2) p.y -= 90, p.x -= 140;
    if (s == 3) p.y -= 160;
    if (s == 4) p.y -= 90, p.x += 140;
    p.a3 = 90 * d.crossTurn + (180 - 180 * c - 45) + 110 - spin;
    out.bend = out.taper = 0;
    if (game == gkJass) p.x *= 1.3f, p.y *= 1.3f, p.a3 *= 0.3f;
    if (game == gkHearts) p.x *= 1.15f, p.y *= 1.15f, p.a3 *= 0.6f;
  }
  // 7.
  if (game == gkTolb) {
    p.z = 0.3f * tricks - 97;
    if (s == 1) p.y += 35 - 20 * d.tolbY;
    if (s == 2) p.y -= 130 + 20 * d.tolbY, p.x -= 120 + 15 * d.tolbX;
    if (s == 3) p.y -= 130 + 20 * d.tolbY, p.x += 120 + 15 * d.tolbX;
    p.a3 = 90 * d.tolbTurn + (180 - 180 * c - 45) + 110 - spin;
    out.bend = out.taper = 0;
  }
  // 8.
  if (ownTrickSpots(game)) tableLink().trickSpot(game, s, out);
  // 9.
  if (game == gkTolb || game == gkHearts) {
    p.a3 = d.lean;
    p.y += game == gkTolb ? 150 : 140;
  }
}

bool skipTrickspots(int n) {
  const uint8_t game = currentGameKind();
  // These games' spots ask the game itself, which may draw as it likes.
  if (ownTrickSpots(game)) return false;
  for (int i = 0; i < n; ++i) drawSpot(game, 1);
  return true;
}

void placeTrickInPlay() {
  const uint8_t game = currentGameKind();
  if (game != gkDoppelkopf && game != gkSchafkopf && game != gkHearts && game != gkJass) return;
  TTableLink& L = tableLink();
  TSpieler& t = pileAt(12);
  const int players = L.playerCount(), n = t.count, onTurn = L.akspieler();
  if (players < 2 || n < 1 || n >= players || onTurn < 1 || onTurn > players) return;
  // Card i of n was played n + 1 - i seats before the seat on turn; Jass
  // always goes round the other way, Hearts when its direction says so.
  const int step = game == gkJass || (game == gkHearts && cg.gs.playDirection == 2) ? -1 : 1;
  for (int i = 1; i <= n; ++i) {
    const int seat = ((onTurn - 1 - step * (n + 1 - i)) % players + players) % players + 1;
    TCardPlacement& c = pileCardAt(t, i).place;
    const int32_t id = c.cardId, hi = c.hi, slot = c.slot;
    trickspot(seat, seat, c);
    if (game == gkHearts) c.pos.z = float(L.trickCounter()) - 97;
    c.pos.z += trickCardRise(i);
    c.cardId = id, c.hi = hi, c.slot = slot;
  }
}

int dealAllHands(int deck, int seats, int size, bool backwards) {
  const int top = pileAt(deck).count;
  for (int i = 1; i <= seats; ++i)
    gethand(backwards ? seats + 1 - i : i, size, (i - 1) * size, 0.25f * float(i - 1), deck, 0);
  return top - size * seats + 1;
}

int playcard(int F, int i, int T, int t) {
  TTableLink& L = tableLink();
  const uint8_t game = currentGameKind();
  const bool toTable = T == -1 || T == 12;
  const bool trickGame = game == gkTolb || game == gkDoppelkopf || game == gkSchafkopf || game == gkJass || game == gkHearts;
  // 2.
  const bool toMinus1 = T == -1;
  if (T == -1) T = 12;
  if (F < 1) F = 1;
  if (F > kPileCount || T < 1 || T > kPileCount || !validSlot(i)) {
    tableLog("playcard: refused " + std::to_string(F) + "." + std::to_string(i) + " -> " + std::to_string(T));
    return 0;
  }
  TSpieler& from = pileAt(F);
  // 1. A hidden hand plays from a random place.
  if (t == 0 && trickGame && toTable && F != 1 && from.count >= 1 && !L.isHandOpen(F, false)) {
    const int r = 1 + kt::gameRandom().below(from.count);
    piletohand(from);
    if (i <= from.hand.anz) {
      swapcards(handAt(from.hand, r), handAt(from.hand, i));
      handtopile(from);
      i = r;
    }
  }
  if (t == 0) t = pileAt(T).count + 1;
  if (!validSlot(t)) {
    tableLog("playcard: target full " + std::to_string(T));
    return 0;
  }
  TCardPlacement& target = pileCardAt(pileAt(T), t).place;
  // 3.
  if (game == gkSchwimmen && (T == 12 || T == 16)) {
    if (!toMinus1) target = [&] { TCardPlacement cp; trickspot(F, F, cp); return cp; }();
    target.pos.z = -97;
  }
  // 4.
  if (trickGame && T == 12) {
    trickspot(F, F, target);
    if (game == gkJass || game == gkHearts) target.pos.z = float(L.trickCounter()) - 97;
    target.pos.z += trickCardRise(t);
  }
  // 5.
  if (!movecard(F, i, T, t, true, F == 11 ? 3 : 2, mkDeal, 0, 0, 0)) return 0;
  // 6.
  TSpieler& fs = pileAt(-F);
  fs.role = from.role;
  fs.count = from.count - 1;
  if (F < 11) seatplacement(fs, false, float(fs.count));
  // 7. The hand closes its gap.
  if (F < 11) {
    if (game == gkJass && F == 1) {
      THand rest;
      rest.anz = 0;
      for (int k = 1; k <= from.count; ++k)
        if (k != i) {
          TCard c = pileCardAt(from, k).code;
          c.nr = static_cast<uint16_t>(k);
          handaddk(rest, c);
        }
      sorthand0(rest, 1, 0, false);
      for (int p = 1; p <= rest.anz; ++p) {
        const int k = handAt(rest, p).nr;
        pileCardAt(fs, p).code = pileCardAt(from, k).code;
        movecard(F, k, -F, p, false, 2, mkShift, 0, 0, 0);
      }
    } else {
      for (int k = 1; k <= from.count; ++k) {
        if (k == i) continue;
        const int dst = k < i ? k : k - 1;
        pileCardAt(fs, dst).code = pileCardAt(from, k).code;
        movecard(F, k, -F, dst, false, 2, mkShift, 0, 0, 0);
      }
    }
  }
  return i;
}

void getcardrec(int pile, int index, uint8_t which, TPileCard& out) {
  // 1.
  if (index <= 0 || index > kPileCapacity || !validPile(pile)) {
    out.anim.moving = 0;
    out.anim.variant = 0;
    out.anim.drawStyle = 0;
    out.anim.pathStyle = 0;
    out.anim.jitter = 0;
    return;
  }
  // 2.
  out = pileCardAt(pileAt(pile), index);
  // 3. Meld cards lie where the meld container puts them.
  if (meldLayoutOn() && std::abs(pile) == 12) {
    const int m = out.place.hi, pl = out.place.slot;
    k12.layoffCardPlacement(m, pl, out.place, which != 0);
    if (m >= 1 && m <= kMeldCount && pl >= 1 && pl <= 64) {
      const int idx = k12.entry(m, pl);
      if (validSlot(idx)) out.code = pileCardAt(pileAt(12), idx).code;
      else out.code.t = 0;
    } else {
      out.code.t = 0;
    }
  }
}

void fxl_getplayerpos(int pile, int index, TPlacement& out) {
  if (!validPile(pile)) {
    tableLog("fxl_getplayerpos:illegal playerid");
    return;
  }
  if (meldLayoutOn() && std::abs(pile) == 12 && validSlot(index)) {
    k12.meldCardPlacement(pileCardAt(pileAt(12), index).place.hi, false, 0, out);
    return;
  }
  const TSpieler& p = pileAt(pile);
  out = p.slide.active ? p.shownPlacement : p.homePlacement;
}

void swapslots(int pile, int a, int b) {
  if (pile < 1 || pile > kPileCount || !validSlot(a) || !validSlot(b)) return;
  TCardPlacement& x = pileCardAt(pileAt(pile), a).place;
  TCardPlacement& y = pileCardAt(pileAt(pile), b).place;
  // The placement block only: card id and meld fields stay with their slots.
  std::swap(x.pos, y.pos);
  std::swap(x.sideways, y.sideways);
  std::swap(x.taper, y.taper);
  std::swap(x.bend, y.bend);
  std::swap(x.moveValues, y.moveValues);
}

void rotateslots(int pile, int to, int from) {
  if (pile == 1) return;
  if (from > to)
    for (int k = from; k > to; --k) swapslots(pile, k, k - 1);
  else
    for (int k = from; k < to; ++k) swapslots(pile, k, k + 1);
}

bool meldorder(int a, int b) {
  if (currentGameKind() != gkCanasta) return true;
  const TSpieler& p = pileAt(12);
  if (a < 1 || b < 1 || a > p.count || b > p.count) return true;
  TPlacement pa, pb;
  k12.meldCardPlacement(pileCardAt(p, a).place.hi, false, 0, pa);
  k12.meldCardPlacement(pileCardAt(p, b).place.hi, false, 0, pb);
  return pa.z >= pb.z;
}
