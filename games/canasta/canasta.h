#pragma once
// Canasta for 2 to 6 players, alone or in teams of opposite seats, with one to
// three packs of 52 cards and two jokers each. Piles: 1..6 the seats' hands,
// 11 the stock, 12 the melds on the table (grouped by the meld container
// k12), 13 the discard pile.
#include <cstdint>
#include <string>
#include <functional>

#include "core/cardtypes.h"
#include "core/gamestate.h"
#include "games/canasta/canastastate.h"

struct TGameResult;

constexpr int kCanastaStock = 11;
constexpr int kCanastaMeldPile = 12;
constexpr int kCanastaDiscard = 13;

// Questions and answers of the game.
constexpr int kCanastaDrawQuestion = 81, kCanastaMeldQuestion = 82, kCanastaDiscardQuestion = 80;
constexpr int kCanastaAnswerMeld = 82, kCanastaAnswerRestart = 83, kCanastaAnswerDone = 37;

// The options as the options page shows them; the dialog layer fills it
// before a new match, headless runs keep the defaults.
struct TCanastaOptionsPage {
  int playersChoice = 3;               // "Spielerzahl": 1 = "2 Spieler" .. 5 = "6 Spieler"
  int firstDealerChoice = 1;           // "Erster Kartengeber"
  int nextDealerChoice = 5;            // "Nächster Geber"
  int packsChoice = 2;                 // "Kartenblatt"
  std::string roundsText = "Keine Grenze";
  std::string pointsText = "5000 Punkte";
  std::string startCardsText = "Standard";
  std::string drawText = "1 Karte";
  bool teamPlay = true;
  bool wildCanastas = false;
  bool pileAlwaysFrozen = false;
  bool negativeWithoutCanasta = false;
  bool redThreesAlwaysPositive = false;
  std::string jokerText = "50";
  std::string goOutText = "100";
  std::string concealedText = "200";
  std::string redThreeText = "100";
  std::string fourRedThreesText = "800";
  std::string mixedText = "300";
  std::string naturalText = "500";
  std::string wildText = "1000";
  bool teamEnabled = true;             // the team check box can be changed
  bool wildFieldEnabled = false;       // "Wilder Canasta" is shown, never edited
};
TCanastaOptionsPage& canastaOptionsPage();
// The elements of the page whose changes keep it consistent.
enum TCanastaOptionElement { coPlayers, coFirstDealer, coPacks, coTeamPlay, coOther };
// Keeps the page consistent after an element changed (backwards: the choice went down).
void canastaOptionsChanged(TCanastaOptionsPage& page, TCanastaOptionElement element, bool backwards);

TCanastaState& canastaState();
int canastaSeatCount();
int canastaSkill(int seat);

// ---- Rules -------------------------------------------------------------------------
bool canastaIsWild(TCard card);
bool red3(TCard card);
bool black3(TCard card);
bool canastaIsWildOrBlack3(TCard card);
int32_t canastaCardPointsOf(TCard card);
int32_t canastaCardPoints(const THand& cards);
int32_t canastaCardPoints(const THand64& cards);
bool canastaSameRank(const THand& cards);
bool ismeldung(const THand& cards);
bool ismeldung(const THand64& cards);
int canastaFirstNaturalRank(const THand& cards);
int canastaMeldRank(const THand& cards);
int32_t canastaMeldValue(const THand& cards, int mode);
bool canastaIsCanastaHand(const THand& cards);
bool canastaIsCanasta(int meld);
bool canastaHasCanasta(int seat);
int canastaSide(int seat);
int canastaRedThreeCount(int seat);
int canastaSideMeldForRank(int seat, int rank);
bool canastaSideHasMeldForRank(int seat, int rank);
bool canastaMeldForRankNoThree(int seat, int rank);
TCard canastaMayLayOnMeld(const THand& meld, const THand& hand);
void canastaPickWithWilds(const THand& hand, int rank, int suit, THand& out);
void canastaPickCanasta(const THand& hand, int rank, THand& out);
int32_t canastaGoOutBonusOf(int seat);
bool canastaSameTeam(int a, int b);
bool canastaTeamMode();
int canastaNextSeat(int seat);
int canastaPrevSeat(int seat);
bool canastaNeedsFirstMeld(int seat);
bool canastaHoldsPair(int seat, TCard card);
TCard canastaDiscardTop();
bool canastaCanUseTop(int seat, TCard card, int extra);
bool canastaMayTakeDiscard();
// Why a click on a pile of the table makes no move now (none: it does).
std::string canastaRefusedClickText(int kind, int pile);
// Why cards make no new meld of a seat's (none: they do).
enum class TCanastaMeldFault {
  none, noCards, tooFew, wildThrees, mixedRanks, tooManyWilds, noMeld, redThree, blackThree, noDiscardLeft,
  rankLaid, notInHand,
};
TCanastaMeldFault canastaMeldFault(const THand& cards, int seat);
// The fault in the player's words (empty for none).
std::string canastaMeldFaultText(TCanastaMeldFault fault);
bool canastaSelectionValid(const THand& cards, int seat);
int canastaCardsPerHand();
void canastaCardOrder();
void canastaBuildDeck();
int canastaRoundOfPlay();
int32_t canastaFirstMeldMinimumFor(int32_t matchTotal);
// The side's melds, each card's nr a meld number.
void canastaSideMelds(int seat, THand& out);
// A seat's hand as a list, each card's nr its position.
THand canastaHandOf(int seat);
// Rebuilds the meld container from the meld pile's records.
void canastaRebuildMelds();
// Reports an inconsistency (a message box) and goes on.
void canastaAttention(const std::string& text);

// ---- Move record and searches ----------------------------------------------------------
struct TCanastaMeldList {
  THand64 groups[kCanastaMoveEntries];
  int32_t values[kCanastaMoveEntries];
  int32_t count;
};
void canastaMoveClear(TCanastaMove& move);
bool canastaMoveSetMeld(TCanastaMove& move, const THand& cards, int index);
bool canastaMoveSetLayoff(TCanastaMove& move, const THand& cards, int target, int index);
void canastaMoveRemove(TCanastaMove& move, int index);
void canastaMoveSwap(TCanastaMove& move, int a, int b);
void canastaMoveTotals(TCanastaMove& move);
void canastaMoveMoveWildsLast(TCanastaMove& move);
bool canastaScoreCanastaList(const TCanastaMove& move);
int canastaMoveCardCount(const TCanastaMove& move);
void canastaGroupByRank(const THand& hand, TCanastaMeldList& out);
void canastaMeldListAppend(TCanastaMeldList& list, const THand& group);
void canastaMeldListInsert(TCanastaMeldList& list, const THand& group, int position);
void canastaSortMeldList(const TCanastaMeldList& list, TCanastaMeldList& out);
void maxzug(int seat, const THand& hand, TCard top, bool takesPile, TCanastaMove& move);
void fertigzug(int seat, const THand& hand, TCard forcedCard, bool firstMeldPending, TCanastaMove& move);
void minzug2(int seat, const THand& hand, TCard forcedCard, TCanastaMove& move);

// ---- Main step, history and results --------------------------------------------------
void canastaNewGame(bool newMatch);
void canastaSetupView();
// The info panel after every main step and when the view is set up.
void canastaUpdatePanel();
void canastaMainStep();
bool canastaHandOpen(int seat);
// Seat 1's hand cards the player holds up, each with its hand position.
THand canastaSelectedCards();
// After the player changed the held-up cards: the meld buttons follow them
// and they become the seat's submitted selection.
void canastaUpdateSelection();
void canastaMaxMove(int seat, TCanastaMove& move);
void caresethistory();
void canastaLog(const std::string& text);
// A spoken remark of a computer seat (kinds 1 to 5 and 10).
void canastaSay(int kind, int seat, int value);
void canastaDefaultOptions();
void canastaReadOptions();
int32_t canastaParseLimit(const std::string& text);
// A point field's value: its number when it is one within 0..10000, else the default.
int32_t canastaPointField(const std::string& text, int32_t fallback, const char* caption);
void canastaScoreText(int seat, int32_t& points, std::string& text);
// The parts of a side's score (canastaScoreText adds them up).
struct TCanastaScore {
  int32_t laid = 0, threes = 0, hand = 0, canastas = 0, goOut = 0;
  int32_t total() const { return laid + threes - hand + canastas + goOut; }
};
TCanastaScore canastaScoreOf(int seat);
void canastaBuildResult();
void canastaResultText(const TGameResult& result, std::string& text);
void canastaStatusLine(std::string& text);
bool canastaMatchOver();
void canastaHighscoreEntry(std::string& text);
int canastaHighscoreCategory();
std::string canastaDealSummary();

// ---- Computer player -----------------------------------------------------------------
void canastaComputerMove();
void cainput(int kind, int a, int b);
void doCanastaMin();
int canastaChooseDiscard();

void registerCanastaModule();

// What Canasta's meld question reads of the seat on turn; read only when asked.
struct TCanastaQuestionView {
  bool mayTakeDiscard = false;
  bool firstMeldFlag = false;   // the seat's first-meld flag
  bool secondFlag = false;      // the seat's second per-seat flag
  int32_t pointsLaid = 0;
  int32_t minimum = 0;
  bool needsFirstMeld = false;  // the side still needs its first meld
  bool sideHasCanasta = false;
  TCard mustLay{};              // t > 0 while a card must still be laid
  int drewFrom = 0;             // 11 stock, 13 discard pile
};

bool canastaBuildQuestion(TQuestionBlock& q, int question, const std::function<TCanastaQuestionView()>& view);
