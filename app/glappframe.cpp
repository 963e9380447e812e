// Tglapp.main: the application's work for one frame, as numbered steps.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/fileactions.h"
#include "app/glapp.h"
#include "app/ingameactions.h"
#include "app/shellhelpers.h"
#include "core/cardhooks.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "games/poker/pokermodel.h"
#include "platform/text.h"

TTopMessage Tglapp::topMessage() {
  const int32_t box = dialogs.ids.messageDialog;
  if (!box || svc.topDialog() != box) return TTopMessage::none;
  const std::string title = svc.getCaption(box, 1);
  if (title == kt::cp("Ungültige Karte")) return TTopMessage::invalidCard;
  if (title == "Schenken") return TTopMessage::tolbGiveAway;
  if (title == "Automatisch fertigspielen") return TTopMessage::tolbAutoFinish;
  return TTopMessage::none;
}

void Tglapp::main(bool modal) {
  TGameView g = svc.view();
  const bool playing = g.playState != 0;
  const bool tolb = g.gameKind == gkTolb;
  const bool net = netActive(svc);
  // Elements whose dialog has not been built yet are left alone.
  const auto visible = [this](int32_t d, int32_t e, bool v) {
    if (d && e) svc.setVisible(d, e, v);
  };
  const auto visibleNow = [this](int32_t d, int32_t e, bool v) {
    if (d && e) svc.setVisibleNow(d, e, v);
  };
  const auto shown = [this](int32_t d, bool v) {
    if (d) svc.setDialogShown(d, v);
  };

  // A window reshaped while cards flew: its table is laid out anew once
  // they have landed.
  if (tableRelayoutPending && g.cardsMoving == 0) relayoutTable();

  // Every frame, before the game moves.
  // 1.-3. Panels.
  // The developer panels follow the developer key Shift+4 while the
  // developer mode is on.
  fx.infoPanelOn = display.developerMode && input.devSwitch4 ? 1 : 0;
  shown(debugPanelDlg, fx.infoPanelOn != 0);
  shown(clusterPanelDlg, fx.infoPanelOn != 0 && g.gameKind == gkPoker);
  visible(ingameBarDlg, 1, true);
  const bool onTable = g.playState == 1 || g.playState == 2;
  shown(tolbSortMenuDlg,
        onTable && tolb && (g.phase == 1 || g.phase == 6 || g.phase == 7) && !g.tutorialRunning);
  // The sort column serves the hand: the score list covers it, and a click
  // on the column beside the list would change nothing the player sees.
  const bool scoreListUp = scoreListDlg && svc.isDialogShown(scoreListDlg);
  shown(rommeSortMenuDlg, onTable && (g.gameKind == gkMauMau || g.gameKind == gkRomme) &&
                              !g.tutorialRunning && !scoreListUp);
  if (pokerPanelDlg) svc.hideDialog(pokerPanelDlg);
  // 4. The bar picture and the credits pictures stay hidden.
  visibleNow(ingameBarDlg, ingameBarPicture, false);
  visible(ingameBarDlg, ingameBarPicture, false);
  if (ingameBarDlg && ingameBarPicture)
    svc.setElementX(ingameBarDlg, ingameBarPicture, static_cast<int32_t>(std::lround(6.0 / aspectFactor())));
  for (int32_t e : creditsPictures) visibleNow(creditsDlg, e, false);
  // 5.-6. Bar buttons.
  visible(ingameBarDlg, barChatId, net && playing);
  visible(ingameBarDlg, barNameId, playing);
  if (ingameBarDlg) {
    const int k = tolb ? 1 : 0;
    const auto place = [this](int32_t e, int y) {
      if (e) svc.setElementY(ingameBarDlg, e, y);
    };
    if (windowed) {
      place(barChatId, 39 * (k + 4) + 23);
      place(barNameId, 39 * (k + 5) + 23);
      place(barHelpId, 120);
    } else {
      place(barChatId, 39 * (k + 2) + 23);
      place(barNameId, 39 * (k + 3) + 23);
      place(barHelpId, 42);
    }
  }
  // 7. Enter in the two game lists counts as a double click.
  const int32_t top = svc.topDialog();
  svc.setSpecialKeyHandler(top != 0 && (top == lobbyDlg || top == lanGamesDlg));
  // The hint panel steps back while a file dialog or a message box is on top
  // and returns once they are closed, unless the game has put its hint away
  // meanwhile (the help button is back, the text gone) or ended. A loaded
  // game hides the load list but leaves it the top dialog: it covers nothing.
  if (helpPanelDlg) {
    const bool covered = top != 0 && (top == saveDlg || top == loadDlg || top == dialogs.ids.messageDialog) &&
                         svc.isDialogShown(top);
    if (covered && svc.isDialogShown(helpPanelDlg)) {
      shown(helpPanelDlg, false);
      hintSteppedBack_ = true;
    } else if (!covered && hintSteppedBack_) {
      hintSteppedBack_ = false;
      const std::string text = helpPanelTextId ? svc.getCaption(helpPanelDlg, helpPanelTextId) : std::string();
      const bool helpButton = ingameBarDlg && barHelpId && svc.isVisible(ingameBarDlg, barHelpId);
      if (playing && !helpButton && !text.empty() && text != "0") shown(helpPanelDlg, true);
    }
    // Under a box it is gone at once: fading out, its text showed through
    // the box's translucent panel (a deal's result over the hint).
    if (covered && !svc.isDialogShown(helpPanelDlg) && helpPanelDlg <= dialogs.model.count()) {
      TFXLFade& fade = dialog(helpPanelDlg).fade;
      fade.current = fade.target = 0;
      fade.mode = 0;
      fade.level = 0.0f;
    }
    dropFadedHintText(*this);
    if (g.playState == 1) {
      keepAnswerRowClearOfHand(*this);
      keepHintClearOfTable(*this);
    }
  }

  // 8. Landed moves reach the game only once no move is queued, newest first,
  // and never while the game is in the middle of its own step.
  TLandedMove m;
  while (!fx.holdLandedMoves && svc.moveCount() <= 0 && svc.takeNewestLanded(m))
    carddone(m.fromPile, m.toPile, m.fromIndex, m.toIndex, m.kind);

  // 9.-10. The game step; never during a modal wait.
  g = svc.view();
  if (fx.fastSimulation) {
    for (int i = 0; i < 100; ++i)
      if (!modal && svc.view().playState != 0) svc.step();
    svc.animtick();
  } else if (!modal && g.playState != 0) {
    svc.step();
  }
  if (!fx.animationPaused) svc.animtick();

  g = svc.view();
  // Tolb's bidding: each seat's plate keeps what it said last (its bid,
  // "Ja", "Passe") until the bidding is over. The bubble alone went after a
  // moment, often before the next seat had answered. A plate held past its
  // bubble goes with the bidding.
  if (ipanelDlg > 0) {
    static bool held[4] = {};
    const bool bidding = g.gameKind == gkTolb && g.phase == 6;
    for (int seat = 1; seat <= 3; ++seat) {
      const int32_t el = seatLabelIds[seat];
      if (el <= 0) continue;
      const bool bubble = cg.gs.bubbleState[seat] != 0;
      if (bidding) {
        const std::string said = svc.getCaption(ipanelDlg, el);
        if (said.empty() || said == "?") continue;
        visible(ipanelDlg, el, true);
        held[seat] = held[seat] || !bubble;
      } else if (held[seat]) {
        held[seat] = false;
        if (!bubble) visible(ipanelDlg, el, false);
      }
    }
  }
  // A game's standing line on the seats' plates (War's wars won): a seat's
  // spoken words stand while its bubble is up (the bubble is the plate), then
  // the line comes back. What either text reads tells nothing of which it is.
  if (const TGameModule* m = ipanelDlg > 0 && g.playState != 0 ? gameModule(g.gameKind) : nullptr; m && m->plateText) {
    for (int seat = 1; seat <= std::min<int>(playerCount, 10); ++seat) {
      const int32_t el = seatLabelIds[seat];
      if (el <= 0 || cg.gs.bubbleState[seat] != 0) continue;
      const std::string said = svc.getCaption(ipanelDlg, el);
      const std::string line = m->plateText(seat);
      if (line != said) svc.setCaption(ipanelDlg, el, line);
      visible(ipanelDlg, el, !line.empty());
    }
  }
  // 11. The network every frame: its sockets are read only here and inside waits.
  if (netActive(svc)) svc.netTick();
  // Every third frame: option-dialog upkeep.
  if (frameCounter % 3 == 0) {
    // 12. Tolb.
    if (g.gameKind == gkTolb) {
      if (frameCounter % 5 == 0 && tolbBockRamschDlg && svc.topDialog() == tolbBockRamschDlg) {
        const bool ok = !(ramschOnlyId && svc.isChecked(tolbBockRamschDlg, ramschOnlyId));
        for (int32_t e = 4; e <= 11; ++e) svc.setEnabled(tolbBockRamschDlg, e, ok);
        if (bockRoundsListId) {
          svc.setEnabled(tolbBockRamschDlg, bockRoundsListId - 2, ok);
          svc.setEnabled(tolbBockRamschDlg, bockRoundsListId, ok);
          svc.enableMembers(tolbBockRamschDlg, bockRoundsListId, ok);
          svc.setEnabled(tolbBockRamschDlg, bockRoundsListId - 1, ok);
        }
        if (ramschRoundsListId) {
          svc.setEnabled(tolbBockRamschDlg, ramschRoundsListId, ok);
          svc.enableMembers(tolbBockRamschDlg, ramschRoundsListId, ok);
        }
        if (ramschNoBidId) svc.setEnabled(tolbBockRamschDlg, ramschNoBidId, ok);
      }
      const int32_t d = optionsDlgIds[gkTolb];
      for (int i = 0; i < 2; ++i) {
        if (!d || !tolbNameEditIds[i] || !tolbRandomNameIds[i]) continue;
        const bool named =
            svc.isVisible(d, tolbRandomNameIds[i]) && !svc.isChecked(d, tolbRandomNameIds[i]);
        svc.setVisibleNow(d, tolbNameEditIds[i], named);
        // The element after the name field is the random box itself here:
        // hiding it with the field would leave neither to click.
        if (tolbNameEditIds[i] + 1 != tolbRandomNameIds[i]) svc.setVisibleNow(d, tolbNameEditIds[i] + 1, named);
      }
    }
    // The own edition's computer rows: a name field shows while its random
    // box is clear.
    if (voiceRowDialog > 0 && svc.topDialog() == voiceRowDialog)
      for (int seat = 2; seat <= 8; ++seat)
        if (opponentNameEditIds[seat] > 0 && opponentRandomNameIds[seat] > 0)
          svc.setVisibleNow(voiceRowDialog, opponentNameEditIds[seat],
                            svc.isVisible(voiceRowDialog, opponentRandomNameIds[seat]) &&
                                !svc.isChecked(voiceRowDialog, opponentRandomNameIds[seat]));
    // 13. Canasta's team play needs four or six players.
    const int32_t can = optionsDlgIds[gkCanasta];
    if (g.gameKind == gkCanasta && g.playState == 0 && can && svc.topDialog() == can && canastaOptTeams &&
        opponentCountLists[gkCanasta]) {
      const int entry = svc.getTopIndex(can, opponentCountLists[gkCanasta]);
      if (entry == 3 || entry == 5) {
        svc.setEnabled(can, canastaOptTeams, true);
      } else {
        svc.setEnabled(can, canastaOptTeams, false);
        svc.setChecked(can, canastaOptTeams, false);
      }
    }
    // 14.
    visible(gameMenuDlg, gameMenuSaveId, !g.tutorialRunning && !netActive(svc));
    // 15. Developer automatic play: games of a match follow one another unattended.
    if (g.gamesPlayed < g.matchGames && g.phase == 5 && fx.autoPlay) {
      if (noticeDlg && svc.isDialogShown(noticeDlg) && noticeTextLabel) svc.clickElement(noticeDlg, noticeTextLabel + 1);
      const int32_t box = dialogs.ids.messageDialog;
      if (box && svc.isDialogShown(box)) svc.clickElement(box, dialogs.ids.msgButtonCenter);
      if (scoreListDlg && svc.isDialogShown(scoreListDlg)) svc.clickElement(scoreListDlg, 2);
    }
  }

  // Every frame, after the game moved.
  g = svc.view();
  // 16.
  if (windowPanelDlg && windowPanelLabel) {
    svc.setCaption(windowPanelDlg, windowPanelLabel, "");
    svc.setVisible(windowPanelDlg, windowPanelLabel, false);
  }
  // 17.
  if (g.gameKind == gkSchnapsen) svc.schnapsenPonderStep();
  // 18. Concede (Tolb).
  {
    const int giveUp = svc.tolbGiveUpSeat();
    bool concede = g.playState == 1 && g.question == 58 && g.akspieler == 1 && !g.tutorialRunning &&
                   (giveUp == 0 || (svc.tolbGiveUpVote() && giveUp != 1 && giveUp != -1)) && !fastForwardOn &&
                   g.phase != 5 && g.tolbGameType != 12;
    if (concede && svc.netRow4DeclarerOnTurn()) concede = giveUp == 0 || giveUp == -1;
    if (concede) concede = svc.peersAtLeast(141, true);
    visible(ingameBarDlg, barConcedeId, concede);
  }
  // 19.
  visible(ingameBarDlg, barAutoFinishId, g.playState != 0 && !g.tutorialRunning && g.phase == 4 && !fastForwardOn);
  if (ingameBarDlg && barAutoFinishId) svc.setElementY(ingameBarDlg, barAutoFinishId, 513);
  if (ingameBarDlg && barConcedeId) svc.setElementY(ingameBarDlg, barConcedeId, 467);
  // 20.-21. The last trick.
  const bool lastTrick = g.playState == 1 && g.gameKind == gkTolb && pileAt(17).count == 6 && g.phase != 5 &&
                         g.stepState != 99 && !(scoreListDlg && svc.isDialogShown(scoreListDlg)) &&
                         !g.tutorialRunning;
  visible(ingameBarDlg, barLastTrickId, lastTrick);
  if (!lastTrick && lastTrickDlg && svc.isDialogShown(lastTrickDlg)) showIngameBar(svc, false);
  // 22.
  if (svc.tolbLastTrickFade() > 0 && ingameDlg && !svc.dialogFadeStarted(ingameDlg) && svc.topDialog() == ingameDlg)
    svc.setTopDialog(lastTrickDlg);
  // 23.
  const auto lastMenuElement = [&] {
    if (gameMenuDlg)
      visible(gameMenuDlg, svc.elementCount(gameMenuDlg), !netActive(svc) && !g.tutorialRunning);
  };
  lastMenuElement();
  // 24. Voice preview of seats 1 to 3.
  if (g.gameKind < 19) {
    const int32_t d = optionsDlgIds[g.gameKind];
    for (int seat = 1; seat <= 3; ++seat) {
      const int32_t list = voiceListIds[g.gameKind][seat - 1];
      if (d && list) svc.speakBid(seat, svc.getTopIndex(d, list) - 1, svc.topDialog() == d);
    }
  }
  lastMenuElement();
  // 25.
  if (g.gameKind != gkPoker) svc.updateseatpanels();
  shown(ipanelDlg, g.playState != 0);

  // Every 11th frame: the move time limit of a network Tolb game. The OK
  // button of the box shows the time left and is clicked when it runs out;
  // a yes/no box is answered no.
  if (frameCounter % 11 == 0 && g.playState != 0 && g.gameKind == gkTolb && netActive(svc) &&
      svc.moveTimerRunning()) {
    const TTopMessage kind = topMessage();
    const int32_t box = dialogs.ids.messageDialog, ok = dialogs.ids.msgButtonCenter, no = dialogs.ids.msgButtonRight;
    if (ok && (kind == TTopMessage::invalidCard || kind == TTopMessage::tolbGiveAway)) {
      const float left = svc.moveTimeLeft();
      if (svc.isVisible(box, ok)) {
        std::string caption = "OK  ";
        caption += static_cast<char>(24);
        caption += static_cast<char>(100 + std::lround(left * 100));
        svc.setCaption(box, ok, caption);
        if (left <= 0) svc.clickElement(box, ok);
      } else if (no && svc.isVisible(box, no) && left <= 0) {
        svc.clickElement(box, no);
      }
    }
  }
  // Every 20th frame: the lobby and the camera.
  if (frameCounter % 20 == 0) {
    if (svc.lobbyActive()) svc.lobbyTick();
    camRefresh();
  }

  // 28. No game: only the flying cards.
  g = svc.view();
  if (g.playState == 0) {
    svc.drawflyingcards();
    return;
  }
  // 29. Picking, less often when the frame rate is high.
  const float rate = fpsInfo.current;
  const int d = rate > 105 ? 4 : rate > 65 ? 3 : rate > 45 ? 2 : 1;
  svc.setAutoPlayOn(fx.autoPlay != 0);
  // A still frame would find what the last pick found, unless the frame that
  // changed the picture fell between two picks.
  if (!frameStill) pickPending = 1;
  if (svc.stepFrames() % d == 0 && pickPending) {
    performSelTests();
    pickPending = 0;
  }
  // 30. Developer read-outs.
  if (debugPanelDlg && svc.isDialogShown(debugPanelDlg)) {
    const auto line = [this](int i, const std::string& text) {
      if (debugLineIds[i - 1]) svc.setCaption(debugPanelDlg, debugLineIds[i - 1], text);
    };
    line(1, "FPS: " + std::to_string(static_cast<int>(rate)));
    line(2, "Selcard:  " + std::to_string(pickHover));
    line(3, "Ziehcard: " + std::to_string(pickCentrePile) + "." + std::to_string(pickCentreSlot));
    const uint8_t st = svc.aStatus();
    line(4, st == kStatusAnimation ? "aStatus: asAnimation" : st == kStatusNone ? "aStatus: asNone" : "TES: ");
    if (g.gameKind == gkTolb)
      line(5, "Info: " + std::to_string(g.gamesPlayed) + ">>" + std::to_string(g.gamesPlayed) + "<<");
  }
  if (g.gameKind == gkPoker && clusterPanelDlg && svc.isDialogShown(clusterPanelDlg)) {
    const TPokerModelLines l = pokerModelLines();
    if (clusterStateLabel) svc.setCaption(clusterPanelDlg, clusterStateLabel, l.state);
    if (clusterInLabel) svc.setCaption(clusterPanelDlg, clusterInLabel, l.in);
    if (clusterBrainLabel) svc.setCaption(clusterPanelDlg, clusterBrainLabel, l.brain);
  }
  if (fpsPanelDlg && fpsLineId && svc.isDialogShown(fpsPanelDlg))
    svc.setCaption(fpsPanelDlg, fpsLineId, "FPS: " + std::to_string(static_cast<int>(rate)));
  // 31.
  if (g.gameKind != gkPoker) svc.checkupdownmoves(modal);
  // 32.
  svc.addStepFrame();
  // 33. Drawing.
  if (frameStill) {
    // The window keeps the last picture.
  } else if (!fx.fastSimulation) {
    const int mode = fx.shadowsOn && fx.reflectionOn ? 5 : fx.reflectionOn ? 4 : fx.shadowsOn ? 2 : 0;
    svc.renderscene(mode, false);
  } else if (svc.isChipGame()) {
    svc.drawChips(7);
  }
}
