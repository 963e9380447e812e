// Where Tolb's cards lie: three seats with wide fans, the widow beside the
// deck, the skat stock to the right and the trick pile further back in the
// side view.
#include "games/tolb/tolblayout.h"

#include <cmath>

#include "core/gamekinds.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

constexpr float kPi = 3.14159f;

float fanSpread(int seat, float u) { return u * (seat == 1 ? 1.1f : 1.4f); }

float fanShift(int, float u) { return tlCamTop() ? u - 0.1f : u; }

void fanPose(const TSpieler& pile, int i, float n, float u, TCardPlacement& out) {
  const int seat = pile.role;
  TPlacement& p = out.pos;
  if (tlCamTop()) {
    p.x = 130 * u + 50;
    p.a2 = 0.9f * p.a2 - 10;
    p.a3 *= 0.75f;
  }
  if (seat <= 1) return;
  // The other hands lean back in the top view so their faces show.
  if (tlCamTop()) {
    out.bend *= 0.7f;
    p.a2 *= 0.4f;
    p.x = 1.05f * p.x - 10;
    if (n <= 3) p.a3 = -40 * u, p.a2 = 0.7f * p.a2 + 8;
    else if (n <= 5) p.a3 = -42.5f * u, p.a2 = 0.8f * p.a2 + 6;
    else if (n <= 7) p.a3 = -45 * u, p.a2 = 0.9f * p.a2 + 4;
    else if (n <= 8) p.a3 = -46.25f * u, p.a2 = 0.93f * p.a2 + 3;
    else p.a3 = -47.5f * u, p.a2 = 0.95f * p.a2 + 2;
    p.y = -80 * std::cos(kPi * u / 2) - 20;
    if ((seat == 2 || seat == 3) && tableLink().isHandOpen(seat, true)) {
      // An open hand lies in a row.
      const float f = float(i - 1) / n;
      p.x = 260 * f * (n + 5) / 15 - 30;
      p.a1 = 45;
      p.a2 = -5;
      p.a3 = 50 - 50 * f;
      out.bend = 0;
    }
  }
  if (tlCamSide()) {
    out.bend *= 0.8f;
    p.a2 *= 0.3f;
    p.x *= 0.5f;
    p.a3 = -50 * u;
    if (n <= 3) p.a3 = -40 * u, p.a2 = 0.7f * p.a2 + 8;
    else if (n <= 4) p.a3 = -42.5f * u, p.a2 = 0.8f * p.a2 + 6;
    else if (n <= 5) p.a3 = -45 * u, p.a2 = 0.9f * p.a2 + 4;
    else if (n <= 6) p.a3 = -47.5f * u, p.a2 = 0.95f * p.a2 + 2;
    p.y = -80 * std::cos(kPi * u / 2);
  }
}

float seatArc(int players, float t) { return players == 3 ? t * 0.8f : t; }

// The two opponents turn toward each other rather than toward the viewer.
void seatHome(int s, TPlacement& h) {
  if (s == 3) h.a2 += 20;
  if (s == 2) h.a2 -= 6;
  if (s == 2 || s == 3) h.a1 = 7;
  if (tlCamTop()) {
    if (s == 2) h.a2 += 9, h.a3 -= 10, h.z -= 5, h.x += 60, h.y -= 25;
    if (s == 3) h.a2 -= 14, h.a3 += 10, h.z += 110, h.x -= 70;
  } else if (tlCamSide()) {
    if (s == 2) h.a2 += 10, h.x -= 110;
    if (s == 3) h.a2 -= 15, h.x += 40;
  }
}

// The longer card names of the later naming sets need room below the hand.
void frontHome(TPlacement& h) {
  if (tableLink().namingSet() >= 4) h.y -= 50;
}

void openSeat(int seat, TPlacement& out) {
  const bool top = tlCamTop(), side = tlCamSide();
  if (seat == 2 && side) {
    out.x -= 160, out.z += 100, out.a2 -= 190;
  } else if (top) {
    out.a3 -= 20, out.y -= 50;
    if (seat == 2) out.a2 -= 15, out.z += 70;
    if (seat == 3) out.z -= 50;
  } else {
    if (seat == 3) out.x -= 100, out.z -= 100;
    out.a2 -= (seat == 3 && side) ? 170 : 180;
  }
}

void nudge(TSpieler& pile) {
  TPlacement& h = pile.homePlacement;
  if (pile.role == 1) h.y += 35;
  if (pile.role == 12) h.z -= 95;
}

void centre() {
  // The widow's second card lies turned against the first.
  TSpieler& d = pileAt(11);
  if (tableLink().phase() != 1 && (d.count == 1 || d.count == 2)) pileCardAt(d, 2).place.pos.a3 = 50;
  TPlacement& stock = pileAt(15).homePlacement;
  stock.a1 = -80, stock.a2 = -6, stock.a3 = 0, stock.z = -640, stock.x = 80;
  stock.x += 280, stock.z += 280;
  if (tlCamSide()) {
    TPlacement& t = pileAt(12).homePlacement;
    t.x = 520, t.y = 173, t.z = -960, t.a1 = -79.35f;
  }
}

void tutorialTable() {
  pileAt(2).homePlacement.z += 305, pileAt(3).homePlacement.z += 305;
  if (tableLink().phase() != 9) {
    seatplacement(pileAt(1), true, float(pileAt(1).count));
    pileAt(1).homePlacement.y -= 50, pileAt(1).homePlacement.a1 += 5;
  }
}

}  // namespace

void tolbRegisterLayout() {
  registerKindLayout(gkTolb, {.fanSpread = fanSpread, .fanShift = fanShift, .fanPose = fanPose, .seatArc = seatArc,
                              .seatHome = seatHome, .frontHome = frontHome, .openSeat = openSeat, .nudge = nudge,
                              .centre = centre, .tutorialTable = tutorialTable});
}
