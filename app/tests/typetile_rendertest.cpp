// The game-type tile of the info panel (the trump suit, Null, Grand, the
// wished suit) over a dealt table: it covers no card of the hand and meets no
// opponent's card nor another of the panel's marks, at 4:3, 5:4 and 16:9.
// Kept as screenshots/typetile_<game>_<w>x<h>.png (the panel alone; the
// cards' outlines drawn over it in white).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/handspots.h"
#include "app/scenelink.h"
#include "app/tests/shellscreen.h"
#include "app/tests/marks.h"
#include "core/central.h"
#include "core/infopanel.h"
#include "table/animation.h"
#include "table/carddraw.h"
#include "table/movequeue.h"
#include "table/sceneenv.h"
#include "table/scenemath.h"

namespace {

struct TQuad {
  int32_t pickName = 0;
  float x[4], y[4];  // window pixels, y from the top, in drawing order round the sheet
  bool covers(float px, float py) const {
    int sign = 0;
    for (int k = 0; k < 4; ++k) {
      const int n = (k + 1) % 4;
      const float c = (x[n] - x[k]) * (py - y[k]) - (y[n] - y[k]) * (px - x[k]);
      const int s = c > 0 ? 1 : (c < 0 ? -1 : 0);
      if (s == 0) continue;
      if (sign == 0) sign = s;
      else if (s != sign) return false;
    }
    return true;
  }
};

// Every card sheet the table draws, as its outline in the window.
std::vector<TQuad> cardQuads(const TSceneEnv& env, int w, int h) {
  std::vector<TQuad> out;
  for (const TProjectedCard& d : projectedCards(env, w, h)) {
    if (!d.whole()) continue;
    TQuad q;
    q.pickName = d.pickName;
    for (int k = 0; k < 4; ++k) q.x[k] = d.corner[k].x, q.y[k] = float(h) - d.corner[k].y;
    out.push_back(q);
  }
  return out;
}

struct TTileCase {
  int kind, players, cards, picture;
  const char* name;
};

TEST(TypeTile, ClearOfEveryCardAndMark) {
  const TTileCase games[] = {
      {gkTolb, 3, 10, ppClubs, "tolb"},
      {gkSchafkopf, 4, 8, ppHearts, "schafkopf"},
      {gkMauMau, 4, 5, ppSpades, "maumau"},
  };
  for (const auto& [askedW, askedH] : {std::pair{640, 480}, {720, 576}, {1920, 1080}})
    for (const TTileCase& c : games) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(askedW) + "x" + std::to_string(askedH));
      ShellScreen s(askedW, askedH);
      if (!s.platform) GTEST_SKIP() << "no display";
      // A 5:4 window draws its 5:4 picture at the left of a wider drawing
      // area: the table is seen through the picture's width.
      ASSERT_TRUE(s.ok() || s.height == askedH) << s.width << "x" << s.height;
      const int w = s.width, h = s.height, viewW = s.ok() ? w : askedW;
      ASSERT_TRUE(s.deal(c.kind, c.players, c.cards)) << "no deal";
      // The hand at rest, as it lies while the player thinks.
      for (int i = 0; i < 400 && moveCount != 0; ++i) s.app->runFrame(false);
      for (int i = 0; i < 30; ++i) s.app->runFrame(false);
      // Every hand card raised all the way, as the card under the pointer
      // rises (the picture is measured, no frame runs on).
      for (int i = 1; i <= pileAt(1).count; ++i) {
        startflip(0, 1, i);
        TCardAnim& a = pileCardAt(pileAt(1), i).anim;
        a.animKind = 2;
        a.progress = 1;
        a.pose.y = -40;
      }
      // Only the tile on the panel, then every other mark the games show
      // beside it: the round marks (Mau-Mau's play direction).
      infoPanel().clearMarks();
      s.showOnly(ipanelDlg);
      settleDialog(s.model(), ipanelDlg);
      const kt::Image bare = s.draw();
      infoPanel().typeMarker(c.picture);
      settleDialog(s.model(), ipanelDlg);
      s.draw();
      const InkBox tile = inkBetween(bare, s.frame, 1);
      ASSERT_FALSE(tile.empty()) << "no tile drawn";
      infoPanel().typeMarker(0);
      infoPanel().mark(1, ppRight, true);
      infoPanel().mark(2, ppLeft, true);
      settleDialog(s.model(), ipanelDlg);
      const InkBox marks = inkBetween(bare, s.draw(), 1);
      EXPECT_TRUE(marks.empty() || tile.y1 + 3 < marks.y0 || marks.y1 + 3 < tile.y0 || tile.x1 + 3 < marks.x0 ||
                  marks.x1 + 3 < tile.x0)
          << "the tile meets the round marks";

      const std::vector<TQuad> quads = cardQuads(currentSceneEnv(*s.app, s.services->view()), viewW, h);
      ASSERT_GE(quads.size(), size_t(c.cards));
      // A gap of a few pixels round the tile.
      const int gap = 3;
      int hit = 0;
      int32_t hitName = 0;
      for (const TQuad& q : quads)
        for (int y = tile.y0 - gap; y <= tile.y1 + gap; ++y)
          for (int x = tile.x0 - gap; x <= tile.x1 + gap; ++x)
            if (q.covers(float(x) + 0.5f, float(y) + 0.5f)) ++hit, hitName = q.pickName;
      EXPECT_EQ(hit, 0) << "the tile (" << tile.x0 << "," << tile.y0 << ")-(" << tile.x1 << "," << tile.y1
                        << ") meets card " << hitName;

      // The picture to look at: the panel with the tile, the cards' outlines.
      infoPanel().mark(1, ppRight, false);
      infoPanel().mark(2, ppLeft, false);
      infoPanel().typeMarker(c.picture);
      settleDialog(s.model(), ipanelDlg);
      kt::Image shot = s.draw();
      for (const TQuad& q : quads) markOutline(shot, q);
      EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("typetile_" + std::string(c.name) + "_" + std::to_string(w) +
                                                       "x" + std::to_string(h) + ".png"),
                               shot));
    }
}

}  // namespace
