// Tolb's widow stays hidden while it is dealt and bid for: no card of it
// turns its face to the eye, at rest or in flight, until the declarer takes
// it up. Played at the smallest window, where a card of the widow lay face up
// in the middle of the table during the deal. Kept as
// screenshots/tolbwidow_flight.png (a card of it high in its arc) and
// screenshots/tolbwidow_dealt.png.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/scenelink.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "platform/clock.h"
#include "platform/screenshot.h"
#include "table/carddraw.h"
#include "table/sceneenv.h"

namespace {

// The widow's piles: where it lies, and where it waits while the hands are dealt.
constexpr int kWidow = 11, kDealtWidow = 15;

// The widow's cards the table draws lying face up, or with their real face
// turned to the eye on the way, one line each.
std::string widowFacesShown(const TSceneEnv& env) {
  TPassState ps;
  ps.drawPass = dpNormal;
  TDrawList list;
  drawpiles(env, ps, -1, list);
  std::ostringstream out;
  for (const TCardDraw& d : list.cards) {
    if (d.pile != kWidow && d.pile != kDealtWidow) continue;
    const TCardAnim& an = pileCardAt(pileAt(d.pile), d.slot).anim;
    // A card at rest draws its back only, which must look up at the eye.
    if (!an.moving && d.backside && !sheetFacesEye(d)) {
      out << "pile " << d.pile << " slot " << d.slot << " lies face up in phase " << int(cg.gs.phase) << " step "
          << cg.gs.stepState << "\n";
      continue;
    }
    if (sceneTextures().isBackPicture(d.texture)) continue;
    if (d.backside == sheetFacesEye(d)) continue;  // the face sheet looks away
    // The deck's cards on their way to the player's own hand are his to see.
    if (an.moving && (an.toPile == -1 || an.toPile == 1)) continue;
    out << "pile " << d.pile << " slot " << d.slot << (an.moving ? " flying to " + std::to_string(an.toPile) : "")
        << " in phase " << int(cg.gs.phase) << " step " << cg.gs.stepState << "\n";
  }
  return out.str();
}

// The program's clock moves a short frame's time per frame drawn, so that
// every flight is seen on its way however slowly the machine draws.
struct FrameClock {
  // Taken over from the real clock without a jump, which the deal would
  // make up for at once.
  kt::VirtualClock clock{kt::getTickCount()};
  FrameClock() { kt::setClock(&clock); }
  ~FrameClock() { kt::setClock(nullptr); }
};

TEST(TolbWidow, StaysFaceDownThroughTheDealAndTheBidding) {
  ShellScreen s(640, 480);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  s.closeStartMenus();
  s.drawEveryFrame();
  FrameClock frameClock;
  std::string leaks;
  bool dealt = false;
  kt::Image leakShot, flightShot;
  const bool bidding = s.play(gkTolb, 3,
                              [&] {
                                frameClock.clock.advance(20);
                                if (cg.gs.phase == 1 && cg.gs.stepState >= 4) dealt = true;
                                const std::string now = widowFacesShown(currentSceneEnv(*s.app, s.services->view()));
                                if (!now.empty() && leaks.empty()) leakShot = s.tableFrame(true);
                                // A widow card high in its arc, for the eye.
                                const TPileCard& top = pileCardAt(pileAt(kWidow), pileAt(kWidow).count);
                                if (flightShot.width == 0 && top.anim.moving && top.anim.toPile == -kDealtWidow &&
                                    top.anim.progress > 0.6f)
                                  flightShot = s.tableFrame(true);
                                leaks += now;
                                return dealt && cg.gs.phase == 6 && tableAtRest();
                              },
                              3000);
  ASSERT_TRUE(bidding) << "the deal never came to the bidding";
  EXPECT_EQ(pileAt(kWidow).count, 2);
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "tolbwidow_dealt.png", s.tableFrame(true)));
  ASSERT_GT(flightShot.width, 0) << "no card of the widow was seen in flight";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "tolbwidow_flight.png", flightShot));
  if (leakShot.width > 0) {
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "tolbwidow_leak.png", leakShot));
  }
  EXPECT_EQ(leaks, "") << "a card of the widow showed its face";
}

}  // namespace
