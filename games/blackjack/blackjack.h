#pragma once
// Blackjack and its variant "17 und 4" (kind 11, run as Blackjack with the
// variant flag): a bank deals from a shoe to up to five players who bet
// chips against it. The rules, card and hand values, stake limits and seat
// stepping; the main step, results and computer players live in the other
// files of this folder.
//
// Piles: seat s plays from pile s, the dealer's hand is pile `dealer`, pile
// 11 is the shoe, pile 13 holds the shoe's cards for a moment while used
// cards go under it. Chip owner s is seat s's money, s + 8 its bet box, 7
// the bank.
#include <cstdint>
#include <string>

#include "core/cardtypes.h"
#include "games/blackjack/bjstate.h"

constexpr int kBjShoePile = 11;
constexpr int kBjAsidePile = 13;
constexpr int kBjBankOwner = 7;
constexpr int kBjNoLimit = 99999;
constexpr int32_t kBjUnlimitedStake = 2147483647;
constexpr int32_t kBjBankBrokeAt = 20000;  // a seat holding this much breaks the bank
constexpr int kBjFreshShoeAfter = 39;      // used cards under the shoe before a fresh one

// Phases (gs.phase) and answer codes.
constexpr uint8_t kBjPhaseStart = 0, kBjPhaseDeal = 1, kBjPhaseMoney = 2, kBjPhasePlay = 4, kBjPhaseStakes = 10;
constexpr int kBjAnswerDraw = 75, kBjAnswerStand = 37, kBjAnswerDouble = 109;
constexpr int kBjQuestionStake = 106, kBjQuestionPlay = 107;

TBlackjackState& bjState();
bool bjVariant();  // "17 und 4"
int bjDealerSeat();

// Card values: Blackjack 2..10 and the ace 11 (1 when aceLow); in 17 und 4
// Jack 2, Queen 3, King 4, Ten 10, Ace always 11.
int blackjackCardValue(TCard card, bool aceLow);
// Hand value of a pile: mode -1 the best value, 1 greedy (aces low once the
// sum would pass 21).
int blackjackHandValue(int pile, int mode);
bool blackjackNatural(int pile);
bool blackjackTwoAces(int pile);
bool blackjackAceSix(int pile);
// A soft hand: its best value counts an ace as 11 (Blackjack only).
bool blackjackSoftHand(int pile);

// Face-down cards: only a hand's second card can lie face down.
bool blackjackCardFaceUp(int seat, int index);
int blackjackLastOpenCard(int pile);

// Stake lists by choice 1..6; `variant` picks the 17 und 4 lists.
int32_t blackjackMinBet(int choice, bool variant, int32_t fallback);
int32_t blackjackMaxBet(int choice, bool variant, int32_t fallback);
// A stake made legal for the seat on turn, or -1 when it cannot pay the minimum.
int32_t blackjackClampBet(int32_t amount);
// Some player holds 20,000 units or more. Asking changes nothing.
bool blackjackBankBroke();
bool blackjackAllDone();
bool blackjackSeated(int seat);
int blackjackSeatedCount();
int blackjackNextSeat(int steps);
int blackjackPrevSeat(int steps);
bool blackjackCanDouble();

// The table: a seat's place on the ring (0 for the dealer and the shoe,
// negative left of the dealer), its angle in degrees, and a pile's home.
int blackjackSeatOffset(int seat);
float blackjackSeatAngle(int seat);
void blackjackLayoutTable(int pile);

// Hooks of the game core.
void blackjackNewGame(bool newMatch);
void blackjackMainStep();
void blackjackSetupView();
// The info panel after every main step and when the view is set up.
void blackjackUpdatePanel();
void blackjackBuildResult();
bool blackjackMatchOver();
void blackjackRankEliminated(bool final);
int blackjackActivePlayers();
void blackjackHighscoreEntry(std::string& out);
std::string blackjackHandText(int pile);
int blackjackLowestSkill();
std::string blackjackDealSummary();

// Registration (app/builtgames.cpp).
void registerBlackjackModule();
// The checks the headless driver runs after every frame (replacing any others of the kind).
void blackjackRegisterInvariants();

struct TQuestionBlock;

struct TBlackjackQuestionView {
  std::string stakeText;
  bool canDouble = false;
};

bool blackjackBuildQuestion(TQuestionBlock& q, int question, const TBlackjackQuestionView& view);
// Why a click on the table's cards makes no move: the deck deals by itself,
// the player asks for a card with the answer.
std::string blackjackRefusedClickText(int kind, int question);
