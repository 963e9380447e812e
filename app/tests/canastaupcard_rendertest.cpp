// A Canasta deal in the window with its cards flying frame by frame, as the
// player sees them: a wild card turned up as the first discard card lands and is
// covered by the card below it, and play begins with both on the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "app/tests/tableatrest.h"
#include "app/tests/tableshot.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "games/canasta/canasta.h"
#include "platform/clock.h"
#include "platform/screenshot.h"
#include "table/movequeue.h"

namespace {

class CanastaUpcard : public ::testing::Test, protected TTableWindow {
 protected:
  void SetUp() override {
    if (!openTable("kt-upcard", /*instantFlights=*/false)) GTEST_SKIP() << "no display";
  }
  void TearDown() override { closeTable(); }
};

// Puts a wild card of the stock on its top; false when the stock holds none.
bool wildCardOnTop() {
  TSpieler& stock = pileAt(kCanastaStock);
  const int top = stock.count;
  for (int i = top - 1; i >= 1; --i) {
    if (!canastaIsWild(pileCardAt(stock, i).code)) continue;
    std::swap(pileCardAt(stock, i).code, pileCardAt(stock, top).code);
    if (stock.hand.anz == top) std::swap(stock.hand.k[i - 1], stock.hand.k[top - 1]);
    return true;
  }
  return false;
}

// The program's clock moves a short frame's time per frame drawn: the
// turn-up's limit counts the game's time, not how slowly the machine draws.
struct FrameClock {
  // Taken over from the real clock without a jump, which the deal would
  // make up for at once.
  kt::VirtualClock clock{kt::getTickCount()};
  FrameClock() { kt::setClock(&clock); }
  ~FrameClock() { kt::setClock(nullptr); }
};

TEST_F(CanastaUpcard, AWildCardTurnedUpFirstIsCoveredAndPlayBegins) {
  TMainWindow& app = *window;
  // Five seconds of the stepped clock pass in 250 frames: a window without
  // focus would then skip its frames and the game would stand still.
  app.display.throttleOff = 1;
  // Installed at the first frame: the start-up's graphics test runs for a
  // while of real time, which a clock that stands still never ends.
  std::optional<FrameClock> frameClock;
  bool stacked = false;
  int turnUpFrames = 0;
  uint32_t stackedAt = 0;
  kt::Image picture;
  playGame(app, gkCanasta, 60000, [&] {
    if (!frameClock) frameClock.emplace();
    frameClock->clock.advance(20);
    if (!stacked) {
      // The deal is done: the next step turns up the first card.
      const TSpieler& stock = pileAt(kCanastaStock);
      if (playState != 1 || cg.gs.phase != 3 || cg.gs.stepState != 0 || pileAt(kCanastaDiscard).count != 0 ||
          stock.count < 2 || pileCardAt(stock, stock.count).anim.moving)
        return false;
      stacked = wildCardOnTop();
      stackedAt = kt::getTickCount();
      return !stacked;
    }
    ++turnUpFrames;
    // Each flight takes about half a second of the game's time.
    if (kt::getTickCount() - stackedAt > 8000) return true;
    if (cg.gs.phase != phPlay || !tableAtRest()) return false;
    picture = readBack(app);
    return true;
  });
  ASSERT_TRUE(stacked) << "the deal never came to the turn-up";
  ASSERT_EQ(cg.gs.phase, phPlay) << "still turning up after 8 s, " << turnUpFrames << " frames";
  const TSpieler& discard = pileAt(kCanastaDiscard);
  ASSERT_GE(discard.count, 2);
  EXPECT_TRUE(canastaIsWild(pileCardAt(discard, 1).code));
  EXPECT_NE(pileCardAt(discard, discard.count).code.t, 0);
  ASSERT_GT(picture.width, 0);
  kt::writePng(kt::screenshotDir() / "canasta_upcard_covered.png", picture);
}

}  // namespace
