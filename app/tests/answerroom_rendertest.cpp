// What stands beside the answer row at the smallest window and a wide one:
// Hearts' pass row keeps off the cards the player holds up to pass. Kept as
// screenshots/answerroom_hearts_pass_<w>x<h>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/handspots.h"
#include "app/ingameactions.h"
#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/heldcards.h"
#include "core/piles.h"
#include "platform/screenshot.h"
#include "table/picknames.h"

namespace {

const std::pair<int, int> kSizes[] = {{640, 480}, {1920, 1080}};

// The in-game dialog's shown buttons ("+" and "-" too) in window pixels.
std::vector<InkBox> shownButtons(ShellScreen& s) {
  std::vector<InkBox> out;
  const TFXLDialog& dl = s.model().dialog(ingameDlg);
  for (int e = 1; e <= dl.elementCount; ++e) {
    const TFXLElement& el = dl.el(e);
    if (!el.visible || (el.kind != ekButton && el.kind != ekPicture) || el.width <= 0 || el.height <= 0) continue;
    out.push_back({int(s.px(dl.x + el.x)), int(s.py(dl.y + el.y)), int(std::ceil(s.px(dl.x + el.x + el.width))),
                   int(std::ceil(s.py(dl.y + el.y + el.height)))});
  }
  return out;
}

// Hearts' pass: the player clicks three cards of his hand, which rise; no
// answer button lies on the index corner of a hand card, raised or not (at
// 1920 x 1080 "Nach links geben" lay on the raised cards' indices).
TEST(AnswerRoom, HeartsPassRowLeavesTheRaisedCardsIndicesFree) {
  for (auto [w, h] : kSizes) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    s.drawEveryFrame();
    s.app->mouseX = s.app->mouseY = -1000;  // no pointer over the table
    const InstantFlights instant;
    const TFXLDialog& dl = s.model().dialog(ingameDlg);
    const auto passAsked = [&] {
      return playState == 1 && cg.gs.akspieler == 1 && aStatus == asWaitCard && cg.gs.q.multiSelect &&
             tableAtRest() && dl.shown && !dialogFading(dl);
    };
    ASSERT_TRUE(s.play(gkHearts, 4, passAsked, 6000)) << at << ": the player is never asked to pass";
    // Three cards held up as a click on them holds them up; each rises.
    for (int slot : {2, 6, 10}) {
      s.app->svc.startflip(1, slot, 0);
      s.app->svc.afterSelectionToggle(gkHearts);
      // Risen all the way: the lift has ended and the card sways up there.
      const auto risen = [&] {
        const TCardAnim& a = pileCardAt(pileAt(1), slot).anim;
        return a.moving && a.flightMode == 1 && a.animKind == 2;
      };
      for (int i = 0; i < 600 && !risen(); ++i) s.app->runFrame(false);
      ASSERT_TRUE(risen()) << at << ": hand card " << slot << " did not rise";
    }
    ASSERT_EQ(heldUpCards(1).anz, 3) << at;
    ASSERT_TRUE(cg.gs.akspieler == 1 && cg.gs.q.multiSelect && dl.shown) << at << ": the pass is no longer asked";
    // Only the table's own panels stay: the start menu may still fade out.
    s.keepTablePanels(true);
    s.frame = s.tableFrame(true);
    s.save("answerroom_hearts_pass");

    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    const std::vector<InkBox> buttons = shownButtons(s);
    ASSERT_FALSE(buttons.empty()) << at << ": no answer shown";
    for (int slot = 1; slot <= pileAt(1).count; ++slot) {
      const Quad corner = indexCorner(drawnQuad(env, 1, slot, w, h));
      ASSERT_FALSE(corner.empty()) << at << ": hand card " << slot << " is not drawn";
      for (const InkBox& b : buttons)
        EXPECT_EQ(pixelsUnder(b, corner), 0) << at << ": the button at " << b.str() << " lies on the index of hand card "
                                             << slot << (pileCardAt(pileAt(1), slot).anim.moving ? " (raised)" : "");
    }
  }
}

}  // namespace
