// A computer seat plays a Doppelkopf solo while the player said "Gesund":
// once the soloist's spoken words are gone (its "Keine Ansage" or its first
// card's comment over the solo's name), the table must still say who plays
// which solo. The soloist's plate keeps the solo's name through the deal, as
// Schafkopf's declarer keeps his game. Kept as
// screenshots/doppelkopfsolo_<w>x<h>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/nametables.h"
#include "app/tablelabels.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/doppelkopf/doppelkopfstate.h"
#include "platform/clock.h"
#include "platform/screenshot.h"

namespace {

TEST(DoppelkopfSolo, TheSoloistsPlateNamesTheSoloThroughTheDeal) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    const std::string name = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(name);
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.closeStartMenus();
    s.drawEveryFrame();
    s.stepClock();
    int soloist = 0, seen = 0, waited = 0;
    bool failed = false;
    std::string solo;
    kt::Image kept;
    const bool ran = s.play(
        gkDoppelkopf, 4,
        [&] {
          if (failed) return true;
          if (playState != 1) return false;
          TDoppelkopfRegion& r = doppelkopfRegion();
          // Seat 3 reserves a solo whatever it holds (a later seat's own
          // reservation may still take it); the player stays "Gesund".
          if (cg.gs.phase == kDoppelkopfHealth) {
            r.seats[3].wantsSolo = 1;
            r.seats[3].wantsHochzeit = 0;
          }
          if (aStatus == asWaitCard && cg.gs.akspieler == 1) {
            if (!tableAtRest() || ++waited < 5) return false;
            waited = 0;
            if (cg.gs.q.question == kDkAskHealth) cg.applyDecision(dkAnswer, 0, kDkGesund);
            else if (cg.gs.q.question == kDkAskAnnounce) cg.applyDecision(dkAnswer, 0, kDkNoAnnouncement);
            else randommove(true);
            return false;
          }
          if (cg.gs.phase != phPlay || r.gameType < dgClubsSolo || r.gameType > dgJackQueenSolo) return false;
          soloist = r.soloist;
          solo = doppelkopfGameName(r.gameType);
          // Its words over the solo's name gone, and the table at rest.
          if (cg.gs.bubbleState[soloist] != 0 || !tableAtRest()) return false;
          kept = s.tableFrame();
          const std::string plate = s.model().getCaption(ipanelDlg, seatLabelIds[soloist], false);
          if (plate.find(solo) == std::string::npos || drawnSeatPlates(soloist).empty()) {
            ADD_FAILURE() << "seat " << soloist << " plays a " << solo << ", its plate "
                          << (drawnSeatPlates(soloist).empty() ? "not drawn" : "drawn") << " reads \"" << plate
                          << "\" (trick " << cg.gs.stepMode << ")";
            failed = true;
            return true;
          }
          for (int seat = 1; seat <= 4; ++seat)
            if (seat != soloist && cg.gs.bubbleState[seat] == 0) {
              const std::string other = s.model().getCaption(ipanelDlg, seatLabelIds[seat], false);
              EXPECT_EQ(other.find(solo), std::string::npos) << "seat " << seat << " reads \"" << other << "\"";
            }
          // Through the first tricks, not just once.
          return ++seen >= 3 && cg.gs.stepMode >= 3;
        },
        20000);
    ASSERT_TRUE(ran) << "no computer seat's solo was played (last soloist " << soloist << ")";
    EXPECT_GE(soloist, 2);
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("doppelkopfsolo_" + name + ".png"), kept));
  }
}

// Each seat's party marker (and a soloist's solo) stands by its hand: the
// far seat's, drawn as far back as its hand, came out a third the height of
// the side seats' and could not be read. In a deal the computer plays every
// seat shows its marker; the far seat's is as high as the side seats'.
TEST(DoppelkopfSolo, TheFarSeatsMarkerReadsAsLargeAsTheSideSeats) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    const std::string name = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(name);
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.closeStartMenus();
    s.drawEveryFrame();
    s.stepClock();
    int height[5] = {};
    kt::Image kept;
    const bool ran = s.play(
        gkDoppelkopf, 4,
        [&] {
          cg.setSeatKind(1, skComputer);
          if (playState != 1 || cg.gs.phase != phPlay || !tableAtRest()) return false;
          kept = s.tableFrame();
          for (int& v : height) v = 0;
          for (const TBadgeBox& b : drawnBadges())
            if (!b.badge && b.seat >= 2 && b.seat <= 4) height[b.seat] = std::max(height[b.seat], b.box.y1 - b.box.y0);
          return height[2] > 0 && height[3] > 0 && height[4] > 0;
        },
        20000);
    cg.setSeatKind(1, skLocal);
    ASSERT_TRUE(ran) << "the three other seats never showed their markers at once";
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("doppelkopfmarkers_" + name + ".png"), kept));
    EXPECT_GE(height[3], 0.8 * std::min(height[2], height[4]))
        << "far seat " << height[3] << " px high, side seats " << height[2] << " and " << height[4];
  }
}

// A completed trick stays on the table for a speech bubble's time (the
// display duration's delay, 950 ms at "Normal") before it flies to its
// winner: timed on the stepped clock from the fourth card's landing to the
// first card's leaving, over the first tricks of a deal the computer plays.
TEST(DoppelkopfSolo, ACompletedTrickStaysForTheDisplayDuration) {
  ShellScreen s(1920, 1080, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  s.closeStartMenus();
  s.drawEveryFrame();
  s.stepClock();
  ASSERT_EQ(envparam.pace, 3) << "the display duration is not \"Normal\"";
  int tricks = 0;
  uint32_t laid = 0;
  bool lying = false;
  const bool ran = s.play(
      gkDoppelkopf, 4,
      [&] {
        cg.setSeatKind(1, skComputer);
        if (playState != 1 || cg.gs.phase != phPlay) return false;
        const bool four = doppelkopfRegion().trickList.anz == 4 && pileAt(kDoppelkopfTrick).count == 4;
        if (four && !lying && !cg.gs.cardsMoving) {
          lying = true;
          laid = kt::getTickCount();
        } else if (lying && cg.gs.stepState == 5) {
          lying = false;
          const uint32_t stayed = kt::getTickCount() - laid;
          EXPECT_GE(stayed, 950u) << "trick " << tricks + 1 << " stayed " << stayed << " ms";
          ++tricks;
        }
        return tricks >= 3;
      },
      20000);
  EXPECT_TRUE(ran) << "only " << tricks << " tricks were taken";
}

}  // namespace
