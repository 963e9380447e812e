#pragma once
// The central game object TCG (one instance, `cg`) and its dispatchers.
//
// TCG holds the kind of game, the saved header with the pile images, the seat
// names and voices shown at the table, the game state `gs` and the highscore
// tables. Games are reached only through their TGameModule (core/gamemodule.h);
// every decision of the local player, a computer player or a peer takes
// effect in TCG::applyDecision.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cardtypes.h"
#include "core/gamestate.h"
#include "core/pstring.h"
#include "core/results.h"

constexpr size_t kHighscoreTablesSize = 127680;

// Table input state: the centre sets asWaitCard when it shows a question to the local player.
constexpr uint8_t asWaitCard = 1;

// What the game object tells those who watch it (the headless driver, tests);
// a member left empty is not called.
struct TGameObserver {
  // A decision took effect (after the game's own handling). seat: the seat on
  // turn when it came in; awaited: whether a decision was awaited then.
  std::function<void(int seat, bool awaited, int kind, int a, int b)> decisionAccepted;
  // A deal started (after the game's own new deal).
  std::function<void(bool newMatch)> dealStarted;
  // A game is over and counted; matchOver when the match ends with it.
  std::function<void(const TGameResult& result, bool matchOver)> gameOver;
};

class TCG {
 public:
  // ---- Storage, in the object's order ----
  // The packed records are aligned as a whole so that their naturally aligned
  // fields are aligned in memory too.
  alignas(8) TCGHeader header;      // saved
  int32_t seatVoices[9];            // not saved: rebuilt from gs
  TPString<100> seatNames[6];       // not saved: seats 1..6 (use seatName)
  alignas(8) TGameState gs;         // saved
  uint8_t highscoreTables[kHighscoreTablesSize];  // hs.dat
  uint8_t mouseActivity;            // cleared when a question is shown

  // All bytes zero, as at start.
  void clear();

  uint8_t gameKind() const { return header.gameKind; }
  TPString<100>& seatName(int seat) { return seatNames[seat - 1]; }
  uint8_t seatKind(int seat) const { return header.seatImages[seat].seatKind; }
  void setSeatKind(int seat, uint8_t kind) { header.seatImages[seat].seatKind = kind; }

  // ---- Game flow ----
  // Starts a game; continueMatch 0 starts a new match. False (with a message)
  // when no module is registered for the kind.
  bool newGame(int kind, int continueMatch, bool noStart);
  void enterView();
  void step();
  // The one door for decisions. Returns true when the decision was accepted.
  bool applyDecision(int kind, int a, int b, const THand* selection = nullptr, int spare = 0,
                     bool noForward = false, bool keepTimer = false);
  // A click of the player at this screen on turn that makes no move: the
  // game's line saying why goes on the question line. False when the game
  // has nothing to say (or the click is not the player's to make now).
  bool refuseClick(int kind, int pile, int slot);
  // The question asked now offers the answer `code` (or takes any answer).
  bool answerOffered(int code) const;
  void cardDone(int pile, int index);
  void highscoreEntry(std::string& text);
  void build52Deck();

  // ---- Questions ----
  void askHuman(int question);
  void buildQuestion(int question);
  void showDecisionButtons(bool keepHidden, bool refreshOnly);
  // Gives answer `entry` (1..optionCount) of the current question; an entry
  // outside the offered answers is refused and nothing is sent.
  bool answerEntry(int entry, int amount = 0, bool noForward = false, bool keepTimer = false);

  // ---- Deal set-up ----
  void prepareTable();
  void resetTable();

  // ---- End of game ----
  void gameOver(const TGameResult& result, uint8_t forceDialog);
  void setPlayState(uint8_t state);
  void readLimitChoice(int32_t& roundsLimit, int32_t& pointsLimit, int kind, int element);
  int pickSeat();
  bool isPickSeat(int seat);
  // The score dialog's button as the application controller handles it:
  // the next game of the match, or the end of the match with the highscore entry.
  void scoreDialogPressed();

  // Piles 1..20 into their images and back (around computer moves and saves).
  void savePileImages();
  void restorePileImages();
  // The computer player decides for the seat on turn (headless drivers play
  // the own seat of a network game with it).
  void runComputerMove();

  // ---- Observers ----
  // Returns the id that unobserve takes; TGameObserverScope does both.
  int observe(TGameObserver observer);
  void unobserve(int id);

 private:
  void decisionBlock();
  void serveBubbles();
  // Sound, speech and the seat panels read the game object through soundHost.
  void syncSoundHost();
  template <typename Event, typename... A>
  void notify(Event TGameObserver::*event, const A&... args);
  int idleComputerSteps_ = 0;
  std::vector<std::pair<int, TGameObserver>> observers_;
  int nextObserver_ = 0;
};

// An observer may come or go while it is told: the list is walked as it was.
template <typename Event, typename... A>
void TCG::notify(Event TGameObserver::*event, const A&... args) {
  if (observers_.empty()) return;
  const auto now = observers_;
  for (const auto& entry : now)
    if (entry.second.*event) (entry.second.*event)(args...);
}

extern TCG cg;

// Watches the game object for as long as it lives.
class TGameObserverScope {
 public:
  explicit TGameObserverScope(TGameObserver observer) : id_(cg.observe(std::move(observer))) {}
  ~TGameObserverScope() { cg.unobserve(id_); }
  TGameObserverScope(const TGameObserverScope&) = delete;
  TGameObserverScope& operator=(const TGameObserverScope&) = delete;

 private:
  int id_;
};

// Globals the centre writes, shared by every game and the table scene.
extern int32_t playerCount;
extern uint8_t playState;    // 0 no game, 1 running, 2 over
extern uint8_t aStatus;      // the table's input state
extern uint8_t fastForward;  // the local player's moves are made automatically
extern uint8_t ownFemale;
extern int32_t questionTick;  // tick at which the last question was shown

// Answer list helpers of the question builder.
using TOption = std::pair<std::string, int>;
void setOptions(TQuestionBlock& q, std::initializer_list<TOption> options);
void removeOption(TQuestionBlock& q, int i);

// The 52 cards in the order Two..Six, Seven, Eight, Nine, Ten, Jack, Queen, King, Ace per suit.
void fillDeck52(THand64& hand);

// Images of piles (codes, count and seat only; placement stays with the pile).
void pileToImage(TSeatImage& image, int pile);
void imageToPile(const TSeatImage& image, int pile);
