/*
 * Holds the dialog numbers and a further set of element ids, and offers the one reset that covers
 * them together with the ids of the two other modules. The reset zeroes single ids through a list
 * of pointers, then arrays one by one, and finally hands over to the other modules' own clear
 * functions. Code that discards the dialogs needs to call only this one; calling just the element
 * reset would leave the dialog numbers here pointing at the old set.
 */
#include "app/dialogids.h"

#include "app/dialogelements.h"
#include "app/secondhalfoptions.h"

#include <algorithm>
#include <iterator>

int32_t spareOptionsDlg, ingameBarDlg, fpsPanelDlg, ipanelDlg, helpPanelDlg, gameStartMenuDlg, highscoreDlg,
    tolbSortMenuDlg, tolbKontraDlg, tolbBockRamschDlg, tolbMoneyDlg, displayOptionsDlg, optionsMenuDlg,
    gameMenuDlg, mainMenuDlg, suitPanelDlg, ingameDlg, textPanelDlg, buttonPanelDlg, debugPanelDlg, saveDlg,
    loadDlg;
int32_t gameModeDlg, netGameDlg, netMenuDlg, netJoinDlg, chatPanelDlg, noticeDlg, lanGamesDlg, lobbyWaitDlg,
    lobbyDlg, netHostDlg, creditsDlg, pokerPanelDlg, rommeSortMenuDlg, clusterPanelDlg, extrasDlg,
    tutorialPanelDlg, tutorialDlg, windowPanelDlg;
int32_t di_fxlgrafik;
// One options dialog per game kind, on the same 0..18 index as the per-game element arrays.
int32_t optionsDlgIds[19];

int32_t barHelpId, barLastTrickId, barChatId, barNameId, barAutoFinishId, barConcedeId, ingameBarPicture;
int32_t answerYesId, bidUpId, bidDownId;
int32_t answerContinueId, answerNoId, answerQueryId;
int32_t answerThreeIds[3], answerSuitIds[4], answerFiveIds[5], answerSixIds[6], answerGameTypeIds[7];
int32_t noticeTextLabel, windowPanelLabel;
int32_t ramschOnlyId, bockRoundsListId, ramschRoundsListId, ramschNoBidId;
int32_t tolbNameEditIds[2], tolbRandomNameIds[2];
int32_t canastaOptTeams;
int32_t opponentCountLists[19];
// Three voice lists for each of the 19 game kinds, with the game kind as the first index.
int32_t voiceListIds[19][3];
int32_t gameMenuSaveId;
int32_t netChatEditId, lobbyServerListId, lanGamesListId, lanJoinButtonId;
int32_t creditsPictures[3];
int32_t cardSizeListId, cardBackListId, cardPictureListId, roomListId, tableListId, cardSpeedListId,
    displayTimeListId, dealModeListId, speechListId, operatingAidListId, operatingAidCheckId, autoHintsCheckId,
    viewListId, directionListId;
int32_t rommeOptSortBy, pokerOptEnglishTerms;
int32_t maumauSpecialCardListIds[5];
int32_t pokerGermanTerms;
int32_t debugLineIds[5], fpsLineId;

// The braced list works only for single int32_t variables, as a pointer to an array has another
// type; arrays need their own fill below. The list also clears helpDlg, scoreListDlg and
// lastTrickDlg, which are not defined beside the others here. A new id has to be entered by hand,
// or it keeps its old number after a reset. Running this twice does no harm.
void clearDialogIds() {
  for (int32_t* p : {&spareOptionsDlg, &ingameBarDlg, &fpsPanelDlg, &ipanelDlg, &helpPanelDlg, &gameStartMenuDlg,
                     &highscoreDlg, &helpDlg, &tolbSortMenuDlg, &tolbKontraDlg, &tolbBockRamschDlg, &tolbMoneyDlg,
                     &displayOptionsDlg, &optionsMenuDlg, &gameMenuDlg, &mainMenuDlg, &suitPanelDlg, &ingameDlg,
                     &textPanelDlg, &buttonPanelDlg, &debugPanelDlg, &saveDlg, &loadDlg, &scoreListDlg,
                     &gameModeDlg, &netGameDlg, &netMenuDlg, &netJoinDlg, &chatPanelDlg, &noticeDlg, &lanGamesDlg,
                     &lobbyWaitDlg, &lobbyDlg, &netHostDlg, &creditsDlg, &pokerPanelDlg, &rommeSortMenuDlg,
                     &clusterPanelDlg, &extrasDlg, &tutorialPanelDlg, &tutorialDlg, &lastTrickDlg, &windowPanelDlg,
                     &di_fxlgrafik, &barHelpId, &barLastTrickId, &barChatId, &barNameId, &barAutoFinishId,
                     &barConcedeId, &ingameBarPicture, &answerYesId, &bidUpId, &bidDownId, &answerContinueId, &answerNoId,
                     &answerQueryId, &noticeTextLabel,
                     &windowPanelLabel, &ramschOnlyId, &bockRoundsListId, &ramschRoundsListId, &ramschNoBidId,
                     &canastaOptTeams, &gameMenuSaveId, &netChatEditId, &lobbyServerListId, &lanGamesListId,
                     &lanJoinButtonId, &cardSizeListId, &cardBackListId, &cardPictureListId, &roomListId,
                     &tableListId, &cardSpeedListId, &displayTimeListId, &dealModeListId, &speechListId,
                     &operatingAidListId, &operatingAidCheckId, &autoHintsCheckId, &viewListId, &directionListId,
                     &rommeOptSortBy, &pokerOptEnglishTerms, &pokerGermanTerms, &fpsLineId})
    *p = 0;
  // std::begin and std::end take the length from the array type, so resizing an array needs no
  // change here.
  std::fill(std::begin(optionsDlgIds), std::end(optionsDlgIds), 0);
  std::fill(std::begin(opponentCountLists), std::end(opponentCountLists), 0);
  std::fill(std::begin(tolbNameEditIds), std::end(tolbNameEditIds), 0);
  std::fill(std::begin(tolbRandomNameIds), std::end(tolbRandomNameIds), 0);
  std::fill(std::begin(creditsPictures), std::end(creditsPictures), 0);
  std::fill(std::begin(maumauSpecialCardListIds), std::end(maumauSpecialCardListIds), 0);
  std::fill(std::begin(debugLineIds), std::end(debugLineIds), 0);
  std::fill(std::begin(answerThreeIds), std::end(answerThreeIds), 0);
  std::fill(std::begin(answerSuitIds), std::end(answerSuitIds), 0);
  std::fill(std::begin(answerFiveIds), std::end(answerFiveIds), 0);
  std::fill(std::begin(answerSixIds), std::end(answerSixIds), 0);
  std::fill(std::begin(answerGameTypeIds), std::end(answerGameTypeIds), 0);
  // Goes row by row because the elements of a two-dimensional array are themselves arrays, which
  // cannot be assigned 0.
  for (auto& row : voiceListIds) std::fill(std::begin(row), std::end(row), 0);
  // This function writes none of the variables cleared above, so its place in the order does not
  // matter, but without the call the element ids would outlive their dialogs.
  clearDialogElementIds();
  clearSecondHalfOptionIds();
}
