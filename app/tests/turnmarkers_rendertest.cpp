// The turn marker in the running window: the games' panel updates reach the
// info panel, and the table draws the marker of the seat on turn beside its
// name and no other. Played until a computer seat is on turn mid-deal; kept as
// screenshots/turnmarker_tolb.png and screenshots/turnmarker_hearts.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "app/tests/tableatrest.h"
#include "app/tests/tableshot.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/panelservice.h"
#include "app/scenelink.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "platform/screenshot.h"
#include "table/sceneenv.h"

namespace {

class TurnMarkers : public ::testing::Test, protected TTableWindow {
 protected:
  void SetUp() override {
    if (!openTable("kt-turnmarkers")) GTEST_SKIP() << "no display";
  }
  void TearDown() override { closeTable(); }

  // Runs `check` once, on the first frame of a window whose dialogs are
  // built, then closes the window; fails if no frame came.
  void onFirstFrame(const std::function<void()>& check) {
    bool checked = false;
    runFrames(*window, 50, [&](int) {
      checked = true;
      check();
      return true;
    });
    EXPECT_TRUE(checked);
  }

  struct Shot {
    kt::Image before, image;
    int onTurn = 0;
    int seats = 0;
    int spotX[5] = {}, spotY[5] = {};  // each seat's marker origin in the window, y from the top
    bool shown[5] = {};
  };

  // Starts the game as its options' start button does and lets the computer
  // answer for the human until `wanted` holds while another seat is on turn;
  // then the table is read back before and after the markers are drawn, with
  // where each seat's marker lies.
  Shot run(int kind, const std::function<bool()>& wanted, bool human = false) {
    TMainWindow& app = *window;
    int waited = 0;
    Shot shot;
    playGame(app, kind, 4000, [&] {
      if (playState != 1 || !tableAtRest()) {
        waited = 0;
        return false;
      }
      // The human's decisions are made for him; the table is taken while a
      // computer seat is on turn (the human's marker lies below the picture)
      // once its marker has faded in.
      // With `human`, the table is taken while the human is asked instead.
      const int seat = cg.gs.akspieler;
      if (seat == 1 && !(human && wanted())) {
        if (aStatus == asWaitCard && ++waited >= 5) {
          randommove(true);
          waited = 0;
        }
        return false;
      }
      waited = 0;
      if (seat < 1 || seat > 4 || (seat == 1) != human || !wanted() ||
          app.element(ipanelDlg, turnMarkerIds[seat]).fade.level < 0.99f)
        return false;
      const TSceneEnv& env = currentSceneEnv(app, runtime->view());
      shot.onTurn = cg.gs.akspieler;
      shot.seats = std::min(env.seatCount, 4);
      for (int seat = 1; seat <= shot.seats; ++seat) {
        shot.shown[seat] = app.isShown(ipanelDlg, turnMarkerIds[seat]);
        markerSpot(env, seat, 0, 0, app.drawWidth, app.drawHeight, shot.spotX[seat], shot.spotY[seat]);
      }
      // The table is drawn; the markers follow with the dialogs. They are
      // drawn here over the table as the scene pass draws them.
      shot.before = readBack(app);
      shot.image = withTurnMarkers(app, env);
      return true;
    });
    return shot;
  }

  // Pixels around a spot that the markers changed, and of them the warm
  // ones of the turn picture's gold.
  static bool gold(const uint8_t* p) { return p[0] > 150 && p[0] > p[2] + 60; }
  static std::pair<int, int> changedAround(const kt::Image& a, const kt::Image& b, int cx, int cy, int r) {
    return {changedPixels(a, b, cx, cy, r), changedPixels(a, b, cx, cy, r, gold)};
  }

  static void expectOnlyOnTurnMarked(const Shot& s) {
    ASSERT_GT(s.image.width, 0) << "no computer seat was marked on turn";
    const int r = s.image.height / 10;
    for (int seat = 1; seat <= s.seats; ++seat) {
      EXPECT_EQ(s.shown[seat], seat == s.onTurn) << "seat " << seat;
      const auto [changed, gold] = changedAround(s.before, s.image, s.spotX[seat], s.spotY[seat], r);
      if (seat == s.onTurn) {
        EXPECT_GT(changed, 80) << "no marker beside seat " << seat;
        EXPECT_GT(gold, changed / 4) << "the marker beside seat " << seat << " is not the gold turn picture";
      } else {
        EXPECT_EQ(changed, 0) << "a marker beside seat " << seat;
      }
    }
  }
};

TEST_F(TurnMarkers, TolbMarksTheSeatOnTurnWhileBidding) {
  // Bidding or the widow: the seat on turn's marker has the standard picture.
  const Shot s = run(gkTolb, [] { return cg.gs.phase == 6 || cg.gs.phase == 7; });
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "turnmarker_tolb.png", s.image));
  expectOnlyOnTurnMarked(s);
}

// The human's marker would lie below the cards, beyond the bottom of this
// small window: it is drawn inside it.
TEST_F(TurnMarkers, TolbMarksTheHumanOnTurnInsideTheWindow) {
  const Shot s = run(gkTolb, [] { return cg.gs.phase == 6 || cg.gs.phase == 7; }, true);
  ASSERT_GT(s.image.width, 0) << "the human was never asked";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "turnmarker_tolb_human.png", s.image));
  EXPECT_TRUE(s.shown[1]);
  const auto [changed, gold] = changedAround(s.before, s.image, s.image.width / 2, s.image.height / 2,
                                             std::max(s.image.width, s.image.height));
  EXPECT_GT(changed, 80) << "no marker in the window";
  EXPECT_GT(gold, changed / 4) << "the marker drawn is not the gold turn picture";
}

TEST_F(TurnMarkers, HeartsMarksTheSeatOnTurnMidTrick) {
  const Shot s = run(gkHearts, [] { return cg.gs.phase == phPlay && pileAt(12).count > 0; });
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "turnmarker_hearts.png", s.image));
  expectOnlyOnTurnMarked(s);
}

// Every mark a game's panel may ask for has its own picture once the
// dialogs are built; none falls back to the turn picture or to nothing.
TEST_F(TurnMarkers, EveryPanelMarkOfTheGamesHasItsOwnTexture) {
  onFirstFrame([&] {
    ASSERT_GT(turnMarkerTex, 0);
    // 15, 16, 18 and 19: Jass's games without a trump suit.
    const int codes[] = {15, 16, 18, 19, ppNull, ppGrand, ppRamsch, ppRe,   ppKontra, ppUnknown, ppSolo, ppWaiting,
                         ppWants, ppNo90, ppNo60, ppNo30, ppSchwarz, ppKnock, ppPass, ppDraw, ppSkip, ppLeft, ppRight};
    std::set<int32_t> seen;
    for (int code : codes) {
      const int32_t tex = panelPictureTexture(code);
      EXPECT_GT(tex, 0) << "picture " << code;
      EXPECT_NE(tex, turnMarkerTex) << "picture " << code;
      EXPECT_TRUE(seen.insert(tex).second) << "picture " << code << " shares its texture";
    }
  });
}

// A new deal puts the panel's text lines back where the panel was built:
// place, size and picture, whatever a game or a loaded panel left there.
TEST_F(TurnMarkers, ResetInfoPanelPutsTheTextLinesBack) {
  onFirstFrame([&] {
    ASSERT_GT(ipanelDlg, 0);
    const TFXLElement label = window->element(ipanelDlg, seatLabelIds[2]);
    const TFXLElement marker = window->element(ipanelDlg, turnMarkerIds[3]);
    TFXLElement& l = window->element(ipanelDlg, seatLabelIds[2]);
    l.x = 300;
    l.y = 410;
    l.width = 7;
    TFXLElement& m = window->element(ipanelDlg, turnMarkerIds[3]);
    m.picture = 99;
    m.height = 3;
    coreServices().shell.resetInfoPanel();
    EXPECT_EQ(l.x, label.x);
    EXPECT_EQ(l.y, label.y);
    EXPECT_EQ(l.width, label.width);
    EXPECT_EQ(m.picture, marker.picture);
    EXPECT_EQ(m.height, marker.height);
  });
}

}  // namespace
