// The turn marker of a computer seat lies beside its hand, on the cloth, as
// the player's does beside his: Mau-Mau's left seat and Old Maid's right seat
// had the gold disc on their cards. The computer plays for every seat; each
// seat is looked at once while it is on turn with its marker faded in, on the
// smallest window and a wide one. Kept as
// screenshots/handmarkers_<game>_<w>x<h>_seat<n>.png with the hand's outline
// and the marker's box in white.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/tablelabels.h"
#include "app/tests/cardoutline.h"
#include "app/tests/kindname.h"
#include "app/tests/marks.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "platform/clock.h"
#include "platform/screenshot.h"

namespace {

TEST(HandMarkers, AComputerSeatsTurnMarkerLiesBesideItsHand) {
  for (const int kind : {gkMauMau, gkOldMaid})
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
      ShellScreen s(w, h, *editionByName("collection"));
      if (!s.platform) GTEST_SKIP() << "no display";
      ASSERT_TRUE(s.ok());
      s.closeStartMenus();
      const std::string name = std::string(gameInternalName(kind)) + "_" + std::to_string(w) + "x" + std::to_string(h);
      SCOPED_TRACE(name);
      const InstantFlights instant;
      kt::VirtualClock clock{100000};
      kt::setClock(&clock);
      std::set<int> seen;
      s.play(kind, 0,
             [&] {
               cg.setSeatKind(1, skComputer);
               if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
               clock.advance(60);
               const int seat = cg.gs.akspieler;
               if (playState != 1 || seat < 2 || seat > playerCount || seen.count(seat) || !tableAtRest() ||
                   pileAt(seat).count < 2 || !s.app->isShown(ipanelDlg, turnMarkerIds[seat]) ||
                   s.app->element(ipanelDlg, turnMarkerIds[seat]).fade.level < 0.99f)
                 return false;
               seen.insert(seat);
               kt::Image frame = s.tableFrame();
               const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
               bool marked = false;
               for (const TBadgeBox& b : drawnBadges()) {
                 if (b.badge || b.seat != seat) continue;
                 marked = true;
                 markBox(frame, b.box);
                 for (int slot = 1; slot <= pileAt(seat).count; ++slot) {
                   const Quad q = drawnQuad(env, seat, slot, w, h);
                   markOutline(frame, q);
                   EXPECT_EQ(pixelsUnder(b.box, q), 0) << "the marker of seat " << seat << " at " << b.box.x0 << ","
                                                       << b.box.y0 << " - " << b.box.x1 << "," << b.box.y1
                                                       << " lies on its card " << slot;
                 }
               }
               EXPECT_TRUE(marked) << "no marker drawn for seat " << seat;
               EXPECT_TRUE(kt::writePng(
                   kt::screenshotDir() / ("handmarkers_" + name + "_seat" + std::to_string(seat) + ".png"), frame));
               return int(seen.size()) == playerCount - 1;
             },
             20000);
      kt::setClock(nullptr);
      EXPECT_EQ(int(seen.size()), playerCount - 1) << "not every computer seat was seen on turn";
    }
}

}  // namespace
