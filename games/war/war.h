#pragma once
// War ("Krieg"): the human (seat 1) against one computer seat. Both turn the
// top card of their hand; the higher card takes both, equal cards (or a joker
// on top) start a war of three cards face down and one face up. A game ends
// when a seat runs out of cards or has won the set number of wars; a game's
// points are the wars each seat won. There is nothing to choose: both seats
// answer the same question, which turns their card.
#include <cstdint>
#include <string>

#include "core/gamestate.h"
#include "games/war/warstate.h"

struct TGameResult;

// Piles of seat s (1, 2): hand s, won cards s + 6, war pile s + 14; 11 the deck.
constexpr int kWarDeck = 11;
inline int warWonPile(int seat) { return seat + 6; }
inline int warWarPile(int seat) { return seat + 14; }

// Questions: turn the top card (124); confirm a fought war before it is collected (37).
constexpr int kWarTurnQuestion = 124;
constexpr int kWarConfirmQuestion = 37;

// The options as the options page shows them; the dialog layer fills it
// before a new match, headless runs keep the defaults.
struct TWarOptionsPage {
  bool roundsChecked = true;           // "Rundenzahl" (else "Bis Punktzahl")
  std::string roundsText = "3 Runden";
  std::string pointsText = "Keine Grenze";
  bool jokers = false;                 // "Automatischer War bei einer Jokerkarte"
  bool win3 = true, win6 = false, win9 = false;  // "3 Wars" .. "9 Wars"
};
TWarOptionsPage& warOptionsPage();

TWarRegion& warRegion();

// Game hooks.
void warNewGame(bool newMatch);
void warSetupView();
void warMainStep();
// The info panel after every main step.
void warUpdatePanel();
void warReadOptions();
void warCardOrder();
int32_t warParseLimit(const std::string& text);
int warNextSeat(int steps);
int warPrevSeat(int steps);
int warDeckSize();

// The comparisons of a round.
int warRoundWinner();
bool warCardsEqual(int pileA, int pileB);
bool warIsWar();
int warGameOverSeat();

// Results and texts.
void warBuildResult();
void warResultText(const TGameResult& result, std::string& text);
void warStatusLine(std::string& text);
bool warMatchOver();
void warHighscoreEntry(std::string& text);
void warPanelText(int seat, std::string& text);
// What the round's winner says on his plate: a fought war, or a plain round.
std::string warRoundPlate(bool fought);
std::string warDealSummary();

// Table hooks.
void warLayoutTable(int pile, int slot);
uint8_t warCardFaceUp(int pile, int slot);
void warRegisterTableHooks();

void registerWarModule();

bool warBuildQuestion(TQuestionBlock& q, int question);
// Why a click on a pile makes no move (TGameModule.refusedClickText): the
// seat's own card is turned by the answer. A slot past the own pile's count
// is the other seat's pile.
std::string warRefusedClickText(int kind, int slot);
