#pragma once
// Jass for four seats in two teams (1 and 3 against 2 and 4), 36 cards: the
// game kind (a trump suit, Obenabe, Undenufe or Slalom), pushing the choice
// to the partner, nine tricks with the follow rule, Weis and Stöck, counting
// after every trick up to the match target.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/cardtypes.h"
#include "core/gamestate.h"
#include "games/jass/jassstate.h"

struct TGameResult;

constexpr int kJassDeck = 11;
constexpr int kJassTrick = 12;
constexpr int jassWonPile(int seat) { return seat + 6; }

// Game kinds and answers.
constexpr int kJassObenabe = 15, kJassUndenufe = 16, kJassSlalom = 17, kJassSlalomOben = 18, kJassSlalomUnden = 19,
              kJassPush = 72;
// Questions.
constexpr int kJassKindQuestion = 110, kJassKindNoPush = 111, kJassSlalomQuestion = 112, kJassWeisQuestion = 113,
              kJassMoreWeis = 114, kJassCardQuestion = 47;
constexpr int kJassRankSix = 13;

struct TJassOptionsPage {
  std::string roundsText = "Keine Grenze";  // "Rundenzahl"
  std::string targetText = "1000 Punkte";   // "Spielen bis"
  bool weis = true;                         // "Mit Weisen "
  bool stoeck = true;                       // "Mit Stöcken "
  int countingOrder = 1;                    // "Stöck-Weis-Stich", "Stöck-Stich-Weis", "Stich-Stöck-Weis"
  bool obenabe = true, undenufe = true, slalom = true;
};
TJassOptionsPage& jassOptionsPage();

TJassState& jassRegion();

// Rules, pure: they read only their arguments.
int jassTrumpOf(int kind);                       // 1..4, 0 without trump
bool jassUndenufeTrick(int kind, int trickNo);   // the trick is played Six high
int32_t jassOrderValue(TCard card, bool undenufe, int trump);
int32_t jassCardPoints(TCard card, int kind);
// The follow rule for a card from hand onto the trick (cards in play order).
bool jassMayFollowIn(TCard card, const THand& trick, const THand& hand, int kind, int trickNo);
// Legal cards of a hand onto a trick: the rule, else the whole hand.
THand jassLegalOf(const THand& hand, const THand& trick, int kind, int trickNo);
// Position 1..anz of the winning card of a trick.
int jassTrickWinnerAt(const THand& trick, int kind, int trickNo);

// Rules on the game state.
int jassNextSeat(int seat, int steps);  // seat -1: the seat on turn
int jassPrevSeat(int seat, int steps);
int jassPartnerOf(int seat);
int jassTeamOf(int seat);
void jassCardOrder(bool undenufe, bool second, bool noTrump);
void jassSetPlayOrder(bool second);
int32_t jassPilePoints(int pile);
void jassPilePointsText(int pile, std::string& text);
bool jassIsLegal(TCard card);
// Why the seat on turn may not play `card` now, in the player's words; empty
// when it may.
std::string jassRefusedCardText(TCard card);
bool jassMayFollow(TCard card, TCard led);
THand jassHandOf(int seat);
int32_t jassSeatPoints(int seat);       // counted points of this game
int32_t jassTeamPoints(int team);
int32_t jassTeamTotal(int team);
bool jassTargetReached();
void jassAddTeamNote(int team, const std::string& text);
std::string jassKindName(int kind);
// The info panel after every main step and when the view is set up.
void jassUpdatePanel();
std::string jassPanelScoreText();

void jassReadOptions();
void jassNewGame(bool newMatch);
void jassSetupView();
void jassMainStep();
void jassPreviewSort(int kind);

// Weis and Stöck.
bool jassFindWeis(int seat, int value, THand& out);
bool jassFindWeisIn(const THand& hand, int value, int kind, THand& out);
bool jassHasWeis(int seat, int value);
void jassBuildWeisOptions();
std::string jassWeisText(const THand& weis, int style, int seat);
int32_t jassWeisCompareValue(const THand& weis, int criterion, int seat);
void jassAnnounceWeis(int seat, int value);
void jassStoeckCheck(int seat, TCard card);
void jassCountStoeck();
void jassCountWeis();
void jassCountStich();
void jassWeisStep();
void jassWeisAnswer();

// Results.
void jassBuildResult();
bool jassMatchOver();
void jassStatusLine(std::string& text);
void jassScoreTable(bool matchOver);
void jassHighscoreEntry(std::string& text);
int32_t jassParseLimit(const std::string& text);

// The computer player.
void jassComputerMove();
int jassChooseTrump(int seat, bool mayPush);
int jassFindWinningCard();

void registerJassModule();

struct TJassQuestionView {
  std::vector<std::pair<std::string, int32_t>> announcements{};  // up to five
  bool obenabe = false, undenufe = false, slalom = false;
};

bool jassBuildQuestion(TQuestionBlock& q, int question, const TJassQuestionView& view);
