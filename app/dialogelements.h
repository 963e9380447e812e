#pragma once
// Element ids of the application's dialogs that the controller, the games
// and the table scene address, kept as the dialogs are built (see
// app/dialogbuild.h). 0 means "not built"; textures not loaded are 0 too.
// The ids that older code already reads live in app/dialogids.h.
#include <cstdint>

// In-game bar, frame-rate, info and hint panels.
extern int32_t seatLabelIds[12], seatSubLabelIds[12], turnMarkerIds[12];  // seats 1..11
extern int32_t cardButtonIds[55];                                           // entries 0..54
// The info panel element that stands for hand slot `slot`; slots above 54
// share the last entry, slots below 0 the first.
int32_t cardelemid(int slot);
extern int32_t extraCardButtonId, seatPanelButtonIds[7];                    // seats 1..6
extern int32_t ipanelRoundPicIds[3], ipanelIconIds[6], ipanelFPicIds[4];    // 1-based
extern int32_t ipanelDividerId, ipanelTextLineId, ipanelMarkId;
extern int32_t turnMarkerTex, ipanelRoundTex[3], ipanelFTex[4], flyBackTex;
// The games' further panel marks (Jass's games without a trump suit, party,
// bidding, announcement levels, knock and pass, penalty and direction), by
// picture code 15..35: "f1" + code.
constexpr int kPanelMarkFirst = 15, kPanelMarkLast = 35;
extern int32_t ipanelMarkTex[kPanelMarkLast - kPanelMarkFirst + 1];
extern int32_t tableHighlightTex, roomHighlightTex, cardHighlightTex;
extern int32_t helpPanelTextId, helpPanelCloseId;
// Badge pictures beside the turn markers: by TBadgePicture, the suits 1..4
// of a declaration, and the mark of a party still open.
extern int32_t badgeTex[6], badgeSuitTex[5], badgeMarkTex;

// Game start menu, help dialog, Tolb sort menu.
struct TMenuButtonLayout {
  int32_t x, firstY, rowStep, width, height;
  int32_t rowY(int32_t row) const { return firstY + rowStep * row; }
};
extern TMenuButtonLayout menuButtonLayout;
extern int32_t startMenuBackId, startMenuNewGameId, startMenuLoadId, startMenuOptionsId, startMenuExtrasId,
    startMenuTitleId, startMenuSubtitleId;
extern int32_t helpContentsListId, helpSearchEditId, helpSearchButtonId, helpNewSearchId, helpResultListId,
    helpTabFrameIds[2], helpTextListId, helpFullTextListId;
extern int32_t tolbSortButtonIds[5], tolbSortGrandId, tolbSortNullId;  // suits 1..4

// Tolb options and its sub-dialogs.
extern int32_t tolbKontraOptId, tolbBockOptId, tolbMoneyOptId;
extern int32_t jackPushId, virginAnnounceId, grandHandAllowedId, durchmarschId, widowMostPointsId,
    widowLastTrickId;
extern int32_t tolbPlayerBlockFirstId, tolbPlayerBlockLastId;
extern int32_t tolbGlyphListIds[2], tolbRiskListIds[2], tolbSkillListIds[2];

// The options-dialog layout, per game kind 0..18.
extern int32_t roundsCheckIds[19], roundsListIds[19], pointsCheckIds[19], pointsListIds[19];
extern int32_t tabFrameIds[19], nameEditIds[19], skillListIds[19], playerCountListIds[19], glyphListIds[19];
extern int32_t tabBackIds[19], tabGeneralIds[19], tabRulesIds[19], tabThirdIds[19];
// The page button of the own edition's computer rows (0 where there are none).
extern int32_t tabPlayersIds[19];
extern int32_t stdRulesButtonIds[19], resetButtonIds[19];

// Voice rows of the configured game's options dialog (seats 1..8).
extern int32_t ownVoiceListId, opponentVoiceListIds[9], opponentSkillListIds[9], opponentNameEditIds[9];
// Per computer seat, the "Zufällig" box in front of its name field.
extern int32_t opponentRandomNameIds[9];
extern int32_t voiceRowDialog;
extern uint8_t voiceRowGame;

// Menus and in-game panels.
extern int32_t optionsMenuGraphicsId, optionsMenuSoundId, optionsMenuDisplayId;
extern int32_t gameMenuEndId, gameMenuSettingsId, gameMenuHelpId, gameMenuScoreListId, gameMenuTitleId,
    gameMenuSubtitleId;
extern int32_t mainMenuGameButtons[19], mainMenuNoteId, mainMenuEndId, mainMenuPictureId;
extern int32_t suitButtonIds[4], answerIconIds[2], answerTextId, textPanelLineId, buttonPanelContinueId;
extern int32_t debugOutputId;
// The opponent model's panel.
extern int32_t clusterStateLabel, clusterInLabel, clusterBrainLabel;
extern int32_t clusterOnBtn, clusterOffBtn, clusterResetBtn, clusterPonBtn, clusterPoffBtn, clusterSaveBtn;

// Save, load and score list.
extern int32_t saveFileListId, saveNameEditId, saveOkId, saveDeleteId;
extern int32_t loadFileListId, loadOkId, loadDeleteId;
extern int32_t scoreSheetListId, scoreTotalsListId, scoreNoteId;
// The highscore dialog.
extern int32_t highscoreCaptionId, highscoreListId, highscoreListButtonIds[3], highscoreResetId;

// Second half.
extern int32_t creditsText, creditsLogo1, creditsLogo2, creditsLogo3;
extern int32_t rommeSortSuitBtn, rommeSortRankBtn;
extern int32_t extrasTutorialBtn, extrasHelpBtn, extrasHighscoreBtn, extrasCreditsBtn;
extern int32_t gameModeSingleBtn, gameModeTournamentBtn, gameModeNetBtn, gameModeInternetBtn;
extern int32_t tutorialBtn1, tutorialBtn2, tutorialBtn3, tutorialBtn4, tutorialBtn5;
extern int32_t tutTextLabel, tutNextButton, tutBackButton;
extern int32_t logoTex;

// Resets every id above to 0.
void clearDialogElementIds();
