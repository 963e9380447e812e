// The network game's move time limit reaches Canasta's melding: a player who
// lets the melding question stand has his move made for him once the limit
// (here five seconds) has run out, not earlier and not never. The match is
// played on the headless driver with a network stand-in that keeps the
// network object's own move timer.
#include <gtest/gtest.h>

#include <memory>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/tests/corefixture.h"
#include "games/canasta/canasta.h"
#include "net/netz.h"
#include "platform/clock.h"
#include "table/headlesstable.h"

namespace {

struct TimerNet : INetPlay {
  TNetz n;
  bool network = false;
  bool active() const override { return network; }
  bool moveTimerRunning() const override { return n.timer.running; }
  void startMoveTimer(int ms) override { n.startMoveTimer(ms); }
  void stopMoveTimer() override { n.timer.running = false; }
  int moveTimerStep(int announce) override { return n.moveTimerStep(announce != 0); }
};

TEST(CanastaNetTimer, TheMeldingQuestionEndsWhenTheMoveTimeRunsOut) {
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  auto net = std::make_shared<TimerNet>();
  net->n.timeLimitLevel = 2;  // 5 seconds
  net->n.role = nrPlaying;
  coreServices().net = net;

  TGameModule* m = gameModule(gkCanasta);
  const auto decide = m->computerMove;
  // Seat 1 thinks forever over its first melding question; the other seats play.
  int stalledTurn = -1;
  uint32_t askedAt = 0, endedAfter = 0;
  m->computerMove = [&] {
    const TGameState& g = cg.gs;
    const bool melding = g.akspieler == 1 && g.phase == phPlay && g.stepState == 3;
    if (melding && (stalledTurn < 0 || stalledTurn == g.playCounter) && net->network) {
      if (stalledTurn < 0) askedAt = kt::getTickCount();
      stalledTurn = g.playCounter;
      return;
    }
    decide();
  };
  kt::registerGameInvariant(runningKind(gkCanasta), "timer", [&]() -> std::string {
    const TGameState& g = cg.gs;
    // The network object's frame: it counts the mover's time down.
    if (net->network) net->n.tick();
    // The deal is made as alone (a network deal would wait for the other
    // machines); the network game begins with the play.
    if (stalledTurn < 0 && g.phase == phPlay) net->network = true;
    // The move made for the player ends the stand; the rest of the match is played alone.
    if (stalledTurn >= 0 && net->network && !(g.akspieler == 1 && g.stepState == 3 && g.playCounter == stalledTurn)) {
      endedAfter = kt::getTickCount() - askedAt;
      net->network = false;
    }
    return {};
  });

  kt::DriverOptions o;
  o.kind = gkCanasta;
  o.seed = 3;
  const kt::GameReport r = driver.playMatch(o);
  EXPECT_TRUE(r.errors.empty()) << r.resultLine();
  ASSERT_GE(stalledTurn, 0) << "seat 1 was never asked to meld";
  EXPECT_GE(endedAfter, 5000u);
  EXPECT_LE(endedAfter, 6000u);
  kt::clearGameInvariants(runningKind(gkCanasta));
  m->computerMove = decide;
  resetCore();
}

}  // namespace
