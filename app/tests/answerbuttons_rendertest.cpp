// The answer buttons of Tolb's questions over a dealt table at 1024 x 768,
// kept as screenshots/answers_q<code>.png: every button lies on the screen,
// no two of them overlap, and each caption's text stays inside its button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/ingameactions.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/piles.h"

namespace {

struct Box {
  int e;
  double x0, y0, x1, y1;
};

TEST(AnswerButtons, TolbsQuestionsShowTheirButtonsSideBySideOnTheScreen) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  playerCount = 3;
  s.services->setPlayState(1);
  s.services->newGame(gkTolb, false, false);
  for (int i = 0; i < 600 && !(playState == 1 && pileAt(1).count == 10); ++i) s.app->runFrame(false);
  ASSERT_EQ(pileAt(1).count, 10) << "no deal";

  // Bid, hold, widow, game type, announcements, Null, Spitze, Rum, Kontra.
  for (int question : {48, 49, 50, 55, 56, 57, 59, 60, 44}) {
    cg.buildQuestion(question);
    const TQuestionBlock q = cg.gs.q;
    ASSERT_GE(q.optionCount, 1) << question;
    s.showOnly(ingameBarDlg);
    showAnswerButtons(*s.app, q, false, false);
    s.showOnly(ingameDlg);
    s.draw();
    s.save("answers_q" + std::to_string(question));

    const TFXLDialog& dl = s.model().dialog(ingameDlg);
    std::vector<Box> boxes;
    for (int32_t e : answerButtons(q.optionCount)) {
      const TFXLElement& el = dl.el(e);
      ASSERT_TRUE(el.visible) << question << "/" << e;
      boxes.push_back({e, double(dl.x + el.x), double(dl.y + el.y), double(dl.x + el.x + el.width),
                       double(dl.y + el.y + el.height)});
    }
    for (const Box& b : boxes) {
      EXPECT_GE(b.x0, 0) << "question " << question << " button " << b.e;
      EXPECT_LE(b.x1, 807) << "question " << question << " button " << b.e;
      EXPECT_LE(b.y1, 607) << "question " << question << " button " << b.e;
      // The caption's text stays inside its button: the columns just outside
      // either end show no text (the table behind is darker than the cream).
      for (const double x : {b.x0 - 2, b.x1 + 2}) {
        int light = 0;
        for (double y = b.y0 + 8; y < b.y1 - 8; y += 1) {
          const uint8_t* p = s.at(x, y);
          light += p[0] > 200 && p[1] > 190 && p[2] > 160;
        }
        EXPECT_EQ(light, 0) << "question " << question << " button " << b.e << " at x " << x;
      }
    }
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const Box &a = boxes[i], &b = boxes[j];
        const bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
        EXPECT_TRUE(apart) << "question " << question << ": buttons " << a.e << " and " << b.e << " overlap";
      }
  }
}

}  // namespace

