// The opponent's announced marriage in Schnapsen and Sechsundsechzig: its two
// cards lie face up in his hand, so the player sees what the 20 or 40 was
// for; the other cards of that hand keep their backs. Kept as
// screenshots/marriageshown_<game>_<w>x<h>.png with the two cards outlined.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/kindname.h"
#include "app/tests/marks.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "framework/msgbox.h"
#include "games/schnapsen/schnapsen.h"

namespace {

// The share of a card's outline that is the near-white of a card's face; a
// back is patterned red.
double whiteShare(const kt::Image& shot, const Quad& q) {
  int all = 0, white = 0;
  for (int y = std::max(0, int(q.top())); y <= std::min(shot.height - 1, int(q.bottom())); ++y)
    for (int x = std::max(0, int(q.left())); x <= std::min(shot.width - 1, int(q.right())); ++x) {
      if (!q.inside(float(x) + 0.5f, float(y) + 0.5f)) continue;
      const uint8_t* p = shot.pixel(x, y);
      ++all;
      white += p[0] > 190 && p[1] > 190 && p[2] > 190;
    }
  return all > 0 ? double(white) / all : 0;
}

class MarriageShown : public ::testing::TestWithParam<int> {};

TEST_P(MarriageShown, TheOpponentsMarriageShowsItsFacesAndTheRestItsBacks) {
  const int kind = GetParam();
  const std::string name(gameInternalName(kind));
  const InstantFlights instant;
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(name + " " + std::to_string(w) + "x" + std::to_string(h));
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    s.drawEveryFrame();
    s.app->mouseX = s.app->mouseY = -1000;
    s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
    // The player is asked to lead or follow with the opponent's hand full.
    const bool asked = s.play(kind, 0, [&] {
      s.closeStartMenus();
      return playState == 1 && tableAtRest() && cg.gs.phase == 4 && cg.gs.akspieler == 1 && aStatus != 0 &&
             pileAt(2).count >= 5;
    }, 20000);
    ASSERT_TRUE(asked) << "the player was never asked with the opponent's hand full";
    TSchnapsenRegion& r = schnapsenRegion();
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    // The fan's first card lies on top, whole in view; the second in part.
    const Quad top = drawnQuad(env, 2, 1, w, h), below = drawnQuad(env, 2, 2, w, h);
    ASSERT_FALSE(top.empty());
    r.shownCard1 = r.shownCard2 = 0;
    const kt::Image hidden = s.tableFrame(true);
    r.shownCard1 = 1;
    r.shownCard2 = 2;
    const kt::Image shown = s.tableFrame(true);
    r.shownCard1 = 2;
    r.shownCard2 = 3;
    const kt::Image lower = s.tableFrame(true);
    r.shownCard1 = r.shownCard2 = 0;
    kt::Image shot = shown;
    markOutline(shot, top);
    markOutline(shot, below);
    s.frame = shot;
    s.save("marriageshown_" + name);
    // Only the announced cards turn: the top card whole, the one below it
    // where it shows beside the top card.
    EXPECT_GT(changedShare(hidden, shown, top), 0.5) << "the announced top card shows its back";
    EXPECT_GT(whiteShare(shown, top), whiteShare(hidden, top) + 0.2) << "the announced top card shows no face";
    EXPECT_LT(changedShare(hidden, lower, top), 0.05) << "a card that is no part of the marriage turned";
    EXPECT_GT(changedShare(hidden, lower, below), 0.1) << "the announced card below the top one shows its back";
  }
}

INSTANTIATE_TEST_SUITE_P(Games, MarriageShown, ::testing::Values(gkSchnapsen, gkSechsundsechzig), kindName);

}  // namespace
