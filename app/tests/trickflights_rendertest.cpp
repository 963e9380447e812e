// A card played from a hand to the trick stays inside the window all the way:
// in Doppelkopf the top seat's card rose above the window's top edge on its
// way down to the trick; Tolb's own path swung the player's card out past the
// window's left edge and lifted the left seat's card over its top edge. The
// clock moves on by the same time each frame, so every flight is seen on many
// of its frames wherever a slow machine's frames fall; every seat's cards are
// measured on every frame until each seat has played a few. The frame where a
// seat's card came nearest an edge (or went furthest over it) is kept as
// screenshots/trickflights_<game>_<w>x<h>_seat<n>.png with the card's outline
// in white.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/kindname.h"
#include "app/tests/marks.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "framework/msgbox.h"
#include "platform/clock.h"
#include "platform/screenshot.h"

namespace {

// How far a card's outline lies inside the window at each edge (left, top,
// right, bottom), negative where it crosses one.
std::array<float, 4> roomAtEdges(const Quad& q, int w, int h) {
  return {q.left(), q.top(), float(w) - q.right(), float(h) - q.bottom()};
}

// How far a card in flight keeps inside the window, negative where it goes
// over an edge. The player's hand reaches below the lower edge: a card leaving
// it may start beyond that edge, and only going further beyond is counted.
float roomInFlight(const std::array<float, 4>& now, const std::array<float, 4>& start) {
  float room = 1e9f;
  for (size_t e = 0; e < 4; ++e) room = std::min(room, now[e] - std::min(0.0f, start[e]));
  return room;
}

class TrickFlights : public ::testing::TestWithParam<int> {};

TEST_P(TrickFlights, APlayedCardFliesInsideTheWindow) {
  const int kind = GetParam();
  const int seats = kind == gkSchnapsen ? 2 : kind == gkTolb ? 3 : 4;
  const std::string name(gameInternalName(kind));
  // Cards seen in flight from each seat before the run ends.
  constexpr int kFlightsPerSeat = 3;
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const std::string at = name + " " + std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(at);
    s.app->mouseX = s.app->mouseY = -1000;  // no card raised under a pointer
    s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
    kt::VirtualClock clock{100000};
    kt::setClock(&clock);
    struct Nearest {
      float room = 1e9f;
      int flights = 0;
      kt::Image frame;
    };
    std::map<int, Nearest> nearest;
    // The cards in flight by seat and slot, with their room at the start.
    std::map<std::pair<int, int>, std::array<float, 4>> flying;
    const auto seen = [&] {
      for (int seat = 1; seat <= seats; ++seat)
        if (nearest[seat].flights < kFlightsPerSeat) return false;
      return true;
    };
    s.drawEveryFrame();
    s.play(kind, seats,
           [&] {
             s.closeStartMenus();
             if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
             clock.advance(25);
             if (playState != 1) return false;
             if (cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest()) randommove(true);
             const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
             for (int seat = 1; seat <= seats; ++seat)
               for (int slot = 1; slot <= pileAt(seat).count; ++slot) {
                 const TCardAnim& a = pileCardAt(pileAt(seat), slot).anim;
                 const bool toTrick = a.moving && a.started && a.toPile == 12 &&
                                      (a.flightMode == 2 || a.flightMode == 3);
                 const auto started = flying.find({seat, slot});
                 if (!toTrick) {
                   if (started != flying.end()) flying.erase(started);
                   continue;
                 }
                 const Quad q = drawnQuad(env, seat, slot, w, h);
                 if (q.empty()) continue;
                 const std::array<float, 4> edges = roomAtEdges(q, w, h);
                 if (started == flying.end()) {
                   flying[{seat, slot}] = edges;
                   ++nearest[seat].flights;
                 }
                 const float room = roomInFlight(edges, flying[{seat, slot}]);
                 if (room >= nearest[seat].room) continue;
                 nearest[seat].room = room;
                 // The frame just drawn, whose table the outline measures.
                 glFinish();
                 glReadBuffer(GL_BACK);
                 nearest[seat].frame = kt::readFramebuffer(s.app->drawWidth, s.app->drawHeight);
                 markOutline(nearest[seat].frame, q);
               }
             return seen() && tableAtRest();
           },
           40000);
    kt::setClock(nullptr);
    EXPECT_TRUE(seen()) << "not every seat was seen playing " << kFlightsPerSeat << " cards to the trick";
    for (const auto& [seat, near] : nearest) {
      if (near.frame.width == 0) continue;
      // A pixel's rounding of the outline is no fault.
      EXPECT_GE(near.room, -2.0f) << "a card of seat " << seat << " flew " << -near.room
                                 << " pixels over the window's edge";
      EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("trickflights_" + name + "_" + std::to_string(w) + "x" +
                                                      std::to_string(h) + "_seat" + std::to_string(seat) + ".png"),
                               near.frame));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Games, TrickFlights,
                         ::testing::Values(gkDoppelkopf, gkSchafkopf, gkJass, gkHearts, gkSchnapsen, gkTolb),
                         kindName);

}  // namespace
