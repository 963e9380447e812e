#pragma once
// Old Maid ("Schwarzer Peter") for two to six seats: the human in seat 1 and
// computer seats. The deck is the 52 cards without three queens (the queen of
// spades cannot be paired) or with one joker. Every seat lays down its pairs;
// then the seats in turn draw a card from the previous seat still holding
// cards and lay down the pair it completes. Whoever is left with the last
// card loses.
#include <cstdint>
#include <memory>
#include <string>

#include "core/gamestate.h"
#include "games/oldmaid/oldmaidstate.h"

struct TGameResult;
class TAbstractCardAIImpl;

// Piles: seat s plays from pile s, 11 the deck, 12 the table pile where a pair
// is laid first, s + 14 the pairs seat s has laid down.
constexpr int kOldMaidDeck = 11;
constexpr int kOldMaidTable = 12;
inline int oldmaidPairPile(int seat) { return seat + 14; }

// Questions: draw a card (122; 121 when the seat chooses whom to draw from),
// lay the pair found down (123).
constexpr int kOldMaidDrawQuestion = 122;
constexpr int kOldMaidChooseQuestion = 121;
constexpr int kOldMaidPairQuestion = 123;

struct TOldMaidOptionsPage {
  int players = 0;                     // opponents chosen on the page; 0 keeps the table's count
  bool roundsChecked = true;           // "Rundenzahl" (else "Bis Punktzahl")
  std::string roundsText = "3 Runden";
  std::string pointsText = "Keine Grenze";
  bool colourPairs = false;            // "Bei einem Paar müssen die Farben passen"
  int oldMaidCard = 1;                 // 1 "Pik Dame", 2 "Joker"
  int drawFrom = 1;                    // 1 "Rechtem Spieler", 2 "Beliebigem Spieler"
};
TOldMaidOptionsPage& oldmaidOptionsPage();

TOldMaidRegion& oldmaidRegion();

void oldmaidNewGame(bool newMatch);
void oldmaidMainStep();
// The info panel after every main step.
void oldmaidUpdatePanel();
void oldmaidReadOptions();
void oldmaidCardOrder();
int32_t oldmaidParseLimit(const std::string& text);
int oldmaidNextSeat(int steps);
int oldmaidPrevSeat(int steps);
int oldmaidDrawFrom();
int oldmaidFindPair();
int oldmaidCardsLeftTo();
bool oldmaidOthersEmpty();
int oldmaidPenalty(int seat);
// The rank of the pair the seat laid down last, until it draws or is drawn
// from; 0 none. What its plate shows between its spoken words.
int oldmaidLastPair(int seat);
// "Paar (<rank>)": the pair of that rank.
std::string oldmaidPairPlate(int rank);

void oldmaidBuildResult();
void oldmaidResultText(const TGameResult& result, std::string& text);
void oldmaidStatusLine(std::string& text);
bool oldmaidMatchOver();
void oldmaidHighscoreEntry(std::string& text);
bool oldmaidHandOpen(int pile);
bool oldmaidBuildQuestion(TQuestionBlock& q, int question);
// Why the seat on turn may not draw from the hand `pile` (empty: he may).
std::string oldmaidRefusedDrawText(int pile);
// Why a click on a hand makes no move while a pair waits to be laid down
// (TGameModule.refusedClickText).
std::string oldmaidRefusedClickText(int kind);
std::unique_ptr<TAbstractCardAIImpl> oldmaidCreateAI();

void registerOldMaidModule();
