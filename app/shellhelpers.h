#pragma once
// Small routines several parts of the shell share: the Tolb bid stepping of
// the in-game dialog, the network-state tests, the last-trick dialog, leaving
// a network game, the display-text filter for card and poker words, enabling
// an options dialog, swapping two cards between hands, and the lookups in the
// per-game element-id tables.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cardtypes.h"

class TShellServices;

// The index into the Tolb bid-value list that the bid button offers.
extern int32_t shownBid;

void bidStep(TShellServices& s, int32_t step);
bool tolbBidStepOn(TShellServices& s);
bool tolbHoldStepOn(TShellServices& s);
bool netActive(TShellServices& s);
bool netBusy(TShellServices& s);
void showIngameBar(TShellServices& s, bool show);
// Ends a running modal wait (a waiting message box among them) by clearing
// the flag it runs on, the framework's `modalActive`; hides the in-game
// panels and closes the network game.
void leaveNetGame(TShellServices& s, uint8_t& modalActive);

// Replaces every occurrence of word (and an "n" right behind it) by the
// replacement; true when something was replaced.
bool replaceWord(std::string& text, std::string_view word, std::string_view replacement);
// Poker symbols and terms, or the German-suited card words.
std::string filtertext(std::string text, uint8_t gameKind, int32_t namingSet, bool pokerGermanTerms);

void endis(TShellServices& s, int32_t dialog);
// Swaps two cards (by rank and suit) between the hands of seats 1..playerCount.
void ktausch(int32_t playerCount, TCard cardA, TCard cardB);

bool isinga(int32_t id, const int32_t (&table)[19]);
int32_t getga(int32_t id, const int32_t (&table)[19]);

// The answer position (1..8) an element of the in-game dialog stands for; 0
// for an element that is no answer button.
int32_t answerPosition(int32_t element);
