// The four-seat trick games' won tricks lie before each seat inside the
// window and clear of the window's buttons: at 640 x 480 the right seat's
// pile ran under the person button at the window's right edge (Hearts, then
// Schafkopf, whose hands stand on the widest arc). Played (the player's moves
// made for him) until every seat has won a trick; whenever the table is at
// rest, every card of the won piles is measured against the window's edges
// and the shown buttons. The first table with a fault, or else the last one
// looked at, is kept as screenshots/wonpiles_<game>_<w>x<h>.png with the
// cards' outlines in white.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogids.h"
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

// The shown buttons of every shown dialog, in window pixels: the window's own
// down its right edge are pictures that answer a click. The info panel's
// pick spots for the cards (a few units wide, drawing nothing) are none.
std::vector<InkBox> shownButtons(const TFXLDialogModel& m, int w, int h) {
  std::vector<InkBox> out;
  const auto x = [w](int u) { return int(double(u) * w / 807.0); };
  const auto y = [h](int u) { return int(double(u) * h / 607.0); };
  for (int d = 1; d <= m.count(); ++d) {
    const TFXLDialog& dl = m.dialog(d);
    if (!dl.shown) continue;
    for (int e = 1; e <= dl.elementCount; ++e) {
      const TFXLElement& el = dl.el(e);
      if (!el.visible || (el.kind != ekButton && el.kind != ekPicture) || el.width < 20 || el.height < 20) continue;
      out.push_back({x(dl.x + el.x), y(dl.y + el.y), x(dl.x + el.x + el.width) + 1, y(dl.y + el.y + el.height) + 1});
    }
  }
  return out;
}

class WonPiles : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(WonPiles, TricksLieInsideTheWindowClearOfItsButtons) {
  const auto [kind, w, h] = GetParam();
  ShellScreen s(w, h, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
  const InstantFlights instant;
  s.drawEveryFrame();
  s.stepClock();
  s.app->mouseX = s.app->mouseY = -1000;
  s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
  std::set<int> seen;  // the won piles seen holding cards
  std::vector<std::string> faults;
  kt::Image shot;
  bool shotOfFault = false;
  s.play(kind, 4, [&] {
    s.closeStartMenus();
    if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
    if (playState != 1 || !tableAtRest()) return false;
    if (cg.gs.akspieler == 1 && aStatus != 0) randommove(true);
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    const std::vector<InkBox> buttons = shownButtons(s.model(), w, h);
    std::vector<Quad> looked;
    bool fault = false;
    for (int pile = 7; pile <= 10; ++pile)
      for (int slot = 1; slot <= pileAt(pile).count; ++slot) {
        const Quad q = drawnQuad(env, pile, slot, w, h);
        if (q.empty()) continue;
        seen.insert(pile);
        looked.push_back(q);
        std::ostringstream f;
        if (q.left() < 0 || q.top() < 0 || q.right() > float(w) || q.bottom() > float(h))
          f << "pile " << pile << " reaches beyond the window's edge; ";
        for (const InkBox& b : buttons)
          if (pixelsUnder(b, q) > 0) f << "pile " << pile << " lies under the button at " << b.str() << "; ";
        if (!f.str().empty() && faults.size() < 8) faults.push_back(f.str()), fault = true;
      }
    // The frame just drawn: the table these outlines measure.
    if (!looked.empty() && !shotOfFault) {
      glFinish();
      glReadBuffer(GL_BACK);
      shot = kt::readFramebuffer(s.app->drawWidth, s.app->drawHeight);
      for (const Quad& q : looked) markOutline(shot, q);
      shotOfFault = fault;
    }
    return seen.size() == 4;
  }, 20000);
  EXPECT_EQ(seen.size(), 4u) << "not every seat was seen winning a trick";
  for (const std::string& f : faults) ADD_FAILURE() << f;
  if (shot.width > 0) {
    s.frame = shot;
    s.save("wonpiles_" + std::string(gameInternalName(kind)));
  }
}

std::vector<EdgeCase> wonPileCases() {
  std::vector<EdgeCase> out;
  for (int kind : {gkHearts, gkSchafkopf, gkDoppelkopf, gkJass})
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) out.emplace_back(kind, w, h);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Games, WonPiles, ::testing::ValuesIn(wonPileCases()), edgeCaseName);

}  // namespace
