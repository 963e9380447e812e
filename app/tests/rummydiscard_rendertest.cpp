// The discard pile of Gin Rummy and Rommé reads above the player's hand: at
// 640 x 480 it lay so close above the hand that the hand's cards hid all of
// its top card but the index strip. Played until the player is asked with a
// card on the pile and the table at rest; the share of the top card's outline
// that the hand's cards cover is measured. Kept as
// screenshots/discard_<game>_<w>x<h>.png with the top card's outline in white.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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
#include "platform/screenshot.h"

namespace {

constexpr int kDiscard = 13;

class RummyDiscard : public ::testing::TestWithParam<int> {};

TEST_P(RummyDiscard, TheTopCardReadsClearOfTheHand) {
  const int kind = GetParam();
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const std::string name = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(name);
    const InstantFlights instant;
    s.app->mouseX = s.app->mouseY = -1000;  // no card raised under a pointer
    s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
    int settled = 0;
    const bool asked = s.play(kind, kind == gkGinRummy ? 2 : 0, [&] {
      s.closeStartMenus();
      if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
      const bool now = playState == 1 && cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest() &&
                       pileAt(kDiscard).count > 0 && pileAt(1).count >= 10;
      settled = now ? settled + 1 : 0;
      return settled > 20;
    }, 12000);
    ASSERT_TRUE(asked) << "the player was never asked with a card on the discard pile";
    s.frame = s.settledFrame();
    ASSERT_GT(s.frame.width, 0) << "the table never came to rest";
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    const Quad top = drawnQuad(env, kDiscard, pileAt(kDiscard).count, w, h);
    ASSERT_FALSE(top.empty()) << "the discard pile's top card is not drawn";
    std::vector<Quad> hand;
    for (int slot = 1; slot <= pileAt(1).count; ++slot) hand.push_back(drawnQuad(env, 1, slot, w, h));
    int inside = 0, covered = 0;
    for (int y = std::max(0, int(top.top())); y < std::min(h, int(top.bottom()) + 1); ++y)
      for (int x = std::max(0, int(top.left())); x < std::min(w, int(top.right()) + 1); ++x) {
        if (!top.inside(float(x) + 0.5f, float(y) + 0.5f)) continue;
        ++inside;
        for (const Quad& c : hand)
          if (c.inside(float(x) + 0.5f, float(y) + 0.5f)) {
            ++covered;
            break;
          }
      }
    markOutline(s.frame, top);
    s.save("discard_" + std::string(gameInternalName(kind)));
    ASSERT_GT(inside, 0);
    // A corner under the fanned hand leaves the face to read.
    EXPECT_LE(double(covered) / inside, 0.1) << covered << " of the top card's " << inside
                                              << " pixels lie under the player's hand";
  }
}

INSTANTIATE_TEST_SUITE_P(Games, RummyDiscard, ::testing::Values(gkGinRummy, gkRomme), kindName);

}  // namespace
