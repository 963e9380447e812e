// "Automatisch fertigspielen" plays the deal out however the player left
// the table: cards he held up for a meld that was refused stood in its way.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/tests/kindname.h"
#include "app/tests/shellscreen.h"
#include "app/glapp.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "framework/msgbox.h"
#include "games/romme/romme.h"
#include "table/animation.h"
#include "table/tablehooks.h"
#include "testsupport/windowscreen.h"

namespace {

bool offered(int code) {
  for (int i = 1; i <= std::min(cg.gs.q.optionCount, 8); ++i)
    if (cg.gs.q.codeAt(i) == code) return true;
  return false;
}

class AutomaticFinish : public ::testing::TestWithParam<int> {};

TEST_P(AutomaticFinish, PlaysOnPastCardsThePlayerHeldUp) {
  const int kind = GetParam();
  ShellScreen s(640, 480, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  s.stepClock();
  const InstantFlights instant;
  s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
  // The player's turn once he has drawn: "Fertig" throws one card.
  ASSERT_TRUE(s.playUntilAskedAnswering(kind, 8000, [] {
    return cg.gs.phase == phPlay && offered(kAnswerDone) && cg.gs.q.takeFrom == kRommeMeldPile;
  }))
      << "the player is never asked to finish his turn";
  // Two cards held up, as for a meld the game refused.
  s.app->mouseX = s.app->mouseY = -1000;  // no card raised or lowered under a pointer
  for (int slot : {1, 2}) ::startflip(0, 1, slot);
  for (int i = 0; i < 20; ++i) s.runFrame(false);
  ASSERT_EQ(cg.gs.q.bl.selhand.anz, 2) << "the raised cards are not held up";
  // Switched off again however the test ends: later tests share the program.
  struct TAutoPlay {
    Tglapp& app;
    explicit TAutoPlay(Tglapp& a) : app(a) { app.setFastForward(true); }
    ~TAutoPlay() { app.setFastForward(false); }
  } autoPlay(*s.app);
  int frames = 0;
  while (frames < 6000 && cg.gs.phase == phPlay) {
    s.runFrame(false);
    ++frames;
  }
  EXPECT_NE(cg.gs.phase, phPlay) << "the deal stood still after " << frames << " frames, "
                                 << int(cg.gs.q.bl.selhand.anz) << " cards still held up";
}

INSTANTIATE_TEST_SUITE_P(Games, AutomaticFinish, ::testing::Values(int(gkRomme), int(gkGinRummy)), kindName);

}  // namespace
