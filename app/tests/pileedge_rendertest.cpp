// Every game's piles stand wholly inside the window, on the smallest window
// and a wide one: the cards of the other hands, the won tricks, the stock,
// the discard pile and the melds, as the picking projects their sheets. Only
// the player's own hand may sink below the lower edge (its own test keeps
// its indices in view). The deal is played on, and the table is looked at
// whenever the player is asked with the table at rest, so that piles filled
// only later (won tricks, red threes) are seen too. Kept as
// screenshots/pileedge_<game>_<w>x<h>.png, the first table with a cut pile if any.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/handspots.h"
#include "app/scenelink.h"
#include "app/tests/kindname.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "framework/fxlapp.h"
#include "framework/msgbox.h"

namespace {

class PileEdge : public ::testing::TestWithParam<EdgeCase> {};

// A card wholly beyond the window is put away on purpose (the won cards of
// a game without won-trick piles fly off the table): only a card cut by an
// edge is a fault. The piles of seats no one sits in are not looked at.
bool wholeOutside(const TProjectedCard& c, int w, int h) {
  return std::all_of(c.corner, c.corner + 4, [&](const TWindowPoint& p) { return p.x < 0; }) ||
         std::all_of(c.corner, c.corner + 4, [&](const TWindowPoint& p) { return p.x > float(w); }) ||
         std::all_of(c.corner, c.corner + 4, [&](const TWindowPoint& p) { return p.y < 0; }) ||
         std::all_of(c.corner, c.corner + 4, [&](const TWindowPoint& p) { return p.y > float(h); });
}

TEST_P(PileEdge, EveryPileLiesInsideTheWindow) {
  const auto [kind, w, h] = GetParam();
  const InstantFlights instant;
  ShellScreen s(w, h, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok() || s.height == h) << "no window of " << w << " x " << h;
  const std::string at = std::string(gameInternalName(kind)) + " " + std::to_string(w) + "x" + std::to_string(h);
  s.app->mouseX = s.app->mouseY = -1000;
  s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
  // The worst reach beyond an edge of each pile, in pixels, with its slot.
  std::map<int, std::pair<float, int>> cut;
  int looks = 0, settled = 0;
  bool shot = false;
  s.play(kind, 0, [&] {
    s.closeStartMenus();
    // The deal is over; one that ended before the player was asked at rest
    // (a Schwimmen deal closed by a dealt 31) is followed by the next.
    if (scoreListDlg && s.app->topDialog() == scoreListDlg) {
      if (looks > 0) return true;
      s.app->clickElement(scoreListDlg, 2);
      return false;
    }
    const bool mine = playState == 1 && cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest();
    settled = mine ? settled + 1 : 0;
    if (settled < 6) return false;
    settled = 0;
    ++looks;
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    bool cutNow = false;
    for (const TProjectedCard& c : projectedCards(env, w, h)) {
      if (!c.whole() || c.pass != 0) continue;
      if (wholeOutside(c, w, h)) continue;
      if (c.pile >= 2 && c.pile <= 6 && c.pile > playerCount) continue;  // no one sits there
      float over = 0;
      for (const TWindowPoint& p : c.corner) {
        over = std::max({over, -p.x, p.x - float(w), p.y - float(h)});
        if (c.pile != 1) over = std::max(over, -p.y);
      }
      if (over <= 2) continue;  // a card's rim touching the edge
      cutNow = true;
      auto& worst = cut[c.pile];
      if (over > worst.first) worst = {over, c.slot};
    }
    if (cutNow && !shot) {
      s.frame = s.tableFrame();
      s.save("pileedge_" + std::string(gameInternalName(kind)));
      shot = true;
    }
    if (looks >= 16) return true;
    if (cg.gs.q.playAllowed && pileAt(1).count > 0) randommove(true);
    else if (cg.gs.q.optionCount >= 1) cg.answerEntry(1, 0);
    else randommove(true);
    return false;
  }, 9000);
  if (!shot) {
    s.frame = s.tableFrame();
    s.save("pileedge_" + std::string(gameInternalName(kind)));
  }
  EXPECT_GE(looks, 1) << at << ": the player was asked too seldom at rest";
  for (const auto& [pile, worst] : cut)
    ADD_FAILURE() << at << ": pile " << pile << " (card " << worst.second << ") reaches " << int(worst.first)
                  << " pixels beyond the window's edge";
}

std::vector<EdgeCase> edgeCases() {
  std::vector<EdgeCase> out;
  for (const TGameKindInfo& g : gameKinds())
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) out.emplace_back(g.kind, w, h);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Games, PileEdge, ::testing::ValuesIn(edgeCases()), edgeCaseName);

// The won tricks at a deal's end, the hands gone and the result read: each
// seat's pile lies inside the window and clear of the window's buttons down
// its right edge, where Hearts' right seat's pile lies nearest to them.
// Kept as screenshots/wonpiles_<game>_<w>x<h>.png.
class WonPilesAtTheEnd : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(WonPilesAtTheEnd, StayInsideAndOffTheWindowsButtons) {
  const auto [kind, w, h] = GetParam();
  const InstantFlights instant;
  ShellScreen s(w, h, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok() || s.height == h) << "no window of " << w << " x " << h;
  const std::string at = std::string(gameInternalName(kind)) + " " + std::to_string(w) + "x" + std::to_string(h);
  s.app->mouseX = s.app->mouseY = -1000;
  s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
  int settled = 0;
  const bool ended = s.play(kind, 0, [&] {
    s.closeStartMenus();
    const bool over = cg.gs.phase == phGameOver || (scoreListDlg && s.app->topDialog() == scoreListDlg);
    const bool mine = over || (playState == 1 && cg.gs.akspieler == 1 && aStatus != 0);
    settled = mine && tableAtRest() ? settled + 1 : 0;
    if (settled < 6) return false;
    if (over) return true;
    settled = 0;
    if (cg.gs.q.playAllowed && pileAt(1).count > 0) randommove(true);
    else if (cg.gs.q.optionCount >= 1) cg.answerEntry(1, 0);
    else randommove(true);
    return false;
  }, 20000);
  ASSERT_TRUE(ended) << at << ": the deal did not end";
  s.frame = s.tableFrame();
  s.save("wonpiles_" + std::string(gameInternalName(kind)));

  // The window's own buttons, in window pixels from the top left.
  std::vector<std::array<float, 4>> buttons;
  const TFXLDialog& panel = s.model().dialog(s.app->dialogs.ids.windowPanel);
  for (int e = 1; e <= panel.elementCount; ++e) {
    const TFXLElement& el = panel.el(e);
    if (!el.visible || (el.kind != ekButton && el.kind != ekPicture)) continue;
    buttons.push_back({float(s.px(panel.x + el.x)), float(s.py(panel.y + el.y)),
                       float(s.px(panel.x + el.x + el.width)), float(s.py(panel.y + el.y + el.height))});
  }
  ASSERT_FALSE(buttons.empty()) << at << ": no window buttons";
  const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
  int seen = 0;
  for (int p = 7; p <= 10; ++p) {
    for (const TProjectedCard& c : projectedCards(env, w, h, p)) {
      if (!c.whole() || c.pass != 0) continue;
      ++seen;
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (const TWindowPoint& q : c.corner) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, float(h) - q.y), y1 = std::max(y1, float(h) - q.y);
      }
      const std::string card = at + ": pile " + std::to_string(p) + " card " + std::to_string(c.slot);
      EXPECT_TRUE(x0 >= -2 && y0 >= -2 && x1 <= float(w) + 2 && y1 <= float(h) + 2)
          << card << " reaches " << x0 << "," << y0 << " - " << x1 << "," << y1 << " past the window's edge";
      for (const auto& b : buttons)
        EXPECT_TRUE(x1 <= b[0] || x0 >= b[2] || y1 <= b[1] || y0 >= b[3])
            << card << " (" << x0 << "," << y0 << " - " << x1 << "," << y1 << ") lies under the window's button at "
            << b[0] << "," << b[1] << " - " << b[2] << "," << b[3];
    }
  }
  EXPECT_GT(seen, 0) << at << ": no won trick lies on the table";
}

std::vector<EdgeCase> wonPileCases() {
  std::vector<EdgeCase> out;
  for (int kind : {gkHearts})
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) out.emplace_back(kind, w, h);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Games, WonPilesAtTheEnd, ::testing::ValuesIn(wonPileCases()), edgeCaseName);

}  // namespace
