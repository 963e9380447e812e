// Kept outside the default run: it draws every frame of a whole game at
// 1024 x 768 (about forty seconds under Mesa's software renderer).
// A Tolb game played through the answer buttons in the program's window, and
// the score list it ends with, kept as screenshots/scorelist_after_a_game.
#include <gtest/gtest.h>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/ingameactions.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/piles.h"
#include "framework/msgbox.h"

namespace {

// A whole game with the local player's answers and cards given through the
// game object; then the score list as it opens at the end of the game.
TEST(AnswerButtons, TheScoreListAfterAGame) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  s.app->dialogs.boxes.responder = TFXLScriptedResponder{};
  playerCount = 3;
  s.services->setPlayState(1);
  s.services->newGame(gkTolb, false, false);
  for (int i = 0; i < 100000 && !s.model().dialog(scoreListDlg).shown; ++i) {
    s.app->runFrame(false);
    if (cg.gs.akspieler != 1 || aStatus != asWaitCard) continue;
    const TQuestionBlock& q = cg.gs.q;
    if (q.answerAllowed && s.model().dialog(ingameDlg).shown) {
      // Pass on bids, take the first answer elsewhere.
      s.app->clickElement(ingameDlg, q.question == 48 || q.question == 49 ? answerNoId : answerButtons(q.optionCount)[0]);
    } else if (q.playAllowed) {
      for (int slot = 1; slot <= pileAt(1).count; ++slot)
        if (s.services->isplayable(slot)) {
          cg.applyDecision(dkPlayCard, 0, slot);
          break;
        }
    }
  }
  ASSERT_TRUE(s.model().dialog(scoreListDlg).shown) << "the game did not end";
  s.showOnly(scoreListDlg);
  s.draw();
  s.save("scorelist_after_a_game");
  // The button goes on with the match.
  EXPECT_EQ(s.app->readCaption(scoreListDlg, 2), s.app->getFragment("f_dialog_weiter"));
}

}  // namespace
