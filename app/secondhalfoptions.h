#pragma once
// The options dialogs of Schnapsen, Sechsundsechzig, Blackjack, "17 und 4",
// Jass, Hearts, Go Fish, Old Maid, War and Gin Rummy: their construction (in
// the creation order that numbers the dialogs), the element ids the games'
// option readers address, and the pages those readers see.
#include <cstdint>

#include "app/dialogbuild.h"

class TFXLDialogCalls;

// Element ids, 0 until built. Schnapsen and Sechsundsechzig share their
// element numbers: the Sechsundsechzig options are read with the Schnapsen ids.
extern int32_t schnapsenOptTarget, schnapsenOptPointsPerBummerl, schnapsenOptCloseTalon, schnapsenOptTrumpSwap;
extern int32_t sechsundsechzigOptTarget, sechsundsechzigOptPointsPerBummerl, sechsundsechzigOptCloseTalon,
    sechsundsechzigOptTrumpSwap;
extern int32_t blackjackOptDecks, blackjackOptStartMoney, blackjackOptCurrency, blackjackOptMinBet,
    blackjackOptMaxBet, blackjackOptSecondCard, blackjackOptSoft17, blackjackOptShuffle, blackjackOptDouble,
    blackjackOptRounds;
extern int32_t siebzehnOptDecks, siebzehnOptStartMoney, siebzehnOptCurrency, siebzehnOptMinBet, siebzehnOptMaxBet,
    siebzehnOptDealerChange, siebzehnOptTwoAces, siebzehnOptShuffle, siebzehnOptRounds;
extern int32_t jassOptRounds, jassOptTarget, jassOptWeis, jassOptStoeck, jassOptOrder, jassOptObenabe,
    jassOptUndenufe, jassOptSlalom;
extern int32_t heartsOptRounds, heartsOptTarget, heartsOptShootSun;
extern int32_t gofishOptRounds, gofishOptTarget, gofishOptHandSize, gofishOptPairs, gofishOptPool, gofishOptEmptyHand;
extern int32_t oldmaidOptRounds, oldmaidOptTarget, oldmaidOptSuitPairs, oldmaidOptMaidCard, oldmaidOptDrawFrom;
extern int32_t warOptRounds, warOptTarget, warOptJokerWar, warOptWin3, warOptWin6, warOptWin9, warOptWinAll;
extern int32_t ginOptRounds, ginOptTarget, ginOptSortBy, ginOptOklahoma, ginOptLayOffKnock, ginOptLayOffGin;
void clearSecondHalfOptionIds();

// Schnapsen, Blackjack, "17 und 4", Sechsundsechzig and Jass, in this order.
void buildTrickAndChipOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks);
// Hearts, Go Fish, Old Maid, War and Gin Rummy, in this order.
void buildFamilyGameOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks);

// The money texts of the stake lists of Blackjack (variant false) or
// "17 und 4", in the currency the page has chosen; refilled when a page opens.
void fillStakeLists(TFXLDialogCalls& ui, bool variant, const TDialogBuildHooks& hooks);

// Copies a game's options dialog into the page its options reader sees
// (kinds without a page here change nothing). Runs before a game starts.
void readSecondHalfOptionPage(TFXLDialogCalls& ui, int kind);
// Points Blackjack's and "17 und 4"'s readers at their dialogs (nullptr
// points them back at their stand-in pages).
void bindBlackjackPages(TFXLDialogCalls* ui);

// What a click in one of these options dialogs changes in the dialog itself
// (the games' option-change hooks): Jass's counting order follows Weis and
// Stöck, Go Fish's hand size fits six players and its pool box stays hidden,
// the stake lists follow the currency. Element 0: the dialog opens.
void secondHalfOptionsChanged(TFXLDialogCalls& ui, int game, int32_t element, const TDialogBuildHooks& hooks);
