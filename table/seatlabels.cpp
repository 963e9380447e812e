#include "table/seatlabels.h"

#include <cmath>

#include "core/gamekinds.h"
#include "table/tablehooks.h"

namespace {

bool oneOf(int kind, std::initializer_list<int> kinds) {
  for (int k : kinds)
    if (kind == k) return true;
  return false;
}

bool trickGame(int kind) { return oneOf(kind, {gkDoppelkopf, gkSchafkopf, gkJass, gkHearts}); }

}  // namespace

const TPlacement& labelPlacement(const TSpieler& pile) {
  return pile.slide.active ? pile.shownPlacement : pile.homePlacement;
}

TMat4 seattransform(const TSceneEnv& env, int seat, const TPlacement& placement, bool handOpen) {
  TMat4 m = camtransform(env);
  m.translate(-1.196f, -0.405f, -2.6f);
  m.translate(0, 0.12f, 0);
  m.rotate(35, 1, 0, 0);
  TPlacement p = placement;
  if (env.gameKind == gkCanasta) {
    const int pc = env.seatCount > 0 ? env.seatCount : 1;
    p.z -= 20 + static_cast<float>(pc - seat) * 60 / static_cast<float>(pc);
  } else if (env.gameKind == gkTolb || trickGame(env.gameKind)) {
    p.y -= 180;
  }
  m.translate((handOpen ? p.x + 180 : p.x) / 502, -p.y / 502, p.z / 502);
  m.rotate(-90, 1, 0, 0);
  if (!handOpen) {
    m.translate(0, -(1100 - p.x) * 0.12f / 502, 0);
    if (p.x < 800) m.translate((800 - p.x) * 0.12f / 502, 0, 0);
  }
  m.translate(-160.0f / 502, -180.0f / 502, -90.0f / 502);
  if (env.gameKind == gkWar && seat == 2) m.translate(380.0f / 502, 0, 0);
  if (env.gameKind == gkTolb) {
    if (env.cameraMode == cmSide) {
      m.translate(0, 0, 60.0f / 639);
    } else if (env.cameraMode == cmTop) {
      m.rotate(-25, 1, 0, 0);
      if (seat == 2 || seat == 3) m.translate(-60.0f / 639, 0, 0);
      if (seat == 3) m.translate(0, 0, 260.0f / 639);
      if (seat == 2) m.translate(-60.0f / 639, 0, 75.0f / 639);
      if (seat == 1) m.translate(0, 0, 200.0f / 639);
    }
  }
  return m;
}

TMat4 seatlabeltransform(const TSceneEnv& env, int seat, const TPlacement& p, bool reflect) {
  TMat4 m = camtransform(env);
  m.translate(-1.196f, -0.405f, -2.6f);
  if (reflect) {
    m.rotate(env.cameraMode == cmSide ? -65.0f : env.cameraMode == cmTop ? -117.0f : -70.0f, 1, 0, 0);
    for (int c = 0; c < 4; ++c) m.at(1, c) = -m.at(1, c);
  }
  m.translate(0, 0.12f, 0);
  m.rotate(35, 1, 0, 0);
  if (reflect) {
    m.translate(-0.008f, 1.105f, -0.02f);
    m.translate(0, -0.1f, 0);
    m.translate(0.008f, 0, 0.02f);
  }
  m.translate(p.x / 502, -p.y / 502, p.z / 502);
  m.rotate(p.a1 - 15, 1, 0, 0);
  if (trickGame(env.gameKind) && seat == 2) {
    m.rotate(0.95f * p.a2 + 6, 0, 1, 0);
    m.translate(0, -0.03f, 0);
  } else if (trickGame(env.gameKind) && seat == 4) {
    m.rotate(1.04f * p.a2 + 6, 0, 1, 0);
    m.translate(0, 0.03f, 0);
  } else if (seat != 1) {
    m.rotate(p.a2, 0, 1, 0);
  }
  if (seat == 1) m.translate(0, -105.0f / 502, 70.0f / 502);
  else m.translate(-10.0f / 502, -105.0f / 502, 130.0f / 502);
  if (env.gameKind == gkBlackjack) {
    // The dealer's and the players' angles of the Blackjack table are the
    // game's; without them the plates keep the common turn.
    m.rotate(90, 1, 0, 0);
    if (seat == 1) {
      m.translate(-0.26f, -0.4f, 0.1f);
      m.rotate(-40, 1, 0, 0);
    } else {
      m.rotate(-20, 1, 0, 0);
      m.rotate(-35, 0, 1, 0);
      m.rotate(-10, 1, 0, 0);
      m.translate(-0.3f, 0, 0);
    }
  } else if (seat != 1) {
    m.rotate(180, 0, 1, 0);
  }
  return m;
}

TMat4 namePlateOrigin(const TSceneEnv& env, int seat, const TMat4& seatOrigin) {
  TMat4 m = seatOrigin;
  const bool first = seat == 1;
  const int k = env.gameKind;
  if (k == gkBlackjack) m.translate(-0.03f, -0.25f, -0.15f);
  if (k == gkPoker && first) {
    // Above the player's two cards lies the board: his plate stands at
    // their left, below the deck.
    m.translate(0.08f - 0.57f, 0.65f - 0.6f, 0.15f);
  } else if (oneOf(k, {gkCanasta, gkRomme, gkPoker, gkBlackjack})) {
    if (first) m.translate(0.08f, 0.65f, 0.15f);
    else m.translate(0.08f, 0.55f, 0.12f);
    if (k == gkBlackjack && !first) {
      const auto& offset = tableLink().blackjackSeatOffset;
      // The side seats share one turn, which faces the eye only from the
      // right: a left seat's plate stood edge-on and was pushed into the
      // window's corner. Turned the other way, it lies flat below its cards.
      if (offset && offset(seat) > 0) m.translate(0.3f, 0, 0), m.rotate(70, 0, 1, 0);
      m.rotate(40, 1, 0, 0);
      // Up and left of its cards, a seat right of the dealer had its plate
      // on the shoe: there it stands below its cards.
      if (offset && offset(seat) < 0) m.translate(0.1f, -0.7f, 0);
      if (offset && offset(seat) > 0) m.translate(0, -0.85f, 0);
    }
  } else if (k == gkTolb) {
    if (first) m.translate(0.08f, 0.75f, -0.1f);
    else m.translate(0.08f, 0.72f, -0.1f);
    if (env.cameraMode == cmSide && seat == 3) m.translate(-50.0f / 639, 0, 0);
  } else if (k == gkSchnapsen) {
    if (first) m.translate(0.08f, 0.73f, 0.3f);
    else m.translate(0.08f, 0.7f, -0.1f);
  } else {
    if (first) m.translate(0.08f, 0.73f, -0.1f);
    else m.translate(0.08f, 0.7f, -0.1f);
  }
  if (k == gkWar) {
    if (first) {
      m.rotate(55, 1, 0, 0);
      m.rotate(-5, 0, 1, 0);
      m.rotate(1, 0, 0, 1);
      m.translate(-100.0f / 639, -440.0f / 639, 0);
    } else {
      m.rotate(110, 1, 0, 0);
      m.rotate(-3, 0, 1, 0);
      m.rotate(175, 0, 0, 1);
      m.translate(330.0f / 639, 50.0f / 639, 0);
    }
  }
  float f = first ? 1.08f : env.cameraMode == cmSide ? 1.22f : 1.18f;
  if (k == gkBlackjack && first) f *= 1.28f;
  // These tables seat the others further off than the trick games do: their
  // plates came out smaller than Hearts', hard to read in a small window.
  if ((k == gkOldMaid || k == gkGoFish) && !first) f *= 1.25f;
  m.scale(f, f, f);
  return m;
}

bool planeFacesEye(const TMat4& m, float width, float height) {
  const TMat4::Vec3 c = m.apply(width / 2, -height / 2, 0);
  const TMat4::Vec3 n = m.applyDir(0, 0, 1);
  const float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                    m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                    m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
  return (n.x * c.x + n.y * c.y + n.z * c.z < 0) != (det < 0);
}

TMat4 namePlateFrame(const TSceneEnv& env, int seat, const TMat4& plainOrigin, bool open, float width) {
  TMat4 inner;
  if (open) {
    inner.rotate(180, 0, 1, 0);
    // Where the hands lie open in a row, the plate stands above the cards.
    inner.translate(-width / 2, oneOf(env.gameKind, {gkRomme, gkCanasta, gkPoker}) ? 0.4f : 0.0f, 0);
  } else {
    if (env.cameraMode == cmTop && seat >= 2 && env.gameKind == gkTolb) {
      if (seat == 2) {
        inner.translate(-120.0f / 639, -40.0f / 639, 0);
        inner.rotate(-49, 0, 1, 0);
      } else {
        inner.translate(-20.0f / 639, -20.0f / 639, 0);
        inner.rotate(35, 0, 1, 0);
      }
      inner.rotate(-47, 1, 0, 0);
    }
    inner.translate(-width / 2, 0.00626f, 0);
  }
  const float drawn = open ? width : width * 0.95f;
  if (!planeFacesEye(TMat4(plainOrigin).mul(inner), drawn, 0)) {
    inner.translate(drawn / 2, 0, 0);
    inner.rotate(180, 0, 1, 0);
    inner.translate(-drawn / 2, 0, 0);
  }
  return inner;
}

TMat4 turnMarkerOrigin(const TSceneEnv& env, int seat, int playerCount, float dx, const TMat4& seatOrigin) {
  TMat4 m = seatOrigin;
  const int k = env.gameKind;
  const bool first = seat == 1;
  float ox = 0, oy = 0;
  if (k == gkPoker) {
    oy = first ? 32 : 33;
  } else if (k == gkRomme) {
    oy = first ? 32 : static_cast<float>(seat) * 30 / static_cast<float>(playerCount > 0 ? playerCount : 1) + 10;
  } else if (k == gkCanasta) {
    oy = 58;
  } else if ((k == gkMauMau || k == gkHearts) && first) {
    ox = 12;
    oy = 10;
  } else if (k == gkTolb && first) {
    oy = 8;
  } else if (oneOf(k, {gkDoppelkopf, gkSchafkopf, gkJass})) {
    oy = first ? 6 : 4;
  }
  m.translate(ox / 639, oy / 639, 0);
  m.translate(dx / 639, 0, 0);
  return m;
}

TMarkerSizes turnMarkerSizes(const TSceneEnv& env) {
  TMarkerSizes s;
  float big = 108, small = 90;
  if (env.gameKind == gkTolb) {
    big *= 1.15f;
    small *= 1.15f;
  } else if (env.gameKind == gkCanasta) {
    const float f = env.cameraMode == cmTop ? 0.75f : 0.87f;
    big *= f;
    small *= f;
  }
  s.other = static_cast<int>(std::nearbyint(big));
  s.standard = static_cast<int>(std::nearbyint(small));
  return s;
}

TBadgeRow badgeRow(int gameKind, int seat, const TSeatBadges& row) {
  TBadgeRow r;
  if (gameKind == gkDoppelkopf) {
    // The far seat's row stands as far back as its hand: drawn larger, it
    // reads as high as the side seats' (its solo's suit was a speck).
    const float k = seat == 3 ? 1.4f : 1.0f;
    r.badges = true;
    r.step = 55 * k;
    r.x = -r.step * static_cast<float>(row.count) / 2;
    r.size = static_cast<int>(std::lround(60 * k));
  } else if (gameKind == gkSchafkopf) {
    // The human's row sits further left when it holds a suit, so that it
    // clears his own name plate.
    bool suit = false;
    for (int i = 0; i < row.count; ++i) suit |= row.badge[i].picture == bpSuit;
    const float n = static_cast<float>(row.count + (seat == 1 && suit ? 1 : 0));
    r.badges = true;
    r.step = 58;
    r.x = -58.0f * n / (seat == 1 ? 2.5f : 2.0f);
  } else {
    return r;
  }
  r.y = 10;
  return r;
}

TMat4 chatBalloonOrigin(const TSceneEnv& env, int seat, const TMat4& seatOrigin) {
  TMat4 m = seatOrigin;
  const auto move = [&m](float x, float y) { m.translate(x / 502, y / 502, 0); };
  if (seat == 1) {
    if (env.cameraMode == cmSide) {
      move(200, 40);
      m.rotate(25, 1, 0, 0);
    } else {
      move(200, -20);
      m.rotate(17, 1, 0, 0);
    }
  } else if (env.gameKind == gkTolb && seat == 2) {
    move(-140, -245);
    m.rotate(-21, 0, 1, 0);
  } else if (env.gameKind == gkTolb && seat == 3) {
    move(-110, -225);
    m.rotate(21, 0, 1, 0);
  } else if (env.gameKind == gkCanasta) {
    move(-160, -220);
  }
  return m;
}
