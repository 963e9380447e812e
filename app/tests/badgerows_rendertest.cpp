// Every game that marks its seats with a turn marker and badges ("Re",
// "Kontra", a game type, the turn mark): once the player is asked and the
// table is at rest, at a small, a 5:4 and a wide window, each marker and
// badge lies wholly inside the window, on no card of the player's hand and
// no face-up card of the table, and shows (a dialog drawn over it would
// leave it unread). Kept as screenshots/badgerows_<game>_<w>x<h>.png with the
// badges' boxes outlined.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/handspots.h"
#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/tablelabels.h"
#include "app/tests/cardoutline.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "app/tests/tableshot.h"
#include "app/tests/marks.h"
#include "core/central.h"
#include "core/piles.h"
#include "table/scenegl.h"

namespace {

struct TBadgeGame {
  int kind;
  const char* name;
  int w, h;
};
std::ostream& operator<<(std::ostream& o, const TBadgeGame& g) { return o << g.name << " " << g.w << "x" << g.h; }

class BadgeRows : public ::testing::TestWithParam<TBadgeGame> {};

// The pixels of a box that a card's drawn shape covers.
int underCard(const TPlateBox& b, const CardShape& c) {
  int n = 0;
  for (int y = std::max(b.y0, int(c.y0)); y <= std::min(b.y1, int(c.y1)); ++y)
    for (int x = std::max(b.x0, int(c.x0)); x <= std::min(b.x1, int(c.x1)); ++x)
      n += c.covers(float(x) + 0.5f, float(y) + 0.5f);
  return n;
}

TEST_P(BadgeRows, EveryBadgeLiesInTheWindowOffTheCardsAndShows) {
  const TBadgeGame game = GetParam();
  ShellScreen s(game.w, game.h, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  // A 5:4 window draws its picture at the left of a wider drawing area.
  ASSERT_TRUE(s.ok() || s.height == game.h) << "no window of " << game.w << " x " << game.h << ": " << s.width << " x " << s.height;
  s.drawEveryFrame();
  const InstantFlights instant;
  // Each frame moves the clock on by the same time, so that the trick and
  // the badges shown when the player is asked do not hang on how fast frames
  // come.
  s.stepClock();
  TFXLDialogModel& m = s.model();
  // Asked during the play with cards in hand and the seats' badges drawn.
  ASSERT_TRUE(s.playUntilAsked(game.kind, 12000, [] {
    return pileAt(1).count > 0 && !drawnBadges().empty();
  })) << game.w << "x" << game.h << ": the player is never asked for a card with badges shown";
  const TFXLDialog& panel = m.dialog(ipanelDlg);
  const auto fading = [&panel] {
    for (int e = 1; e <= panel.elementCount; ++e)
      if (panel.el(e).fade.mode != 0) return true;
    return false;
  };
  for (int i = 0; i < 600 && fading(); ++i) s.runFrame(false);
  ASSERT_FALSE(fading()) << "the markers never settle";
  // Only the table's own panels stay: no menu of a match's end lies over it.
  s.keepTablePanels(true);

  // The table without its labels layer, then with it: what the badges draw.
  kt::Image bare;
  {
    const NoTableLabels off;
    bare = s.tableFrame();
  }
  const kt::Image seen = s.tableFrame();
  const std::vector<TBadgeBox> badges = drawnBadges();
  // A 5:4 window shows the table in its own width, at the left.
  const int w = std::min(seen.width, game.w), h = seen.height;
  ASSERT_FALSE(badges.empty()) << "no marker or badge drawn";

  const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
  struct TShown {
    int pile, slot;
    CardShape shape;
  };
  std::vector<TShown> hand, open;
  for (const TProjectedCard& c : projectedCards(env, w, h)) {
    if (c.pass != dpNormal || !c.whole() || c.pile < 1 || c.pile > 20) continue;
    if (c.pile == 1) hand.push_back({c.pile, c.slot, drawnShape(env, c.pile, c.slot, w, h)});
    else if (c.faceShown) open.push_back({c.pile, c.slot, drawnShape(env, c.pile, c.slot, w, h)});
  }
  ASSERT_FALSE(hand.empty()) << "no card of the hand drawn";

  kt::Image shot = seen;
  for (const TBadgeBox& b : badges) {
    const TPlateBox& p = b.box;
    const std::string what = std::string(b.badge ? "badge" : "marker") + " of seat " + std::to_string(b.seat) +
                             " at " + std::to_string(p.x0) + "," + std::to_string(p.y0) + "-" +
                             std::to_string(p.x1) + "," + std::to_string(p.y1);
    EXPECT_TRUE(p.x0 >= 0 && p.y0 >= 0 && p.x1 < w && p.y1 < h) << what << " leaves the window";
    for (const TShown& c : hand)
      EXPECT_EQ(underCard(p, c.shape), 0) << what << " lies on hand card " << c.slot;
    for (const TShown& c : open)
      EXPECT_EQ(underCard(p, c.shape), 0) << what << " lies on the face-up card " << c.slot << " of pile " << c.pile;
    // Shown: a good part of its box differs from the table without it.
    int inside = 0, changed = 0;
    for (int y = std::max(0, p.y0); y <= std::min(h - 1, p.y1); ++y)
      for (int x = std::max(0, p.x0); x <= std::min(w - 1, p.x1); ++x) {
        ++inside;
        changed += changedPixels(bare, seen, x, y, 0) > 0;
      }
    EXPECT_GT(changed * 4, inside) << what << ": only " << changed << " of " << inside << " pixels show it";
    markBox(shot, p);
  }
  s.frame = shot;
  s.save("badgerows_" + std::string(game.name));
}

// The games with a row of badges beside the markers, and Tolb's turn mark
// and game-type mark, each at three sizes in a window of its own. Jass and
// the games with a lone turn mark are not here yet: their cases were not yet
// seen through at every size.
std::vector<TBadgeGame> badgeGames() {
  const TBadgeGame games[] = {
      {gkDoppelkopf, "doppelkopf", 0, 0}, {gkSchafkopf, "schafkopf", 0, 0}, {gkTolb, "tolb", 0, 0}};
  std::vector<TBadgeGame> out;
  for (TBadgeGame g : games)
    for (auto [w, h] : {std::pair{640, 480}, std::pair{720, 576}, std::pair{1920, 1080}}) {
      g.w = w, g.h = h;
      out.push_back(g);
    }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Games, BadgeRows, ::testing::ValuesIn(badgeGames()), [](const auto& info) {
  return std::string(info.param.name) + "_" + std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
