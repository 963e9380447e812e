// The result box a deal ends with leaves the player's own cards in sight:
// he reads the result against them. At the small window Gin Rummy's box lay
// over his hand. The computer plays the player's seat to the deal's end; the
// window is read while the box waits for "Weiter". Kept as
// screenshots/resultroom_<game>_<w>x<h>.png with the hand's outlines and the
// box's face in white.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "app/dialogelements.h"
#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/marks.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "framework/msgbox.h"
#include "platform/clock.h"
#include "platform/screenshot.h"

namespace {

struct Case {
  int kind, w, h;
};

class ResultRoom : public ::testing::TestWithParam<Case> {};

TEST_P(ResultRoom, TheResultBoxLeavesThePlayersHandInSight) {
  const auto [kind, w, h] = GetParam();
  ShellScreen s(w, h, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  s.closeStartMenus();
  const std::string name = std::string(gameInternalName(kind)) + "_" + std::to_string(w) + "x" + std::to_string(h);
  const InstantFlights instant;
  kt::VirtualClock clock{100000};
  kt::setClock(&clock);
  const std::string caption = s.app->svc.getFragment("f_dialog_spielergebnis");
  bool looked = false;
  s.app->dialogs.boxes.responder = [&](const TFXLMessageRequest& r) {
    if (looked || r.caption != caption) return r.kind == 4 ? 7 : 1;
    looked = true;
    const int d = s.app->dialogs.ids.messageDialog;
    settleDialog(s.model(), d);
    kt::Image frame;
    for (int i = 0; i < 300 && (i < 30 || !tableAtRest()); ++i) {
      clock.advance(50);
      frame = s.tableFrame(true);
    }
    const TFXLDialog& box = s.model().dialog(d);
    const InkBox face{int(s.px(box.x)), int(s.py(box.y)), int(std::ceil(s.px(box.x + box.width))),
                      int(std::ceil(s.py(box.y + box.height)))};
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    EXPECT_GT(pileAt(1).count, 0) << "the player holds no cards at the deal's end";
    markBox(frame, face);
    for (int slot = 1; slot <= pileAt(1).count; ++slot) {
      const Quad q = drawnQuad(env, 1, slot, w, h);
      markOutline(frame, q);
      // A card may slip under the box's rim, not more: its face stays seen.
      EXPECT_LT(pixelsUnder(face, q), q.area() / 4) << "the box " << face.str() << " covers hand card " << slot;
    }
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("resultroom_" + name + ".png"), frame));
    return 1;
  };
  s.play(kind, 0,
         [&] {
           if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
           cg.setSeatKind(1, skComputer);
           clock.advance(2000);
           return looked;
         },
         20000);
  s.app->dialogs.boxes.responder = {};
  kt::setClock(nullptr);
  EXPECT_TRUE(looked) << "no result box came";
}

INSTANTIATE_TEST_SUITE_P(Games, ResultRoom,
                         ::testing::Values(Case{gkGinRummy, 640, 480}, Case{gkGinRummy, 1920, 1080}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           return std::string(gameInternalName(i.param.kind)) + "_" + std::to_string(i.param.w) +
                                  "x" + std::to_string(i.param.h);
                         });

}  // namespace
