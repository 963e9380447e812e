// Every game's table mid-deal under Xvfb: the game is started as its
// options' start button starts it, the local player's moves are made for it
// until it has played a little and is asked again, and the window is read
// back. The hand must lie at the bottom of the window with every card face
// drawn, cards must lie on the table in the middle, and no card face may be
// a blank sheet. Kept as screenshots/table_<internal name>.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/kindname.h"
#include "app/tests/tableatrest.h"
#include "app/tests/tableshot.h"
#include "app/appentry.h"
#include "app/cardtextures.h"
#include "app/mainwindow.h"
#include "app/dialogbuild.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/handspots.h"
#include "app/scenelink.h"
#include "app/shellruntime.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "platform/platform.h"
#include "platform/screenshot.h"
#include "table/carddraw.h"
#include "table/movequeue.h"
#include "table/picking.h"
#include "table/scenemath.h"
#include "table/tablehooks.h"

namespace {

namespace fs = std::filesystem;

std::vector<int> tableKinds() {
  std::vector<int> kinds;
  for (const TGameKindInfo& g : gameKinds()) kinds.push_back(g.kind);
  return kinds;
}



class GameTable : public TTableWindowTest {
 protected:

  // A card of the table's middle: on a centre pile (not in a seat's hand),
  // its middle well inside the window.
  static bool inMiddle(const TSeenCard& c, int w, int h) {
    return c.pickName >= 2200 && c.x >= w / 8 && c.x <= w * 7 / 8 && c.y >= h / 10 && c.y <= h * 3 / 4;
  }
  // Pixels of a patch: how many look like a card face (cream or white), how
  // many are ink (dark, or the red of hearts and diamonds), how many are the
  // green cloth, and whether all are one colour.
  struct TPatch {
    int light = 0, ink = 0, cloth = 0, total = 0;
    int level = 0;  // mean of the three channels over the patch
    bool uniform = true;
  };
  static TPatch patch(const kt::Image& img, int cx, int cy, int r) { return box(img, cx - r, cy - r, cx + r, cy + r); }
  // The box of a card shrunk by a tenth on each side (its border and shadow stay out).
  static TPatch face(const kt::Image& img, const TSeenCard& c) {
    const int dx = (c.x1 - c.x0) / 10, dy = (c.y1 - c.y0) / 10;
    return box(img, c.x0 + dx, c.y0 + dy, c.x1 - dx, c.y1 - dy);
  }
  static TPatch box(const kt::Image& img, int x0, int y0, int x1, int y1) {
    TPatch p;
    long sum = 0;
    const uint8_t* first = nullptr;
    for (int y = std::max(0, y0); y <= std::min(img.height - 1, y1); ++y)
      for (int x = std::max(0, x0); x <= std::min(img.width - 1, x1); ++x) {
        const uint8_t* c = img.pixel(x, y);
        ++p.total;
        p.light += c[0] > 200 && c[1] > 190 && c[2] > 160;
        p.ink += (c[0] < 90 && c[1] < 90 && c[2] < 90) || (c[0] > 150 && c[1] < 80 && c[2] < 80);
        p.cloth += c[1] > c[0] + 30 && c[1] > c[2] + 10;
        sum += (c[0] + c[1] + c[2]) / 3;
        if (!first) first = c;
        else if (std::abs(c[0] - first[0]) + std::abs(c[1] - first[1]) + std::abs(c[2] - first[2]) > 24) p.uniform = false;
      }
    if (p.total > 0) p.level = int(sum / p.total);
    return p;
  }

};

TEST_P(GameTable, MidDealTheHandLiesBelowAndCardsOnTheTable) {
  const int kind = GetParam();
  TMainWindow& app = *window;
  // The betting games show their cards from the first question on; the
  // others play a few moves first so that cards lie on the table.
  const int movesFirst = runningKind(kind) == gkBlackjack || runningKind(kind) == gkPoker ? 0 : 3;
  int moves = 0, waited = 0;
  std::vector<THandSpot> hand;
  std::vector<TSeenCard> seen;
  int held[11] = {};  // cards of each seat when the shot is taken
  std::vector<int> hiddenOwn;  // Blackjack: the human's cards lying face down
  const TTableShot shot = playUntilShot(app, kind, 4000, [&] {
    const bool asked = cg.gs.akspieler == 1 && aStatus == asWaitCard && tableAtRest();
    if (!asked) {
      waited = 0;
      return false;
    }
    // The asked table settles for a few frames (the answer buttons fade in).
    if (++waited < 20) return false;
    const TSceneEnv& env = currentSceneEnv(app, runtime->view());
    std::vector<TSeenCard> now = seenCards(env, app.drawWidth, app.drawHeight);
    const bool onTable = std::any_of(now.begin(), now.end(), [&](const TSeenCard& c) {
      return inMiddle(c, app.drawWidth, app.drawHeight);
    });
    if ((moves < movesFirst || pileAt(1).count < 2 || !onTable) && moves < 300) {
      randommove(true);
      ++moves;
      waited = 0;
      return false;
    }
    hand = handSpots(env, app.drawWidth, app.drawHeight, pileAt(1).count);
    seen = std::move(now);
    for (int p = 1; p <= 10; ++p) held[p] = p <= playerCount ? pileAt(p).count : 0;
    if (runningKind(kind) == gkBlackjack)
      for (int i = 1; i <= held[1]; ++i)
        if (!tableLink().blackjackCardFaceUp(1, i)) hiddenOwn.push_back(i);
    return true;
  });
  ASSERT_TRUE(shot.taken()) << "the table never waited for the local player mid-deal";
  const std::string name(gameInternalName(kind));
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("table_" + name + ".png"), shot.image));
  const int w = shot.image.width, h = shot.image.height;

  // The hand: in the lower half of the window, every card of a fanned hand
  // can be pointed at, and each face shows ink (a face drawn as a blank
  // sheet has none). War's hand is one face-down stack (its top card is
  // pointed at), and Old Maid's player draws from the others' hands, never
  // from his own.
  ASSERT_FALSE(hand.empty());
  const bool stack = runningKind(kind) == gkWar, drawsFromOthers = runningKind(kind) == gkOldMaid;
  int pointable = 0;
  for (size_t i = 0; i < hand.size(); ++i) {
    const THandSpot& s = hand[i];
    if (!stack && !drawsFromOthers) {
      EXPECT_GE(s.x, 0) << "hand card " << i + 1 << " cannot be pointed at";
    }
    if (s.x < 0) continue;
    ++pointable;
    EXPECT_GT(s.y, h / 2) << "hand card " << i + 1 << " lies in the upper half";
  }
  if (!drawsFromOthers) {
    EXPECT_GT(pointable, 0) << "no card of the hand can be pointed at";
  }
  // Every face of the hand comes from the card sheets: none is the plain
  // stand-in drawn for a picture that was never loaded.
  for (int i = 1; i <= pileAt(1).count && i <= kPileCapacity; ++i) {
    const TCard c = pileCardAt(pileAt(1), i).code;
    if (c.t < 1 || c.t > 14 || c.f < 1 || c.f > 4) continue;
    EXPECT_NE(faceTexAt(c.f, c.t), 0) << "hand card " << i << " (rank code " << int(c.t) << ") has no loaded face";
  }
  int below = 0;
  for (const TSeenCard& c : seen) {
    if (c.pickName <= 100 || c.pickName >= 200) continue;
    below += c.y > h / 2 && c.y < h;
    if (stack) {
      // The face-down stack shows its top card's back, not the cloth beneath.
      if (c.pickName == 100 + pileAt(1).count) {
        const TPatch p = face(shot.image, c);
        EXPECT_LT(p.cloth, p.total / 2) << "the hand's stack is not drawn";
      }
      continue;
    }
    const TPatch p = face(shot.image, c);
    EXPECT_GT(p.light, 0) << "hand card " << c.pickName - 100 << " shows no face";
    EXPECT_GT(p.ink, 0) << "hand card " << c.pickName - 100 << " is a blank sheet";
    // Blackjack's hand lies flat on the cloth in full view: its faces are
    // lit to their near end, not shaded off as a hand held up.
    if (runningKind(kind) == gkBlackjack && c.faceShown) {
      EXPECT_GT(p.level, 130) << "hand card " << c.pickName - 100 << " is shaded dark";
    }
  }
  EXPECT_GT(below, 0) << "no card of the hand lies in the lower half of the window";

  // The table: some card other than the hand's lies in the middle of the
  // window, and none of them is a blank sheet.
  int middle = 0;
  for (const TSeenCard& c : seen) {
    if (!inMiddle(c, w, h)) continue;
    const TPatch p = face(shot.image, c);
    EXPECT_FALSE(p.uniform && p.light == p.total && p.total > 0) << "the card " << c.pickName << " is a blank sheet";
    ++middle;
  }
  EXPECT_GT(middle, 0) << "no card lies on the table";

  // Blackjack's boxes lie open: another seat's first card shows its face on
  // the cloth, not a back turned down into it.
  if (runningKind(kind) == gkBlackjack && pileAt(2).count > 0) {
    const auto first = std::find_if(seen.begin(), seen.end(), [](const TSeenCard& c) { return c.pickName == 201; });
    ASSERT_NE(first, seen.end()) << "seat 2's first card is not drawn";
    EXPECT_TRUE(first->faceShown) << "seat 2's first card lies face down";
    const TPatch p = patch(shot.image, first->x, first->y, 4);
    EXPECT_LT(p.cloth, p.total / 4) << "seat 2's first card does not show on the cloth";
  }
  // The human's hidden card ("17 und 4" deals it so) is lifted for his look
  // and shows him its face: a face drawn in the open, with its ink.
  for (int i : hiddenOwn) {
    const auto card = std::find_if(seen.begin(), seen.end(),
                                   [&](const TSeenCard& c) { return c.pickName == 100 + i && c.faceShown; });
    ASSERT_NE(card, seen.end()) << "the hidden card " << i << " turns no face to the eye";
    EXPECT_GE(cardPixelsSeen(shot, *card, 3), 45) << "the hidden card " << i << " is covered";
    const TPatch p = face(shot.image, *card);
    EXPECT_GT(p.light, p.total / 3) << "the hidden card " << i << " shows no face";
    EXPECT_GT(p.ink, 0) << "the hidden card " << i << " is a blank sheet";
  }
  // Every other seat's hand, the dealer's too, is in view: its top card lies
  // inside the window, and nothing, no chip column of the bank or a box, is
  // drawn in front of its middle.
  if (runningKind(kind) == gkBlackjack) {
    for (int p = 2; p <= 10; ++p) {
      if (held[p] == 0) continue;
      const auto top = std::find_if(seen.begin(), seen.end(),
                                    [&](const TSeenCard& c) { return c.pickName == 100 * p + held[p]; });
      ASSERT_NE(top, seen.end()) << "seat " << p << "'s top card is not drawn";
      EXPECT_TRUE(top->x > 0 && top->x < w && top->y > 0 && top->y < h) << "seat " << p << "'s cards lie outside";
      EXPECT_GE(cardPixelsSeen(shot, *top, 3), 45) << "seat " << p << "'s top card is covered";
      const TPatch m = patch(shot.image, top->x, top->y, 3);
      EXPECT_LT(m.cloth, m.total / 4) << "seat " << p << "'s top card does not show";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Games, GameTable, ::testing::ValuesIn(tableKinds()), kindName);

}  // namespace
