#pragma once
// Dialog ids and the element ids other code compares against, kept as module
// globals as the dialogs are built. 0 means "not built"; the shell's helpers
// skip elements whose id is 0.
#include <cstdint>

#include "framework/services.h"  // lastTrickDlg, scoreListDlg, helpDlg

// First half of the creation order.
extern int32_t spareOptionsDlg, ingameBarDlg, fpsPanelDlg, ipanelDlg, helpPanelDlg, gameStartMenuDlg,
    highscoreDlg, tolbSortMenuDlg, tolbKontraDlg, tolbBockRamschDlg, tolbMoneyDlg,
    displayOptionsDlg, optionsMenuDlg, gameMenuDlg, mainMenuDlg, suitPanelDlg, ingameDlg, textPanelDlg,
    buttonPanelDlg, debugPanelDlg, saveDlg, loadDlg;
// Second half.
extern int32_t gameModeDlg, netGameDlg, netMenuDlg, netJoinDlg, chatPanelDlg, noticeDlg, lanGamesDlg,
    lobbyWaitDlg, lobbyDlg, netHostDlg, creditsDlg, pokerPanelDlg, rommeSortMenuDlg, clusterPanelDlg, extrasDlg,
    tutorialPanelDlg, tutorialDlg, windowPanelDlg;
// The framework's graphics dialog.
extern int32_t di_fxlgrafik;
// Options dialog of each game kind 0..18.
extern int32_t optionsDlgIds[19];

// Element ids the frame step and the controller use.
extern int32_t barHelpId, barLastTrickId, barChatId, barNameId, barAutoFinishId, barConcedeId, ingameBarPicture;
extern int32_t answerYesId, bidUpId, bidDownId;
// The in-game dialog's answer buttons, by the answer position they stand for.
extern int32_t answerContinueId, answerNoId, answerQueryId;
extern int32_t answerThreeIds[3], answerSuitIds[4], answerFiveIds[5], answerSixIds[6], answerGameTypeIds[7];
extern int32_t noticeTextLabel, windowPanelLabel;
extern int32_t ramschOnlyId, bockRoundsListId, ramschRoundsListId, ramschNoBidId;
extern int32_t tolbNameEditIds[2], tolbRandomNameIds[2];
extern int32_t canastaOptTeams;
extern int32_t opponentCountLists[19];
extern int32_t voiceListIds[19][3];  // per game: voice lists of seats 1, 2, 3
extern int32_t gameMenuSaveId;
extern int32_t netChatEditId, lobbyServerListId, lanGamesListId, lanJoinButtonId;
extern int32_t creditsPictures[3];
extern int32_t cardSizeListId, cardBackListId, cardPictureListId, roomListId, tableListId, cardSpeedListId,
    displayTimeListId, dealModeListId, speechListId, operatingAidListId, operatingAidCheckId, autoHintsCheckId,
    viewListId, directionListId;
extern int32_t rommeOptSortBy, pokerOptEnglishTerms;
extern int32_t maumauSpecialCardListIds[5];
extern int32_t pokerGermanTerms;
// Developer read-outs: lines 1..5 of the info panel and the frame-rate line.
extern int32_t debugLineIds[5], fpsLineId;  // the poker option "German terms" as read by filtertext

// Resets every id to 0 (tests, and before a build).
void clearDialogIds();
