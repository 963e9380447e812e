#include "core/melds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/cardhooks.h"
#include "core/cards.h"
#include "framework/messagebox.h"

Tk12Container k12;

namespace {


constexpr float kPi = 3.14159f;

TMeldHooks makeDefaults() {
  TMeldHooks h;
  h.isset = [](const THand& cards, int, bool, bool) { return cards.anz >= 3; };
  h.rommeHandPoints = [](const THand& hand) { return int32_t(hand.anz); };
  h.rommeRemainderAllowed = [](const THand&, const THand&) { return true; };
  h.rommeLayOffAnyMeld = [] { return false; };
  h.rommeLongSets = [] { return false; };
  h.ismeldung = [](const THand& cards, int) { return cards.anz >= 3; };
  h.canastaIsWild = [](TCard c) { return c.t == rkTwo || c.t == rkJoker; };
  h.canastaSameTeam = [](int a, int b) { return a == b; };
  h.canastaTeamMode = [] { return false; };
  h.teamOf = [](int seat) { return seat; };
  h.ginFlag = [] { return false; };
  h.ginLaidOffCards = []() -> const THand* { return nullptr; };
  h.akspieler = [] { return 1; };
  h.cameraMode = [] { return 0; };
  h.windowAspect = [] { return 0.0f; };
  h.cardSizeSetting = [] { return 3; };
  h.tutorialRunning = [] { return false; };
  h.meldView = [] { return false; };
  h.sideViewLift = [] { return 0.0f; };
  h.setksize = [] {};
  h.flatCards = [] { return false; };
  h.flights = [](TMeldFlight*, int) { return 0; };
  h.redirectFlight = [](int, int, int) {};
  return h;
}

bool isJoker(TCard c) { return c.t == rkJoker; }
bool isGin() { return currentGameKind() == gkRomme && meldHooks().ginFlag(); }

TSpieler& meldPile() { return pileAt(kMeldPile); }

// Seat 1's side: seat 1 and, in Canasta team play, its partners.
bool ownSide(int seat) {
  if (seat == 1) return true;
  return currentGameKind() == gkCanasta && meldHooks().canastaSameTeam(seat, 1);
}

void renumber(THand& h) { handrenumber(h); }

bool validRecord(int i) { return i >= 1 && i <= kPileCapacity; }

}  // namespace

TMeldHooks& meldHooks() {
  static TMeldHooks hooks = makeDefaults();
  return hooks;
}

void resetMeldHooks() { meldHooks() = makeDefaults(); }

// ---- Melds -------------------------------------------------------------------

void Tk12Container::clear() {
  layoffPending = 0;
  exchange = 0;
  ownCount = otherCount = 0;
  for (TMeldSlot& s : slots) s.count = 0;
  TSpieler& p = meldPile();
  for (int i = 1; i <= kPileCapacity; ++i) {
    pileCardAt(p, i).place.hi = 0;
    pileCardAt(p, i).place.slot = 0;
  }
}

int Tk12Container::newMeld(int seat, int cardCount) {
  const int16_t n = static_cast<int16_t>(std::clamp(cardCount, 0, 64));
  if (ownSide(seat)) {
    if (ownCount >= kOwnMelds) {
      messageBox("ACHTUNG! newMeld: no free meld for seat " + std::to_string(seat), 0);
      return 0;
    }
    ++ownCount;
    slot(ownCount) = TMeldSlot{};
    slot(ownCount).count = n;
    slot(ownCount).owner = static_cast<uint8_t>(seat);
    return ownCount;
  }
  if (otherCount >= kMeldCount - kOwnMelds) {
    messageBox("ACHTUNG! newMeld: no free meld for seat " + std::to_string(seat), 0);
    return 0;
  }
  ++otherCount;
  const int m = kOwnMelds + otherCount;
  slot(m) = TMeldSlot{};
  slot(m).count = n;
  // The meld belongs to the seat that laid it.
  slot(m).owner = static_cast<uint8_t>(seat);
  return m;
}

int Tk12Container::lastMeld(int seat) const { return ownSide(seat) ? ownCount : kOwnMelds + otherCount; }

void Tk12Container::seatMelds(int seat, THand& out) const {
  out.anz = 0;
  auto add = [&](int m) {
    TCard c{};
    c.nr = static_cast<uint16_t>(m);
    handaddk(out, c);
  };
  if (ownSide(seat)) {
    for (int m = 1; m <= ownCount; ++m) add(m);
  } else {
    for (int m = kOwnMelds + 1; m <= kOwnMelds + otherCount; ++m)
      if (slot(m).owner == seat) add(m);
  }
}

void Tk12Container::teamMelds(int seat, THand& out) const {
  const TMeldHooks& H = meldHooks();
  if (currentGameKind() != gkCanasta || !H.canastaTeamMode()) return seatMelds(seat, out);
  out.anz = 0;
  auto add = [&](int m) {
    TCard c{};
    c.nr = static_cast<uint16_t>(m);
    handaddk(out, c);
  };
  const int team = H.teamOf(seat);
  if (team == 1)
    for (int m = 1; m <= ownCount; ++m) add(m);
  for (int m = kOwnMelds + 1; m <= kOwnMelds + otherCount; ++m)
    if (H.teamOf(slot(m).owner) == team) add(m);
}

void Tk12Container::meldHand(int meld, THand& out) const {
  out.anz = 0;
  out.flag = 0;
  if (meld <= 0 || meld > kMeldCount) return;
  const TMeldSlot& s = slot(meld);
  const TSpieler& p = pileAt(kMeldPile);
  out.flag = s.owner;
  const int n = std::clamp<int>(s.count, 0, 64);
  for (int i = 1; i <= n; ++i) {
    const int idx = entry(meld, i);
    TCard c{};
    if (validRecord(idx)) {
      c.t = pileCardAt(p, idx).code.t;
      c.f = pileCardAt(p, idx).code.f;
    }
    c.nr = static_cast<uint16_t>(idx);
    handAt(out, i) = c;
  }
  out.anz = static_cast<int16_t>(n);
}

void Tk12Container::seatMeldCards(int seat, THand& out) const {
  out.anz = 0;
  THand melds, cards;
  seatMelds(seat, melds);
  for (int i = 1; i <= melds.anz; ++i) {
    meldHand(handAt(melds, i).nr, cards);
    for (int j = 1; j <= cards.anz; ++j) handaddk(out, handAt(cards, j));
  }
  if (isGin())
    if (const THand* laid = meldHooks().ginLaidOffCards())
      for (int j = 1; j <= laid->anz; ++j) handaddk(out, handAt(*laid, j));
}

void Tk12Container::rebuildFromCards() {
  const TSpieler& p = pileAt(kMeldPile);
  // Only cards lying on the pile count: records above the count are stale.
  for (int i = 1; i <= p.count && i <= kPileCapacity; ++i) {
    const TPileCard& r = pileCardAt(p, i);
    const int m = r.place.hi, pl = r.place.slot;
    if (r.code.t == 0 || m < 1 || m > kMeldCount || pl < 1 || pl > kMeldCount) continue;
    entry(m, pl) = static_cast<int16_t>(i);
    slot(m).count = std::max<int16_t>(slot(m).count, static_cast<int16_t>(pl));
  }
}

void Tk12Container::linkCards() {
  TSpieler& p = meldPile();
  auto link = [&](int m) {
    for (int j = 1; j <= slot(m).count && j <= 64; ++j) {
      const int idx = entry(m, j);
      if (!validRecord(idx)) continue;
      pileCardAt(p, idx).place.hi = m;
      pileCardAt(p, idx).place.slot = j;
    }
  };
  for (int m = 1; m <= ownCount; ++m) link(m);
  for (int m = 1; m <= otherCount; ++m) link(kOwnMelds + m);
}

void Tk12Container::removeFromMeld(int meld, int place) {
  if (!inUse(meld)) return;
  TMeldSlot& s = slot(meld);
  if (place < 1 || place > s.count || place > 64) return;
  for (int j = place; j < s.count; ++j) s.e[j - 1] = s.e[j];
  --s.count;
  if (s.count > 0) return;
  // An emptied meld is dropped; the later melds of its side move down.
  if (meld <= kOwnMelds) {
    for (int m = meld; m < ownCount; ++m) slot(m) = slot(m + 1);
    --ownCount;
  } else {
    for (int m = meld; m < kOwnMelds + otherCount; ++m) slot(m) = slot(m + 1);
    --otherCount;
  }
}

// ---- Arranging a lay-off -----------------------------------------------------------

void legenanhand(const Tk12Container& c, THand selection, int meld, THand& arranged, int hint) {
  const TMeldHooks& H = meldHooks();
  auto valid = [&](const THand& h) { return H.isset(h, 0, true, false); };
  arranged.anz = 0;
  // 1. Two jokers never go onto one meld at once.
  int jokers = 0;
  for (int i = 1; i <= selection.anz; ++i) jokers += isJoker(handAt(selection, i));
  if (jokers >= 2) return;
  // 2.
  THand arr;
  c.meldHand(meld, arr);
  for (int i = 1; i <= arr.anz; ++i) handAt(arr, i).nr = 0;
  // 3. A selected card may take the place of the meld's first joker.
  for (int i = 1; i <= selection.anz; ++i) {
    int jpos = 0;
    for (int j = 1; j <= arr.anz && !jpos; ++j)
      if (isJoker(handAt(arr, j))) jpos = j;
    if (!jpos) break;
    THand tmp = arr;
    handdelallk(tmp, handAt(arr, jpos));
    TCard card = handAt(selection, i);
    card.nr = kJokerPlaceCode;
    handinsertk(tmp, card, std::min<int>(jpos, tmp.anz + 1));
    if (valid(tmp)) {
      handdelat(selection, i);
      arr = tmp;
      break;
    }
  }
  // 4. A joker of the selection waits until the other cards are placed.
  bool jokerAside = false;
  TCard joker{};
  bool arrHasJoker = false;
  for (int j = 1; j <= arr.anz; ++j) arrHasJoker |= isJoker(handAt(arr, j));
  if (!arrHasJoker)
    for (int i = 1; i <= selection.anz; ++i)
      if (isJoker(handAt(selection, i))) {
        joker = handdelat(selection, i);
        joker.nr = 0;
        jokerAside = true;
        break;
      }
  // 5. Each remaining card goes in front or behind, whichever is valid and worth more.
  auto withCard = [](const THand& h, TCard x, bool front) {
    THand out = h;
    if (front) handinsertk(out, x, 1);
    else handaddk(out, x);
    return out;
  };
  const int passes = selection.anz + 1;
  for (int pass = 1; pass <= passes && selection.anz > 0; ++pass) {
    bool placed = true;
    while (placed && selection.anz > 0) {
      placed = false;
      for (int i = 1; i <= selection.anz && !placed; ++i) {
        TCard card = handAt(selection, i);
        card.nr = 0;
        auto tryPair = [&](const THand& front, const THand& back) {
          bool vf = valid(front), vb = valid(back);
          if (vf && vb) {
            if (H.rommeHandPoints(front) > H.rommeHandPoints(back)) vb = false;
            else vf = false;
          }
          if (vf) arr = front;
          else if (vb) arr = back;
          return vf || vb;
        };
        if (tryPair(withCard(arr, card, true), withCard(arr, card, false))) {
          handdelat(selection, i);
          placed = true;
        } else if (pass >= 2 && jokerAside) {
          const THand front = withCard(withCard(arr, joker, true), card, true);
          const THand back = withCard(withCard(arr, joker, false), card, false);
          if (tryPair(front, back)) {
            handdelat(selection, i);
            jokerAside = false;
            placed = true;
          }
        }
      }
    }
  }
  // 7. A card that fits nowhere spoils the whole lay-off.
  if (selection.anz > 0) return;
  // 6. The joker set aside goes to the end or the front.
  if (jokerAside) {
    const bool run = arr.anz >= 2 && handAt(arr, 1).t != handAt(arr, 2).t;
    if (H.rommeLongSets() || arr.anz < 4 || run) {
      const int meldCount = (meld >= 1 && meld <= kMeldCount) ? c.slot(meld).count : 0;
      if ((meldCount + 1) / 2 < hint) {
        THand back = withCard(arr, joker, false);
        arr = valid(back) ? back : withCard(arr, joker, true);
      } else {
        THand front = withCard(arr, joker, true);
        arr = valid(front) ? front : withCard(arr, joker, false);
      }
    } else {
      return;
    }
  }
  arranged = arr;
}

void calegenanhand(const Tk12Container& c, THand selection, int meld, THand& arranged) {
  const TMeldHooks& H = meldHooks();
  arranged.anz = 0;
  THand all;
  c.meldHand(meld, all);
  for (int i = 1; i <= selection.anz; ++i) handaddk(all, handAt(selection, i));
  THand out;
  out.anz = 0;
  for (int i = 1; i <= all.anz; ++i)
    if (H.canastaIsWild(handAt(all, i))) handaddk(out, handAt(all, i));
  for (int i = 1; i <= all.anz; ++i)
    if (!H.canastaIsWild(handAt(all, i))) handaddk(out, handAt(all, i));
  out.flag = all.flag;
  if (H.ismeldung(out, 0)) arranged = out;
}

bool Tk12Container::canLayOff(const THand& selection, int meld) const {
  const TMeldHooks& H = meldHooks();
  if (selection.anz == 0 || !inUse(meld)) return false;
  const uint8_t kind = currentGameKind();
  THand arranged;
  if (kind == gkCanasta) calegenanhand(*this, selection, meld, arranged);
  else legenanhand(*this, selection, meld, arranged, 0);
  bool result = arranged.anz > 0;
  const int seat = H.akspieler();
  const bool gin = isGin();
  if (kind != gkCanasta && seat >= 1 && seat <= kPileCount &&
      !H.rommeRemainderAllowed(pileAt(seat).hand, selection))
    result = result && gin;
  if (kind == gkRomme) {
    THand own;
    seatMelds(seat, own);
    if (own.anz == 0) result = result && gin;
    if (!H.rommeLayOffAnyMeld() && slot(meld).owner != seat) result = false;
  }
  if (kind == gkCanasta && !H.canastaSameTeam(slot(meld).owner, seat)) result = false;
  return result;
}

void Tk12Container::prepareLayoff(const THand& selection, const THand& list, const THand& arranged, int tgt,
                                  bool exch, int pile, int refIndex, int lastSlot) {
  // 1.
  target = tgt;
  layoffList = list;
  meldHand(target, newPlaces);
  renumber(newPlaces);
  handPositions.anz = 0;
  for (int i = 1; i <= list.anz && i <= selection.anz; ++i) handaddk(handPositions, handAt(selection, i));
  // 2. The arranged meld without the cards being laid off: its former cards.
  THand arr = arranged;
  renumber(arr);
  for (int i = arr.anz; i >= 1; --i)
    for (int j = 1; j <= list.anz; ++j)
      if (handAt(arr, i).nr == handAt(list, j).nr) {
        handdelat(arr, i);
        break;
      }
  // 3. Each former card learns its place after the lay-off.
  for (int i = newPlaces.anz; i >= 1; --i) {
    TCard& c = handAt(newPlaces, i);
    if (exch && isJoker(c)) continue;
    const int pos = handlastk(arr, c);
    if (pos > 0) {
      c.nr = handAt(arr, pos).nr;
      handAt(arr, pos).t = 0;
    }
  }
  // 4.
  refPile = pile;
  refSlot = refIndex;
  lastTargetSlot = lastSlot;
  layoffBase = pileAt(kMeldPile).count;
  layoffProgress = 0;
  layoffPending = 1;
  exchange = exch ? 1 : 0;
  // 5. The card laid in the joker's place flies onto the joker's record.
  if (exch) {
    exchangePlace = 0;
    for (int i = 1; i <= arranged.anz; ++i)
      if (handAt(arranged, i).nr == kJokerPlaceCode) exchangePlace = i;
    const TSpieler& p = pileAt(kMeldPile);
    for (int j = 1; j <= slot(target).count && j <= 64; ++j) {
      const int idx = entry(target, j);
      if (validRecord(idx) && isJoker(pileCardAt(p, idx).code)) {
        exchangeCard = idx;
        break;
      }
    }
    for (int i = 1; i <= list.anz; ++i)
      if (handAt(list, i).nr == exchangePlace && i <= handPositions.anz)
        meldHooks().redirectFlight(pile, handAt(handPositions, i).nr, exchangeCard);
  }
  // 6.
  placesCopy = newPlaces;
}

void Tk12Container::finishLayoff() {
  TSpieler& p = meldPile();
  if (!inUse(target)) {
    layoffPending = 0;
    return;
  }
  // 1. The exchanging card takes the joker's record.
  if (exchange) {
    for (int i = 1; i <= layoffList.anz; ++i)
      if (handAt(layoffList, i).nr == exchangePlace) {
        if (validRecord(exchangeCard)) {
          pileCardAt(p, exchangeCard).place.hi = target;
          pileCardAt(p, exchangeCard).place.slot = exchangePlace;
        }
        handdelat(layoffList, i);
        break;
      }
  }
  // 3. The former cards move to their new places (before the new cards are
  // numbered, so that a former record is never mistaken for a new one).
  const int formerCount = slot(target).count;
  for (int j = 1; j <= formerCount && j <= 64 && j <= newPlaces.anz; ++j) {
    const int idx = entry(target, j);
    if (!validRecord(idx) || (exchange && idx == exchangeCard)) continue;
    pileCardAt(p, idx).place.slot = handAt(newPlaces, j).nr;
  }
  // 2. The other laid-off cards lie behind the pile's former top.
  for (int i = 1; i <= layoffList.anz; ++i) {
    const int idx = layoffBase + i;
    if (!validRecord(idx)) continue;
    pileCardAt(p, idx).place.hi = target;
    pileCardAt(p, idx).place.slot = handAt(layoffList, i).nr;
  }
  // 4. The meld's entries follow its records.
  TMeldSlot& s = slot(target);
  s.count = static_cast<int16_t>(std::min(64, formerCount + layoffList.anz));
  for (int j = 1; j <= 64; ++j) s.e[j - 1].index = 0;
  for (int i = 1; i <= kPileCapacity; ++i) {
    const TPileCard& r = pileCardAt(p, i);
    if (r.place.hi == target && r.place.slot >= 1 && r.place.slot <= s.count && r.code.t != 0)
      entry(target, r.place.slot) = static_cast<int16_t>(i);
  }
  if (exchange && exchangePlace >= 1 && exchangePlace <= s.count)
    entry(target, exchangePlace) = static_cast<int16_t>(exchangeCard);
  // 5. The hover lifts of the meld cards end.
  for (int i = 1; i <= kPileCapacity; ++i) {
    TCardAnim& a = pileCardAt(p, i).anim;
    if (a.flightMode == 1 && a.moving) {
      a.moving = 0;
      a.animKind = 0;
      a.progress = 0;
    }
  }
  layoffPending = 0;
}

// ---- Layout of the melds -------------------------------------------------------

float Tk12Container::meldGap() const { return currentGameKind() == gkCanasta ? 4.0f : 0.0f; }

float meldCardScale() {
  const int n = pileAt(kMeldPile).count;
  if (n >= 100) meldHooks().setksize();
  if (n <= 105) return 1.0f;
  return 1.0f - 0.0015f * float(std::min(30, n - 105));
}

float meldSpacing() {
  const int n = pileAt(kMeldPile).count;
  if (n <= 30) return 50.0f;
  return std::max(0.0f, 50.0f - 0.5f * float(n - 30));
}

float liftCurve(float t) {
  const float u = t < 0.2f ? 2.5f * t : 0.5f + (t - 0.2f) * 5.0f / 8.0f;
  const float s = std::sin(kPi * u);
  return 420.0f * s * s;
}

namespace {

// Canasta scales meld cards with the card size and the pile's size.
float canastaScale(float w) {
  w *= 0.85f;
  const int size = meldHooks().cardSizeSetting();
  if (size == 1) w *= 0.7f;
  else if (size == 2) w *= 0.85f;
  return w * meldCardScale();
}

struct TRowOrigin {
  float x, z, width;  // width in card widths, 0: unlimited
};

TRowOrigin rowOrigin(bool own, int row, float gap) {
  const bool can = currentGameKind() == gkCanasta;
  const int cam = meldHooks().cameraMode();
  const bool top = cam == 1, side = cam == 2;
  if (own) {
    switch (row) {
      case 0: return {can ? -175.0f : 40.0f, can ? -570.0f : -550.0f, can ? (top ? 10.0f : 12.5f) : 18.5f};
      case 1: return {390 - 20 * gap, can ? -345.0f : -305.0f, can ? (top ? 9.4f : side ? 8.2f : 12.0f) : 0.0f};
      default: return {top ? -150.0f : 315.0f, -125, 0};
    }
  }
  // In a window no wider than 4:3 the side seats' hands, laid open at a
  // deal's end, stand low in the window's upper corners: Rommé's rows behind
  // the first came so far up that the second touched the left seat's open
  // cards. They close up toward the first there, but only so far that each
  // still shows its index, rank and suit, above the row before: closed up
  // further, a row lay on the suits of the row behind it.
  const float a = meldHooks().windowAspect();
  const float closer = !can && !top && !meldHooks().tutorialRunning() && a > 0 && a <= 1.3433333f ? 60.0f * float(std::min(row, 3)) : 0;
  switch (row) {
    case 0:
      return {side ? -120.0f : can ? -225.0f : -210.0f, -800, can ? (top ? 13.0f : side ? 14.8f : 19.8f) : 16.9f};
    case 1: return {-100, (can ? -1020.0f : -1050.0f) + closer, can ? (top ? 14.2f : side ? 16.2f : 15.8f) : 14.0f};
    case 2:
      return {can ? 50.0f : 90.0f, (can ? -1240.0f : -1300.0f) + closer, can ? (top ? 14.8f : side ? 15.8f : 14.0f) : 11.0f};
    default: return {top ? 100.0f : can ? 250.0f : 260.0f, (can ? -1460.0f : -1550.0f) + closer, 0};
  }
}

// Number of cards a meld takes along its row.
float rowCards(const Tk12Container& c, int m, bool withLayoff) {
  float n = c.slot(m).count;
  if (withLayoff && c.layoffPending && m == c.target) n += float(c.layoffList.anz) * c.layoffProgress;
  if (currentGameKind() == gkCanasta && n >= 7) n = 1;
  return n;
}

// The meld rows as the window shows them. In the standard and the side
// view the eye looks at table x 637 (the rows' common shift included), and
// the picture's half width at a row grows with the row's depth and, the
// field of view being fixed upwards, with the window's width / height: a
// 4:3 or 5:4 window sees a quarter less of each row than a 16:9 one. A row
// breaks where the window ends, slides in from an edge it would cross, and
// where it is still too long its melds and their cards close up.
constexpr float kViewMiddle = 637;
constexpr float kRowRoomUsed = 0.9f;
constexpr float kCanastaOwnForward = 30;
constexpr float kCanastaOtherBack = 180;

// The side view's move of a row towards the eye. Canasta's cards stand
// upright there, a row's cards reaching up over the lower half of the row
// behind: its two sides lie further apart, so that neither side's front row
// stands on the other's.
float sideRowShift(bool own, int row) {
  const bool can = currentGameKind() == gkCanasta;
  if (own) return (row == 0 ? 70.0f : row == 1 ? 0.0f : -70.0f) + (can ? kCanastaOwnForward : 0.0f);
  return 70.0f - (can ? kCanastaOtherBack : 0.0f);
}

float rowDepth(bool own, int row, float gap, bool side) {
  float z = rowOrigin(own, row, gap).z + 190;
  if (side) z += sideRowShift(own, row);
  return z;
}

float rowHalfWidth(float aspect, float depth, bool side) {
  return aspect * (544 - 0.248f * (depth + 290)) * (side ? 1.0f : 1.1f) * kRowRoomUsed;
}

struct TRowFit {
  int row = 0;
  float start = 0;    // the meld's place along its row
  float shift = 0;    // the row's slide away from an edge of the window
  float squeeze = 1;  // how closely the row's melds and cards lie
};

TRowFit fitRow(const Tk12Container& c, int meld, bool withLayoff) {
  const TMeldHooks& H = meldHooks();
  const bool can = currentGameKind() == gkCanasta;
  const int cam = H.cameraMode();
  const bool top = cam == 1, side = cam == 2;
  const float gap = c.meldGap();
  float w = 104 - 1.3f * gap;
  if (top) w *= 1.25f;
  else if (side) w *= 1.3f;
  if (can) w = canastaScale(w);
  // RommÃ©'s rows follow the window; Canasta's only in a window no wider
  // than 4:3, where its long rows ran out under the window's buttons; the
  // top view keeps its rows.
  const float a = H.windowAspect();
  const bool narrow = a > 0 && a <= 1.3433333f;
  const float aspect = (can && !narrow) || top || H.tutorialRunning() ? 0.0f : a;
  const bool own = meld <= kOwnMelds;
  const int lastRow = own ? 1 : 3;
  auto limit = [&](int row) {
    const TRowOrigin o = rowOrigin(own, row, gap);
    float l = o.width > 0 ? o.width * w : 1e9f;
    if (aspect > 0 && row < lastRow) l = std::min(l, 2 * rowHalfWidth(aspect, rowDepth(own, row, gap, side), side));
    return l;
  };
  const int first = own ? 1 : kOwnMelds + 1;
  const int last =
      std::max(first, own ? std::max(c.ownCount, meld) : kOwnMelds + std::max(c.otherCount, meld - kOwnMelds));
  TRowFit fit;
  // Each meld's row and place along it, then the extent of the meld's row
  // as its cards lie.
  int rows[kMeldCount + 1] = {};
  float starts[kMeldCount + 1] = {}, counts[kMeldCount + 1] = {};
  int row = 0;
  float extent = 0;
  for (int m = first; m <= last && m <= kMeldCount; ++m) {
    counts[m] = rowCards(c, m, withLayoff);
    const float width = (0.2f * counts[m] + 1.3f) * w;
    float start = extent;
    extent += width;
    if (extent >= limit(row) && start > 0) {
      // This meld begins the next row of its side.
      ++row;
      start = 0;
      extent = width;
    }
    rows[m] = row, starts[m] = start;
  }
  fit.row = rows[meld], fit.start = starts[meld];
  // A meld's cards step by 0.3 of a lay-off card width (see layoffCardPlacement).
  const float step = 0.3f * (104 - 3 * gap) * (side ? 1.04f : 1.0f);
  float reach = -1;  // the row's last card's left edge
  for (int m = first; m <= last && m <= kMeldCount; ++m)
    if (rows[m] == fit.row) reach = std::max(reach, starts[m] + step * std::max(0.0f, counts[m] - 1));
  if (aspect <= 0 || reach < 0) return fit;
  const float half = rowHalfWidth(aspect, rowDepth(own, fit.row, gap, side), side);
  float x0 = rowOrigin(own, fit.row, gap).x + 280;
  if (side) x0 += own ? -170.0f : -340.0f + (fit.row == 1 ? -80.0f : fit.row == 2 ? -120.0f : fit.row >= 3 ? -100.0f : 0.0f);
  const float left = kViewMiddle - half, right = kViewMiddle + half;
  // The last card shows whole; the rest close up. A card leans towards the
  // eye, so its top edge spreads out about twice its width at the table.
  const float card = 2.1f * w;
  const float room = right - left - card;
  if (reach > room) fit.squeeze = std::max(0.0f, room) / reach;
  const float x = std::clamp(x0, left, std::max(left, right - card - reach * fit.squeeze));
  fit.shift = x - x0;
  fit.start *= fit.squeeze;
  return fit;
}

}  // namespace

void Tk12Container::meldCardPlacement(int meld, bool withLayoff, int /*mode*/, TPlacement& out) const {
  const TMeldHooks& H = meldHooks();
  const int cam = H.cameraMode();
  const bool top = cam == 1, side = cam == 2;
  const bool own = meld <= kOwnMelds;
  const TRowFit fit = fitRow(*this, meld, withLayoff);
  const int row = fit.row;
  const float start = fit.start;
  const TRowOrigin o = rowOrigin(own, row, meldGap());
  out = TPlacement{o.x + start, 272, o.z, -79, -6, 0};
  if (top) {
    const int d = otherCount - ownCount;
    float depth = -170;
    if (d < -2) depth = std::max(-260.0f, 12.0f * d + 24) - 170;
    else if (d >= 6) depth = std::min(270.0f, 12.0f * d - 60) - 170;
    out.z += 180 + (own ? meldSpacing() : 0) + depth * 1.08f;
    if (own) {
      out.x += row == 1 ? -470 : 220;
    } else {
      out.x -= 130;
      if (row >= 1) out.x -= 140;
      if (row >= 2) out.x -= 160;
    }
  } else if (side) {
    out.z += sideRowShift(own, row);
    if (own) {
      out.x -= 170;
    } else {
      static const float extra[4] = {0, -80, -120, -100};
      out.x += -340 + extra[std::min(row, 3)];
    }
  }
  out.x += 280 + fit.shift;
  // Canasta's far row begins near the table's left rim: a window no wider
  // than 4:3 would cut its first meld (the red threes), so it moves in there.
  if (const float a = H.windowAspect(); currentGameKind() == gkCanasta && !own && !top && !side && a > 0 && a <= 1.3433333f)
    out.x += 60;
  out.z += 190;
  if (side) {
    out.a1 += 90;
    out.y += 60 / 0.82f * H.sideViewLift();
  }
  if (H.tutorialRunning()) out.x += 100, out.z -= 200;
}

void Tk12Container::layoffCardPlacement(int meld, int place, TCardPlacement& out, bool keepLow) const {
  const TMeldHooks& H = meldHooks();
  const bool can = currentGameKind() == gkCanasta;
  // 1.
  if (meld < 1 || meld > kOwnMelds + otherCount || place < 1 || place > 64) meld = 1, place = 1;
  // 2.
  float w = 104 - 3 * meldGap();
  if (H.cameraMode() == 2) w *= 1.04f;
  if (can) w = canastaScale(w);
  // 3. Cards flying into the meld make room as they come.
  TMeldFlight flights[kPileCapacity];
  const int nf = H.flights(flights, kPileCapacity);
  float sum = 0, lift = 0;
  bool anyFlight = false;
  const bool gin = isGin();
  for (int i = 0; i < nf; ++i) {
    const TMeldFlight& f = flights[i];
    if (f.meld != meld) continue;
    const bool counts = can ? H.canastaIsWild(f.card) : (gin && f.place < place);
    if (!counts) continue;
    sum += f.progress;
    lift = f.progress;
    anyFlight = true;
  }
  out.pos = TPlacement{};
  out.sideways = 0;
  out.taper = 0;
  out.bend = 0;
  if (anyFlight && !(can && H.meldView())) out.pos.z = liftCurve(lift);
  // 4.
  const int count = slot(meld).count;
  float h = 0;
  if (place > 1) h = count >= 106 ? (place - 1 - sum) / float(count - 1) : (place - 1 - sum) * 0.2f;
  out.pos.x = w * h * 1.5f * fitRow(*this, meld, false).squeeze;
  // Each card lies a hair above the one before it: in one plane the two
  // sheets fight over every pixel where they overlap and show as stripes.
  out.pos.z += 0.5f * float(place - 1);
  // 5. Canasta: seven cards make a canasta, laid as a stack.
  if (can) {
    const int total = count + (layoffPending && target == meld ? layoffList.anz : 0);
    if (layoffPending && target == meld && count < 7 && total >= 7) {
      out.pos.x *= 1 - layoffProgress;
      out.pos.z += w * h * 0.125f * layoffProgress;
    } else if (count >= 7) {
      stacked[meld - 1] = 1;
      out.pos.x = 0;
      out.pos.z += w * h * 0.125f;
    }
  }
  // 6. The cards of a pending lay-off are held up until it completes.
  if (layoffPending && meld == target && !keepLow) {
    bool listed = exchange && place == exchangePlace;
    for (int i = 1; i <= layoffList.anz && !listed; ++i) listed = handAt(layoffList, i).nr == place;
    if (listed) out.pos.z = H.flatCards() ? 1.0f : 40.0f;
  }
  // 7. A small disorder that depends only on the meld's number.
  if (!H.meldView()) {
    const long n = meld;
    out.pos.y += float(((37777 * n) % 733) % 9 - 5) * 0.8f;
    out.pos.x += float(((47777 * n) % 731) % 7 - 3) * 0.8f;
    out.pos.a3 += float(((57777 * n) % 917) % 11 - 3) * 0.3f;
  }
  out.hi = meld;
  out.slot = place;
}
