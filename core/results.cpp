// The end of a game: counting it, the score sheet, the match totals and
// settlement values, the match-over test and what follows.
#include "core/results.h"

#include <algorithm>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "platform/text.h"

namespace {
TShellHooks& shell() { return coreServices().shell; }
bool chipGame(int kind) { return kind == gkPoker || kind == gkBlackjack; }
}  // namespace

// ---- Settlement --------------------------------------------------------------------

void settleBalances(TSettlement rule, int playerCount, const int32_t totals[7], int32_t balances[7],
                    const int places[7], int lowestSkill, int gamesPlayed) {
  const int n = std::clamp(playerCount, 0, kMaxPlayers);
  for (int p = 1; p <= n; ++p) {
    int64_t v = 0;
    switch (rule) {
      case TSettlement::sumOfDifferences:
        for (int q = 1; q <= n; ++q)
          if (q != p) v += int64_t(totals[p]) - totals[q];
        break;
      case TSettlement::maumauLead:
        for (int q = 1; q <= n; ++q)
          if (q != p) v = std::max<int64_t>(v, int64_t(totals[p]) - totals[q]);
        break;
      case TSettlement::totals: v = totals[p]; break;
      case TSettlement::placeKey: {
        // Better places first, then harder opponents, and among winners the fewer games the better.
        const int place = places ? places[p] : 0;
        v = int64_t(7 - std::max(place, 1)) * 10000 + int64_t(lowestSkill) * 1000 + 500;
        v += place <= 1 ? -gamesPlayed : gamesPlayed;
        break;
      }
    }
    balances[p] = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  }
}

int subPhaseNumber(uint8_t code) {
  const int c = code % 128;
  return c <= 8 ? c + 1 : 0;
}

// ---- The end of a game ---------------------------------------------------------------

void TCG::gameOver(const TGameResult& result, uint8_t forceDialog) {
  const int kind = gameKind();
  TGameModule* m = gameModule(kind);
  static TGameModule none;
  if (!m) m = &none;
  TShellHooks& sh = shell();
  INetPlay& net = netPlay();
  const bool sim = sh.simulationMode();
  const int players = std::clamp<int>(playerCount, 0, kMaxPlayers);

  // 1. Applause for the local player's win.
  if (result.winner == 1 && kind != gkOldMaid && kind != gkBlackjack &&
      (kind != gkTolb || (m->applauseAllowed && m->applauseAllowed())))
    sh.playEffect(17);

  // 2.
  gs.phase = phGameOver;

  // 3. Counting.
  if (!result.notCounted) {
    ++gs.gamesPlayed;
    for (int p = 1; p <= players; ++p) {
      setScoreEntry(gs, gs.gamesPlayed, p, result.points[p]);
      // Schnapsen's points are the countdowns themselves, not amounts to add.
      if (kind == gkSchnapsen) gs.totalAt(p) = scorePoints(gs, gs.gamesPlayed, p);
      else gs.totalAt(p) += scorePoints(gs, gs.gamesPlayed, p);
    }
    setScoreDescription(gs, gs.gamesPlayed, result.sheetText);

    int32_t totals[7] = {}, balances[7] = {};
    for (int p = 1; p <= players; ++p) totals[p] = gs.totalAt(p);
    if (chipGame(kind)) {
      if (m->rankEliminated) m->rankEliminated(true);
      if (!sim && m->setFinalPlace && m->activePlayers) m->setFinalPlace(1, m->activePlayers());
      int places[7] = {};
      for (int p = 1; p <= players; ++p) places[p] = m->finalPlace ? m->finalPlace(p) : 0;
      settleBalances(TSettlement::placeKey, players, totals, balances, places, m->lowestSkill ? m->lowestSkill() : 0,
                     gs.gamesPlayed);
    } else if (kind == gkMauMau) {
      const bool winnerScores = m->winnerScoresTotals && m->winnerScoresTotals();
      settleBalances(winnerScores ? TSettlement::totals : TSettlement::maumauLead, players, totals, balances);
    } else {
      settleBalances(TSettlement::sumOfDifferences, players, totals, balances);
    }
    for (int p = 1; p <= players; ++p) gs.balanceAt(p) = balances[p];
  }

  // 4. The result text.
  std::string text;
  if (!sim) {
    clearScoreDialogLists(scoreDialog(), players + 2, players + 3);
    sh.clearScoreLists(players + 2, players + 3);
    if (m->resultText) m->resultText(result, text);
  }

  // 5. Is the match over?
  const bool over = m->matchOver && m->matchOver(result);
  std::string status;
  if (m->statusLine) m->statusLine(result, status);
  gs.matchEnded = over ? 1 : 0;

  // 6. These games settle by their totals alone.
  if (kind == gkHearts || kind == gkWar || kind == gkGoFish)
    for (int p = 1; p <= players; ++p) gs.balanceAt(p) = gs.totalAt(p);

  notify(&TGameObserver::gameOver, result, over);

  // 7. The score dialog.
  if (chipGame(kind)) {
    if (!sim) {
      fillScoreDialogAfterGame(result, over, status);
      sh.fillScoreDialog(true, over, status);
    }
  } else if (kind == gkSchnapsen || kind == gkJass) {
    fillScoreDialogAfterGame(result, over, status);
    sh.fillScoreDialog(false, over, status);
    if (m->scoreTable) m->scoreTable(over);
  } else if (!sim) {
    fillScoreDialogAfterGame(result, over, status);
    sh.fillScoreDialog(false, over, status);
  }
  if (net.active() && over) net.matchHasEnded();

  // 8. Developer runs stop here.
  if ((sim && !over) || sh.devSwitchW() || (chipGame(kind) && sim)) return;

  // 9. A game that does not count: the next game starts at once.
  if (result.notCounted) {
    if (TGameModule* poker = gameModule(gkPoker); poker && poker->pokerTrace) poker->pokerTrace("");
    if (kind == gkPoker && m->pokerCounterRound) m->pokerCounterRound();
    sh.hideScoreDialog();
    setPlayState(1);
    newGame(gs.menuGameKind, 1, false);
    return;
  }

  // 10. A counted game.
  sh.hideHintPanels();
  if (kind != gkTolb && kind != gkDoppelkopf && kind != gkSchafkopf && kind != gkJass) sh.hideTurnMarkers();
  // Their parties, announcements and declaration go with the scored deal
  // before the result shows (the result box waits for the player).
  if (kind == gkDoppelkopf || kind == gkSchafkopf) updateKindPanel(kind);
  if (net.busy()) {
    if (!over && net.active() && !net.moveTimerRunning()) net.startMoveTimer(0);
    net.setOwnPhase(3);
    net.pushState(false);
    if (net.autoContinue()) net.continueResultDialog();
    else net.showResultDialog(text);
    if (net.localSeatDropped()) net.setAutoContinue();
    if (net.humansInPlay()) {
      sh.showScoreList(0);
      if (!over) {
        net.runModalUntilClosed();
        // The network game was left while the result waited (its
        // connection broke off): no deal starts behind the menu.
        if (playState == 0) return;
        setPlayState(1);
        newGame(gs.menuGameKind, 1, false);
      } else {
        setPlayState(1);
      }
    }
    net.pushState(false);
    if (!over && gs.phase != phNotStarted) {
      net.stopMoveTimer();
      net.startMoveTimer(0);
      sh.showScoreList(0);
    }
    return;
  }
  if (kind != gkBlackjack) {
    showResultBox(text, kind);
    sh.skipNextFrame();
  }
  if (playState != 0 || forceDialog) {
    sh.openScoreDialog();
    if (gs.tutorialRunning) {
      scoreDialogPressed();
      // The tutorial talks about the result while the next deal waits: the
      // sheet stays in view, as the game menu shows it.
      sh.scoreListInView();
    }
  }
}

void showResultBox(const std::string& text, int kind) {
  // Rommé's and Canasta's melds fill the middle of the table: their box lies
  // low. Gin Rummy's player keeps his hand at the bottom, and the low box lay
  // over it: his box stands in the middle as the other games' do.
  const bool low = (kind == gkRomme && cg.gs.menuGameKind != gkGinRummy) || kind == gkCanasta;
  shell().showResult(text, kind == gkPoker ? 1 : 0, low ? -77 : -78);
}

void TCG::scoreDialogPressed() {
  TShellHooks& sh = shell();
  sh.hideScoreDialog();
  if (!gs.matchEnded) {
    setPlayState(1);
    newGame(gs.menuGameKind, 1, false);
    return;
  }
  sh.showGameResult();
  if (netPlay().active()) return;
  std::string text;
  highscoreEntry(text);
  if (!text.empty()) {
    sh.playEffect(18);
    sh.congratulate(sh.fragment(kt::cp("f_dialog_glückwunsch")), text);
  }
}

void TCG::setPlayState(uint8_t state) {
  playState = state;
  shell().gameBarForPlayState(state);
  // Tolb's last trick may still be fading out: the in-game bar goes with the game.
  if (state == 2 && gameKind() == gkTolb) {
    TGameModule* m = gameModule(gkTolb);
    if (m && m->tolbLastTrickFade && m->tolbLastTrickFade() > 0) shell().showIngameBar(false);
    // A question about the game that has just ended no longer waits for an answer.
    shell().answerTolbMessage();
  }
}

void TCG::readLimitChoice(int32_t& roundsLimit, int32_t& pointsLimit, int kind, int element) {
  if (shell().limitOwnerChecked(kind, element)) pointsLimit = 0;
  else roundsLimit = 99999;
}

int TCG::pickSeat() {
  if (gameKind() != gkOldMaid) return 1;
  TGameModule* m = gameModule(gkOldMaid);
  if (m && m->questions.oldmaidChoosing && m->questions.oldmaidChoosing()) {
    const int chosen = m->oldmaidChosenSeat ? m->oldmaidChosenSeat() : 0;
    return chosen > 0 ? chosen : 1;
  }
  for (int seat = playerCount; seat > 2; --seat)
    if (coreServices().piles.count(seat) > 0) return seat;
  return 2;
}

bool TCG::isPickSeat(int seat) {
  if (gameKind() == gkOldMaid) return seat >= 2 && seat <= playerCount;
  return seat == pickSeat();
}
