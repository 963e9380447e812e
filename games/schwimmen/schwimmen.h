#pragma once
// Schwimmen for two to six seats: three cards in every hand and three face up
// on the table. In turn each seat exchanges one card or (when allowed) all
// three with the table, passes ("Schieben") or knocks ("Klopfen"). A hand is
// worth the best sum within one suit, 31 at most; after a knock every other
// seat has one more turn, and a hand of 31 ends the game at once ("Knack").
// Then the best hand scores a point (or the worst loses one).
#include <cstdint>
#include <string>

#include "core/cardtypes.h"
#include "core/gamestate.h"
#include "games/schwimmen/schwimmenstate.h"

struct TGameResult;

// Piles: 1..n hands, 11 the stock, 12 the table, 15 the gathering pile when
// the table is renewed, 16 the parking pile of a whole-hand exchange.
constexpr int kSchwimmenStock = 11;
constexpr int kSchwimmenTable = 12;
constexpr int kSchwimmenGather = 15;
constexpr int kSchwimmenPark = 16;

// Questions and answers.
constexpr int kSchwimmenDealerQuestion = 69;  // answers 69 "Neue Karten", 0 "Behalten"
constexpr int kSchwimmenTurnQuestion = 70;    // a card to give, 72 "Schieben", 71 "Klopfen"
constexpr int kSchwimmenTurnAllQuestion = 76; // as 70 with 77 "Alle tauschen"; kept as 70
constexpr int kSchwimmenTakeQuestion = 75;    // a table card to take
constexpr int kSchwimmenNewCards = 69, kSchwimmenKeep = 0, kSchwimmenKnock = 71, kSchwimmenPass = 72,
              kSchwimmenSwapAll = 77;

struct TSchwimmenOptionsPage {
  int players = 0;                    // opponents chosen on the page; 0 keeps the table's count
  int firstDealer = 1;                // 1 "Zufall", 2..7 "Spieler 1".."Spieler 6"
  bool threeOfAKind = true;           // "Mit 3er Pasch"
  bool swapAll = true;                // "Alle Karten tauschen erlaubt"
  bool positive = true;               // "Punkte-Wertung": "Positiv"
  std::string roundsText = "10 Runden";
  std::string pointsText = "Keine Grenze";
};
TSchwimmenOptionsPage& schwimmenOptionsPage();

TSchwimmenRegion& schwimmenRegion();

// Values in tenths of a point: 310 is 31, 305 is 30.5.
int schwimmenCardValue(TCard card);
int32_t schwimmenHandListValue(const THand& hand);
int32_t schwimmenHandValue(int pile);
std::string schwimmenValueText(int32_t value);
void schwimmenCardOrder();
// The info panel after every main step and when the view is set up.
void schwimmenUpdatePanel();
// The seat that knocked while the last round runs, else 0.
int schwimmenLastRoundKnocker();
// What the knocker's plate says until the hands are shown.
inline constexpr const char* kSchwimmenKnockedText = "Hat geklopft, letzte Runde";
int32_t schwimmenParseLimit(const std::string& text);
// -1 stands for the seat on turn.
int schwimmenNextSeat(int seat);
int schwimmenPrevSeat(int seat);

void schwimmenNewGame(bool newMatch);
void schwimmenMainStep();
void schwimmenReadOptions();
void schwimmenComment(int kind, int seat, int32_t value);

void schwimmenBuildResult();
void schwimmenResultText(const TGameResult& result, std::string& text);
void schwimmenStatusLine(std::string& text);
bool schwimmenMatchOver();
void schwimmenHighscoreEntry(std::string& text);
bool schwimmenHandOpen(int pile);
bool schwimmenBuildQuestion(TQuestionBlock& q, int question);
// Why a click that makes no move is turned away (TGameModule.refusedClickText).
std::string schwimmenRefusedClickText(int kind, int pile, int slot);

// The computer player.
void schwimmenComputerMove();
bool schwimmenStillToPlay(int seat);
bool schwimmenFindThirtyOne(TSchwimmenMove& move);
void schwimmenEvaluateSwaps(TSchwimmenMove& move);

void registerSchwimmenModule();
