#pragma once
// Tolb's answers to the table scene, the main form and the game core while
// cards are picked, laid out and drawn, the deck, the info panel's Tolb
// content and the computer seats' remarks after a trick or a Kontra.
#include <functional>

#include "core/cardtypes.h"

// Piles Tolb uses besides the hands 1..3.
constexpr int kTolbWidowPile = 11;
constexpr int kTolbTrickPile = 12;
constexpr int kTolbLastTrickPile = 17;
constexpr int kTolbCardButtons = 54;

// Rule hooks.
bool tolbLegalCard(TCard card);
bool tolbMayPlayOn(TCard card, TCard led);
bool tolbAnyCardSelectable();
bool tolbHandOpen(int seat, bool showOwn);
float tolbTrickLayerStep();
float tolbLastTrickFade();
// Deck: pile 11 gets the 32 cards, shuffled.
void tolbBuildDeck();
// A shuffled deck dealt without card flights: ten cards to each seat's pile,
// the last two to the widow on pile 11 (the tools' and benchmarks' deals).
void tolbDealAtOnce();
// Registers Tolb's answers to the card layer (trumps, the trick, card points, phase).
void tolbInstallCardHooks();

// Placement of the trick and last-trick cards.
void tolbPlaceTrickCards();

// The info panel as Tolb drives it. Pictures: 0 the standard seat picture,
// otherwise a game type (1..4 suits, 10 Null, 11 Grand, 12 Ramsch).
struct TTolbPanel {
  std::function<void(bool shown)> showPanel;
  std::function<void()> hideGameButtons;             // the eight game buttons: hidden, enabled
  // The two markers may be left empty where no panel shows them (self-play).
  std::function<void(int gameType)> showTypeMarker;  // 0: no marker
  std::function<void(int seat, int picture, bool visible)> seatMarker;
  std::function<void(int slot, bool visible)> cardButton;  // at once, without fade
  std::function<void(bool visible)> allCardButtons;        // buttons 1..kTolbCardButtons, as cardButton
  std::function<void(int seat)> clearBidLabel;
  std::function<void()> redraw;
};
TTolbPanel& tolbPanel();
void resetTolbPanel();

void tolbShowGameType();
void tolbUpdatePanel();
void tolbHandButtons();
void tolbClearBidLabels();

// A computer seat's spoken remark: kind 1 the trick's winner, 2 another seat
// (value: the trick's Augen), 3 a doubling level (value: the level).
void tolbTrickRemark(int kind, int seat, int value);
