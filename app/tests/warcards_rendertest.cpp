// War as the player sees it, on the smallest window and a wide one: the two
// cards of a round lie side by side in the middle, both faces up, until the
// round's winner takes them; each seat's plate tells the wars it has won.
// Kept as screenshots/war_round_<w>x<h>.png (the cards' index corners
// outlined) and war_wars_<w>x<h>.png (the plates found in white).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/marks.h"
#include "app/tests/shellscreen.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "core/speech.h"
#include "games/war/war.h"
#include "games/war/warstate.h"
#include "platform/clock.h"
#include "platform/screenshot.h"

namespace {

struct TSize {
  int w, h;
};
const TSize kSizes[] = {{640, 480}, {1920, 1080}};

// The program's clock stands still but for what the test moves on.
struct SteppedClock {
  kt::VirtualClock clock{100000};
  SteppedClock() { kt::setClock(&clock); }
  ~SteppedClock() { kt::setClock(nullptr); }
};

std::string sizeName(const ShellScreen& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// A round just decided: one turned card on each war pile, both landed.
bool roundDecided() {
  return playState == 1 && cg.gs.phase == phPlay && cg.gs.subPhase == 7 && cg.gs.stepState == 1 &&
         pileAt(warWarPile(1)).count == 1 && pileAt(warWarPile(2)).count == 1 &&
         !pileCardAt(pileAt(warWarPile(1)), 1).anim.moving && !pileCardAt(pileAt(warWarPile(2)), 1).anim.moving;
}

// Plays War with the computer turning the player's cards until `until`.
bool playUntil(ShellScreen& s, SteppedClock& stepped, const std::function<bool()>& until) {
  return s.play(gkWar, 0,
                [&] {
                  cg.setSeatKind(1, skComputer);
                  if (until()) return true;
                  stepped.clock.advance(60);
                  return false;
                },
                20000);
}

// How a card's index corner reads: the share of its pixels as light as a
// card's face, and the share as dark or as red as the index printed on it.
// A card's back (red all over) or another card lying on the corner fails.
struct TCorner {
  double light = 0, ink = 0;
};
TCorner cornerReading(const kt::Image& shot, const Quad& corner) {
  int n = 0, light = 0, ink = 0;
  const int y0 = std::max(0, int(corner.top())), y1 = std::min(shot.height - 1, int(corner.bottom()));
  const int x0 = std::max(0, int(corner.left())), x1 = std::min(shot.width - 1, int(corner.right()));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (!corner.inside(float(x) + 0.5f, float(y) + 0.5f)) continue;
      const uint8_t* p = shot.pixel(x, y);
      ++n;
      if (p[0] > 190 && p[1] > 190 && p[2] > 190) ++light;
      else if (p[0] + p[1] + p[2] < 240 || (p[0] > 140 && p[1] < 90 && p[2] < 90)) ++ink;
    }
  TCorner c;
  if (n > 0) c.light = double(light) / n, c.ink = double(ink) / n;
  return c;
}

TEST(WarCards, BothTurnedCardsShowSideBySideUntilTheRoundIsTaken) {
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    SCOPED_TRACE(sizeName(s));
    SteppedClock stepped;
    ASSERT_TRUE(playUntil(s, stepped, roundDecided)) << "no round was ever decided";
    cg.setSeatKind(1, skLocal);
    s.keepTablePanels(false);
    kt::Image shot = s.tableFrame();
    ASSERT_TRUE(roundDecided()) << "the round's cards went before they were seen";
    const TSceneEnv& env = sceneEnv();
    Quad cards[2];
    for (int seat = 1; seat <= 2; ++seat) cards[seat - 1] = drawnQuad(env, warWarPile(seat), 1, s.width, s.height);
    for (const Quad& q : cards) {
      markOutline(shot, indexCorner(q));
      markOutline(shot, indexCorner(q, true));
    }
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("war_round_" + sizeName(s) + ".png"), shot));
    const float width = std::max(cards[0].right() - cards[0].left(), cards[1].right() - cards[1].left());
    ASSERT_GT(width, 0) << "a war pile's card is not drawn";
    // Side by side: the player's card on the left, the other's on the right,
    // apart by most of a card's width.
    const float c1 = (cards[0].left() + cards[0].right()) / 2, c2 = (cards[1].left() + cards[1].right()) / 2;
    EXPECT_GT(c2 - c1, 0.8f * width) << "the player's card at x " << c1 << ", the other's at " << c2;
    for (int seat = 1; seat <= 2; ++seat) {
      SCOPED_TRACE("seat " + std::to_string(seat));
      const Quad& q = cards[seat - 1];
      EXPECT_GE(q.left(), 0);
      EXPECT_LE(q.right(), s.width);
      // Both index corners read: the face lies up and nothing covers it.
      for (const bool turned : {false, true}) {
        const TCorner c = cornerReading(shot, indexCorner(q, turned));
        EXPECT_GT(c.light, 0.4) << (turned ? "lower" : "upper") << " corner: light " << c.light << ", ink " << c.ink;
        EXPECT_GT(c.ink, 0.01) << (turned ? "lower" : "upper") << " corner: light " << c.light << ", ink " << c.ink;
      }
    }
  }
}

// Each seat's plate reads "Kriege: n" while the seat says nothing, and
// follows the count; the plates stand apart, inside the window.
TEST(WarCards, EachSeatsPlateCountsItsWars) {
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    SCOPED_TRACE(sizeName(s));
    SteppedClock stepped;
    // The player asked to turn his first card: nobody has spoken yet.
    ASSERT_TRUE(playUntil(s, stepped, [] {
      return playState == 1 && cg.gs.phase == phPlay && cg.gs.q.question == kWarTurnQuestion && cg.gs.akspieler == 1;
    }));
    cg.setSeatKind(1, skLocal);
    warsOf(warRegion(), 2) = 2;
    s.keepTablePanels(false);
    for (int i = 0; i < 30; ++i) s.tableFrame();
    InkBox plates[2];
    kt::Image marked;
    for (int seat = 1; seat <= 2; ++seat) {
      SCOPED_TRACE("seat " + std::to_string(seat));
      const int el = seatLabelIds[seat];
      EXPECT_EQ(s.app->readCaption(ipanelDlg, el), seat == 1 ? "Kriege: 0" : "Kriege: 2");
      EXPECT_TRUE(s.app->isShown(ipanelDlg, el));
      // The plate drawn and not: what it adds to the picture.
      const kt::Image with = s.tableFrame(true);
      s.app->setVisibleNow(ipanelDlg, el, false);
      const kt::Image without = s.tableFrame(true);
      s.app->setVisibleNow(ipanelDlg, el, true);
      const InkBox& box = plates[seat - 1] = inkBetween(without, with, 30);
      ASSERT_FALSE(box.empty()) << "the plate draws nothing";
      EXPECT_GE(box.y1 - box.y0, s.height / 40) << box.str();
      EXPECT_GE(box.x1 - box.x0, 2 * (box.y1 - box.y0)) << box.str();
      EXPECT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 < s.width && box.y1 < s.height) << box.str();
      if (seat == 1) marked = with;
      markBox(marked, box);
    }
    EXPECT_FALSE(plates[0].overlaps(plates[1])) << plates[0].str() << " and " << plates[1].str();
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("war_wars_" + sizeName(s) + ".png"), marked));
  }
}

// Which text a plate shows is kept apart from what the text reads: a seat's
// spoken line stands on its plate while its bubble is up, even where it holds
// a ':' as the standing line does, and a standing line without one still
// follows the count.
TEST(WarCards, PlateTellsSpokenWordsFromTheStandingLine) {
  ShellScreen s(640, 480, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  s.drawEveryFrame();
  SteppedClock stepped;
  ASSERT_TRUE(playUntil(s, stepped, [] {
    return playState == 1 && cg.gs.phase == phPlay && cg.gs.q.question == kWarTurnQuestion && cg.gs.akspieler == 1;
  }));
  cg.setSeatKind(1, skLocal);
  const int el = seatLabelIds[2];
  // A standing line that reads "n Kriege".
  TGameModule& war = *gameModule(gkWar);
  const auto standing = std::exchange(
      war.plateText, [](int seat) { return std::to_string(warsOf(warRegion(), seat)) + " Kriege"; });
  for (const int wars : {2, 3}) {
    warsOf(warRegion(), 2) = wars;
    for (int i = 0; i < 3; ++i) s.tableFrame(true);
    EXPECT_EQ(s.app->readCaption(ipanelDlg, el), std::to_string(wars) + " Kriege");
  }
  war.plateText = standing;
  // Words with a ':' said and kept until the seat's bubble is put away.
  speak("Stand: 3 zu 2", 2, 0, true);
  for (int i = 0; i < 3; ++i) s.tableFrame(true);
  EXPECT_EQ(s.app->readCaption(ipanelDlg, el), "?Stand: 3 zu 2");
  EXPECT_TRUE(s.app->isShown(ipanelDlg, el));
  hideKeptBubble(2);
  for (int i = 0; i < 3; ++i) s.tableFrame(true);
  EXPECT_EQ(s.app->readCaption(ipanelDlg, el), "Kriege: 3");
  EXPECT_TRUE(s.app->isShown(ipanelDlg, el));
}

}  // namespace
