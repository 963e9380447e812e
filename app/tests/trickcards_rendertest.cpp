// A whole trick on the table in the trick games, on the smallest window and
// a wide one: the cards of a trick overlap in the table's middle, and the card
// played last must lie whole over the ones played before it. The table is
// drawn once with the whole trick and once with only the last card; inside
// the last card's outline, where it lies on earlier cards, the two pictures
// must agree, so no part of an earlier card shows through it. Both pictures
// leave out the seats' labels: a label keeps off the table's cards, so it
// stands elsewhere once the earlier cards are hidden (Doppelkopf's "Keine 90"
// moves onto the last card at 640 x 480). Kept as
// screenshots/trickcards_<game>_<w>x<h>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogids.h"
#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/kindname.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "framework/msgbox.h"
#include "platform/screenshot.h"

namespace {

// How far inside the last card's outline a pixel must lie to be measured:
// the outline's own rim blends with what lies beside it.
constexpr int kRim = 3;

// Whether a pixel lies inside `s` with its rim of kRim pixels.
bool wellInside(const CardShape& s, int x, int y) {
  for (int dy = -kRim; dy <= kRim; dy += kRim)
    for (int dx = -kRim; dx <= kRim; dx += kRim)
      if (!s.covers(float(x + dx) + 0.5f, float(y + dy) + 0.5f)) return false;
  return true;
}

// Whether a pixel lies on the last card where an earlier card lies beneath.
bool onOverlap(const CardShape& last, const std::vector<CardShape>& earlier, int x, int y) {
  return wellInside(last, x, y) && std::any_of(earlier.begin(), earlier.end(), [&](const CardShape& e) {
           return e.covers(float(x) + 0.5f, float(y) + 0.5f);
         });
}

struct TrickLook {
  kt::Image whole, lastOnly;
  CardShape last;
  std::vector<CardShape> earlier;
};

class TrickCards : public ::testing::TestWithParam<int> {};

TEST_P(TrickCards, TheLastCardLiesWholeOverTheTrick) {
  const int kind = GetParam();
  const int seats = kind == gkTolb ? 3 : 4;
  const std::string name(gameInternalName(kind));
  const InstantFlights instant;
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    s.drawEveryFrame();
    const std::string at = name + " " + std::to_string(w) + "x" + std::to_string(h);
    s.app->mouseX = s.app->mouseY = -1000;  // no card raised under a pointer
    s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
    // Each frame moves the clock on by the same time, so that the tricks
    // looked at do not hang on how fast frames come.
    s.stepClock();
    TrickLook look;
    int overlap = 0;
    const bool shown = s.play(kind, seats, [&] {
      s.closeStartMenus();
      if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
      if (playState != 1 || !tableAtRest()) return false;
      TSpieler& trick = pileAt(12);
      if (trick.count != seats) {
        // The player's own moves are made for him.
        if (cg.gs.akspieler == 1 && aStatus != 0) randommove(true);
        return false;
      }
      // The whole trick lies at rest: read it as it is and with only its
      // last card, hiding the others for one frame.
      const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
      TrickLook now;
      now.last = drawnShape(env, 12, seats, w, h);
      for (int i = 1; i < seats; ++i) now.earlier.push_back(drawnShape(env, 12, i, w, h));
      {
        const NoTableLabels noLabels;
        now.whole = s.tableFrame(true);
        std::vector<TCard> kept;
        for (int i = 1; i < seats; ++i) kept.push_back(pileCardAt(trick, i).code), pileCardAt(trick, i).code.t = 0;
        now.lastOnly = s.tableFrame(true);
        for (int i = 1; i < seats; ++i) pileCardAt(trick, i).code = kept[size_t(i - 1)];
      }
      // Only a trick whose last card lies on an earlier one shows the fault.
      int shared = 0;
      for (int y = std::max(0, int(now.last.y0)); y < std::min(h, int(now.last.y1) + 1); ++y)
        for (int x = std::max(0, int(now.last.x0)); x < std::min(w, int(now.last.x1) + 1); ++x)
          shared += onOverlap(now.last, now.earlier, x, y);
      if (shared < 200) return false;
      overlap = shared;
      look = std::move(now);
      return true;
    }, 20000);
    ASSERT_TRUE(shown) << at << ": no whole trick with overlapping cards lay at rest";
    s.frame = look.whole;
    s.save("trickcards_" + name);
    // Where the last card lies on earlier ones, the picture with them is the
    // picture without them.
    int through = 0, x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = std::max(0, int(look.last.y0)); y < std::min(h, int(look.last.y1) + 1); ++y)
      for (int x = std::max(0, int(look.last.x0)); x < std::min(w, int(look.last.x1) + 1); ++x)
        if (onOverlap(look.last, look.earlier, x, y) && pixelChanged(look.whole, look.lastOnly, x, y)) {
          ++through;
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    EXPECT_EQ(through, 0) << at << ": " << through << " pixels of earlier cards show through the last card (" << x0
                          << "," << y0 << " - " << x1 << "," << y1 << "), where it lies on them over " << overlap
                          << " pixels";
  }
}

INSTANTIATE_TEST_SUITE_P(Games, TrickCards, ::testing::Values(gkHearts, gkDoppelkopf, gkSchafkopf, gkJass, gkTolb),
                         kindName);

}  // namespace
