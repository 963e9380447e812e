#pragma once
// Schnapsen for two seats (Sechsundsechzig with the 24-card flag): tricks of
// two cards, the talon and the turned-up trump card, marriages, closing the
// talon and exchanging the trump Jack (Nine), 66 points win the hand; game
// points count down a Bummerl.
#include <cstdint>
#include <string>
#include <functional>

#include "core/cardtypes.h"
#include "core/gamestate.h"
#include "games/schnapsen/schnapsenstate.h"

struct TGameResult;

// Piles: 1, 2 the hands; 7, 8 the tricks won (seat + 6); 11 the talon; 12 the
// trick on the table; 13 the turned-up trump card.
constexpr int kSnpTalon = 11;
constexpr int kSnpTrick = 12;
constexpr int kSnpTrump = 13;
constexpr int snpWonPile(int seat) { return seat + 6; }

// The question on turn and its answers.
constexpr int kSnpQuestion = 103;
constexpr int kSnpClose = 104;
constexpr int kSnpExchange = 105;

struct TSchnapsenOptionsPage {
  std::string limitText = "1 Bummerl";   // "Bummerl/Partie": the list's first entry
  std::string pointsText = "7 Punkte";   // "Punkte/Bummerl"
  bool closing = true;                   // "Sperren des Talons (Zudrehen) erlaubt "
  bool exchange = true;                  // "Tauschen der Atout-Karte ... erlaubt  "
};
// The pages of Schnapsen and of Sechsundsechzig.
TSchnapsenOptionsPage& schnapsenOptionsPage(bool deck24);

TSchnapsenRegion& schnapsenRegion();

// Rules.
int32_t schnapsenCardPoints(int rank);
int32_t schnapsenPilePoints(int pile);
void schnapsenCardOrder();
// The info panel after every main step.
void schnapsenUpdatePanel();
void schnapsenBuildDeck();
int32_t schnapsenParseLimit(const std::string& text);
int schnapsenFindCard(const THand& hand, int test1, int value1, int test2, int value2, int combination);
bool schnapsenHasCard(const THand& hand, int test1, int value1, int test2, int value2, int combination);
int schnapsenExchangeCard(int seat);
int schnapsenExchangeRank();
// What a hand must play onto a led card under the strict rule: head the
// trick in the led suit, else follow it, else trump, else anything. Worked
// out once per hand so that each of its cards is then a single test.
enum class TSchnapsenFollow : uint8_t { head, follow, trump, any };
template <class Card, class Hand>
TSchnapsenFollow schnapsenFollowDuty(Card led, const Hand& hand, int trumpSuit) {
  bool higher = false, lower = false, trump = false;
  for (int i = 1; i <= hand.anz; ++i) {
    const auto& c = handAt(hand, i);
    if (c.f == led.f && c.t > led.t) higher = true;
    else if (c.f == led.f) lower = true;
    if (c.f == trumpSuit) trump = true;
  }
  if (higher) return TSchnapsenFollow::head;
  if (lower) return TSchnapsenFollow::follow;
  return trump ? TSchnapsenFollow::trump : TSchnapsenFollow::any;
}
template <class Card>
bool schnapsenMeetsDuty(TSchnapsenFollow duty, Card card, Card led, int trumpSuit) {
  switch (duty) {
    case TSchnapsenFollow::head: return card.f == led.f && card.t > led.t;
    case TSchnapsenFollow::follow: return card.f == led.f;
    case TSchnapsenFollow::trump: return card.f == trumpSuit;
    case TSchnapsenFollow::any: break;
  }
  return true;
}
// Whether a card may be played onto the led card from a hand (THand or
// THand25): with strict, follow suit and head the trick if possible, else trump.
template <class Card, class Hand>
bool schnapsenMayFollowIn(Card card, Card led, const Hand& hand, bool strict, int trumpSuit) {
  return !strict || schnapsenMeetsDuty(schnapsenFollowDuty(led, hand, trumpSuit), card, led, trumpSuit);
}
bool schnapsenMayFollow(TCard card, TCard led, const THand& hand, bool strict);
bool schnapsenFollows(TCard card, TCard led);
bool schnapsenLegalCard(TCard card);
// Why the seat on turn may not play `card` onto the trick (the strict rule
// and what it asks for); empty when the card is allowed.
std::string schnapsenRefusedCardText(TCard card);
// Why a click on the talon or the trump card under it makes no move
// (TGameModule.refusedClickText).
std::string schnapsenRefusedClickText(int kind, int pile);
// What the plate of the seat that closed the talon says until the hand is over.
inline constexpr const char* kSchnapsenClosedText = "Hat den Talon gesperrt";
bool schnapsenMayPlayOn(TCard card, TCard led);
int schnapsenTrickWinner(TCard led, TCard second, int secondSeat, int trumpSuit);
int schnapsenTableTrickWinner();
bool schnapsenUpdatePoints();
int32_t schnapsenPoints(int trickPile);
void schnapsenPointsText(int trickPile, std::string& text);
bool schnapsenCardFaceUp(int pile, int index);
int schnapsenNextSeat(int n);
int schnapsenPrevSeat(int n);
bool schnapsenMarriage(int mode, int suit);

void schnapsenReadOptions();
void schnapsenNewGame(bool newMatch);
void schnapsenSetupView();
void schnapsenMainStep();

// Results.
void schnapsenBuildResult();
bool schnapsenMatchOver(const TGameResult& result);
void schnapsenResultText(const TGameResult& result, std::string& text);
void schnapsenScoreTable(bool matchOver);
void schnapsenHighscoreEntry(std::string& text);
// Game points for a hand from the loser's points: 0 gives 3, 1..32 gives 2, else 1.
int schnapsenGamePoints(int32_t loserPoints);

// The computer player (the game-tree search).
void schnapsenComputerMove();
void schnapsenPonder(int slot, int seat);

void schnapsenRegisterTableHooks();
void registerSchnapsenModule();

// The hint chapter for a card to play once the talon is shut.
constexpr int kSchnapsenShutTalonHint = 109;

// What the play question reads of the talon; read only when asked.
struct TSchnapsenQuestionView {
  bool talonOpen = true;
  bool closingAllowed = false;
  bool exchangeAllowed = false;
  int exchangeCard = -1;    // slot of the exchangeable trump, -1 when not held
};

bool schnapsenBuildQuestion(TQuestionBlock& q, int question, const std::function<TSchnapsenQuestionView()>& view);
