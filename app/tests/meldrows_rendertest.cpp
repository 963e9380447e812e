// Rommé's melds late in a deal, when both sides have laid many long runs:
// in every window shape, from the narrow 5:4 and 4:3 windows to 16:9, each
// meld card lies inside the window and shows enough of itself beside its
// neighbour in the meld to be read and picked for a lay-off. The table is the
// game's own, dealt and at rest as the player is asked; the melds are laid in
// its meld pile as the game lays them. Kept as
// screenshots/meldrows_<w>x<h>.png with each meld card's outline in white.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/dialogids.h"
#include "app/handspots.h"
#include "app/scenelink.h"
#include "app/tests/shellscreen.h"
#include "app/tests/marks.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/melds.h"
#include "core/piles.h"
#include "platform/screenshot.h"

namespace {

// Ranks from the Two up to the Ace, as a run is laid.
constexpr uint8_t kRunRanks[] = {9, 10, 11, 12, 13, 1, 2, 3, 4, 5, 6, 7, 8};

// Lays a run of `length` cards of `suit` from the Two up for `seat`, as the
// game's lay-out leaves it in the meld pile.
void layRun(int seat, int suit, int length) {
  TSpieler& pile = pileAt(kMeldPile);
  const int meld = k12.newMeld(seat, length);
  ASSERT_GE(meld, 1);
  for (int i = 1; i <= length; ++i) {
    const int dst = ++pile.count;
    TPileCard& rec = pileCardAt(pile, dst);
    rec = TPileCard{};
    rec.code = TCard{kRunRanks[i - 1], uint8_t(suit), uint16_t(dst)};
    rec.place.hi = meld;
    rec.place.slot = i;
    k12.entry(meld, i) = int16_t(dst);
  }
}

void outline(kt::Image& shot, const TProjectedCard& d) {
  for (int k = 0; k < 4; ++k) {
    const TWindowPoint &a = d.corner[k], &b = d.corner[(k + 1) % 4];
    const float top = float(shot.height - 1);
    markSegment(shot, a.x, top - a.y, b.x, top - b.y);
  }
}

struct TWindow {
  int w, h;
};

TEST(MeldRows, EveryMeldCardLiesInTheWindowInEveryShape) {
  for (const TWindow size : {TWindow{640, 480}, TWindow{720, 576}, TWindow{1280, 1024}, TWindow{1920, 1080}}) {
    const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(at);
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    // A 5:4 window draws its picture at the left of a wider drawing area:
    // the table is seen through the picture's width.
    ASSERT_TRUE(s.ok() || s.height == size.h) << s.width << "x" << s.height;
    const int w = size.w, h = size.h;
    const InstantFlights instant;
    ASSERT_TRUE(s.playUntilAsked(gkRomme, 3000)) << "the player is never asked";
    // Late in a deal: the player's six melds and the two others' six, the
    // longest runs first as the rows fill.
    k12.clear();
    pileAt(kMeldPile).count = 0;
    for (int i = 0; i < 6; ++i) layRun(1, 1 + i % 4, 9 - i);
    for (int i = 0; i < 6; ++i) layRun(2 + i % 2, 1 + (i + 2) % 4, 8 - i / 2);
    s.showOnly(ingameBarDlg);
    s.tableFrame();
    kt::Image shot = s.tableFrame();

    std::map<int, std::vector<const TProjectedCard*>> byMeld;
    const std::vector<TProjectedCard> cards = projectedCards(currentSceneEnv(*s.app, s.services->view()), w, h);
    for (const TProjectedCard& d : cards) {
      if (d.pile != kMeldPile || !d.faceShown) continue;
      ASSERT_GE(d.slot, 1);
      byMeld[pileCardAt(pileAt(kMeldPile), d.slot).place.hi].push_back(&d);
      outline(shot, d);
      for (int k = 0; k < 4; ++k) {
        const TWindowPoint& p = d.corner[k];
        EXPECT_TRUE(p.ok && p.x >= 0 && p.x <= float(w) && p.y >= 0 && p.y <= float(h))
            << "meld " << pileCardAt(pileAt(kMeldPile), d.slot).place.hi << " card "
            << pileCardAt(pileAt(kMeldPile), d.slot).place.slot << " corner " << k << " at " << p.x << ","
            << float(h) - p.y << " (window pixels from the top left)";
      }
    }
    EXPECT_EQ(byMeld.size(), 12u) << "not every meld is drawn";
    // Within a meld each card shows a strip of its own beside the next: its
    // index corner stays readable, and a pointer finds it for a lay-off.
    const float least = 0.012f * float(w);
    for (const auto& [meld, row] : byMeld) {
      std::vector<float> left;
      for (const TProjectedCard* d : row) left.push_back(std::min(d->corner[0].x, d->corner[3].x));
      std::sort(left.begin(), left.end());
      for (size_t i = 1; i < left.size(); ++i)
        EXPECT_GE(left[i] - left[i - 1], least) << "meld " << meld << ": card " << i + 1 << " shows only "
                                                << left[i] - left[i - 1] << " pixels beside the one before";
    }
    // Melds side by side in one row leave each other's cards in sight.
    std::vector<std::pair<int, std::array<float, 4>>> boxes;
    for (const auto& [meld, row] : byMeld) {
      std::array<float, 4> b{1e9f, 1e9f, -1e9f, -1e9f};
      for (const TProjectedCard* d : row)
        for (const TWindowPoint& p : d->corner)
          b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x), std::max(b[3], p.y)};
      for (const auto& [other, o] : boxes) {
        if (std::fabs(b[3] - o[3]) > 0.02f * float(h)) continue;  // another row
        const float over = std::min(b[2], o[2]) - std::max(b[0], o[0]);
        EXPECT_LT(over, 0.25f * std::min(b[2] - b[0], o[2] - o[0]))
            << "melds " << other << " and " << meld << " lie " << over << " pixels on each other";
      }
      boxes.push_back({meld, b});
    }
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("meldrows_" + at + ".png"), shot));
  }
}

// Rows of melds as a deal fills them: the player's and the others' melds,
// short sets and long runs. Every meld card lies inside the window, off its
// rim, and shows its index corner: no card of another meld, nearer the eye,
// lies on it. Kept as screenshots/meldindex_<case>_<w>x<h>.png with each
// index corner marked.
struct TMeldLay {
  const char* name;
  std::vector<int> own, other;  // run lengths of the player's melds and of the others'
};

// Whether a window point (y from the bottom) lies inside the card's quad.
bool inside(const TProjectedCard& q, float x, float y) {
  bool in = false;
  for (int k = 0, j = 3; k < 4; j = k++) {
    const TWindowPoint &a = q.corner[k], &b = q.corner[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// A point of the card's index corner: `down` of the card's height below its
// top left, a tenth of its width in (the rank stands above the suit).
TWindowPoint indexPoint(const TProjectedCard& d, float down) {
  const bool threeOnTop = d.corner[3].y > d.corner[0].y;
  const TWindowPoint& tl = threeOnTop ? d.corner[3] : d.corner[0];
  const TWindowPoint& tr = threeOnTop ? d.corner[2] : d.corner[1];
  const TWindowPoint& bl = threeOnTop ? d.corner[0] : d.corner[3];
  TWindowPoint p = tl;
  p.x = tl.x + 0.1f * (tr.x - tl.x) + down * (bl.x - tl.x);
  p.y = tl.y + 0.1f * (tr.y - tl.y) + down * (bl.y - tl.y);
  return p;
}

// How near the eye a meld's row lies: a row of greater depth is drawn over.
float meldDepth(int meld) {
  TPlacement p;
  k12.meldCardPlacement(meld, false, 0, p);
  return p.z;
}

TEST(MeldRows, EachMeldCardShowsItsIndexInsideTheWindow) {
  const TMeldLay lays[] = {
      {"runs", {9, 8, 7, 6, 5, 4}, {8, 8, 7, 7, 6, 6}},
      {"sets", {3, 3, 4, 3, 3, 4, 3, 3}, {3, 4, 3, 3, 3, 4, 3, 3, 4, 3, 3, 3}},
      {"others", {3, 4}, {5, 3, 4, 6, 3, 3, 5, 4, 3, 7, 3, 4, 3, 5}},
  };
  for (const TWindow size : {TWindow{640, 480}, TWindow{720, 576}, TWindow{1600, 900}, TWindow{1920, 1080}}) {
    const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h);
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok() || s.height == size.h) << at;
    s.drawEveryFrame();
    s.stepClock();
    s.app->mouseX = s.app->mouseY = -1000;
    const InstantFlights instant;
    ASSERT_TRUE(s.playUntilAsked(gkRomme, 3000)) << at << ": the player is never asked";
    const int w = size.w, h = size.h;
    for (const TMeldLay& lay : lays) {
      SCOPED_TRACE(std::string(lay.name) + " " + at);
      k12.clear();
      pileAt(kMeldPile).count = 0;
      for (size_t i = 0; i < lay.own.size(); ++i) layRun(1, 1 + int(i) % 4, lay.own[i]);
      for (size_t i = 0; i < lay.other.size(); ++i) layRun(2 + int(i) % 3, 1 + (int(i) + 2) % 4, lay.other[i]);
      s.showOnly(ingameBarDlg);
      s.tableFrame();
      kt::Image shot = s.tableFrame();
      std::vector<TProjectedCard> melds;
      for (const TProjectedCard& d : projectedCards(currentSceneEnv(*s.app, s.services->view()), w, h))
        if (d.pile == kMeldPile && d.faceShown && d.whole()) melds.push_back(d);
      EXPECT_EQ(melds.size(), size_t(pileAt(kMeldPile).count)) << "not every meld card is drawn";
      const float rim = 0.004f * float(w);
      for (const TProjectedCard& d : melds) {
        outline(shot, d);
        const TPileCard& rec = pileCardAt(pileAt(kMeldPile), d.slot);
        const std::string card = "meld " + std::to_string(rec.place.hi) + " card " + std::to_string(rec.place.slot);
        for (const TWindowPoint& p : d.corner)
          EXPECT_TRUE(p.x >= rim && p.x <= float(w) - rim && p.y >= 0 && p.y <= float(h) - rim)
              << card << " reaches to " << p.x << "," << float(h) - p.y << " (window pixels from the top left)";
        const float z = meldDepth(rec.place.hi);
        for (const float down : {0.07f, 0.18f}) {
          const TWindowPoint ip = indexPoint(d, down);
          for (int k = -3; k <= 3; ++k)
            markPixel(shot, int(ip.x) + k, h - 1 - int(ip.y)), markPixel(shot, int(ip.x), h - 1 - int(ip.y) + k);
          for (const TProjectedCard& q : melds) {
            const TPileCard& over = pileCardAt(pileAt(kMeldPile), q.slot);
            if (over.place.hi == rec.place.hi || meldDepth(over.place.hi) <= z) continue;
            EXPECT_FALSE(inside(q, ip.x, ip.y)) << card << ": its index " << (down < 0.1f ? "rank" : "suit")
                                                << " lies under meld " << over.place.hi << " card " << over.place.slot
                                                << " of a nearer row";
          }
        }
      }
      EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("meldindex_" + std::string(lay.name) + "_" + at + ".png"), shot));
    }
  }
}

}  // namespace
