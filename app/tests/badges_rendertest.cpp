// The badges beside the turn markers on a dealt Doppelkopf and Schafkopf
// table under Xvfb: each badge is drawn where its row puts it, beside its
// seat's label, and nothing is drawn for a seat without badges. Kept as
// screenshots/badges_doppelkopf.png and screenshots/badges_schafkopf.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "app/tests/tableatrest.h"
#include "app/tests/tableshot.h"
#include "app/scenelink.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/doppelkopf/doppelkopfstate.h"
#include "games/schafkopf/schafkopf.h"
#include "platform/screenshot.h"
#include "table/sceneenv.h"

namespace {

class Badges : public ::testing::Test, protected TTableWindow {
 protected:
  void SetUp() override {
    if (!openTable("kt-badges")) GTEST_SKIP() << "no display";
  }
  void TearDown() override { closeTable(); }

  // Where the middle of badge i (0-based) of a seat's row lies in the window
  // (y from the top), given the row the game reports.
  static bool badgeSpot(const TSceneEnv& env, int seat, int i, int w, int h, int& x, int& y) {
    const TGameModule* m = gameModule(env.gameKind);
    const TBadgeRow row = badgeRow(env.gameKind, seat, m->seatBadges(seat));
    return markerSpot(env, seat, row.x + row.step * float(i + 1) + row.size / 2.0f, row.y - row.size / 2.0f, w, h,
                      x, y);
  }

  static bool red(const uint8_t* p) { return p[0] > 140 && p[1] < 90 && p[2] < 90; }
  static int redPixels(const kt::Image& img, int cx, int cy, int r) {
    int n = 0;
    for (int y = std::max(0, cy - r); y <= std::min(img.height - 1, cy + r); ++y)
      for (int x = std::max(0, cx - r); x <= std::min(img.width - 1, cx + r); ++x) n += red(img.pixel(x, y));
    return n;
  }

  // Starts the game as its options' start button does and lets the computer
  // play for the human until he is asked for a card mid-trick; then `mark`
  // sets the badges, every seat's marker row is drawn over the table, and the
  // window is read back before (first) and after (second) the rows.
  std::pair<kt::Image, kt::Image> run(int kind, const std::function<void()>& mark) {
    TMainWindow& app = *window;
    int waited = 0;
    kt::Image before, after;
    playGame(app, kind, 4000, [&] {
      if (playState != 1) return false;
      if (cg.gs.akspieler != 1 || aStatus != asWaitCard || !tableAtRest()) {
        waited = 0;
        return false;
      }
      if (++waited < 10) return false;
      // The human's answers before the play are made for him.
      if (cg.gs.phase != phPlay || pileAt(1).count < 1) {
        randommove(true);
        waited = 0;
        return false;
      }
      const TSceneEnv& env = currentSceneEnv(app, runtime->view());
      mark();
      before = readBack(app);
      after = withTurnMarkers(app, env);
      return true;
    });
    return {before, after};
  }
};

TEST_F(Badges, DoppelkopfSpecialPointsBesideTheirSeats) {
  ASSERT_NE(gameModule(gkDoppelkopf), nullptr);
  const auto [before, after] = run(gkDoppelkopf, [] {
    TDoppelkopfRegion& r = doppelkopfRegion();
    for (int s = 1; s <= 4; ++s) {
      r.seats[s].doppelkopfMark = r.seats[s].karlchenMark = 0;
      r.seats[s].foxCaught[0] = r.seats[s].foxCaught[1] = 0;
    }
    // Seat 3 has all three, seat 2 a Doppelkopf; seats 1 and 4 none.
    r.seats[3].doppelkopfMark = r.seats[3].karlchenMark = 1;
    r.seats[3].foxCaught[0] = 1;
    r.seats[3].foxVictim[0] = 2;
    r.seats[2].doppelkopfMark = 1;
  });
  ASSERT_GT(after.width, 0) << "the human was never asked for a card";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "badges_doppelkopf.png", after));
  const TSceneEnv& env = sceneEnv();
  const int w = after.width, h = after.height;
  EXPECT_EQ(gameModule(gkDoppelkopf)->seatBadges(3).count, 3);
  for (const auto& [seat, count] : {std::pair{3, 3}, {2, 1}}) {
    for (int i = 0; i < count; ++i) {
      int x = 0, y = 0;
      ASSERT_TRUE(badgeSpot(env, seat, i, w, h, x, y));
      ASSERT_TRUE(x > 0 && x < w && y > 0 && y < h) << "seat " << seat << " badge " << i << " off the window";
      EXPECT_GT(changedPixels(before, after, x, y, 4), 60) << "seat " << seat << " badge " << i << " at " << x << "," << y;
    }
    // Nothing one step beyond the row.
    int x = 0, y = 0;
    ASSERT_TRUE(badgeSpot(env, seat, count + 1, w, h, x, y));
    EXPECT_LT(changedPixels(before, after, x, y, 3), 5) << "seat " << seat;
  }
}

TEST_F(Badges, SchafkopfDeclarationBesideTheDeclarer) {
  ASSERT_NE(gameModule(gkSchafkopf), nullptr);
  const auto [before, after] = run(gkSchafkopf, [] {
    TSchafkopfRegion& r = schafkopfRegion();
    // A Herz solo Tout declared by seat 3.
    r.currentGame.type = sgSolo;
    r.currentGame.suit = 3;
    r.currentGame.tout = 1;
    r.declarer = 3;
  });
  ASSERT_GT(after.width, 0) << "the human was never asked for a card";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "badges_schafkopf.png", after));
  const TSceneEnv& env = sceneEnv();
  const int w = after.width, h = after.height;
  int x = 0, y = 0;
  ASSERT_TRUE(badgeSpot(env, 3, 0, w, h, x, y));
  EXPECT_GT(changedPixels(before, after, x, y, 4), 60) << "suit badge at " << x << "," << y;
  EXPECT_GT(redPixels(after, x, y, 4), 20) << "the Herz badge shows its red heart";
  ASSERT_TRUE(badgeSpot(env, 3, 1, w, h, x, y));
  EXPECT_GT(changedPixels(before, after, x, y, 4), 60) << "Tout badge at " << x << "," << y;
  EXPECT_EQ(redPixels(after, x, y, 4), 0);
  // The other seats show no row.
  for (int seat : {1, 2, 4}) {
    ASSERT_TRUE(badgeSpot(env, seat, 0, w, h, x, y));
    EXPECT_LT(changedPixels(before, after, x, y, 3), 5) << "seat " << seat;
  }
}

}  // namespace
