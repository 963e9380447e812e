#pragma once
// Doppelkopf for four seats with a double deck of 48 cards: the health
// questions with the reservations (solo, Hochzeit), the announcements Re or
// Kontra up to "Schwarz" with their deadlines, twelve tricks with the special
// points (Fuchs, Doppelkopf, Karlchen), and the scoring of the parties.
#include <cstdint>
#include <string>

#include "core/cardtypes.h"
#include "core/gamestate.h"
#include "games/doppelkopf/doppelkopfstate.h"

struct TGameResult;
struct TQuestionBlock;

// Piles: 1..4 hands, 7..10 the tricks won by seats 1..4, 11 the deck, 12 the trick.
constexpr int kDoppelkopfDeck = 11;
constexpr int kDoppelkopfTrick = 12;
constexpr int kDoppelkopfWonBase = 6;  // seat s keeps its tricks on pile s + 6

// Phases besides the shared ones.
constexpr uint8_t kDoppelkopfHealth = 3, kDoppelkopfReservation = 7, kDoppelkopfAnnouncing = 8;

// Questions and answer codes.
enum : int32_t {
  kDkAskHealth = 66, kDkAskReservation = 84, kDkAskSolo = 88, kDkAskAnnounce = 89, kDkAskCard = 47,
};
enum : int32_t {
  kDkGesund = 66, kDkVorbehalt = 84, kDkSolo = 86, kDkHochzeit = 87, kDkAnnounce = 89, kDkNoAnnouncement = 0,
};

// The options page as the dialog leaves it (its reader fills the region).
struct TDoppelkopfOptionsPage {
  int firstDealer = 1;  // 1 "Zufall", 2..5 "Spieler 1".."Spieler 4"
  std::string roundsText = "10 Runden";
  std::string pointsText = "Keine Grenze";
  bool fox = true, doppelkopf = true, karlchen = true;
  int leadInSolo = 2;  // 1 "Solospieler", 2 "normal", 3 "nicht Solospieler"
  bool jackQueenSolo = false;
  bool secondDulleHigher = true;
  bool announcement[5] = {true, true, true, true, true};  // "Re / Kontra" .. "Schwarz"
};
TDoppelkopfOptionsPage& doppelkopfOptionsPage();

TDoppelkopfRegion& doppelkopfRegion();
// The seats' party markers on the info panel, after every step and when the view is set up.
void doppelkopfPanels();
// What a seat's plate keeps while its bubble is down: the soloist's solo, the
// Hochzeit seat's "Hochzeit", from the reservation's outcome to the deal's
// result; empty for every other seat.
std::string doppelkopfPlateText(int seat);

// ---- Rules ----------------------------------------------------------------------------
int doppelkopfCardPoints(TCard card);
int doppelkopfHandPoints(const THand& hand);
bool doppelkopfIsFox(TCard card);
bool doppelkopfIsDulle(TCard card);
bool doppelkopfIsQueenOfClubs(TCard card);
// Card order and trump list of the game type.
void doppelkopfCardOrder();
void doppelkopfPreviewAnswer(int question, int code);
bool doppelkopfIsTrump(TCard card);
bool doppelkopfFollows(TCard card, TCard led);
TCard doppelkopfLedCard();
bool doppelkopfIsPlayable(TCard card);
bool doppelkopfLegalCard(TCard card);
// Why the seat on turn may not play `card` now, in the player's words; empty
// when it may.
std::string doppelkopfRefusedCardText(TCard card);
bool doppelkopfMayPlayOn(TCard card, TCard led);
// Legal cards of the seat on turn (its pile is sorted first).
void doppelkopfComputePlayable(THand& out);
// The same for any hand and trick.
void doppelkopfPlayableOf(const THand& hand, const THand& trick, THand& out);
bool doppelkopfBeats(TCard card, TCard best);
int doppelkopfTrickWinner(const THand& trick);
TCard doppelkopfWinningCard(const THand& trick);
bool doppelkopfKontraParty(int seat);
std::string doppelkopfSoloName(int type, bool shortForm);
std::string doppelkopfGameName(int type);
// -1 stands for the seat on turn.
int doppelkopfNextSeat(int seat, int steps);
int doppelkopfPrevSeat(int seat, int steps);
void doppelkopfBuildDeck();
void doppelkopfReadOptions();
int32_t doppelkopfParseLimit(const std::string& text);
int doppelkopfCardsInHands();
bool doppelkopfIsNormalGame();
bool doppelkopfFoxRule();
bool doppelkopfDoppelkopfRule();
bool doppelkopfKarlchenRule();
THand doppelkopfSeatHand(int seat);
THand doppelkopfWonCards(int seat);
bool doppelkopfHoldsBothQueens(int seat);

// ---- Party beliefs --------------------------------------------------------------------
int32_t doppelkopfParteievt(int seat, int view);
int32_t doppelkopfBelief0(int seat, int view);
void doppelkopfPartyEvent(int event, int seat);
bool doppelkopfAnyPartyOpen();
bool doppelkopfSeatOpen(int seat);
bool doppelkopfNoReShown();

// ---- Announcements and main step ------------------------------------------------------
bool doppelkopfAnnouncementAllowed(int level);
int doppelkopfPartyLevel(bool kontraSide);
int doppelkopfNextAnnouncement(int seat);
bool doppelkopfCanAnnounce(int seat);
std::string doppelkopfAnnouncementText(bool kontraSide, int level);
std::string doppelkopfAnnouncementFor(int seat, bool next);
bool doppelkopfHochzeitOpen();
void doppelkopfAnnounce(int seat);
void doppelkopfNewGame(bool newMatch);
void doppelkopfSetupView();
void doppelkopfMainStep();
void doppelkopfSpeakReaction(int kind, int seat, int value);
bool doppelkopfBuildQuestion(TQuestionBlock& q, int question);

// ---- Special points and results ---------------------------------------------------------
void doppelkopfCardPlayed(int seat);
int doppelkopfTrickBonus(int winner);
int doppelkopfFoxBadge(int seat);
int doppelkopfKarlchenBadge(int seat);
int doppelkopfDoppelkopfBadge(int seat);
void doppelkopfClearBadges();
void doppelkopfBuildResult();
void doppelkopfResultText(const TGameResult& result, std::string& text);
void doppelkopfStatusLine(std::string& text);
bool doppelkopfMatchOver();
void doppelkopfHighscoreEntry(std::string& text);

// The settlement of a finished deal, from the won cards and the recorded
// announcements and special points; what the result is built from.
struct TDoppelkopfScore {
  int reAugen = 0, kontraAugen = 0;
  bool reParty[5] = {};
  bool reReached = false, kontraReached = false;
  int winnerSide = 0;  // 1 Re, 2 Kontra, 0 nobody
  int32_t value = 0;
  int32_t points[5] = {};
  std::string description;
};
TDoppelkopfScore doppelkopfScore();

// Deals of each kind counted in this run, for the self-play note: index 0..8
// the game type played, 9 a Hochzeit with partner, 10 a Hochzeit played alone,
// 11 a silent solo (both queens of clubs without reservation).
int64_t* doppelkopfTypeCounts();

// ---- The computer player ----------------------------------------------------------------
void doppelkopfComputerMove();
void doppelkopfApplyDecision(uint8_t kind, int a, int b);
void doppelkopfEvaluateHand(int seat);
TCard doppelkopfChooseCard();
int doppelkopfTrumpValue(const THand& hand);
int doppelkopfSideValue(const THand& hand, bool leads);
int doppelkopfCountHigher(TCard card, const THand& hand);
bool doppelkopfWantsToAnnounce(int seat);

void registerDoppelkopfModule();
