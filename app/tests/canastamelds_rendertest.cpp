// Canasta late in a deal, a full table: the red threes three seats laid out
// at the deal, then nineteen melds of both sides, some grown to canastas.
// In a 4:3 window and in wide ones, the two sides' melds lie clear of each
// other as the eye sees them (the front row of each side lay half a card on
// the other's, the three seats' red threes on each other at the left), and
// every meld card lies inside the window and clear of the window's buttons
// (at 640 x 480 the player's first row reached under the person button).
// Kept as screenshots/canastamelds_<w>x<h>.png with each meld card's outline
// in white.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/marks.h"
#include "app/tests/shellscreen.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/melds.h"
#include "core/piles.h"
#include "framework/dialogmodel.h"
#include "games/canasta/canasta.h"
#include "platform/screenshot.h"

namespace {

// The window's own shown buttons down its right edge, in window pixels
// (pictures that answer a click).
std::vector<InkBox> edgeButtons(const TFXLDialogModel& m, int w, int h) {
  std::vector<InkBox> out;
  const auto x = [w](int u) { return int(double(u) * w / 807.0); };
  const auto y = [h](int u) { return int(double(u) * h / 607.0); };
  for (int d = 1; d <= m.count(); ++d) {
    const TFXLDialog& dl = m.dialog(d);
    if (!dl.shown) continue;
    for (int e = 1; e <= dl.elementCount; ++e) {
      const TFXLElement& el = dl.el(e);
      if (!el.visible || (el.kind != ekButton && el.kind != ekPicture) || el.width < 20 || el.height < 20) continue;
      const InkBox b{x(dl.x + el.x), y(dl.y + el.y), x(dl.x + el.x + el.width) + 1, y(dl.y + el.y + el.height) + 1};
      if (b.x0 >= w * 9 / 10) out.push_back(b);
    }
  }
  return out;
}

struct TLaid {
  int seat, rank, length;
  bool redThrees = false;
};

// Lays a meld for `seat` as the game's lay-out leaves it in the meld pile.
void layMeld(const TLaid& l) {
  TSpieler& pile = pileAt(kMeldPile);
  const int meld = k12.newMeld(l.seat, l.length);
  ASSERT_GE(meld, 1);
  for (int i = 1; i <= l.length; ++i) {
    const int dst = ++pile.count;
    TPileCard& rec = pileCardAt(pile, dst);
    rec = TPileCard{};
    // Red threes are of the two red suits; a long meld carries a wild Two.
    const uint8_t suit = l.redThrees ? uint8_t(3 + i % 2) : uint8_t(1 + (i + l.rank) % 4);
    const bool wild = !l.redThrees && i == 3 && l.length >= 5;
    rec.code = TCard{uint8_t(wild ? rkTwo : l.rank), suit, uint16_t(200 + dst)};
    rec.place.hi = meld;
    rec.place.slot = i;
    k12.entry(meld, i) = int16_t(dst);
  }
}

struct TCardSeen {
  int meld, seat;
  bool own, redThree;
  Quad q;
};

class CanastaMelds : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(CanastaMelds, TheSidesAndTheRedThreesLieClearOfEachOtherAndOfTheButtons) {
  const auto [w, h] = GetParam();
  ShellScreen s(w, h, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
  s.stepClock();
  const InstantFlights instant;
  ASSERT_TRUE(s.playUntilAsked(gkCanasta, 3000)) << "the player is never asked";
  ASSERT_EQ(playerCount, 4);
  // The red threes of the deal first, then the melds of the play.
  const std::vector<TLaid> laid = {
      {2, rkThree, 1, true}, {3, rkThree, 2, true}, {4, rkThree, 1, true}, {1, rkAce, 4},  {3, rkKing, 7},
      {1, rkQueen, 3},       {3, rkJack, 5},        {1, rkTen, 6},         {3, rkNine, 3}, {1, rkSix, 3},
      {3, rkFive, 4},        {1, rkFour, 5},        {2, rkAce, 3},         {4, rkKing, 5}, {2, rkQueen, 7},
      {4, rkJack, 3},        {2, rkTen, 4},         {4, rkNine, 6},        {2, rkEight, 3}, {4, rkSeven, 4},
      {2, rkSix, 5},         {4, rkFive, 7}};
  k12.clear();
  pileAt(kMeldPile).count = 0;
  for (const TLaid& l : laid) layMeld(l);
  // Only the table's own panels stay: no menu of the start lies over it.
  s.closeStartMenus();
  s.keepTablePanels(false);
  for (int i = 0; i < 30; ++i) s.tableFrame();
  kt::Image shot = s.tableFrame();

  const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
  std::vector<TCardSeen> cards;
  for (int slot = 1; slot <= pileAt(kMeldPile).count; ++slot) {
    const Quad q = drawnQuad(env, kMeldPile, slot, w, h);
    ASSERT_FALSE(q.empty()) << "meld card " << slot << " is not drawn";
    const TPileCard& rec = pileCardAt(pileAt(kMeldPile), slot);
    const int meld = rec.place.hi;
    cards.push_back({meld, int(k12.slot(meld).owner), meld <= kOwnMelds, red3(rec.code), q});
    markOutline(shot, q);
  }
  std::vector<std::string> faults;
  const auto fault = [&](const std::string& f) {
    if (faults.size() < 12) faults.push_back(f);
  };
  const std::vector<InkBox> buttons = edgeButtons(s.model(), w, h);
  ASSERT_FALSE(buttons.empty()) << "no button of the window shown";
  for (const TCardSeen& c : cards) {
    std::ostringstream f;
    if (c.q.left() < 0 || c.q.top() < 0 || c.q.right() > float(w) || c.q.bottom() > float(h))
      f << "meld " << c.meld << " reaches beyond the window's edge (" << c.q.left() << ".." << c.q.right() << ", "
        << c.q.top() << ".." << c.q.bottom() << ")";
    for (const InkBox& b : buttons)
      if (pixelsUnder(b, c.q) > 0) f << "meld " << c.meld << " lies under the button at " << b.str();
    if (!f.str().empty()) fault(f.str());
  }
  // What the eye sees of a group of melds: the pixels that change when the
  // table is drawn with only that group's cards (the others' kept in their
  // places but not drawn) against the table without any. A card stands sunk
  // in the cloth there; its part under the cloth is no part of the picture.
  TSpieler& pile = pileAt(kMeldPile);
  const auto drawnWith = [&](const std::function<bool(const TCardSeen&)>& keep) {
    std::vector<uint8_t> kept;
    for (int slot = 1; slot <= pile.count; ++slot) {
      kept.push_back(pileCardAt(pile, slot).code.t);
      if (!keep(cards[size_t(slot - 1)])) pileCardAt(pile, slot).code.t = 0;
    }
    const NoTableLabels none;
    s.tableFrame();
    kt::Image img = s.tableFrame();
    for (int slot = 1; slot <= pile.count; ++slot) pileCardAt(pile, slot).code.t = kept[size_t(slot - 1)];
    return img;
  };
  const kt::Image bare = drawnWith([](const TCardSeen&) { return false; });
  float card = 1e9f;
  for (const TCardSeen& c : cards) card = std::min(card, c.q.area());
  // Two groups may meet at an edge, no more.
  const auto clearOfEachOther = [&](const kt::Image& a, const kt::Image& b, const std::string& what) {
    int shared = 0;
    InkBox where;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (pixelChanged(a, bare, x, y) && pixelChanged(b, bare, x, y)) {
          ++shared;
          where.x0 = std::min(where.x0, x), where.y0 = std::min(where.y0, y);
          where.x1 = std::max(where.x1, x), where.y1 = std::max(where.y1, y);
        }
    if (shared > 0.02f * card)
      fault(what + " (" + std::to_string(shared) + " pixels, " + std::to_string(int(100 * shared / card)) +
            "% of a card, within " + where.str() + ")");
  };
  clearOfEachOther(drawnWith([](const TCardSeen& c) { return c.own; }),
                   drawnWith([](const TCardSeen& c) { return !c.own; }), "the two sides' melds lie on each other");
  std::vector<std::pair<int, kt::Image>> threes;
  for (int m = 1; m <= kMeldCount; ++m) {
    const auto it = std::find_if(cards.begin(), cards.end(), [m](const TCardSeen& c) { return c.meld == m; });
    if (it == cards.end() || !it->redThree) continue;
    threes.push_back({it->seat, drawnWith([m](const TCardSeen& c) { return c.meld == m; })});
  }
  EXPECT_EQ(threes.size(), 3u) << "not every seat's red threes drawn";
  for (size_t i = 0; i < threes.size(); ++i)
    for (size_t j = i + 1; j < threes.size(); ++j)
      clearOfEachOther(threes[i].second, threes[j].second,
                       "the red threes of seat " + std::to_string(threes[i].first) + " lie on those of seat " +
                           std::to_string(threes[j].first));
  for (const std::string& f : faults) ADD_FAILURE() << f;
  s.frame = shot;
  s.save("canastamelds");
}

INSTANTIATE_TEST_SUITE_P(Sizes, CanastaMelds,
                         ::testing::Values(std::pair{640, 480}, std::pair{1600, 900}, std::pair{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
