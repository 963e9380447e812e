// The menus a game is reached through, at the smallest and a wide screen:
// each game's start menu with its name as the title, kept as
// screenshots/gamemenu_<game>_<w>x<h>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/dialogbuild.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/nametables.h"
#include "app/tests/shellscreen.h"
#include "core/gamekinds.h"
#include "framework/fxlapp.h"

namespace {

struct Ink {
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;  // window pixels; x0 -1: none
};

// The pixels an element's caption draws: the frame with it against the
// frame without it.
Ink captionInk(ShellScreen& s, int d, int e) {
  const kt::Image with = s.draw();
  const std::string caption = s.model().readCaption(d, e);
  s.model().setCaption(d, e, "");
  const kt::Image without = s.draw();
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

// Every game's name, long ones such as "Sechsundsechzig" too, and Poker's
// headings stay inside its start menu's panel and off its buttons.
TEST(GameMenus, EachStartMenuTitleStaysInsideItsPanel) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const int d = gameStartMenuDlg;
    for (const TGameKindInfo& g : gameKinds()) {
      selectGame(*s.app, g.kind, mainMenuGameButtons[g.kind], s.app->dialogBuildHooks());
      s.showOnly(d);
      s.draw();
      s.save("gamemenu_" + std::string(g.internalName));
      const TFXLDialog& dl = s.model().dialog(d);
      for (int e = 1; e <= dl.elementCount; ++e) {
        const TFXLElement& el = dl.el(e);
        if (el.kind != ekLabel || !el.visible || s.model().readCaption(d, e).empty()) continue;
        const std::string at = std::string(g.internalName) + " " + std::to_string(w) + "x" + std::to_string(h) +
                               " \"" + s.model().readCaption(d, e) + "\"";
        const Ink ink = captionInk(s, d, e);
        ASSERT_GE(ink.x0, 0) << at << ": not drawn";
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

}  // namespace
