// Schnapsen, Sechsundsechzig and Jass count the points a seat has won on its
// trick pile: the top card of every pile that holds tricks carries a plate
// with the points, on the card, inside the window and as high as a seat's
// plate; an empty pile carries none. Kept as
// screenshots/trickpilepoints_<game>_<w>x<h>.png with the cards' and the
// plates' outlines drawn in white.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/scenelink.h"
#include "app/tablelabels.h"
#include "app/tests/cardoutline.h"
#include "app/tests/kindname.h"
#include "app/tests/marks.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "framework/msgbox.h"

namespace {

class TrickPilePoints : public ::testing::TestWithParam<int> {};

TEST_P(TrickPilePoints, EveryTrickPileShowsItsPointsOnItsTopCard) {
  const int kind = GetParam();
  const std::string name(gameInternalName(kind));
  const int lastPile = kind == gkJass ? 10 : 8;
  const auto filledPiles = [&] {
    int n = 0;
    for (int p = 7; p <= lastPile; ++p) n += pileAt(p).count > 0;
    return n;
  };
  const InstantFlights instant;
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(name + " " + std::to_string(w) + "x" + std::to_string(h));
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    s.drawEveryFrame();
    // Each frame moves the clock on by the same time, so that the tricks on
    // the piles when the player is asked do not hang on how fast frames come.
    s.stepClock();
    s.app->mouseX = s.app->mouseY = -1000;
    s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
    // Tricks on the table's piles and one pile still empty in Jass.
    const bool won = s.playUntilAskedAnswering(kind, 30000, [&] {
      return kind == gkJass ? filledPiles() >= 2 && filledPiles() < 4 : filledPiles() >= 1;
    });
    ASSERT_TRUE(won) << "no trick was won while the player was asked";
    kt::Image shot = s.tableFrame(true);
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    for (int p = 7; p <= lastPile; ++p) {
      SCOPED_TRACE("trick pile " + std::to_string(p));
      const TPileMark* mark = nullptr;
      for (const TPileMark& m : drawnPileMarks())
        if (m.pile == p) mark = &m;
      if (pileAt(p).count == 0) {
        EXPECT_EQ(mark, nullptr) << "an empty trick pile carries points";
        continue;
      }
      ASSERT_NE(mark, nullptr) << "the trick pile's points are not shown";
      EXPECT_FALSE(mark->text.empty());
      const Quad top = drawnQuad(env, p, pileAt(p).count, w, h);
      markOutline(shot, top);
      markBox(shot, mark->box);
      const float cx = float(mark->box.x0 + mark->box.x1) / 2, cy = float(mark->box.y0 + mark->box.y1) / 2;
      EXPECT_TRUE(top.inside(cx, cy)) << "the plate at " << cx << "," << cy << " is off the pile's top card";
      EXPECT_GE(mark->box.y1 - mark->box.y0, h / 40) << "the plate is too small to read";
      EXPECT_TRUE(mark->box.x0 >= 0 && mark->box.y0 >= 0 && mark->box.x1 < w && mark->box.y1 < h)
          << "the plate leaves the window";
    }
    s.frame = shot;
    s.save("trickpilepoints_" + name);
  }
}

INSTANTIATE_TEST_SUITE_P(Games, TrickPilePoints, ::testing::Values(gkSchnapsen, gkSechsundsechzig, gkJass), kindName);

}  // namespace
