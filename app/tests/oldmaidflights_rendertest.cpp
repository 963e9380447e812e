// Old Maid's pairs fly to the table inside the window: one laid by the left
// seat rose in its arc partly above the window's top edge. The computer
// plays every seat until the left and the top seat have laid a pair, the
// clock moving a little each frame so every flight is seen on its way; the
// highest point each seat's pairs reach is kept as
// screenshots/oldmaidflights_<w>x<h>_seat<n>.png with the card's outline in
// white.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/marks.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "games/oldmaid/oldmaid.h"
#include "platform/clock.h"
#include "platform/screenshot.h"

namespace {

TEST(OldMaidFlights, APairFliesToTheTableInsideTheWindow) {
  // The small window: there the hands lie nearest its top edge.
  const int w = 640, h = 480;
  {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.closeStartMenus();
    const std::string name = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(name);
    kt::VirtualClock clock{100000};
    kt::setClock(&clock);
    // Per seat the flight that rose highest: its top in the window, the frame.
    struct Highest {
      float top = 1e9f;
      kt::Image frame;
    };
    std::map<int, Highest> highest;
    s.play(gkOldMaid, 0,
           [&] {
             cg.setSeatKind(1, skComputer);
             if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
             clock.advance(25);
             if (playState != 1) return false;
             kt::Image frame = s.tableFrame();
             const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
             for (int seat = 1; seat <= playerCount; ++seat)
               for (int slot = 1; slot <= pileAt(seat).count; ++slot) {
                 const TCardAnim& a = pileCardAt(pileAt(seat), slot).anim;
                 if (!a.moving || !a.started || a.toPile != kOldMaidTable) continue;
                 const Quad q = drawnQuad(env, seat, slot, w, h);
                 if (q.empty() || q.top() >= highest[seat].top) continue;
                 highest[seat].top = q.top();
                 highest[seat].frame = frame;
                 markOutline(highest[seat].frame, q);
               }
             // The left and the top seat lie nearest the top edge.
             return highest.count(2) && highest.count(3) && tableAtRest();
           },
           20000);
    kt::setClock(nullptr);
    EXPECT_TRUE(highest.count(2) && highest.count(3)) << "the left and the top seat were not seen laying a pair";
    for (const auto& [seat, hi] : highest) {
      EXPECT_GE(hi.top, 0.0f) << "a card of seat " << seat << " flew above the window's top edge";
      EXPECT_TRUE(kt::writePng(
          kt::screenshotDir() / ("oldmaidflights_" + name + "_seat" + std::to_string(seat) + ".png"), hi.frame));
    }
  }
}

}  // namespace
