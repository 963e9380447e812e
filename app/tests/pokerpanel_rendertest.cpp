// Texas Hold'em's seat texts and best-hand highlight in the window under
// Xvfb: a match is started and played, the human's questions answered as a
// click would. Mid-hand, each seat's name plate element carries the seat's
// status text (screenshots/poker_seatlabels.png); at the showdown the mouse
// is put on a shown hand and its best cards rise and sway
// (screenshots/poker_highlight.png), while the computer hands left in the
// hand lie open, faces to the viewer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/tableshot.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/scenelink.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "core/bettingseat.h"
#include "games/poker/pokerpanel.h"
#include "platform/screenshot.h"
#include "table/carddraw.h"
#include "table/chipdraw.h"
#include "table/movequeue.h"
#include "table/sceneenv.h"
#include "table/scenemath.h"
#include "testsupport/xsession.h"

namespace {

constexpr int kBoard = 12;

TBettingSeat& seat(int s) { return bettingSeat(cg.gs, s); }
// The hand of a computer seat lies open at the showdown.
bool handOpen(int s) { return gameModule(gkPoker)->handOpen(s, false); }

int inHandCount() {
  int n = 0;
  for (int s = 1; s <= playerCount; ++s) n += seat(s).status == 1;
  return n;
}

class PokerWindow : public ::testing::Test, protected TTableWindow {
 protected:
  // These tests move the real pointer.
  void SetUp() override {
    if (!openTable("kt-pokerpanel", false)) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    sceneEnv().devOpenCards = false;
    closeTable();
  }

  e2e::OwnDisplay display;

  // Starts a poker match in the window and runs it; every frame after the
  // start `frame` is asked whether it is done (after the frame was drawn).
  void play(int maxFrames, const std::function<bool()>& frame) {
    TMainWindow& app = *window;
    int waited = 0;
    playGame(app, gkPoker, maxFrames, [&] {
      if (playState != 1) return false;
      if (frame()) return true;
      if (closeScoreList(app)) return false;
      if (cg.gs.akspieler == 1 && aStatus == asWaitCard && moveCount == 0) {
        if (++waited < 10) return false;
        // Calls and checks (the second answer) keep the human in the hand up
        // to the showdown.
        if (cg.gs.q.answerAllowed && cg.gs.q.optionCount >= 2) cg.answerEntry(2);
        else randommove(true);
        waited = 0;
      }
      return false;
    });
  }

  // Moves the pointer as a real one would to the window point of a grid
  // point of the 80 x 60 pick grid; true once the window has seen it there.
  static bool pointAtGrid(const TMainWindow& app, int gx, int gy) {
    const double W = app.drawWidth, H = app.drawHeight, f = screenAspect * 3 / 4;
    const int x = int(std::lround(W / 2 + (gx * W * 1.25 / 80 - W / 2) / f));
    const int y = int(std::lround(gy / 60.0 * 1.33 * H));
    if (app.mouseX == x && app.mouseY == y) return true;
    SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), x, y);
    return false;
  }

};

TEST_F(PokerWindow, TheNamePlatesCarryTheSeatsStatusTexts) {
  if (!gameModule(gkPoker)) GTEST_SKIP() << "not built yet";
  TMainWindow& app = *window;
  kt::Image image, betting;
  int asked = 0;
  std::set<std::string> texts;
  std::string fault;
  int checked = 0;
  play(4000, [&] {
    if (cg.gs.phase != 4) return false;
    int plated = 0;
    for (int s = 1; s <= playerCount; ++s) {
      const TBettingSeat& r = seat(s);
      if ((r.status != 1 && r.status != 2) || cg.gs.bubbleState[s] == kBubbleShown) continue;
      const std::string caption = app.readCaption(ipanelDlg, seatLabelIds[s]);
      const bool shown = app.dialogs.model.element(ipanelDlg, seatLabelIds[s]).visible;
      ++checked;
      if (caption != r.label.str() || shown != !caption.empty())
        fault = "seat " + std::to_string(s) + " shows \"" + caption + "\" (" + std::to_string(shown) +
                "), its label is \"" + r.label.str() + "\"";
      if (!caption.empty()) texts.insert(caption);
      plated += s >= 2 && shown && app.dialogs.model.element(ipanelDlg, seatLabelIds[s]).fade.level >= 1;
    }
    if (!fault.empty()) return true;
    // The human asked to bet: the answers with the raise buttons beside them.
    const bool betNow = cg.gs.akspieler == 1 && cg.gs.q.question == 98 && app.dialog(ingameDlg).shown &&
                        app.dialogs.model.element(ingameDlg, bidUpId).visible && moveCount == 0;
    asked = betNow ? asked + 1 : 0;
    if (betting.width == 0 && asked == 6) betting = readBack(app);
    // Three seats have acted and their plates are in full view.
    if (image.width == 0 && plated >= 3 && moveCount == 0) image = readBack(app);
    return image.width > 0 && betting.width > 0;
  });
  EXPECT_TRUE(fault.empty()) << fault;
  ASSERT_GT(image.width, 0) << "never three plates in view (" << checked << " checks)";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "poker_seatlabels.png", image));
  EXPECT_GE(texts.size(), 2u);
  ASSERT_GT(betting.width, 0) << "the human was never asked to bet";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "poker_betcontrols.png", betting));
}

TEST_F(PokerWindow, TheMouseOnAShownHandLiftsItsBestCards) {
  if (!gameModule(gkPoker)) GTEST_SKIP() << "not built yet";
  TMainWindow& app = *window;
  kt::Image image;
  int hovered = 0, gx = 0, gy = 0;
  std::set<std::pair<int, int>> want, lit;
  float level = 0;
  // Window points (y from the top) inside the cards of the computer hands
  // that face the viewer: the open hands' faces, the closed hands' backs.
  std::map<int, std::vector<std::pair<int, int>>> facePoints, backPoints;
  play(12000, [&] {
    if (hovered == 0) {
      // The hands are shown: two or more seats are left at the end of the hand.
      if (cg.gs.stepState < 10 || inHandCount() < 2 || (scoreListDlg && app.dialog(scoreListDlg).shown))
        return false;
      // The own hand, which lies in view, or else a computer seat's open hand.
      for (int s : {1, 2, 3, 4, 5, 6})
        if (hovered == 0 && s <= playerCount && seat(s).status == 1) hovered = s;
      if (hovered == 0) return false;
      // The mouse onto a point of the pick grid that finds the seat.
      for (int x = 0; x <= 80 && gx == 0; ++x)
        for (int y = 0; y <= 60 && gx == 0; ++y)
          if (pokerSeatAtGrid(x, y, playerCount) == hovered) gx = x, gy = y;
      const TBettingSeat& r = seat(hovered);
      for (int i = 1; i <= 2; ++i)
        if (r.bestCards[i - 1]) want.insert({hovered, i});
      for (int i = 1; i <= 5; ++i)
        if (r.bestCards[i + 1]) want.insert({kBoard, i});
      return false;
    }
    // The pointer moved as a real one would, onto the seat's hand.
    pointAtGrid(app, gx, gy);
    TPassState ps;
    ps.drawPass = dpNormal;
    TDrawList list;
    drawpiles(sceneEnv(), ps, -1, list);
    lit.clear();
    level = 0;
    for (const TCardDraw& d : list.cards)
      if (d.state.highlight) {
        lit.insert({d.pile, d.slot});
        level = std::max(level, d.state.highlightLevel);
      }
    if (level < 0.99f) return cg.gs.phase != 4;
    image = readBack(app);
    const TSceneEnv& env = sceneEnv();
    for (const TCardDraw& d : list.cards) {
      if (d.pile < 2 || d.pile > playerCount || !sheetFacesEye(d)) continue;
      auto& points = (handOpen(d.pile) && !d.backside) ? facePoints : backPoints;
      const float w = d.state.width / 497, h = d.state.height / 497;
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
          float wx = 0, wy = 0, depth = 0;
          if (projectToWindow(sceneProjection(env), d.model, w * (0.2f + 0.15f * float(i)),
                              h * (0.2f + 0.15f * float(j)), 0, app.drawWidth, app.drawHeight, wx, wy, depth))
            points[d.pile].push_back({int(wx), app.drawHeight - 1 - int(wy)});
        }
    }
    return true;
  });
  ASSERT_NE(hovered, 0) << "no hand was shown";
  ASSERT_GT(image.width, 0) << "the highlight never came up fully (" << level << ")";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "poker_highlight.png", image));
  EXPECT_EQ(want.size(), 5u) << "seat " << hovered;
  EXPECT_EQ(lit, want) << "seat " << hovered;
  // The computer hands left in the hand lie open where the picture shows
  // them: their cards show the white of faces, hardly the backs' red, which
  // fills the closed hands.
  struct Colours {
    int inside = 0, white = 0, red = 0;
  };
  const auto colours = [&image](const std::vector<std::pair<int, int>>& points) {
    Colours c;
    for (const auto& [x, y] : points) {
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      ++c.inside;
      const uint8_t* px = image.pixel(x, y);
      c.white += px[0] > 190 && px[1] > 190 && px[2] > 190;
      c.red += px[0] > 110 && px[1] < 70 && px[2] < 80;
    }
    return c;
  };
  int open = 0;
  for (int s = 2; s <= playerCount; ++s) open += handOpen(s);
  EXPECT_GE(open, 1) << "no computer hand was shown";
  EXPECT_EQ(int(facePoints.size()), open) << "an open hand draws no face toward the viewer";
  for (const auto& [s, points] : facePoints) {
    const Colours c = colours(points);
    EXPECT_EQ(c.inside, int(points.size())) << "seat " << s << "'s shown hand reaches out of the picture";
    EXPECT_GE(c.white * 10, c.inside) << "seat " << s << ": " << c.white << " of " << c.inside << " points white";
    EXPECT_LT(c.red * 2, c.inside) << "seat " << s << ": " << c.red << " of " << c.inside << " points red";
  }
  for (const auto& [s, points] : backPoints) {
    const Colours c = colours(points);
    EXPECT_FALSE(handOpen(s)) << "seat " << s << " lies open and shows its backs";
    EXPECT_GE(c.red * 2, c.inside) << "closed seat " << s << ": " << c.red << " of " << c.inside << " points red";
  }
}

// The table as it lies once the hands are laid down: two or more seats in
// the hand, the result on the table (up to the game's end), no pile sliding.
bool showdownAtRest() {
  if ((cg.gs.phase != 4 && cg.gs.phase != 5) || cg.gs.stepState < 10 || inHandCount() < 2 || moveCount != 0)
    return false;
  for (int s = 1; s <= playerCount; ++s)
    if (pileAt(s).slide.active) return false;
  return true;
}

// The cards of a seat the table draws (normal pass) that turn their face
// sheet to the eye, as points in the window (y from the top).
std::vector<std::pair<int, int>> facePointsOf(const TMainWindow& app, int pile) {
  TPassState ps;
  ps.drawPass = dpNormal;
  TDrawList list;
  drawpiles(sceneEnv(), ps, -1, list);
  std::vector<std::pair<int, int>> points;
  for (const TCardDraw& d : list.cards) {
    if (d.pile != pile || d.backside || !sheetFacesEye(d)) continue;
    const float w = d.state.width / 497, h = d.state.height / 497;
    for (float fx : {0.2f, 0.5f, 0.8f})
      for (float fy : {0.2f, 0.5f, 0.8f}) {
        float wx = 0, wy = 0, depth = 0;
        if (projectToWindow(sceneProjection(sceneEnv()), d.model, w * fx, h * fy, 0, app.drawWidth, app.drawHeight, wx,
                            wy, depth))
          points.push_back({int(wx), app.drawHeight - 1 - int(wy)});
      }
  }
  return points;
}

// The turn marker goes from the table when the hands are laid down, and the
// plates of the hands laid open stand above their cards, whole inside the
// picture (screenshots/poker_showdown.png; with a marker put up at a seat,
// screenshots/poker_showdown_marked.png).
TEST_F(PokerWindow, TheShowdownTakesTheTurnMarkerAndLiftsTheOpenPlates) {
  if (!gameModule(gkPoker)) GTEST_SKIP() << "not built yet";
  TMainWindow& app = *window;
  kt::Image shown, shownMarked, probe, bare;
  int stage = 0, probeSeat = 0;
  std::map<int, std::pair<int, int>> spots;
  // Per open seat with a plate: its cards' left, right and top in the window.
  struct Box {
    int x0 = 1 << 20, x1 = -1, top = 1 << 20;
  };
  std::map<int, Box> open;
  play(12000, [&] {
    const TSceneEnv& env = sceneEnv();
    if (stage == 0) {
      if (!showdownAtRest() || (scoreListDlg && app.dialog(scoreListDlg).shown)) return false;
      open.clear();
      for (int s = 2; s <= playerCount; ++s) {
        const int32_t el = seatLabelIds[s];
        if (!handOpen(s) || !app.isShown(ipanelDlg, el) || app.readCaption(ipanelDlg, el).empty()) continue;
        if (app.dialogs.model.element(ipanelDlg, el).fade.level < 1) return false;
        Box b;
        for (const auto& [x, y] : facePointsOf(app, s)) {
          b.x0 = std::min(b.x0, x);
          b.x1 = std::max(b.x1, x);
          b.top = std::min(b.top, y);
        }
        open[s] = b;
      }
      if (open.empty()) return false;
      for (int s = 1; s <= playerCount; ++s)
        markerSpot(env, s, 0, 0, app.drawWidth, app.drawHeight, spots[s].first, spots[s].second);
      shown = readBack(app);
      shownMarked = withTurnMarkers(app, env);
      // The probe sees a marker where one stands: one put up at an open seat.
      probeSeat = open.begin()->first;
      app.setVisibleNow(ipanelDlg, turnMarkerIds[probeSeat], true);
      probe = withTurnMarkers(app, env);
      app.setVisibleNow(ipanelDlg, turnMarkerIds[probeSeat], false);
      // The next frame without the plates.
      app.dialogsDrawn = 0;
      stage = 1;
      return false;
    }
    bare = readBack(app);
    app.dialogsDrawn = 1;
    return true;
  });
  ASSERT_GT(bare.width, 0) << "no hand was laid open with its plate";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "poker_showdown.png", shown));
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "poker_showdown_marked.png", probe));
  for (const auto& [s, at] : spots)
    EXPECT_EQ(changedPixels(shown, shownMarked, at.first, at.second, 25), 0) << "seat " << s << "'s marker stands";
  const auto& [px, py] = spots[probeSeat];
  EXPECT_GT(changedPixels(shown, probe, px, py, 25), 100) << "no marker seen at seat " << probeSeat;
  // The plates: the gold of their rims, which the picture loses without them
  // (the room behind is drawn a shade apart then).
  const auto gold = [](const uint8_t* p) { return p[0] > 150 && p[0] > p[2] + 60; };
  const auto plate = [&](int x, int y) { return gold(shown.pixel(x, y)) && !gold(bare.pixel(x, y)); };
  for (const auto& [s, b] : open) {
    int above = 0, edge = 0;
    for (int x = std::max(0, b.x0); x <= std::min(shown.width - 1, b.x1); ++x) {
      for (int y = 0; y < std::min(b.top, shown.height); ++y) above += plate(x, y);
      edge += plate(x, 0);
    }
    EXPECT_GT(above, 20) << "seat " << s << "'s plate does not stand above its cards";
    EXPECT_EQ(edge, 0) << "seat " << s << "'s plate runs out of the picture's top";
  }
}

// With the developer's open cards every hand lies face up where it is: at
// the showdown no hand slides, none counts as shown down and no plate turns
// round (screenshots/poker_devopen.png).
TEST_F(PokerWindow, TheDevelopersOpenCardsLeaveTheHandsWhereTheyLie) {
  if (!gameModule(gkPoker)) GTEST_SKIP() << "not built yet";
  TMainWindow& app = *window;
  sceneEnv().devOpenCards = true;
  kt::Image image;
  std::string fault;
  int checked = 0;
  play(12000, [&] {
    if (cg.gs.phase == 4 && cg.gs.stepState >= 8 && cg.gs.stepState <= 13)
      for (int s = 2; s <= playerCount; ++s) {
        ++checked;
        if (pileAt(s).slide.active || handOpen(s)) fault = "seat " + std::to_string(s) + " shown down";
      }
    if (!fault.empty()) return true;
    if (!showdownAtRest() || (scoreListDlg && app.dialog(scoreListDlg).shown)) return false;
    image = readBack(app);
    return true;
  });
  EXPECT_TRUE(fault.empty()) << fault;
  EXPECT_GT(checked, 0);
  ASSERT_GT(image.width, 0) << "no showdown came";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "poker_devopen.png", image));
}

// Another seat's money shows only while the mouse is over its chip area:
// "!" + its name + ": " + its money, fading in.
TEST_F(PokerWindow, TheMouseOverASeatsChipsShowsItsMoney) {
  if (!gameModule(gkPoker)) GTEST_SKIP() << "not built yet";
  TMainWindow& app = *window;
  kt::Image image;
  std::string away, over;
  int awayFrames = 0;
  std::chrono::steady_clock::time_point giveUp{};
  play(12000, [&] {
    if (cg.gs.phase != 4 || seat(2).status == 0) return false;
    const auto label = [] {
      TChipDrawList list;
      buildChipDrawList(sceneEnv(), dpNormal, list);
      for (const TChipLabel& l : list.labels)
        if (l.owner == 2 && l.size >= 0.99f) return l.text;
      return std::string();
    };
    // First the pointer on the cloth in front of the human for 30 frames
    // after the window has seen it there, then on seat 2's chips.
    if (awayFrames < 30) {
      if (pointAtGrid(app, 40, 50) && ++awayFrames == 30) away = label();
      return false;
    }
    int gx = 0, gy = 0;
    for (int x = 0; x <= 80 && gx == 0; ++x)
      for (int y = 0; y <= 60 && gx == 0; ++y)
        if (pokerSeatAtChips(x, y, playerCount) == 2) gx = x, gy = y;
    pointAtGrid(app, gx, gy);
    over = label();
    // The pointer's move reaches the window when the X server gets to it and
    // the money then fades in over real time, not over a number of frames:
    // on a busy machine both take long.
    const auto now = std::chrono::steady_clock::now();
    if (giveUp == std::chrono::steady_clock::time_point{}) giveUp = now + std::chrono::seconds(20);
    if (over.empty() && now < giveUp) return false;
    image = readBack(app);
    return true;
  });
  ASSERT_GT(image.width, 0) << "no table";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "poker_seatmoney.png", image));
  EXPECT_EQ(away, "") << "seat 2's money shows with the mouse elsewhere";
  ASSERT_FALSE(over.empty()) << "seat 2's money never showed";
  EXPECT_EQ(over.front(), '!');
  EXPECT_NE(over.find(": "), std::string::npos) << over;
}

}  // namespace
