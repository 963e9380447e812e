#pragma once
// Go Fish ("Angeln") for two to six seats with one 52-card deck. The seat on
// turn asks another seat for a rank it holds itself; the asked seat hands over
// every card of that rank, or sends the asker fishing from the stock. Four
// cards of a rank (two with the pairs option) make a book. A game's points are
// its books.
#include <cstdint>
#include <memory>
#include <string>

#include "core/gamestate.h"
#include "games/gofish/gofishstate.h"

struct TGameResult;
class TAbstractCardAIImpl;

// Piles: seat s plays from pile s, 11 the stock, 12 the hand-over pile, s + 14 the books of seat s.
constexpr int kGoFishStock = 11;
constexpr int kGoFishTable = 12;
inline int gofishBookPile(int seat) { return seat + 14; }

// Questions: ask (118), "Go Fish" (119), hand over (120; 123 for the local
// player handing over several cards), draw (121; 124 for the local player
// when the stock is empty).
constexpr int kGoFishAsk = 118, kGoFishGoFish = 119, kGoFishHandOver = 120, kGoFishDraw = 121,
              kGoFishHandOverMany = 123, kGoFishDrawNothing = 124;

// The notice a seat gets when it had no card of the asked rank: suit byte 255.
constexpr uint8_t kGoFishNoCardSuit = 255;

struct TGoFishOptionsPage {
  int players = 0;                     // opponents chosen on the page; 0 keeps the table's count
  bool roundsChecked = true;           // "Rundenzahl" (else "Bis Punktzahl")
  std::string roundsText = "3 Runden";
  std::string pointsText = "Keine Grenze";
  std::string handSizeText = "7 Karten";
  bool pairs = false;                  // "Paare statt Quartette auslegen"
  bool spreadDraw = false;             // hidden on the page
  int emptyHand = 3;                   // 1 "Nicht nachziehen" .. 4 "Spiel ist beendet"
};
TGoFishOptionsPage& gofishOptionsPage();

TGoFishRegion& gofishRegion();

void gofishNewGame(bool newMatch);
void gofishMainStep();
// The info panel after every main step.
void gofishUpdatePanel();
void gofishReadOptions();
void gofishCardOrder();
int32_t gofishParseLimit(const std::string& text);
int gofishNextSeat(int steps);
int gofishPrevSeat(int steps);
int gofishBooks(int seat);
// What the asker's plate says while its ask stands: whom it asks for which
// rank ("Fragt Zita nach: Dame"); empty without an ask.
std::string gofishAskPlate();
// The line a seat's plate keeps while the seat says nothing: the player's
// "Geh angeln!" from the seat he asked, until he has drawn.
std::string gofishPlateText(int seat);
int gofishFindBook();

void gofishBuildResult();
void gofishResultText(const TGameResult& result, std::string& text);
void gofishStatusLine(std::string& text);
bool gofishMatchOver();
void gofishHighscoreEntry(std::string& text);
bool gofishBuildQuestion(TQuestionBlock& q, int question);
// Why a click on a card makes no move (TGameModule.refusedClickText).
std::string gofishRefusedClickText(int kind);

// The computer players (gofishai.cpp).
std::unique_ptr<TAbstractCardAIImpl> gofishCreateAI();

void registerGoFishModule();
