// The words a computer seat says while its cards are hidden ("Passt", "Mitgehen 100 €") stand on a plate
// beside its hand, not on its cards: at 640 x 480 the right seat's plate,
// pushed left off the window's buttons, lay over the corner of its cards.
// The computer plays every seat of a Texas Hold'em match; each frame at rest
// with a seat's plate drawn is checked. The first plate found on cards (or
// the last plate seen) is kept as screenshots/seatwords_poker_<w>x<h>.png
// with the plate and the cards outlined in white.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/tablelabels.h"
#include "app/tests/cardoutline.h"
#include "app/tests/marks.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "platform/screenshot.h"

namespace {

TEST(SeatWords, AComputerSeatsWordsStandBesideItsCards) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    const std::string name = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(name);
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.closeStartMenus();
    s.drawEveryFrame();
    // Each frame moves the clock on by the same time, so that the hands
    // played and how long each seat's words stand do not hang on how fast
    // frames come.
    s.stepClock();
    int checked = 0, rightSeat = 0;
    bool onCards = false;
    kt::Image kept;
    s.play(gkPoker, 4,
           [&] {
             cg.setSeatKind(1, skComputer);
             if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
             if (playState != 1 || !tableAtRest()) return false;
             kt::Image frame = s.tableFrame();
             const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
             for (int seat = 2; seat <= playerCount; ++seat) {
               const auto& plates = drawnSeatPlates(seat);
               // Hands laid open at the showdown keep their plates above them.
               if (plates.empty() || pileAt(seat).count == 0 || gameModule(gkPoker)->handOpen(seat, false)) continue;
               ++checked;
               if (seat == playerCount) ++rightSeat;
               for (const TPlateBox& p : plates)
                 for (int slot = 1; slot <= pileAt(seat).count; ++slot) {
                   const Quad q = drawnQuad(env, seat, slot, w, h);
                   if (q.empty() || pixelsUnder(p, q) == 0) continue;
                   ADD_FAILURE() << "seat " << seat << "'s plate at " << p.x0 << "," << p.y0 << " - " << p.x1 << ","
                                 << p.y1 << " lies on its card " << slot;
                   if (!onCards) {
                     onCards = true;
                     kept = frame;
                     markBox(kept, p);
                     for (int k = 1; k <= pileAt(seat).count; ++k)
                       markOutline(kept, drawnQuad(env, seat, k, w, h));
                   }
                 }
             }
             if (!onCards) kept = frame;
             // Enough plates of the right seat, the one beside the window's buttons.
             return onCards || (rightSeat >= 20 && checked >= 60);
           },
           30000);
    EXPECT_GE(rightSeat, 1) << "the right seat never said a word with its cards in hand";
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("seatwords_poker_" + name + ".png"), kept));
  }
}

}  // namespace
