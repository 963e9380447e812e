// Every game's in-game panels on the smallest window and a wide one, as the
// collection shows them over a dealt table: for each question the game has a
// hint for, its answer bar (each caption inside its button, the buttons on
// the screen and apart, the question line on the screen) and its hint panel
// (the text clear of the panel's border); then the info panel's texts on the
// screen; and the result box a deal ends with, its texts (the title too) clear of its rim and
// its button's caption inside the button. Kept as
// screenshots/panels_<game>_<what>_<w>x<h>.png.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/ingameactions.h"
#include "app/nametables.h"
#include "app/tests/kindname.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/helptexts.h"
#include "core/piles.h"
#include "core/results.h"
#include "framework/dialoglayout.h"
#include "framework/msgbox.h"
#include "platform/clock.h"
#include "table/tablehooks.h"

namespace {

// How far a panel's text keeps from the outer edge of its rim, in screen
// units: the rim's width and a gap.
constexpr double kTextMargin = 10;

// The shown answer buttons that leave the screen or lie on one another.
std::vector<std::string> buttonsOffOrOnEachOther(const TFXLDialog& dl, const std::vector<int32_t>& buttons) {
  std::vector<std::string> faults;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const TFXLElement& a = dl.el(buttons[i]);
    const int ax = dl.x + a.x, ay = dl.y + a.y;
    if (ax < 0 || ay < 0 || ax + a.width > 807 || ay + a.height > 607)
      faults.push_back("button " + std::to_string(buttons[i]) + " leaves the screen");
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const TFXLElement& b = dl.el(buttons[j]);
      const int bx = dl.x + b.x, by = dl.y + b.y;
      if (ax < bx + b.width && bx < ax + a.width && ay < by + b.height && by < ay + a.height)
        faults.push_back("buttons " + std::to_string(buttons[i]) + " and " + std::to_string(buttons[j]) + " overlap");
    }
  }
  return faults;
}

class GamePanels : public ::testing::TestWithParam<int> {};

TEST_P(GamePanels, EveryAnswerBarAndPanelTextLiesInsideItsFrame) {
  const int kind = GetParam();
  const std::string name(gameInternalName(kind));
  const InstantFlights instant;
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    // Dealt, or (Blackjack) the player asked for a stake first.
    ASSERT_TRUE(s.play(kind, 0,
                       [] {
                         return playState == 1 &&
                                (pileAt(1).count > 0 || (cg.gs.akspieler == 1 && cg.gs.q.answerAllowed != 0));
                       },
                       1500))
        << name << ": no card dealt to the player";
    ASSERT_GT(hintContainer().chapterCount, 0) << name << ": no hints loaded";
    const std::vector<THelpChapter> hints(hintContainer().chapters + 1,
                                          hintContainer().chapters + 1 + hintContainer().chapterCount);
    int bars = 0;
    for (const THelpChapter& hint : hints) {
      const int question = hint.id;
      if (question <= 0) continue;
      const std::string at = name + " " + size + " question " + std::to_string(question);
      // The hint panel.
      cg.gs.q.question = question;
      s.services->showinnerhelp();
      s.showOnly(helpPanelDlg, true);
      s.draw();
      if (bars == 0) s.save("panels_" + name + "_hint");
      for (const std::string& f : textsOffTheirPanel(s, helpPanelDlg, kTextMargin))
        ADD_FAILURE() << at << " hint panel: " << f;
      // The answer bar, where the question offers answers.
      cg.buildQuestion(question);
      const TQuestionBlock q = cg.gs.q;
      if (q.optionCount < 1 || q.optionCount > 8) continue;
      showAnswerButtons(*s.app, q, false, false);
      s.showOnly(ingameDlg);
      s.draw();
      if (bars++ == 0) s.save("panels_" + name + "_answers");
      const std::vector<int32_t> buttons = answerButtons(q.optionCount);
      for (const std::string& f : buttonsOffOrOnEachOther(s.model().dialog(ingameDlg), buttons))
        ADD_FAILURE() << at << " answer bar: " << f;
      for (const std::string& f : captionsOutsideButtons(s, ingameDlg)) {
        // A dimmed button ("-" with no stake to take back) draws its caption faintly.
        const bool dimmed = [&] {
          for (int e = 1; e <= s.model().dialog(ingameDlg).elementCount; ++e)
            if (!s.model().element(ingameDlg, e).enabled && f.starts_with("no caption drawn in " + std::to_string(e) + " "))
              return true;
          return false;
        }();
        if (!dimmed) ADD_FAILURE() << at << " answer bar: " << f;
      }
      for (const std::string& f : textsOffTheirPanel(s, ingameDlg, kTextMargin))
        ADD_FAILURE() << at << " answer bar: " << f;
    }
    // The info panel over the table.
    s.showOnly(ipanelDlg);
    s.draw();
    s.save("panels_" + name + "_info");
    for (const std::string& f : textsOffTheirPanel(s, ipanelDlg, kTextMargin))
      ADD_FAILURE() << name << " " << size << " info panel: " << f;
  }
}

// The program's clock stands still but for what the test moves on.
struct SteppedClock {
  kt::VirtualClock clock{100000};
  SteppedClock() { kt::setClock(&clock); }
  ~SteppedClock() { kt::setClock(nullptr); }
};

// The shown result box's faults, one line each; kept as a screenshot.
std::vector<std::string> resultBoxFaults(ShellScreen& s, const std::string& name) {
  const int d = s.app->dialogs.ids.messageDialog;
  s.showOnly(d);
  s.draw();
  s.save("panels_" + name + "_result");
  std::vector<std::string> faults;
  // The title too: above the panel it lay over the table's cards (Canasta's
  // third row of melds) and did not read.
  for (const std::string& f : textsOffTheirPanel(s, d, kTextMargin)) faults.push_back(f);
  for (const std::string& f : captionsOutsideButtons(s, d)) faults.push_back(f);
  return faults;
}

// A deal played to its end by the computer, the player's seat too, on a clock
// that moves on 2 s a frame (every pause passes in a frame), in the small
// window; when the result box waits for "Weiter" its face is checked as it
// stands, with no hint of an earlier question left over it. The wide window
// shows the same result the way the deal's end does.
TEST_P(GamePanels, TheResultBoxKeepsItsTextsInsideItsFrame) {
  const int kind = GetParam();
  const std::string name(gameInternalName(kind));
  // Blackjack and "17 und 4" settle each hand on the table and show no box.
  if (runningKind(kind) == gkBlackjack) GTEST_SKIP() << name << " shows no result box";
  const InstantFlights instant;
  std::string text;
  {
    ShellScreen s(640, 480, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of 640 x 480";
    SteppedClock stepped;
    const std::string caption = s.app->svc.getFragment("f_dialog_spielergebnis");
    s.app->dialogs.boxes.responder = [&](const TFXLMessageRequest& r) {
      if (r.caption != caption || !text.empty()) return r.kind == 4 ? 7 : 1;
      text = r.text;
      // The hint of the question before the result is over: it is not drawn,
      // not even fading out, with the box.
      EXPECT_FALSE(dialogVisibleForDrawing(s.model(), helpPanelDlg))
          << name << ": the hint \"" << s.app->readCaption(helpPanelDlg, helpPanelTextId) << "\" shows with the result";
      for (const std::string& f : resultBoxFaults(s, name)) ADD_FAILURE() << name << " 640x480 result box: " << f;
      return 1;
    };
    s.play(kind, 0,
           [&] {
             cg.setSeatKind(1, skComputer);
             stepped.clock.advance(2000);
             return !text.empty();
           },
           4000);
    ASSERT_FALSE(text.empty()) << name << ": no deal ended with a result box";
  }
  ShellScreen s(1920, 1080, *editionByName("collection"));
  ASSERT_TRUE(s.ok()) << "no window of 1920 x 1080";
  bool shown = false;
  s.app->dialogs.boxes.responder = [&](const TFXLMessageRequest&) {
    if (shown) return 1;
    shown = true;
    for (const std::string& f : resultBoxFaults(s, name)) ADD_FAILURE() << name << " 1920x1080 result box: " << f;
    return 1;
  };
  showResultBox(text, runningKind(kind));
  EXPECT_TRUE(shown) << name << ": the result box did not show";
}

std::vector<int> everyKind() {
  std::vector<int> kinds;
  for (const TGameKindInfo& g : gameKinds()) kinds.push_back(g.kind);
  return kinds;
}

INSTANTIATE_TEST_SUITE_P(Games, GamePanels, ::testing::ValuesIn(everyKind()), kindName);

}  // namespace
