/*
 * Gives storage to the element and texture numbers that the header declares, so that code which
 * builds dialogs and code which later addresses their elements can share them as plain globals.
 * They start at 0 because globals without an initializer are zeroed before any code runs, and 0
 * stands for "not built". A reset puts that state back in one call, so ids have to be read again
 * after a rebuild instead of being kept in copies. The button layout is the exception: it holds
 * measurements, not ids, and survives a reset.
 */
#include "app/dialogelements.h"

#include <cstring>

// Twelve entries let seats 1 to 11 index directly without subtracting 1; entry 0 belongs to no
// seat but is cleared with the rest.
int32_t seatLabelIds[12];
int32_t seatSubLabelIds[12];
int32_t turnMarkerIds[12];
int32_t cardButtonIds[55];
int32_t extraCardButtonId;
int32_t seatPanelButtonIds[7];
// These three arrays count from 1, so the usable entries are one fewer than the size: 1..2 here,
// 1..5 for the icons and 1..3 for the F pictures.
int32_t ipanelRoundPicIds[3];
int32_t ipanelIconIds[6];
int32_t ipanelFPicIds[4];
int32_t ipanelDividerId, ipanelTextLineId;
int32_t ipanelMarkId;
// A texture number, not an element id. The reset only forgets such numbers and releases no
// texture.
int32_t turnMarkerTex;
int32_t ipanelRoundTex[3];
int32_t ipanelFTex[4];
// Holds 35 - 15 + 1 = 21 entries, so a picture code must have kPanelMarkFirst subtracted before it
// indexes here: code 15 is entry 0, code 35 is entry 20.
int32_t ipanelMarkTex[kPanelMarkLast - kPanelMarkFirst + 1];
int32_t badgeTex[6], badgeSuitTex[5], badgeMarkTex;
int32_t flyBackTex;
int32_t tableHighlightTex;
int32_t roomHighlightTex;
int32_t cardHighlightTex;
int32_t helpPanelTextId;
int32_t helpPanelCloseId;
// In the order x, firstY, rowStep, width, height. Row 2 starts at 60 + 50 * 2 = 160 and ends at
// 205, which leaves 5 units before row 3 at 210; a height above the row step would make
// neighbouring buttons overlap.
TMenuButtonLayout menuButtonLayout{52, 60, 50, 196, 45};
int32_t startMenuBackId;
int32_t startMenuNewGameId;
int32_t startMenuLoadId;
int32_t startMenuOptionsId;
int32_t startMenuExtrasId;
int32_t startMenuTitleId;
int32_t startMenuSubtitleId;
int32_t helpContentsListId;
int32_t helpSearchEditId;
int32_t helpSearchButtonId;
int32_t helpNewSearchId;
int32_t helpResultListId;
int32_t helpTabFrameIds[2];
int32_t helpTextListId;
int32_t helpFullTextListId;
int32_t tolbSortButtonIds[5];
int32_t tolbSortGrandId;
int32_t tolbSortNullId;
int32_t tolbKontraOptId;
int32_t tolbBockOptId;
int32_t tolbMoneyOptId;
int32_t jackPushId;
int32_t virginAnnounceId;
int32_t grandHandAllowedId;
int32_t durchmarschId;
int32_t widowMostPointsId;
int32_t widowLastTrickId;
int32_t tolbPlayerBlockFirstId;
int32_t tolbPlayerBlockLastId;
int32_t tolbGlyphListIds[2];
int32_t tolbRiskListIds[2];
int32_t tolbSkillListIds[2];
// From here to resetButtonIds the arrays are indexed by game kind 0..18, so entry 0 is a real
// game, unlike in the seat arrays. A new game kind needs all of them enlarged together.
int32_t roundsCheckIds[19];
int32_t roundsListIds[19];
int32_t pointsCheckIds[19];
int32_t pointsListIds[19];
int32_t tabFrameIds[19];
int32_t nameEditIds[19];
int32_t skillListIds[19];
int32_t playerCountListIds[19];
int32_t glyphListIds[19];
int32_t tabBackIds[19];
int32_t tabGeneralIds[19];
int32_t tabRulesIds[19];
int32_t tabThirdIds[19];
int32_t tabPlayersIds[19];
int32_t stdRulesButtonIds[19];
int32_t resetButtonIds[19];
int32_t ownVoiceListId;
// Nine entries so that seat 8 is still a valid index; entry 0 is no computer seat.
int32_t opponentVoiceListIds[9];
int32_t opponentSkillListIds[9];
int32_t opponentNameEditIds[9];
int32_t opponentRandomNameIds[9];
int32_t voiceRowDialog;
// A single byte, unlike the ids around it. After a reset it reads 0, which is also a valid game
// kind, so 0 here does not by itself mean that no rows exist.
uint8_t voiceRowGame;
int32_t optionsMenuGraphicsId;
int32_t optionsMenuSoundId;
int32_t optionsMenuDisplayId;
int32_t gameMenuEndId;
int32_t gameMenuSettingsId;
int32_t gameMenuHelpId;
int32_t gameMenuScoreListId;
int32_t gameMenuTitleId;
int32_t gameMenuSubtitleId;
int32_t mainMenuGameButtons[19];
int32_t mainMenuNoteId;
int32_t mainMenuEndId;
int32_t mainMenuPictureId;
int32_t suitButtonIds[4];
int32_t answerIconIds[2];
int32_t answerTextId;
int32_t textPanelLineId;
int32_t buttonPanelContinueId;
int32_t debugOutputId;
int32_t clusterStateLabel, clusterInLabel, clusterBrainLabel;
int32_t clusterOnBtn, clusterOffBtn, clusterResetBtn, clusterPonBtn, clusterPoffBtn, clusterSaveBtn;
int32_t saveFileListId;
int32_t saveNameEditId;
int32_t saveOkId;
int32_t saveDeleteId;
int32_t loadFileListId;
int32_t loadOkId;
int32_t loadDeleteId;
int32_t scoreSheetListId;
int32_t scoreTotalsListId;
int32_t scoreNoteId;
int32_t creditsText;
int32_t creditsLogo1;
int32_t creditsLogo2;
int32_t creditsLogo3;
int32_t rommeSortSuitBtn;
int32_t rommeSortRankBtn;
int32_t extrasTutorialBtn;
int32_t extrasHelpBtn;
int32_t extrasHighscoreBtn;
int32_t extrasCreditsBtn;
int32_t gameModeSingleBtn;
int32_t gameModeTournamentBtn;
int32_t gameModeNetBtn;
int32_t gameModeInternetBtn;
int32_t tutorialBtn1;
int32_t tutorialBtn2;
int32_t tutorialBtn3;
int32_t tutorialBtn4;
int32_t tutorialBtn5;
int32_t tutTextLabel;
int32_t tutNextButton;
int32_t tutBackButton;
int32_t logoTex;
int32_t highscoreCaptionId, highscoreListId, highscoreListButtonIds[3], highscoreResetId;

// Clamps the slot into 0..54 before indexing, so any int is accepted: -3 gives entry 0 and 60
// gives entry 54. Different slots can therefore return the same id, and before the panel is built
// the result is 0.
int32_t cardelemid(int slot) { return cardButtonIds[slot < 0 ? 0 : slot > 54 ? 54 : slot]; }

namespace {

// Zeroes ids and arrays of ids alike.
template <class... T>
void zero(T&... ids) {
  (std::memset(&ids, 0, sizeof ids), ...);
}

}  // namespace

// The helper takes its arguments by reference, so sizeof sees whole arrays: cardButtonIds clears
// 55 * 4 = 220 bytes, voiceRowGame just one. Writing raw zero bytes suits only plain integers like
// these. The list is kept by hand: an id left out still compiles but keeps its old number after a
// reset. menuButtonLayout must stay out, since nothing here would restore its values and every row
// would land at 0 with no size.
void clearDialogElementIds() {
  zero(seatLabelIds, seatSubLabelIds, turnMarkerIds, cardButtonIds, extraCardButtonId, seatPanelButtonIds,
       ipanelRoundPicIds, ipanelIconIds, ipanelFPicIds, ipanelDividerId, ipanelTextLineId, ipanelMarkId, turnMarkerTex,
       ipanelRoundTex, ipanelFTex, ipanelMarkTex, badgeTex, badgeSuitTex, badgeMarkTex, flyBackTex, tableHighlightTex,
       roomHighlightTex, cardHighlightTex, helpPanelTextId, helpPanelCloseId, startMenuBackId, startMenuNewGameId,
       startMenuLoadId, startMenuOptionsId, startMenuExtrasId, startMenuTitleId, startMenuSubtitleId,
       helpContentsListId, helpSearchEditId, helpSearchButtonId, helpNewSearchId, helpResultListId, helpTabFrameIds,
       helpTextListId, helpFullTextListId, tolbSortButtonIds, tolbSortGrandId, tolbSortNullId, tolbKontraOptId,
       tolbBockOptId, tolbMoneyOptId, jackPushId, virginAnnounceId, grandHandAllowedId, durchmarschId,
       widowMostPointsId, widowLastTrickId, tolbPlayerBlockFirstId, tolbPlayerBlockLastId, tolbGlyphListIds,
       tolbRiskListIds, tolbSkillListIds, roundsCheckIds, roundsListIds, pointsCheckIds, pointsListIds, tabFrameIds,
       nameEditIds, skillListIds, playerCountListIds, glyphListIds, tabBackIds, tabGeneralIds, tabRulesIds,
       tabThirdIds, tabPlayersIds, stdRulesButtonIds, resetButtonIds, ownVoiceListId, opponentVoiceListIds, opponentSkillListIds,
       opponentNameEditIds, opponentRandomNameIds, voiceRowDialog, voiceRowGame, optionsMenuGraphicsId, optionsMenuSoundId,
       optionsMenuDisplayId, gameMenuEndId, gameMenuSettingsId, gameMenuHelpId, gameMenuScoreListId, gameMenuTitleId,
       gameMenuSubtitleId, mainMenuGameButtons, mainMenuNoteId, mainMenuEndId, mainMenuPictureId, suitButtonIds,
       answerIconIds, answerTextId, textPanelLineId, buttonPanelContinueId, debugOutputId, saveFileListId,
       saveNameEditId, saveOkId, saveDeleteId, loadFileListId, loadOkId, loadDeleteId, scoreSheetListId,
       scoreTotalsListId, scoreNoteId, creditsText, creditsLogo1, creditsLogo2, creditsLogo3, rommeSortSuitBtn,
       rommeSortRankBtn, extrasTutorialBtn, extrasHelpBtn, extrasHighscoreBtn, extrasCreditsBtn, gameModeSingleBtn,
       gameModeTournamentBtn, gameModeNetBtn, gameModeInternetBtn, tutorialBtn1, tutorialBtn2, tutorialBtn3,
       tutorialBtn4, tutorialBtn5, tutTextLabel, tutNextButton, tutBackButton, logoTex, highscoreCaptionId,
       highscoreListId, highscoreResetId, highscoreListButtonIds, clusterStateLabel, clusterInLabel,
       clusterBrainLabel, clusterOnBtn, clusterOffBtn, clusterResetBtn, clusterPonBtn, clusterPoffBtn,
       clusterSaveBtn);
}
