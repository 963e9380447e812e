// Where Canasta's cards lie: long flat hands, the seats further out around the
// melds (in a row in the top view), the deck and the discard pile beside the
// melds with a discarded Two crosswise, and the tutorial's table.
#include "games/canasta/canastalayout.h"

#include <algorithm>
#include <cmath>

#include "core/gamekinds.h"
#include "games/canasta/canasta.h"
#include "table/kindcarddraw.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

constexpr float kPi = 3.14159f;

float meldArc(float t, bool alternate) {
  t = 0.9f * t - 0.08f;
  if (alternate) t += 0.06f;
  if (tableLink().wideScreen()) t *= 1.15f;
  return t;
}

// Canasta hands are long and flat.
float fanShape(const TSpieler&, float n, float u, TCardPlacement& out) {
  TPlacement& p = out.pos;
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
    if (tlCamTop()) {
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
  return u;
}

void openSeatShift(int, TPlacement& out) {
  out.x += 80;
  if (tableLink().tutorialRunning()) out.z += 550;
}

void nudge(TSpieler& pile) {
  if (pile.role == 1) pile.homePlacement.y += 48;
}

void centreLate(bool fresh) {
  meldDeckAndDiscard(fresh, 4);
  TSpieler& d = pileAt(11);
  d.homePlacement.x -= 8, d.homePlacement.z += 10;
  for (int j = 1; j <= kPileCapacity; ++j) {
    pileCardAt(d, j).place.pos.a3 = 28;
    if (tableLink().canastaPacks() == 3) pileCardAt(d, j).place.pos.z = 1.45f * j;
  }
  // A discarded Two lies crosswise.
  TSpieler& discard = pileAt(13);
  for (int j = 1; j <= kPileCapacity; ++j)
    if (pileCardAt(discard, j).code.t == 9) pileCardAt(discard, j).place.pos.a3 += 90;
}

// Top view: the far seats sit in a row.
void extras() {
  if (!tlCamTop()) return;
  const TTableLink& L = tableLink();
  const int pc = std::min(L.playerCount(), kPileCount);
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

void tutorialTable() {
  for (int p = 11; p <= 13; ++p) {
    TPlacement& h = pileAt(p).homePlacement;
    h.z = 1.4f * h.z - 150, h.x += 60;
  }
  pileAt(1).homePlacement.y -= 47, pileAt(1).homePlacement.a1 += 20;
  pileAt(2).homePlacement.z += 550;
}

// A laid-off card climbs once a tenth of its way is behind it; a natural card
// laid together with wild cards climbs higher still, over them.
float layoffLift(const TLayoffFlight& f, float& from) {
  from = 0.1f;
  float lift = layoffPlaceLift(f);
  const THand& sel = canastaState().selhand;
  bool wild = false;
  for (int i = 1; i <= sel.anz && !wild; ++i) wild = canastaIsWild(handAt(sel, i));
  if (wild && !canastaIsWild(f.card)) lift += 0.5f;
  return lift;
}

}  // namespace

void canastaRegisterLayout() {
  // Every pile takes a pick: a click on the discard pile the player may not
  // take reaches the game, which says why.
  registerKindCardDraw(gkCanasta, {.everyCentrePilePicked = true,
                                   .partners = [](int a, int b) { return canastaSameTeam(a, b); },
                                   .layoffLift = layoffLift});
  registerKindLayout(gkCanasta, {.meldTable = true,
                                 .leanBack = true,
                                 .leanAlways = true,
                                 .seatTurn = 0.91f,
                                 .seatTurnShift = 16.65f,
                                 .fanShape = fanShape,
                                 .meldArc = meldArc,
                                 .openSeatShift = openSeatShift,
                                 .nudge = nudge,
                                 .centreLate = centreLate,
                                 .extras = extras,
                                 .tutorialTable = tutorialTable});
}
