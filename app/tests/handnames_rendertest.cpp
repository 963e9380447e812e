// A seat's name comes up beside its own hand while the pointer rests on it:
// in Old Maid the right seat's name stood by the left seat's pairs. Each
// other seat's name lies by its own hand, nearer it than any other seat's.
// Kept as screenshots/handnames_<game>_<w>x<h>.png with the names drawn as
// the "always" setting shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/handspots.h"
#include "app/scenelink.h"
#include "app/tablelabels.h"
#include "app/tests/kindname.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/seatpanels.h"

namespace {

struct TSize {
  int w, h;
};
const TSize kSizes[] = {{640, 480}, {1920, 1080}};

struct Point {
  float x = 0, y = 0, tall = 0;
  bool found = false;
};

// The middle of a seat's hand as drawn, window pixels with y from the top.
Point handMiddle(const TSceneEnv& env, int w, int h, int seat) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  Point p;
  for (const TProjectedCard& c : projectedCards(env, w, h, seat)) {
    if (!c.whole()) continue;
    p.found = true;
    for (const TWindowPoint& k : c.corner) {
      x0 = std::min(x0, k.x), x1 = std::max(x1, k.x);
      y0 = std::min(y0, float(h) - k.y), y1 = std::max(y1, float(h) - k.y);
    }
  }
  p.x = (x0 + x1) / 2, p.y = (y0 + y1) / 2, p.tall = y1 - y0;
  return p;
}

class HandNames : public ::testing::TestWithParam<int> {};

TEST_P(HandNames, EachNameComesUpByItsOwnHand) {
  const int kind = GetParam();
  const std::string name(gameInternalName(kind));
  struct TNamesHidden {
    ~TNamesHidden() { seatPanelHost.seatLabelMode = 0; }
  } namesHidden;
  for (const TSize& size : kSizes) {
    SCOPED_TRACE(name + " " + std::to_string(size.w) + "x" + std::to_string(size.h));
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    const InstantFlights instant;
    ASSERT_TRUE(s.playUntilAsked(kind, 3000)) << "the player is never asked";
    s.keepTablePanels(false);
    seatPanelHost.seatLabelMode = 1;
    s.tableFrame();
    s.frame = s.tableFrame();
    seatPanelHost.seatLabelMode = 0;
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    const std::vector<TPlateBox>& names = namePlaces();
    const int seats = std::clamp(playerCount, 2, 10);
    ASSERT_EQ(int(names.size()), seats - 1) << "not every other seat's name has a place";
    std::vector<Point> hands(size_t(seats + 1));
    for (int seat = 2; seat <= seats; ++seat) hands[size_t(seat)] = handMiddle(env, s.width, s.height, seat);
    for (int seat = 2; seat <= seats; ++seat) {
      if (!hands[size_t(seat)].found) continue;  // an empty hand has no place to point at
      const TPlateBox& n = names[size_t(seat - 2)];
      const float nx = float(n.x0 + n.x1) / 2, ny = float(n.y0 + n.y1) / 2;
      const auto dist = [&](const Point& p) { return std::hypot(p.x - nx, p.y - ny); };
      // Moved off the table's piles it still stands by the hand: at
      // 1920 x 1080 the right seat's name stood low by the player's cards.
      EXPECT_LT(dist(hands[size_t(seat)]), hands[size_t(seat)].tall)
          << "seat " << seat << "'s name at " << nx << "," << ny << " stands far from its hand ("
          << hands[size_t(seat)].x << "," << hands[size_t(seat)].y << ", " << hands[size_t(seat)].tall << " px tall)";
      for (int other = 2; other <= seats; ++other) {
        if (other == seat || !hands[size_t(other)].found) continue;
        EXPECT_LT(dist(hands[size_t(seat)]), dist(hands[size_t(other)]))
              << "seat " << seat << "'s name at " << nx << "," << ny << " lies nearer seat " << other
              << "'s hand (" << hands[size_t(other)].x << "," << hands[size_t(other)].y << ") than its own ("
              << hands[size_t(seat)].x << "," << hands[size_t(seat)].y << ")";
      }
    }
    s.save("handnames_" + name);
  }
}

INSTANTIATE_TEST_SUITE_P(Games, HandNames, ::testing::Values(gkOldMaid, gkGoFish, gkHearts, gkRomme), kindName);

}  // namespace
