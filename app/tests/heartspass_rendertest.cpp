// Hearts in the window on the stepped clock: from the player's pass to the
// first card led, the table waits only as long as its moves and the leader's
// turn take: each seat's three cards laid aside while its hand closes up,
// the passed cards flying on one seat after another, the leader's pause and
// his card's flight. A wait beyond those leaves the table standing empty.
#include <gtest/gtest.h>

#include <string>

#include "app/envparam.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/piles.h"
#include "games/hearts/hearts.h"

namespace {

TEST(HeartsPass, TheFirstLeadFollowsThePassWithoutIdleWaiting) {
  ShellScreen s(640, 480, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  s.drawEveryFrame();
  constexpr int kFrameMs = 60;
  s.stepClock(kFrameMs);
  s.app->mouseX = s.app->mouseY = -1000;
  const auto passAsked = [] {
    return playState == 1 && cg.gs.akspieler == 1 && aStatus == asWaitCard && cg.gs.q.multiSelect && tableAtRest();
  };
  ASSERT_TRUE(s.play(gkHearts, 4, passAsked, 6000)) << "the player is never asked to pass";
  ASSERT_GT(envparam.cardSpeed, 0);
  // One flight takes 10 / speed seconds; start delays count in flights.
  const double flightMs = 10000.0 / envparam.cardSpeed;
  // Four lays, each waited for until the hand has closed up (three cards'
  // delays of 0.15 and a flight); the passed cards, the last seat's after
  // four flights' delay; the leader's pause; his card's flight. And a frame
  // for each step the game takes in between.
  constexpr int kSteps = 10;
  const double budgetMs =
      4 * (0.45 + 1) * flightMs + (4 + 1) * flightMs + envparam.pause + flightMs + kSteps * kFrameMs;
  randommove(true);  // the player passes
  int ms = 0;
  std::string steps;
  int last = -1;
  while (pileAt(kHeartsTrick).count == 0 && ms < 30000) {
    // Where the player holds the two of clubs he leads, at once.
    if (cg.gs.akspieler == 1 && aStatus == asWaitCard && cg.gs.q.playAllowed && !cg.gs.q.multiSelect) randommove(true);
    s.runFrame(false);
    ms += kFrameMs;
    const int now = cg.gs.akspieler * 100 + cg.gs.subPhase * 10 + (cg.gs.cardsMoving != 0);
    if (now != last)
      steps += " " + std::to_string(ms) + "ms:seat " + std::to_string(cg.gs.akspieler) + " step " +
               std::to_string(cg.gs.subPhase) + (cg.gs.cardsMoving ? " moving" : "");
    last = now;
  }
  ASSERT_GT(pileAt(kHeartsTrick).count, 0) << "no card led within 30 s:" << steps;
  EXPECT_LE(ms, budgetMs) << "the first card is led " << ms << " ms after the pass; the moves and the leader's pause take "
                          << int(budgetMs) << " ms:" << steps;
}

}  // namespace
