#pragma once
// Hearts for four seats: 52 cards, thirteen each, no trump. Before each hand
// every seat passes three cards to the left, the right, across or not at all
// (by the hand's number); the two of clubs leads; suit must be followed;
// every heart counts 1 and the queen of spades 13. A seat taking all 26
// ("Durchmarsch") scores 0 and the others 26; with the Sonne rule a seat
// taking every card scores 0 and the others 52. The lowest total wins.
#include <cstdint>
#include <memory>
#include <string>
#include <functional>

#include "core/cardtypes.h"
#include "core/gamestate.h"
#include "games/hearts/heartsstate.h"

struct TGameResult;
class TAbstractCardAIImpl;

// Piles: 1..4 hands, seat + 6 the passed cards and then the won tricks, 11
// the deck, 12 the trick; the shadow piles -1..-4 show copies of each
// seat's penalty cards at the end of a hand.
constexpr int kHeartsDeck = 11;
constexpr int kHeartsTrick = 12;
inline int heartsTrickPile(int seat) { return seat + 6; }

// Questions and answers.
constexpr int kHeartsPassLeftQuestion = 114, kHeartsPassRightQuestion = 115, kHeartsPassQuestion = 116;
constexpr int kHeartsCardQuestion = 117, kHeartsFirstCardQuestion = 118;
constexpr int kHeartsPassAnswer = 116;

struct THeartsOptionsPage {
  bool roundsChecked = false;         // the "Rundenzahl" box; else "Bis Punktzahl"
  std::string roundsText = "10 Runden";
  std::string pointsText = "100 Punkte";
  bool sonne = false;                 // 'Mit Sonderregel "Die Sonne abschießen"'
};
THeartsOptionsPage& heartsOptionsPage();

THeartsRegion& heartsRegion();

constexpr TCard kTwoOfClubs{9, 1, 0};
constexpr TCard kQueenOfSpades{5, 2, 0};

// Rank value Two 2 .. Ace 14 (the computer players' scale).
int heartsRank(TCard card);
int heartsPenalty(TCard card);
int heartsPenaltyPoints(const THand& cards);
void heartsCardOrder();
// The info panel after every main step and when the view is set up.
void heartsUpdatePanel();
int32_t heartsParseLimit(const std::string& text);
int heartsNextSeat(int steps);
int heartsPrevSeat(int steps);
// The hand's passing offset by games played: -1 left, 1 right, 2 across, 0 none.
int heartsPassOffsetFor(int32_t gamesPlayed);

// Legal cards of `seat` at trick position `position` from its hand, the trick
// so far and whether hearts are broken. The hand is not re-sorted.
void heartsLegalFrom(const THand& hand, const THand& trick, int position, bool broken, THand& out);
// The same for the table as it lies: sorts the seat's pile for display first.
void heartsLegalList(int seat, int position, THand& out);
bool heartsFollowsSuit(TCard card, TCard led);
// Why the seat on turn may not play `card` as the table lies (the rule it
// breaks, in the player's words); empty when the card is allowed.
std::string heartsRefusedCardText(TCard card);
int heartsTrickWinner(const THand& trick);  // the winning card's nr (its seat)

int heartsSonne();
int heartsDurchmarsch();
int32_t heartsHandPoints(int seat);
std::string heartsPointsText(int seat);

void heartsNewGame(bool newMatch);
void heartsMainStep();
void heartsReadOptions();
// Seat 1's hand cards the player holds up, each with its hand slot.
THand heartsSelectedCards();
// The pass button is open for exactly three held-up cards.
void heartsCheckPassSelection();

void heartsBuildResult();
void heartsResultText(const TGameResult& result, std::string& text);
void heartsStatusLine(std::string& text);
bool heartsMatchOver();
void heartsHighscoreEntry(std::string& text);
bool heartsHandOpen(int pile);

std::unique_ptr<TAbstractCardAIImpl> heartsCreateAI();

void registerHeartsModule();

struct THeartsQuestionView {
  int passDirection = 1;                    // 1 left, 2 right, 3 across
  std::function<void()> checkPassSelection;  // after the pass question is built
};

bool heartsBuildQuestion(TQuestionBlock& q, int question, const THeartsQuestionView& view);
