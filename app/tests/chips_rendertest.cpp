// The chips of Poker and Blackjack under Xvfb: the game is started and
// played until its table rests with cards dealt; bets are then made on the
// money ledger (the pot, or the human's bet box) and the table is drawn and
// read back where the chips must stand. The human's
// stacks and the pot (Blackjack: the bet boxes) show their chips' colours
// there, inside the window, and no chip lies on a card. Kept as
// screenshots/chips_poker.png and chips_blackjack.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/tests/tableshot.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/scenelink.h"
#include "app/shellruntime.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "table/scenegl.h"
#include "table/tablehooks.h"
#include "core/chips.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "platform/platform.h"
#include "platform/screenshot.h"
#include "table/carddraw.h"
#include "table/chipdraw.h"
#include "table/chipgl.h"
#include "table/chipview.h"
#include "table/movequeue.h"
#include "table/scenemath.h"

namespace {

// Where a drawn chip's top face lies in the window (y from the top).
struct TSeenChip {
  int owner = 0, ordinal = 0;
  bool coin = false;
  int x = 0, y = 0;
  int radius = 0;  // pixels, across
};

class ChipTable : public TTableWindowTest {
 protected:

  // The top chip of every drawn column, projected into the window.
  static std::vector<TSeenChip> seenChips(const TSceneEnv& env, int w, int h) {
    TChipDrawList list;
    buildChipDrawList(env, dpNormal, list);
    const TMat4 projection = sceneProjection(env);
    std::vector<TSeenChip> out;
    for (const TChipDraw& d : list.chips) {
      if (d.covered) continue;
      float wx = 0, wy = 0, depth = 0, ex = 0, ey = 0;
      if (!projectToWindow(projection, d.model, 0, 0, d.thickness, w, h, wx, wy, depth)) continue;
      if (!projectToWindow(projection, d.model, d.radius, 0, d.thickness, w, h, ex, ey, depth)) continue;
      TSeenChip c;
      c.owner = d.owner;
      c.ordinal = d.ordinal;
      c.coin = d.coin;
      c.x = int(wx);
      c.y = h - int(wy);
      c.radius = int(std::hypot(ex - wx, ey - wy));
      out.push_back(c);
    }
    return out;
  }

  // The chip's colour at its middle, as the GL layer paints it.
  static bool looksLike(const uint8_t* p, int ordinal, bool coin) {
    const TChipColour c = chipTopColour(ordinal, coin);
    const float d = std::fabs(p[0] - 255 * c.r) + std::fabs(p[1] - 255 * c.g) + std::fabs(p[2] - 255 * c.b);
    return d < 120;
  }
};

TEST_P(ChipTable, MidHandTheChipsStandWhereTheyBelong) {
  const int kind = GetParam();
  TMainWindow& app = *window;
  // Poker: the pot holds the blinds; Blackjack: the stakes lie in the boxes.
  auto betsMade = [&] {
    if (kind == gkPoker) return chipTotal(kChipPot) > 0;
    return chipTotal(betBoxOwner(1)) > 0;
  };
  int moves = 0, waited = 0;
  std::vector<TSeenCard> cards;
  std::vector<TSeenChip> chips;
  const TTableShot shot = playUntilShot(app, kind, 1500, [&] {
    // The local player's questions are answered as a click would.
    if (cg.gs.akspieler == 1 && aStatus == asWaitCard && moveCount == 0 && !betsMade() && moves < 300) {
      if (++waited < 20) return false;
      randommove(true);
      ++moves;
      waited = 0;
      return false;
    }
    // The table at rest with cards dealt: the bets are made on the ledger
    // where the game has made none yet, and the table is shot a moment later.
    if (moveCount != 0 || (kind == gkPoker && pileAt(1).count < 2) || (chipTotal(1) < 50 && !betsMade())) {
      waited = 0;
      return false;
    }
    ++waited;
    if (waited < 4) return false;
    if (!betsMade()) {
      if (kind == gkPoker) {
        moveChips(1, kChipPot, 44, cmLargest);
        moveChips(2, kChipPot, 44, cmLargest);
      } else {
        moveChips(1, betBoxOwner(1), 44, cmLargest);
      }
    }
    if (waited < 10 || !betsMade()) return false;
    const TSceneEnv& env = currentSceneEnv(app, runtime->view());
    cards = seenCards(env, app.drawWidth, app.drawHeight);
    chips = seenChips(env, app.drawWidth, app.drawHeight);
    return true;
  });
  ASSERT_TRUE(shot.taken()) << "the table never came to rest with bets made (" << shot.frames << " frames, "
                            << moves << " moves, seat " << chipTotal(1) << ", box " << chipTotal(betBoxOwner(1))
                            << ", moving " << moveCount << ", state " << int(playState) << ")";
  const std::string name = kind == gkPoker ? "poker" : "blackjack";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("chips_" + name + ".png"), shot.image));
  const int w = shot.image.width, h = shot.image.height;

  // The owners whose stacks the table shows: the human, and the pot or his box.
  const int bets = kind == gkPoker ? int(kChipPot) : betBoxOwner(1);
  int shown[2] = {0, 0}, coloured[2] = {0, 0};
  for (const TSeenChip& c : chips)
    for (const TSeenCard& b : cards)
      EXPECT_FALSE(c.x >= b.x0 && c.x <= b.x1 && c.y >= b.y0 && c.y <= b.y1) << "owner " << c.owner << " chip at " << c.x << "," << c.y
                                         << " lies on a card";
  for (const TSeenChip& c : chips) {
    const int which = c.owner == 1 ? 0 : c.owner == bets ? 1 : -1;
    if (which < 0) continue;
    ++shown[which];
    EXPECT_TRUE(c.x > 0 && c.x < w && c.y > 0 && c.y < h) << "owner " << c.owner << " chip outside the window";
    EXPECT_GE(c.radius, 6) << "owner " << c.owner << " chips too small to read";
    if (c.x < 0 || c.x >= w || c.y < 0 || c.y >= h) continue;
    coloured[which] += looksLike(shot.image.pixel(c.x, c.y), c.ordinal, c.coin);
  }
  EXPECT_GT(shown[0], 0) << "the human's money shows no chips";
  EXPECT_GT(shown[1], 0) << "the bets show no chips";
  // The column tops show their colour; a stack standing behind a taller one
  // may be hidden by it, so half of them will do.
  EXPECT_GE(coloured[0] * 2, shown[0]) << coloured[0] << " of " << shown[0];
  EXPECT_GE(coloured[1] * 2, shown[1]) << coloured[1] << " of " << shown[1];
}

INSTANTIATE_TEST_SUITE_P(Games, ChipTable, ::testing::Values(int(gkPoker), int(gkBlackjack)),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == gkPoker ? "Poker" : "Blackjack");
                         });

}  // namespace
