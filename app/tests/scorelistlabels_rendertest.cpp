// The score list shown over the table at the end of a deal, at 640 x 480 and
// 1920 x 1080: its face is translucent, and a side seat's name plate behind
// it showed through its rows (Schwimmen). No plate draws under the face now,
// while the labels beside it stay: Blackjack's outcomes are read next to the
// list; the seats' points plates of the other games go while it is up. Kept
// as screenshots/scorelistlabels_<game>_<w>x<h>.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/dialogids.h"
#include "app/tablelabels.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "core/seatpanels.h"
#include "core/soundhost.h"
#include "framework/msgbox.h"
#include "games/blackjack/blackjack.h"
#include "platform/clock.h"
#include "platform/screenshot.h"
#include "testsupport/windowscreen.h"

namespace {

struct SteppedClock {
  kt::VirtualClock clock{100000};
  SteppedClock() { kt::setClock(&clock); }
  ~SteppedClock() { kt::setClock(nullptr); }
};

// The table drawn without any label: the labels layer and the seats' bubbles.
struct NoLabelsAtAll {
  NoTableLabels layer;
  std::function<void(const TSeatLabelView&)> kept = seatPanelHost.drawLabel;
  NoLabelsAtAll() { seatPanelHost.drawLabel = nullptr; }
  ~NoLabelsAtAll() { seatPanelHost.drawLabel = kept; }
};

InkBox faceBox(ShellScreen& s) {
  const TFXLDialog& d = s.model().dialog(scoreListDlg);
  return {int(s.px(d.x)), int(s.py(d.y)), int(std::ceil(s.px(d.x + d.width))), int(std::ceil(s.py(d.y + d.height)))};
}

bool overlaps(const TPlateBox& p, const InkBox& b) { return p.x0 < b.x1 && b.x0 < p.x1 && p.y0 < b.y1 && b.y0 < p.y1; }

// Pixels inside `box` where the two frames differ.
int differing(const kt::Image& a, const kt::Image& b, const InkBox& box, bool inside) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const bool in = x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
      if (in != inside) continue;
      const uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
      n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
    }
  return n;
}

// Plays `kind` with the computer in the player's seat until the score list
// comes up after a deal; `look` runs with the list shown and the table at rest.
// Where `wanted` is given, only a list it takes counts: the others are closed.
bool atScoreList(ShellScreen& s, int kind, const std::function<void()>& look,
                 const std::function<bool()>& wanted = nullptr) {
  SteppedClock stepped;
  bool looked = false;
  s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
  s.play(kind, 0,
         [&] {
           if (looked) return true;
           cg.setSeatKind(1, skComputer);
           const bool listed = scoreListDlg && s.app->topDialog() == scoreListDlg;
           if (listed && wanted && !wanted()) {
             s.app->clickElement(scoreListDlg, 2);
             return false;
           }
           if (listed) {
             settleDialog(s.model(), scoreListDlg);
             for (int i = 0; i < 300 && (i < 30 || !tableAtRest()); ++i) {
               stepped.clock.advance(50);
               s.frame = s.tableFrame(true);
             }
             look();
             looked = true;
             return true;
           }
           stepped.clock.advance(2000);
           return false;
         },
         20000);
  s.app->dialogs.boxes.responder = {};
  return looked;
}

class ScoreListLabels : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  std::string sizeName() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }
};

TEST_P(ScoreListLabels, NoSidePlateShowsThroughTheList) {
  ShellScreen s(GetParam().first, GetParam().second);
  if (!s.ok()) GTEST_SKIP() << "no display";
  const bool ran = atScoreList(s, gkSchwimmen, [&] {
    const InkBox face = faceBox(s);
    const kt::Image with = s.tableFrame(true);
    ASSERT_TRUE(kt::writePng(kt::screenshotDir() / ("scorelistlabels_schwimmen_" + sizeName() + ".png"), with));
    kt::Image without;
    {
      NoLabelsAtAll none;
      without = s.tableFrame(true);
    }
    EXPECT_EQ(differing(with, without, face, true), 0) << "plate ink inside the list's face " << face.str();
    // The fixture means it: with the list away, a plate stands where its face is.
    s.model().dialog(scoreListDlg).shown = false;
    s.tableFrame(true);
    bool behind = false;
    for (const TPlateBox& p : drawnPlates()) behind = behind || overlaps(p, face);
    s.model().dialog(scoreListDlg).shown = true;
    EXPECT_TRUE(behind) << "no plate lies where the list stands";
  });
  cg.header.gameKind = gkNone;
  ASSERT_TRUE(ran) << "no score list came";
}

TEST_P(ScoreListLabels, BlackjackOutcomesBesideTheListStay) {
  ShellScreen s(GetParam().first, GetParam().second);
  if (!s.ok()) GTEST_SKIP() << "no display";
  const bool ran = atScoreList(s, gkBlackjack, [&] {
    const InkBox face = faceBox(s);
    const kt::Image with = s.tableFrame(true);
    ASSERT_TRUE(kt::writePng(kt::screenshotDir() / ("scorelistlabels_blackjack_" + sizeName() + ".png"), with));
    int beside = 0;
    for (const TPlateBox& p : drawnPlates()) beside += !overlaps(p, face);
    kt::Image without;
    {
      NoLabelsAtAll none;
      without = s.tableFrame(true);
    }
    EXPECT_GT(beside, 0) << "no label drawn beside the list " << face.str();
    EXPECT_GT(differing(with, without, face, false), 50) << "no label ink beside the list";
    // Every outcome still on the table stands whole beside the list, the
    // player's own too: at 640 x 480 his lay under the list and was left out.
    s.tableFrame(true);
    for (int p = 1; p <= playerCount && p < kBubbleSeats; ++p) {
      if (p == bjDealerSeat() || !s.app->isShown(soundHost.ipanelDlg, soundHost.seatLabelIds[p])) continue;
      const auto& plates = drawnSeatPlates(p);
      EXPECT_FALSE(plates.empty()) << "seat " << p << "'s outcome is not drawn";
      for (const TPlateBox& b : plates)
        EXPECT_FALSE(overlaps(b, face)) << "seat " << p << "'s outcome lies under the list " << face.str();
    }
  },
  // A deal with an outcome left to read. A bust's total goes under the shoe
  // with its hand before the list comes (it stood on over the empty box
  // until the next deal), the other outcomes stay.
  [&s] {
    bool outcome = false;
    for (int p = 1; p <= playerCount && p < kBubbleSeats; ++p) {
      if (p == bjDealerSeat()) continue;
      const bool shown = s.app->isShown(soundHost.ipanelDlg, soundHost.seatLabelIds[p]);
      if (s.model().getCaption(soundHost.ipanelDlg, soundHost.seatLabelIds[p], false).find("berkauft") ==
          std::string::npos) {
        outcome = outcome || shown;
      } else if (pileAt(p).count == 0) {
        EXPECT_FALSE(shown) << "seat " << p << "'s bust total stands on after its cards went under the shoe";
      }
    }
    return outcome;
  });
  cg.header.gameKind = gkNone;
  ASSERT_TRUE(ran) << "no score list came";
}

// Hearts' seats' points ("18 Punkte") stand on their plates until the list
// comes; the list holds them all, and only the plates under its face went:
// the top seat's, above the list, stood alone at the window's top edge.
TEST_P(ScoreListLabels, NoSeatsPointsPlateStandsBesideTheList) {
  ShellScreen s(GetParam().first, GetParam().second);
  if (!s.ok()) GTEST_SKIP() << "no display";
  const bool ran = atScoreList(s, gkHearts, [&] {
    const kt::Image with = s.tableFrame(true);
    ASSERT_TRUE(kt::writePng(kt::screenshotDir() / ("scorelistlabels_hearts_" + sizeName() + ".png"), with));
    for (int p = 1; p <= playerCount; ++p)
      for (const TPlateBox& b : drawnSeatPlates(p))
        ADD_FAILURE() << "seat " << p << "'s plate stands at (" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1
                      << ") while the list " << faceBox(s).str() << " is up";
    // The fixture means it: with the list away, the seats' plates stand.
    s.model().dialog(scoreListDlg).shown = false;
    s.tableFrame(true);
    int plates = 0;
    for (int p = 1; p <= playerCount; ++p) plates += int(drawnSeatPlates(p).size());
    s.model().dialog(scoreListDlg).shown = true;
    EXPECT_GT(plates, 0) << "no seat's plate stands without the list";
  });
  cg.header.gameKind = gkNone;
  ASSERT_TRUE(ran) << "no score list came";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ScoreListLabels,
                         ::testing::Values(std::pair{640, 480}, std::pair{1920, 1080}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& i) {
                           return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

}  // namespace
