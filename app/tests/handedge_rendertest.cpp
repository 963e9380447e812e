// The player's own hand of the trick and shedding games and of Schwimmen at
// the window's lower edge, on the smallest window, a 5:4 or 4:3 one and a
// wide one, when a card is asked for: like every game's hand the fan may
// sink below the edge, but only by its lower part, so that each card's
// corner index (rank and suit) stays in the window and the card can be
// pointed at. Kept as screenshots/handedge_<game>_<w>x<h>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogids.h"
#include "app/handspots.h"
#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/kindname.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/central.h"
#include "framework/msgbox.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "games/schnapsen/schnapsen.h"

namespace {

// The share of a hand card's face that may lie below the window's edge: in
// a wide window no more than the trick games' hands show (about two fifths);
// a 4:3 or 5:4 window keeps its answer row between the hand and the table's
// cards, and the hand sinks lower there, but never by more than half a card.
constexpr float kMostBelowWide = 0.42f, kMostBelowNarrow = 0.55f;

// A point of a card sheet by its place across (s) and down (t) the face as
// the eye reads it, from the projected corners: the upper left corner is the
// one highest in the window of the two on the left.
struct FaceFrame {
  TWindowPoint topLeft, topRight, bottomLeft;
  float x(float s, float t) const {
    return topLeft.x + s * (topRight.x - topLeft.x) + t * (bottomLeft.x - topLeft.x);
  }
  float y(float s, float t) const {
    return topLeft.y + s * (topRight.y - topLeft.y) + t * (bottomLeft.y - topLeft.y);
  }
};

// The sheet's corners go round it: the corner above-left in the window, and
// its two neighbours along the upper edge and down the left edge.
FaceFrame faceFrame(const TProjectedCard& c) {
  int best = 0;
  for (int k = 1; k < 4; ++k)
    if (c.corner[k].y - c.corner[k].x > c.corner[best].y - c.corner[best].x) best = k;
  const TWindowPoint& a = c.corner[(best + 1) % 4];
  const TWindowPoint& b = c.corner[(best + 3) % 4];
  FaceFrame f;
  f.topLeft = c.corner[best];
  // The neighbour further along x is the upper edge's other end.
  const bool aAcross = std::abs(a.x - f.topLeft.x) > std::abs(b.x - f.topLeft.x);
  f.topRight = aAcross ? a : b;
  f.bottomLeft = aAcross ? b : a;
  return f;
}

// Schwimmen's hand, its answer row and the open cards share the lower half
// of the window: no answer button lies on a card of the hand or on an open
// card, and no open card on the hand.
void expectSchwimmenHandClear(ShellScreen& s, const TSceneEnv& env, const std::string& at) {
  const int w = s.width, h = s.height;
  std::vector<CardShape> hand, open;
  for (int i = 1; i <= pileAt(1).count; ++i) hand.push_back(drawnShape(env, 1, i, w, h));
  for (int i = 1; i <= pileAt(12).count; ++i) open.push_back(drawnShape(env, 12, i, w, h));
  // The pixels inside a box that a card covers, and the other card too
  // where one is given (every second pixel, enough for a card's edge).
  const auto covered = [](const CardShape& c, const InkBox& b, const CardShape* also = nullptr) {
    int n = 0;
    for (int y = std::max(b.y0, int(c.y0)); y < std::min(b.y1, int(c.y1) + 1); y += 2)
      for (int x = std::max(b.x0, int(c.x0)); x < std::min(b.x1, int(c.x1) + 1); x += 2)
        n += c.covers(float(x) + 0.5f, float(y) + 0.5f) &&
             (!also || also->covers(float(x) + 0.5f, float(y) + 0.5f));
    return n;
  };
  const std::vector<InkBox> row = answerButtonBoxes(s.model(), w, h);
  EXPECT_FALSE(row.empty()) << at << ": no answer row shown";
  for (const InkBox& b : row) {
    for (size_t i = 0; i < hand.size(); ++i)
      EXPECT_EQ(covered(hand[i], b), 0) << at << ": the answer button at " << b.str() << " lies on hand card " << i + 1;
    for (size_t i = 0; i < open.size(); ++i)
      EXPECT_EQ(covered(open[i], b), 0) << at << ": the answer button at " << b.str() << " lies on open card " << i + 1;
  }
  for (size_t i = 0; i < hand.size(); ++i)
    for (size_t k = 0; k < open.size(); ++k) {
      const CardShape& o = open[k];
      const InkBox box{int(o.x0), int(o.y0), int(o.x1) + 1, int(o.y1) + 1};
      EXPECT_EQ(covered(hand[i], box, &o), 0) << at << ": hand card " << i + 1 << " lies on open card " << k + 1;
    }
}

class HandEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(HandEdge, EveryHandCardShowsItsIndexAboveTheLowerEdge) {
  const auto [kind, w, h] = GetParam();
  const InstantFlights instant;
  ShellScreen s(w, h, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  // A 5:4 window draws its picture at the left of a wider drawing area.
  ASSERT_TRUE(s.ok() || s.height == h) << "no window of " << w << " x " << h;
  const std::string at = std::string(gameInternalName(kind)) + " " + std::to_string(w) + "x" + std::to_string(h);
  s.app->mouseX = s.app->mouseY = -1000;  // no card raised under a pointer
  // A deal may end before the player is asked: its result box is passed on.
  s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
  // Bids and stakes are answered on to the play.
  int settled = 0;
  const bool asked = s.play(kind, 0, [&] {
    s.closeStartMenus();
    if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
    const bool mine = playState == 1 && cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest();
    // Schwimmen's answer row stands among the cards looked at: it must show.
    const bool rowShown = kind != gkSchwimmen || !answerButtonBoxes(s.model(), w, h).empty();
    if (mine && cg.gs.q.playAllowed && pileAt(1).count > 0) return rowShown && ++settled > 8;
    settled = 0;
    if (!mine) return false;
    if (cg.gs.q.optionCount >= 1) cg.answerEntry(1, 0);
    return false;
  }, 6000);
  ASSERT_TRUE(asked) << at << ": the player was never asked for a card at rest";
  s.frame = s.tableFrame();
  s.save("handedge_" + std::string(gameInternalName(kind)));
  const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
  const int count = pileAt(1).count;
  int measured = 0;
  for (const TProjectedCard& c : projectedCards(env, w, h)) {
    if (c.pile != 1 || c.slot < 1 || c.slot > count || !c.whole() || !c.faceShown) continue;
    ++measured;
    const FaceFrame f = faceFrame(c);
    // The share of the face below the edge, sampled over the sheet.
    int under = 0, samples = 0;
    for (float u = 0.025f; u < 1; u += 0.05f)
      for (float v = 0.025f; v < 1; v += 0.05f) ++samples, under += f.y(u, v) < 0;
    const float below = float(under) / float(samples);
    const std::string card = at + ": card " + std::to_string(c.slot) + " of " + std::to_string(count);
    EXPECT_LE(below, float(w) > 1.34f * float(h) ? kMostBelowWide : kMostBelowNarrow) << card << " lies " << int(below * 100) << " % below the lower edge";
    // The index: rank and suit stand in the card's upper left corner.
    for (auto [u, v] : {std::pair{0.06f, 0.05f}, std::pair{0.18f, 0.30f}}) {
      const float x = f.x(u, v), y = f.y(u, v);
      EXPECT_TRUE(x >= 0 && x < float(w) && y >= 0 && y < float(h))
          << card << ": its index at " << int(x) << "," << int(float(h) - y) << " lies outside the window";
    }
  }
  EXPECT_GT(measured, 0) << at << ": no hand card found";
  if (kind == gkSchwimmen) expectSchwimmenHandClear(s, env, at);
}

std::vector<EdgeCase> edgeCases() {
  std::vector<EdgeCase> out;
  for (int kind : {gkDoppelkopf, gkSchafkopf, gkMauMau, gkHearts, gkJass, gkSechsundsechzig})
    for (auto [w, h] : {std::pair{640, 480}, std::pair{720, 576}, std::pair{1920, 1080}}) out.emplace_back(kind, w, h);
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1024, 768}, std::pair{1920, 1080}})
    out.emplace_back(gkSchwimmen, w, h);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Games, HandEdge, ::testing::ValuesIn(edgeCases()), edgeCaseName);

// A card drawn from the talon joins the fan: the hand is laid out for its
// new count, so no card lies on another. The drawn card lay where the last
// card lay, and that card hid under it until the next card was played. Each
// card's index is seen: given another rank and suit, its corner changes.
class TalonDraw : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(TalonDraw, EveryHandCardShowsItsIndexAfterADraw) {
  const auto [kind, w, h] = GetParam();
  const InstantFlights instant;
  ShellScreen s(w, h, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok() || s.height == h) << "no window of " << w << " x " << h;
  const std::string at = std::string(gameInternalName(kind)) + " " + std::to_string(w) + "x" + std::to_string(h);
  s.app->mouseX = s.app->mouseY = -1000;  // no card raised under a pointer
  s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
  // Each frame moves the clock on by the same time, so that the trick and
  // the draw reached do not hang on how fast frames come.
  s.stepClock();
  // A trick taken and both seats drawn, the talon still open.
  const bool drawn = s.playUntilAskedAnswering(kind, 8000, [] {
    const TSchnapsenRegion& r = schnapsenRegion();
    const int full = r.deck24 ? 6 : 5;
    return !r.talonClosed && pileAt(7).count + pileAt(8).count > 0 && pileAt(1).count == full && cg.gs.q.playAllowed;
  });
  ASSERT_TRUE(drawn) << at << ": the player never drew from the talon";
  s.keepTablePanels(false);  // the start menu goes at once, not fading
  s.frame = s.tableFrame(true);
  s.save("talondraw_" + std::string(gameInternalName(kind)));
  const kt::Image seen = s.frame;
  const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
  for (int slot = 1; slot <= pileAt(1).count; ++slot) {
    const Quad corner = indexCorner(drawnQuad(env, 1, slot, w, h));
    ASSERT_FALSE(corner.empty()) << at << ": hand card " << slot << " is not drawn";
    TCard& card = pileCardAt(pileAt(1), slot).code;
    const TCard kept = card;
    card.f = card.f <= 2 ? card.f + 2 : card.f - 2;  // the other colour
    card.t = card.t == 8 ? 4 : 8;
    const kt::Image other = s.tableFrame(true);
    card = kept;
    EXPECT_GT(changedShare(seen, other, corner), 0.05)
        << at << ": the index of hand card " << slot << " of " << pileAt(1).count << " is hidden";
  }
}

INSTANTIATE_TEST_SUITE_P(Games, TalonDraw,
                         ::testing::Values(EdgeCase{gkSchnapsen, 640, 480}, EdgeCase{gkSchnapsen, 1920, 1080},
                                           EdgeCase{gkSechsundsechzig, 640, 480},
                                           EdgeCase{gkSechsundsechzig, 1920, 1080}),
                         edgeCaseName);

}  // namespace
