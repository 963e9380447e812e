// The seats' panels and name labels in the window, at 640 x 480 and
// 1920 x 1080: the pointer resting on an opponent's hand shows that seat's
// panel and its name on the table, and taken away hides them; while a deal's
// result box is up every opponent's name stands on the table, so a player can
// tell which seat the result names; beside the score list no name leaves the
// window. Kept as screenshots/seatpanel_<w>x<h>.png,
// screenshots/seatnames_result_<w>x<h>.png and seatnames_scorelist_<w>x<h>.png.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/fileactions.h"
#include "app/nametables.h"
#include "app/tablelabels.h"
#include "app/tests/cardoutline.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "core/resulttexts.h"
#include "core/seatpanels.h"
#include "platform/clock.h"
#include "platform/screenshot.h"
#include "table/sceneenv.h"
#include "testsupport/xsession.h"

namespace {

// The seat labels the table draws, by seat, while it lives; `skip` leaves
// one seat's label out of the picture.
struct LabelsDrawn {
  std::function<void(const TSeatLabelView&)> kept = seatPanelHost.drawLabel;
  std::map<int, TSeatLabelView> named;
  int skip = 0;
  LabelsDrawn() {
    seatPanelHost.drawLabel = [this](const TSeatLabelView& v) {
      if (v.nameShown && v.emphasis > 0) named[v.seat] = v;
      if (v.seat != skip && kept) kept(v);
    };
  }
  ~LabelsDrawn() { seatPanelHost.drawLabel = kept; }
};

class SeatPanels : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  std::string sizeName() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }
};

float panelFade(ShellScreen& s, int seat) {
  const int el = seatPanelButtonIds[seat];
  return s.app->isShown(ipanelDlg, el) ? s.model().element(ipanelDlg, el).fade.level : 0.0f;
}

// Moves the real pointer to a window point and runs frames until `done`
// holds (at most about 20 s: the X server and the fades take real time).
bool pointAt(ShellScreen& s, int x, int y, const std::function<bool()>& done) {
  SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), x, y);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    s.frame = s.tableFrame();
    if (s.app->mouseX == x && s.app->mouseY == y && done()) return true;
    SDL_Delay(10);
  }
  return false;
}

TEST_P(SeatPanels, ThePointerOnAnOpponentsHandShowsItsPanelAndName) {
  // The real pointer moves.
  e2e::OwnDisplay display;
  ShellScreen s(GetParam().first, GetParam().second, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  ASSERT_TRUE(s.playUntilAsked(gkSchwimmen, 3000)) << "the player was never asked";
  const int seat = 2, w = s.width, h = s.height;
  ASSERT_GE(pileAt(seat).count, 2);
  // The middle of seat 2's middle card as the table draws it.
  const Quad card = drawnQuad(sceneEnv(), seat, (pileAt(seat).count + 1) / 2, w, h);
  ASSERT_FALSE(card.empty());
  const int cx = int(std::lround((card.left() + card.right()) / 2)), cy = int(std::lround((card.top() + card.bottom()) / 2));
  LabelsDrawn labels;

  // The pointer on the cloth in front of the player: no panel, no name.
  ASSERT_TRUE(pointAt(s, w / 2, h * 2 / 3, [&] { return true; }));
  for (int i = 0; i < 30; ++i) s.frame = s.tableFrame();
  const kt::Image away = s.frame;
  EXPECT_EQ(panelFade(s, seat), 0.0f);
  labels.named.clear();
  s.tableFrame();
  EXPECT_EQ(labels.named.count(seat), 0u) << "seat 2's name stands with the pointer elsewhere";

  // On the hand: its panel fades in and its name stands on the table.
  const bool shown = pointAt(s, cx, cy, [&] { return panelFade(s, seat) >= 1.0f; });
  ASSERT_TRUE(kt::writePng(kt::screenshotDir() / ("seatpanel_" + sizeName() + ".png"), s.frame));
  ASSERT_TRUE(shown) << "seat 2's panel never showed with the pointer at " << cx << "," << cy;
  for (int other = 1; other <= playerCount; ++other) {
    if (other == seat) continue;
    EXPECT_EQ(panelFade(s, other), 0.0f) << "seat " << other;
  }
  labels.named.clear();
  const kt::Image over = s.tableFrame();
  ASSERT_EQ(labels.named.count(seat), 1u) << "no name label for seat 2";
  EXPECT_EQ(labels.named[seat].name, "!" + playerName(seat, false));
  EXPECT_FLOAT_EQ(labels.named[seat].emphasis, 1.0f);
  // The label's ink: the picture without it differs only there, and it is there.
  labels.skip = seat;
  const InkBox ink = inkBetween(over, s.tableFrame());
  labels.skip = 0;
  EXPECT_FALSE(ink.empty()) << "the name label draws nothing";
  EXPECT_GE(ink.x1 - ink.x0, w / 40) << ink.str();
  EXPECT_TRUE(ink.x0 >= 0 && ink.x1 < w && ink.y0 >= 0 && ink.y1 < h) << ink.str();
  EXPECT_FALSE(inkBetween(away, over).empty());

  // Away again: the panel fades out and the name goes with it.
  ASSERT_TRUE(pointAt(s, w / 2, h * 2 / 3, [&] { return panelFade(s, seat) == 0.0f; }))
      << "seat 2's panel stays with the pointer away";
  labels.named.clear();
  s.tableFrame();
  EXPECT_EQ(labels.named.count(seat), 0u) << "seat 2's name stays with the pointer away";
  cg.header.gameKind = gkNone;
}

TEST_P(SeatPanels, EveryOpponentsNameStandsWithTheResult) {
  // The real pointer moves.
  e2e::OwnDisplay display;
  ShellScreen s(GetParam().first, GetParam().second, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  kt::VirtualClock clock{100000};
  kt::setClock(&clock);
  const std::string caption = s.app->svc.getFragment("f_dialog_spielergebnis");
  bool looked = false;
  s.app->dialogs.boxes.responder = [&](const TFXLMessageRequest& r) {
    if (looked || r.caption != caption) return r.kind == 4 ? 7 : 1;
    looked = true;
    settleDialog(s.model(), s.app->dialogs.ids.messageDialog);
    for (int i = 0; i < 300 && (i < 30 || !tableAtRest()); ++i) {
      clock.advance(50);
      s.frame = s.tableFrame(true);
    }
    LabelsDrawn labels;
    const kt::Image with = s.tableFrame(true);
    const std::vector<TPlateBox> plates = drawnPlates();
    const TFXLDialog& box = s.model().dialog(s.app->dialogs.ids.messageDialog);
    const InkBox face{int(s.px(box.x)), int(s.py(box.y)), int(std::ceil(s.px(box.x + box.width))),
                      int(std::ceil(s.py(box.y + box.height)))};
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("seatnames_result_" + sizeName() + ".png"), with));
    EXPECT_GE(playerCount, 3);
    for (int seat = 2; seat <= playerCount; ++seat) {
      if (labels.named.count(seat) == 0) {
        ADD_FAILURE() << "no name for seat " << seat << " with the result up";
        continue;
      }
      EXPECT_EQ(labels.named[seat].name, "!" + playerName(seat, false));
      EXPECT_GT(labels.named[seat].emphasis, 0.99f) << seat;
      // Drawn where the eye sees it: leaving it out changes the picture.
      labels.skip = seat;
      const InkBox ink = inkBetween(with, s.tableFrame(true));
      labels.skip = 0;
      EXPECT_GE(ink.x1 - ink.x0, s.width / 40) << "seat " << seat << "'s name is not seen: " << ink.str();
      // Its plate is the one that frame lacks; it lies clear of the box.
      std::vector<TPlateBox> own;
      for (const TPlateBox& p : plates)
        if (std::none_of(drawnPlates().begin(), drawnPlates().end(), [&p](const TPlateBox& q) {
              return p.x0 == q.x0 && p.y0 == q.y0 && p.x1 == q.x1 && p.y1 == q.y1;
            }))
          own.push_back(p);
      if (own.size() != 1) {
        ADD_FAILURE() << "seat " << seat << " draws " << own.size() << " plates of its own";
        continue;
      }
      const InkBox plate{own[0].x0, own[0].y0, own[0].x1, own[0].y1};
      EXPECT_FALSE(plate.overlaps(face)) << "seat " << seat << "'s name " << plate.str() << " lies under the box " << face.str();
    }
    return 1;
  };
  s.play(gkSchwimmen, 0,
         [&] {
           if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
           cg.setSeatKind(1, skComputer);
           clock.advance(2000);
           return looked;
         },
         20000);
  s.app->dialogs.boxes.responder = {};
  kt::setClock(nullptr);
  cg.header.gameKind = gkNone;
  EXPECT_TRUE(looked) << "no result box came";
}

// A name that comes with the pointer on a hand leaves the hint box where it
// stands, even where the name stands under the box: the box kept off it and
// jumped aside as the pointer passed over the hand.
TEST_P(SeatPanels, ANameShownUnderThePointerLeavesTheHintBoxInPlace) {
  // The real pointer moves.
  e2e::OwnDisplay display;
  ShellScreen s(GetParam().first, GetParam().second, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  ASSERT_TRUE(s.playUntilAsked(gkHearts, 3000)) << "the player was never asked";
  // The seat across the table: its name stands below its hand, mid-table.
  const int seat = 3, w = s.width, h = s.height;
  const Quad card = drawnQuad(sceneEnv(), seat, (pileAt(seat).count + 1) / 2, w, h);
  ASSERT_FALSE(card.empty());
  const int cx = int(std::lround((card.left() + card.right()) / 2)), cy = int(std::lround((card.top() + card.bottom()) / 2));
  LabelsDrawn labels;
  ASSERT_TRUE(pointAt(s, cx, cy, [&] { return panelFade(s, seat) >= 1.0f; })) << "seat 3's panel never showed";
  labels.skip = seat;
  const kt::Image without = s.tableFrame();
  labels.skip = 0;
  const InkBox name = inkBetween(without, s.tableFrame());
  ASSERT_FALSE(name.empty()) << "seat 3's name draws nothing";

  // The pointer away, the hint box up with its top on the name's place.
  ASSERT_TRUE(pointAt(s, w / 2, h * 2 / 3, [&] { return panelFade(s, seat) == 0.0f; }));
  TFXLDialogModel& m = s.model();
  showinnerhelp(*s.app);
  m.openDialog(helpPanelDlg);
  settleDialog(m, helpPanelDlg);
  for (int i = 0; i < 5; ++i) s.tableFrame();
  TFXLDialog& box = m.dialog(helpPanelDlg);
  box.y = int16_t(std::floor(name.y0 * 607.0 / h)) - 4;
  const auto place = [&] { return std::array<int, 4>{box.x, box.y, box.width, box.height}; };
  for (int i = 0; i < 5; ++i) s.tableFrame();
  const std::array<int, 4> before = place();
  ASSERT_EQ(before[1], int(std::floor(name.y0 * 607.0 / h)) - 4) << "the box did not stay where it was put";
  ASSERT_TRUE(s.px(box.x) < name.x0 && name.x1 < s.px(box.x + box.width)) << "the name " << name.str() << " is not under the box";

  ASSERT_TRUE(pointAt(s, cx, cy, [&] { return panelFade(s, seat) >= 1.0f; })) << "seat 3's panel never showed again";
  for (int i = 0; i < 5; ++i) s.frame = s.tableFrame();
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("seatname_hint_" + sizeName() + ".png"), s.frame));
  EXPECT_EQ(place(), before) << "the hint box moved as seat 3's name came";
  m.hideDialog(helpPanelDlg);
  cg.header.gameKind = gkNone;
}

// Hearts' score list between deals: a name that stays on the table beside
// the list stands whole inside the window (the right seat's name was pushed
// past the window's edge and cut off under the window's buttons).
TEST_P(SeatPanels, NamesBesideTheScoreListStayInTheWindow) {
  ShellScreen s(GetParam().first, GetParam().second, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  kt::VirtualClock clock{100000};
  kt::setClock(&clock);
  s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
  bool looked = false;
  s.play(gkHearts, 0,
         [&] {
           cg.setSeatKind(1, skComputer);
           clock.advance(2000);
           if (!scoreListDlg || s.app->topDialog() != scoreListDlg) return false;
           settleDialog(s.model(), scoreListDlg);
           for (int i = 0; i < 300 && (i < 30 || !tableAtRest()); ++i) {
             clock.advance(50);
             s.frame = s.tableFrame(true);
           }
           const kt::Image with = s.tableFrame(true);
           EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("seatnames_scorelist_" + sizeName() + ".png"), with));
           for (const TPlateBox& p : drawnPlates())
             EXPECT_TRUE(p.x0 >= 0 && p.y0 >= 0 && p.x1 <= s.width && p.y1 <= s.height)
                 << "a plate stands past the window's edge: (" << p.x0 << "," << p.y0 << ")-(" << p.x1 << "," << p.y1
                 << ")";
           looked = true;
           return true;
         },
         20000);
  s.app->dialogs.boxes.responder = {};
  kt::setClock(nullptr);
  cg.header.gameKind = gkNone;
  EXPECT_TRUE(looked) << "no score list came";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SeatPanels, ::testing::Values(std::make_pair(640, 480), std::make_pair(1920, 1080)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
