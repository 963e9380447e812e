#pragma once
// Rommé and Gin Rummy (kind 14 runs as Rommé with the Gin flag): rules, meld
// search, main step, results and the computer player. Piles: 1..6 the seats'
// hands, 11 the stock, 12 the melds on the table (grouped by the meld
// container k12), 13 the discard pile.
#include <cstdint>
#include <string>

#include "core/cardtypes.h"
#include "core/gamestate.h"

struct TGameResult;

constexpr int kRommeStock = 11;
constexpr int kRommeMeldPile = 12;
constexpr int kRommeDiscard = 13;

// Answer codes of the questions this game asks.
constexpr int kAnswerLayOut = 79, kAnswerDone = 0, kAnswerKnock = 71, kAnswerStartOver = 83, kAnswerPass = 43,
              kAnswerUpcard = 78;

TRommeState& rommeState();
bool rommeGin();
int rommeSeatCount();

// ---- Rules -------------------------------------------------------------------
void rommeBuildDeck();
void rommeCardOrder();
// The human's sort choice during a game: by rank or by suit. A change takes
// the new card order and shows seat 1's hand in it at once.
void rommeSetSortMode(bool byRank);
int32_t rommeCardPoints(TCard card);
int32_t rommeHandPoints(const THand& hand);
int32_t rommePilePoints(int pile);
int32_t rommeMeldPoints(int seat);
int32_t rommeDeadwood(const THand& hand, bool full);
bool rommeIsJoker(TCard card);
int32_t getdif(TCard a, TCard b, bool first);
bool rommeSetHasDuplicate(const THand& cards);
bool rommeIsSetShape(const THand& cards);
bool rommeSameSuit(const THand& cards);
bool rommeIsRunShape(const THand& cards);
bool isset(const THand& cards, int player, bool strict, bool free);
void rommeArrangeSelection(const THand& selection, int seat, THand& out);
bool rommeRemainderAllowed(const THand& hand, const THand& cards);
bool rommeRemainderCountAllowed(int remaining);
// The seat held a copy of the card it took from the discard pile (cfdiscard.nr 1).
bool rommeTakenCardHasTwin();
bool rommeLegalCard(int seat, int position);
// Rommé: whether the card at the hand position may go onto the discard pile
// now, whatever the question: not the card just taken from it (unless the
// seat held a copy of it).
bool rommeMayDiscard(int seat, int position);
bool ginLegalDiscard(int seat, int position);
void rommeLegalDiscards(THand& out);
bool rommeLayOffAnyMeld();
int rommeRankAbove(int rank);
int rommeRankBelow(int rank);
int rommeNextSeat(int seat);
int rommePrevSeat(int seat);
bool rommeSeatHasMelds(int seat);

// Gin Rummy: the smallest deadwood the cards can keep when they form melds of
// their own (sets and runs, no jokers), exact for hands of up to 16 cards.
int32_t ginExactDeadwood(const THand& hand);
// The same after discarding the card at position (1-based), 0: none.
int32_t ginExactDeadwoodWithout(const THand& hand, int position);
// The melds of one partition that reaches that smallest deadwood, each a hand
// whose cards carry their hand positions.
int ginBestPartition(const THand& hand, THand* melds, int maxMelds);

// ---- Meld search ---------------------------------------------------------------
struct TRommeMoveElement {
  int16_t kind = 0;     // 0 a new meld, 1 a lay-off
  int16_t count = 0;    // cards
  TCard cards[20] = {}; // nr: hand position
  int16_t targetMeld = 0;  // lay-off: the meld
  uint8_t front = 0;       // lay-off: the card goes in front
  int32_t points = 0;
};
struct TRommeEntry {
  TRommeMoveElement elements[9];
  int32_t extraCount = 0;
  int32_t totalPoints = 0;
  int32_t totalCards = 0;
};
constexpr int kZugbufferSize = 200;
struct TZugbuffer {
  TRommeEntry entries[kZugbufferSize];
  int count = 0;
};
TZugbuffer& zugbuffer();
int32_t& rommeUrgency();
void rommeSearch(const THand& hand, int maxDepth);
void rommeSingleMoves(const THand& hand);
int rommeFitCard(const THand& meld, TCard card);
bool rommeMayLayOffCard(int meldOwner, TCard card);
void ginBestRemainder(int position);

// ---- Main step and results -------------------------------------------------------
void rommeNewGame(bool newMatch);
void rommeSetupView();
// The info panel after every main step and when the view is set up.
void rommeUpdatePanel();
// Gin Rummy: what the knocker's plate says while the knocked hand is laid
// out and laid off ("Ich klopfe!", or "Gin!" once its hand is empty); empty
// for every other seat and time.
std::string ginKnockPlate(int seat);
// Why the card at the position may not be thrown now, in the player's words
// (empty when it may): the card just taken from the discard pile in Rommé,
// one that leaves too much deadwood after Gin's knock.
std::string rommeRefusedDiscardText(int seat, int position);
// Why a click that makes no move is turned away (TGameModule.refusedClickText);
// asked at the click: in the lay-out questions it becomes the turn's note.
std::string rommeRefusedClickText(int kind, int pile, int slot);
void rommeMainStep();
void rommeUpdateSelection();
bool rommeHandOpen(int seat);
void rommeDefaultOptions(bool gin);
void rommeBuildResult();
void rommeResultText(const TGameResult& result, std::string& text);
void rommeStatusLine(std::string& text);
bool rommeMatchOver();
void rommeHighscoreEntry(std::string& text);
int32_t ginBonusPoints(int player, int kind);
std::string ginBonusName(int kind);
int32_t rommeParseLimit(const std::string& text);
std::string rommeDealSummary();

// ---- Computer player -----------------------------------------------------------
void rommeComputerMove();
void rommeApplyDecision(uint8_t kind, int a, int b);
int rommeChooseCombination(int urgency);
int rommeChooseDiscard(const THand& candidates);
float rommeCardChance(int suit, int rank, int notSuit, bool noJokers, int seat, int notSuit2);

void registerRommeModule();
