#pragma once
// Texas Hold'em for two to six seats: seat 1 the human, the others computer
// players. Every seat's money is the value of its chips (chip owner = seat),
// the pot is owner 8 and the bank owner 7; bets go straight into the pot.
// Piles: seat s holds its two cards in pile s, pile 11 is the stock, pile 12
// the board.
#include <cstdint>
#include <string>
#include <functional>

#include "core/cardtypes.h"
#include "games/poker/pokerstate.h"

constexpr int kPokerStock = 11;
constexpr int kPokerBoard = 12;
constexpr int kPokerBank = 7;
constexpr int kPokerPot = 8;
constexpr int32_t kPokerNoLimitRaise = 1000000;
constexpr int32_t kPokerBlindsNever = 100000;

// Answer codes of the betting question 98.
constexpr int kPokerQuestion = 98;
constexpr int kAnsFold = 43, kAnsCheck = 42, kAnsCall = 99, kAnsRaise = 100, kAnsAllIn = 101;

// lastAction values.
enum : uint8_t {
  paBlind = 0, paCalled = 1, paAllIn = 2, paChecked = 3, paRaised = 4, paBet = 5, paFolded = 7,
  paHandOver = 8, paWinsUncontested = 9, paShowdown = 10, paNotActed = 11,
};

// Betting variants as the highscore tables number them.
enum TPokerVariant : int { pvNoLimit = 1, pvPotLimit = 2, pvSplitLimit = 3 };

TPokerState& pokerState();
TPokerVariant pokerVariant();
int pokerPlayers();  // playerCount within 1..6

// ---- Table and seats --------------------------------------------------------------------
int pokerNextSeat(int steps, bool inHandOnly, bool strict);
int pokerPrevSeat(int steps, bool inHandOnly, bool strict);
bool pokerInHand(int seat);
int pokerInHandCount();
bool pokerSeated(int seat);
int pokerSeatedCount();
int pokerAllInCount();
int pokerRaisersExcept(int seat);
bool pokerAllOthersAllIn(int seat);
int32_t pokerNextBlind();
void pokerNewDeck();
void pokerNewGame(bool newMatch);
void pokerReadOptions();
// The rules a tutorial runs with, whatever the player chose.
void pokerReadTutorialRules();
// The action words the player chose on his page (a loaded table keeps its own).
void pokerTermsFromPage();
void pokerSetupView();
void pokerRestoreView();

// ---- Betting and pots -------------------------------------------------------------------
void pokerCheckStakes();
bool pokerFewCanBet(bool oweOnly);
bool pokerRoundOver();
void pokerHandCards(int seat, THand64& out);
void pokerFindWinners(const uint8_t candidates[7]);
void pokerMarkWinners();
bool pokerSplitPot();
// The pot text at the end of a hand; with train it also files the hand's
// samples into the opponent model.
std::string pokerPotText(bool train = true);
// The largest amount the seat on turn may raise by, and the smallest.
void pokerTurnLimits(int seat);
// The pot's chips can pay every winner exactly (greedy, largest first).
bool pokerChipsCanPay();

// ---- The main step and results -----------------------------------------------------------
void pokerMainStep();
void pokerBuildResult();
bool pokerMatchOver();
void pokerRankEliminated(bool final);
int pokerActivePlayers();
int pokerLowestSkill();
void pokerHighscoreEntry(std::string& out);
std::string pokerScoreText(int32_t value);
std::string pokerDealSummary();

// ---- Remarks, pace, trace -----------------------------------------------------------------
bool pokerRemark(int kind, int seat, int chance);
bool pokerEndRemarks();
void pokerSay(int seat, const std::string& text);
void pokerAggression();
bool pokerFastForward();
float pokerFastFactor();
bool pokerGermanTerms();
void pokerTrace(const std::string& text);
const std::string& pokerTraceText();

// ---- Panel ----------------------------------------------------------------------------------
void pokerRefreshPanel();
std::string pokerPanelPotLine();
std::string pokerPanelStakeLine();
bool pokerShowsDown(int seat);
bool pokerHandOpen(int seat);
void pokerSlideShownHands();
bool pokerNoPileSliding();

// ---- Computer player ------------------------------------------------------------------------
int pokerSeatSkill(int seat);
void pokerComputerMove();

void registerPokerModule();
void pokerRegisterInvariants();

struct TQuestionBlock;

struct TPokerQuestionView {
  int32_t toCall = 0;       // highest stake minus the seat's stake
  int32_t chips = -1;       // the seat's money in front of it; -1 not known
  int32_t raiseAmount = 0;
  std::function<std::string(int word)> actionWord;
  std::function<std::string(int32_t amount)> moneyText;
  std::string potText;
};

bool pokerBuildQuestion(TQuestionBlock& q, int question, const TPokerQuestionView& view);
