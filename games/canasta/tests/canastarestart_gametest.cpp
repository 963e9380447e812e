// Taking a turn back in real play: seat 1 lays out three of a kind, lays a
// wild card onto them when it can, then starts the turn over; the cards come
// back to the hand, the points and the forced card are as before, and the
// meld is gone. The match then plays on to its end.
#include <gtest/gtest.h>

#include <string>

#include "app/builtgames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/tests/corefixture.h"
#include "games/canasta/canasta.h"
#include "table/headlesstable.h"

namespace {

// Taken just before the test lays its meld and compared once the turn has been restarted.
struct Before {
  int hand = 0, meldPile = 0, ownMelds = 0;
  int32_t points = 0;
  TCard forced{};
};

// Seat 1's melding question is answered here in stages: lay three of a kind, add a wild card if
// possible, restart, compare. Everything else goes to the game's own computerMove.
TEST(CanastaRestart, TheTurnsCardsComeBackAndTheMeldIsGone) {
  resetCore();
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TGameModule* m = gameModule(gkCanasta);
  const auto decide = m->computerMove;
  int stage = 0, restarts = 0, withWild = 0, turn = -1;
  Before before;
  std::string fault;
  m->computerMove = [&] {
    TGameState& g = cg.gs;
    TCanastaState& s = canastaState();
    const bool asked = g.akspieler == 1 && g.phase == phPlay && g.stepState == 3;
    // A new turn starts the stages afresh; stage 4 leaves the rest of a turn to the computer.
    if (asked && g.playCounter != turn) {
      turn = g.playCounter;
      stage = 0;
    }
    if (!asked || stage >= 4) return decide();
    const THand hand = canastaHandOf(1);
    if (stage == 0) {
      // With moves already in the history a restart would take back more than this test laid, and
      // the snapshot would not match.
      if (s.historyCount > 0) return decide();
      for (int i = 1; i <= hand.anz; ++i) {
        THand sel;
        sel.anz = 0;
        for (int j = 1; j <= hand.anz && sel.anz < 3; ++j)
          if (handAt(hand, j).t == handAt(hand, i).t) handaddk(sel, handAt(hand, j));
        // At least three cards must stay in hand: a hand of six will do, one of five will not.
        if (sel.anz < 3 || hand.anz - 3 < 3 || !canastaSelectionValid(sel, 1)) continue;
        before = {hand.anz, pileAt(kCanastaMeldPile).count, k12.ownCount, s.pointsThisTurn, s.forcedCard};
        stage = 1;
        // The selection goes first, because the answer melds the cards held up.
        cg.applyDecision(dkSelection, 0, 0, &sel);
        cg.applyDecision(dkAnswer, 0, kCanastaAnswerMeld);
        return;
      }
      stage = 4;
      return decide();
    }
    if (stage == 1) {
      // Set before the search, so that without a fitting wild card the code below restarts within
      // this same call.
      stage = 2;
      if (k12.ownCount != before.ownMelds + 1) fault = "the meld was not laid";
      // The meld just laid is taken to be the last of k12's own melds.
      const int meld = k12.ownCount;
      for (int i = 1; i <= hand.anz; ++i) {
        if (!canastaIsWild(handAt(hand, i))) continue;
        THand sel;
        sel.anz = 0;
        handaddk(sel, handAt(hand, i));
        if (!k12.canLayOff(sel, meld)) break;
        ++withWild;
        cg.applyDecision(dkSelection, 0, 0, &sel);
        // The target is named by the pile position of the meld's last card.
        cg.applyDecision(dkTakeCard, kCanastaMeldPile, k12.entry(meld, k12.slot(meld).count));
        return;
      }
    }
    if (stage == 2) {
      stage = 3;
      ++restarts;
      THand none;
      cg.applyDecision(dkSelection, 0, 0, &none);
      cg.applyDecision(dkAnswer, 0, kCanastaAnswerRestart);
      return;
    }
    // stage 3: asked again after the restart.
    stage = 4;
    // A fault is only noted here; the match plays on, and the loop over the seeds reports it with
    // its seed.
    if (hand.anz != before.hand) fault = "the hand holds " + std::to_string(hand.anz) + " cards, not " + std::to_string(before.hand);
    if (pileAt(kCanastaMeldPile).count != before.meldPile) fault = "the meld pile kept cards of the turn";
    if (k12.ownCount != before.ownMelds) fault = "the meld is still there";
    if (s.pointsThisTurn != before.points) fault = "the turn's points were not taken back";
    if (s.historyCount != 0) fault = "the history was not emptied";
    if (!sameCard(s.forcedCard, before.forced)) fault = "the forced card changed";
    decide();
  };
  kt::DriverOptions o;
  o.kind = gkCanasta;
  o.players = 2;
  // Not every deal offers three of a kind, so seeds are tried until 20 restarts are reached, 200
  // at most.
  for (uint64_t seed = 1; restarts < 20 && seed <= 200; ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty() && r.ended) << r.resultLine();
    ASSERT_TRUE(fault.empty()) << fault << " (seed " << seed << ")";
  }
  // The replacement captures this function's locals by reference and must not outlive them.
  m->computerMove = decide;
  EXPECT_GE(restarts, 20);
  // At least one restart must have followed the laying of a wild card.
  EXPECT_GE(withWild, 1);
  resetCore();
}

}  // namespace
