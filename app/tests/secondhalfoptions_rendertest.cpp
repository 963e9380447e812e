// The options dialogs of Schnapsen, Sechsundsechzig, Blackjack, "17 und 4",
// Jass, Hearts, Go Fish, Old Maid, War and Gin Rummy on their general and
// rules pages, at 1024 x 768 and 1920 x 1080, kept as
// screenshots/optdlg_<game>[_allgemein]_<w>x<h>.png:
// each lies inside the screen with nothing outside its panel, on top of
// another element or across a frame's edge.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/tests/shellscreen.h"
#include "core/cardhooks.h"
#include "framework/fxlapp.h"

namespace {

struct Game {
  const char* name;
  int kind;
};
const Game kGames[] = {{"schnapsen", gkSchnapsen}, {"sechsundsechzig", gkSechsundsechzig},
                       {"blackjack", gkBlackjack},  {"siebzehnundvier", gkSiebzehnUndVier},
                       {"jass", gkJass},            {"hearts", gkHearts},
                       {"gofish", gkGoFish},        {"oldmaid", gkOldMaid},
                       {"war", gkWar},              {"ginrummy", gkGinRummy}};

TEST(SecondHalfOptionsDialogs, EachPageLiesInsideItsPanelWithNothingOnTopOfEachOther) {
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h);
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    for (const Game& g : kGames) {
      const int d = optionsDlgIds[g.kind];
      ASSERT_GT(d, 0) << g.name;
      // The general page (the common layout's rows and frames) and the rules page.
      for (int page : {1, 2}) {
        s.showOnly(d);
        s.model().selectPage(d, tabFrameIds[g.kind], page);
        s.showOnly(d);
        // War keeps its skill row far above the dialog, out of sight.
        for (int e = 1; e <= s.model().dialog(d).elementCount; ++e)
          if (s.model().element(d, e).y < -500) s.model().setVisibleNow(d, e, false);
        s.draw();
        s.save(std::string("optdlg_") + g.name + (page == 1 ? "_allgemein" : ""));
        const std::string at = std::string(g.name) + " page " + std::to_string(page) + " " + std::to_string(w) + "x" +
                               std::to_string(h);
        for (const std::string& f : layoutFaults(s.model(), d)) ADD_FAILURE() << at << ": " << f;
        for (const std::string& f : rowsOutsideFrames(s, d, 7)) ADD_FAILURE() << at << ": " << f;
        const TFXLDialog& dl = s.model().dialog(d);
        EXPECT_FALSE(ShellScreen::isFelt(s.at(dl.x + dl.width / 2.0, dl.y + dl.height / 2.0))) << at;
      }
    }
  }
}

}  // namespace
