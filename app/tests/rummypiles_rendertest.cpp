// Rommé's stock and discard pile lie clear of the player's hand, in a window
// opened at its size and in one the player resized in the middle of a deal:
// no sheet of either pile lies on a card of the hand, so the hand's first
// card shows its index and the piles show their edges. Kept as
// screenshots/rummypiles_<how>_<w>x<h>.png with the sheets outlined.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogids.h"
#include "app/handspots.h"
#include "app/scenelink.h"
#include "app/tests/marks.h"
#include "app/tests/shellscreen.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "platform/clock.h"
#include "platform/screenshot.h"

namespace {

// How far two convex quads (window pixels) lie on each other: 0 when an
// edge of either separates them, else the least shift in pixels across an
// edge that would.
float overlap(const TProjectedCard& a, const TProjectedCard& b) {
  float least = 1e9f;
  for (const TProjectedCard* q : {&a, &b})
    for (int k = 0; k < 4; ++k) {
      const TWindowPoint &p = q->corner[k], &n = q->corner[(k + 1) % 4];
      const float len = std::hypot(n.x - p.x, n.y - p.y);
      if (len < 1e-3f) continue;
      const float nx = (n.y - p.y) / len, ny = (p.x - n.x) / len;
      float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
      int i = 0;
      for (const TProjectedCard* r : {&a, &b}) {
        for (const TWindowPoint& c : r->corner) {
          const float d = nx * c.x + ny * c.y;
          lo[i] = std::min(lo[i], d), hi[i] = std::max(hi[i], d);
        }
        ++i;
      }
      least = std::min(least, std::min(hi[0] - lo[1], hi[1] - lo[0]));
      if (least <= 0) return 0;
    }
  return least;
}

void outline(kt::Image& shot, const TProjectedCard& d) {
  const float top = float(shot.height - 1);
  for (int k = 0; k < 4; ++k) {
    const TWindowPoint &a = d.corner[k], &b = d.corner[(k + 1) % 4];
    markSegment(shot, a.x, top - a.y, b.x, top - b.y);
  }
}

// Every sheet of the stock (11) and the discard pile (13) against every card
// of the hand, as the table lies now.
void expectPilesClearOfTheHand(ShellScreen& s, int w, int h, const std::string& name) {
  s.showOnly(ingameBarDlg);
  s.tableFrame();
  kt::Image shot = s.tableFrame();
  std::vector<TProjectedCard> hand, piles;
  for (const TProjectedCard& d : projectedCards(currentSceneEnv(*s.app, s.services->view()), w, h)) {
    if (!d.whole() || d.pass != 0) continue;
    if (d.pile == 1) hand.push_back(d);
    if (d.pile == 11 || d.pile == 13) piles.push_back(d);
  }
  ASSERT_GE(hand.size(), 13u);
  ASSERT_FALSE(piles.empty());
  for (const int pile : {11, 13}) {
    std::map<int, float> touched;  // hand card: the deepest overlap
    for (const TProjectedCard& p : piles) {
      if (p.pile != pile) continue;
      outline(shot, p);
      for (const TProjectedCard& c : hand)
        if (const float o = overlap(p, c); o > 0) touched[c.slot] = std::max(touched[c.slot], o);
    }
    std::string list;
    for (const auto& [slot, o] : touched) list += " " + std::to_string(slot) + " (" + std::to_string(int(std::ceil(o))) + " px)";
    EXPECT_TRUE(touched.empty()) << (pile == 11 ? "the stock" : "the discard pile") << " lies on hand cards" << list;
  }
  for (const TProjectedCard& c : hand) outline(shot, c);
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("rummypiles_" + name + ".png"), shot));
}

struct TSize {
  int w, h;
};
constexpr TSize kSizes[] = {{640, 480}, {1600, 900}, {1920, 1080}};

std::string sizeName(TSize z) { return std::to_string(z.w) + "x" + std::to_string(z.h); }

TEST(RummyPiles, StockAndDiscardLieClearOfTheHand) {
  for (const TSize z : kSizes) {
    SCOPED_TRACE(sizeName(z));
    ShellScreen s(z.w, z.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    s.stepClock();
    s.app->mouseX = s.app->mouseY = -1000;
    const InstantFlights instant;
    ASSERT_TRUE(s.playUntilAsked(gkRomme, 3000)) << "the player is never asked";
    expectPilesClearOfTheHand(s, z.w, z.h, "opened_" + sizeName(z));
  }
}

// The window is drawn out to 16:9, or brought back to 4:3, while the player
// is asked: the table is laid out anew for its new shape.
TEST(RummyPiles, StockAndDiscardLieClearOfTheHandAfterAResize) {
  const std::pair<TSize, TSize> resizes[] = {{{640, 480}, {1600, 900}}, {{1920, 1080}, {640, 480}}};
  for (const auto& [from, z] : resizes) {
    SCOPED_TRACE(sizeName(from) + " to " + sizeName(z));
    ShellScreen s(from.w, from.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    s.stepClock();
    s.app->mouseX = s.app->mouseY = -1000;
    const InstantFlights instant;
    ASSERT_TRUE(s.playUntilAsked(gkRomme, 3000)) << "the player is never asked";
    s.platform->setWindowSize(z.w, z.h);
    int w = 0, h = 0;
    for (int i = 0; i < 400 && (w != z.w || h != z.h || i < 10); ++i) {
      s.app->processMessages();
      s.platform->windowSize(w, h);
      kt::sleepMs(10);
    }
    ASSERT_TRUE(w == z.w && h == z.h) << "the window is " << w << " x " << h;
    expectPilesClearOfTheHand(s, z.w, z.h, "resized_" + sizeName(z));
  }
}

}  // namespace
