#pragma once
// The options dialogs of Mau-Mau, Schwimmen, Rommé, Canasta, Doppelkopf,
// Schafkopf and Poker: their construction (in the creation order that
// numbers them), the element ids the games' options read, the reading of a
// dialog into its game's options page before a new match, and the reactions
// that keep a dialog consistent while the player changes it.
#include <cstdint>
#include <string_view>

#include "app/dialogbuild.h"

class TFXLDialogCalls;

// Mau-Mau.
extern int32_t maumauDealerListId, maumauDeckListId, maumauHandSizeListId, maumauScoringListId,
    maumauRoundsListId, maumauPointsListId, maumauStackDrawListId, maumauStackSkipListId, maumauJackOnJackId,
    maumauSortListId, maumauReshuffleId, maumauLastCardId;
// maumauSpecialCardListIds (app/dialogids.h) in dialog order: "2 Ziehen",
// "Aussetzen", "Richtungswechsel", "Nochmal ablegen", "Farbe wählen".

// Schwimmen.
extern int32_t schwimmenOptDealer, schwimmenOptScoring, schwimmenOptRounds, schwimmenOptTarget,
    schwimmenOptTriple, schwimmenOptSwapAll;

// Rommé (rommeOptSortBy in app/dialogids.h).
extern int32_t rommeOptDealer, rommeOptNextDealer, rommeOptDecks, rommeOptScoring, rommeOptRounds, rommeOptTarget,
    rommeOptJokerValue, rommeOptFirstMeld, rommeOptAroundCorner, rommeOptDoubleSuits, rommeOptLayOffOthers;

// Canasta (canastaOptTeams in app/dialogids.h).
extern int32_t canastaOptDealer, canastaOptNextDealer, canastaOptDecks, canastaOptRounds, canastaOptTarget,
    canastaOptHandSize, canastaOptDraw, canastaOptWildCanastas, canastaOptFrozenPile, canastaOptNoCanastaMinus,
    canastaOptRedThreesPlus, canastaOptJokerEdit, canastaOptGoOutBonus, canastaOptHandGoOutBonus,
    canastaOptRedThreeBonus, canastaOptFourRedThreesBonus, canastaOptMixedCanasta, canastaOptNaturalCanasta,
    canastaOptWildCanasta;

// Doppelkopf.
extern int32_t doppelkopfOptDealer, doppelkopfOptRounds, doppelkopfOptTarget, doppelkopfOptSecondDulle,
    doppelkopfOptFox, doppelkopfOptKarlchen, doppelkopfOptDoppelkopf, doppelkopfOptReKontra, doppelkopfOptNo90,
    doppelkopfOptNo60, doppelkopfOptNo30, doppelkopfOptSchwarz, doppelkopfOptSoloLead, doppelkopfOptJackQueenSolo;

// Schafkopf.
extern int32_t schafkopfOptDealer, schafkopfOptRounds, schafkopfOptTarget, schafkopfOptTout, schafkopfOptFarbgeier,
    schafkopfOptFarbwenz, schafkopfOptBettel, schafkopfOptSie, schafkopfOptKontra, schafkopfOptRe,
    schafkopfOptMoney, schafkopfOptRamsch, schafkopfOptOwnAce, schafkopfOptSoloValue, schafkopfOptLaufende;

// Poker (pokerOptEnglishTerms in app/dialogids.h).
extern int32_t pokerOptStartMoney, pokerOptBlinds, pokerOptBlindRaise, pokerOptCurrency, pokerOptShortNames,
    pokerOptFoldSpeed;

// Builders, each called at its place in the creation order.
void buildMauMauOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks);
void buildSchwimmenOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks);
void buildRommeOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks);
void buildCanastaOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks);
void buildDoppelkopfOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks);
void buildSchafkopfOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks);
void buildPokerOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks);

// Fills the options page of a game kind from its dialog; games without a
// dialog of this file are left alone. Called before a new match starts.
void readGameOptionsPage(TFXLDialogCalls& ui, int kind);

// Reloads an options dialog from the text of a default state file: the
// elements of page `mode` take the file's state (2 the standard rules, 3 the
// second reset) and the page shown stays shown, as the file was written
// with the first page up.
void reloadOptionsDialog(TFXLDialogCalls& ui, int32_t dialog, std::string_view text, int mode);

// True for the game kinds whose options dialog this file builds.
bool ownsOptionsDialog(int kind);

// The Crazy Eights preset, once at start-up after the language is set: the
// Mau-Mau cards "Farbe wählen" (the Eight) and "Nochmal ablegen" (none) with
// the Eight on Eight rule are fixed and no page shows them; Tolb's Bock and
// Ramsch box and its "Optionen" button stand on the rules page.
void makeAmericanSettings(TFXLDialogCalls& ui);

// A change in the options dialog of a game kind: element is the list or
// box that changed (0: the dialog is being opened), down that a list
// stepped down. Keeps the dialog consistent.
void gameOptionsChanged(TFXLDialogCalls& ui, int kind, int32_t element, bool down);
