// Schnapsen, Sechsundsechzig and Jass count the points a seat has won on its
// trick pile: the top card of every pile that holds tricks carries a plate
// with the points, on the card, inside the window and as high as a seat's
// plate; an empty pile carries none. Kept as
// screenshots/trickpilepoints_<game>_<w>x<h>.png with the cards' and the
// plates' outlines drawn in white; Jass's at the result box as
// screenshots/trickpilepoints_jass_result_<w>x<h>.png with the box's face.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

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
#include "framework/msgbox.h"
#include "platform/clock.h"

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

// The result box a Jass deal ends with stands over the middle of the table:
// the far seats' piles lie beside it, and at 640 x 480 a plate stood on the
// box's edge, its number half on the box.
TEST(TrickPilePoints, JassPlatesKeepOffTheResultBox) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.closeStartMenus();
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
      markBox(frame, face);
      int marks = 0;
      for (const TPileMark& m : drawnPileMarks()) {
        ++marks;
        markBox(frame, m.box);
        // A plate just touching the box's rim reads as part of it.
        const int gap = 2;
        EXPECT_FALSE(m.box.x0 < face.x1 + gap && face.x0 - gap < m.box.x1 && m.box.y0 < face.y1 + gap &&
                     face.y0 - gap < m.box.y1)
            << "pile " << m.pile << "'s \"" << m.text << "\" at (" << m.box.x0 << "," << m.box.y0 << ")-(" << m.box.x1
            << "," << m.box.y1 << ") touches the result box " << face.str();
      }
      EXPECT_GT(marks, 0) << "no trick pile carries its points at the deal's end";
      EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("trickpilepoints_jass_result_" + std::to_string(w) + "x" +
                                                      std::to_string(h) + ".png"),
                               frame));
      return 1;
    };
    s.play(gkJass, 0,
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
}

INSTANTIATE_TEST_SUITE_P(Games, TrickPilePoints, ::testing::Values(gkSchnapsen, gkSechsundsechzig, gkJass), kindName);

}  // namespace
