// The menus a game is reached through, at the smallest and a wide screen:
// each game's start menu with its name as the title, kept as
// screenshots/gamemenu_<game>_<w>x<h>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogbuild.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/nametables.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "framework/fonts.h"
#include "framework/fxlapp.h"

namespace {

struct Ink {
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;  // window pixels; x0 -1: none
};

// The pixels an element's caption draws: the frame with it against the
// frame without it (kept in `bare` when asked).
Ink captionInk(ShellScreen& s, int d, int e, kt::Image* bare = nullptr) {
  const kt::Image with = s.draw();
  const std::string caption = s.model().readCaption(d, e);
  s.model().setCaption(d, e, "");
  const kt::Image without = s.draw();
  if (bare) *bare = without;
  s.model().setCaption(d, e, caption);
  s.draw();
  Ink ink;
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      const uint8_t *p = with.pixel(x, y), *q = without.pixel(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 60) continue;
      if (ink.x0 < 0) ink = {x, y, x, y};
      ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
      ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
    }
  return ink;
}

// The panel's face on one row of a picture without text on it: from the
// middle out to the brown rim on either side.
std::pair<int, int> faceOnRow(const kt::Image& bare, int middle, int y) {
  const auto rim = [&](int x) {
    const uint8_t* p = bare.pixel(x, y);
    return p[0] < 170 && p[0] - p[2] >= 40;
  };
  int left = middle, right = middle;
  while (left > 0 && !rim(left - 1)) --left;
  while (right + 1 < bare.width && !rim(right + 1)) ++right;
  return {left, right};
}

// The panel's face in one column, from a point on it up to the brown rim
// (or whatever is darker than the light face: the rim's shading varies with
// the window's size).
int faceTop(const kt::Image& bare, int x, int inside) {
  int y = inside;
  while (y > 0) {
    const uint8_t* p = bare.pixel(x, y - 1);
    if ((p[0] < 170 && p[0] - p[2] >= 40) || p[0] < 150 || p[1] < 150) break;
    --y;
  }
  return y;
}

// Every game's name, long ones such as "Sechsundsechzig" too, and Poker's
// headings stay inside its start menu's panel and off its buttons. The
// game's name is the menu's title whatever its length: drawn in the title
// font with its reflection, clear of the panel's rim ("Sechsundsechzig",
// "Schwarzer Peter" and "No Limit Poker", shrunk to fit, were drawn as
// plain small text). Every line stays below the panel's top rim, for each
// of Poker's three betting limits: Split Limit's and Pot Limit's heading
// "Texas Hold`em" stood across it, over the title "Poker".
TEST(GameMenus, EachStartMenuTitleStaysInsideItsPanel) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const int d = gameStartMenuDlg;
    // Poker is chosen by one of three buttons, one for each limit.
    std::vector<std::pair<const TGameKindInfo*, int32_t>> menus;
    for (const TGameKindInfo& g : gameKinds())
      for (int limit = 0; limit < (g.kind == gkPoker ? 3 : 1); ++limit)
        menus.emplace_back(&g, mainMenuGameButtons[g.kind] + limit);
    for (const auto& [info, button] : menus) {
      const TGameKindInfo& g = *info;
      selectGame(*s.app, g.kind, button, s.app->dialogBuildHooks());
      s.showOnly(d);
      const std::string name = g.kind == gkPoker ? gameInternalNames[gkPoker] : std::string(g.internalName);
      const TFXLDialog& dl = s.model().dialog(d);
      // The panel's top rim, found on the menu drawn without its title
      // lines from just above its highest button.
      int top = 0;
      {
        std::vector<std::string> lines;
        for (int e = 1; e <= dl.elementCount; ++e) {
          lines.push_back(s.model().readCaption(d, e));
          if (dl.el(e).kind == ekLabel) s.model().setCaption(d, e, "");
        }
        const kt::Image plain = s.draw();
        for (int e = 1; e <= dl.elementCount; ++e)
          if (dl.el(e).kind == ekLabel) s.model().setCaption(d, e, lines[size_t(e - 1)]);
        int firstButton = dl.height;
        for (int b = 1; b <= dl.elementCount; ++b)
          if (dl.el(b).visible && (dl.el(b).kind == ekButton || dl.el(b).kind == ekPicture))
            firstButton = std::min<int>(firstButton, dl.el(b).y);
        top = faceTop(plain, int(s.px(dl.x + dl.width / 2)), int(s.py(dl.y + firstButton)) - 2);
      }
      const std::string title = s.model().readCaption(d, 1);
      std::vector<std::vector<int>> titleSlots;  // the font slots of each drawing of the title
      s.app->graphics->textDrawn = [&](std::string_view drawn, const TTextLayout& layout) {
        if (drawn != title) return;
        std::vector<int>& slots = titleSlots.emplace_back();
        for (const TTextRun& run : layout.runs)
          for (const TTextQuad& q : run.quads)
            if (q.kind == TTextQuad::glyph) slots.push_back(q.slot);
      };
      s.draw();
      s.app->graphics->textDrawn = nullptr;
      s.save("gamemenu_" + name);
      const std::string where = name + " " + std::to_string(w) + "x" + std::to_string(h) +
                                " \"" + title + "\"";
      EXPECT_EQ(titleSlots.size(), 2u) << where << ": not drawn as a title, letters and reflection";
      for (const std::vector<int>& slots : titleSlots)
        EXPECT_TRUE(!slots.empty() && std::all_of(slots.begin(), slots.end(), [](int f) { return f == 0; }))
            << where << ": not in the title font";
      std::vector<Ink> drawn;
      for (int e = 1; e <= dl.elementCount; ++e) {
        const TFXLElement& el = dl.el(e);
        if (el.kind != ekLabel || !el.visible || s.model().readCaption(d, e).empty()) continue;
        const std::string at = name + " " + std::to_string(w) + "x" + std::to_string(h) +
                               " \"" + s.model().readCaption(d, e) + "\"";
        kt::Image bare;
        const Ink ink = captionInk(s, d, e, &bare);
        ASSERT_GE(ink.x0, 0) << at << ": not drawn";
        if (e == 1) {
          const auto [left, right] = faceOnRow(bare, int(s.px(dl.x + dl.width / 2)), (ink.y0 + ink.y1) / 2);
          const int margin = h / 80;
          EXPECT_GE(ink.x0, left + margin) << at << ": on the panel's left rim (face from " << left << ")";
          EXPECT_LE(ink.x1, right - margin) << at << ": on the panel's right rim (face to " << right << ")";
        }
        EXPECT_GE(ink.y0, top + h / 80) << at << ": on or over the panel's top rim (face from " << top << ")";
        for (const Ink& other : drawn)
          EXPECT_TRUE(ink.x1 < other.x0 || ink.x0 > other.x1 || ink.y1 < other.y0 || ink.y0 > other.y1)
              << at << ": on the menu's other title line";
        drawn.push_back(ink);
        EXPECT_GE(ink.x0, s.px(dl.x) + 4) << at << ": runs past the panel's left edge";
        EXPECT_LE(ink.x1, s.px(dl.x + dl.width) - 4) << at << ": runs past the panel's right edge";
        for (int b = 1; b <= dl.elementCount; ++b) {
          const TFXLElement& button = dl.el(b);
          if (!button.visible || (button.kind != ekButton && button.kind != ekPicture)) continue;
          const bool apart = ink.x1 < s.px(dl.x + button.x) || ink.x0 > s.px(dl.x + button.x + button.width) ||
                             ink.y1 < s.py(dl.y + button.y) || ink.y0 > s.py(dl.y + button.y + button.height);
          EXPECT_TRUE(apart) << at << ": on the button \"" << s.model().readCaption(d, b) << "\"";
        }
      }
    }
  }
}

// The in-game menu takes the running game's name as its title: each one
// stays on the panel's face, clear of its rim ("Doppelkopf" ran over the
// left rim and touched the right at 1920 x 1080). Poker's heading over the
// title, "Texas Hold`em", stays on the face too, clear of the title: it stood
// left of the middle across the panel's top rim. Kept as
// screenshots/ingamemenu_<game>_<w>x<h>.png.
TEST(GameMenus, EachInGameMenuTitleStaysInsideItsPanel) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const int d = gameMenuDlg;
    for (const TGameKindInfo& g : gameKinds()) {
      s.app->dialogBuildHooks().chooseGame(g.kind);
      // The bar's first button opens the menu while a game runs.
      playState = 1;
      s.app->clickElement(ingameBarDlg, 1);
      ASSERT_TRUE(s.model().dialog(d).shown) << g.internalName;
      s.showOnly(d);
      const TFXLDialog& dl = s.model().dialog(d);
      // The panel's top rim, found on the menu drawn without its title lines
      // from just above its highest button.
      int top = 0;
      {
        const std::string title = s.model().readCaption(d, 1), heading = s.model().readCaption(d, gameMenuTitleId);
        s.model().setCaption(d, 1, "");
        s.model().setCaption(d, gameMenuTitleId, "");
        const kt::Image plain = s.draw();
        s.model().setCaption(d, 1, title);
        s.model().setCaption(d, gameMenuTitleId, heading);
        int firstButton = dl.height;
        for (int b = 1; b <= dl.elementCount; ++b)
          if (dl.el(b).visible && (dl.el(b).kind == ekButton || dl.el(b).kind == ekPicture))
            firstButton = std::min<int>(firstButton, dl.el(b).y);
        top = faceTop(plain, int(s.px(dl.x + dl.width / 2)), int(s.py(dl.y + firstButton)) - 2);
      }
      std::vector<Ink> drawn;
      for (int e : {1, int(gameMenuTitleId)}) {
        if (s.model().readCaption(d, e).empty()) continue;
        const std::string at = std::string(g.internalName) + " " + std::to_string(w) + "x" + std::to_string(h) +
                               " \"" + s.model().readCaption(d, e) + "\"";
        kt::Image bare;
        const Ink ink = captionInk(s, d, e, &bare);
        ASSERT_GE(ink.x0, 0) << at << ": not drawn";
        const int middle = int(s.px(dl.x + dl.width / 2));
        const auto [left, right] = faceOnRow(bare, middle, (ink.y0 + ink.y1) / 2);
        const int margin = h / 80;
        EXPECT_GE(ink.x0, left + margin) << at << ": on the panel's left rim (face from " << left << ")";
        EXPECT_LE(ink.x1, right - margin) << at << ": on the panel's right rim (face to " << right << ")";
        EXPECT_GE(ink.y0, top + margin) << at << ": on or over the panel's top rim (face from " << top << ")";
        for (const Ink& other : drawn)
          EXPECT_TRUE(ink.x1 < other.x0 || ink.x0 > other.x1 || ink.y1 < other.y0 || ink.y0 > other.y1)
              << at << ": on the menu's other title line";
        drawn.push_back(ink);
      }
      s.draw();
      s.save("ingamemenu_" + std::string(g.internalName));
      playState = 0;
      s.hideNow(d);
    }
  }
}

}  // namespace
