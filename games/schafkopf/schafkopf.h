#pragma once
// Schafkopf for four seats with 32 cards: the bidding ("Spielen", "Auch
// spielen") with Rufspiel, Solo, Wenz, Geier and their variants, Bettel, Sie
// and Tout; the Ramsch or "Kein Spiel" when all pass; Kontra and Re; eight
// tricks; the tariff with Schneider, Schwarz and Laufende.
#include <cstdint>
#include <string>

#include "core/cardtypes.h"
#include "core/gamestate.h"
#include "games/schafkopf/schafkopfstate.h"

struct TGameResult;

// Piles: 1..4 hands, 7..10 the tricks won by seats 1..4, 11 the deck, 12 the trick.
constexpr int kSchafkopfDeck = 11;
constexpr int kSchafkopfTrick = 12;
constexpr int kSchafkopfWonBase = 6;  // seat s keeps its tricks on pile s + 6

// Phases.
constexpr uint8_t kSchafkopfBidding = 3, kSchafkopfDeclaring = 7, kSchafkopfDoubling = 8;

// Questions and answer codes.
enum : int32_t {
  kSkAskPlay = 93, kSkAskGiveWay = 97, kSkAskType = 92, kSkAskSuit = 91, kSkAskTout = 94, kSkAskKontra = 44,
  kSkAskRe = 63, kSkAskCard = 47,
};
enum : int32_t {
  kSkPlay = 93, kSkAnnounce = 96, kSkWeiter = 37, kSkPassen = 43, kSkTout = 94, kSkNormal = 95, kSkKontra = 1,
  kSkRe = 2, kSkNoDouble = -1,
};

// The options page as the dialog leaves it (its reader fills the region).
struct TSchafkopfOptionsPage {
  int firstDealer = 1;  // 1 "Zufall", 2..5 "Spieler 1".."Spieler 4"
  std::string roundsText = "10 Runden";
  std::string pointsText = "Keine Grenze";
  int tariffChoice = 1;  // 1 "Ohne Geld" .. 7 "50 Cent / Punkt"
  bool tout = true, farbgeier = false, farbwenz = false, bettel = true, sie = true;
  bool kontra = true, re = true, ramsch = true, laufende = true, ownAce = false;
  std::string soloValueText = "2 Punkte";
};
TSchafkopfOptionsPage& schafkopfOptionsPage();

TSchafkopfRegion& schafkopfRegion();

// ---- Rules ----------------------------------------------------------------------------
int schafkopfCardPoints(TCard card);
int schafkopfHandPoints(const THand& hand);
void schafkopfClearGame(TSchafkopfGame& g);
// Card order and trump list of the current game.
void schafkopfCardOrder();
bool schafkopfIsTrump(TCard card);
bool schafkopfFollows(TCard card, TCard led);
TCard schafkopfLedCard();
bool schafkopfIsPlayable(TCard card);
bool schafkopfLegalCard(TCard card);
// Why the seat on turn may not play `card` now, in the player's words; empty
// when it may.
std::string schafkopfRefusedCardText(TCard card);
bool schafkopfMayPlayOn(TCard card, TCard led);
// Legal cards of the seat on turn (its pile is sorted first).
void schafkopfComputePlayable(THand& out);
// The same for any hand, for tests and the computer player.
void schafkopfPlayableOf(const THand& hand, const THand& trick, THand& out);
bool schafkopfBeats(TCard card, TCard best);
int schafkopfTrickWinner(const THand& trick);
TCard schafkopfWinningCard(const THand& trick);
int schafkopfBidRank(const TSchafkopfGame& g);
int schafkopfBidRankOf(int type, bool tout);
std::string schafkopfTypeWord(int type, bool inSuitGame);
std::string schafkopfSuitWord(int suit);
std::string schafkopfGameName(const TSchafkopfGame& g);
bool schafkopfNothingHigher();
bool schafkopfHasSie(const THand& hand);
// -1 stands for the seat on turn.
int schafkopfNextSeat(int seat, int steps);
int schafkopfPrevSeat(int seat, int steps);
void schafkopfBuildDeck();
void schafkopfReadOptions();
int32_t schafkopfParseLimit(const std::string& text);
int schafkopfCardsInHands();
bool schafkopfIsRamschOrBettel();
THand schafkopfSeatHand(int seat);
THand schafkopfWonCards(int seat);
// A Rufspiel may call this suit with this hand.
bool schafkopfMayCall(const THand& hand, int suit, bool ownAce);

// ---- Party beliefs --------------------------------------------------------------------
int32_t schafkopfParteievt(int seat, int view);
int32_t schafkopfBelief0(int seat, int view);
void schafkopfPartyEvent(int event, int seat);
bool schafkopfAnyPartyOpen();
bool schafkopfPartiesKnown();
void schafkopfInitParties();

// ---- Main step and results --------------------------------------------------------------
void schafkopfNewGame(bool newMatch);
void schafkopfSetupView();
// The info panel's seat badges, game field and doubling marks.
void schafkopfPanels();
// What a seat's plate keeps while its bubble is down: its bid while the
// bidding runs, the declarer's game while Kontra is asked; empty otherwise.
std::string schafkopfPlateText(int seat);
void schafkopfMainStep();
void schafkopfStartGame(const TSchafkopfGame& g);
bool schafkopfMayDouble(int seat);
std::string schafkopfDoublingWord();
void schafkopfBuildResult();
void schafkopfResultText(const TGameResult& result, std::string& text);
void schafkopfStatusLine(std::string& text);
bool schafkopfMatchOver();
void schafkopfHighscoreEntry(std::string& text);
int32_t schafkopfRamschValue(const THand& hand);
bool schafkopfBuildQuestion(TQuestionBlock& q, int question);

// Games of each type counted in this run (index = type), for the self-play note.
int64_t* schafkopfTypeCounts();

// ---- The computer player ----------------------------------------------------------------
void schafkopfComputerMove();
void schafkopfApplyDecision(uint8_t kind, int a, int b);
void schafkopfChooseGame(int seat);
TCard schafkopfChooseCard();
int schafkopfTrumpValue(const THand& hand);
int schafkopfSideValue(const THand& hand, int calledSuit, int pass);
bool schafkopfToutPossible(const THand& hand, int seat);
int schafkopfBettelSafety(const THand& hand, int seat);

void registerSchafkopfModule();
